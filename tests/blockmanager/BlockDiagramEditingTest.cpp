/*
 * Drives the editing of a block diagram (copy, cut, paste, delete) against a real project and
 * checks what reaches the project, the clipboard, the user and the views. A test opens a model,
 * prepares blocks and jumps in the project, calls Build to make the diagram from them, marks nodes
 * or references as selected and then calls the editing. Objects added after Build are not in the
 * diagram until the next one. Answers to message boxes are queued and answers to the number dialog
 * are put on a timer, both before the call that asks, since that call does not return until it has
 * them.
 */
#include "blockmanager/BlockDiagramEditing.h"

#include "blockmanager/ProjectBlockSource.h"
#include "editors/CDiaBlockChange.h"
#include "model/DBlockDiagramSettings.h"
#include "model/DGrGroup.h"
#include "model/DGrStaticText.h"
#include "model/DGrTextKinds.h"
#include "model/DGrTouchKey.h"
#include "model/DKey.h"
#include "model/DKeyContainer.h"
#include "model/DKeyField.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "platform/RecordingUserInteraction.h"
#include "tests/blockmanager/GraphSource.h"
#include "tests/support/ObjectSheetFixture.h"
#include "tests/uikit/RecordingHost.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/UpdateHints.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A model with a graphic display whose function keys have key fields (labels beside the keys).
std::uint32_t KeyFieldModel()
{
    // A key set can be missing as a null pointer or as an object that says it is not present, so
    // both are tested before the display's kind counts.
    return ModelWhere([](const Terminal& terminal) {
        const TFKey* fields = terminal.GetKeyFieldKeys();
        const TFKey* keys = terminal.GetFunctionKeys();
        const TDisplay* display = terminal.GetDisplay();
        return fields && fields->IsPresent() && keys && keys->IsPresent() && display &&
               display->GetDisplayKind() == TDisplay::kGraphicDisplay;
    });
}

// Answers the next "Block No" dialog with a number.
void AnswerBlockNumber(const char* number)
{
    // The timer fires once an event loop runs, which is the dialog's own, so this must be called
    // before the action that opens the dialog. The pointer is kept until then: pass a literal or
    // text that lives as long.
    QTimer::singleShot(0, [number] {
        // One look at the open windows: if no such dialog is visible when the timer fires, nothing
        // is answered and the timer does not try again.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CDiaBlockChange*>(window); dialog && dialog->isVisible()) {
                Control<QLineEdit>(*dialog, CDiaBlockChange::IDC_NEW)->setText(QString::fromLatin1(number));
                dialog->accept();
            }
    });
}

// A project with graphic block 7, its block manager's diagram and editing on a stand-in view; the
// hints, the modified flag and the user's answers are recorded.
class BlockDiagramEditingTest : public ObjectSheetFixture
{
protected:
    // The placement is set through a free function and would outlast the test; the empty one keeps
    // a refusing clipboard out of the tests that follow.
    ~BlockDiagramEditingTest() override { SetClipboardPlacement({}); }

    // Builds the diagram from the project as it is now.
    void Build()
    {
        // The editing was made on the diagram and the diagram on the source, so both go, in this
        // order, before the source is replaced.
        editing.reset();
        diagram.reset();
        BlockDiagramOptions options;
        // The options come from the project's settings at each call, so a test that wants others
        // changes them in the diagram after Build.
        options.Load(*static_cast<DBlockDiagramSettings*>(Project().GetPart(ProjectContents::kBlockDiagramSettings)));
        source = std::make_unique<ProjectBlockSource>(Project());
        diagram = std::make_unique<BlockDiagram>(*source, options, "Global", "Unref");
        editing = std::make_unique<BlockDiagramEditing>(Project(), *diagram, view);
        // Drops what was recorded while the project was prepared, so that a test sees the hints of
        // its own action.
        host.hints.clear();
    }

    DBlockContainer& Blocks() const { return *GetBlockContainer(); }

    // The second argument of CreateBlock picks the kind: false for a text block, true for a
    // graphic one. The number must be one that CreateBlock accepts, as the result is dereferenced
    // even after a failed expectation.
    DBlock& TextBlock(std::uint32_t number)
    {
        DBlock* made = Blocks().CreateBlock(number, false);
        EXPECT_NE(made, nullptr);
        return *made;
    }

