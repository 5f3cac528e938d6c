/*
 * Checks how a project's items (passwords, time channels, loggers, macros, expansion keyboards)
 * become transfer records and come back, and what memory size their adapters count. A golden test
 * fills an item, writes it for the current terminal model, compares the data sent with a literal
 * record, then parses the same frame into an empty item and compares the two. The current terminal
 * is shared state: the item classes hand out their adapter without being told a model, so a test
 * makes the model current first. The size tests only fill an item and compare a number, and the
 * last test carries whole project parts into a second project.
 */
#include "adapters/core/TOJkey.h"
#include "adapters/core/TOLED.h"
#include "adapters/core/TOLogger.h"
#include "adapters/core/TOMacroKey.h"
#include "adapters/core/TOPassword.h"
#include "adapters/core/TOTimeChannel.h"
#include "core/ObjectTypeIds.h"
#include "core/TextFormFile.h"
#include "model/DDDXContainer.h"
#include "model/DLEDContainer.h"
#include "model/DLoggerContainer.h"
#include "model/DMacrosContainer.h"
#include "model/DPassword.h"
#include "model/DTimeChContainer.h"
#include "model/DJkey.h"
#include "model/DSetup.h"
#include "platform/Profile.h"
#include "terminals/CurrentTerminal.h"
#include "project/DProject.h"
#include "terminals/ModelSwitches.h"
#include "terminals/TARVIK20_200.h"
#include "terminals/TARVIK20_400.h"
#include "terminals/TARVIK30_400.h"
#include "terminals/TARVIK70_400.h"
#include "terminals/ZAV50_230.h"
#include "terminals/ZAV90_110.h"
#include "terminals/ZAVJ300_100.h"
#include "terminals/ZAVJ300_110.h"
#include "terminals/ZAVJ700_100.h"
#include "terminals/ZAVJ700_200.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/FrameData.h"
#include "tests/support/ScriptedMessage.h"
#include "tests/support/SimulatedTerminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kTarvik30_400 = 111;
constexpr std::uint32_t kTarvik30_420 = 129;  // data loggers (while switched on) and expansion keyboards

// Two objects count as equal in these tests when their text forms match, so a field that WriteText
// leaves out is not compared. The check is an EXPECT because gtest's ASSERT macros return without
// a value and cannot stand in a function that returns a string.
std::string TextForm(DBase& object)
{
    TextFormFile file;
    file.OpenMemory();
    EXPECT_TRUE(object.WriteText(file));
    return file.Text();
}

// The TARVIK 30 V4.20 has data loggers while the user setting asks for them.
struct LoggersSwitchedOn
{
    // The switch is remembered once read, so each change of the profile also drops the remembered
    // value. Tests declare this object before NewProject so that the setting already holds when
    // the project is made. The destructor writes "No" whatever stood there before; it does not
    // restore an earlier value.
    LoggersSwitchedOn() { Set("Yes"); }
    ~LoggersSwitchedOn() { Set("No"); }
    static void Set(const char* value)
    {
        Profile::WriteString("General", "U30HistoricalLogger", value);
        ForgetRememberedModelSwitches();
    }
};

// Adds nothing to its base; it gives the tests below a suite name of their own.
class ItemRecords : public ShippedDriverProjects
{
};

// ---- Passwords

void FillPassword(DPassword& password)
{
    // Levels 1 and 2 get a password and only level 1 a confirm text, so the records show filled
    // and empty entries side by side. The signals and numbers differ from one another, which makes
    // a swapped pair visible in the golden text.
    password.m_ioLogin.SetText("M1");
    password.m_ioLogout.SetText("M2");
    password.m_timeoutLimit.SetValue(5);
    password.m_passwords[0].SetText("1111");
    password.m_passwords[1].SetText("2222");
    password.m_confirmTexts[0].SetText("Sure?");
    password.m_ioCurrentLevel.SetText("D3");
    password.m_passwordRunProg.SetText("4321");
    password.m_ioLoginLevel.SetText("D4");
    password.m_autoLogin.SetValue(true);
}

