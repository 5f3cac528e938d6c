#include "tests/app/AppTestSupport.h"
#include "tests/app/ColourSchemeSupport.h"
#include "tests/app/ProjectTextsTestSupport.h"

#include "blockmanager/BlockDiagram.h"
#include "blockmanager/CViewBlockDiagram.h"
#include "dialogs/items/CDiaFKey.h"
#include "dialogs/items/DiaKeyField.h"
#include "editors/CDiaBlockDiagramSettings.h"
#include "editors/CDiaBlockHeader.h"
#include "editors/CDiaBlockHeaderCreate.h"
#include "model/DBlockDiagramSettings.h"
#include "model/DGrGroup.h"
#include "model/DGrStaticText.h"
#include "model/DGrTouchKey.h"
#include "model/DGraphicBlock.h"
#include "model/DKeyContainer.h"
#include "model/DKeyField.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/support/NextModalDialog.h"
#include "tests/support/ScopedProgramFolder.h"
#include "uikit/CAnisotropicScrollView.h"
#include "uikit/CChildFrame.h"
#include "uikit/CommandIds.h"
#include "views/CViewBlockList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <set>
#include <string>

namespace {

class BlockManagerInProgram : public AppTest
{
};

TEST_F(BlockManagerInProgram, AProjectOpensInTheBlockManagerWhichFollowsItsBlocks)
{
    StartApp();
    m_app->OnFileNew();
    auto* view = dynamic_cast<CViewBlockDiagram*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetDiagram(), nullptr);
    EXPECT_NE(view->GetDiagram()->FindNode(0), nullptr);
    EXPECT_EQ(GetParentFrame(*view)->GetHelpId(), 334);
    EXPECT_NE(GetParentFrame(*view)->windowTitle().indexOf(QStringLiteral("Block Manager")), -1);

    // A block made elsewhere appears as the program tells its views.
    DBlock* block = GetBlockContainer()->CreateBlock(12, false);
    ASSERT_NE(block, nullptr);
    Host().UpdateActiveDocumentViews(nullptr, kHintBlockCreated, block);
    EXPECT_NE(view->GetDiagram()->FindNode(12), nullptr);

    // Its zoom is the project's.
    Run(30061);
    EXPECT_EQ(GetProject()->Get<DBlockDiagramSettings>(DProject::kBlockDiagramSettings)->m_scale.GetValue(),
              std::uint32_t(view->GetZoom()));

    // From the block list, View/Block manager comes back to it.
    Run(ID_VIEW_BLOCK_LIST);
    ASSERT_EQ(GetActiveView()->GetViewKind(), kViewBlockList);
    Run(30107);
    EXPECT_EQ(GetActiveView()->GetViewKind(), kViewBlockDiagram);
}

TEST_F(BlockManagerInProgram, UseBlockListMakesTheBlockListTheFirstView)
{
    Profile::WriteInt("General", "BlockListAsDefault", 1);
    StartApp();
    m_app->OnFileNew();
    ASSERT_NE(GetActiveView(), nullptr);
    EXPECT_EQ(GetActiveView()->GetViewKind(), kViewBlockList);
    Run(30107);
    EXPECT_EQ(GetActiveView()->GetViewKind(), kViewBlockDiagram);
}

