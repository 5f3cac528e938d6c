/*
 * Checks that a BlockDiagram built on a ProjectBlockSource mirrors a real project model and
 * follows its changes. One jump in the fixture's block is created, redirected and removed in turn,
 * with SyncBlock called after each change before the references are looked at again.
 */
#include "blockmanager/ProjectBlockSource.h"

#include "model/DGrTextKinds.h"
#include "tests/support/ObjectSheetFixture.h"

#include <gtest/gtest.h>

namespace {

class ProjectBlockSourceTest : public ObjectSheetFixture
{
protected:
    const BlockReference* From(const BlockDiagram& diagram, std::uint32_t number) const
    {
        // Yields the first reference of the block, which is unambiguous here because the block
        // holds a single jump.
        for (const auto& reference : diagram.References())
            if (reference->fromNumber == number)
                return reference.get();
        return nullptr;
    }
};

TEST_F(ProjectBlockSourceTest, DiagramFollowsTheJumpsOfAProject)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    block->GetNameField().ReformatText("Menu");
    DGrJump& jump = Add<DGrJump>();
    jump.m_blockNo.SetValue(0);

    ProjectBlockSource source(Project());
    BlockDiagram diagram(source, {}, "Global", "Unref");
    BlockNode* node = diagram.FindNode(7);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->block, block);
    EXPECT_EQ(node->GetDisplayName(), "Menu");
    ASSERT_NE(diagram.Root(), nullptr);
    EXPECT_TRUE(node->placed);
    const BlockReference* reference = From(diagram, 7);
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->source, &jump);
    EXPECT_EQ(reference->kind, 1);
    EXPECT_EQ(reference->toNode, diagram.Root());

    // The jump now leads to a block the project lacks: the same object, a new reference.
    jump.m_blockNo.SetValue(99);
    EXPECT_TRUE(diagram.SyncBlock(7));
    reference = From(diagram, 7);
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->toNumber, 99u);
    EXPECT_EQ(reference->toNode, nullptr);
    // Nothing has changed since the last sync, so a second one has to report false.
    EXPECT_FALSE(diagram.SyncBlock(7));

    DContainer::Position position = block->Find(&jump);
    // Keeps the detached jump alive through the sync, since the diagram's reference still holds
    // its address until then.
    const std::unique_ptr<DBase> removed = block->DetachAt(position);
    EXPECT_TRUE(diagram.SyncBlock(7));
    EXPECT_EQ(From(diagram, 7), nullptr);
}

} // namespace