// The fields the adapter carries (the level names never travel), as text.
std::string CarriedFields(TOPassword& adapter, DPassword& password)
{
    // The same list is built for the password sent and the one read, in a fixed order, so the two
    // strings can be compared directly. IsFieldUsed then drops what the current model's adapter
    // does not carry; without that, a layout lacking the login level would fail on a field it
    // never sent.
    std::vector<DDataField*> fields{&password.m_ioLogin, &password.m_ioLogout, &password.m_timeoutLimit};
    for (std::size_t i = 0; i < password.m_passwords.size(); ++i)
        fields.insert(fields.end(), {&password.m_passwords[i], &password.m_confirmTexts[i]});
    fields.insert(fields.end(), {&password.m_ioCurrentLevel, &password.m_passwordRunProg, &password.m_ioLoginLevel,
                                 &password.m_autoLogin});
    std::string text;
    for (DDataField* field : fields)
        if (adapter.IsFieldUsed(*field))
            text += std::string(field->GetKeyName()) + "=" + field->GetText() + ";";
    return text;
}

struct PasswordGolden
{
    // A function that makes the terminal, not a terminal, so each model exists only while its own
    // case runs.
    TerminalCreator model;
    std::string record;
};

TEST_F(ItemRecords, PasswordRecordOfEachLayoutIsGoldenAndReadsBackEqual)
{
    // Each level is its number on one line and its text on the next; levels 3 to 8 are empty but
    // still sent, as in "3\n\n". In the combined form a level takes three lines: number, password,
    // confirm text.
    const std::string passwords = "1\n1111\n2\n2222\n3\n\n4\n\n5\n\n6\n\n7\n\n8\n\n";
    const std::string confirmTexts = "1\nSure?\n2\n\n3\n\n4\n\n5\n\n6\n\n7\n\n8\n\n";
    const std::string both = "1\n1111\nSure?\n2\n2222\n\n3\n\n\n4\n\n\n5\n\n\n6\n\n\n7\n\n\n8\n\n\n";
    // The layouts differ in where the parts stand. Some send passwords and confirm texts level by
    // level, others as two lists with "#" in front of the second. The current level and the
    // run-program password either follow the timeout directly or come after a "#" near the end,
    // and only the last case adds the login level D4 and the automatic login as 1.
    const PasswordGolden cases[] = {
        {&CreateModel<ZAVJ700_100>, "M1\nM2\n5\n" + passwords},
        {&CreateModel<ZAVJ300_100>, "M1\nM2\n5\n" + both},
        {&CreateModel<ZAVJ300_110>, "M1\nM2\n5\n" + both + "#D3\n4321\n"},
        {&CreateModel<ZAVJ700_200>, "M1\nM2\n5\n" + passwords + "#" + confirmTexts + "#D3\n4321\n"},
        {&CreateModel<TARVIK20_200>, "M1\nM2\n5\nD3\n4321\n" + both},
        {&CreateModel<TARVIK70_400>, "M1\nM2\n5\n" + passwords + "#" + confirmTexts + "#D3\n4321\n#D4\n1\n"},
    };
    NewProject(kTarvik30_400);
    for (const PasswordGolden& c : cases) {
        const std::unique_ptr<Terminal> model = c.model();
        // Declared after the model, so it is destroyed first and the current terminal never points
        // at a deleted one. It must also stand before GetPasswordAdapter, which takes no argument
        // to tell it the model.
        ScopedCurrentTerminal current(model.get());
        SCOPED_TRACE(model->GetModelName());
        auto& adapter = dynamic_cast<TOPassword&>(*DPassword::GetPasswordAdapter());
        DPassword password;
        FillPassword(password);
        ScriptedMessage link;
        ASSERT_EQ(adapter.WriteObject(link.message, password), 1);
        ASSERT_EQ(link.Letters(), (std::vector<std::string>{"PW"}));
        EXPECT_EQ(FrameData(link.terminal.Frames()[0]), c.record);
        EXPECT_EQ(link.message.GetState(), kStatePasswords);

        // Reads the very frame that was sent, so writer and reader are checked against each other
        // as well as against the literal.
        TransferMessage reply;
        ASSERT_TRUE(reply.ParseFrame(link.terminal.Frames()[0]));
        DPassword read;
        ASSERT_EQ(adapter.ReadObject(reply, read), 1);
        EXPECT_EQ(CarriedFields(adapter, read), CarriedFields(adapter, password));
        // Reading reports progress in the units of GetMemorySize, not in the length of the frame.
        EXPECT_EQ(reply.GetBytesDone(), adapter.GetMemorySize(read));
    }
}

