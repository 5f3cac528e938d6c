/*
 * Turns address texts for PLC devices into structured addresses and back, driven by the tables of
 * a DriverTable. A text goes through ParseSyntax, which knows only devices and notation, and then
 * CheckRange, which applies the selected model's ranges; arithmetic, comparison, conversion and
 * validation work on the parsed form, and Format writes the canonical text. Failures leave a code
 * and a text in the last-error members, which a later success does not clear. Select changes the
 * model and so empties the comparison cache and rebuilds the name orders with their cursors.
 * Configuration values stand in a vector parallel to the table's configs, and DriverImage builds a
 * binary image from a table on its own.
 */
#include "driverlibs/TableDriver.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdlib>
#include <tuple>

namespace driverkit {

namespace {

constexpr std::uint32_t kTypeBit = 0x0002;
constexpr std::uint32_t kTypeInt16 = 0x0010;
// Seven digits in base 16 reach at most 0xFFFFFFF, so ReadNumber cannot overflow 32 bits. Leading
// zeros count as digits too.
constexpr std::size_t kMaxDigits = 7;
constexpr std::size_t kMaxConfigText = 254;

// ASCII only: names and address syntax are ASCII, whatever the program's locale.
char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// FNV-1a, a few instructions a byte for the short texts of addresses; the product's top bits
// spread it over a table's slots.
std::uint32_t TextHash(std::string_view text)
{
    std::uint64_t hash = 0xCBF29CE484222325U;
    for (char c : text)
        hash = (hash ^ std::uint8_t(c)) * 0x100000001B3U;
    // The upper half of the product is kept because Find and Place pick the slot from the highest
    // bits of this value.
    return std::uint32_t((hash * 0x9E3779B97F4A7C15U) >> 32);
}

int DigitValue(char c)
{
    c = Upper(c);
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // 99 is above any base up to 16, so the comparison with the base in ReadNumber also ends the
    // number at non-digits.
    return 99;
}

// Reads a number of the given base at pos; advances pos. Empty or too long: nothing.
std::optional<std::uint32_t> ReadNumber(std::string_view text, std::size_t& pos, unsigned base)
{
    std::size_t start = pos;
    std::uint32_t value = 0;
    while (pos < text.size() && DigitValue(text[pos]) < int(base)) {
        value = value * base + std::uint32_t(DigitValue(text[pos]));
        // The eighth digit makes the read fail instead of ending the number, and pos has then
        // already moved past it.
        if (++pos - start > kMaxDigits)
            return std::nullopt;
    }
    if (pos == start)
        return std::nullopt;
    return value;
}

std::string NumberText(std::uint32_t value, unsigned base)
{
    const char* digits = "0123456789ABCDEF";
    std::string text;
    // The body runs once before the test so that 0 gives "0" and not an empty text.
    do {
        text.insert(text.begin(), digits[value % base]);
        value /= base;
    } while (value);
    return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// Settings with this prefix are left out of TransactionString and refused by SetTransactionString.
bool IsLocalConfig(std::string_view name)
{
    return StartsWithNoCase(name, "NoTrans_");
}

// Despite the name this is a three-way comparison: -1, 0 or 1. When one text is the beginning of
// the other, the shorter one comes first.
int LessNoCase(std::string_view a, std::string_view b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (Upper(a[i]) != Upper(b[i]))
            return Upper(a[i]) < Upper(b[i]) ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return LessNoCase(a, b) == 0;
}

// The result points into m_entries, which a later Add may move, so callers must copy the address
// before adding more.
const Address* ParsedAddresses::Find(std::string_view text) const
{
    // An empty table may have no slots yet; the mask and the shift below would then be
    // meaningless.
    if (m_entries.empty())
        return nullptr;
    const std::uint32_t hash = TextHash(text);
    const std::size_t mask = m_slots.size() - 1;
    // A slot holds the entry's position counted from 1, and 0 marks it free. Probing starts at the
    // top m_slotBits bits of the hash and wraps at the end; it stops because Add leaves at least
    // half the slots free.
    for (std::size_t slot = hash >> (32 - m_slotBits); m_slots[slot] != 0; slot = (slot + 1) & mask) {
        const Entry& entry = m_entries[m_slots[slot] - 1];
        if (entry.hash == hash && std::string_view(m_texts.data() + entry.textStart, entry.textSize) == text)
            return &entry.address;
    }
    return nullptr;
}

// Does not look for an existing entry with the same text, so the caller must try Find first, as
// ParseForCompare does.
void ParsedAddresses::Add(std::string_view text, const Address& address)
{
    // The entry has to be made before the text is appended, because the current size of m_texts is
    // where the text will start.
    m_entries.push_back({std::uint32_t(m_texts.size()), std::uint32_t(text.size()), TextHash(text), address});
    m_texts.append(text);
    // At most half the slots in use keeps the probes short.
    if (2 * m_entries.size() <= m_slots.size()) {
        Place(std::uint32_t(m_entries.size()));
        return;
    }
    // The first allocation has 256 slots, enough for 128 entries; the 129th doubles them to 512.
    // The home slot depends on m_slotBits, so each entry must be placed again.
    m_slotBits = std::max(m_slotBits + 1, 8);
    m_slots.assign(std::size_t(1) << m_slotBits, 0);
    for (std::uint32_t position = 1; position <= m_entries.size(); ++position)
        Place(position);
}

// The position counts from 1, and the loop needs at least one free slot to end.
void ParsedAddresses::Place(std::uint32_t position)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = m_entries[position - 1].hash >> (32 - m_slotBits);
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = position;
}

TableDriver::TableDriver(const DriverTable& table) : m_table(table)
{
    // Gives m_config one value for each entry of the table's configs; the code that indexes both
    // with the same number depends on it.
    SetDefaultConfiguration();
    SortNames();
}

// Returns false so that a bool method can record the error and leave in one statement. Methods
// that return an optional use the comma operator to the same end.
bool TableDriver::Fail(std::uint16_t code, std::string text)
{
    m_lastError = code;
    m_lastErrorText = std::move(text);
    return false;
}

// Joins the pieces in the existing string. They must not view m_lastErrorText itself, since it is
// cleared before they are copied.
bool TableDriver::Fail(std::uint16_t code, std::initializer_list<std::string_view> pieces)
{
    m_lastError = code;
    m_lastErrorText.clear();
    for (std::string_view piece : pieces)
        m_lastErrorText += piece;
    return false;
}

std::optional<std::uint16_t> TableDriver::FindProtocol(std::string_view name, bool byDisplay) const
{
    for (std::size_t i = 0; i < m_table.protocols.size(); ++i) {
        const ProtocolDef& protocol = m_table.protocols[i];
        if (EqualNoCase(byDisplay ? protocol.display : protocol.name, name))
            return std::uint16_t(i);
    }
    return std::nullopt;
}

std::optional<std::uint16_t> TableDriver::FindModel(std::uint16_t protocol, std::string_view name,
                                                    bool byDisplay) const
{
    if (protocol >= m_table.protocols.size())
        return std::nullopt;
    auto models = m_table.protocols[protocol].models;
    for (std::size_t i = 0; i < models.size(); ++i)
        if (EqualNoCase(byDisplay ? models[i].display : models[i].name, name))
            return std::uint16_t(i);
    return std::nullopt;
}

// Both names are resolved before anything is stored, so a failure keeps the former selection
// whole.
bool TableDriver::Select(std::string_view protocol, std::string_view model)
{
    std::optional<std::uint16_t> p = FindProtocol(protocol, false);
    if (!p)
        return Fail(10, "Unknown protocol \"" + std::string(protocol) + "\"");
    std::optional<std::uint16_t> m = FindModel(*p, model, false);
    if (!m)
        return Fail(11, "Unknown PLC model \"" + std::string(model) + "\"");
    m_protocol = *p;
    m_model = *m;
    // The cached addresses passed the ranges of the former model and may not fit the new one.
    m_compared.Clear();
    SortNames();
    return true;
}

bool TableDriver::IsFunctionSupported(std::uint16_t function) const
{
    // The bound is tested first because shifting by the width of the type or more is undefined.
    return function < 16 && (m_table.functions >> function) & 1;
}

// The comparison is exact, unlike the case-insensitive lookups of protocols, models and names.
bool TableDriver::SupportsTerminal(std::string_view terminal) const
{
    return std::any_of(m_table.terminals.begin(), m_table.terminals.end(),
                       [&](const char* name) { return terminal == name; });
}

bool TableDriver::IsOffered(std::uint32_t type) const
{
    // The bit type is accepted even if the table's dataTypes do not list it.
    return type == kTypeBit ||
           std::find(m_table.dataTypes.begin(), m_table.dataTypes.end(), type) != m_table.dataTypes.end();
}

std::optional<Address> TableDriver::ParseSyntax(std::string_view text)
{
    // The error texts are made only on failure: sorting and lookups parse many good addresses.
    Address address;
    std::size_t nameLength = 0;
    for (std::size_t i = 0; i < m_table.devices.size(); ++i) {
        const char* const first = m_table.devices[i].name;
        // Comparing one letter first spares the full prefix test for most devices that cannot
        // match.
        if (text.empty() || Upper(text.front()) != Upper(*first))
            continue;
        std::string_view name = first;
        // The longest matching name wins whatever the table order: with devices "D" and "DX",
        // "DX5" is number 5 of "DX". Of equally long names the first stays.
        if (name.size() > nameLength && StartsWithNoCase(text, name)) {
            address.device = i;
            nameLength = name.size();
        }
    }
    if (!nameLength) {
        Fail(1, {"Unknown device in \"", text, "\""});
        return std::nullopt;
    }
    const DeviceDef& device = m_table.devices[address.device];
    // From here pos marks the first character not yet consumed. The optional parts must come in
    // the order bit, index, type; one out of order ends up in the "Unexpected" error.
    std::size_t pos = nameLength;
    std::optional<std::uint32_t> number = ReadNumber(text, pos, device.base);
    if (!number) {
        Fail(2, "Device " + std::string(device.name) + " needs a number in base " + std::to_string(device.base));
        return std::nullopt;
    }
    address.number = *number;
    if (pos < text.size() && text[pos] == '.') {
        // pos steps over the dot before ReadNumber starts. The bit uses the table's own base: in
        // base 16 ".A" is bit 10.
        std::optional<std::uint32_t> bit = ReadNumber(text, ++pos, m_table.bitBase);
        if (!bit || *bit > 15) {
            Fail(2, {"Bit number 0 to 15 expected in \"", text, "\""});
            return std::nullopt;
        }
        address.bit = int(*bit);
    }
    // "I" is no digit in any base up to 16, so a number before it ends there even in hexadecimal.
    if (pos < text.size() && Upper(text[pos]) == 'I') {
        std::optional<std::uint32_t> index = ReadNumber(text, ++pos, 10);
        // Index registers count from 1 because 0 in address.index means that there is none. A
        // table with no index registers thus refuses any index.
        if (!index || *index < 1 || *index > m_table.indexRegisters) {
            Fail(2, {"Index register 1 to ", std::to_string(m_table.indexRegisters), " expected in \"", text, "\""});
            return std::nullopt;
        }
        address.index = std::uint16_t(*index);
    }
    if (pos < text.size() && text[pos] == ':') {
        std::string_view name = text.substr(pos + 1);
        for (const DataTypeDef& type : AllDataTypes())
            if (IsOffered(type.code) && EqualNoCase(name, type.name))
                address.type = type.code;
        // A type of 0 stands for "not given", here and in EffectiveType, so it also tells that no
        // name matched.
        if (!address.type) {
            Fail(2, {"Unknown data type in \"", text, "\""});
            return std::nullopt;
        }
        // The type name was compared with the whole rest of the text, so nothing can remain after
        // it.
        pos = text.size();
    }
    if (pos != text.size()) {
        Fail(2, {"Unexpected \"", text.substr(pos), "\" in \"", text, "\""});
        return std::nullopt;
    }
    return address;
}

std::uint32_t TableDriver::DefaultType(const Address& address) const
{
    return m_table.devices[address.device].isBit || address.bit >= 0 ? kTypeBit : kTypeInt16;
}

// Makes an address without a type equal to one that spells out its default type, which
// CompareParsed relies on.
std::uint32_t TableDriver::EffectiveType(const Address& address) const
{
    return address.type ? address.type : DefaultType(address);
}

// Gives how many consecutive registers a value covers: 2 for a 32-bit type, 1 for a bit or
// anything up to 16 bits. Types of kind 3 count as 1 whatever their size.
std::uint32_t TableDriver::Registers(const Address& address) const
{
    if (m_table.devices[address.device].isBit || address.bit >= 0)
        return 1;
    const DataTypeDef* type = FindDataType(EffectiveType(address));
    return type && type->bits > 16 && type->kind != 3 ? type->bits / 16 : 1;
}

// An index register is not taken into account: only the written number is tested against the
// ranges.
bool TableDriver::CheckRange(const Address& address)
{
    const DeviceDef& device = m_table.devices[address.device];
    if (address.bit >= 0 && device.isBit)
        return Fail(3, std::string(device.name) + " is a bit device: no bit number in \"" + Format(address) + "\"");
    const bool bitAddress = device.isBit || address.bit >= 0;
    // An explicit bit type needs a bit address, and any other explicit type needs a register
    // address without a bit.
    if (address.type && (address.type == kTypeBit) != bitAddress)
        return Fail(4, "Data type does not fit the address \"" + Format(address) + "\"");
    // The whole value must lie within one range. With a range of 0 to 99, a 32-bit value at 98
    // ends at 99 and passes, while one at 99 would end at 100 and is refused.
    const std::uint32_t last = address.number + Registers(address) - 1;
    for (const DeviceRange& range : SelectedModel().ranges)
        if (range.first <= address.number && last <= range.last && std::strcmp(range.device, device.name) == 0)
            return true;
    return Fail(5, "\"" + Format(address) + "\" is outside the ranges of " + SelectedModel().display);
}

std::optional<Address> TableDriver::Parse(std::string_view text)
{
    std::optional<Address> address = ParseSyntax(text);
    if (!address || !CheckRange(*address))
        return std::nullopt;
    return address;
}

// Yields one canonical spelling: the table's device name, upper-case digits, and a type only where
// it differs from the default. An explicit type must be known to FindDataType, whose result is
// used directly.
std::string TableDriver::Format(const Address& address) const
{
    const DeviceDef& device = m_table.devices[address.device];
    std::string text = device.name + NumberText(address.number, device.base);
    if (address.bit >= 0)
        text += "." + NumberText(std::uint32_t(address.bit), m_table.bitBase);
    if (address.index)
        text += "I" + std::to_string(address.index);
    if (address.type && address.type != DefaultType(address))
        text += std::string(":") + FindDataType(address.type)->name;
    return text;
}

std::int64_t TableDriver::Position(const Address& address) const
{
    // Bits are numbered through consecutive registers, 16 to each, so bit 3 of register 2 has
    // position 35.
    return address.bit >= 0 ? std::int64_t(address.number) * 16 + address.bit : std::int64_t(address.number);
}

// The offset counts values, not registers: a 32-bit value at 10 moved by 3 lands on 16. A bit
// address moves by bits, so bit 15 of register 1 moved by 1 becomes bit 0 of register 2.
std::optional<std::string> TableDriver::Add(std::string_view text, std::int32_t offset)
{
    std::optional<Address> address = Parse(text);
    if (!address)
        return std::nullopt;
    const std::int64_t step = address->bit >= 0 ? 1 : Registers(*address);
    const std::int64_t position = Position(*address) + std::int64_t(offset) * step;
    // Excluding negative positions before the division keeps the bit within 0 to 15, and the upper
    // bound lets the number fit its 32-bit field.
    if (position < 0 || position > 0xFFFFFFF)
        return Fail(6, "Address out of range"), std::nullopt;
    if (address->bit >= 0) {
        address->number = std::uint32_t(position / 16);
        address->bit = int(position % 16);
    } else {
        address->number = std::uint32_t(position);
    }
    // The moved address may have left the model's ranges, so it is tested again.
    if (!CheckRange(*address))
        return std::nullopt;
    return Format(*address);
}

// Counts the steps from text2 to text1 in units of the second address's type. Nothing is returned
// for an invalid or unrelated pair, with the error recorded.
std::optional<std::uint32_t> TableDriver::Subtract(std::string_view text1, std::string_view text2)
{
    std::optional<Address> a = Parse(text1);
    // The second text is parsed only if the first is good, so that the recorded error belongs to
    // the first bad one.
    std::optional<Address> b = a ? Parse(text2) : std::nullopt;
    if (!a || !b)
        return std::nullopt;
    if (a->device != b->device || (a->bit >= 0) != (b->bit >= 0) || a->index != b->index) {
        Fail(7, "\"" + Format(*a) + "\" and \"" + Format(*b) + "\" are not in one series");
        return std::nullopt;
    }
    const std::int64_t step = b->bit >= 0 ? 1 : Registers(*b);
    const std::int64_t distance = Position(*a) - Position(*b);
    // 0xFFFFFFFF reports a valid pair with no whole, non-negative distance. For 32-bit values, 16
    // and 10 give 3, but 15 and 10 differ by 5 registers and give this result.
    if (distance < 0 || distance % step)
        return 0xFFFFFFFFu;
    return std::uint32_t(distance / step);
}

// Orders by the device's place in the table, then number, bit, index and type. An address without
// a bit has a negative one and so precedes the bits of the same register.
int TableDriver::CompareParsed(const Address& a, const Address& b) const
{
    auto key = [this](const Address& x) {
        return std::tuple(x.device, x.number, x.bit, x.index, EffectiveType(x));
    };
    return key(a) < key(b) ? -1 : (key(b) < key(a) ? 1 : 0);
}

std::optional<Address> TableDriver::ParseForCompare(std::string_view text)
{
    constexpr std::size_t kMaxCompared = 65536;
    if (const Address* known = m_compared.Find(text))
        return *known;
    // A refused address is parsed again each time: its error is the one to report.
    std::optional<Address> address = Parse(text);
    if (address) {
        // A full cache is emptied at once instead of dropping single entries; this costs only
        // renewed parsing. Texts are matched exactly, so two spellings of one address take two
        // entries.
        if (m_compared.Size() >= kMaxCompared)
            m_compared.Clear();
        m_compared.Add(text, *address);
    }
    return address;
}

std::optional<int> TableDriver::Compare(std::string_view text1, std::string_view text2)
{
    // Holds a copy, because the second lookup may enlarge or empty the cache.
    std::optional<Address> a = ParseForCompare(text1);
    std::optional<Address> b = a ? ParseForCompare(text2) : std::nullopt;
    if (!a || !b)
        return std::nullopt;
    return CompareParsed(*a, *b);
}

std::optional<std::string> TableDriver::ToConventional(std::string_view text)
{
    std::optional<Address> address = Parse(text);
    if (!address)
        return std::nullopt;
    const DeviceDef& device = m_table.devices[address->device];
    if (!device.convClass)
        return Fail(8, std::string(device.name) + " has no common notation"), std::nullopt;
    // Number and bit are written in decimal whatever the device's base: number 1F of a base 16
    // device becomes 31.
    std::string result = "%" + std::string(device.convClass) + std::to_string(address->number);
    if (address->bit >= 0)
        result += "." + std::to_string(address->bit);
    if (address->index)
        result += "I" + std::to_string(address->index);
    if (address->type && address->type != DefaultType(*address))
        result += std::string(":") + FindDataType(address->type)->name;
    return result;
}

std::optional<std::string> TableDriver::FromConventional(std::string_view text)
{
    // "%" class decimal-number ['.' decimal-bit] ['I' index] [':' type]
    std::size_t pos = 1;
    // Starting at 1 skips the expected "%". Position 1 is still there afterwards if no class
    // letters follow, which the next test uses.
    while (pos < text.size() && std::isalpha(static_cast<unsigned char>(text[pos])))
        ++pos;
    if (text.empty() || text[0] != '%' || pos == 1)
        return Fail(9, "Not a common address \"" + std::string(text) + "\""), std::nullopt;
    const std::string_view convClass = text.substr(1, pos - 1);
    for (const DeviceDef& device : m_table.devices) {
        // The first device of the class decides; if its number or bit cannot be read, the search
        // ends with the error below and no further device is tried.
        if (!device.convClass || !EqualNoCase(device.convClass, convClass))
            continue;
        std::optional<std::uint32_t> number = ReadNumber(text, pos, 10);
        if (!number)
            break;
        // The address is respelled in the device's own notation, 31 becoming "1F" in base 16, so
        // that Parse can apply all its usual rules.
        std::string native = device.name + NumberText(*number, device.base);
        if (pos < text.size() && text[pos] == '.') {
            std::optional<std::uint32_t> bit = ReadNumber(text, ++pos, 10);
            if (!bit || *bit > 15)
                break;
            native += "." + NumberText(*bit, m_table.bitBase);
        }
        // Index and type are written alike in both notations and are passed on unchanged for Parse
        // to judge.
        native += text.substr(pos);
        std::optional<Address> address = Parse(native);
        return address ? std::optional(Format(*address)) : std::nullopt;
    }
    return Fail(9, "No device of this driver for \"" + std::string(text) + "\""), std::nullopt;
}

std::optional<std::string> TableDriver::Build(std::string_view base, std::uint32_t type, std::uint16_t index)
{
    // Ranges are not tested yet, because the type still to be set determines how many registers
    // the address covers.
    std::optional<Address> address = ParseSyntax(base);
    if (!address)
        return std::nullopt;
    if (address->index || address->type)
        return Fail(2, "A base address holds no index register or data type"), std::nullopt;
    // Type 0 is allowed and leaves the address with its default type.
    if (type && !IsOffered(type))
        return Fail(4, "Unknown data type"), std::nullopt;
    if (index > m_table.indexRegisters)
        return Fail(2, "No index register " + std::to_string(index)), std::nullopt;
    address->type = type;
    address->index = index;
    if (!CheckRange(*address))
        return std::nullopt;
    return Format(*address);
}

// Replaces any type in the text and repeats the range test, so a 32-bit type is refused at the
// last register of a range although a 16-bit one fits. The text must be valid with its own type
// first.
bool TableDriver::IsTypeSupported(std::string_view text, std::uint32_t type)
{
    std::optional<Address> address = Parse(text);
    if (!address || !IsOffered(type))
        return false;
    address->type = type;
    return CheckRange(*address);
}

std::string TableDriver::Describe(const Address& address) const
{
    const DataTypeDef* type = FindDataType(EffectiveType(address));
    std::string text = m_table.devices[address.device].description + std::string(" ") + Format(address);
    if (type)
        text += std::string(", ") + type->display;
    if (address.index)
        text += ", offset by index register " + std::to_string(address.index);
    return text;
}

std::uint16_t TableDriver::MaxAddressLength() const
{
    std::size_t device = 0;
    for (const DeviceDef& d : m_table.devices)
        device = std::max(device, std::strlen(d.name));
    std::size_t type = 0;
    for (std::uint32_t code : m_table.dataTypes)
        type = std::max(type, std::strlen(FindDataType(code)->name));
    // digits, ".B", "I" index, ":" type
    return std::uint16_t(device + kMaxDigits + 3 + 3 + 1 + type);
}

// Both orders hold pointers into m_table.names, so those entries must stay in place while the
// orders are in use.
void TableDriver::SortNames()
{
    m_byAddress.clear();
    m_byName.clear();
    for (const NameDef& name : m_table.names) {
        m_byAddress.push_back(&name);
        m_byName.push_back(&name);
    }
    std::stable_sort(m_byAddress.begin(), m_byAddress.end(), [this](const NameDef* a, const NameDef* b) {
        std::optional<Address> x = ParseSyntax(a->address);
        std::optional<Address> y = ParseSyntax(b->address);
        // Names whose address cannot be parsed go to the end and count as equal among themselves,
        // which keeps the ordering consistent as the sort requires. ParseSyntax is used so that
        // names outside the model's ranges are still sorted.
        return x && y ? CompareParsed(*x, *y) < 0 : bool(x) > bool(y);
    });
    std::stable_sort(m_byName.begin(), m_byName.end(),
                     [](const NameDef* a, const NameDef* b) { return LessNoCase(a->name, b->name) < 0; });
    // -1 stands before the first name, so a Next step yields the first one.
    m_addressCursor = m_nameCursor = -1;
}

const NameDef* TableDriver::FindName(std::string_view name) const
{
    for (const NameDef& entry : m_table.names)
        if (EqualNoCase(entry.name, name))
            return &entry;
    return nullptr;
}

const NameDef* TableDriver::FindAddress(std::string_view text)
{
    std::optional<Address> address = Parse(text);
    if (!address)
        return nullptr;
    for (const NameDef& entry : m_table.names) {
        std::optional<Address> other = ParseSyntax(entry.address);
        // Parsed forms are compared, so letter case or a spelled-out default type makes no
        // difference.
        if (other && CompareParsed(*address, *other) == 0)
            return &entry;
    }
    return nullptr;
}

// Sets the cursor that Walk uses for the same order, so stepping goes on from the name found. If
// none is found, the cursor stays where it was.
const NameDef* TableDriver::FindFrom(bool byName, std::string_view key)
{
    std::vector<const NameDef*>& order = byName ? m_byName : m_byAddress;
    int& cursor = byName ? m_nameCursor : m_addressCursor;
    std::optional<Address> address;
    if (!byName && !(address = Parse(key)))
        return nullptr;
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::optional<Address> entry = byName ? std::nullopt : ParseSyntax(order[i]->address);
        // The order is sorted, so the first entry that passes is the nearest one. Entries with an
        // unreadable address never pass.
        bool atOrAfter = byName ? LessNoCase(order[i]->name, key) >= 0 : entry && CompareParsed(*entry, *address) >= 0;
        if (atOrAfter) {
            cursor = int(i);
            return order[i];
        }
    }
    Fail(12, "No name at or after \"" + std::string(key) + "\"");
    return nullptr;
}

const NameDef* TableDriver::Walk(bool byName, Step step)
{
    std::vector<const NameDef*>& order = byName ? m_byName : m_byAddress;
    int& cursor = byName ? m_nameCursor : m_addressCursor;
    const int count = int(order.size());
    switch (step) {
    case Step::First: cursor = 0; break;
    // The cursor may rest one place beyond either end but no further. After running off the end, a
    // single Prev therefore returns the last name again.
    case Step::Next: cursor = std::min(cursor + 1, count); break;
    case Step::Prev: cursor = std::max(cursor - 1, -1); break;
    case Step::Last: cursor = count - 1; break;
    case Step::Current: break;
    }
    if (cursor < 0 || cursor >= count) {
        Fail(12, "No more names");
        return nullptr;
    }
    return order[std::size_t(cursor)];
}

void TableDriver::CompoundClear()
{
    m_compound.clear();
    m_errors.clear();
}

// Only stores the address; it is parsed in CompoundValidate. The two pointers are handed on to the
// error records without being read here.
void TableDriver::CompoundAdd(std::string_view address, void* entry, void* object)
{
    m_compound.push_back({std::string(address), entry, object});
}

// Registers that hold a 32-bit value must not be used as a value of another width: the terminal
// would read half of one value. Addresses with an index register move at run time and stay out.
bool TableDriver::CompoundValidate()
{
    // Errors are rebuilt on each call, so validation can be repeated after further additions.
    m_errors.clear();
    struct Span { std::size_t entry; Address address; std::uint32_t first; std::uint32_t last; };
    std::vector<Span> spans;
    for (std::size_t i = 0; i < m_compound.size(); ++i) {
        std::optional<Address> address = Parse(m_compound[i].address);
        if (!address) {
            // The error text must be copied now, since the next failing Parse overwrites it.
            m_errors.push_back({1, m_lastErrorText, m_compound[i].address, m_compound[i].entry, m_compound[i].object});
            continue;
        }
        if (m_table.devices[address->device].isBit || address->bit >= 0 || address->index)
            continue;
        spans.push_back({i, *address, address->number, address->number + Registers(*address) - 1});
    }
    for (std::size_t i = 0; i < spans.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const Span& a = spans[j];
            const Span& b = spans[i];
            const bool overlap = a.address.device == b.address.device && a.first <= b.last && b.first <= a.last;
            // Two entries covering exactly the same registers may coexist. A 32-bit value at 10
            // covers 10 to 11 and conflicts with a 16-bit value at 11, or with a 32-bit one at 11
            // that covers 11 to 12.
            if (!overlap || (a.first == b.first && a.last == b.last))
                continue;
            const CompoundEntry& entry = m_compound[b.entry];
            m_errors.push_back({2, Format(b.address) + " overlaps " + Format(a.address), entry.address,
                                entry.entry, entry.object});
            // One conflict per entry is enough. Only earlier entries are compared, so the one
            // added later carries the error.
            break;
        }
    }
    return m_errors.empty();
}

