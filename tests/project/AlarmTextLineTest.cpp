#include "core/PropertySheets.h"
#include "drivers/DriverSelection.h"
#include "model/DTxStaticText.h"
#include "model/DAlarm.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "tests/core/FakeProject.h"
#include "tests/project/ShippedDrivers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets the text of an object's field of that key; false when the object has none.
bool SetField(DBase& object, std::string_view key, std::string_view text)
{
    for (int level = 0; FieldEnumerator enumerator = object.GetFieldEnumerator(level); ++level) {
        FieldRef ref;
        for (int index = 0; DBase::GetFieldRef(object, enumerator, index, ref); ++index)
            if (ref.field && std::string_view(ref.field->GetKeyName()) == key) {
                ref.field->SetText(text);
                return true;
            }
    }
    return false;
}

constexpr std::uint32_t kVersion400 = 111;  // TARVIK30_400: 38 characters, analog numbers and digital texts

// Scripted editing sessions on the alarm text line of a model that embeds dynamic objects; their
// property sheets are accepted unchanged.
class AlarmTextLine : public testing::Test
{
protected:
    void SetUp() override
    {
        UseShippedDrivers();
        ASSERT_TRUE(m_main.NewProjectFor(kVersion400, DriverSelection("FXCPU32", "Orlan FX CPU", "FX2n")));
        RegisterPropertySheet(kTypeTxAnaNumeric, [](DBase&, int, bool) { return true; });
        RegisterPropertySheet(kTypeTxDigText,
                              [](DBase& object, int, bool) { return SetField(object, "TextOn", "RUNNING"); });
        m_alarm.ResetEditState();  // the line takes the model's longest text
        m_alarm.SetEditEnabled(true);
    }
    void TearDown() override
    {
        for (std::uint32_t type : {kTypeTxAnaNumeric, kTypeTxDigText})
            RegisterPropertySheet(type, nullptr);
    }

    void Type(std::string_view text)
    {
        for (char c : text)
            ASSERT_TRUE(m_alarm.TypeChar(c)) << c;
    }
    std::string Line() { return m_alarm.FillTextLine(m_alarm.GetMaxTextLength()); }
    // Each object as "<column>:<type>" in list order.
    std::string Objects() const
    {
        std::string list;
        for (const auto& child : m_alarm.Children())
            list += std::to_string(static_cast<const DTxObject&>(*child).GetCol()) + ":" +
                    std::to_string(child->GetType()) + " ";
        return list;
    }

    RecordingUserInteraction m_user;
    DMain m_main;
    DAlarm m_alarm;
};

TEST_F(AlarmTextLine, TypingIntoAnEmptyLineMakesOneStaticString)
{
    ASSERT_EQ(m_alarm.GetMaxTextLength(), 38u);
    Type("Pump");
    EXPECT_EQ(Objects(), "0:70 ");
    EXPECT_EQ(Line(), "Pump");
    EXPECT_EQ(m_alarm.GetCursor(), 4u);
    EXPECT_EQ(m_alarm.GetEndColumn(), 4u);
    EXPECT_TRUE(m_alarm.IsModified());

    // Typing stops at the longest text.
    Type(std::string(34, 'x'));
    EXPECT_FALSE(m_alarm.TypeChar('y'));
    EXPECT_EQ(Line().size(), 38u);
}

TEST_F(AlarmTextLine, TypingInsideADynamicObjectIsRefused)
{
    Type("AB");
    DTxObject* number = m_alarm.InsertAnalogNumeric();
    ASSERT_NE(number, nullptr);
    const std::uint32_t length = number->GetLength();
    ASSERT_GT(length, 1u);
    EXPECT_EQ(m_alarm.GetCursor(), 2 + length);
    EXPECT_EQ(Line(), "AB#" + std::string(length - 1, '-'));

    m_alarm.MouseDown(3, false);
    EXPECT_FALSE(m_alarm.TypeChar('x'));
    EXPECT_EQ(Objects(), "0:70 2:62 ");

    // At its first column the character goes into a new string before it.
    m_alarm.MouseDown(2, false);
    EXPECT_TRUE(m_alarm.TypeChar('x'));
    EXPECT_EQ(Objects(), "0:70 2:70 3:62 ");
    EXPECT_EQ(Line(), "ABx#" + std::string(length - 1, '-'));
    EXPECT_EQ(m_alarm.BuildTerminalText(m_alarm.GetMaxTextLength()), Line());

    // Deleting at the number takes it whole and brings the cursor to its start.
    m_alarm.MouseDown(5, false);
    EXPECT_TRUE(m_alarm.DeleteAtCursor());
    EXPECT_EQ(Line(), "ABx");
    EXPECT_EQ(m_alarm.GetCursor(), 3u);
}

