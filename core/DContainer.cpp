/*
 * Keeps an ordered list that owns its child objects, together with a running total of their sizes
 * and a cursor into the list. Additions go through Insert, and single removals through DetachAt,
 * which keeps total and cursor right; the NoSize additions and RemoveHead leave the total alone,
 * and RecalcSize sets it afresh. Operations on the whole subtree copy the children into a vector
 * of plain pointers and hand that to ChildWalks. Sorting moves children between the existing list
 * nodes, so a position names a place in the list rather than a particular child.
 */
#include "core/DContainer.h"

#include "core/Archive.h"
#include "core/ChildOrder.h"
#include "core/ChildWalks.h"
#include "core/ObjectCopy.h"
#include "core/StringTable.h"
#include "core/VerifyList.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace {

constexpr unsigned kIdsDifferentNumberOfObjects = 516;

// A child's size as a change of the children's total, which stays within int: a child claiming more
// (as only a damaged file makes one) counts as the largest total.
int SizeDelta(std::uint32_t size)
{
    // Adding and removing clamp alike, so the two changes of one child cancel: a size of
    // 3000000000 goes in as 2147483647 and comes off as -2147483647.
    return int(std::min<std::uint32_t>(size, std::numeric_limits<int>::max()));
}

} // namespace

const RuntimeClass DContainer::kRuntimeClass = {"DContainer", 0, &DBase::kRuntimeClass,
                                                [] { return std::unique_ptr<DBase>(std::make_unique<DContainer>()); }};

DContainer::~DContainer()
{
    SetParent(nullptr);  // a container being destroyed has nothing to tell its parent
    // Its children are let go of and destroyed in their order, as DeleteAll does, but without
    // taking each one out of the list and its size off a total that goes with the container.
    auto ahead = m_children.begin();
    // Puts ahead kPrefetchAhead nodes in front of the child being destroyed, or at the end of a
    // shorter list, where prefetching simply stops.
    for (std::size_t i = 0; i < ChildWalks::kPrefetchAhead && ahead != m_children.end(); ++i)
        ++ahead;
    for (std::unique_ptr<DBase>& child : m_children) {
        if (ahead != m_children.end())
            ChildWalks::PrefetchChild(**ahead++);
        // The link goes first, so a child's destructor finds no parent instead of a container that
        // is half gone.
        child->SetParent(nullptr);
        child.reset();
    }
}

void DContainer::AdjustChildrenSize(int delta)
{
    ChildWalks::AdjustTotal(*this, m_childrenSize, delta);
}

// The stored order is the DBase part, the child count, then the children in list order; loading
// must read in exactly that order.
void DContainer::Serialize(Archive& archive)
{
    if (archive.IsStoring()) {
        DBase::Serialize(archive);
        // Children are written without their parent link; it is put back whatever happens.
        struct ParentLinks
        {
            DContainer& container;
            ~ParentLinks()
            {
                for (auto& child : container.m_children)
                    child->SetParent(&container);
            }
        } restore{*this};
        for (auto& child : m_children)
            child->SetParent(nullptr);
        archive.WriteCount(std::uint32_t(m_children.size()));
        for (auto& child : m_children)
            archive.WriteObject(child.get());
        return;
    }

    // Loading replaces the children rather than adding to them, so the old ones go before anything
    // is read.
    DeleteAll();
    DBase::Serialize(archive);
    const std::uint32_t count = archive.ReadCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<DBase> child = archive.ReadObject(nullptr);
        // The lines after this test use child, so they rely on Fail not returning.
        if (!child)
            archive.Fail("empty child in a list");
        if (!HoldsChildType(child->GetType()))
            archive.Fail(std::string("a \"") + child->GetRuntimeClass().name + "\" in a \"" + GetRuntimeClass().name +
                         "\"");
        // The total is left untouched during a load; counting a child here would change it once
        // per child.
        AddTailNoSize(std::move(child));
    }
}

bool DContainer::HoldsChildType(std::uint32_t type) const
{
    // A plain DContainer, recognised by the address of its runtime class, holds any type; a
    // derived class decides through AcceptsChildType.
    return &GetRuntimeClass() == &kRuntimeClass || AcceptsChildType(type);
}

