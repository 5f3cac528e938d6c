// The text form of data objects and containers: writing an object's section and reading it back.
#include "core/DBase.h"
#include "core/DContainer.h"
#include "core/DFuncContainer.h"
#include "core/DMapContainer.h"
#include "core/ObjectTextForm.h"
#include "core/ObjectTypeTable.h"
#include "core/TextFormFile.h"
#include "platform/UserInteraction.h"

#include <array>
#include <functional>

namespace {

bool IsBlockType(std::uint32_t type)
{
    return type == kTypeGraphicBlock || type == kTypeSystemBlock || type == kTypeTextBlock;
}

// The three class levels read most recently, each with the index after its last matched field.
// Fields come in table order, so the remembered index is almost always the one that matches.
struct PositionCache
{
    struct Entry
    {
        FieldEnumerator enumerator = nullptr;
        int nextIndex = 0;
    };
    std::array<Entry, 3> entries;  // the newest last

    Entry* Find(FieldEnumerator enumerator)
    {
        for (Entry& entry : entries)
            if (entry.enumerator == enumerator)
                return &entry;
        return nullptr;
    }

    // Moves the level to the newest place, dropping the oldest level when it was not remembered.
    Entry& MakeNewest(FieldEnumerator enumerator)
    {
        Entry moved = {enumerator, 0};
        std::size_t from = 0;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].enumerator == enumerator) {
                moved = entries[i];
                from = i;
            }
        for (std::size_t i = from; i + 1 < entries.size(); ++i)
            entries[i] = entries[i + 1];
        entries.back() = moved;
        return entries.back();
    }
};

PositionCache& Cache()
{
    static PositionCache cache;
    return cache;
}

bool FieldTakesLine(TextFormFile& file, DBase& object, FieldEnumerator enumerator, int index)
{
    FieldRef ref;
    return DBase::GetFieldRef(object, enumerator, index, ref) && ref.inText && ref.field->ReadText(file, ref.repeatIndex);
}

bool WriteChildSections(TextFormFile& file, const std::vector<DBase*>& children)
{
    for (DBase* child : children)
        if (child->GetType() != kTypeNone && !WriteNestedSection(file, *child))
            return false;
    return true;
}

// Reads the nested sections of the types a container takes as new children handed to add.
bool ReadChildSections(TextFormFile& file, const std::function<bool(std::uint32_t)>& accepts,
                       const std::function<void(std::unique_ptr<DBase>)>& add)
{
    std::unique_ptr<DBase> pending;
    return ReadNestedSections(
        file,
        [&](std::uint32_t type) {
            pending = type != kTypeNone && accepts(type) ? CreateObjectOfType(type) : nullptr;
            return pending.get();
        },
        [&](DBase& child) {
            child.RecalcSize();
            add(std::move(pending));
        });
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

bool ReadNestedSections(TextFormFile& file, const std::function<DBase*(std::uint32_t type)>& target,
                        const std::function<void(DBase&)>& done)
{
    const unsigned depth = file.GetLevel();
    while (!file.IsEnd()) {
        if (!file.IsSection()) {
            file.NextLine();
            continue;
        }
        if (file.GetSectionDepth() <= depth)
            break;
        DBase* reader = target(TypeIdFromName(file.GetSectionName()));
        if (!reader) {
            file.SkipSection();
            continue;
        }
        file.Enter();
        file.NextLine();
        const bool read = reader->ReadText(file);
        file.Leave();
        if (!read)
            return false;
        if (done)
            done(*reader);
    }
    return true;
}

bool DBase::WriteText(TextFormFile& file)
{
    ReportProgressStep(int(GetType() == kTypeTxStaticString ? GetSize() : GetOwnSize()));
    const char* key = GetKeyNameOfType();
    file.WriteSection(key ? key : "");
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
    int deepest = 0;
    while (GetFieldEnumerator(deepest + 1))
        ++deepest;
    for (int level = deepest; level >= 0; --level)
        if (!WriteLevelText(file, GetFieldEnumerator(level)))
            return false;
    return true;
}

bool DBase::WriteLevelText(TextFormFile& file, FieldEnumerator enumerator)
{
    FieldRef ref;
    for (int i = 0; GetFieldRef(*this, enumerator, i, ref); ++i) {
        if (!ref.inText)
            continue;
        bool blockName = IsBlockType(GetType()) && ref.field->IsKindOf(kKindName);
        if ((ref.field->IsAvailable() || blockName) && !ref.field->WriteText(file, ref.repeatIndex))
            return false;
    }
    return true;
}

bool DBase::ReadText(TextFormFile& file)
{
    while (!file.IsEnd() && !file.IsSection()) {
        if (!file.IsBlankLine())
            ReadFieldText(file);
        file.NextLine();
    }
    if (!file.IsEnd() && TypeIdFromName(file.GetSectionName()) == kTypeFuncContainer) {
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

bool DBase::ReadFieldText(TextFormFile& file)
{
    for (int level = 0; FieldEnumerator enumerator = GetFieldEnumerator(level); ++level)
        if (ReadFieldFromText(file, *this, enumerator))
            return true;
    return false;
}

bool DBase::ReadFieldFromText(TextFormFile& file, DBase& object, FieldEnumerator enumerator)
{
    PositionCache& cache = Cache();
    PositionCache::Entry* entry = cache.Find(enumerator);
    if (entry && FieldTakesLine(file, object, enumerator, entry->nextIndex)) {
        ++entry->nextIndex;
        return true;
    }
    // The newest entry keeps its old index until a field of the level matches.
    entry = &cache.MakeNewest(enumerator);
    for (int i = 0;; ++i) {
        FieldRef ref;
        if (!GetFieldRef(object, enumerator, i, ref))
            return false;
        if (ref.inText && ref.field->ReadText(file, ref.repeatIndex)) {
            entry->nextIndex = i + 1;
            return true;
        }
    }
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
    std::vector<DBase*> children;
    AppendChildrenTo(children);
    return WriteChildSections(file, children);
}

bool DContainer::ReadChildrenText(TextFormFile& file)
{
    return ReadChildSections(
        file, [this](std::uint32_t type) { return AcceptsChildType(type); },
        [this](std::unique_ptr<DBase> child) { AddTail(std::move(child)); });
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
    return WriteChildSections(file, children);
}

bool DMapContainer::ReadChildrenText(TextFormFile& file)
{
    return ReadChildSections(
        file, [this](std::uint32_t type) { return AcceptsChildType(type); },
        [this](std::unique_ptr<DBase> child) { AddChild(child); });
}
