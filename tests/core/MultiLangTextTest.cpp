#include "core/Archive.h"
#include "core/DMultiLangString.h"
#include "core/DWString.h"
#include "core/MultiLangText.h"
#include "core/Validation.h"
#include "tests/core/FakeProject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Store(MultiLangText& value)
{
    Archive archive;
    value.Serialize(archive);
    return archive.GetBytes();
}

MultiLangText Load(const Bytes& bytes)
{
    MultiLangText value;
    Archive archive(bytes);
    value.Serialize(archive);
    EXPECT_EQ(archive.GetPosition(), bytes.size());
    return value;
}

MultiLangText Linked(std::uint32_t number)
{
    MultiLangText value;
    value.SetTextNumber(number);
    return value;
}

// A project that keeps its texts in the library; entries 3 and 5 exist.
class MultiLangTest : public testing::Test
{
protected:
    MultiLangTest()
    {
        m_project.library = true;
        m_project.entries = {{3, {"Three", u"Drei"}}, {5, {"Five", u"F\u00FCnf"}}};
        m_project.nextNumber = 6;
    }

    FakeProject m_project;
    ScopedProjectServices m_services{&m_project};
};

TEST(MultiLangTextWithoutProject, IsALocalTextAndIndexTextsSetTheNumber)
{
    struct IndexCase { const char* text; std::uint32_t number; const char* local; };
    const IndexCase cases[] = {
        {"", 0, ""}, {"@12", 12, "@12"}, {"@0", 0, ""}, {"@x", 7, "@x"}, {"Hello", 7, "Hello"}, {"@ 4", 4, "@ 4"},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.text);
        MultiLangText value = Linked(7);
        value.AssignIndexText(c.text);
        EXPECT_EQ(value.GetTextNumber(), c.number);
        EXPECT_EQ(value.GetText(), c.local);  // no project: the local text, whatever the number
        EXPECT_EQ(value.GetIndexText(), c.local);
    }
    MultiLangText value;
    value.SetText("\x8E", true);  // OEM A umlaut
    EXPECT_EQ(value.GetTextAnsi(), "\xC4");
    EXPECT_EQ(value.GetTextLength(), 1u);
}

TEST_F(MultiLangTest, IndexDisplayShowsAndTakesReferences)
{
    m_project.showIndex = true;
    EXPECT_EQ(Linked(12).GetText(), "@12");
    EXPECT_EQ(MultiLangText().GetText(), "");

    struct EntryCase { const char* text; std::uint32_t number; const char* added; const char* local; };
    const EntryCase cases[] = {
        {"@5", 5, nullptr, "@5"},      // an existing entry: linked, nothing added
        {"@x", 6, "@x", "old"},        // no reference: added as a text
        {"Plain", 6, "Plain", "old"},
        {"@99", 6, "@99", "@99"},      // a reference to no entry: the text is added
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.text);
        m_project.nextNumber = 6;
        m_project.entries.erase(6);
        MultiLangText value;
        value.AssignIndexText("old");
        value.SetText(c.text, false);
        EXPECT_EQ(value.GetTextNumber(), c.number);
        EXPECT_EQ(m_project.entries.contains(6), c.added != nullptr);
        if (c.added) {
            EXPECT_EQ(m_project.entries[6].text, c.added);
        }
        m_project.showIndex = false;
        m_project.library = false;
        EXPECT_EQ(value.GetText(), c.local);
        m_project.library = true;
        m_project.showIndex = true;
    }
}

TEST_F(MultiLangTest, LibraryEntriesAreShownAndADeletedOneKeepsItsNumber)
{
    MultiLangText value = Linked(3);
    EXPECT_EQ(value.GetText(), "Three");
    EXPECT_EQ(value.GetTextLength(), 5u);
    m_project.entries.erase(3);
    EXPECT_EQ(value.GetText(), "Text deleted");
    EXPECT_EQ(value.GetWideText(), u"Text deleted");
    EXPECT_EQ(value.GetTextNumber(), 3u);
    const Bytes stored = Store(value);
    EXPECT_EQ(stored[1 + 5 + 12], 3);  // item 5, the number, after the text and three words
    m_project.entries[3] = {"Back", u"Back"};
    EXPECT_EQ(value.GetText(), "Back");

    m_project.unicodeTable = true;
    m_project.active = true;  // 16-bit texts: the 8-bit text is the reference
    EXPECT_EQ(Linked(5).GetText(), "@5");
    EXPECT_EQ(Linked(5).GetWideText(), u"F\u00FCnf");
}

