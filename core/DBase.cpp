/*
 * Gives the program's objects their common base: fields reached through enumerators, a parent
 * link, a size and an optional container of dynamics. Loading, copying, comparing and model
 * changes all walk a field table by index until the enumerator answers false, so a field listed in
 * a table takes part in them without code of its own. Questions about the model go to the current
 * terminal's adapter at the time of the call. Changes and sizes concern the parents too, which is
 * why the parent link is set or cleared at definite points.
 */
#include "core/DBase.h"

#include "core/Archive.h"
#include "core/BlockReferenceSink.h"
#include "core/DFuncContainer.h"
#include "core/DIOValue.h"
#include "core/DownloadCounter.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeTable.h"
#include "core/ProjectServices.h"
#include "core/StringTable.h"
#include "core/TestList.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "core/VerifyList.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <typeinfo>

namespace {

constexpr unsigned kIdsVerifyFailedOnObject = 520;
constexpr unsigned kIdsDynamics = 539;

} // namespace

const RuntimeClass DBase::kRuntimeClass = {"DBase", 0xFFFF, nullptr, nullptr};

DBase::DBase()
{
    DBase::Initialize();
}

DBase::~DBase()
{
    m_tag = kTagDestroyed;
}

void DBase::Initialize()
{
    m_tag = kTagAlive;
    // Other flags survive; just the modified mark is cleared and the valid mark set.
    m_flags = (m_flags & ~kModified) | kValid;
    m_parent = nullptr;
    m_ownSize = 0;
    m_funcContainer.reset();
    m_kept.reset();
}

void DBase::KeepSection(std::string text, unsigned position, unsigned blankLinesBefore)
{
    // The false marks a whole section; KeepEntry passes true for a single line.
    Keep({std::move(text), position, false, blankLinesBefore});
}

void DBase::KeepEntry(std::string line, unsigned position)
{
    Keep({std::move(line), position, true});
}

void DBase::Keep(KeptSection kept)
{
    // The vector is made with the first kept text, so objects without any carry just a null
    // pointer.
    if (!m_kept)
        m_kept = std::make_unique<std::vector<KeptSection>>();
    m_kept->push_back(std::move(kept));
}

// The order of this list is the order in which SerializeFields stores and reads the fields, so
// moving an entry changes the archive layout.
bool DBase::EnumFields(DBase& object, int index, FieldRef& ref)
{
    DDataField* const fields[] = {&object.m_createTime, &object.m_modTime, &object.m_doc, &object.m_objectId};
    return ref.SelectWhole(fields, index);
}

// Callers count levels up from 0 and stop at the first null, so an override must not leave a gap
// between levels.
FieldEnumerator DBase::GetFieldEnumerator(int level) const
{
    return level == 0 ? &EnumFields : nullptr;
}

// A derived level's table reads only objects of its own class; the DBase level fits every object.
bool DBase::CanShareTable(const DBase& a, const DBase& b, FieldEnumerator enumerator)
{
    // typeid compares the exact class, so an object of a subclass does not match one of its base.
    return enumerator == &EnumFields || typeid(a) == typeid(b);
}

bool DBase::GetFieldRef(const DBase& object, FieldEnumerator enumerator, int index, FieldRef& ref)
{
    // Starting from a fresh FieldRef keeps the inArchive and inComparison settings of one field
    // from carrying over to the next.
    ref = FieldRef{};
    return enumerator(const_cast<DBase&>(object), index, ref);
}

// Calls the enumerator once, at index 0, with a batch attached through which it can fill refs in
// one go. Answers 0 when there is no first field, and fixed is then false.
int DBase::GetFieldTable(DBase& object, FieldEnumerator enumerator, FieldRef* refs, int capacity, bool* fixed)
{
    FieldBatch batch{refs, capacity};
    FieldRef ref;
    ref.batch = &batch;
    const bool any = enumerator(object, 0, ref);
    if (fixed)
        *fixed = any && batch.fixed;
    return any ? std::max(batch.count, 0) : 0;
}

