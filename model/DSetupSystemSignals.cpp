#include "model/DSetupSystemSignals.h"

#include "core/ObjectAdapter.h"
#include "model/TSetupRules.h"
#include "terminals/CurrentTerminal.h"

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
    ref.inComparison = ref.field != &o.m_ioNoProtCtrl;
    return true;
}

std::size_t DSetupSystemSignals::CommandField::GetMaxLength() const
{
    auto* adapter = dynamic_cast<TSystemSignalsRules*>(FindCurrentAdapter(kType));
    return adapter ? adapter->GetCommandsMaxLength() : 0;
}
