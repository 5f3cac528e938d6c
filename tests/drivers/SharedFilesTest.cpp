#include "tests/drivers/DriverTestSupport.h"

#include <fstream>
#include <sstream>

namespace {

std::string Content(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The build registers the driver folder in the file the program reads beside itself; it must be
// the file QSettings itself would write.
TEST(SharedFiles, BuildRegistersTheDriverFolderAsTheProfileWritesIt)
{
    ResetTestSettings();
    Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DRIVER_DIR);
    Profile::Flush();
    EXPECT_EQ(Content(HMI_SHARED_FILES_INI), Content(Profile::SharedFilePath()));
    ResetTestSettings();
}

} // namespace
