/*
 * Keeps children in an ordered map by number, while the generic walks take them in the hash order
 * computed by EntriesInHashOrder from bucket and insertion sequence. Children enter through Store
 * and leave through Delete, and these two keep the parent link, the sequence, the size total and
 * the validity of the key-ordered list in step. Loading and copying bring children in hash order
 * and finish with KeepOrderOf, so that the order survives. The key walk and the hash walk share
 * the current child and the walk key, so running one moves the position of the other.
 */
#include "core/DMapContainer.h"

#include "core/Archive.h"
#include "core/ChildWalks.h"
#include "core/ObjectTypeTable.h"
#include "core/StringTable.h"
#include "core/VerifyList.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

constexpr unsigned kIdsDifferentNumberOfObjects = 516;
constexpr std::int32_t kMaxKeyCounter = 65535;

// The cast to unsigned comes before the shift, so a negative key lands in an ordinary bucket: -1
// becomes 268435455 after the shift and falls in bucket 8573. Keys 0 to 15 share bucket 0, 16 to
// 31 bucket 1, and 159056 (16 * 9941) is back in bucket 0.
std::uint32_t Bucket(std::int32_t key)
{
    return (std::uint32_t(key) >> 4) % DMapContainer::kHashTableSize;
}

} // namespace

const RuntimeClass DMapContainer::kRuntimeClass = {
    "DMapContainer", 0, &DBase::kRuntimeClass, [] { return std::unique_ptr<DBase>(std::make_unique<DMapContainer>()); }};

DMapContainer::~DMapContainer()
{
    // Detached first, so that the size changes made while the children are deleted run with no
    // parent set. DeleteAll is virtual, but from a destructor the version of this class runs, not
    // an override in a derived class.
    SetParent(nullptr);
    DeleteAll();
}

void DMapContainer::AdjustChildrenSize(int delta)
{
    ChildWalks::AdjustTotal(*this, m_childrenSize, delta);
}

// Sorts pointers to the entries, which stay valid because the map is not changed meanwhile.
// Sequence numbers are unique, so the order is fully determined: keys 1, 2 and 17 added in that
// order come out as 2, 1, 17, since 1 and 2 share bucket 0 and the later one goes first.
std::vector<std::pair<std::int32_t, DBase*>> DMapContainer::EntriesInHashOrder() const
{
    std::vector<std::pair<std::int32_t, const Entry*>> entries;
    entries.reserve(m_children.size());
    for (const auto& [key, entry] : m_children)
        entries.emplace_back(key, &entry);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        const std::uint32_t bucketA = Bucket(a.first);
        const std::uint32_t bucketB = Bucket(b.first);
        return bucketA != bucketB ? bucketA < bucketB : a.second->sequence > b.second->sequence;
    });
    std::vector<std::pair<std::int32_t, DBase*>> result;
    result.reserve(entries.size());
    for (const auto& [key, entry] : entries)
        result.emplace_back(key, entry->child.get());
    return result;
}

void DMapContainer::Serialize(Archive& archive)
{
    if (archive.IsStoring()) {
        DBase::Serialize(archive);
        archive.WriteCount(std::uint32_t(m_children.size()));
        for (const auto& [key, child] : EntriesInHashOrder()) {
            // Key, type and body must be written in the order the loading branch reads them; the
            // type has to precede the body because the object is created from it.
            archive.WriteDWord(std::uint32_t(key));
            archive.WriteDWord(child->GetType());
            child->Serialize(archive);
        }
        return;
    }

    DeleteAll();
    DBase::Serialize(archive);
    const std::uint32_t count = archive.ReadCount();
    std::vector<std::int32_t> keys;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto key = std::int32_t(archive.ReadDWord());
        const std::uint32_t type = archive.ReadDWord();
        // Checked before the object is made, so a refused type never gets as far as reading its
        // body.
        if (!HoldsChildType(type))
            archive.Fail("a child of type " + std::to_string(type) + " in a \"" + GetRuntimeClass().name + "\"");
        std::unique_ptr<DBase> child = CreateObjectOfType(type);
        if (!child)
            archive.Fail("no object of type " + std::to_string(type) + " can be made");
        child->Serialize(archive);
        // The key comes from the archive and not from GetChildKey. The size is not counted here:
        // m_childrenSize stays as it is until RecalcSize sets it.
        if (!Store(key, child, false))
            archive.Fail("key " + std::to_string(key) + " stored twice");
        keys.push_back(key);
    }
    KeepOrderOf(keys);
}

