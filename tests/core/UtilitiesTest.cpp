/*
 * Checks the small helpers in core by calling them with fixed inputs and comparing exact results,
 * so the expected values here pin down limits, truncation and end-of-input behaviour. Number
 * formatting, scanning and character classes are driven by literal values or tables of rows. The
 * timer test swaps the global clock source for a settable counter and puts it back afterwards. The
 * list tests follow pointers through insertion and removal, and the LZO tests send data from a
 * buffer's input side to its output side and back.
 */
#include "core/CLzoBuffer.h"
#include "core/CharClasses.h"
#include "core/MsTimer.h"
#include "core/NumberFormat.h"
#include "core/RefPtrList.h"
#include "core/TList.h"
#include "core/TextScan.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>

namespace {

TEST(NumberFormat, FixedWidthAndVariableDecimals)
{
    // The second argument is an exact width: short numbers are padded with zeros, long ones lose
    // their leading digits. So 7 in 3 places gives 007, 1234 in 2 places gives 34, and a width of
    // 0 gives an empty text.
    EXPECT_EQ(FormatDecimalFixed(7, 3), "007");
    EXPECT_EQ(FormatDecimalFixed(1234, 2), "34");
    EXPECT_EQ(FormatDecimalFixed(5, 0), "");
    // At most the five lowest digits are kept, so 123456 loses its 1. Unlike the fixed-width form,
    // nothing is padded, and 0 still gives one digit.
    EXPECT_EQ(FormatDecimal5(123456), "23456");
    EXPECT_EQ(FormatDecimal5(0), "0");
    EXPECT_EQ(FormatDecimal5(99999), "99999");
    EXPECT_EQ(FormatDecimal(4294967295u), "4294967295");
    EXPECT_EQ(FormatHexFixed(255, 4), "00FF");
    EXPECT_EQ(FormatHexFixed(0xABCDE, 4), "BCDE");
}

TEST(NumberFormat, Parsing)
{
    EXPECT_EQ(ParseHexN("ff", 2), 255u);
    // The count limits how many characters are read, so the x after two hex digits is never
    // reached. In the same way "01234" with a count of 3 reads 012, which is 12.
    EXPECT_EQ(ParseHexN("FFx", 2), 255u);
    EXPECT_EQ(ParseHexN("1A2B", 4), 0x1A2Bu);
    EXPECT_EQ(ParseDecimalN("01234", 3), 12u);
    EXPECT_EQ(ParseDecimalN("99", 0), 0u);
    EXPECT_EQ(ParseDecimalN("12", 5), 12u);  // never reads past the text
    // Leading blanks are skipped, the sign is taken, and reading stops at the first character that
    // is no digit. A text without a number gives 0, so the result alone can't tell "abc" from "0".
    EXPECT_EQ(ToLong("  -42x"), -42);
    EXPECT_EQ(ToLong("abc"), 0);
}

struct ClassCase
{
    const char* name;
    CharClass charClass;
    const char* accepted;
    const char* refused;
};

TEST(NumberFormat, MessagePatternsFillOnlyIntegerConversions)
{
    const struct
    {
        const char* pattern;
        // The lists are built together with the array and live as long as it does. A row copied
        // out to outlive the array would refer to numbers that are gone.
        std::initializer_list<long long> numbers;
        const char* expected;
    } cases[] = {
        {"Too many objects used in block  (%d objects) Max is %d.", {41, 40},
         "Too many objects used in block  (41 objects) Max is 40."},
        {"Block %d:", {7}, "Block 7:"},
        {"Row %3d, 100%%", {5}, "Row   5, 100%"},
        // A translated text with a conversion the caller does not pass keeps it as it stands.
        {"Name %s at %d", {3}, "Name %s at 3"},
        {"%d of %d", {1}, "1 of %d"},
        {"%d", {-12345678901LL}, "-12345678901"},
        {"trailing %", {}, "trailing %"},
    };
    // Numbers are used up from left to right by integer conversions only. %s takes none, so in
    // "Name %s at %d" the 3 lands on the %d, and a %d left without a number stays in the text.
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumbers(c.pattern, c.numbers), c.expected) << c.pattern;
}