// An alarm is one row: its line end (10) is one cell of it, so text after a line end stays, the
// cursor goes past it, and a field typed after it starts behind the whole text.
TEST_F(AlarmTextLine, TextWithALineEndKeepsEveryCharacterOnTheRow)
{
    ASSERT_TRUE(m_alarm.InsertTextAtCursor("ab\ncd"));
    EXPECT_EQ(Line(), "ab\ncd");
    EXPECT_EQ(m_alarm.GetCursor(), 5u);
    EXPECT_EQ(m_alarm.GetEndColumn(), 5u);

    DTxObject* number = m_alarm.InsertAnalogNumeric();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(Objects(), "0:70 5:62 ");
    EXPECT_EQ(m_alarm.BuildTerminalText(m_alarm.GetMaxTextLength()), Line());

    // Typing before the line end goes into the string and moves the field on.
    m_alarm.MouseDown(2, false);
    Type("X");
    EXPECT_EQ(Line().substr(0, 7), "abX\ncd#");
    EXPECT_EQ(Objects(), "0:70 6:62 ");
}

TEST_F(AlarmTextLine, DeletingAOneCharacterStringRemovesIt)
{
    Type("A");
    ASSERT_TRUE(m_alarm.CursorHome(false));
    EXPECT_TRUE(m_alarm.DeleteAtCursor());
    EXPECT_EQ(m_alarm.GetCount(), 0u);
    EXPECT_EQ(m_alarm.GetEndColumn(), 0u);
    EXPECT_FALSE(m_alarm.DeleteAtCursor());
}

TEST_F(AlarmTextLine, SelectionStartingInsideADigitalTextDeletesItWhole)
{
    Type("AB");
    DTxObject* text = m_alarm.InsertDigitalText();
    ASSERT_NE(text, nullptr);
    const std::uint32_t length = text->GetLength();
    ASSERT_EQ(length, 7u);  // "RUNNING"
    Type("CD");
    m_alarm.MouseDown(3, false);
    m_alarm.MouseMove(2 + length + 1, true);
    m_alarm.MouseUp(2 + length + 1);
    ASSERT_TRUE(m_alarm.HasSelection());
    EXPECT_TRUE(m_alarm.DeleteSelection());
    EXPECT_EQ(Line(), "ABD");
    EXPECT_EQ(Objects(), "0:70 2:70 ");
    EXPECT_EQ(m_alarm.GetCursor(), 2u);
    EXPECT_FALSE(m_alarm.HasSelection());
}

TEST_F(AlarmTextLine, KeyboardSelectionCopiesAndPastes)
{
    Type("Pump");
    ASSERT_TRUE(m_alarm.CursorLeft(true));
    ASSERT_TRUE(m_alarm.CursorLeft(true));
    EXPECT_TRUE(m_alarm.Copy());
    ASSERT_NE(m_alarm.GetCopiedSelection(), nullptr);
    EXPECT_TRUE(m_alarm.CursorEnd(false));
    EXPECT_FALSE(m_alarm.HasSelection());
    EXPECT_TRUE(m_alarm.Paste());
    EXPECT_EQ(Line(), "Pumpmp");
    EXPECT_EQ(Objects(), "0:70 ");  // the pasted text joins the string it follows
    EXPECT_EQ(m_alarm.GetCopiedSelection(), nullptr);
}