TEST_F(MultiLangTest, SettingTextsUpdatesLinkedEntriesOrMakesNewOnes)
{
    MultiLangText value = Linked(3);
    value.SetText("Drei", true);
    EXPECT_EQ(value.GetTextNumber(), 3u);
    EXPECT_EQ(m_project.entries[3].text, "Drei");
    value.SetText("Own", false);
    EXPECT_EQ(value.GetTextNumber(), 6u);
    EXPECT_EQ(m_project.entries[6].text, "Own");
    EXPECT_EQ(m_project.entries[3].text, "Drei");

    MultiLangText empty;
    empty.SetText("", false);
    EXPECT_EQ(empty.GetTextNumber(), 0u);  // an empty text stays out of the library
    EXPECT_EQ(m_project.entries.size(), 3u);

    MultiLangText wide;
    wide.SetWideText(u"Neu", false);
    EXPECT_EQ(wide.GetTextNumber(), 7u);
    wide.SetWideText(u"Neuer", true);
    EXPECT_EQ(m_project.entries[7].wideText, u"Neuer");
    EXPECT_EQ(wide.GetTextNumber(), 7u);

    m_project.library = false;
    MultiLangText local;
    local.SetWideText(u"x", true);  // outside library mode only the texts change
    EXPECT_EQ(local.GetTextNumber(), 0u);
    EXPECT_EQ(local.GetWideText(), u"x");
}

// A value whose entry another text of the project refers to takes a copy of it of its own before
// its text changes, in whichever way it changes; the other keeps the entry and its texts. An entry
// no other text refers to is changed in place.
TEST_F(MultiLangTest, AChangedTextLeavesASharedEntryToTheOthers)
{
    m_project.unicodeTable = false;
    struct ChangeCase
    {
        const char* name;
        bool shared;
        void (*change)(MultiLangText& value);
        std::uint32_t number;  // the value's afterwards
        FakeProject::Entry own;  // its entry's texts
    };
    const ChangeCase cases[] = {
        {"SetText", true, [](MultiLangText& v) { v.SetText("\xC4nder", true); }, 6, {"\xC4nder", u"Drei"}},
        {"SetText alone", false, [](MultiLangText& v) { v.SetText("\xC4nder", true); }, 3, {"\xC4nder", u"Drei"}},
        {"SetText same", true, [](MultiLangText& v) { v.SetText("Three", true); }, 3, {"Three", u"Drei"}},
        {"commit", true,
         [](MultiLangText& v) {
             v.MakeWorkingCopy();
             v.SetText("\x8E" "b", true);
             v.CommitWorkingCopy(false);
         },
         6, {"\x8E" "b", u"Drei"}},
        {"commit unchanged", true,
         [](MultiLangText& v) {
             v.MakeWorkingCopy();
             v.CommitWorkingCopy(false);
         },
         3, {"Three", u"Drei"}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_project.entries = {{3, {"Three", u"Drei"}}};
        m_project.referred = c.shared ? std::set<std::uint32_t>{3} : std::set<std::uint32_t>{};
        m_project.nextNumber = 6;
        MultiLangText value = Linked(3);
        c.change(value);
        EXPECT_EQ(value.GetTextNumber(), c.number);
        EXPECT_EQ(m_project.entries[c.number].text, c.own.text);
        EXPECT_EQ(m_project.entries[c.number].wideText, c.own.wideText);
        if (c.number != 3) {
            EXPECT_EQ(m_project.entries[3].text, "Three");
        }
    }

    m_project.unicodeTable = true;
    m_project.entries = {{3, {"Three", u"Drei"}}};
    m_project.referred = {3};
    MultiLangText wide = Linked(3);
    wide.SetWideText(u"\u0416", true);
    EXPECT_EQ(wide.GetTextNumber(), 6u);
    EXPECT_EQ(m_project.entries[6].wideText, u"\u0416");
    EXPECT_EQ(m_project.entries[3].wideText, u"Drei");
}

// A copy that may not share takes a duplicate of the entry, unless no text of the project refers to
// it any more (a paste after a cut): then it takes the entry itself.
TEST_F(MultiLangTest, ACopyThatMayNotShareTakesAnEntryNothingElseRefersTo)
{
    m_project.entries[4] = {"Cut", u"Cut"};
    m_project.referred = {3};
    MultiLangText copy;
    copy.AssignFrom(Linked(4), false);
    EXPECT_EQ(copy.GetTextNumber(), 4u);
    EXPECT_EQ(m_project.entries.size(), 3u);
    copy.AssignFrom(Linked(3), false);
    EXPECT_EQ(copy.GetTextNumber(), 6u);
    EXPECT_EQ(m_project.entries[6].text, "Three");
}

TEST_F(MultiLangTest, CopiesFollowTheProjectsCopyMode)
{
    struct CopyCase { std::uint32_t mode; bool reuse; std::uint32_t number; const char* text; };
    const CopyCase cases[] = {
        {0, false, 3, "Three"},  // shares the entry
        {1, false, 6, "Three"},  // a text of its own
        {2, true, 3, "Three"},
        {2, false, 6, "Three"},  // a duplicate
        {9, false, 6, "Three"},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.reuse ? " reuse" : ""));
        m_project.entries.erase(6);
        m_project.nextNumber = 6;
        m_project.copyMode = c.mode;
        m_project.reuse = c.reuse;
        m_project.referred = {3};  // the original is the project's
        MultiLangText copy;
        copy.CopyFrom(Linked(3));
        EXPECT_EQ(copy.GetTextNumber(), c.number);
        EXPECT_EQ(copy.GetText(), c.text);
    }
    // A local text (no entry) comes along as it stands when the copy shares or duplicates.
    for (const int mode : {0, 2}) {
        SCOPED_TRACE("local " + std::to_string(mode));
        m_project.copyMode = mode;
        MultiLangText local;
        local.AssignLocalText("Pumps");
        m_project.library = false;
        local.SetWideText(u"Pumps", true);
        MultiLangText copy;
        copy.AssignLocalText("stale");
        m_project.library = true;
        copy.CopyFrom(local);
        EXPECT_EQ(copy.GetWideText(), u"Pumps");
    }
    m_project.showIndex = true;
    MultiLangText copy;
    copy.AssignIndexText("stale");
    copy.AssignFrom(MultiLangText(), true);
    m_project.library = false;
    EXPECT_EQ(copy.GetText(), "");  // sharing no entry under index display clears the text
}

