#pragma once

#include "core/DBase.h"
#include "core/DEnumerated.h"
#include "model/SetupFields.h"

#include <cstdint>
#include <string>

// The PC side of a transfer: COM port, line settings, retries and reply time-out, and which kind of
// link a transfer uses. The application settings hold one; the values that the terminal can talk
// with are the current model's transfer-port adapter's answer. Not a setup object of a project.
class DOstPort final : public DBase
{
public:
    // The adapters of the transfer port are served for this type id; the object itself has none.
    static constexpr std::uint32_t kAdapterType = 97;
    static const RuntimeClass kRuntimeClass;

    enum Protocol : int { kProtocolSerial = 0, kProtocolTcpIp = 1, kProtocolModem = 2 };

    // "COM1" ... "COM9"; offered while the model's adapter accepts the port.
    class OstPortField : public DEnumerated
    {
    public:
        OstPortField();
        bool IsChoiceAvailable(std::uint32_t n) const override;

    protected:
        // A port is shown by its keyword in every language.
        std::string EntryText(const EnumEntry& entry) const override { return entry.keyword; }
    };

    class BaudrateField : public DFBaudrate
    {
    public:
        BaudrateField() : DFBaudrate("Baudrate") {}
        // Every rate passes without a model.
        bool IsInRange(std::uint32_t n) const override;
        std::optional<std::string> GetChoiceText(int index) const override;
        int GetChoiceCount() const override;
        // Keeps an accepted rate (0); otherwise takes the first accepted of 57600, 38400 and
        // 19200, or 9600 unasked, and answers 1.
        int ChooseAllowedBaudrate();
    };

    // A number that only the model's adapter judges; nothing passes without one.
    class AdapterNumberField : public DUnsigned
    {
    public:
        AdapterNumberField(const char* keyName, std::uint32_t value) : DUnsigned(keyName, 0, 65535, value) {}
        bool IsInRange(std::uint32_t n) const override;
    };
    using DatabitField = AdapterNumberField;
    using RetryField = AdapterNumberField;
    using TimeoutField = AdapterNumberField;

    DOstPort();

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    void Initialize() override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DOstPort>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override;

    int GetProtocol() const { return m_protocol; }
    void SetProtocol(int protocol) { m_protocol = protocol; }
    // "Protocol_TCPIP" and "Protocol_Modem" (exactly); any other name is the serial protocol.
    void SetProtocolByName(std::string_view name);
    std::string GetProtocolName() const;

    // The profile section "Transfer communication": each value is read with the current one as
    // its default, and written back on exit.
    void ReadFromProfile();
    void WriteToProfile() const;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    OstPortField m_port;
    BaudrateField m_baudrate;
    DFParity m_parity;
    DUnsigned m_stopBits{"StopBits", 0, 65535, 1};
    DatabitField m_dataBits{"DataBits", 8};
    RetryField m_retries{"Retries", 3};
    TimeoutField m_timeout{"Timeout", 10000};

private:
    void ApplyDefaults();

    int m_protocol = kProtocolSerial;  // kept by the application, not with the fields
};

// "Speed set manually" of the communication parameters, for this run of the program only: a serial
// transfer then uses the chosen line settings from the start instead of starting at the terminal's
// own rate and switching to the chosen one.
bool IsSpeedSetManually();
void SetSpeedSetManually(bool manual);
