/*
 * Checks how time text is validated and rewritten, split into hours, minutes and seconds, and
 * converted to and from seconds. The strict path goes through NormalizeTimeText and returns a
 * code; ParseTimeText is more lenient and gives a number even for text the strict one refuses,
 * such as an empty field.
 */
#include "raster/fonts/TimeText.h"

#include "core/DString.h"
#include "core/Validation.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeText, TypedTimesAreCheckedAndWrittenBackInFull)
{
    // Each part is capped by itself, so 120:75:99 becomes 99:59:59. Nothing after a separator is
    // accepted, but a lone space there is refused, and refused text stays as typed.
    const struct
    {
        const char* typed;
        int code;
        const char* stored;
    } cases[] = {
        {" 1 : 2 : 3 ", kValid, "01:02:03"}, {"120:75:99", kValid, "99:59:59"}, {"5", kValid, "05:00:00"},
        {"5:", kValid, "05:00:00"},          {"5:30", kValid, "05:30:00"},      {"00:00:00", kValid, "00:00:00"},
        {"12:3x", kErrInvalidTime, "12:3x"}, {"5:30:10:2", kErrInvalidTime, "5:30:10:2"},
        {"5,30", kErrInvalidTime, "5,30"},   {"", kErrInvalidTime, ""},         {"5: ", kErrInvalidTime, "5: "},
        {":30", kErrInvalidTime, ":30"},     {"-1:00", kErrInvalidTime, "-1:00"},
        {"99999999999999:1", kValid, "99:01:00"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.typed);
        DString field("Time");
        field.SetText(row.typed);
        EXPECT_EQ(NormalizeTimeText(field), row.code);
        EXPECT_EQ(field.GetText(), row.stored);
    }
}

TEST(TimeText, PartsNotReachedKeepTheirValues)
{
    unsigned h = 7, m = 8, s = 9;
    EXPECT_TRUE(ParseTimeFields("5", h, m, s, ':'));
    EXPECT_EQ(h, 5u);
    EXPECT_EQ(m, 8u);
    EXPECT_EQ(s, 9u);
    EXPECT_TRUE(ParseTimeFields("1.2.3", h, m, s, '.'));
    EXPECT_EQ(s, 3u);
    EXPECT_FALSE(ParseTimeFields("1:2:3", h, m, s, '.'));
    EXPECT_EQ(FormatTimeFields(1, 2, 3, '.'), "01.02.03");
    // Formatting does not cap the hours as the typed check does.
    EXPECT_EQ(FormatTimeFields(100, 0, 5, ':'), "100:00:05");
}

TEST(TimeText, FieldsConvertToSecondsAndBack)
{
    // A space before the separator ends the reading, so the 30 in "2 :30" is lost; a space after
    // it is skipped. The sign covers the hours only: -3600 + 5 = -3595.
    const std::pair<const char*, int> parsed[] = {{"1:30", 5400}, {"1:2:3", 3723}, {"", 0},
                                                   {"2 :30", 7200}, {"1: 30", 5400}, {"-1:0:5", -3595}};
    for (auto [text, seconds] : parsed) {
        DString field("Time");
        field.SetText(text);
        EXPECT_EQ(ParseTimeText(field), seconds) << text;
    }
    const std::pair<int, const char*> formatted[] = {{3725, "01:02:05"}, {360000, "100:00:00"}, {0, "00:00:00"}, {59, "00:00:59"}};
    for (auto [seconds, text] : formatted) {
        DString field("Time");
        FormatTimeText(field, seconds);
        EXPECT_EQ(field.GetText(), text) << seconds;
    }
}

} // namespace