TEST_F(MultiLangTest, ArchiveKeepsTheLinkOnlyWithinTheSameProjectAndRun)
{
    m_project.reuse = true;
    MultiLangText value = Linked(3);
    const Bytes stored = Store(value);
    MultiLangText same = Load(stored);
    EXPECT_EQ(same.GetTextNumber(), 3u);
    EXPECT_EQ(m_project.entries.size(), 2u);

    FakeProject later;  // another project, or the same file in a later run
    later.library = true;
    later.entries = {{3, {"Other", u"Other"}}, {4, {"Three", u"Three"}}};
    later.nextNumber = 9;
    {
        ScopedProjectServices services(&later);
        MultiLangText fresh = Load(stored);
        EXPECT_EQ(fresh.GetTextNumber(), 9u);
        EXPECT_EQ(later.entries[9].text, "Three");
        later.reuse = true;
        EXPECT_EQ(Load(stored).GetTextNumber(), 4u);  // re-use takes the identical text
    }

    m_project.reuse = false;
    EXPECT_EQ(Load(stored).GetTextNumber(), 6u);  // without re-use the link is not trusted
}

// What a paste reads keeps its link whatever the re-use setting, while the entry still reads the
// text that was written; otherwise it is entered anew.
TEST_F(MultiLangTest, APasteKeepsTheLinkOfThisRunWithoutReUse)
{
    MultiLangText value = Linked(3);
    const Bytes stored = Store(value);
    {
        MultiLangText::KeepLinksOfThisRun links;
        EXPECT_EQ(Load(stored).GetTextNumber(), 3u);
        m_project.entries[3].text = "Changed";
        EXPECT_EQ(Load(stored).GetTextNumber(), 6u);
        EXPECT_EQ(m_project.entries[6].text, "Three");
    }
    m_project.entries[3].text = "Three";
    EXPECT_EQ(Load(stored).GetTextNumber(), 7u);  // without re-use, and outside a paste
}

