/*
 * Sends, reads back and checks the terminal's setup record from a table. Each row of kOldRecord
 * names a field, its encoding and the families that carry it, and the order of the rows is the
 * order of the fields in the record. Writing, reading and checking walk the items through
 * ForEachItem and ask Holds which of them apply, so both directions agree on the layout. WriteItem
 * and ReadItem translate one item between the DSetup model and the TransferMessage, and WriteBlock
 * and ReadBlock hand larger groups to the adapters that own them. The driver of controller 1 and
 * the strings of controller 8 belong to the project the message carries, not to the setup object.
 * An encoding therefore has to put and take the same number of fields on both sides, or the fields
 * after it shift.
 */
#include "adapters/setup/TOSetup.h"

#include "adapters/setup/SetupRecordFields.h"
#include "adapters/setup/TOPortObject.h"
#include "adapters/setup/TOPortSel.h"
#include "adapters/setup/TOPorts.h"
#include "adapters/setup/TOSetupAlarm.h"
#include "adapters/setup/TOSetupCards.h"
#include "adapters/setup/TOSetupCountry.h"
#include "adapters/setup/TOSetupIndex.h"
#include "adapters/setup/TOSetupMultiLanguage.h"
#include "adapters/setup/TOSetupPrinter.h"
#include "adapters/setup/TOSetupTranspCfg.h"
#include "adapters/setup/TOSetupUI.h"
#include "core/DEnumerated.h"
#include "core/DIOValue.h"
#include "core/DNumericFields.h"
#include "core/FieldChecks.h"
#include "core/NumberFormat.h"
#include "core/Validation.h"
#include "drivers/DriverDll.h"
#include "drivers/DriverSelection.h"
#include "model/DCommPort.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupAlarm.h"
#include "model/DSetupClock.h"
#include "model/DSetupCountry.h"
#include "model/DSetupIndex.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DSetupOnline.h"
#include "model/DSetupSystemSignals.h"
#include "model/DSetupUI.h"
#include "model/ItemRecord.h"
#include "model/ProjectContents.h"
#include "model/TTextLibraryRules.h"
#include "model/TransferValues.h"
#include "platform/TextConversion.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <algorithm>

namespace {

using E = TOSetup::Encoding;
using namespace setup_fields;

// Sets a number, switch or enumerated field.
void SetNumber(DDataField& field, std::uint32_t value)
{
    // The field's real type decides the setter. A signed field takes the same 32 bits as a signed
    // number, so 4294967295 is stored as -1, and a field of none of these types stays unchanged.
    if (auto* number = dynamic_cast<DRangedField<std::uint32_t>*>(&field))
        number->SetValue(value);
    else if (auto* signedNumber = dynamic_cast<DRangedField<std::int32_t>*>(&field))
        signedNumber->SetValue(std::int32_t(value));
    else if (auto* choice = dynamic_cast<DEnumerated*>(&field))
        choice->SetValue(value);
    else if (auto* flag = dynamic_cast<DBoolean*>(&field))
        flag->SetValue(value != 0);
}

// A field that is not a double is read through its whole-number value, so an item with the Double
// encoding may name either kind.
double DoubleValue(const DDataField& field)
{
    // The pointer form of the cast gives null for another type instead of throwing, and that null
    // selects the fallback.
    const auto* number = dynamic_cast<const DRangedField<double>*>(&field);
    return number ? number->GetValue() : double(FieldValue(field));
}

// Tells ReadItem which encodings arrive as strings. An encoding that WriteItem sends with
// PutString has to be listed here, or ReadItem fetches it with GetULong and its text stays empty.
bool IsTextual(E encoding)
{
    switch (encoding) {
    case E::IO:
    case E::IOAlways:
    case E::Text:
    case E::OemText:
    case E::YN:
    case E::YNWhenOffered:
    case E::ClockMode:
    case E::BaudText:
    case E::Delimiter:
    case E::DiskText: return true;
    default: return false;
    }
}

// The blocks another adapter writes and reads.
bool IsBlock(E encoding)
{
    // WriteItem and ReadItem ask this before they touch the item's own field. A new block needs
    // its case here and in both WriteBlock and ReadBlock; left out here, it would be handled as a
    // single field.
    switch (encoding) {
    case E::PortCfg232:
    case E::PortCfg422:
    case E::PortSelection:
    case E::ListClearIO:
    case E::LanguagePart:
    case E::FontPart:
    case E::SecondControllerPort:
    case E::TranspMode:
    case E::PadlixPort:
    case E::Controller8:
    case E::KeyboardCard:
    case E::MemoryCard: return true;
    default: return false;
    }
}

// The printer option a printer-code encoding carries.
TOSetupPrinter::Option PrinterOptionOf(E encoding)
{
    using O = TOSetupPrinter::Option;
    // Anything that is not one of the first four gives ScreenDump, so callers must pass only the
    // five printer encodings, as the case groups in WriteItem and ReadItem do.
    return encoding == E::PrinterType ? O::PrinterType
           : encoding == E::PrinterPort ? O::PrinterPort
           : encoding == E::PaperType ? O::PaperType
           : encoding == E::TextOrientation ? O::TextOrientation
                                            : O::ScreenDump;
}

// Controller 8's block: four fixed numbers, ten zeros, then four configuration strings.
constexpr std::int32_t kController8Numbers[14] = {2, 4, 8, 60};
// The write loop, the read loop and the text array of ReadController8 share this count, which
// keeps both directions at the same number of strings.
constexpr std::uint16_t kController8Strings = 4;

// The project a transfer reads into or sends; null when the message has none.
ProjectContents* TransferredProject(const TransferMessage& message)
{
    return dynamic_cast<ProjectContents*>(message.GetProject());
}

// The driver in slot 8 of the transferred project, or null without a project. Both users test for
// null and still move the complete block through the message.
DriverDll* Controller8Driver(const TransferMessage& message)
{
    ProjectContents* project = TransferredProject(message);
    return project ? project->GetSlotDriver(8) : nullptr;
}

// Masks for the family column of the table. k90 covers both 90 families and kLater is everything
// except the 50_230. Where a field has several rows their masks must not overlap: PtnBaudrate has
// one row each for k230, k300 and k90, so a given family sends it once.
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

// These variants share the record name, the record code and the table; the family value picks the
// rows that apply. A row added to kOldRecord therefore reaches every one of them whose family is
// in its mask.
constexpr TOSetup::Variant kSetup50{"SU", kCodeSetup, false, kOldRecord, k230};
constexpr TOSetup::Variant kSetup50_3{"SU", kCodeSetup, false, kOldRecord, k300};
constexpr TOSetup::Variant kSetup90{"SU", kCodeSetup, false, kOldRecord, TOSetup::kFamily90, true};
constexpr TOSetup::Variant kSetup90_110{"SU", kCodeSetup, false, kOldRecord, k110, true};

} // namespace

