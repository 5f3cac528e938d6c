/*
 * Keeps one controller's I/O name records in list order and in two hash lookups, one by address
 * and one by name, and sorts, searches, renumbers, checks and prints them. The lookups hold views
 * into the records' own strings, so a text change must run in the order Unfile, setter, Filed.
 * Added records end in Filed, and those that leave go through Unfile or DeleteAll, which also
 * raise the removal counter. Sorting by name or comment works on case-folded copies of the texts,
 * the other columns on a comparison callback with the controller's driver. The Find walks share
 * the list's single cursor, which a sort by name clears, so they sort first and place the cursor
 * afterwards.
 */
#include "model/DIONamingContainer.h"

#include "core/ChildOrder.h"
#include "core/ControllerAddressing.h"
#include "core/DIOValue.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/ProjectServices.h"
#include "model/DIONaming.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <type_traits>

namespace {

// Names, comments and addresses sort as the project's letters do, whatever their case.
int CompareNoCase(const std::string& a, const std::string& b)
{
    return ::CompareNoCase(a, b, CodePage::Oem);
}

template <class T>
int CompareValues(T a, T b)
{
    // Compared rather than subtracted: the columns are unsigned, and 1 - 2 would wrap to a large
    // positive number.
    return a < b ? -1 : a > b ? 1 : 0;
}

struct SortContext
{
    ControllerAddressing* driver;  // orders the addresses; null: as texts, without regard to case
    int column;
};

// The driver's order of two addresses. Addresses it cannot compare go after those it takes, in
// text order, so that the sort always sees one consistent order.
int CompareAddresses(const std::string& a, const std::string& b, ControllerAddressing* driver)
{
    std::int16_t order = 0;
    // The driver's order counts only when CmpIO answers true; otherwise the value in order is
    // ignored.
    if (driver && driver->CmpIO(a, b, order))
        return order;
    // Reached without a driver or when it could not compare the pair. Without one both flags are
    // false and the text decides; an empty address counts as refused without asking the driver.
    const bool validA = driver && !a.empty() && driver->ValidateIO(a) != 0;
    const bool validB = driver && !b.empty() && driver->ValidateIO(b) != 0;
    if (validA != validB)
        return validA ? -1 : 1;
    return CompareNoCase(a, b);
}

// Ties on the address are broken by name, then by comment, so 0 means that all three compare
// equal.
int CompareByAddress(const DIONaming& a, const DIONaming& b, ControllerAddressing* driver)
{
    int result = CompareAddresses(a.GetAddress(), b.GetAddress(), driver);
    if (result == 0)
        result = CompareNoCase(a.GetName(), b.GetName());
    if (result == 0)
        result = CompareNoCase(a.GetComment(), b.GetComment());
    return result;
}

// The callback of DContainer::Sort. The casts need no check because the adding operations let only
// DIONaming objects into the list, and context is the SortContext that Sort keeps on its stack
// during the call.
int CompareRecords(const DBase& first, const DBase& second, const void* context)
{
    const auto& a = static_cast<const DIONaming&>(first);
    const auto& b = static_cast<const DIONaming&>(second);
    const auto& sort = *static_cast<const SortContext*>(context);
    int result = 0;
    switch (sort.column) {
    case DIONamingContainer::kByName: result = CompareNoCase(a.GetName(), b.GetName()); break;
    case DIONamingContainer::kByComment: result = CompareNoCase(a.GetComment(), b.GetComment()); break;
    case DIONamingContainer::kByDatatype: result = CompareValues(a.GetDatatype(), b.GetDatatype()); break;
    case DIONamingContainer::kByIndex: result = CompareValues(a.GetIndex(), b.GetIndex()); break;
    // Sorting by address lands here: result stays 0 and the address comparison below decides
    // alone. For the other columns that comparison only breaks ties.
    default: break;
    }
    return result != 0 ? result : CompareByAddress(a, b, sort.driver);
}

// The records of a list in list order, visited with the text textOf picks of each. Once sorted,
// the records lie all over the heap: each text is asked for ahead of its turn, first the record's
// string, then its letters, so that the walk does not wait on memory at every record. A visit
// that answers a bool ends the walk by answering false.
template <class TextOf, class Visit>
void ForEachRecordAhead(const DContainer::ChildList& children, TextOf textOf, Visit visit)
{
    // The pointers are copied out first so that the walk can look ahead by index. A visit may
    // change a record's texts but must not delete records, since the pointers still to come would
    // then dangle.
    std::vector<DIONaming*> records;
    records.reserve(children.size());
    for (const auto& child : children)
        records.push_back(static_cast<DIONaming*>(child.get()));
    // Two stages, eight steps apart: at i = 0 the string object of record 16 and the letters of
    // record 8 are asked for. Finding the letters means reading the string object, which was
    // itself asked for eight steps earlier.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i + 2 * kAhead < records.size())
            __builtin_prefetch(&textOf(*records[i + 2 * kAhead]));
        if (i + kAhead < records.size())
            __builtin_prefetch(textOf(*records[i + kAhead]).data());
        // Decided at compile time, so that visits returning nothing can use the same walk.
        if constexpr (std::is_same_v<decltype(visit(*records[i])), bool>) {
            if (!visit(*records[i]))
                return;
        } else {
            visit(*records[i]);
        }
    }
}

