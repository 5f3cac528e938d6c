#include "model/DKey.h"
#include "uikit/FormatKeyRow.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatKeyRowTest, RowsNameTheKeyAndWhatItDoes)
{
    DKey blank(3);
    EXPECT_EQ(FormatKeyRow(blank), "F3\t");

    // Without a project no block exists: the jump names the missing block.
    DKey jump(4);
    jump.m_type.SetValue(kKeyFunctionBlockJump);
    jump.m_blockNo.SetValue(12);
    const std::string row = FormatKeyRow(jump);
    EXPECT_EQ(row, "F4\t" + jump.m_type.GetText() + "\t12\t*** MISSING BLOCK ***");
}

} // namespace