// The index returned is valid for m_table.configs, m_config and a pending copy alike.
std::optional<std::size_t> TableDriver::FindConfig(std::string_view name) const
{
    for (std::size_t i = 0; i < m_table.configs.size(); ++i)
        if (EqualNoCase(m_table.configs[i].name, name))
            return i;
    return std::nullopt;
}

bool TableDriver::IsConfigValueValid(const ConfigDef& config, std::string_view value) const
{
    if (config.choices) {
        std::string_view choices = config.choices;
        // Running up to and including the size lets an empty choice after a final "|" be tested.
        // For "8|16" the parts start at 0 and 2, and the next start, 5, ends the loop.
        for (std::size_t start = 0; start <= choices.size();) {
            std::size_t end = std::min(choices.find('|', start), choices.size());
            if (choices.substr(start, end - start) == value)
                return true;
            start = end + 1;
        }
        return false;
    }
    // A minimum above the maximum marks a free text. ";" and "=" are refused because they separate
    // the settings in a transaction string.
    if (config.minimum > config.maximum)
        return value.size() <= kMaxConfigText && std::none_of(value.begin(), value.end(), [](char c) {
                   return c == ';' || c == '=' || static_cast<unsigned char>(c) < 0x20;
               });
    // A lone "-" is not taken as a sign, so ReadNumber meets it and finds no digits.
    std::size_t pos = value.size() > 1 && value[0] == '-' ? 1 : 0;
    std::optional<std::uint32_t> number = ReadNumber(value, pos, 10);
    if (!number || pos != value.size())
        return false;
    // The value cannot be empty here, since ReadNumber would have failed, and seven digits fit
    // into a long with either sign.
    const long signedNumber = value[0] == '-' ? -long(*number) : long(*number);
    return signedNumber >= config.minimum && signedNumber <= config.maximum;
}

