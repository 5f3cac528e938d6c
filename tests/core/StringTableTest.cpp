/*
 * Checks the table that gives a text for a number: how its file format is parsed, how an active
 * language table stands before the built-in one, and how texts are cut to a buffer or refused as
 * formats. Table content is UTF-8 while the texts handed out are ANSI. The active table is global
 * state that the LoadRes functions read, so a test that sets one affects later calls until the
 * default is restored.
 */
#include "core/StringTable.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class StringTableTest : public testing::Test
{
protected:
    // Runs after failed tests too, so a German or French table cannot answer in the next test.
    void TearDown() override { StringTable::UseDefault(); }
};

TEST_F(StringTableTest, DefaultTableIsBuiltIn)
{
    EXPECT_EQ(LoadResString(17400), "Entry is not valid");
    EXPECT_EQ(LoadResString(700), "Template");
    // A number without a text gives an empty string and no error.
    EXPECT_EQ(LoadResString(1), "");
}

TEST_F(StringTableTest, ParsesEscapesCommentsAndUtf8)
{
    // The comment and the blank line make no entry, the carriage return before the line feed is
    // dropped, and entry 7 counts although its text is empty: three entries in all.
    StringTable table = StringTable::Parse("# comment\n\n5\tA\\tB\\nC\\\\\r\n6\t\xC3\x84ndern\n7\t\n", "t");
    EXPECT_EQ(table.Text(5), "A\tB\nC\\");
    EXPECT_EQ(table.Text(6), "\xC4ndern");  // ANSI A-umlaut
    EXPECT_EQ(table.Text(7), "");
    EXPECT_EQ(table.Size(), 3u);
}

// A table an editor saved with a UTF-8 byte-order mark reads as the same table without it: its
// version line and its first entry are found; a mark anywhere else is no mark.
TEST_F(StringTableTest, ALeadingByteOrderMarkIsReadPast)
{
    const std::string marked = "\xEF\xBB\xBF#version 1.2.3\n5\t\xC3\x84ndern\n";
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    ASSERT_TRUE(StringTable::ReadVersion(marked, first, second));
    // Version 1.2.3 is packed in 16-bit halves: 1 and 2 fill the first number (0x00010002), 3 the
    // upper half of the second (0x00030000).
    EXPECT_EQ(first, (1u << 16) | 2u);
    EXPECT_EQ(second, 3u << 16);
    EXPECT_EQ(StringTable::Parse(marked, "t").Text(5), "\xC4ndern");
    // The literal is split because a digit right after \xBF would be read as part of the hex
    // escape.
    EXPECT_EQ(StringTable::Parse("\xEF\xBB\xBF" "5\tA\n", "t").Text(5), "A");
    EXPECT_THROW(StringTable::Parse("5\tA\n\xEF\xBB\xBF" "6\tB\n", "t"), FileError);
}

TEST_F(StringTableTest, BadLinesAreRefusedWithTheirNumber)
{
    // In turn: no tab, a number that is none, an unknown escape, a backslash with nothing after
    // it, and a number given twice.
    for (const char* content : {"12 no tab\n", "x\ttext\n", "1\tbad \\q escape\n", "1\tends in \\", "1\ta\n1\tb\n"}) {
        SCOPED_TRACE(content);
        // Caught by hand, as the path and the message of the error are checked too.
        try {
            StringTable::Parse(content, "lang.txt");
            FAIL() << "accepted";
        } catch (const FileError& error) {
            EXPECT_EQ(error.Path(), "lang.txt");
            EXPECT_NE(std::string(error.what()).find("line "), std::string::npos);
        }
    }
}

TEST_F(StringTableTest, ActiveTableIsTheSourceOfAllTexts)
{
    StringTable::SetActive(StringTable::Parse("17400\tEingabe ist ung\xC3\xBCltig\n", "de"));
    EXPECT_EQ(LoadResString(17400), "Eingabe ist ung\xFCltig");
    EXPECT_EQ(LoadResString(700), "Template") << "a text the table lacks is the built-in one";
    EXPECT_EQ(LoadResString(1), "");
    StringTable::UseDefault();
    EXPECT_EQ(LoadResString(17400), "Entry is not valid");
}

TEST_F(StringTableTest, BufferCopyIsCutToTheBuffer)
{
    std::array<char, 6> buffer{};
    // Six bytes hold five characters and the terminating zero; the count returned leaves the zero
    // out.
    EXPECT_EQ(LoadResStringToBuffer(buffer, 17400), 5u);
    EXPECT_STREQ(buffer.data(), "Entry");
    // An empty buffer has no room even for the zero, so nothing is written.
    EXPECT_EQ(LoadResStringToBuffer(std::span<char>(), 17400), 0u);
}

// A translated format is taken only when it reads the built-in text's arguments ("Text %d - %s"):
// widths, flags and the kind of integer may differ, nothing that changes what is read.
TEST_F(StringTableTest, FormatsOfALanguageTableMustReadTheBuiltInArguments)
{
    // Read before a language table is set, so this is the built-in text the cases are measured
    // against.
    const std::string builtIn = LoadResString(568);
    ASSERT_EQ(builtIn, "Text %d - %s");
    struct Case { const char* translated; bool taken; };
    // The refused rows swap, drop or add an argument, or change how one is read: %ld takes a wider
    // type, %n writes through a pointer, * reads an extra integer, %S expects wide text. %% reads
    // nothing and may be added.
    const Case cases[] = {
        {"Texte %d - %s", true},       {"Texte %3d - %-10s", true},  {"%x: %.4s (100%%)", true},
        {"Texte %s - %d", false},      {"Texte %d", false},          {"Texte %d - %s %s", false},
        {"Texte %ld - %s", false},     {"Texte %d - %n", false},     {"Texte %2$s - %1$d", false},
        {"Texte %d - %s 100%", false}, {"Texte %*d - %s", false},    {"Texte %d - %S", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.translated);
        // SetActive returns the numbers whose texts were refused and replaced by the built-in
        // ones: {568} for a bad format, an empty list for a good one.
        const std::vector<unsigned> replaced =
            StringTable::SetActive(StringTable::Parse(std::string("568\t") + c.translated + "\n", "lang"));
        EXPECT_EQ(LoadResFormat(568), c.taken ? c.translated : builtIn);
        EXPECT_EQ(LoadResString(568), c.taken ? c.translated : builtIn);
        EXPECT_EQ(replaced, c.taken ? std::vector<unsigned>() : std::vector<unsigned>{568});
    }
    StringTable::SetActive(StringTable::Parse("700\tVorlage\n", "lang"));
    EXPECT_EQ(LoadResFormat(568), builtIn) << "a text the table lacks";
    EXPECT_EQ(LoadResFormat(700), "Vorlage") << "a text without conversions";
}

TEST_F(StringTableTest, MissingFileIsAFileError)
{
    EXPECT_THROW(StringTable::LoadFile("/nonexistent/lang.txt"), FileError);
}

} // namespace