const std::string& AddressOf(const DIONaming& record)
{
    return record.GetAddress();
}

// Null for a null pointer as well as for an object of another type, so callers refuse both with
// one test.
DIONaming* AsRecord(DBase* object)
{
    return dynamic_cast<DIONaming*>(object);
}

} // namespace

DIONaming* DIONamingIndexBase::Add(DIONaming& record)
{
    // Checked before the insertion, so at least one slot stays free and the probing in SlotOf
    // ends. With 16 slots the twelfth text still fits (48 > 48 is false), and the thirteenth (52 >
    // 48) doubles the table to 32. An empty table starts at 16.
    if (4 * (m_count + 1) > 3 * m_slots.size())
        Grow(std::max<std::size_t>(16, 2 * m_slots.size()));
    const std::string_view text = Key(record);
    const std::size_t hash = std::hash<std::string_view>()(text);
    // Taken after Grow, which replaces the table and would leave an earlier reference dangling.
    Slot& slot = m_slots[SlotOf(text, hash)];
    // A replaced entry keeps its text, the equal text of the record filed before: that record's
    // change or removal takes the text out first, so the text never outlives it.
    if (!slot.record) {
        slot.hash = hash;
        slot.text = text;
        ++m_count;
    }
    // The record filed last wins: a lookup of a shared text now finds this one.
    slot.record = &record;
    return &record;
}

