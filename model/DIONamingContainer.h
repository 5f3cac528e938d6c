#pragma once

#include "core/DContainer.h"
#include "model/DItemClass.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DIONaming;

// The texts of new records, gathered in one buffer while a file is read, so that the list they
// go into changes only once the whole file has been read.
class IONameTexts
{
public:
    // Room for the records of a file of that many bytes, so that a long file is read without
    // copying the records read so far again and again; the texts are the file's own (Adopt).
    void Reserve(std::size_t fileBytes);
    void Add(std::string_view name, std::string_view address, std::string_view comment);
    // Takes a file's text as the texts' own and answers it, to be changed where it stands: its
    // parts then become the texts of records through AddParts, without a copy.
    std::span<char> Adopt(std::string text);
    // Texts that are parts of the text Adopt answered last.
    void AddParts(std::string_view name, std::string_view address, std::string_view comment);
    std::size_t GetCount() const { return m_parts.size() / 3; }
    // The name (part 0), address (1) or comment (2) of the n-th record.
    std::string_view Get(std::size_t n, int part) const;

private:
    // Where a text stands in m_texts.
    struct Part
    {
        std::size_t start;
        std::size_t size;
    };
    void AddPart(std::size_t start, std::size_t size);

    std::string m_texts;
    std::vector<Part> m_parts;  // three a record
};

// A lookup of the records of one name list by one of their texts, compared exactly. One text
// names one record: adding a second record with the same text replaces the first, and removing
// either record removes the text. The keys are the filed records' own texts, not copies: a record
// is taken out before its text changes or it leaves the list, and put back after a change (the
// list's operations do so). The entries lie in one table (open addressing, each text's hash kept
// with it), so that filing a record allocates nothing and emptying the lookup frees nothing.
class DIONamingIndexBase
{
public:
    virtual ~DIONamingIndexBase() = default;
    DIONaming* Add(DIONaming& record);
    void Remove(const DIONaming& record);
    DIONaming* Find(std::string_view text) const;
    // Asks for the memory of the slot where text's search starts, ahead of its Add or Find: a
    // walk that files thousands of records then finds it at hand.
    void Prefetch(std::string_view text) const;
    void Clear();
    // Room for count texts without growing the table again.
    void Reserve(std::size_t count);

protected:
    virtual const std::string& Key(const DIONaming& record) const = 0;

private:
    struct Slot
    {
        std::size_t hash = 0;
        std::string_view text;         // the filed record's own text
        DIONaming* record = nullptr;  // null: a free slot
    };

    // The slot of text, or the free slot where it would go; the table is never full.
    std::size_t SlotOf(std::string_view text, std::size_t hash) const;
    void Grow(std::size_t capacity);

    std::vector<Slot> m_slots;  // a power of two in size, at most three quarters used
    std::size_t m_count = 0;
};

class DIONamingIndexIO final : public DIONamingIndexBase
{
protected:
    const std::string& Key(const DIONaming& record) const override;
};

class DIONamingIndexName final : public DIONamingIndexBase
{
protected:
    const std::string& Key(const DIONaming& record) const override;
};

