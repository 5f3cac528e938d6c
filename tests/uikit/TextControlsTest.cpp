/*
 * Checks how the text controls hold, accept, hand over and draw 8-bit and 16-bit text. The tests
 * that depend on the mode create a RecordingHost before their controls and flip its oemFont flag,
 * which stands for the terminal font being in use. With the flag on, the OEM edits and combos keep
 * OEM 850 codes as their text; with it off, they keep ANSI 1252 text. UpdateFont carries a changed
 * flag into controls that already exist, converting what they hold. Expected values are written as
 * byte codes and compared through FromQt, so a wrong code page shows up as a wrong byte.
 */
#include "platform/TextConversion.h"
#include "raster/fonts/TerminalFonts.h"
#include "terminals/CurrentTerminal.h"
#include "tests/support/FakeTerminal.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/CQMComboBox.h"
#include "uikit/CQMListBox.h"
#include "uikit/CUniCodeEdit.h"
#include "uikit/CUniComboBox.h"
#include "uikit/CZAVComboBox.h"
#include "uikit/CZAVEdit.h"
#include "uikit/DataExchange.h"
#include "uikit/EditFilter.h"
#include "uikit/OemFontEditing.h"
#include "uikit/QtText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// OEM 850 and ANSI 1252 codes of the same letters.
constexpr char kOemEAcute = '\x82';   // é
constexpr char kAnsiEAcute = '\xE9';
constexpr char kOemUUmlaut = '\x81';  // ü
constexpr char kAnsiUUmlaut = '\xFC';

// Types each character as the window system delivers a key that has no Qt key code of its own.
void Type(QWidget* widget, std::u16string_view text)
{
    for (const char16_t ch : text) {
        // With Key_unknown the character travels only in the event's text. sendEvent delivers at
        // once and does not take ownership, so the event can live on the stack and the result can
        // be checked straight after the call. Each event carries one UTF-16 unit, so a character
        // beyond U+FFFF would arrive as two halves.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(ch)));
        QApplication::sendEvent(widget, &press);
    }
}