TEST_F(MultiLangTest, ArchiveConvertsBetweenEightAndSixteenBitTexts)
{
    // Written with 16-bit texts active: text "@5", then identities, flags, number 5, n = 2, "\u00C4b".
    const Bytes written{2, '@', '5', 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0xC4, 0, 'b', 0};
    {
        ScopedProjectServices none(nullptr);
        MultiLangText value = Load(written);
        EXPECT_EQ(value.GetText(), "\x8E" "b");  // the OEM form of the 16-bit text
        EXPECT_EQ(value.GetTextNumber(), 0u);
        const Bytes plain{2, 0x8E, 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0xC4, 0, 'b', 0};
        EXPECT_EQ(Store(value), plain);
        MultiLangText again = Load(plain);
        EXPECT_EQ(Store(again), plain);
    }
    m_project.active = true;
    m_project.unicodeTable = true;
    const Bytes eightBit{1, 0x8E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    MultiLangText value = Load(eightBit);
    EXPECT_EQ(value.GetTextNumber(), 6u);  // entered anew as a 16-bit text
    EXPECT_EQ(m_project.entries[6].wideText, u"\u00C4");
}

TEST_F(MultiLangTest, FieldWritesReferencesAndChecksLengths)
{
    DMultiLangString field("Text", 4);
    field.SetTextNumber(3);
    EXPECT_EQ(field.GetTextFormValue(), "@3");
    EXPECT_EQ(field.GetText(), "Three");
    ClearPendingMessage();
    EXPECT_FALSE(field.IsValid());
    EXPECT_EQ(GetLastValidationCode(), kErrStringTooLong);
    EXPECT_TRUE(field.SetFromTextFormValue("@5"));
    EXPECT_EQ(field.GetText(), "Five");
    EXPECT_TRUE(field.IsValid());

    DMultiLangString other("Text");
    other.SetTextNumber(5);
    EXPECT_TRUE(field.IsEqual(other));
    field.MakeUpper();
    EXPECT_EQ(m_project.entries[5].text, "FIVE");

    m_project.active = true;
    m_project.unicodeTable = true;
    DWString wide("W");
    wide.SetWideText(u"\u20AC1");
    DMultiLangString target("Text");
    target.AssignFromField(wide, false);
    EXPECT_EQ(target.GetWideText(), u"\u20AC1");
    EXPECT_EQ(m_project.entries[target.GetValue().GetTextNumber()].wideText, u"\u20AC1");
    EXPECT_TRUE(DFGroupName().IsKindOf(kKindGroupName) && DFGroupName().IsKindOf(kKindMultiLangString));
}

// A text's length is that of the text it shows, in every language state, except for a library entry
// shown as itself: the longest of its languages.
TEST_F(MultiLangTest, TheLengthIsThatOfTheShownTextInEveryLanguageState)
{
    for (int state = 0; state < 8; ++state) {
        m_project.library = state & 1;
        m_project.showIndex = state & 2;
        m_project.active = state & 4;
        for (std::uint32_t number : {0u, 3u}) {
            SCOPED_TRACE(std::to_string(state) + ", text " + std::to_string(number));
            MultiLangText value = Linked(number);
            value.AssignIndexText(number ? "@3" : "\xC4\xD6\xDC\xDF \xE9");  // "ÄÖÜß é"
            const bool entry = m_project.library && number != 0 && !m_project.showIndex;
            EXPECT_EQ(value.GetTextLength(), entry ? m_project.GetMaxTextLength(number) : value.GetText().size());
        }
    }
}

TEST_F(MultiLangTest, EmptinessIsThatOfTheShownTextInEveryLanguageState)
{
    m_project.entries[8] = {"", u""};
    struct Case { std::uint32_t number; const char* local; };
    // Local texts empty and not, a linked entry, an empty linked entry, a lost one ("Text deleted").
    const Case cases[] = {{0, ""}, {0, "\xC4\xD6\xDC\xDF \xE9"}, {3, ""}, {8, ""}, {7, ""}, {7, "\xE9"}};
    for (int state = 0; state < 8; ++state) {
        m_project.library = state & 1;
        m_project.showIndex = state & 2;
        m_project.active = state & 4;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(state) + ", text " + std::to_string(c.number) + " " + c.local);
            MultiLangText value = Linked(c.number);
            value.AssignLocalText(c.local);
            const bool empty = value.IsTextEmpty();
            EXPECT_EQ(empty, value.GetText().empty());
        }
    }
}

} // namespace