void DIONamingIndexBase::Remove(const DIONaming& record)
{
    if (m_count == 0)
        return;
    const std::string_view text = Key(record);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = SlotOf(text, std::hash<std::string_view>()(text));
    // Not an error: when two records shared the text, removing the first already took the entry
    // out.
    if (!m_slots[hole].record)
        return;
    // The entries after the hole that probed past it move back into it, so that every entry
    // stays reachable from its own slot without marks for removed ones.
    for (std::size_t next = (hole + 1) & mask; m_slots[next].record; next = (next + 1) & mask) {
        // The slot where this entry's search starts. The entry may fill the hole only if the hole
        // lies on its path from there. With 16 slots, hole 3 and next 5, an entry with home 2
        // moves (distance 3 >= 2), while one with home 4 stays (1 < 2). The mask keeps the
        // distances right across the table's end: from 14 to 1 is 3.
        const std::size_t home = m_slots[next].hash & mask;
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    // After the moves the hole is the last slot vacated, and only this one becomes free.
    m_slots[hole] = Slot{};
    --m_count;
}

DIONaming* DIONamingIndexBase::Find(std::string_view text) const
{
    // Also covers a table without slots, for which the mask in SlotOf would be meaningless.
    if (m_count == 0)
        return nullptr;
    // A text that is not filed ends at a free slot, whose record is null, and that null is the
    // answer.
    return m_slots[SlotOf(text, std::hash<std::string_view>()(text))].record;
}

void DIONamingIndexBase::Prefetch(std::string_view text) const
{
    if (!m_slots.empty())
        __builtin_prefetch(&m_slots[std::hash<std::string_view>()(text) & (m_slots.size() - 1)]);
}

void DIONamingIndexBase::Clear()
{
    // The slots are emptied but the table keeps its size, so filling the list again need not grow
    // it.
    if (m_count > 0)
        std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_count = 0;
}

void DIONamingIndexBase::Reserve(std::size_t count)
{
    // Starting at 16 or at the present size and doubling keeps the size a power of two, as the
    // masks require. For count 100 it passes 128 (400 > 384) and stops at 256. The count is the
    // total to hold, not the number to be added.
    std::size_t capacity = std::max<std::size_t>(16, m_slots.size());
    while (4 * count > 3 * capacity)
        capacity *= 2;
    if (capacity > m_slots.size())
        Grow(capacity);
}

// Needs a table with slots and at least one of them free. The stored hash is compared first, so
// the letters are read only where the full hashes agree.
std::size_t DIONamingIndexBase::SlotOf(std::string_view text, std::size_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t index = hash & mask;
    while (m_slots[index].record && (m_slots[index].hash != hash || m_slots[index].text != text))
        index = (index + 1) & mask;
    return index;
}

// The capacity must be a power of two and larger than the number of entries. The filed texts are
// known to differ, so each entry goes to the first free slot by its stored hash, without reading
// any letters.
void DIONamingIndexBase::Grow(std::size_t capacity)
{
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(capacity));
    const std::size_t mask = capacity - 1;
    for (const Slot& slot : old) {
        if (!slot.record)
            continue;
        std::size_t index = slot.hash & mask;
        while (m_slots[index].record)
            index = (index + 1) & mask;
        m_slots[index] = slot;
    }
}

const std::string& DIONamingIndexIO::Key(const DIONaming& record) const
{
    return record.GetAddress();
}

const std::string& DIONamingIndexName::Key(const DIONaming& record) const
{
    return record.GetName();
}

void IONameTexts::Reserve(std::size_t fileBytes)
{
    // A name file's lines run to a few dozen bytes: the line ends are a fair guess of the records.
    constexpr std::size_t kShortLine = 16;
    // Three parts a record: a file of 1600 bytes gets room for 300 parts, or 100 records. A file
    // with more records than that just lets the vector grow.
    m_parts.reserve(3 * (fileBytes / kShortLine));
}

void IONameTexts::AddPart(std::size_t start, std::size_t size)
{
    // Offsets are kept instead of views because m_texts may move to other memory as it grows.
    m_parts.push_back({start, size});
}

void IONameTexts::Add(std::string_view name, std::string_view address, std::string_view comment)
{
    for (std::string_view text : {name, address, comment}) {
        // The start is noted before the text is appended. The order name, address, comment fixes
        // the part numbers that Get takes.
        AddPart(m_texts.size(), text.size());
        m_texts += text;
    }
}

std::span<char> IONameTexts::Adopt(std::string text)
{
    const std::size_t start = m_texts.size();
    // The first text is moved in without a copy. A later one is appended, and the span then covers
    // just the appended piece. The span holds only until m_texts changes again, for instance
    // through Add.
    if (start == 0)
        m_texts = std::move(text);
    else
        m_texts += text;
    return std::span<char>(m_texts).subspan(start);
}

void IONameTexts::AddParts(std::string_view name, std::string_view address, std::string_view comment)
{
    // An empty view may point anywhere, even nowhere, so its start is set to 0. Any other view
    // must lie inside m_texts, because its start is the distance from the beginning of that
    // buffer.
    for (std::string_view text : {name, address, comment})
        AddPart(text.empty() ? 0 : std::size_t(text.data() - m_texts.data()), text.size());
}

