/*
 * Runs LibraryPath against real folders: a scoped program folder for the shipped library and
 * environment variables that place the user's own. A call leaves its path to be read with
 * GetPath() and returns the path's length in native characters, or 0 on failure. The tests
 * therefore check length and path side by side, then look at the disk for what was made.
 */
#include "core/LibraryPath.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ScopedProgramFolder.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

namespace fs = std::filesystem;

TEST(LibraryPath, BuildsTheColourFolderAndCreatesItOnlyWhenAsked)
{
    ScopedProgramFolder program;
    const fs::path expected = program.Path() / "LIB" / "J900" / "COLOR";

    LibraryPath path;
    EXPECT_EQ(path.GetColorFolder("J900", LibraryPath::Library::Program), expected.native().size());
    EXPECT_EQ(path.GetPath(), expected);
    EXPECT_FALSE(fs::exists(program.Path() / "LIB"));

    EXPECT_EQ(path.CreateColorFolder("J900", LibraryPath::Library::Program), expected.native().size());
    EXPECT_EQ(path.GetPath(), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    // Folders that exist already are fine.
    EXPECT_EQ(path.CreateColorFolder("J900", LibraryPath::Library::Program), expected.native().size());
}

TEST(LibraryPath, FailsWithoutAParentOrInPlaceOfAFileAndAt260Characters)
{
    ScopedProgramFolder program;
    LibraryPath path;
    {
        // Creation makes LIB and what lies below it, but not the program folder itself: with that
        // missing it returns 0, empties the path and leaves nothing behind.
        const fs::path missing = program.Path() / "missing";
        const fs::path previous = SetProgramFolder(missing);
        EXPECT_EQ(path.CreateColorFolder("J900", LibraryPath::Library::Program), 0u);
        EXPECT_TRUE(path.GetPath().empty());
        EXPECT_FALSE(fs::exists(missing));
        SetProgramFolder(previous);
    }
    // A plain file named LIB blocks the folder of that name. It has to go before the length
    // checks, which create real folders under LIB.
    std::ofstream(program.Path() / "LIB") << "a file where the folder goes";
    EXPECT_EQ(path.CreateColorFolder("J900", LibraryPath::Library::Program), 0u);
    fs::remove(program.Path() / "LIB");

    // The longest family name that keeps the path below 260 characters, and one more.
    const std::size_t fixed = (program.Path() / "LIB" / "F" / "COLOR").native().size() - 1;
    // The fixed part is measured with a one-letter family name, less that letter. If it comes to
    // 40, the longest name has 260 - 1 - 40 = 219 letters and the path 259 characters; one letter
    // more is refused.
    const std::string longest(LibraryPath::kMaxPath - 1 - fixed, 'F');
    EXPECT_EQ(path.GetColorFolder(longest, LibraryPath::Library::Program), LibraryPath::kMaxPath - 1);
    EXPECT_EQ(path.CreateColorFolder(longest, LibraryPath::Library::Program), LibraryPath::kMaxPath - 1);
    EXPECT_EQ(path.GetColorFolder(longest + 'F', LibraryPath::Library::Program), 0u);
    EXPECT_EQ(path.CreateColorFolder(longest + 'F', LibraryPath::Library::Program), 0u);
    EXPECT_FALSE(fs::exists(program.Path() / "LIB" / (longest + 'F') / "COLOR"));
}

// The user's library lies in the XDG data home (~/.local/share when it is unset or not absolute)
// under the program's folder word, and is made when missing; a colour file is read from there
// first, else from the program's library.
TEST(LibraryPath, TheUsersLibraryIsInTheDataHomeAndIsReadFirst)
{
    ScopedProgramFolder program;
    const ScopedTempFolder data("hmi-test-data");
    {
        // A relative XDG_DATA_HOME counts as unset, so both calls in this block give the same
        // folder under HOME.
        const ScopedEnvironmentVariable home("HOME", "/home/someone");
        const ScopedEnvironmentVariable relative("XDG_DATA_HOME", "relative/data");
        LibraryPath path;
        path.GetColorFolder("J900", LibraryPath::Library::User);
        EXPECT_EQ(path.GetPath(), fs::path("/home/someone/.local/share/TARVIK/LIB/J900/COLOR"));
        const ScopedEnvironmentVariable unset("XDG_DATA_HOME", std::nullopt);
        path.GetColorFolder("J900", LibraryPath::Library::User);
        EXPECT_EQ(path.GetPath(), fs::path("/home/someone/.local/share/TARVIK/LIB/J900/COLOR"));
    }
    const ScopedEnvironmentVariable xdg("XDG_DATA_HOME", (data.Path() / "share").string());
    const fs::path own = data.Path() / "share" / "TARVIK" / "LIB" / "J900" / "COLOR";
    LibraryPath path;
    EXPECT_EQ(path.CreateColorFolder("J900", LibraryPath::Library::User), own.native().size());
    EXPECT_TRUE(fs::is_directory(own));
    EXPECT_FALSE(fs::exists(program.Path() / "LIB"));

    const fs::path shipped = program.Path() / "LIB" / "J900" / "COLOR";
    ASSERT_TRUE(fs::create_directories(shipped));
    for (const char* name : {"Both.clr", "Shipped.clr"})
        std::ofstream(shipped / name) << "[Colors]\n";
    std::ofstream(own / "Both.clr") << "[Colors]\n";
    // Both.clr lies in both libraries and the user's wins. None.clr is in neither, yet yields the
    // program's path and its length, so a result other than 0 does not prove that the file exists.
    const std::pair<const char*, fs::path> files[] = {
        {"Both.clr", own / "Both.clr"}, {"Shipped.clr", shipped / "Shipped.clr"}, {"None.clr", shipped / "None.clr"}};
    for (const auto& [name, expected] : files) {
        EXPECT_EQ(path.FindColorFile("J900", name), expected.native().size());
        EXPECT_EQ(path.GetPath(), expected);
    }
}