// A diagram taller than the window, scrolled to its end with the scroll bar's End key, shows its
// last row of boxes whole at every zoom and whatever the window's height: the range reaches the
// diagram's end, not only the whole centimetres by which the diagram exceeds the window.
TEST_F(BlockManagerInProgram, ScrolledToItsEndItShowsItsLastRowOfBoxes)
{
    StartApp();
    m_app->OnFileNew();
    auto* view = dynamic_cast<CViewBlockDiagram*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    // Blocks no jump reaches: a row each under the unreferenced blocks' box.
    for (std::uint32_t number = 1; number <= 80; ++number) {
        DBlock* block = GetBlockContainer()->CreateBlock(number, false);
        ASSERT_NE(block, nullptr);
        Host().UpdateActiveDocumentViews(nullptr, kHintBlockCreated, block);
    }
    QCoreApplication::processEvents();
    CAnisotropicScrollView& scroll = view->ScrollView();
    const BlockDiagram& diagram = *view->GetDiagram();
    // The box in the viewport's pixels, as the view maps it.
    const auto shown = [&scroll](const DiagramRect& box) {
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter painter(&scratch);
        scroll.PrepareDC(painter);
        return painter.worldTransform().mapRect(QRectF(QPointF(box.left, box.top), QPointF(box.right, box.bottom)));
    };
    CChildFrame& frame = *GetParentFrame(*view);
    const QSize size = frame.size();
    std::set<int> tried;
    for (const int command : {0, 30061, 30061, 30062, 30062, 30062, 30062}) {
        if (command != 0)
            Run(command);
        if (!tried.insert(view->GetZoom()).second)
            continue;
        // Window heights through more than a centimetre at the zoom, a pixel apart.
        for (int taller = 0; taller <= scroll.ZoomedPixelsPerCm(true); ++taller) {
            frame.resize(size.width(), size.height() + taller);
            QCoreApplication::processEvents();
            SCOPED_TRACE("zoom " + std::to_string(view->GetZoom()) + ", viewport height " +
                         std::to_string(scroll.viewport()->height()));
            QScrollBar& bar = *scroll.verticalScrollBar();
            ASSERT_EQ(scroll.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QTest::keyClick(&bar, Qt::Key_End);
            ASSERT_EQ(bar.value(), bar.maximum());
            const QRectF viewport(scroll.viewport()->rect());
            int lastRow = 0;
            for (const auto& node : diagram.Nodes()) {
                DiagramRect box;
                if (!node->GetRect(box) || node->row + 1 != diagram.rowCount)
                    continue;
                ++lastRow;
                const QRectF onScreen = shown(box);
                ASSERT_LE(onScreen.bottom(), viewport.bottom()) << "block " << node->number;
                ASSERT_GE(onScreen.top(), viewport.top()) << "block " << node->number;
            }
            ASSERT_GT(lastRow, 0);
            QTest::keyClick(&bar, Qt::Key_Home);
        }
    }
}

// A block given another number in its header takes its "BlockJump" touch keys along: one placed
// on a block and one grouped with its label as the block manager makes it; a key of another type
// keeps the number it holds.
TEST_F(BlockManagerInProgram, ARenumberedBlocksJumpKeysFollowIt)
{
    constexpr std::uint32_t kTouchModel = 116;  // TARVIK 91 V4.00
    Profile::WriteInt("General", "BlockListAsDefault", 1);
    StartApp();
    AnswerNewProjectWith(kTouchModel);
    m_app->OnFileNew();
    DBlockContainer& blocks = *GetBlockContainer();
    ASSERT_NE(blocks.CreateBlock(5, true), nullptr);
    auto* source = dynamic_cast<DGraphicBlock*>(blocks.CreateBlock(3, true));
    ASSERT_NE(source, nullptr);
    const auto key = [](std::uint32_t type) {
        auto made = std::make_unique<DGrTouchKey>();
        made->GetTypeField().SetValue(type);
        made->GetBlockNoField().SetValue(5);
        return made;
    };
    auto placed = key(DGrTouchKey::kTypeBlockJump);
    DGrTouchKey* onBlock = placed.get();
    ASSERT_TRUE(source->AddTail(std::move(placed)));
    auto group = std::make_unique<DGrGroup>();
    auto groupedKey = key(DGrTouchKey::kTypeBlockJump);
    DGrTouchKey* grouped = groupedKey.get();
    ASSERT_TRUE(group->AddObject(std::move(groupedKey)));
    auto label = std::make_unique<DGrStaticText>();
    label->GetTextField().SetText("Zur\x81" "ck");
    ASSERT_TRUE(group->AddObject(std::move(label)));
    ASSERT_TRUE(source->AddTail(std::move(group)));
    auto signalKey = key(DGrTouchKey::kTypeIO);
    DGrTouchKey* signal = signalKey.get();
    ASSERT_TRUE(source->AddTail(std::move(signalKey)));
    Host().UpdateActiveDocumentViews(nullptr, kHintProjectChanged, nullptr);

    ASSERT_TRUE(SelectBlockInList(5));
    OnNextDialog([](QDialog& dialog) {
        ASSERT_NE(dynamic_cast<CDiaBlockHeader*>(&dialog), nullptr);
        Control<QLineEdit>(dialog, CDiaBlockHeader::IDC_NUMBER)->setText(QStringLiteral("7"));
        dialog.accept();
    });
    Control<QPushButton>(*GetActiveView(), CViewBlockList::IDC_HEADER)->click();
    QCoreApplication::processEvents();
    ASSERT_NE(blocks.FindBlock(7), nullptr);
    EXPECT_EQ(onBlock->GetBlockNoField().GetValue(), 7u);
    EXPECT_EQ(grouped->GetBlockNoField().GetValue(), 7u);
    EXPECT_EQ(signal->GetBlockNoField().GetValue(), 5u);
}

// The block manager tried by the user's gestures: its commands open their dialogs, OK stores into the project, Cancel leaves the project
// and its changed mark as they were, and a save and a reopen keep what was stored.
class BlockManagerRoads : public AppTest
{
protected:
    // Starts the program on a new project of the first model that meets the condition, in the
    // block manager.
    bool Start(const std::function<bool(const Terminal&)>& wanted)
    {
        for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
            if (auto terminal = CreateTerminal(row.id); terminal && wanted(*terminal)) {
                StartApp();
                AnswerNewProjectWith(row.id);
                m_app->OnFileNew();
                return View() != nullptr;
            }
        return false;
    }
    CViewBlockDiagram* View() const { return dynamic_cast<CViewBlockDiagram*>(FindViewOfKind(kViewBlockDiagram)); }
    COstWinDoc& Document() const { return *GetActiveDocument(); }

    // Selects the block's box by a click where the view shows it, unless it is the one selected.
    void ClickBox(std::uint32_t number)
    {
        CViewBlockDiagram& view = *View();
        BlockNode* node = view.GetDiagram()->FindNode(number);
        ASSERT_NE(node, nullptr);
        if (view.GetSingleSelectedBlockNode() == node)
            return;
        DiagramRect box;
        ASSERT_TRUE(node->GetRect(box));
        QWidget* viewport = view.ScrollView().viewport();
        for (int y = 2; y < viewport->height(); y += 2)
            for (int x = 2; x < viewport->width(); x += 2) {
                const QPoint at = view.ClientToDiagram({x, y});
                if (at.x() > box.left + 2 && at.x() < box.right - 2 && at.y() > box.top + 2 && at.y() < box.bottom - 2) {
                    QTest::mouseClick(viewport, Qt::LeftButton, {}, {x, y});
                    ASSERT_EQ(view.GetSingleSelectedBlockNode(), node);
                    return;
                }
            }
        FAIL() << "the box of block " << number << " is not in view";
    }

    const ScopedProgramFolder m_programFolder;
};

// "&Add block" makes the block of the "Create new block" dialog in the project's colour scheme
// and opens it in its editor as the block manager's "Open block when created" says.
TEST_F(BlockManagerRoads, AddBlockMakesABlockInTheSchemesColoursAndOpensItAsSet)
{
    ASSERT_TRUE(Start([](const Terminal& t) {
        return t.HasColors() && t.GetDisplay() && t.GetDisplay()->GetDisplayKind() == TDisplay::kGraphicDisplay;
    }));
    const std::uint32_t colour = UseSchemeWithOwnBackground(*GetProject(), "Nacht");
    ASSERT_NE(colour, 0u);
    ASSERT_TRUE(Document().DoSave((TestSettingsDir() / "before.hmi").string(), true));

    struct Case { const char* name; bool ok; bool openWhenCreated; };
    const Case cases[] = {{"cancelled", false, true}, {"closed", true, false}, {"opened", true, true}};
    std::uint32_t made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings... > "Open block when created".
        OnNextDialog([&](QDialog& settings) {
            auto* open = Control<QCheckBox>(settings, CDiaBlockDiagramSettings::IDC_OPEN_NEW_BLOCK);
            ASSERT_NE(open, nullptr);
            open->setChecked(c.openWhenCreated);
            settings.accept();
        });
        Run(30153);
        ASSERT_TRUE(Document().DoSave((TestSettingsDir() / "set.hmi").string(), true));
        const std::size_t blocks = GetBlockContainer()->Children().size();
        std::uint32_t number = 0;
        OnNextDialog([&](QDialog& dialog) {
            ASSERT_NE(dynamic_cast<CDiaBlockHeaderCreate*>(&dialog), nullptr);
            number = Control<QLineEdit>(dialog, CDiaBlockHeaderCreate::IDC_NUMBER)->text().toUInt();
            TypeKeys(*Control<QLineEdit>(dialog, CDiaBlockHeaderCreate::IDC_NAME), u"Kühlung");
            Control<QRadioButton>(dialog, CDiaBlockHeaderCreate::IDC_GRAPHIC)->click();
            c.ok ? dialog.accept() : dialog.reject();
        });
        Run(30108);
        DBlock* block = GetBlockContainer()->FindBlock(number);
        if (!c.ok) {
            EXPECT_EQ(GetBlockContainer()->Children().size(), blocks);
            EXPECT_FALSE(Document().IsModified());
            continue;
        }
        ASSERT_NE(block, nullptr);
        made = number;
        EXPECT_TRUE(block->IsGraphicBlock());
        EXPECT_EQ(block->GetNameField().GetText(), "K\x81hlung");
        EXPECT_EQ(block->GetHeaderField(DBlock::kBgColor).GetText(), std::to_string(colour));
        EXPECT_NE(View()->GetDiagram()->FindNode(number), nullptr);
        EXPECT_EQ(FindViewOfKind(kViewGraphicBlock, int(number)) != nullptr, c.openWhenCreated);
        EXPECT_TRUE(Document().IsModified());
    }
    ASSERT_TRUE(SaveCloseAndReopenProject("added.hmi"));
    DBlock* reopened = GetBlockContainer()->FindBlock(made);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetNameField().GetText(), "K\x81hlung");
    EXPECT_EQ(reopened->GetHeaderField(DBlock::kBgColor).GetText(), std::to_string(colour));
}

