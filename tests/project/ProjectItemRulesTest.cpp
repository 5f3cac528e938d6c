/*
 * Checks the rules that guard the smaller items of a project: time channels, passwords, events,
 * macros, data loggers and controller data exchange. A test makes a project with NewProject, whose
 * terminal supplies the adapters that judge the fields, then sets fields and compares the
 * validation code and the field named at fault. The list tests also send a container to a scripted
 * terminal and read prepared records back into it. The last validation code, the current terminal
 * and the user settings are shared state, so a code is read right after the call that sets it, and
 * a changed terminal or setting is held by a scoped object. The final test prints several of these
 * items and compares the listing with a stored text.
 */
#include "adapters/core/TODDX.h"
#include "adapters/core/TOLogger.h"
#include "adapters/core/TOMacroKey.h"
#include "adapters/core/TOPassword.h"
#include "adapters/core/TOTimeChannel.h"
#include "core/BlockReferenceSink.h"
#include "core/DFuncContainer.h"
#include "core/IOReferenceCollector.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TestList.h"
#include "core/TextFormFile.h"
#include "core/TextPrintDevice.h"
#include "core/Validation.h"
#include "drivers/DriverSelection.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DEvent.h"
#include "model/DGrRectangle.h"
#include "model/DDDXContainer.h"
#include "model/DLoggerContainer.h"
#include "model/DMacrosContainer.h"
#include "model/DPassword.h"
#include "model/DTimeChContainer.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/AdapterCreators.h"
#include "terminals/ModelSwitches.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAVJ700_100.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/FrameData.h"
#include "tests/support/ScriptedMessage.h"
#include "tests/support/SimulatedTerminal.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TestFiles.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kTextLineModel = 110;  // TARVIK 20 V4.00: every password field
constexpr std::uint32_t kGraphicModel = 111;   // TARVIK 30 V4.00: events, macros, data exchange
constexpr std::uint32_t kLoggerModel = 129;    // TARVIK 30 V4.20: data loggers
constexpr std::uint32_t kNoLoginLevelModel = 88;  // TARVIK 10 V2.00: passwords without the login level

// The terminal lives only for this call. It is made to ask the model for the driver it comes with.
DriverSelection DefaultDriverOf(std::uint32_t modelId)
{
    DriverSelectionTexts driver = CreateTerminal(modelId)->GetDefaultDriver();
    return DriverSelection(driver.driverId, driver.protocol, driver.model);
}

// The sections for macros, data exchange and loggers are switched on so that such items are not
// left out of the listing.
std::string PrintAsText(Printable& item, bool compact = false)
{
    TextPrintDevice device;
    PrintSelection selection;
    selection.macros = selection.dataExchange = selection.loggers = 1;
    selection.compact = compact ? 1 : 0;
    PrintDocument(device, item, selection, 320, 240);
    return device.GetText();
}

// A logger entry as the data logger record carries a logger of that name with the defaults.
std::string DefaultLoggerEntry(const std::string& name)
{
    // 1000 is the default sample count and 30 the default interval of 00:00:30 in seconds.
    return name + "\n1000\n30\n\n\n\nN\n0\n\n" + std::string(16, '\n');
}

// An exchange entry with only its number and first area set.
std::string ExchangeEntry(int number, const std::string& area1)
{
    // The N is the digital flag, the area is the seventh field, and the closing 1 is the default
    // size.
    return std::to_string(number) + "\nN\n\n0\n\n0\n" + area1 + "\n\n1\n";
}

// Projects made as File/New makes them, with the shipped drivers.
class ProjectItemRules : public ShippedDriverProjects
{
protected:
    // Gives a reference without a test, so it suits only parts that the project's model has, and
    // Part must be the class stored under that key.
    template <class Part>
    static Part& PartOf(DProject& project, DProject::Part part)
    {
        return *project.Get<Part>(part);
    }

};

// ---- Time channels

struct IntervalCase
{
    const char* variant;
    // Start day, end day, start time and end time in this order. A part left blank keeps its
    // comma, so ",,0800," has a start time and nothing else.
    const char* interval;
    int code;
    const char* partAtFault;  // the key of the part the check names, or null
};

// One project serves all variants: each adapter is built by name on the same terminal, so
// differences between rows come from the variant alone.
TEST_F(ProjectItemRules, TimeChannelAdapterJudgesTextsAndIntervalsByVariant)
{
    NewProject(kGraphicModel);
    Terminal& owner = *m_main.GetCurrentProject()->GetTerminal();
    // A wholly blank interval passes, but a time without a day is blamed on the start day. An end
    // time of 2400 is refused by TOTimeChannel_90 and accepted by TOTimeChannel_90_11, which still
    // refuses 2400 as a start.
    const IntervalCase intervals[] = {
        {"TOTimeChannel_90", ",,,", kValid, nullptr},
        {"TOTimeChannel_90", ",,0800,", kErrTimeInterval, "StartDay"},
        {"TOTimeChannel_90", "Monday,Friday,0800,1700", kValid, nullptr},
        {"TOTimeChannel_90", "Monday,Friday,0800,2400", kErrTimeInterval, "EndTime"},
        {"TOTimeChannel_90", "Monday,Friday,,1700", kErrTimeInterval, "StartTime"},
        {"TOTimeChannel_90_11", "Monday,Friday,0800,2400", kValid, nullptr},
        {"TOTimeChannel_90_11", "Monday,Friday,2400,2400", kErrTimeInterval, "StartTime"},
        {"TOTimeChannel_J700", ",Friday,0800,1700", kErrTimeInterval, "StartDay"},
        {"TOTimeChannel_J700", "Monday,,0800,", kErrTimeInterval, "EndTime"},
    };
    for (const IntervalCase& row : intervals) {
        SCOPED_TRACE(std::string(row.variant) + " " + row.interval);
        TOTimeChannel adapter(owner, *TOTimeChannel::FindVariant(row.variant));
        DTimeChannel::IntervalField interval;
        interval.SetText(row.interval);
        // Stays null when the interval passes, which the comparison below turns into an empty
        // name.
        DDataField* part = nullptr;
        EXPECT_EQ(adapter.ValidateInterval(interval, part), row.code);
        EXPECT_EQ(part ? std::string(part->GetKeyName()) : std::string(), row.partAtFault ? row.partAtFault : "");
        // The general field check must reach the same verdict as the interval check, although it
        // does not say which part is at fault.
        EXPECT_EQ(adapter.ValidateField(interval), row.code);
    }
    struct TextCase
    {
        const char* variant;
        std::string text;
        int code;
    };
    // The lengths stand right at the limits: 37 passes and 38 fails for one variant, 17 and 18 for
    // another. The control character is refused by TOTimeChannel but not by TOTimeChannel_90, and
    // a blank text is an error of its own.
    const TextCase texts[] = {
        {"TOTimeChannel_J700", std::string(37, 'a'), kValid},
        {"TOTimeChannel_J700", std::string(38, 'a'), kErrStringTooLong},
        {"TOTimeChannel_J200", std::string(17, 'a'), kValid},
        {"TOTimeChannel_J200", std::string(18, 'a'), kErrStringTooLong},
        {"TOTimeChannel", "Pump\x01", kErrInvalidCharacter},
        {"TOTimeChannel_90", "Pump\x01", kValid},
        {"TOTimeChannel_90", "", kErrMustNotBeBlank},
    };
    for (const TextCase& row : texts) {
        SCOPED_TRACE(std::string(row.variant) + " " + row.text);
        TOTimeChannel adapter(owner, *TOTimeChannel::FindVariant(row.variant));
        EXPECT_EQ(adapter.ValidateText(row.text), row.code);
    }
}

