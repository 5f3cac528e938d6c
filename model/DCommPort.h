#pragma once

#include "core/DEnumerated.h"
#include "core/ObjectTypeIds.h"
#include "model/DSetupObject.h"
#include "model/SetupFields.h"

// The serial parameters a controller's driver proposes (interface code 1 RS-232, 2 RS-422, 9 and 10
// the fieldbus cards, 11 Ethernet; parity letter "E" even, "O" odd, anything else none).
struct ControllerSerialDefaults
{
    std::uint16_t interfaceCode = 0;
    std::uint32_t baudrate = 9600;
    std::uint16_t dataBits = 8;
    std::uint16_t stopBits = 1;
    char parity = 'N';
};
// The proposal of controller 1's or 2's driver; false (and the fallbacks) without a driver.
bool GetControllerSerialDefaults(int controller, ControllerSerialDefaults& defaults);

// What every serial port of the terminal has: the physical port and the line settings. Its fields
// always ask the controller-port adapter, whichever kind of port they belong to.
class DCommPort : public DSetupObject
{
public:
    static const RuntimeClass kRuntimeClass;
    static const EnumEntry kPorts[3];

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    FieldEnumerator GetFieldEnumerator(int level) const override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    // Port 1, 9600 baud, no parity, 1 stop bit, 8 data bits, then the adapter's defaults.
    void Initialize() override;
    // The five line fields, copied from another serial port.
    void CopyLineFrom(const DCommPort& other);

    // The rates a dialog offers: the standard rates, a rate the adapter refuses as an empty text.
    class BaudrateField : public SetupNumberField<DFBaudrate, kTypePLCPort>
    {
    public:
        using SetupNumberField::SetupNumberField;
        std::optional<std::string> GetChoiceText(int index) const override;
        int GetChoiceCount() const override;
    };

    SetupChoiceField<kTypePLCPort> m_port{"Port", kPorts, 1};
    BaudrateField m_baudrate{"Baudrate", 0, 0xFFFFFFFF, 9600};
    SetupUsedField<DFParity, kTypePLCPort> m_parity;
    DUnsigned m_stopBits{"StopBits", 0, 65535, 1};
    SetupNumberField<DUnsigned, kTypePLCPort> m_dataBits{"DataBits", 0, 65535, 8};

protected:
    DCommPort() = default;
};

// The port that talks with the controller.
class DPLCPort final : public DSetupLeaf<DPLCPort, DCommPort>
{
public:
    static constexpr std::uint32_t kType = kTypePLCPort;
    static const RuntimeClass kRuntimeClass;

    DPLCPort() { ApplyModelDefaults(); }
    static bool EnumFields(DBase& object, int index, FieldRef& ref);
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    // The defaults that belong to the "UseAJ71" choice, which is kept.
    void SetDefaultsKeepingModule();

    SetupUsedField<DBoolean, kType> m_useAJ71{"UseAJ71"};
    SetupNumberField<DFStation, kType> m_station{"Station"};
    SetupNumberField<DFStation, kType> m_thisNode{"ThisNode"};
};

// The port of the printer, transparent mode and the no-protocol mode.
class DPTNPort final : public DSetupLeaf<DPTNPort, DCommPort>
{
public:
    static constexpr std::uint32_t kType = kTypePTNPort;
    static const RuntimeClass kRuntimeClass;

    DPTNPort() { ApplyModelDefaults(); }
    static bool EnumFields(DBase& object, int index, FieldRef& ref);
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    SetupNumberField<DFStation, kType> m_station{"Station"};
};

// The port of the serial station network.
class DNetPort final : public DSetupLeaf<DNetPort, DCommPort>
{
public:
    static constexpr std::uint32_t kType = kTypeNetPort;
    static const RuntimeClass kRuntimeClass;
    static const EnumEntry kStations[9];

    DNetPort() { ApplyModelDefaults(); }
    static bool EnumFields(DBase& object, int index, FieldRef& ref);
    // Only on the earlier model generations that have a network port adapter.
    bool IsSupportedByTerminal() const override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    KeywordTextField<SetupChoiceField<kType>> m_station{"Station", kStations, 1};
};