bool DMapContainer::HoldsChildType(std::uint32_t type) const
{
    // A plain container, recognised by the address of its runtime class, holds any type. A derived
    // class with its own runtime class is asked through AcceptsChildType, which refuses everything
    // unless overridden.
    return &GetRuntimeClass() == &kRuntimeClass || AcceptsChildType(type);
}

DMapContainer& DMapContainer::CopyFromBody(const DBase& source)
{
    DBase::CopyFromBody(source);
    // The old children go before the source is examined, so a source that is no map container
    // leaves this one empty.
    DeleteAll();
    const auto* map = dynamic_cast<const DMapContainer*>(&source);
    if (!map)
        return *this;
    std::vector<std::int32_t> keys;
    for (const auto& [key, child] : map->EntriesInHashOrder()) {
        std::unique_ptr<DBase> copy = child->CreateNew();
        if (!copy)
            continue;  // a class without a creation function cannot be copied
        copy->CopyFrom(*child);
        // The counter moves on for each copy made, though the copy keeps the key it had in the
        // source.
        NextKey();
        if (Store(key, copy, true))
            keys.push_back(key);
    }
    KeepOrderOf(keys);
    return *this;
}

bool DMapContainer::IsEquivalentBody(const DBase& other) const
{
    const auto* map = dynamic_cast<const DMapContainer*>(&other);
    bool equal = IsSameType(other) && map;
    // Outside verify mode the first difference settles the result. In verify mode the comparison
    // goes on after a difference, even between two different classes of map container, so that the
    // children still get compared.
    if (map && (equal || GetVerifyMode())) {
        const bool verify = GetVerifyMode();
        if (m_children.size() != map->m_children.size()) {
            ReportIfFailed(false, LoadResString(kIdsDifferentNumberOfObjects));
            equal = false;
        }
        if (equal || verify) {
            // The first pair is each map's first child in hash order; every further child is
            // paired with the other map's child under the same key.
            const auto mine = EntriesInHashOrder();
            const auto theirs = map->EntriesInHashOrder();
            std::size_t i = 0;
            const DBase* a = mine.empty() ? nullptr : mine[0].second;
            const DBase* b = theirs.empty() ? nullptr : theirs[0].second;
            while (a && b) {
                if (!a->IsEquivalent(*b)) {
                    equal = false;
                    if (!verify)
                        break;
                }
                a = ++i < mine.size() ? mine[i].second : nullptr;
                if (a) {
                    auto found = map->m_children.find(mine[i].first);
                    b = found != map->m_children.end() ? found->second.child.get() : nullptr;
                }
            }
            // The loop also ends when the other map lacks the key of the current child; that child
            // is then still set in a, which makes the maps unequal.
            if (equal || verify)
                equal = equal && !a;
        }
    }
    return ReportIfFailed(equal, {});
}

bool DMapContainer::Verify(std::uint32_t context)
{
    std::vector<DBase*> children;
    AppendChildrenTo(children);
    return ChildWalks::VerifyAll(children, context);
}

bool DMapContainer::WriteToTerminal(TransferMessage& message)
{
    std::vector<DBase*> children;
    AppendChildrenTo(children);
    return ChildWalks::WriteAll(children, message);
}

bool DMapContainer::PurgeUnsupported(bool apply)
{
    std::vector<DBase*> children;
    AppendChildrenTo(children);
    return ChildWalks::PurgeAll(children, apply, [this](DBase& child) {
        // Searched by address, because GetChildKey need not give the key an entry was stored
        // under. Deleting during the walk does not disturb it, as the walk runs over a separate
        // list of pointers.
        auto entry = std::find_if(m_children.begin(), m_children.end(),
                                  [&child](const auto& item) { return item.second.child.get() == &child; });
        Delete(entry);
    });
}

bool DMapContainer::CollectIOReferences(IOReferenceCollector& collector)
{
    std::vector<DBase*> children;
    AppendChildrenTo(children);
    return ChildWalks::CollectAll(children, collector);
}

