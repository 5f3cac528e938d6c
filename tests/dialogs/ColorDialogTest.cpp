/*
 * Exercises the colour dialog and the button that opens it. The current terminal's display flags
 * determine the grid, its margins, the label and the palette index behind each cell, so a terminal
 * must be made current before a dialog is built. The last test runs the dialog modally from the
 * button and checks that the colour is taken over on OK and left alone on Cancel.
 */
#include "core/DFColor.h"
#include "dialogs/objects/CDiaColor.h"
#include "dialogs/objects/ObjectDialogs.h"
#include "terminals/CurrentTerminal.h"
#include "tests/support/FakeTerminal.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/CColorSelect.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/DialogBuilder.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A terminal whose display differs just in the number of colours and the two palette flags; the
// other display values are fixed, so differences between cases come from these three.
class FlagsTerminal : public FakeTerminal
{
public:
    FlagsTerminal(int colours, bool recommended, bool threeLevel)
        : m_colours(colours), m_recommended(recommended), m_threeLevel(threeLevel)
    {
    }
    HardwareSpec GetHardwareSpec() const override
    {
        HardwareSpec spec;
        spec.display = DisplaySpec{2, 40, 16, 1, 320, 240, m_colours, m_recommended, m_threeLevel};
        return spec;
    }

private:
    int m_colours;
    bool m_recommended;
    bool m_threeLevel;
};

constexpr int E = CColorSelect::kEmpty;

TEST(ColorDialogTest, TheGridItsMarginsAndLabelsFollowTheDisplay)
{
    struct Case
    {
        const char* name;
        int colours;
        bool recommended, threeLevel;
        CDiaColor::Margins margins;
        bool label;
        int cells, columns, rows;
        // Pairs of cell number and expected palette index. They differ where the grid is
        // rearranged: with three levels, cell 1 shows index 7. E marks a cell without a colour.
        std::vector<std::pair<int, int>> cellIndices;
    };
    const Case cases[] = {
        {"three levels", 16, true, true, {35, 35, 11, 5}, false, 3, 3, 1, {{0, 0}, {1, 7}, {2, 15}}},
        {"recommended", 16, true, false, {11, 11, 26, 5}, true, 30, 5, 6,
         {{1, 11}, {5, E}, {14, E}, {25, 10}, {26, E}}},
        {"16 colours", 16, false, false, {5, 5, 5, 5}, false, 16, 8, 2, {{0, 0}, {9, 9}, {15, 15}}},
        {"256 colours", 256, false, false, {5, 5, 5, 5}, false, 255, 16, 16, {{16, 20}, {239, E}, {254, 12}}},
        {"2 colours", 2, false, false, {5, 5, 5, 5}, false, 2, 2, 1, {{0, 0}, {1, 1}}},
    };
    RecordingHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlagsTerminal terminal(c.colours, c.recommended, c.threeLevel);
        ScopedCurrentTerminal current(&terminal);
        DFColor colour("Color", 10);
        CDiaColor dialog(colour);
        dialog.show();
        const CColorSelect& grid = dialog.GetGrid();
        EXPECT_EQ(CDiaColor::MarginsFor(terminal.GetDisplay()), c.margins);
        EXPECT_EQ(grid.GetCellCount(), c.cells);
        EXPECT_EQ(grid.GetColumns(), c.columns);
        EXPECT_EQ(grid.GetRows(), c.rows);
        for (auto [cell, index] : c.cellIndices)
            EXPECT_EQ(grid.CellIndex(cell), index) << cell;
        EXPECT_EQ(grid.pos(), QPoint(c.margins.left, c.margins.top));
        auto* label = Control<QLabel>(dialog, CDiaColor::kRecommendedLabel);
        EXPECT_EQ(label->isVisible(), c.label);
        if (c.label) {
            EXPECT_EQ(label->text().toStdString(), "Recomended:");
            // The label sits in the top margin, 18 pixels above the grid.
            EXPECT_EQ(label->y(), c.margins.top - 18);
        }
        auto* index = Control<QLabel>(dialog, CDiaColor::kIndexLine);
        EXPECT_EQ(index->text().toStdString(), "Palette index: 10");
        // The index line follows the grid at 20 pixels per row plus a gap of 7. For the plain 16
        // colours, with a margin of 5 and two rows, that is 5 + 40 + 7 = 52.
        EXPECT_EQ(index->y(), c.margins.top + 20 * c.rows + 7);
    }
}

TEST(ColorDialogTest, TheCurrentCellIsTheFirstThatShowsTheColour)
{
    struct Case
    {
        int colours;
        bool recommended;
        std::uint32_t value;
        int cell;
    };
    // On a two-colour display a colour beyond its two has no cell.
    const Case cases[] = {{16, true, 10, 25}, {256, false, 16, -1}, {256, false, 9, 9}, {16, false, 12, 12},
                          {2, false, 1, 1},   {2, false, 5, -1}};
    for (const Case& c : cases) {
        FlagsTerminal terminal(c.colours, c.recommended, false);
        ScopedCurrentTerminal current(&terminal);
        DFColor colour("Color", c.value);
        CDiaColor dialog(colour);
        EXPECT_EQ(dialog.GetGrid().GetSelectedCell(), c.cell) << c.colours << " " << c.value;
    }
}

TEST(ColorDialogTest, TheButtonTakesTheColourOnlyOnOk)
{
    FlagsTerminal terminal(16, false, false);
    ScopedCurrentTerminal current(&terminal);
    RecordingHost host;
    RegisterObjectDialogs();
    CColorSelectButton button;
    button.SetColor(DFColor("Color", 3));
    // Cancel comes first and must leave the colour at 3, so the OK round starts from the same
    // value and ends at 4.
    for (bool ok : {false, true}) {
        // OnClicked blocks until the modal dialog closes. The timer is therefore queued beforehand
        // and fires inside the dialog's own event loop.
        QTimer::singleShot(0, [ok] {
            auto* dialog = qobject_cast<CDiaColor*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // The right arrow moves from the cell of colour 3 to that of colour 4, and the space
            // key selects it.
            QTest::keyClick(&dialog->GetGrid(), Qt::Key_Right);
            QTest::keyClick(&dialog->GetGrid(), Qt::Key_Space);
            if (ok)
                dialog->accept();
            else
                dialog->reject();
        });
        button.OnClicked();
        EXPECT_EQ(button.GetColor().GetValue(), ok ? 4u : 3u);
    }
    // Choosing a colour changes the document only when the dialog holding the button is stored.
    EXPECT_EQ(host.modifiedCalls, 0);
    // The picker is static and would otherwise stay set for later tests.
    CColorSelectButton::SetColorPicker(nullptr);
}

} // namespace
