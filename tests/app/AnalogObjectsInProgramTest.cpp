/*
 * Starts the program on a new project, opens the first block of the block list and clicks two
 * analog objects into its graphic editor. The bar graph's sheet is filled in and accepted, the
 * slider's is rejected, and the block is checked for both results before and after a save and
 * reopen. Each step needs the view opened by the one before, so a wrong active view ends the test.
 */
#include "tests/app/AppTestSupport.h"
#include "tests/app/GraphicEditorMouse.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "core/DDataField.h"
#include "core/ObjectTypeIds.h"
#include "dialogs/objects/GraphicObjectSheet.h"
#include "dialogs/objects/PageRows.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrObject.h"
#include "model/ProjectAccessors.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/ViewHelpers.h"
#include "views/CViewBlockList.h"
#include "views/graphic/CViewGraph.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

constexpr int kBarGraphTool = 30040;
constexpr int kSliderTool = 30043;
constexpr int kRightRadio = 354;
constexpr int kSignalEdit = 338;

// The analog objects placed by click in the program's graphic editor, as a new user would: the
// sheet opens on the new object, OK keeps it with its signal and direction, Cancel drops it, and
// the block comes back the same from the saved file.
class AnalogObjectsInProgram : public AppTest
{
};

TEST_F(AnalogObjectsInProgram, PlaceABarGraphAndCancelASlider)
{
    // Both settings are written before StartApp so that they are there when the program starts and
    // makes the new project. The cast below relies on the block list being the first view.
    Profile::WriteInt("General", "BlockListAsDefault", 1);
    Profile::WriteString("General", "Terminal", "TARVIK70_410");
    StartApp();
    m_app->OnFileNew();
    auto* list = dynamic_cast<CViewBlockList*>(GetActiveView());
    ASSERT_NE(list, nullptr);
    list->GetListCtrl()->SelectItem(0);
    Control<QPushButton>(*list, CViewBlockList::IDC_OPEN)->click();
    QCoreApplication::processEvents();
    auto* editor = dynamic_cast<CViewGraph*>(GetActiveView());
    ASSERT_NE(editor, nullptr);
    DGraphicBlock& block = *editor->GetGraphicBlock();

    std::int32_t width = 0;
    std::int32_t height = 0;
    Run(kBarGraphTool);
    // The callback runs while the sheet is open and has to close it itself. The size is read
    // before the direction is changed, so it is that of an untouched bar graph.
    ClickWithSheet(*editor, 40, 40, [&](GraphicObjectSheet& sheet) {
        width = sheet.GetWorkingCopy().GetWidth();
        height = sheet.GetWorkingCopy().GetHeight();
        QWidget* page = sheet.GetActivePage();
        auto* address = Control<QLineEdit>(*page, kSignalEdit);
        address->setFocus();
        QTest::keyClicks(address, QStringLiteral("D10"));
        Control<QRadioButton>(*page, kRightRadio)->click();
        if (QWidget* frame = sheet.window()) {
            frame->grab().save(QString::fromStdString((BuildFolder() / "bar-graph-sheet.png").string()));
        }
        sheet.accept();
    });
    DGrObject* bar = FirstOfType(block, kTypeGrAnaBar);
    ASSERT_NE(bar, nullptr) << "OK keeps the new bar graph";
    EXPECT_EQ(FindFieldOfKey(*bar, "Direction")->GetText(), "Right");
    // rfind with position 0 matches only at the start, so the field may hold more text after D10.
    EXPECT_EQ(FindFieldOfKey(*bar, "IO")->GetText().rfind("D10", 0), 0u) << FindFieldOfKey(*bar, "IO")->GetText();
    // This guards the next check: only if the bar graph began upright does a width above the
    // height show that Right turned it.
    ASSERT_LT(width, height) << "a new bar graph stands upright";
    EXPECT_GT(bar->GetWidth(), bar->GetHeight()) << "turned right it lies on its side";

    Run(kSliderTool);
    ClickWithSheet(*editor, 120, 40, [](GraphicObjectSheet& sheet) { sheet.reject(); });
    EXPECT_EQ(FirstOfType(block, kTypeGrAnaSlide), nullptr) << "Cancel drops the new slider";

    if (QWidget* frame = editor->parentWidget()) {
        EXPECT_TRUE(frame->grab().save(QString::fromStdString((BuildFolder() / "analog-objects.png").string())));
    }
    auto* reopened = dynamic_cast<CViewGraph*>(SaveCloseAndReopen("analog.tva", kViewGraphicBlock, 0));
    ASSERT_NE(reopened, nullptr);
    // The object is looked up again in the reopened editor's block, since block and bar refer to
    // the project as it was before closing.
    DGrObject* saved = FirstOfType(*reopened->GetGraphicBlock(), kTypeGrAnaBar);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(FindFieldOfKey(*saved, "Direction")->GetText(), "Right");
    EXPECT_EQ(FindFieldOfKey(*saved, "IO")->GetText().rfind("D10", 0), 0u);
    EXPECT_EQ(FirstOfType(*reopened->GetGraphicBlock(), kTypeGrAnaSlide), nullptr);
}

} // namespace