// Follows one channel through its faults. The check hands back a pointer to the failing field
// inside the channel, down to the part of an interval, so an editor could go straight to it.
TEST_F(ProjectItemRules, TimeChannelCheckNamesTheFieldAndNeedsItsSignal)
{
    DProject& project = NewProject(kGraphicModel);
    ASSERT_NE(DTimeChannel::GetTimeChannelAdapter(), nullptr);
    EXPECT_EQ(DTimeChannel().m_text.GetMaxLength(), 37u);
    DTimeChContainer& channels = PartOf<DTimeChContainer>(project, DProject::kTimeChannels);
    DTimeChannel prototype;
    prototype.m_text.SetText("Pump start");
    prototype.m_intervals[0].SetText("Monday,Friday,0800,1700");
    DTimeChannel* channel = channels.Append(prototype);
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->Verify(0));  // outside a project check the signal may be missing

    DDataField* failing = nullptr;
    // D100 is a word address, and a time channel switches a bit such as M10.
    channel->m_io.SetText("D100");
    EXPECT_FALSE(channel->Verify(failing));
    EXPECT_EQ(failing, &channel->m_io);
    EXPECT_EQ(GetLastValidationCode(), kErrIONotBit);
    channel->m_io.SetText("M10");
    channel->m_intervals[2].SetText(",,0800,");
    EXPECT_FALSE(channel->Verify(failing));
    EXPECT_EQ(failing, &channel->m_intervals[2].m_startDay);
    EXPECT_FALSE(channel->m_text.IsValidText(""));
    EXPECT_EQ(GetLastValidationCode(), kErrMustNotBeBlank);

    // Both earlier faults are cleared, so the missing signal is the one thing left to find.
    channel->m_intervals[2].SetText("");
    channel->m_io.SetText("");
    // Between the two calls the check counts as part of a project test, which makes a missing
    // signal an error. The report can still be read after the test has ended.
    SetProjectTestActive(true, false);
    EXPECT_FALSE(channel->Verify(0));
    SetProjectTestActive(false, true);
    EXPECT_EQ(GetLastValidationCode(), kErrObjectWithoutIO);
    ASSERT_NE(GetCheckReport(), nullptr);
    ASSERT_EQ(GetCheckReport()->GetCount(), 1u);
    EXPECT_EQ(GetCheckReport()->GetAt(0)->text, u"Time channel Pump start - The object is not connected to an IO");
}

// The same local channel is changed and handed over again and again, which works because the list
// keeps copies.
TEST_F(ProjectItemRules, TimeChannelListOperationsAndUpload)
{
    DProject& project = NewProject(kGraphicModel);
    DTimeChContainer& channels = PartOf<DTimeChContainer>(project, DProject::kTimeChannels);
    DTimeChannel channel;
    for (const char* text : {"A", "C"}) {
        channel.m_text.SetText(text);
        ASSERT_NE(channels.Append(channel), nullptr);
    }
    channel.m_text.SetText("B");
    ASSERT_NE(channels.InsertAt(1, channel), nullptr);
    channel.m_text.SetText("D");
    ASSERT_NE(channels.InsertAt(9, channel), nullptr);  // past the end: appended
    channel.m_text.SetText("c");
    // The list goes from A B C D to A B c D here. Position 4 is just past the end and is refused,
    // and removing the first leaves B c D, so position 3 is past the end in turn.
    ASSERT_NE(channels.SetAt(2, channel), nullptr);
    EXPECT_EQ(channels.SetAt(4, channel), nullptr);
    EXPECT_TRUE(channels.RemoveAt(0));
    EXPECT_FALSE(channels.RemoveAt(3));
    std::string order;
    // Reading past the end gives null, and that ends the loop.
    for (std::size_t i = 0; DTimeChannel* each = channels.GetAt(i); ++i)
        order += each->m_text.GetText();
    EXPECT_EQ(order, "BcD");

    TransferMessage message;
    // In the terminal's record day 0 is Sunday, so the single 0 gives "Sunday,,,". The section of
    // an older file counts from Monday instead.
    ASSERT_TRUE(message.ParseFrame(RecordFrame("TO", "M12\nLights\n0\n\n\n\n\n\n")));
    EXPECT_TRUE(channels.ReadFromTerminal(message));
    EXPECT_EQ(message.GetState(), kStateTimeChannels);
    ASSERT_EQ(channels.GetCount(), 4u);
    EXPECT_EQ(channels.GetAt(3)->m_io.GetText(), "M12");
    EXPECT_EQ(channels.GetAt(3)->m_intervals[0].GetText(), "Sunday,,,");
    // A record that ends before its first field adds no channel: the count stays at 4 and the
    // state shows the failure.
    ASSERT_TRUE(message.ParseFrame(RecordFrame("TO", "\x07")));
    EXPECT_FALSE(channels.ReadFromTerminal(message));  // no field at all
    EXPECT_EQ(message.GetState(), kStateMemoryAllocFailed);
    EXPECT_EQ(channels.GetCount(), 4u);
}

// In this form 0 is Monday and 6 is Sunday, and the intervals count from 1: StartDay4=4 puts
// Friday into m_intervals[3].
TEST_F(ProjectItemRules, LegacyTimeChannelSectionCountsDaysFromMonday)
{
    NewProject(kGraphicModel);
    TextFormFile file;
    file.OpenText("[Key]\nKeyName=F1\n[timechannel]\nNo=3\nio=M7\nText=Lights\nStartDay1=0\nStopDay1=6\n"
                  "StartTime1=0800\nStopTime1=1700\nStartDay4=4\nDummy=1\n[TimeChannel]\n");
    // Stands on [Key] now. A section of another kind answers 0 and is not consumed, so two more
    // lines, past KeyName=F1, lead to [timechannel].
    file.NextLine();
    DTimeChannel notChannel;
    EXPECT_EQ(notChannel.ReadLegacyTimeChannelSection(file), 0);
    file.NextLine();
    file.NextLine();
    DTimeChannel channel;
    // The section name is accepted in small letters, and lines such as Dummy=1 do not end the
    // reading.
    EXPECT_EQ(channel.ReadLegacyTimeChannelSection(file), 1);
    EXPECT_EQ(channel.m_io.GetText(), "M7");
    EXPECT_EQ(channel.m_text.GetText(), "Lights");
    EXPECT_EQ(channel.m_intervals[0].GetText(), "Monday,Sunday,0800,1700");
    EXPECT_EQ(channel.m_intervals[3].GetText(), "Friday,,,");
}

