/*
 * Checks the handlers that turn alarm banners, TCP/IP command prompts and analog and digital
 * clocks into terminal records and back, across several terminal families. The fixture opens a
 * project with known alarm groups; a test then makes a model current by class name, builds an
 * object under it, writes it, compares the fields with a literal record, and often reads it back
 * and writes it again. The model has to be current before the object is built, because a new
 * object's defaults and its fields' limits depend on it. Group names travel as numbers, so the
 * derived fixture sends whole blocks, whose reader turns the number into a name again.
 */
#include "adapters/core/TOGraphicBlock.h"
#include "adapters/graphics/GrRecord.h"
#include "adapters/graphics/TOGrAlarmBanner.h"
#include "adapters/graphics/TOGrTCPIPCmdPrompt.h"
#include "core/DFuncContainer.h"
#include "core/FontSize.h"
#include "core/Validation.h"
#include "drawing/j700/J700TextFields.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DGrTerminalKinds.h"
#include "model/DGrValueKinds.h"
#include "model/DGraphicBlock.h"
#include "model/DSetup.h"
#include "model/DSetupAlarm.h"
#include "model/DSetupClock.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DTextLibraryTable.h"
#include "model/ProjectAccessors.h"
#include "platform/Clock.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/adapters/AnyModelClass.h"
#include "tests/project/GraphicAdapterTestSupport.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/ScriptedMessage.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Selects the project's own terminal, which the block tests use directly; the other tests put a
// model from Model() over it.
constexpr std::uint32_t kTarvik30_400 = 111;

// A File/New project with the alarm groups TANKS, PUMPS and "A B" after its own, an alarm list of
// 20 lines and a model by class name current over it.
class KindAdapters : public ShippedDriverProjects
{
protected:
    void SetUp() override
    {
        // The base sets up what NewProject and m_main rely on, so it runs first.
        ShippedDriverProjects::SetUp();
        DProject& project = NewProject(kTarvik30_400);
        // The places of these groups matter: the project starts with one group, so TANKS is number
        // 2, PUMPS 3 and "A B" 4, and the literal records below contain that 3.
        auto& groups = *project.Get<DAlarmGroupContainer>(DProject::kAlarmGroups);
        for (const char* name : {"TANKS", "PUMPS", "A B"}) {
            DAlarmGroup group;
            group.m_groupName.SetText(name);
            ASSERT_NE(groups.AddGroupCopy(group), nullptr);
        }
        GetSetupAlarm()->m_listLength.SetValue(20);
    }

    // Makes a fresh model current and returns it. The reference lasts until the next call, which
    // destroys that model, so references from an earlier call must not be used afterwards.
    Terminal& Model(std::string_view name)
    {
        // The old scope points at the old model, so it ends before the next assignment destroys
        // that model. Assigning a new scope over it would not do, as the new one would be built
        // before the old one ended.
        m_scope.reset();
        m_model = MakeAnyModel(name);
        m_scope = std::make_unique<ScopedCurrentTerminal>(m_model.get());
        return *m_model;
    }
    // Asks the model in force at the time of the call, so Model() must have run first and the
    // adapter has to be fetched again after a switch.
    TOGrAlarmBanner& Adapter() { return *dynamic_cast<TOGrAlarmBanner*>(m_model->GetObjectHandler(kTypeGrAlarmBanner)); }
    // Gives the group's place counted from 1, or 0 when no group has exactly this name. PUMPS is
    // found at index 2 and gives 3. It reads the project's container, so it works without a model.
    static int GroupNumberOf(std::string_view name)
    {
        DAlarmGroupContainer* groups = GetAlarmGroupContainer();
        // FindGroup gives null past the last group, which ends the loop.
        for (std::size_t index = 0; DAlarmGroup* group = groups->FindGroup(index); ++index)
            if (group->m_groupName.GetText() == name)
                return int(index) + 1;
        return 0;
    }

    // Members are destroyed in reverse order of declaration, so this one has to stay above
    // m_scope.
    std::unique_ptr<Terminal> m_model;
    std::unique_ptr<ScopedCurrentTerminal> m_scope;  // before the model goes
};

// Every field a record carries set away from the defaults.
void Sample(DGrAlarmBanner& banner, bool jSeries)
{
    banner.SetX(10);
    banner.SetY(20);
    banner.SetNumber("Positions", 12);
    banner.SetNumber("ListLineNo", 3);
    // Same value as the list line, yet the two stay apart in the record: the index travels as a
    // code, 96 or 48, and the line as a plain 3.
    banner.SetNumber("Index", 3);
    banner.SetNumber("ShowSymbol", 1);
    banner.SetNumber("ShowDate", 1);
    banner.SetNumber("Ack", 0);
    // The oldest family's record ends with the font code and has no place for a frame, so the
    // sample keeps 0 there.
    banner.SetNumber("Frame", jSeries ? 2 : 0);
    banner.SetNumber("BgColor", 3);
    banner.SetNumber("SecurityLevel", 4);
    banner.SetNumber("ShowActiveOnly", 1);
    banner.SetNumber("ShowRepeatCount", 1);
    banner.SetNumber("SortDescending", 1);
    // The third group of the project, so J-series records carry 3 for it.
    banner.GetGroupName().SetText("PUMPS");
    banner.GetObjectId().SetValue(9);
}

