#pragma once

#include "core/ObjectTypeIds.h"
#include "model/DSetupObject.h"
#include "model/SetupFields.h"

// The registers and bits through which controller and terminal exchange state: the block shown,
// a block to show, the buzzer, the backlight, the cursor, recipes, the printer and the library
// index, and a command text.
class DSetupSystemSignals final : public DSetupLeaf<DSetupSystemSignals>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupSystemSignals;
    static const RuntimeClass kRuntimeClass;

    // Registers of data type 2 or 1024 only, and plain I/O.
    using SystemField = SetupIOField<kType, DIOValueSystem>;
    using SignalField = SetupIOField<kType>;
    class IODisplayField : public SetupIOField<kType, DFIODisplay>
    {
    public:
        bool IsDataTypeAllowed(std::uint32_t dataType) const override
        {
            return (dataType == 2 || dataType == 1024) && DFIODisplay::IsDataTypeAllowed(dataType);
        }
    };
    using IOPrinterField = SetupIOField<kType, DFIOPrinter>;
    // The command text; at most as long as the display is wide.
    class CommandField : public SetupTextField<kType>
    {
    public:
        CommandField() : SetupTextField("Commands") {}
        std::size_t GetMaxLength() const override;
    };

    DSetupSystemSignals();

    // The offered signals that hold an address, then the command text.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    IODisplayField m_ioDisplay;
    SystemField m_ioNewDisplay{"IONewDisplay"};
    IOPrinterField m_ioPrinter;
    SystemField m_ioBeep{"IOBeep"};
    SignalField m_ioVFLum{"IOVFLum"};
    SystemField m_ioNoProtCtrl{"IONoProtCtrl"};  // neither compared nor reset on a model change
    SignalField m_ioReverse{"IOReverse"};
    SignalField m_ioBacklight{"IOBacklight"};
    SystemField m_ioCursorCtrl{"IOCursorCtrl"};
    SystemField m_ioRecipeCtrl{"IORecipeCtrl"};
    SystemField m_ioCurrentRecipe{"IOCurrentRecipe"};
    SystemField m_ioLibraryIndex{"IOLibraryIndex"};
    CommandField m_commands;
    SystemField m_ioCursorMove{"IOCursorMove"};
    SignalField m_ioCurrentRecipeDirectory{"IOCurrentRecipeDiretory"};
    SystemField m_ioPrinterStatus{"IOPrinterStatus"};
    SystemField m_ioDimBackLight{"IODimBackLight"};
};