// Without a second controller every mode but 0 is sent as "P", so mode 2 becomes "P" as well. With
// one, a mode above 2 gives an empty text.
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

// Fills one message with the record and sends it. The result of WriteFields goes into
// SendWholeRecord together with the record's name, and the progress count moves only after that
// call succeeds.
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

// Fields that are absent do not fail the read, because ReadFields returns 1 in any case; they
// leave the model's values alone. Progress grows by GetMemorySize here, whereas WriteObject adds
// the object's own size.
int TOSetup::ReadObject(TransferMessage& message, DBase& object)
{
    auto& setup = static_cast<DSetup&>(object);
    message.SetState(kStateSetup);
    if (!ReadFields(message, setup))
        return 0;
    message.AddBytesDone(GetMemorySize(setup));
    return 1;
}

// Checks only the items with the Short encoding that this terminal's record holds. 99999 and
// -99999 pass, while 100000 gives kErrTooLarge with failing set to that field. On success failing
// is null.
int TOSetup::ValidateObject(DBase& object, DDataField*& failing)
{
    failing = nullptr;
    auto& setup = static_cast<DSetup&>(object);
    int code = kValid;
    ForEachItem([&](const Item& item) {
        // Once a code is set the remaining items are passed over, so the first field out of range
        // is the one reported although the walk goes on. Testing Holds first keeps fields that are
        // not sent from blocking the setup.
        if (code != kValid || !Holds(item, setup) || item.encoding != E::Short)
            return true;
        DDataField& field = item.field(setup);
        if (const std::int64_t value = FieldValue(field); value > 99999 || value < -99999) {
            failing = &field;
            code = kErrTooLarge;
        }
        // Returning true keeps the walk going; the outcome travels in code, not in the result of
        // ForEachItem.
        return true;
    });
    return code;
}

// A J-series variant is measured as a whole by GetSetupMemorySize. Another one counts only its
// data buffer, and only if the variant asks for it and the terminal has an adapter for the buffer;
// otherwise the answer is 0.
std::uint32_t TOSetup::GetMemorySize(const DBase& object)
{
    if (m_variant.jSeries)
        return GetSetupMemorySize(&static_cast<const DSetup&>(object));
    if (!m_variant.countsDataBuffer)
        return 0;
    ObjectAdapter* buffer = GetTerminal().GetAdapter(AdapterKind::SetupDataBuffert);
    return buffer ? buffer->GetMemorySize(static_cast<const DSetup&>(object).GetDataBuffert()) : 0;
}

