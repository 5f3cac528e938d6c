// The text form of data objects and containers: writing an object's section and reading it back.
#include "core/DBase.h"
#include "core/DContainer.h"
#include "core/DFuncContainer.h"
#include "core/DMapContainer.h"
#include "core/GlobalSwitches.h"
#include "core/ObjectTextForm.h"
#include "core/ObjectTypeTable.h"
#include "core/TextFormFile.h"
#include "core/VerifyList.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <unordered_map>

// A line's key with its hash, made once for the look-ups in every level of the object.
struct HashedKey
{
    std::string_view key;
    std::size_t hash;
};

struct KeyHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    std::size_t operator()(const HashedKey& key) const { return key.hash; }
};

struct KeyEqual
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    bool operator()(const HashedKey& a, std::string_view b) const { return a.key == b; }
    bool operator()(std::string_view a, const HashedKey& b) const { return a == b.key; }
};

// The most entries of a fixed table the reader keeps.
constexpr std::size_t kFixedTableRoom = 64;

// One entry of a fixed table: where its field stands in the object, and how it is read.
struct FixedEntry
{
    std::ptrdiff_t offset = 0;
    int repeatIndex = -1;
    bool inText = true;
};

// What the reader keeps of one class level (one field enumerator), for every object of the class:
// the index after the field matched last (fields come in table order, so it is almost always the
// one that matches next) and, learnt from the first object read, the first index each key names.
// Both are hints: a field is only taken when it accepts the line itself.
//
// A level whose table is fixed (FieldRef::SelectWhole) lists the object's own member fields, which
// stand at the same places in every object of its class: the table is asked for once for a class
// and kept as those places, which serve each further object of the class.
struct LevelMemory
{
    int nextIndex = 0;
    int fieldCount = -1;  // learnt with the keys
    bool keysKnown = false;
    std::unordered_map<std::string, int, KeyHash, KeyEqual> keys;
    bool tableChecked = false;  // whether the level offers a fixed table is known
    bool tableFixed = false;
    const std::type_info* tableClass = nullptr;  // the class whose places the table holds
    int tableCount = 0;
    std::array<FixedEntry, kFixedTableRoom> table;
};

