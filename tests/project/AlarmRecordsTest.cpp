/*
 * Checks how alarms and alarm groups become transfer records and are read back, and how much
 * memory the adapters count for them. Most tests make a terminal model, set it as the current one
 * and then ask for its adapter, so one filled alarm gives a different record per model. Writing
 * goes into a scripted link whose frames are compared with literal text; reading takes frames that
 * a second message has built or the link has caught. Two group tests send a group together with
 * the alarms of the project's container. The current terminal is shared state and has to be set
 * before an adapter is asked for.
 */
#include "adapters/core/TOAlarm.h"
#include "adapters/core/TOAlarmGroup.h"
#include "model/DTxDynamicKinds.h"
#include "model/DTxStaticText.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DTextLibraryTable.h"
#include "model/ProjectTextIndex.h"
#include "terminals/CurrentTerminal.h"
#include "project/DProject.h"
#include "terminals/AdapterCreators.h"
#include "terminals/TARVIK20_200.h"
#include "terminals/TARVIK30_400.h"
#include "terminals/TARVIK70_400.h"
#include "terminals/ZAV50_230.h"
#include "terminals/ZAV90_110.h"
#include "terminals/ZAVJ200_100.h"
#include "terminals/ZAVJ300_110.h"
#include "terminals/ZAVJ700_100.h"
#include "terminals/ZAVJ700_200.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/FrameData.h"
#include "tests/support/ScriptedMessage.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kTarvik30_400 = 111;

// The current model's alarm adapter as the terminal made it.
TOAlarm& AlarmAdapter()
{
    // The reference cast throws std::bad_cast when the adapter is of another type, so a test on an
    // unsuitable model ends here.
    return dynamic_cast<TOAlarm&>(*DAlarm::GetAlarmAdapter());
}

// Gives a test a project of its own. Tests that need another model put a ScopedCurrentTerminal
// over it; the two that send a group with its alarms install none.
class AlarmRecords : public ShippedDriverProjects
{
protected:
    void SetUp() override
    {
        ShippedDriverProjects::SetUp();
        m_project = &NewProject(kTarvik30_400);
    }

    // Not owned here: it points at the project that NewProject returns by reference, and is null
    // until SetUp has run.
    DProject* m_project = nullptr;
};

// Sets values that differ from a new alarm's, so that they show in the records and sizes. History
// goes to false for that reason, since a new alarm has it on, while printer and signal reset go to
// true. The golden records and the size sums below depend on these values and have to change with
// them.
void FillAlarm(DAlarm& alarm, const char* text)
{
    alarm.m_ioActive.SetText("M10");
    alarm.m_ioAck.SetText("M11");
    alarm.m_ioRemoteAck.SetText("M12");
    alarm.m_toPrinter.SetValue(true);
    alarm.m_ackIOReset.SetValue(true);
    alarm.m_history.SetValue(false);
    alarm.m_blockNo.SetValue(7);
    alarm.m_alarmOnFalling.SetValue(true);
    alarm.m_mailTo.SetText("1");
    alarm.m_repeat.SetValue(true);
    alarm.m_condition.SetValue(4);
    alarm.m_conditionValue.SetText("250");
    alarm.m_text.SetText(text);
    // The text goes in twice, as the m_text field and as a string object at column 0. The two can
    // then be changed apart: one test below adds objects behind the string, another lengthens
    // m_text alone.
    alarm.AddStaticText(std::string_view(text), 0, 0);
}

// The alarm's text objects as "column:type:text" in order.
std::string Objects(const DAlarm& alarm)
{
    std::string list;
    for (const auto& child : alarm.Children()) {
        const auto& object = static_cast<const DTxObject&>(*child);
        list += std::to_string(object.GetCol()) + ":" + std::to_string(object.GetType());
        // Other kinds end after their type, so a number at column 2 reads "2:62" while a string
        // reads "0:70:AB".
        if (const auto* text = dynamic_cast<const DTxStaticString*>(&object))
            list += ":" + text->GetTextField().GetIndexText();
        // The blank follows the last entry too, so expected lists end with one.
        list += " ";
    }
    return list;
}