// Null when the terminal has no printer adapter. Like Country, it is tested at each use: writing
// then sends code 0 to keep the field's place, and reading leaves the model's value alone.
const TOSetupPrinter* TOSetup::Printer() const
{
    return dynamic_cast<const TOSetupPrinter*>(GetTerminal().GetAdapter(AdapterKind::SetupPrinter));
}

const TOSetupCountry* TOSetup::Country() const
{
    return dynamic_cast<const TOSetupCountry*>(GetTerminal().GetAdapter(AdapterKind::SetupCountry));
}

// True only if the terminal has the adapter and that adapter uses the field; a missing adapter
// counts as not offering it.
bool TOSetup::Offers(AdapterKind kind, const DDataField& field) const
{
    ObjectAdapter* adapter = GetTerminal().GetAdapter(kind);
    return adapter && adapter->IsFieldUsed(field);
}

// Decides whether an item is part of this terminal's record. The family must match and every
// condition set in item.when must be met; a single unmet one drops the item. The write and read
// walks both rely on it, so an answer that changed between them would put the fields out of step.
bool TOSetup::Holds(const Item& item, DSetup& setup) const
{
    if ((item.families & m_variant.family) == 0)
        return false;
    const Terminal& terminal = GetTerminal();
    const auto when = [&item](std::uint16_t condition) { return (item.when & condition) != 0; };
    // This condition, kWhenBacklight and kWhenIndexCounted look at the item's own field. They
    // belong only on rows that have one, not on rows such as DriverCode, whose field entry is
    // null.
    if (when(kWhenAvailable) && !item.field(setup).IsAvailable())
        return false;
    if (when(kWhenColors) && !terminal.HasColors())
        return false;
    if (when(kWhenNetPort) && !terminal.HasAdapterKind(AdapterKind::NetPort))
        return false;
    // The disk group stays in the record if the terminal has a disk or if its record has the group
    // regardless. In the second case the disk encodings in WriteItem fill the places with 0 or an
    // empty text.
    if (when(kWhenDiskGroup) && !terminal.HasAdapterKind(AdapterKind::SetupDisk)
        && !terminal.SetupRecordHasDiskGroup())
        return false;
    if (when(kWhenExpansion) && !terminal.HasAdapterKind(AdapterKind::SetupExpansionPorts))
        return false;
    if (when(kWhenKeyboardCard) && !terminal.HasAdapterKind(AdapterKind::SetupCardVR128J))
        return false;
    if (when(kWhenBacklight) && !Offers(AdapterKind::SetupAlarm, item.field(setup)))
        return false;
    if (when(kWhenSecondController) && !terminal.SupportsSecondController())
        return false;
    if (when(kWhenMultiLanguage) && !terminal.HasAdapterKind(AdapterKind::SetupMultiLanguage))
        return false;
    if (when(kWhenUnicode) && !SupportsUnicodeTexts(terminal))
        return false;
    if (when(kWhenController8) && !terminal.SupportsThirdController())
        return false;
    if (when(kWhenPortraitFlag) && !terminal.IsOption239())
        return false;
    // The register's number is found by comparing addresses in the setup's register list. With an
    // index count of 2, registers 0 and 1 are kept and register 2 is dropped. Without an index
    // adapter none is sent.
    if (when(kWhenIndexCounted)) {
        const auto* index = dynamic_cast<const TOSetupIndex*>(terminal.GetAdapter(AdapterKind::SetupIndex));
        const auto& registers = setup.GetIndex().m_registers;
        const DDataField* field = &item.field(setup);
        const auto number = std::find_if(registers.begin(), registers.end(),
                                         [field](const DDataField& io) { return &io == field; }) - registers.begin();
        if (!index || number >= index->GetIndexCount())
            return false;
    }
    return true;
}

// An item the terminal does not hold counts as written, so only a failed WriteItem stops the walk
// and makes the result 0.
int TOSetup::WriteFields(TransferMessage& message, DSetup& setup)
{
    // The first field that does not fit ends the record.
    return ForEachItem([&](const Item& item) { return !Holds(item, setup) || WriteItem(message, setup, item) != 0; });
}

