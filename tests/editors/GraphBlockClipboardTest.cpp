/*
 * Follows objects through grouping, deleting, cutting, copying and pasting in the graphic block
 * engine, and pictures on their way into the symbol library. Copy and Cut leave stored objects and
 * a picture in the recording host, and the paste calls read them from there, so a test can
 * inspect, damage or replace the clipboard in between. Library symbols travel with the objects
 * that name them and are merged into the library on pasting. The first child of a block is its
 * front and AddBox appends at the tail, so boxes added earlier lie in front; the expected orders
 * depend on this.
 */
#include "tests/editors/EditorTestSupport.h"

#include "core/ObjectTypeIds.h"
#include "editors/graphic/GraphClipboardBlock.h"
#include "model/DGrGroup.h"
#include "model/DGrRectangle.h"
#include "model/DGrSymbolKinds.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/ViewKinds.h"

namespace {

class GraphBlockClipboardTest : public EditorTest
{
protected:
    DGrRectangle* AddRectangle(std::int32_t x, std::int32_t y, std::int32_t width = 10, std::int32_t height = 10)
    {
        // Uses the program's own rectangle where AddBox uses a test class. The block owns it after
        // AddTail, so the returned pointer ends with the object.
        auto rectangle = std::make_unique<DGrRectangle>(x, y, width, height);
        DGrRectangle* added = rectangle.get();
        block->AddTail(std::move(rectangle));
        return added;
    }
    std::vector<DBase*> Children(DContainer& container) const
    {
        // A snapshot from front to back. It does not follow later changes, and its pointers are
        // not owned.
        std::vector<DBase*> children;
        for (const auto& child : container.Children())
            children.push_back(child.get());
        return children;
    }
    // A library symbol of 8 x 8 pixels, one of them in the colour given.
    DSymbol* AddSymbol(const std::string& name, std::uint8_t colour = 1)
    {
        DSymbolContainer* library = GetSymbolContainer();
        std::unique_ptr<DSymbol> symbol = library->CreateSymbol();
        symbol->CreateBlankBitmap(8, 8);
        // Symbols added with the same colour have equal pictures, so only their names tell them
        // apart; another colour gives another picture.
        symbol->SetPixel(1, 1, colour);
        symbol->m_name.SetText(name);
        DSymbol* added = symbol.get();
        library->AddTail(std::move(symbol));
        return added;
    }
    // Keeps just the hint numbers, so that a whole sequence can be compared with a list.
    std::vector<int> Hints() const
    {
        std::vector<int> hints;
        for (const auto& hint : frameworkHost.hints)
            hints.push_back(hint.hint);
        return hints;
    }
};

TEST_F(GraphBlockClipboardTest, GroupingAroundAnUnselectedObjectBringsTheGroupToTheFront)
{
    EditorBox* front = AddBox(0, 0);
    EditorBox* middle = AddBox(20, 0);
    EditorBox* back = AddBox(40, 5);
    const std::uint32_t size = block->GetSize();
    editor.Select(front);
    editor.Select(back);
    // The unselected middle box lies between the two members, so the group cannot keep the depth
    // of both; it goes to index 0 and middle follows it.
    editor.Group();
    ASSERT_EQ(block->GetCount(), 2u);
    auto* group = dynamic_cast<DGrGroup*>(Children(*block)[0]);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Children(*block)[1], middle);
    std::vector<DGrObject*> members;
    std::ptrdiff_t position = 0;
    // GetFirstObject and GetNextObject pass the same position along and end with null. They run
    // from back to front, the reverse of Children(), hence back before front in the expected list.
    for (DGrObject* member = group->GetFirstObject(position); member; member = group->GetNextObject(position))
        members.push_back(member);
    EXPECT_EQ(members, (std::vector<DGrObject*>{back, front}));
    // The smallest rectangle around both members: (0, 0) to (9, 9) and (40, 5) to (49, 14).
    EXPECT_EQ(group->GetRect(), GrRect(0, 0, 49, 14));
    EXPECT_EQ(editor.GetSelection(), std::vector<DGrObject*>{group});
    // Grouping leaves the block's size as it was: the group costs nothing beyond its members.
    EXPECT_EQ(block->GetSize(), size);
    EXPECT_EQ(editor.GetUndoCount(), 1u);

    // A group inside the group stays one when the outer one is dissolved.
    editor.ClearSelection();
    editor.Select(group);
    editor.Select(middle);
    editor.Group();
    auto* outer = dynamic_cast<DGrGroup*>(editor.GetFirstSelected());
    ASSERT_NE(outer, nullptr);
    editor.Ungroup();
    EXPECT_EQ(Children(*block), (std::vector<DBase*>{group, middle}));
    // The selection lists its objects from back to front, so middle comes before the group
    // although the group is first in the block.
    EXPECT_EQ(editor.GetSelection(), (std::vector<DGrObject*>{middle, group}));

