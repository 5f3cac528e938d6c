#include "tests/app/AppTestSupport.h"
#include "tests/app/GraphicEditorMouse.h"
#include "tests/support/MouseDoubleClick.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "core/ObjectTypeIds.h"
#include "core/ObjectTypeTable.h"
#include "dialogs/objects/CDiaOffsetGainCalc.h"
#include "dialogs/objects/DiaGrTrendPages.h"
#include "dialogs/objects/GraphicObjectSheet.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrDiagram.h"
#include "model/DGrTrend.h"
#include "model/ProjectAccessors.h"
#include "model/TGrTrendRules.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/ViewHelpers.h"
#include "views/CViewBlockList.h"
#include "views/CViewTest.h"
#include "views/graphic/CViewGraph.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <tuple>

namespace {

constexpr int kTrendTool = 30042;
constexpr int kDiagramTool = 30070;
constexpr int kGroup = 30104;
constexpr int kProjectTest = 30064;

// A trend and a diagram tried as a new user would: placed with the mouse, filled in on their
// sheets, reopened with a double-click, saved and opened again.
class TrendSheetInProgram : public AppTest
{
protected:
    // Runs `with` on the next modal dialog of the type once it shows.
    // (Tried again for a while: the dialog may open only after further events.)
    template <class Dialog>
    static void WhenShown(std::function<void(Dialog&)> with, int tries = 200)
    {
        QTimer::singleShot(10, [with, tries] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
                with(*dialog);
            else if (tries > 0)
                WhenShown<Dialog>(with, tries - 1);
        });
    }

