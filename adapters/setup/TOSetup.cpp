#include "adapters/setup/TOSetup.h"

#include "adapters/core/TransferValues.h"
#include "adapters/setup/SetupAdapterSupport.h"
#include "adapters/setup/TOPortObject.h"
#include "adapters/setup/TOSetupAlarm.h"
#include "core/DEnumerated.h"
#include "core/DIOValue.h"
#include "core/DNumericFields.h"
#include "core/StringTable.h"
#include "core/TextConversion.h"
#include "drivers/DriverSelection.h"
#include "model/setup/DCommPort.h"
#include "model/setup/DSetup.h"
#include "model/setup/DSetupAlarm.h"
#include "model/setup/DSetupClock.h"
#include "model/setup/DSetupCountry.h"
#include "model/setup/DSetupOnline.h"
#include "model/setup/DSetupSystemSignals.h"
#include "model/setup/DSetupUI.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <array>

namespace {

constexpr unsigned kStringRecordTooLarge = 28700;

using E = TOSetup::Encoding;

// Sets a number, switch or enumerated field.
void SetNumber(DDataField& field, std::uint32_t value)
{
    if (auto* number = dynamic_cast<DRangedField<std::uint32_t>*>(&field))
        number->SetValue(value);
    else if (auto* signedNumber = dynamic_cast<DRangedField<std::int32_t>*>(&field))
        signedNumber->SetValue(std::int32_t(value));
    else if (auto* choice = dynamic_cast<DEnumerated*>(&field))
        choice->SetValue(value);
    else if (auto* flag = dynamic_cast<DBoolean*>(&field))
        flag->SetValue(value != 0);
}

// The fields of the setup's sub-objects, by the record's names.
DDataField& IODisplay(DSetup& s) { return s.GetSystemSignals().m_ioDisplay; }
DDataField& IOPrinter(DSetup& s) { return s.GetSystemSignals().m_ioPrinter; }
DDataField& Commands(DSetup& s) { return s.GetSystemSignals().m_commands; }
DDataField& Language(DSetup& s) { return s.GetCountry().m_language; }
DDataField& CharacterSet(DSetup& s) { return s.GetCountry().m_characterSet; }
DDataField& DateFormat(DSetup& s) { return s.GetClock().m_dateFormat; }
DDataField& TimeFormat(DSetup& s) { return s.GetClock().m_timeFormat; }
DDataField& UseTermClock(DSetup& s) { return s.GetClock().m_useTermClock; }
DDataField& DumpToDevice(DSetup& s) { return s.GetClock().m_dumpToDevice; }
DDataField& IODump(DSetup& s) { return s.GetClock().m_ioDump; }
DDataField& Interval(DSetup& s) { return s.GetClock().m_interval; }
DDataField& OnlineTimeCh(DSetup& s) { return s.GetOnline().m_timeChannels; }
DDataField& OnlineFKeys(DSetup& s) { return s.GetOnline().m_functionKeys; }
DDataField& OnlineObjects(DSetup& s) { return s.GetOnline().m_objects; }
DDataField& PtnBaudrate(DSetup& s) { return s.GetPTNPort().m_baudrate; }
DDataField& PtnParity(DSetup& s) { return s.GetPTNPort().m_parity; }
DDataField& PtnStopBits(DSetup& s) { return s.GetPTNPort().m_stopBits; }
DDataField& PtnDataBits(DSetup& s) { return s.GetPTNPort().m_dataBits; }
DDataField& PlcBaudrate(DSetup& s) { return s.GetPLCPort().m_baudrate; }
DDataField& PlcParity(DSetup& s) { return s.GetPLCPort().m_parity; }
DDataField& PlcStopBits(DSetup& s) { return s.GetPLCPort().m_stopBits; }
DDataField& PlcDataBits(DSetup& s) { return s.GetPLCPort().m_dataBits; }
DDataField& PlcStation(DSetup& s) { return s.GetPLCPort().m_station; }
DDataField& Beep(DSetup& s) { return s.GetUI().m_beep; }
DDataField& Repeat(DSetup& s) { return s.GetUI().m_repeat; }
DDataField& Luminance(DSetup& s) { return s.GetUI().m_luminance; }
DDataField& Speed(DSetup& s) { return s.GetUI().m_speed; }
DDataField& IOActive(DSetup& s) { return s.GetAlarm().m_ioActive; }
DDataField& IOUnAck(DSetup& s) { return s.GetAlarm().m_ioUnAck; }
DDataField& AlarmSymbol(DSetup& s) { return s.GetAlarm().m_symbol; }
DDataField& ListLength(DSetup& s) { return s.GetAlarm().m_listLength; }
DDataField& NewLine(DSetup& s) { return s.GetPrinter().m_newLine; }
DDataField& PageLength(DSetup& s) { return s.GetPrinter().m_pageLength; }

// The base record of the oldest family.
constexpr TOSetup::Item kBaseRecord[] = {
    {&IODisplay, E::IO},         {&IOPrinter, E::IO},        {&Language, E::Language},
    {&CharacterSet, E::CharacterSet}, {&DateFormat, E::Text}, {&TimeFormat, E::Text},
    {&PtnBaudrate, E::Short},    {&PtnParity, E::Parity},    {&PtnStopBits, E::Short},
    {&PtnDataBits, E::Short},    {&OnlineTimeCh, E::YN},     {&OnlineFKeys, E::YN},
    {&OnlineObjects, E::YN},     {&UseTermClock, E::ClockMode}, {&DumpToDevice, E::YN},
    {&IODump, E::IO},            {&Interval, E::Short},      {&Beep, E::YN},
    {&Repeat, E::YN},            {&Luminance, E::Short},     {&Speed, E::Short},
    {&IOActive, E::IO},          {&IOUnAck, E::IO},          {&AlarmSymbol, E::AlarmSymbol},
    {&ListLength, E::Short},     {&PlcBaudrate, E::Short},   {&PlcParity, E::Parity},
    {&PlcStopBits, E::Short},    {&PlcDataBits, E::Short},   {&PlcStation, E::Short},
    {nullptr, E::DriverCode},    {&NewLine, E::NewLine},     {&PageLength, E::Short},
    {&Commands, E::OemText},
};

constexpr TOSetup::Variant kSetup50{"SU", kCodeSetup, false, kBaseRecord};

// Language: English 1, German 2, Swedish 3, RAM 4, AmericanEnglish 5.
constexpr std::uint32_t kEnglish = 1;
// Character sets by record code 1 to 8 (code 0: Swedish).
constexpr std::array<std::uint32_t, 9> kCharacterSetsByCode = {1, 2, 3, 4, 5, 6, 8, 7, 11};

} // namespace