    // Ungrouping puts the members in front of everything, in their order, all selected.
    EditorBox* other = AddBox(100, 100);
    editor.ClearSelection();
    editor.Select(group);
    editor.Ungroup();
    EXPECT_EQ(Children(*block), (std::vector<DBase*>{front, back, middle, other}));
    EXPECT_EQ(editor.GetSelection(), (std::vector<DGrObject*>{back, front}));
    // A dissolved group must hand its members back completely: no group pointer left, and the
    // block as parent again.
    EXPECT_EQ(front->GetGroup(), nullptr);
    EXPECT_EQ(front->GetParent(), block);
    // Only the box added since then counts; the grouping and ungrouping in between left nothing in
    // the sum.
    EXPECT_EQ(block->GetSize(), size + other->size);
}

TEST_F(GraphBlockClipboardTest, DeletingInAReservedBlockOnlyDeselects)
{
    // The engine treats block 992 as reserved: deleting drops the selection but keeps the object.
    // This block belongs to the test and not to the project.
    DGraphicBlock reserved(992);
    auto box = std::make_unique<EditorBox>(5, 5);
    EditorBox* kept = box.get();
    reserved.AddTail(std::move(box));
    editor.Bind(&reserved, &session, &host);
    editor.Select(kept);
    editor.DeleteForward();
    EXPECT_EQ(reserved.GetCount(), 1u);
    EXPECT_EQ(editor.GetSelectionCount(), 0u);
    EXPECT_FALSE(editor.Paste());
    // The local block dies at the end of the test, so the engine must be bound back to the
    // project's block before that.
    editor.Bind(block, &session, &host);

    EditorBox* doomed = AddBox(5, 5);
    EditorBox* survivor = AddBox(50, 5);
    editor.Select(doomed);
    frameworkHost.openViewKinds.insert(kViewIOXReference);
    // Cleared just before the deletion, so the first hint recorded is the first one the deletion
    // sends. It has to be kHintDeleting, ahead of any other.
    frameworkHost.hints.clear();
    editor.DeleteForward();
    EXPECT_EQ(Children(*block), std::vector<DBase*>{survivor});
    EXPECT_EQ(frameworkHost.hints.front().hint, GraphBlockEditor::kHintDeleting);
    EXPECT_EQ(editor.GetUndoCount(), 1u);
}

