#pragma once

#include "core/DIOValue.h"
#include "core/IOReferenceCollector.h"
#include "core/Printable.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

// The fields of one object that hold one address.
class CRefIOGroup
{
public:
    explicit CRefIOGroup(DBase* object) : m_object(object) {}

    DBase* GetKey() const { return m_object; }
    // Adds the field unless the group holds it already; true when added.
    bool AddField(DIOValue* field);
    const std::vector<DIOValue*>& GetFields() const { return m_fields; }
    std::size_t GetFieldCount() const { return m_fields.size(); }

private:
    DBase* m_object;                  // not owned
    std::vector<DIOValue*> m_fields;  // not owned
};

using CRefObjArray = std::vector<std::unique_ptr<CRefIOGroup>>;

// One address of the cross reference and the objects that use it, one group per object in the
// order they were recorded.
class CRefIOEntry
{
public:
    explicit CRefIOEntry(const DIOValue& address) : m_address(address) {}

    CRefIOGroup* FindGroup(const DBase* object) const;
    // Finds or appends the object's group and adds the field to it.
    bool AddField(DBase* object, DIOValue* field);
    // The fields over all groups.
    std::size_t GetReferenceCount() const;
    // Removes every group of object.
    void RemoveGroup(const DBase* object);
    std::size_t GetGroupCount() const { return m_groups.size(); }
    const CRefObjArray& GetGroups() const { return m_groups; }

    // Walks over the groups, or over their objects; null at the end.
    CRefIOGroup* GetFirstGroup();
    CRefIOGroup* GetNextGroup();
    DBase* GetFirstObject();
    DBase* GetNextObject();

    std::uint32_t GetController() const { return m_address.GetController(); }
    const DIOValue& GetAddress() const { return m_address; }

private:
    DIOValue m_address;
    CRefObjArray m_groups;
    std::size_t m_groupCursor = 0;
};

// The entries in address order (controller first, then the driver's order).
class CRefIOArray
{
public:
    // The entry of address, or null; insertAt receives where a new entry keeps the order.
    CRefIOEntry* Find(const DIOValue& address, std::size_t* insertAt = nullptr) const;
    CRefIOEntry* Insert(std::size_t index, std::unique_ptr<CRefIOEntry> entry);
    void RemoveAt(std::size_t index);
    void RemoveAll();
    std::size_t GetCount() const { return m_entries.size(); }
    CRefIOEntry* GetAt(std::size_t index) const { return index < m_entries.size() ? m_entries[index].get() : nullptr; }

private:
    std::vector<std::unique_ptr<CRefIOEntry>> m_entries;
};

// The I/O cross reference: which objects use which controller address, through which fields.
// Filled by the objects' CollectIOReferences walks, optionally limited to an address range. The
// objects and fields are borrowed and must outlive the index.
class CRefIOCollector final : public IOReferenceCollector, public Printable
{
public:
    CRefIOCollector() = default;
    ~CRefIOCollector() override;
    CRefIOCollector(const CRefIOCollector&) = delete;
    CRefIOCollector& operator=(const CRefIOCollector&) = delete;

    // Limits what is recorded, both ends included; an empty end leaves that side open. False
    // (and the range unchanged) when from lies after to.
    bool SetRange(const DIOValue& from, const DIOValue& to);
    DIOValue GetFrom() const { return m_from; }
    DIOValue GetTo() const { return m_to; }
    // Off: only the addresses are recorded, not who uses them.
    void SetRecordFields(bool record) { m_recordFields = record; }

    // Records that object uses address through field; an empty address or one outside the range
    // is ignored. Always true.
    bool AddReference(const DIOValue& address, DBase& object, DIOValue& field) override;
    bool AddReference(DBase& object, DIOValue& field) override { return AddReference(field, object, field); }
    // On by default: a string's further registers are listed with it.
    bool ExpandsRegisterRuns() const override { return m_expandRuns; }
    void SetExpandRegisterRuns(bool expand) { m_expandRuns = expand; }

    CRefIOEntry* FindEntry(const DIOValue& address) const { return m_entries.Find(address); }
    // The text as an I/O field takes it ("M100@2" names controller 2).
    CRefIOEntry* FindEntry(std::string_view addressText) const;
    std::size_t GetEntryCount() const { return m_entries.GetCount(); }
    bool IsEmpty() const { return m_entries.GetCount() == 0; }
    // False past the end.
    bool GetEntryAddress(std::size_t index, DIOValue& address) const;
    // The recorded fields over all entries.
    std::size_t GetReferenceCount() const;

    // Walks every group of every entry in address order; null at the end.
    CRefIOGroup* GetFirst();
    CRefIOGroup* GetNext();
    // Walks the entries; null at the end.
    CRefIOEntry* GetFirstEntry();
    CRefIOEntry* GetNextEntry();

    // Forgets object everywhere; an address nobody else uses goes with it.
    void RemoveObject(const DBase* object);
    void Clear();

    // Listed with "PrintXRef", on a page of its own unless the listing is compact.
    bool IsSelectedForPrint(PrintContext& context, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext& context, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext& context, const PrintSelection& selection) override;
    // Under "I/O cross reference": each address with its name, then the kinds of the objects
    // that use it.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

private:
    bool IsInRange(const DIOValue& address) const;

    DIOValue m_from;
    DIOValue m_to;
    CRefIOArray m_entries;
    std::size_t m_entryCursor = 0;
    bool m_recordFields = true;
    bool m_expandRuns = true;
};
