/*
 * Hands out the fields of the signal setup object by index and prints its listing. The two work
 * from separate tables: EnumFields serves callers that walk the object field by field, while
 * PrintBody pairs labels with signals in printing order, so a signal added to one table does not
 * appear in the other. The length limit of the command text is asked of the current rules at each
 * call.
 */
#include "model/DSetupSystemSignals.h"

#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/StringTable.h"
#include "model/TSetupRules.h"
#include "terminals/CurrentTerminal.h"

#include <utility>

const RuntimeClass DSetupSystemSignals::kRuntimeClass = {"DSetupSystemSignals", 0, &DSetupObject::kRuntimeClass,
                                                         &DSetupSystemSignals::Create};

DSetupSystemSignals::DSetupSystemSignals()
{
    ApplyModelDefaults();
}

bool DSetupSystemSignals::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupSystemSignals&>(object);
    DDataField* const fields[] = {
        &o.m_ioDisplay, &o.m_ioNewDisplay, &o.m_ioPrinter, &o.m_ioBeep, &o.m_ioVFLum,
        &o.m_ioNoProtCtrl, &o.m_ioReverse, &o.m_ioBacklight, &o.m_ioCursorCtrl, &o.m_ioRecipeCtrl,
        &o.m_ioCurrentRecipe, &o.m_ioLibraryIndex, &o.m_commands, &o.m_ioCursorMove,
        &o.m_ioCurrentRecipeDirectory, &o.m_ioPrinterStatus, &o.m_ioDimBackLight,
    };
    if (!ref.Select(fields, index))
        return false;
    // Set on each successful selection, so a FieldRef used again carries no flag over from the
    // field before.
    ref.inComparison = ref.field != &o.m_ioNoProtCtrl;
    return true;
}

std::size_t DSetupSystemSignals::CommandField::GetMaxLength() const
{
    // The cast gives null when the adapter found is no TSystemSignalsRules, and the limit is then
    // 0.
    auto* adapter = dynamic_cast<TSystemSignalsRules*>(FindCurrentAdapter(kType));
    return adapter ? adapter->GetCommandsMaxLength() : 0;
}

bool DSetupSystemSignals::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    constexpr unsigned kTitle = 14940, kCommands = 14949;
    const std::pair<unsigned, DIOValue*> signals[] = {
        {14941, &m_ioDisplay},       {14942, &m_ioNewDisplay},  {14943, &m_ioPrinter},
        {14944, &m_ioBeep},          {14945, &m_ioVFLum},       {14948, &m_ioBacklight},
        {14947, &m_ioReverse},       {14950, &m_ioCursorCtrl},  {21086, &m_ioCursorMove},
        {21320, &m_ioPrinterStatus}, {982, &m_ioDimBackLight},  {14951, &m_ioRecipeCtrl},
        {14952, &m_ioCurrentRecipe}, {14953, &m_ioLibraryIndex},
    };
    bool result = PrintListingHeading(context, kTitle);
    // After a failed line the loop runs on, but the && keeps further lines from being printed.
    for (const auto& [label, signal] : signals)
        result = result && PrintListingLineId(context, label, *signal, {});
    // The command text is kept as typed in the setup dialog, in ANSI.
    return result && (!m_commands.IsAvailable() || context.PrintLabelText(LoadResString(kCommands), m_commands.GetText()));
}