int TOSetup::GetLanguageCode(std::uint32_t language)
{
    return language >= 2 && language <= 5 ? int(language) - 1 : 0;
}

std::uint32_t TOSetup::LanguageFromCode(int code)
{
    return code >= 1 && code <= 4 ? std::uint32_t(code) + 1 : kEnglish;
}

int TOSetup::GetCharacterSetCode(std::uint32_t characterSet)
{
    for (std::size_t code = 1; code < kCharacterSetsByCode.size(); ++code)
        if (kCharacterSetsByCode[code] == characterSet)
            return int(code);
    return 0;
}

std::uint32_t TOSetup::CharacterSetFromCode(int code)
{
    return code >= 1 && code <= 8 ? kCharacterSetsByCode[std::size_t(code)] : kCharacterSetsByCode[0];
}

int TOSetup::GetNewLineCode(std::uint32_t newLine)
{
    return newLine <= 3 ? int(newLine) : 0;
}

std::uint32_t TOSetup::NewLineFromCode(int code)
{
    return code >= 1 && code <= 3 ? std::uint32_t(code) : 0;
}

std::string TOSetup::ClockModeText(std::uint32_t mode) const
{
    if (!GetTerminal().SupportsSecondController())
        return mode == 0 ? "M" : "P";
    switch (mode) {
    case 0: return "M";
    case 1: return "P";
    case 2: return "2";
    default: return {};
    }
}

std::string TOSetup::BaudToText(std::uint32_t baud)
{
    return baud < 115200 ? std::to_string(baud) : "115";
}

std::uint32_t TOSetup::BaudFromValue(std::uint32_t value)
{
    return value == 115 ? 115200 : value;
}

int TOSetup::WriteObject(TransferMessage& message, DBase& object)
{
    auto& setup = static_cast<DSetup&>(object);
    message.SetState(kStateSetup);
    message.BeginMessage(m_variant.recordCode);
    if (!WriteFields(message, setup)) {
        std::string text = LoadResString(kStringRecordTooLarge);
        if (const std::size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, m_variant.recordName);
        message.SetState(kStateError);
        message.SetInfoText(std::move(text));
        return 0;
    }
    message.BuildFrame();
    if (message.SendAndWaitAck() == 0 && message.GetReceivedCode() == kCodeAck) {
        if (!m_variant.jSeries)
            message.SendAndWaitAck();  // the old families take the frame twice; the reply does not count
        message.AddBytesDone(setup.GetSize());
        return 1;
    }
    message.SetState(kStateError);
    return 0;
}