// Each level's texts go under the number in front of them; a number outside 1 to 8 stores nothing.
TEST_F(ItemRecords, PasswordLevelsAreStoredByTheirNumbersAndOthersSkipped)
{
    NewProject(kTarvik30_400);
    const std::unique_ptr<Terminal> model = CreateModel<TARVIK20_200>();
    ScopedCurrentTerminal current(model.get());
    // The levels arrive as 3, 9, 1, 0, 2, each with its two texts. For 9 and 0 the texts must
    // still be consumed, or "nine" would be taken for the next level number and the rest would
    // shift.
    TransferMessage message;
    ASSERT_TRUE(message.ParseFrame(RecordFrame("PW", "M1\nM2\n5\nD3\n4321\n3\nc\nC\n9\nnine\nNine\n1\na\nA\n"
                                                     "0\nzero\nZero\n2\nb\nB\n")));
    DPassword read;
    ASSERT_EQ(dynamic_cast<TOPassword&>(*DPassword::GetPasswordAdapter()).ReadObject(message, read), 1);
    std::string levels;
    for (std::size_t i = 0; i < read.m_passwords.size(); ++i)
        levels += read.m_passwords[i].GetText() + read.m_confirmTexts[i].GetText() + ";";
    // Number n lands at index n - 1, so 1, 2 and 3 fill the first three places although 3 came
    // first; the five bare semicolons are levels 4 to 8.
    EXPECT_EQ(levels, "aA;bB;cC;;;;;;");
    EXPECT_EQ(read.m_passwordRunProg.GetText(), "4321");
}

// Passwords that do not fit one frame are not sent half: the step fails and says which record,
// without a password in its text.
TEST_F(ItemRecords, PasswordRecordThatDoesNotFitFailsTheStep)
{
    NewProject(kTarvik30_400);
    const std::unique_ptr<Terminal> model = CreateModel<TARVIK70_400>();
    ScopedCurrentTerminal current(model.get());
    DPassword password;
    FillPassword(password);
    // Fills all eight levels. Laid out like this model's golden record, a level takes 11
    // characters for its number and 8-digit password and 23 for its number and 20-letter confirm
    // text, 272 for the eight, with 24 more for the other fields and separators: 296 in all.
    for (std::size_t i = 0; i < password.m_passwords.size(); ++i) {
        password.m_passwords[i].SetText("8765432" + std::to_string(i));
        password.m_confirmTexts[i].SetText(std::string(20, char('a' + i)));
    }
    ScriptedMessage link;
    EXPECT_EQ(dynamic_cast<TOPassword&>(*DPassword::GetPasswordAdapter()).WriteObject(link.message, password), 0);
    EXPECT_TRUE(link.terminal.Frames().empty());
    EXPECT_EQ(link.message.GetState(), kStateError);
    // Comparing the whole message also proves that none of the passwords set above appears in it.
    EXPECT_EQ(link.message.GetInfoText(), "The PW record does not fit into one transfer frame");
}

// ---- Time channels

