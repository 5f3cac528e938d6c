#include "blockmanager/BlockDiagram.h"

#include "model/DBlockDiagramSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(BlockDiagramOptions, CopyOfTheSettingsGoesBackUnchanged)
{
    DBlockDiagramSettings source;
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
    EXPECT_EQ(options.nameLogFont.height, -13);
    EXPECT_EQ(options.nameLogFont.weight, 700);

    DBlockDiagramSettings target;
    const std::uint32_t scale = target.m_scale.GetValue();
    options.Store(target);
    target.m_scale.SetValue(70);
    EXPECT_TRUE(target.IsEquivalent(source));
    EXPECT_EQ(target.m_blockNameFont.GetText(), source.m_blockNameFont.GetText());
    EXPECT_NE(scale, 70u);  // the scale is not part of the copy
}

} // namespace