// The project's own list of I/O names of one controller (1, 2 or 8). The controller number is
// part of the text form but not of the project file: a list read from a file is for controller 1
// until the project gives it its place's number. Every change of the list keeps the address and
// the name index in step, so lookups need no walk.
class DIONamingContainer final : public DFieldItem<DIONamingContainer, DContainer, kTypeIONamingContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    // The columns of Sort: by address in the driver's order, by name, comment, data type or
    // index register; names and comments without regard to case.
    enum Column { kByAddress = 1, kByName, kByComment, kByDatatype, kByIndex };

    explicit DIONamingContainer(std::int32_t controller = 1);
    ~DIONamingContainer() override;

    DInteger m_driverIndex{"DriverIndex"};

    std::uint32_t GetController() const { return std::uint32_t(m_driverIndex.GetValue()); }
    // The list and its records belong to this controller from now on.
    void SetController(std::uint32_t controller);

    // The list operations of the name list views, by zero-based index.
    using DContainer::GetAt;
    DIONaming* GetAt(std::size_t n);
    // A copy added at the end; null when the list refuses it.
    DIONaming* AddCopy(const DIONaming& record);
    // Copies the record's contents into the n-th record; false when there is none.
    bool ReplaceAt(std::size_t n, const DIONaming& record);
    // A copy inserted before the n-th record, or added at the end when there is none.
    DIONaming* InsertCopyAt(std::size_t n, const DIONaming& record);
    bool DeleteAt(std::size_t n);
    // A new record for each of texts, added at the end in their order; the lookups make room
    // for all of them at once.
    void AppendNew(const IONameTexts& texts);
    // A record's address or name changes only through these, which file it again.
    void ChangeAddress(DIONaming& record, std::string_view address);
    void ChangeName(DIONaming& record, std::string_view name);

    // How many times records left the list (deleted, detached or replaced, one by one or all at
    // once): whoever keeps pointers to records knows by it whether they all still stand.
    std::uint64_t GetRemovals() const { return m_removals; }

    // Orders the list by a column; false for any other column.
    bool Sort(int column);
    // Records with exactly equal names keep the first name; the others get "name(2)", "name(3)" ...
    void MakeNamesUnique();
    // Deletes every record whose address the controller's driver refuses (every record without a
    // driver); always true.
    bool DeleteInvalidAddresses();
    // The records whose address the controller's I/O check refuses.
    std::size_t CountInvalidAddresses() const;
    // Writes each address in the driver's own form (split and built again); false for an empty list.
    bool NormalizeAddresses();

    // Lookups: found or not; the out text is written only when found.
    bool IOToName(const std::string& address, std::string& name) const;
    bool NameToIO(const std::string& name, std::string& address) const;
    bool IOToComment(const std::string& address, std::string& comment) const;
    DIONaming* FindByAddress(const std::string& address) const { return m_ioIndex.Find(address); }
    DIONaming* FindByName(const std::string& name) const { return m_nameIndex.Find(name); }

    // The walks of the naming through the list's own cursor. The address walks sort the list by
    // address first; NameFindFirst and NameFindLast sort it by name. The GE walks position on the
    // record of exactly that address (sorted by address) or name (in the present order). Each
    // answers the record's address and name.
    bool IOFindGE(const std::string& address, std::string& foundAddress, std::string& foundName);
    bool IOFindFirst(std::string& address, std::string& name);
    bool IOFindLast(std::string& address, std::string& name);
    bool NameFindGE(const std::string& name, std::string& foundAddress, std::string& foundName);
    bool NameFindFirst(std::string& address, std::string& name);
    bool NameFindLast(std::string& address, std::string& name);
    // Next, previous and current move the one cursor, whichever walk placed it.
    bool FindNext(std::string& address, std::string& name);
    bool FindPrev(std::string& address, std::string& name);
    bool FindCurr(std::string& address, std::string& name);

    // What the name-list listing prints: the heading "I/O name list <controller>", the column
    // line, and the tab stops in characters; each record gives its line (DIONaming::GetListingLine).
    std::string GetListingHeading() const;
    static constexpr const char* kListingColumns = "Name\tI/O\tComment";
    static constexpr std::array<std::int32_t, 5> kListingTabStops = {30, 15, 20, 20, 20};

    // The listing: nothing for an empty list, else the heading, the column line and every
    // record under the list's tab stops. The print settings choose each controller's list; the
    // full layout gives the list pages of its own.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext& context, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext& context, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext& context, const PrintSelection& selection) override;

    // The copies of the records belong to the copied list's controller.
    void CopyFrom(const DBase& source) override;
    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeIONaming; }
    // A project read back from the terminal has no names: in verify mode the lists never differ.
    bool IsEquivalent(const DBase& other) const override;
    bool Verify(std::uint32_t) override { return true; }

    // Every change of the list files the records in, or out of, both indexes.
    std::unique_ptr<DBase> RemoveHead() override;
    std::unique_ptr<DBase> DetachAt(Position& position) override;
    bool DeleteAt(Position& position) override;
    bool AddHead(std::unique_ptr<DBase> child) override;
    bool AddHeadNoSize(std::unique_ptr<DBase> child) override;
    bool InsertBefore(Position position, std::unique_ptr<DBase>& child) override;
    bool ReplaceAt(Position position, std::unique_ptr<DBase>& child) override;
    bool AddTail(std::unique_ptr<DBase> child) override;
    bool AddTailNoSize(std::unique_ptr<DBase> child) override;
    bool InsertAfter(Position position, std::unique_ptr<DBase>& child) override;
    // Empties both indexes at once rather than record by record.
    bool DeleteAll() override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

private:
    // A record with its name or comment folded once for the case-blind order: comparing the
    // folded texts orders as the case-blind comparison of the texts does.
    struct KeyedRecord
    {
        std::u16string_view key;
        DIONaming* record;
    };

    // Files a record the list has just taken; answers whether it took it.
    bool Filed(DBase* child, bool taken);
    void Unfile(const DBase* child);
    bool Answer(const DBase* record, std::string& address, std::string& name) const;
    // Whether the list stands in the order Sort gives by name or comment already, as Sort sees it:
    // a long list with two equal records is not.
    bool IsInFoldedOrder(bool byName) const;
    // Sorts by name or comment through their folded texts, kept in folded, so that no text is
    // folded at every comparison; answers the records in their new order with their keys.
    std::vector<KeyedRecord> SortByFoldedText(bool byName, std::u16string& folded);

    DIONamingIndexIO m_ioIndex;
    DIONamingIndexName m_nameIndex;
    std::uint64_t m_removals = 0;
};