    // A jump object in a graphic block to another block.
    DGrJump& JumpIn(DGraphicBlock& from, std::uint32_t to)
    {
        // The reference is taken before the block becomes the owner and holds as long as the jump
        // stays in that block.
        auto made = std::make_unique<DGrJump>();
        DGrJump& jump = *made;
        jump.m_blockNo.SetValue(to);
        from.AddTail(std::move(made));
        return jump;
    }

    // Turns a new key of the container into a jump. The target is just stored as a number, so the
    // key may be made before its block, as a test below does with block 12.
    DKey& KeyJump(DKeyContainer& keys, std::uint32_t number, std::uint32_t to)
    {
        DKey* key = keys.AddKey(number);
        EXPECT_NE(key, nullptr);
        key->m_type.SetValue(kKeyFunctionBlockJump);
        key->m_blockNo.SetValue(to);
        return *key;
    }

    // Compares addresses and does not look into the object, so a test may also ask about an object
    // that was deleted. The result belongs to the diagram and ends with it at the next Build.
    BlockReference* ReferenceOf(const DBase* object) const
    {
        for (const auto& reference : diagram->References())
            if (reference->source == object)
                return reference.get();
        return nullptr;
    }

    // Sets the flag straight on the node, without mouse or view. A failed assertion leaves this
    // helper but not the test that called it.
    void SelectNode(std::uint32_t number)
    {
        BlockNode* node = diagram->FindNode(number);
        ASSERT_NE(node, nullptr) << number;
        node->selected = true;
    }

    // For jumps what SelectNode is for blocks; the object must have been in the project at the
    // last Build.
    void SelectReferenceOf(const DBase* object)
    {
        BlockReference* reference = ReferenceOf(object);
        ASSERT_NE(reference, nullptr);
        reference->selected = true;
    }

    // The numbers in the order of sending, so that one comparison catches a missing, an extra and
    // a misplaced hint. Senders are checked apart from it.
    std::vector<int> HintNumbers() const
    {
        std::vector<int> numbers;
        for (const RecordingHost::Hint& hint : host.hints)
            numbers.push_back(hint.hint);
        return numbers;
    }

    // Looks for the program's own format, whatever else lies beside it; an image alone gives
    // false.
    static bool ClipboardHasBlocks()
    {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return data && data->hasFormat(ProjectClipboardMimeType());
    }

    RecordingHost host;
    RecordingUserInteraction user;
    QWidget view;
    // Declared in the order of their dependence: members are destroyed in reverse, so the editing
    // goes before the diagram and the diagram before the source.
    std::unique_ptr<ProjectBlockSource> source;
    std::unique_ptr<BlockDiagram> diagram;
    std::unique_ptr<BlockDiagramEditing> editing;
};

// Goes through four states of one diagram: nothing selected, a block, just a jump, and a clipboard
// that refuses. CanCopy speaks for blocks alone, so it is false in cases where Copy still succeeds
// with a picture.
TEST_F(BlockDiagramEditingTest, CopyPutsThePictureBesideTheBlocksOrAloneInPlaceOfTheClipboard)
{
    ASSERT_TRUE(Open(KeyFieldModel()));
    // The jump gives the diagram a reference that can be selected without a block.
    DGrJump& jump = JumpIn(*block, 0);
    Build();
    QApplication::clipboard()->clear();

    // Nothing selected: the picture alone, of the whole diagram at one pixel per unit.
    EXPECT_FALSE(editing->CanCopy());
    EXPECT_TRUE(editing->Copy());
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage());
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    // Columns count from 0, hence the one more: with maxColumn 2 and a pitch of 30 the picture is
    // 3 * 30 = 90 pixels wide.
    EXPECT_EQ(picture.width(), int((diagram->maxColumn + 1) * diagram->columnPitch));
    EXPECT_EQ(picture.height(), int((diagram->rowCount + 1) * diagram->rowPitch));
    EXPECT_FALSE(ClipboardHasBlocks());
    // A picture alone leaves the document unmodified, unlike the copy of blocks below.
    EXPECT_EQ(host.modifiedCalls, 0);

    // A block selected: the blocks and the picture; the document counts as modified.
    SelectNode(7);
    EXPECT_TRUE(editing->CanCopy());
    EXPECT_TRUE(editing->Copy());
    EXPECT_TRUE(ClipboardHasBlocks());
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage());
    EXPECT_TRUE(host.documentModified);
    EXPECT_TRUE(editing->CanPaste());

    // Only a jump selected: the picture replaces the blocks.
    diagram->FindNode(7)->selected = false;
    // The node was deselected first; with it still selected the blocks would be copied again.
    SelectReferenceOf(&jump);
    EXPECT_FALSE(editing->CanCopy());
    editing->Copy();
    EXPECT_FALSE(ClipboardHasBlocks());
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage());

    // A clipboard that takes nothing: the user hears of it.
    SetClipboardPlacement([](std::unique_ptr<QMimeData>) { return false; });
    editing->Copy();
    // Exactly one message also proves that the three copies before were silent.
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].text, "ERROR: Cannot access the Clipboard!");
    EXPECT_EQ(user.Messages()[0].icon, MessageIcon::Exclamation);
}