// Writes the alarm with the current adapter and returns, per frame, the four characters at offsets
// 3 to 6 and then the data. Those four are two sequence digits and the two record letters, as in
// "00AO".
std::vector<std::string> FramesOf(DAlarm& alarm)
{
    ScriptedMessage link;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return one.
    EXPECT_EQ(AlarmAdapter().WriteObject(link.message, alarm), 1);
    std::vector<std::string> frames;
    for (const Bytes& frame : link.terminal.Frames())
        frames.push_back(std::string(frame.begin() + 3, frame.begin() + 7) + FrameData(frame));
    return frames;
}

// A received alarm frame of the sequence number holding data.
void Receive(TransferMessage& message, std::uint32_t sequence, const std::string& data)
{
    // A second message builds the frame, so the test need not spell out the framing around the
    // data. A failing ASSERT leaves only this helper; the calling test goes on.
    TransferMessage sender;
    sender.BeginMessage(kCodeAlarm);
    sender.SetSendSequence(sequence);
    // Passed with its length, so control characters such as \x05 and \x07 go along as ordinary
    // data.
    sender.PutRaw({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
    sender.BuildFrame();
    ASSERT_TRUE(message.ParseFrame(sender.GetSendBytes()));
}

// A model and the data its adapter is to write for the filled object, without sequence digits and
// record letters.
struct LayoutCase
{
    TerminalCreator model;
    std::string record;
};

// Goes both ways from one literal: the alarm must give the record, and the record, read into an
// empty alarm, must give the same frames again. The second comparison covers just the values that
// the layout carries.
TEST_F(AlarmRecords, RecordOfEachLayoutIsGoldenAndReadsBackEqual)
{
    // The layouts differ in what they carry. Block number 7 shows for ZAVJ700_200 and
    // TARVIK70_400, the remote acknowledge M12 for the two TARVIK models, and the condition value
    // 250 for TARVIK70_400 alone.
    const LayoutCase cases[] = {
        {&CreateModel<ZAV50_230>, "M10\nY\nY\nTank full\nM11\nN\nY\n"},
        {&CreateModel<ZAVJ700_100>, "M10\n1\n1\n0\nM11\n4\nTank full\n\x05\x07"},
        {&CreateModel<ZAVJ700_200>, "M10\n1\n1\n0\nM11\n4\nTank full\n7\n\x05\x07"},
        {&CreateModel<TARVIK20_200>, "M10R\n1\n1\n0\nM11R\n0\nTank full\nM12\n"},
        {&CreateModel<TARVIK70_400>, "M10R\n1\n1\n0\nM11R\n0\nTank full\n7\nM12\n1\n1\n250\n4\n\x05\x07"},
    };
    for (const LayoutCase& c : cases) {
        const std::unique_ptr<Terminal> model = c.model();
        // Declared after the model, so its scope ends before the terminal it points to is
        // destroyed.
        ScopedCurrentTerminal current(model.get());
        SCOPED_TRACE(model->GetModelName());
        DAlarm alarm;
        FillAlarm(alarm, "Tank full");
        const std::vector<std::string> frames = FramesOf(alarm);
        // Has to stop the case, as frames[0] is used next.
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0], "00AO" + c.record);

        TransferMessage reply;
        Receive(reply, 0, c.record);
        // The record holds no group name; the message carries it. It must be set before the read,
        // and reaches the alarm only where the adapter supports group names.
        reply.SetCurrentName("TANKS");
        DAlarm read;
        ASSERT_EQ(AlarmAdapter().ReadObject(reply, read), 1);
        EXPECT_EQ(Objects(read), "0:70:Tank full ");
        EXPECT_EQ(FramesOf(read), frames);
        EXPECT_EQ(read.m_groupName.GetText(), AlarmAdapter().SupportsGroupName() ? "TANKS" : "");
    }
}

