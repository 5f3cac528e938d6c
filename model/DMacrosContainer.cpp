/*
 * Looks up, sorts, transfers and prints the project's macros. Lookups walk the list from the
 * front, because its order is the user's and not by number or name. Transfers go through the
 * current terminal's adapter for single macros: writing sends one confirmed message per macro,
 * while reading takes one macro from the received message and appends a copy. The print methods
 * answer from the selection's flags and leave the macros themselves to DContainer.
 */
#include "model/DMacrosContainer.h"

#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "model/ItemRecord.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

const RuntimeClass DMacrosContainer::kRuntimeClass = {"DMacrosContainer", 0, &DContainer::kRuntimeClass,
                                                      &DMacrosContainer::Create};

namespace {

constexpr unsigned kIdsMacrosHeading = 21158;

// Null both when no terminal is current and when the terminal has no macro adapter; both transfer
// directions then fail. The lookup uses the type of the child, not that of this container.
ObjectAdapter* MacroAdapter()
{
    Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->FindAdapter(kTypeMacroEventContainer) : nullptr;
}

} // namespace

DMacroEventContainer* DMacrosContainer::FindByNumber(std::uint32_t number) const
{
    // The walk cannot stop early at a greater number as DNumberedContainer does, since the macros
    // need not be in number order. With duplicates the first one wins.
    for (const auto& child : Children())
        if (auto* macro = static_cast<DMacroEventContainer*>(child.get()); macro->m_no.GetValue() == number)
            return macro;
    return nullptr;
}

DMacroEventContainer* DMacrosContainer::FindByName(std::string_view name) const
{
    for (const auto& child : Children())
        if (auto* macro = static_cast<DMacroEventContainer*>(child.get()); macro->m_name.GetString() == name)
            return macro;
    return nullptr;
}

std::string DMacrosContainer::GetMacroName(std::uint32_t number) const
{
    const DMacroEventContainer* macro = FindByNumber(number);
    // An empty answer can mean an unknown number or a macro whose name is empty; use FindByNumber
    // to tell them apart.
    return macro ? macro->m_name.GetString() : std::string();
}

std::uint32_t DMacrosContainer::GetMacroNumber(std::string_view name) const
{
    const DMacroEventContainer* macro = FindByName(name);
    return macro ? macro->m_no.GetValue() : 0xFFFFFFFF;
}

void DMacrosContainer::SortByName()
{
    Sort([](const DBase& a, const DBase& b) {
        // Both names are capitalized for each comparison, so "abc" and "ABC" compare as equal
        // here, although FindByName tells them apart.
        const std::string left = OemToUpper(static_cast<const DMacroEventContainer&>(a).m_name.GetString());
        const std::string right = OemToUpper(static_cast<const DMacroEventContainer&>(b).m_name.GetString());
        return left.compare(right);
    });
}

bool DMacrosContainer::WriteToTerminal(TransferMessage& message)
{
    message.SetState(kStateMacro);
    ObjectAdapter* adapter = MacroAdapter();
    if (!adapter)
        return false;
    // The first failure ends the loop, and macros confirmed before it are not taken back. An empty
    // list sends nothing and succeeds.
    for (const auto& child : Children()) {
        message.BeginMessage(kCodeMacro);
        if (!adapter->WriteObject(message, *child))
            return FailRecordTooLarge(message, "MC") != 0;
        if (!message.SendAndConfirm(0, false))
            return false;
    }
    return true;
}

bool DMacrosContainer::ReadFromTerminal(TransferMessage& message)
{
    message.SetState(kStateMacro);
    ObjectAdapter* adapter = MacroAdapter();
    // A local object receives the record, so a failed read leaves the list unchanged.
    DMacroEventContainer macro;
    if (!adapter || !adapter->ReadObject(message, macro))
        return false;
    // A record without a name is dropped but still counts as success. Otherwise the result is
    // whether the append gave a macro back.
    return macro.m_name.GetString().empty() || AppendMacroCopy(macro);
}

bool DMacrosContainer::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    // Leaves out the rule and the heading too, so a project without macros has no empty section in
    // the listing.
    if (GetCount() == 0)
        return true;
    return context.PrintDoubleRule() && context.PrintHeading(LoadResString(kIdsMacrosHeading))
           && DContainer::PrintBody(context, pageData, selection);
}

bool DMacrosContainer::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    // A compact listing lets the macros follow on the current page.
    return selection.compact == 0;
}

bool DMacrosContainer::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DMacrosContainer::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.macros != 0;
}