// Block 8 is deleted with a question, first declined and then confirmed; block 7 is cut without
// one, first with a refusing clipboard and then with a working one.
TEST_F(BlockDiagramEditingTest, DeleteAsksWithNoTheDefaultAndCutDeletesOnlyCopiedBlocksWithoutAsking)
{
    ASSERT_TRUE(Open(KeyFieldModel()));
    TextBlock(8);
    DBlock* other = Blocks().CreateBlock(9, true);
    ASSERT_NE(other, nullptr);
    // The jump sits in block 9 and not in 7, so that its survival after the cut says something: in
    // block 7 it would go with its block.
    DGrJump& jump = JumpIn(*static_cast<DGraphicBlock*>(other), 0);
    Build();

    SelectNode(8);
    EXPECT_TRUE(editing->CanDelete());
    user.QueueAnswer(MessageResult::No);
    editing->Delete();
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].text, "Selected items will be deleted. Proceed?");
    EXPECT_EQ(user.Messages()[0].caption, "Delete");
    EXPECT_EQ(user.Messages()[0].defaultButton, MessageResult::No);
    // After No the block is still there and no view was told of anything.
    EXPECT_NE(Blocks().FindBlock(8), nullptr);
    EXPECT_TRUE(host.hints.empty());

    user.QueueAnswer(MessageResult::Yes);
    // Block 8 is not selected again: the declined deletion has kept the selection.
    editing->Delete();
    EXPECT_EQ(Blocks().FindBlock(8), nullptr);
    // The node is gone without a Build, so the editing brings the diagram up to date itself.
    EXPECT_EQ(diagram->FindNode(8), nullptr);
    EXPECT_EQ(HintNumbers(), (std::vector<int>{kHintBlockRemoving, kHintObjectsDeleted, kHintTextStripsChanged,
                                               kHintProjectChanged}));
    // The deletion is announced without a sender, the closing project change with this view as its
    // sender.
    EXPECT_EQ(host.hints[1].sender, nullptr);
    EXPECT_EQ(host.hints[3].sender, &view);
    user.Clear();

    // Cut: the block goes without a question when it reached the clipboard; the jump stays.
    SelectNode(7);
    SelectReferenceOf(&jump);
    ASSERT_TRUE(editing->CanCut());
    SetClipboardPlacement([](std::unique_ptr<QMimeData>) { return false; });
    editing->Cut();
    // Cut copies first and deletes after that, so a failed copy costs nothing. The selection stays
    // as well, and the second Cut works on it.
    EXPECT_NE(Blocks().FindBlock(7), nullptr);
    EXPECT_EQ(user.Messages().back().text, "The blocks could not be copied to the clipboard. Nothing was deleted.");
    SetClipboardPlacement({});
    user.Clear();
    editing->Cut();
    EXPECT_TRUE(user.Messages().empty());
    EXPECT_EQ(Blocks().FindBlock(7), nullptr);
    // The jump was selected too but is no block and did not reach the clipboard; cutting it would
    // lose it.
    EXPECT_TRUE(other->Find(&jump));
    EXPECT_NE(ReferenceOf(&jump), nullptr);
    EXPECT_TRUE(ClipboardHasBlocks());
}