// Listings go by key, not in the file's hash order.
bool DMapContainer::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    // Taken straight from the map, so children with negative keys are listed too, unlike in the
    // walk by FirstByKey.
    std::vector<DBase*> children;
    children.reserve(m_children.size());
    for (const auto& [key, entry] : m_children)
        children.push_back(entry.child.get());
    return ChildWalks::PrintAll(children, context, pageData, selection);
}

void DMapContainer::RecalcSize()
{
    DBase::RecalcSize();
    std::vector<DBase*> children;
    AppendChildrenTo(children);
    // The total is replaced rather than adjusted, which brings in children that Serialize or
    // SetChild stored without counting.
    m_childrenSize = ChildWalks::RecalcAll(*this, children);
}

// With this answer a plain container can take only one child through AddChild or SetChild, since
// the second finds key -1 in use. Serialize and CopyFromBody supply the keys themselves and are
// not bound by this.
std::int32_t DMapContainer::GetChildKey(const DBase&) const
{
    return -1;
}

// Past the limit the counter falls back to the number of children: at 65535 with 200 children the
// next call gives 200. The message appears only if that number is itself above the limit, and it
// does not stop the caller from storing the child.
void DMapContainer::NextKey()
{
    if (++m_keyCounter <= kMaxKeyCounter)
        return;
    m_keyCounter = std::int32_t(std::min<std::size_t>(m_children.size(), std::numeric_limits<std::int32_t>::max()));
    if (m_keyCounter > kMaxKeyCounter)
        ShowMessage("FATAL! You have reached 100% of the max amount of multilanguage texts!", {},
                    MessageIcon::Information);
}

bool DMapContainer::Store(std::int32_t key, std::unique_ptr<DBase>& child, bool countSize)
{
    if (!child || m_children.contains(key))
        return false;
    child->SetParent(this);
    // Read before the move below, which leaves child null.
    const std::uint32_t size = child->GetSize();
    m_children.emplace(key, Entry{std::move(child), m_sequence++});
    // m_byKey no longer matches the map; until FirstByKey rebuilds it, NextByKey steps through the
    // map instead.
    m_byKeyCurrent = false;
    if (countSize)
        AdjustChildrenSize(int(size));
    return true;
}

// Stamps from the last key to the first, so the first key gets the highest sequence and leads its
// bucket. If 2 and 1 are read in that order they get sequences 0 and 1, which would put 1 first;
// stamped anew, 1 gets 2 and 2 gets 3, and 2 leads again.
void DMapContainer::KeepOrderOf(const std::vector<std::int32_t>& keys)
{
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        if (auto entry = m_children.find(*key); entry != m_children.end())
            entry->second.sequence = m_sequence++;
}

bool DMapContainer::AddChild(std::unique_ptr<DBase>& child)
{
    // Tested before NextKey, so a refused child does not use up a counter step.
    if (!child || m_children.contains(GetChildKey(*child)))
        return false;
    NextKey();
    return Store(GetChildKey(*child), child, true);
}

bool DMapContainer::SetChild(std::unique_ptr<DBase>& child)
{
    if (!child || m_children.contains(GetChildKey(*child)))
        return false;
    NextKey();
    return Store(GetChildKey(*child), child, false);
}

void DMapContainer::Delete(std::map<std::int32_t, Entry>::iterator entry)
{
    // Held here until the end of the method, because its size and parent are still needed after
    // the entry is gone. The child is destroyed on return, so pointers to it must not be kept.
    std::unique_ptr<DBase> child = std::move(entry->second.child);
    m_children.erase(entry);
    m_byKeyCurrent = false;
    if (m_current == child.get())
        m_current = nullptr;
    AdjustChildrenSize(-int(child->GetSize()));
    child->SetParent(nullptr);
}

bool DMapContainer::DeleteChild(const DBase& child)
{
    auto entry = m_children.find(GetChildKey(child));
    // Another object that merely has the same key is not deleted; the stored child must be the
    // very one passed in.
    if (entry == m_children.end() || entry->second.child.get() != &child)
        return false;
    Delete(entry);
    return true;
}

void DMapContainer::DeleteAll()
{
    // Each child goes through Delete, so the size total and the current child are kept up to date
    // at every step.
    while (!m_children.empty())
        Delete(m_children.begin());
    m_hashWalk.clear();
}

void DMapContainer::AppendChildrenTo(std::vector<DBase*>& list) const
{
    for (const auto& [key, child] : EntriesInHashOrder())
        list.push_back(child);
}

