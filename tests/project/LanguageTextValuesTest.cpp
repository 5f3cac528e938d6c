/*
 * Checks that a text keeps its wording in both project languages when its owner is copied, pasted,
 * restored or edited. The fixture builds a project with language 0 (English) and 1 (Deutsch), and
 * the tests follow each text by its number, which names one library entry holding both wordings.
 * For a paste, the object and its LanguageTextValues are written to one archive, the project is
 * changed, and both are read back in the same order. The last tests let several objects refer to
 * one entry and check which edits may change it.
 */
#include "core/Archive.h"
#include "core/MultiLangText.h"
#include "drivers/DriverSelection.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DKeyField.h"
#include "model/DTimeChContainer.h"
#include "model/DTimeChannel.h"
#include "model/DTxStaticText.h"
#include "model/LanguageTextValues.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <span>

namespace {

constexpr std::uint32_t kModelWithLanguages = 111;  // TARVIK 30 V4.00 has a multi-language setup

using Texts = std::array<std::string, 2>;  // a text in English and in Deutsch (OEM)

// A project in English and Deutsch with one time channel, "Pump" / "Pumpe Ä".
class LanguageTextValuesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UseShippedDrivers();
        DriverSelectionTexts driver = CreateTerminal(kModelWithLanguages)->GetDefaultDriver();
        ASSERT_TRUE(m_main.NewProjectFor(kModelWithLanguages,
                                         DriverSelection(driver.driverId, driver.protocol, driver.model)));
        m_project = m_main.GetCurrentProject();
        ASSERT_EQ(m_project->AddTextTable(nullptr, "English"), 0);
        ASSERT_EQ(m_project->AddTextTable(nullptr, "Deutsch"), 1);
        // English must be current before the channel's text is set, so that "Pump" lands in
        // language 0. The Deutsch wording is then added to the same entry by number, without
        // switching.
        m_project->SelectTextTable(0, false);
        DTimeChannel channel;
        channel.m_text.SetTextEx("Pump", true);
        m_channel = Channels().Append(channel);
        ASSERT_TRUE(m_project->AddTableTextTo(Number(*m_channel), AnsiToOem("Pumpe Ä"), 1));
    }

    DTimeChContainer& Channels() const { return *m_project->Get<DTimeChContainer>(DProject::kTimeChannels); }
    static std::uint32_t Number(const DTimeChannel& channel) { return channel.m_text.GetValue().GetTextNumber(); }
    Texts EntryOf(std::uint32_t number) const
    {
        Texts texts;
        for (int language = 0; language < 2; ++language) {
            std::u16string wide;
            bool unicode = false;
            if (!m_project->GetTableText(number, texts[std::size_t(language)], wide, unicode, language))
                texts[std::size_t(language)] = "<none>";
        }
        return texts;
    }
    const Texts kPump{"Pump", AnsiToOem("Pumpe Ä")};

    // The channel as the clipboard carries it, read back as a paste reads it.
    std::unique_ptr<DTimeChannel> Carried(const std::function<void()>& between)
    {
        Archive out;
        m_channel->Serialize(out);
        // The values are collected and written before between() runs, so the archive holds both
        // wordings even if the callback deletes the channel. m_channel is not used after this
        // point.
        LanguageTextValues::Of(*m_channel).Write(out);
        between();
        // The span only points at these bytes, so they stay in a local that outlives the reading
        // archive.
        const std::vector<std::uint8_t> bytes = out.GetBytes();
        Archive in{std::span<const std::uint8_t>(bytes)};
        auto pasted = std::make_unique<DTimeChannel>();
        // Lives until the return, so both Serialize and EnterInto run while it is in place.
        MultiLangText::KeepLinksOfThisRun links;
        pasted->Serialize(in);
        LanguageTextValues::Read(in).EnterInto(*pasted, LanguageTextValues::Landing::Paste);
        return pasted;
    }

    // Declared before m_main, so it is constructed earlier and destroyed later than the project's
    // owner.
    RecordingUserInteraction m_user;
    DMain m_main;
    DProject* m_project = nullptr;
    DTimeChannel* m_channel = nullptr;
};

struct PasteCase
{
    const char* name;
    bool reuse;
    bool cut;  // the channel is removed and the texts nothing refers to purged before the paste
    // Compared only when cut is false, since after a cut no original is left to share with.
    bool sharesEntry;  // with the original that stayed
};