// Short decimals take a quicker way than other numbers; every text reads to the same bits and stops
// at the same character as the standard conversion.
TEST(TextScan, DoublesReadAsTheStandardConversion)
{
    // The rows cover both sides of the quick way: short decimals, exponents, long digit strings,
    // and numbers that no double holds exactly. For example 9007199254740993 is 2^53 + 1 and has
    // to be rounded.
    for (const char* row : {"12.5", "-0.25", "0.1", "300", "-0", "0.000001", "2.5x", "7.75 rest", "5.", ".5", "-.5",
                            "1e3", "2.5E-3", "4.e2", "123456789012345", "1234567.89012345", "1234567890123456",
                            "0.30000000000000004", "9007199254740993", "99999999999999.9", "00000000000000012.5",
                            "1.7976931348623157e308", "inf", "nan", "-", ".", "x1"}) {
        SCOPED_TRACE(row);
        const std::string_view text(row);
        double expected = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
        std::string_view rest = text;
        const std::optional<double> value = ScanDouble(rest);
        // Texts such as "-", "." and "x1" contain no number. ScanDouble reports that with an empty
        // optional, and there is no value or end position left to compare.
        if (error == std::errc::invalid_argument) {
            EXPECT_FALSE(value);
            continue;
        }
        ASSERT_TRUE(value);
        // Bits are compared because == would treat -0 and 0 as equal and would fail for nan, which
        // never equals itself.
        EXPECT_EQ(std::memcmp(&*value, &expected, sizeof expected), 0) << *value;
        // ScanDouble moves the start of the view past what it read, so "2.5x" must leave the view
        // at the x.
        EXPECT_EQ(rest.data(), end);
    }
}

TEST(CharClasses, AcceptAndRefuse)
{
    // Each row pairs characters the class must accept with ones it must refuse, many of them close
    // to its borders. The name rows and the oem rows expect different bytes above 0x7F, so the two
    // kinds of class can't replace one another.
    const ClassCase cases[] = {
        {"printable", IsPrintable, " a~\x7F\xE4\xFF", "\x1F\n"},
        {"printable ascii", IsPrintableAscii, " a~\x7F", "\x1F\x80\xE4"},
        {"non blank", IsPrintableNonBlank, "a!\xE4", " \t"},
        {"digit or blank", IsDigitOrBlank, "09 ", "-a+"},
        {"digit blank minus", IsDigitBlankOrMinus, "09 -", "+.a"},
        {"number", IsNumberChar, "09 -+Ee.", "a,xd"},
        {"hex", IsHexDigit, "09afAF", "gG -"},
        {"time", IsTimeChar, "09 :", ".-a"},
        {"date order", IsDateOrderChar, "yYmMdD -/.", "T5a"},
        {"time order", IsTimeOrderChar, "hHmMsS :", "D5x"},
        {"name", IsNameChar, "aZ09_\xC4\xC5\xD6\xE4\xE5\xF6", " -.\xE9\xDC"},
        {"name oem", IsNameCharOem, "aZ_\x8E\x8F\x99\x84\x86\x94", " \x82"},
        {"upper name oem", IsUpperNameCharOem, "aZ_\x8E\x8F\x99", "\x84\x86\x94"},
    };
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The sample strings end at their zero byte, so a zero character can't be tested through
        // this table. The cast to unsigned char makes a failing byte print as 0 to 255, such as
        // 228 for 0xE4.
        for (const char* p = c.accepted; *p; ++p)
            EXPECT_TRUE(c.charClass(*p)) << int(static_cast<unsigned char>(*p));
        for (const char* p = c.refused; *p; ++p)
            EXPECT_FALSE(c.charClass(*p)) << int(static_cast<unsigned char>(*p));
    }
}

TEST(CharClasses, AllChars)
{
    // An empty text passes since no character in it fails, so callers that need content must check
    // for it separately.
    EXPECT_TRUE(AllChars("", IsHexDigit));
    EXPECT_TRUE(AllChars("BEEF01", IsHexDigit));
    EXPECT_FALSE(AllChars("BEEFY", IsHexDigit));
}

class FakeClock : public testing::Test
{
protected:
    void SetUp() override
    {
        // The source captures the fixture and reads m_now at each call, so a test moves time just
        // by assigning to it. Because the fixture dies after the test, TearDown has to remove the
        // source or the clock would read a destroyed object.
        Clock::SetSource([this] { return m_now; });
    }
    void TearDown() override { Clock::ResetSource(); }

    std::uint32_t m_now = 0;
};

TEST_F(FakeClock, ElapsedTimeCrossesTheCounterWrap)
{
    // The counter starts 0x100 ticks before it wraps to zero and ends 0x10 after it. Unsigned
    // subtraction modulo 2^32 gives 0x10 - 0xFFFFFF00 = 0x110, so no special case for the wrap is
    // needed.
    m_now = 0xFFFFFF00u;
    MsTimer timer;
    m_now = 0x00000010u;
    EXPECT_EQ(timer.GetElapsed(), 0x110u);
    // Restart makes the present time the new start, so the next reading is 5 and not 0x115.
    EXPECT_TRUE(timer.Restart());
    m_now += 5;
    EXPECT_EQ(timer.GetElapsed(), 5u);
}

TEST(RefPtrList, AddUniqueAndCursor)
{
    int a = 1, b = 2;
    RefPtrList<int> list(77);
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_TRUE(list.AddUnique(&a));
    EXPECT_TRUE(list.AddUnique(&b));
    // Adding a pointer that is already in the list still returns true, but the count stays at 2.
    // The return value therefore doesn't tell whether an entry was added.
    EXPECT_TRUE(list.AddUnique(&a));
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetKey(), 77u);
    // GetFirst puts the cursor at the start and GetNext moves it on in order of insertion. Once
    // past the end, further calls keep returning null and don't start over.
    EXPECT_EQ(list.GetFirst(), &a);
    EXPECT_EQ(list.GetNext(), &b);
    EXPECT_EQ(list.GetNext(), nullptr);
    EXPECT_EQ(list.GetNext(), nullptr);
}

