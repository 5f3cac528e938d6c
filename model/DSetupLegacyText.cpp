// The "Setup" section of the legacy project text form.
#include "model/DSetup.h"

#include "core/DEnumerated.h"
#include "core/DNumericFields.h"
#include "core/TextFormFile.h"
#include "core/TextScan.h"
#include "model/DCommPort.h"
#include "model/DSetupAlarm.h"
#include "model/DSetupClock.h"
#include "model/DSetupCountry.h"
#include "model/DSetupIndex.h"
#include "model/DSetupOnline.h"
#include "model/DSetupSystemSignals.h"
#include "model/DSetupUI.h"
#include "platform/TextConversion.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace {

// What a key's value becomes.
enum class Conversion {
    Text,        // the value text as it stands (addresses and texts)
    OemText,     // the value text, converted from OEM to ANSI
    Number,      // a signed decimal number
    Baudrate,    // an unsigned decimal number
    Flag,        // true when not 0
    PlusOne,     // the number plus 1
    Mapped,      // the number through a value table; numbers not listed give 1
    Ignored,
};

struct ValueMap
{
    std::span<const std::pair<int, int>> pairs;
};

// Shifts the old numbers up by one: 1 becomes 2 (German) and 3 becomes 4 (RAM). A number that is
// not listed, such as 0, becomes 1 (English).
constexpr std::pair<int, int> kLanguageMap[] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}};
// Not a plain shift by one: 6 becomes 8, 7 stays 7, 8 becomes 11 and 9 becomes 13, so the PlusOne
// conversion would not do.
constexpr std::pair<int, int> kCharacterSetMap[] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 8}, {7, 7}, {8, 11}, {9, 13}};
// 1 becomes 3 and 2 stays 2; other numbers, 0 among them, become 1.
constexpr std::pair<int, int> kParityMap[] = {{1, 3}, {2, 2}};
constexpr std::pair<int, int> kPortMap[] = {{1, 2}};  // any other number: RS-422
// Port rows must name this value themselves, because a row's fallback is otherwise 1.
constexpr int kPortMapOther = 3;

// The setup being read and the controller port values that the AJ71 keys change; those are
// stored back only once the whole section has been read.
struct LegacyTarget
{
    // The live setup; keys without the AJ71 prefix write straight into it.
    DSetup& setup;
    // A working copy of the controller port. ReadLegacyText copies six of its fields back, so a
    // new key that writes to another field here needs a copy line there as well.
    DPLCPort& remembered;
};

using FieldOf = DDataField* (*)(LegacyTarget&);

struct LegacyKey
{
    const char* key;
    // Finds the field within the target when a line is applied, so the table itself holds no
    // object. Null for an ignored key.
    FieldOf field;
    Conversion conversion;
    // Needed only for Mapped rows. It refers to the constant tables above, which live as long as
    // the program.
    std::span<const std::pair<int, int>> map = {};
    int other = 1;  // a mapped number not in the map
};