// GoogleTest finds this by argument lookup and shows the case name in failure messages instead of
// the struct's raw bytes.
void PrintTo(const PasteCase& c, std::ostream* out)
{
    *out << c.name;
}

const PasteCase kPasteCases[] = {
    {"ReuseLanguageSwitched", true, false, true},
    {"NoReuseLanguageSwitched", false, false, false},
    {"ReuseCutAndPurged", true, true, false},
    {"NoReuseCutAndPurged", false, true, false},
};

class LanguageTextValuesPaste : public LanguageTextValuesTest, public testing::WithParamInterface<PasteCase>
{
};

TEST_P(LanguageTextValuesPaste, BringsEveryLanguagesTextWhateverTheLibraryDidMeanwhile)
{
    const PasteCase& c = GetParam();
    m_project->m_reUseIndex.SetValue(c.reuse);
    // Taken before the paste, because a cut case deletes the channel that holds the number.
    const std::uint32_t original = Number(*m_channel);
    const std::unique_ptr<DTimeChannel> pasted = Carried([&] {
        // The copy was made with English current and is pasted with Deutsch current; a paste that
        // carried only the current wording would put "Pump" under Deutsch and fail the comparison
        // with kPump.
        m_project->SelectTextTable(1, false);
        if (c.cut) {
            // The channel goes first so that nothing refers to its entry, and the purge can then
            // drop it. The check proves the entry is really gone, so the paste has to bring the
            // texts itself.
            Channels().DeleteAll();
            m_project->PurgeUnusedTexts();
            EXPECT_EQ(EntryOf(original)[0], "<none>");
        }
    });
    EXPECT_EQ(EntryOf(Number(*pasted)), kPump);
    if (!c.cut) {
        // With re-use on, the paste must find the original's entry and take its number; with it
        // off, it must get another number with the same two wordings.
        EXPECT_EQ(Number(*pasted) == original, c.sharesEntry);
        EXPECT_EQ(EntryOf(original), kPump);
    }
}