// Follows five numbers through a record too long for one frame: first the frames themselves, then
// reading them back into one alarm.
TEST_F(AlarmRecords, EmbeddedObjectsFollowOverSeveralFramesAndComeBackInPlace)
{
    const std::unique_ptr<Terminal> model = CreateModel<TARVIK70_400>();
    ScopedCurrentTerminal current(model.get());
    DAlarm alarm;
    FillAlarm(alarm, "Tank");
    // Each number takes five cells, "#----", and a step of six leaves one blank between them: 5 to
    // 9, then 11 to 15.
    for (std::uint32_t column : {5u, 11u, 17u, 23u, 29u}) {
        auto number = std::make_unique<DTxAnaNumeric>();
        number->SetCol(column);
        number->SetFieldText("IO", "D5");
        ASSERT_TRUE(alarm.AddTail(std::move(number)));
    }
    DDataField* failing = nullptr;
    // Replaces the M10 from FillAlarm, which is why the record below starts with D10R.
    alarm.m_ioActive.SetText("D10");
    alarm.m_mailTo.SetText("");
    ASSERT_EQ(AlarmAdapter().ValidateAlarm(alarm, failing), 0);

    const std::vector<std::string> frames = FramesOf(alarm);
    ASSERT_EQ(frames.size(), 2u);
    const std::string numberAt11 = "TA\n0\n11\nD5\n0\n5\n0\n0\n-32768\n32767\n0\n1\n0\n#";
    // The 57 characters end with the line end after the text: 22 up to the text, 34 of text (5 for
    // "Tank " and 29 for the numbers with their blanks) and 1 line end.
    EXPECT_EQ(frames[0].substr(0, 57), "00AOD10R\n1\n1\n0\nM11R\n0\nTank #---- #---- #---- #---- #----\n");
    // \x05 closes the alarm's own values, and the first object follows it directly.
    EXPECT_NE(frames[0].find("\x05TA\n0\n5\n"), std::string::npos);
    EXPECT_NE(frames[0].find(numberAt11), std::string::npos);
    // The later frame repeats neither signal nor text: after its number and letters it goes
    // straight on with an object. \x07 ends the last frame.
    EXPECT_EQ(frames[1].substr(0, 6), "01AOTA");
    EXPECT_EQ(frames[1].back(), '\x07');

    // Read back through the alarm list: the later frame fills the placeholders of the same alarm.
    DAlarmContainer alarms;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        TransferMessage reply;
        // The first four characters are cut off because Receive puts sequence number and letters
        // on again. The frames must come in order, since the first one brings the placeholders
        // that the second fills.
        Receive(reply, std::uint32_t(i), frames[i].substr(4));
        ASSERT_TRUE(alarms.ReadFromTerminal(reply));
    }
    // Two frames, yet one alarm: the second must not start another.
    ASSERT_EQ(alarms.GetCount(), 1u);
    auto& read = static_cast<DAlarm&>(*alarms.Children().front());
    // The blanks between the placeholders come back as strings of their own.
    EXPECT_EQ(Objects(read), "0:70:Tank  5:62 10:70:  11:62 16:70:  17:62 22:70:  23:62 28:70:  29:62 ");
    // The alarm now has more string objects than the one sent, but they spell the same text, so
    // the frames stay equal.
    EXPECT_EQ(FramesOf(read), frames);
}

