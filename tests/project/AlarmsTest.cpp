/*
 * Exercises the alarm and alarm-group model through its fixture, checking field availability,
 * validation, text input, printing, list edits, terminal transfer, model change and project
 * archives. What an alarm offers or accepts depends on the terminal model current at the time, so
 * a test first makes a project or model current and then builds its alarms. Many tests walk a
 * table of cases and name the running case with SCOPED_TRACE. Alarms refer to their group by name,
 * which is why the later tests change the group list and the alarm list of one project together
 * and then compare both.
 */
#include "adapters/core/TOAlarm.h"
#include "adapters/core/TOAlarmGroup.h"
#include "core/Archive.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TestList.h"
#include "core/TextFormFile.h"
#include "core/TextPrintDevice.h"
#include "core/Validation.h"
#include "drivers/DriverSelection.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DAlarmImportProject.h"
#include "model/DSetupNetServices.h"
#include "model/DTxStaticText.h"
#include "model/IONamingDrvInt.h"
#include "model/ProjectAccessors.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/AdapterCreators.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TARVIK30_400.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/TerminalTypes.h"
#include "terminals/ZAV50_230.h"
#include "terminals/ZAV90_100.h"
#include "terminals/ZAVJ200_100.h"
#include "terminals/ZAVJ200_400.h"
#include "terminals/ZAVJ300_110.h"
#include "terminals/ZAVJ50_100.h"
#include "terminals/ZAVJ700_100.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/SimulatedTerminal.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TestFiles.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kRootModel = 5;        // ZAV50_230: the first alarm family
constexpr std::uint32_t kSeries90 = 7;         // ZAV90_100
constexpr std::uint32_t kJ700 = 27;            // ZAVJ700_100: groups, colours
constexpr std::uint32_t kJ300_110 = 17;        // ZAVJ300_110: block jumps, monochrome
constexpr std::uint32_t kJ200 = 14;            // ZAVJ200_100: 20 text columns, no groups
constexpr std::uint32_t kJ200_400 = 15;        // ZAVJ200_400
constexpr std::uint32_t kNoAlarms = 9;         // ZAVJ50_100
// UseModel relies on the numbering here: ids from this one upward are built as projects, while the
// lower alarm models above go through its table. A new constant has to fall on the right side of
// 102 or be added to that table.
constexpr std::uint32_t kVersion300 = 102;     // TARVIK30_300: e-mail
constexpr std::uint32_t kVersion400 = 111;     // TARVIK30_400: conditions, analog signals

// Prints one item into a string. The selection changes only in its compact flag, and the two
// numbers given to PrintDocument are the same for both forms, so the golden listings depend on
// them.
std::string PrintAsText(Printable& item, bool compact)
{
    PrintSelection selection;
    selection.compact = compact ? 1 : 0;
    TextPrintDevice device;
    PrintDocument(device, item, selection, 320, 240);
    return device.GetText();
}

class Alarms : public ShippedDriverProjects
{
protected:
    // The reference points into the project's own container, and the result of Get is dereferenced
    // unchecked, so the project must hold an alarm list.
    static DAlarmContainer& AlarmList(DProject& project) { return *project.Get<DAlarmContainer>(DProject::kAlarms); }
    static DAlarmGroupContainer& Groups(DProject& project)
    {
        return *project.Get<DAlarmGroupContainer>(DProject::kAlarmGroups);
    }
    // Fills only the signal and the text field and adds no text objects to the alarm; tests that
    // need objects call AddStaticText themselves. Call it after the model is current, since the
    // allowed text length differs from model to model.
    static std::unique_ptr<DAlarm> MakeAlarm(const char* io, const char* text)
    {
        auto alarm = std::make_unique<DAlarm>();
        alarm->m_ioActive.SetText(io);
        alarm->m_text.SetText(text);
        return alarm;
    }

    // Makes a model current: a project of it where the factory builds it; the first families serve
    // only as bases of later models, so one of them is made current over a TARVIK 30 V4.00 project.
    void UseModel(std::uint32_t id)
    {
        // The scope from an earlier call ends before the new project is made. This also ensures
        // that no scope still holds the old terminal's pointer when m_model is replaced further
        // down.
        m_current.reset();
        // Id 102 gets a project of its own model, while id 7 gets a project of model 111 over
        // which its terminal is then made current.
        NewProject(id >= kVersion300 ? id : kVersion400);
        const std::pair<std::uint32_t, std::unique_ptr<Terminal> (*)()> rootLine[] = {
            {kRootModel, &CreateModel<ZAV50_230>},   {kSeries90, &CreateModel<ZAV90_100>},
            {kJ700, &CreateModel<ZAVJ700_100>},      {kJ300_110, &CreateModel<ZAVJ300_110>},
            {kJ200, &CreateModel<ZAVJ200_100>},      {kJ200_400, &CreateModel<ZAVJ200_400>},
            {kNoAlarms, &CreateModel<ZAVJ50_100>}};
        // For ids 102 and 111 no entry matches, so m_current stays empty and the model of the new
        // project remains the current one.
        for (const auto& [model, create] : rootLine)
            if (model == id) {
                // The terminal is stored before the scope is opened because the scope receives
                // only a raw pointer and m_model is the owner.
                m_model = create();
                m_current = std::make_unique<ScopedCurrentTerminal>(m_model.get());
            }
    }

    // Keep this declared before m_current: members are destroyed in reverse order, so the scope
    // ends while the terminal it points to still exists.
    std::unique_ptr<Terminal> m_model;
    std::unique_ptr<ScopedCurrentTerminal> m_current;
};

// One row per model with what its alarm adapter must offer. An empty variant together with a
// maxText of 0 stands for a model without an alarm adapter.
struct FamilyCase
{
    std::uint32_t model;
    const char* variant;
    std::size_t maxText;
    // IORemoteAck, GroupName, BlockNo, AlarmOnFalling, MailTo, Repeat, Condition, ConditionValue
    const char* offered;
};

