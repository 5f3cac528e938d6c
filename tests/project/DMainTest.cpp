/*
 * Checks the application object DMain and the free accessors that read through it. Without a DMain
 * the accessors answer null, or 1 for the display size; the first DMain built becomes the
 * application's, and its current project then decides what the model, terminal, driver and project
 * services queries return. That link is shared by the whole process, so each test lets its DMain
 * go before it ends. The tests that make projects call UseShippedDrivers first, because a new
 * project comes with a driver.
 */
#include "core/ModelQueries.h"
#include "core/ProjectServices.h"
#include "platform/Profile.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/GlibcHeap.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

// The program keeps the memory it frees for its next allocation: a block of many megabytes, as a
// long list or a big project file takes, comes from the heap rather than a mapping of its own that
// would be given back, and faulted in afresh, every time.
TEST_F(DMainTest, TheProgramTakesLargeBlocksFromItsHeap)
{
#if !HMI_GLIBC_HEAP
    GTEST_SKIP() << "the heap is not the GNU C library's";
#else
    DMain main;
    // hblkhd counts the bytes glibc holds in separate mappings. At the library's default threshold
    // of 128 KiB, a request for 24u << 20 = 25165824 bytes would raise it, so an unchanged count
    // shows that the block came from the heap.
    const std::size_t mapped = mallinfo2().hblkhd;
    void* block = std::malloc(24u << 20);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mallinfo2().hblkhd, mapped);
    std::free(block);
#endif
}

TEST_F(DMainTest, SetProjectHandsBackThePreviousProject)
{
    UseShippedDrivers();
    DMain main;
    ASSERT_TRUE(main.NewProject());
    DProject* first = GetProject();
    ASSERT_TRUE(main.NewProject());
    DProject* second = GetProject();
    ASSERT_NE(first, second);
    EXPECT_EQ(SetProject(first), second);
    {
        ScopedCurrentProject scoped(second);
        EXPECT_EQ(GetProject(), second);
    }
    EXPECT_EQ(GetProject(), first);
    EXPECT_EQ(SetProject(nullptr), first);
}

TEST_F(DMainTest, TheApplicationsCurrentProjectIsWhatTheKernelAsks)
{
    UseShippedDrivers();
    auto main = std::make_unique<DMain>();
    ASSERT_TRUE(main->NewProject());
    DProject* project = GetProject();
    EXPECT_EQ(GetProjectServices(), project);
    EXPECT_EQ(GetCurrentModel(), project->GetTerminal());
    EXPECT_EQ(GetCurrentTerminal(), project->GetTerminal());
    EXPECT_EQ(GetControllerDriver(1), project->GetControllerDriver(1));

    {
        DMain other;  // not the application's: its projects answer nothing
        other.SetCurrentProject(nullptr);
        EXPECT_EQ(GetProjectServices(), project);
    }
    // Clearing the current project does not destroy it: the same pointer is set again below. It is
    // put back so that main.reset() has a current project to withdraw, and the queries must then
    // answer null by themselves.
    SetProject(nullptr);
    EXPECT_EQ(GetProjectServices(), nullptr);
    EXPECT_EQ(GetCurrentModel(), nullptr);
    SetProject(project);
    main.reset();
    EXPECT_EQ(GetProjectServices(), nullptr);
    EXPECT_EQ(GetCurrentTerminal(), nullptr);
}

TEST_F(DMainTest, OnlyTheFirstMainIsTheApplications)
{
    auto main = std::make_unique<DMain>();
    {
        DMain other;
        EXPECT_EQ(GetMain(), main.get());
    }
    EXPECT_EQ(GetMain(), main.get());
    main.reset();
    EXPECT_EQ(GetMain(), nullptr);
}

TEST_F(DMainTest, ProfileValuesItOwns)
{
    Profile::WriteString("Project directories", "ProjectDir", "/home/user/projects");
    // Written before the DMain is built, since the print selection is read without a further call,
    // with 1 for a value the profile lacks. The project directory differs: it stays empty until
    // LoadProjectDirectory.
    Profile::WriteInt("Settings", "PrintAlarms", 0);
    DMain main;
    EXPECT_EQ(main.GetPrintSelection().alarms, 0);
    EXPECT_EQ(main.GetPrintSelection().blockList, 1);
    EXPECT_EQ(main.GetProjectDirectory(), "");
    main.LoadProjectDirectory();
    EXPECT_EQ(main.GetProjectDirectory(), "/home/user/projects");
    main.SetProjectDirectory("/tmp/other");
    main.SaveProjectDirectory();
    EXPECT_EQ(Profile::GetString("Project directories", "ProjectDir"), "/tmp/other");
}

} // namespace
