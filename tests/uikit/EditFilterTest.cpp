/*
 * Checks that edits and combo boxes let through only the characters a CharClass accepts, whether
 * typed or pasted. InstallEditFilter attaches the class to a line edit, and the upper-case name
 * class also changes small letters to capitals on the way in. The tests send key events or fill
 * the clipboard and paste, then compare the text left in the control. The clipboard is shared by
 * the whole application, so a test sets it just before it pastes.
 */
#include "core/CharClasses.h"
#include "uikit/CUniCodeEdit.h"
#include "uikit/EditFilter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace {

// Input and kept text are UTF-8 bytes and are decoded to QString before use, so one escaped letter
// such as \xc3\xa5 counts as one typed character.
struct FilterCase
{
    const char* name;
    CharClass charClass;
    const char* input;  // UTF-8
    const char* kept;
};

// GoogleTest finds this by argument lookup and prints the row's name for a failing parameter in
// place of its raw bytes.
void PrintTo(const FilterCase& c, std::ostream* out)
{
    *out << c.name;
}

// Refused characters vanish and the rest close up: "1a2 -3" loses the letter and the minus and
// becomes "12 3". In the upper-case row the blank and the dot go, while the small letters, the
// Nordic one included, turn into capitals.
const FilterCase kCases[] = {
    {"unsigned keeps digits and blanks", &IsDigitOrBlank, "1a2 -3", "12 3"},
    {"signed number keeps the minus", &IsDigitBlankOrMinus, "-1x2", "-12"},
    {"floating point", &IsNumberChar, "1.5E+3k", "1.5E+3"},
    {"time", &IsTimeChar, "12:3a0", "12:30"},
    {"date order", &IsDateOrderChar, "YMD/x9", "YMD/"},
    {"name keeps Nordic letters", &IsNameCharOem, "a_Z9 .\xc3\xa5\xc3\x85", "a_Z9\xc3\xa5\xc3\x85"},
    {"upper-case name capitalises", &IsUpperNameCharOem, "ab_c1 .\xc3\xa5", "AB_C1\xc3\x85"},
    {"printable", &IsPrintable, "a b\tc", "a bc"},
};

class EditFilterTyping : public testing::TestWithParam<FilterCase>
{
};

// Typing and pasting use separate edits, so neither result can hide a failure of the other.
TEST_P(EditFilterTyping, TypedAndPastedTextsKeepOnlyWhatTheClassAccepts)
{
    const FilterCase& c = GetParam();
    const QString input = QString::fromUtf8(c.input);
    const QString kept = QString::fromUtf8(c.kept);

    QLineEdit typed;
    InstallEditFilter(typed, c.charClass);
    QTest::keyClicks(&typed, input);
    EXPECT_EQ(typed.text(), kept);

    QLineEdit pasted;
    InstallEditFilter(pasted, c.charClass);
    QApplication::clipboard()->setText(input);
    pasted.paste();
    EXPECT_EQ(pasted.text(), kept);
}

INSTANTIATE_TEST_SUITE_P(Classes, EditFilterTyping, testing::ValuesIn(kCases));

// An edit of 16-bit text takes names in any script; the ANSI page's own characters pass the same
// test as in an 8-bit edit, and an 8-bit edit still refuses what its page cannot hold.
TEST(EditFilter, NamesInAnEditOfSixteenBitTextTakeTheLettersOfAnyScript)
{
    struct Case
    {
        CharClass charClass;
        bool sixteenBit;
        const char16_t* typed;
        const char16_t* kept;
    };
    // The first three rows type the same text. With 16-bit text the Cyrillic letters stay; without
    // it they are dropped. The letter Ü is refused in all three, so switching to 16-bit text does
    // not loosen the rule for characters of the ANSI page. The last row shows that a dash and a
    // middle dot are not taken for letters.
    const Case cases[] = {
        {&IsNameCharOem, true, u"Котёл_ä .Ü9", u"Котёл_ä9"},
        {&IsUpperNameCharOem, true, u"Котёл_ä .Ü9", u"КОТЁЛ_Ä9"},
        {&IsNameCharOem, false, u"Котёл_ä .Ü9", u"_ä9"},
        {&IsNameCharOem, true, u"a—b·c", u"abc"},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromStdU16String(c.typed);
        SCOPED_TRACE(typed.toStdString());
        CUniCodeEdit edit;
        edit.EnableUnicode(c.sixteenBit);
        InstallEditFilter(edit, c.charClass);
        for (QChar character : typed) {
            // The character travels only as the event's text under an unknown key code, so the
            // filter has to judge the text and not the key.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(&edit, &press);
        }
        EXPECT_EQ(edit.text(), QString::fromStdU16String(c.kept));
        // Without this the paste would be appended to the typed text.
        edit.clear();
        QApplication::clipboard()->setText(typed);
        edit.paste();
        EXPECT_EQ(edit.text(), QString::fromStdU16String(c.kept));
    }
}

// Typing "a" between the two letters must insert the capital at the cursor and move it on by one,
// from 1 to 2. Rewriting the whole text would give the same "AAB" but leave the cursor at the end,
// at 3.
TEST(EditFilter, UpperCaseNameTypesTheCapitalInPlaceOfTheSmallLetter)
{
    QLineEdit edit;
    InstallEditFilter(edit, &IsUpperNameCharOem);
    QTest::keyClicks(&edit, QStringLiteral("AB"));
    edit.setCursorPosition(1);
    QTest::keyClick(&edit, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("AAB"));
    EXPECT_EQ(edit.cursorPosition(), 2);
}

// Copy, cut and undo arrive as letter keys with Ctrl held. A filter that treated them as typed
// letters would insert C, X or Z or swallow the command.
TEST(EditFilter, ClipboardAndUndoKeysPassUnfiltered)
{
    QLineEdit edit;
    InstallEditFilter(edit, &IsUpperNameCharOem);
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("AB"));
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QString());
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("AB"));
}

TEST(EditFilter, CombosTakeOnlyThePrintableAndNameClasses)
{
    QComboBox named;
    named.setEditable(true);
    InstallComboFilter(named, &IsUpperNameCharOem);
    QTest::keyClicks(named.lineEdit(), QStringLiteral("a-b"));
    EXPECT_EQ(named.currentText(), QStringLiteral("AB"));

    // The digit class is not applied to combos: "a1" stays whole here, while the unsigned row
    // above drops the letter in a line edit.
    QComboBox numeric;
    numeric.setEditable(true);
    InstallComboFilter(numeric, &IsDigitOrBlank);
    QTest::keyClicks(numeric.lineEdit(), QStringLiteral("a1"));
    EXPECT_EQ(numeric.currentText(), QStringLiteral("a1"));
}

} // namespace
