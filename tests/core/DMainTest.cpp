/*
 * Checks how a DMain makes itself the application's main object, holds the current project and
 * exchanges settings with the profile. The free accessors work without a DMain too, returning null
 * or a size of 1. The test settings are reset before each test, so what one test writes to the
 * profile is not what the next one starts from.
 */
#include "core/DMain.h"
#include "platform/Profile.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

namespace {

class DMainTest : public testing::Test
{
protected:
    void SetUp() override { ResetTestSettings(); }
};

TEST_F(DMainTest, AccessorsWithoutMainOrProject)
{
    EXPECT_EQ(GetMain(), nullptr);
    EXPECT_EQ(GetProject(), nullptr);
    EXPECT_EQ(SetProject(reinterpret_cast<DProject*>(0x10)), nullptr);  // nothing to set without DMain
    EXPECT_EQ(GetDisplayPixelWidth(), 1);
    EXPECT_EQ(GetDisplayPixelHeight(), 1);

    DMain main;
    EXPECT_EQ(GetMain(), &main);
    EXPECT_EQ(GetProject(), nullptr);
    EXPECT_TRUE(main.AcceptsChildType(kTypeProject));
    EXPECT_FALSE(main.AcceptsChildType(kTypeContainer));
    EXPECT_EQ(main.GetKeyNameOfType(), std::string("Main"));
}

TEST_F(DMainTest, SetProjectHandsBackThePreviousProject)
{
    DMain main;
    // Made-up addresses are enough because the pointers are only stored and compared; nothing here
    // may dereference them.
    auto* first = reinterpret_cast<DProject*>(0x100);
    auto* second = reinterpret_cast<DProject*>(0x200);
    EXPECT_EQ(SetProject(first), nullptr);
    {
        ScopedCurrentProject scoped(second);
        EXPECT_EQ(GetProject(), second);
    }
    EXPECT_EQ(GetProject(), first);
    // Also leaves no made-up pointer in `main` when it is destroyed.
    EXPECT_EQ(SetProject(nullptr), first);
}

TEST_F(DMainTest, OnlyTheFirstMainIsTheApplications)
{
    auto main = std::make_unique<DMain>();
    {
        DMain other;
        // A second DMain neither replaces the first while it lives nor, as checked after the
        // block, clears it when it goes.
        EXPECT_EQ(GetMain(), main.get());
    }
    EXPECT_EQ(GetMain(), main.get());
    main.reset();
    EXPECT_EQ(GetMain(), nullptr);
}

TEST_F(DMainTest, ProfileValuesItOwns)
{
    Profile::WriteString("Project directories", "ProjectDir", "/home/user/projects");
    // Must be written before the DMain is built: the 0 is visible without any load call, whereas
    // the directory stays empty until LoadProjectDirectory.
    Profile::WriteInt("Settings", "PrintAlarms", 0);
    DMain main;
    EXPECT_EQ(main.GetPrintSelection().alarms, 0);
    // No entry was written for this one, so 1 is its default.
    EXPECT_EQ(main.GetPrintSelection().blockList, 1);
    EXPECT_EQ(main.GetProjectDirectory(), "");
    main.LoadProjectDirectory();
    EXPECT_EQ(main.GetProjectDirectory(), "/home/user/projects");
    main.SetProjectDirectory("/tmp/other");
    main.SaveProjectDirectory();
    EXPECT_EQ(Profile::GetString("Project directories", "ProjectDir"), "/tmp/other");
}

} // namespace