std::string_view IONameTexts::Get(std::size_t n, int part) const
{
    // For n = 2 the address (part 1) is entry 3 * 2 + 1 = 7. Nothing checks the range here: n must
    // be below GetCount() and part from 0 to 2. The view answered holds until the texts change.
    const Part& text = m_parts[3 * n + std::size_t(part)];
    return std::string_view(m_texts).substr(text.start, text.size);
}

const RuntimeClass DIONamingContainer::kRuntimeClass = {"DIONamingContainer", 0, &DContainer::kRuntimeClass,
                                                        &DIONamingContainer::Create};

DIONamingContainer::DIONamingContainer(std::int32_t controller)
{
    m_driverIndex.SetValue(controller);
}

// The records go while the indexes still exist.
DIONamingContainer::~DIONamingContainer()
{
    DeleteAll();
}

bool DIONamingContainer::EnumFields(DBase& object, int index, FieldRef& ref)
{
    return FieldTable().AddTextOnly(static_cast<DIONamingContainer&>(object).m_driverIndex).Select(index, ref);
}

bool DIONamingContainer::IsEquivalent(const DBase& other) const
{
    return GetVerifyMode() || IsEquivalentBody(other);
}

void DIONamingContainer::CopyFrom(const DBase& source)
{
    DFieldItem::CopyFrom(source);
    // Runs after the base copy, so that the records now in the list get the number the list holds
    // at this point.
    SetController(GetController());
}

void DIONamingContainer::SetController(std::uint32_t controller)
{
    m_driverIndex.SetValue(std::int32_t(controller));
    // The records need no new filing, since the controller is not part of either lookup's key.
    for (const auto& child : Children())
        static_cast<DIONaming&>(*child).SetController(controller);
}

// With taken false the child is not touched, because a refused record may already have been
// destroyed with the pointer that owned it. Callers have checked its type through AsRecord.
bool DIONamingContainer::Filed(DBase* child, bool taken)
{
    if (taken) {
        auto& record = static_cast<DIONaming&>(*child);
        record.SetController(GetController());
        m_ioIndex.Add(record);
        m_nameIndex.Add(record);
    }
    return taken;
}

void DIONamingContainer::Unfile(const DBase* child)
{
    // The counter also rises when a text is changed or child is null. A higher count therefore
    // means that kept pointers may be stale, not that they must be.
    ++m_removals;
    if (const auto* record = dynamic_cast<const DIONaming*>(child)) {
        m_ioIndex.Remove(*record);
        m_nameIndex.Remove(*record);
    }
}

std::unique_ptr<DBase> DIONamingContainer::RemoveHead()
{
    std::unique_ptr<DBase> child = DContainer::RemoveHead();
    // The record can still be unfiled after leaving the list: child keeps it alive, and its texts
    // are unchanged.
    Unfile(child.get());
    return child;
}

std::unique_ptr<DBase> DIONamingContainer::DetachAt(Position& position)
{
    std::unique_ptr<DBase> child = DContainer::DetachAt(position);
    Unfile(child.get());
    return child;
}

bool DIONamingContainer::DeleteAt(Position& position)
{
    // Must come before the deletion, because the lookups need the record's texts to find its
    // entries.
    Unfile(GetAt(position));
    return DContainer::DeleteAt(position);
}

// The list holds records only: the adding operations refuse any other object.
bool DIONamingContainer::AddHead(std::unique_ptr<DBase> child)
{
    // The plain pointer is taken before the move, since Filed needs it afterwards. An object that
    // is no record is destroyed together with the parameter.
    DBase* record = AsRecord(child.get());
    return record && Filed(record, DContainer::AddHead(std::move(child)));
}

