/*
 * Runs the project test and keeps its findings in one shared state: the flag, the error count and
 * the list of points. TestProject switches the test on, which starts a new list and count, lets
 * the project verify itself, then switches it off and shows or drops the result. Errors reported
 * through ReportTestError join the list, which either moves to the test view or stays available
 * through GetCheckReport.
 */
#include "core/TestList.h"

#include "core/CheckListViews.h"
#include "core/DBase.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"

namespace {

constexpr std::size_t kMaxLineLength = 399;
constexpr unsigned kIdsProjectTest = 477;
constexpr unsigned kIdsProjectIsValid = 14351;
constexpr unsigned kIdsTestResult = 14353;
constexpr std::int32_t kTestListTabStop = 80;

struct TestState
{
    std::unique_ptr<CTestPointList> list;
    bool active = false;
    int errorCount = 0;
};

TestState& State()
{
    static TestState state;
    return state;
}

} // namespace

void CTestPointList::Add(std::u16string text, const DBase* object)
{
    m_points.push_back({std::move(text), object});
}

const CTestPoint* CTestPointList::GetAt(std::size_t index) const
{
    return index < m_points.size() ? &m_points[index] : nullptr;
}

bool CTestPointList::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.testList != 0;
}

bool CTestPointList::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool CTestPointList::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool CTestPointList::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    // An empty list prints no heading and counts as done.
    if (m_points.empty())
        return true;
    PrintTabStops stops{kTestListTabStop};
    ScopedTabStops installed(context, stops);
    // The first piece that fails stops the rest by short-circuit; the context then decides whether
    // printing continues.
    if (!context.PrintDoubleRule() || !context.PrintHeadingById(kIdsProjectTest) || !context.PrintRule(false))
        return context.ShouldContinue();
    for (const CTestPoint& point : m_points)
        if (!context.PrintWideText(point.text, PrintContext::kWrap))
            break;
    return context.ShouldContinue();
}

std::unique_ptr<CTestPointList> SetCheckReport(std::unique_ptr<CTestPointList> list)
{
    // The former list goes back to the caller, who owns it from then on; passing null leaves none.
    std::swap(list, State().list);
    return list;
}

CTestPointList* GetCheckReport()
{
    return State().list.get();
}

void DeleteTestList()
{
    State().list.reset();
}

bool IsProjectTestActive()
{
    return State().active;
}

void SetProjectTestActive(bool active, bool quiet)
{
    TestState& state = State();
    state.active = active;
    // A quiet switch changes the flag alone; list, count and view keep what the last test left.
    if (quiet)
        return;
    CheckListViews* views = GetCheckListViews();
    const bool viewOpen = views && views->IsTestViewOpen();
    if (active) {
        state.list = std::make_unique<CTestPointList>();
        if (viewOpen)
            views->ClearTestView();
        state.errorCount = 0;
    } else if (state.errorCount == 0 && viewOpen) {
        views->CloseTestView();
    }
}

int GetTestErrorCount()
{
    return State().errorCount;
}

void ReportTestError(std::u16string_view objectText, const DBase* object)
{
    TestState& state = State();
    // Counted even without a list, since SetProjectTestActive decides by the count whether to
    // close the view.
    ++state.errorCount;
    const std::string message = TakePendingMessage();
    if (!state.list)
        return;
    std::u16string line = std::u16string(objectText) + u" - " + AnsiToUtf16(message);
    // The cut applies to the joined line, so a long object text leaves less room for the message.
    if (line.size() > kMaxLineLength)
        line.resize(kMaxLineLength);
    state.list->Add(std::move(line), object);
}

void ShowTestResults()
{
    CheckListViews* views = GetCheckListViews();
    TestState& state = State();
    if (!views || !views->IsTestViewOpen() || !state.list)
        return;
    for (std::size_t i = 0; const CTestPoint* point = state.list->GetAt(i); ++i)
        views->AddToTestView(point->text, point->object);
    // The points are now in the view, so a second call adds nothing; without an open view the list
    // is kept.
    state.list.reset();
}

void CloseTestView()
{
    CheckListViews* views = GetCheckListViews();
    if (views && views->IsTestViewOpen())
        views->CloseTestView();
    DeleteTestList();
}

bool TestProject(DBase& project, bool showResult)
{
    SetProjectTestActive(true, false);
    bool valid = false;
    try {
        valid = project.Verify(0);
    } catch (...) {
        // The flag must not stay on after an exception, or IsProjectTestActive would keep
        // answering true.
        SetProjectTestActive(false, false);
        throw;
    }
    SetProjectTestActive(false, false);
    if (!showResult) {
        CloseTestView();
    } else if (!valid) {
        // Opened first, because ShowTestResults returns at once while no view is open.
        if (CheckListViews* views = GetCheckListViews())
            views->OpenTestView();
        ShowTestResults();
    } else {
        ShowMessage(LoadResString(kIdsProjectIsValid), LoadResString(kIdsTestResult), MessageIcon::None);
    }
    return valid;
}