// One family's expected record, split where the families differ: a common head, the index code,
// common flags, then the tail.
struct GoldenCase
{
    const char* model;
    const char* index;  // the code of index 3
    const char* tail;   // the fields after the font code
    // The size GetMemorySize must count for the sample, which is not the length of the text
    // record.
    std::uint32_t size;
};

TEST_F(KindAdapters, GoldenRecordsOfEachFamilyReadBackEqual)
{
    const std::string head = "10\n20\n12\n3\n";
    const std::string flags = "1\n0\n1\n0\n0\n2\n";  // the five flags and the font code 2
    // The ZAVJ700_100 tail reads frame 2, colour 3, group 3, security level 4 and object number 9.
    // ZAVJ300_100 is monochrome and leaves the colour out, so just one 3 remains. The oldest
    // family has no tail at all, hence no group either.
    const GoldenCase cases[] = {
        {"ZAV90_110", "96\n", "", 13},
        {"ZAVJ700_100", "48\n", "2\n3\n3\n4\n9\n", 36},
        {"ZAVJ300_100", "48\n", "2\n3\n4\n9\n", 34},
        {"ZAVJ900_400", "48\n", "2\n3\n3\n4\n9\n", 36},
        {"TARVIK70_400", "48\n", "2\n3\n3\n4\n116\n38\n0\n9\n1\n1\n", 43},
        {"TARVIK90_400", "48\n", "2\n3\n3\n4\n116\n38\n0\n9\n1\n1\n", 43},
        {"TARVIK30_400", "48\n", "2\n3\n4\n1\n116\n38\n0\n9\n1\n", 44},
        {"TARVIK70_420", "48\n", "2\n3\n3\n4\n116\n38\n0\n9\n1\n1\n1\n", 45},
        {"TARVIK90_420", "48\n", "2\n3\n3\n4\n116\n38\n0\n9\n1\n1\n1\n", 45},
        {"TARVIK30_420", "48\n", "2\n3\n4\n1\n116\n38\n0\n9\n1\n1\n", 46},
    };
    for (const GoldenCase& c : cases) {
        Terminal& model = Model(c.model);
        SCOPED_TRACE(c.model);
        // Built after Model(), since a new banner takes its defaults from the current terminal.
        DGrAlarmBanner banner;
        Sample(banner, Adapter().IsJSeries());
        // Takes the name the model itself gives to font 2, so that the record ends its common part
        // with font code 2 on every family.
        banner.GetFontField().SetSize(model.GetFontName(2));
        EXPECT_EQ(GetRecordTagOfObject(model, banner), "AB");
        TOGrAlarmBanner& adapter = Adapter();
        const Written written = Write(adapter, banner);
        // For ZAVJ700_100 the whole record is 10, 20, 12, 3, then 48, then 1, 0, 1, 0, 0, 2, then
        // 2, 3, 3, 4, 9.
        EXPECT_EQ(written.data, head + c.index + flags + c.tail);
        EXPECT_EQ(adapter.GetMemorySize(banner), c.size);

        DGrAlarmBanner read;
        ReadBack(adapter, written.frame, read);
        // The group comes back as its number; the block reader names it.
        EXPECT_EQ(read.GetUploadedGroupNumber(), adapter.IsJSeries() ? 3u : 0u);
        // The writer derives the group number from the name, so without this line the second
        // record would carry 0 in place of 3.
        read.GetGroupName().SetText(banner.GetGroupName().GetText());
        // Comparing a second record covers whatever the record carries without naming the fields
        // one by one.
        EXPECT_EQ(Write(adapter, read).data, written.data);
        EXPECT_EQ(read.GetRect(), banner.GetRect());
    }
}