// Checks that the current model alone decides the adapter variant, the text limit and the optional
// fields of a freshly made alarm.
TEST_F(Alarms, EachFamilyOffersItsFieldsAndTextLength)
{
    const FamilyCase cases[] = {
        {kRootModel, "TOAlarm", 18, "00000000"},        {kSeries90, "TOAlarm_90", 27, "00000000"},
        {kJ700, "TOAlarm_J700", 38, "01000000"},         {kJ300_110, "TOAlarm_J700_200", 38, "01100000"},
        {kJ200, "TOAlarm_J200", 18, "00000000"},         {kJ200_400, "TOAlarm_J200_400", 18, "10010000"},
        {kVersion300, "TOAlarm_J700_500", 38, "11111000"}, {kVersion400, "TOAlarm_J700_600", 38, "11111111"},
        {kNoAlarms, "", 0, "00000000"},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.model);
        UseModel(c.model);
        // The variant name may be null for a model without alarms; the next line turns that into
        // an empty string so that it can be compared with the table.
        const char* variant = GetCurrentTerminal()->GetAdapterVariantName(AdapterKind::Alarm);
        EXPECT_EQ(std::string(variant ? variant : ""), c.variant);
        DAlarm alarm;
        EXPECT_EQ(alarm.GetMaxTextLength(), c.maxText);
        EXPECT_EQ(alarm.m_text.GetMaxLength(), c.maxText);
        // The order here must match the eight digits of FamilyCase::offered, as the loop below
        // builds its string by position. For kJ200_400 the first and fourth fields are available,
        // which gives "10010000".
        DDataField* const optional[] = {&alarm.m_ioRemoteAck,    &alarm.m_groupName, &alarm.m_blockNo,
                                        &alarm.m_alarmOnFalling, &alarm.m_mailTo,    &alarm.m_repeat,
                                        &alarm.m_condition,      &alarm.m_conditionValue};
        std::string offered;
        for (DDataField* field : optional)
            offered += field->IsAvailable() ? '1' : '0';
        EXPECT_EQ(offered, c.offered);
        // Signal and text need an adapter, so both are unavailable for kNoAlarms, whereas the tag
        // id is expected for that model too.
        const bool adapter = c.maxText > 0;
        EXPECT_EQ(alarm.m_ioActive.IsAvailable(), adapter);
        EXPECT_EQ(alarm.m_text.IsAvailable(), adapter);
        EXPECT_TRUE(alarm.m_tagID.IsAvailable());
        // Numeric text objects come with the families that offer group names: offered[1] is the
        // GroupName digit, so kJ700 with "01000000" accepts them and kJ200_400 with "10010000"
        // does not. Static strings are accepted throughout the table.
        EXPECT_EQ(alarm.AcceptsChildType(kTypeTxAnaNumeric), c.offered[1] == '1');
        EXPECT_TRUE(alarm.AcceptsChildType(kTypeTxStaticString));
    }

    // The families without a model here: the longest texts of the J900 variants.
    const std::unique_ptr<Terminal> model = CreateModel<TARVIK30_400>();
    for (const char* variant : {"TOAlarm_J900", "TOAlarm_J900_400", "TOAlarm_J900_600"}) {
        // These adapters are made straight from their variant names, bypassing the current
        // terminal; the model passed in only serves as the terminal they are created for.
        const std::unique_ptr<ObjectAdapter> adapter = AdapterCreators().Find(variant)(*model);
        EXPECT_EQ(static_cast<TOAlarm&>(*adapter).GetMaxTextLength(), 78u) << variant;
    }
}

// One alarm and the outcome of its check. A condition of 0 means that none is chosen, and an empty
// value, group or signal leaves that field blank.
struct AlarmCheckCase
{
    const char* name;
    std::uint32_t model;
    const char* io;
    const char* text;
    std::uint32_t condition;
    const char* value;
    const char* group;
    int code;
    const char* failingKey;  // empty when the alarm passes
};

