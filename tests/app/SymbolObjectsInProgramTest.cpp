/*
 * Places symbol objects in the running program's graphic editor through the same tools, sheets and
 * dialogs a user meets. The test finds a suitable terminal model, opens block 0, places a digital
 * symbol with a built-in picture and cancels a second object, then saves and reopens the project
 * to compare. Sheet and selection dialog are nested modal windows, so the code that answers each
 * has to be handed over before the click that opens it.
 */
#include "tests/app/AppTestSupport.h"
#include "tests/app/GraphicEditorMouse.h"

#include "core/DDataField.h"
#include "core/ObjectTypeIds.h"
#include "dialogs/objects/CSymbolSelect.h"
#include "dialogs/objects/DiaGrDigSymbolGeneral.h"
#include "dialogs/objects/GraphicObjectSheet.h"
#include "dialogs/objects/ObjectFields.h"
#include "model/DGraphicBlock.h"
#include "model/DGrObject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/AdapterKind.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalCatalogue.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ViewHelpers.h"
#include "views/graphic/CViewGraph.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <string>

namespace {

constexpr int kDigitalSymbolTool = 30037;
constexpr int kOBCTool = 30086;

// The symbol objects placed by click in the program's graphic editor, as a new user would: the
// digital symbol's sheet opens, Select picks a built-in symbol, OK keeps the object drawn with it; a
// new OBC cancelled is gone; the block comes back the same from the saved file.
class SymbolObjectsInProgram : public AppTest
{
};

TEST_F(SymbolObjectsInProgram, PlaceADigitalSymbolBySelectAndCancelAnOBC)
{
    // A model the program offers that has the OBC object.
    std::string model;
    // The first model that passes is kept; model.empty() turns the later rows away. The block is
    // opened by model name below, so the name must lead back to the same id, which rules out a row
    // whose name resolves to another model.
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
        if (auto terminal = CreateTerminal(row.id);
            model.empty() && terminal && terminal->GetAdapter(AdapterKind::GrOPC) &&
            terminal->GetAdapter(AdapterKind::GraphicBlock) &&
            GetTerminalModelRegistry().FindModelId(row.name) == row.id && FindCatalogueEntry(row.id))
            model = row.name;
    ASSERT_FALSE(model.empty());
    auto* editor = dynamic_cast<CViewGraph*>(OpenBlockFromList(model.c_str(), 0));
    ASSERT_NE(editor, nullptr) << model;
    DGraphicBlock& block = *editor->GetGraphicBlock();
    ASSERT_NE(GetCurrentTerminal()->GetBuiltInSymbol(1), nullptr) << "the model has built-in symbols";
    std::string chosen;
    // Taken before anything is placed, as the picture that the later grab must differ from.
    const QImage before = editor->GetCanvas()->grab().toImage();

    Run(kDigitalSymbolTool);
    bool selected = false;
    ClickWithSheet(*editor, 40, 40, [&](GraphicObjectSheet& sheet) {
        QWidget* page = sheet.GetActivePage();
        // The modal selection: the built-in symbols, the chosen one, OK.
        QTimer::singleShot(0, [&] {
            // Runs in the selection dialog's event loop. The timer is armed before the Select
            // click because that click returns only once the dialog is closed. If another window
            // is modal, selected stays false and the check after the sheet fails.
            auto* select = dynamic_cast<CSymbolSelect*>(QApplication::activeModalWidget());
            if (!select)
                return;
            Control<QRadioButton>(*select, CSymbolSelect::IDC_BUILT_IN)->click();
            auto* list = Control<CQMListCtrl>(*select, CSymbolSelect::IDC_LIST);
            list->setFocus();
            // Gives the Down key a known starting row; the key then moves the selection as a user
            // would, and the dialog's selected name has to follow.
            list->SelectItem(0);
            QTest::keyClick(list, Qt::Key_Down);
            chosen = list->GetItemText(list->GetSingleSelection(), 0);
            selected = !chosen.empty() && select->GetSelectedName() == chosen;
            select->accept();
        });
        Control<QPushButton>(*page, SymbolGeneralPage::kIdSelect)->click();
        // The selection dialog is closed by now, so the picture shows the sheet after the choice.
        if (QWidget* frame = sheet.window())
            frame->grab().save(QString::fromStdString((BuildFolder() / "digital-symbol-sheet.png").string()));
        sheet.accept();
    });
    // Checked out here because an ASSERT inside the callbacks would leave only the lambda, not the
    // test.
    ASSERT_TRUE(selected) << "the selection dialog offered the built-in symbols";
    DGrObject* symbol = FirstOfType(block, kTypeGrDigSymbol);
    ASSERT_NE(symbol, nullptr) << "OK keeps the new digital symbol";
    EXPECT_EQ(FindFieldOfKey(*symbol, "SymbolOff")->GetText(), chosen);
    EXPECT_GT(symbol->GetWidth(), 1) << "the symbol gives the object its size";
    QCoreApplication::processEvents();
    EXPECT_NE(editor->GetCanvas()->grab().toImage(), before) << "the symbol is drawn";

    Run(kOBCTool);
    // Clicked well to the right of the first symbol at 40,40, so the click starts a new object
    // instead of hitting that one.
    ClickWithSheet(*editor, 120, 40, [](GraphicObjectSheet& sheet) { sheet.reject(); });
    EXPECT_EQ(FirstOfType(block, kTypeGrOPC), nullptr) << "Cancel drops the new OBC";

    if (QWidget* frame = editor->parentWidget()) {
        EXPECT_TRUE(frame->grab().save(QString::fromStdString((BuildFolder() / "symbol-objects.png").string())));
    }
    // Closing the project ends the use of editor, block and symbol, so the checks below go through
    // the reopened view; chosen is a string of its own and stays valid.
    auto* reopened = dynamic_cast<CViewGraph*>(SaveCloseAndReopen("symbols.tva", kViewGraphicBlock, 0));
    ASSERT_NE(reopened, nullptr);
    DGrObject* saved = FirstOfType(*reopened->GetGraphicBlock(), kTypeGrDigSymbol);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(FindFieldOfKey(*saved, "SymbolOff")->GetText(), chosen);
    EXPECT_EQ(FirstOfType(*reopened->GetGraphicBlock(), kTypeGrOPC), nullptr);
}

} // namespace