TEST_F(ItemRecords, TimeChannelRecordIsGoldenAndReadsBackEqual)
{
    // After the signal and the text come six lines for an interval: first day, last day, start
    // hour, end hour, start minute, end minute. "Monday,Friday,0800,1700" gives 1, 5, 8, 17, 0, 0
    // and "Sunday,Sunday,2200,2330" gives 0, 0, 22, 23, 0, 30, so Sunday is day 0. The two unset
    // intervals give twelve empty lines, not zeros, which would read as Sunday at midnight.
    const std::string golden = "M5\nPump\n1\n5\n8\n17\n0\n0\n0\n0\n22\n23\n0\n30\n\n\n\n\n\n\n\n\n\n\n\n\n";
    NewProject(kTarvik30_400);
    for (TerminalCreator creator : {&CreateModel<ZAV50_230>, &CreateModel<ZAVJ700_100>, &CreateModel<TARVIK20_200>}) {
        const std::unique_ptr<Terminal> model = creator();
        ScopedCurrentTerminal current(model.get());
        SCOPED_TRACE(model->GetModelName());
        DTimeChannel channel;
        channel.m_io.SetText("M5");
        channel.m_text.SetText("Pump");
        channel.m_intervals[0].SetText("Monday,Friday,0800,1700");
        channel.m_intervals[1].SetText("Sunday,Sunday,2200,2330");
        ScriptedMessage link;
        ASSERT_TRUE(channel.WriteToTerminal(link.message));
        ASSERT_EQ(link.Letters(), (std::vector<std::string>{"TO"}));
        EXPECT_EQ(FrameData(link.terminal.Frames()[0]), golden);
        auto& adapter = dynamic_cast<TOTimeChannel&>(*DTimeChannel::GetTimeChannelAdapter());
        // Writing, too, counts its progress by the channel's memory size.
        EXPECT_EQ(link.message.GetBytesDone(), adapter.GetMemorySize(channel));

        TransferMessage reply;
        ASSERT_TRUE(reply.ParseFrame(link.terminal.Frames()[0]));
        DTimeChannel read;
        ASSERT_TRUE(read.ReadFromTerminal(reply));
        EXPECT_EQ(TextForm(read), TextForm(channel));
    }
}

struct SizeCase
{
    const char* name;
    TerminalCreator model;
    std::uint32_t size;
};

// Fixed sizes in the older families; in the J families what differs from a new channel.
TEST_F(ItemRecords, TimeChannelSizesFollowTheVariant)
{
    // The sum for the filled TARVIK30_400 channel is 135: 83 and the last 5 go with a channel that
    // has a text, 19 is the signal, 5 and 5 the two days, 9 and 9 the two hours. The minutes of
    // 0800 and 1700 are zero and add nothing.
    const SizeCase cases[] = {
        {"ZAV50_230", &CreateModel<ZAV50_230>, 67},
        {"ZAV90_110", &CreateModel<ZAV90_110>, 75},
        {"TARVIK30_400", &CreateModel<TARVIK30_400>, 83 + 19 + 5 + 5 + 9 + 9 + 5},
        {"TARVIK30_400 new", &CreateModel<TARVIK30_400>, 6},
    };
    NewProject(kTarvik30_400);
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Terminal> model = c.model();
        ScopedCurrentTerminal current(model.get());
        DTimeChannel channel;
        // The case's name decides here whether the channel is filled, so renaming the "new" row
        // changes what it tests.
        if (std::string(c.name) != "TARVIK30_400 new") {
            channel.m_io.SetText("M5");
            channel.m_text.SetText("Pump");
            channel.m_intervals[2].SetText("Monday,Monday,0800,1700");
        }
        channel.RecalcSize();
        EXPECT_EQ(channel.GetSize(), c.size);
    }
}

