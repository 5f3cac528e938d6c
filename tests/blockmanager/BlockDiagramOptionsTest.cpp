/*
 * Checks the diagram's options in two ways: that settings loaded into them and stored again come
 * out equal, and that the box sizes follow from the fonts and the chosen lines. The second part
 * needs no screen or project, since a device with fixed character sizes and a source with a single
 * block take their place.
 */
#include "blockmanager/BlockDiagram.h"

#include "model/DBlockDiagramSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(BlockDiagramOptions, CopyOfTheSettingsGoesBackUnchanged)
{
    DBlockDiagramSettings source;
    // Turned against its default, so that a flag lost on the way would show in the comparison with
    // the fresh target.
    source.m_block3DLook.SetValue(!source.m_block3DLook.GetValue());
    source.m_refDrawStraight.SetValue(1);
    source.m_refDrawToSame.SetValue(0);
    source.m_editDelRef.SetValue(1);
    source.m_colorBlockPseudo.SetRgb(0x123456);
    source.m_colorRefText.SetRgb(0xABCDEF);
    source.m_blockNameFont.SetText("10,-13,0,0,0,700,1,0,0,0,4,0,0,0,Courier New");
    source.m_scale.SetValue(70);

    BlockDiagramOptions options;
    options.Load(source);
    EXPECT_TRUE(options.refDrawStraight);
    EXPECT_FALSE(options.refDrawToSame);
    EXPECT_EQ(options.colorBlockPseudo, 0x123456u);
    // Height and weight are the second and sixth numbers of the font text above, -13 and 700.
    EXPECT_EQ(options.nameLogFont.height, -13);
    EXPECT_EQ(options.nameLogFont.weight, 700);

    DBlockDiagramSettings target;
    // Read before the target is touched: its default is not 70, so the scale has to be set by hand
    // for the two to be equal.
    const std::uint32_t scale = target.m_scale.GetValue();
    options.Store(target);
    target.m_scale.SetValue(70);
    EXPECT_TRUE(target.IsEquivalent(source));
    EXPECT_EQ(target.m_blockNameFont.GetText(), source.m_blockNameFont.GetText());
    EXPECT_NE(scale, 70u);  // the scale is not part of the copy
}

} // namespace

namespace {

// A device whose fonts draw every character 7 units wide and as high as the font's height.
class FixedFontDevice final : public BlockDiagramDevice
{
public:
    // Hands the height back with its sign. The number font of -9 is still expected as 9 below, so
    // the diagram deals with the sign.
    Metrics SelectFont(const LogFont& font) override { return {font.height, 7}; }
    int TextWidth(const std::string& text) const override { return 7 * int(text.size()); }
};

TEST(BlockDiagramOptions, BoxSizeFollowsTheFontsAndTheLines)
{
    struct Case
    {
        bool name, number, io;
        int boxHeight;
    };
    // Name font 13 high, number font -9: 6 + 13, plus 4 and 9 for the small lines; at least 16.
    const Case cases[] = {
        {true, false, false, 19}, {true, true, false, 32}, {true, false, true, 32},
        {false, true, false, 16}, {false, false, false, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << c.number << c.io);
        class NoBlocks final : public BlockDiagramSource
        {
        public:
            // A single block whose name has 24 characters, which makes it 24 * 7 = 168 units wide.
            std::vector<Block> GetBlocks() const override { return {{0, "A rather long block name", "", nullptr}}; }
            bool FindBlock(std::uint32_t, Block&) const override { return false; }
            void ReportAll(BlockReferenceSink&) const override {}
            void ReportBlock(std::uint32_t, BlockReferenceSink&) const override {}
            void ReportGlobalKeys(BlockReferenceSink&) const override {}
        } source;
        BlockDiagramOptions options;
        options.nameLogFont.height = 13;
        options.numberLogFont.height = -9;
        options.blockDrawName = c.name;
        options.blockDrawNo = c.number;
        options.blockDrawIO = c.io;
        BlockDiagram diagram(source, options, "Global", "Unref");
        FixedFontDevice device;
        // The sizes are worked out here by measuring through the device, so the checks must come
        // after it.
        diagram.ApplySettings(device);
        EXPECT_EQ(diagram.boxHeight, c.boxHeight);
        // A row is a box and a gap as high as the box: 19 gives 38 and 32 gives 64.
        EXPECT_EQ(diagram.rowPitch, 2 * c.boxHeight);
        // 168 + 7 + 20 = 195 in all the cases, even where the name is not drawn.
        EXPECT_EQ(diagram.boxWidth, 7 * 24 + 7 + 20);  // the longest name and one character more
        // Integer arithmetic: 195 * 3 / 2 is 292, with the half dropped.
        EXPECT_EQ(diagram.columnPitch, (7 * 24 + 7 + 20) * 3 / 2);
        EXPECT_EQ(diagram.nameHeight, 13);
        EXPECT_EQ(diagram.numberHeight, 9);
        DiagramRect box;
        ASSERT_TRUE(diagram.Root()->GetRect(box));
        // The root's rectangle must have the computed height too, not just the field.
        EXPECT_EQ(box.bottom - box.top, c.boxHeight);
    }
}

} // namespace
