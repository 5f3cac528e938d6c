#include "adapters/setup/TOSetup.h"

#include "adapters/core/TransferValues.h"
#include "adapters/setup/SetupAdapterSupport.h"
#include "adapters/setup/TOPortObject.h"
#include "adapters/setup/TOPorts.h"
#include "adapters/setup/TOSetupAlarm.h"
#include "adapters/setup/TOSetupCountry.h"
#include "adapters/setup/TOSetupPrinter.h"
#include "core/DEnumerated.h"
#include "core/DIOValue.h"
#include "core/DNumericFields.h"
#include "core/TextConversion.h"
#include "core/Validation.h"
#include "drivers/DriverSelection.h"
#include "model/setup/DCommPort.h"
#include "model/setup/DSetup.h"
#include "model/setup/DSetupAlarm.h"
#include "model/setup/DSetupClock.h"
#include "model/setup/DSetupCountry.h"
#include "model/setup/DSetupIndex.h"
#include "model/setup/DSetupOnline.h"
#include "model/setup/DSetupSystemSignals.h"
#include "model/setup/DSetupUI.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <algorithm>

namespace {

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
DDataField& IONewDisplay(DSetup& s) { return s.GetSystemSignals().m_ioNewDisplay; }
DDataField& IOBeep(DSetup& s) { return s.GetSystemSignals().m_ioBeep; }
DDataField& IOVFLum(DSetup& s) { return s.GetSystemSignals().m_ioVFLum; }
DDataField& IONoProtCtrl(DSetup& s) { return s.GetSystemSignals().m_ioNoProtCtrl; }
DDataField& IOReverse(DSetup& s) { return s.GetSystemSignals().m_ioReverse; }
DDataField& IOBacklight(DSetup& s) { return s.GetSystemSignals().m_ioBacklight; }
DDataField& IOCursorCtrl(DSetup& s) { return s.GetSystemSignals().m_ioCursorCtrl; }
DDataField& Commands(DSetup& s) { return s.GetSystemSignals().m_commands; }
template <std::size_t n>
DDataField& IndexRegister(DSetup& s) { return s.GetIndex().m_registers[n]; }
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
DDataField& OnlineLEDs(DSetup& s) { return s.GetOnline().m_leds; }
DDataField& PtnPort(DSetup& s) { return s.GetPTNPort().m_port; }
DDataField& PtnBaudrate(DSetup& s) { return s.GetPTNPort().m_baudrate; }
DDataField& PtnParity(DSetup& s) { return s.GetPTNPort().m_parity; }
DDataField& PtnStopBits(DSetup& s) { return s.GetPTNPort().m_stopBits; }
DDataField& PtnDataBits(DSetup& s) { return s.GetPTNPort().m_dataBits; }
DDataField& PtnStation(DSetup& s) { return s.GetPTNPort().m_station; }
DDataField& PlcPort(DSetup& s) { return s.GetPLCPort().m_port; }
DDataField& PlcBaudrate(DSetup& s) { return s.GetPLCPort().m_baudrate; }
DDataField& PlcParity(DSetup& s) { return s.GetPLCPort().m_parity; }
DDataField& PlcStopBits(DSetup& s) { return s.GetPLCPort().m_stopBits; }
DDataField& PlcDataBits(DSetup& s) { return s.GetPLCPort().m_dataBits; }
DDataField& PlcStation(DSetup& s) { return s.GetPLCPort().m_station; }
DDataField& NetPort(DSetup& s) { return s.GetNetPort().m_port; }
DDataField& NetBaudrate(DSetup& s) { return s.GetNetPort().m_baudrate; }
DDataField& NetParity(DSetup& s) { return s.GetNetPort().m_parity; }
DDataField& NetStopBits(DSetup& s) { return s.GetNetPort().m_stopBits; }
DDataField& NetDataBits(DSetup& s) { return s.GetNetPort().m_dataBits; }
DDataField& NetStation(DSetup& s) { return s.GetNetPort().m_station; }
DDataField& Beep(DSetup& s) { return s.GetUI().m_beep; }
DDataField& Repeat(DSetup& s) { return s.GetUI().m_repeat; }
DDataField& Luminance(DSetup& s) { return s.GetUI().m_luminance; }
DDataField& Speed(DSetup& s) { return s.GetUI().m_speed; }
DDataField& Reverse(DSetup& s) { return s.GetUI().m_reverse; }
DDataField& ScreenSaveTime(DSetup& s) { return s.GetUI().m_screenSaveTime; }
DDataField& IOActive(DSetup& s) { return s.GetAlarm().m_ioActive; }
DDataField& IOUnAck(DSetup& s) { return s.GetAlarm().m_ioUnAck; }
DDataField& AlarmSymbol(DSetup& s) { return s.GetAlarm().m_symbol; }
DDataField& ListLength(DSetup& s) { return s.GetAlarm().m_listLength; }
DDataField& IOListClear(DSetup& s) { return s.GetAlarm().m_ioListClear; }
DDataField& ListClearReset(DSetup& s) { return s.GetAlarm().m_listClearReset; }
DDataField& NewLine(DSetup& s) { return s.GetPrinter().m_newLine; }
DDataField& PageLength(DSetup& s) { return s.GetPrinter().m_pageLength; }
DDataField& Handshake(DSetup& s) { return s.GetPrinter().m_handshake; }
DDataField& GrSize(DSetup& s) { return s.GetPrinter().m_grSize; }
DDataField& GrOrientation(DSetup& s) { return s.GetPrinter().m_grOrientation; }
DDataField& DiskSize(DSetup& s) { return s.GetDisk().m_size; }
DDataField& DiskExtension(DSetup& s) { return s.GetDisk().m_extension; }
DDataField& DiskSeparator(DSetup& s) { return s.GetDisk().m_separator; }

constexpr std::uint8_t k230 = TOSetup::kFamily50_230;
constexpr std::uint8_t k300 = TOSetup::kFamily50_300;
constexpr std::uint8_t k90 = TOSetup::kFamily90 | TOSetup::kFamily90_110;
constexpr std::uint8_t k110 = TOSetup::kFamily90_110;
constexpr std::uint8_t kLater = k300 | k90;

// The setup record of the old families: the ZAV50_230 base record, which the later ones extend.
// The ZAV50_230 sends its baud rates as shorts; the ZAV50_300 reads back rates that wrapped through
// 16 bits.
constexpr TOSetup::Item kOldRecord[] = {
    {&IODisplay, E::IO},
    {&IOPrinter, E::IO},
    {&Language, E::Language},
    {&CharacterSet, E::CharacterSet},
    {&DateFormat, E::Text},
    {&TimeFormat, E::Text},
    {&PtnBaudrate, E::Short, k230},
    {&PtnBaudrate, E::BaudWrapped16, k300},
    {&PtnBaudrate, E::ULong, k90},
    {&PtnParity, E::Parity},
    {&PtnStopBits, E::Short},
    {&PtnDataBits, E::Short},
    {&OnlineTimeCh, E::YN},
    {&OnlineFKeys, E::YN},
    {&OnlineObjects, E::YN},
    {&OnlineLEDs, E::YNWhenOffered, k90},
    {&UseTermClock, E::ClockMode},
    {&DumpToDevice, E::YN},
    {&IODump, E::IO},
    {&Interval, E::Short},
    {&Beep, E::YN},
    {&Repeat, E::YN},
    {&Luminance, E::Short},
    {&Speed, E::Short},
    {&IOActive, E::IO},
    {&IOUnAck, E::IO},
    {&AlarmSymbol, E::AlarmSymbol},
    {&ListLength, E::Short},
    {&PlcBaudrate, E::Short, k230},
    {&PlcBaudrate, E::BaudWrapped16, k300},
    {&PlcBaudrate, E::ULong, k90},
    {&PlcParity, E::Parity},
    {&PlcStopBits, E::Short},
    {&PlcDataBits, E::Short},
    {&PlcStation, E::Short},
    {nullptr, E::DriverCode},
    {&NewLine, E::NewLine},
    {&PageLength, E::Short},
    {&Commands, E::OemText},
    {&NetBaudrate, E::SignedBaudWrapped16, k300},
    {&NetBaudrate, E::ULong, k90},
    {&NetParity, E::Parity, kLater},
    {&NetStopBits, E::Short, kLater},
    {&NetDataBits, E::Short, kLater},
    {&NetStation, E::Station, kLater},
    {&NetPort, E::Port, kLater},
    {&PlcPort, E::Port, kLater},
    {&PtnPort, E::Port, kLater},
    {&Handshake, E::Handshake, kLater},
    {&IONewDisplay, E::IO, kLater},
    {&IOBeep, E::IO, kLater},
    {&IndexRegister<0>, E::IO, kLater},
    {&IndexRegister<1>, E::IO, kLater},
    {&IndexRegister<2>, E::IO, kLater},
    {&IOVFLum, E::IO, k300},
    {&IONoProtCtrl, E::IO, kLater},
    {&PtnStation, E::Short, kLater},
    {&IOReverse, E::IO, k90},
    {&IOBacklight, E::IO, k90},
    {&Reverse, E::Short, k90},
    {&ScreenSaveTime, E::UShort, k90},
    {&IOListClear, E::IO, k110},
    {&ListClearReset, E::YN, k110},
    {&IOCursorCtrl, E::IO, k110},
    {&DiskSize, E::Short, k110},
    {&DiskExtension, E::Text, k110},
    {&DiskSeparator, E::UShort, k110},
    {&GrSize, E::GrSizeWhenOffered, k110},
    {&GrOrientation, E::Short, k110},
};

constexpr TOSetup::Variant kSetup50{"SU", kCodeSetup, false, kOldRecord, k230};
constexpr TOSetup::Variant kSetup50_3{"SU", kCodeSetup, false, kOldRecord, k300};
constexpr TOSetup::Variant kSetup90{"SU", kCodeSetup, false, kOldRecord, TOSetup::kFamily90, true};
constexpr TOSetup::Variant kSetup90_110{"SU", kCodeSetup, false, kOldRecord, k110, true};

} // namespace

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
    const bool fitted = WriteFields(message, setup) != 0;
    if (!SendWholeRecord(message, fitted, m_variant.recordName, !m_variant.jSeries))
        return 0;
    message.AddBytesDone(setup.GetSize());
    return 1;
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