TEST_F(GraphBlockClipboardTest, PastedCopiesAreOffsetFromTheirTwinsAndSelected)
{
    struct Case
    {
        const char* name;
        GrRect rect;
        GrPoint pasted;
    };
    // The display is 320 x 240. The first box moves from 10 to 13. The second already touches
    // column 319 and row 239, so it goes the other way: 305 - 3 = 302 and 225 - 3 = 222. The third
    // fills the full width and has no room on either side, so x stays 0 and only y moves, from 50
    // to 53.
    const Case cases[] = {
        {"three right and down", {10, 10, 19, 19}, {13, 13}},
        {"three left and up at the far edges", {305, 225, 319, 239}, {302, 222}},
        {"as wide as the display: not horizontally", {0, 50, 319, 59}, {0, 53}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting empty makes the count of 2 below mean the original and its copy, with no
        // leftovers of the previous case.
        block->DeleteAll();
        editor.ClearSelection();
        DGrRectangle* original = AddRectangle(c.rect.Left(), c.rect.Top(), c.rect.Width(), c.rect.Height());
        editor.Select(original);
        ASSERT_TRUE(editor.Copy());
        EXPECT_FALSE(host.clipboardPicture.empty());
        frameworkHost.hints.clear();
        // The clipboard now holds objects and a picture. The objects take precedence: the paste
        // gives a copy of the rectangle, not a new symbol.
        ASSERT_TRUE(editor.PasteFromClipboard());
        ASSERT_EQ(block->GetCount(), 2u);
        DGrObject* pasted = editor.GetFirstSelected();
        EXPECT_EQ(editor.GetSelectionCount(), 1u);
        EXPECT_EQ(Children(*block)[0], pasted);
        EXPECT_EQ(pasted->GetRect().TopLeft(), c.pasted);
        EXPECT_EQ(original->GetRect(), c.rect);
        EXPECT_EQ(Hints().back(), GraphBlockEditor::kHintPasted);
        EXPECT_EQ(frameworkHost.hints.back().sender, host.GetViewWidget());
    }
    // Pasting again after the first copy moved away still offsets: the originals are twins.
    block->DeleteAll();
    editor.ClearSelection();
    DGrRectangle* original = AddRectangle(10, 10);
    editor.Select(original);
    ASSERT_TRUE(editor.Copy());
    ASSERT_TRUE(editor.Paste());
    // The place at (13, 13) becomes free again, but the original still sits at (10, 10), where the
    // clipboard data would land, so the second paste is offset once more.
    editor.GetFirstSelected()->SetX(100);
    ASSERT_TRUE(editor.Paste());
    EXPECT_EQ(editor.GetFirstSelected()->GetRect().TopLeft(), GrPoint(13, 13));

    // Objects pasted where nothing coincides keep their place.
    const QByteArray data = host.clipboardObjects;
    block->DeleteAll();
    ASSERT_TRUE(editor.Paste());
    EXPECT_EQ(editor.GetFirstSelected()->GetRect().TopLeft(), GrPoint(10, 10));
}

TEST_F(GraphBlockClipboardTest, CopyCarriesEachNamedLibrarySymbolOnceAndPasteMergesThem)
{
    // UNUSED is in the library but no copied object names it, so it must not reach the clipboard.
    for (const char* name : {"S1", "S2", "S3", "S4", "S5", "UNUSED"})
        AddSymbol(name);
    // A symbol built into the terminal is named like any other but does not come from the library,
    // so the copy must leave it out.
    const BuiltInSymbol* builtIn = GetCurrentTerminal()->GetBuiltInSymbol(0);
    ASSERT_NE(builtIn, nullptr);
    const std::string provided = builtIn->name;
    auto multi = std::make_unique<DGrMultiSymbol>();
    // Eight slots with S2 named twice, one empty and one built-in symbol leave five different
    // library symbols to carry.
    const std::string names[] = {"S1", "S2", "", "S3", provided, "S2", "S4", "S5"};
    for (std::size_t i = 0; i < std::size(names); ++i)
        multi->m_symbols[i].SetText(names[i]);
    multi->SetX(20);
    multi->SetY(20);
    DGrMultiSymbol* original = multi.get();
    block->AddTail(std::move(multi));
    editor.Select(original);
    ASSERT_TRUE(editor.Copy());

    // Reads the stored data into a block of its own, which shows what was written without pasting
    // it.
    GraphClipboardBlock carried;
    ASSERT_TRUE(ReadProjectClipboardData(host.clipboardObjects, carried));
    std::vector<std::string> carriedNames;
    for (DBase* child : Children(carried))
        if (auto* symbol = dynamic_cast<DSymbol*>(child))
            carriedNames.push_back(symbol->m_name.GetText());
    EXPECT_EQ(carriedNames, (std::vector<std::string>{"S1", "S2", "S3", "S4", "S5"}));
    // The five symbols and the copied object itself.
    EXPECT_EQ(carried.GetCount(), 6u);

    // The library lost S1 and now shows another picture as S3.
    DSymbolContainer* library = GetSymbolContainer();
    library->RemoveSymbol(*library->FindByName("S1"));
    DSymbol* changed = library->FindByName("S3");
    changed->SetPixel(2, 2, 3);
    // A copy of the bitmap, so it still shows the library's picture as it was before the paste.
    const std::vector<std::uint8_t> changedPicture = changed->GetBitmap();
    const std::size_t before = library->GetCount();
    frameworkHost.hints.clear();
    ASSERT_TRUE(editor.Paste());
    // Two symbols are added: the lost S1, and the carried S3 under a new name because the
    // library's S3 now looks different. S2, S4 and S5 are found unchanged and reused. They have
    // the same picture as S1, yet S1 returns, so an equal picture under another name is no match.
    ASSERT_EQ(library->GetCount(), before + 2);
    EXPECT_NE(library->FindByName("S1"), nullptr);
    EXPECT_EQ(library->FindByName("S3")->GetBitmap(), changedPicture);
    auto* pasted = dynamic_cast<DGrMultiSymbol*>(editor.GetFirstSelected());
    ASSERT_NE(pasted, nullptr);
    // Slot 3 held S3. The pasted object must follow its symbol to the new name, while the original
    // goes on naming S3.
    const std::string renamed = pasted->m_symbols[3].GetText();
    EXPECT_NE(renamed, "S3");
    const DSymbol* carriedS3 = library->FindByName(renamed);
    ASSERT_NE(carriedS3, nullptr);
    EXPECT_NE(carriedS3->GetBitmap(), changedPicture);
    EXPECT_EQ(pasted->m_symbols[1].GetText(), "S2");
    EXPECT_EQ(original->m_symbols[3].GetText(), "S3");
    const std::vector<int> hints = Hints();
    EXPECT_EQ(std::count(hints.begin(), hints.end(), int(GraphBlockEditor::kHintSymbolAdded)), 2);
}

TEST_F(GraphBlockClipboardTest, ACutTheClipboardRefusesDeletesNothing)
{
    DGrRectangle* rectangle = AddRectangle(10, 10);
    editor.Select(rectangle);
    host.clipboardTakes = false;
    // Cut has to place the data before it deletes: after a refusal the objects would otherwise be
    // lost. Nothing changed, so there is no undo step either.
    EXPECT_FALSE(editor.Cut());
    EXPECT_EQ(block->GetCount(), 1u);
    EXPECT_EQ(editor.GetUndoCount(), 0u);
    host.clipboardTakes = true;
    EXPECT_TRUE(editor.Cut());
    EXPECT_EQ(block->GetCount(), 0u);
    EXPECT_FALSE(host.clipboardPicture.empty());  // drawn before the objects went
    EXPECT_TRUE(editor.Paste());
    EXPECT_EQ(block->GetCount(), 1u);
}

TEST_F(GraphBlockClipboardTest, DamagedClipboardDataPastesNothingAndSaysSo)
{
    // Records the messages meant for the user, so it has to exist before the damaged data is
    // pasted.
    RecordingUserInteraction user;
    AddRectangle(10, 10);
    editor.Select(AddRectangle(30, 10));
    ASSERT_TRUE(editor.Copy());
    QByteArray damaged = host.clipboardObjects;
    // Cuts off the last third: 300 bytes would become 200, with the beginning left intact.
    damaged.chop(damaged.size() / 3);
    host.clipboardObjects = damaged;
    EXPECT_FALSE(editor.Paste());
    // The two rectangles from before the paste are still the only objects; no half-read object may
    // be left in the block.
    EXPECT_EQ(block->GetCount(), 2u);
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_NE(user.Messages()[0].text.find("cannot be read"), std::string::npos);

    // The private data of another kind of object is no object for the block.
    host.clipboardObjects = QByteArray("\x02\x00", 2);
    EXPECT_FALSE(editor.Paste());
    EXPECT_EQ(block->GetCount(), 2u);
}

TEST_F(GraphBlockClipboardTest, PicturesAndAreasBecomeNewSymbolsUnderUniqueNames)
{
    DSymbolContainer* library = GetSymbolContainer();
    // Occupies the name PICTURE, which is also what the host answers by default, so the new symbol
    // has to get a different one.
    DSymbol* existing = AddSymbol("PICTURE", 2);
    const std::vector<std::uint8_t> existingPicture = existing->GetBitmap();
    AddRectangle(10, 20, 20, 20);
    // Only the picture is set and clipboardObjects stays empty, so PasteFromClipboard has no
    // objects to prefer and makes a symbol.
    host.clipboardPicture = existingPicture;
    // One flipped bit in the last byte makes the picture differ from the existing symbol's while
    // its size stays the same.
    host.clipboardPicture.back() ^= 1;  // another picture
    frameworkHost.hints.clear();
    ASSERT_TRUE(editor.PasteFromClipboard());
    EXPECT_EQ(existing->GetBitmap(), existingPicture);
    ASSERT_EQ(library->GetCount(), 2u);
    auto* made = static_cast<DSymbol*>(library->GetAt(1));
    EXPECT_NE(made->m_name.GetText(), "PICTURE");
    // m_source tells how a symbol came about: 5 after pasting a picture, 6 after taking an area of
    // the block.
    EXPECT_EQ(made->m_source.GetValue(), 5u);
    // The object showing the new symbol is the last child, behind the rectangle, whereas pasted
    // objects go to the front.
    auto* shown = dynamic_cast<DGrStaticSymbol*>(Children(*block).back());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_symbol.GetText(), made->m_name.GetText());
    EXPECT_EQ(Hints(), (std::vector<int>{GraphBlockEditor::kHintSymbolAdded, GraphBlockEditor::kHintBroadChange}));

    host.symbolName = "Area";
    // The edges are inclusive, so columns 10 to 29 give a width of 20. The symbol also remembers
    // its block and the area's top left corner.
    editor.CreateSymbolFromArea(GrRect(10, 20, 29, 39));
    ASSERT_EQ(library->GetCount(), 3u);
    auto* area = static_cast<DSymbol*>(library->GetAt(2));
    EXPECT_EQ(area->m_source.GetValue(), 6u);
    EXPECT_EQ(area->m_blockNo.GetValue(), block->GetNumber());
    EXPECT_EQ(area->m_x.GetValue(), 10u);
    EXPECT_EQ(area->m_y.GetValue(), 20u);
    EXPECT_EQ(area->m_xSize.GetValue(), 20u);
    // The name is stored in capitals; the long name, where there is one, keeps the spelling as
    // entered.
    EXPECT_EQ(area->m_name.GetText(), "AREA");
    if (area->m_longName.IsAvailable()) {
        EXPECT_EQ(area->m_longName.GetText(), "Area");
    }

    // A cancelled name makes nothing.
    host.symbolNameGiven = false;
    // The same area as before, so the refused name alone is what keeps the count at 3.
    editor.CreateSymbolFromArea(GrRect(10, 20, 29, 39));
    EXPECT_EQ(library->GetCount(), 3u);
}

} // namespace