// Pastes the same clipboard three times: into free numbers, into taken ones, and into a project
// that refuses one of the two blocks. The result of Paste is the number of blocks made.
TEST_F(BlockDiagramEditingTest, PasteMakesFreeNumbersAsksForTakenOnesAndSkipsWhatCannotBeMade)
{
    ASSERT_TRUE(Open(KeyFieldModel()));
    TextBlock(8).GetNameField().ReformatText("Eight");
    Build();
    SelectNode(7);
    SelectNode(8);
    ASSERT_TRUE(editing->Copy());
    // The clipboard holds copies, so the blocks can leave the project and still be pasted. The
    // Build after this makes the diagram match the project again.
    ASSERT_TRUE(Blocks().RemoveBlock(7));
    ASSERT_TRUE(Blocks().RemoveBlock(8));
    Build();

    // Both numbers free: made again; the first is announced, then everything once, to every view.
    EXPECT_EQ(editing->Paste(), 2);
    EXPECT_EQ(HintNumbers(), (std::vector<int>{kHintBlockCreated, kHintProjectChanged}));
    for (const RecordingHost::Hint& hint : host.hints)
        EXPECT_EQ(hint.sender, nullptr);
    ASSERT_NE(Blocks().FindBlock(8), nullptr);
    EXPECT_TRUE(Blocks().FindBlock(7)->IsGraphicBlock());

    // Both taken: the user moves the graphic block onto the text block 8, which gives way to it,
    // and the text block to the free number 12.
    host.hints.clear();
    user.QueueAnswer(MessageResult::Yes);  // "Selected block will be overwritten. Proceed?"
    AnswerBlockNumber("8");
    // The second answer waits so that it looks for a dialog after the first one has been answered.
    // Block 7 of the clipboard becomes 8 and block 8 becomes 12, while the project's own block 7
    // stays.
    QTimer::singleShot(50, [] { AnswerBlockNumber("12"); });
    EXPECT_EQ(editing->Paste(), 2);
    ASSERT_NE(Blocks().FindBlock(8), nullptr);
    EXPECT_TRUE(Blocks().FindBlock(8)->IsGraphicBlock());
    ASSERT_NE(Blocks().FindBlock(12), nullptr);
    EXPECT_TRUE(Blocks().FindBlock(12)->IsTextBlock());
    // The removal belongs to text block 8, which is overwritten; then come the first new block and
    // the closing change for both.
    EXPECT_EQ(HintNumbers(), (std::vector<int>{kHintBlockRemoving, kHintBlockCreated, kHintProjectChanged}));

    // A text block the project cannot take (16-bit texts, the user declines) is passed over and
    // not counted; the graphic block still comes.
    DTextLibraryTable language(true);
    language.SetNumber(DTextLibraryTable::kFirstUserLanguage);
    // A table with this flag set makes the project's texts 16-bit, and pasting the text block now
    // asks the user.
    language.m_uniCode.SetValue(true);
    ASSERT_NE(static_cast<DTextLibrary*>(Project().GetPart(ProjectContents::kTextLibrary))->AddTable(language), nullptr);
    ASSERT_TRUE(Blocks().RemoveBlock(7));
    ASSERT_TRUE(Blocks().RemoveBlock(8));
    ASSERT_TRUE(Blocks().RemoveBlock(12));
    user.QueueAnswer(MessageResult::Cancel);
    host.hints.clear();
    EXPECT_EQ(editing->Paste(), 1);
    EXPECT_NE(Blocks().FindBlock(7), nullptr);
    EXPECT_EQ(Blocks().FindBlock(8), nullptr);
    // With a single block made its own hint says it all, so the general project change is not
    // sent, unlike after the two pastes above.
    EXPECT_EQ(HintNumbers(), std::vector<int>{kHintBlockCreated});
}

TEST_F(BlockDiagramEditingTest, PastedSpecialBlocksOverwriteTheirNumberWithoutAsking)
{
    ASSERT_TRUE(Open(KeyFieldModel()));
    const Terminal& terminal = *Project().GetTerminal();
    // Zero stands for none found; of several reserved blocks the last one is taken.
    std::uint32_t special = 0;
    for (const auto& child : Blocks().Children())
        if (const auto* existing = static_cast<const DBlock*>(child.get());
            terminal.IsSpecialBlockNumber(int(existing->GetNumber())))
            special = existing->GetNumber();
    ASSERT_NE(special, 0u) << "the model reserves no block";
    DBlockContainer copies(true);
    // Empties the container of whatever it was made with, so that the clipboard carries the one
    // block created next.
    copies.DeleteAll();
    // The copy has the same kind as the project's block, so the two differ in the name and not in
    // being text or graphic.
    DBlock* copy = copies.CreateBlock(special, Blocks().FindBlock(special)->IsGraphicBlock());
    ASSERT_NE(copy, nullptr);
    copy->GetNameField().ReformatText("Pasted");
    ASSERT_TRUE(CopyObjectToClipboardFor(copies, true));
    Build();

    // Any "Block No" dialog would be a fault: it is cancelled and the paste counts nothing.
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CDiaBlockChange*>(window); dialog && dialog->isVisible())
                dialog->reject();
    });
    // One block pasted although its number was taken: a reserved block has a fixed number, so
    // moving it elsewhere is not offered.
    EXPECT_EQ(editing->Paste(), 1);
    EXPECT_EQ(Blocks().FindBlock(special)->GetNameField().GetText(), "Pasted");
    // The block counts as changed, not as removed and created, which is what overwriting an
    // ordinary block sends.
    EXPECT_EQ(HintNumbers(), std::vector<int>{kHintBlockChanged});
}