// Each interval part costs once, only where it differs from a new channel's (a time of 0000 does
// not), whichever interval it stands in; the text and the signal cost on their own.
TEST_F(ItemRecords, TimeChannelSizeCountsEachDifferingPartOnce)
{
    struct PartCase
    {
        const char* text;
        const char* io;
        std::array<const char*, DTimeChannel::kIntervalCount> intervals;
        std::uint32_t size;
    };
    constexpr std::uint32_t kNew = 6;
    // An interval text is first day, last day, start, end, and a part left empty stays as in a new
    // channel. A day part costs 5, and hour and minute cost 9 each, start and end apart. Monday in
    // one interval and Tuesday in another are the same part, so 5 once; 0815 in one and 1745 in
    // another differ in four parts, so 36; with both days added that makes 46.
    const PartCase cases[] = {
        {"", "", {",,,", ",,,", ",,,", ",,,"}, kNew},
        {"Pump", "", {",,,", ",,,", ",,,", ",,,"}, kNew + 82},
        {"", "M5", {",,,", ",,,", ",,,", ",,,"}, kNew + 19},
        {"", "", {"Monday,,,", ",,,", ",,,", "Tuesday,,,"}, kNew + 5},
        {"", "", {",,,", ",Sunday,,", ",,,", ",,,"}, kNew + 5},
        {"", "", {",,,", ",,0800,", ",,,", ",,,"}, kNew + 9},
        {"", "", {",,,", ",,,", ",,0030,", ",,,"}, kNew + 9},
        {"", "", {",,0000,0000", ",,,", ",,,", ",,,"}, kNew},
        {"", "", {",,,", ",,,", ",,,", ",,,1700"}, kNew + 9},
        {"", "", {",,,0015", ",,,", ",,,", ",,,"}, kNew + 9},
        {"", "", {",,0815,", ",,,1745", ",,,", ",,,"}, kNew + 36},
        {"", "", {"Monday,Friday,0815,1745", ",,,", ",,,", ",,,"}, kNew + 46},
    };
    NewProject(kTarvik30_400);
    const std::unique_ptr<Terminal> model = CreateModel<TARVIK30_400>();
    ScopedCurrentTerminal current(model.get());
    for (const PartCase& c : cases) {
        DTimeChannel channel;
        channel.m_text.SetText(c.text);
        channel.m_io.SetText(c.io);
        for (int i = 0; i < DTimeChannel::kIntervalCount; ++i)
            channel.m_intervals[i].SetText(c.intervals[i]);
        SCOPED_TRACE(channel.m_text.GetText() + " " + channel.m_io.GetText() + " "
                     + channel.m_intervals[0].GetText() + " " + channel.m_intervals[1].GetText() + " "
                     + channel.m_intervals[2].GetText() + " " + channel.m_intervals[3].GetText());
        channel.RecalcSize();
        EXPECT_EQ(channel.GetSize(), c.size);
    }
}

// ---- Loggers, LEDs and expansion keyboards: sizes

