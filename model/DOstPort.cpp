/*
 * Keeps the PC's line settings for a transfer and the kind of link, and loads and stores them in
 * the profile. Port, baud rate and the adapter-judged numbers ask the current model's adapter by
 * trying a value in a copy of the field. The seven fields are handled through EnumFields for
 * archive, copy and comparison. The protocol is not one of them and travels only through its own
 * accessors and the profile.
 */
#include "model/DOstPort.h"

#include "platform/Profile.h"
#include "terminals/CurrentTerminal.h"

#include <array>

namespace {

constexpr EnumEntry kComPorts[] = {
    {1, "COM1", 0}, {2, "COM2", 0}, {3, "COM3", 0}, {4, "COM4", 0}, {5, "COM5", 0},
    {6, "COM6", 0}, {7, "COM7", 0}, {8, "COM8", 0}, {9, "COM9", 0},
};

constexpr std::array<const char*, 7> kBaudrateChoices = {"1200", "2400", "4800", "9600", "19200", "38400", "57600"};
// Tried in this order, so the fastest accepted rate is chosen.
constexpr std::array<std::uint32_t, 3> kPreferredBaudrates = {57600, 38400, 19200};
constexpr std::uint32_t kFallbackBaudrate = 9600;

constexpr const char* kSection = "Transfer communication";
// The position of a name is its Protocol value, since both name functions index by it; the order
// must match the enum.
constexpr std::array<const char*, 3> kProtocolNames = {"Protocol_Serial", "Protocol_TCPIP", "Protocol_Modem"};

bool HasTerminal()
{
    return GetCurrentTerminal() != nullptr;
}

} // namespace

const RuntimeClass DOstPort::kRuntimeClass = {"DOstPort", 0, &DBase::kRuntimeClass,
                                              [] { return std::unique_ptr<DBase>(std::make_unique<DOstPort>()); }};

DOstPort::OstPortField::OstPortField() : DEnumerated("OstPort", kComPorts, 1)
{
}

bool DOstPort::OstPortField::IsChoiceAvailable(std::uint32_t n) const
{
    // The adapter judges a field rather than a bare number, so the candidate value goes into a
    // copy and this field keeps its own value.
    OstPortField candidate(*this);
    candidate.SetValue(n);
    return ValidateWithAdapter(kAdapterType, candidate);
}

bool DOstPort::BaudrateField::IsInRange(std::uint32_t n) const
{
    // Lets the rate be set before a model is chosen. AdapterNumberField has no such exception and
    // leaves the answer to ValidateWithAdapter.
    if (!HasTerminal())
        return true;
    BaudrateField candidate(*this);
    candidate.SetValue(n);
    return ValidateWithAdapter(kAdapterType, candidate);
}

std::optional<std::string> DOstPort::BaudrateField::GetChoiceText(int index) const
{
    // Index 0 gives "1200" and 6 gives "57600"; 7 or a negative index gives no text. The list is
    // not filtered by the adapter, so it can contain rates that IsInRange refuses.
    if (index < 0 || index >= int(kBaudrateChoices.size()))
        return std::nullopt;
    return std::string(kBaudrateChoices[std::size_t(index)]);
}

int DOstPort::BaudrateField::GetChoiceCount() const
{
    return int(kBaudrateChoices.size());
}

int DOstPort::BaudrateField::ChooseAllowedBaudrate()
{
    if (IsInRange(GetValue()))
        return 0;
    // Set before the search so that it remains when no preferred rate is accepted. If the current
    // rate and 57600 are refused but 38400 is accepted, the field goes to 9600, then to 38400, and
    // the answer is 1.
    SetValue(kFallbackBaudrate);
    for (std::uint32_t rate : kPreferredBaudrates)
        if (IsInRange(rate)) {
            SetValue(rate);
            break;
        }
    return 1;
}

bool DOstPort::AdapterNumberField::IsInRange(std::uint32_t n) const
{
    AdapterNumberField candidate(*this);
    candidate.SetValue(n);
    return ValidateWithAdapter(kAdapterType, candidate);
}

DOstPort::DOstPort()
{
    ApplyDefaults();
}

bool DOstPort::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DOstPort&>(object);
    // The position in this array is the field's index for SerializeFields, CopyFields and
    // CompareFields. Reordering it changes the order in which the values are archived.
    DDataField* const fields[] = {&o.m_port, &o.m_baudrate, &o.m_parity, &o.m_stopBits,
                                  &o.m_dataBits, &o.m_retries, &o.m_timeout};
    return ref.Select(fields, index);
}