// The table fixes both the limits and the order of the checks. The "word signal first" row has two
// faults, a word signal and an empty text, and must report IOActive. The 38-letter text is the
// alphabet plus A to L, 26 + 12, and one more letter fails. Only model 111 accepts a word signal,
// and there it needs a condition and a value, while a bit signal must have neither. Group names
// are compared exactly, so "Default" is unknown although the new project holds "DEFAULT".
TEST_F(Alarms, AlarmCheckNamesTheFirstFailingField)
{
    const AlarmCheckCase cases[] = {
        {"sound", kRootModel, "", "Pump stopped", 0, "", "", kValid, ""},
        {"text of 19", kRootModel, "", "ABCDEFGHIJKLMNOPQRS", 0, "", "", kErrStringTooLong, "Text"},
        {"empty text", kRootModel, "", "", 0, "", "", kErrMustNotBeBlank, "Text"},
        {"tab in text", kRootModel, "", "A\tB", 0, "", "", kErrInvalidCharacter, "Text"},
        {"word signal first", kJ700, "D1", "", 0, "", "", kErrIONotBit, "IOActive"},
        {"unknown address", kJ700, "Q77", "Pump", 0, "", "", kErrInvalidIO, "IOActive"},
        {"text of 38", kJ700, "M1", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKL", 0, "", "", kValid, ""},
        {"text of 39", kJ700, "M1", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLM", 0, "", "", kErrStringTooLong, "Text"},
        {"word on J700_500", kVersion300, "D1", "Level", 0, "", "", kErrIONotBit, "IOActive"},
        {"word without condition", kVersion400, "D1", "Level", 0, "", "", kErrMustNotBeBlank, "Condition"},
        {"word without value", kVersion400, "D1", "Level", 1, "", "", kErrMustNotBeBlank, "ConditionValue"},
        {"word compared", kVersion400, "D1", "Level", 4, "100", "", kValid, ""},
        {"bit with condition", kVersion400, "M1", "Level", 1, "", "", kErrNotValid, "Condition"},
        {"bit with value", kVersion400, "M1", "Level", 0, "5", "", kErrNotValid, "ConditionValue"},
        {"unknown group", kVersion400, "M1", "Level", 0, "", "NOPE", kErrUndefinedAlarmGroup, "GroupName"},
        {"group differs in case", kVersion400, "M1", "Level", 0, "", "Default", kErrUndefinedAlarmGroup, "GroupName"},
        {"known group", kVersion400, "M1", "Level", 0, "", "DEFAULT", kValid, ""},
    };
    for (const AlarmCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The model has to be current before the alarm is made, so this line cannot move below
        // MakeAlarm.
        UseModel(c.model);
        const std::unique_ptr<DAlarm> alarmMade = MakeAlarm(c.io, c.text);
        DAlarm& alarm = *alarmMade;
        alarm.m_condition.SetValue(c.condition);
        alarm.m_conditionValue.SetText(c.value);
        alarm.m_groupName.SetText(c.group);
        ClearPendingMessage();
        // Starts as null because a passing check must leave it so; the last comparison turns null
        // into the empty key of the table.
        DDataField* failing = nullptr;
        EXPECT_EQ(alarm.Verify(failing), c.code == kValid);
        EXPECT_EQ(GetLastValidationCode(), c.code);
        EXPECT_EQ(failing ? std::string(failing->GetKeyName()) : std::string(), c.failingKey);
    }
}

// An alarm lists its recipients by address number. Numbers 1 and 3 are filled here, so "1,3"
// passes, "2" fails because that address is blank, and "1,1" fails because it repeats a number. An
// empty list is valid, as mail is optional.
TEST_F(Alarms, MailRecipientsMustBeInUseOnceEach)
{
    NewProject(kVersion400);
    auto* client =
        dynamic_cast<DSetupNetServiceSMTPClient*>(GetSetupNetServices()->FindService(kTypeNetServiceSMTPClnt));
    ASSERT_NE(client, nullptr);
    client->GetAddress(1)->SetText("boss@plant");
    client->GetAddress(3)->SetText("night@plant");
    const struct
    {
        const char* list;
        int code;
    } cases[] = {{"", kValid}, {"1,3", kValid}, {"3", kValid}, {"1,1", kErrUndefinedEmail}, {"2", kErrUndefinedEmail}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const std::unique_ptr<DAlarm> alarmMade = MakeAlarm("M1", "Pump");
        DAlarm& alarm = *alarmMade;
        alarm.m_mailTo.SetText(c.list);
        DDataField* failing = nullptr;
        alarm.Verify(failing);
        EXPECT_EQ(GetLastValidationCode(), c.code);
        // Compares the pointer itself, so the check must hand back this alarm's own m_mailTo, and
        // null when the list is accepted.
        EXPECT_EQ(failing, c.code == kValid ? nullptr : &alarm.m_mailTo);
    }
    // A list that passed before must fail once one of its addresses is emptied, which shows that
    // the check looks at the addresses as they are now.
    client->ClearAddress(3);
    const std::unique_ptr<DAlarm> alarmMade = MakeAlarm("M1", "Pump");
        DAlarm& alarm = *alarmMade;
    alarm.m_mailTo.SetText("1,3");
    DDataField* failing = nullptr;
    EXPECT_FALSE(alarm.Verify(failing));
    EXPECT_EQ(GetLastValidationCode(), kErrUndefinedEmail);
}

// A blank signal is no error in the ordinary check, as the "sound" row of the alarm table shows
// for the root model. While the project test is active it is reported, and naming a signal is
// enough to make the same alarm pass.
TEST_F(Alarms, ProjectTestReportsAnAlarmWithoutSignal)
{
    NewProject(kVersion400);
    SetProjectTestActive(true, true);
    const std::unique_ptr<DAlarm> alarmMade = MakeAlarm("", "Pump");
        DAlarm& alarm = *alarmMade;
    // The literal 0 cannot bind to the reference parameter used in the other tests, so this calls
    // a different overload, which hands back no failing field.
    EXPECT_FALSE(alarm.Verify(0));
    EXPECT_EQ(GetLastValidationCode(), kErrObjectWithoutIO);
    alarm.m_ioActive.SetText("M1");
    EXPECT_TRUE(alarm.Verify(0));
}

// The group name goes to capitals as its line is read, wherever it stands among the fields.
TEST_F(Alarms, GroupNamesAreReadInCapitals)
{
    NewProject(kVersion400);
    // Reads one section into the object and returns the resulting name. The first NextLine stands
    // on the section header, Enter goes into the section and the second NextLine loads its first
    // field, which is where ReadText takes over.
    const auto readName = [](DBase& object, DMultiLangString& name, const std::string& section) {
        TextFormFile file;
        file.OpenText(section);
        file.NextLine();
        file.Enter();
        file.NextLine();
        EXPECT_TRUE(object.ReadText(file));
        return name.GetText();
    };
    DAlarm first;
    EXPECT_EQ(readName(first, first.m_groupName, "[Alarm]\nGroupName=Pumps\nIOActive=M3\n"), "PUMPS");
    DAlarm last;
    EXPECT_EQ(readName(last, last.m_groupName, "[Alarm]\nIOActive=M3\nGroupName=tank2\n"), "TANK2");
    DAlarmGroup group;
    EXPECT_EQ(readName(group, group.m_groupName, "[AlarmGroup]\nGroupName=Valves\nIOActive=M4\n"), "VALVES");
}

// Covers the two text forms of an alarm. In both, the Text line has to end up as a static string
// object in the alarm as well, not merely as a field value.
TEST_F(Alarms, TextFormAndLegacySectionsBuildTheTextLine)
{
    NewProject(kVersion400);
    TextFormFile file;
    file.OpenText("[Alarm]\nIOActive=M3\nGroupName=\nText=Oil low\n");
    file.NextLine();
    file.Enter();
    file.NextLine();
    DAlarm alarm;
    // Set before reading so that the blank GroupName line in the section has something it could
    // wrongly erase.
    alarm.m_groupName.SetText("TANKS");
    ASSERT_TRUE(alarm.ReadText(file));
    EXPECT_EQ(alarm.m_groupName.GetText(), "TANKS");  // an empty name keeps the previous one
    ASSERT_EQ(alarm.GetCount(), 1u);
    const auto& text = static_cast<const DTxStaticString&>(*alarm.Children().front());
    EXPECT_EQ(text.GetTextString(), "Oil low");
    EXPECT_EQ(text.GetCol(), 0u);
    // "Oil low" has seven characters and starts in column 0, so the line ends at column 7.
    EXPECT_EQ(alarm.GetEndColumn(), 7u);

    TextFormFile legacy;
    // This text mixes the cases a legacy reader must cope with: a key in small letters, flags
    // written as 1, 0, TRUE and FALSE, an unknown key named Other, and a following section that
    // must not be consumed.
    legacy.OpenText("\n[Key]\nIO=M1\n[ALARM]\nIO=M4\nPrinter=1\nackioreset=TRUE\nText=Fire\nAckIO=M5\nHistory=0\n"
                    "Ack=FALSE\nOther=1\n[Alarm]\n");
    // The leading blank line is skipped, so this stands on [Key], which the alarm reader must
    // refuse without moving on. The two further NextLine calls then pass IO=M1 and reach [ALARM].
    legacy.NextLine();
    DAlarm notAlarm;
    EXPECT_FALSE(notAlarm.ReadLegacyText(legacy));
    legacy.NextLine();
    legacy.NextLine();
    DAlarm old;
    ASSERT_TRUE(old.ReadLegacyText(legacy));
    EXPECT_EQ(old.m_ioActive.GetText(), "M4");
    EXPECT_TRUE(old.m_toPrinter.GetValue());
    EXPECT_TRUE(old.m_ackIOReset.GetValue());
    EXPECT_EQ(old.m_text.GetString(), "Fire");
    EXPECT_EQ(old.GetCount(), 1u);
    EXPECT_EQ(old.GetEndColumn(), 4u);
    EXPECT_EQ(old.m_ioAck.GetText(), "M5");
    EXPECT_FALSE(old.m_history.GetValue());
    EXPECT_FALSE(old.m_acknowledge.GetValue());
    EXPECT_TRUE(legacy.IsSection());  // the next section stays for the next reader
}

// Compares four listings with a stored text, so a change in the print layout, in a printed field
// or in the default group shows up here and needs a matching change of the data file.
TEST_F(Alarms, ListingsMatchTheGoldenText)
{
    DProject& project = NewProject(kVersion400);
    DAlarmContainer& alarms = AlarmList(project);
    const std::unique_ptr<DAlarm> pumpMade = MakeAlarm("M1", "Pump stopped");
        DAlarm& pump = *pumpMade;
    pump.m_toPrinter.SetValue(true);
    pump.m_ioAck.SetText("M2");
    pump.m_ackIOReset.SetValue(true);
    pump.m_groupName.SetText("DEFAULT");
    ASSERT_NE(alarms.AppendCopy(pump), nullptr);
    const std::unique_ptr<DAlarm> levelMade = MakeAlarm("D10", "Level high");
        DAlarm& level = *levelMade;
    // D10 is a word signal, which on this model needs a condition together with a value, as the
    // alarm check table shows.
    level.m_condition.SetValue(4);
    level.m_conditionValue.SetText("900");
    level.m_repeat.SetValue(true);
    ASSERT_NE(alarms.AppendCopy(level), nullptr);

    // The data file holds the parts in this order: alarms compact, alarms in full, groups compact,
    // groups in full. C++ leaves open which of the calls runs first, so none of them may depend on
    // another.
    const std::string listing = PrintAsText(alarms, true) + PrintAsText(alarms, false)
                                + PrintAsText(Groups(project), true) + PrintAsText(Groups(project), false);
    EXPECT_EQ(listing, ReadData("alarms.listing.txt"));
}

// Both lists hold the same three alarms in a different order. On model 111, which has groups, they
// count as equal; on kJ200, which has none, the position matters and they differ.
TEST_F(Alarms, WithGroupsTheListsCompareInAlarmOrder)
{
    for (const std::uint32_t model : {kVersion400, kJ200}) {
        SCOPED_TRACE(model);
        UseModel(model);
        DAlarmContainer one;
        DAlarmContainer other;
        for (const char* io : {"M1", "M2", "M3"})
            one.AppendCopy(*MakeAlarm(io, "Pump"));
        for (const char* io : {"M3", "M1", "M2"})
            other.AppendCopy(*MakeAlarm(io, "Pump"));
        const bool groups = model == kVersion400;
        EXPECT_EQ(one.IsEquivalent(other), groups);
        EXPECT_EQ(one.GetAlarmAt(0)->m_ioActive.GetText(), "M1");  // nothing moved
        // One changed text must make the lists unequal on both models, so the equality seen above
        // cannot come from comparing counts alone.
        other.GetAlarmAt(0)->m_text.SetText("Valve");
        EXPECT_FALSE(one.IsEquivalent(other));
    }
}

// Follows one list through its edits: M1, M2 becomes M1, M3, M2 after the insertion at 1, and the
// insertion at 9, past the end, simply appends M4. Reading, updating or deleting past the end
// changes nothing and reports null or false.
TEST_F(Alarms, ListOperations)
{
    NewProject(kVersion400);
    DAlarmContainer alarms;
    // The alarm made in this call is destroyed at the end of the statement, so the list must keep
    // a copy of its own.
    ASSERT_NE(alarms.AppendCopy(*MakeAlarm("M1", "Pump")), nullptr);
    ASSERT_NE(alarms.AppendCopy(*MakeAlarm("M2", "Fan")), nullptr);
    ASSERT_NE(alarms.InsertCopyAt(1, *MakeAlarm("M3", "Oil")), nullptr);
    ASSERT_NE(alarms.InsertCopyAt(9, *MakeAlarm("M4", "Door")), nullptr);
    // The search returns the list's own alarm, not a copy, and distinguishes capitals from small
    // letters, as the next line shows.
    EXPECT_EQ(alarms.FindByText("Oil"), alarms.GetAlarmAt(1));
    EXPECT_EQ(alarms.FindByText("oil"), nullptr);
    EXPECT_EQ(alarms.GetAlarmAt(3)->m_ioActive.GetText(), "M4");
    EXPECT_EQ(alarms.GetAlarmAt(4), nullptr);
    EXPECT_TRUE(alarms.UpdateAt(0, *MakeAlarm("M9", "Pump")));
    EXPECT_EQ(alarms.GetAlarmAt(0)->m_ioActive.GetText(), "M9");
    EXPECT_FALSE(alarms.UpdateAt(7, *MakeAlarm("M9", "Pump")));
    // Removes M2 and leaves M9, M3, M4. Index 3 was valid before this call and is now past the
    // end, so the next deletion fails.
    EXPECT_TRUE(alarms.DeleteAlarmAt(2));
    EXPECT_FALSE(alarms.DeleteAlarmAt(3));
    EXPECT_EQ(alarms.GetCount(), 3u);
}

// An update copies the fields of the edited alarm but leaves the text objects of the stored one
// alone. The text field then follows the objects that were kept, not the text that was passed in.
TEST_F(Alarms, UpdateTakesTheFieldsAndKeepsTheStoredTextLine)
{
    DProject& project = NewProject(kVersion400);
    DAlarmContainer& alarms = AlarmList(project);
    const std::unique_ptr<DAlarm> stored = MakeAlarm("M1", "Pump");
    stored->AddStaticText("Pump", 0, 0);
    // "Pump" fills columns 0 to 3, so starting at column 5 leaves column 4 free; it becomes the
    // blank in the composed "Pump on".
    stored->AddStaticText("on", 5, 0);
    ASSERT_NE(alarms.AppendCopy(*stored), nullptr);
    DAlarm& target = *alarms.GetAlarmAt(0);
    // Remembers the address of the first text object, so the test can tell an object that was kept
    // from an equal one made anew.
    const DBase* firstObject = target.Children().front().get();

    const std::unique_ptr<DAlarm> edited = MakeAlarm("M9", "Fan");
    edited->AddStaticText("Fan", 0, 0);
    edited->m_toPrinter.SetValue(true);
    edited->m_groupName.SetText("DEFAULT");
    ASSERT_TRUE(alarms.UpdateAt(0, *edited));
    EXPECT_EQ(target.m_ioActive.GetText(), "M9");
    EXPECT_TRUE(target.m_toPrinter.GetValue());
    EXPECT_EQ(target.m_groupName.GetText(), "DEFAULT");
    ASSERT_EQ(target.GetCount(), 2u);
    EXPECT_EQ(target.Children().front().get(), firstObject);
    EXPECT_EQ(target.m_text.GetString(), "Pump on");  // composed from the objects kept
    EXPECT_EQ(edited->GetCount(), 1u);
}

// A frame received from the terminal: a record of the two letters with the sequence number given.
bool ReceiveFrame(TransferMessage& message, unsigned sequence, const char* letters, const std::string& data)
{
    // The head takes ten characters: the start byte, "01", two digits of sequence, two letters and
    // three digits of length. With the closing zero that is 11 of 16. Sequences above 99 or data
    // above 999 bytes would widen the fields and shift everything after them.
    char head[16];
    // The literal is split after \x02 because a hex escape takes in all hex digits that follow;
    // written as one string, the "01" would become part of the escape.
    std::snprintf(head, sizeof head, "\x02" "01%02u%s%03u", sequence, letters, unsigned(data.size()));
    std::vector<std::uint8_t> bytes(head, head + std::strlen(head));
    bytes.insert(bytes.end(), data.begin(), data.end());
    char sum[3];
    // The checksum is taken over head and data, start byte included, and so must be computed
    // before its own two digits and the end byte are appended. An "AO" frame without data is thus
    // 10 + 2 + 1 = 13 bytes long.
    std::snprintf(sum, sizeof sum, "%02X", unsigned(TransferMessage::Checksum(bytes)));
    bytes.insert(bytes.end(), sum, sum + 2);
    bytes.push_back(0x03);
    return message.ParseFrame(bytes);
}

// Sends the group list to a simulated terminal, inspects the bytes of the last frame, and then
// feeds frames of the same layout back into an empty-handed container to see which names it takes
// up.
TEST_F(Alarms, GroupRecordsGoToTheTerminalAndComeBack)
{
    DProject& project = NewProject(kVersion400);
    DAlarmGroupContainer& groups = Groups(project);
    DAlarmGroup tanks;
    tanks.m_groupName.SetText("TANKS");
    ASSERT_NE(groups.AddGroupCopy(tanks), nullptr);

    SteppedClock clock;
    // Declared before the message that owns the link to it, so it is destroyed after that link.
    // The test also reads the recorded frames from it once the transfer is over.
    SimulatedTerminal terminal;
    TransferMessage message;
    message.AttachLink(std::make_unique<ScriptedTerminalLink>(terminal));
    EXPECT_TRUE(groups.WriteToTerminal(message));
    EXPECT_EQ(message.GetState(), kStateAlarmGroup);
    // One frame for the group the new project starts with and one for TANKS.
    ASSERT_EQ(terminal.Frames().size(), 2u);
    const std::vector<std::uint8_t>& last = terminal.Frames()[1];
    // Offsets follow the layout built in ReceiveFrame: the letters stand at 5 and 6, the data
    // begins at 10, and the last three bytes are the two checksum digits and the end byte.
    EXPECT_EQ(std::string(last.begin() + 5, last.begin() + 7), "AG");
    // The eight colour lines are present only when the model has colours. The same string is used
    // for sending and reading back, so both directions are held to one record layout.
    const std::string colors = GetCurrentTerminal()->HasColors() ? "15\n4\n14\n4\n14\n7\n0\n7\n" : "";
    EXPECT_EQ(std::string(last.begin() + 10, last.end() - 3), "\n\n\n" + colors + "TANKS\n");

    // Reading back: a new name joins the list, a known one does not; the alarms read next belong to it.
    DAlarmGroupContainer uploaded;
    for (const char* name : {"DEFAULT", "PUMPS", "pumps"}) {
        TransferMessage upload;
        ASSERT_TRUE(ReceiveFrame(upload, 0, "AG", "\n\n\n" + colors + name + "\n"));
        EXPECT_TRUE(uploaded.ReadFromTerminal(upload));
        EXPECT_EQ(upload.GetState(), kStateAlarmGroup);
        // The current name keeps the spelling received, "pumps" included, even though that record
        // matches the existing PUMPS regardless of case and adds no group.
        EXPECT_EQ(upload.GetCurrentName(), name);
    }
    ASSERT_EQ(uploaded.GetCount(), 2u);
    EXPECT_EQ(uploaded.FindGroup(1)->m_groupName.GetText(), "PUMPS");
}

// A record with sequence number 1 continues an alarm begun by an earlier record. With an empty
// list there is nothing to continue, so reading must fail, set the error state and leave the list
// empty.
TEST_F(Alarms, ContinuationRecordWithoutAlarmFailsTheUpload)
{
    NewProject(kVersion400);
    DAlarmContainer alarms;
    TransferMessage message;
    ASSERT_TRUE(ReceiveFrame(message, 1, "AO", ""));
    // Confirms that the frame was parsed with sequence 1, so that the failure below cannot come
    // from a badly built frame.
    ASSERT_EQ(message.GetReceivedFrame().sequenceNumber, 1u);
    EXPECT_FALSE(alarms.ReadFromTerminal(message));
    EXPECT_EQ(message.GetState(), kStateError);
    EXPECT_EQ(alarms.GetCount(), 0u);
}

// One group and the outcome of its check. The colour goes into the first entry of m_colors, whose
// key name is ActiveBgColor.
struct GroupCheckCase
{
    const char* name;
    const char* groupName;
    std::uint32_t color;
    const char* io;
    int code;
    const char* failingKey;
};

TEST_F(Alarms, GroupCheckJudgesSignalsColoursAndName)
{
    UseModel(kJ700);
    // The row with colour 300 is meaningful only on a model with colours, so the test stops here
    // if the model chosen has none.
    ASSERT_TRUE(GetCurrentTerminal()->HasColors());
    const GroupCheckCase cases[] = {
        {"sound", "PUMPS", 4, "M1", kValid, ""},
        {"name of nine", "ABCDEFGHI", 4, "", kErrStringTooLong, "GroupName"},
        {"empty name", "", 4, "", kErrMustNotBeBlank, "GroupName"},
        {"dot", "A.B", 4, "", kErrInvalidCharacter, "GroupName"},
        {"backslash", "A\\B", 4, "", kErrInvalidCharacter, "GroupName"},
        {"word signal", "PUMPS", 4, "D1", kErrIONotBit, "IOActive"},
        {"colour past the palette", "PUMPS", 300, "", kErrColor, "ActiveBgColor"},
    };
    for (const GroupCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        DAlarmGroup group;
        group.m_groupName.SetText(c.groupName);
        group.m_colors[0].SetValue(c.color);
        group.m_ioActive.SetText(c.io);
        DDataField* failing = nullptr;
        EXPECT_EQ(group.Verify(failing), c.code == kValid);
        EXPECT_EQ(GetLastValidationCode(), c.code);
        EXPECT_EQ(failing ? std::string(failing->GetKeyName()) : std::string(), c.failingKey);
    }

    // A monochrome model neither offers nor sets colours.
    UseModel(kJ300_110);
    DAlarmGroup mono;
    for (const auto& color : mono.m_colors) {
        EXPECT_FALSE(color.IsAvailable());
        EXPECT_EQ(color.GetValue(), DAlarmGroup::kNoColor);
    }
    EXPECT_TRUE(mono.m_ioGrpAck.IsAvailable());
}

// A model of the family shown upright.
class PortraitModel final : public TARVIK30_400
{
public:
    // Nothing but this answer differs from the base model, so a different group count for the same
    // adapter in the next test can only come from the orientation.
    bool IsPortraitModel() const override { return true; }
};

// The limit belongs to the adapter variant and, for some variants, to the orientation as well:
// TOAlarmGroup_J710 appears twice and must give 5 groups on the landscape model and 3 on the
// portrait one.
TEST_F(Alarms, EachGroupFamilyHoldsItsNumberOfGroups)
{
    const std::unique_ptr<Terminal> landscape = CreateModel<TARVIK30_400>();
    const std::unique_ptr<Terminal> portrait = CreateModel<PortraitModel>();
    const struct
    {
        const char* variant;
        bool portrait;
        int groups;
    } cases[] = {{"TOAlarmGroup", false, 16},      {"TOAlarmGroup_J300", false, 4},
                 {"TOAlarmGroup_J910", false, 11}, {"TOAlarmGroup_J710", false, 5},
                 {"TOAlarmGroup_J710", true, 3},   {"TOAlarmGroup_TARVIK41_420", true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variant) + (c.portrait ? " portrait" : ""));
        const std::unique_ptr<ObjectAdapter> adapter =
            AdapterCreators().Find(c.variant)(c.portrait ? *portrait : *landscape);
        EXPECT_EQ(static_cast<TOAlarmGroup&>(*adapter).GetMaxGroups(), c.groups);
    }
}

// Follows one group list: it starts with DEFAULT, gets TANKS in front of it, and then renames
// TANKS to VESSELS. Alarms hold the group's name, so the rename has to be carried over to the
// project's alarm list.
TEST_F(Alarms, GroupNamesAreUniqueAndRenamesReachTheirAlarms)
{
    DProject& project = NewProject(kVersion400);
    DAlarmGroupContainer& groups = Groups(project);
    ASSERT_EQ(groups.GetCount(), 1u);
    EXPECT_EQ(groups.FindGroup(0)->m_groupName.GetText(), "DEFAULT");
    DAlarmGroup group;
    // Differs from the existing DEFAULT only in case and must be refused by both adding and
    // inserting, which return null.
    group.m_groupName.SetText("default");
    EXPECT_EQ(groups.AddGroupCopy(group), nullptr);
    EXPECT_EQ(groups.InsertGroupCopyAt(0, group), nullptr);
    group.m_groupName.SetText("TANKS");
    ASSERT_NE(groups.InsertGroupCopyAt(0, group), nullptr);
    EXPECT_EQ(groups.FindGroup(1)->m_groupName.GetText(), "DEFAULT");

    DAlarmContainer& alarms = AlarmList(project);
    // "TANK" is the beginning of "TANKS" and must keep its name after the rename, which shows that
    // whole names are compared.
    for (const char* name : {"TANKS", "DEFAULT", "TANKS", "TANK"}) {
        const std::unique_ptr<DAlarm> alarmMade = MakeAlarm("M1", "Pump");
        DAlarm& alarm = *alarmMade;
        alarm.m_groupName.SetText(name);
        alarms.AppendCopy(alarm);
    }
    DAlarmGroup renamed;
    // Copying the stored group first means that the new name is the only difference handed to
    // RenameGroup.
    renamed.CopyFrom(*groups.FindGroup(0));
    renamed.m_groupName.SetText("VESSELS");
    ASSERT_EQ(groups.RenameGroup(0, renamed), groups.FindGroup(0));
    EXPECT_EQ(groups.FindGroup(0)->m_groupName.GetText(), "VESSELS");
    std::string names;
    for (std::size_t i = 0; i < alarms.GetCount(); ++i)
        names += alarms.GetAlarmAt(i)->m_groupName.GetText() + " ";
    EXPECT_EQ(names, "VESSELS DEFAULT VESSELS TANK ");
    // Only indexes 0 and 1 exist, so there is no group to rename and null comes back.
    EXPECT_EQ(groups.RenameGroup(5, renamed), nullptr);

    // The result is the index the group had: 1, since TANKS was inserted in front of it. The
    // second call finds no such group and returns -1.
    EXPECT_EQ(groups.RemoveDefaultGroup(), 1);
    EXPECT_EQ(groups.RemoveDefaultGroup(), -1);
}

// PurgeUnsupported(false) only tells whether something would be lost or changed, and
// PurgeUnsupported(true) carries it out. Both return true here, so the counts and names in between
// are what tells the two passes apart.
TEST_F(Alarms, ModelPurgeTrimsGroupsAndGivesAlarmsTheDefaultGroup)
{
    DProject& project = NewProject(kVersion400);  // four groups at most
    DAlarmGroupContainer& groups = Groups(project);
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        DAlarmGroup group;
        group.m_groupName.SetText(name);
        // Adding does not enforce the model's limit of four groups; the list grows to six and only
        // the purge cuts it back.
        ASSERT_NE(groups.AddGroupCopy(group), nullptr);
    }
    ASSERT_EQ(groups.GetCount(), 6u);
    EXPECT_TRUE(groups.PurgeUnsupported(false));  // the query pass names the loss
    EXPECT_EQ(groups.GetCount(), 6u);
    EXPECT_TRUE(groups.PurgeUnsupported(true));
    // The groups are cut from the end: DEFAULT, A, B, C stay and D, E go, which puts C at index 3.
    EXPECT_EQ(groups.GetCount(), 4u);
    EXPECT_EQ(groups.FindGroup(3)->m_groupName.GetText(), "C");

    const std::unique_ptr<DAlarm> alarmMade = MakeAlarm("M1", "Pump");
        DAlarm& alarm = *alarmMade;
    EXPECT_TRUE(alarm.PurgeUnsupported(false));
    EXPECT_EQ(alarm.m_groupName.GetText(), "");
    EXPECT_TRUE(alarm.PurgeUnsupported(true));
    EXPECT_EQ(alarm.m_groupName.GetText(), "DEFAULT");
    // Leaves A, B, C, so an alarm without a group now has to fall back on the first of them.
    groups.RemoveDefaultGroup();
    const std::unique_ptr<DAlarm> otherMade = MakeAlarm("M1", "Pump");
        DAlarm& other = *otherMade;
    EXPECT_TRUE(other.PurgeUnsupported(true));
    EXPECT_EQ(other.m_groupName.GetText(), "A");  // no "DEFAULT": the first group
}