// One row for each known key. The lambdas capture nothing, which lets them convert to the plain
// function pointer in FieldOf. The AJ71 keys go to the remembered port, but UseAJ71 writes to the
// live controller port. The ignored rows have the same effect as an unknown key: the line is
// passed over.
const LegacyKey kLegacyKeys[] = {
    {"Setup", nullptr, Conversion::Ignored},
    {"DisplayIO", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetSystemSignals().m_ioDisplay; }, Conversion::Text},
    {"PrinterIO", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetSystemSignals().m_ioPrinter; }, Conversion::Text},
    {"Language", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetCountry().m_language; }, Conversion::Mapped, kLanguageMap},
    {"CharacterSet", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetCountry().m_characterSet; }, Conversion::Mapped, kCharacterSetMap},
    {"DateFormat", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetClock().m_dateFormat; }, Conversion::Text},
    {"TimeFormat", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetClock().m_timeFormat; }, Conversion::Text},
    {"BaudRate", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetPTNPort().m_baudrate; }, Conversion::Baudrate},
    {"Parity", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetPTNPort().m_parity; }, Conversion::Mapped, kParityMap},
    {"StopBits", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetPTNPort().m_stopBits; }, Conversion::Number},
    {"DataBits", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetPTNPort().m_dataBits; }, Conversion::Number},
    {"OnlineTimeCh", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetOnline().m_timeChannels; }, Conversion::Flag},
    {"OnlineFKeys", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetOnline().m_functionKeys; }, Conversion::Flag},
    {"OnlineObjects", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetOnline().m_objects; }, Conversion::Flag},
    {"CurItem", nullptr, Conversion::Ignored},
    {"ClockType", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetClock().m_useTermClock; }, Conversion::Number},
    {"ClockDump", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetClock().m_dumpToDevice; }, Conversion::Flag},
    {"ClockIO", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetClock().m_ioDump; }, Conversion::Text},
    {"ClockInt", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetClock().m_interval; }, Conversion::Number},
    {"Beep", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetUI().m_beep; }, Conversion::Flag},
    {"Repeat", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetUI().m_repeat; }, Conversion::Flag},
    {"Luminance", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetUI().m_luminance; }, Conversion::Number},
    {"Speed", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetUI().m_speed; }, Conversion::Number},
    {"ActiveIO", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetAlarm().m_ioActive; }, Conversion::Text},
    {"UnackIO", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetAlarm().m_ioUnAck; }, Conversion::Text},
    {"Symbol", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetAlarm().m_symbol; }, Conversion::PlusOne},
    {"Length", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetAlarm().m_listLength; }, Conversion::Number},
    {"AJ71BaudRate", [](LegacyTarget& t) -> DDataField* { return &t.remembered.m_baudrate; }, Conversion::Baudrate},
    {"AJ71Parity", [](LegacyTarget& t) -> DDataField* { return &t.remembered.m_parity; }, Conversion::Mapped, kParityMap},
    {"AJ71StopBits", [](LegacyTarget& t) -> DDataField* { return &t.remembered.m_stopBits; }, Conversion::Number},
    {"AJ71DataBits", [](LegacyTarget& t) -> DDataField* { return &t.remembered.m_dataBits; }, Conversion::Number},
    {"AJ71StationNo", [](LegacyTarget& t) -> DDataField* { return &t.remembered.m_station; }, Conversion::Number},
    {"UseAJ71", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetPLCPort().m_useAJ71; }, Conversion::Flag},
    {"TargetSystem", nullptr, Conversion::Ignored},
    {"NewLineChar", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetPrinter().m_newLine; }, Conversion::PlusOne},
    {"PageLength", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetPrinter().m_pageLength; }, Conversion::Number},
    {"ZAVSpecial", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetSystemSignals().m_commands; }, Conversion::OemText},
    {"NetBaudRate", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetNetPort().m_baudrate; }, Conversion::Baudrate},
    {"NetParity", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetNetPort().m_parity; }, Conversion::Mapped, kParityMap},
    {"NetStopBits", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetNetPort().m_stopBits; }, Conversion::Number},
    {"NetDataBits", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetNetPort().m_dataBits; }, Conversion::Number},
    {"NetStation", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetNetPort().m_station; }, Conversion::PlusOne},
    {"NetPort", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetNetPort().m_port; }, Conversion::Mapped, kPortMap, kPortMapOther},
    {"AJ71Port", [](LegacyTarget& t) -> DDataField* { return &t.remembered.m_port; }, Conversion::Mapped, kPortMap, kPortMapOther},
    {"PrtPort", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetPTNPort().m_port; }, Conversion::Mapped, kPortMap, kPortMapOther},
    {"HandShake", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetPrinter().m_handshake; }, Conversion::PlusOne},
    {"NewDispIO", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetSystemSignals().m_ioNewDisplay; }, Conversion::Text},
    {"BeepIO", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetSystemSignals().m_ioBeep; }, Conversion::Text},
    {"Index1IO", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetIndex().m_registers[0]; }, Conversion::Text},
    {"Index2IO", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetIndex().m_registers[1]; }, Conversion::Text},
    {"Index3IO", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetIndex().m_registers[2]; }, Conversion::Text},
    {"VFLumIO", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetSystemSignals().m_ioVFLum; }, Conversion::Text},
    {"NoProtCtrlIO", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetSystemSignals().m_ioNoProtCtrl; }, Conversion::Text},
    {"PrtStationNo", [](LegacyTarget& t) -> DDataField* { return &t.setup.GetPTNPort().m_station; }, Conversion::Number},
};

const LegacyKey* FindLegacyKey(std::string_view key)
{
    // Key names match without regard to case, and the first matching row wins.
    for (const LegacyKey& row : kLegacyKeys)
        if (AnsiEqualsNoCase(row.key, key))
            return &row;
    return nullptr;
}