void TableDriver::SetDefaultConfiguration()
{
    m_config.clear();
    for (const ConfigDef& config : m_table.configs)
        m_config.emplace_back(config.defaultValue);
    m_pendingConfig.reset();
}

// Changes are collected in a copy until EndConfiguration takes them over; starting again discards
// those not yet taken over.
void TableDriver::StartConfiguration()
{
    m_pendingConfig = m_config;
}

// Writes to the pending copy if one is open and otherwise directly to the active values. Failure
// shows only in the last error, and the old value remains.
void TableDriver::SetConfiguration(std::string_view name, std::string_view value)
{
    std::optional<std::size_t> index = FindConfig(name);
    if (!index) {
        Fail(13, "Unknown configuration string \"" + std::string(name) + "\"");
        return;
    }
    if (!IsConfigValueValid(m_table.configs[*index], value)) {
        Fail(14, "Value \"" + std::string(value) + "\" is not valid for " + m_table.configs[*index].name);
        return;
    }
    (m_pendingConfig ? *m_pendingConfig : m_config)[*index] = std::string(value);
}

void TableDriver::EndConfiguration()
{
    if (m_pendingConfig)
        m_config = std::move(*m_pendingConfig);
    m_pendingConfig.reset();
}

// Uses the active values, so changes still pending do not appear.
std::string TableDriver::TransactionString() const
{
    std::string text;
    for (std::size_t i = 0; i < m_table.configs.size(); ++i) {
        if (IsLocalConfig(m_table.configs[i].name))
            continue;
        if (!text.empty())
            text += ';';
        text += std::string(m_table.configs[i].name) + "=" + m_config[i];
    }
    return text;
}

