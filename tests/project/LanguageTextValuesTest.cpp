#include "core/Archive.h"
#include "core/MultiLangText.h"
#include "drivers/DriverSelection.h"
#include "model/DTimeChContainer.h"
#include "model/DTimeChannel.h"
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
        LanguageTextValues::Of(*m_channel).Write(out);
        between();
        const std::vector<std::uint8_t> bytes = out.GetBytes();
        Archive in{std::span<const std::uint8_t>(bytes)};
        auto pasted = std::make_unique<DTimeChannel>();
        MultiLangText::KeepLinksOfThisRun links;
        pasted->Serialize(in);
        LanguageTextValues::Read(in).EnterInto(*pasted, LanguageTextValues::Landing::Paste);
        return pasted;
    }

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
    bool sharesEntry;  // with the original that stayed
};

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
    const std::uint32_t original = Number(*m_channel);
    const std::unique_ptr<DTimeChannel> pasted = Carried([&] {
        m_project->SelectTextTable(1, false);
        if (c.cut) {
            Channels().DeleteAll();
            m_project->PurgeUnusedTexts();
            EXPECT_EQ(EntryOf(original)[0], "<none>");
        }
    });
    EXPECT_EQ(EntryOf(Number(*pasted)), kPump);
    if (!c.cut) {
        EXPECT_EQ(Number(*pasted) == original, c.sharesEntry);
        EXPECT_EQ(EntryOf(original), kPump);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageTextValuesPaste, testing::ValuesIn(kPasteCases),
                         [](const testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

TEST_F(LanguageTextValuesTest, ARestoreBringsBackTheTextsAnEditChangedInItsEntry)
{
    const std::uint32_t number = Number(*m_channel);
    const LanguageTextValues values = LanguageTextValues::Of(*m_channel);
    m_project->SelectTextTable(1, false);
    m_channel->m_text.SetTextEx("Pumpe X", true);
    ASSERT_EQ(EntryOf(number)[1], "Pumpe X");
    values.EnterInto(*m_channel, LanguageTextValues::Landing::Restore);
    EXPECT_EQ(Number(*m_channel), number);
    EXPECT_EQ(EntryOf(number), kPump);
}

} // namespace
