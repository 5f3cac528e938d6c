/*
 * Tests the colour controls against terminals with different displays: the grid for picking a
 * colour, the button with its swatch and balloon, the list of colour fields, and the button that
 * passes a colour to a scheme dialog. DisplayTerminal supplies the display's properties, and
 * ScopedCurrentTerminal makes it the current model before a control is built. Colours travel as
 * palette indexes in a DFColor, which the grid changes in place while the button works on its own
 * copy until a data exchange stores it.
 */
#include "core/DFColor.h"
#include "terminals/CurrentTerminal.h"
#include "tests/support/FakeTerminal.h"
#include "uikit/CBubble.h"
#include "model/DColorScheme.h"
#include "uikit/CColorField.h"
#include "uikit/CColorFieldListBox.h"
#include "uikit/CColorSelect.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/DataExchange.h"

#include <QCursor>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A model whose display has the colour count and three-shade flag a test gives; its 16-colour
// displays offer the recommended palette unless the test says otherwise.
class DisplayTerminal : public FakeTerminal
{
public:
    DisplayTerminal(int colours, bool threeShades, bool recommended = true)
        : m_colours(colours), m_threeShades(threeShades), m_recommended(recommended && colours == 16)
    {
    }
    HardwareSpec GetHardwareSpec() const override
    {
        HardwareSpec spec;
        // Filled by position, so a changed field order in DisplaySpec would shift these values
        // without necessarily failing to compile.
        spec.display = DisplaySpec{2, 40, 16, 1, 320, 240, m_colours, m_recommended, m_threeShades};
        return spec;
    }

private:
    int m_colours;
    bool m_threeShades;
    bool m_recommended;
};

constexpr int E = CColorSelect::kEmpty;

struct LayoutCase
{
    const char* name;
    int colours;
    bool threeShades;
    int cells, columns, rows;
    std::vector<std::pair<int, int>> cellIndices;  // cell, palette index
};

// The samples show the gaps as well as the colours. With 16 colours the grid is 5 by 6: cells 5 to
// 14, the second and third rows, are empty, and so is the end of the last row from 26 on. With 256
// colours, 16 by 16 positions hold 255 cells, so the last position has none.
TEST(ColorSelect, TheGridFollowsTheDisplay)
{
    const LayoutCase cases[] = {
        {"three shades", 16, true, 3, 3, 1, {{0, 0}, {1, 7}, {2, 15}}},
        {"16 colours", 16, false, 30, 5, 6, {{0, 0}, {4, 15}, {5, E}, {14, E}, {15, 1}, {25, 10}, {26, E}}},
        {"256 colours", 256, false, 255, 16, 16, {{16, 20}, {31, 251}, {223, 0}, {238, 237}, {239, E}, {254, 12}}},
        {"2 colours", 2, false, 2, 2, 1, {{0, 0}, {1, 1}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayTerminal terminal(c.colours, c.threeShades);
        // Declared after the terminal, so it lets go of it before the terminal is destroyed, and
        // before the grid, which takes its layout from the current terminal.
        ScopedCurrentTerminal current(&terminal);
        DFColor colour;
        CColorSelect grid(&colour);
        EXPECT_EQ(grid.GetCellCount(), c.cells);
        EXPECT_EQ(grid.GetColumns(), c.columns);
        EXPECT_EQ(grid.GetRows(), c.rows);
        EXPECT_EQ(grid.GetGridSize(), QSize(20 * c.columns, 20 * c.rows));
        for (auto [cell, index] : c.cellIndices)
            EXPECT_EQ(grid.CellIndex(cell), index) << cell;
    }
}

TEST(ColorSelect, ArrowsSkipEmptyCellsAndSpaceOrAClickPicks)
{
    DisplayTerminal terminal(16, false);
    ScopedCurrentTerminal current(&terminal);
    DFColor colour("Color", 0);
    CColorSelect grid(&colour);
    EXPECT_EQ(grid.GetSelectedCell(), 0);
    // Down keeps the column: cells 5 and 10 are empty, so the selection goes from 0 to 15.
    QTest::keyClick(&grid, Qt::Key_Down);  // over the two empty rows
    EXPECT_EQ(grid.GetSelectedCell(), 15);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.GetSelectedCell(), 0);
    // Left from cell 0 wraps to 29 and passes 29 to 26, which are empty, to stop at 25.
    QTest::keyClick(&grid, Qt::Key_Left);  // around the end, past the empty cells of the last row
    EXPECT_EQ(grid.GetSelectedCell(), 25);
    // Arrows move the selection only; the colour field is written on Space or a click. Cell 25
    // holds palette index 10, the value expected after Space.
    EXPECT_FALSE(grid.IsChanged());
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(colour.GetValue(), 10u);
    EXPECT_TRUE(grid.IsChanged());

    int picked = 0;
    QObject::connect(&grid, &CColorSelect::Picked, [&] { ++picked; });
    // x = 65 falls into column 3 of the 20-pixel cells and y = 5 into row 0, so this hits cell 3.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(3 * 20 + 5, 5));
    EXPECT_EQ(colour.GetValue(), 14u);
    EXPECT_EQ(picked, 1);

    DFColor none("Color", 200);  // a value without a cell selects nothing
    grid.SetColorField(&none);
    EXPECT_EQ(grid.GetSelectedCell(), -1);
    // With nothing selected there is no cell to start from, and Right goes to cell 0.
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.GetSelectedCell(), 0);
}