// Both directions must keep one order: fields, dynamics flag, size, parent reference, then the
// container if the flag is 1.
void DBase::Serialize(Archive& archive)
{
    if (archive.IsStoring()) {
        SerializeFields(archive, &EnumFields);
        archive.WriteDWord(m_funcContainer ? 1 : 0);
        archive.WriteDWord(GetSize());
        archive.WriteReference(m_parent);
        ReportProgressStep(int(m_ownSize));
        if (m_funcContainer)
            m_funcContainer->Serialize(archive);
        return;
    }

    Archive::NestingGuard nesting(archive);
    SerializeFields(archive, &EnumFields);
    // Cleared before the stored size is taken over, since AdjustChildrenSize may pass a change on
    // to the parent, and the new parent is read only afterwards.
    m_parent = nullptr;
    const std::uint32_t hasFuncContainer = archive.ReadDWord();
    if (hasFuncContainer > 1)
        archive.Fail("bad dynamics flag " + std::to_string(hasFuncContainer));
    const std::uint32_t storedSize = archive.ReadDWord();
    // A container keeps the stored size through its children's share, any other object as its own.
    AdjustChildrenSize(int(storedSize - GetSize()));
    // Where the call above took up the difference, nothing is left to add. Otherwise an object of
    // size 0 with a stored 120 gets 120 here; a smaller stored size works too, because the
    // unsigned difference wraps.
    if (GetSize() != storedSize)
        m_ownSize += storedSize - GetSize();
    DBase* parent = archive.ReadReference(nullptr);
    if (parent == this)
        archive.Fail("object is its own parent");
    m_parent = parent;
    ReportProgress(int(archive.GetPosition()));
    if (hasFuncContainer) {
        auto container = std::make_unique<DFuncContainer>();
        // Read in full before it is attached: if reading throws, the partial container is
        // destroyed and the object keeps the one it had.
        container->Serialize(archive);
        SetFuncContainer(std::move(container));
    }
}

// Each index is looked up after the field before it was read, so a table that follows the object's
// values can choose later fields by what has just been loaded.
void DBase::SerializeFields(Archive& archive, FieldEnumerator enumerator)
{
    FieldRef ref;
    for (int i = 0; GetFieldRef(*this, enumerator, i, ref); ++i)
        if (ref.inArchive)
            ref.field->Serialize(archive);
}

// Takes ownership and hands the replaced container back to the caller; ignoring the result
// destroys it. Null detaches the dynamics.
std::unique_ptr<DFuncContainer> DBase::SetFuncContainer(std::unique_ptr<DFuncContainer> container)
{
    if (container)
        container->SetParent(this);
    std::swap(container, m_funcContainer);
    return container;
}

// Copies the fields of the DBase level, the dynamics and the kept texts; parent, own size and
// flags are not assigned here. A source without dynamics leaves this object's own in place, while
// the kept texts follow the source even when it has none.
DBase& DBase::CopyFromBody(const DBase& source)
{
    CopyFields(source, &EnumFields);
    if (source.m_funcContainer) {
        if (!m_funcContainer)
            SetFuncContainer(std::make_unique<DFuncContainer>());
        m_funcContainer->CopyFrom(*source.m_funcContainer);
    }
    m_kept = source.m_kept ? std::make_unique<std::vector<KeptSection>>(*source.m_kept) : nullptr;
    return *this;
}

void DBase::CopyFields(const DBase& source, FieldEnumerator enumerator)
{
    // Objects of different classes are left as they are, without any report to the caller.
    if (!CanShareTable(*this, source, enumerator))
        return;
    FieldRef mine;
    FieldRef theirs;
    // Copying before the next lookup matters where values choose the fields: this object's table
    // then follows the source's.
    for (int i = 0; GetFieldRef(*this, enumerator, i, mine) && GetFieldRef(source, enumerator, i, theirs); ++i)
        mine.field->CopyFrom(*theirs.field);
}

bool DBase::CompareFields(const DBase& other, FieldEnumerator enumerator) const
{
    if (!CanShareTable(*this, other, enumerator))
        return ReportIfFailed(false, {});  // objects of different classes never match
    bool result = true;
    FieldRef mine;
    FieldRef theirs;
    for (int i = 0; GetFieldRef(*this, enumerator, i, mine) && GetFieldRef(other, enumerator, i, theirs); ++i) {
        // A table that follows the object's values may name other fields from here on: the objects
        // differ (the value that chose the fields was reported) and the rest cannot be paired.
        if (mine.field->GetKeyView() != theirs.field->GetKeyView())
            return false;
        // Fields outside the comparison, or not available on this object, never count as a
        // difference.
        if (!mine.inComparison || !mine.field->IsAvailable() || mine.field->IsEqual(*theirs.field))
            continue;
        result = false;
        // Outside verify mode the first difference settles the answer; in verify mode the loop
        // goes on so that the list shows them all.
        if (!GetVerifyMode())
            return false;
        const std::string name = GetTypeDisplayName();
        // With values 5 and 7 the line ends in the key name and ":[5] != [7]", this object's value
        // first.
        std::string text(1, '\n');
        text.append(LoadResString(kIdsVerifyFailedOnObject)).append(" ").append(name).append(", ");
        text.append(mine.field->GetKeyName()).append(":[").append(mine.field->GetText()).append("] != [");
        text.append(theirs.field->GetText()).append("]\n");
        AddVerifyDifference(text, name, this);
    }
    return result;
}

