/*
 * Keeps one expansion keyboard as a setup object with three owned containers, and the list that
 * carries such keyboards to and from a terminal. Archive, copy, comparison, text form and purge
 * treat the keyboard's own fields first and then pass the work to the containers, whose parent
 * link leads back to the keyboard. An upload spreads one keyboard over several frames, so the list
 * remembers in m_reading which keyboard the later frames belong to. That pointer does not own its
 * target and has to be dropped before the keyboard is deleted.
 */
#include "model/DJkey.h"

#include "core/Archive.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTextForm.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "model/DKeyContainer.h"
#include "model/DLEDContainer.h"
#include "model/DTextStripContainer.h"
#include "model/TKeyRules.h"
#include "model/TSetupRules.h"
#include "terminals/CurrentTerminal.h"
#include "render/painters/TerminalPainter.h"
#include "terminals/ProductText.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

namespace {

constexpr unsigned kIdsLEDAcknowledge = 28013;
constexpr unsigned kIdsEnableIO = 28014;
constexpr unsigned kIdsDimIO = 28015;
constexpr unsigned kIdsNumberOfKeys = 28016;
constexpr unsigned kIdsNumberOfLEDs = 28017;

// Sequence numbers of an upload's frames. The keyboard frame has to come first, because it sets
// the m_reading that the other two fill.
constexpr std::uint32_t kFrameKeyboard = 0;
constexpr std::uint32_t kFrameKeys = 1;
constexpr std::uint32_t kFrameLEDs = 2;

// An empty slot in the archive yields a new empty container, so the caller gets a non-null pointer
// to hand to Adopt.
template <class Container>
std::unique_ptr<Container> ReadContainer(Archive& archive, std::uint32_t type)
{
    std::unique_ptr<DBase> object = archive.ReadObject(&DContainer::kRuntimeClass);
    if (!object)
        return std::make_unique<Container>();
    // The static_cast below rests on this comparison, since ReadObject is only asked for the
    // common container class.
    if (object->GetType() != type)
        archive.Fail("an expansion keyboard holds a container of another kind");
    return std::unique_ptr<Container>(static_cast<Container*>(object.release()));
}

// The child record index of pageData, made when missing.
CPageData& ChildRecord(CPageData& pageData, std::size_t index)
{
    // Asks for the missing records in ascending order: with no children and index 1, the loop asks
    // for record 0 and the return for record 1.
    for (std::size_t i = pageData.GetChildCount(); i < index; ++i)
        pageData.GetChild(i);
    return *pageData.GetChild(index);
}

} // namespace

const RuntimeClass DJkey::kRuntimeClass = {"DJkey", 0, &DSetupObject::kRuntimeClass, &DJkey::Create};
const RuntimeClass DJkeyContainer::kRuntimeClass = {"DJkeyContainer", 0, &DContainer::kRuntimeClass,
                                                    [] { return std::unique_ptr<DBase>(new DJkeyContainer); }};

DJkey::DJkey()
{
    CreateChildren();
}

DJkey::~DJkey() = default;

bool DJkey::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DJkey&>(object);
    // The position is the field's index, so 0 selects m_station and 5 selects m_numLEDs;
    // comparison and purge walk this same table.
    DDataField* const fields[] = {&o.m_station, &o.m_ledAck, &o.m_ioEnable, &o.m_ioDim, &o.m_numFKeys, &o.m_numLEDs};
    return ref.Select(fields, index);
}

// Takes ownership and destroys the containers held before, so references got earlier from GetKeys,
// GetLEDs or GetTextStrips end here. None of the three may be null, as each gets its parent set.
void DJkey::Adopt(std::unique_ptr<DKeyContainer> keys, std::unique_ptr<DLEDContainer> leds,
                  std::unique_ptr<DTextStripContainer> strips)
{
    m_keys = std::move(keys);
    m_leds = std::move(leds);
    m_strips = std::move(strips);
    for (DBase* sub : {static_cast<DBase*>(m_keys.get()), static_cast<DBase*>(m_leds.get()),
                       static_cast<DBase*>(m_strips.get())})
        sub->SetParent(this);
}

void DJkey::CreateChildren()
{
    Adopt(std::make_unique<DKeyContainer>(), std::make_unique<DLEDContainer>(), std::make_unique<DTextStripContainer>());
    ApplyModelDefaults();
}

// Replaces the containers instead of emptying them, so callers must fetch them again afterwards.
void DJkey::Initialize()
{
    DBase::Initialize();
    CreateChildren();
}

