#include "platform/Exceptions.h"
#include "platform/RecordingUserInteraction.h"
#include "raster/fonts/UnicodeGlyphs.h"
#include "tests/support/ScopedProgramFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// One record: the code and a glyph of that byte.
std::string Record(char16_t code, std::uint8_t fill)
{
    std::string record{char(code & 0xFF), char(code >> 8)};
    record.append(32, char(fill));
    return record;
}

// A unifont.dat of its own beside the program, and a table read afresh.
class UnicodeGlyphsTest : public testing::Test
{
protected:
    void SetUp() override { ResetUnicodeGlyphTable(); }
    void TearDown() override { ResetUnicodeGlyphTable(); }

    void WriteTable(const std::string& bytes)
    {
        std::ofstream(m_program.Path() / "unifont.dat", std::ios::binary) << bytes;
    }
    std::uint8_t FirstByte(char16_t code)
    {
        std::uint8_t glyph[32];
        GetUnicodeGlyph(code, glyph);
        return glyph[0];
    }

    ScopedProgramFolder m_program;
    RecordingUserInteraction m_user;
};

// A later record replaces an earlier one; a cut tail of two or more bytes is reported once per run
// and the records before it stay; a single trailing byte is no fault.
TEST_F(UnicodeGlyphsTest, ReadsRecordsAndReportsACutTailOnce)
{
    struct Case
    {
        const char* name;
        std::string tail;
        bool reported;
    };
    for (const Case& c : {Case{"five bytes", std::string(5, '\x01'), true}, Case{"one byte", "\x01", false}}) {
        SCOPED_TRACE(c.name);
        ResetUnicodeGlyphTable();
        m_user.Clear();
        WriteTable(Record(0x4E00, 0x11) + Record(0x41, 0x22) + Record(0x4E00, 0x33) + c.tail);
        EXPECT_TRUE(LoadUnicodeCharacterTable());
        EXPECT_EQ(UnicodeGlyphCount(), 2u);
        EXPECT_EQ(FirstByte(0x4E00), 0x33);
        EXPECT_EQ(FirstByte(0x41), 0x22);
        EXPECT_EQ(m_user.Messages().size(), c.reported ? 1u : 0u);
        LoadUnicodeCharacterTable();
        EXPECT_EQ(m_user.Messages().size(), c.reported ? 1u : 0u);
        ASSERT_EQ(m_user.ProgressWindows().size(), 1u);
        EXPECT_EQ(m_user.ProgressWindows()[0].title, "Reading...");
    }
}

// A missing table: lookups find nothing, quietly; the first reading where a window may show
// reports it, once, naming the file.
TEST_F(UnicodeGlyphsTest, AMissingTableIsReportedOnceAndFindsNothing)
{
    EXPECT_FALSE(HasUnicodeGlyph(0x41));
    EXPECT_EQ(FirstByte(0x41), 0xFF);
    EXPECT_TRUE(m_user.Messages().empty());
    EXPECT_TRUE(m_user.ProgressWindows().empty());
    LoadUnicodeCharacterTable();
    LoadUnicodeCharacterTable();
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_NE(m_user.Messages()[0].text.find("unifont.dat"), std::string::npos);
    EXPECT_NE(m_user.Messages()[0].text.find("Failed to open document."), std::string::npos);
}

// Cancel in the progress window stops the caller and leaves the table to be read at the next lookup.
TEST_F(UnicodeGlyphsTest, CancelLeavesTheTableToBeReadAgain)
{
    std::string records;
    for (char16_t code = 0x100; code < 0x100 + 2500; ++code)
        records += Record(code, 0x5A);
    WriteTable(records);
    m_user.CancelProgressAt(34000);
    EXPECT_THROW(LoadUnicodeCharacterTable(), UserCancel);
    m_user.CancelProgressAt(-1);
    EXPECT_TRUE(HasUnicodeGlyph(0x100 + 2499));
    EXPECT_EQ(UnicodeGlyphCount(), 2500u);
    EXPECT_TRUE(m_user.Messages().empty());
}

} // namespace
