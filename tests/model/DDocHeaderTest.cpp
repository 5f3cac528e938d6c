/*
 * Writes printer setups and document headers, reads them back and compares the results. The setup
 * goes out and in through the text form, while the header takes its texts from an older sectioned
 * file read line by line. That reader works on the line its caller has already reached, so each
 * legacy check first steps to the section line it wants.
 */
#include "core/VerifyList.h"
#include "model/DDocHeader.h"
#include "tests/support/TextFormTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DocHeader, TheTwoBoldPromptLinesComeBackIntoTheirOwnFlags)
{
    for (const auto& [bold, graphics] : {std::pair{true, false}, std::pair{false, true}, std::pair{false, false}}) {
        SCOPED_TRACE(std::to_string(bold) + std::to_string(graphics));
        DOstPrinterSetup written;
        written.m_boldPrompt.SetValue(bold);
        written.m_printGraphics.SetValue(graphics);
        const std::string text = TextForm(written);
        EXPECT_NE(text.find("HeaderSize=Large"), std::string::npos);
        EXPECT_NE(text.find("HeaderLocation=Bottom"), std::string::npos);
        // Both flags are stored under the key BoldPrompt, so the second search starts one
        // character past the first hit; from the same place it would find the same line again.
        const std::size_t first = text.find("BoldPrompt=");
        ASSERT_NE(first, std::string::npos);
        EXPECT_NE(text.find("BoldPrompt=", first + 1), std::string::npos);

        DOstPrinterSetup read;
        ReadFirstSectionInto(text, read);
        EXPECT_EQ(read.m_boldPrompt.GetValue(), bold);
        EXPECT_EQ(read.m_printGraphics.GetValue(), graphics);
        EXPECT_EQ(TextForm(read), text);
    }
}

TEST(DocHeader, TheLegacyHeaderSectionSetsTheTextsOfItsKeys)
{
    TextFormFile legacy;
    legacy.OpenText("\n[Alarm]\nIO=M1\n[HEADER]\nHeader=ACME\nplcPROGRAM=Pump7\nText8=Line\nColour=red\n"
                    "Sign=jk\n[Key]\n");
    legacy.NextLine();
    DDocHeader other;
    // The current line is [Alarm], so the reader returns 0 and leaves the header empty.
    EXPECT_EQ(other.ReadLegacyText(legacy), 0);
    EXPECT_TRUE(other.m_fields[0].GetString().empty());

    legacy.NextLine();
    legacy.NextLine();
    DDocHeader header;
    EXPECT_EQ(header.ReadLegacyText(legacy), 1);  // stopped at the next section
    EXPECT_EQ(header.m_fields[0].GetString(), "ACME");
    // Keys match in any letter case, and the unknown Colour does not keep the later Sign from
    // being read.
    EXPECT_EQ(header.m_fields[17].GetString(), "Pump7");
    EXPECT_EQ(header.m_fields[7].GetString(), "Line");
    EXPECT_EQ(header.m_fields[16].GetString(), "jk");
    EXPECT_TRUE(header.m_fields[22].GetString().empty());  // no key reaches the logo
    EXPECT_TRUE(legacy.IsSection());

    TextFormFile last;
    last.OpenText("[Header]\nText2=End\n");
    last.NextLine();
    DDocHeader atEnd;
    EXPECT_EQ(atEnd.ReadLegacyText(last), 0);  // the input ended
    // Here 0 is no failure, as Text2 is stored at index 1.
    EXPECT_EQ(atEnd.m_fields[1].GetString(), "End");
}

TEST(DocHeader, InVerifyModeDifferentHeadersCompareEqual)
{
    DDocHeader one;
    DDocHeader two;
    two.m_fields[0].SetText("Other");
    EXPECT_FALSE(one.IsEquivalent(two));
    ScopedVerifyMode verify(true);
    EXPECT_TRUE(one.IsEquivalent(two));
}

} // namespace