// Takes the fields in table order and goes on past missing ones, so a shorter record fills what it
// has and leaves the rest of the setup as it was.
int TOSetup::ReadFields(TransferMessage& message, DSetup& setup)
{
    ForEachItem([&](const Item& item) {
        if (Holds(item, setup))
            ReadItem(message, setup, item);
        return true;
    });
    return 1;
}

// The first entry of the variant's table that matches wins. A card type without an entry is sent
// as 0, and CodeToCardType answers 1 for a code without an entry, so unlisted types do not survive
// a round trip.
int TOSetup::CardTypeToCode(std::uint32_t cardType) const
{
    for (const CardCode& card : m_variant.cardCodes)
        if (card.cardType == cardType)
            return card.code;
    return 0;
}

std::uint32_t TOSetup::CodeToCardType(int code) const
{
    for (const CardCode& card : m_variant.cardCodes)
        if (card.code == code)
            return card.cardType;
    return 1;
}

// Value 2 is sent as 1 and 3 as 2; any other value, 1 included, is sent as 0. CodeToBacklight
// turns 0 and unknown codes into 1, so the values 1 to 3 come back unchanged.
int TOSetup::BacklightToCode(std::uint32_t backlight)
{
    return backlight == 2 ? 1 : backlight == 3 ? 2 : 0;
}

std::uint32_t TOSetup::CodeToBacklight(int code)
{
    return code == 1 ? 2 : code == 2 ? 3 : 1;
}

// Always aims at 14 numbers and four strings. Without a driver, or where it has no string at an
// index, an empty string holds the place so the fields that follow keep their position. The first
// put that fails ends the block with 0.
int TOSetup::WriteController8(TransferMessage& message)
{
    // The array names only its first four values; the language sets the other ten to zero, and
    // those are sent too.
    for (const std::int32_t number : kController8Numbers)
        if (!message.PutShort(number))
            return 0;
    DriverDll* driver = Controller8Driver(message);
    for (std::uint16_t i = 0; i < kController8Strings; ++i) {
        std::string name;
        std::string value;
        if (!driver || !driver->GetConfigurationString(i, name, value))
            value.clear();
        if (!message.PutString(value))
            return 0;
    }
    return 1;
}

// Takes the block in the layout of WriteController8. The record carries the values of the
// configuration strings without their names, so each value is matched to the driver's string by
// its index.
void TOSetup::ReadController8(TransferMessage& message)
{
    // The numbers are fetched only to move past them; nothing is stored from them.
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < std::size(kController8Numbers); ++i)
        message.GetULong(number);
    // All four strings are taken before the driver is looked up. With no driver the block is still
    // consumed, and the next item starts at its own field.
    std::string texts[kController8Strings];
    for (std::string& text : texts)
        if (!message.GetString(text) || message.WasFieldEmpty())
            text.clear();
    DriverDll* driver = Controller8Driver(message);
    if (!driver)
        return;
    // The defaults go in first, so a string that arrived empty leaves the driver's default in
    // force instead of a value from before the transfer.
    driver->SetDefaultConfiguration();
    driver->StartConfigurationStrings();
    for (std::uint16_t i = 0; i < kController8Strings; ++i) {
        std::string name;
        std::string value;
        // GetConfigurationString is called here for the name, which SetConfigurationString needs;
        // the value it returns is not used.
        if (!texts[i].empty() && driver->GetConfigurationString(i, name, value))
            driver->SetConfigurationString(name, texts[i]);
    }
    driver->EndConfigurationStrings();
}

