#include "adapters/core/TOAlarm.h"

#include "adapters/core/ItemAdapters.h"
#include "core/DIOValue.h"
#include "core/ObjectTypeIds.h"
#include "core/ProjectServices.h"
#include "core/Validation.h"
#include "model/items/DAlarm.h"
#include "model/items/DAlarmGroup.h"
#include "model/items/DAlarmGroupContainer.h"
#include "model/setup/DSetupNetServices.h"
#include "project/ProjectAccessors.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <string>
#include <vector>

namespace {

using V = TOAlarm::Variant;

// condition, mailTo, alarmOnFalling, remoteAck, embeddedTypes, blockNo, groupName, embeddedObjects,
// maxText, groupMustExist, analogSignal
constexpr V kAlarm{false, false, false, false, false, false, false, false, 18, false, false};
constexpr V kAlarm90{false, false, false, false, false, false, false, false, 27, false, false};
constexpr V kJ700{false, false, false, false, true, false, true, true, 38, true, false};
constexpr V kJ700_200{false, false, false, false, true, true, true, true, 38, true, false};
constexpr V kJ200{false, false, false, false, true, false, false, false, 0, true, false};
constexpr V kJ900{false, false, false, false, true, true, true, true, 78, true, false};
constexpr V kTarvik20{false, false, false, true, true, false, false, false, 0, true, false};
constexpr V kJ200_400{false, false, true, true, true, false, false, false, 0, true, false};
constexpr V kJ700_400{false, false, true, true, true, true, true, true, 38, true, false};
constexpr V kJ900_400{false, false, true, true, true, true, true, true, 78, true, false};
constexpr V kJ900_500{false, true, true, true, true, true, true, true, 78, true, false};
constexpr V kJ700_500{false, true, true, true, true, true, true, true, 38, true, false};
constexpr V kJ900_600{true, true, true, true, true, true, true, true, 78, true, true};
constexpr V kJ700_600{true, true, true, true, true, true, true, true, 38, true, true};

bool IsMultiLanguageActive()
{
    ProjectServices* services = GetProjectServices();
    return services && services->IsMultiLanguageActive();
}

} // namespace

bool TOAlarm::AcceptsEmbeddedType(std::uint32_t type) const
{
    return m_variant.embeddedTypes && (type == kTypeTxAnaNumeric || type == kTypeTxDigText);
}

std::size_t TOAlarm::GetMaxTextLength() const
{
    if (m_variant.maxText > 0)
        return std::size_t(m_variant.maxText);
    const TDisplay* display = GetTerminal().GetDisplay();
    const int columns = display ? display->GetTextCols() : 0;
    return columns > 2 ? std::size_t(columns - 2) : 0;
}

bool TOAlarm::IsFieldUsed(const DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "IORemoteAck")
        return SupportsIORemoteAck();
    if (key == "GroupName")
        return SupportsGroupName();
    if (key == "BlockNo")
        return SupportsBlockNo();
    if (key == "AlarmOnFalling")
        return SupportsAlarmOnFalling();
    if (key == "MailTo")
        return SupportsMailTo();
    if (key == "Repeat" || key == "Condition" || key == "ConditionValue")
        return SupportsCondition();
    return true;
}

int TOAlarm::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "IOActive")
        return ValidateIOActive(field);
    if (key == "IOAck")
        return ValidateIOAck(field);
    if (key == "IORemoteAck")
        return ValidateIORemoteAck(field);
    if (key == "Text")
        return ValidateText(field.GetText());
    if (key == "GroupName")
        return ValidateGroupName(field);
    if (key == "BlockNo")
        return ValidateBlockNo();
    if (key == "MailTo")
        return ValidateMailTo(field.GetText());
    return kValid;
}

int TOAlarm::ValidateIOActive(DDataField& field) const
{
    if (!m_variant.analogSignal)
        return CheckBitIO(field);
    if (const int code = CheckIO(field); code != kValid)
        return code;
    const auto* io = dynamic_cast<const DIOValue*>(&field);
    return !io || io->IsEmpty() || io->IsDigital() || io->IsAnalog() ? kValid : int(kErrIONotBit);
}

int TOAlarm::ValidateIORemoteAck(DDataField& field) const
{
    return SupportsIORemoteAck() ? CheckBitIO(field) : int(kValidNoMessage);
}

int TOAlarm::ValidateText(std::string_view text) const
{
    if (text.size() > GetMaxTextLength())
        return kErrStringTooLong;
    if (text.empty())
        return kErrMustNotBeBlank;
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 32)
            return kErrInvalidCharacter;
    return kValid;
}

int TOAlarm::ValidateGroupName(const DDataField& field) const
{
    if (!m_variant.groupMustExist)
        return kValidNoMessage;
    const auto* name = dynamic_cast<const DMultiLangString*>(&field);
    if (!name || name->GetText().empty())
        return kValid;
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    if (!groups)
        return kErrUndefinedAlarmGroup;
    const bool wide = IsMultiLanguageActive();
    for (const auto& child : groups->Children()) {
        const auto& group = static_cast<const DAlarmGroup&>(*child);
        if (wide ? group.m_groupName.GetWideText() == name->GetWideText()
                 : group.m_groupName.GetText() == name->GetText())
            return kValid;
    }
    return kErrUndefinedAlarmGroup;
}

int TOAlarm::ValidateBlockNo() const
{
    return SupportsBlockNo() ? int(kValid) : int(kValidNoMessage);
}

