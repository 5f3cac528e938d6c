/*
 * Drives the running application through one long scenario in which each stage builds on the state
 * left by the one before. A terminal model is chosen from the registry and written to the profile
 * before start-up, so the new project opens on a display that can hold the banner. Modal windows
 * are answered from zero-delay timers queued before the action that opens them. Pixel grabs,
 * bounding rectangles and the project's modified flag are captured ahead of a step and compared
 * after it.
 */
#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "core/ObjectTypeIds.h"
#include "dialogs/objects/DiaGridSettings.h"
#include "editors/graphic/GridSettings.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrObject.h"
#include "model/DGrTerminalKinds.h"
#include "model/ProjectAccessors.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/AdapterKind.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/CPropertySheetGeneral.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ViewHelpers.h"
#include "views/CViewBlockList.h"
#include "views/graphic/CViewGraph.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

constexpr int kGridSettings = 30072;
constexpr int kAlarmBannerTool = 30071;

// Creates a terminal for each table row in turn and stops at the first that has both the banner
// adapter and a display. Null means that no model qualifies, which the test asserts against before
// using the name.
const char* BannerModelName()
{
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
        if (auto terminal = CreateTerminal(row.id);
            terminal && terminal->HasAdapterKind(AdapterKind::GrAlarmBanner) && terminal->GetDisplay())
            return row.name;
    return nullptr;
}

// Looks through the direct children only and returns the first match, or null. The block keeps
// ownership, so the pointer is good only while the block and that child exist.
DGrAlarmBanner* FindBanner(const DGraphicBlock& block)
{
    for (const auto& child : block.Children())
        if (auto* banner = dynamic_cast<DGrAlarmBanner*>(child.get()))
            return banner;
    return nullptr;
}

// The grid and the alarm banner tried as a new user would: the grid set by divisions through the
// editor's command, a banner placed by a click and moved onto the grid, the project saved and opened.
class GridAndBannerInProgram : public AppTest
{
protected:
    // The grid settings are shared beyond this fixture, so they are reset even when a failed
    // ASSERT ends the test early; otherwise a later test could start with this grid.
    ~GridAndBannerInProgram() override { ResetGridSettings(); }

    // Runs a command; the modal window it opens is handed to answer.
    void Run(int id, std::function<void(QWidget&)> answer)
    {
        QAction* action = Frame().Action(id);
        Frame().UpdateCommandUI(action);
        // A failed ASSERT leaves this helper only; the calling test carries on with its next
        // statement.
        ASSERT_TRUE(action->isEnabled()) << id;
        bool answered = false;
        // Queued before the trigger because a modal window blocks inside trigger() and its own
        // event loop has to fire the timer.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                answered = true;
                answer(*modal);
            }
        });
        action->trigger();
        // If no modal window opened, the timer fires here at the latest, while the locals it
        // captured by reference still exist.
        QCoreApplication::processEvents();
        EXPECT_TRUE(answered) << id;
    }

    // The window pixel of a terminal point, where the grid's dots are drawn.
    QPoint ExactWindowPoint(CViewGraph& editor, int x, int y) const
    {
        const DrawingSession& session = editor.Session();
        return {session.TerminalToWindowX(x), session.TerminalToWindowY(y)};
    }
};

