#pragma once

#include "driverlibs/DriverTable.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace driverkit {

// One address of the driver's syntax, taken apart:
//   device number ['.' bit] ['I' index] [':' type]
// for example "X17", "D100.F", "D200I3:INT32". Device names and letters are not case-sensitive.
struct Address
{
    std::size_t device = 0;       // index into the table's devices
    std::uint32_t number = 0;
    int bit = -1;                 // bit of a register, -1 for none
    std::uint16_t index = 0;      // terminal index register, 0 for none
    std::uint32_t type = 0;       // 0: the device's default type
};

// Good addresses by their text, as a sort compares each with many others: the entries and their
// texts lie in one array each, found through a table of their positions probed from the text's
// hash on, so that neither a lookup nor a new entry costs an allocation of its own.
class ParsedAddresses
{
public:
    const Address* Find(std::string_view text) const;
    // text must not be there yet.
    void Add(std::string_view text, const Address& address);
    std::size_t Size() const { return m_entries.size(); }
    void Clear() { *this = ParsedAddresses(); }

private:
    struct Entry
    {
        std::uint32_t textStart;  // in m_texts
        std::uint32_t textSize;
        std::uint32_t hash;
        Address address;
    };
    void Place(std::uint32_t position);

    std::vector<Entry> m_entries;
    std::string m_texts;
    std::vector<std::uint32_t> m_slots;  // an entry's position plus one; 0 for a free slot
    int m_slotBits = 0;                  // the slots' count is 1 << m_slotBits
};

// One open instance of a table-driven driver: the selected protocol and model, the configuration,
// the name-list positions and the compound check. All address syntax comes from the table.
class TableDriver
{
public:
    explicit TableDriver(const DriverTable& table);

    const DriverTable& Table() const { return m_table; }

    // Errors of the last failing call.
    std::uint16_t LastError() const { return m_lastError; }
    const std::string& LastErrorText() const { return m_lastErrorText; }

    // Protocols and models.
    std::optional<std::uint16_t> FindProtocol(std::string_view name, bool byDisplay) const;
    std::optional<std::uint16_t> FindModel(std::uint16_t protocol, std::string_view name, bool byDisplay) const;
    bool Select(std::string_view protocol, std::string_view model);
    const ProtocolDef& SelectedProtocol() const { return m_table.protocols[m_protocol]; }
    const ModelDef& SelectedModel() const { return SelectedProtocol().models[m_model]; }
    bool IsFunctionSupported(std::uint16_t function) const;
    bool SupportsTerminal(std::string_view terminal) const;

    // Addresses on the selected model.
    std::optional<Address> Parse(std::string_view text);       // syntax and range; sets the error
    std::string Format(const Address& address) const;          // the canonical text
    std::uint32_t DefaultType(const Address& address) const;
    std::uint32_t EffectiveType(const Address& address) const;
    bool IsBitType(const Address& address) const { return EffectiveType(address) == 0x0002; }
    std::optional<std::string> Add(std::string_view text, std::int32_t offset);
    std::optional<std::uint32_t> Subtract(std::string_view text1, std::string_view text2);
    std::optional<int> Compare(std::string_view text1, std::string_view text2);
    std::optional<std::string> ToConventional(std::string_view text);
    std::optional<std::string> FromConventional(std::string_view text);
    std::optional<std::string> Build(std::string_view base, std::uint32_t type, std::uint16_t index);
    bool IsTypeSupported(std::string_view text, std::uint32_t type);
    std::string Describe(const Address& address) const;
    std::uint16_t MaxAddressLength() const;
    bool IsOffered(std::uint32_t type) const;

    // Symbolic names kept by the driver, walked in address order or in name order.
    bool HasNames() const { return !m_table.names.empty(); }
    const NameDef* FindName(std::string_view name) const;
    const NameDef* FindAddress(std::string_view address);
    const NameDef* FindFrom(bool byName, std::string_view key);
    enum class Step { First, Next, Prev, Last, Current };
    const NameDef* Walk(bool byName, Step step);

    // The whole-project address check.
    struct CompoundEntry { std::string address; void* entry; void* object; };
    struct CompoundError { std::uint16_t code; std::string message; std::string address; void* entry; void* object; };
    void CompoundClear();
    void CompoundAdd(std::string_view address, void* entry, void* object);
    bool CompoundValidate();
    const std::vector<CompoundError>& CompoundErrors() const { return m_errors; }

    // Configuration strings, changed between Start and End as one transaction.
    std::size_t ConfigCount() const { return m_table.configs.size(); }
    const std::string& ConfigValue(std::size_t index) const { return m_config[index]; }
    bool IsConfigValueValid(const ConfigDef& config, std::string_view value) const;
    void SetDefaultConfiguration();
    void StartConfiguration();
    void SetConfiguration(std::string_view name, std::string_view value);
    void EndConfiguration();
    std::string TransactionString() const;
    bool SetTransactionString(std::string_view text);
    // The port id the configuration connects to (0 none).
    std::uint16_t ConfiguredPort() const;

    // Values the project exchanges with the driver.
    std::uint32_t station = 0;
    std::uint32_t thisNode = 0;
    std::string orlanNaming;
    std::uint16_t language = 0;

private:
    bool Fail(std::uint16_t code, std::string text);
    // The same, its text joined from pieces into the last one's memory: a bad address, which a
    // walk over a long list may meet at every record, then costs no allocation.
    bool Fail(std::uint16_t code, std::initializer_list<std::string_view> pieces);
    std::optional<Address> ParseSyntax(std::string_view text);
    // Parse, answered from the addresses parsed for earlier comparisons where it can: a sort
    // compares each address with many others.
    std::optional<Address> ParseForCompare(std::string_view text);
    bool CheckRange(const Address& address);
    std::uint32_t Registers(const Address& address) const;
    std::int64_t Position(const Address& address) const;
    int CompareParsed(const Address& a, const Address& b) const;
    std::optional<std::size_t> FindConfig(std::string_view name) const;
    void SortNames();

    const DriverTable& m_table;
    std::uint16_t m_protocol = 0;
    std::uint16_t m_model = 0;
    std::uint16_t m_lastError = 0;
    std::string m_lastErrorText;
    std::vector<std::string> m_config;
    std::optional<std::vector<std::string>> m_pendingConfig;
    // Good addresses by their text, parsed for comparisons on the selected model; emptied when
    // another model is selected and when it grows past a bound.
    ParsedAddresses m_compared;
    std::vector<const NameDef*> m_byAddress;
    std::vector<const NameDef*> m_byName;
    int m_addressCursor = -1;
    int m_nameCursor = -1;
    std::vector<CompoundEntry> m_compound;
    std::vector<CompoundError> m_errors;
};

// Compares texts without regard to letter case (ASCII).
bool EqualNoCase(std::string_view a, std::string_view b);

// The driver's program for the terminal: a fixed header and a deterministic body, different for
// each driver, version and terminal name.
std::vector<std::uint8_t> DriverImage(const DriverTable& table, std::string_view terminal);

} // namespace driverkit
