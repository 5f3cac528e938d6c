#pragma once

#include "core/ControllerAddressing.h"
#include "drivers/DriverAppFlags.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// One loaded controller driver library: its entry points and the driver handle of ld_Init.
// Loading binds the exports in their fixed order; the object is not ok when the library did not
// load, lacks a required export or refused to initialise. Every operation of a driver that is not
// ok, or that lacks the export, answers failure (0, false or empty) without calling anything.
//
// Addresses and names may carry a station prefix ("3>D100"); operations remove it before the
// driver sees the text and put it back on the texts they return where noted.
class DriverModule;

// The driver id of a library path: its file name without folder and extension.
std::string DriverIdOfPath(const std::string& path);

class DriverDll final : public ControllerAddressing
{
public:
    struct DatatypeInfo
    {
        std::uint16_t kind = 0;  // 3: characters
        std::uint32_t bits = 0;
        double rawMin = 0, rawMax = 0, low = 0, high = 0, gain = 0, offset = 0;
        std::uint16_t positions = 0;
        std::uint16_t decimals = 0;
    };

    struct SerialDefaults
    {
        std::uint16_t interfaceCode = 0;  // 1 RS-232, 2 RS-422, 11 Ethernet
        std::uint32_t baudrate = 0;
        std::uint16_t dataBits = 0;
        std::uint16_t stopBits = 0;
        char parity = 'N';  // 'E' even, 'O' odd, anything else none
    };

    // Loads and binds the library at path (a full path or a bare file name).
    explicit DriverDll(const std::string& path);
    ~DriverDll() override;
    DriverDll(const DriverDll&) = delete;
    DriverDll& operator=(const DriverDll&) = delete;

    bool IsOk() const { return m_ok; }
    // The driver id: the file name without folder and extension, such as "ACPU32".
    std::string GetName() const;
    const std::string& GetPath() const { return m_path; }
    // Whether binding found the export (false also for exports it did not look up).
    bool HasEntryPoint(std::string_view exportName) const;

    // Initialisation and identity.
    void SetAppFlags(std::uint32_t flags);
    std::uint32_t GetAppFlags();
    std::string GetLastErrorText() override;
    bool GetBrandName(std::string& name);
    bool GetInterfaceVersions(std::uint16_t& v1, std::uint16_t& v2, std::uint16_t& v3, std::uint16_t& v4);
    bool GetDriverInfo(std::string& text, std::uint32_t& version, std::uint32_t& code);
    std::uint16_t ShowHelp(std::uint16_t command, std::uint16_t context);

    // Protocols and PLC models.
    std::uint16_t GetNoOfProtocols();
    bool GetProtocol(std::uint16_t index, std::string& display, std::string& name);
    bool FindProtocol(const std::string& name, std::uint16_t& index);
    std::uint16_t GetNoOfPLCModels(std::uint16_t protocol);
    bool GetPLCModel(std::uint16_t protocol, std::uint16_t model, std::string& display, std::string& name);
    bool FindPLCModel(std::uint16_t protocol, const std::string& name, std::uint16_t& index);
    bool SelectPLCModel(const std::string& protocol, const std::string& model);
    bool GetSelectedPLCModel(std::string& protocol, std::string& model);
    std::uint16_t IsFunctionSupported(std::uint16_t function);
    std::uint16_t IsFunctionValidOnPort(std::uint16_t function, std::uint16_t port);  // 1 when missing
    bool CanRunWithResources(std::uint16_t count, const std::uint16_t* codes);  // the port resource codes
    void BWC_TerminalSupportsPreset(std::uint16_t preset);
    int GetDriverSupportsTerminal(const std::string& terminal);  // 1, 0, or -4 when missing

    // The driver's program for the terminal: ask the size, then read into a buffer of that size.
    std::uint32_t GetDriverBinarySize();
    bool GetDriverBinary(std::uint8_t* buffer, std::uint32_t offset, std::uint32_t size);
    std::uint32_t GetDriverBinarySizeForTerminal(const std::string& terminal);
    bool GetDriverBinaryForTerminal(const std::string& terminal, std::uint8_t* buffer, std::uint32_t offset,
                                    std::uint32_t size);

    // Address validation and conversion.
    std::uint16_t ValidateIO(const std::string& address) override;  // 1 for an empty address
    bool IOToConvNotation(const std::string& address, std::string& result) override;  // prefix kept
    bool IOFromConvNotation(const std::string& conventional, std::string& result) override;  // prefix kept
    bool SplitIO(const std::string& address, std::string& base, std::uint32_t& dataType,
                 std::uint16_t& number) override;  // prefix kept
    bool BuildIO(const std::string& base, std::uint32_t dataType, std::uint16_t number,
                 std::string& result) override;  // prefix kept
    std::uint16_t AddressBase(const std::string& address) override;
    std::uint16_t MaxLenAddress();
    bool IsDigital(const std::string& address) override;
    bool IsAnalog(const std::string& address) override;