namespace {

bool IsBlockType(std::uint32_t type)
{
    return type == kTypeGraphicBlock || type == kTypeSystemBlock || type == kTypeTextBlock;
}

// Whether a section's name is the dynamics' key name, letter case ignored, as TypeIdFromName would
// find it: every object's entries end at a section line, which the owner's walk then looks up once.
bool NamesFuncContainer(std::string_view sectionName)
{
    static const std::string_view keyName = KeyNameOfType(kTypeFuncContainer);
    return sectionName.size() == keyName.size() && AnsiEqualsNoCase(sectionName, keyName);
}


// A level's fields may differ with the process-wide verify mode (texts a comparison leaves out):
// each mode keeps a memory of its own.
LevelMemory& MemoryOf(FieldEnumerator enumerator, bool verifyMode)
{
    static std::unordered_map<FieldEnumerator, std::unique_ptr<LevelMemory>> all[2];
    std::unique_ptr<LevelMemory>& memory = all[verifyMode][enumerator];
    if (!memory)
        memory = std::make_unique<LevelMemory>();
    return *memory;
}

void LearnKeys(LevelMemory& memory, DBase& object, FieldEnumerator enumerator)
{
    memory.keysKnown = true;
    FieldRef ref;
    int i = 0;
    for (; DBase::GetFieldRef(object, enumerator, i, ref); ++i) {
        if (!ref.inText)
            continue;
        for (const char* name : {ref.field->GetKeyName(), ref.field->GetLegacyKeyName()}) {
            if (!name)
                continue;
            if (ref.repeatIndex >= 0)
                memory.keys.try_emplace(std::string(name) + '_' + std::to_string(ref.repeatIndex), i);
            if (ref.repeatIndex <= 0)
                memory.keys.try_emplace(name, i);
        }
    }
    memory.fieldCount = i;
}

// The field after the one matched last; past the level's last field, its first (the next object of
// the class starts over).
int NextIndexOf(const LevelMemory& memory)
{
    return memory.nextIndex == memory.fieldCount ? 0 : memory.nextIndex;
}

// The number of entries of the fixed table of the object's level, taken when an object of its class
// is met first; 0 when the level has none.
int FixedTableOf(DBase& object, FieldEnumerator enumerator, LevelMemory& memory)
{
    if (memory.tableChecked && !memory.tableFixed)
        return 0;
    if (memory.tableClass != &typeid(object)) {
        std::array<FieldRef, kFixedTableRoom> refs;
        bool fixed = false;
        const int count = DBase::GetFieldTable(object, enumerator, refs.data(), int(refs.size()), &fixed);
        memory.tableChecked = true;
        memory.tableFixed = fixed;
        memory.tableCount = fixed ? count : 0;
        memory.tableClass = fixed ? &typeid(object) : nullptr;
        const char* const base = reinterpret_cast<const char*>(&object);
        for (int i = 0; i < memory.tableCount; ++i) {
            const FieldRef& ref = refs[std::size_t(i)];
            memory.table[std::size_t(i)] = {reinterpret_cast<const char*>(ref.field) - base, ref.repeatIndex, ref.inText};
        }
    }
    return memory.tableCount;
}

// The field of a fixed table's entry in object.
DDataField& FieldAt(DBase& object, const FixedEntry& entry)
{
    return *reinterpret_cast<DDataField*>(reinterpret_cast<char*>(&object) + entry.offset);
}

// The entry at index of the fixed table the level keeps, when it holds one for the object's class
// and reaches index; null when the level must be asked.
inline const FixedEntry* KnownFixedEntry(const DBase& object, const LevelMemory& memory, int index)
{
    const bool known =
        memory.tableFixed && memory.tableClass == &typeid(object) && index >= 0 && index < memory.tableCount;
    return known ? &memory.table[std::size_t(index)] : nullptr;
}

// The field at index when it takes the line; null when it does not.
const DDataField* FieldTakingLine(TextFormFile& file, DBase& object, FieldEnumerator enumerator, LevelMemory& memory,
                                  int index)
{
    if (index < 0)
        return nullptr;
    if (index < FixedTableOf(object, enumerator, memory)) {
        const FixedEntry& entry = memory.table[std::size_t(index)];
        DDataField& field = FieldAt(object, entry);
        return entry.inText && field.ReadText(file, entry.repeatIndex) ? &field : nullptr;
    }
    FieldRef ref;
    return DBase::GetFieldRef(object, enumerator, index, ref) && ref.inText && ref.field->ReadText(file, ref.repeatIndex)
               ? ref.field
               : nullptr;
}

// A field that takes its key a second time in one object: the value read last counts, and the
// report says so. (Several fields may share a key, and one field may take lines of two keys.)
void NoteRepeated(TextFormFile& file)
{
    file.Report().NoteChanged(TextFormLoadReport::Change::RepeatedKey, file.GetLineNumber(), file.GetLine());
}

inline void NoteIfRepeated(TextFormFile& file, const DDataField& field)
{
    if (file.IsRepeatedKey(&field)) [[unlikely]]
        NoteRepeated(file);
}

// The field at index, in place, from the fixed table the level keeps for the object's class: whether
// it takes the line, and (answered) whether the table could tell; when it could not, the level is
// asked.
inline bool TakeFromFixedTable(TextFormFile& file, DBase& object, LevelMemory& memory, int index, bool& answered)
{
    const FixedEntry* const entry = KnownFixedEntry(object, memory, index);
    answered = entry != nullptr;
    if (!answered)
        return false;
    DDataField& field = FieldAt(object, *entry);
    if (!entry->inText || !field.ReadText(file, entry->repeatIndex))
        return false;
    memory.nextIndex = index + 1;
    NoteIfRepeated(file, field);
    return true;
}

// The field at index asked for through its level: a class not met before, or a level without a
// fixed table.
[[gnu::noinline]] bool TakeAtThroughLevel(TextFormFile& file, DBase& object, FieldEnumerator enumerator,
                                          LevelMemory& memory, int index)
{
    const DDataField* field = FieldTakingLine(file, object, enumerator, memory, index);
    if (!field)
        return false;
    memory.nextIndex = index + 1;
    NoteIfRepeated(file, *field);
    return true;
}

// Whether the field at index takes the line; it is then the level's field matched last.
inline bool TakeAt(TextFormFile& file, DBase& object, FieldEnumerator enumerator, LevelMemory& memory, int index)
{
    bool answered = false;
    if (TakeFromFixedTable(file, object, memory, index, answered))
        return true;
    return !answered && TakeAtThroughLevel(file, object, enumerator, memory, index);
}

bool TakeByKey(TextFormFile& file, DBase& object, FieldEnumerator enumerator, LevelMemory& memory, const HashedKey& key)
{
    if (!memory.keysKnown)
        LearnKeys(memory, object, enumerator);
    const auto found = memory.keys.find(key);
    return found != memory.keys.end() && TakeAt(file, object, enumerator, memory, found->second);
}

// The field at index of the level, from the fixed table the level keeps for the object's class
// where it has one: walks over every field then do not ask the level for each.
bool FieldRefAt(DBase& object, FieldEnumerator enumerator, const LevelMemory& memory, int index, FieldRef& ref)
{
    if (const FixedEntry* const entry = KnownFixedEntry(object, memory, index)) {
        ref.field = &FieldAt(object, *entry);
        ref.repeatIndex = entry->repeatIndex;
        ref.inText = entry->inText;
        return true;
    }
    return DBase::GetFieldRef(object, enumerator, index, ref);
}

// Whether key is name, or a numbered form of name the field at repeatIndex reads. Every such key
// starts with the name, which tells most fields apart without more.
bool IsKeyOf(const TextFormFile& file, std::string_view key, std::string_view name, int repeatIndex)
{
    return key.starts_with(name) && (key.size() == name.size() || file.MatchKey(name, repeatIndex));
}

// Whether the line's key is the field's key or its legacy key.
bool HasLineKey(const TextFormFile& file, const DDataField& field, int repeatIndex)
{
    const std::string_view key = file.GetKeyView();
    if (field.GetKeyName() && IsKeyOf(file, key, field.GetKeyView(), repeatIndex))
        return true;
    const char* legacy = field.GetLegacyKeyName();
    return legacy && IsKeyOf(file, key, legacy, repeatIndex);
}

// Every field of the level in order: for keys that no field announces by its key name. While no
// field takes the line, the first one that has its key is noted in owner (when it is still null).
bool TakeBySearch(TextFormFile& file, DBase& object, FieldEnumerator enumerator, LevelMemory& memory,
                  const DDataField*& owner)
{
    FieldRef ref;
    for (int i = 0; FieldRefAt(object, enumerator, memory, i, ref); ++i) {
        if (!ref.inText)
            continue;
        if (ref.field->ReadText(file, ref.repeatIndex)) {
            memory.nextIndex = i + 1;
            NoteIfRepeated(file, *ref.field);
            return true;
        }
        if (!owner && HasLineKey(file, *ref.field, ref.repeatIndex))
            owner = ref.field;
    }
    return false;
}

// What the search of an object's levels learnt of a line no field took: the field that has the
// line's key, or null. DBase::ReadText asks for it right after, instead of walking the fields
// again, where the levels searched were all the object's levels.
struct SearchedLine
{
    const TextFormFile* file = nullptr;
    const DBase* object = nullptr;
    const char* line = nullptr;
    std::array<FieldEnumerator, 8> levels{};  // copied: a single level searched is a caller's local
    std::size_t count = 0;
    const DDataField* owner = nullptr;