class ColorButtonTest : public testing::Test
{
protected:
    ColorButtonTest()
    {
        auto* layout = new QVBoxLayout(&m_window);
        // The layout makes the window the button's parent, so the window deletes it and the
        // fixture keeps a plain pointer.
        layout->addWidget(m_button);
        m_button->setFixedSize(80, 24);
        m_window.show();
        QCoreApplication::processEvents();
    }

    // There is no swatch before the first paint, hence the null check.
    bool SwatchShown() const { return m_button->GetSwatch() && m_button->GetSwatch()->isVisible(); }

    // This order makes the terminal current before the button is built and keeps it current until
    // the window and its button are gone.
    DisplayTerminal m_terminal{16, false};
    ScopedCurrentTerminal m_current{&m_terminal};
    QWidget m_window;
    CColorSelectButton* m_button = new CColorSelectButton(QStringLiteral("FG"));
};

TEST_F(ColorButtonTest, TheSwatchShowsOnlyARealColourOnAnEnabledButton)
{
    m_button->grab();  // the first paint makes the swatch
    ASSERT_NE(m_button->GetSwatch(), nullptr);
    EXPECT_TRUE(SwatchShown());
    // The swatch sits in a square as high as the button at its right end, inset by 5: x = 61, y =
    // 5, 14 by 14.
    EXPECT_EQ(m_button->GetSwatch()->geometry(), QRect(80 - 24 + 5, 5, 24 - 10, 24 - 10));
    EXPECT_GT(m_button->text().size(), 2);  // "FG" padded with blanks
    EXPECT_TRUE(m_button->text().startsWith(QStringLiteral("FG ")));

    m_button->SetColor(DFColor("Color", 0xFFFF));
    EXPECT_FALSE(SwatchShown());
    m_button->SetColor(DFColor("Color", 4));
    EXPECT_TRUE(SwatchShown());
    // Setting the colour it already has must not cost another refresh.
    const int refreshes = m_button->RefreshCount();
    m_button->SetColor(DFColor("Color", 4));
    EXPECT_EQ(m_button->RefreshCount(), refreshes);
    m_button->setEnabled(false);
    EXPECT_FALSE(SwatchShown());
    m_button->setEnabled(true);
    EXPECT_TRUE(SwatchShown());
}