// The children are copied one by one as new objects and never shared with the source. A source
// that is not a container leaves this one with the DBase part copied and no children.
DContainer& DContainer::CopyFromBody(const DBase& source)
{
    DBase::CopyFromBody(source);
    DeleteAll();
    const auto* container = dynamic_cast<const DContainer*>(&source);
    if (!container)
        return *this;
    for (const auto& child : container->m_children) {
        std::unique_ptr<DBase> copy = CreateCopyOf(*child);
        if (!copy)
            continue;  // a class without a creation function cannot be copied
        AddTail(std::move(copy));
    }
    return *this;
}

// Without verify mode the first difference settles the answer and ends the work. In verify mode
// the walk goes on so that each differing pair can report itself: with 3 children against 2, the
// count is reported, the first two pairs are still compared, and the answer stays false.
bool DContainer::IsEquivalentBody(const DBase& other) const
{
    const auto* container = dynamic_cast<const DContainer*>(&other);
    bool equal = IsSameType(other) && container;
    if (container && (equal || GetVerifyMode())) {
        const bool verify = GetVerifyMode();
        if (m_children.size() != container->m_children.size()) {
            ReportIfFailed(false, LoadResString(kIdsDifferentNumberOfObjects));
            equal = false;
        }
        if (equal || verify) {
            auto mine = m_children.begin();
            auto theirs = container->m_children.begin();
            for (; mine != m_children.end() && theirs != container->m_children.end(); ++mine, ++theirs) {
                if (!(*mine)->IsEquivalent(**theirs)) {
                    equal = false;
                    if (!verify)
                        break;
                }
            }
            if (equal || verify)
                equal = equal && mine == m_children.end() && theirs == container->m_children.end();
        }
    }
    return ReportIfFailed(equal, {});
}

bool DContainer::Verify(std::uint32_t context)
{
    std::vector<DBase*> children;
    AppendChildrenTo(children);
    return ChildWalks::VerifyAll(children, context);
}

bool DContainer::WriteToTerminal(TransferMessage& message)
{
    std::vector<DBase*> children;
    AppendChildrenTo(children);
    return ChildWalks::WriteAll(children, message);
}

bool DContainer::PurgeUnsupported(bool apply)
{
    std::vector<DBase*> children;
    AppendChildrenTo(children);
    // Purging erases list nodes while the children are being visited, which is why the walk runs
    // over a copied vector. The callback looks the child up by address, and DeleteAt then corrects
    // total and cursor.
    return ChildWalks::PurgeAll(children, apply, [this](DBase& child) {
        Position doomed = Find(&child);
        DeleteAt(doomed);
    });
}

// Only the children are walked here; DBase's walk over the object's own fields and dynamics is not
// called.
bool DContainer::CollectIOReferences(IOReferenceCollector& collector)
{
    std::vector<DBase*> children;
    AppendChildrenTo(children);
    return ChildWalks::CollectAll(children, collector);
}

bool DContainer::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    std::vector<DBase*> children;
    AppendChildrenTo(children);
    return ChildWalks::PrintAll(children, context, pageData, selection);
}

void DContainer::RecalcSize()
{
    DBase::RecalcSize();
    std::vector<DBase*> children;
    AppendChildrenTo(children);
    // The total is assigned, not adjusted, so whatever the NoSize additions left out is made good
    // here.
    m_childrenSize = ChildWalks::RecalcAll(*this, children);
}

bool DContainer::Insert(ChildList::iterator before, std::unique_ptr<DBase> child, bool countSize)
{
    if (!child)
        return false;
    child->SetParent(this);
    // The size must be read before the move below, which leaves child null.
    const std::uint32_t size = child->GetSize();
    m_children.insert(before, std::move(child));
    if (countSize)
        AdjustChildrenSize(SizeDelta(size));
    return true;
}

// Hands the first child to the caller with its parent link still set, and leaves the children's
// total as it was; a caller that needs either changed must do so itself.
std::unique_ptr<DBase> DContainer::RemoveHead()
{
    if (m_children.empty())
        return nullptr;
    Position head(m_children.begin());
    // The head's node is about to be erased, and a cursor left on it would dangle.
    if (m_cursor == head)
        m_cursor = {};
    std::unique_ptr<DBase> child = std::move(m_children.front());
    m_children.pop_front();
    return child;
}