    void Note(const TextFormFile& searchedFile, const DBase& searchedObject, const FieldEnumerator* searchedLevels,
              std::size_t searchedCount, const DDataField* keyOwner)
    {
        *this = {};
        if (searchedCount > levels.size())
            return;
        file = &searchedFile;
        object = &searchedObject;
        line = searchedFile.GetLine().data();
        std::copy_n(searchedLevels, searchedCount, levels.begin());
        count = searchedCount;
        owner = keyOwner;
    }

    void Forget() { object = nullptr; }

    bool Is(const TextFormFile& other, const DBase& otherObject) const
    {
        if (file != &other || object != &otherObject || line != other.GetLine().data())
            return false;
        for (std::size_t level = 0; level < count; ++level)
            if (otherObject.GetFieldEnumerator(int(level)) != levels[level])
                return false;
        return !otherObject.GetFieldEnumerator(int(count));
    }
};

SearchedLine g_searchedLine;

// The field of the object's levels that has the line's key but did not take its value; null when
// no field has the key. The search of every level has found it already where it ran for this line.
const DDataField* FieldWithKey(const TextFormFile& file, DBase& object)
{
    if (g_searchedLine.Is(file, object))
        return g_searchedLine.owner;
    const bool verifyMode = GetVerifyMode();
    FieldRef ref;
    for (int level = 0; FieldEnumerator enumerator = object.GetFieldEnumerator(level); ++level) {
        const LevelMemory& memory = MemoryOf(enumerator, verifyMode);
        for (int i = 0; FieldRefAt(object, enumerator, memory, i, ref); ++i)
            if (ref.inText && HasLineKey(file, *ref.field, ref.repeatIndex))
                return ref.field;
    }
    return nullptr;
}

// How far into an object of each class the fields the writer reads lie: the bytes from the object's
// start to two cache lines past the start of its farthest field, which takes in that field, learnt
// from the objects of the class written. Fields that are not the object's own members (beyond
// kMaxBytes or before its start) do not count. A hint only: a class it has not met, or met in the
// same slot as another, has none.
class FieldReach
{
public:
    static constexpr std::uintptr_t kLine = 64;
    static constexpr std::uintptr_t kMaxBytes = 4096;