TEST_F(GridAndBannerInProgram, GridByDivisionsThenABannerPlacedSnappedSavedAndReopened)
{
    const char* model = BannerModelName();
    ASSERT_NE(model, nullptr);
    ResetGridSettings();
    Profile::WriteInt("General", "BlockListAsDefault", 1);
    Profile::WriteString("General", "Terminal", model);
    StartApp();
    m_app->OnFileNew();
    auto* list = dynamic_cast<CViewBlockList*>(GetActiveView());
    ASSERT_NE(list, nullptr);
    list->GetListCtrl()->SelectItem(0);
    Control<QPushButton>(*list, CViewBlockList::IDC_OPEN)->click();
    QCoreApplication::processEvents();
    auto* editor = dynamic_cast<CViewGraph*>(GetActiveView());
    ASSERT_NE(editor, nullptr);
    const TDisplay& display = *GetCurrentTerminal()->GetDisplay();
    // Integer division drops any remainder: a display 320 by 240 gives spacings of 32 and 30, and
    // a width of 325 would still give 32.
    const int gx = display.GetPixelWidth() / 10;
    const int gy = display.GetPixelHeight() / 8;
    const QImage before = editor->GetCanvas()->grab().toImage();
    const bool documentModified = GetProject()->IsModified();

    Run(kGridSettings, [](QWidget& dialog) {
        auto* snap = Control<QAbstractButton>(dialog, DiaGridSettings::kIdSnap);
        // A click toggles the button, so it is sent only when snapping is off.
        if (!snap->isChecked())
            snap->click();
        Control<QAbstractButton>(dialog, DiaGridSettings::kIdDivisionsMode)->click();
        Control<QLineEdit>(dialog, DiaGridSettings::kIdDivisionsX)->setText(QStringLiteral("10"));
        Control<QLineEdit>(dialog, DiaGridSettings::kIdDivisionsY)->setText(QStringLiteral("8"));
        Control<QPushButton>(dialog, IDOK)->click();
    });
    const GridSettings& grid = GetGridSettings();
    ASSERT_TRUE(grid.IsActive());
    EXPECT_EQ(int(grid.GetSpacingX()), gx);
    EXPECT_EQ(int(grid.GetSpacingY()), gy);
    EXPECT_EQ(GetProject()->IsModified(), documentModified) << "the grid is no project data";
    QCoreApplication::processEvents();

    // The dots follow: a grid point changed, the middle of a cell did not.
    const QImage after = editor->GetCanvas()->grab().toImage();
    // With spacings of 32 and 30 the dot is at terminal point (64, 60) and the cell's middle at
    // (80, 75).
    const QPoint dot = ExactWindowPoint(*editor, 2 * gx, 2 * gy);
    const QPoint cell = ExactWindowPoint(*editor, 2 * gx + gx / 2, 2 * gy + gy / 2);
    EXPECT_NE(after.pixel(dot), before.pixel(dot));
    EXPECT_EQ(after.pixel(cell), before.pixel(cell));

    // A banner placed by a click; its sheet opens on the new object and OK keeps it.
    QAction* tool = Frame().Action(kAlarmBannerTool);
    Frame().UpdateCommandUI(tool);
    ASSERT_TRUE(tool->isEnabled());
    tool->trigger();
    std::string caption;
    // Run() doesn't fit here, since the sheet is opened by the canvas click and not by the tool's
    // action. If no such sheet appears, caption stays empty and the comparison below fails.
    QTimer::singleShot(0, [&caption] {
        if (auto* sheet = qobject_cast<CPropertySheetGeneral*>(QApplication::activeModalWidget())) {
            caption = sheet->windowTitle().toStdString();
            Control<QLineEdit>(*sheet->GetPage(0), 222)->setText(QStringLiteral("12"));
            sheet->accept();
        }
    });
    QTest::mouseClick(editor->GetCanvas(), Qt::LeftButton, {}, ExactWindowPoint(*editor, gx + 3, gy + 3));
    QCoreApplication::processEvents();
    EXPECT_EQ(caption, "Alarmbanner *");
    DGraphicBlock& block = *editor->GetGraphicBlock();
    DGrAlarmBanner* banner = FindBanner(block);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetNumber("Positions"), 12);

    // A drag lands its near edge on the grid.
    const GrRect placed = banner->GetBoundingRect();
    const QPoint from = ExactWindowPoint(*editor, placed.Left() + 2, placed.Top() + 2);
    // The extra 5 and 3 keep the drag from being a whole number of cells. With a spacing of 32 and
    // a left edge at 32, an unsnapped move would end at 69, leaving a remainder of 5.
    const QPoint to = ExactWindowPoint(*editor, placed.Left() + 2 + gx + 5, placed.Top() + 2 + gy + 3);
    DragWithMoves(*editor->GetCanvas(), from, to);
    const GrRect moved = banner->GetBoundingRect();
    // Needed beside the remainder checks, which a banner already on the grid would pass without
    // having moved.
    EXPECT_NE(moved.Left(), placed.Left());
    EXPECT_EQ(moved.Left() % gx, 0);
    EXPECT_EQ(moved.Top() % gy, 0);

    if (QWidget* frame = editor->parentWidget()) {
        EXPECT_TRUE(frame->grab().save(QString::fromStdString((BuildFolder() / "grid-and-banner.png").string())));
    }
    // The earlier editor, block and banner pointers belong to the view from before the reopening,
    // so what follows compares only with the copied rectangle and the literal 12.
    auto* reopened = dynamic_cast<CViewGraph*>(SaveCloseAndReopen("banner.tva", kViewGraphicBlock, 0));
    ASSERT_NE(reopened, nullptr);
    DGrAlarmBanner* back = FindBanner(*reopened->GetGraphicBlock());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetNumber("Positions"), 12);
    EXPECT_EQ(back->GetBoundingRect().Left(), moved.Left());
    EXPECT_EQ(back->GetBoundingRect().Top(), moved.Top());
}

} // namespace