int TOSetup::ReadObject(TransferMessage& message, DBase& object)
{
    auto& setup = static_cast<DSetup&>(object);
    message.SetState(kStateSetup);
    if (!ReadFields(message, setup))
        return 0;
    message.AddBytesDone(GetMemorySize(setup));
    return 1;
}

int TOSetup::WriteFields(TransferMessage& message, DSetup& setup)
{
    return std::all_of(m_variant.record.begin(), m_variant.record.end(),
                       [&](const Item& item) { return WriteItem(message, setup, item) != 0; });
}

int TOSetup::ReadFields(TransferMessage& message, DSetup& setup)
{
    for (const Item& item : m_variant.record)
        ReadItem(message, setup, item);
    return 1;
}

int TOSetup::WriteItem(TransferMessage& message, DSetup& setup, const Item& item)
{
    if (item.encoding == E::DriverCode) {
        std::uint32_t modelId = 0;
        DriverSelection selection;
        DProject* project = message.GetProject();
        if (project)
            project->GetModelAndDriverInfo(modelId, selection, 1);
        return message.PutShort(DriverCodeFromName(selection.GetDriver()));
    }
    DDataField& field = item.field(setup);
    const auto value = std::uint32_t(FieldValue(field));
    switch (item.encoding) {
    case E::IO: return message.PutString(IOToTransferText(GetTerminal(), static_cast<DIOValue&>(field)));
    case E::Short: return message.PutShort(std::int32_t(value));
    case E::ULong: return message.PutULong(value);
    case E::Text: return message.PutString(field.GetText());
    case E::OemText: return message.PutString(AnsiToOem(field.GetText()));
    case E::YN: return message.PutString(BoolToYN(int(value)));
    case E::Language: return message.PutShort(GetLanguageCode(value));
    case E::CharacterSet: return message.PutShort(GetCharacterSetCode(value));
    case E::Parity: return message.PutShort(TOPortObject::GetParityCode(field));
    case E::AlarmSymbol: return message.PutShort(TOSetupAlarm::GetSymbolCode(value));
    case E::NewLine: return message.PutShort(GetNewLineCode(value));
    case E::ClockMode: return message.PutString(ClockModeText(value));
    case E::DriverCode: break;
    }
    return 0;
}

void TOSetup::ReadItem(TransferMessage& message, DSetup& setup, const Item& item)
{
    std::string text;
    std::uint32_t number = 0;
    const bool textual = item.encoding == E::IO || item.encoding == E::Text || item.encoding == E::OemText
                         || item.encoding == E::YN || item.encoding == E::ClockMode;
    // A field the record does not hold leaves the value as it is.
    if (textual ? !message.GetString(text) : !message.GetULong(number))
        return;
    if (item.encoding == E::DriverCode) {
        DProject* project = message.GetProject();
        DriverNames names;
        DriverNamesFromCode(int(number), names);
        const DriverSelection selection(names.id, names.protocol, {});
        std::uint32_t modelId = 0;
        DriverSelection current;
        if (project && project->GetModelAndDriverInfo(modelId, current, 1) && !(current == selection))
            project->SelectDriver(selection, 1);
        return;
    }
    DDataField& field = item.field(setup);
    switch (item.encoding) {
    case E::IO: field.SetTextNormalized(TransferTextToIO(text)); break;
    case E::Text: field.SetTextNormalized(text); break;
    case E::OemText: field.SetTextNormalized(OemToAnsi(text)); break;
    case E::YN: SetNumber(field, YNToBool(text)); break;
    case E::ClockMode: SetNumber(field, text == "P" ? 1 : 0); break;
    case E::Short:
    case E::ULong: SetNumber(field, number); break;
    case E::Language: SetNumber(field, LanguageFromCode(int(number))); break;
    case E::CharacterSet: SetNumber(field, CharacterSetFromCode(int(number))); break;
    case E::Parity: TOPortObject::SetParityFromCode(int(number), static_cast<DEnumerated&>(field)); break;
    case E::AlarmSymbol: SetNumber(field, TOSetupAlarm::SymbolFromCode(int(number))); break;
    case E::NewLine: SetNumber(field, NewLineFromCode(int(number))); break;
    case E::DriverCode: break;
    }
}

void AddSetupRecordCreators(NamedCreators<AdapterCreator>& creators)
{
    const AdapterCreatorRow rows[] = {
        {"TOSetup", &CreateVariant<TOSetup, kSetup50>},
    };
    AddAdapterCreators(creators, rows);
}