// Sends two alarms without embedded numbers, one after the other. On ZAVJ200_100 the second frame
// continues with 01, on ZAVJ700_100 it starts at 00 again.
TEST_F(AlarmRecords, AlarmsWithoutObjectsNumberTheirFramesOn)
{
    const struct
    {
        TerminalCreator model;
        const char* second;
    } cases[] = {{&CreateModel<ZAVJ200_100>, "01"}, {&CreateModel<ZAVJ700_100>, "00"}};
    for (const auto& c : cases) {
        const std::unique_ptr<Terminal> model = c.model();
        ScopedCurrentTerminal current(model.get());
        SCOPED_TRACE(model->GetModelName());
        DAlarm first;
        DAlarm second;
        FillAlarm(first, "One");
        FillAlarm(second, "Two");
        // Both alarms go through this one message; with a message each there would be no numbering
        // to carry on.
        ScriptedMessage link;
        ASSERT_TRUE(first.WriteToTerminal(link.message));
        ASSERT_TRUE(second.WriteToTerminal(link.message));
        ASSERT_EQ(link.terminal.Frames().size(), 2u);
        const Bytes& frame = link.terminal.Frames()[1];
        // Offsets 3 and 4 hold the two sequence digits.
        EXPECT_EQ(std::string(frame.begin() + 3, frame.begin() + 5), c.second);
    }
}

// A record that is too long must give 0, put the message into the error state with a text for the
// user, and send no frame at all, not even a shortened one.
TEST_F(AlarmRecords, RecordThatDoesNotFitFailsTheStep)
{
    const std::unique_ptr<Terminal> model = CreateModel<ZAV50_230>();
    ScopedCurrentTerminal current(model.get());
    DAlarm alarm;
    FillAlarm(alarm, "Tank full");
    // Changes the field alone; the string object still says "Tank full".
    alarm.m_text.SetText(std::string(300, 'x'));
    ScriptedMessage link;
    EXPECT_EQ(AlarmAdapter().WriteObject(link.message, alarm), 0);
    EXPECT_EQ(link.message.GetState(), kStateError);
    EXPECT_FALSE(link.message.GetInfoText().empty());
    EXPECT_TRUE(link.terminal.Frames().empty());
}

// Reads several frames into the same alarm and checks its objects after each, so every step builds
// on the one before.
TEST_F(AlarmRecords, TextRebuildsIntoStringsPlaceholdersAndLibraryReferences)
{
    const std::unique_ptr<Terminal> model = CreateModel<TARVIK70_400>();
    ScopedCurrentTerminal current(model.get());
    ASSERT_TRUE(model->HasAdapterKind(AdapterKind::SetupMultiLanguage));
    // Head and tail hold the six values before and the six after the text, in the order of the
    // TARVIK70_400 record above, here mostly zero or empty. The tail stops at \x05 without \x07,
    // which leaves the record open for objects in later frames.
    const std::string head = "M1\n0\n1\n1\n\n0\n";
    const std::string tail = "\n0\n\n\n0\n\n0\n\x05";

    DAlarm alarm;
    TransferMessage first;
    Receive(first, 0, head + "AB#---CD" + tail);
    ASSERT_EQ(AlarmAdapter().ReadObject(first, alarm), 1);
    // Until its object arrives, the placeholder stands as a string (70) of its own. It takes
    // columns 2 to 5, so "CD" starts at 6.
    EXPECT_EQ(Objects(alarm), "0:70:AB 2:70:#--- 6:70:CD ");
    TransferMessage next;
    // The object names column 9 but lands at 2: the placeholder's place counts, not the column in
    // the record.
    Receive(next, 1, "TA\n0\n9\nD5\n0\n4\n0\n0\n-32768\n32767\n0\n1\n0\n#\x07");
    ASSERT_EQ(AlarmAdapter().ReadObject(next, alarm), 1);
    EXPECT_EQ(Objects(alarm), "0:70:AB 2:62 6:70:CD ");
    // An object of a kind the terminal does not know is counted and passed over.
    TransferMessage unknown;
    Receive(unknown, 2, "ZZ\n1\n#\x07");
    ASSERT_EQ(AlarmAdapter().ReadObject(unknown, alarm), 1);
    EXPECT_EQ(unknown.GetSkippedObjects(), 1u);
    EXPECT_EQ(Objects(alarm), "0:70:AB 2:62 6:70:CD ");

    // A library reference takes the rest of the text, whatever follows it.
    DAlarm library;
    TransferMessage reference;
    Receive(reference, 0, head + "AB@12 x#-" + tail);
    ASSERT_EQ(AlarmAdapter().ReadObject(reference, library), 1);
    EXPECT_EQ(Objects(library), "0:70:AB 2:70:@12 x#- ");
}