// "&Function keys..." and "&Key fields..." of the selected box edit that block's keys and key
// field.
TEST_F(BlockManagerRoads, FunctionKeysAndKeyFieldsEditTheSelectedBlock)
{
    struct Road
    {
        const char* name;
        int command;
        std::function<void(QDialog&, bool ok)> edit;
        std::function<std::string(DBlock&)> state;
        bool asksBeforeDropping;  // an edit left unstored is dropped after the discard question
    };
    const Road roads[] = {
        {"function keys", 30162,
         [](QDialog& dialog, bool ok) {
             auto& keys = dynamic_cast<CDiaFKey&>(dialog);
             keys.List().SelectItem(0);
             Q_EMIT keys.List().selectionChangedByUser();
             Control<QRadioButton>(dialog, CDiaFKey::kIdOther)->click();
             // Another function than the one the model may have preset.
             auto* other = Control<QComboBox>(dialog, CDiaFKey::kIdOtherFunction);
             other->setCurrentIndex((other->currentIndex() + 1) % other->count());
             if (ok)
                 Control<QPushButton>(dialog, CDiaFKey::kIdUpdate)->click();
         },
         [](DBlock& block) {
             const DKey* key = dynamic_cast<DKeyContainer&>(*block.GetKeyContainer())
                                   .FindKey(std::uint32_t(GetCurrentTerminal()->GetBlockFunctionKeys()->GetFirst()));
             return key ? key->m_type.GetText() : std::string();
         },
         true},
        {"key fields", 30163,
         [](QDialog& dialog, bool ok) {
             ASSERT_NE(dynamic_cast<DiaKeyField*>(&dialog), nullptr);
             Control<QRadioButton>(dialog, DiaKeyField::kIdOneLine)->click();
             TypeKeys(*Control<QLineEdit>(dialog, DiaKeyField::kLowerEditIds[0]), u"Öl");
             if (ok)
                 dialog.accept();
         },
         [](DBlock& block) { return block.GetKeyField()->GetLower(0)->GetText(); }, false},
    };
    ASSERT_TRUE(Start([](const Terminal& t) {
        return t.GetBlockFunctionKeys() && t.GetKeyFieldKeys() && t.HasAdapterKind(AdapterKind::KeyField);
    }));
    DBlock* block = GetBlockContainer()->CreateBlock(3, false);
    ASSERT_NE(block, nullptr);
    Host().UpdateActiveDocumentViews(nullptr, kHintBlockCreated, block);
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(Document().DoSave((TestSettingsDir() / "before.hmi").string(), true));
        const std::string before = road.state(*GetBlockContainer()->FindBlock(3));
        for (const bool ok : {false, true}) {
            ClickBox(3);
            bool met = false;
            OnNextDialog([&](QDialog& dialog) {
                met = true;
                road.edit(dialog, ok);
                if (!ok && road.asksBeforeDropping)
                    m_user.QueueAnswer(MessageResult::Yes);
                dialog.reject();
            });
            Run(road.command);
            EXPECT_TRUE(met);
            const std::string after = road.state(*GetBlockContainer()->FindBlock(3));
            EXPECT_EQ(after != before, ok) << after;
            EXPECT_EQ(Document().IsModified(), ok);
        }
        const std::string stored = road.state(*GetBlockContainer()->FindBlock(3));
        ASSERT_TRUE(SaveCloseAndReopenProject(std::string("block-manager-") + road.name + ".hmi"));
        EXPECT_EQ(road.state(*GetBlockContainer()->FindBlock(3)), stored);
    }
}

} // namespace