TEST_F(ColorButtonTest, RestingOnTheButtonNamesThePaletteIndexAndLeavingHidesIt)
{
    m_button->SetColor(DFColor("Color", 9));
    // The real pointer is moved as well as the event sent, since the balloon depends on where the
    // pointer rests and not just on a move event.
    QCursor::setPos(m_button->mapToGlobal(QPoint(10, 10)));
    QTest::mouseMove(m_button, QPoint(10, 10));
    EXPECT_EQ(m_button->GetTipText(), QStringLiteral("Palette index: 9"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_button->Balloon().isVisible(); }, 3000));
    // The pointer goes elsewhere without crossing the button again.
    QCursor::setPos(m_window.mapToGlobal(QPoint(500, 500)));
    // qWaitFor keeps handling events, so the button can notice within three seconds that the
    // pointer has gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_button->Balloon().isVisible(); }, 3000));
    EXPECT_TRUE(m_button->GetTipText().isEmpty());
}

TEST_F(ColorButtonTest, TheDataExchangeLoadsAndStoresTheColourValue)
{
    DFColor field("FgColor", 6);
    // False carries the field's value to the button, true carries it from the button to the field.
    DataExchange load(false);
    DDX_ColorSelectButton(load, m_button, field);
    EXPECT_EQ(m_button->GetColor().GetValue(), 6u);
    // GetColor gives access to the button's own colour; the field keeps 6 until the saving
    // exchange below.
    m_button->GetColor().SetValue(11);
    DataExchange save(true);
    DDX_ColorSelectButton(save, m_button, field);
    EXPECT_EQ(field.GetValue(), 11u);
}

TEST(ColorFieldListBox, SwatchesShowTheSchemeColoursOnlyWithAScheme)
{
    DisplayTerminal terminal(16, false, false);  // the full-colour palette
    ScopedCurrentTerminal current(&terminal);
    DColorScheme scheme;
    ASSERT_EQ(scheme.SetColor(0, 12), 1);  // palette index 12: red
    CColorFieldListBox list;
    list.resize(200, 100);
    list.AddEntry(QStringLiteral("Block\tBackground"), 0);
    list.show();
    const QRect item = list.visualItemRect(list.item(0));
    // Half a row height in from the right edge and centred vertically, which is the middle of a
    // square swatch at the end of the row.
    const QPoint swatch(item.right() - item.height() / 2, item.center().y());
    // Takes a new picture at each call, so the second look shows the list as painted with the
    // scheme.
    const auto colourAt = [&] { return list.viewport()->grab().toImage().pixelColor(swatch); };
    EXPECT_NE(colourAt(), QColor(Qt::red));
    list.SetColorScheme(&scheme);
    EXPECT_EQ(colourAt(), QColor(Qt::red));
}

// A colour scheme dialog that counts how often its selection was coloured.
class SchemeDialog : public ColorSchemeTarget
{
public:
    void ApplyColorToSelection() override { ++applied; }
    int applied = 0;
};

TEST(ColorSchemeButton, OnlyAConfirmedColourGoesToTheSelection)
{
    // Static so that the picker can read it without a capture; changing it switches the same
    // picker from cancelling to confirming.
    static bool confirm = false;
    const auto picker = [](DFColor& colour, bool& changed, QWidget*) {
        if (!confirm)
            return false;
        colour.SetValue(12);
        changed = true;
        return true;
    };
    // The picker is shared by all buttons, so the previous one is kept and put back at the end of
    // the test.
    const CColorSelectButton::ColorPicker previous = CColorSelectButton::SetColorPicker(picker);
    SchemeDialog dialog;
    CColorSchemeSelectButton button;
    button.SetColor(DFColor("Color", 3));
    button.SetSchemeDialog(&dialog);

    // A cancelled picker must leave both the dialog and the button's colour as they were.
    EXPECT_FALSE(button.OnClicked());
    EXPECT_EQ(dialog.applied, 0);
    EXPECT_EQ(button.GetColor().GetValue(), 3u);

    confirm = true;
    EXPECT_TRUE(button.OnClicked());
    EXPECT_EQ(dialog.applied, 1);
    EXPECT_EQ(button.GetColor().GetValue(), 12u);
    CColorSelectButton::SetColorPicker(previous);
}

} // namespace