// Hands result back unchanged, so a caller can wrap its return value in it.
bool DBase::ReportIfFailed(bool result, std::string_view text) const
{
    if (!result && GetVerifyMode())
        AddVerifyDifference(text, GetTypeDisplayName(), this);
    return result;
}

// Outside a project test the result passes through untouched. During one, invalid dynamics turn
// even a passed check into a failure, and an object failing both ways is reported twice.
bool DBase::ReportCheckResult(bool result)
{
    if (!IsProjectTestActive())
        return result;
    if (!result)
        ReportTestError(GetShownName(), this);
    if (m_funcContainer && !m_funcContainer->IsValid()) {
        ReportTestError(AnsiToUtf16(LoadResString(kIdsDynamics)), this);
        result = false;
    }
    return result;
}

// Empty fields are an error during a project test only; at other times they pass.
bool DBase::CheckFieldNotEmpty(const DDataField& field)
{
    if (!IsProjectTestActive() || !field.GetText().empty())
        return true;
    GetValidationText(kErrObjectWithoutIO);
    ReportTestError(GetShownName(), this);
    return false;
}

// Setting the mark climbs to the topmost parent and stamps each object on the way, so the parent
// chain must end in null. Clearing affects this object alone and leaves its time as it is.
void DBase::SetModified(bool modified)
{
    if (!modified) {
        m_flags &= ~kModified;
        return;
    }
    for (DBase* object = this; object; object = object->m_parent) {
        object->m_flags |= kModified;
        object->m_modTime.SetNow();
    }
}

// Looked up anew at each call, because a scope can exchange the current terminal.
ObjectAdapter* DBase::GetAdapter() const
{
    return FindCurrentAdapter(GetType());
}

bool DBase::IsSupportedByTerminal() const
{
    // These two types count as supported whatever the model says, even when there is none.
    const std::uint32_t type = GetType();
    return type == kTypeTxStaticString || type == kTypeTextStrip || CurrentModelHasKind(type);
}

bool DBase::Verify(std::uint32_t)
{
    return true;
}

bool DBase::WriteToTerminal(TransferMessage& message)
{
    // An id is drawn only for an object with at least one function; the others carry 0.
    // WriteAgainToTerminal sends the id already held, so a repeat does not draw another.
    m_objectId.SetValue(m_funcContainer && m_funcContainer->GetCount() > 0 ? NextDownloadObjectId() : 0);
    return WriteAgainToTerminal(message);
}

// A missing adapter counts as success with nothing written for that part. The dynamics follow only
// once the object itself was accepted, and their answer then becomes the result.
bool DBase::WriteAgainToTerminal(TransferMessage& message)
{
    ObjectAdapter* adapter = GetAdapter();
    bool result = !adapter || adapter->WriteObject(message, *this) != 0;
    if (result && m_funcContainer)
        if (ObjectAdapter* containerAdapter = FindCurrentAdapter(kTypeFuncContainer))
            result = containerAdapter->WriteObject(message, *m_funcContainer) != 0;
    return result;
}

bool DBase::ReadFromTerminal(TransferMessage& message)
{
    ObjectAdapter* adapter = GetAdapter();
    return !adapter || adapter->ReadObject(message, *this) != 0;
}

std::unique_ptr<DBase> DBase::CreateNew() const
{
    return CreateObjectOfType(GetType());
}

const char* DBase::GetKeyNameOfType() const
{
    return KeyNameOfType(GetType());
}

std::string DBase::GetTypeDisplayName() const
{
    std::string name;
    TypeDisplayName(GetType(), name);
    return name;
}

std::u16string DBase::GetShownName() const
{
    return OemToUtf16(GetTypeDisplayName());
}

// The dynamics count as part of the own size: 40 from the adapter and 12 from the container give
// 52, and 12 remain without an adapter. The container is recalculated first so that its size is
// current when added.
void DBase::RecalcSize()
{
    ObjectAdapter* adapter = GetAdapter();
    m_ownSize = adapter ? adapter->GetMemorySize(*this) : 0;
    if (m_funcContainer) {
        m_funcContainer->RecalcSize();
        m_ownSize += m_funcContainer->GetSize();
    }
}

bool DBase::ApplyTerminalDefaults(bool apply, FieldEnumerator enumerator)
{
    ModelQueries* previous = GetPreviousModel();
    // Without a previous model there is nothing to compare with, so no fresh object is built.
    if (!previous)
        return false;
    const std::unique_ptr<DBase> fresh = CreateNew();
    return fresh && ApplyTerminalDefaults(apply, enumerator, *fresh);
}

