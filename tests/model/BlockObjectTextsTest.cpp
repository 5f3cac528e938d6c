/*
 * Checks texts that are built from or tested against fixed rules: the scaling formula, the pair of
 * state texts and the dotted address. The tests are tables of input and expected text and need no
 * terminal.
 */
#include "model/DBlockObject.h"
#include "model/DFTCPIPAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BlockObjectTexts, ScalingTextLeavesOutAZeroOffsetOrGain)
{
    struct Case { double offset; double gain; const char* text; };
    const Case cases[] = {
        {0.0, 0.0, ""},        {5.0, 0.5, "5+0.5*X"}, {0.0, 2.0, "2*X"},           {5.0, 0.0, "5+"},
        {-1.5, 2.0, "-1.5+2*X"}, {0.0, -2.0, "-2*X"},  {1e7, 1.0, "1E+07+1*X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " " + std::to_string(c.gain));
        // The offset brings its plus sign along, even when a zero gain drops the X part. A gain of
        // 1 is written out, and 1e7 appears in exponent form.
        EXPECT_EQ(FormatScalingText(c.offset, c.gain), c.text);
    }
}

TEST(BlockObjectTexts, StateTextsNameStateZeroFirstRightAlignedInEight)
{
    struct Case { const char* on; const char* off; const char* text; };
    // Eight is a minimum width: "Running fast" has twelve letters and is not cut. The literals are
    // split after \x9A and \xDC because the following b is a hexadecimal digit and would otherwise
    // become part of the escape.
    const Case cases[] = {
        {"ON", "OFF", "0[     OFF] 1[      ON]"},
        {"", "", "0[        ] 1[        ]"},
        {"Running fast", "Stopped", "0[ Stopped] 1[Running fast]"},
        {"PUMP\x8E", "\x9A" "berlauf", "0[\xDC" "berlauf] 1[   PUMP\xC4]"},  // OEM in, ANSI out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        EXPECT_EQ(FormatStateTexts(c.on, c.off), c.text);
    }
    // 16-bit texts keep their letters, each counted as one.
    EXPECT_EQ(FormatStateTexts(u"\u0420\u0430\u0431\u043e\u0442\u0430", u"\u0421\u0442\u043e\u043f"),
              u"0[    \u0421\u0442\u043e\u043f] 1[  \u0420\u0430\u0431\u043e\u0442\u0430]");
}

TEST(DottedAddress, FourGroupsOfAtMostThreeDigitsUpTo255)
{
    struct Case { const char* text; bool valid; };
    const Case cases[] = {
        {"1.2.3.4", true},     {"192.168.001.010", true}, {"255.255.255.255", true}, {"0.0.0.0", true},
        {"", false},           {"1.2.3", false},          {"1.2.3.4.", false},       {"1..2.3", false},
        {"256.1.1.1", false},  {"1.2.3.256", false},      {"1.2.3.4 ", false},       {" 1.2.3.4", false},
        {"1234.1.1.1", false}, {"a.b.c.d", false},        {".1.2.3", false},         {"1.2.3.4.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DFTCPIPAddress::IsValidAddressText(c.text), c.valid);
        DFTCPIPAddress field("Gateway");
        // A bad address is stored as well. Reading it back returns the text unchanged, leading
        // zeros included, and only the return value tells whether it is valid.
        DFTCPIPAddress::SetDottedAddressText(field, c.text);
        std::string text;
        EXPECT_EQ(DFTCPIPAddress::GetDottedAddressText(field, text), c.valid);
        EXPECT_EQ(text, c.text);  // the text is kept as it was given
        EXPECT_EQ(field.IsValidText(c.text), c.valid);
    }
}

} // namespace