int TOAlarm::ValidateMailTo(std::string_view list) const
{
    if (!SupportsMailTo())
        return kValidNoMessage;
    if (list.empty())
        return kValid;
    DSetupNetServices* services = GetSetupNetServices();
    auto* client = services ? dynamic_cast<DSetupNetServiceSMTPClient*>(services->FindService(kTypeNetServiceSMTPClnt))
                            : nullptr;
    if (!client)
        return kValid;
    std::vector<std::string> entries;
    for (std::size_t start = 0;;) {
        const std::size_t comma = list.find(',', start);
        entries.emplace_back(list.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    // Each recipient in use takes away one entry of its number.
    for (int n = 1; n <= 16; ++n) {
        const DString* address = client->GetAddress(n);
        if (!address || address->GetText().empty())
            continue;
        const std::string number = std::to_string(n);
        for (auto entry = entries.begin(); entry != entries.end(); ++entry)
            if (*entry == number) {
                entries.erase(entry);
                break;
            }
    }
    return entries.empty() ? int(kValid) : int(kErrUndefinedEmail);
}

int TOAlarm::ValidateCondition(std::uint32_t condition, const DDataField& ioActive)
{
    const bool digital = IsDigitalIO(ioActive);
    const bool analog = IsAnalogIO(ioActive);
    if (digital && !analog && IsComparison(condition))
        return kErrNotValid;
    if (analog && !digital && !IsComparison(condition))
        return kErrMustNotBeBlank;
    return kValid;
}

int TOAlarm::ValidateConditionValue(std::string_view value, const DDataField& ioActive)
{
    const bool digital = IsDigitalIO(ioActive);
    const bool analog = IsAnalogIO(ioActive);
    if (digital && !analog && !value.empty())
        return kErrNotValid;
    if (analog && !digital && value.empty())
        return kErrMustNotBeBlank;
    return kValid;
}

int TOAlarm::ValidateAlarm(DAlarm& alarm, DDataField*& failing)
{
    failing = nullptr;
    int code = ValidateIOActive(alarm.m_ioActive);
    if (FailsAt(code, alarm.m_ioActive, failing))
        return code;
    if (code = ValidateText(alarm.m_text.GetString()); FailsAt(code, alarm.m_text, failing))
        return code;
    if (alarm.UpdateTextLength() > GetMaxTextLength()) {
        failing = &alarm.m_text;
        return kErrStringTooLong;
    }
    if (code = ValidateIOAck(alarm.m_ioAck); FailsAt(code, alarm.m_ioAck, failing))
        return code;
    if (code = ValidateGroupName(alarm.m_groupName); FailsAt(code, alarm.m_groupName, failing))
        return code;
    if (code = ValidateBlockNo(); FailsAt(code, alarm.m_blockNo, failing))
        return code;
    if (SupportsIORemoteAck())
        if (code = ValidateIORemoteAck(alarm.m_ioRemoteAck); FailsAt(code, alarm.m_ioRemoteAck, failing))
            return code;
    if (SupportsMailTo())
        if (code = ValidateMailTo(alarm.m_mailTo.GetString()); FailsAt(code, alarm.m_mailTo, failing))
            return code;
    if (code = ValidateCondition(alarm.m_condition.GetValue(), alarm.m_ioActive);
        FailsAt(code, alarm.m_condition, failing))
        return code;
    if (code = ValidateConditionValue(alarm.m_conditionValue.GetString(), alarm.m_ioActive);
        FailsAt(code, alarm.m_conditionValue, failing))
        return code;
    return kValid;
}

void TOAlarm::SetDefaults(DAlarm& alarm) const
{
    alarm.m_ioActive.SetText("");
    alarm.m_text.SetText("");
    alarm.m_ioAck.SetText("");
    alarm.m_toPrinter.SetValue(false);
    alarm.m_acknowledge.SetValue(true);
    alarm.m_history.SetValue(true);
    alarm.m_ackIOReset.SetValue(false);
    alarm.m_groupName.SetText("");
    alarm.m_blockNo.SetValue(0);
    alarm.m_alarmOnFalling.SetValue(false);
}

void AddAlarmAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    const AdapterCreatorRow rows[] = {
        {"TOAlarm", &CreateVariantAdapter<TOAlarm, kAlarm>},
        {"TOAlarm_90", &CreateVariantAdapter<TOAlarm, kAlarm90>},
        {"TOAlarm_J700", &CreateVariantAdapter<TOAlarm, kJ700>},
        {"TOAlarm_J700_200", &CreateVariantAdapter<TOAlarm, kJ700_200>},
        {"TOAlarm_J200", &CreateVariantAdapter<TOAlarm, kJ200>},
        {"TOAlarm_J900", &CreateVariantAdapter<TOAlarm, kJ900>},
        {"TOAlarm_TARVIK20", &CreateVariantAdapter<TOAlarm, kTarvik20>},
        {"TOAlarm_J200_400", &CreateVariantAdapter<TOAlarm, kJ200_400>},
        {"TOAlarm_J700_400", &CreateVariantAdapter<TOAlarm, kJ700_400>},
        {"TOAlarm_J900_400", &CreateVariantAdapter<TOAlarm, kJ900_400>},
        {"TOAlarm_J900_500", &CreateVariantAdapter<TOAlarm, kJ900_500>},
        {"TOAlarm_J700_500", &CreateVariantAdapter<TOAlarm, kJ700_500>},
        {"TOAlarm_J900_600", &CreateVariantAdapter<TOAlarm, kJ900_600>},
        {"TOAlarm_J700_600", &CreateVariantAdapter<TOAlarm, kJ700_600>},
    };
    AddAdapterCreators(creators, rows);
}