bool DIONamingContainer::AddHeadNoSize(std::unique_ptr<DBase> child)
{
    DBase* record = AsRecord(child.get());
    return record && Filed(record, DContainer::AddHeadNoSize(std::move(child)));
}

bool DIONamingContainer::InsertBefore(Position position, std::unique_ptr<DBase>& child)
{
    // The child comes by reference, so an object refused here for its type stays with the caller.
    DBase* record = AsRecord(child.get());
    return record && Filed(record, DContainer::InsertBefore(position, child));
}

bool DIONamingContainer::AddTail(std::unique_ptr<DBase> child)
{
    DBase* record = AsRecord(child.get());
    return record && Filed(record, DContainer::AddTail(std::move(child)));
}

bool DIONamingContainer::AddTailNoSize(std::unique_ptr<DBase> child)
{
    DBase* record = AsRecord(child.get());
    return record && Filed(record, DContainer::AddTailNoSize(std::move(child)));
}

bool DIONamingContainer::InsertAfter(Position position, std::unique_ptr<DBase>& child)
{
    DBase* record = AsRecord(child.get());
    return record && Filed(record, DContainer::InsertAfter(position, child));
}

bool DIONamingContainer::ReplaceAt(Position position, std::unique_ptr<DBase>& child)
{
    DBase* record = AsRecord(child.get());
    if (!record || !DContainer::ReplaceAt(position, child))
        return false;
    Unfile(child.get());  // the old record, handed back
    // The new record is filed only after the old one is out. If both share an address or name, the
    // other order would remove the new record's entry.
    return Filed(record, true);
}

// The lookups are emptied before the records are destroyed, so no slot is left pointing at a dead
// record. The removal counter rises by one for the whole list, however many records it held.
bool DIONamingContainer::DeleteAll()
{
    ++m_removals;
    m_ioIndex.Clear();
    m_nameIndex.Clear();
    DeleteAllChildren();
    return true;
}

DIONaming* DIONamingContainer::GetAt(std::size_t n)
{
    Position position;
    return AsRecord(FindIndex(n, position));
}

DIONaming* DIONamingContainer::AddCopy(const DIONaming& record)
{
    std::unique_ptr<DIONaming> copy = record.MakeCopy();
    // Kept because copy is empty after the move. It is answered only if the list took the record.
    DIONaming* added = copy.get();
    return AddTail(std::move(copy)) ? added : nullptr;
}

bool DIONamingContainer::ReplaceAt(std::size_t n, const DIONaming& record)
{
    DIONaming* target = GetAt(n);
    if (!target)
        return false;
    // The record object stays in the list and only its contents change, so it leaves the lookups
    // while its old texts still stand. Filed then also gives it this list's controller again.
    Unfile(target);
    target->CopyFrom(record);
    Filed(target, true);
    return true;
}

DIONaming* DIONamingContainer::InsertCopyAt(std::size_t n, const DIONaming& record)
{
    Position position;
    if (!FindIndex(n, position))
        return AddCopy(record);
    std::unique_ptr<DBase> copy = record.MakeCopy();
    DBase* added = copy.get();
    return InsertBefore(position, copy) ? AsRecord(added) : nullptr;
}

bool DIONamingContainer::DeleteAt(std::size_t n)
{
    Position position;
    return FindIndex(n, position) && DeleteAt(position);
}

void DIONamingContainer::AppendNew(const IONameTexts& texts)
{
    // The present records are counted in as well, so neither table grows during the loop and the
    // slots asked for ahead stay the right ones.
    m_ioIndex.Reserve(GetCount() + texts.GetCount());
    m_nameIndex.Reserve(GetCount() + texts.GetCount());
    constexpr std::size_t kAhead = 8;
    for (std::size_t n = 0; n < texts.GetCount(); ++n) {
        if (n + kAhead < texts.GetCount()) {
            m_nameIndex.Prefetch(texts.Get(n + kAhead, 0));
            m_ioIndex.Prefetch(texts.Get(n + kAhead, 1));
        }
        auto record = std::make_unique<DIONaming>(GetController());
        // The texts are set before AddTail, which files the record under them at once.
        record->SetName(texts.Get(n, 0));
        record->SetAddress(texts.Get(n, 1));
        record->SetComment(texts.Get(n, 2));
        AddTail(std::move(record));
    }
}