// Passes a group of fields to the adapter that owns it. Where the terminal lacks that adapter the
// group is left out and the result is 1, so the record continues; ReadBlock likewise takes nothing
// from the message then.
int TOSetup::WriteBlock(TransferMessage& message, DSetup& setup, Encoding encoding)
{
    const Terminal& terminal = GetTerminal();
    auto* selection = dynamic_cast<TOPortSel*>(terminal.GetAdapter(AdapterKind::PortSel));
    auto* languages = dynamic_cast<TOSetupMultiLanguage*>(terminal.GetAdapter(AdapterKind::SetupMultiLanguage));
    switch (encoding) {
    // The signal and its reset switch go out through one call, and ReadBlock takes them back
    // through the matching one.
    case E::ListClearIO:
        return WriteIOField(message, terminal, setup.GetAlarm().m_ioListClear, setup.GetAlarm().m_listClearReset);
    case E::LanguagePart: return languages ? languages->WriteLanguagePart(message, setup.GetMultiLanguage()) : 1;
    case E::FontPart: return languages ? languages->WriteFontPart(message, setup.GetMultiLanguage()) : 1;
    case E::SecondControllerPort: return selection ? selection->WritePLC2Field(message, setup.GetPortSel()) : 1;
    case E::PadlixPort: return selection ? selection->WritePadlixField(message, setup.GetPortSel()) : 1;
    case E::TranspMode:
        if (auto* transparent = dynamic_cast<TOSetupTranspCfg*>(terminal.GetAdapter(AdapterKind::SetupTranspCfg)))
            return transparent->WriteFields(message, setup.GetTranspCfg());
        return 1;
    case E::Controller8: return WriteController8(message);
    case E::KeyboardCard:
        if (ObjectAdapter* card = terminal.GetAdapter(AdapterKind::SetupCardVR128J))
            return card->WriteObject(message, setup.GetExpansionPorts().m_keyboardCard);
        return 1;
    case E::MemoryCard:
        if (ObjectAdapter* card = terminal.GetAdapter(AdapterKind::SetupCardMemory))
            return card->WriteObject(message, setup.GetExpansionPorts().m_memoryCard);
        return 1;
    default: break;
    }
    if (encoding == E::PortSelection)
        return selection ? selection->WriteFields(message, setup.GetPortSel()) : 1;
    // Only the two port configurations are left here. They share the class TOPortCfg and differ in
    // the adapter kind and the configuration object, and anything but PortCfg232 is taken as
    // RS-422, so a new block must be handled above.
    const bool rs232 = encoding == E::PortCfg232;
    auto* config = dynamic_cast<TOPortCfg*>(
        GetTerminal().GetAdapter(rs232 ? AdapterKind::PortCfgRS232 : AdapterKind::PortCfgRS422));
    return config ? config->WriteFields(message, rs232 ? setup.GetRS232Config() : setup.GetRS422Config()) : 1;
}

// Mirror of WriteBlock, with the same adapter lookups. A change to what one of them moves, or to
// when it skips a group, has to be made in both.
void TOSetup::ReadBlock(TransferMessage& message, DSetup& setup, Encoding encoding)
{
    const Terminal& terminal = GetTerminal();
    auto* selection = dynamic_cast<TOPortSel*>(terminal.GetAdapter(AdapterKind::PortSel));
    auto* languages = dynamic_cast<TOSetupMultiLanguage*>(terminal.GetAdapter(AdapterKind::SetupMultiLanguage));
    switch (encoding) {
    case E::ListClearIO:
        ReadIOField(message, terminal, setup.GetAlarm().m_ioListClear, setup.GetAlarm().m_listClearReset);
        return;
    case E::LanguagePart:
        if (languages)
            languages->ReadLanguagePart(message, setup.GetMultiLanguage());
        return;
    case E::FontPart:
        if (languages)
            languages->ReadFontPart(message, setup.GetMultiLanguage());
        return;
    case E::SecondControllerPort:
        if (selection)
            selection->ReadPLC2Field(message, setup.GetPortSel());
        return;
    case E::PadlixPort:
        if (selection)
            selection->ReadPadlixField(message, setup.GetPortSel());
        return;
    case E::TranspMode:
        if (auto* transparent = dynamic_cast<TOSetupTranspCfg*>(terminal.GetAdapter(AdapterKind::SetupTranspCfg)))
            transparent->ReadFields(message, setup.GetTranspCfg());
        return;
    case E::Controller8: ReadController8(message); return;
    case E::KeyboardCard:
        if (ObjectAdapter* card = terminal.GetAdapter(AdapterKind::SetupCardVR128J))
            card->ReadObject(message, setup.GetExpansionPorts().m_keyboardCard);
        return;
    case E::MemoryCard:
        if (ObjectAdapter* card = terminal.GetAdapter(AdapterKind::SetupCardMemory))
            card->ReadObject(message, setup.GetExpansionPorts().m_memoryCard);
        return;
    default: break;
    }
    if (encoding == E::PortSelection) {
        if (selection)
            selection->ReadFields(message, setup.GetPortSel());
        return;
    }
    // As in WriteBlock, the adapter and the configuration object are picked by the same flag, so
    // the RS-232 adapter cannot be given the RS-422 data.
    const bool rs232 = encoding == E::PortCfg232;
    if (auto* config = dynamic_cast<TOPortCfg*>(
            GetTerminal().GetAdapter(rs232 ? AdapterKind::PortCfgRS232 : AdapterKind::PortCfgRS422)))
        config->ReadFields(message, rs232 ? setup.GetRS232Config() : setup.GetRS422Config());
}