// Takes the child out, takes its size off the total and clears position. The child keeps its
// parent link, which DeleteAt clears before destroying it. An empty position gives null and
// changes nothing.
std::unique_ptr<DBase> DContainer::DetachAt(Position& position)
{
    if (!position || m_children.empty())
        return nullptr;
    const ChildList::iterator node = position.m_node;
    position = {};  // may be the cursor itself
    if (m_cursor == Position(node))
        m_cursor = {};
    std::unique_ptr<DBase> child = std::move(*node);
    m_children.erase(node);
    AdjustChildrenSize(-SizeDelta(child->GetSize()));
    return child;
}

bool DContainer::DeleteAt(Position& position)
{
    std::unique_ptr<DBase> child = DetachAt(position);
    if (!child)
        return false;
    child->SetParent(nullptr);
    return true;
}

bool DContainer::AddHead(std::unique_ptr<DBase> child)
{
    return Insert(m_children.begin(), std::move(child), true);
}

bool DContainer::AddHeadNoSize(std::unique_ptr<DBase> child)
{
    return Insert(m_children.begin(), std::move(child), false);
}

// The child comes by reference so that a refusal leaves it with the caller; after success the
// caller's pointer is null.
bool DContainer::InsertBefore(Position position, std::unique_ptr<DBase>& child)
{
    if (!position || m_children.empty() || !child)
        return false;
    return Insert(position.m_node, std::move(child), true);
}

bool DContainer::InsertAfter(Position position, std::unique_ptr<DBase>& child)
{
    if (!position || m_children.empty() || !child)
        return false;
    // After the last child this is the end of the list, so the new one is appended.
    return Insert(std::next(position.m_node), std::move(child), true);
}

// On return child holds the replaced object, whose parent link still names this container. With a
// total of 100, an old size of 30 and a new one of 50, the total goes to 70 and then 120. The node
// stays, so positions on it now lead to the new child.
bool DContainer::ReplaceAt(Position position, std::unique_ptr<DBase>& child)
{
    if (!position || m_children.empty() || !child)
        return false;
    AdjustChildrenSize(-SizeDelta((*position.m_node)->GetSize()));
    child->SetParent(this);
    std::swap(*position.m_node, child);
    AdjustChildrenSize(SizeDelta((*position.m_node)->GetSize()));
    return true;
}

bool DContainer::AddTail(std::unique_ptr<DBase> child)
{
    return Insert(m_children.end(), std::move(child), true);
}

bool DContainer::AddTailNoSize(std::unique_ptr<DBase> child)
{
    return Insert(m_children.end(), std::move(child), false);
}

// Deletes from the head in list order, correcting the total after each child; DeleteAllChildren
// does it with a single correction.
bool DContainer::DeleteAll()
{
    while (!m_children.empty()) {
        Position head(m_children.begin());
        DeleteAt(head);
    }
    return true;
}

// Appends to what list already holds. The pointers are borrowed and go stale once their child is
// deleted.
void DContainer::AppendChildrenTo(std::vector<DBase*>& list) const
{
    list.reserve(list.size() + m_children.size());
    for (const auto& child : m_children)
        list.push_back(child.get());
}

DBase* DContainer::GetFirst(Position& position)
{
    position = m_children.empty() ? Position() : Position(m_children.begin());
    return GetAt(position);
}

// Position stands on the child returned, not on the one after it. Stepping past the last child
// empties position, and further calls keep answering null. Deleting at a position empties it too,
// so a loop that deletes must step with a copy first.
DBase* DContainer::GetNext(Position& position)
{
    if (!position)
        return nullptr;
    ++position.m_node;
    if (position.m_node == m_children.end())
        position = {};
    return GetAt(position);
}

DBase* DContainer::GetLast(Position& position)
{
    position = m_children.empty() ? Position() : Position(std::prev(m_children.end()));
    return GetAt(position);
}

DBase* DContainer::GetPrev(Position& position)
{
    if (!position)
        return nullptr;
    // The first node is tested before stepping, because a list iterator must not be moved back
    // from begin.
    if (position.m_node == m_children.begin())
        position = {};
    else
        --position.m_node;
    return GetAt(position);
}

DBase* DContainer::GetAt(Position position) const
{
    return position ? position.m_node->get() : nullptr;
}