// The lines of an interval are taken by their key whichever order they come in; a line of no interval
// or with a day no interval takes is kept as it stands.
TEST_F(ProjectItemRules, TimeChannelIntervalLinesReadInAnyOrder)
{
    NewProject(kGraphicModel);
    struct Row
    {
        const char* lines;
        std::array<const char*, DTimeChannel::kIntervalCount> intervals;
        const char* keptKeys;
    };
    // A key without a number belongs to the first interval. In the last row XX is no day, 4 and 12
    // lie beyond the four intervals, and an underscore without a number names none. StartDay_12
    // must not be taken for StartDay_1, which has its own line there.
    const Row rows[] = {
        {"StartDay_0=MO\nEndDay_0=FR\nStartTime_0=0800\nEndTime_0=1700\nStartDay_1=SA\n",
         {"Monday,Friday,0800,1700", "Saturday,,,", ",,,", ",,,"}, ""},
        {"EndTime_3=1900\nStartDay_3=TH\nStartTime_1=0600\nEndDay_0=SU\nEndDay_2=WE\nStartDay_2=TU\n",
         {",Sunday,,", ",,0600,", "Tuesday,Wednesday,,", "Thursday,,,1900"}, ""},
        {"StartDay=TU\nEndTime=0830\nEndDay_1=MO\nEndDay=WE\n",
         {"Tuesday,Wednesday,,0830", ",Monday,,", ",,,", ",,,"}, ""},
        {"StartDay_2=XX\nStartDay_4=MO\nStartDay_12=MO\nStartDay_1=FR\nEndDay_=MO\n",
         {",,,", "Friday,,,", ",,,", ",,,"}, "StartDay_2 StartDay_4 StartDay_12 EndDay_"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lines);
        TextFormFile file;
        file.OpenText(std::string("IO=M1\n") + row.lines);
        file.NextLine();
        DTimeChannel channel;
        // The channel starts from its defaults, so an interval that no line mentions has to come
        // out blank.
        channel.SetDefaults();
        ASSERT_TRUE(channel.ReadText(file));
        for (std::size_t i = 0; i < row.intervals.size(); ++i)
            EXPECT_EQ(channel.m_intervals[i].GetText(), row.intervals[i]) << i;
        // The report lists the keys that were not taken, in the order of the file.
        std::string kept;
        for (const std::string& key : file.Report().keptKeys)
            kept += (kept.empty() ? "" : " ") + key;
        EXPECT_EQ(kept, row.keptKeys);
    }
}

// ---- Passwords

struct PasswordCase
{
    // 0 stands for the root adapter. Any other value means the project's terminal.
    std::uint32_t model;
    const char* key;
    std::string text;
    int code;
};

// Covers which password fields a model offers, how long their texts may be, and in which order the
// check of the whole object finds faults.
TEST_F(ProjectItemRules, PasswordFieldsAndLengthsFollowTheFamily)
{
    struct OfferedCase
    {
        std::unique_ptr<Terminal> model;
        const char* offered;
    };
    // The root adapter (ZAV J700 1.00) and J200_600 (TARVIK 20 V4.00).
    NewProject(kTextLineModel);
    OfferedCase offered[] = {
        {CreateModel<ZAVJ700_100>(), "IOLogin IOLogout Password Name TimeoutLimit "},
        {CreateTerminal(kTextLineModel), "IOLogin IOLogout Password Name TimeoutLimit ConfirmText IOCurrentLevel "
                                         "PasswordRunProg IOLoginLevel AutoLogin "},
    };
    for (const OfferedCase& row : offered) {
        SCOPED_TRACE(row.offered);
        // Made current before the password object is created, so its fields are asked under this
        // row's terminal and not the project's.
        ScopedCurrentTerminal current(row.model.get());
        DPassword password;
        std::string keys;
        FieldRef ref;
        std::string last;
        // Fields that exist once per level come in a row under one key. Remembering the last key
        // lists them once: eight passwords give a single "Password".
        for (int i = 0; DBase::GetFieldRef(password, password.GetFieldEnumerator(0), i, ref); ++i)
            if (ref.field->IsAvailable() && ref.field->GetKeyName() != last)
                keys += (last = ref.field->GetKeyName()) + " ";
        EXPECT_EQ(keys, row.offered);
        EXPECT_EQ(DPassword::GetLevelCount(), 8);
    }

    // A text that the adapter does not judge counts as valid too, but with a code of its own: 21
    // characters pass under the root adapter and fail under the graphic model.
    const PasswordCase cases[] = {
        {kGraphicModel, "Password", "12345678", kValid},
        {kGraphicModel, "Password", "123456789", kErrStringTooLong},
        {kGraphicModel, "Password", "ab cd", kValid},
        {kGraphicModel, "ConfirmText", std::string(20, 'x'), kValid},
        {kGraphicModel, "ConfirmText", std::string(21, 'x'), kErrStringTooLong},
        {kGraphicModel, "PasswordRunProg", std::string(20, 'x'), kValid},  // the confirmation text's check
        {0, "ConfirmText", std::string(21, 'x'), kValidNoMessage},  // not checked by the root adapter
    };
    NewProject(kGraphicModel);
    const std::unique_ptr<Terminal> root = CreateModel<ZAVJ700_100>();
    for (const PasswordCase& row : cases) {
        SCOPED_TRACE(std::string(row.key) + " " + row.text);
        ScopedCurrentTerminal current(row.model ? m_main.GetCurrentProject()->GetTerminal() : root.get());
        DPassword password;
        const std::string key = row.key;
        // The remaining key, PasswordRunProg, is the default. The other two keys pick one level
        // out of their arrays.
        DDataField* field = &password.m_passwordRunProg;
        if (key == "Password")
            field = &password.m_passwords[3];
        else if (key == "ConfirmText")
            field = &password.m_confirmTexts[0];
        ClearPendingMessage();
        EXPECT_EQ(field->IsValidText(row.text), row.code == kValid || row.code == kValidNoMessage);
        EXPECT_EQ(GetLastValidationCode(), row.code);
    }

    // Digit-only passwords of the J100 families; the object check stops at the first failing level.
    Terminal& owner = *m_main.GetCurrentProject()->GetTerminal();
    // This variant is built by name on the project's terminal, so its digit rule can be tried
    // without a project of such a model. A blank between the digits is allowed.
    TOPassword digits(owner, *TOPassword::FindVariant("TOPassword_J100"));
    EXPECT_EQ(digits.ValidatePassword("12 34"), kValid);
    EXPECT_EQ(digits.ValidatePassword("12a4"), kErrInvalidCharacter);
    DPassword password;
    password.m_passwords[5].SetText("7a");
    // Wrong from the start, yet reported last: the check stops at the first fault, so the level
    // password and then the current-level address must be put right before this text is reached.
    password.m_passwordRunProg.SetText("12345678a");
    DDataField* failing = nullptr;
    EXPECT_EQ(digits.ValidatePasswords(password, failing), kErrInvalidCharacter);
    EXPECT_EQ(failing, &password.m_passwords[5]);
    password.m_passwords[5].SetText("7");
    password.m_ioCurrentLevel.SetText("M3");
    EXPECT_EQ(digits.ValidatePasswords(password, failing), kErrIONotWord);
    EXPECT_EQ(failing, &password.m_ioCurrentLevel);
    password.m_ioCurrentLevel.SetText("D3");
    EXPECT_EQ(digits.ValidatePasswords(password, failing), kErrStringTooLong);
    EXPECT_EQ(failing, &password.m_passwordRunProg);
}