struct JoinedGroupCase
{
    std::vector<const char*> groups;  // the project's groups before the purge
    const char* joined;               // the group the alarms without one join
};

// The alarm list's purge: every alarm without a group joins the same group, and an alarm with a
// group keeps it.
TEST_F(Alarms, ListPurgeGivesEveryAlarmWithoutAGroupTheSameGroup)
{
    // Covers the three ways to find the group to join: none exists and one is made, DEFAULT exists
    // but is not the first, and only other names exist.
    const JoinedGroupCase cases[] = {
        {{}, "DEFAULT"},  // made once for all of them
        {{"A", "DEFAULT"}, "DEFAULT"},
        {{"A", "B"}, "A"},  // no "DEFAULT": the first group
    };
    for (const JoinedGroupCase& c : cases) {
        // The number of groups is part of the label because two rows join DEFAULT; they read
        // "DEFAULT of 0" and "DEFAULT of 2".
        SCOPED_TRACE(c.joined + std::string(" of ") + std::to_string(c.groups.size()));
        DProject& project = NewProject(kVersion400);
        DAlarmGroupContainer& groups = Groups(project);
        // A new project brings its own DEFAULT group, which has to go so that the list holds
        // exactly the groups of the row.
        groups.RemoveDefaultGroup();
        for (const char* name : c.groups) {
            DAlarmGroup group;
            group.m_groupName.SetText(name);
            ASSERT_NE(groups.AddGroupCopy(group), nullptr);
        }
        DAlarmContainer& alarms = AlarmList(project);
        alarms.AppendCopy(*MakeAlarm("M1", "Pump"));
        alarms.AppendCopy(*MakeAlarm("M2", "Fan"));
        const std::unique_ptr<DAlarm> grouped = MakeAlarm("M3", "Valve");
        // Uses the last group of the row, so in the A, B row this alarm sits in B while the others
        // join A; a purge that regrouped all alarms would be noticed.
        grouped->m_groupName.SetText(c.groups.empty() ? "DEFAULT" : c.groups.back());
        alarms.AppendCopy(*grouped);

        EXPECT_TRUE(alarms.PurgeUnsupported(true));
        EXPECT_EQ(alarms.GetAlarmAt(0)->m_groupName.GetText(), c.joined);
        EXPECT_EQ(alarms.GetAlarmAt(1)->m_groupName.GetText(), c.joined);
        EXPECT_EQ(alarms.GetAlarmAt(2)->m_groupName.GetText(), grouped->m_groupName.GetText());
        // A row without groups ends with the one group made for its two ungrouped alarms, hence at
        // least 1. The other rows keep their two groups.
        EXPECT_EQ(groups.GetCount(), std::max<std::size_t>(c.groups.size(), 1));
    }
    // With no alarm lacking a group, no group is made.
    DProject& project = NewProject(kVersion400);
    Groups(project).RemoveDefaultGroup();
    const std::unique_ptr<DAlarm> grouped = MakeAlarm("M1", "Pump");
    // Group A does not exist in this project. The alarm still counts as having a group because its
    // name is not blank, so the purge has no reason to make one.
    grouped->m_groupName.SetText("A");
    AlarmList(project).AppendCopy(*grouped);
    AlarmList(project).PurgeUnsupported(true);
    EXPECT_EQ(Groups(project).GetCount(), 0u);
}