// Puts one item into the message; 0 means that it did not fit or that its encoding has no case.
// The branches before item.field(setup) serve items without a field of their own, such as the
// DriverCode row with its null entry, and must stay above that call.
int TOSetup::WriteItem(TransferMessage& message, DSetup& setup, const Item& item)
{
    // The code follows from the driver selected for controller 1 in the project. DriverCode sends
    // it as it is and the other two send one less: code 5 goes out as 4, and ReadItem adds the 1
    // back for DriverCodeLess1.
    if (item.encoding == E::DriverCode || item.encoding == E::DriverCodeLess1 || item.encoding == E::DriverCodeNotRead) {
        std::uint32_t modelId = 0;
        DriverSelection selection;
        if (ProjectContents* project = TransferredProject(message))
            project->GetModelAndDriverInfo(modelId, selection, 1);
        return message.PutShort(DriverCodeFromName(selection.GetDriver()) - (item.encoding == E::DriverCode ? 0 : 1));
    }
    if (IsBlock(item.encoding))
        return WriteBlock(message, setup, item.encoding);
    // The orientation comes from the terminal model; the setup object has no part in it.
    if (item.encoding == E::Orientation)
        return message.PutShort(GetTerminal().IsPortraitModel() ? 1 : 0);
    if (item.encoding == E::Zero)
        return message.PutShort(0);
    const bool hasDisk = GetTerminal().HasAdapterKind(AdapterKind::SetupDisk);
    DDataField& field = item.field(setup);
    // Negative values pass through this unsigned copy unharmed, because the signed cases cast back
    // to 32 bits: -1 becomes 4294967295 here and -1 again in PutShort.
    const auto value = std::uint32_t(FieldValue(field));
    switch (item.encoding) {
    case E::IO:
    // Where the variant stores signals as they are, the field's text goes out unchanged; otherwise
    // it is turned into transfer form, which ReadItem undoes with TransferTextToIO.
    case E::IOAlways:
        return message.PutString(m_variant.storedIO ? field.GetText()
                                                    : IOToTransferText(GetTerminal(), static_cast<DIOValue&>(field)));
    case E::BaudText: return message.PutString(TOPortObject::BaudToText(value));
    case E::Flag4: return message.PutShort(value != 0 ? 4 : 0);
    // Sent one lower than stored, so 1 goes out as 0 and 0 as -1. The possible -1 is why ReadItem
    // fetches this encoding as a signed number.
    case E::EnumMinus1: return message.PutShort(std::int32_t(value) - 1);
    case E::Double: return message.PutDouble(DoubleValue(field));
    // The three disk encodings send 0 or an empty text on a terminal without a disk adapter, which
    // holds the places of the group in the record.
    case E::DiskShort: return message.PutShort(hasDisk ? std::int32_t(value) : 0);
    case E::DiskUShort: return hasDisk ? message.PutUShort(value) : message.PutShort(0);
    case E::DiskText: return message.PutString(hasDisk ? field.GetText() : std::string());
    case E::CardType: return message.PutShort(CardTypeToCode(value));
    case E::CardSubCode: return message.PutShort(0);
    case E::Backlight: return message.PutShort(BacklightToCode(value));
    case E::Short: return message.PutShort(std::int32_t(value));
    case E::UShort: return message.PutUShort(value);
    // The wrapped encodings differ from ULong only in reading. Writing sends the full rate for all
    // three.
    case E::ULong:
    case E::BaudWrapped16:
    case E::SignedBaudWrapped16: return message.PutULong(value);
    // When the option is not offered nothing is put and the result is still 1, so the record goes
    // on. ReadItem leaves before fetching anything under the same test.
    case E::YNWhenOffered: return !Offers(AdapterKind::SetupOnline, field) || message.PutString(BoolToYN(int(value)));
    case E::Port: return message.PutShort(TOPortObject::GetPortCode(field));
    case E::Station: return message.PutShort(TONetPort::StationToCode(value));
    case E::Handshake: return message.PutShort(TOSetupPrinter::HandshakeToCode(value));
    // Sent whether or not the printer adapter offers the field; only the reading side makes that
    // test, after it has taken the number.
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
    case E::GrSize: return message.PutShort(TOSetupPrinter::GrSizeToCode(value));
    case E::PrinterType:
    case E::PrinterPort:
    case E::PaperType:
    case E::TextOrientation:
    case E::ScreenDump: return message.PutShort(Printer() ? Printer()->OptionToCode(PrinterOptionOf(item.encoding), field) : 0);
    case E::TrendStorage: return message.PutShort(TOSetupUI::GetTrendStorageCode(value));
    case E::Delimiter: return message.PutString(TOSetupUI::GetDelimiterText(value));
    case E::AlarmFont:
        return message.PutUShort(std::uint32_t(static_cast<DSetupAlarm::DefaultFontField&>(field).GetTerminalCode()));
    case E::SendEmail:
        return message.PutUShort(std::uint32_t(static_cast<DSetupAlarm::SendEmailField&>(field).GetTerminalCode()));
    default: break;  // the blocks and the items without a field of their own went above
    }
    return 0;
}

