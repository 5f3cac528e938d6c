/*
 * Checks the setup objects' values against the rules of the current terminal, from single fields
 * to a whole setup. A field check answers yes or no and leaves a validation code behind, so the
 * code is read right after the check it belongs to; Verify also names the failing field. The
 * transfer port is followed through its default rate, the profile, copying and archiving. At the
 * end an old text section is read, whose keys are spread over the sub-objects and whose numbers
 * are partly translated.
 */
#include "adapters/setup/TOSetupClock.h"
#include "core/Validation.h"
#include "model/DCommPort.h"
#include "model/DOstPort.h"
#include "model/DSetup.h"
#include "model/DSetupAlarm.h"
#include "model/DSetupClock.h"
#include "model/DSetupCountry.h"
#include "model/DSetupModem.h"
#include "model/DSetupOnline.h"
#include "model/DSetupSystemSignals.h"
#include "model/DSetupUI.h"
#include "platform/Profile.h"

#include "tests/model/SetupTestSupport.h"

#include <functional>
#include <string>

namespace {

TEST(SetupClockFormat, LetterGroupsOfTwoOrFourYearDigitsEachOnce)
{
    struct Case { const char* text; bool date; bool valid; };
    // A trailing space is accepted, but not a digit between groups, as in "DD1MM", nor a group
    // used twice, as in "DD-MM-DD". Four letters are allowed for the year only, so "YYYY" passes
    // and "HHHH" does not. The empty text is refused.
    const Case cases[] = {
        {"YY-MM-DD", true, true}, {"yy-mm-dd", true, true}, {"DD.MM.YYYY", true, true}, {"MM/DD/YY", true, true},
        {"YYYY", true, true}, {"MM", true, true}, {"YY-MM-DD ", true, true}, {"", true, false},
        {"Y-MM-DD", true, false}, {"YYY-MM-DD", true, false}, {"DD-MM-DD", true, false}, {"DD1MM", true, false},
        {"HH-MM", true, false}, {"HH:MM:SS", false, true}, {"HH:MM", false, true}, {"HH:MM:S", false, false},
        {"HHHH", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The second argument decides which letters count, so "HH-MM" is refused as a date
        // although its groups have the right length.
        EXPECT_EQ(TOSetupClock::IsValidFormat(c.text, c.date ? "YMD " : "HMS "), c.valid);
    }
}

// Candidate checks of the setup fields through the model's adapters: the value, whether it passes
// and the message it leaves.
TEST(SetupFieldChecks, ValuesAreJudgedByTheModelsAdapters)
{
    // Each row brings its check as a function, because the fields differ in type and in the method
    // that judges them.
    struct Case { const char* model; const char* what; std::function<bool(DSetup&)> check; bool passes; int code; };
    // Limits are tried on both sides where they lie: a list of 30 passes on ZAVJ300_100 and 31 is
    // too large, while TARVIK30_420 takes 500. A refused choice does not have one fixed code: the
    // language gives kErrNotValid and the dial mode kErrOutOfRange.
    const Case cases[] = {
        {"ZAVJ300_100", "list length 0", [](DSetup& s) { return s.GetAlarm().m_listLength.IsInRange(0); }, false, kErrTooSmall},
        {"ZAVJ300_100", "list length 30", [](DSetup& s) { return s.GetAlarm().m_listLength.IsInRange(30); }, true, kValid},
        {"ZAVJ300_100", "list length 31", [](DSetup& s) { return s.GetAlarm().m_listLength.IsInRange(31); }, false, kErrTooLarge},
        {"TARVIK30_420", "list length 500", [](DSetup& s) { return s.GetAlarm().m_listLength.IsInRange(500); }, true, kValid},
        {"TARVIK30_420", "font 16x8", [](DSetup&) { return DSetupAlarm::IsValidDefaultFont("16x8"); }, false, kErrNotValid},
        {"TARVIK30_420", "font 8X16", [](DSetup&) { return DSetupAlarm::IsValidDefaultFont("8X16"); }, false, kErrNotValid},
        {"TARVIK30_420", "font 32x32", [](DSetup&) { return DSetupAlarm::IsValidDefaultFont("32x32"); }, false, kErrNotValid},
        {"ZAVJ700_100", "language RAM", [](DSetup& s) { return s.GetCountry().m_language.IsChoiceAvailable(4); }, false, kErrNotValid},
        {"ZAVJ700_100", "language American", [](DSetup& s) { return s.GetCountry().m_language.IsChoiceAvailable(5); }, true, kValid},
        {"ZAVJ700_100", "language French", [](DSetup& s) { return s.GetCountry().m_language.IsChoiceAvailable(7); }, false, kErrNotValid},
        {"ZAVJ300_100", "Italian", [](DSetup& s) { return s.GetCountry().m_characterSet.IsChoiceAvailable(5); }, false, kErrNotValid},
        {"ZAVJ200_400", "Hebrew", [](DSetup& s) { return s.GetCountry().m_characterSet.IsChoiceAvailable(11); }, true, kValid},
        {"TARVIK12_400", "Hebrew", [](DSetup& s) { return s.GetCountry().m_characterSet.IsChoiceAvailable(11); }, false, kErrNotValid},
        {"ZAV90_100", "Italian", [](DSetup& s) { return s.GetCountry().m_characterSet.IsChoiceAvailable(5); }, true, kValid},
        {"TARVIK30_420", "Greek", [](DSetup& s) { return s.GetCountry().m_characterSet.IsChoiceAvailable(12); }, true, kValid},
        // Unicode where the model's language tables take 16-bit texts: firmware 4.10 and 4.20.
        {"TARVIK30_420", "Unicode", [](DSetup& s) { return s.GetCountry().m_characterSet.IsChoiceAvailable(13); }, true, kValid},
        {"TARVIK30_400", "Unicode", [](DSetup& s) { return s.GetCountry().m_characterSet.IsChoiceAvailable(13); }, false, kErrNotValid},
        {"ZAV90_100", "interval -1", [](DSetup& s) { return s.GetClock().m_interval.IsInRange(-1); }, false, kErrTooSmall},
        {"ZAV90_100", "interval 0", [](DSetup& s) { return s.GetClock().m_interval.IsInRange(0); }, true, kValid},
        {"ZAVJ700_100", "date format", [](DSetup& s) { return s.GetClock().m_dateFormat.IsValidText("DD-MM-DD"); }, false, kErrDateFormat},
        {"ZAVJ700_100", "time format", [](DSetup& s) { return s.GetClock().m_timeFormat.IsValidText("HH:MM:S"); }, false, kErrTimeFormat},
        {"ZAVJ200_400", "init of 40", [](DSetup& s) { return s.GetModem().m_init.IsValidText(std::string(40, 'A')); }, true, kValid},
        {"ZAVJ200_400", "init of 41", [](DSetup& s) { return s.GetModem().m_init.IsValidText(std::string(41, 'A')); }, false, kErrStringTooLong},
        {"ZAVJ200_400", "dial mode 3", [](DSetup& s) { return s.GetModem().m_dialMode.IsChoiceAvailable(3); }, false, kErrOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + ": " + c.what);
        CurrentModel model(c.model);
        // Created once the row's model is current, so that its fields are judged by that model
        // from the start.
        DSetup setup;
        // Begins each row without a message from the one before, as the rows that pass expect
        // kValid.
        ClearPendingMessage();
        EXPECT_EQ(c.check(setup), c.passes);
        EXPECT_EQ(GetLastValidationCode(), c.code);
    }
}

TEST(SetupFieldChecks, CommandTextIsAtMostTheDisplayWidth)
{
    CurrentModel model("ZAVJ700_100");
    DSetup setup;
    auto& commands = setup.GetSystemSignals().m_commands;
    // The width is asked of the field instead of being written here, so the limit follows the
    // model. A width of zero would leave the checks below with little meaning, hence the
    // assertion.
    const std::size_t width = commands.GetMaxLength();
    ASSERT_GT(width, 0u);
    EXPECT_EQ(setup.GetClock().m_dateFormat.GetMaxLength(), width);
    EXPECT_TRUE(commands.IsValidText(std::string(width, 'C')));
    EXPECT_FALSE(commands.IsValidText(std::string(width + 1, 'C')));
    EXPECT_EQ(GetLastValidationCode(), kErrStringTooLong);
}

TEST(SetupVerify, FirstFailingFieldIsNamed)
{
    CurrentModel model("ZAVJ700_100");
    DSetup setup;
    DDataField* failing = nullptr;

    setup.GetCountry().m_language.SetValue(7);
    setup.GetCountry().m_characterSet.SetValue(13);
    // One field is reported, and it is the character set, although language 7 is also a choice
    // this model refuses in the table above.
    EXPECT_FALSE(setup.GetCountry().Verify(0, failing));
    EXPECT_EQ(failing, &setup.GetCountry().m_characterSet);

    setup.GetClock().m_dateFormat.SetText("YYY");
    EXPECT_FALSE(setup.GetClock().Verify(0, failing));
    EXPECT_EQ(failing, &setup.GetClock().m_dateFormat);
    EXPECT_EQ(GetLastValidationCode(), kErrDateFormat);

    setup.GetClock().m_dateFormat.SetText("YY-MM-DD");
    EXPECT_TRUE(setup.GetClock().Verify(0, failing));
    // The pointer still held the date format from the failed call. A passing Verify sets it back
    // to null, so it can be used again without being cleared.
    EXPECT_EQ(failing, nullptr);
    EXPECT_FALSE(setup.Verify(0));  // the country still fails
}

// The transfer port takes the fastest rate the model's transfer-port adapter accepts.
TEST(TransferPort, DefaultsFollowTheTransferPortAdapter)
{
    struct Case { const char* model; std::uint32_t baudrate; bool com1; };
    // The default need not be the fastest rate of the model's other ports: ZAVJ700_110 takes
    // 115200 on its serial ports but starts the transfer port at 57600.
    const Case cases[] = {{"ZAV50_230", 38400, true}, {"ZAV90_100", 57600, true}, {"ZAVJ700_110", 57600, true},
                          {"ZAVJ50_100", 38400, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        CurrentModel model(c.model);
        DOstPort port;
        EXPECT_EQ(port.m_baudrate.GetValue(), c.baudrate);
        EXPECT_EQ(port.m_port.IsChoiceAvailable(1), c.com1);
        EXPECT_FALSE(port.m_port.IsChoiceAvailable(10));
        EXPECT_FALSE(port.m_dataBits.IsInRange(7));
        EXPECT_EQ(GetLastValidationCode(), kErrNotValid);
        EXPECT_TRUE(port.m_retries.IsInRange(60000));
    }
    // Without a terminal the port can still be created and starts at 57600, but not even port
    // choice 1 is available.
    ScopedCurrentTerminal none(nullptr);
    DOstPort unattached;
    EXPECT_EQ(unattached.m_baudrate.GetValue(), 57600u);
    EXPECT_FALSE(unattached.m_port.IsChoiceAvailable(1));
}

TEST(TransferPort, ChooseAllowedBaudrateKeepsAnAcceptedRate)
{
    CurrentModel model("ZAV50_230");
    DOstPort port;
    port.m_baudrate.SetValue(600);
    // The answer tells whether the rate was changed: 600 is accepted and kept with 0, while 115200
    // is replaced by 38400 with 1.
    EXPECT_EQ(port.m_baudrate.ChooseAllowedBaudrate(), 0);
    EXPECT_EQ(port.m_baudrate.GetValue(), 600u);
    port.m_baudrate.SetValue(115200);
    EXPECT_EQ(port.m_baudrate.ChooseAllowedBaudrate(), 1);
    EXPECT_EQ(port.m_baudrate.GetValue(), 38400u);
}

TEST(TransferPort, ProfileKeysAndProtocolRoundTrip)
{
    ScopedCurrentTerminal none(nullptr);
    DOstPort port;
    port.m_port.SetValue(3);
    port.m_baudrate.SetValue(19200);
    port.m_parity.SetValue(3);
    port.m_timeout.SetValue(2500);
    port.SetProtocolByName("Protocol_TCPIP");
    port.WriteToProfile();
    EXPECT_EQ(Profile::GetString("Transfer communication", "Port"), "COM3");
    EXPECT_EQ(Profile::GetString("Transfer communication", "Parity"), "Even");
    // The data bits were not set above, so this is the default, written along with the changed
    // values.
    EXPECT_EQ(Profile::GetString("Transfer communication", "Databits"), "8");
    EXPECT_EQ(Profile::GetString("Transfer communication", "TransferProtocol"), "Protocol_TCPIP");

    DOstPort read;
    read.ReadFromProfile();
    // The comparison leaves the protocol out, as the archived port below shows, so the protocol is
    // checked on its own.
    EXPECT_TRUE(read.IsEquivalent(port));
    EXPECT_EQ(read.GetProtocol(), DOstPort::kProtocolTcpIp);

    read.SetProtocolByName("protocol_tcpip");
    // Names are matched with their case. The lower-case name is not recognised and sets the serial
    // protocol, instead of keeping the TCP/IP protocol read before.
    EXPECT_EQ(read.GetProtocolName(), "Protocol_Serial");
    // The protocol survives neither the archive nor a copy.
    DOstPort copy;
    // A protocol different from the source's and from the serial default, so that a copied or
    // reset value would show.
    copy.SetProtocol(DOstPort::kProtocolModem);
    copy.CopyFrom(port);
    EXPECT_EQ(copy.GetProtocol(), DOstPort::kProtocolModem);
    const std::unique_ptr<DBase> archived = FromArchive(ArchiveBytes(port), DOstPort::kRuntimeClass);
    ASSERT_NE(archived, nullptr);
    // The source used TCP/IP, but the object read from the archive starts with the serial
    // protocol, and the two still count as equivalent.
    EXPECT_EQ(static_cast<DOstPort&>(*archived).GetProtocol(), DOstPort::kProtocolSerial);
    EXPECT_TRUE(archived->IsEquivalent(port));
}

TEST(SetupLegacyText, SetupSectionFillsTheSubObjects)
{
    CurrentModel model("ZAV90_100");
    DSetup setup;
    // The text has no line for this field. It is filled beforehand to show that reading the
    // section also clears fields that are not mentioned.
    setup.GetClock().m_ioDump.SetText("D7");
    // The numbers are not shifted by one fixed amount: Language 4 becomes 5, CharacterSet 6
    // becomes 8 and Parity 1 becomes 3, while AJ71Parity 2 and the baud rate stay as they are.
    // OnlineFKeys=5 becomes true, and the unknown key is passed over.
    const std::string text =
        "[Setup]\n"
        "Language=4\n"
        "CharacterSet=6\n"
        "DateFormat=DD.MM.YY\n"
        "Parity=1\n"
        "AJ71Port=1\n"
        "AJ71BaudRate=19200\n"
        "AJ71Parity=2\n"
        "Symbol=2\n"
        "NewLineChar=1\n"
        "NetStation=3\n"
        "OnlineFKeys=5\n"
        "Unknown=1\n"
        "ZAVSpecial=\x81\n"
        "[Next]\n";
    TextFormFile file;
    file.OpenText(text);
    // Moves to the "[Setup]" line, which has to be the current one when the setup starts to read.
    file.NextLine();
    const int stoppedAtSection = setup.ReadLegacyText(file);
    EXPECT_EQ(stoppedAtSection, 1);
    // The next section's header has already been read when the call returns 1, so a caller goes on
    // from this name and does not fetch another line first.
    EXPECT_EQ(file.GetSectionName(), "Next");

    EXPECT_EQ(setup.GetCountry().m_language.GetValue(), 5u);
    EXPECT_EQ(setup.GetCountry().m_characterSet.GetValue(), 8u);
    EXPECT_EQ(setup.GetClock().m_dateFormat.GetText(), "DD.MM.YY");
    EXPECT_EQ(setup.GetClock().m_ioDump.GetText(), "");
    EXPECT_EQ(setup.GetPTNPort().m_parity.GetValue(), 3u);
    // There is no line for the stop bits, so this is the value the port has after the read began.
    EXPECT_EQ(setup.GetPTNPort().m_stopBits.GetValue(), 1u);
    EXPECT_EQ(setup.GetPLCPort().m_port.GetValue(), 2u);
    EXPECT_EQ(setup.GetPLCPort().m_baudrate.GetValue(), 19200u);
    EXPECT_EQ(setup.GetPLCPort().m_parity.GetValue(), 2u);
    EXPECT_EQ(setup.GetAlarm().m_symbol.GetValue(), 3u);
    EXPECT_EQ(setup.GetPrinter().m_newLine.GetValue(), 2u);
    EXPECT_EQ(setup.GetNetPort().m_station.GetValue(), 4u);
    EXPECT_TRUE(setup.GetOnline().m_functionKeys.GetValue());
    EXPECT_EQ(setup.GetSystemSignals().m_commands.GetText(), "\xFC");  // OEM u-umlaut as ANSI
}

TEST(SetupLegacyText, OtherSectionsAreLeftUnread)
{
    CurrentModel model("ZAV90_100");
    DSetup setup;
    TextFormFile file;
    file.OpenText("[Header]\nLanguage=4\n");
    file.NextLine();
    // The answer 0 means that the section was not taken. The same Language=4 gave 5 under
    // "[Setup]"; here the language keeps its 1.
    EXPECT_EQ(setup.ReadLegacyText(file), 0);
    EXPECT_EQ(setup.GetCountry().m_language.GetValue(), 1u);
}

} // namespace