DBase* DMapContainer::Lookup(std::int32_t key)
{
    auto entry = m_children.find(key);
    m_current = entry != m_children.end() ? entry->second.child.get() : nullptr;
    return m_current;
}

DBase* DMapContainer::FirstByKey()
{
    if (m_children.empty())
        return nullptr;
    if (!m_byKeyCurrent) {
        m_byKey.clear();
        for (const auto& [key, entry] : m_children)
            m_byKey.emplace_back(key, entry.child.get());
        m_byKeyCurrent = true;
    }
    // One below the first key to be visited, so that NextByKey starts with key 0 or the lowest key
    // above it.
    m_walkKey = -1;
    m_remaining = int(m_children.size());
    m_byKeyNext = 0;
    return NextByKey();
}

DBase* DMapContainer::NextByKey()
{
    // The count is taken when the walk starts, so children added during it cannot make it longer.
    // At the end the current child stays the last one returned, whereas the hash walk clears it.
    if (m_remaining <= 0)
        return nullptr;
    // Keys are visited upwards from 0; negative keys are never reached. Another walk or a key
    // search may have moved the walk key since the last step: the next child is then searched.
    const std::int32_t after = std::max(m_walkKey, -1);
    std::int32_t key = 0;
    DBase* child = nullptr;
    if (m_byKeyCurrent) {
        // With keys -1, 3 and 7 the first step is not in step, and the search past -1 gives index
        // 1, key 3. The second step finds 3 just before its index and takes 7 without searching.
        const bool inStep = m_byKeyNext > 0 && m_byKey[m_byKeyNext - 1].first == after;
        if (!inStep)
            m_byKeyNext = std::size_t(std::upper_bound(m_byKey.begin(), m_byKey.end(), after,
                                                       [](std::int32_t k, const auto& e) { return k < e.first; }) -
                                      m_byKey.begin());
        if (m_byKeyNext < m_byKey.size())
            std::tie(key, child) = m_byKey[m_byKeyNext++];
    } else if (const auto entry = m_children.upper_bound(after); entry != m_children.end()) {
        key = entry->first;
        child = entry->second.child.get();
    }
    if (!child) {
        m_remaining = 0;
        return nullptr;
    }
    m_walkKey = key;
    --m_remaining;
    m_current = child;
    return m_current;
}

// Among the n + 1 keys from 0 to n at least one is free when there are n children. With children
// 0, 1 and 3, a walk key of 9 is cut to 4, which is free; a walk key of 1 is taken, and the search
// gives 2. The cut changes m_walkKey, from which a running key walk continues.
std::int32_t DMapContainer::FindUnusedKey()
{
    const auto count = std::int32_t(std::min<std::size_t>(m_children.size() + 1, std::numeric_limits<std::int32_t>::max()));
    if (m_walkKey > count)
        m_walkKey = count;
    if (!m_children.contains(m_walkKey))
        return m_walkKey;
    for (std::int32_t key = 0; key < count; ++key)
        if (!m_children.contains(key))
            return key;
    return -1;
}

// Only the keys are noted, so children may be deleted during the walk: NextInHashOrder looks each
// key up and passes over those that are gone. Keys added after the start are not visited.
DBase* DMapContainer::FirstInHashOrder()
{
    m_hashWalk.clear();
    for (const auto& [key, child] : EntriesInHashOrder())
        m_hashWalk.push_back(key);
    m_hashWalkNext = 0;
    return NextInHashOrder();
}

DBase* DMapContainer::NextInHashOrder()
{
    while (m_hashWalkNext < m_hashWalk.size()) {
        const std::int32_t key = m_hashWalk[m_hashWalkNext++];
        if (DBase* child = Lookup(key)) {
            m_walkKey = key;
            return child;
        }
    }
    m_current = nullptr;
    return nullptr;
}

bool DMapContainer::CheckIOAddresses()
{
    if (!DBase::CheckIOAddresses())
        return false;
    std::vector<DBase*> children;
    AppendChildrenTo(children);
    return ChildWalks::CheckIOAll(children);
}

bool DMapContainer::LinkMacroEvents(BlockReferenceSink& sink)
{
    std::vector<DBase*> children;
    AppendChildrenTo(children);
    return ChildWalks::LinkMacroEventsAll(children, sink);
}