TEST_F(ItemRecords, LoggerRecordIsGoldenAndItsSizeCountsTheSamples)
{
    // Stands before NewProject so that the model has its data loggers when the adapter is fetched;
    // the cast to a reference would throw if there were no logger adapter of that type.
    LoggersSwitchedOn switched;
    NewProject(kTarvik30_420);
    auto& adapter = dynamic_cast<TOLogger&>(*DLogger::GetLoggerAdapter());
    DLogger logger;
    logger.m_name.SetText("TANKS");
    logger.m_sampleInt.SetText("0:1:30");
    logger.m_sampleNowIO.SetText("M1");
    logger.m_enableIO.SetText("M3");
    logger.m_storeAll.SetValue(true);
    logger.m_sampleFullLimit.SetValue(900);
    logger.m_sampleFullIO.SetText("M4");
    logger.m_channels[0].SetText("D10");
    logger.m_channels[2].SetText("D12");
    TransferMessage message;
    message.BeginMessage(kCodeLogger);
    ASSERT_EQ(adapter.WriteObject(message, logger), 1);
    // The interval 0:1:30 travels as 90 seconds, and the set flag as Y. The 1000 is the sample
    // count, which the test leaves as a new logger has it. The empty line between D10 and D12 is
    // the unused second channel, so channels keep their places.
    EXPECT_EQ(SentData(message), "TANKS\n1000\n90\nM1\n\nM3\nY\n900\nM4\nD10\n\nD12\n" + std::string(13, '\n'));
    TransferMessage reply;
    ASSERT_TRUE(reply.ParseFrame(message.GetSendBytes()));
    DLogger read;
    ASSERT_EQ(adapter.ReadObject(reply, read), 1);
    // The record holds only seconds, so the interval comes back in two-digit form. The original is
    // put into that form before comparing, as "0:1:30" and "00:01:30" are the same time but
    // different text.
    logger.m_sampleInt.SetText("00:01:30");
    EXPECT_EQ(TextForm(read), TextForm(logger));

    struct LoggerSize
    {
        const char* channel;
        std::uint32_t size;
    };
    // A name costs 11, a signal 19, the overheads 5; 1000 samples take 6 blocks of 1255 (bits) or
    // 1655 (words) per channel.
    for (const LoggerSize& row : {LoggerSize{"", 11 + 5}, LoggerSize{"D10", 11 + 19 + 5 + 6 * 1655},
                                  LoggerSize{"M10", 11 + 19 + 5 + 6 * 1255}}) {
        SCOPED_TRACE(row.channel);
        DLogger sized;
        sized.m_name.SetText("TANKS");
        // A single channel away from the start shows that the empty ones before it cost nothing.
        // With D10 the size is 35 + 6 * 1655 = 9965, with M10 35 + 6 * 1255 = 7565.
        sized.m_channels[5].SetText(row.channel);
        EXPECT_EQ(adapter.GetMemorySize(sized), row.size);
    }
    EXPECT_EQ(adapter.GetMemorySize(DLogger()), 6u);
}

TEST_F(ItemRecords, ItemSizesOnTheFirmware4Models)
{
    NewProject(kTarvik30_420);
    Terminal& terminal = *GetCurrentTerminal();
    auto& keyboards = dynamic_cast<TOJkey&>(*terminal.GetObjectHandler(kTypeJkey));
    DLED led;
    led.SetNumber(3);
    DJkey station;
    DMacroKey step;
    EXPECT_EQ(keyboards.GetLEDAdapter().GetMemorySize(led), 18u);  // whether or not its I/O is set
    EXPECT_EQ(keyboards.GetMemorySize(station), 751u);
    EXPECT_EQ(terminal.GetObjectHandler(kTypeMacroKey)->GetMemorySize(step), 33u);
    // Asked directly without being made current: the handler's own model decides the step size, 30
    // here against 33 for the project's terminal.
    const std::unique_ptr<Terminal> small = CreateModel<TARVIK20_400>();
    EXPECT_EQ(small->GetObjectHandler(kTypeMacroKey)->GetMemorySize(step), 30u);
}

// ---- Macros

struct MacroGolden
{
    TerminalCreator model;
    std::string record;
};