TEST(TList, RingKeepsElementsAliveWhenRemoved)
{
    // The links are declared outside the inner scope so that they outlive the list and can be
    // examined after its destruction.
    TLink first, second;
    {
        TList list;
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(list.First(), nullptr);
        list.Append(first);
        list.Append(second);
        EXPECT_EQ(list.First(), &first);
        EXPECT_EQ(first.Next(), &second);
        // The list itself closes the ring: the last element points to the list, not to null. A
        // null Next means that the element is in no list, which is how the later checks recognise
        // an unlinked one.
        EXPECT_EQ(second.Next(), &list);
        first.Unlink();
        EXPECT_EQ(list.First(), &second);
        EXPECT_EQ(first.Next(), nullptr);
        list.Append(first);
    }  // the list unlinks both on destruction
    EXPECT_EQ(first.Next(), nullptr);
    EXPECT_EQ(second.Next(), nullptr);
    EXPECT_FALSE(first.IsList());
}

TEST(TList, ElementUnlinksItselfWhenDestroyed)
{
    TList list;
    TLink kept;
    list.Append(kept);
    {
        TLink temporary;
        list.Append(temporary);
    }
    // When the temporary link is destroyed it joins its neighbours, so both directions of the ring
    // must again run directly between kept and the list.
    EXPECT_EQ(kept.Next(), &list);
    EXPECT_EQ(list.Previous(), &kept);
}

TEST(CLzoBuffer, OutputBufferSize)
{
    // Both sizes agree with n + n/64 + 19 in whole numbers: 5000 + 78 + 19 = 5097, and 0 gives 19.
    // The extra room is for data that grows when compressed.
    EXPECT_EQ(CLzoBuffer(5000).GetOutput().size(), 5097u);
    EXPECT_EQ(CLzoBuffer(0).GetOutput().size(), 19u);
}

TEST(CLzoBuffer, RoundTripsCompressibleAndRandomData)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(1);
    for (std::size_t size : {1u, 64u, 5000u, 65536u, 300000u}) {
        for (bool noise : {false, true}) {
            SCOPED_TRACE(testing::Message() << size << (noise ? " random" : " runs"));
            CLzoBuffer buffer(size);
            std::vector<std::uint8_t> original(size);
            for (std::size_t i = 0; i < size; ++i)
                original[i] = noise ? std::uint8_t(random()) : std::uint8_t(i / 100);
            std::memcpy(buffer.GetInput().data(), original.data(), size);

            std::size_t compressed = 0, restored = 0;
            ASSERT_TRUE(buffer.Compress(size, compressed));
            EXPECT_LE(compressed, buffer.GetOutput().size());  // the worst case fits the buffer
            // Decompress writes back into the input side, which still holds the original.
            // Overwriting it first ensures that the comparison can't pass on leftover bytes.
            std::fill(buffer.GetInput().begin(), buffer.GetInput().end(), 0xEE);
            ASSERT_TRUE(buffer.Decompress(compressed, restored));
            EXPECT_EQ(restored, size);
            EXPECT_TRUE(std::equal(original.begin(), original.end(), buffer.GetInput().begin()));
        }
    }
}

TEST(CLzoBuffer, CorruptOrOversizedStreamsAreRefused)
{
    CLzoBuffer source(4096);
    for (std::size_t i = 0; i < 4096; ++i)
        source.GetInput()[i] = std::uint8_t(i % 7);
    std::size_t compressed = 0, length = 0;
    ASSERT_TRUE(source.Compress(4096, compressed));

    CLzoBuffer tooSmall(100);  // the stream expands beyond this buffer's input
    // The copy is cut to the smaller of the stream and the target's output side, so the test
    // itself never writes past that buffer.
    std::memcpy(tooSmall.GetOutput().data(), source.GetOutput().data(), std::min(compressed, tooSmall.GetOutput().size()));
    EXPECT_FALSE(tooSmall.Decompress(std::min(compressed, tooSmall.GetOutput().size()), length));

    CLzoBuffer corrupt(4096);
    std::memcpy(corrupt.GetOutput().data(), source.GetOutput().data(), compressed);
    corrupt.GetOutput()[0] = 0xFF;
    corrupt.GetOutput()[1] = 0xFF;
    EXPECT_FALSE(corrupt.Decompress(compressed, length));
    // Lengths are checked against the buffer's own capacity: one byte more than the output side is
    // refused for decompressing, and 4097 bytes are refused for compressing from a 4096-byte
    // input.
    EXPECT_FALSE(corrupt.Decompress(corrupt.GetOutput().size() + 1, length));
    EXPECT_FALSE(source.Compress(4097, length));
}

} // namespace
