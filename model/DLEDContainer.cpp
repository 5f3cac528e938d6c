/*
 * Holds the LED definitions of a terminal or an expansion keyboard, and purges, transfers and
 * prints them. The parent's type tells the two owners apart, which changes the purge rule and the
 * look of the listing. Both senders count through LED numbers instead of stored children and leave
 * it to WriteLED to fill the gaps with blank LEDs. WriteToTerminal begins its own message, while
 * SendKeyboardLEDs adds to the one already begun.
 */
#include "model/DLEDContainer.h"

#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "model/DJkey.h"
#include "model/TKeyRules.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <vector>

const RuntimeClass DLEDContainer::kRuntimeClass = {"DLEDContainer", 0, &DContainer::kRuntimeClass,
                                                   &DLEDContainer::Create};

namespace {

constexpr unsigned kIdsLEDsHeading = 28004;
constexpr unsigned kIdsLEDColumn = 28005;
constexpr unsigned kIdsSignalColumn = 28006;
constexpr unsigned kIdsNameColumn = 28007;

} // namespace

bool DLEDContainer::IsKeyboardOwned() const
{
    return GetParent() && GetParent()->GetType() == kTypeJkey;
}

bool DLEDContainer::PurgeUnsupported(bool apply)
{
    bool changed = DContainer::PurgeUnsupported(apply);
    // With apply false the method just answers whether something would go, so the first hit
    // settles it; with apply true it carries on and deletes.
    if (changed && !apply)
        return true;
    // A keyboard's LEDs are judged by the adapter they are kept under; the terminal's by its own,
    // and they all go on a model without LEDs.
    const bool keyboard = IsKeyboardOwned();
    const bool modelLacksLEDs = !keyboard && !CurrentModelHasKind(kTypeLED);
    TLEDRules* adapter =
        keyboard ? DLED::GetLEDAdapter() : dynamic_cast<TLEDRules*>(GetCurrentAdapter(AdapterKind::LED));
    // The pointers are gathered first because DeleteAt changes the very list that Children()
    // walks.
    std::vector<DLED*> leds;
    for (const auto& child : Children())
        leds.push_back(static_cast<DLED*>(child.get()));
    for (DLED* led : leds) {
        // An LED stays if its model has LEDs and the adapter accepts the number. A missing adapter
        // removes nothing by itself: on a keyboard without one, modelLacksLEDs is false and each
        // LED is kept.
        if (!modelLacksLEDs && (!adapter || adapter->ValidateNumber(led->GetNumber()) == ::kValid))
            continue;
        if (!apply)
            return true;
        changed = true;
        Position position = Find(led);
        DeleteAt(position);
    }
    return changed;
}

bool DLEDContainer::WriteLED(std::uint32_t number, TransferMessage& message)
{
    if (DLED* led = FindLED(number))
        return led->WriteToTerminal(message);
    DLED blank;
    // Must follow construction, since the constructor's defaults set the number to 0. If LED 3 is
    // undefined, a record with number 3 and no address goes out in its place.
    blank.SetNumber(number);
    return blank.WriteToTerminal(message);
}

bool DLEDContainer::WriteToTerminal(TransferMessage& message)
{
    const Terminal* terminal = GetCurrentTerminal();
    const TLed* leds = terminal ? terminal->GetLeds() : nullptr;
    // A model without LEDs counts as success, and no message is begun.
    if (!leds)
        return true;
    message.SetState(kStateLeds);
    message.BeginMessage(kCodeLed);
    // LED numbers start at 1 and include the count: a count of 8 writes 1 to 8.
    for (int n = 1; n <= leds->GetCount(); ++n)
        if (!WriteLED(std::uint32_t(n), message))
            return false;
    return message.SendAndConfirm(GetSize(), false);
}

bool DLEDContainer::SendKeyboardLEDs(TransferMessage& message)
{
    const Terminal* terminal = GetCurrentTerminal();
    // Unlike WriteToTerminal, this fails when the terminal has no keyboard adapter.
    if (!terminal || !terminal->HasAdapterKind(AdapterKind::Jkey))
        return false;
    for (int n = 1; n <= DJkey::kLEDCount; ++n)
        if (!WriteLED(std::uint32_t(n), message))
            return false;
    return message.SendAndConfirm(0, true);
}

bool DLEDContainer::ReadFromTerminal(TransferMessage& message)
{
    message.SetState(kStateLeds);
    auto* adapter = dynamic_cast<ObjectAdapter*>(DLED::GetLEDAdapter());
    while (adapter) {
        // A new LED for each pass keeps the values of one entry from carrying over into the next.
        DLED led;
        // A refused read is the normal end of the loop, not an error, so the method still returns
        // true.
        if (!adapter->ReadObject(message, led))
            break;
        // The sender fills undefined numbers with blank entries; storing those here would turn
        // them into definitions.
        if (led.IsEmpty())
            continue;
        // AddLED comes first so that SetLED has an entry to copy into. On failure the LEDs stored
        // earlier in the loop stay in the container.
        if (!AddLED(led.GetNumber()) || !SetLED(led.GetNumber(), led)) {
            message.SetState(kStateMemoryAllocFailed);
            return false;
        }
    }
    return true;
}

bool DLEDContainer::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    if (GetCount() == 0)
        return true;
    PrintTabStops stops{6, 3, 12, 20, 20};
    ScopedTabStops installed(context, stops);
    const std::string heading = LoadResString(kIdsLEDsHeading);
    const bool keyboard = IsKeyboardOwned();
    // The two leading tabs match those that DLED::PrintBody puts before its number, so headings
    // and rows share the same stops.
    std::string columns(2, '\t');
    columns.append(LoadResString(kIdsLEDColumn)).append("\t").append(LoadResString(kIdsSignalColumn));
    columns.append("\t\t").append(LoadResString(kIdsNameColumn));
    // The chain stops at the first part that fails, and the LEDs come last. A keyboard's list gets
    // a plain label line without the double rule.
    return (keyboard || context.PrintDoubleRule())
           && (keyboard ? context.PrintLabelValueLine(heading, {}) : context.PrintHeading(heading))
           && context.PrintRule(false) && context.PrintColumnHeadings(columns) && context.PrintRule(false)
           && DContainer::PrintBody(context, pageData, selection);
}

bool DLEDContainer::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DLEDContainer::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DLEDContainer::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.leds != 0;
}