// Counts from 0 and steps through the list from its head: with 3 children, index 2 is the last one
// and index 3 gives null and an empty position.
DBase* DContainer::FindIndex(std::size_t index, Position& position)
{
    if (index >= m_children.size()) {
        position = {};
        return nullptr;
    }
    position = Position(std::next(m_children.begin(), std::ptrdiff_t(index)));
    return GetAt(position);
}

DContainer::Position DContainer::Find(const DBase* child)
{
    for (auto node = m_children.begin(); node != m_children.end(); ++node)
        if (node->get() == child)
            return Position(node);
    return {};
}

int DContainer::IndexOf(const DBase* child) const
{
    int index = 0;
    for (const auto& each : m_children) {
        if (each.get() == child)
            return index;
        ++index;
    }
    return -1;
}

namespace {

// The children of list in order, as plain pointers (the list keeps owning them).
std::vector<DBase*> ChildPointers(const DContainer::ChildList& list)
{
    std::vector<DBase*> children;
    children.reserve(list.size());
    for (const auto& child : list)
        children.push_back(child.get());
    return children;
}

} // namespace

template <class Compare>
void DContainer::SortChildren(Compare compare)
{
    std::vector<DBase*> children = ChildPointers(m_children);
    // The list is rearranged only when the sort answers true; otherwise its nodes are left
    // untouched.
    if (ChildOrder::Sort(children, [&compare](const DBase* a, const DBase* b) { return compare(*a, *b); }))
        ArrangeChildren(children);
}

// Order must hold every child of the list exactly once: one left out would leak, and one named
// twice would be deleted twice. Sorting A, B, C into C, A, B leaves C in both the first and the
// third node until the loop reaches the third, so nothing may interrupt it.
void DContainer::ArrangeChildren(const std::vector<DBase*>& order)
{
    // The list's own nodes take the children back in their new order; a node lets go of its child
    // before it takes another, so none is deleted.
    auto next = order.begin();
    for (auto& node : m_children) {
        (void)node.release();
        node.reset(*next++);
    }
}

// The children are deleted in the order of their places in memory, not in list order: a sorted
// list jumps all over the heap, while freeing neighbours one after another lets the allocator
// merge them into whole runs, which the next records made then fill in order.
void DContainer::DeleteAllChildren()
{
    if (m_children.empty())
        return;
    m_cursor = {};
    // Summed in 64 bits, since two children at the largest size already make 4294967294; the sum
    // is cut to the int range once, for the single adjustment below.
    std::int64_t total = 0;
    std::vector<std::unique_ptr<DBase>> doomed;
    doomed.reserve(m_children.size());
    for (auto& child : m_children) {
        total += SizeDelta(child->GetSize());
        child->SetParent(nullptr);
        // The children move out before the list is cleared, so clearing frees only the nodes.
        doomed.push_back(std::move(child));
    }
    m_children.clear();
    AdjustChildrenSize(-int(std::min<std::int64_t>(total, std::numeric_limits<int>::max())));
    std::sort(doomed.begin(), doomed.end(), [](const std::unique_ptr<DBase>& a, const std::unique_ptr<DBase>& b) {
        // std::less orders pointers to unrelated objects consistently, which a plain < does not
        // promise.
        return std::less<const DBase*>()(a.get(), b.get());
    });
    for (auto& child : doomed)
        child.reset();
}

void DContainer::Sort(ChildCompare compare)
{
    if (m_children.empty())
        return;
    // Nodes keep their places while the children move between them, so a cursor left set would
    // stand on a different child afterwards.
    m_cursor = {};
    SortChildren(compare);
}

void DContainer::Sort(ChildCompareWith compare, const void* context)
{
    if (m_children.empty())
        return;
    m_cursor = {};
    SortChildren([compare, context](const DBase& a, const DBase& b) { return compare(a, b, context); });
}

// The container's own addresses come first; if one of them fails, the children are not checked.
bool DContainer::CheckIOAddresses()
{
    if (!DBase::CheckIOAddresses())
        return false;
    std::vector<DBase*> children;
    AppendChildrenTo(children);
    return ChildWalks::CheckIOAll(children);
}

bool DContainer::LinkMacroEvents(BlockReferenceSink& sink)
{
    std::vector<DBase*> children;
    AppendChildrenTo(children);
    return ChildWalks::LinkMacroEventsAll(children, sink);
}