// Key 2 of block 9 jumps to block 12, which is deleted once with the setting off and once with it
// on; the key must stay the first time and go the second.
TEST_F(BlockDiagramEditingTest, DeletingABlockTakesTheJumpsToItAlongWhenTheSettingSaysSo)
{
    ASSERT_TRUE(Open(KeyFieldModel()));
    DBlock* target = Blocks().CreateBlock(9, true);
    ASSERT_NE(target, nullptr);
    auto* keys = dynamic_cast<DKeyContainer*>(target->GetKeyContainer());
    ASSERT_NE(keys, nullptr);

    for (bool takeAlong : {false, true}) {
        SCOPED_TRACE(takeAlong);
        DGrJump& jump = JumpIn(*block, 9);
        DKey& key = KeyJump(*keys, 2, 12);
        Blocks().CreateBlock(12, false);
        Build();
        // Set after Build, which loads the options from the project's settings and would undo it.
        diagram->Options().editDelRef = takeAlong;
        diagram->Options().editDelKeyField = false;
        SelectNode(12);
        editing->DeleteSelection();
        EXPECT_EQ(Blocks().FindBlock(12), nullptr);
        // The jump to 9 is no jump to the deleted block: it stays in any case.
        EXPECT_TRUE(block->Find(&jump));
        EXPECT_EQ(bool(keys->Find(&key)), !takeAlong);
        // The next round adds key 2 again, so a key that was left has to go first; when the
        // setting took it along there is nothing to remove.
        if (!takeAlong)
            keys->RemoveByNumber(2);
        DContainer::Position position = block->Find(&jump);
        block->DeleteAt(position);
    }
}

// A key's label exists twice: as text in the block's key field and as a group with a name made
// from the key number. Both must go with the key when the setting is on and stay when it is off.
TEST_F(BlockDiagramEditingTest, DeletingKeyJumpsClearsTheirLabelsOnlyWhereTheSettingSaysSo)
{
    ASSERT_TRUE(Open(KeyFieldModel()));
    const TFKey* fieldKeys = Project().GetTerminal()->GetKeyFieldKeys();
    // The second of the field keys, which fits index 1 of the texts below. If the first is 1, the
    // number is 2 and the group's name is "BDiaKFld_F2".
    const std::uint32_t number = std::uint32_t(fieldKeys->GetFirst() + 1);
    const std::string label = "BDiaKFld_F" + std::to_string(number);
    DKeyField* field = block->GetKeyField();
    ASSERT_NE(field, nullptr);
    auto* keys = dynamic_cast<DKeyContainer*>(block->GetKeyContainer());
    auto* projectKeys = dynamic_cast<DKeyContainer*>(Project().GetPart(ProjectContents::kKeys));
    ASSERT_TRUE(keys && projectKeys);

    for (bool clearLabels : {false, true}) {
        SCOPED_TRACE(clearLabels);
        // Written anew each round, so the second does not depend on what the first left.
        field->ReformatLowerText(1, "Go");
        auto group = std::make_unique<DGrGroup>(0, 0, 10, 10);
        DGrGroup& labelGroup = *group;
        ASSERT_TRUE(labelGroup.AddObject(std::make_unique<DGrStaticText>()));
        block->AddTail(std::move(group));
        // The group's name is a field of its own: set through its text form key.
        FieldRef ref;
        // EnumFields hands out one field per index and returns false past the last, which ends the
        // loop.
        for (int index = 0; DGrGroup::EnumFields(labelGroup, index, ref); ++index)
            if (std::string(ref.field->GetKeyName()) == "Name")
                ref.field->SetText(label);
        DKey& local = KeyJump(*keys, number, 0);
        // The same key number in the project's keys, so deletion is checked for a block's own key
        // and for a global one.
        DKey& global = KeyJump(*projectKeys, number, 7);
        Build();
        diagram->Options().editDelKeyField = clearLabels;
        SelectReferenceOf(&local);
        SelectReferenceOf(&global);
        ASSERT_TRUE(editing->CanDelete());
        editing->DeleteSelection();

        EXPECT_FALSE(keys->Find(&local));
        EXPECT_FALSE(projectKeys->Find(&global));
        EXPECT_EQ(ReferenceOf(&local), nullptr);
        EXPECT_EQ(field->GetLower(1)->GetText(), clearLabels ? "" : "Go");
        EXPECT_EQ(bool(block->Find(&labelGroup)), !clearLabels);
        // A kept group would meet the next round's group of the same name, so it is removed here;
        // a cleared one is gone already.
        if (!clearLabels) {
            DContainer::Position position = block->Find(&labelGroup);
            block->DeleteAt(position);
        }
    }
}