int TOSetup::ValidateObject(DBase& object, DDataField*& failing)
{
    failing = nullptr;
    auto& setup = static_cast<DSetup&>(object);
    for (const Item& item : m_variant.record) {
        if (!Holds(item) || item.encoding != E::Short)
            continue;
        DDataField& field = item.field(setup);
        if (const std::int64_t value = FieldValue(field); value > 99999 || value < -99999) {
            failing = &field;
            return kErrTooLarge;
        }
    }
    return kValid;
}

std::uint32_t TOSetup::GetMemorySize(const DBase& object)
{
    if (!m_variant.countsDataBuffer)
        return 0;
    TObject* buffer = GetTerminal().GetAdapter(AdapterKind::SetupDataBuffert);
    return buffer ? buffer->GetMemorySize(static_cast<const DSetup&>(object).GetDataBuffert()) : 0;
}

const TOSetupCountry* TOSetup::Country() const
{
    return dynamic_cast<const TOSetupCountry*>(GetTerminal().GetAdapter(AdapterKind::SetupCountry));
}

bool TOSetup::Offers(AdapterKind kind, const DDataField& field) const
{
    TObject* adapter = GetTerminal().GetAdapter(kind);
    return adapter && adapter->IsFieldUsed(field);
}

int TOSetup::WriteFields(TransferMessage& message, DSetup& setup)
{
    return std::all_of(m_variant.record.begin(), m_variant.record.end(),
                       [&](const Item& item) { return !Holds(item) || WriteItem(message, setup, item) != 0; });
}