    // Address arithmetic and order.
    bool AddIO(const std::string& address, std::int32_t offset, std::string& result) override;  // prefix kept
    // The distance from address2 up to address1; 0xFFFFFFFF when there is none in this order.
    bool SubtractIO(const std::string& address1, const std::string& address2, std::uint32_t& distance) override;
    // result < 0, 0, > 0; addresses of different stations are ordered by station number.
    bool CmpIO(const std::string& address1, const std::string& address2, std::int16_t& result) override;

    // Data types.
    std::uint16_t IsDatatypeSupported(const std::string& address, std::uint32_t dataType) override;
    bool GetDatatypeString(std::uint32_t dataType, std::string& name, std::string& display, std::uint16_t& order) override;
    bool GetDefaultDatatype(const std::string& address, std::uint32_t& dataType);
    bool GetDatatypeInfo(std::uint32_t dataType, DatatypeInfo& info);

    // Symbolic names kept by the driver; one walk at a time per driver.
    bool ION_IsIONamingEnabled();
    bool ION_NameToIO(const std::string& name, std::string& address);      // prefix kept
    bool ION_IOToName(const std::string& address, std::string& name);      // prefix kept
    bool ION_IOToComment(const std::string& address, std::string& comment);
    bool ION_IOFindGE(const std::string& address, std::string& foundAddress, std::string& foundName);
    bool ION_IOFindFirst(std::string& address, std::string& name);
    bool ION_IOFindNext(std::string& address, std::string& name);
    bool ION_IOFindPrev(std::string& address, std::string& name);
    bool ION_IOFindLast(std::string& address, std::string& name);
    bool ION_IOFindCurr(std::string& address, std::string& name);
    bool ION_NameFindGE(const std::string& name, std::string& foundAddress, std::string& foundName);
    bool ION_NameFindFirst(std::string& address, std::string& name);
    bool ION_NameFindNext(std::string& address, std::string& name);
    bool ION_NameFindPrev(std::string& address, std::string& name);
    bool ION_NameFindLast(std::string& address, std::string& name);
    bool ION_NameFindCurr(std::string& address, std::string& name);
    bool BWC_GetOrlanIONaming(std::string& text);
    bool BWC_SetOrlanIONaming(const std::string& text);
    bool SupportsOrlanIONaming();
    bool SupportsTewIONaming();

    // Whole-project address check.
    bool NeedsCompoundValidate();
    void CompoundClear();
    void CompoundAddIO(const std::string& address, void* entry, void* object);
    bool CompoundValidate();  // true: no errors
    std::uint16_t GetNCompoundValidateErrors();
    bool GetCompoundValidationError(std::uint16_t index, std::uint16_t& code, std::string& message,
                                    std::string& address, void*& entry, void*& object);

    // Configuration.
    bool Configure();  // the driver's own dialog; true when the user accepted it
    void SetDefaultConfiguration();
    std::uint16_t GetNoOfConfigurationStrings();
    bool GetConfigurationString(std::uint16_t index, std::string& name, std::string& value);
    void StartConfigurationStrings();
    void SetConfigurationString(const std::string& name, const std::string& value);
    void EndConfigurationStrings();
    bool GetConfigurationTransactionString(std::string& text);
    bool SetConfigurationTransactionString(const std::string& text);

    // Serial defaults and values exchanged with the project.
    bool GetDefaultSerialCommPar(SerialDefaults& defaults);
    bool BWC_GetPLCPortParameters(std::uint32_t& station, std::uint32_t& thisNode);
    bool BWC_SetPLCPortParameters(std::uint32_t station, std::uint32_t thisNode);

private:
    using EntryPoint = void (*)();

    template <typename F>
    F Entry(int index) const;
    void Bind();
    bool Walk(int exportIndex, std::string& address, std::string& name);

    std::unique_ptr<DriverModule> m_module;  // freed after ld_Exit
    std::string m_path;
    bool m_ok = false;
    std::uint32_t m_handle = 0;
    static constexpr int kExportCount = 94;
    EntryPoint m_entries[kExportCount] = {};  // in binding order; null when missing
};

// A driver version as displayed: "%u.%02u", then ".%u" when the revision is not 0.
std::string FormatDriverVersion(std::uint32_t version);
