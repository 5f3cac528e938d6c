/*
 * Manages the key definitions of one owner and checks, cleans up, transfers and prints them as a
 * set. The parent decides the behaviour: a project, a block and an expansion keyboard differ in
 * naming, print layout and accepted records. Sending walks the terminal's key number ranges rather
 * than the stored keys, so gaps go out as blank keys; receiving drops blank keys again and stores
 * the others by number. The content of each key is written and read through the adapter from
 * DKey::GetKeyAdapter(). During a transfer the message's state records which phase was reached.
 */
#include "model/DKeyContainer.h"

#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/TestList.h"
#include "core/Validation.h"
#include "model/DBlockContainer.h"
#include "model/DJkey.h"
#include "model/ProjectAccessors.h"
#include "model/TKeyRules.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <string>
#include <vector>

const RuntimeClass DKeyContainer::kRuntimeClass = {"DKeyContainer", 0, &DContainer::kRuntimeClass,
                                                   &DKeyContainer::Create};

namespace {

constexpr unsigned kIdsFunctionKeysHeading = 28000;
constexpr unsigned kIdsKeyColumn = 28001;
constexpr unsigned kIdsTypeColumn = 28002;
constexpr unsigned kIdsUseColumn = 28003;
constexpr unsigned kIdsLocal = 28009;

// Block jumps to these numbers need no block of the project.
constexpr std::uint32_t kFreeJumpTargets[] = {994, 995};
constexpr std::uint32_t kGroupedEvent = 5;
constexpr int kMostGroupedKeys = 8;
constexpr int kKeysPerEKFrame = 16;

bool IsGrouped(const DKey& key)
{
    // The event type field exists on keys of every type but counts only on an I/O key, so both are
    // tested.
    return key.m_type.GetValue() == kKeyFunctionIO && key.m_ioEventType.GetValue() == kGroupedEvent;
}

// The defined key of number, or a blank key carrying the number, writes itself.
bool WriteKey(DKeyContainer& keys, std::uint32_t number, TransferMessage& message)
{
    if (DKey* key = keys.FindKey(number))
        return key->WriteToTerminal(message);
    // The record has an entry for each number in the range, so a gap must be filled. The key is
    // built with the default constructor, which applies the adapter's general defaults and does
    // not run InitNewKey.
    DKey blank;
    blank.SetNumber(number);
    return blank.WriteToTerminal(message);
}

} // namespace

bool DKeyContainer::IsBlockOwned() const
{
    const DBase* owner = GetParent();
    if (!owner)
        return false;
    const std::uint32_t type = owner->GetType();
    // Narrower than DKey::IsBlockKey, which also accepts keys of an expansion keyboard.
    return type == kTypeGraphicBlock || type == kTypeSystemBlock || type == kTypeTextBlock;
}

bool DKeyContainer::IsKeyboardOwned() const
{
    return GetParent() && GetParent()->GetType() == kTypeJkey;
}

bool DKeyContainer::Verify(std::uint32_t context)
{
    bool result = DNumberedContainer::Verify(context);
    if (!result && !IsProjectTestActive())
        return result;
    // Records a failure and tells the caller whether to go on. In a project test each error is
    // reported and checking continues; otherwise the first failure ends the check.
    const auto fail = [&](int code) {
        GetValidationText(code);
        if (IsProjectTestActive())
            ReportTestError(GetShownName(), this);
        result = false;
        return IsProjectTestActive();
    };
    // Without a block container the jump targets cannot be looked up, and this step is left out.
    if (const DBlockContainer* blocks = GetBlockContainer())
        for (const auto& child : Children()) {
            const auto& key = static_cast<const DKey&>(*child);
            const std::uint32_t target = key.m_blockNo.GetValue();
            if (key.m_type.GetValue() != kKeyFunctionBlockJump || std::ranges::find(kFreeJumpTargets, target) != std::end(kFreeJumpTargets))
                continue;
            if (!blocks->FindBlock(target) && !fail(kErrUndefinedBlock))
                return false;
        }
    std::vector<std::string> reported;  // each group fails once
    for (auto it = Children().begin(); it != Children().end(); ++it) {
        const auto& key = static_cast<const DKey&>(**it);
        if (!IsGrouped(key) || std::ranges::find(reported, key.m_eventValue.GetText()) != reported.end())
            continue;
        // Only later keys are counted, which is enough because the first key of a group sees all
        // the others. Nine keys with the same event value give 9 at the first, which exceeds 8 and
        // is reported; the other eight are then skipped. Eight keys give 8, then 7 and less, and
        // pass.
        int count = 1;
        for (auto next = std::next(it); next != Children().end(); ++next) {
            const auto& other = static_cast<const DKey&>(**next);
            if (IsGrouped(other) && other.m_eventValue.GetText() == key.m_eventValue.GetText())
                ++count;
        }
        if (count <= kMostGroupedKeys)
            continue;
        reported.push_back(key.m_eventValue.GetText());
        if (!fail(kErrTooManyGroupedKeys))
            return false;
    }
    return result;
}