// The family's limits of a banner's positions, index and list line, through the fields' own
// checks.
TEST_F(KindAdapters, FieldLimitsByFamily)
{
    struct LimitCase
    {
        const char* model;
        int mostPositions;
        int mostIndex;
    };
    // Both sides of each limit are tried: on ZAVJ700_100, 62 positions pass and 63 are refused,
    // index 8 passes and 9 is refused.
    const LimitCase cases[] = {
        {"ZAV90_110", 40, 3},    {"ZAVJ700_100", 62, 8},  {"TARVIK70_400", 62, 8},  {"TARVIK70_420", 62, 8},
        {"ZAVJ300_100", 48, 8},  {"TARVIK30_420", 48, 8}, {"ZAVJ900_400", 101, 8}, {"TARVIK90_420", 101, 8},
    };
    for (const LimitCase& c : cases) {
        // The limits come from the current terminal, so the model is switched before the banner is
        // built and its fields are asked.
        Model(c.model);
        SCOPED_TRACE(c.model);
        DGrAlarmBanner banner;
        DDataField& positions = *banner.FindField("Positions");
        EXPECT_FALSE(positions.IsValidText("0"));
        // The code belongs to the latest check, so it is read straight after the refusal, before
        // another field is asked.
        EXPECT_EQ(GetLastValidationCode(), kErrTooSmall);
        EXPECT_TRUE(positions.IsValidText(std::to_string(c.mostPositions)));
        EXPECT_FALSE(positions.IsValidText(std::to_string(c.mostPositions + 1)));
        EXPECT_EQ(GetLastValidationCode(), kErrTooLarge);
        DDataField& index = *banner.FindField("Index");
        EXPECT_TRUE(index.IsValidText(std::to_string(c.mostIndex)));
        EXPECT_FALSE(index.IsValidText(std::to_string(c.mostIndex + 1)));
        // The index reports a range error where the positions report too large, so the two codes
        // are not interchangeable.
        EXPECT_EQ(GetLastValidationCode(), kErrOutOfRange);

        // The list line: within the list's 20 lines on the oldest family, any while the list has
        // lines on the J-series.
        DDataField& line = *banner.FindField("ListLineNo");
        const bool j = Adapter().IsJSeries();
        // On the oldest family 1 and 20 pass while 0 and 21 fail; on the J-series all four pass.
        for (const auto& [text, valid] : {std::pair{"0", j}, {"1", true}, {"20", true}, {"21", j}}) {
            EXPECT_EQ(line.IsValidText(text), valid) << text;
            if (!valid) {
                EXPECT_EQ(GetLastValidationCode(), kErrUndefinedAlarmListLine);
            }
        }
    }
    Model("ZAVJ700_100");
    GetSetupAlarm()->m_listLength.SetValue(0);
    DGrAlarmBanner banner;
    EXPECT_FALSE(banner.FindField("ListLineNo")->IsValidText("1"));
    EXPECT_EQ(GetLastValidationCode(), kErrUndefinedAlarmListLine);
}

TEST_F(KindAdapters, IndexCodesOfTheOldestFamilyAndTheJSeries)
{
    Model("ZAV90_110");
    // The oldest family steps by 32, so index 3 becomes 96.
    EXPECT_EQ(Adapter().IndexToCode(3), 96);
    EXPECT_EQ(Adapter().IndexToCode(0), 0);
    // 48 is no multiple of 32 and reads as index 0; it is not rounded down to 1.
    EXPECT_EQ(Adapter().IndexFromCode(48), 0);
    EXPECT_EQ(Adapter().IndexFromCode(64), 2);
    Model("ZAVJ300_100");
    // The J-series steps by 16, so index 8 becomes 128.
    EXPECT_EQ(Adapter().IndexToCode(8), 128);
    // Here a code between two steps is rounded down: 37 holds two full steps of 16, and the
    // remaining 5 are dropped.
    EXPECT_EQ(Adapter().IndexFromCode(37), 2);
}

// The object check: the group must name a group exactly and hold no blank; the record still finds
// a group by its name in any case. The exact "ALL" means every group on the J300 family only.
TEST_F(KindAdapters, GroupNamesCheckAndTravelAsNumbers)
{
    // Pairs the result of the object check with the number the record would carry, since the two
    // follow different rules for the same name.
    struct GroupCase
    {
        const char* name;
        int code;
        int number;  // in the J700 record
    };
    // "pumps" fails the check, which compares case, yet still travels as 3. "A B" names an
    // existing group but is refused for its blank, and still travels as 4. An empty name is valid
    // and means no group.
    const GroupCase cases[] = {
        {"", kValid, 0},
        {"NONE", kErrUndefinedAlarmGroup, 0},
        {"pumps", kErrUndefinedAlarmGroup, GroupNumberOf("PUMPS")},
        {"PUMPS", kValid, GroupNumberOf("PUMPS")},
        {"A B", kErrInvalidCharacter, GroupNumberOf("A B")},
    };
    Model("ZAVJ700_100");
    for (const GroupCase& c : cases) {
        DGrAlarmBanner banner;
        banner.GetGroupName().SetText(c.name);
        // Starts as null, so a match with the GroupName field shows that the check itself reported
        // it.
        DDataField* failing = nullptr;
        EXPECT_EQ(Adapter().ValidateObject(banner, failing), c.code) << c.name;
        if (c.code != kValid) {
            EXPECT_EQ(failing, banner.FindField("GroupName"));
        }
        EXPECT_EQ(Adapter().GetGroupNumber(banner), c.number) << c.name;
    }

    // Makes a real group named ALL, the fifth, so that the number tells the two meanings apart: 5
    // is this group, 0 is every group.
    DAlarmGroup all;
    all.m_groupName.SetText("ALL");
    ASSERT_NE(GetAlarmGroupContainer()->AddGroupCopy(all), nullptr);
    DGrAlarmBanner banner;
    banner.GetGroupName().SetText("ALL");
    EXPECT_EQ(Adapter().GetGroupNumber(banner), GroupNumberOf("ALL"));
    Model("TARVIK30_400");
    EXPECT_EQ(Adapter().GetGroupNumber(banner), 0);
    // A monochrome family never checks the colour.
    banner.SetNumber("BgColor", 999);
    DDataField* failing = nullptr;
    EXPECT_EQ(Adapter().ValidateObject(banner, failing), kValid);
    EXPECT_EQ(Write(Adapter(), banner).data.find("999"), std::string::npos);
    // Only the exact "ALL" means every group: "All" and "all" name that group.
    for (const char* spelling : {"All", "all"}) {
        // These spellings fall back to the search by name in any case, so they give 5 here and not
        // 0.
        DGrAlarmBanner named;
        named.GetGroupName().SetText(spelling);
        EXPECT_EQ(Adapter().GetGroupNumber(named), GroupNumberOf("ALL")) << spelling;
    }
}

