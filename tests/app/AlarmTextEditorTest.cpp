/*
 * Drives the alarm text editor with typed keys, pastes and mouse events, and compares the widget's
 * visible text with the objects, cursor and selection of the DAlarm behind it. A test either works
 * on the line the fixture builds and keeps in m_line, or first puts in an empty DAlarm and
 * refreshes the text. Property sheet handlers and the clipboard outlive a single test, so the
 * fixture clears them afterwards.
 */
#include "tests/app/AppTestSupport.h"

#include "core/PropertySheets.h"
#include "drivers/DriverSelection.h"
#include "model/DAlarm.h"
#include "model/DTxObject.h"
#include "project/DMain.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "views/CAlarmEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTest>

#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kModel = 111;  // 38 characters, analog numbers and digital texts

// The editor on an alarm "T=#--- ok#-------" (an analog number and a digital text); the keys and
// mouse go through the widget as the user's do, and the fields' property sheets are accepted.
class AlarmTextEditor : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        RegisterShippedDrivers();
        ASSERT_TRUE(m_main.NewProjectFor(kModel, DefaultDriverOf(kModel)));
        // Both handlers return true at once, so a field is accepted without user input. They have
        // to be in place before the two Insert calls below.
        for (std::uint32_t type : {kTypeTxAnaNumeric, kTypeTxDigText})
            RegisterPropertySheet(type, [](DBase&, int, bool) { return true; });
        m_edit = std::make_unique<CAlarmEdit>();
        m_edit->show();
        m_edit->setFocus();
        // The length limit is read from the alarm the editor holds, so SetAlarm comes first;
        // RefreshText then matches the widget's text to that alarm before typing starts.
        m_edit->SetAlarm(DAlarm());
        m_edit->setMaxLength(int(m_edit->GetAlarm().GetMaxTextLength()));
        m_edit->RefreshText();
        Keys("T=");
        m_edit->InsertAnalogNumeric();
        Keys(" ok");
        m_edit->InsertDigitalText();
        m_line = Line();
    }
    void TearDown() override
    {
        // The editor goes first, while the project still exists. Passing nullptr then takes out
        // the handlers, including one a test has put in place of the fixture's.
        m_edit.reset();
        for (std::uint32_t type : {kTypeTxAnaNumeric, kTypeTxDigText})
            RegisterPropertySheet(type, nullptr);
        QApplication::clipboard()->clear();
        AppTest::TearDown();
    }

    void Keys(const char* text) { QTest::keyClicks(m_edit.get(), QString::fromLatin1(text)); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(m_edit.get(), key, modifiers); }
    void Home() { Key(Qt::Key_Home); }
    std::string Line() const { return m_edit->text().toStdString(); }
    // Each object as "<column>:<type>".
    std::string Objects()
    {
        std::string list;
        for (const auto& child : m_edit->GetAlarm().Children())
            if (child->GetType() != kTypeTxStaticString || static_cast<const DTxObject&>(*child).GetLength() > 0)
                list += std::to_string(static_cast<const DTxObject&>(*child).GetCol()) + ":" +
                        std::to_string(child->GetType()) + " ";
        return list;
    }
    int Fields()
    {
        // Plain characters are children too, of the static string type; they add 0 and a child of
        // another type adds 1.
        int count = 0;
        for (const auto& child : m_edit->GetAlarm().Children())
            count += child->GetType() != kTypeTxStaticString;
        return count;
    }

    DMain m_main;
    std::unique_ptr<CAlarmEdit> m_edit;
    std::string m_line;
};

TEST_F(AlarmTextEditor, TypedTextAndFieldsMakeTheAlarmsObjects)
{
    EXPECT_EQ(Fields(), 2);
    EXPECT_EQ(m_line.substr(0, 3), "T=#");
    EXPECT_EQ(m_edit->GetAlarm().m_text.GetText(), m_line);
    // Starting at column 3 passes the analog field's mark at column 2. It also makes digital at
    // least 3, so the subtraction below cannot wrap.
    const std::size_t digital = m_line.find('#', 3);
    ASSERT_NE(digital, std::string::npos);
    EXPECT_EQ(m_line.substr(digital - 3, 3), " ok");
}

TEST_F(AlarmTextEditor, TypingOverAFieldMovesTheCursorOnly)
{
    // Three steps from column 0 reach column 3, inside the analog field that starts at 2. The x is
    // not stored but still moves the cursor to 4.
    Home();
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Keys("x");
    EXPECT_EQ(Line(), m_line);
    EXPECT_EQ(m_edit->GetAlarm().GetCursor(), 4u);
    EXPECT_EQ(Fields(), 2);
}

TEST_F(AlarmTextEditor, TheLongestTextRefusesTypingAndCutsAPaste)
{
    const std::size_t maximum = m_edit->GetAlarm().GetMaxTextLength();
    Key(Qt::Key_End);
    Keys(std::string(maximum, 'z').c_str());
    EXPECT_LE(Line().size(), maximum);
    EXPECT_EQ(Fields(), 2);

    m_edit->SetAlarm(DAlarm());
    m_edit->RefreshText();
    // The paste is cut, not refused: with a limit of 38, the first 38 of the 200 characters stay.
    m_edit->PasteText(std::string(200, 'a'));
    EXPECT_EQ(Line(), std::string(maximum, 'a'));
}

