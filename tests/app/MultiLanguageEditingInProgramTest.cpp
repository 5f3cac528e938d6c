#include "tests/app/LanguageRoadsTestSupport.h"
#include "tests/support/ScopedTempFolder.h"

#include "dialogs/items/CDiaLrmGrpDeletion.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryText.h"
#include "model/DTextStripContainer.h"
#include "model/DTimeChContainer.h"
#include "model/DTxStaticText.h"
#include "views/CViewAlarm.h"
#include "views/CViewAlarmGroup.h"
#include "views/CViewFKey.h"
#include "views/CViewTimeCh.h"

#include <QRadioButton>

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A kind of project and the words typed in it: the first language's, its translation typed in
// the second, and the word typed over the second language's text shown to make another object;
// the same for the alarm groups, whose 8-bit names take only capitals, digits and Ä, Å, Ö.
struct Words
{
    std::u16string first;
    std::u16string second;
    std::u16string added;
};

struct ProjectKind
{
    const char* name;
    std::vector<Language> languages;
    Words words;
    Words groupWords;
};

const ProjectKind kKinds[] = {
    {"TwoEightBitLanguages", {{"English", false}, {"Deutsch", false}}, {u"ÄÖÜ", u"ÉTÉ", u"ÖLß"},
     {u"GÄÖ", u"GÅÄ", u"GÖL"}},
    {"EightAndSixteenBitLanguages", {{"Deutsch", false}, {"Russian", true}}, {u"ÄÖÜ", u"ЁЖИК", u"МЁД"},
     {u"GÄÖ", u"GЁЖИК", u"GМЁД"}},
    {"SixteenBitLanguageFirst", {{"Russian", true}, {"Deutsch", false}}, {u"ЁЖИК", u"ÄÖÜ", u"ÖLß"},
     {u"GЁЖИК", u"GÅÄ", u"GÖL"}},
};

// When the objects are made: with the languages there; before the project has languages, typed
// as plain 8-bit texts; or only the first alarm group before the languages.
enum class Order { LanguagesFirst, ObjectsFirst, GroupFirst };
constexpr const char* kOrderNames[] = {"LanguagesFirst", "ObjectsFirst", "GroupFirst"};

// The words of an object and of a group typed before the project has languages.
const std::u16string kPlain = u"ÜÖÄ";
const std::u16string kPlainGroup = u"GÖÄ";

struct Case
{
    ProjectKind kind;
    Order order;
};

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (const ProjectKind& kind : kKinds)
        for (Order order : {Order::LanguagesFirst, Order::ObjectsFirst, Order::GroupFirst})
            cases.push_back({kind, order});
    return cases;
}

// Each object's text by language: what the project must hold.
using Texts = std::vector<std::array<std::u16string, 2>>;

DTextLibraryTable* MessageTable()
{
    DTextLibrary* library = GetTextLibrary();
    const int index = library ? library->FindTableIndex(1) : -1;
    return index >= 0 ? library->GetTableAt(std::size_t(index)) : nullptr;
}

std::vector<std::u16string> StoredMessages(std::size_t language)
{
    std::vector<std::u16string> texts;
    DTextLibraryTable* table = MessageTable();
    for (DBase* child = table ? table->FirstByKey() : nullptr; child; child = table->NextByKey())
        if (auto* entry = dynamic_cast<DTextLibraryText*>(child))
            texts.push_back(EntryText(language, entry->m_text.GetValue().GetTextNumber()));
    return texts;
}

// Text strips hold one 8-bit text for every language; the texts in their order (the key's
// "Pumpe", the LED's "Störung"), as the container keeps them by strip number.
std::vector<std::u16string> StoredStrips(std::size_t)
{
    std::vector<std::u16string> texts;
    for (const auto& strip : GetTextStripContainer()->Children())
        texts.push_back(AnsiToUtf16(static_cast<const DTextStrip&>(*strip).m_text.GetString()));
    std::sort(texts.begin(), texts.end());
    return texts;
}