int TOSetup::ReadFields(TransferMessage& message, DSetup& setup)
{
    for (const Item& item : m_variant.record)
        if (Holds(item))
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
    case E::UShort: return message.PutUShort(value);
    case E::ULong:
    case E::BaudWrapped16:
    case E::SignedBaudWrapped16: return message.PutULong(value);
    case E::YNWhenOffered: return !Offers(AdapterKind::SetupOnline, field) || message.PutString(BoolToYN(int(value)));
    case E::Port: return message.PutShort(TOPortObject::GetPortCode(field));
    case E::Station: return message.PutShort(TONetPort::StationToCode(value));
    case E::Handshake: return message.PutShort(TOSetupPrinter::HandshakeToCode(value));
    case E::GrSizeWhenOffered: return message.PutShort(TOSetupPrinter::GrSizeToCode(value));
    case E::Text: return message.PutString(field.GetText());
    case E::OemText: return message.PutString(AnsiToOem(field.GetText()));
    case E::YN: return message.PutString(BoolToYN(int(value)));
    case E::Language: return message.PutShort(Country() ? Country()->LanguageToCode(value) : 0);
    case E::CharacterSet: return message.PutShort(Country() ? Country()->CharacterSetToCode(value) : 0);
    case E::Parity: return message.PutShort(TOPortObject::GetParityCode(field));
    case E::AlarmSymbol: return message.PutShort(TOSetupAlarm::GetSymbolCode(value));
    case E::NewLine: return message.PutShort(TOSetupPrinter::NewLineToCode(value));
    case E::ClockMode: return message.PutString(ClockModeText(value));
    case E::DriverCode: break;
    }
    return 0;
}