bool TableDriver::SetTransactionString(std::string_view text)
{
    // Works on a copy so that one bad pair leaves the whole configuration unchanged. Settings not
    // mentioned keep their values, a repeated one takes its last value, and an empty text succeeds
    // without a change.
    std::vector<std::string> values = m_config;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = std::min(text.find(';', start), text.size());
        std::string_view pair = text.substr(start, end - start);
        std::size_t equals = pair.find('=');
        std::optional<std::size_t> index = equals == pair.npos ? std::nullopt : FindConfig(pair.substr(0, equals));
        // The index must be tested first, as the other conditions use it. A piece without "=" has
        // no index and fails here too.
        if (!index || IsLocalConfig(m_table.configs[*index].name) ||
            !IsConfigValueValid(m_table.configs[*index], pair.substr(equals + 1)))
            return Fail(15, "Configuration \"" + std::string(pair) + "\" is not valid");
        values[*index] = std::string(pair.substr(equals + 1));
        start = end + 1;
    }
    m_config = std::move(values);
    return true;
}

// Returns 0 both when the table has no "Port" setting and when its text does not begin with a
// number.
std::uint16_t TableDriver::ConfiguredPort() const
{
    std::optional<std::size_t> index = FindConfig("Port");
    if (!index)
        return 0;
    return std::uint16_t(std::strtoul(m_config[*index].c_str(), nullptr, 10));
}

