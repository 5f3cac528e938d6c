/*
 * Runs project tests and compares from start to end and looks at what the user would be shown.
 * RecordingViews stands in for the application's test view and verify dialog, and the user
 * interaction double collects the message boxes. For a project test, Items() fills a container
 * with passing and failing items; the run then goes over it. Afterwards the tests look at the
 * view, the messages and the global lists and modes that a run must leave cleared.
 */
#include "core/CheckListViews.h"
#include "core/DContainer.h"
#include "core/TestList.h"
#include "core/Validation.h"
#include "core/VerifyList.h"
#include "platform/RecordingUserInteraction.h"
#include "tests/core/KernelFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The test view and the verify errors dialog as the application would show them.
class RecordingViews final : public CheckListViews
{
public:
    // Installing returns the views that were in place; they are put back on destruction, so nested
    // instances must end in reverse order.
    RecordingViews() : m_previous(InstallCheckListViews(this)) {}
    ~RecordingViews() override { InstallCheckListViews(m_previous); }

    bool IsTestViewOpen() override { return open; }
    void OpenTestView() override { open = true; }
    void ClearTestView() override { lines.clear(); }
    void AddToTestView(const std::u16string& text, const DBase*) override { lines.push_back(text); }
    void CloseTestView() override { open = false; }
    void ShowVerifyErrors(const CVerifyPointList& list) override { shownDifferences = list.GetCount(); }

    bool open = false;
    std::vector<std::u16string> lines;
    std::size_t shownDifferences = 0;

private:
    CheckListViews* m_previous;
};

class CheckListRuns : public KernelTest
{
protected:
    // A container of items, the given ones failing their checks.
    DContainer& Items(std::vector<bool> valid)
    {
        m_model.Add(kTypeAlarm);
        for (bool ok : valid) {
            auto item = std::make_unique<DTestItem>();
            item->m_valid = ok;
            m_items.AddTail(std::move(item));
        }
        return m_items;
    }

    RecordingUserInteraction m_user;
    RecordingViews m_views;
    // Declared last and so destroyed first, while the recording views and user interaction still
    // exist.
    DContainer m_items;
};

TEST_F(CheckListRuns, ATestWithErrorsFillsTheTestView)
{
    // Set before the run, so the first failing item picks it up; the third item finds none and
    // gets the general text.
    SetPendingMessage("Bad address");
    m_views.open = true;
    // Must be gone afterwards: a run with errors replaces the view's lines instead of adding to
    // them.
    m_views.lines = {u"old line"};
    EXPECT_FALSE(TestProject(Items({false, true, false}), true));
    EXPECT_TRUE(m_views.open);
    // Each failure says its own message: one that left none does not repeat the one before.
    EXPECT_EQ(m_views.lines, (std::vector<std::u16string>{u"Alarm - Bad address", u"Alarm - Entry is not valid"}));
    EXPECT_EQ(GetCheckReport(), nullptr);  // handed to the view
    EXPECT_TRUE(m_user.Messages().empty());
    EXPECT_FALSE(IsProjectTestActive());
}

TEST_F(CheckListRuns, AValidProjectSaysSoAndClosesTheTestView)
{
    m_views.open = true;
    m_views.lines = {u"old line"};
    EXPECT_TRUE(TestProject(Items({true, true}), true));
    EXPECT_FALSE(m_views.open);
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages()[0].text, "Project is valid");
    EXPECT_EQ(m_user.Messages()[0].caption, "Test result");
}

TEST_F(CheckListRuns, ATestWithoutResultClosesTheViewAndFreesTheList)
{
    m_views.open = true;
    // The second argument turns the showing off: the failure comes back as the return value alone,
    // with no lines kept and no message.
    EXPECT_FALSE(TestProject(Items({false}), false));
    EXPECT_FALSE(m_views.open);
    EXPECT_EQ(GetCheckReport(), nullptr);
    EXPECT_TRUE(m_user.Messages().empty());
}

TEST_F(CheckListRuns, ACompareRunShowsItsDifferencesOrSaysThereAreNone)
{
    DTestItem mine;
    DTestItem same;
    DTestItem other;
    other.m_count.SetValue(3);
    other.m_parity.SetValue(2);
    EXPECT_TRUE(CompareAndShowDifferences(mine, same));
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages()[0].text, "No differences found");
    EXPECT_EQ(m_user.Messages()[0].caption, "Verify Ok");

    EXPECT_FALSE(CompareAndShowDifferences(mine, other));
    EXPECT_EQ(m_views.shownDifferences, 2u);  // every difference, not only the first
    EXPECT_EQ(m_user.Messages().size(), 1u);
    // Neither the list nor the verify mode outlives the run; a mode left on would make later plain
    // compares report.
    EXPECT_EQ(GetVerifyList(), nullptr);
    EXPECT_FALSE(GetVerifyMode());

    CreateVerifyList();
    EXPECT_FALSE(ShowVerifyErrors(true));  // an empty list still opens the dialog
    // The compare above left 2 here, so 0 proves that the dialog was called again.
    EXPECT_EQ(m_views.shownDifferences, 0u);
}

} // namespace