// The case name becomes the test's suffix, so it must be unique and contain only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageTextValuesPaste, testing::ValuesIn(kPasteCases),
                         [](const testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

TEST_F(LanguageTextValuesTest, ARestoreBringsBackTheTextsAnEditChangedInItsEntry)
{
    const std::uint32_t number = Number(*m_channel);
    // Taken before the edit. The edit then turns the entry into "Pump" / "Pumpe X" under the same
    // number, and the restore must put "Pumpe Ä" back there rather than make a new entry.
    const LanguageTextValues values = LanguageTextValues::Of(*m_channel);
    m_project->SelectTextTable(1, false);
    m_channel->m_text.SetTextEx("Pumpe X", true);
    ASSERT_EQ(EntryOf(number)[1], "Pumpe X");
    values.EnterInto(*m_channel, LanguageTextValues::Landing::Restore);
    EXPECT_EQ(Number(*m_channel), number);
    EXPECT_EQ(EntryOf(number), kPump);
}

// A block's key field texts travel with the block: copied with English current, read back with
// Deutsch current, each language keeps its own.
TEST_F(LanguageTextValuesTest, ABlocksKeyFieldTextsTravelWithIt)
{
    DBlock* block = m_project->Get<DBlockContainer>(DProject::kBlockList)->CreateBlock(7, false);
    ASSERT_NE(block, nullptr);
    DMultiLangString& back = *block->GetKeyField()->GetLower(0);
    back.SetTextEx("Back", true);
    ASSERT_TRUE(m_project->AddTableTextTo(back.GetValue().GetTextNumber(), AnsiToOem("Zur\xFC" "ck"), 1));
    Archive out;
    block->Serialize(out);
    LanguageTextValues::Of(*block).Write(out);
    m_project->SelectTextTable(1, false);
    const std::vector<std::uint8_t> bytes = out.GetBytes();
    Archive in{std::span<const std::uint8_t>(bytes)};
    std::unique_ptr<DBase> made = block->CreateNew();
    // The cast relies on CreateNew of a DBlock returning a DBlock.
    auto& pasted = static_cast<DBlock&>(*made);
    MultiLangText::KeepLinksOfThisRun links;
    pasted.Serialize(in);
    LanguageTextValues::Read(in).EnterInto(pasted, LanguageTextValues::Landing::Paste);
    EXPECT_EQ(EntryOf(pasted.GetKeyField()->GetLower(0)->GetValue().GetTextNumber()),
              (Texts{"Back", AnsiToOem("Zur\xFC" "ck")}));
}

// The alarm group "PUMPS" / "PUMPEN" with an alarm of the group; the alarm's text and the time
// channel's share the group name's entry, as a paste from another project with re-use on can make
// them share it.
class SharedGroupNameEntry : public LanguageTextValuesTest
{
protected:
    void SetUp() override
    {
        LanguageTextValuesTest::SetUp();
        DAlarmGroup pumps;
        pumps.m_groupName.SetTextEx("PUMPS", true);
        m_group = Groups().AddGroupCopy(pumps);
        ASSERT_NE(m_group, nullptr);
        m_number = m_group->m_groupName.GetValue().GetTextNumber();
        ASSERT_NE(m_number, 0u);
        ASSERT_TRUE(m_project->AddTableTextTo(m_number, "PUMPEN", 1));
        DAlarm alarm;
        alarm.m_ioActive.SetText("M5");
        m_alarm = m_project->Get<DAlarmContainer>(DProject::kAlarms)->AppendCopy(alarm);
        ASSERT_NE(m_alarm, nullptr);
        // From here the number is handed to the alarm's group name, the alarm's text and the
        // channel's text. With the group's own name, four references share one entry.
        m_alarm->m_groupName.SetTextNumber(m_number);
        m_alarmText = m_alarm->AddStaticText(std::string_view("Fault"), 0, 0);
        ASSERT_NE(m_alarmText, nullptr);
        m_alarmText->GetTextField().SetTextNumber(m_number);
        m_channel->m_text.SetTextNumber(m_number);
    }

    DAlarmGroupContainer& Groups() const { return *m_project->Get<DAlarmGroupContainer>(DProject::kAlarmGroups); }

    const Texts kPumps{"PUMPS", "PUMPEN"};
    DAlarmGroup* m_group = nullptr;
    DAlarm* m_alarm = nullptr;
    DTxStaticString* m_alarmText = nullptr;
    std::uint32_t m_number = 0;
};

TEST_F(SharedGroupNameEntry, AnotherTextEditedTakesAnEntryOfItsOwnAndLeavesTheGroupName)
{
    const struct
    {
        const char* name;
        DMultiLangString& text;
    } edits[] = {{"the alarm's text", m_alarmText->GetTextField()}, {"the time channel's text", m_channel->m_text}};
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        // The first edit must move the text to a new entry and the second must stay in it. An edit
        // that wrote to the shared entry would change "PUMPS" or "PUMPEN" and fail the kPumps
        // check.
        for (int language : {0, 1}) {
            m_project->SelectTextTable(language, false);
            edit.text.SetTextEx("Tank", true);
        }
        EXPECT_NE(edit.text.GetValue().GetTextNumber(), m_number);
        EXPECT_EQ(EntryOf(edit.text.GetValue().GetTextNumber()), (Texts{"Tank", "Tank"}));
        EXPECT_EQ(m_group->m_groupName.GetValue().GetTextNumber(), m_number);
        EXPECT_EQ(EntryOf(m_number), kPumps);
        EXPECT_EQ(m_alarm->m_groupName.GetValue().GetTextNumber(), m_number);
    }
}

TEST_F(SharedGroupNameEntry, TheGroupRenamedInItsOwnEditCarriesItsAlarms)
{
    // Nothing but the group's references shares its entry: the rename changes the entry in place.
    m_alarmText->GetTextField().SetTextEx("Fault", false);
    m_channel->m_text.SetTextEx("Pump", false);
    m_project->SelectTextTable(1, false);
    DAlarmGroup edit;
    // The new name is set on a separate group, made a working copy first. RenameGroup gets it with
    // the stored group's index and must return that same stored object.
    edit.CopyFrom(*m_group);
    edit.m_groupName.MakeWorkingCopy();
    edit.m_groupName.SetTextEx("TANKS", true);
    ASSERT_EQ(Groups().RenameGroup(std::size_t(Groups().IndexOf(m_group)), edit), m_group);
    EXPECT_EQ(m_group->m_groupName.GetValue().GetTextNumber(), m_number);
    EXPECT_EQ(EntryOf(m_number), (Texts{"PUMPS", "TANKS"}));
    EXPECT_EQ(m_alarm->m_groupName.GetValue().GetTextNumber(), m_number);
    // The alarm was not edited: it shows the new name because it refers to the same entry and
    // Deutsch, the renamed language, is current.
    EXPECT_EQ(m_alarm->m_groupName.GetText(), "TANKS");
}

} // namespace