class MultiLanguageEditing : public LanguageRoadTest, public testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        LanguageRoadTest::SetUp();
        CViewAlarm::ResetSorting();
        StartOn(GetParam().kind.languages);
    }
    void TearDown() override
    {
        CViewAlarm::ResetSorting();
        LanguageRoadTest::TearDown();
    }

    // Make types a new object's text in the language current (a plain text before there are
    // languages); Edit, with the second language current, translates the first object with
    // Update, makes another by editing the text shown, and discards an edit.
    enum class Step { Make, Edit };

    struct ObjectKind
    {
        const char* name;
        void (MultiLanguageEditing::*road)(Step);
        // What the kind's view lists, object by object, in the current language.
        std::vector<std::u16string> (MultiLanguageEditing::*shown)();
        std::vector<std::u16string> (*stored)(std::size_t language);
        Texts MultiLanguageEditing::*expected;
        const char16_t* prefix;  // tells the kinds' texts apart: the same text typed twice shares an entry
    };

    static const std::vector<ObjectKind>& ObjectKinds()
    {
        static const std::vector<ObjectKind> kinds = {
            {"alarm groups", &MultiLanguageEditing::GroupRoad, &MultiLanguageEditing::ShownGroups, StoredGroups,
             &MultiLanguageEditing::m_groups, u"G"},
            {"alarms", &MultiLanguageEditing::AlarmRoad, &MultiLanguageEditing::ShownAlarms, StoredAlarms,
             &MultiLanguageEditing::m_alarms, u"Alarm "},
            {"time channels", &MultiLanguageEditing::TimeChannelRoad, &MultiLanguageEditing::ShownTimeChannels,
             StoredTimeChannels, &MultiLanguageEditing::m_timeChannels, u"Zeit "},
            {"message library", &MultiLanguageEditing::MessageRoad, &MultiLanguageEditing::ShownMessages,
             StoredMessages, &MultiLanguageEditing::m_messages, u"Meldung "},
            {"static texts", &MultiLanguageEditing::StaticTextRoad, &MultiLanguageEditing::ShownStaticTexts,
             StoredStaticTexts, &MultiLanguageEditing::m_staticTexts, u"Text "},
            {"key and LED strips", &MultiLanguageEditing::StripRoad, &MultiLanguageEditing::ShownStrips,
             StoredStrips, &MultiLanguageEditing::m_strips, u""},
        };
        return kinds;
    }

    const ProjectKind& Kind() const { return GetParam().kind; }

    // The word typed for a new object: the first language's, or the plain one before languages.
    std::u16string FirstWord() const
    {
        return GetProject()->IsMultiLanguageEnabled() ? Kind().words.first : kPlain;
    }
    std::u16string FirstGroupWord() const
    {
        return GetProject()->IsMultiLanguageEnabled() ? Kind().groupWords.first : kPlainGroup;
    }
    // What a language holds of a text typed: an 8-bit language what its code page holds.
    std::u16string HeldBy(std::size_t language, const std::u16string& text) const
    {
        return m_languages[language].sixteenBit ? text : OemToUtf16(Utf16ToOem(text));
    }
    // A new object's text is entered in every language.
    void ExpectNew(Texts& texts, const std::u16string& text) const
    {
        texts.push_back({HeldBy(0, text), HeldBy(1, text)});
    }

    // The discard question answered Yes while the edited row gives way to another.
    void DiscardByClicking(CQMListCtrl& list, int row)
    {
        m_user.QueueAnswer(MessageResult::Yes);
        ClickRow(list, row);
        ASSERT_EQ(m_user.Messages().size(), 1u);
        EXPECT_EQ(m_user.Messages().front().text, "Changes have been made. These will be discarded. Proceed?");
        m_user.Clear();
    }

    // ---- Alarm groups: a rename of a group that alarms use goes through the deletion dialog,
    // whose Move keeps the alarms in the group.

    void GroupRoad(Step step)
    {
        auto* view = Open<CViewAlarmGroup>(30078);
        ASSERT_NE(view, nullptr);
        CQMListCtrl& list = *view->GetListCtrl();
        auto& name = *Control<QLineEdit>(*view, CViewAlarmGroup::IDC_NAME);
        const auto click = [view](int id) { Control<QPushButton>(*view, id)->click(); };
        if (step == Step::Make) {
            Retype(name, FirstGroupWord());
            click(CViewAlarmGroup::IDC_APPEND);
            ExpectNew(m_groups, FirstGroupWord());
            ExpectNoMessage("group made");
            return;
        }
        ClickRow(list, 0);
        Retype(name, Kind().groupWords.second);
        bool moved = false;
        OnNextDialog([&](QDialog& dialog) {
            moved = dynamic_cast<CDiaLrmGrpDeletion*>(&dialog) != nullptr;
            Control<QPushButton>(dialog, CDiaLrmGrpDeletion::IDC_MOVE)->click();
        });
        click(CViewAlarmGroup::IDC_UPDATE);
        EXPECT_TRUE(moved);
        m_groups[0][1] = HeldBy(1, Kind().groupWords.second);
        ExpectNoMessage("group renamed");

        ClickRow(list, 0);
        EXPECT_EQ(Shown(name), m_groups[0][1]);
        Retype(name, Kind().groupWords.added);
        click(CViewAlarmGroup::IDC_APPEND);
        ExpectNew(m_groups, Kind().groupWords.added);
        ExpectNoMessage("group added");

        ClickRow(list, 0);
        Retype(name, u"GXY");
        DiscardByClicking(list, 1);
    }

    std::vector<std::u16string> ShownGroups()
    {
        std::vector<std::u16string> texts;
        if (auto* view = Open<CViewAlarmGroup>(30078))
            for (int row = 0; row < view->GetListCtrl()->GetItemCount(); ++row)
                texts.push_back(Cell(*view->GetListCtrl(), row, 1));
        return texts;
    }

    // ---- Alarms

    void AlarmRoad(Step step)
    {
        auto* view = Open<CViewAlarm>(30015);
        ASSERT_NE(view, nullptr);
        CQMListCtrl& list = *view->GetListCtrl();
        const auto click = [view](int id) { Control<QPushButton>(*view, id)->click(); };
        if (step == Step::Make) {
            Control<QLineEdit>(*view, CViewAlarm::IDC_SIGNAL)->setText(QStringLiteral("M10"));
            TypeAlarmText(*view, u"Alarm " + FirstWord());
            click(CViewAlarm::IDC_ADD);
            ExpectNew(m_alarms, u"Alarm " + FirstWord());
            ExpectNoMessage("alarm made");
            return;
        }
        ClickRow(list, 0);
        TypeAlarmText(*view, u"Alarm " + Kind().words.second);
        click(CViewAlarm::IDC_UPDATE);
        m_alarms[0][1] = HeldBy(1, u"Alarm " + Kind().words.second);
        ExpectNoMessage("alarm translated");

        ClickRow(list, 0);
        TypeAlarmText(*view, u"Alarm " + Kind().words.added);
        click(CViewAlarm::IDC_ADD);
        ExpectNew(m_alarms, u"Alarm " + Kind().words.added);
        ExpectNoMessage("alarm added");

        ClickRow(list, 0);
        TypeAlarmText(*view, u"Alarm XY");
        DiscardByClicking(list, 1);
    }

    std::vector<std::u16string> ShownAlarms()
    {
        std::vector<std::u16string> texts;
        if (auto* view = Open<CViewAlarm>(30015))
            for (int row = 0; row < view->GetListCtrl()->GetItemCount(); ++row) {
                // The list draws the alarm's line from its 16-bit text in a project with a 16-bit
                // language; the line is as long as its longest language's text.
                auto& list = static_cast<CQMListCtrlUni&>(*view->GetListCtrl());
                std::u16string text = list.GetCellUnicodeText(row, 3);
                if (text.empty())
                    text = Cell(list, row, 3);
                text.erase(text.find_last_not_of(u' ') + 1);
                texts.push_back(text);
            }
        return texts;
    }

    // Every alarm names the first group, in every language, by the group's own text.
    void ExpectAlarmsInTheFirstGroup()
    {
        const DAlarmGroup* group = GetAlarmGroupContainer()->FindGroup(0);
        ASSERT_NE(group, nullptr);
        for (std::size_t index = 0; DAlarm* alarm = GetAlarmContainer()->GetAlarmAt(index); ++index)
            EXPECT_EQ(alarm->m_groupName.GetValue().GetTextNumber(), group->m_groupName.GetValue().GetTextNumber())
                << "alarm " << index;
    }

    // ---- Time channels

    void TimeChannelRoad(Step step)
    {
        auto* view = Open<CViewTimeCh>(30016);
        ASSERT_NE(view, nullptr);
        CQMListCtrl& list = *view->GetListCtrl();
        auto& text = *Control<QLineEdit>(*view, CViewTimeCh::IDC_TEXT);
        const auto click = [view](int id) { Control<QPushButton>(*view, id)->click(); };
        if (step == Step::Make) {
            Retype(text, u"Zeit " + FirstWord());
            Control<QLineEdit>(*view, CViewTimeCh::IDC_ADDRESS)->setText(QStringLiteral("M30"));
            click(CViewTimeCh::IDC_APPEND);
            ExpectNew(m_timeChannels, u"Zeit " + FirstWord());
            ExpectNoMessage("time channel made");
            return;
        }
        ClickRow(list, 0);
        Retype(text, u"Zeit " + Kind().words.second);
        click(CViewTimeCh::IDC_UPDATE);
        m_timeChannels[0][1] = HeldBy(1, u"Zeit " + Kind().words.second);
        ExpectNoMessage("time channel translated");

        ClickRow(list, 0);
        Retype(text, u"Zeit " + Kind().words.added);
        click(CViewTimeCh::IDC_APPEND);
        ExpectNew(m_timeChannels, u"Zeit " + Kind().words.added);
        ExpectNoMessage("time channel added");

        ClickRow(list, 0);
        Retype(text, u"Zeit XY");
        DiscardByClicking(list, 1);
    }

    std::vector<std::u16string> ShownTimeChannels()
    {
        std::vector<std::u16string> texts;
        if (auto* view = Open<CViewTimeCh>(30016))
            for (int row = 0; row < view->GetListCtrl()->GetItemCount(); ++row)
                texts.push_back(Cell(*view->GetListCtrl(), row, 2));
        return texts;
    }

    // ---- Message library entries

    void MessageRoad(Step step)
    {
        if (step == Step::Make) {
            auto* library = Open<CViewTextLibrary>(30094);
            ASSERT_NE(library, nullptr);
            Retype(*library->NumberEdit(), u"1");
            Retype(*library->TextEdit(), u"Meldungen Ä");
            Control<QPushButton>(*library, CViewTextLibrary::IDC_ADD)->click();
        }
        CViewTextLibraryTable* view = OpenMessageTable();
        ASSERT_NE(view, nullptr);
        CQMListCtrl& list = *view->GetListCtrl();
        const auto click = [view](int id) { Control<QPushButton>(*view, id)->click(); };
        if (step == Step::Make) {
            Retype(*view->NumberEdit(), u"7");
            Retype(*view->TextEdit(), u"Meldung " + FirstWord());
            click(CViewTextLibraryTable::IDC_ADD);
            ExpectNew(m_messages, u"Meldung " + FirstWord());
            ExpectNoMessage("message made");
            return;
        }
        ClickRow(list, 0);
        Retype(*view->TextEdit(), u"Meldung " + Kind().words.second);
        click(CViewTextLibraryTable::IDC_UPDATE);
        m_messages[0][1] = HeldBy(1, u"Meldung " + Kind().words.second);
        ExpectNoMessage("message translated");

        ClickRow(list, 0);
        Retype(*view->NumberEdit(), u"8");
        Retype(*view->TextEdit(), u"Meldung " + Kind().words.added);
        click(CViewTextLibraryTable::IDC_ADD);
        ExpectNew(m_messages, u"Meldung " + Kind().words.added);
        ExpectNoMessage("message added");

        ClickRow(list, 0);
        Retype(*view->TextEdit(), u"Meldung XY");
        DiscardByClicking(list, 1);
    }

    std::vector<std::u16string> ShownMessages()
    {
        std::vector<std::u16string> texts;
        if (CViewTextLibraryTable* view = OpenMessageTable())
            for (int row = 0; row < view->GetListCtrl()->GetItemCount(); ++row)
                texts.push_back(Cell(*view->GetListCtrl(), row, 1));
        return texts;
    }

    // ---- Static texts: a new one is typed on the screen, or, in a 16-bit language, in its sheet;
    // Cancel in the sheet discards.

    static constexpr int kStaticTextX = 20;
    static constexpr int kStaticTextY[] = {20, 60};

    void StaticTextRoad(Step step)
    {
        CViewGraph* editor = OpenBlockZero();
        ASSERT_NE(editor, nullptr);
        if (step == Step::Make) {
            TypeStaticText(*editor, kStaticTextX, kStaticTextY[0], u"Text " + FirstWord());
            ExpectNew(m_staticTexts, u"Text " + FirstWord());
            ExpectNoMessage("static text made");
            return;
        }
        TypeStaticText(*editor, kStaticTextX, kStaticTextY[0], u"Text " + Kind().words.second);
        m_staticTexts[0][1] = HeldBy(1, u"Text " + Kind().words.second);
        ExpectNoMessage("static text translated");

        TypeStaticText(*editor, kStaticTextX, kStaticTextY[1], u"Text " + Kind().words.added);
        ExpectNew(m_staticTexts, u"Text " + Kind().words.added);
        ExpectNoMessage("static text added");

        EditStaticText(*editor, kStaticTextX + 2, kStaticTextY[0] + 2, [](GraphicObjectSheet& sheet, QLineEdit& edit) {
            Retype(edit, u"Text XY");
            sheet.reject();
        });
    }

    std::vector<std::u16string> ShownStaticTexts()
    {
        std::vector<std::u16string> texts;
        CViewGraph* editor = OpenBlockZero();
        for (std::size_t index = 0; editor && index < StaticTexts().size(); ++index)
            EditStaticText(*editor, kStaticTextX + 2, kStaticTextY[index] + 2,
                           [&](GraphicObjectSheet&, QLineEdit& edit) { texts.push_back(Shown(edit)); });
        return texts;
    }

    // ---- Text strips of a function key and an LED: 8-bit texts of their own, the same in every
    // language, refusing letters their code page cannot hold; Cancel discards.

    CViewFKey* OpenKeyStrip()
    {
        auto* view = Open<CViewFKey>(30013);
        if (view && m_keyRow < 0)
            m_keyRow = RowWithStrip(*view->GetListCtrl(), *view, CViewFKey::IDC_TEXT_STRIP,
                                    [view](int row) { view->GoToKeyRow(row); });
        if (view && m_keyRow >= 0)
            view->GoToKeyRow(m_keyRow);
        return view;
    }
    CViewLed* OpenLedStrip()
    {
        auto* view = Open<CViewLed>(30014);
        if (view && m_ledRow < 0)
            m_ledRow = RowWithStrip(*view->GetListCtrl(), *view, CViewLed::IDC_TEXT_STRIP,
                                    [view](int row) { SelectLedRow(*view, row); });
        if (view && m_ledRow >= 0)
            SelectLedRow(*view, m_ledRow);
        return view;
    }

    void StripRoad(Step step)
    {
        CViewFKey* keys = OpenKeyStrip();
        ASSERT_NE(keys, nullptr);
        ASSERT_GE(m_keyRow, 0);
        if (step == Step::Make) {
            EditStrip(*keys, CViewFKey::IDC_TEXT_STRIP, [](CDiaTextStrip& dialog) { TypeStrip(dialog, u"Pumpe ÄÖÜß"); });
            CViewLed* leds = OpenLedStrip();
            ASSERT_NE(leds, nullptr);
            ASSERT_GE(m_ledRow, 0);
            EditStrip(*leds, CViewLed::IDC_TEXT_STRIP, [](CDiaTextStrip& dialog) { TypeStrip(dialog, u"Störung é"); });
            m_strips = {{u"Pumpe ÄÖÜß", u"Pumpe ÄÖÜß"}, {u"Störung é", u"Störung é"}};
            ExpectNoMessage("strips made");
            return;
        }
        // A Cyrillic word is refused where it is typed, quoted whole with the letters refused; Cancel
        // keeps the text.
        EditStrip(*keys, CViewFKey::IDC_TEXT_STRIP, [this](CDiaTextStrip& dialog) {
            Retype(dialog.Edit(), u"Насос");
            dialog.accept();
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_EQ(m_user.Messages().size(), 1u);
            EXPECT_EQ(m_user.Messages().front().wideText.rfind(u"\"Насос\" cannot be stored as typed", 0), 0u)
                << m_user.Messages().front().text;
            EXPECT_NE(m_user.Messages().front().wideText.find(u"lacks the letters Н а с о."), std::u16string::npos);
            m_user.Clear();
            dialog.reject();
        });
        CViewLed* leds = OpenLedStrip();
        ASSERT_NE(leds, nullptr);
        EditStrip(*leds, CViewLed::IDC_TEXT_STRIP, [](CDiaTextStrip& dialog) {
            Retype(dialog.Edit(), u"XY");
            dialog.reject();
        });
        ExpectNoMessage("strips discarded");
    }

    std::vector<std::u16string> ShownStrips()
    {
        std::vector<std::u16string> texts;
        const auto read = [&](CDiaTextStrip& dialog) { texts.push_back(Shown(dialog.Edit())); };
        if (CViewFKey* keys = OpenKeyStrip())
            EditStrip(*keys, CViewFKey::IDC_TEXT_STRIP, read);
        if (CViewLed* leds = OpenLedStrip())
            EditStrip(*leds, CViewLed::IDC_TEXT_STRIP, read);
        return texts;
    }

    // ---- The checks

    // Each object's text in each language: in the model, in its view, and in the model again after
    // the view showed it.
    void ExpectEveryText(const char* when)
    {
        SCOPED_TRACE(when);
        for (std::size_t language = 0; language < 2; ++language) {
            SCOPED_TRACE("language " + std::to_string(language));
            for (const ObjectKind& kind : ObjectKinds())
                EXPECT_EQ(kind.stored(language), Column(this->*kind.expected, language)) << kind.name << " stored";
        }
        for (std::size_t language = 0; language < 2; ++language) {
            SCOPED_TRACE("shown in language " + std::to_string(language));
            SelectLanguage(language);
            for (const ObjectKind& kind : ObjectKinds())
                EXPECT_EQ((this->*kind.shown)(), Column(this->*kind.expected, language)) << kind.name << " shown";
            for (const ObjectKind& kind : ObjectKinds())
                EXPECT_EQ(kind.stored(language), Column(this->*kind.expected, language))
                    << kind.name << " stored after the view showed it";
        }
        ExpectAlarmsInTheFirstGroup();
        ExpectNoMessage(when);
    }

    static std::vector<std::u16string> Column(const Texts& texts, std::size_t language)
    {
        std::vector<std::u16string> column;
        for (const auto& text : texts)
            column.push_back(text[language]);
        return column;
    }

    // The language export in Unicode holds each object's texts under its number, in language order.
    void ExpectExportedTexts()
    {
        ScopedTempFolder folder("mlexport");
        const std::string path = (folder.Path() / "texts.txt").string();
        RunWithDialogs(30212, path, CFileDialogEncoding::kUnicode, ';');
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string raw = bytes.str();
        std::u16string written;
        for (std::size_t at = 0; at + 1 < raw.size(); at += 2)
            written.push_back(char16_t(std::uint8_t(raw[at]) | std::uint8_t(raw[at + 1]) << 8));
        for (const ObjectKind& kind : ObjectKinds())
            for (const auto& text : this->*kind.expected) {
                if (kind.prefix[0] == 0)
                    continue;
                const std::u16string row = u";\"" + text[0] + u"\";\"" + text[1] + u"\";\r\n";
                EXPECT_NE(written.find(row), std::u16string::npos) << kind.name << ": " << Utf16ToAnsi(text[1]);
            }
    }

    Texts m_groups, m_alarms, m_timeChannels, m_messages, m_staticTexts, m_strips;
    int m_keyRow = -1;
    int m_ledRow = -1;
};

