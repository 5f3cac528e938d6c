/*
 * Drives the time channel view the way a user does: rows are selected, fields filled and buttons
 * clicked, then the results are compared with both the project's container and the list on screen.
 * The fixture opens a project before each test and supplies the append and read-back helpers.
 * Single tests cover the empty project, intervals, languages and copying of plain text. The table
 * of edge cases shares one test body, which appends lettered channels, runs the case's action and
 * compares texts, selection and rows.
 */
#include "tests/app/ItemListTestSupport.h"
#include "tests/app/ProjectTextsTestSupport.h"

#include "core/ObjectTypeIds.h"
#include "model/DTimeChContainer.h"
#include "model/ProjectAccessors.h"
#include "uikit/CommandIds.h"
#include "uikit/CommandRouting.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/UpdateHints.h"
#include "views/CViewTimeCh.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <functional>
#include <string>

namespace {

// The helpers are public because the case lambdas further down are not members of the fixture and
// reach it through a plain reference.
class TimeChannelList : public ItemListTest<CViewTimeCh>
{
public:
    void SetUp() override
    {
        ItemListTest::SetUp();
        Open(kModelTarvik90);
    }

    // Types a text and a signal into the edit area and appends the channel.
    void AppendChannel(const char* text, const char* address = "M1")
    {
        // Clearing the selection first makes the typed fields belong to a fresh channel and not to
        // an edit of a selected row.
        Select({});
        SetText(CViewTimeCh::IDC_TEXT, text);
        SetText(CViewTimeCh::IDC_ADDRESS, address);
        Click(CViewTimeCh::IDC_APPEND);
    }

    // Reads the model and not the list control, so a test that compares both notices when the view
    // and the project drift apart.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        DTimeChContainer* channels = GetTimeChContainer();
        // GetAt gives null for the index after the last channel, and that ends the loop; an empty
        // container yields an empty vector.
        for (std::size_t index = 0; DTimeChannel* channel = channels->GetAt(index); ++index)
            texts.push_back(channel->m_text.GetText());
        return texts;
    }
    std::string EditedText() const { return Control<QLineEdit>(*m_view, CViewTimeCh::IDC_TEXT)->text().toStdString(); }
};

using TextList = std::vector<std::string>;

struct TimeChannelCase
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters and digits only.
    const char* name;
    int channels;  // "A", "B", ... appended first
    // Takes the base fixture, so an action can use its helpers but does not see the case it
    // belongs to.
    std::function<void(TimeChannelList&)> act;
    TextList expected;
    // Zero-based rows that must be selected once the action has run.
    std::vector<int> selected;
};

TEST_F(TimeChannelList, AnEmptyProjectOffersAFreshChannelToAppend)
{
    EXPECT_EQ(m_view->GetTitleText(), "Timechannels");
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_TRUE(Control<QLineEdit>(*m_view, CViewTimeCh::IDC_TEXT)->isEnabled());
    EXPECT_TRUE(Button(CViewTimeCh::IDC_APPEND).isEnabled());
    // Insert, Update and Delete all need a selected row, and an empty list has none; Append is the
    // one way to begin.
    EXPECT_FALSE(Button(CViewTimeCh::IDC_INSERT).isEnabled());
    EXPECT_FALSE(Button(CViewTimeCh::IDC_UPDATE).isEnabled());
    EXPECT_FALSE(Button(CViewTimeCh::IDC_DELETE).isEnabled());
    EXPECT_TRUE(Button(CViewTimeCh::IDC_APPEND).isDefault());

    AppendChannel("Night");
    ASSERT_EQ(List().GetItemCount(), 1);
    // The first column counts from 1, while rows and container indices count from 0.
    EXPECT_EQ(List().GetItemText(0, 0), "1");
    EXPECT_EQ(List().GetItemText(0, 1), "M1");
    EXPECT_EQ(List().GetItemText(0, 2), "Night");
    EXPECT_EQ(Texts(), (TextList{"Night"}));
    EXPECT_TRUE(m_host.documentModified);
}

TEST_F(TimeChannelList, AnIntervalIsStoredFromItsRow)
{
    Select({});
    SetText(CViewTimeCh::IDC_TEXT, "Work");
    SetText(CViewTimeCh::IDC_ADDRESS, "M2");
    // The first index of kIntervalIds is the interval, the second its field: 0 and 1 are the day
    // boxes, 2 and 3 the time edits. Row 1 here must therefore end up in m_intervals[1], with the
    // box indices 1 and 5 stored unchanged as the days.
    Control<QComboBox>(*m_view, CViewTimeCh::kIntervalIds[1][0])->setCurrentIndex(1);
    Control<QComboBox>(*m_view, CViewTimeCh::kIntervalIds[1][1])->setCurrentIndex(5);
    SetText(CViewTimeCh::kIntervalIds[1][2], "0800");
    SetText(CViewTimeCh::kIntervalIds[1][3], "1700");
    Click(CViewTimeCh::IDC_APPEND);
    ASSERT_EQ(GetTimeChContainer()->GetCount(), 1u);
    DTimeChannel& channel = *GetTimeChContainer()->GetAt(0);
    EXPECT_EQ(channel.m_intervals[1].m_startDay.GetValue(), 1u);
    EXPECT_EQ(channel.m_intervals[1].m_endDay.GetValue(), 5u);
    EXPECT_EQ(channel.m_intervals[1].m_startTime.GetText(), "0800");

    // A time out of range stops the append with the focus on the row and changes nothing.
    Select({});
    SetText(CViewTimeCh::IDC_TEXT, "Bad");
    SetText(CViewTimeCh::kIntervalIds[0][2], "2599");
    Click(CViewTimeCh::IDC_APPEND);
    // The count is still the 1 from the first append, so the channel named "Bad" was not added
    // even in part.
    EXPECT_EQ(GetTimeChContainer()->GetCount(), 1u);
    EXPECT_FALSE(m_user.Messages().empty());
}