// Both groups lose their touch key. The first then holds one text and is deleted with it; the
// second holds two texts and stays.
TEST_F(BlockDiagramEditingTest, DeletingATouchKeyJumpTakesItsGroupWhenOnlyTheTextIsLeft)
{
    ASSERT_TRUE(Open(KeyFieldModel()));
    // Returns plain pointers to the group and its key: the group owns the key and the block owns
    // the group, so they are good until the deletion.
    const auto makeGroup = [this](bool withFrame) {
        auto group = std::make_unique<DGrGroup>(0, 0, 40, 20);
        auto key = std::make_unique<DGrTouchKey>();
        key->GetTypeField().SetValue(DGrTouchKey::kTypeBlockJump);
        key->GetBlockNoField().SetValue(0);
        DGrTouchKey* raw = key.get();
        group->AddObject(std::move(key));
        group->AddObject(std::make_unique<DGrStaticText>());
        if (withFrame)
            group->AddObject(std::make_unique<DGrStaticText>());
        DGrGroup* holder = group.get();
        block->AddTail(std::move(group));
        return std::pair{holder, raw};
    };
    const auto [labelOnly, key1] = makeGroup(false);
    const auto [twoTexts, key2] = makeGroup(true);
    Build();
    SelectReferenceOf(key1);
    SelectReferenceOf(key2);
    editing->DeleteSelection();
    EXPECT_FALSE(block->Find(labelOnly));
    ASSERT_TRUE(block->Find(twoTexts));
    // Three objects less the key: both texts are untouched.
    EXPECT_EQ(twoTexts->GetRecords().size(), 2u);
    EXPECT_EQ(ReferenceOf(key2), nullptr);
}

// Uses a graph made by hand, because it needs an event jump beside an ordinary one between the
// same two blocks; the project is there for the editing's constructor.
TEST_F(BlockDiagramEditingTest, EventJumpsAndTheUnreferencedNodesReferencesCannotBeDeleted)
{
    ASSERT_TRUE(Open(KeyFieldModel()));
    GraphSource graph;
    graph.AddBlock(0);
    graph.AddBlock(1);
    // No jump leads to block 2, which gives the node for unreferenced blocks something to refer
    // to.
    graph.AddBlock(2);
    const JumpObject* event = graph.AddJump(0, 1, BlockReferenceSink::kMacroEventJump);
    const JumpObject* jump = graph.AddJump(0, 1);
    BlockDiagram graphDiagram(graph, {}, "Global", "Unref");
    BlockDiagramEditing graphEditing(Project(), graphDiagram, view);

    for (const auto& reference : graphDiagram.UnrefReferences())
        reference->selected = true;
    // Without this the check below could pass simply because nothing was selected.
    ASSERT_FALSE(graphDiagram.UnrefReferences().empty());
    EXPECT_FALSE(graphEditing.CanDelete());
    // Assigns the flag to each reference in the list instead of just setting one, so the choice of
    // the step before is cleared.
    for (const auto& reference : graphDiagram.References())
        reference->selected = reference->source == event;
    EXPECT_FALSE(graphEditing.CanDelete());
    for (const auto& reference : graphDiagram.References())
        reference->selected = reference->source == jump;
    EXPECT_TRUE(graphEditing.CanDelete());
}

} // namespace
