/*
 * Builds a sorted index from controller addresses to the objects and fields that use them, and
 * prints it. AddReference filters an address by the range, finds or inserts its entry by binary
 * search, and the entry then files the field under the object's group. Walks keep their position
 * inside the collector and inside each entry, so only one walk can run at a time, and a walk over
 * groups must begin with GetFirst. Groups hold bare pointers to objects and fields, so
 * RemoveObject has to run before an object is destroyed while the index is still in use.
 */
#include "drivers/CRefIOCollector.h"

#include "core/DBase.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/ProjectServices.h"
#include "platform/TextConversion.h"

#include <algorithm>

namespace {

constexpr unsigned kIdsIOCrossReference = 10214;
constexpr std::int32_t kCrossReferenceTabStop = 5;
constexpr std::size_t kMaxNameLength = 255;

} // namespace

bool CRefIOGroup::AddField(DIOValue* field)
{
    // Compares pointers, not addresses: two different fields of an object that hold the same
    // address count as two references.
    if (std::find(m_fields.begin(), m_fields.end(), field) != m_fields.end())
        return false;
    m_fields.push_back(field);
    return true;
}

CRefIOGroup* CRefIOEntry::FindGroup(const DBase* object) const
{
    for (const auto& group : m_groups)
        if (group->GetKey() == object)
            return group.get();
    return nullptr;
}

bool CRefIOEntry::AddField(DBase* object, DIOValue* field)
{
    CRefIOGroup* group = FindGroup(object);
    // The group lives on the heap, so this pointer stays good when the vector of groups grows.
    if (!group)
        group = m_groups.emplace_back(std::make_unique<CRefIOGroup>(object)).get();
    return group->AddField(field);
}

std::size_t CRefIOEntry::GetReferenceCount() const
{
    std::size_t count = 0;
    for (const auto& group : m_groups)
        count += group->GetFieldCount();
    return count;
}

void CRefIOEntry::RemoveGroup(const DBase* object)
{
    // Runs from the back, so erasing a group does not shift those still to be checked.
    for (std::size_t i = m_groups.size(); i-- > 0;)
        if (m_groups[i]->GetKey() == object)
            m_groups.erase(m_groups.begin() + std::ptrdiff_t(i));
    // Keeps the cursor from pointing past the shortened list.
    m_groupCursor = std::min(m_groupCursor, m_groups.size());
}

CRefIOGroup* CRefIOEntry::GetFirstGroup()
{
    m_groupCursor = 0;
    return GetNextGroup();
}

CRefIOGroup* CRefIOEntry::GetNextGroup()
{
    // The cursor already stands on the following group when one is returned. At the end it stays
    // put, so further calls keep giving null.
    return m_groupCursor < m_groups.size() ? m_groups[m_groupCursor++].get() : nullptr;
}

DBase* CRefIOEntry::GetFirstObject()
{
    CRefIOGroup* group = GetFirstGroup();
    return group ? group->GetKey() : nullptr;
}

DBase* CRefIOEntry::GetNextObject()
{
    CRefIOGroup* group = GetNextGroup();
    return group ? group->GetKey() : nullptr;
}

// Relies on the entries being sorted by DIOValue::Compare and free of duplicates. On a hit
// insertAt receives the index of the entry found, on a miss the index for Insert.
CRefIOEntry* CRefIOArray::Find(const DIOValue& address, std::size_t* insertAt) const
{
    // Binary search; a miss reports the place that keeps the order.
    std::ptrdiff_t low = 0;
    // Signed, because high becomes -1 when the array is empty or the address sorts before the
    // first entry.
    std::ptrdiff_t high = std::ptrdiff_t(m_entries.size()) - 1;
    std::ptrdiff_t middle = 0;
    bool greater = false;
    while (low <= high) {
        middle = (low + high) / 2;
        const int order = address.Compare(m_entries[std::size_t(middle)]->GetAddress());
        if (order == 0) {
            if (insertAt)
                *insertAt = std::size_t(middle);
            return m_entries[std::size_t(middle)].get();
        }
        greater = order > 0;
        if (greater)
            low = middle + 1;
        else
            high = middle - 1;
    }
    // The last probe decides the place: after it if the address is greater, else at it. With
    // entries 10, 20, 30 and the address 25, the probes are index 1 (greater) and index 2 (less),
    // which gives 2. An empty array gives 0.
    if (insertAt)
        *insertAt = std::size_t(std::max<std::ptrdiff_t>(0, middle + (greater ? 1 : 0)));
    return nullptr;
}

CRefIOEntry* CRefIOArray::Insert(std::size_t index, std::unique_ptr<CRefIOEntry> entry)
{
    // An index past the end appends. The order is not checked here, so the caller must pass the
    // place that Find reported.
    index = std::min(index, m_entries.size());
    return m_entries.insert(m_entries.begin() + std::ptrdiff_t(index), std::move(entry))->get();
}

void CRefIOArray::RemoveAt(std::size_t index)
{
    if (index < m_entries.size())
        m_entries.erase(m_entries.begin() + std::ptrdiff_t(index));
}

void CRefIOArray::RemoveAll()
{
    while (!m_entries.empty())
        m_entries.pop_back();
}

CRefIOCollector::~CRefIOCollector()
{
    Clear();
}

bool CRefIOCollector::SetRange(const DIOValue& from, const DIOValue& to)
{
    // The ends can only be in the wrong order when both are set; an empty end means no limit on
    // that side.
    if (!from.IsEmpty() && !to.IsEmpty() && from.Compare(to) > 0)
        return false;
    m_from.Assign(from);
    m_to.Assign(to);
    return true;
}