TEST_F(ProjectItemRules, PasswordsCompareWithoutNamesAndResetOnModelChange)
{
    DProject& project = NewProject(kGraphicModel);
    DPassword& password = PartOf<DPassword>(project, DProject::kPasswords);
    password.m_passwords[0].SetText("1111");
    password.m_confirmTexts[1].SetText("Sure?");
    password.m_autoLogin.SetValue(true);
    DPassword other;
    other.CopyFrom(password);
    // Names are left out of the comparison, so two sets that differ in a name count as equal,
    // while a differing password does not.
    other.m_names[2].SetText("Operator");
    EXPECT_TRUE(password.IsEquivalent(other));
    EXPECT_FALSE(password.m_timeoutLimit.IsInRange(100));
    other.m_passwords[0].SetText("2222");
    EXPECT_FALSE(password.IsEquivalent(other));

    // A single "ConfirmText" line of an older text goes into the first entry.
    TextFormFile file;
    // The numbered keys count from 0, so Password_1 fills the second level.
    file.OpenText("[Password]\nConfirmText=Really?\nPassword_1=42\n");
    file.NextLine();
    file.Enter();
    file.NextLine();
    DPassword read;
    EXPECT_TRUE(read.ReadText(file));
    EXPECT_EQ(read.m_confirmTexts[0].GetText(), "Really?");
    EXPECT_EQ(read.m_passwords[1].GetText(), "42");

    // The new model has no login level. What it still knows is carried over, and the automatic
    // login falls back to false.
    ASSERT_EQ(project.ChangeModel(kNoLoginLevelModel, DefaultDriverOf(kNoLoginLevelModel), DriverSelection()),
              DProject::ModelChange::Changed);
    // Fetched from the project again, so the test does not rely on the reference from before the
    // change.
    DPassword& moved = PartOf<DPassword>(project, DProject::kPasswords);
    EXPECT_EQ(moved.m_passwords[0].GetText(), "1111");
    EXPECT_EQ(moved.m_confirmTexts[1].GetText(), "Sure?");
    EXPECT_FALSE(moved.m_autoLogin.GetValue());
}

// ---- Events

TEST_F(ProjectItemRules, EventTablesAndConditionSplit)
{
    // The choice tables are asked by position, and the first position past the end answers false:
    // 1 for events, 4 for conditions and 3 for actions.
    std::string text;
    EXPECT_TRUE(DEvent::GetEventChoiceText(0, text));
    EXPECT_EQ(text, "Input value");
    EXPECT_FALSE(DEvent::GetEventChoiceText(1, text));
    EXPECT_TRUE(DEvent::GetConditionChoiceText(2, text));
    EXPECT_EQ(text, "Greater than");
    EXPECT_FALSE(DEvent::GetConditionChoiceText(4, text));
    EXPECT_TRUE(DEvent::GetActionChoiceText(2, text));
    EXPECT_EQ(text, "Run macro");
    EXPECT_FALSE(DEvent::GetActionChoiceText(3, text));
    // An unknown keyword answers false but is still handed back as the text, so something readable
    // can be shown for it.
    EXPECT_FALSE(DEvent::ActionKeywordToText("JUMP", text));
    EXPECT_EQ(text, "JUMP");
    EXPECT_TRUE(DEvent::EventKeywordToText("INPVAL", text));
    EXPECT_EQ(text, "Input value");
    std::string keyword;
    EXPECT_TRUE(DEvent::ActionTextToKeyword("Analog I/O", keyword));
    EXPECT_EQ(keyword, "ANAIO");
    EXPECT_TRUE(DEvent::ConditionTextToKeyword("Not equal to", keyword));
    EXPECT_EQ(keyword, "!");
    EXPECT_FALSE(DEvent::EventTextToKeyword("Output value", keyword));

    struct SplitCase
    {
        const char* condition;
        bool split;
        const char* operatorText;
        const char* value;
    };
    // The operator has to stand in front. "=" alone splits with an empty value, whereas "5<" does
    // not split: it is returned whole as the operator text, and the value is cleared.
    const SplitCase splits[] = {
        {">100", true, "Greater than", "100"}, {"=", true, "Equal to", ""},
        {"5<", false, "5<", ""},               {"", false, "", ""},
    };
    for (const SplitCase& row : splits) {
        SCOPED_TRACE(row.condition);
        // Both start with a stray text, which shows that a failed split overwrites them as well.
        std::string operatorText = "x";
        std::string value = "x";
        EXPECT_EQ(DEvent::SplitCondition(row.condition, operatorText, value), row.split);
        EXPECT_EQ(operatorText, row.operatorText);
        EXPECT_EQ(value, row.value);
    }
}

// Collects the addresses an item reports. AddReference answers true so that the collecting goes on
// after each one.
struct EventCheck : IOReferenceCollector
{
    bool AddReference(DBase&, DIOValue& field) override { return addresses.push_back(field.GetText()), true; }
    std::vector<std::string> addresses;
};

// The action decides what the address must be: DIGIO needs a bit, ANAIO a word, and RUNMACRO none.
// A blank address is an error where one is needed.
TEST_F(ProjectItemRules, EventCheckAndTextFormFollowTheAction)
{
    NewProject(kGraphicModel);
    struct ActionCase
    {
        const char* action;
        const char* io;
        int code;
    };
    const ActionCase cases[] = {
        {"DIGIO", "", kErrIONotBit},   {"DIGIO", "D100", kErrIONotBit}, {"DIGIO", "M5", kValid},
        {"ANAIO", "M5", kErrIONotWord}, {"ANAIO", "D100", kValid},       {"RUNMACRO", "", kValid},
    };
    for (const ActionCase& row : cases) {
        SCOPED_TRACE(std::string(row.action) + " " + row.io);
        DEvent event;
        event.m_action.SetText(row.action);
        event.m_io.SetText(row.io);
        EXPECT_EQ(event.Verify(0), row.code == kValid);
        EXPECT_EQ(GetLastValidationCode(), row.code);
        EventCheck references;
        EXPECT_TRUE(event.CollectIOReferences(references));
        // The number of references depends on the action and not on the verdict, so an I/O action
        // with a wrong or blank address still reports its field.
        EXPECT_EQ(references.addresses.size(), event.IsIOCondition() ? 1u : 0u);
    }

    DEvent event;
    // Macro parameters and an address are set together, so the written text shows which of them
    // the action lets through.
    event.m_eventName.SetText("INPVAL");
    event.m_action.SetText("RUNMACRO");
    event.m_parameter.SetText("P");
    // The macro number is kept in the second parameter and is given out only while the action is
    // RUNMACRO.
    event.m_parameter2.SetText("7");
    event.m_io.SetText("M5");
    TextFormFile file;
    file.OpenMemory();
    ASSERT_TRUE(event.WriteFieldsText(file));
    EXPECT_NE(file.Text().find("Parameter=P"), std::string::npos);
    EXPECT_EQ(file.Text().find("IO="), std::string::npos);
    std::uint32_t macro = 0;
    EXPECT_TRUE(event.GetRunMacroNumber(macro));
    EXPECT_EQ(macro, 7u);
    // Changing nothing but the action reverses the result: now the address is written and the
    // parameter is left out.
    event.m_action.SetText("DIGIO");
    EXPECT_FALSE(event.GetRunMacroNumber(macro));
    TextFormFile again;
    again.OpenMemory();
    ASSERT_TRUE(event.WriteFieldsText(again));
    EXPECT_NE(again.Text().find("IO=M5"), std::string::npos);
    EXPECT_EQ(again.Text().find("Parameter=P"), std::string::npos);
}