TEST_F(ItemRecords, MacroRecordOfEachStepLayoutIsGoldenAndReadsBackEqual)
{
    // The macro below has steps 1 to 3 only, but the record always runs to step 8. An unset step
    // is its number, an empty action and level 0; the smaller layout adds event type 0 and an
    // empty value.
    std::string fullDefaults, smallDefaults;
    for (int n = 4; n <= 8; ++n) {
        fullDefaults += std::to_string(n) + "\n\n0\n";
        smallDefaults += std::to_string(n) + "\n\n0\n0\n\n";
    }
    // The first layout packs a step's signal, event type and value into one line, "D100;5;50",
    // followed by the security level. The second gives them lines of their own, with the level
    // ahead of the type: D100, 2, 5, 50. In both the event type is sent one lower than it is
    // stored: 6 goes as 5 and 3 as 2.
    const MacroGolden cases[] = {
        {&CreateModel<TARVIK30_400>, "MC\n7\nFill\n1\nD100;5;50\n2\n2\nBL12\n0\n3\nM4;2\n0\n" + fullDefaults},
        {&CreateModel<TARVIK20_400>, "MC\n7\nFill\n1\nD100\n2\n5\n50\n2\nBL12\n0\n0\n\n3\nM4\n0\n2\n\n" + smallDefaults},
    };
    NewProject(kTarvik30_400);
    for (const MacroGolden& c : cases) {
        const std::unique_ptr<Terminal> model = c.model();
        ScopedCurrentTerminal current(model.get());
        SCOPED_TRACE(model->GetModelName());
        DMacroEventContainer macro;
        macro.m_no.SetValue(7);
        macro.m_name.SetText("Fill");
        DMacroKey step;
        step.SetKeyNo(1);
        step.m_io.SetText("D100");
        step.m_ioEventType.SetValue(6);
        step.m_eventValue.SetText("50");
        step.m_securityLevel.SetValue(2);
        macro.AppendStepCopy(step);
        DMacroKey jump;
        jump.SetKeyNo(2);
        // With this type the step sends its block number as "BL12" where the other steps send
        // their signal.
        jump.m_type.SetValue(kKeyFunctionBlockJump);
        jump.m_blockNo.SetValue(12);
        macro.AppendStepCopy(jump);
        DMacroKey set;
        set.SetKeyNo(3);
        set.m_io.SetText("M4");
        set.m_ioEventType.SetValue(3);
        macro.AppendStepCopy(set);

        DMacrosContainer macros;
        macros.AppendMacroCopy(macro);
        ScriptedMessage link;
        ASSERT_TRUE(macros.WriteToTerminal(link.message));
        ASSERT_EQ(link.Letters(), (std::vector<std::string>{"MC"}));
        EXPECT_EQ(FrameData(link.terminal.Frames()[0]), c.record);

        TransferMessage reply;
        ASSERT_TRUE(reply.ParseFrame(link.terminal.Frames()[0]));
        DMacrosContainer read;
        ASSERT_TRUE(read.ReadFromTerminal(reply));
        ASSERT_EQ(read.GetCount(), 1u);
        // The empty steps 4 to 8 in the record must leave no trace, or the text form would differ
        // from that of the three-step macro.
        EXPECT_EQ(TextForm(*read.GetMacroAt(0)), TextForm(macro));

        // A macro without a name but with steps is named after its number.
        ASSERT_TRUE(reply.ParseFrame(RecordFrame("MC", "MC\n9\n\n1\nBL3\n0\n")));
        // Reads into the container that already holds macro 7, so the new macro is looked up by
        // its number, not by position.
        ASSERT_TRUE(read.ReadFromTerminal(reply));
        ASSERT_NE(read.FindByNumber(9), nullptr);
        EXPECT_EQ(read.FindByNumber(9)->m_name.GetText(), "Macro 9");
    }
}

// A macro that does not fit its frame is not sent: the step fails with state 38.
TEST_F(ItemRecords, MacroThatDoesNotFitFailsTheStep)
{
    NewProject(kTarvik30_400);
    DMacrosContainer macros;
    DMacroEventContainer macro;
    macro.m_name.SetText("Big");
    DMacroKey step;
    step.m_io.SetText("D100");
    step.m_ioEventType.SetValue(6);
    // The 300-character value alone makes the record too long; the name and the single step add
    // little.
    step.m_eventValue.SetText(std::string(300, '9'));
    macro.AppendStepCopy(step);
    macros.AppendMacroCopy(macro);
    ScriptedMessage link;
    EXPECT_FALSE(macros.WriteToTerminal(link.message));
    EXPECT_TRUE(link.terminal.Frames().empty());
    EXPECT_EQ(link.message.GetState(), kStateError);
    EXPECT_EQ(link.message.GetInfoText(), "The MC record does not fit into one transfer frame");
}