// While a 16-bit language is current, a name field reads as its text reference (or empty): the record
// still carries the place of the group the banner names, "ALL" included.
TEST_F(KindAdapters, GroupNumbersTravelWhileASixteenBitLanguageIsCurrent)
{
    DProject& project = *m_main.GetCurrentProject();
    // The table comes first because the language is attached to it. The language must also be
    // switched on in the setup and the table set to 16-bit before such a text is current.
    ASSERT_EQ(project.AddTextTable(nullptr, "English"), 0);
    ASSERT_EQ(project.AddLanguage(project.FindTextTable(0), "English"), 0);
    project.Get<DSetup>(DProject::kSetup)->GetMultiLanguage().m_enable.SetValue(1);
    project.FindTextTable(0)->SetUniCode(true);
    ASSERT_TRUE(project.IsMultiLanguageActive());
    DAlarmGroup kessel;
    kessel.m_groupName.SetWideTextEx(u"\u041A\u041E\u0422\u0401\u041B", true);
    ASSERT_NE(GetAlarmGroupContainer()->AddGroupCopy(kessel), nullptr);
    DAlarmGroup all;
    all.m_groupName.SetWideTextEx(u"ALL", true);
    ASSERT_NE(GetAlarmGroupContainer()->AddGroupCopy(all), nullptr);
    // Both new groups went to the end, so the last two numbers are theirs: with six groups in all,
    // 5 and 6.
    const int groups = int(GetAlarmGroupContainer()->GetCount());

    Model("ZAVJ700_100");
    DGrAlarmBanner banner;
    banner.GetGroupName().SetWideTextEx(u"\u041A\u041E\u0422\u0401\u041B", true);
    EXPECT_EQ(Adapter().GetGroupNumber(banner), groups - 1);
    banner.GetGroupName().SetWideTextEx(u"ALL", true);
    EXPECT_EQ(Adapter().GetGroupNumber(banner), groups);
    Model("TARVIK30_400");
    // Same banner and same name, but on this family the exact "ALL" gives 0 even in 16-bit text.
    EXPECT_EQ(Adapter().GetGroupNumber(banner), 0);
    banner.GetGroupName().SetWideTextEx(u"", true);
    // Back to the J700 model, where "ALL" has a number of its own, so a 0 can come from the empty
    // name alone.
    Model("ZAVJ700_100");
    EXPECT_EQ(Adapter().GetGroupNumber(banner), 0);
}