// Stores a number into a number, switch or enumerated field.
void SetNumber(DDataField& field, std::int64_t n)
{
    // The field's class decides how the number is stored. The casts are tried in turn and the
    // first that fits is used; a field of another kind is left unchanged without a message.
    if (auto* number = dynamic_cast<DRangedField<std::uint32_t>*>(&field))
        number->SetValue(std::uint32_t(n));
    else if (auto* signedNumber = dynamic_cast<DRangedField<std::int32_t>*>(&field))
        signedNumber->SetValue(std::int32_t(n));
    else if (auto* choice = dynamic_cast<DEnumerated*>(&field))
        choice->SetValue(std::uint32_t(n));
    else if (auto* flag = dynamic_cast<DBoolean*>(&field))
        flag->SetValue(n != 0);
}

void Apply(const LegacyKey& row, LegacyTarget& target, std::string_view value)
{
    DDataField* field = row.field ? row.field(target) : nullptr;
    // Ignored keys end here, before their value is looked at.
    if (!field)
        return;
    std::string_view text = value;
    // Texts and baud rates are finished in this first switch. The other conversions leave it by
    // the default branch, because they share the signed number read below.
    switch (row.conversion) {
    case Conversion::Text:
        field->SetText(value);
        return;
    case Conversion::OemText:
        // Old files keep this text in the OEM character set, so it is converted before it is
        // stored.
        field->SetText(OemToAnsi(value));
        return;
    case Conversion::Baudrate:
        // Read as unsigned, apart from the signed numbers below; a value that cannot be read is
        // stored as 0.
        SetNumber(*field, ScanUnsigned32(text).value_or(0));
        return;
    default:
        break;
    }
    // Unreadable text counts as 0. A flag then becomes false, a PlusOne field gets 1 and a mapped
    // field gets its row's fallback, unless the map lists 0.
    const std::int32_t n = ScanSigned32(text).value_or(0);
    switch (row.conversion) {
    case Conversion::Number:
    // Shares the Number branch, since SetNumber itself turns a number into true or false for a
    // DBoolean field.
    case Conversion::Flag:
        SetNumber(*field, n);
        break;
    case Conversion::PlusOne:
        // Widened before the addition, because 2147483647 + 1 would overflow a 32-bit signed
        // number.
        SetNumber(*field, std::int64_t(n) + 1);
        break;
    case Conversion::Mapped: {
        // Starts with the fallback, which stays when no pair matches. NetPort 1 becomes 2, while
        // NetPort 0 becomes 3.
        int mapped = row.other;
        for (const auto& [from, to] : row.map)
            if (from == n)
                mapped = to;
        SetNumber(*field, mapped);
        break;
    }
    default:
        break;
    }
}

} // namespace

// Reads the section if it is the next thing in the file. Returns 1 when it stopped at a following
// section, and 0 both at the end of the file and when no "Setup" section was found, so 0 does not
// tell whether something was read.
int DSetup::ReadLegacyText(TextFormFile& file)
{
    while (!file.IsEnd() && file.IsBlankLine())
        file.NextLine();
    // The file has then moved past blank lines only, and the setup is unchanged.
    if (file.IsEnd() || !file.IsSection() || !AnsiEqualsNoCase(file.GetSectionName(), "Setup"))
        return 0;
    file.NextLine();
    // Must come before the loop; done later, it would overwrite the address that a ClockIO line
    // has just set.
    GetClock().m_ioDump.SetText("");
    DPLCPort remembered;
    // Starts from the present port values, so a key missing from the section leaves its field as
    // it was when the copy is stored back.
    remembered.CopyFrom(GetPLCPort());
    LegacyTarget target{*this, remembered};
    // The next section heading ends the loop without being consumed, so the caller can go on
    // reading from it.
    for (; !file.IsEnd() && !file.IsSection(); file.NextLine()) {
        const std::optional<std::string> key = file.GetKey();
        std::string value;
        // A line without a key or a value is skipped and does not end the section.
        if (!key || !file.GetValue(value))
            continue;
        // Unknown keys are passed over, so they do not stop the reading.
        if (const LegacyKey* row = FindLegacyKey(*key))
            Apply(*row, target, value);
    }
    DPLCPort& plcPort = GetPLCPort();
    // Copies field by field and not the whole port: UseAJ71 has already written to the live port,
    // and the remembered copy still holds m_useAJ71 from before the loop.
    plcPort.m_baudrate.CopyFrom(remembered.m_baudrate);
    plcPort.m_parity.CopyFrom(remembered.m_parity);
    plcPort.m_stopBits.CopyFrom(remembered.m_stopBits);
    plcPort.m_dataBits.CopyFrom(remembered.m_dataBits);
    plcPort.m_station.CopyFrom(remembered.m_station);
    plcPort.m_port.CopyFrom(remembered.m_port);
    // Not being at the end means that the loop stopped at another section.
    return file.IsEnd() ? 0 : 1;
}