void TOSetup::ReadItem(TransferMessage& message, DSetup& setup, const Item& item)
{
    std::string text;
    std::uint32_t number = 0;
    std::int32_t signedNumber = 0;
    if (item.encoding == E::YNWhenOffered && !Offers(AdapterKind::SetupOnline, item.field(setup)))
        return;
    const bool textual = item.encoding == E::IO || item.encoding == E::Text || item.encoding == E::OemText
                         || item.encoding == E::YN || item.encoding == E::YNWhenOffered
                         || item.encoding == E::ClockMode;
    // A field the record does not hold leaves the value as it is.
    if (item.encoding == E::SignedBaudWrapped16 ? !message.GetLong(signedNumber)
        : textual                              ? !message.GetString(text)
                                               : !message.GetULong(number))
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
    case E::YN:
    case E::YNWhenOffered: SetNumber(field, YNToBool(text)); break;
    case E::ClockMode: SetNumber(field, text == "P" ? 1 : 0); break;
    case E::Short:
    case E::UShort:
    case E::ULong: SetNumber(field, number); break;
    case E::BaudWrapped16: SetNumber(field, number > 115200 ? number & 0xFFFF : number); break;
    case E::SignedBaudWrapped16:
        // A rate sent as a 16-bit number comes back negative: 57600 or, for any other, 38400.
        SetNumber(field, signedNumber >= 0 ? std::uint32_t(signedNumber)
                         : (std::uint32_t(signedNumber) & 0xFFFF) == 57600 ? 57600 : 38400);
        break;
    case E::Port: TOPortObject::SetPortFromCode(int(number), static_cast<DEnumerated&>(field)); break;
    case E::Station: SetNumber(field, TONetPort::CodeToStation(int(number))); break;
    case E::Handshake: SetNumber(field, TOSetupPrinter::HandshakeFromCode(int(number))); break;
    case E::GrSizeWhenOffered:
        if (Offers(AdapterKind::SetupPrinter, field))
            SetNumber(field, TOSetupPrinter::GrSizeFromCode(int(number)));
        break;
    case E::Language:
        if (Country())
            SetNumber(field, Country()->CodeToLanguage(int(number)));
        break;
    case E::CharacterSet:
        if (Country())
            SetNumber(field, Country()->CodeToCharacterSet(int(number)));
        break;
    case E::Parity: TOPortObject::SetParityFromCode(int(number), static_cast<DEnumerated&>(field)); break;
    case E::AlarmSymbol: SetNumber(field, TOSetupAlarm::SymbolFromCode(int(number))); break;
    case E::NewLine: SetNumber(field, TOSetupPrinter::NewLineFromCode(int(number))); break;
    case E::DriverCode: break;
    }
}

void AddSetupRecordCreators(NamedCreators<AdapterCreator>& creators)
{
    const AdapterCreatorRow rows[] = {
        {"TOSetup", &CreateVariant<TOSetup, kSetup50>},
        {"TOSetup_50_3", &CreateVariant<TOSetup, kSetup50_3>},
        {"TOSetup_90", &CreateVariant<TOSetup, kSetup90>},
        {"TOSetup_90_110", &CreateVariant<TOSetup, kSetup90_110>},
    };
    AddAdapterCreators(creators, rows);
}