// Keeps each reference as source block, target block and kind, so a whole run can be compared as
// one list.
struct RecordingSink final : BlockReferenceSink
{
    void AddReference(std::uint32_t source, std::uint32_t target, int kind, DBase&) override
    {
        references.push_back({source, target, std::uint32_t(kind)});
    }
    std::vector<std::vector<std::uint32_t>> references;
};

// A jump hidden in a macro counts as a jump from the block whose object runs that macro. The way
// leads from the object to its event, to the macro with that number and on to its steps.
TEST_F(ProjectItemRules, RunMacroEventsRecordTheMacrosBlockJumps)
{
    DProject& project = NewProject(kGraphicModel);
    DMacrosContainer& macros = PartOf<DMacrosContainer>(project, DProject::kMacros);
    DMacroEventContainer prototype;
    prototype.m_no.SetValue(4);
    DMacroKey step;
    step.m_type.SetValue(kKeyFunctionBlockJump);
    for (std::uint32_t block : {20u, 21u}) {
        step.m_blockNo.SetValue(block);
        prototype.AppendStepCopy(step);
    }
    // Only the type is changed, so this step still carries block 21. If the step's type were
    // ignored, it would show up as a third reference.
    step.m_type.SetValue(kKeyFunctionIO);
    prototype.AppendStepCopy(step);
    ASSERT_NE(macros.AppendMacroCopy(prototype), nullptr);

    // Builds the nesting an object needs: the rectangle owns the function container, which owns
    // the event. Each is moved into its holder once it is filled.
    const auto eventRunning = [](const char* macro) {
        auto object = std::make_unique<DGrRectangle>(0, 0, 10, 10);
        auto functions = std::make_unique<DFuncContainer>();
        auto event = std::make_unique<DEvent>();
        event->SetRunMacroAction();
        event->m_parameter2.SetText(macro);
        functions->AddTail(std::move(event));
        object->SetFuncContainer(std::move(functions));
        return object;
    };
    auto* block = project.Get<DBlockContainer>(DProject::kBlockList)->CreateBlock(12, true);
    ASSERT_NE(block, nullptr);
    block->AddTail(eventRunning("4"));
    block->AddTail(eventRunning("9"));  // no such macro
    RecordingSink sink;
    project.LinkMacroEvents(sink);
    // Both jumps start at block 12, which holds the object, and not at the macro. The event that
    // names macro 9 adds nothing.
    const std::vector<std::vector<std::uint32_t>> expected = {{12, 20, 6}, {12, 21, 6}};
    EXPECT_EQ(sink.references, expected);

    // An object no block holds records nothing.
    RecordingSink loose;
    auto object = eventRunning("4");
    object->LinkMacroEvents(loose);
    EXPECT_TRUE(loose.references.empty());
}

// ---- Macros and their steps

struct StepCase
{
    std::uint32_t type;
    std::uint32_t event;
    const char* io;
    int code;
    // The key of the field at fault, or an empty string when the step passes.
    const char* failingKey;
};

TEST_F(ProjectItemRules, StepCheckJudgesTheFunctionAndTheEventAgainstTheIO)
{
    NewProject(kGraphicModel);
    ASSERT_NE(DMacroKey::GetMacroKeyAdapter(), nullptr);
    // Event 6 is analog and needs a word address, so even a blank one is refused, whereas the
    // digital event 2 accepts a blank. Events 1 and 5 are not valid for an I/O step, but a block
    // jump passes with event 1, as the event does not matter there.
    const StepCase cases[] = {
        {kKeyFunctionIO, 1, "M1", kErrNotValid, "IOEventType"},
        {kKeyFunctionIO, 5, "M1", kErrNotValid, "IOEventType"},
        {kKeyFunctionSet, 2, "M1", kErrNotValid, "Type"},
        {kKeyFunctionIO, 6, "M1", kErrAnalogEventDigitalIO, "IO"},
        {kKeyFunctionIO, 6, "", kErrAnalogEventDigitalIO, "IO"},
        {kKeyFunctionIO, 6, "D100", kValid, ""},
        {kKeyFunctionIO, 2, "D100", kErrDigitalEventAnalogIO, "IO"},
        {kKeyFunctionIO, 2, "", kValid, ""},
        {kKeyFunctionIO, 3, "M1", kValid, ""},
        {kKeyFunctionBlockJump, 1, "", kValid, ""},
    };
    for (const StepCase& row : cases) {
        SCOPED_TRACE(std::to_string(row.type) + "/" + std::to_string(row.event) + " " + row.io);
        DMacroKey step;
        step.m_type.SetValue(row.type);
        step.m_ioEventType.SetValue(row.event);
        step.m_io.SetText(row.io);
        // Reset for each row, so a step that passes cannot show the field of the row before.
        DDataField* failing = nullptr;
        EXPECT_EQ(step.Verify(failing), row.code == kValid);
        EXPECT_EQ(GetLastValidationCode(), row.code);
        EXPECT_EQ(failing ? std::string(failing->GetKeyName()) : std::string(), row.failingKey);
    }
    DMacroKey step;
    // Gathers just the choices this model offers. The set function is missing from them, which
    // agrees with its refusal in the table above.
    std::string offered;
    for (int i = 0; i < step.m_type.GetEnumCount(); ++i)
        if (step.m_type.IsChoiceAvailable(step.m_type.GetEnumArray()[std::size_t(i)].value))
            offered += step.m_type.GetChoiceText(i).value_or("?") + ";";
    EXPECT_EQ(offered, "I/O;Jump to specified block;");
    EXPECT_FALSE(step.m_ioEventType.IsChoiceAvailable(1));
    EXPECT_TRUE(step.m_ioEventType.IsChoiceAvailable(8));
}