TEST(TextControlsTest, OnlyOemEditsAndCombosShowOemTextUnderTheTerminalFont)
{
    RecordingHost host;
    struct Row
    {
        const char* name;
        // A factory, so that each control is built within its own round of the loop and destroyed
        // at its end.
        std::function<std::unique_ptr<QWidget>()> make;
        bool oemUnderTerminalFont;
    };
    const Row rows[] = {
        {"CZAVEditOem", [] { return std::make_unique<CZAVEditOem>(); }, true},
        {"CUniCodeEdit", [] { return std::make_unique<CUniCodeEdit>(); }, true},
        {"CZAVComboBox", [] { return std::make_unique<CZAVComboBox>(); }, true},
        {"CUniComboBox", [] { return std::make_unique<CUniComboBox>(); }, true},
        {"CZAVEditAnsi", [] { return std::make_unique<CZAVEditAnsi>(); }, false},
        {"CQMComboBox", [] { return std::make_unique<CQMComboBox>(); }, false},
        {"CQMListBox", [] { return std::make_unique<CQMListBox>(); }, false},
        {"QLineEdit", [] { return std::make_unique<QLineEdit>(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<QWidget> control = row.make();
        // The round before left the flag on, so it is reset before the new control is asked. The
        // same control is then asked again with the flag on and no UpdateFont between, so the
        // answer has to follow the flag at the time of the call.
        host.oemFont = false;
        EXPECT_TRUE(IsAnsiTextControl(control.get()));
        host.oemFont = true;
        EXPECT_EQ(IsAnsiTextControl(control.get()), !row.oemUnderTerminalFont);
    }
}

TEST(TextControlsTest, EditsHandTheirTextOverInOemForm)
{
    RecordingHost host;
    const QString ansi = ToQt(std::string{'d', kAnsiEAcute, 'j', kAnsiUUmlaut});
    const std::string oem{'d', kOemEAcute, 'j', kOemUUmlaut};

    CZAVEditAnsi ansiEdit;
    ansiEdit.setText(ansi);
    CZAVEditOem oemEdit;
    oemEdit.setText(ansi);
    // Both edits were filled with ANSI text before the flag is set, so both must convert: E9
    // becomes 82 and FC becomes 81, while 'd' and 'j' stay as they are.
    EXPECT_EQ(ansiEdit.GetTextOem(), oem);
    EXPECT_EQ(oemEdit.GetTextOem(), oem);

    // Under the terminal font the OEM edit holds the OEM bytes themselves; the ANSI edit converts.
    host.oemFont = true;
    // A new edit is used because oemEdit still holds ANSI text. Converting here would be wrong:
    // the bytes 82 and 81 are already OEM and must come back unchanged.
    CZAVEditOem terminalFontEdit;
    terminalFontEdit.setText(ToQt(oem));
    EXPECT_EQ(terminalFontEdit.GetTextOem(), oem);
    EXPECT_EQ(ansiEdit.GetTextOem(), oem);
}

TEST(TextControlsTest, TypingUnderTheTerminalFontEntersOemCharacters)
{
    RecordingHost host;
    host.oemFont = true;
    CZAVEditOem edit;
    Type(&edit, u"\u00e9t\u00fc");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(FromQt(edit.text()), (std::string{kOemEAcute, 't', kOemUUmlaut}));

    CZAVComboBox combo;
    // A combo box has a line edit only while it is editable; without this call lineEdit() would be
    // null.
    combo.setEditable(true);
    Type(combo.lineEdit(), u"\u00e9");
    EXPECT_EQ(FromQt(combo.currentText()), std::string(1, kOemEAcute));

    // Pasted text is converted as typed text is.
    const QString kept = QApplication::clipboard()->text();
    // The clipboard belongs to the whole session, so its text is put back as soon as the paste is
    // done. The paste lands at the cursor, which typing left at the end, so one more 81 follows
    // the three characters already there.
    QApplication::clipboard()->setText(QString::fromUtf16(u"\u00fc"));
    QTest::keySequence(&edit, QKeySequence::Paste);
    QApplication::clipboard()->setText(kept);
    EXPECT_EQ(FromQt(edit.text()), (std::string{kOemEAcute, 't', kOemUUmlaut, kOemUUmlaut}));

    // Once the mode is off, typing is no longer converted.
    host.oemFont = false;
    // UpdateFont comes first, then the fields are emptied, so what is read below comes only from
    // keys typed after the change. The same é that gave 82 above must now give E9.
    edit.UpdateFont();
    combo.UpdateFont();
    edit.clear();
    combo.clearEditText();
    Type(&edit, u"\u00e9");
    Type(combo.lineEdit(), u"\u00e9");
    EXPECT_EQ(FromQt(edit.text()), std::string(1, kAnsiEAcute));
    EXPECT_EQ(FromQt(combo.currentText()), std::string(1, kAnsiEAcute));
}

TEST(TextControlsTest, NameFiltersTestTheOemLettersAndModeChangesKeepThem)
{
    RecordingHost host;
    host.oemFont = true;
    CZAVEditOem edit;
    // The typed letters are lower case but the kept ones are capitals: 'a' becomes 'A', and U+00E4
    // ends as 8E, the OEM code of the capital letter.
    InstallEditFilter(edit, &IsUpperNameCharOem);
    Type(&edit, u"a\u00e4-");
    EXPECT_EQ(FromQt(edit.text()), "A\x8E");  // OEM 850 Ä; the dash is refused
    EXPECT_EQ(edit.GetTextOem(), "A\x8E");
    // Leaving the mode keeps the letters.
    host.oemFont = false;
    // UpdateFont rewrites the held text from 8E to U+00C4. GetTextOem gives the same bytes before
    // and after, since it now converts where it handed them over directly before.
    edit.UpdateFont();
    EXPECT_EQ(edit.text(), QString::fromUtf16(u"A\u00c4"));
    EXPECT_EQ(edit.GetTextOem(), "A\x8E");

    CZAVComboBox combo;
    // The item is added while the flag is off, so it starts as ANSI text. Each UpdateFont below
    // must convert the items of the list too, once in each direction.
    combo.addItem(QString::fromUtf16(u"\u00c4"));
    host.oemFont = true;
    combo.UpdateFont();
    EXPECT_EQ(FromQt(combo.itemText(0)), "\x8E");
    host.oemFont = false;
    combo.UpdateFont();
    EXPECT_EQ(combo.itemText(0), QString::fromUtf16(u"\u00c4"));
}

TEST(TextControlsTest, TheTerminalFontDrawsTheOemTextsGlyphs)
{
    RecordingHost host;
    host.oemFont = true;
    FakeTerminal terminal;
    // Declared after the terminal whose address it takes, so it is destroyed first. It must also
    // stand before TerminalCharacterSetFont, which is asked for its font under this terminal.
    const ScopedCurrentTerminal current(&terminal);
    const CCachedFont* font = TerminalCharacterSetFont();
    ASSERT_NE(font, nullptr);

    CZAVEditOem edit;
    edit.resize(200, 30);
    edit.setText(ToQt(std::string(1, kOemEAcute)));
    // grab() renders the widget into a pixmap without the edit having been shown.
    const QImage picture = edit.grab().toImage();
    // The glyph of OEM 0x82 appears somewhere on the edit in doubled pixels.
    const std::uint8_t* glyph = font->GetGlyph(std::uint8_t(kOemEAcute));
    ASSERT_NE(glyph, nullptr);
    const QColor ink = edit.palette().color(QPalette::Active, QPalette::Text);
    bool found = false;
    // The frame and margins of the edit decide where the text lands, so every offset at which a
    // whole cell fits is tried. The bounds keep pixelColor inside the picture.
    for (int top = 0; top + kOemCellHeight <= picture.height() && !found; ++top)
        for (int left = 0; left + kOemCellWidth <= picture.width() && !found; ++left) {
            int wrong = 0;
            // Each glyph byte is one row, with bit 32 as the leftmost of six columns. Halving x
            // and y undoes the doubling: x = 5, y = 9 tests row 4 with 32 >> 2 = 8. Both loops end
            // at the first pixel that differs.
            for (int y = 0; y < kOemCellHeight && !wrong; ++y)
                for (int x = 0; x < kOemCellWidth && !wrong; ++x)
                    wrong += (picture.pixelColor(left + x, top + y) == ink)
                             != bool(glyph[y / 2] & (32 >> (x / 2)));
            found = wrong == 0;
        }
    EXPECT_TRUE(found);
}

TEST(TextControlsTest, UnicodeEditRoundTripsSixteenBitTextWithinItsBuffer)
{
    RecordingHost host;
    CUniCodeEdit edit;
    EXPECT_FALSE(edit.IsUnicodeEnabled());  // no multi-language project
    // While 16-bit text is not enabled, setting it must leave nothing behind to read.
    edit.SetUnicodeText(u"x");
    EXPECT_EQ(edit.GetUnicodeText(), u"");

    edit.EnableUnicode(true);
    // These characters have no 1252 code, so a detour through 8-bit text would lose them. The 199
    // come back whole; the 200 of the second call are cut at the limit rather than refused.
    const std::u16string text = std::u16string(198, u'\u05d0') + u"\u4e2d";  // 199 characters
    edit.SetUnicodeText(text);
    EXPECT_EQ(edit.GetUnicodeText(), text);
    edit.SetUnicodeText(text + u"z");  // one more than the buffer holds
    EXPECT_EQ(edit.GetUnicodeText().size(), std::size_t(CUniCodeEdit::kMaxUnicodeLength));

    std::u16string exchanged = u"\u00e9\u4e2d";
    // false fills the control from the variable and true reads it back. Clearing the variable
    // between the two proves that the text came from the control.
    DataExchange load(false);
    DDX_UniCodeEdit(load, edit, exchanged);
    exchanged.clear();
    DataExchange save(true);
    DDX_UniCodeEdit(save, edit, exchanged);
    EXPECT_EQ(exchanged, u"\u00e9\u4e2d");

    // Typed 16-bit characters stay what they are, even under the terminal font.
    host.oemFont = true;
    edit.UpdateFont();
    edit.clear();
    Type(&edit, u"\u00e9\u4e2d");
    EXPECT_EQ(edit.GetUnicodeText(), u"\u00e9\u4e2d");
}

TEST(TextControlsTest, UnicodeComboFindsItsSixteenBitItems)
{
    RecordingHost host;
    CUniComboBox combo;
    combo.EnableUnicode(true);
    EXPECT_EQ(combo.AddUnicodeString(u"\u4e2d\u6587"), 0);
    EXPECT_EQ(combo.AddString("Plain"), 1);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("WW"));  // a placeholder as long as the text
    // The search begins after the given index, so -1 covers the whole list. After item 1 nothing
    // is left, and the search does not wrap round to item 0; a start beyond the end finds nothing.
    EXPECT_EQ(combo.FindUnicodeStringExact(-1, u"\u4e2d\u6587"), 0);
    EXPECT_EQ(combo.FindUnicodeStringExact(1, u"\u4e2d\u6587"), -1);
    EXPECT_EQ(combo.FindUnicodeStringExact(50, u"\u4e2d\u6587"), -1);
    // The 8-bit search ignores case.
    EXPECT_EQ(combo.FindStringExact(-1, "plain"), 1);
    EXPECT_EQ(combo.GetUnicodeText(1), u"");  // an item without 16-bit text draws empty
    EXPECT_EQ(combo.GetUnicodeText(40), u"");
    EXPECT_EQ(combo.GetLBText(1), "Plain");
    EXPECT_EQ(combo.GetLBText(7), "");
}

TEST(TextControlsTest, WideningComboAndMarkingListBox)
{
    CQMComboBox empty;
    // The fixed extra is 2 * 2 + 2 = 6 pixels, and it is all that remains without entries. Below,
    // the same 6 is added to the widest entry, measured in the combo's own font.
    EXPECT_EQ(empty.DroppedWidth(), 2 * 2 + 2);
    CQMComboBox combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("a much longer entry")});
    EXPECT_EQ(combo.DroppedWidth(), QFontMetrics(combo.font()).horizontalAdvance(QStringLiteral("a much longer entry")) + 6);

    CQMListBox list;
    list.addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    list.SetMarked(9, true);  // outside: ignored
    list.SetMarked(1, true);
    list.SetMarked(3, true);
    // Marking an item twice must not add a second mark, or item 3 would be found at position 2
    // below. FindMarked gives the position among the marks, not the row: marks {1, 3} give 0 and
    // 1.
    list.SetMarked(1, true);
    EXPECT_EQ(list.FindMarked(1), 0);
    EXPECT_EQ(list.FindMarked(3), 1);
    EXPECT_EQ(list.FindMarked(9), -1);
    list.DeleteString(1);
    EXPECT_EQ(list.FindMarked(1), -1);
    EXPECT_EQ(list.FindMarked(3), 0);  // later marks keep their numbers
    // Values can be set for a number without a row, as the list has three items by now. A number
    // never given a value reads as 0.
    list.SetItemValue(7, 42);
    EXPECT_EQ(list.GetItemValue(7), 42u);
    EXPECT_EQ(list.GetItemValue(8), 0u);
}

} // namespace