bool DKeyContainer::PurgeUnsupported(bool apply)
{
    TKeyRules* adapter = DKey::GetKeyAdapter();
    // The pointers are copied first because the loop below deletes from the container and must not
    // walk its child list meanwhile.
    std::vector<DKey*> keys;
    for (const auto& child : Children())
        keys.push_back(static_cast<DKey*>(child.get()));
    bool changed = false;
    for (DKey* key : keys) {
        bool unsupported = !key->IsSupportedByTerminal() || key->IsBlank();
        if (adapter && !unsupported) {
            // A block jump stays while the model has block jumps, whatever its target.
            DDataField* failing = nullptr;
            unsupported = adapter->ValidateKey(*key, failing) != ::kValid
                          && !(key->m_type.GetValue() == kKeyFunctionBlockJump
                               && adapter->ValidateType(kKeyFunctionBlockJump) == ::kValid);
        }
        if (!unsupported) {
            // The call stands before the || so that it runs for each kept key, even when an
            // earlier one has already set changed. A trial run stops at the first change, as the
            // answer is then known.
            changed = key->PurgeUnsupported(apply) || changed;
            if (changed && !apply)
                return true;
            continue;
        }
        if (!apply)
            return true;
        changed = true;
        // The position is looked up only now, since earlier deletions may have shifted the keys
        // that follow.
        Position position = Find(key);
        DeleteAt(position);
    }
    return changed;
}

bool DKeyContainer::WriteToTerminal(TransferMessage& message)
{
    const Terminal* terminal = GetCurrentTerminal();
    if (!terminal)
        return false;
    if (const TFKey* group = terminal->GetFunctionKeys(); group && group->GetCount() > 0) {
        message.SetState(kStateFunctionKeys);
        message.BeginMessage(kCodeFunctionKey);
        for (int n = group->GetFirst(); n <= group->GetLast(); ++n)
            if (!WriteKey(*this, std::uint32_t(n), message))
                return false;
        if (!message.SendAndConfirm(GetSize(), false))
            return false;
    }
    // The state moves on before the group is examined, so the caller finds it set even when there
    // are no extended keys to send.
    message.SetState(kStateExtendedFunctionKeys);
    const TFKey* group = terminal->GetExtendedKeys();
    if (!group || group->GetCount() <= 0)
        return true;
    const bool anyDefined = std::ranges::any_of(Children(), [group](const auto& child) {
        const auto& key = static_cast<const DKey&>(*child);
        // The unsigned key number is widened to a signed 64-bit value, so comparing it with the
        // group's int limits cannot turn a negative limit into a huge one.
        const auto number = std::int64_t(key.GetNumber());
        return !key.IsBlank() && number >= group->GetFirst() && number <= group->GetLast();
    });
    // Nothing to send: the download goes on by the message's state.
    if (!anyDefined)
        return false;
    message.BeginMessage(kCodeExtendedKey);
    int inFrame = 0;
    for (int n = group->GetFirst(); n <= group->GetLast(); ++n) {
        if (!WriteKey(*this, std::uint32_t(n), message))
            return false;
        // A frame goes out when it is full or the last key is in it. Twenty keys make frames of 16
        // and 4; 32 keys make two frames of 16 with no empty one after them, since the last key
        // also fills its frame.
        if ((++inFrame == kKeysPerEKFrame || n == group->GetLast()) && !message.SendAndConfirm(0, true))
            return false;
        inFrame %= kKeysPerEKFrame;
    }
    return true;
}