FieldEnumerator DOstPort::GetFieldEnumerator(int level) const
{
    // Level 0 is this class; a higher level is passed to the base class less one, so level 1 here
    // is level 0 of DBase.
    return level == 0 ? &EnumFields : DBase::GetFieldEnumerator(level - 1);
}

void DOstPort::ApplyDefaults()
{
    m_port.SetValue(1);
    m_baudrate.SetValue(kFallbackBaudrate);
    // Unlike ChooseAllowedBaudrate, this picks a rate without regard to the current one. Without a
    // terminal every rate passes, so the result is 57600.
    for (std::uint32_t rate : kPreferredBaudrates)
        if (m_baudrate.IsInRange(rate)) {
            m_baudrate.SetValue(rate);
            break;
        }
    m_parity.SetValue(1);
    m_stopBits.SetValue(1);
    m_dataBits.SetValue(8);
    m_retries.SetValue(3);
    m_timeout.SetValue(10000);
    m_protocol = kProtocolSerial;
}

void DOstPort::Serialize(Archive& archive)
{
    DBase::Serialize(archive);
    SerializeFields(archive, &EnumFields);
}

void DOstPort::Initialize()
{
    DBase::Initialize();
    ApplyDefaults();
}

void DOstPort::CopyFrom(const DBase& source)
{
    CopyFromBody(source);
    // The protocol is not among the enumerated fields, so the target keeps its own.
    CopyFields(source, &EnumFields);
}

bool DOstPort::IsEquivalent(const DBase& other) const
{
    // The type test must come first, because EnumFields casts to DOstPort without checking.
    return IsSameType(other) && CompareFields(other, &EnumFields);
}

void DOstPort::SetProtocolByName(std::string_view name)
{
    // Set beforehand so that a name not found in the table ends up as serial.
    m_protocol = kProtocolSerial;
    for (std::size_t i = 0; i < kProtocolNames.size(); ++i)
        if (name == kProtocolNames[i])
            m_protocol = int(i);
}

std::string DOstPort::GetProtocolName() const
{
    // SetProtocol stores any int, so the index is checked before use; a value of 7, for example,
    // is named "Protocol_Serial".
    const bool known = m_protocol >= 0 && m_protocol < int(kProtocolNames.size());
    return kProtocolNames[std::size_t(known ? m_protocol : kProtocolSerial)];
}

void DOstPort::ReadFromProfile()
{
    const std::pair<const char*, DDataField*> values[] = {
        {"Port", &m_port}, {"Baudrate", &m_baudrate}, {"Parity", &m_parity}, {"Databits", &m_dataBits},
        {"Stopbits", &m_stopBits}, {"Retries", &m_retries}, {"Timeout", &m_timeout},
    };
    for (const auto& [key, field] : values) {
        // The default is written in the same form that WriteToProfile uses, so a missing key gives
        // the field its present value back.
        const std::string current = field->GetTextFormValue().value_or(field->GetText());
        field->SetFromTextFormValue(Profile::GetString(kSection, key, current));
    }
    // Here the default is the serial protocol, not the current one: a profile without this key
    // resets the link to serial.
    SetProtocolByName(Profile::GetString(kSection, "TransferProtocol", kProtocolNames[kProtocolSerial]));
}

void DOstPort::WriteToProfile() const
{
    // Keys and section must stay the same as in ReadFromProfile, or saved settings are not found
    // again.
    const std::pair<const char*, const DDataField*> values[] = {
        {"Port", &m_port}, {"Baudrate", &m_baudrate}, {"Parity", &m_parity}, {"Databits", &m_dataBits},
        {"Stopbits", &m_stopBits}, {"Retries", &m_retries}, {"Timeout", &m_timeout},
    };
    for (const auto& [key, field] : values)
        Profile::WriteString(kSection, key, field->GetTextFormValue().value_or(field->GetText()));
    Profile::WriteString(kSection, "TransferProtocol", GetProtocolName());
}

namespace {
// Lives outside DOstPort, so it is shared by all port objects and is not touched by their defaults
// or profile calls.
bool g_speedSetManually = false;
} // namespace

bool IsSpeedSetManually()
{
    return g_speedSetManually;
}

void SetSpeedSetManually(bool manual)
{
    g_speedSetManually = manual;
}
