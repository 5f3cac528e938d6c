#pragma once

#include "core/ObjectTypeIds.h"
#include "model/setup/DSetupObject.h"
#include "model/setup/SetupFields.h"

// The registers and bits through which controller and terminal exchange state: the block shown,
// a block to show, the buzzer, the backlight, the cursor, recipes, the printer and the library
// index, and a command text.
class DSetupSystemSignals final : public DSetupLeaf<DSetupSystemSignals>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupSystemSignals;
    static const RuntimeClass kRuntimeClass;

    using SignalField = SetupIOField<kType>;
    // The command text; at most as long as the display is wide.
    class CommandField : public SetupTextField<kType>
    {
    public:
        CommandField() : SetupTextField("Commands") {}
        std::size_t GetMaxLength() const override;
    };

    DSetupSystemSignals();

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    SignalField m_ioDisplay{"IODisplay"};
    SignalField m_ioNewDisplay{"IONewDisplay"};
    SignalField m_ioPrinter{"IOPrinter"};
    SignalField m_ioBeep{"IOBeep"};
    SignalField m_ioVFLum{"IOVFLum"};
    SignalField m_ioNoProtCtrl{"IONoProtCtrl"};  // neither compared nor reset on a model change
    SignalField m_ioReverse{"IOReverse"};
    SignalField m_ioBacklight{"IOBacklight"};
    SignalField m_ioCursorCtrl{"IOCursorCtrl"};
    SignalField m_ioRecipeCtrl{"IORecipeCtrl"};
    SignalField m_ioCurrentRecipe{"IOCurrentRecipe"};
    SignalField m_ioLibraryIndex{"IOLibraryIndex"};
    CommandField m_commands;
    SignalField m_ioCursorMove{"IOCursorMove"};
    SignalField m_ioCurrentRecipeDirectory{"IOCurrentRecipeDiretory"};
    SignalField m_ioPrinterStatus{"IOPrinterStatus"};
    SignalField m_ioDimBackLight{"IODimBackLight"};
};