    // The bytes to ask for from object's start; 0 while unknown.
    static std::size_t Of(const DBase& object)
    {
        const std::type_info* type = &typeid(object);
        const Entry& entry = s_entries[SlotOf(type)];
        return entry.type == type ? entry.bytes : 0;
    }
    // The offset of field in object when it is one of its members (below kMaxBytes); 0 otherwise.
    static std::uintptr_t OffsetIn(const DBase& object, const DDataField* field)
    {
        const std::uintptr_t offset =
            reinterpret_cast<std::uintptr_t>(field) - reinterpret_cast<std::uintptr_t>(&object);
        return offset < kMaxBytes ? offset : 0;
    }
    // object's fields lie up to farthestOffset.
    static void Take(const DBase& object, std::uintptr_t farthestOffset)
    {
        const std::type_info* type = &typeid(object);
        Entry& entry = s_entries[SlotOf(type)];
        const std::size_t bytes = std::size_t(farthestOffset + 2 * kLine);
        if (entry.type != type)
            entry = {type, bytes};
        else if (entry.bytes < bytes)
            entry.bytes = bytes;
    }

private:
    struct Entry
    {
        const std::type_info* type = nullptr;
        std::size_t bytes = 0;
    };
    static std::size_t SlotOf(const std::type_info* type)
    {
        return std::size_t((reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15u >> 58);
    }
    static std::array<Entry, 64> s_entries;
};

std::array<FieldReach::Entry, 64> FieldReach::s_entries;

// Asks for the memory of object's fields after its first cache line, as far as they reach.
void PrefetchFields(const DBase& object)
{
    const char* const start = reinterpret_cast<const char*>(&object);
    const std::size_t reach = FieldReach::Of(object);
    for (std::size_t offset = FieldReach::kLine; offset < reach; offset += FieldReach::kLine)
        __builtin_prefetch(start + offset);
}

// Writes the children from first to last (pointers to them, or their owners), each with a type, as
// nested sections. A list's children lie apart in memory and each spreads its fields over several
// cache lines, which writing it would wait for one by one: while one child is written, the fields
// of the next one are asked for, the first line of the one after (whose class then tells how far
// its fields reach) and the place that points to the child after that.
template <typename Iterator>
bool WriteChildSections(TextFormFile& file, Iterator first, Iterator last)
{
    for (Iterator at = first; at != last; ++at) {
        if (const Iterator next = std::next(at); next != last) {
            PrefetchFields(**next);
            if (const Iterator after = std::next(next); after != last) {
                __builtin_prefetch(&**after);
                if (const Iterator third = std::next(after); third != last)
                    __builtin_prefetch(&*third);
            }
        }
        DBase& child = **at;
        if (child.GetType() != kTypeNone && !WriteNestedSection(file, child))
            return false;
    }
    return true;
}

// Skips a section line and everything nested in it.
void SkipNestedIn(TextFormFile& file, unsigned depth)
{
    while (file.NextLine() || !file.IsEnd())
        if (file.IsSection() && file.GetSectionDepth() <= depth)
            return;
}

void KeepUnreadSections(TextFormFile& file, DBase& object);

// Whether done takes the object read; an empty function takes every object.
bool TakesObject(const std::function<bool(DBase&)>& done, DBase& object)
{
    return !done || done(object);
}

template <typename Done>
bool TakesObject(const Done& done, DBase& object)
{
    return done(object);
}

// ReadNestedSections for any callables: a container's own are called directly for each child.
template <typename Target, typename Done>
bool WalkNestedSections(TextFormFile& file, DBase& owner, const Target& target, const Done& done)
{
    const unsigned depth = file.GetLevel();
    TextFormLoadReport& report = file.Report();
    // The dynamics were read with the owner's fields; they are its first nested section.
    unsigned position = owner.GetFuncContainer() ? 1 : 0;
    while (!file.IsEnd()) {
        if (!file.IsSection()) {
            file.NextLine();
            continue;
        }
        const unsigned sectionDepth = file.GetSectionDepth();
        if (sectionDepth <= depth)
            break;
        if (file.IsDamagedSection()) {
            report.NoteSkipped(TextFormLoadReport::Skip::DamagedName, file.GetLineNumber(), file.GetLine());
            SkipNestedIn(file, sectionDepth);
            continue;
        }
        // The input stays in place while it is read: the name is looked at where it stands.
        const std::string_view kind = file.GetSectionNameView();
        DBase* reader = target(TypeIdFromName(kind));
        if (!reader) {
            const unsigned blankLines = file.BlankLinesBefore(file.GetLineStart());
            owner.KeepSection(file.CaptureSection(), position, blankLines);
            report.NoteKept(kind);
            continue;
        }
        const std::size_t start = file.GetLineStart();
        const TextFormLoadReport::Mark mark = report.GetMark();
        file.Enter();
        file.NextLine();
        const bool read = reader->ReadText(file);
        if (read)
            KeepUnreadSections(file, *reader);
        file.Leave();
        if (!read)
            return false;
        if (!TakesObject(done, *reader)) {
            // Kept whole, with everything the object had kept or left out inside it.
            report.Rewind(mark);
            owner.KeepSection(file.TextSince(start), position, file.BlankLinesBefore(start));
            report.NoteKept(kind);
            continue;
        }
        ++position;
    }
    return true;
}

// Children made one after the other while a list is read mostly come at a steady distance from each
// other in memory. Making a child fills its memory, which is cold by then, line by line: the memory
// the child after next will likely take is asked for now, so that it has arrived when that child is
// made. A hint only: the distance is learnt from the last two children, and an unsteady one asks
// for nothing.
class NextChildMemory
{
public:
    static constexpr std::uintptr_t kLine = 64;
    static constexpr std::uintptr_t kMaxStride = 2048;