void DJkey::Serialize(Archive& archive)
{
    DSetupObject::Serialize(archive);
    if (archive.IsStoring()) {
        // Written without their parent link, which is put back whatever happens.
        struct ParentLinks
        {
            DJkey& keyboard;
            // Runs on the return below and also when a write throws, so the keyboard is not left
            // with orphaned containers.
            ~ParentLinks()
            {
                keyboard.m_keys->SetParent(&keyboard);
                keyboard.m_leds->SetParent(&keyboard);
                keyboard.m_strips->SetParent(&keyboard);
            }
        } restore{*this};
        // Cleared only once the guard exists; in the other order an exception could leave a link
        // null.
        for (DBase* sub : {static_cast<DBase*>(m_keys.get()), static_cast<DBase*>(m_leds.get()),
                           static_cast<DBase*>(m_strips.get())})
            sub->SetParent(nullptr);
        archive.WriteObject(m_keys.get());
        archive.WriteObject(m_leds.get());
        archive.WriteObject(m_strips.get());
        return;
    }
    // Same order as the writes above. All three are read into locals before Adopt, so an exception
    // on the third leaves the old containers in place.
    auto keys = ReadContainer<DKeyContainer>(archive, kTypeKeyContainer);
    auto leds = ReadContainer<DLEDContainer>(archive, kTypeLEDContainer);
    auto strips = ReadContainer<DTextStripContainer>(archive, kTypeTextStripContainer);
    Adopt(std::move(keys), std::move(leds), std::move(strips));
}

void DJkey::CopyFrom(const DBase& source)
{
    DSetupObject::CopyFrom(source);
    // The containers are copied into, not replaced, so their parent links and outside references
    // stay valid. A source of another class gives only what the base copy takes.
    if (const auto* other = dynamic_cast<const DJkey*>(&source)) {
        m_keys->CopyFrom(*other->m_keys);
        m_leds->CopyFrom(*other->m_leds);
        m_strips->CopyFrom(*other->m_strips);
    }
    // Comes last so that the size is counted with the containers' new contents.
    RecalcSize();
}

bool DJkey::IsEquivalent(const DBase& other) const
{
    const auto* keyboard = dynamic_cast<const DJkey*>(&other);
    bool result = keyboard && CompareFields(other, &EnumFields);
    if (!keyboard)
        return ReportIfFailed(false, {});
    const std::pair<const DBase*, const DBase*> parts[] = {
        {m_keys.get(), keyboard->m_keys.get()}, {m_leds.get(), keyboard->m_leds.get()},
        {m_strips.get(), keyboard->m_strips.get()}};
    // Outside verify mode the first difference ends the comparison. In verify mode the remaining
    // containers are still compared so they can report their own differences.
    for (const auto& [mine, theirs] : parts) {
        if (!result && !GetVerifyMode())
            break;
        // The call stands left of && because result may already be false, and the container would
        // then be skipped.
        result = mine->IsEquivalent(*theirs) && result;
    }
    return result;
}

bool DJkey::WriteText(TextFormFile& file)
{
    return DBase::WriteText(file) && WriteNestedSection(file, *m_keys) && WriteNestedSection(file, *m_leds)
           && WriteNestedSection(file, *m_strips);
}

bool DJkey::ReadText(TextFormFile& file)
{
    // Kept aside instead of returned at once: the nested sections are read even when the own
    // fields failed, and the failure still reaches the caller.
    const bool result = DBase::ReadText(file);
    // Picks the existing container that a nested section is read into; a type the keyboard does
    // not own gets null.
    return ReadNestedSections(file, *this, [this](std::uint32_t type) -> DBase* {
               switch (type) {
               case kTypeKeyContainer: return m_keys.get();
               case kTypeLEDContainer: return m_leds.get();
               case kTypeTextStripContainer: return m_strips.get();
               default: return nullptr;
               }
           }) && result;
}

TerminalPainter* DJkey::GetPainter(TerminalPainter* fallback)
{
    // The cast gives null both without an adapter and for an adapter that lacks the keyboard
    // rules, so both cases use fallback.
    auto* adapter = dynamic_cast<TKeyboardRules*>(GetSetupAdapter());
    TerminalPainter* painter = adapter ? &adapter->GetKeyboardPainter() : fallback;
    if (painter)
        painter->SetKeyboard(this);
    return painter;
}

bool DJkey::Verify(std::uint32_t, DDataField*& failing)
{
    // Cleared before the early return, so a model without an adapter leaves no stale field behind.
    failing = nullptr;
    TSetupObjectRules* adapter = GetSetupAdapter();
    if (!adapter)
        return true;
    return ReportCheckResult(GetValidationText(adapter->ValidateObject(*this, failing)));
}

bool DJkey::PurgeUnsupported(bool apply)
{
    bool changed = ApplyTerminalDefaults(apply, &EnumFields);
    // The purge call stands left of ||, so a change found earlier does not keep a later container
    // from being purged.
    for (DBase* sub : {static_cast<DBase*>(m_leds.get()), static_cast<DBase*>(m_keys.get()),
                       static_cast<DBase*>(m_strips.get())})
        changed = sub->PurgeUnsupported(apply) || changed;
    return changed;
}

bool DJkey::CheckIOAddresses()
{
    // Stops at the first check that returns false; the text strips take no part.
    return DBase::CheckIOAddresses() && m_leds->CheckIOAddresses() && m_keys->CheckIOAddresses();
}

bool DJkey::CollectIOReferences(IOReferenceCollector& collector)
{
    return DBase::CollectIOReferences(collector) && m_keys->CollectIOReferences(collector)
           && m_leds->CollectIOReferences(collector);
}

