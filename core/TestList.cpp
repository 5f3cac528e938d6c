#include "core/TestList.h"

#include "core/Validation.h"

namespace {

constexpr std::size_t kMaxLineLength = 399;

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

void CTestPointList::Add(std::string text, const DBase* object)
{
    m_points.push_back({std::move(text), object});
}

const CTestPoint* CTestPointList::GetAt(std::size_t index) const
{
    return index < m_points.size() ? &m_points[index] : nullptr;
}

std::unique_ptr<CTestPointList> SetCheckReport(std::unique_ptr<CTestPointList> list)
{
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
    if (active && !quiet) {
        state.list = std::make_unique<CTestPointList>();
        state.errorCount = 0;
    }
}

int GetTestErrorCount()
{
    return State().errorCount;
}

void ReportTestError(std::string_view objectText, const DBase* object)
{
    TestState& state = State();
    ++state.errorCount;
    if (!state.list)
        return;
    std::string line = std::string(objectText) + " - " + GetPendingMessage();
    if (line.size() > kMaxLineLength)
        line.resize(kMaxLineLength);
    state.list->Add(std::move(line), object);
}