// ---- Through the project

// A TARVIK 30 V4.20 project's items go out through its own containers and adapters and come back
// into a new project as they were.
TEST_F(ItemRecords, ProjectItemsDownloadAndUploadEqual)
{
    LoggersSwitchedOn switched;
    DProject& project = NewProject(kTarvik30_420);
    FillPassword(*project.Get<DPassword>(DProject::kPasswords));
    DTimeChannel channel;
    channel.m_io.SetText("M5");
    channel.m_text.SetText("Pump");
    channel.m_intervals[0].SetText("Monday,Friday,0800,1700");
    project.Get<DTimeChContainer>(DProject::kTimeChannels)->Append(channel);
    DLogger logger;
    logger.m_name.SetText("TANKS");
    logger.m_channels[1].SetText("D11");
    project.Get<DLoggerContainer>(DProject::kLoggers)->AppendCopy(logger);
    DDriverDataExchange exchange;
    exchange.m_area1.SetText("D1");
    exchange.m_area2.SetText("D2");
    exchange.m_interval1_2.SetValue(10);
    project.Get<DDDXContainer>(DProject::kDataExchange)->AppendCopy(exchange);
    DMacroEventContainer macro;
    macro.m_no.SetValue(1);
    macro.m_name.SetText("Fill");
    DMacroKey step;
    step.SetKeyNo(1);
    step.m_io.SetText("M4");
    step.m_ioEventType.SetValue(3);
    macro.AppendStepCopy(step);
    project.Get<DMacrosContainer>(DProject::kMacros)->AppendMacroCopy(macro);
    DJkey station;
    station.m_station.SetValue(3);
    station.m_ioDim.SetText("M9");
    station.GetLEDs().AddLED(2)->m_io.SetText("D2");
    project.Get<DSetup>(DProject::kSetup)->GetJkeys().AddCopy(station);

    // The order matters: frames are stored and replayed by index, so both projects must list their
    // parts alike. The expansion keyboards stand last, at index 5.
    const auto parts = [](DProject& p) {
        return std::vector<DBase*>{p.Get<DPassword>(DProject::kPasswords),
                                   p.Get<DTimeChContainer>(DProject::kTimeChannels),
                                   p.Get<DLoggerContainer>(DProject::kLoggers),
                                   p.Get<DDDXContainer>(DProject::kDataExchange),
                                   p.Get<DMacrosContainer>(DProject::kMacros),
                                   &p.Get<DSetup>(DProject::kSetup)->GetJkeys()};
    };
    std::vector<std::vector<Bytes>> sent;
    for (DBase* part : parts(project)) {
        ScriptedMessage link;
        link.message.SetProject(&project);
        ASSERT_TRUE(part->WriteToTerminal(link.message)) << part->GetKeyNameOfType();
        sent.push_back(link.terminal.Frames());
    }
    EXPECT_EQ(sent[5].size(), 3u);  // the station, its keys, its LEDs

    // The first project is still read below, so NewProject must leave earlier projects alive.
    DProject& other = NewProject(kTarvik30_420);
    const std::vector<DBase*> sources = parts(project);
    const std::vector<DBase*> targets = parts(other);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(targets[i]->GetKeyNameOfType());
        // The frames of a part go into the same target in the order they were sent, each through a
        // fresh message. The keyboards need this: their keys and LEDs arrive in frames after the
        // station's own, and only all three together give back the station with its LED on D2.
        for (const Bytes& frame : sent[i]) {
            TransferMessage reply;
            reply.SetProject(&other);
            ASSERT_TRUE(reply.ParseFrame(frame));
            EXPECT_TRUE(targets[i]->ReadFromTerminal(reply));
        }
        EXPECT_EQ(TextForm(*targets[i]), TextForm(*sources[i]));
    }
}

} // namespace