TEST_F(AlarmTextEditor, PastedTextFollowsTheReplacementRules)
{
    // The literal below is split because a hex escape takes in every hex digit after it: unsplit,
    // \x07b would be the single character 0x7B.
    m_edit->SetAlarm(DAlarm());
    m_edit->RefreshText();
    // Characters an alarm text cannot hold become ?; the pasted text brings no field.
    m_edit->PasteText(std::string("a\x07" "b\x15" "c"));
    EXPECT_EQ(m_edit->GetAlarm().m_text.GetText(), "a?b?c");
    EXPECT_EQ(Fields(), 0);
}

// A pasted CR LF becomes the alarm's line end 10, and the text after it is kept.
TEST_F(AlarmTextEditor, APastedLineBreakBecomesTheAlarmsLineEnd)
{
    m_edit->SetAlarm(DAlarm());
    m_edit->RefreshText();
    m_edit->PasteText("ab\r\ncd");
    EXPECT_EQ(m_edit->GetAlarm().m_text.GetText(), "ab\ncd");
    EXPECT_EQ(Line(), "ab\ncd");

    QApplication::clipboard()->setText(QStringLiteral("x\r\ny"));
    Key(Qt::Key_End);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_edit->GetAlarm().m_text.GetText(), "ab\ncdx\ny");
}

// A character typed on the column just before a field goes in; the field moves on after it.
TEST_F(AlarmTextEditor, ACharacterTypedJustBeforeAFieldGoesIn)
{
    Home();
    Key(Qt::Key_Right);
    Keys("x");
    EXPECT_EQ(Line().substr(0, 4), "Tx=#");
    EXPECT_EQ(m_edit->GetAlarm().m_text.GetText().substr(0, 4), "Tx=#");
    EXPECT_EQ(Fields(), 2);
}

TEST_F(AlarmTextEditor, ADeletedFieldMarkDropsItsField)
{
    std::string line = m_line;
    // Column 2 holds the analog field's mark. One character replaces another, so the digital field
    // keeps its column, which the last check compares.
    line[2] = '-';
    m_edit->setText(QString::fromLatin1(line.c_str()));
    m_edit->ParseTextIntoAlarm();
    EXPECT_EQ(Fields(), 1);
    EXPECT_EQ(Line().find('#'), line.find('#'));
}

TEST_F(AlarmTextEditor, FieldsTravelByTheClipboardForeignTextBringsCharacters)
{
    Home();
    Key(Qt::Key_End, Qt::ShiftModifier);
    ASSERT_TRUE(m_edit->GetAlarm().HasSelection());
    m_edit->Copy();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), m_line);

    // With an empty alarm in place, the two fields found after the paste can only have come from
    // the clipboard.
    m_edit->SetAlarm(DAlarm());
    m_edit->RefreshText();
    m_edit->Paste();
    EXPECT_EQ(Fields(), 2);
    EXPECT_EQ(Line(), m_line);

    QApplication::clipboard()->setText(QStringLiteral("T=---"));
    m_edit->SetAlarm(DAlarm());
    m_edit->RefreshText();
    m_edit->Paste();
    EXPECT_EQ(Fields(), 0);
    EXPECT_EQ(Line(), "T=---");
}

TEST_F(AlarmTextEditor, AMouseDragSelectsWholeFieldsAndADoubleClickOpensTheField)
{
    const QPoint start(3, m_edit->height() / 2);
    const QPoint end(m_edit->width() - 3, m_edit->height() / 2);
    QTest::mousePress(m_edit.get(), Qt::LeftButton, {}, start);
    // Built by hand to show the left button as held: a move has no button of its own, so that
    // argument is NoButton and the held one goes in the buttons argument.
    QMouseEvent move(QEvent::MouseMove, end, m_edit->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(m_edit.get(), &move);
    QTest::mouseRelease(m_edit.get(), Qt::LeftButton, {}, end);
    ASSERT_TRUE(m_edit->GetAlarm().HasSelection());
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    m_edit->GetAlarm().GetSelection(first, last);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(last, std::uint32_t(m_line.size()));
    EXPECT_EQ(m_edit->selectedText().toStdString(), m_line);

    // A double click on the analog field opens its sheet; a change marks the view.
    bool changed = false;
    m_edit->SetChangeHandler([&changed] { changed = true; });
    RegisterPropertySheet(kTypeTxAnaNumeric, [](DBase& object, int, bool) {
        object.SetModified(true);
        return true;
    });
    Home();
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    // The cursor rectangle gives the pixel position of column 2 without knowing the font; two
    // pixels further right lands on the field's mark.
    QTest::mouseDClick(m_edit.get(), Qt::LeftButton, {}, m_edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(2, 0));
    EXPECT_TRUE(changed);
    EXPECT_EQ(Fields(), 2);
}

} // namespace