// In a project of two languages, Update replaces the selected channel's text in the current
// language only and keeps its text number; Append from an edited row makes a new text and leaves
// the row's own texts as they were.
TEST_F(TimeChannelList, UpdateChangesTheTextOfTheCurrentLanguageOnly)
{
    DProject& project = *GetProject();
    ASSERT_TRUE(AddLanguages(project, {{"English", false}, {"Deutsch", false}}));
    // Switching the text table alone does not tell the view; the hint is sent by hand so that its
    // fields follow the new language before a test types into them.
    const auto selectLanguage = [&](int language) {
        project.SelectTextTable(language, true);
        m_view->OnUpdate(nullptr, kHintProjectChanged, nullptr);
    };
    // Reading has a side effect: the language asked for stays selected afterwards, so the order of
    // the calls matters.
    const auto textIn = [&](std::size_t channel, int language) {
        selectLanguage(language);
        return GetTimeChContainer()->GetAt(channel)->m_text.GetTextAnsi();
    };
    selectLanguage(0);
    // The escapes are single bytes outside ASCII, which is why the texts are read back with
    // GetTextAnsi. A hex escape swallows every hex digit after it, so a letter such as "a" must
    // not follow one directly.
    AppendChannel("Boiler \xE9");
    // Taken before the update, so that the later comparison can tell a text changed in place from
    // a new text put in its stead.
    const std::uint32_t number = GetTimeChContainer()->GetAt(0)->m_text.GetValue().GetTextNumber();
    ASSERT_NE(number, 0u);

    selectLanguage(1);
    Select({0});
    SetText(CViewTimeCh::IDC_TEXT, "Kessel \xC4\xD6\xDC\xDF");
    Click(CViewTimeCh::IDC_UPDATE);
    EXPECT_EQ(GetTimeChContainer()->GetAt(0)->m_text.GetValue().GetTextNumber(), number);
    EXPECT_EQ(textIn(0, 0), "Boiler \xE9");
    EXPECT_EQ(textIn(0, 1), "Kessel \xC4\xD6\xDC\xDF");

    // The last textIn call left language 1 selected, so "Neu" is typed over the German text of row
    // 0.
    Select({0});
    SetText(CViewTimeCh::IDC_TEXT, "Neu");
    Click(CViewTimeCh::IDC_APPEND);
    ASSERT_EQ(GetTimeChContainer()->GetCount(), 2u);
    EXPECT_EQ(textIn(0, 1), "Kessel \xC4\xD6\xDC\xDF");
    EXPECT_EQ(textIn(0, 0), "Boiler \xE9");
    // The new text was entered in language 1 but reads the same in language 0.
    EXPECT_EQ(textIn(1, 0), "Neu");
}

// Kept apart from TimeChannelList so that the plain tests above need no parameter.
class TimeChannelCases : public TimeChannelList, public testing::WithParamInterface<TimeChannelCase>
{
};

