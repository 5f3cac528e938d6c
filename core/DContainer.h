#pragma once

#include "core/ChildNodePool.h"
#include "core/DBase.h"
#include "core/ObjectTypeIds.h"

#include <list>
#include <memory>
#include <vector>

// A data object that owns an ordered list of children (the blocks of a block list, the objects of a
// block, the alarms ...). It keeps the total terminal size of its children and passes every change
// of it to its parent, so the size of any subtree is known without walking it.
class DContainer : public DBase
{
public:
    using ChildList = std::list<std::unique_ptr<DBase>, ChildNodeAllocator<std::unique_ptr<DBase>>>;

    // A place in the child list; a default-constructed position names no child.
    class Position
    {
    public:
        Position() = default;
        explicit operator bool() const { return m_valid; }
        bool operator==(const Position& other) const
        {
            return m_valid == other.m_valid && (!m_valid || m_node == other.m_node);
        }

    private:
        friend class DContainer;
        explicit Position(ChildList::iterator node) : m_node(node), m_valid(true) {}
        ChildList::iterator m_node{};
        bool m_valid = false;
    };

    // The children compare as a quicksort's comparison does: negative, 0 or positive.
    using ChildCompare = int (*)(const DBase& a, const DBase& b);
    // The same with the caller's context (the driver that orders addresses ...).
    using ChildCompareWith = int (*)(const DBase& a, const DBase& b, const void* context);

    static const RuntimeClass kRuntimeClass;

    DContainer() = default;
    ~DContainer() override;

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
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DContainer>(); }
    bool PurgeUnsupported(bool apply) override;
    // The own I/O addresses first (their failure ends the check), then every child's.
    bool CheckIOAddresses() override;
    bool LinkMacroEvents(BlockReferenceSink& sink) override;
    void RecalcSize() override;
    // Every child's references; the container's own fields are not visited.
    bool CollectIOReferences(IOReferenceCollector& collector) override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool WriteText(TextFormFile& file) override;
    // Deletes the children, reads the fields and dynamics, then the child sections.
    bool ReadText(TextFormFile& file) override;

    // Each child with a type, after a blank line, one level deeper.
    virtual bool WriteChildrenText(TextFormFile& file);
    // Reads the deeper sections as children: a section of a type the container takes becomes a new
    // child; any other section is skipped with everything nested in it.
    virtual bool ReadChildrenText(TextFormFile& file);

    // Which child types the container takes (text-form reading and pasting ask it).
    virtual bool AcceptsChildType(std::uint32_t) const { return false; }
    // Which child types the container can hold at all, whatever the current model: an archive that
    // gives it any other child is refused, as a container's code relies on its children's classes.
    // The kernel's own list holds any object (nothing relies on what it holds).
    virtual bool HoldsChildType(std::uint32_t type) const;
    // Unlinks the first child without size change; its parent link stays.
    virtual std::unique_ptr<DBase> RemoveHead();
    // Unlinks the child at position and subtracts its size; its parent link stays. Null for a null
    // position.
    virtual std::unique_ptr<DBase> DetachAt(Position& position);
    // Unlinks, subtracts and deletes the child at position; the position is null afterwards.
    virtual bool DeleteAt(Position& position);
    // The adding operations set the child's parent and add its size (the NoSize ones leave the
    // totals to a caller that rebuilds them). Those that can refuse take the child only on success.
    virtual bool AddHead(std::unique_ptr<DBase> child);
    virtual bool AddHeadNoSize(std::unique_ptr<DBase> child);
    virtual bool InsertBefore(Position position, std::unique_ptr<DBase>& child);
    // Puts child in the place of the child at position and hands that one back in child (its parent
    // link still names this container).
    virtual bool ReplaceAt(Position position, std::unique_ptr<DBase>& child);
    virtual bool AddTail(std::unique_ptr<DBase> child);
    virtual bool AddTailNoSize(std::unique_ptr<DBase> child);
    virtual bool InsertAfter(Position position, std::unique_ptr<DBase>& child);
    virtual bool DeleteAll();
    // Appends every child, in order; they stay owned here.
    virtual void AppendChildrenTo(std::vector<DBase*>& list) const;

    // Walks: the first child and its position; the next child (position moved), null at the end.
    DBase* GetFirst(Position& position);
    DBase* GetNext(Position& position);
    DBase* GetLast(Position& position);
    DBase* GetPrev(Position& position);
    DBase* GetAt(Position position) const;
    std::size_t GetCount() const { return m_children.size(); }
    // The child at a zero-based index and its position; null past the end.
    DBase* FindIndex(std::size_t index, Position& position);
    Position Find(const DBase* child);
    // Zero-based index of child; -1 when absent.
    int IndexOf(const DBase* child) const;
    const ChildList& Children() const { return m_children; }

    // The same walks with the container's own cursor.
    DBase* First() { return GetFirst(m_cursor); }
    DBase* Next() { return GetNext(m_cursor); }
    DBase* Current() const { return GetAt(m_cursor); }
    DBase* Prev() { return GetPrev(m_cursor); }
    DBase* Last() { return GetLast(m_cursor); }
    bool DeleteCurrent() { return DeleteAt(m_cursor); }
    // Places the cursor on a child (no child: nowhere).
    void SetCursor(const DBase* child) { m_cursor = Find(child); }

    // Orders the children; a list already in order is left as it is (equal children keep their order).
    void Sort(ChildCompare compare);
    void Sort(ChildCompareWith compare, const void* context);

    // The container part of copy and compare, for derived classes.
    DContainer& CopyFromBody(const DBase& source);
    bool IsEquivalentBody(const DBase& other) const;

    int GetChildrenSize() const { return m_childrenSize; }

protected:
    // For containers that sort by keys of their own, as Sort does: the cursor is cleared, and
    // the children are put in the order given, which holds every child once.
    void ClearCursor() { m_cursor = {}; }
    void ArrangeChildren(const std::vector<DBase*>& order);
    // Deletes every child in one pass, with one change of the sizes (DeleteAt is not called for
    // each), in no particular order: for children whose deletion does not touch each other.
    void DeleteAllChildren();

private:
    template <class Compare>
    void SortChildren(Compare compare);
    bool Insert(ChildList::iterator before, std::unique_ptr<DBase> child, bool countSize);

    ChildNodePool m_nodePool;  // before the list: the list's nodes live in it
    ChildList m_children{ChildList::allocator_type(m_nodePool)};
    Position m_cursor;
    int m_childrenSize = 0;  // kept at 0 or above
};