// The program's model change: a model of fewer groups keeps the first ones, and every alarm gets a group.
TEST_F(Alarms, ModelChangeKeepsTheGroupsTheNewModelHolds)
{
    constexpr std::uint32_t kSixteenGroups = 98;  // made as a J700 model of 16 groups
    // Registers a creator for the class name of id 98 for as long as this object lives. It must
    // stand before NewProject, which has to find that class to build the project.
    ScopedCreator<TerminalCreator> model(TerminalModelClasses(), GetTerminalClassName(kSixteenGroups),
                                         &CreateModel<ZAVJ700_100>);
    DProject& project = NewProject(kSixteenGroups);
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        DAlarmGroup group;
        group.m_groupName.SetText(name);
        ASSERT_NE(Groups(project).AddGroupCopy(group), nullptr);
    }
    AlarmList(project).AppendCopy(*MakeAlarm("M1", "Pump"));
    DriverSelection present;
    std::uint32_t modelId = 0;
    // ChangeModel needs the project's present driver selection, so it is read from the project
    // first instead of being assumed.
    ASSERT_TRUE(project.GetModelAndDriverInfo(modelId, present, 1));
    ASSERT_EQ(project.ChangeModel(kVersion400, present, DriverSelection()), DProject::ModelChange::Changed);
    // DEFAULT and A to E make six groups under the old model; the change keeps the first four.
    // DEFAULT is among them, so the ungrouped alarm joins it.
    EXPECT_EQ(Groups(project).GetCount(), 4u);
    EXPECT_EQ(AlarmList(project).GetAlarmAt(0)->m_groupName.GetText(), "DEFAULT");
}

