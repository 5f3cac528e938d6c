/*
 * Pins the texts and feature switches that depend on the brand. GetProductText is asked with a
 * brand and an id, GetBrandText with an id alone, and the two answer differently for some of the
 * same ids. Expected texts are written out here, so a changed text has to be changed in both
 * places.
 */
#include "core/BrandTexts.h"

#include <gtest/gtest.h>

namespace {

struct ProductRow
{
    int id;
    const char* zavj;
    const char* tarvik;
};

const ProductRow kProductTexts[] = {
    {0, ".osa", ".tva"},
    {1, "OstP Template (*.ost)|*.ost||", "HN Template (*.tvt)|*.tvt||"},
    {2, ".ost", ".tvt"},
    {3, "OstP Library (*.osl)|*.osl||", "HN Library (*.tvl)|*.tvl||"},
    {4, ".osl", ".tvl"},
    {10, "HMI Tools", "TARVIK Tools"},
    {11, "&HMI Tools:", "&TARVIK Tools:"},
    {12, "; ZAV Programmer import/export file, format 2", "; TARVIK DIVA import/export file"},
    {13, "OstWin", "TvProg"},
    {20, "J%d V%1d.%1d%1d", "TARVIK %d V%1d.%1d%1d"},
    {21, "J%d V%d.%d", "TARVIK %d V%d.%d"},
    {22, "J-Key", "U-Key"},
    {23, "J-Padlix", "U-Padlix"},
};

TEST(BrandTexts, ProductTextsOfBothBrands)
{
    for (const ProductRow& row : kProductTexts) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(GetProductText(TerminalBrand::Zavj, row.id), row.zavj);
        EXPECT_EQ(GetProductText(TerminalBrand::Tarvik, row.id), row.tarvik);
    }
}

// The ids lie at the edges of the gaps in kProductTexts: below 0, 5 to 9, 14 to 19, and from 24
// on. A missing text is an empty string, not an error.
TEST(BrandTexts, UnusedProductIdsAreEmptyForEveryBrand)
{
    for (TerminalBrand brand : {TerminalBrand::Zavj, TerminalBrand::Tarvik, TerminalBrand::Vorn, TerminalBrand::Ruk,
                                TerminalBrand::Hn, TerminalBrand::Wq, TerminalBrand::Bx})
        for (int id : {-1, 5, 9, 14, 19, 24, 100}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(GetProductText(brand, id), "");
        }
}

TEST(BrandTexts, OtherBrandsHaveTheirOwnWords)
{
    for (TerminalBrand brand : {TerminalBrand::Vorn, TerminalBrand::Ruk, TerminalBrand::Hn, TerminalBrand::Wq,
                                TerminalBrand::Bx}) {
        // Tarvik's text for id 0 is ".tva", which these brands must not share.
        EXPECT_NE(GetProductText(brand, kProductProjectExtension), GetProductText(TerminalBrand::Tarvik, 0));
        EXPECT_EQ(GetProductText(brand, kProductImportExportHeader).front(), ';');
    }
}

TEST(BrandTexts, BuildBrandTexts)
{
    // Ids 1, 3 and 20 are empty here, although GetProductText has texts for them.
    const std::pair<int, const char*> rows[] = {
        {0, ".tva"},     {5, "VRC PBDP"}, {6, "VRC MC"},    {7, "VRC PI"},       {8, "VRC ETTP"},
        {9, "VRC ETCX"}, {16, "Quelmark"}, {18, "TARVIK"}, {19, "Quelmarks"}, {24, "VRC CF/ET"},
        {3, ""},         {1, ""},         {20, ""},
    };
    for (auto [id, text] : rows) {
        SCOPED_TRACE(id);
        EXPECT_EQ(GetBrandText(id), text);
    }
    std::string download = GetBrandText(kBrandDriverDownloadAddress);
    // With fewer than 9 characters the subtraction below would wrap round and substr would throw.
    // Only the ending is compared.
    ASSERT_GE(download.size(), 9u);
    EXPECT_EQ(download.substr(download.size() - 9), "/drivers/");
}

TEST(BrandTexts, FeatureSwitches)
{
    // Walks through the disabled kinds too, so that switching on one besides 24, 27 and 28 is
    // noticed.
    for (int feature = 0; feature < 40; ++feature) {
        SCOPED_TRACE(feature);
        EXPECT_EQ(IsExpansionCardKindEnabled(feature), feature == 24 || feature == 27 || feature == 28);
    }
    EXPECT_TRUE(IsCardTypeOffered(0));
    EXPECT_TRUE(IsCardTypeOffered(7));
}

} // namespace