// A new J-series banner by display width and family, its counted size, and an upload that leaves
// fields empty.
TEST_F(KindAdapters, DefaultsSizesAndEmptyUploadFields)
{
    struct DefaultCase
    {
        const char* model;
        int positions;
        int frame;
    };
    for (const DefaultCase& c : {DefaultCase{"ZAVJ700_100", 30, 1}, {"ZAVJ900_400", 70, 1}, {"ZAVJ300_100", 30, 0}}) {
        Terminal& model = Model(c.model);
        SCOPED_TRACE(c.model);
        // The default follows the display width: below 601 pixels a new banner has 30 positions,
        // otherwise 70.
        EXPECT_EQ(model.GetDisplay()->GetPixelWidth() < 601, c.positions == 30);
        DGrAlarmBanner banner;
        EXPECT_EQ(banner.GetNumber("Positions"), c.positions);
        EXPECT_EQ(banner.GetNumber("Frame"), c.frame);
        EXPECT_EQ(banner.GetNumber("BgColor"), 15);

        TOGrAlarmBanner& adapter = Adapter();
        // What a banner costs while its fields hold their defaults: the model's two overheads plus
        // 2.
        const std::uint32_t fresh = std::uint32_t(model.GetRecordOverheadA() + model.GetRecordOverheadB()) + 2;
        EXPECT_EQ(adapter.GetMemorySize(banner), fresh);
        // Fields are counted once they leave their default, so frame 2 adds 2 on each of these
        // models, whether the default is 1 or 0.
        banner.SetNumber("Frame", 2);
        EXPECT_EQ(adapter.GetMemorySize(banner), fresh + 2);
        // Puts the default back, which takes the 2 off again, so that the next size shows the cost
        // of x alone.
        banner.SetNumber("Frame", c.frame);
        banner.SetX(5);
        EXPECT_EQ(adapter.GetMemorySize(banner), fresh + std::uint32_t(model.GetPositionSize()) + 1);
    }

    Model("ZAVJ700_100");
    DGrAlarmBanner read;
    // Set away from the default first, so that the 15 expected below proves the empty field
    // restored it.
    read.SetNumber("BgColor", 4);
    // The nine empty fields are the index, five flags, the font, the frame and the colour, so the
    // 7 falls on the group's place. The record stops there, without a security level or object
    // number.
    ReadBack(Adapter(), FrameOf({"1", "2", "9", "4", "", "", "", "", "", "", "", "", "", "7"}), read);
    EXPECT_EQ(read.GetNumber("BgColor"), 15);
    EXPECT_EQ(read.GetNumber("Positions"), 9);
    EXPECT_EQ(read.GetNumber("Index"), 0);
    EXPECT_EQ(read.GetUploadedGroupNumber(), 7u);
}

// Downloads a block of one banner through the project's wiring, and uploads it into another.
class BannerBlocks : public KindAdapters
{
protected:
    // Returns the frames the scripted terminal received. No model is put over the project, so its
    // own terminal does the writing.
    static std::vector<Bytes> Download(const std::string& group)
    {
        DGraphicBlock block(12);
        auto banner = std::make_unique<DGrAlarmBanner>();
        banner->GetGroupName().SetText(group);
        // The block takes over the banner, so the local pointer is empty from here on.
        block.AddTail(std::move(banner));
        ScriptedMessage link;
        EXPECT_TRUE(block.WriteToTerminal(link.message));
        return link.terminal.Frames();
    }
    // The group name of the uploaded banner.
    std::string Upload(const std::vector<Bytes>& frames)
    {
        Terminal& model = *m_main.GetCurrentProject()->GetTerminal();
        auto& adapter = *dynamic_cast<TOGraphicBlock*>(model.GetAdapter(AdapterKind::GraphicBlock));
        ScriptedMessage up;
        up.terminal.Upload(frames);
        // What the scripted terminal would send is queued on the receiving link up front;
        // ReceiveFrame below then finds it there. The cast relies on the message having been built
        // over a scripted link.
        static_cast<ScriptedTerminalLink*>(up.message.GetLink())->Queue(up.terminal.TakeUpload());
        DGraphicBlock back;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(up.message.ReceiveFrame(), kResultOk);
            // The ENQ stands before the first frame alone, so it is skipped once.
            if (i == 0) {
                EXPECT_TRUE(up.message.SkipPastEnq());
            }
            EXPECT_EQ(adapter.ReadObject(up.message, back), 1);
        }
        const auto* read = back.Children().size() == 1
                               ? dynamic_cast<const DGrAlarmBanner*>(back.Children().front().get())
                               : nullptr;
        return read ? read->GetGroupName().GetText() : "<none>";
    }
};

// The project's model (TARVIK30_400) writes the group's number; the block's reader names it
// again, and leaves the name empty when the project has no group of that number.
TEST_F(BannerBlocks, TheBlockReaderNamesTheUploadedGroup)
{
    EXPECT_EQ(Upload(Download("PUMPS")), "PUMPS");
    EXPECT_EQ(Upload(Download("")), "");
    // Recorded while the group still exists, so the frames keep number 3 after the groups are
    // gone.
    const std::vector<Bytes> pumps = Download("PUMPS");
    DAlarmGroupContainer& groups = *GetAlarmGroupContainer();
    const int number = GroupNumberOf("PUMPS");
    // A number of 0 would wrap round when 1 is taken off below; a number above 1 also leaves at
    // least one group in place.
    ASSERT_GT(number, 1);
    // Deleting moves later groups up: with PUMPS gone, "A B" would take number 3 and be named
    // instead. The loop therefore deletes at the same place until nothing is left there.
    while (groups.FindGroup(std::size_t(number) - 1))
        ASSERT_TRUE(groups.DeleteGroupAt(std::size_t(number) - 1));
    EXPECT_EQ(Upload(pumps), "");
}