bool DKeyContainer::SendKeyboardKeys(TransferMessage& message)
{
    const Terminal* terminal = GetCurrentTerminal();
    if (!terminal || !terminal->HasAdapterKind(AdapterKind::Jkey))
        return false;
    // No message is begun here, so the caller must have begun one before these keys are written.
    for (int n = DJkey::kFirstKey; n <= DJkey::GetLastKey(); ++n)
        if (!WriteKey(*this, std::uint32_t(n), message))
            return false;
    return message.SendAndConfirm(0, true);
}

bool DKeyContainer::ReadFromTerminal(TransferMessage& message)
{
    const Terminal* terminal = GetCurrentTerminal();
    const std::int32_t code = message.GetReceivedCode();
    if ((code == kCodeKeyboard && IsKeyboardOwned()) || code == kCodeFunctionKey) {
        message.SetState(kStateFunctionKeys);
    } else if (const TFKey* group = terminal ? terminal->GetExtendedKeys() : nullptr;
               code == kCodeExtendedKey && group && group->GetCount() > 0) {
        message.SetState(kStateExtendedFunctionKeys);
    } else {
        // A record of another kind is not an error: it is left unread and the container stays as
        // it is.
        return true;
    }
    auto* adapter = dynamic_cast<ObjectAdapter*>(DKey::GetKeyAdapter());
    while (adapter) {
        // A new key for each round keeps values of the previous one from leaking into the next.
        // Blank keys are skipped below, so the fillers that WriteKey sends for gaps do not come
        // back as definitions.
        DKey key;
        if (!adapter->ReadObject(message, key))
            break;
        if (key.IsBlank())
            continue;
        if (!SetKey(key.GetNumber(), key)) {
            message.SetState(kStateMemoryAllocFailed);
            return false;
        }
    }
    return true;
}

std::string DKeyContainer::GetTypeDisplayName() const
{
    const std::string name = DBase::GetTypeDisplayName();
    const DBase* owner = GetParent();
    if (!owner || owner->GetType() == kTypeProject)
        return name;
    return LoadResString(kIdsLocal) + " " + name + ", " + owner->GetTypeDisplayName();
}

bool DKeyContainer::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    if (GetCount() == 0)
        return true;
    PrintTabStops stops{9, 7};
    ScopedTabStops installed(context, stops);
    // A block's keys print as plain lines, without the heading and column titles that the
    // project's and a keyboard's keys get.
    if (IsBlockOwned())
        return DContainer::PrintBody(context, pageData, selection);
    const std::string heading = LoadResString(kIdsFunctionKeysHeading);
    const bool keyboard = IsKeyboardOwned();
    std::string columns(1, '\t');
    columns.append(LoadResString(kIdsKeyColumn)).append("\t").append(LoadResString(kIdsTypeColumn));
    columns.append("\t  ").append(LoadResString(kIdsUseColumn));
    // The && chain prints from top to bottom and stops at the first step that fails. A keyboard's
    // list has no double rule and shows its heading as a label line.
    return (keyboard || context.PrintDoubleRule())
           && (keyboard ? context.PrintLabelValueLine(heading, {}) : context.PrintHeading(heading))
           && context.PrintRule(false) && context.PrintColumnHeadings(columns) && context.PrintRule(false)
           && DContainer::PrintBody(context, pageData, selection);
}

bool DKeyContainer::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return !IsBlockOwned() && selection.compact == 0;
}

bool DKeyContainer::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DKeyContainer::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    // A block's keys are always selected; the functionKeys option governs only the other
    // containers.
    return IsBlockOwned() || selection.functionKeys != 0;
}
