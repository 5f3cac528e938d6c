#pragma once

#include "core/DBase.h"
#include "core/ObjectTypeIds.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// A data object that owns children keyed by number (the texts of a message library table, by text
// number). The generic operations walk the children in the order of the framework's hash map
// (bucket (key >> 4) mod 9941 ascending, within a bucket the latest added first), because that
// order reaches the project file.
class DMapContainer : public DBase
{
public:
    static const RuntimeClass kRuntimeClass;

    DMapContainer() = default;
    ~DMapContainer() override;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override { CopyFromBody(source); }
    std::uint32_t GetSize() const override { return GetOwnSize() + std::uint32_t(m_childrenSize); }
    void AdjustChildrenSize(int delta) override;
    bool IsSupportedByTerminal() const override { return true; }
    bool Verify(std::uint32_t context) override;
    std::uint32_t GetType() const override { return kTypeContainer; }
    bool IsEquivalent(const DBase& other) const override { return IsEquivalentBody(other); }
    bool WriteToTerminal(TransferMessage& message) override;
    bool ReadFromTerminal(TransferMessage&) override { return true; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DMapContainer>(); }
    bool PurgeUnsupported(bool apply) override;
    // The own I/O addresses first (their failure ends the check), then every child's.
    bool CheckIOAddresses() override;
    bool LinkMacroEvents(BlockReferenceSink& sink) override;
    void RecalcSize() override;
    // Every child's references; the container's own fields are not visited.
    bool CollectIOReferences(IOReferenceCollector& collector) override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool WriteText(TextFormFile& file) override;
    bool ReadText(TextFormFile& file) override;
    // The children in hash-table order, each after a blank line, one level deeper.
    virtual bool WriteChildrenText(TextFormFile& file);
    // As the list container; children are added under their own keys.
    virtual bool ReadChildrenText(TextFormFile& file);

    // The key a child is stored under; derived classes answer the child's own number.
    virtual std::int32_t GetChildKey(const DBase& child) const;
    virtual bool AcceptsChildType(std::uint32_t) const { return false; }
    // As the list container: an archive child of any other type is refused.
    virtual bool HoldsChildType(std::uint32_t type) const;
    // Removes, subtracts and deletes the child stored under the child's key; false when none.
    virtual bool DeleteChild(const DBase& child);
    // Stores child under its key, sets its parent and adds its size. A key in use refuses the
    // child: it stays with the caller and nothing changes.
    virtual bool AddChild(std::unique_ptr<DBase>& child);
    // As AddChild, without size change.
    virtual bool SetChild(std::unique_ptr<DBase>& child);
    virtual void DeleteAll();
    // Appends every child in hash order; they stay owned here.
    virtual void AppendChildrenTo(std::vector<DBase*>& list) const;

    // The child under key, or null; it becomes the current child.
    DBase* Lookup(std::int32_t key);
    std::size_t GetCount() const { return m_children.size(); }
    // Walk in ascending key order, from key 0.
    DBase* FirstByKey();
    DBase* NextByKey();
    // A key no child has: the walk key when free, else the lowest free key up to the child count;
    // -1 when none.
    std::int32_t FindUnusedKey();
    // Walk in hash order.
    DBase* FirstInHashOrder();
    DBase* NextInHashOrder();
    DBase* GetCurrent() const { return m_current; }
    std::int32_t GetWalkKey() const { return m_walkKey; }

    // The children with their keys in hash order.
    std::vector<std::pair<std::int32_t, DBase*>> EntriesInHashOrder() const;

    DMapContainer& CopyFromBody(const DBase& source);
    bool IsEquivalentBody(const DBase& other) const;

    int GetChildrenSize() const { return m_childrenSize; }
    std::int32_t GetKeyCounter() const { return m_keyCounter; }

    static constexpr std::uint32_t kHashTableSize = 9941;

private:
    struct Entry
    {
        std::unique_ptr<DBase> child;
        std::uint64_t sequence;  // insertion order, for the order within a bucket
    };

    void NextKey();
    bool Store(std::int32_t key, std::unique_ptr<DBase>& child, bool countSize);
    // Children read or copied come in hash order, but within a bucket that order is the reverse of
    // adding: they are stamped anew, last first, so that they go out again in the order they came.
    void KeepOrderOf(const std::vector<std::int32_t>& keys);
    void Delete(std::map<std::int32_t, Entry>::iterator entry);

    std::map<std::int32_t, Entry> m_children;
    std::uint64_t m_sequence = 0;
    std::int32_t m_keyCounter = 0;
    DBase* m_current = nullptr;
    std::int32_t m_walkKey = 0;
    int m_remaining = -1;  // children the key-ordered walk has not returned yet
    // The children by ascending key for the key-ordered walk, which then reads them one after
    // another rather than from the map's scattered nodes; made again by the first walk after a
    // child was added or deleted. While it is out of date, the walk steps through the map.
    std::vector<std::pair<std::int32_t, DBase*>> m_byKey;
    bool m_byKeyCurrent = false;
    std::size_t m_byKeyNext = 0;  // the index of the walk's next child in m_byKey
    std::vector<std::int32_t> m_hashWalk;  // the keys of the running hash-order walk
    std::size_t m_hashWalkNext = 0;
    int m_childrenSize = 0;  // kept at 0 or above
};