void DIONamingContainer::ChangeAddress(DIONaming& record, std::string_view address)
{
    // Both entries are taken out and filed again although one text changes. Afterwards this record
    // is the one found under its address and its name, even if another record held them before.
    Unfile(&record);
    record.SetAddress(address);
    Filed(&record, true);
}

void DIONamingContainer::ChangeName(DIONaming& record, std::string_view name)
{
    Unfile(&record);
    record.SetName(name);
    Filed(&record, true);
}

bool DIONamingContainer::Sort(int column)
{
    // Relies on the columns being numbered without gaps from kByAddress to kByIndex.
    if (column < kByAddress || column > kByIndex)
        return false;
    if (column == kByName || column == kByComment) {
        // A list sorted before, the usual case, is only checked: no text is folded.
        if (IsInFoldedOrder(column == kByName)) {
            // The cursor is dropped even though nothing moves, so that a caller sees the same
            // state as after a real sort.
            ClearCursor();
            return true;
        }
        std::u16string folded;
        SortByFoldedText(column == kByName, folded);
        return true;
    }
    const SortContext context{GetControllerDriver(GetController()), column};
    DContainer::Sort(&CompareRecords, &context);
    return true;
}

bool DIONamingContainer::IsInFoldedOrder(bool byName) const
{
    ControllerAddressing* driver = GetControllerDriver(GetController());
    const bool longList = GetCount() > ChildOrder::kMaxQuickSortCount;
    const auto textOf = [byName](const DIONaming& record) -> const std::string& {
        return byName ? record.GetName() : record.GetComment();
    };
    // Comparing two texts without regard to case orders them as their folded texts do.
    const DIONaming* previous = nullptr;
    bool inOrder = true;
    ForEachRecordAhead(Children(), textOf, [&](const DIONaming& record) {
        if (previous) {
            int order = CompareNoCase(textOf(*previous), textOf(record));
            if (order == 0)
                order = CompareByAddress(*previous, record, driver);
            // Neighbours in rising order pass. A complete tie passes only in a short list; in a
            // long one it counts as unsorted and the full sort runs.
            inOrder = order < 0 || (order == 0 && !longList);
        }
        previous = &record;
        // Answering false ends the walk at the first pair out of order.
        return inOrder;
    });
    return inOrder;
}

// Names and comments are folded once per record; equal texts fall back to the addresses.
std::vector<DIONamingContainer::KeyedRecord> DIONamingContainer::SortByFoldedText(bool byName, std::u16string& folded)
{
    ClearCursor();
    // End offsets are collected because folded may move while it grows, which would break views
    // taken now. It must come in empty, since the first key is cut from offset 0.
    std::vector<std::size_t> ends;
    std::vector<KeyedRecord> keyed;
    ends.reserve(GetCount());
    keyed.reserve(GetCount());
    const auto textOf = [byName](const DIONaming& record) -> const std::string& {
        return byName ? record.GetName() : record.GetComment();
    };
    ForEachRecordAhead(Children(), textOf, [&](DIONaming& record) {
        folded += FoldCase(textOf(record), CodePage::Oem);
        ends.push_back(folded.size());
        keyed.push_back({{}, &record});
    });
    // The keys are taken once folded has stopped growing.
    std::size_t start = 0;
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        // With folded texts of 3 and 5 units the ends are 3 and 8, so the second key is the 5
        // units from offset 3.
        keyed[i].key = std::u16string_view(folded).substr(start, ends[i] - start);
        start = ends[i];
    }
    ControllerAddressing* driver = GetControllerDriver(GetController());
    const auto compare = [driver](const KeyedRecord& a, const KeyedRecord& b) {
        const int order = a.key.compare(b.key);
        return order != 0 ? order : CompareByAddress(*a.record, *b.record, driver);
    };
    if (ChildOrder::Sort(keyed, compare)) {
        std::vector<DBase*> order;
        order.reserve(keyed.size());
        for (const KeyedRecord& each : keyed)
            order.push_back(each.record);
        // The sort worked on the pointers in keyed; only this step puts the list itself into the
        // new order.
        ArrangeChildren(order);
    }
    // The keys are views into folded, so the caller must keep that string alive and unchanged
    // while using them.
    return keyed;
}