// The names mix capitals and small letters on purpose: finding a macro by name tells them apart,
// while sorting does not.
TEST_F(ProjectItemRules, MacroListOperationsSortingAndLegacySteps)
{
    DProject& project = NewProject(kGraphicModel);
    DMacrosContainer& macros = PartOf<DMacrosContainer>(project, DProject::kMacros);
    DMacroEventContainer macro;
    std::uint32_t number = 0;
    for (const char* name : {"b2", "B1", "a", "A0"}) {
        macro.m_name.SetText(name);
        macro.m_no.SetValue(++number);
        ASSERT_NE(macros.AppendMacroCopy(macro), nullptr);
    }
    EXPECT_EQ(macros.GetMacroNumber("B1"), 2u);
    // A name that is not found gives the largest 32-bit number, which cannot be mistaken for a
    // macro of this list. An unknown number gives an empty name.
    EXPECT_EQ(macros.GetMacroNumber("b1"), 0xFFFFFFFFu);
    EXPECT_EQ(macros.GetMacroName(3), "a");
    EXPECT_EQ(macros.GetMacroName(9), "");
    // Without regard to case the order is a, A0, B1, b2. Compared by character codes, the capitals
    // would come first.
    macros.SortByName();
    std::string order;
    for (std::size_t i = 0; DMacroEventContainer* each = macros.GetMacroAt(i); ++i)
        order += each->m_name.GetText() + " ";
    EXPECT_EQ(order, "a A0 B1 b2 ");
    EXPECT_TRUE(macros.DeleteMacroAt(0));
    EXPECT_FALSE(macros.DeleteMacroAt(3));
    EXPECT_EQ(macros.GetCount(), 3u);

    // Deleting the first macro has moved A0 to the front, which is why the step's display name
    // below reads "Macro: A0".
    DMacroEventContainer& first = *macros.GetMacroAt(0);
    TextFormFile file;
    file.OpenText("\n[KEY]\nKeyName=F2\nIO=RET\n[Key]\nKeyName=3\nIO=M4\n[LED]\n");
    file.NextLine();
    // Each read ends at the next section, so the second pass starts on [Key]. The section name is
    // matched in either spelling, the key number is read with or without the F, and [LED]
    // afterwards answers 0.
    for (int i = 0; i < 2; ++i) {
        DMacroKey step;
        EXPECT_EQ(step.ReadLegacyText(file), 1);
        ASSERT_NE(first.AppendStepCopy(step), nullptr);
    }
    DMacroKey notStep;
    EXPECT_EQ(notStep.ReadLegacyText(file), 0);
    ASSERT_EQ(first.GetCount(), 2u);
    EXPECT_EQ(first.GetStepAt(0)->m_type.GetValue(), 2u);
    EXPECT_EQ(first.GetStepAt(0)->GetNumber(), 2u);
    EXPECT_EQ(first.GetStepAt(1)->m_io.GetText(), "M4");
    EXPECT_EQ(first.GetStepAt(1)->GetTypeDisplayName(), "Macro: A0");
    EXPECT_TRUE(first.DeleteStepAt(0));
    EXPECT_EQ(first.GetStepAt(1), nullptr);
}

// Writing sends one MC record per macro, reading adds one macro per record, and an empty list
// sends nothing yet succeeds.
TEST_F(ProjectItemRules, MacrosGoOneRecordEachAndComeBackByName)
{
    DProject& project = NewProject(kGraphicModel);
    DMacrosContainer& macros = PartOf<DMacrosContainer>(project, DProject::kMacros);
    ScriptedMessage empty;
    EXPECT_TRUE(macros.WriteToTerminal(empty.message));
    EXPECT_TRUE(empty.terminal.Frames().empty());

    DMacroEventContainer macro;
    for (std::uint32_t n : {1u, 2u}) {
        macro.m_no.SetValue(n);
        macro.m_name.SetText(std::string("Mac") + std::to_string(n));
        macros.AppendMacroCopy(macro);
    }
    ScriptedMessage link;
    EXPECT_TRUE(macros.WriteToTerminal(link.message));
    EXPECT_EQ(link.Letters(), (std::vector<std::string>{"MC", "MC"}));
    std::string emptySlots;
    // A record has room for eight keys and lists them all, even for a macro without a step. An
    // unused slot is its number, an empty address and a 0.
    for (int n = 1; n <= 8; ++n)
        emptySlots += std::to_string(n) + "\n\n0\n";
    EXPECT_EQ(FrameData(link.terminal.Frames()[1]), "MC\n2\nMac2\n" + emptySlots);
    EXPECT_EQ(link.message.GetState(), kStateMacro);
    ScriptedMessage refused;
    // Refusals in a row, so that repeated tries of the first record are turned down as well and
    // the write fails.
    refused.terminal.Script({TerminalAnswer::Nak, TerminalAnswer::Nak, TerminalAnswer::Nak, TerminalAnswer::Nak});
    EXPECT_FALSE(macros.WriteToTerminal(refused.message));

    TransferMessage message;
    // Slot 2 is empty in this record, so macro 7 gets one step and not two.
    ASSERT_TRUE(message.ParseFrame(RecordFrame("MC", "MC\n7\nFill\n1\nBL5\n0\n2\n\n0\n")));
    EXPECT_TRUE(macros.ReadFromTerminal(message));
    ASSERT_NE(macros.FindByNumber(7), nullptr);
    EXPECT_EQ(macros.FindByNumber(7)->GetCount(), 1u);
    ASSERT_TRUE(message.ParseFrame(RecordFrame("MC", "MC\n8\n\n1\n\n0\n")));
    EXPECT_TRUE(macros.ReadFromTerminal(message));  // read, but dropped without a name or a step
    EXPECT_EQ(macros.FindByNumber(8), nullptr);
    ASSERT_TRUE(message.ParseFrame(RecordFrame("MC", "\x07")));
    EXPECT_FALSE(macros.ReadFromTerminal(message));  // a failed read fails the upload
    // The two macros made above and macro 7. Neither the dropped record nor the failed one has
    // left anything behind.
    EXPECT_EQ(macros.GetCount(), 3u);
}

// ---- Data loggers

// The TARVIK 30 V4.20 has data loggers while the user setting asks for them.
struct LoggersSwitchedOn
{
    // Has to exist before the project is made, so that the model is set up with its loggers.
    LoggersSwitchedOn() { Set("Yes"); }
    ~LoggersSwitchedOn() { Set("No"); }
    static void Set(const char* value)
    {
        Profile::WriteString("General", "U30HistoricalLogger", value);
        // The switches are remembered once they have been read, so without this call the new
        // setting would not be noticed.
        ForgetRememberedModelSwitches();
    }
};

