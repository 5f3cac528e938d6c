/*
 * Exercises the reader and writer of a text format made of bracketed sections and Key=Value lines,
 * in memory and on disk. A reader is opened first, then NextLine moves to a line, and the key,
 * section and value calls speak of that line until the next move. A writer is opened, filled line
 * by line with Enter and Leave setting the indent, and ended by Close or Abort, or its text is
 * taken from memory. The disk tests work in a temporary folder of their own and also count what is
 * left in it.
 */
#include "core/TextFormFile.h"
#include "platform/Exceptions.h"
#include "platform/RecordingUserInteraction.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace fs = std::filesystem;

namespace {

// The reader comes back before its first line; NextLine has to be called before a key or value is
// asked for.
std::unique_ptr<TextFormFile> Reader(const std::string& text)
{
    auto file = std::make_unique<TextFormFile>();
    file->OpenText(text);
    return file;
}

std::string ReadFile(const fs::path& path)
{
    // Binary mode keeps carriage returns, so line ends can be compared byte by byte. A file that
    // cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(TextFormFile, WritesSectionsEntriesAndIndent)
{
    auto file = std::make_unique<TextFormFile>();
    file->OpenMemory();
    file->WriteSection("Project");
    file->WriteString("Name", "Demo");
    // The level sets both the indent and the brackets: at level 1 the section is written as four
    // blanks and [[Setup]]. WriteSection does not raise the level itself.
    file->Enter();
    file->WriteBlankLine();
    file->WriteSection("Setup");
    // The index 2 is joined to the key, which gives Value_2; without an index the key stays as it
    // is.
    file->WriteInt("Value", -5, 2);
    // Above 2147483647, so a detour through a signed 32-bit number would show as a negative value.
    file->WriteUInt("Count", 4000000000u);
    file->WriteDouble("Scale", 0.5);
    // Wide text becomes one group of four hex digits per UTF-16 unit, with a blank after each
    // group, the last one included.
    file->WriteWString("Title", u"AB");
    file->Leave();
    // There was one Enter, so this second Leave finds level 0 already and must stay there instead
    // of wrapping below zero.
    file->Leave();
    EXPECT_EQ(file->GetLevel(), 0u);
    EXPECT_EQ(file->Text(), "[Project]\n"
                           "Name=Demo\n"
                           "\n"
                           "    [[Setup]]\n"
                           "    Value_2=-5\n"
                           "    Count=4000000000\n"
                           "    Scale=0.5\n"
                           "    Title=0041 0042 \n");
}

TEST(TextFormFile, DoublesUseGFormWhenItRoundTripsAndNeverLosePrecision)
{
    // Six significant digits are used if they read back as the same number, more if they do not.
    // 1e6 fits six digits, and as its exponent reaches that precision it turns into 1E+06; 1234567
    // needs seven digits and stays plain. 0.1 + 0.2 takes all seventeen, as fewer would read back
    // as another double.
    const std::pair<double, const char*> rows[] = {
        {0.0, "0"},          {1.5, "1.5"},        {-2.25, "-2.25"},          {1e20, "1E+20"},
        {123456.0, "123456"}, {1234567.0, "1234567"}, {0.1, "0.1"},           {1e-7, "1E-07"},
        {3.14159265358979, "3.14159265358979"},
        // Around the limits of six digits and of the plain notation.
        {-0.0, "-0"},          {999999.0, "999999"}, {120000.0, "120000"},       {1e6, "1E+06"},
        {0.0001, "0.0001"},    {-0.000123, "-0.000123"}, {1e-5, "1E-05"},      {1.0000001, "1.0000001"},
        {5e-324, "4.94066E-324"},
        // Short values found by scaling, and near misses that need every digit.
        {0.0025, "0.0025"},    {2499.75, "2499.75"},  {0.3, "0.3"},             {0.1 + 0.2, "0.30000000000000004"},
        {-999999.5, "-999999.5"},
    };
    for (auto [value, text] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TextFormFile::FormatDouble(value), text);
    }
    // Values without a short form, judged by what they read back as. The largest double is a limit
    // case: rounded to fifteen digits it would pass the range of a double.
    for (double value : {1.0 / 3.0, 123456789.123, -4.9e-300, std::numeric_limits<double>::max()}) {
        auto file = Reader("V=" + TextFormFile::FormatDouble(value) + "\n");
        ASSERT_TRUE(file->NextLine());
        double back = 0;
        ASSERT_TRUE(file->ReadDouble(back));
        EXPECT_EQ(back, value);
    }
}

TEST(TextFormFile, NumbersIgnoreTheProcessLocale)
{
    // A null locale asks without changing anything. The answer is copied because a later setlocale
    // call may overwrite the string it points to.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    // French is tried if German is not there. If both fail the locale is unchanged, so skipping
    // here needs no clean-up.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(TextFormFile::FormatDouble(2.5), "2.5");
    auto file = Reader("V=2.5\n");
    file->NextLine();
    double value = 0;
    file->ReadDouble(value);
    // Restored before the value is checked, so the comma locale does not reach later tests. A
    // reader that followed it would stop at the point and return 2.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(value, 2.5);
}

TEST(TextFormFile, ParsesLinesOfEveryKind)
{
    auto file = Reader("; header line\r\n"
                               "\n"
                               "  [[Setup]] trailing\n"
                               "\tKey \t=\t\t value with blank\n"
                               "NoEquals here\n"
                               "   \n"
                               "[Unclosed\n");
    // A line that is neither a section nor an entry is still delivered by NextLine, with no key;
    // it is not blank either, since it has text.
    ASSERT_TRUE(file->NextLine());
    EXPECT_FALSE(file->IsSection());
    EXPECT_FALSE(file->GetKey());
    EXPECT_FALSE(file->IsBlankLine());

    ASSERT_TRUE(file->NextLine());
    EXPECT_TRUE(file->IsBlankLine());

    ASSERT_TRUE(file->NextLine());
    EXPECT_TRUE(file->IsSection());
    // The depth is the number of opening brackets; the text after the closing ones is ignored.
    EXPECT_EQ(file->GetSectionDepth(), 2u);
    EXPECT_EQ(file->GetSectionName(), "Setup");
    // No Enter was called, so the reader stands at level 0 and a section of depth 2 lies below it.
    EXPECT_TRUE(file->IsChildSection());

    ASSERT_TRUE(file->NextLine());
    EXPECT_EQ(file->GetKey(), "Key");
    std::string value;
    ASSERT_TRUE(file->GetValue(value));
    EXPECT_EQ(value, " value with blank");  // tabs after '=' dropped, the blank kept

    ASSERT_TRUE(file->NextLine());
    // Without '=' the whole line is neither key nor value.
    EXPECT_FALSE(file->GetKey());
    EXPECT_FALSE(file->GetValue(value));

    ASSERT_TRUE(file->NextLine());
    EXPECT_FALSE(file->IsBlankLine());  // blanks only: an ignored line

    ASSERT_TRUE(file->NextLine());
    // A missing bracket does not lose the section: its name then runs to the line end.
    EXPECT_EQ(file->GetSectionName(), "Unclosed");

    EXPECT_FALSE(file->NextLine());
    EXPECT_TRUE(file->IsEnd());
    // The last line read was a section, so this shows that reaching the end clears the state of
    // the line.
    EXPECT_FALSE(file->IsSection());
}

// Lines followed by more text are split in one look at them where they allow it; each reads the
// same as the last line of a file.
TEST(TextFormFile, LinesReadTheSameWhateverFollows)
{
    // Puts 90 bytes behind the tested line, more than the 48 characters the cases below are built
    // around, so a short line can be looked at together with what follows it.
    const std::string more = "    Next=" + std::string(80, 'n') + "\n";
    for (const char* line : {"Key=Value", "        Number=12", "K=", "Key==x", "Key=a=b c", "K=\tv", "K =v", "\tK=v",
                             "=v", "Key", "", "   ", "K=v\r", "[[Alarm]]", "  [Sec=tion]", "[]", "[Open=",
                             "        AKeyLongerThanTheWindowOfTheScan=1", "Key=a value that runs on past the window",
                             // around the first sixteen characters, which most lines end within
                             "Key=0123456789A", "Key=0123456789AB", "  Key=012345678\r", "              K=",
                             "             K=v", "               =", "[[[", "[[Name]]x]", "\r", "\t\r",
                             // a control character or a tab in the key or its indent, the line end near 32
                             "K\x01y=v", "  \tKey=v", "    Key\x1F=v", "Key=v\x01w\tx", "K=0123456789012345678901234567",
                             "K=01234567890123456789012345678", "K=012345678901234567890123456789",
                             // section lines: indented, unclosed, cut by a line end, the brackets past 16
                             "    [[[Alarm]]]", "[[Name", "  [[Na]me]]", "\t[[Tab]]", "[[Name]]\r", "[[\r]]",
                             "               [[Deep]]", "  [[[[[[[[[[[[[[[[Deep]]", "[[ASectionNameThatEndsPastTheWindow]]",
                             // deep indents and long keys: the key and '=' among the first 32, the line
                             // end near 48
                             "                IOEventType=Momentary", "        IORemoteAck_Name=", "            Left=0",
                             "                               K=v", "                                K=v",
                             "KeyOfExactlyThirtyOneCharacter=v", "KeyOfExactlyThirtyTwoCharacters=v",
                             "        Key=0123456789012345678901234567890123456",
                             "        Key=01234567890123456789012345678901234567",
                             "        Key=012345678901234567890123456789012345678", "                Key\x01" "Control=v",
                             "                Key Blank=v", "              Tab\tInKey=v", "                K=\tv",
                             "                K=v\r", "        Key=0123456789012345678901234567\r",
                             "                [[[[[Key]]]]]", "                                ", "                \r",
                             "                   \t=v",
                             // the line end among the 48 characters from the key or just past them
                             "K=012345678901234567890123456789012345678901234",
                             "K=0123456789012345678901234567890123456789012345",
                             "                               K=012345678901234567890123456789012345678901234",
                             "                               K=0123456789012345678901234567890123456789012345",
                             "                    AKeyReachingPastSixteen=v", "    AKeyOfFifteen15=v",
                             "    AKeyOfSixteen_16=v",
                             // keys of 16 characters or more: a blank, a tab or a control character in them, a
                             // tab after '=', a carriage return, the line end near 48
                             "Key OfSixteenChars=v", "Key\tOfSixteenChars=v", "AKeyOfSixteen_16 Blank=v",
                             "AKeyOfSixteen_16\x02Ctrl=v",
                             "AKeyOfSixteen_16=\tv", "AKeyOfSixteen_16=v\r",
                             "AKeyOfSixteen_16=012345678901234567890123456789",
                             "AKeyOfSixteen_16=0123456789012345678901234567890"}) {
        SCOPED_TRACE(line);
        // The same line twice: last has nothing behind it and sets the expected answers, followed
        // has to give the same ones.
        auto last = Reader(std::string(line) + "\n");
        auto followed = Reader(std::string(line) + "\n" + more);
        ASSERT_TRUE(last->NextLine());
        ASSERT_TRUE(followed->NextLine());
        EXPECT_EQ(followed->GetLine(), last->GetLine());
        EXPECT_EQ(followed->IsBlankLine(), last->IsBlankLine());
        EXPECT_EQ(followed->GetSectionDepth(), last->GetSectionDepth());
        EXPECT_EQ(followed->GetSectionNameView(), last->GetSectionNameView());
        EXPECT_EQ(followed->IsDamagedSection(), last->IsDamagedSection());
        EXPECT_EQ(followed->GetKey(), last->GetKey());
        EXPECT_EQ(followed->GetValueView(), last->GetValueView());
        // The line after must start exactly where the tested one ended; a look ahead that took too
        // much or too little would spoil this key.
        ASSERT_TRUE(followed->NextLine());
        EXPECT_EQ(followed->GetKey(), "Next");
    }
}

TEST(TextFormFile, MatchKeyRules)
{
    struct Row { const char* line; const char* name; int index; bool matches; };
    // Index -1 asks for the bare name. Index 0 takes both K and K_0, while a higher index needs
    // its suffix. The suffix is compared whole, so K_12 is not index 1 and K_10 is not index 0; a
    // suffix without digits matches nothing, and case counts.
    const Row rows[] = {
        {"K=1", "K", -1, true},   {"K_0=1", "K", -1, false}, {"K=1", "K", 0, true},
        {"K_0=1", "K", 0, true},  {"K=1", "K", 1, false},    {"K_1=1", "K", 1, true},
        {"K_1=1", "K", 0, false}, {"k=1", "K", -1, false},   {"KX=1", "K", -1, false},
        {"K_12=1", "K", 12, true}, {"K_12=1", "K", 1, false}, {"K_1=1", "K", 12, false},
        {"K_10=1", "K", 0, false}, {"KX1=1", "K", 1, false},  {"K_=1", "K", 0, false},
        {"Upper_9=1", "Upper", 9, true}, {"Lower_9=1", "Upper", 9, false}, {"Upper_9=1", "Upper", 8, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.line << " " << row.index);
        auto file = Reader(std::string(row.line) + "\n");
        file->NextLine();
        EXPECT_EQ(file->MatchKey(row.name, row.index), row.matches);
    }
}

TEST(TextFormFile, ValueReaders)
{
    struct Row { const char* value; std::int32_t asInt; std::uint16_t asUShort; bool ulongRead; std::uint32_t asULong; };
    // Leading blanks are passed over and reading stops at the first character that is no digit.
    // Too large values are held at the limit, so 99999999999 gives 2147483647 or 4294967295. As an
    // unsigned number -5 wraps to 4294967291. The 16-bit reader gives 0 for what does not fit and
    // takes TRUE in either case as 1.
    const Row rows[] = {
        {"42", 42, 42, true, 42},          {"  -5x", -5, 0, true, 4294967291u}, {"TRUE", 0, 1, false, 0},
        {"true", 0, 1, false, 0},          {"70000", 70000, 0, true, 70000},    {"", 0, 0, false, 0},
        {"+7", 7, 7, true, 7},             {"99999999999", 2147483647, 0, true, 4294967295u},
        // Plain digits around the length from which a number may pass 32 bits.
        {"999999999", 999999999, 0, true, 999999999u}, {"2147483648", 2147483647, 0, true, 2147483648u},
        {"4294967296", 2147483647, 0, true, 4294967295u}, {"0123x", 123, 123, true, 123},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        auto file = Reader(std::string("V=") + row.value + "\n");
        file->NextLine();
        // No row expects these start values, so a reader that reports success without storing a
        // number is caught.
        std::int32_t i = -1;
        std::uint16_t u = 9;
        std::uint32_t ul = 9;
        EXPECT_TRUE(file->ReadInt(i));
        EXPECT_EQ(i, row.asInt);
        EXPECT_TRUE(file->ReadUShort(u));
        EXPECT_EQ(u, row.asUShort);
        // Unlike the two readers above, which report true with 0 for an empty or wordy value, this
        // one reports false when there is no number.
        EXPECT_EQ(file->ReadULong(ul), row.ulongRead);
        if (row.ulongRead) {
            EXPECT_EQ(ul, row.asULong);
        }
    }
    auto noValue = Reader("[Section]\n");
    noValue->NextLine();
    std::int32_t i = 0;
    // A section line has no value at all, and then ReadInt reports false too.
    EXPECT_FALSE(noValue->ReadInt(i));
}

TEST(TextFormFile, WideTextRoundTripAndShortGroups)
{
    TextFormFile writer;
    writer.OpenMemory();
    // The last two units need leading zeros and the full four digits: the groups are 0041, 00C4
    // and FFFF.
    writer.WriteWString("T", u"A\u00C4\uFFFF");
    auto file = Reader(writer.Text());
    file->NextLine();
    std::u16string text;
    ASSERT_TRUE(file->ReadWString(text));
    EXPECT_EQ(text, u"A\u00C4\uFFFF");

    // G is no hex digit. The text ends before the bad group, and the good group after it is not
    // taken up again.
    auto cut = Reader("T=0041 00G2 0043\n");
    cut->NextLine();
    ASSERT_TRUE(cut->ReadWString(text));
    EXPECT_EQ(text, u"A");
    // The writer ends each group with a blank, but a last group without one still counts.
    auto lastWithoutBlank = Reader("T=0041 0042\n");
    lastWithoutBlank->NextLine();
    lastWithoutBlank->ReadWString(text);
    EXPECT_EQ(text, u"AB");
}

TEST(TextFormFile, LongLinesAreReadWhole)
{
    std::string longValue(5000, 'x');
    auto file = Reader("K=" + longValue + "\nNext=1\n");
    file->NextLine();
    std::string value;
    file->GetValue(value);
    EXPECT_EQ(value, longValue);
    // The next line must begin right after the long one, not somewhere inside it.
    file->NextLine();
    EXPECT_EQ(file->GetKey(), "Next");
}

TEST(TextFormFile, SkipSectionStopsAtTheNextSiblingOrAncestor)
{
    auto file = Reader("[[Unknown]]\nA=1\n[[[Inner]]]\nB=2\n[[Sibling]]\nC=3\n");
    // Sets level 1, at which sections of depth 2 are siblings and deeper ones belong to the
    // section being skipped.
    file->Enter();  // reading the children of a level-1 object
    file->NextLine();
    // Passes A, the whole [[[Inner]]] section and B, and leaves [[Sibling]] as the current line,
    // so the caller must not call NextLine to reach it.
    file->SkipSection();
    EXPECT_EQ(file->GetSectionName(), "Sibling");
    // No further section follows, so the skip runs to the end of the text.
    file->SkipSection();
    EXPECT_TRUE(file->IsEnd());
}

TEST(TextFormFile, CancelledProgressStopsReading)
{
    RecordingUserInteraction user;
    user.CancelProgressAt(4);
    std::unique_ptr<Progress> progress = user.OpenProgress("Reading");
    // The reader is not given the progress; it finds it through this global pointer.
    SetCurrentProgress(progress.get());
    // The window hears of the first line, then of every kProgressLines-th.
    std::string text;
    // A line is four bytes, and there are three intervals of them, so the false below cannot come
    // from the end of the text.
    for (unsigned line = 0; line < 3 * TextFormFile::kProgressLines; ++line)
        text += "A=1\n";
    auto file = Reader(text);
    for (unsigned line = 0; line < TextFormFile::kProgressLines; ++line)
        EXPECT_TRUE(file->NextLine());
    // With N for kProgressLines this is call N + 1, the second report: the position is past byte 4
    // and the cancel is first answered with false.
    EXPECT_FALSE(file->NextLine());  // past byte 4 the user cancelled
    // N - 1 more calls lie between two reports and still deliver lines.
    for (unsigned line = 1; line < TextFormFile::kProgressLines; ++line)
        EXPECT_TRUE(file->NextLine());
    // Call 2N + 1 reports again. A caller that went on after the first false is now stopped by an
    // exception.
    EXPECT_THROW(file->NextLine(), UserCancel);
    // The progress is destroyed when the test ends, and the global pointer must not outlive it.
    SetCurrentProgress(nullptr);
}

class TextFormFileOnDisk : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process number keeps test runs that go on at the same time apart. Tests of one
        // process share the name, which works because TearDown removes the folder after each.
        m_dir = fs::temp_directory_path() / ("textform-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
};

TEST_F(TextFormFileOnDisk, CloseReplacesTheFileAndAbortKeepsTheOldOne)
{
    fs::path path = m_dir / "project.tva";
    {
        // The unnamed stream closes at the end of the statement, so the old content is on disk
        // before the writer opens the path.
        std::ofstream(path) << "old content\n";
    }
    TextFormFile aborted;
    // The second argument chooses the direction: false opens for writing, true for reading.
    aborted.Open(path.string(), false);
    aborted.WriteString("Key", "new");
    // Opening and writing have not touched the old file; the path gets its new content at Close.
    aborted.Abort();
    EXPECT_EQ(ReadFile(path), "old content\n");

    TextFormFile written;
    written.Open(path.string(), false);
    written.WriteString("Key", "new");
    written.Close();
    EXPECT_EQ(ReadFile(path), "Key=new\n");
    // The folder holds the finished file alone, so neither the aborted nor the closed writer has
    // left a working file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);

    TextFormFile reader;
    reader.Open(path.string(), true);
    ASSERT_TRUE(reader.NextLine());
    EXPECT_EQ(reader.GetKey(), "Key");
}

// Writes the same entries to a file and into memory, with the text asked for halfway through
// (writing then goes on), large enough for the buffers to grow several times: the file holds what
// memory holds, and asking for the text changes nothing.
TEST_F(TextFormFileOnDisk, TextGrowingPastItsBufferIsWrittenWholeToFileAndMemory)
{
    const fs::path path = m_dir / "large.tva";
    // The text holds ANSI bytes, which must reach file and memory unchanged.
    const std::string value = "\xC4\xD6\xDC\xDF \xE9 " + std::string(200, 'x');
    // The first number lets the second call carry on at 4000, so both halves together number the
    // entries from 0 to 7999.
    const auto writeHalf = [&](TextFormFile& file, int first) {
        for (int i = first; i < first + 4000; ++i) {
            file.WriteBlankLine();
            file.WriteSection("Alarm");
            // The index goes round through -1, 0 and 1. Entry 0 gets the plain key Text, entry 1
            // gets Text_0, and so does entry 7999, because 7999 % 3 is 1; the checks on both ends
            // of the text rest on this.
            file.WriteString("Text", value, i % 3 - 1);
            file.WriteUInt("No", std::uint32_t(i));
        }
    };
    for (const bool askHalfway : {false, true}) {
        SCOPED_TRACE(askHalfway ? "text asked for halfway" : "text asked for at the end");
        TextFormFile memory;
        memory.OpenMemory();
        TextFormFile onDisk;
        onDisk.Open(path.string(), false);
        writeHalf(memory, 0);
        writeHalf(onDisk, 0);
        std::string halfway;
        if (askHalfway) {
            halfway = memory.Text();
            // The text can be asked for before Close even when it goes to a file.
            EXPECT_EQ(onDisk.Text(), halfway);
        }
        writeHalf(memory, 4000);
        writeHalf(onDisk, 4000);
        const std::string whole = memory.Text();
        // 8000 entries of more than 200 bytes pass the 1228800 asked for here. Guards the size, so
        // that a shorter value or fewer entries cannot quietly turn this into a test of small
        // texts.
        EXPECT_GT(whole.size(), 3 * 409600u);
        EXPECT_TRUE(whole.starts_with("\n[Alarm]\nText=" + value + "\nNo=0\n\n[Alarm]\nText_0=" + value + "\nNo=1\n"));
        EXPECT_TRUE(whole.ends_with("\n[Alarm]\nText_0=" + value + "\nNo=7999\n"));
        if (askHalfway) {
            // What was given out halfway must be the unchanged beginning of the whole.
            EXPECT_EQ(whole.substr(0, halfway.size()), halfway);
        }
        onDisk.Close();
        EXPECT_EQ(ReadFile(path), whole);
        // The text can still be read after Close.
        EXPECT_EQ(onDisk.Text(), whole);
    }
}

TEST_F(TextFormFileOnDisk, FailedCommitLeavesNoTraceAndThrows)
{
    fs::path target = m_dir / "busy";
    auto file = std::make_unique<TextFormFile>();
    file->Open(target.string(), false);
    // Made after Open, so that the obstacle is met at Close and not before; it creates the folder
    // busy at the target path along with its child.
    fs::create_directories(target / "child");  // renaming a file over a non-empty folder fails
    file->WriteString("Key", "value");
    EXPECT_THROW(file->Close(), FileError);
    EXPECT_TRUE(fs::is_directory(target / "child"));
    // The one entry left is the folder busy itself; the writer has removed its own working file.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(TextFormFileOnDisk, UnopenableFilesThrowWithTheirCause)
{
    auto file = std::make_unique<TextFormFile>();
    // Caught by hand to look at the cause, which tells a missing file from other failures.
    try {
        file->Open((m_dir / "missing.tva").string(), true);
        FAIL();
    } catch (const FileError& error) {
        EXPECT_EQ(error.GetCause(), FileError::Cause::NotFound);
    }
    // For writing, a missing folder is already reported by Open, before anything is written.
    EXPECT_THROW(file->Open((m_dir / "no-folder" / "x.tva").string(), false), FileError);
}

} // namespace

// A file read and written again keeps its byte-order mark and its line ends: the reader reads past
// the mark (a section line right after it is a section) and tells the file's form; a file whose
// lines end both ways takes the way most end, and the first line ending otherwise is noted. The
// writer puts every line, kept parts of the file read included, into the form given.
TEST_F(TextFormFileOnDisk, AFileKeepsItsByteOrderMarkAndLineEnds)
{
    using Change = TextFormLoadReport::Change;
    const struct
    {
        const char* name;
        std::string text;
        TextFileForm form;
        std::size_t mixedAt;  // the line noted; 0: none
    } rows[] = {
        {"LF", "[Project]\nKey=1\n\n    [[Kept]]\n", {false, false}, 0},
        {"a mark and CR LF", "\xEF\xBB\xBF[Project]\r\nKey=1\r\n\r\n    [[Kept]]\r\n", {true, true}, 0},
        {"mostly CR LF", "[Project]\r\nKey=1\n\r\n    [[Kept]]\r\n", {false, true}, 2},
        {"as many each way", "[Project]\r\nKey=1\r\n\n    [[Kept]]\n", {false, false}, 1},
    };
    const fs::path path = m_dir / "form.tva";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Binary mode, so that the line ends reach the disk exactly as the row gives them.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << row.text;
        TextFormFile reader;
        reader.Open(path.string(), true);
        ASSERT_TRUE(reader.NextLine());
        EXPECT_EQ(reader.GetSectionName(), "Project");
        // Asked after a single NextLine, so form and report must cover the whole file without it
        // being read to the end.
        EXPECT_TRUE(reader.ReadForm() == row.form);
        // One note stands for the whole file: the last row has two lines that differ and still
        // counts 1.
        EXPECT_EQ(reader.Report().changedCount, row.mixedAt ? 1u : 0u);
        if (row.mixedAt) {
            EXPECT_EQ(reader.Report().changed[0].reason, Change::MixedLineEnds);
            EXPECT_EQ(reader.Report().changed[0].line, row.mixedAt);
        }

        TextFormFile writer;
        writer.Open(path.string(), false);
        // Set before the first line is written, as the mark has to lead the file.
        writer.SetForm(row.form);
        writer.WriteSection("Project");
        writer.WriteString("Key", "1");
        writer.WriteBlankLine();
        writer.WriteLine("[[Kept]]\r", 1);  // a part kept from a file of CR LF lines, as it stood there
        writer.Close();
        const std::string lineEnd = row.form.crLf ? "\r\n" : "\n";
        // For the mixed rows this differs from the text read, since the lines now end one way. The
        // kept line brought its own carriage return, which must neither be doubled in CR LF form
        // nor stay in LF form.
        EXPECT_EQ(ReadFile(path), std::string(row.form.byteOrderMark ? "\xEF\xBB\xBF" : "") + "[Project]" + lineEnd +
                                      "Key=1" + lineEnd + lineEnd + "    [[Kept]]" + lineEnd);
    }
}