// Compares three sizes per model: no alarm at all, a new alarm and a filled one. The two ZAV
// models named without J count a fixed size whatever the alarm holds; the other two add up what is
// set.
TEST_F(AlarmRecords, SizesFollowTheVariant)
{
    const struct
    {
        TerminalCreator model;
        std::uint32_t none;
        std::uint32_t fresh;
        // The sums come to 27 for ZAVJ700_100 and 90 for TARVIK70_400. There the 9 is the length
        // of "Tank full"; block number, remote acknowledge and mail add nothing when filled, as
        // the 38 of a new alarm already includes them.
        std::uint32_t filled;
    } cases[] = {
        {&CreateModel<ZAV50_230>, 33, 33, 33},
        {&CreateModel<ZAV90_110>, 39, 39, 39},
        // 1, text + 2, overhead 5; filled: signal 3 + 1, acknowledge 3, three switches.
        {&CreateModel<ZAVJ700_100>, 6, 8, 8 + 9 + 4 + 3 + 3},
        // Block number 2, edge 1, remote acknowledge 18, mail 8, repeat 1; filled: signals 18 + 1
        // and 18, the three switches, condition value 2 and condition 1.
        {&CreateModel<TARVIK70_400>, 6, 38, 38 + 9 + 19 + 18 + 3 + 3},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Terminal> model = c.model();
        ScopedCurrentTerminal current(model.get());
        SCOPED_TRACE(model->GetModelName());
        TOAlarm& adapter = AlarmAdapter();
        DAlarm fresh;
        DAlarm filled;
        FillAlarm(filled, "Tank full");
        EXPECT_EQ(adapter.MemorySize(nullptr), c.none);
        EXPECT_EQ(adapter.GetMemorySize(fresh), c.fresh);
        EXPECT_EQ(adapter.GetMemorySize(filled), c.filled);
    }
}

