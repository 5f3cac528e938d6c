#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "platform/TextConversion.h"
#include "uikit/CFormViewGeneral.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ViewKinds.h"
#include "views/CSearchView.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

namespace {

struct MatchCase
{
    const char* name;
    std::u16string find;
    std::u16string text;
    int wholeWord;
    int matchCase;
    bool found;
};

// A searchable view as the text views are: a list of texts with a current entry.
class SearchableStandIn final : public CFormViewGeneral
{
public:
    SearchableStandIn() : CFormViewGeneral(kViewLanguageLibrary) {}

    bool CanFind() override { return true; }
    bool PrepareFind(SearchCriteria& criteria) override
    {
        // Switches on four of the window's controls. The language-only box is not among them,
        // which is why the test below finds it disabled.
        criteria.enableWholeWord = criteria.enableMatchCase = criteria.enableUp = criteria.enableDown = 1;
        return true;
    }
    bool FindNext(SearchCriteria& criteria) override
    {
        ++m_calls;
        // Starts one step beyond the current entry, so a hit is not found again, and does not
        // wrap: past either end it returns false and m_current stays. The step comes from
        // criteria.direction, which must not be 0 or the loop would not advance.
        for (int i = m_current + criteria.direction; i >= 0 && i < int(m_texts.size()); i += criteria.direction)
            if (CSearchView::MatchText(criteria, AnsiToOem(m_texts[std::size_t(i)]))) {
                m_current = i;
                return true;
            }
        return false;
    }

    std::vector<std::string> m_texts{"IO2", "IO 2", "X", "io", "AIO", "IO"};
    // Before the first entry, so that the first downward step tests index 0.
    int m_current = -1;
    int m_calls = 0;
};

class Find : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartApp();
        // In place of the program's own view of the kind, which start-up registers.
        m_previous = RegisterViewClass(kViewLanguageLibrary, [] { return new SearchableStandIn; });
        m_app->OnFileNew();
    }
    void TearDown() override
    {
        AppTest::TearDown();
        RegisterViewClass(kViewLanguageLibrary, m_previous);
    }

    // "&Find" from the Edit menu, as the user picks it.
    CSearchView& OpenFind()
    {
        QAction* find = Frame().Action(30255);
        Frame().UpdateCommandUI(find);
        EXPECT_TRUE(find->isEnabled());
        find->trigger();
        return *Frame().GetSearchView();
    }

    // Finds the text under the options, returns the entry the view went to.
    int Next(CSearchView& search, const char* text, bool up = false)
    {
        // Needs m_view to be set. When nothing is found the view does not move, so a result equal
        // to the previous one means no further hit.
        Control<QLineEdit>(search, CSearchView::IDC_FIND_WHAT)->setText(QString::fromUtf8(text));
        Control<QRadioButton>(search, up ? CSearchView::IDC_UP : CSearchView::IDC_DOWN)->click();
        Control<QPushButton>(search, IDOK)->click();
        return m_view->m_current;
    }

    ViewCreator m_previous;
    SearchableStandIn* m_view = nullptr;
};

} // namespace

TEST(SearchMatching, WholeWordsAndCaseInEveryScript)
{
    // The columns after the name are search text, searched text, whole word, match case and
    // expected result. In "IO2 IO" the first IO is refused because 2 follows it, and the search
    // must go on to the second one to succeed.
    const MatchCase cases[] = {
        {"inside a longer word", u"IO", u"IO2", 1, 0, false},
        {"digit before", u"IO", u"2IO", 1, 0, false},
        {"blank after", u"IO", u"IO 2", 1, 0, true},
        {"punctuation around", u"IO", u"(IO).", 1, 0, true},
        {"whole text", u"IO", u"IO", 1, 0, true},
        {"at the end", u"IO", u"M IO", 1, 0, true},
        {"a later occurrence", u"IO", u"IO2 IO", 1, 0, true},
        {"part of a word allowed", u"IO", u"IO2", 0, 0, true},
        {"small finds capitals", u"io", u"IO 2", 1, 0, true},
        {"case kept", u"io", u"IO 2", 1, 1, false},
        {"Nordic letter after", u"IO", u"IO\u00c5", 1, 0, false},
        {"Nordic letter before", u"IO", u"\u00f8IO", 1, 0, false},
        {"Nordic letters folded", u"\u00e5\u00e4\u00f6", u"\u00c5\u00c4\u00d6", 1, 0, true},
        {"Greek word", u"\u0391\u0392", u"\u0391\u0392\u0393", 1, 0, false},
        {"Greek folded", u"\u03b1\u03b2", u"\u0391\u0392 \u0393", 1, 0, true},
        {"Cyrillic folded", u"\u0434\u0430", u"\u0414\u0410!", 1, 0, true},
        {"CJK neighbour is a letter", u"IO", u"IO\u4e2d", 1, 0, false},
        {"empty search text", u"", u"IO", 0, 0, false},
    };
    for (const MatchCase& row : cases) {
        SCOPED_TRACE(row.name);
        SearchCriteria criteria;
        criteria.wholeWord = row.wholeWord;
        criteria.matchCase = row.matchCase;
        criteria.textWide = row.find;
        EXPECT_EQ(CSearchView::MatchWideText(criteria, row.text), row.found);
        // The 8-bit form gives the same answer where the terminal's character set holds the text.
        const std::string oemFind = Utf16ToOem(row.find);
        const std::string oemText = Utf16ToOem(row.text);
        // A character the 8-bit set cannot hold does not survive the way there and back; such a
        // row is checked in UTF-16 only.
        if (OemToUtf16(oemFind) == row.find && OemToUtf16(oemText) == row.text) {
            criteria.textOem = oemFind;
            EXPECT_EQ(CSearchView::MatchText(criteria, oemText), row.found);
        }
    }
}