TEST_P(TimeChannelCases, LeaveTheChannelsAndSelectionAsTheListShows)
{
    const TimeChannelCase& c = GetParam();
    // A count of 3 gives the channels "A", "B" and "C".
    for (int i = 0; i < c.channels; ++i)
        AppendChannel(std::string(1, char('A' + i)).c_str());
    // A failed ASSERT inside the action only leaves the lambda; the comparisons below still run.
    c.act(*this);
    EXPECT_EQ(Texts(), c.expected);
    EXPECT_EQ(Selected(), c.selected);
    // Has to be fatal, because the loop indexes the expected texts by the list's row.
    ASSERT_EQ(List().GetItemCount(), int(c.expected.size()));
    for (int row = 0; row < List().GetItemCount(); ++row)
        EXPECT_EQ(List().GetItemText(row, 2), c.expected[row]);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, TimeChannelCases,
    testing::Values(
        TimeChannelCase{"UpdateOnTheLastRowKeepsIt", 3,
                        [](TimeChannelList& t) {
                            // There is no row after 2, so the selection stays where it is.
                            t.Select({2});
                            t.SetText(CViewTimeCh::IDC_TEXT, "Z");
                            t.Click(CViewTimeCh::IDC_UPDATE);
                        },
                        {"A", "B", "Z"}, {2}},
        TimeChannelCase{"UpdateOnAMiddleRowMovesToTheNext", 3,
                        [](TimeChannelList& t) {
                            t.Select({1});
                            t.SetText(CViewTimeCh::IDC_TEXT, "Y");
                            t.Click(CViewTimeCh::IDC_UPDATE);
                            // After the update of row 1 the selection is on row 2 and the edit
                            // area has already loaded that row's text.
                            EXPECT_EQ(t.EditedText(), "C");
                        },
                        {"A", "Y", "C"}, {2}},
        TimeChannelCase{"SeveralRowsLeaveOnlyDelete", 3,
                        [](TimeChannelList& t) {
                            t.Select({0, 2});
                            EXPECT_FALSE(Control<QLineEdit>(*t.m_view, CViewTimeCh::IDC_TEXT)->isEnabled());
                            for (int id : {CViewTimeCh::IDC_INSERT, CViewTimeCh::IDC_UPDATE, CViewTimeCh::IDC_APPEND})
                                EXPECT_FALSE(t.Button(id).isEnabled()) << id;
                            EXPECT_TRUE(t.Button(CViewTimeCh::IDC_DELETE).isEnabled());
                            EXPECT_TRUE(t.Button(CViewTimeCh::IDC_EXIT).isEnabled());
                            // The answer is queued before the click, since the question comes up
                            // while the click is being handled. Rows 0 and 2 go, and "B" moves up
                            // to row 0 and is selected.
                            t.User().QueueAnswer(MessageResult::Yes);
                            t.Click(CViewTimeCh::IDC_DELETE);
                        },
                        {"B"}, {0}},
        TimeChannelCase{"InsertGoesBeforeTheSelectedRow", 2,
                        [](TimeChannelList& t) {
                            // The new channel takes index 1 and pushes "B" to 2; the selection
                            // stays on 1, which is now "N".
                            t.Select({1});
                            t.SetText(CViewTimeCh::IDC_TEXT, "N");
                            t.Click(CViewTimeCh::IDC_INSERT);
                        },
                        {"A", "N", "B"}, {1}},
        TimeChannelCase{"TwoPastedOverThreeReplaceThem", 5,
                        [](TimeChannelList& t) {
                            // The edit commands act on whatever has the focus, so the list must
                            // have it for rows to be copied instead of text. "C", "D" and "E" give
                            // way to copies of "A" and "B", leaving four channels with the first
                            // pasted one selected.
                            t.List().setFocus();
                            t.Select({0, 1});
                            t.m_view->OnEditCopy();
                            t.Select({2, 3, 4});
                            ASSERT_TRUE(t.m_view->IsEditPasteEnabled());
                            t.m_view->OnEditPaste();
                        },
                        {"A", "B", "A", "B"}, {2}},
        TimeChannelCase{"DiscardQuestionNoKeepsTheRowAndTheEdit", 2,
                        [](TimeChannelList& t) {
                            t.Select({0});
                            t.SetText(CViewTimeCh::IDC_TEXT, "Edited");
                            // Clicking another row with an unsaved edit raises the question; No
                            // must leave row 0 selected and the typed text in place.
                            t.User().QueueAnswer(MessageResult::No);
                            t.ClickRow(1);
                            EXPECT_EQ(t.EditedText(), "Edited");
                            EXPECT_EQ(t.User().Messages().back().text,
                                      "Changes have been made. These will be discarded. Proceed?");
                        },
                        {"A", "B"}, {0}},
        TimeChannelCase{"CutTakesOnlyWhatReachedTheClipboard", 2,
                        [](TimeChannelList& t) {
                            // This placement drops the data and reports failure, so the cut must
                            // not remove the row: it would otherwise be lost from both places.
                            SetClipboardPlacement([](std::unique_ptr<QMimeData>) { return false; });
                            t.List().setFocus();
                            t.Select({0});
                            t.m_view->OnEditCut();
                        },
                        {"A", "B"}, {0}}),
    [](const testing::TestParamInfo<TimeChannelCase>& info) { return std::string(info.param.name); });

TEST_F(TimeChannelList, CopyInTheTextEditCopiesText)
{
    AppendChannel("Lamp");
    Select({0});
    // Emptied first, so that the checks at the end see only what this copy put there.
    QApplication::clipboard()->clear();
    auto* edit = Control<QLineEdit>(*m_view, CViewTimeCh::IDC_TEXT);
    // Row 0 is selected as well, so a channel could be copied too; the focus in the edit decides
    // for the text.
    edit->setFocus();
    edit->selectAll();
    ASSERT_TRUE(m_view->IsEditCopyEnabled());
    m_view->OnCommand(ID_EDIT_COPY);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Lamp");
    EXPECT_FALSE(ClipboardHasObject(kTypeTimeChContainer));
}

} // namespace