bool CRefIOCollector::IsInRange(const DIOValue& address) const
{
    if (!m_from.IsEmpty() && m_from.Compare(address) > 0)
        return false;
    return m_to.IsEmpty() || address.Compare(m_to) <= 0;
}

// Filters, then finds or creates the entry, then files the field. A field recorded twice changes
// nothing, as the result of AddField is ignored.
bool CRefIOCollector::AddReference(const DIOValue& address, DBase& object, DIOValue& field)
{
    if (address.IsEmpty() || !IsInRange(address))
        return true;
    std::size_t insertAt = 0;
    // The place stays valid only as long as nothing changes the array between this search and the
    // insertion.
    CRefIOEntry* entry = m_entries.Find(address, &insertAt);
    if (!entry)
        entry = m_entries.Insert(insertAt, std::make_unique<CRefIOEntry>(address));
    // With recording off the entry gets no groups, so the walk over groups passes it by and only
    // the walk over entries shows it.
    if (m_recordFields)
        entry->AddField(&object, &field);
    return true;
}

CRefIOEntry* CRefIOCollector::FindEntry(std::string_view addressText) const
{
    DIOValue address;
    address.SetText(addressText);
    return FindEntry(address);
}

bool CRefIOCollector::GetEntryAddress(std::size_t index, DIOValue& address) const
{
    const CRefIOEntry* entry = m_entries.GetAt(index);
    if (!entry)
        return false;
    address.Assign(entry->GetAddress());
    return true;
}

std::size_t CRefIOCollector::GetReferenceCount() const
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < m_entries.GetCount(); ++i)
        count += m_entries.GetAt(i)->GetReferenceCount();
    return count;
}

// Resets both cursors, the collector's and the first entry's. If the first entry has no groups,
// GetNext goes on to the next entry that has one.
CRefIOGroup* CRefIOCollector::GetFirst()
{
    m_entryCursor = 0;
    CRefIOEntry* entry = m_entries.GetAt(0);
    if (!entry)
        return nullptr;
    if (CRefIOGroup* group = entry->GetFirstGroup())
        return group;
    return GetNext();
}

CRefIOGroup* CRefIOCollector::GetNext()
{
    // First finishes the groups of the current entry, then moves on; entries without groups are
    // skipped by going round again.
    for (CRefIOEntry* entry = m_entries.GetAt(m_entryCursor); entry; entry = m_entries.GetAt(m_entryCursor)) {
        if (CRefIOGroup* group = entry->GetNextGroup())
            return group;
        CRefIOEntry* next = m_entries.GetAt(++m_entryCursor);
        if (!next)
            return nullptr;
        // GetFirstGroup rather than GetNextGroup, since the entry's own cursor may still stand
        // where an earlier walk left it.
        if (CRefIOGroup* group = next->GetFirstGroup())
            return group;
    }
    return nullptr;
}

CRefIOEntry* CRefIOCollector::GetFirstEntry()
{
    m_entryCursor = 0;
    return m_entries.GetAt(0);
}

CRefIOEntry* CRefIOCollector::GetNextEntry()
{
    // Stops at the entry count, so calls after the end keep returning null. This cursor is shared
    // with GetFirst and GetNext, so the two kinds of walk must not be mixed.
    if (m_entryCursor < m_entries.GetCount())
        ++m_entryCursor;
    return m_entries.GetAt(m_entryCursor);
}

void CRefIOCollector::RemoveObject(const DBase* object)
{
    // Goes backwards because RemoveAt moves the later entries down by one.
    for (std::size_t i = m_entries.GetCount(); i-- > 0;) {
        CRefIOEntry* entry = m_entries.GetAt(i);
        entry->RemoveGroup(object);
        if (entry->GetReferenceCount() == 0)
            m_entries.RemoveAt(i);
    }
    m_entryCursor = std::min(m_entryCursor, m_entries.GetCount());
}

void CRefIOCollector::Clear()
{
    m_entries.RemoveAll();
    m_entryCursor = 0;
}

bool CRefIOCollector::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.xref != 0;
}

bool CRefIOCollector::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool CRefIOCollector::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool CRefIOCollector::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    // An empty index prints nothing, not even the heading, and lets the listing go on.
    if (IsEmpty())
        return true;
    PrintTabStops stops{kCrossReferenceTabStop};
    ScopedTabStops installed(context, stops);
    // When a print call fails, here and below, ShouldContinue decides whether the rest of the
    // listing goes on.
    if (!context.PrintDoubleRule() || !context.PrintHeadingById(kIdsIOCrossReference) || !context.PrintRule(false))
        return context.ShouldContinue();
    for (std::size_t i = 0; i < m_entries.GetCount(); ++i) {
        const CRefIOEntry& entry = *m_entries.GetAt(i);
        std::string line = entry.GetAddress().FormatAddress(true);
        std::string name;
        // Naming is looked up for each entry, because entries may belong to different controllers.
        // Without naming, or without a name, the address stands alone.
        IONaming* naming = GetIONaming(entry.GetController());
        if (naming && naming->IOToName(entry.GetAddress().GetAddress(), name) && !name.empty())
            line.append(" ").append(name.substr(0, kMaxNameLength));
        if (!context.PrintLabelValueLine(OemToAnsi(line), {}))
            return context.ShouldContinue();
        // One indented line per group, so an object that uses the address through several fields
        // appears once.
        for (const auto& group : entry.GetGroups())
            if (!context.PrintWideText(u"\t" + group->GetKey()->GetShownName()))
                return context.ShouldContinue();
    }
    return context.ShouldContinue();
}