TEST_F(Alarms, ImportProjectsCompareInOrder)
{
    DAlarmImportProject project;
    EXPECT_EQ(project.m_projectName.GetString(), "");
    EXPECT_FALSE(project.m_autoImport.GetValue());
    EXPECT_EQ(project.m_stationNo.GetValue(), -2);
    EXPECT_EQ(project.m_qlnpServer.GetValue(), 0);
    DAlarmImportProjectContainer one;
    DAlarmImportProjectContainer other;
    for (const char* name : {"Boiler", "Press"}) {
        auto made = std::make_unique<DAlarmImportProject>();
        made->m_projectName.SetText(name);
        one.AddTail(std::move(made));
    }
    other.CopyFrom(one);
    EXPECT_FALSE(one.Differs(other));
    // Moves the first entry to the end, so Boiler, Press becomes Press, Boiler. The entries are
    // the same as before and only their order can make the lists differ.
    other.AddTail(other.RemoveHead());
    EXPECT_TRUE(one.Differs(other));
}

// The naming state of a slot that names a tag server: three name lists, its alarm import projects
// and an alarm (or null records in their place).
void WriteTagServerState(Archive& archive, bool withObjects)
{
    // A nonzero first word marks the slot as naming a tag server; a slot without one is a single
    // zero word, as the project test below relies on.
    archive.WriteWord(1);
    // The counts include 0, so a reader must also cope with a name list that has no entries
    // between two that do or may have some.
    for (const std::uint16_t count : {2, 0, 1}) {
        archive.WriteWord(count);
        for (std::uint16_t i = 0; i < count; ++i)
            archive.WriteString("Tag" + std::to_string(i));
    }
    DAlarmImportProjectContainer imports;
    imports.AddTail(std::make_unique<DAlarmImportProject>());
    DAlarm synchronised;
    synchronised.m_text.SetText("From the server");
    synchronised.AddTail(std::make_unique<DTxStaticString>("From the server", 0, 0));
    // With withObjects false a null record takes the place of each object. The reader still meets
    // two object records, so the sequence of the state stays the same.
    archive.WriteObject(withObjects ? &imports : nullptr);
    archive.WriteObject(withObjects ? &synchronised : nullptr);
}