    void Prefetch(const DBase& child)
    {
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(&child);
        const std::uintptr_t stride = at - m_last;  // wraps round when the child lies before the last
        m_last = at;
        if (stride == 0 || stride > kMaxStride)
            return;
        for (std::uintptr_t offset = 0; offset < stride; offset += kLine)
            __builtin_prefetch(reinterpret_cast<const void*>(at + 2 * stride + offset), 1);
    }

private:
    std::uintptr_t m_last = 0;
};

// Reads the nested sections of the types a container takes as new children handed to add with the
// places of their sections; a child add refuses is dropped and its section kept. The container's own
// callables are called directly, not through a wrapper of their own, for each child.
template <typename Accepts, typename Add>
bool ReadChildSections(TextFormFile& file, DBase& owner, const Accepts& accepts, const Add& add)
{
    std::unique_ptr<DBase> pending;
    SectionPlace place{};
    NextChildMemory nextChild;
    return WalkNestedSections(
        file, owner,
        [&](std::uint32_t type) {
            pending = type != kTypeNone && accepts(type) ? CreateObjectOfType(type) : nullptr;
            if (pending)
                nextChild.Prefetch(*pending);
            place = {file.GetLineNumber(), file.GetLineStart()};
            return pending.get();
        },
        [&](DBase& child) {
            // With size accounting off, whoever turned it off measures the whole tree at the end.
            if (IsSizeAccountingOn())
                child.RecalcSize();
            return add(std::move(pending), place);
        });
}

// A read object's nested sections that it did not read itself become its kept sections.
void KeepUnreadSections(TextFormFile& file, DBase& object)
{
    if (file.IsSection() && file.GetSectionDepth() > file.GetLevel())
        WalkNestedSections(
            file, object, [](std::uint32_t) -> DBase* { return nullptr; }, [](DBase&) { return true; });
}

} // namespace

bool WriteNestedSection(TextFormFile& file, DBase& object)
{
    file.WriteBlankLine();
    file.Enter();
    const bool written = object.WriteText(file);
    file.Leave();
    return written;
}

bool ReadNestedSections(TextFormFile& file, DBase& owner, const std::function<DBase*(std::uint32_t type)>& target,
                        const std::function<bool(DBase&)>& done)
{
    return WalkNestedSections(file, owner, target, done);
}

bool ReadChildObjects(TextFormFile& file, DBase& owner, const std::function<bool(std::uint32_t type)>& accepts,
                      const std::function<bool(std::unique_ptr<DBase> child, const SectionPlace& place)>& add)
{
    return ReadChildSections(file, owner, accepts, add);
}

std::pair<std::size_t, std::string_view> SectionEntryLine(std::string_view text, const SectionPlace& place,
                                                          std::string_view key)
{
    text.remove_prefix(std::min(place.start, text.size()));
    std::size_t number = place.line;
    std::string_view sectionLine;
    for (bool first = true; !text.empty(); first = false, ++number) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::string_view entry = line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
        if (first) {
            sectionLine = entry;
            continue;
        }
        if (entry.starts_with('['))
            break;
        if (!entry.starts_with(key))
            continue;
        const std::string_view rest = entry.substr(key.size());
        const std::size_t equals = rest.find_first_not_of(" \t");
        if (equals != std::string_view::npos && rest[equals] == '=')
            return {number, entry};
    }
    return {place.line, sectionLine};
}