    static void Type(QWidget& page, int id, const char* text)
    {
        auto* edit = Control<QLineEdit>(page, id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }

    template <class Kind>
    static std::vector<Kind*> ObjectsOf(DGraphicBlock& block)
    {
        std::vector<Kind*> found;
        for (const auto& child : block.Children())
            if (auto* object = dynamic_cast<Kind*>(child.get()))
                found.push_back(object);
        return found;
    }

    // A new project of the model, with the block list shown first, and its main block opened in
    // the editor; null where the editor did not open.
    CViewGraph* NewProjectsMainBlock(const char* model)
    {
        Profile::WriteInt("General", "BlockListAsDefault", 1);
        Profile::WriteString("General", "Terminal", model);
        StartApp();
        m_app->OnFileNew();
        auto* list = dynamic_cast<CViewBlockList*>(GetActiveView());
        if (!list)
            return nullptr;
        list->GetListCtrl()->SelectItem(0);
        Control<QPushButton>(*list, CViewBlockList::IDC_OPEN)->click();
        QCoreApplication::processEvents();
        return dynamic_cast<CViewGraph*>(GetActiveView());
    }
};

TEST_F(TrendSheetInProgram, PlaceNameConnectScaleReopenCancelSaveAndOpenAgain)
{
    CViewGraph* editor = NewProjectsMainBlock("TARVIK70_410");
    ASSERT_NE(editor, nullptr);
    DGraphicBlock& block = *editor->GetGraphicBlock();
    const QImage empty = editor->GetCanvas()->grab().toImage();

    // A trend drawn with the tool opens its sheet: a name, two curve signals, curve 1 scaled.
    Run(kTrendTool);
    bool sheetSeen = false;
    std::string calculated, refused;
    WhenShown<GraphicObjectSheet>([&](GraphicObjectSheet& sheet) {
        sheetSeen = true;
        GraphicSheetPage* general = sheet.FindPage("DiaGrTrendGeneral");
        GraphicSheetPage* curves = sheet.FindPage("DiaGrTrendCurves");
        ASSERT_TRUE(general && curves);
        Type(*general, 328, "Oven");
        sheet.SetActivePage(curves);
        // Leaving an address edit puts the entry through the driver, which gives it its data type.
        // and the user picks the one data type the trend offers for it.
        for (auto [curve, address, types, text] : {std::tuple{0, 342, 336, "D100"}, {1, 1466, 1462, "D101"}}) {
            Type(*curves, address, text);
            DiaGrTrend::GetCurveBinder(sheet, curve)->CommitAddress();
            auto* combo = Control<QComboBox>(*curves, types);
            ASSERT_TRUE(combo && combo->count() > 0);
            combo->setCurrentIndex(combo->count() - 1);
        }
        WhenShown<CDiaOffsetGainCalc>([&](CDiaOffsetGainCalc& calculator) {
            for (auto [id, text] : {std::pair{CDiaOffsetGainCalc::kPanelLow, "0"},
                                    {CDiaOffsetGainCalc::kPanelHigh, "100"}, {CDiaOffsetGainCalc::kControllerLow, "0"}})
                calculator.Edit(id)->setText(QString::fromLatin1(text));
            Type(calculator, CDiaOffsetGainCalc::kControllerHigh, "400");
            calculated = calculator.Edit(CDiaOffsetGainCalc::kGain)->text().toStdString();
            calculator.accept();
        });
        Control<QPushButton>(*curves, 373)->click();
        sheet.accept();
        // A refusal leaves the sheet open: the test tells it instead of waiting.
        if (sheet.isVisible()) {
            refused = m_user.Messages().empty() ? std::string("?") : m_user.Messages().back().text;
            auto& copy = static_cast<DGrTrend&>(sheet.GetWorkingCopy());
            refused += " [" + copy.GetCurveIO(0).GetText() + "|" + copy.GetCurveIO(1).GetText() + "]";
            if (auto* types = Control<QComboBox>(*curves, 336))
                for (int i = 0; i < types->count(); ++i)
                    refused += "," + types->itemText(i).toStdString();
            sheet.reject();
        }
    });
    DragOnEditor(*editor, {20, 20}, {220, 140});
    ASSERT_TRUE(sheetSeen);
    EXPECT_EQ(refused, "");
    EXPECT_EQ(calculated, "0.25");
    std::vector<DGrTrend*> trends = ObjectsOf<DGrTrend>(block);
    ASSERT_EQ(trends.size(), 1u);
    DGrTrend& trend = *trends.front();
    EXPECT_EQ(trend.GetName().GetText(), "Oven");
    EXPECT_EQ(trend.GetCurveIO(0).GetText().rfind("D100", 0), 0u) << trend.GetCurveIO(0).GetText();
    EXPECT_EQ(trend.GetCurveIO(1).GetText().rfind("D101", 0), 0u) << trend.GetCurveIO(1).GetText();
    EXPECT_DOUBLE_EQ(trend.GetGain(0).GetValue(), 0.25);
    EXPECT_TRUE(GetActiveDocument()->IsModified());
    QCoreApplication::processEvents();
    EXPECT_NE(editor->GetCanvas()->grab().toImage(), empty) << "the trend is drawn";
    if (QWidget* frame = editor->parentWidget()) {
        EXPECT_TRUE(frame->grab().save(QString::fromStdString((BuildFolder() / "trend-sheet.png").string())));
    }

    // A double-click shows what was stored.
    std::string shownName, shownGain;
    WhenShown<GraphicObjectSheet>([&](GraphicObjectSheet& sheet) {
        shownName = Control<QLineEdit>(*sheet.FindPage("DiaGrTrendGeneral"), 328)->text().toStdString();
        GraphicSheetPage* curves = sheet.FindPage("DiaGrTrendCurves");
        sheet.SetActivePage(curves);
        shownGain = Control<QLineEdit>(*curves, 235)->text().toStdString();
        sheet.reject();
    });
    const GrRect placed = trend.GetRect();
    const QPoint inside =
        EditorWindowPoint(*editor, (placed.Left() + placed.Right()) / 2, (placed.Top() + placed.Bottom()) / 2);
    MouseDoubleClick(editor->GetCanvas(), inside);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownName, "Oven");
    EXPECT_EQ(shownGain, "0.25");