void DIONamingContainer::MakeNamesUnique()
{
    std::u16string folded;
    const std::vector<KeyedRecord> sorted = SortByFoldedText(true, folded);
    // Names equal but for case sort next to each other, in address order; within such a run every
    // exactly equal name after the first is numbered, so no two records keep one name.
    std::vector<DIONaming*> run;
    const auto renumber = [this, &run] {
        if (run.size() < 2) {  // a name of its own: nothing to number
            run.clear();
            return;
        }
        // Counts exact spellings within the run: for "Pump", "PUMP", "Pump" the third record
        // becomes "Pump(2)", and "PUMP" keeps its name.
        std::map<std::string, int> seen;
        std::vector<DIONaming*> kept;
        bool renamed = false;
        for (DIONaming* record : run) {
            const int count = ++seen[record->GetName()];
            if (count == 1) {
                kept.push_back(record);
                continue;
            }
            // Large enough for any int: ten digits, a sign, two brackets and the closing zero take
            // 14 characters.
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, "(%d)", count);
            // Renaming does not disturb the runs still to come, because their keys lie in folded
            // and not in the records.
            ChangeName(*record, record->GetName() + suffix);
            renamed = true;
        }
        // Taking a renamed record out of the index took its old name out too: file the keepers again.
        if (renamed)
            for (DIONaming* record : kept)
                m_nameIndex.Add(*record);
        run.clear();
    };
    // The folded names tell the runs apart without visiting the records again.
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && sorted[i].key != sorted[i - 1].key)
            renumber();
        run.push_back(sorted[i].record);
    }
    // The last run has no following key to close it. For an empty list this call does nothing.
    renumber();
}

bool DIONamingContainer::DeleteInvalidAddresses()
{
    ControllerAddressing* driver = GetControllerDriver(GetController());
    bool result = true;
    Position position;
    for (DBase* child = GetFirst(position); child;) {
        // The place is remembered before the walk moves on, so that deleting the record does not
        // take away the position the walk continues from.
        Position doomed = position;
        child = GetNext(position);
        auto* record = static_cast<DIONaming*>(GetAt(doomed));
        if (!driver || driver->ValidateIO(record->GetAddress()) == 0)
            result = DeleteAt(doomed);
    }
    return result;
}

std::size_t DIONamingContainer::CountInvalidAddresses() const
{
    // This asks DIOValue's check, whereas DeleteInvalidAddresses asks the driver's ValidateIO, so
    // the count should not be taken as the number of records that call would delete.
    DIOValue check;
    check.SetController(GetController());
    std::size_t count = 0;
    ForEachRecordAhead(Children(), AddressOf, [&](const DIONaming& record) {
        if (!check.IsValidDriverText(record.GetAddress()))
            ++count;
    });
    return count;
}

bool DIONamingContainer::NormalizeAddresses()
{
    ControllerAddressing* driver = GetControllerDriver(GetController());
    if (!driver)
        return GetCount() > 0;
    ForEachRecordAhead(Children(), AddressOf, [&](DIONaming& record) {
        std::string base, rebuilt;
        std::uint32_t dataType = 0;
        std::uint16_t number = 0;
        // An address that cannot be split or rebuilt stays as it is. One already in the driver's
        // form is skipped, which spares the filing and leaves the removal counter alone.
        if (driver->SplitIO(record.GetAddress(), base, dataType, number) &&
            driver->BuildIO(base, dataType, number, rebuilt) && rebuilt != record.GetAddress())
            ChangeAddress(record, rebuilt);
    });
    return GetCount() > 0;
}