bool DBase::WriteText(TextFormFile& file)
{
    ReportProgressStep(int(GetType() == kTypeTxStaticString ? GetSize() : GetOwnSize()));
    const char* key = GetKeyNameOfType();
    file.WriteSection(key ? key : "");
    file.WriteKeptSections(m_kept.get());
    bool result = WriteFieldsText(file);
    if (m_funcContainer) {
        file.Enter();
        result = m_funcContainer->WriteText(file) && result;
        file.Leave();
    }
    return result;
}

bool DBase::WriteFieldsText(TextFormFile& file)
{
    // The levels asked for once each, then written from the DBase level up.
    std::array<FieldEnumerator, kMaxLevels> levels{};
    int count = 0;
    FieldEnumerator enumerator = GetFieldEnumerator(0);
    for (; enumerator && count < int(levels.size()); enumerator = GetFieldEnumerator(++count))
        levels[std::size_t(count)] = enumerator;
    // Deeper than the array: the levels past it are asked for again as they are written.
    int deepest = count - 1;
    for (; enumerator; enumerator = GetFieldEnumerator(deepest + 1))
        ++deepest;
    for (int level = deepest; level >= 0; --level)
        if (!WriteLevelText(file, level < count ? levels[std::size_t(level)] : GetFieldEnumerator(level)))
            return false;
    return true;
}

bool DBase::WriteLevelText(TextFormFile& file, FieldEnumerator enumerator)
{
    const bool isBlock = IsBlockType(GetType());
    // The level's whole table in one call where its enumerator offers it (one buffer, reused:
    // writing a field writes no objects, and a nested call would only take the slower way).
    static std::array<FieldRef, 128> table;
    static bool tableInUse = false;
    const bool useTable = !std::exchange(tableInUse, true);
    const int count = useTable ? GetFieldTable(*this, enumerator, table.data(), int(table.size())) : 0;
    struct Release
    {
        bool release;
        ~Release() { if (release) tableInUse = false; }
    } release{useTable};
    std::uintptr_t farthest = 0;  // the offset of the farthest field read, for the class's reach
    for (int i = 0;; ++i) {
        FieldRef single;
        const FieldRef* ref = &single;
        if (i < count)
            ref = &table[std::size_t(i)];
        else if (!GetFieldRef(*this, enumerator, i, single))  // past the table, or no table
            break;
        if (!ref->inText)
            continue;
        const DDataField& field = *ref->field;
        farthest = std::max(farthest, FieldReach::OffsetIn(*this, &field));
        const bool blockName = isBlock && field.IsKindOf(kKindName);
        if ((field.IsAvailable() || blockName) && !field.WriteText(file, ref->repeatIndex))
            return false;
    }
    FieldReach::Take(*this, farthest);
    return true;
}

