/*
 * Places touch keys in the graphic editor by tool and mouse click, fills in the property sheet
 * that opens and checks the resulting objects in the model. The test first finds a model whose
 * keys carry texts, then creates a graphic block to work on and a named block to jump to. One key
 * is accepted and one cancelled, after which the project is saved, closed and reopened to compare
 * the surviving key with what was entered.
 */
#include "tests/app/AppTestSupport.h"
#include "tests/app/GraphicEditorMouse.h"

#include "core/ObjectTypeIds.h"
#include "dialogs/objects/GraphicObjectSheet.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrTouchKey.h"
#include "model/ProjectAccessors.h"
#include "terminals/AdapterKind.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalCatalogue.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/DialogBuilder.h"
#include "views/graphic/CViewGraph.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <string>
#include <vector>

namespace {

constexpr int kTouchKeyTool = 30085;
constexpr int kJumpRadio = 1027;
constexpr int kBlockNames = 1005;
constexpr int kFirstTextLine = 343;
// The number of the block that gets the keys; the jump target further down uses 5, so the two
// cannot be confused.
constexpr int kPanelBlock = 3;

// The name of a model the user can choose whose touch keys carry texts.
std::string TextKeyModel()
{
    // A terminal is created only for models found in the catalogue, and the variant name is tested
    // for null before a std::string is built from it. The first match wins.
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
        if (auto terminal = FindCatalogueEntry(row.id) ? CreateTerminal(row.id) : nullptr)
            if (const char* variant = terminal->GetAdapterVariantName(AdapterKind::GrTouchKey);
                variant && (std::string(variant) == "TOGrTouchKey_J910_620" ||
                            std::string(variant) == "TOGrTouchKey_TARVIK41_420"))
                return row.name;
    // An empty name means no model fits; the test stops on it.
    return {};
}

// A touch key placed by click in the program's graphic editor, as a new user would: the sheet opens
// on the new key, the jump target is chosen by the block's name and a text line typed; OK keeps the
// key, Cancel drops a second one, and the key comes back the same from the saved file.
class TouchKeyInProgram : public AppTest
{
protected:
    // Looks at the direct children only. The block keeps ownership, so the pointers must not be
    // used once the project has been closed.
    static std::vector<DGrTouchKey*> Keys(const DGraphicBlock& block)
    {
        std::vector<DGrTouchKey*> keys;
        for (const auto& child : block.Children())
            if (auto* key = dynamic_cast<DGrTouchKey*>(child.get()))
                keys.push_back(key);
        return keys;
    }
};

TEST_F(TouchKeyInProgram, AKeyJumpsToABlockChosenByNameAndShowsItsText)
{
    const std::string model = TextKeyModel();
    ASSERT_FALSE(model.empty());
    // The key goes on a graphic block of its own, whatever kind the first block is on this model.
    ASSERT_NE(OpenBlockFromList(model.c_str(), 0), nullptr);
    DBlock* panel = GetBlockContainer()->CreateBlock(kPanelBlock, true);
    ASSERT_NE(panel, nullptr);
    // The block was created directly in the container, so the views are told of it by hand before
    // one is opened on it.
    Host().UpdateActiveDocumentViews(nullptr, kHintBlockCreated, panel);
    ASSERT_TRUE(OpenOrActivateView(kViewGraphicBlock, kPanelBlock));
    QCoreApplication::processEvents();
    auto* editor = dynamic_cast<CViewGraph*>(GetActiveView());
    ASSERT_NE(editor, nullptr);
    DBlock* target = GetBlockContainer()->CreateBlock(5, true);
    ASSERT_NE(target, nullptr);
    // The sheet offers blocks by name, so the target needs one that can be found in the box.
    target->GetNameField().SetText("Recipes");
    DGraphicBlock& block = *editor->GetGraphicBlock();

    Run(kTouchKeyTool);
    // The function runs while the sheet is open and has to close it itself, here with accept.
    ClickWithSheet(*editor, 40, 40, [](GraphicObjectSheet& sheet) {
        QWidget* general = sheet.GetActivePage();
        Control<QRadioButton>(*general, kJumpRadio)->click();
        auto* names = Control<QComboBox>(*general, kBlockNames);
        const int recipes = names->findText(QStringLiteral("Recipes"));
        ASSERT_GE(recipes, 0);
        names->setCurrentIndex(recipes);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand for the sheet to take over the block.
        Q_EMIT names->activated(recipes);
        QCoreApplication::processEvents();
        sheet.grab().save(QString::fromStdString((BuildFolder() / "touch-key-general.png").string()));
        GraphicSheetPage* texts = sheet.FindPage("DiaGrTouchKeyText");
        ASSERT_NE(texts, nullptr);
        // The text page has to be the active one before its line can take the focus and the typed
        // keys.
        sheet.SetActivePage(texts);
        QLineEdit* line = Control<QLineEdit>(*texts, kFirstTextLine);
        line->setFocus();
        QTest::keyClicks(line, QStringLiteral("Recipes"));
        QCoreApplication::processEvents();
        sheet.grab().save(QString::fromStdString((BuildFolder() / "touch-key-sheet.png").string()));
        sheet.accept();
    });
    ASSERT_EQ(Keys(block).size(), 1u) << "OK keeps the new key";
    const DGrTouchKey& key = *Keys(block).front();
    EXPECT_EQ(key.GetTypeField().GetValue(), DGrTouchKey::kTypeBlockJump);
    // The name chosen in the box has been turned into the number of the block, 5.
    EXPECT_EQ(const_cast<DGrTouchKey&>(key).GetBlockNoField().GetValue(), 5u);
    EXPECT_EQ(key.GetTextField(0).GetText(), "Recipes");
    // A copy, because the key itself goes away when the project is closed, and its place is
    // compared after reopening.
    const GrRect rect = key.GetRect();

    Run(kTouchKeyTool);
    // Clicked 80 to the right of the first key's starting point, to place a new key and not hit
    // the existing one.
    ClickWithSheet(*editor, 120, 40, [](GraphicObjectSheet& sheet) { sheet.reject(); });
    EXPECT_EQ(Keys(block).size(), 1u) << "Cancel drops the second key";

    if (QWidget* frame = editor->parentWidget()) {
        EXPECT_TRUE(frame->grab().save(QString::fromStdString((BuildFolder() / "touch-key.png").string())));
    }
    // From here on the earlier editor, block and key are out of use; everything is fetched again
    // from the reopened view.
    auto* reopened = dynamic_cast<CViewGraph*>(SaveCloseAndReopen("touchkey.tva", kViewGraphicBlock, kPanelBlock));
    ASSERT_NE(reopened, nullptr);
    const std::vector<DGrTouchKey*> saved = Keys(*reopened->GetGraphicBlock());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.front()->GetTypeField().GetValue(), DGrTouchKey::kTypeBlockJump);
    EXPECT_EQ(saved.front()->GetBlockNoField().GetValue(), 5u);
    EXPECT_EQ(saved.front()->GetTextField(0).GetText(), "Recipes");
    EXPECT_EQ(saved.front()->GetRect().Left(), rect.Left());
    EXPECT_EQ(saved.front()->GetRect().Bottom(), rect.Bottom());
}

} // namespace
