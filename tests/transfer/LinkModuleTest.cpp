#include "transfer/LinkModule.h"

#include "platform/FilePathText.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// A module file the program cannot use is refused before anything of it is loaded: the failure
// names the file and why.
TEST(LinkModule, AModuleThatCannotServeIsRefusedNamingItsFileAndTheReason)
{
    const ScopedTempFolder folder("link-module");
    const std::string notALibrary = (folder.Path() / "tarvikdiva-links.so").string();
    std::ofstream(notALibrary) << std::string(200, 'x');
    const struct
    {
        std::string path;
        std::u16string reason;
    } cases[] = {
        {(folder.Path() / "missing" / "tarvikdiva-links.so").string(), u"No such file or directory"},
        {notALibrary, u"it is not the module this program was built with: its content differs."},
        {HMI_OTHER_BUILD_LINK_MODULE, u"it is not the module this program was built with: its content differs."},
    };
    for (const auto& c : cases) {
        const LinkModuleLoad load = LoadLinkModule(c.path);
        EXPECT_EQ(load.devices, nullptr) << c.path;
        const std::u16string named = u"The link module " + FilePathToUtf16(c.path) + u" cannot be loaded: ";
        EXPECT_TRUE(load.failure.starts_with(named)) << FilePathFromQt(QString::fromStdU16String(load.failure));
        EXPECT_NE(load.failure.find(c.reason), std::u16string::npos)
            << FilePathFromQt(QString::fromStdU16String(load.failure));
    }
}

// The build's own module serves every link; the tests of the links themselves go through it.
TEST(LinkModule, TheBuildsModuleLoadsOnTheFirstAsk)
{
    EXPECT_NE(GetLinkDevices(), nullptr);
    EXPECT_EQ(LinkModuleFailure(), u"");
}

} // namespace