bool DBase::ReadText(TextFormFile& file)
{
    m_kept.reset();
    file.StartEntries();
    unsigned entries = 0;
    while (!file.IsEnd() && !file.IsSection()) {
        if (!file.IsBlankLine()) {
            g_searchedLine.Forget();
            if (ReadFieldText(file))
                ++entries;
            else
                KeepEntryLine(file, entries);
        }
        file.NextLine();
    }
    if (!file.IsEnd() && NamesFuncContainer(file.GetSectionNameView())) {
        file.NextLine();
        file.Enter();
        auto dynamics = std::make_unique<DFuncContainer>();
        dynamics->SetParent(this);
        dynamics->ReadText(file);
        SetFuncContainer(std::move(dynamics));
        file.Leave();
    }
    return true;
}

namespace {

// The name a kept line is reported by: its key, or for a line without one, the line from its first
// character that is no blank.
std::string_view KeptLineName(std::string_view key, std::string_view line)
{
    if (!key.empty())
        return key;
    const std::size_t start = line.find_first_not_of(" \t");
    return start == std::string_view::npos ? key : line.substr(start);
}

} // namespace

// A line no field took. A field that has its key refused the value and keeps its own, which the
// save writes; any other line is kept as it stands, after the entries read before it.
void DBase::KeepEntryLine(TextFormFile& file, unsigned entriesBefore)
{
    if (const DDataField* field = file.GetKeyView().empty() ? nullptr : FieldWithKey(file, *this)) {
        file.Report().NoteChanged(TextFormLoadReport::Change::ValueRefused, file.GetLineNumber(), file.GetLine(),
                                  field->GetTextFormValue().value_or(std::string()));
        return;
    }
    const std::string_view line = file.GetLine();
    const std::string_view name = KeptLineName(file.GetKeyView(), line);
    // A NUL ends the key wherever it is read as a C string: such a line is told, shown with a visible
    // "\0", and left out.
    if (name.find('\0') != std::string_view::npos) {
        std::string shown;
        for (char c : line)
            shown += c == '\0' ? std::string_view("\\0") : std::string_view(&c, 1);
        file.Report().NoteChanged(TextFormLoadReport::Change::NulInKey, file.GetLineNumber(), shown);
        return;
    }
    KeepEntry(std::string(line), entriesBefore);
    if (!name.empty()) {
        file.Report().NoteKeptKey(name);
        file.Report().keptLines.push_back(file.GetLineNumber());
    }
}

namespace {

// The attempts after the first one (ReadFieldFromLevels): kept out of line, as nearly every line is
// taken by the first.
[[gnu::noinline]] bool ReadFieldFromOtherLevels(TextFormFile& file, DBase& object, const FieldEnumerator* levels,
                                               LevelMemory* const* memories, std::size_t count, std::size_t first,
                                               std::size_t& lastLevel)
{
    const auto taken = [&](std::size_t level) {
        lastLevel = level;
        return true;
    };
    // The field that took the line before: one field often takes two lines or more in a row (a
    // signal and its name, a group of numbered keys).
    const std::size_t previous = lastLevel;
    if (previous < count &&
        TakeAt(file, object, levels[previous], *memories[previous], memories[previous]->nextIndex - 1))
        return true;
    for (std::size_t i = 0; i < count; ++i)
        if (i != first && TakeAt(file, object, levels[i], *memories[i], NextIndexOf(*memories[i])))
            return taken(i);
    for (std::size_t i = 0; i < count; ++i)
        if (i != previous && TakeAt(file, object, levels[i], *memories[i], memories[i]->nextIndex - 1))
            return taken(i);
    const HashedKey key{file.GetKeyView(), KeyHash{}(file.GetKeyView())};
    for (std::size_t i = 0; i < count; ++i)
        if (TakeByKey(file, object, levels[i], *memories[i], key))
            return taken(i);
    const DDataField* owner = nullptr;
    for (std::size_t i = 0; i < count; ++i)
        if (TakeBySearch(file, object, levels[i], *memories[i], owner))
            return taken(i);
    g_searchedLine.Note(file, object, levels, count, owner);
    return false;
}

} // namespace