// The prompt's record on a colour and a monochrome family, read back with its object number.
TEST_F(KindAdapters, PromptRecordsReadBackEqual)
{
    // Size 0 means that the expected size is worked out from the model's own field sizes below.
    struct PromptCase
    {
        const char* model;
        const char* colours;
        std::uint32_t size;
    };
    for (const PromptCase& c : {PromptCase{"ZAVJ700_400", "3\n4\n", 0}, {"TARVIK30_400", "", 30}}) {
        Terminal& model = Model(c.model);
        SCOPED_TRACE(c.model);
        ObjectAdapter* adapter = model.GetObjectHandler(kTypeGrTCPIPCmdPrompt);
        ASSERT_NE(adapter, nullptr);
        DGrTCPIPCmdPrompt prompt;
        prompt.SetX(10);
        prompt.SetY(20);
        prompt.SetNumber("Rows", 3);
        prompt.SetNumber("Columns", 12);
        prompt.SetNumber("Frame", 2);
        prompt.SetNumber("BgColor", 3);
        prompt.SetNumber("TextColor", 4);
        prompt.SetNumber("EnableAccKeys", 0);
        prompt.GetAccText(0).SetText("ping");
        // Texts 1 and 2 stay empty but still take their places in the record, as the two blank
        // lines between "ping" and "help".
        prompt.GetAccText(3).SetText("help");
        prompt.GetObjectId().SetValue(9);
        // The test leaves the prompt's font at its default, so the expected code is asked from the
        // model.
        const int font = model.GetPromptFontIndex(FontSize(int(prompt.GetFontField().GetWidth()),
                                                           int(prompt.GetFontField().GetHeight()),
                                                           prompt.GetFontField().GetSizeText()));
        const Written written = Write(*adapter, prompt);
        // Rows come before columns. The colours stand between the frame and the keys' switch, and
        // the monochrome family leaves them out altogether.
        EXPECT_EQ(written.data, "10\n20\n3\n12\n" + std::to_string(font) + "\n2\n" + c.colours + "0\nping\n\n\nhelp\n9\n");
        if (c.size != 0) {
            EXPECT_EQ(adapter->GetMemorySize(prompt), c.size);
        } else {
            // x, y, rows, columns, frame, both colours, the keys' switch and two texts.
            const std::uint32_t coordinate = std::uint32_t(model.GetPositionSize()) + 1;
            const std::uint32_t colour = std::uint32_t(model.GetColorSize()) + 1;
            // Each four-letter text counts 7, while the two empty texts, the font and the object
            // number add nothing to the sum.
            EXPECT_EQ(adapter->GetMemorySize(prompt), std::uint32_t(model.GetRecordOverheadA() + model.GetRecordOverheadB()) +
                                                          2 + 2 * coordinate + 3 * 2 + 2 * colour + 2 + 7 + 7);
        }
        DGrTCPIPCmdPrompt read;
        ReadBack(*adapter, written.frame, read);
        EXPECT_EQ(Write(*adapter, read).data, written.data);
        EXPECT_EQ(read.GetObjectId().GetValue(), 9u);
    }
}

// Rows and columns below 1, a console too wide or too high for the display even in the 5 x 5 font;
// the monochrome family's smaller new prompt; an upload with empty texts keeps the defaults.
TEST_F(KindAdapters, PromptChecksDefaultsAndEmptyUploadFields)
{
    Terminal& model = Model("ZAVJ700_400");
    // The cast to a reference throws if the handler has another type, so the test cannot go on
    // with a wrong one.
    auto& rules = dynamic_cast<TOGrTCPIPCmdPrompt&>(*model.GetObjectHandler(kTypeGrTCPIPCmdPrompt));
    const int width = model.GetDisplay()->GetPixelWidth();
    const int height = model.GetDisplay()->GetPixelHeight();
    struct CheckCase
    {
        int columns;
        int rows;
        int code;
        const char* field;
    };
    // A third of the display at 5 pixels a character is always too much: a width of 320, for
    // instance, gives 106 columns and 530 pixels. When both directions are too large, Columns is
    // the field reported.
    const CheckCase cases[] = {
        {0, 2, kErrTooSmall, "Columns"},       {2, 0, kErrTooSmall, "Rows"},
        {width / 3, 2, kErrTooLarge, "Columns"}, {2, height / 3, kErrTooLarge, "Rows"},
        {width / 3, height / 3, kErrTooLarge, "Columns"}, {10, 5, kValid, nullptr},
    };
    for (const CheckCase& c : cases) {
        DGrTCPIPCmdPrompt prompt;
        prompt.SetNumber("Columns", c.columns);
        prompt.SetNumber("Rows", c.rows);
        DDataField* failing = nullptr;
        EXPECT_EQ(rules.ValidateObject(prompt, failing), c.code) << c.columns << "x" << c.rows;
        // A valid prompt must leave the pointer null.
        EXPECT_EQ(failing, c.field ? prompt.FindField(c.field) : nullptr);
    }
    DGrTCPIPCmdPrompt read;
    // The eleven empty fields are rows, columns, font, frame, two colours, the keys' switch and
    // four texts; the 7 lands on the object number.
    ReadBack(rules, FrameOf({"1", "2", "", "", "", "", "", "", "", "", "", "", "", "7"}), read);
    EXPECT_EQ(read.GetNumber("Rows"), 10);
    EXPECT_EQ(read.GetNumber("EnableAccKeys"), 1);
    EXPECT_EQ(read.GetAccText(0).GetText(), "");
    EXPECT_EQ(read.GetObjectId().GetValue(), 7u);

    Model("TARVIK30_400");
    // Built after the switch, so it shows the monochrome defaults of 5 by 20; on the colour model
    // the rows default to 10.
    DGrTCPIPCmdPrompt mono;
    EXPECT_EQ(mono.GetNumber("Rows"), 5);
    EXPECT_EQ(mono.GetNumber("Columns"), 20);
}