TEST_P(MultiLanguageEditing, EveryLanguageKeepsItsTextsThroughEveryEdit)
{
    const Order order = GetParam().order;
    if (order == Order::LanguagesFirst) {
        AddLanguages();
        SelectLanguage(0);
    }
    for (const ObjectKind& kind : ObjectKinds()) {
        SCOPED_TRACE(kind.name);
        (this->*kind.road)(Step::Make);
        // The groups come first.
        if (order == Order::GroupFirst && &kind == &ObjectKinds().front()) {
            AddLanguages();
            SelectLanguage(0);
        }
        ASSERT_FALSE(HasFatalFailure());
    }
    if (order == Order::ObjectsFirst)
        AddLanguages();
    SelectLanguage(1);
    for (const ObjectKind& kind : ObjectKinds()) {
        SCOPED_TRACE(kind.name);
        (this->*kind.road)(Step::Edit);
        ASSERT_FALSE(HasFatalFailure());
    }
    ExpectEveryEntryReferred();
    ExpectEveryText("as edited");

    const std::string first = SaveActiveProjectAs("edited.tva");
    ASSERT_TRUE(SaveCloseAndReopenProject("edited.tva"));
    EXPECT_TRUE(GetActiveDocument()->GetOpenReport().Empty()) << GetActiveDocument()->GetOpenReport().Describe();
    ExpectNoMessage("reopening");
    ExpectEveryText("reopened");
    ExpectExportedTexts();
    const std::string second = SaveActiveProjectAs("edited.tva");
    EXPECT_EQ(FirstDifference(first, second), "");
}

INSTANTIATE_TEST_SUITE_P(KindsAndOrders, MultiLanguageEditing, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.kind.name) + "_" + kOrderNames[int(info.param.order)];
                         });

} // namespace