// Lays out a 48-byte header, a generated body and a two-byte checksum. The result depends only on
// the table and the terminal, so equal input gives an equal image.
std::vector<std::uint8_t> DriverImage(const DriverTable& table, std::string_view terminal)
{
    std::vector<std::uint8_t> image(table.binarySize, 0);
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        // Stores the lowest byte first, whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i)
            image[at + i] = std::uint8_t(value >> (8 * i));
    };
    auto putText = [&](std::size_t at, std::string_view text, std::size_t width) {
        // At most width - 1 characters are copied, so a 16-byte field takes 15 and keeps a zero at
        // its end.
        for (std::size_t i = 0; i < text.size() && i < width - 1; ++i)
            image[at + i] = std::uint8_t(text[i]);
    };
    constexpr std::size_t kHeader = 48;
    // An image under 50 bytes has no room for header and checksum and is returned filled with
    // zeros.
    if (image.size() < kHeader + 2)
        return image;
    std::memcpy(image.data(), "TDRV", 4);
    put32(4, table.version);
    put32(8, table.protocols.empty() ? 0 : table.protocols[0].driverCode);
    put32(12, table.binarySize);
    putText(16, table.driverName, 16);
    putText(32, terminal, 16);
    // FNV-1a of name, terminal and version seeds the body.
    std::uint32_t seed = 2166136261u;
    auto mix = [&](std::uint8_t byte) { seed = (seed ^ byte) * 16777619u; };
    for (char c : std::string_view(table.driverName))
        mix(std::uint8_t(c));
    for (char c : terminal)
        mix(std::uint8_t(c));
    for (int i = 0; i < 4; ++i)
        mix(std::uint8_t(table.version >> (8 * i)));
    std::uint16_t sum = 0;
    // The bound leaves the last two bytes for the checksum; at exactly 50 bytes the body is empty
    // and the sum is 0.
    for (std::size_t i = kHeader; i + 2 < image.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        image[i] = std::uint8_t(seed >> 24);
        sum = std::uint16_t(sum + image[i]);
    }
    // The sum covers the body alone, is kept modulo 65536 and is stored with its low byte first.
    image[image.size() - 2] = std::uint8_t(sum);
    image[image.size() - 1] = std::uint8_t(sum >> 8);
    return image;
}

} // namespace driverkit
