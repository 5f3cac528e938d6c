/*
 * Keeps one list of differences and one reporting flag for the whole program, and runs object
 * comparisons around them. CompareAndShowDifferences starts a new list, has the comparison run
 * with the flag on, shows the result and drops the list. Code that finds a difference needs no
 * handle to the run: AddVerifyDifference looks up the current list itself. Entries hold plain
 * object pointers, so the compared objects must outlive the list.
 */
#include "core/VerifyList.h"

#include "core/CheckListViews.h"
#include "core/DBase.h"
#include "core/StringTable.h"
#include "platform/UserInteraction.h"

#include <memory>

namespace {

constexpr std::size_t kMaxVerifyPoints = 1000;
constexpr unsigned kIdsVerifyStopped = 474;
constexpr unsigned kIdsErrorCountExceeds = 475;
constexpr unsigned kIdsDifferenceFound = 476;
constexpr unsigned kIdsVerifyOk = 14161;
constexpr unsigned kIdsNoDifferencesFound = 14162;

// The flag is independent of the list: creating or deleting the list leaves it as it was.
struct VerifyState
{
    std::unique_ptr<CVerifyPointList> list;
    bool mode = false;
};

VerifyState& State()
{
    static VerifyState state;
    return state;
}

} // namespace

void CVerifyPointList::Add(std::string objectText, std::string message, const DBase* object)
{
    m_points.push_back({std::move(objectText), std::move(message), object});
}

const CVerifyPoint* CVerifyPointList::GetAt(std::size_t index) const
{
    return index < m_points.size() ? &m_points[index] : nullptr;
}

const DBase* CVerifyPointList::GetLastObject() const
{
    return m_points.empty() ? nullptr : m_points.back().object;
}

CVerifyPointList* GetVerifyList()
{
    return State().list.get();
}

void CreateVerifyList()
{
    State().list = std::make_unique<CVerifyPointList>();
}

void DeleteVerifyList()
{
    State().list.reset();
}

bool GetVerifyMode()
{
    return State().mode;
}

void SetVerifyMode(bool on)
{
    State().mode = on;
}

ScopedVerifyMode::ScopedVerifyMode(bool on) : m_previous(GetVerifyMode())
{
    SetVerifyMode(on);
}

ScopedVerifyMode::~ScopedVerifyMode()
{
    SetVerifyMode(m_previous);
}

void AddVerifyDifference(std::string_view message, std::string_view objectText, const DBase* object)
{
    CVerifyPointList* list = GetVerifyList();
    if (!list || list->GetCount() > kMaxVerifyPoints)
        return;
    // The closing entry comes with call 1001: the count is then 1000, the notice makes it 1001,
    // and the test above drops whatever follows.
    if (list->GetCount() == kMaxVerifyPoints) {
        list->Add(LoadResString(kIdsVerifyStopped), LoadResString(kIdsErrorCountExceeds), nullptr);
        return;
    }
    if (!message.empty()) {
        list->Add(std::string(objectText), std::string(message), object);
        return;
    }
    // Only the last entry is looked at, so calls without a message for A, A, B, A leave A, B, A. A
    // null object is not treated as a repeat.
    if (object && list->GetCount() > 0 && list->GetLastObject() == object)
        return;
    list->Add(std::string(objectText), LoadResString(kIdsDifferenceFound), object);
}

bool ShowVerifyErrors(bool differencesFound)
{
    CVerifyPointList* list = GetVerifyList();
    if (differencesFound && list) {
        if (CheckListViews* views = GetCheckListViews())
            views->ShowVerifyErrors(*list);
    } else {
        ShowMessage(LoadResString(kIdsNoDifferencesFound), LoadResString(kIdsVerifyOk), MessageIcon::Information);
    }
    return !differencesFound;
}

bool CompareReportingDifferences(const DBase& mine, const DBase& other)
{
    CreateVerifyList();
    // Restores the earlier mode when the function is left, after IsEquivalent has given its
    // result.
    ScopedVerifyMode reporting(true);
    return mine.IsEquivalent(other);
}

bool CompareAndShowDifferences(const DBase& mine, const DBase& other)
{
    const bool equal = CompareReportingDifferences(mine, other);
    ShowVerifyErrors(!equal);
    // Must follow ShowVerifyErrors, which reads the current list.
    DeleteVerifyList();
    return equal;
}