bool DIONamingContainer::IOToName(const std::string& address, std::string& name) const
{
    const DIONaming* record = m_ioIndex.Find(address);
    if (record)
        name = record->GetName();
    return record != nullptr;
}

bool DIONamingContainer::NameToIO(const std::string& name, std::string& address) const
{
    const DIONaming* record = m_nameIndex.Find(name);
    if (record)
        address = record->GetAddress();
    return record != nullptr;
}

bool DIONamingContainer::IOToComment(const std::string& address, std::string& comment) const
{
    const DIONaming* record = m_ioIndex.Find(address);
    if (record)
        comment = record->GetComment();
    return record != nullptr;
}

bool DIONamingContainer::Answer(const DBase* record, std::string& address, std::string& name) const
{
    // A null record, such as from an empty list or a walk past its end, leaves both texts
    // unwritten.
    if (!record)
        return false;
    address = static_cast<const DIONaming&>(*record).GetAddress();
    name = static_cast<const DIONaming&>(*record).GetName();
    return true;
}

bool DIONamingContainer::IOFindGE(const std::string& address, std::string& foundAddress, std::string& foundName)
{
    DIONaming* record = m_ioIndex.Find(address);
    // Looked up before sorting, so a search that fails changes neither the order nor the cursor.
    if (!record)
        return false;
    Sort(kByAddress);
    // Placed after the sort, which may drop the cursor. The pointer still holds because sorting
    // rearranges the records without replacing them.
    SetCursor(record);
    return Answer(record, foundAddress, foundName);
}

bool DIONamingContainer::IOFindFirst(std::string& address, std::string& name)
{
    Sort(kByAddress);
    return Answer(First(), address, name);
}

bool DIONamingContainer::IOFindLast(std::string& address, std::string& name)
{
    Sort(kByAddress);
    return Answer(Last(), address, name);
}

bool DIONamingContainer::NameFindGE(const std::string& name, std::string& foundAddress, std::string& foundName)
{
    DIONaming* record = m_nameIndex.Find(name);
    if (!record)
        return false;
    SetCursor(record);
    return Answer(record, foundAddress, foundName);
}

bool DIONamingContainer::NameFindFirst(std::string& address, std::string& name)
{
    Sort(kByName);
    return Answer(First(), address, name);
}

bool DIONamingContainer::NameFindLast(std::string& address, std::string& name)
{
    Sort(kByName);
    return Answer(Last(), address, name);
}

bool DIONamingContainer::FindNext(std::string& address, std::string& name)
{
    return Answer(Next(), address, name);
}

bool DIONamingContainer::FindPrev(std::string& address, std::string& name)
{
    return Answer(Prev(), address, name);
}

bool DIONamingContainer::FindCurr(std::string& address, std::string& name)
{
    return Answer(Current(), address, name);
}

std::string DIONamingContainer::GetListingHeading() const
{
    return "I/O name list " + std::to_string(GetController());
}

bool DIONamingContainer::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    // Answers true so that printing goes on with whatever follows the empty list.
    if (GetCount() == 0)
        return true;
    PrintTabStops stops;
    stops.Set(kListingTabStops);
    // A named object, so that the tab stops stay installed until the return and also apply to the
    // records printed by the base class.
    ScopedTabStops installed(context, stops);
    if (!context.PrintHeading(GetListingHeading()) || !context.PrintLabelValueLine(kListingColumns, {}))
        return context.ShouldContinue();
    return DContainer::PrintBody(context, pageData, selection);
}

bool DIONamingContainer::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DIONamingContainer::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DIONamingContainer::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.IsIONameListSelected(int(GetController()));
}