// Takes one item from the message and stores it. The fetch comes before most of the decisions,
// because a value that is not wanted must still be consumed to reach the next field.
void TOSetup::ReadItem(TransferMessage& message, DSetup& setup, const Item& item)
{
    std::string text;
    std::uint32_t number = 0;
    std::int32_t signedNumber = 0;
    double real = 0;
    // This must come before the fetch: WriteItem puts no field in this case, so reading one would
    // swallow the value of the next item.
    if (item.encoding == E::YNWhenOffered && !Offers(AdapterKind::SetupOnline, item.field(setup)))
        return;
    if (IsBlock(item.encoding)) {
        ReadBlock(message, setup, item.encoding);
        return;
    }
    // These encodings can carry negative numbers, such as a wrapped rate or a value sent one
    // lower, and so go through GetLong.
    const bool signedRead = item.encoding == E::SignedBaudWrapped16 || item.encoding == E::DriverCodeLess1
                            || item.encoding == E::DriverCodeNotRead || item.encoding == E::EnumMinus1;
    // A field the record does not hold leaves the value as it is.
    const bool read = signedRead                      ? message.GetLong(signedNumber) != 0
                      : item.encoding == E::Double    ? message.GetDouble(real) != 0
                      : IsTextual(item.encoding)      ? message.GetString(text) != 0
                                                      : message.GetULong(number) != 0;
    // A missing field counts as empty too, which the driver code below relies on.
    const bool empty = !read || message.WasFieldEmpty();
    // Handled ahead of the return for missing fields, so an absent or empty value still selects a
    // driver, the one with code 2. A received 4 selects code 5.
    if (item.encoding == E::DriverCodeLess1) {
        SelectController1Driver(message, empty ? 2 : signedNumber + 1);
        return;
    }
    // DriverCodeNotRead and Zero only hold a place in the record: their value has been consumed
    // and is dropped here.
    if (!read || item.encoding == E::DriverCodeNotRead || item.encoding == E::Zero)
        return;
    if (item.encoding == E::Orientation) {
        // Stored even when empty, in the open project: it compares the value with its model once
        // the upload is done.
        if (ProjectContents* project = GetProjectContents())
            project->SetUploadedOrientation(empty ? 0 : int(number));
        return;
    }
    // With keepsOnEmpty an empty field leaves the model's value alone. IOAlways is the exception:
    // its empty text is stored, so a signal can be cleared by the transfer.
    if (empty && m_variant.keepsOnEmpty && item.encoding != E::IOAlways)
        return;
    // Placed after the test for empty fields, so a variant with keepsOnEmpty keeps its current
    // driver when the code is empty.
    if (item.encoding == E::DriverCode) {
        SelectController1Driver(message, int(number));
        return;
    }
    // From here on the item must have a field of its own; the encodings without one have returned
    // above. The static_casts below are unchecked, so a row's encoding has to suit the type of the
    // field it names.
    DDataField& field = item.field(setup);
    switch (item.encoding) {
    case E::IO:
    case E::IOAlways: field.SetTextNormalized(m_variant.storedIO ? text : TransferTextToIO(text)); break;
    case E::BaudText: SetNumber(field, TOPortObject::BaudFromValue(std::uint32_t(ToLong(text)))); break;
    // Written as 4 or 0, but any number other than 0 switches the field on.
    case E::Flag4: SetNumber(field, number != 0); break;
    case E::EnumMinus1: SetNumber(field, std::uint32_t(signedNumber + 1)); break;
    case E::Double:
        // Only a double field takes the value. Writing also accepts a whole-number field, but
        // reading leaves such a field unchanged.
        if (auto* adjust = dynamic_cast<DRangedField<double>*>(&field))
            adjust->SetValue(real);
        break;
    case E::DiskShort:
    case E::DiskUShort: SetNumber(field, number); break;
    case E::DiskText: field.SetTextNormalized(text); break;
    case E::CardType: SetNumber(field, CodeToCardType(int(number))); break;
    case E::CardSubCode: break;  // the card type came with its code
    case E::Backlight: SetNumber(field, CodeToBacklight(int(number))); break;
    case E::Text: field.SetTextNormalized(text); break;
    case E::OemText: field.SetTextNormalized(OemToAnsi(text)); break;
    case E::YN:
    case E::YNWhenOffered: SetNumber(field, YNToBool(text)); break;
    case E::ClockMode:
        // "2" counts only where the terminal supports a second controller. Everything else but "P"
        // gives 0, so "M" needs no test of its own.
        SetNumber(field, text == "P" ? 1 : text == "2" && GetTerminal().SupportsSecondController() ? 2 : 0);
        break;
    case E::Short:
    case E::UShort:
    case E::ULong: SetNumber(field, number); break;
    // A rate above 115200 is taken as one that wrapped through a signed 16-bit number. 57600
    // becomes -7936, which is 4294959360 as an unsigned 32-bit number, and its low 16 bits give
    // 57600 again. 115200 and lower rates pass unchanged.
    case E::BaudWrapped16: SetNumber(field, number > 115200 ? number & 0xFFFF : number); break;
    // For example, -7936 has the low 16 bits 57600 and gives that rate, while -27136 has 38400.
    case E::SignedBaudWrapped16:
        // A rate sent as a 16-bit number comes back negative: 57600 or, for any other, 38400.
        SetNumber(field, signedNumber >= 0 ? std::uint32_t(signedNumber)
                         : (std::uint32_t(signedNumber) & 0xFFFF) == 57600 ? 57600 : 38400);
        break;
    case E::Port: TOPortObject::SetPortFromCode(int(number), static_cast<DEnumerated&>(field)); break;
    case E::Station: SetNumber(field, TONetPort::CodeToStation(int(number))); break;
    case E::Handshake: SetNumber(field, TOSetupPrinter::HandshakeFromCode(int(number))); break;
    // The number has already been taken from the message, so skipping the store does not disturb
    // the items that follow.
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
    case E::GrSize: SetNumber(field, TOSetupPrinter::GrSizeFromCode(int(number))); break;
    case E::PrinterType:
    case E::PrinterPort:
    case E::PaperType:
    case E::TextOrientation:
    case E::ScreenDump:
        if (Printer())
            Printer()->CodeToOption(PrinterOptionOf(item.encoding), int(number), static_cast<DEnumerated&>(field));
        break;
    case E::TrendStorage: TOSetupUI::SetTrendStorageFromCode(int(number), static_cast<DEnumerated&>(field)); break;
    case E::Delimiter: TOSetupUI::SetDelimiterFromText(text, static_cast<DEnumerated&>(field)); break;
    case E::AlarmFont: static_cast<DSetupAlarm::DefaultFontField&>(field).SetFromTerminalCode(int(number)); break;
    case E::SendEmail: static_cast<DSetupAlarm::SendEmailField&>(field).SetFromTerminalCode(int(number)); break;
    default: break;  // the blocks and the items without a field of their own went above
    }
}