// The next field of the level that took the last line (an object's lines come level by level; when
// that level's last field took it, the first field of the level written next), then the field that
// took the last line (a field may take several lines), then the next field of each other level, then
// each other level's field matched last again, then the field the key names, and only then a search.
// A key names at most one field of an object, so the levels' remembered answers are tried before any
// level is searched.
// Inline: every entry line comes this way.
inline bool DBase::ReadFieldFromLevels(TextFormFile& file, DBase& object, const FieldEnumerator* levels,
                                       LevelMemory* const* memories, std::size_t count, std::size_t& lastLevel)
{
    if (file.GetKeyView().empty())
        return false;
    std::size_t first = lastLevel;
    // Levels are written from the DBase level (the last) to the most derived (the first), and then
    // the next object starts again with the DBase level.
    if (first < count && memories[first]->nextIndex == memories[first]->fieldCount)
        first = first == 0 ? count - 1 : first - 1;
    if (first < count && TakeAt(file, object, levels[first], *memories[first], NextIndexOf(*memories[first]))) {
        lastLevel = first;
        return true;
    }
    return ReadFieldFromOtherLevels(file, object, levels, memories, count, first, lastLevel);
}

bool DBase::ReadFieldText(TextFormFile& file)
{
    // The class levels of the object read last, found again for each of its lines.
    struct ClassLevels
    {
        const std::type_info* type = nullptr;
        bool verifyMode = false;
        std::array<FieldEnumerator, kMaxLevels> levels{};
        std::array<LevelMemory*, kMaxLevels> memories{};
        std::size_t count = 0;
        std::size_t lastLevel = 0;
    };
    static ClassLevels last;
    const bool verifyMode = GetVerifyMode();
    if (last.type != &typeid(*this) || last.verifyMode != verifyMode) {
        last.type = &typeid(*this);
        last.verifyMode = verifyMode;
        last.count = 0;
        last.lastLevel = 0;
        while (last.count < kMaxLevels)
            if (FieldEnumerator enumerator = GetFieldEnumerator(int(last.count))) {
                last.levels[last.count] = enumerator;
                last.memories[last.count++] = &MemoryOf(enumerator, verifyMode);
            } else {
                break;
            }
    }
    return ReadFieldFromLevels(file, *this, last.levels.data(), last.memories.data(), last.count, last.lastLevel);
}

bool DBase::ReadFieldFromText(TextFormFile& file, DBase& object, FieldEnumerator enumerator)
{
    LevelMemory* memory = &MemoryOf(enumerator, GetVerifyMode());
    std::size_t level = 0;
    return ReadFieldFromLevels(file, object, &enumerator, &memory, 1, level);
}

bool DContainer::WriteText(TextFormFile& file)
{
    return DBase::WriteText(file) && WriteChildrenText(file);
}

bool DContainer::ReadText(TextFormFile& file)
{
    DeleteAll();
    DBase::ReadText(file);
    return ReadChildrenText(file);
}

bool DContainer::WriteChildrenText(TextFormFile& file)
{
    return WriteChildSections(file, m_children.begin(), m_children.end());
}

bool DContainer::ReadChildrenText(TextFormFile& file)
{
    return ReadChildSections(
        file, *this, [this](std::uint32_t type) { return AcceptsChildType(type); },
        [this](std::unique_ptr<DBase> child, const SectionPlace&) {
            AddTail(std::move(child));
            return true;
        });
}

bool DMapContainer::WriteText(TextFormFile& file)
{
    return DBase::WriteText(file) && WriteChildrenText(file);
}

bool DMapContainer::ReadText(TextFormFile& file)
{
    DeleteAll();
    DBase::ReadText(file);
    return ReadChildrenText(file);
}

bool DMapContainer::WriteChildrenText(TextFormFile& file)
{
    std::vector<DBase*> children;
    AppendChildrenTo(children);
    return WriteChildSections(file, children.begin(), children.end());
}

bool DMapContainer::ReadChildrenText(TextFormFile& file)
{
    std::vector<std::int32_t> keys;
    const bool read = ReadChildSections(
        file, *this, [this](std::uint32_t type) { return AcceptsChildType(type); },
        [this, &keys](std::unique_ptr<DBase> child, const SectionPlace&) {
            const std::int32_t key = GetChildKey(*child);
            if (AddChild(child))
                keys.push_back(key);
            return true;
        });
    KeepOrderOf(keys);
    return read;
}