// The check is not a pure test: it writes the interval back in its full form. Count and interval
// are judged at their limits.
TEST_F(ProjectItemRules, LoggerIntervalIsRewrittenAndCountsAreLimited)
{
    LoggersSwitchedOn loggers;
    NewProject(kLoggerModel);
    ASSERT_NE(DLogger::GetLoggerAdapter(), nullptr);
    DLogger logger;
    EXPECT_EQ(logger.m_sampleCount.GetValue(), 1000u);
    EXPECT_EQ(logger.m_sampleInt.GetText(), "00:00:30");
    EXPECT_EQ(logger.m_name.GetMaxLength(), 8u);
    logger.m_name.SetText("LOG1");  // the trends' name rule, which loggers share, wants a name
    struct IntervalCase
    {
        const char* text;
        const char* rewritten;
        int code;
    };
    // The parts are hours, minutes and seconds. Missing ones become 0, blanks are dropped, and
    // values too large are cut to 99, 59 and 59. An interval of zero is written out in full but
    // refused, and a text with a letter or a fourth part stays as it was typed.
    const IntervalCase intervals[] = {
        {"1:2:3", "01:02:03", kValid},   {"120:70:70", "99:59:59", kValid}, {" 25 : 75 : 80 ", "25:59:59", kValid},
        {"0:0:0", "00:00:00", kErrInvalidTime}, {"0:1:30", "00:01:30", kValid}, {"12", "12:00:00", kValid},
        {"a:1:2", "a:1:2", kErrInvalidTime},  {"1:2:3:4", "1:2:3:4", kErrInvalidTime}, {"", "", kErrInvalidTime},
    };
    for (const IntervalCase& row : intervals) {
        SCOPED_TRACE(row.text);
        logger.m_sampleInt.SetText(row.text);
        DDataField* failing = nullptr;
        EXPECT_EQ(logger.Verify(failing), row.code == kValid);
        EXPECT_EQ(GetLastValidationCode(), row.code);
        EXPECT_EQ(logger.m_sampleInt.GetText(), row.rewritten);
    }
    // The last row left a blank interval, which would hide the verdict on the counts.
    logger.m_sampleInt.SetText("00:00:30");
    struct CountCase
    {
        std::uint32_t count;
        int code;
    };
    // The valid counts run from 1 to 65534. The field's own range test and the check of the whole
    // logger must agree on both ends.
    for (const CountCase& row : {CountCase{0, kErrNotPositive}, CountCase{1, kValid}, CountCase{65534, kValid},
                                 CountCase{65535, kErrTooLarge}}) {
        SCOPED_TRACE(row.count);
        EXPECT_EQ(logger.m_sampleCount.IsInRange(row.count), row.code == kValid);
        logger.m_sampleCount.SetValue(row.count);
        DDataField* failing = nullptr;
        EXPECT_EQ(logger.Verify(failing), row.code == kValid);
        EXPECT_EQ(GetLastValidationCode(), row.code);
    }
    EXPECT_TRUE(logger.m_sampleFullLimit.IsInRange(65534));
    EXPECT_FALSE(logger.m_sampleFullLimit.IsInRange(65535));
    logger.m_sampleCount.SetValue(10);
    // Channels hold measured values and need a word address, so the bit M1 is refused, and the
    // failing field is the channel itself.
    logger.m_channels[3].SetText("M1");
    DDataField* failing = nullptr;
    EXPECT_FALSE(logger.Verify(failing));
    EXPECT_EQ(failing, &logger.m_channels[3]);
    EXPECT_EQ(GetLastValidationCode(), kErrIONotWord);
}

// Each logger fills a frame of its own. ENQ opens the first and BEL closes the last, so the one in
// the middle carries neither.
TEST_F(ProjectItemRules, LoggersGoOnePerFrameBetweenEnqAndBel)
{
    LoggersSwitchedOn switched;
    DProject& project = NewProject(kLoggerModel);
    DLoggerContainer& loggers = PartOf<DLoggerContainer>(project, DProject::kLoggers);
    ScriptedMessage empty;
    EXPECT_TRUE(loggers.WriteToTerminal(empty.message));
    EXPECT_TRUE(empty.terminal.Frames().empty());
    DLogger logger;
    for (const char* name : {"TANKS", "PUMPS", "VALVES"}) {
        logger.m_name.SetText(name);
        ASSERT_NE(loggers.AppendCopy(logger), nullptr);
    }
    // The position is found by the object's address, so it has to be a logger of this list.
    EXPECT_EQ(loggers.FindPosition(loggers.GetAt(2)), 2u);
    ScriptedMessage link;
    EXPECT_TRUE(loggers.WriteToTerminal(link.message));
    EXPECT_EQ(link.message.GetState(), kStateDataLogging);
    const std::vector<Bytes>& frames = link.terminal.Frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(FrameLetters(frames[0]), "LG");
    EXPECT_EQ(FrameData(frames[0]), "\x05" + DefaultLoggerEntry("TANKS"));
    EXPECT_EQ(FrameData(frames[1]), DefaultLoggerEntry("PUMPS"));
    EXPECT_EQ(FrameData(frames[2]), DefaultLoggerEntry("VALVES") + "\x07");

    DLoggerContainer received;
    TransferMessage message;
    ASSERT_TRUE(message.ParseFrame(RecordFrame("LG", "\x05" + DefaultLoggerEntry("TANKS"))));
    EXPECT_TRUE(received.ReadFromTerminal(message));
    // Sequence number 1 continues the list, so the entry starts at the first byte. The first
    // record had number 0 and an ENQ in front of the entry.
    ASSERT_TRUE(message.ParseFrame(RecordFrame("LG", DefaultLoggerEntry("PUMPS") + "\x07", 1)));
    EXPECT_TRUE(received.ReadFromTerminal(message));
    ASSERT_TRUE(message.ParseFrame(RecordFrame("LG", "\x07", 0)));
    EXPECT_FALSE(received.ReadFromTerminal(message));  // a BEL before the ENQ: nothing more
    ASSERT_TRUE(message.ParseFrame(RecordFrame("LG", "\x07", 2)));
    EXPECT_FALSE(received.ReadFromTerminal(message));  // no field: no default logger kept
    ASSERT_EQ(received.GetCount(), 2u);
    EXPECT_EQ(received.GetAt(1)->GetTypeDisplayName(), "Data logger PUMPS");

    // Without the model's logger adapter nothing goes.
    const std::unique_ptr<Terminal> none = CreateTerminal(kGraphicModel);
    // The loggers stay in the list, but the terminal now current has no logger adapter. This is a
    // failure, unlike the empty list above, and still no frame goes out.
    ScopedCurrentTerminal current(none.get());
    ScriptedMessage refused;
    EXPECT_FALSE(loggers.WriteToTerminal(refused.message));
    EXPECT_TRUE(refused.terminal.Frames().empty());
}

// ---- Controller data exchange

TEST_F(ProjectItemRules, DataExchangeAreasFollowTheMode)
{
    // The fields of an exchange depend on its mode: analog areas are words and digital areas are
    // bits, while a trigger is a bit in the analog mode too.
    NewProject(kGraphicModel);
    ASSERT_NE(DDriverDataExchange::GetDDXAdapter(), nullptr);
    DDriverDataExchange fresh;
    EXPECT_EQ(fresh.m_size.GetValue(), 1u);
    EXPECT_FALSE(fresh.m_size.IsInRange(0));
    EXPECT_FALSE(fresh.m_size.IsInRange(256));
    EXPECT_TRUE(fresh.m_size.IsInRange(255));
    struct AreaCase
    {
        bool digital;
        const char* trigger;
        const char* area1;
        const char* area2;
        int code;
        const char* failingKey;
    };
    // The order of the checks can be read from the rows: a missing area is reported first, the
    // trigger next, and the kind of the areas last. With trigger D9 and area M1 both wrong, it is
    // the trigger that is named.
    const AreaCase cases[] = {
        {false, "", "", "", kErrDeviceNeeded, "Area1"},
        {false, "", "D1", "", kErrDeviceNeeded, "Area2"},
        {false, "D9", "M1", "D2", kErrIONotBit, "Trigg1_2"},
        {false, "M9", "D1", "D2", kValid, ""},
        {false, "", "M1", "D2", kErrIONotWord, "Area1"},
        {true, "", "M1", "D2", kErrIONotBit, "Area2"},
        {true, "", "D1", "M2", kErrIONotBit, "Area1"},
        {true, "", "M1", "M2", kValid, ""},
    };
    for (const AreaCase& row : cases) {
        SCOPED_TRACE(std::string(row.area1) + "/" + row.area2);
        DDriverDataExchange exchange;
        exchange.m_digitalChannel.SetValue(row.digital);
        exchange.m_trigg1_2.SetText(row.trigger);
        exchange.m_area1.SetText(row.area1);
        exchange.m_area2.SetText(row.area2);
        DDataField* failing = nullptr;
        EXPECT_EQ(exchange.Verify(failing), row.code == kValid);
        EXPECT_EQ(GetLastValidationCode(), row.code);
        EXPECT_EQ(failing ? std::string(failing->GetKeyName()) : std::string(), row.failingKey);
    }
}