// A paste the line has no room for pastes nothing, keeps the selection it would have replaced and
// says why; the copy goes either way.
TEST_F(AlarmTextLine, PastePastTheLongestTextPastesNothingKeepsTheSelectionAndDropsTheCopy)
{
    const std::string line = std::string(20, 'a') + std::string(10, 'b');
    Type(line);
    struct Case
    {
        const char* name;
        int selected;  // characters selected at the end of the line
        const char* message;
    };
    const Case cases[] = {
        {"at the end", 0, "The copied part takes 10 characters, and this alarm text has room for 7 more: nothing was pasted."},
        {"over a selection", 2,
         "The copied part takes 10 characters, and this alarm text has room for 9 more: nothing was pasted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_alarm.CursorHome(false));
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(m_alarm.CursorRight(true));
        ASSERT_TRUE(m_alarm.Copy());
        ASSERT_TRUE(m_alarm.CursorEnd(false));
        for (int i = 0; i < c.selected; ++i)
            ASSERT_TRUE(m_alarm.CursorLeft(true));
        m_user.Clear();
        EXPECT_FALSE(m_alarm.Paste());
        EXPECT_EQ(Line(), line);
        EXPECT_EQ(m_alarm.GetCopiedSelection(), nullptr);
        ASSERT_EQ(m_user.Messages().size(), 1u);
        EXPECT_EQ(m_user.Messages().front().text, c.message);
        EXPECT_EQ(m_alarm.HasSelection(), c.selected > 0);
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        m_alarm.GetSelection(first, last);
        if (c.selected > 0) {
            EXPECT_EQ(std::pair(first, last), std::pair(30u - c.selected, 30u));
        }
    }
}

TEST_F(AlarmTextLine, TheCursorStaysOutOfDynamicObjects)
{
    Type("AB");
    ASSERT_NE(m_alarm.InsertAnalogNumeric(), nullptr);
    const std::uint32_t end = m_alarm.GetEndColumn();
    EXPECT_TRUE(m_alarm.CanPlaceCursorAt(1));
    EXPECT_TRUE(m_alarm.CanPlaceCursorAt(2));  // the start of the number
    EXPECT_FALSE(m_alarm.CanPlaceCursorAt(3));
    EXPECT_TRUE(m_alarm.CanPlaceCursorAt(end));
    EXPECT_FALSE(m_alarm.CanPlaceCursorAt(end + 1));
    m_alarm.MouseDown(1, false);
    EXPECT_FALSE(m_alarm.MoveCursor(2));  // over the number
    EXPECT_FALSE(m_alarm.MoveCursor(-9));
    m_alarm.SetEditEnabled(false);
    EXPECT_FALSE(m_alarm.CursorLeft(false));
    EXPECT_FALSE(m_alarm.ToggleInsertMode());

    for (const char c : {'\0', '\x02', '\x07', '\x15'})
        EXPECT_FALSE(DAlarm::IsTextCharacter(c)) << int(c);
    for (const char c : {'\x01', '\x04', '\n', ' ', 'A', '\xC4'})
        EXPECT_TRUE(DAlarm::IsTextCharacter(c)) << int(c);
}

TEST_F(AlarmTextLine, OverlappingObjectsMoveForGoodOnlyWithoutLanguages)
{
    for (const bool languages : {false, true}) {
        SCOPED_TRACE(languages);
        FakeProject fake;
        fake.active = languages;
        ScopedProjectServices services(&fake);
        DAlarm alarm;
        alarm.AddTail(std::make_unique<DTxStaticString>("ABCD", 0, 0));
        alarm.AddTail(std::make_unique<DTxStaticString>("XY", 0, 2));
        EXPECT_EQ(alarm.FillTextLine(38), "ABCDXY");
        EXPECT_EQ(alarm.GetEndColumn(), 6u);
        EXPECT_EQ(static_cast<const DTxObject&>(*alarm.Children().back()).GetCol(), languages ? 2u : 4u);
        EXPECT_EQ(alarm.FillTextLine(5), "ABCDX");
    }
}

TEST_F(AlarmTextLine, StaticTextGoesUnderItsLibraryNumberInColumnOrder)
{
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        FakeProject fake;
        fake.library = true;
        ScopedProjectServices services(&fake);
        DAlarm alarm;
        const auto add = [&](std::string_view text, std::uint32_t column, std::uint32_t number) {
            return wide ? alarm.AddStaticText(std::u16string(text.begin(), text.end()), column, number)
                        : alarm.AddStaticText(text, column, number);
        };
        const DTxStaticString* tank = add("Tank", 3, 7);
        ASSERT_NE(tank, nullptr);
        EXPECT_EQ(tank->GetTextField().GetValue().GetTextNumber(), 7u);
        EXPECT_EQ(wide ? std::string(fake.entries[7].wideText.begin(), fake.entries[7].wideText.end())
                       : fake.entries[7].text,
                  "Tank");
        EXPECT_EQ(alarm.GetEndColumn(), 7u);
        const DTxStaticString* head = add("Hi", 0, 0);
        ASSERT_NE(head, nullptr);
        EXPECT_NE(head->GetTextField().GetValue().GetTextNumber(), 0u);  // a new entry of its own
        EXPECT_EQ(alarm.GetEndColumn(), 7u);                             // a shorter end leaves it
        EXPECT_EQ(alarm.Children().front().get(), head);
    }
}

} // namespace