// Compares each field's availability on the previous and the current model and resets it from
// fresh, which must be of the same runtime class. The answer is the same kind of "would change"
// with or without apply; only apply writes.
bool DBase::ApplyTerminalDefaults(bool apply, FieldEnumerator enumerator, DBase& fresh)
{
    ModelQueries* previous = GetPreviousModel();
    if (!previous || &fresh.GetRuntimeClass() != &GetRuntimeClass())
        return false;
    const std::uint32_t type = GetType();
    // For these two types a field that the new model adds keeps its value instead of being reset.
    const bool keepsGainedFields = type == kTypeGrKeyBox || type == kTypeGrTouchKey;
    // A display with the model flag takes every colour from the new model's defaults.
    const ModelQueries* current = GetCurrentModel();
    const bool resetColors = current && current->GetDisplayModelFlag();
    bool changed = false;
    FieldRef mine;
    FieldRef defaults;
    for (int i = 0; GetFieldRef(*this, enumerator, i, mine) && GetFieldRef(fresh, enumerator, i, defaults); ++i) {
        if (mine.field->GetKeyView() != defaults.field->GetKeyView())
            continue;
        bool wasAvailable = false;
        {
            // The inner block ends this switch before the next lookup, which must ask the current
            // model again.
            ScopedCurrentModel previousModel(previous);
            wasAvailable = IsSupportedByTerminal() && mine.field->IsAvailable();
        }
        const bool isAvailable = mine.field->IsAvailable();
        // A field available on both models is kept, one lost is reset, and one gained is reset
        // except on the two key types.
        const bool reset = !isAvailable || (!wasAvailable && !keepsGainedFields);
        const bool differs = !mine.field->IsEqual(*defaults.field);
        // The colour rule does not ask inComparison, so colours outside the comparison are reset
        // too.
        if ((mine.inComparison && reset && differs) || (resetColors && mine.field->IsKindOf(kKindColor) && differs)) {
            changed = true;
            if (apply)
                mine.field->CopyFrom(*defaults.field);
        }
    }
    return changed;
}

// Goes through each field level and stops at the first bad address, so the dynamics are checked
// only when the object's own fields pass.
bool DBase::CheckIOAddresses()
{
    FieldRef ref;
    for (int level = 0; FieldEnumerator enumerator = GetFieldEnumerator(level); ++level)
        for (int i = 0; GetFieldRef(*this, enumerator, i, ref); ++i)
            if (auto* io = dynamic_cast<DIOValue*>(ref.field); io && io->IsKindOf(kKindIOValue) && !io->CheckIO())
                return false;
    return !m_funcContainer || m_funcContainer->CheckIOAddresses();
}

// LinkMacroEvents asks this of graphic blocks; an answer of kNoBlock there means that no jump is
// recorded.
std::uint32_t DBase::GetBlockNumber() const
{
    return BlockReferenceSink::kNoBlock;
}

bool DBase::LinkMacroEvents(BlockReferenceSink& sink)
{
    ProjectServices* services = GetProjectServices();
    if (!m_funcContainer || !services)
        return false;
    // The jump starts at the graphic block that holds the object.
    std::uint32_t source = BlockReferenceSink::kNoBlock;
    // The search begins with the object itself and takes the nearest graphic block, giving up at
    // the project or at the end of the parents.
    for (const DBase* object = this; object && object->GetType() != kTypeProject; object = object->GetParent())
        if (object->GetType() == kTypeGraphicBlock) {
            source = object->GetBlockNumber();
            break;
        }
    for (const auto& function : m_funcContainer->Children()) {
        std::uint32_t macro = 0;
        std::vector<std::uint32_t> targets;
        // Only events that run a macro with known jump targets get past this test.
        if (function->GetType() != kTypeEvent || !function->GetRunMacroNumber(macro) ||
            !services->GetMacroJumpTargets(macro, targets))
            continue;
        // One reference is added per target, so a macro with three valid targets gives three;
        // without a source block none is added.
        for (std::uint32_t target : targets)
            if (source != BlockReferenceSink::kNoBlock && target != BlockReferenceSink::kNoBlock)
                sink.AddReference(source, target, BlockReferenceSink::kMacroEventJump, *this);
    }
    return false;
}

// True means that the scheme had a colour for some field, even if the field held that colour
// already.
bool DBase::ApplyColorScheme()
{
    const ModelQueries* model = GetCurrentModel();
    ProjectServices* services = GetProjectServices();
    if (!model || !model->HasColors() || !services)
        return false;
    bool applied = false;
    FieldRef ref;
    for (int level = 0; FieldEnumerator enumerator = GetFieldEnumerator(level); ++level)
        for (int i = 0; GetFieldRef(*this, enumerator, i, ref); ++i) {
            std::uint32_t colour = 0;
            if (ref.field->IsKindOf(kKindColor) && services->FindSchemeColor(GetType(), ref.field->GetKeyName(), colour)) {
                // The colour is set as decimal text, so 255 becomes "255".
                ref.field->SetText(std::to_string(colour));
                applied = true;
            }
        }
    return applied;
}