// The analog clock's record by family, its radius and read-back side, its size against a new
// clock, the frame check and the square fitting.
TEST_F(KindAdapters, AnalogClockRecordsSizesChecksAndSquares)
{
    struct ClockCase
    {
        const char* model;
        const char* tail;  // after x, y and the radius 40
        std::int32_t least;
    };
    // The J700 tail is seconds, frame, background, scale and hand colours, object number. The
    // monochrome family drops the three colours, and the oldest one drops the object number as
    // well.
    const ClockCase cases[] = {
        {"ZAV90_110", "1\n2\n", 16},
        {"ZAVJ700_100", "1\n2\n3\n4\n5\n9\n", 24},
        {"ZAVJ300_100", "1\n2\n9\n", 24},
    };
    for (const ClockCase& c : cases) {
        Terminal& model = Model(c.model);
        SCOPED_TRACE(c.model);
        ObjectAdapter* adapter = model.GetObjectHandler(kTypeGrClockAnalog);
        ASSERT_NE(adapter, nullptr);
        DGrClockAnalog clock;
        clock.SetX(10);
        clock.SetY(20);
        // The record carries the radius, half the width: 80 gives 40.
        clock.SetWidth(80);
        clock.SetNumber("Seconds", 1);
        clock.SetNumber("Frame", 2);
        clock.SetNumber("BgColor", 3);
        clock.SetNumber("ScaleColor", 4);
        clock.SetNumber("HandColor", 5);
        clock.GetObjectId().SetValue(9);
        const Written written = Write(*adapter, clock);
        EXPECT_EQ(written.data, std::string("10\n20\n40\n") + c.tail);
        DGrClockAnalog read;
        ReadBack(*adapter, written.frame, read);
        // The side is rebuilt as twice the radius plus the centre pixel, so 40 gives 81 and not
        // the 80 that was set. Writing 81 must give 40 again for the records to match.
        EXPECT_EQ(read.GetWidth(), 81);
        EXPECT_EQ(read.GetHeight(), 81);
        EXPECT_EQ(Write(*adapter, read).data, written.data);

        // Resized: the least square made odd; no larger than the display.
        const TDisplay& display = *model.GetDisplay();
        // Smaller than any family's least side, so the clock grows to 17 on the oldest family and
        // 25 on the J-series.
        clock.SetRect(GrRect(0, 0, 9, 9));
        EXPECT_EQ(clock.GetWidth(), c.least + 1);
        clock.SetRect(GrRect(0, 0, display.GetPixelWidth() + 50, display.GetPixelHeight() + 50));
        // The 1 allows for a side made odd after it was limited to the shorter edge of the
        // display.
        EXPECT_LE(clock.GetWidth(), std::min(display.GetPixelWidth(), display.GetPixelHeight()) + 1);
        EXPECT_EQ(clock.GetWidth() % 2, 1);
    }

    Terminal& j700 = Model("ZAVJ700_100");
    DGrClockAnalog clock;
    ObjectAdapter& adapter = *j700.GetObjectHandler(kTypeGrClockAnalog);
    const std::uint32_t fresh = std::uint32_t(j700.GetRecordOverheadA() + j700.GetRecordOverheadB()) + 2;
    EXPECT_EQ(adapter.GetMemorySize(clock), fresh);
    clock.SetNumber("Seconds", 1);
    // As with the banner, a field is counted once it leaves its default.
    EXPECT_EQ(adapter.GetMemorySize(clock), fresh + 2);
    EXPECT_TRUE(clock.FindField("Frame")->IsValidText("Inset"));
    // Destroys the model behind j700, so that reference must not be used below.
    Model("ZAVJ300_100");
    DGrClockAnalog mono;
    EXPECT_EQ(mono.GetWidth(), 61);
    // The frame types on offer depend on the current terminal: the same text passed on the J700
    // model.
    EXPECT_FALSE(mono.FindField("Frame")->IsValidText("Inset"));
    EXPECT_EQ(GetLastValidationCode(), kErrFrameType);
}