// All exchanges go into one frame, ENQ in front, BEL behind and # between the entries. An empty
// list sends nothing and succeeds.
TEST_F(ProjectItemRules, DataExchangeGoesInOneFrameWithRenumberedChannels)
{
    DProject& project = NewProject(kGraphicModel);
    DDDXContainer& exchanges = PartOf<DDDXContainer>(project, DProject::kDataExchange);
    ScriptedMessage empty;
    EXPECT_TRUE(exchanges.WriteToTerminal(empty.message));
    EXPECT_TRUE(empty.terminal.Frames().empty());
    exchanges.RecalcSize();
    // The size is 664 both for the empty list and for three entries, so it does not follow the
    // count.
    EXPECT_EQ(exchanges.GetSize(), 664u);

    DDriverDataExchange exchange;
    for (const char* area : {"D1", "D2", "D3"}) {
        // Every entry gets the same wrong number, which shows that sending numbers them anew by
        // position.
        exchange.m_channelNumber.SetValue(40);
        exchange.m_area1.SetText(area);
        ASSERT_NE(exchanges.AppendCopy(exchange), nullptr);
    }
    exchanges.RecalcSize();
    EXPECT_EQ(exchanges.GetSize(), 664u);
    ScriptedMessage link;
    EXPECT_TRUE(exchanges.WriteToTerminal(link.message));
    EXPECT_EQ(link.message.GetState(), kStateDataExchange);
    ASSERT_EQ(link.Letters(), (std::vector<std::string>{"DX"}));
    EXPECT_EQ(FrameData(link.terminal.Frames()[0]),
              "\x05" + ExchangeEntry(1, "D1") + "#" + ExchangeEntry(2, "D2") + "#" + ExchangeEntry(3, "D3") + "\x07");
    // The new numbers are written into the entries themselves and not only into the frame.
    EXPECT_EQ(exchanges.GetAt(2)->m_channelNumber.GetValue(), 3u);

    // The compare leaves every entry with its own container.
    DDDXContainer copy;
    copy.CopyFrom(exchanges);
    EXPECT_TRUE(exchanges.IsEquivalent(copy));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(exchanges.GetAt(i)->GetParent(), &exchanges);
        EXPECT_EQ(copy.GetAt(i)->GetParent(), &copy);
    }
    copy.GetAt(1)->m_size.SetValue(9);
    EXPECT_FALSE(exchanges.IsEquivalent(copy));

    DDDXContainer received;
    TransferMessage message;
    // The second entry leaves most fields empty. Reading keeps the numbers from the record, here 4
    // and 5, and does not count them from 1.
    ASSERT_TRUE(message.ParseFrame(RecordFrame("DX", "\x05" + ExchangeEntry(4, "D7") + "#5\nY\n\n\n\n\nD8\n\n\n\x07")));
    EXPECT_TRUE(received.ReadFromTerminal(message));
    ASSERT_EQ(received.GetCount(), 2u);
    EXPECT_EQ(received.GetAt(1)->m_channelNumber.GetValue(), 5u);
    EXPECT_EQ(received.GetAt(1)->m_area1.GetText(), "D8");
    EXPECT_TRUE(received.GetAt(1)->m_digitalChannel.GetValue());
    EXPECT_EQ(received.GetAt(1)->m_size.GetValue(), 1u);  // an empty field keeps the default
}

// ---- Listings

TEST_F(ProjectItemRules, ListingsMatchTheGoldenTextWithPasswordsMasked)
{
    // Prints the items with settings of each kind and compares the text as a whole. The macros are
    // listed twice, in full and compact.
    DProject& project = NewProject(kGraphicModel);
    DTimeChannel channel;
    channel.m_text.SetText("Pump start");
    channel.m_io.SetText("M10");
    channel.m_intervals[0].SetText("Monday,Friday,0800,1700");
    DTimeChContainer& channels = PartOf<DTimeChContainer>(project, DProject::kTimeChannels);
    channels.Append(channel);
    DPassword& password = PartOf<DPassword>(project, DProject::kPasswords);
    password.m_passwords[0].SetText("secret1");
    password.m_passwords[7].SetText("x");
    password.m_passwordRunProg.SetText("runrun");
    password.m_ioLogin.SetText("M1");
    password.m_timeoutLimit.SetValue(5);
    DMacroEventContainer macro;
    macro.m_name.SetText("Fill");
    macro.m_no.SetValue(1);
    DMacroKey step;
    step.SetKeyNo(1);
    step.m_io.SetText("M4");
    step.m_ioEventType.SetValue(3);
    macro.AppendStepCopy(step);
    // The step is reused, so the second one still has the address and event of the first and shows
    // how a block jump is listed with them present.
    step.SetKeyNo(2);
    step.m_type.SetValue(kKeyFunctionBlockJump);
    step.m_blockNo.SetValue(77);
    macro.AppendStepCopy(step);
    DMacrosContainer& macros = PartOf<DMacrosContainer>(project, DProject::kMacros);
    macros.AppendMacroCopy(macro);
    DDriverDataExchange exchange;
    exchange.m_area1.SetText("D1");
    exchange.m_area2.SetText("D2");
    exchange.m_interval1_2.SetValue(10);
    DDDXContainer& exchanges = PartOf<DDDXContainer>(project, DProject::kDataExchange);
    exchanges.AppendCopy(exchange);

    const std::string listing = PrintAsText(channels) + PrintAsText(password) + PrintAsText(macros)
                                + PrintAsText(macros, true) + PrintAsText(exchanges);
    // Searched for first, so a password in plain text fails by itself and does not depend on what
    // the stored listing holds.
    EXPECT_EQ(listing.find("secret1"), std::string::npos);
    EXPECT_EQ(listing.find("runrun"), std::string::npos);
    EXPECT_EQ(listing, ReadData("items.listing.txt"));
    // Masking concerns the printed text alone: the password in the project must be unchanged
    // afterwards.
    EXPECT_EQ(password.m_passwords[0].GetText(), "secret1");
}

} // namespace