TEST_F(Find, FindsDownAndUpInTheActiveView)
{
    ASSERT_NE(Frame().OpenView(kViewLanguageLibrary), nullptr);
    m_view = dynamic_cast<SearchableStandIn*>(GetActiveView());
    ASSERT_NE(m_view, nullptr);
    CSearchView& search = OpenFind();
    EXPECT_TRUE(search.isVisible());
    EXPECT_EQ(&OpenFind(), &search) << "a second Find shows the same window";
    EXPECT_TRUE(Control<QRadioButton>(search, CSearchView::IDC_DOWN)->isChecked());
    EXPECT_FALSE(FindControl(search, CSearchView::IDC_LANGUAGE_ONLY)->isEnabled()) << "not offered by the view";
    Control<QCheckBox>(search, CSearchView::IDC_WHOLE_WORD)->setChecked(true);

    // With whole words on, index 0 "IO2" is refused, so the hits are 1 "IO 2", 3 "io" and 5 "IO";
    // the fourth search has nothing left and stays at 5. Upwards from 5, "AIO" at 4 is refused.
    for (int expected : {1, 3, 5, 5})
        EXPECT_EQ(Next(search, "IO"), expected);
    for (int expected : {3, 1, 1})
        EXPECT_EQ(Next(search, "IO", true), expected);
    Control<QCheckBox>(search, CSearchView::IDC_MATCH_CASE)->setChecked(true);
    EXPECT_EQ(Next(search, "IO"), 5) << "the small io is passed";

    // Index 5 is the last entry, so the position alone would not show whether the view was asked;
    // the call count does.
    const int calls = m_view->m_calls;
    EXPECT_EQ(Next(search, ""), 5);
    EXPECT_EQ(m_view->m_calls, calls) << "an empty text is not looked for";
}

TEST_F(Find, AListViewLeavesOnlyCancel)
{
    ASSERT_NE(Frame().OpenView(kViewLanguageLibrary), nullptr);
    m_view = dynamic_cast<SearchableStandIn*>(GetActiveView());
    CSearchView& search = OpenFind();
    ASSERT_TRUE(FindControl(search, IDOK)->isEnabled());

    ASSERT_NE(Frame().OpenView(kViewBlockList), nullptr);
    QAction* find = Frame().Action(30255);
    Frame().UpdateCommandUI(find);
    EXPECT_FALSE(find->isEnabled());
    search.Attach();
    const int ids[] = {CSearchView::IDC_FIND_WHAT, CSearchView::IDC_WHOLE_WORD, CSearchView::IDC_MATCH_CASE,
                       CSearchView::IDC_LANGUAGE_ONLY, CSearchView::IDC_UP, CSearchView::IDC_DOWN, IDOK};
    for (int id : ids)
        EXPECT_FALSE(FindControl(search, id)->isEnabled()) << id;
    EXPECT_TRUE(FindControl(search, IDCANCEL)->isEnabled());
    Control<QPushButton>(search, IDCANCEL)->click();
    EXPECT_FALSE(search.isVisible());
    EXPECT_EQ(Frame().GetSearchView(), &search) << "Cancel only hides the window";
    // The reference is dead from here on; OpenFind below must get a new window and not the old
    // pointer.
    delete &search;
    ASSERT_NE(Frame().OpenView(kViewLanguageLibrary), nullptr);
    EXPECT_TRUE(OpenFind().isVisible()) << "a destroyed Find window is made anew";
}