// The digital clock's record by family: the font code before Man in the oldest family, after it
// in the J-series, then the colours, the level and AM/PM.
TEST_F(KindAdapters, DigitalClockRecordsAndSizes)
{
    struct ClockCase
    {
        const char* model;
        const char* record;  // %F: the font code
    };
    // The placeholder stands directly before the next field because its replacement brings its own
    // line end: "%F1" becomes 2 and 1 on separate lines.
    const ClockCase cases[] = {
        {"ZAV90_110", "10\n20\n1\n1\n0\n%F1\n2\n"},
        {"ZAVJ700_100", "10\n20\n1\n1\n0\n1\n%F2\n3\n4\n5\n1\n9\n"},
        {"ZAVJ300_100", "10\n20\n1\n1\n0\n1\n%F2\n5\n1\n9\n"},
    };
    for (const ClockCase& c : cases) {
        Terminal& model = Model(c.model);
        SCOPED_TRACE(c.model);
        ObjectAdapter* adapter = model.GetObjectHandler(kTypeGrClockDigital);
        ASSERT_NE(adapter, nullptr);
        DGrClockDigital clock;
        clock.SetX(10);
        clock.SetY(20);
        clock.GetFontField().SetSize(model.GetFontName(2));
        // All fields are set on every family; the oldest one's record simply ends after the frame,
        // without colours, level, AM/PM or object number.
        for (const auto& [key, value] : {std::pair{"Weekday", 1}, {"Date", 1}, {"Time", 0}, {"Man", 1}, {"Frame", 2},
                                         {"BgColor", 3}, {"TextColor", 4}, {"SecurityLevel", 5}, {"AMPM", 1}})
            clock.SetNumber(key, value);
        clock.GetObjectId().SetValue(9);
        std::string record = c.record;
        record.replace(record.find("%F"), 2, "2\n");
        const Written written = Write(*adapter, clock);
        EXPECT_EQ(written.data, record);
        DGrClockDigital read;
        ReadBack(*adapter, written.frame, read);
        EXPECT_EQ(Write(*adapter, read).data, written.data);
    }
    Terminal& j700 = Model("ZAVJ700_100");
    DGrClockDigital clock;
    ObjectAdapter& adapter = *j700.GetObjectHandler(kTypeGrClockDigital);
    const std::uint32_t fresh = std::uint32_t(j700.GetRecordOverheadA() + j700.GetRecordOverheadB()) + 2;
    EXPECT_EQ(adapter.GetMemorySize(clock), fresh);
    clock.SetNumber("Date", 1);
    EXPECT_EQ(adapter.GetMemorySize(clock), fresh + 2);
}

// The clock's characters are those of the text it shows at the time the test sets; the 12-hour
// time shows 12 for the hours 0 and 12, "p" from noon on.
TEST_F(KindAdapters, DigitalClockTextsAndCharacterCounts)
{
    Model("ZAVJ700_100");
    struct TextCase
    {
        int hour;
        int minute;
        bool weekday;
        bool time;
        bool ampm;
        // 0 means that the count must equal the length of the text.
        std::uint32_t count;
        const char* text;  // the time part, or the whole text
    };
    // A clock showing nothing still counts 1 character. Hours below 10 are padded with a blank, so
    // 13:05 shows as " 1:05:09p", and the weekday brings a blank of its own, which makes two
    // before "0:30:09".
    const TextCase cases[] = {
        {0, 30, false, false, false, 1, ""},
        {0, 30, true, false, false, 2, "Su"},
        {0, 30, true, true, false, 0, "Su  0:30:09"},
        {0, 30, false, true, true, 0, "12:30:09a"},
        {12, 30, false, true, true, 0, "12:30:09p"},
        {13, 5, false, true, true, 0, " 1:05:09p"},
        {11, 59, false, true, true, 0, "11:59:09a"},
    };
    // The expected texts need this format, with the seconds in it.
    GetSetupClock()->m_timeFormat.SetText("HH:MM:SS");
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        // 2 January 2000 was a Sunday, which gives the "Su"; the seconds are fixed at 9.
        Clock::SetLocalTime({2000, 1, 2, c.hour, c.minute, 9, 0});
        DGrClockDigital clock;
        clock.SetNumber("Weekday", c.weekday);
        clock.SetNumber("Date", 0);
        clock.SetNumber("Time", c.time);
        clock.SetNumber("AMPM", c.ampm);
        const std::string text = BuildClockText(c.weekday, false, c.time, c.ampm);
        if (c.time) {
            // With the time shown, just the end of the text is compared.
            EXPECT_TRUE(text.ends_with(c.text)) << text;
        } else {
            EXPECT_EQ(text, c.text);
        }
        const std::uint32_t expected = c.count != 0 ? c.count : std::uint32_t(text.size());
        EXPECT_EQ(clock.GetCharCount(), expected);
        if (c.weekday && c.time) {
            // The weekday adds its two letters and a blank: 3 and the 8 of " 0:30:09" make 11.
            EXPECT_EQ(clock.GetCharCount(), 3 + BuildClockText(false, false, true, false).size());
        }
    }
    // The set time belongs to Clock and not to the fixture, so without this it would stay in force
    // for later tests.
    Clock::ResetLocalTime();
}

} // namespace