    // A new diagram whose sheet is cancelled is gone again.
    Run(kDiagramTool);
    bool diagramSeen = false;
    WhenShown<GraphicObjectSheet>([&](GraphicObjectSheet& sheet) {
        diagramSeen = sheet.FindPage("DiaGrDiagramCurves") != nullptr;
        sheet.reject();
    });
    DragOnEditor(*editor, {20, 160}, {140, 220});
    EXPECT_TRUE(diagramSeen);
    EXPECT_TRUE(ObjectsOf<DGrDiagram>(block).empty());

    // Saved and opened again, the trend keeps its values.
    const std::string trend1Signal = trend.GetCurveIO(1).GetText();
    ASSERT_TRUE(SaveCloseAndReopenProject("trend.tva"));
    DBlock* reopened = GetBlockContainer()->FindBlock(0);
    ASSERT_NE(reopened, nullptr);
    trends = ObjectsOf<DGrTrend>(static_cast<DGraphicBlock&>(*reopened));
    ASSERT_EQ(trends.size(), 1u);
    EXPECT_EQ(trends.front()->GetName().GetText(), "Oven");
    EXPECT_EQ(trends.front()->GetCurveIO(1).GetText(), trend1Signal);
    EXPECT_DOUBLE_EQ(trends.front()->GetGain(0).GetValue(), 0.25);
}

// Trends in a group, and in a group within a group, are objects of the block as any trend is: at
// the model's limit of ten the trend tool is disabled, and an eleventh trend that came another way
// than the tool puts the project past the limit, which the project test reports.
TEST_F(TrendSheetInProgram, GroupedTrendsCountTowardsTheModelsLimit)
{
    CViewGraph* editor = NewProjectsMainBlock("TARVIK30_410");
    ASSERT_NE(editor, nullptr);
    DGraphicBlock& block = *editor->GetGraphicBlock();
    const TGrTrendRules* rules = TGrTrendRules::Of(*GetProject()->GetTerminal());
    ASSERT_NE(rules, nullptr);
    ASSERT_EQ(rules->GetMaxTrendCount(), 10u);

    int placed = 0;
    const auto add = [&](std::uint32_t type) {
        std::unique_ptr<DBase> made = CreateObjectOfType(type);
        auto* object = dynamic_cast<DGrObject*>(made.get());
        EXPECT_NE(object, nullptr);
        object->SetX(4 * placed);
        object->SetY(4 * placed++);
        EXPECT_TRUE(block.AddTail(std::move(made)));
        return object;
    };
    // The members selected, then the editor's Group command: the group made.
    const auto group = [&](std::initializer_list<DGrObject*> members) {
        editor->Engine().ClearSelection();
        for (DGrObject* member : members)
            editor->Engine().Select(member);
        Run(kGroup);
        return editor->Engine().GetFirstSelected();
    };
    const auto trendToolEnabled = [this] {
        QAction* action = Frame().Action(kTrendTool);
        Frame().UpdateCommandUI(action);
        return action->isEnabled();
    };
    const auto tooManyReported = [this] {
        Run(kProjectTest);
        auto* results = dynamic_cast<CViewTest*>(FindViewOfKind(kViewProjectTest));
        EXPECT_NE(results, nullptr);
        const CQMListCtrl& list = *results->GetListCtrl();
        for (int row = 0; row < list.GetItemCount(); ++row)
            for (int column = 0; column < list.GetColumnCount(); ++column)
                if (list.GetItemText(row, column).find("Too many trends in project") != std::string::npos)
                    return true;
        return false;
    };

    for (int i = 0; i < 8; ++i)
        add(kTypeGrTrend);
    DGrObject* inner = group({add(kTypeGrTrend), add(kTypeGrRectangle)});
    ASSERT_TRUE(inner && inner->IsGroup());
    DGrObject* outer = group({inner, add(kTypeGrTrend)});
    ASSERT_TRUE(outer && outer->IsGroup());
    EXPECT_FALSE(trendToolEnabled()) << "ten trends, two of them grouped";
    EXPECT_FALSE(tooManyReported());

    add(kTypeGrTrend);
    EXPECT_TRUE(tooManyReported()) << "eleven trends, two of them grouped";
}

} // namespace