// Selects the driver for a received code in slot 1 of the transferred project. Nothing happens
// without a project or when the project gives no driver information for controller 1.
void TOSetup::SelectController1Driver(TransferMessage& message, int code)
{
    ProjectContents* project = TransferredProject(message);
    std::uint32_t modelId = 0;
    DriverSelection current;
    // A driver that already sends this code stays as it is, with its protocol, model and settings.
    if (!project || !project->GetModelAndDriverInfo(modelId, current, 1) || DriverCodeFromName(current.GetDriver()) == code)
        return;
    // The code yields only the driver's id and protocol, and the third part of the selection stays
    // empty. That is why an unchanged code returns above: selecting again from these names would
    // lose the rest of the current choice.
    DriverNames names;
    DriverNamesFromCode(code, names);
    const DriverSelection selection(names.id, names.protocol, {});
    // Skips SelectDriver when the selection built from the code equals the current one.
    if (!(current == selection))
        project->SelectDriver(selection, 1);
}

// Registers the variants under the names by which the creators are looked up. Each row binds its
// variant as a template argument, so a new variant must be a constant with static storage, like
// those above, and needs a row here to be found.
void AddSetupRecordCreators(NamedCreators<AdapterCreator>& creators)
{
    const AdapterCreatorRow rows[] = {
        {"TOSetup", &CreateVariantAdapter<TOSetup, kSetup50>},
        {"TOSetup_50_3", &CreateVariantAdapter<TOSetup, kSetup50_3>},
        {"TOSetup_90", &CreateVariantAdapter<TOSetup, kSetup90>},
        {"TOSetup_90_110", &CreateVariantAdapter<TOSetup, kSetup90_110>},
    };
    AddAdapterCreators(creators, rows);
}