// Takes the filled size apart. The changes that cost something come to 43 (three switches 3,
// signal 19, acknowledge signal 18, condition 1, its value 2), and with 9 characters of text that
// is the 52 between 38 and 90. A value set to what a new alarm has costs nothing.
TEST_F(AlarmRecords, EachValueSetOtherwiseThanANewAlarmsCountsOnItsOwn)
{
    const std::unique_ptr<Terminal> model = CreateModel<TARVIK70_400>();
    ScopedCurrentTerminal current(model.get());
    TOAlarm& adapter = AlarmAdapter();
    DAlarm fresh;
    const std::uint32_t base = adapter.GetMemorySize(fresh);
    const struct
    {
        const char* name;
        void (*change)(DAlarm&);
        std::uint32_t added;
    } cases[] = {
        {"printer on", [](DAlarm& a) { a.m_toPrinter.SetValue(true); }, 1},
        {"acknowledge off", [](DAlarm& a) { a.m_acknowledge.SetValue(false); }, 1},
        {"history off", [](DAlarm& a) { a.m_history.SetValue(false); }, 1},
        {"acknowledge signal reset on", [](DAlarm& a) { a.m_ackIOReset.SetValue(true); }, 1},
        {"printer off as new", [](DAlarm& a) { a.m_toPrinter.SetValue(false); }, 0},
        {"acknowledge on as new", [](DAlarm& a) { a.m_acknowledge.SetValue(true); }, 0},
        {"signal", [](DAlarm& a) { a.m_ioActive.SetText("M10"); }, 19},
        {"acknowledge signal", [](DAlarm& a) { a.m_ioAck.SetText("M11"); }, 18},
        {"condition", [](DAlarm& a) { a.m_condition.SetValue(2); }, 1},
        {"condition value", [](DAlarm& a) { a.m_conditionValue.SetText("17"); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new alarm per case, so the changes do not add up.
        DAlarm alarm;
        c.change(alarm);
        EXPECT_EQ(adapter.GetMemorySize(alarm), base + c.added);
    }
}

// ---- Alarm groups

void FillGroup(DAlarmGroup& group)
{
    group.m_ioActive.SetText("M1");
    group.m_ioUnAck.SetText("M2");
    group.m_ioGrpAck.SetText("M3");
    // The one colour moved away from a new group's value, so the size test counts a single colour.
    group.m_colors[1].SetValue(12);  // active foreground
    group.m_groupName.SetText("TANKS");
}

// The frame caught on the link is itself parsed for the way back, and the group read from it must
// write the same frame again.
TEST_F(AlarmRecords, GroupRecordIsGoldenAndReadsBackEqual)
{
    const LayoutCase cases[] = {
        {&CreateModel<ZAVJ700_100>, "M1\nM2\nM3\n12\n4\n14\n4\n14\n7\n0\n7\nTANKS\n"},
        {&CreateModel<ZAVJ300_110>, "M1\nM2\nM3\nTANKS\n"},  // no colours
    };
    for (const LayoutCase& c : cases) {
        const std::unique_ptr<Terminal> model = c.model();
        ScopedCurrentTerminal current(model.get());
        SCOPED_TRACE(model->GetModelName());
        auto& adapter = dynamic_cast<TOAlarmGroup&>(*DAlarmGroup::GetGroupAdapter());
        DAlarmGroup group;
        FillGroup(group);
        ScriptedMessage link;
        ASSERT_EQ(adapter.WriteObject(link.message, group), 1);
        // Exactly one frame, and a group's; the next lines use it by index.
        ASSERT_EQ(link.Letters(), (std::vector<std::string>{"AG"}));
        EXPECT_EQ(FrameData(link.terminal.Frames()[0]), c.record);

        TransferMessage reply;
        ASSERT_TRUE(reply.ParseFrame(link.terminal.Frames()[0]));
        DAlarmGroup read;
        ASSERT_EQ(adapter.ReadObject(reply, read), 1);
        ScriptedMessage again;
        ASSERT_EQ(adapter.WriteObject(again.message, read), 1);
        EXPECT_EQ(again.terminal.Frames(), link.terminal.Frames());
    }
}

// A group sends its own record first and then the project's alarms of its name. Of the four alarms
// two follow: "PUMPS" is another group, and "tanks" differs in case.
TEST_F(AlarmRecords, GroupIsFollowedByItsOwnAlarms)
{
    DAlarmContainer& alarms = *m_project->Get<DAlarmContainer>(DProject::kAlarms);
    for (const char* name : {"TANKS", "PUMPS", "tanks", "TANKS"}) {
        auto alarm = std::make_unique<DAlarm>();
        // The group name also serves as the alarm text, so a sent frame shows which alarm it came
        // from.
        FillAlarm(*alarm, name);
        alarm->m_groupName.SetText(name);
        ASSERT_TRUE(alarms.AddTail(std::move(alarm)));
    }
    DAlarmGroup group;
    FillGroup(group);
    ScriptedMessage link;
    ASSERT_TRUE(group.WriteToTerminal(link.message));
    ASSERT_EQ(link.Letters(), (std::vector<std::string>{"AG", "AO", "AO"}));
    // Starts at 1 because frame 0 is the group itself.
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_NE(FrameData(link.terminal.Frames()[i]).find("\nTANKS\n"), std::string::npos);
}

// Alarms follow their group by the current language's text, whichever library entries hold it:
// an alarm whose group text is the group's under another entry is sent with it, and one whose text
// reads otherwise in the current language is not.
TEST_F(AlarmRecords, AlarmsFollowTheGroupWhoseNameTheyReadInTheCurrentLanguage)
{
    DProject& project = *m_project;
    ASSERT_EQ(project.AddTextTable(nullptr, "Deutsch"), 0);
    ASSERT_EQ(project.AddTextTable(nullptr, "Russisch"), 1);
    project.FindTextTable(1)->SetUniCode(true);
    const std::u16string tanks = u"\u0411\u0410\u041a\u0418", pumps = u"\u041d\u0410\u0421\u041e\u0421\u042b";
    struct Entry
    {
        const char* german;
        std::u16string russian;
    };
    std::vector<std::string> references;
    // The first two entries read alike in both languages, the third only in German. All three
    // alarms therefore go out under language 0 and two under language 1.
    for (const Entry& entry : {Entry{"TANKS", tanks}, Entry{"TANKS", tanks}, Entry{"TANKS", pumps}}) {
        const std::uint32_t number = project.AddTextToAllTables(entry.german, false);
        ASSERT_NE(number, 0u);
        ASSERT_TRUE(ProjectTextIndex::StoreWideText(*project.FindTextTable(1), number, entry.russian));
        references.push_back("@" + std::to_string(number));
    }
    // Equal texts must have different numbers here, or the test could not tell a comparison by
    // text from one by number.
    ASSERT_NE(references[0], references[1]);
    DAlarmContainer& alarms = *project.Get<DAlarmContainer>(DProject::kAlarms);
    for (const std::string& reference : references) {
        auto alarm = std::make_unique<DAlarm>();
        FillAlarm(*alarm, "A");
        alarm->m_groupName.AssignIndexText(reference);
        ASSERT_TRUE(alarms.AddTail(std::move(alarm)));
    }
    DAlarmGroup group;
    FillGroup(group);
    // Comes after FillGroup, which sets the plain text "TANKS"; the reference has to replace it.
    group.m_groupName.AssignIndexText(references[0]);
    const struct
    {
        int language;
        std::vector<std::string> letters;
    } cases[] = {{0, {"AG", "AO", "AO", "AO"}}, {1, {"AG", "AO", "AO"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Group and alarms stay as they are between the cases; the language alone decides what
        // follows.
        project.SelectTextTable(c.language, false);
        ScriptedMessage link;
        ASSERT_TRUE(group.WriteToTerminal(link.message));
        EXPECT_EQ(link.Letters(), c.letters);
    }
}

// A new group costs as much as none, since only changes from its defaults count. For ZAVJ700_100
// the filled group comes to 84: 60, 10 for the name, 12 for three signals and 2 for the colour.
// TARVIK30_400 stays at 76 throughout.
TEST_F(AlarmRecords, GroupSizesFollowTheVariant)
{
    const struct
    {
        TerminalCreator model;
        std::uint32_t none;
        std::uint32_t renamed;
        std::uint32_t filled;
    } cases[] = {
        // Headers 55 and overhead 5; a new name 10; each signal 3 + 1; a colour 2.
        {&CreateModel<ZAVJ700_100>, 60, 70, 70 + 12 + 2},
        {&CreateModel<TARVIK30_400>, 76, 76, 76},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Terminal> model = c.model();
        ScopedCurrentTerminal current(model.get());
        SCOPED_TRACE(model->GetModelName());
        auto& adapter = dynamic_cast<TOAlarmGroup&>(*DAlarmGroup::GetGroupAdapter());
        DAlarmGroup fresh;
        DAlarmGroup renamed;
        renamed.m_groupName.SetText("TANKS");
        DAlarmGroup filled;
        FillGroup(filled);
        EXPECT_EQ(adapter.MemorySize(nullptr), c.none);
        EXPECT_EQ(adapter.GetMemorySize(fresh), c.none);
        EXPECT_EQ(adapter.GetMemorySize(renamed), c.renamed);
        EXPECT_EQ(adapter.GetMemorySize(filled), c.filled);
    }
}

} // namespace