std::string DJkey::GetTypeDisplayName() const
{
    return GetProductText(kProductKeyboardName) + " " + std::to_string(m_station.GetValue());
}

bool DJkey::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    // Prints until a step returns false. Keys use child record 0 and LEDs record 1; the strips are
    // left to DJkeyContainer::PrintBody.
    return context.PrintDoubleRule() && context.PrintLabelValueLine(GetTypeDisplayName(), {})
           && PrintYesNoLineText(context, LoadResString(kIdsLEDAcknowledge), m_ledAck.GetValue())
           && PrintListingLineId(context, kIdsEnableIO, m_ioEnable, {})
           && PrintListingLineId(context, kIdsDimIO, m_ioDim, {})
           && context.PrintFieldById(kIdsNumberOfKeys, m_numFKeys)
           && context.PrintFieldById(kIdsNumberOfLEDs, m_numLEDs) && context.PrintRule(false)
           && m_keys->PrintBody(context, ChildRecord(pageData, 0), selection) && context.PrintRule(false)
           && m_leds->PrintBody(context, ChildRecord(pageData, 1), selection) && context.PrintRule(false);
}

DJkey* DJkeyContainer::FindByStation(std::uint32_t station) const
{
    // The downcast is sound because AcceptsChildType admits only kTypeJkey.
    for (const auto& child : Children())
        if (auto* keyboard = static_cast<DJkey*>(child.get()); keyboard->m_station.GetValue() == station)
            return keyboard;
    return nullptr;
}

DJkey* DJkeyContainer::AddCopy(const DJkey& keyboard)
{
    auto copy = std::make_unique<DJkey>();
    copy->CopyFrom(keyboard);
    // Taken before the move, which leaves copy empty.
    DJkey* raw = copy.get();
    return AddTail(std::move(copy)) ? raw : nullptr;
}

bool DJkeyContainer::RemoveByStation(std::uint32_t station)
{
    DJkey* keyboard = FindByStation(station);
    if (!keyboard)
        return false;
    // Must precede the deletion, or the next upload frame would start from a dangling pointer.
    if (keyboard == m_reading)
        m_reading = nullptr;
    Position position = Find(keyboard);
    return DeleteAt(position);
}

bool DJkeyContainer::WriteToTerminal(TransferMessage& message)
{
    // With no keyboards nothing is sent and the result is success, even on a model without the
    // adapter; with keyboards a missing adapter is a failure.
    if (GetCount() == 0)
        return true;
    message.SetState(kStateKeyboardNetwork);
    Terminal* terminal = GetCurrentTerminal();
    ObjectAdapter* adapter = terminal ? terminal->FindAdapter(kTypeJkey) : nullptr;
    if (!adapter)
        return false;
    // Begun once for the whole list, so two keyboards give one message with two ENQ markers.
    message.BeginMessage(kCodeKeyboard);
    for (const auto& child : Children())
        if (!message.PutEnq() || !adapter->WriteObject(message, *child))
            return false;
    return true;
}

bool DJkeyContainer::ReadFromTerminal(TransferMessage& message)
{
    message.SetState(kStateKeyboardNetwork);
    Terminal* terminal = GetCurrentTerminal();
    ObjectAdapter* adapter = terminal ? terminal->FindAdapter(kTypeJkey) : nullptr;
    // Unlike writing, a missing adapter counts as success here and the frame is left unread.
    if (!adapter)
        return true;
    // The keyboard an upload reads into must still be one of ours.
    if (m_reading && !Find(m_reading))
        m_reading = nullptr;
    switch (message.GetReceivedFrame().sequenceNumber) {
    case kFrameKeyboard: {
        // A station's first frame begins with the ENQ marker.
        if (message.PeekByte() == kEnq)
            message.SkipPastEnq();
        DJkey read;
        // Read into a local first, so a keyboard that fails to read never enters the list.
        // m_reading is then null, and the key and LED frames that follow are passed over with
        // success.
        m_reading = adapter->ReadObject(message, read) ? AddCopy(read) : nullptr;
        return true;
    }
    case kFrameKeys: return !m_reading || m_reading->GetKeys().ReadFromTerminal(message);
    case kFrameLEDs: return !m_reading || m_reading->GetLEDs().ReadFromTerminal(message);
    default: return true;
    }
}

bool DJkeyContainer::IsEquivalent(const DBase& other) const
{
    return ReportIfFailed(IsEquivalentBody(other), {});
}

bool DJkeyContainer::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    if (GetCount() == 0)
        return true;
    if (!context.PrintDoubleRule() || !context.PrintHeading(GetProductText(kProductKeyboardNetworkName)))
        return false;
    std::size_t index = 0;
    // Keyboard i prints into child record i, so the pairing follows list order.
    for (const auto& child : Children())
        if (!child->Print(context, ChildRecord(pageData, index++), selection))
            return false;
    // A second pass puts the strips after the last keyboard; they share the list's own page record
    // instead of a child record.
    for (const auto& child : Children())
        if (!static_cast<DJkey&>(*child).GetTextStrips().PrintBody(context, pageData, selection))
            return false;
    return true;
}
