/*
 * Applies a variant's two rows of letters to the system signals. SignalIndex turns a field's key
 * into a column, which IsFieldUsed looks up in the offered row and ValidateField in the checks
 * row. Both rows are indexed without a bounds check, so each needs a letter for every entry of
 * kSignalKeys, in the same order.
 */
#include "adapters/setup/TOSetupSystemSignals.h"

#include "adapters/setup/SetupAdapterSupport.h"
#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DSetupSystemSignals.h"
#include "terminals/Terminal.h"

#include <algorithm>

int TOSetupSystemSignals::SignalIndex(std::string_view key)
{
    const auto* found = std::find(std::begin(kSignalKeys), std::end(kSignalKeys), key);
    return found != std::end(kSignalKeys) ? int(found - std::begin(kSignalKeys)) : -1;
}

bool TOSetupSystemSignals::IsFieldUsed(const DDataField& field)
{
    const int index = SignalIndex(field.GetKeyName());
    if (index < 0)
        return true;
    const char offered = m_variant.offered[std::size_t(index)];
    // 'T' depends on the terminal at hand, so one variant can give different answers on different
    // terminals.
    return offered == '1' || (offered == 'T' && !GetTerminal().HasTouchKeys());
}

int TOSetupSystemSignals::ValidateField(DDataField& field)
{
    const int index = SignalIndex(field.GetKeyName());
    if (index < 0)
        return TOSetupObject::ValidateField(field);
    // 'W' and 'B' check the address even when the signal is not offered; 'L' asks IsFieldUsed
    // first.
    switch (m_variant.checks[std::size_t(index)]) {
    case 'W':
        return CheckWordIO(field);
    case 'B':
        return CheckBitIO(field);
    case 'L':
        return IsFieldUsed(field) ? CheckWordIO(field) : kValidNoMessage;
    case 'C':
        // A text exactly as long as the limit passes: with 40 columns, 40 characters are accepted
        // and 41 are not.
        return field.GetText().size() > GetCommandsMaxLength() ? kErrStringTooLong : kValid;
    default:
        return kValidNoMessage;
    }
}

void TOSetupSystemSignals::SetDefaults(DBase& object)
{
    // The printer status and the dimmed backlight keep what they hold.
    auto& signals = static_cast<DSetupSystemSignals&>(object);
    FieldRef ref;
    // Walks the fields by index until GetFieldRef reports no more, so a field added to EnumFields
    // is blanked too unless it is excluded here by address.
    for (int i = 0; DBase::GetFieldRef(signals, &DSetupSystemSignals::EnumFields, i, ref); ++i)
        if (ref.field != &signals.m_ioPrinterStatus && ref.field != &signals.m_ioDimBackLight)
            ref.field->SetText("");
}

int TOSetupSystemSignals::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& s = static_cast<DSetupSystemSignals&>(object);
    DDataField* const fields[] = {&s.m_ioDisplay, &s.m_ioNewDisplay, &s.m_ioPrinter, &s.m_ioBeep,
                                  &s.m_ioVFLum, &s.m_ioNoProtCtrl, &s.m_ioReverse, &s.m_ioBacklight,
                                  &s.m_ioLibraryIndex, &s.m_commands};
    // Signals that the model doesn't offer are skipped, so leftover text in them can't fail the
    // object.
    return ValidateInOrder(fields, failing, true);
}

std::size_t TOSetupSystemSignals::GetCommandsMaxLength() const
{
    // A negative column count would turn into a huge limit when cast to size_t, so it is raised to
    // 0 first.
    return std::size_t(std::max(0, DisplayTextColumns(GetTerminal())));
}