TEST_F(Alarms, ProjectSavedWithATagServerOpensWithoutIt)
{
    DProject& project = NewProject(kVersion400);
    AlarmList(project).AppendCopy(*MakeAlarm("M1", "Pump"));

    // The tag server's part is read through to the end.
    Archive state;
    WriteTagServerState(state, true);
    // A marker behind the state. If Serialize read one byte too few or too many, the next word
    // read would not be 0xBEEF.
    state.WriteWord(0xBEEF);
    Archive stateIn(state.GetBytes());
    IONamingDrvInt naming(project, 1);
    naming.Serialize(stateIn);
    EXPECT_EQ(stateIn.ReadWord(), 0xBEEF);

    Archive out;
    out.WriteObject(&project);
    // Kept as the reference: it is the base into which the tag server state is spliced and also
    // what the reopened project must produce when saved again.
    const std::vector<std::uint8_t> plain = out.GetBytes();

    // The naming states of the three controllers stand between the setup and the text library.
    const std::string name = "DTextLibrary";
    // Builds the bytes that introduce the text library's class: two 0xFF bytes, two zero bytes,
    // the name length 12 as a two-byte number with the low byte first, then the twelve letters.
    // Searching for all 18 bytes avoids a chance match on the name alone.
    std::vector<std::uint8_t> record = {0xFF, 0xFF, 0, 0, std::uint8_t(name.size()), 0};
    record.insert(record.end(), name.begin(), name.end());
    const auto found = std::search(plain.begin(), plain.end(), record.begin(), record.end());
    ASSERT_NE(found, plain.end());
    // Three slots of one zero word each take six bytes right before the text library. The
    // assertion below makes sure of that before anything is cut at this position.
    const auto states = found - 6;
    ASSERT_EQ(std::vector<std::uint8_t>(states, found), std::vector<std::uint8_t>(6, 0));

    // Slot 1 of the file names a tag server (null object records keep the file's object numbering).
    Archive server;
    WriteTagServerState(server, false);
    std::vector<std::uint8_t> withServer(plain.begin(), states);
    withServer.insert(withServer.end(), server.GetBytes().begin(), server.GetBytes().end());
    // Continues two bytes further on, because the state just inserted replaces the zero word of
    // slot 1. The zero words of the other two slots follow unchanged.
    withServer.insert(withServer.end(), states + 2, plain.end());

    Archive in(withServer);
    std::unique_ptr<DBase> loaded = in.ReadObject(&DProject::kRuntimeClass);
    // Only a view of the object: loaded remains the owner and has to live until the project has
    // been saved again.
    auto* opened = dynamic_cast<DProject*>(loaded.get());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Get<DAlarmContainer>(DProject::kAlarms)->GetCount(), 1u);
    // The user is told what was left out.
    EXPECT_TRUE(std::ranges::any_of(m_user.Messages(), [](const MessageRequest& message) {
        return message.text.find("tag server") != std::string::npos;
    }));
    Archive again;
    again.WriteObject(opened);
    // Saving writes a zero word for slot 1 again, so the bytes must equal those of the project
    // that never had a tag server.
    EXPECT_EQ(again.GetBytes(), plain);
}

} // namespace
