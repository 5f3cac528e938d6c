#include "core/LibraryPath.h"
#include "tests/support/ScopedProgramFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(LibraryPath, BuildsTheColourFolderAndCreatesItOnlyWhenAsked)
{
    ScopedProgramFolder program;
    const fs::path expected = program.Path() / "LIB" / "J900" / "COLOR";

    LibraryPath path;
    EXPECT_EQ(path.GetColorFolder("J900"), expected.native().size());
    EXPECT_EQ(path.GetPath(), expected);
    EXPECT_FALSE(fs::exists(program.Path() / "LIB"));

    EXPECT_EQ(path.CreateColorFolder("J900"), expected.native().size());
    EXPECT_EQ(path.GetPath(), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    // Folders that exist already are fine.
    EXPECT_EQ(path.CreateColorFolder("J900"), expected.native().size());
}

TEST(LibraryPath, FailsWithoutAParentOrInPlaceOfAFileAndAt260Characters)
{
    ScopedProgramFolder program;
    LibraryPath path;
    {
        const fs::path missing = program.Path() / "missing";
        const fs::path previous = SetProgramFolder(missing);
        EXPECT_EQ(path.CreateColorFolder("J900"), 0u);
        EXPECT_TRUE(path.GetPath().empty());
        EXPECT_FALSE(fs::exists(missing));
        SetProgramFolder(previous);
    }
    std::ofstream(program.Path() / "LIB") << "a file where the folder goes";
    EXPECT_EQ(path.CreateColorFolder("J900"), 0u);
    fs::remove(program.Path() / "LIB");

    // The longest family name that keeps the path below 260 characters, and one more.
    const std::size_t fixed = (program.Path() / "LIB" / "F" / "COLOR").native().size() - 1;
    const std::string longest(LibraryPath::kMaxPath - 1 - fixed, 'F');
    EXPECT_EQ(path.GetColorFolder(longest), LibraryPath::kMaxPath - 1);
    EXPECT_EQ(path.CreateColorFolder(longest), LibraryPath::kMaxPath - 1);
    EXPECT_EQ(path.GetColorFolder(longest + 'F'), 0u);
    EXPECT_EQ(path.CreateColorFolder(longest + 'F'), 0u);
    EXPECT_FALSE(fs::exists(program.Path() / "LIB" / (longest + 'F') / "COLOR"));
}
