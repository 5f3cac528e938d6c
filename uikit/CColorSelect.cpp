/*
 * Shows a grid of palette cells and sets a colour field from it by mouse or keyboard. The
 * constructor chooses the layout from the current terminal's display, and the resulting cell
 * table, column count and row count drive painting, hit testing and key moves. A mouse press
 * writes the field through SetValue and the release emits Picked, while arrow keys only move the
 * selection until Space writes it. Mouse moves renew the tip, and a timer catches a pointer that
 * has left the grid.
 */
#include "uikit/CColorSelect.h"

#include "core/DFColor.h"
#include "core/StringTable.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/CBubble.h"
#include "uikit/QtText.h"
#include "uikit/TerminalPalette.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <array>
#include <iterator>

namespace {

constexpr int E = CColorSelect::kEmpty;
constexpr unsigned kStringOther = 30195;
constexpr unsigned kStringPaletteIndex = 21327;
constexpr int kPointerCheckMs = 100;

constexpr std::array<int, 3> kThreeShades = {0, 7, 15};
// The 16 colours in 5 columns: light shades on top, then two empty rows, then the colours.
constexpr std::array<int, 30> kSixteenColours = {0, 11, 7, 14, 15, E, E,  E, E, E, E, E, E, E, E,
                                                 1, 9,  4, 5,  2,  12, 3, 13, 6, 8, 10, E, E, E, E};
// The 256 colours in 16 columns: the 16 base colours, then the colour cube by hue and the greys.
constexpr std::array<int, 256> kAllColours = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,
    20,  21,  22,  23,  24,  45,  46,  47,  48,  49,  70,  71,  72,  73,  74,  251,
    25,  26,  27,  28,  29,  50,  51,  52,  53,  54,  75,  76,  77,  78,  79,  18,
    30,  31,  32,  33,  34,  55,  56,  57,  58,  59,  80,  81,  82,  83,  84,  250,
    35,  36,  37,  38,  39,  60,  61,  62,  63,  64,  85,  86,  87,  88,  89,  249,
    40,  41,  42,  43,  44,  65,  66,  67,  68,  69,  90,  91,  92,  93,  10,  248,
    144, 145, 146, 147, 148, 119, 120, 121, 122, 123, 94,  95,  96,  97,  98,  247,
    149, 150, 151, 152, 153, 124, 125, 126, 127, 128, 99,  100, 101, 102, 103, 19,
    154, 155, 156, 157, 158, 129, 130, 131, 132, 133, 104, 105, 106, 107, 108, 246,
    159, 160, 161, 162, 163, 134, 135, 136, 137, 138, 109, 110, 111, 112, 113, 245,
    164, 165, 166, 167, 9,   139, 140, 141, 142, 143, 114, 115, 116, 117, 118, 244,
    168, 169, 170, 171, 172, 193, 194, 195, 196, 197, 218, 219, 220, 221, 222, 243,
    173, 174, 175, 176, 177, 198, 199, 200, 201, 202, 223, 224, 225, 226, 227, 242,
    178, 179, 180, 181, 182, 203, 204, 205, 206, 207, 228, 229, 230, 231, 232, 0,
    183, 184, 185, 186, 187, 208, 209, 210, 211, 212, 233, 234, 235, 236, 237, E,
    188, 189, 190, 191, 192, 213, 214, 215, 216, 217, 238, 239, 240, 241, 12,  E,
};

// Sixteen cells make two rows of 8. Counts without a case of their own take 16 columns, so 255
// cells make 16 rows.
int ColumnsFor(int cells)
{
    switch (cells) {
    case 2:
        return 2;
    case 3:
        return 3;
    case 16:
        return 8;
    default:
        return 16;
    }
}

} // namespace

CColorSelect::CColorSelect(DFColor* field, QWidget* parent) : QWidget(parent), m_field(field), m_balloon(new CBubble(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // The layout comes first: finding the field's cell needs the cell table, and the fixed size
    // needs the columns and rows.
    ChooseLayout();
    m_selected = m_initial = CellOfValue();
    setFixedSize(GetGridSize());
    m_pointerTimer.setInterval(kPointerCheckMs);
    connect(&m_pointerTimer, &QTimer::timeout, this, &CColorSelect::CheckPointer);
}

CColorSelect::~CColorSelect()
{
    delete m_balloon;
}

// The model flag is tested before the recommended palette, so it wins when both are set. Only the
// constructor calls this; SetColorField keeps the grid that was chosen for the first field.
void CColorSelect::ChooseLayout()
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    // The display's flags choose the grid: three shades, or the recommended palette.
    const bool recommended = display && display->HasGreyPalette();
    m_otherCaption = recommended;
    if (display && display->GetModelFlag()) {
        m_cells.assign(kThreeShades.begin(), kThreeShades.end());
        m_columns = 3;
    } else if (recommended) {
        m_cells.assign(kSixteenColours.begin(), kSixteenColours.end());
        m_columns = 5;
    } else {
        int count = m_field ? m_field->GetMaxColor() + 1 : 0;
        if (count == 256)
            count = 255;
        // The lower bound keeps one cell even without a field, so there is always at least one
        // row. The upper bound keeps the copy inside the table; for 256 colours only the table's
        // last entry, an empty one, is left out.
        count = std::clamp(count, 1, 255);
        m_cells.assign(kAllColours.begin(), kAllColours.begin() + count);
        m_columns = ColumnsFor(count);
    }
    // Rounds up so that a partly filled last row counts: 30 cells in 5 columns give (30 + 4) / 5 =
    // 6 rows.
    m_rows = (int(m_cells.size()) + m_columns - 1) / m_columns;
}

void CColorSelect::SetColorField(DFColor* field)
{
    m_field = field;
    // A value that is not in the grid leaves no selection (-1).
    m_selected = m_initial = CellOfValue();
    update();
}

QSize CColorSelect::GetGridSize() const
{
    return {kCellSize * m_columns, kCellSize * m_rows};
}

QRect CColorSelect::CellRect(int cell) const
{
    return {kCellSize * (cell % m_columns), kCellSize * (cell / m_columns), kCellSize, kCellSize};
}

// Returns -1 both outside the grid and on an empty cell, so callers need only one test for nothing
// to pick.
int CColorSelect::CellAt(QPoint point) const
{
    for (int cell = 0; cell < GetCellCount(); ++cell)
        if (m_cells[cell] != kEmpty && CellRect(cell).contains(point))
            return cell;
    return -1;
}

// The lowest cell wins when a colour is in the grid twice: in the 256-colour table the value 9
// stands in cells 9 and 164, and the result is 9.
int CColorSelect::CellOfValue() const
{
    if (!m_field)
        return -1;
    // Every cell counts: the recommended palette's grid has more cells than the display colours.
    for (int cell = 0; cell < GetCellCount(); ++cell)
        if (m_cells[cell] == int(m_field->GetValue()))
            return cell;
    return -1;
}

// Ignores -1 and empty cells, so the results of CellAt and m_selected can be passed in unchecked.
// Picking the colour the field already has moves the selection but does not set m_changed, and
// once set that flag stays set.
void CColorSelect::SetValue(int cell)
{
    if (!m_field || cell < 0 || m_cells[cell] == kEmpty)
        return;
    if (int(m_field->GetValue()) != m_cells[cell]) {
        m_field->SetValue(std::uint32_t(m_cells[cell]));
        m_changed = true;
    }
    m_selected = cell;
    update();
}

void CColorSelect::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    // The image takes one index for each place in the grid, which can be more than there are
    // cells: 255 cells in 16 x 16 places leave one over. Such places are filled with kEmpty. Each
    // index becomes one pixel, which drawImage stretches to a cell.
    std::vector<int> indices(std::size_t(m_columns * m_rows), kEmpty);
    std::copy(m_cells.begin(), m_cells.end(), indices.begin());
    painter.drawImage(QRect(QPoint(0, 0), GetGridSize()), PaletteImage(m_columns, m_rows, indices.data()));
    const int value = m_field ? int(m_field->GetValue()) : -1;
    for (int cell = 0; cell < GetCellCount(); ++cell) {
        const QRect r = CellRect(cell);
        // Empty cells must be skipped before the comparison with value: without a field value is
        // -1, the same number as kEmpty.
        if (m_cells[cell] == kEmpty) {
            painter.fillRect(r, palette().color(QPalette::Button));
            continue;
        }
        // Sunken for the field's colour, raised for the others: two lines each side.
        const bool sunken = m_cells[cell] == value;
        // Here right and bottom lie one past the cell, unlike QRect::right() and bottom(). The
        // first cell has right = 20, so its outer line is drawn at x = 19 and its inner one at 18.
        const int left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
        painter.setPen(sunken ? Qt::black : Qt::white);
        painter.drawLine(left, top, right - 2, top);
        painter.drawLine(left, top + 1, right - 3, top + 1);
        painter.drawLine(left, top, left, bottom - 2);
        painter.drawLine(left + 1, top, left + 1, bottom - 3);
        painter.setPen(sunken ? Qt::white : Qt::black);
        painter.drawLine(left, bottom - 1, right - 1, bottom - 1);
        painter.drawLine(left + 1, bottom - 2, right - 1, bottom - 2);
        painter.drawLine(right - 1, top, right - 1, bottom - 1);
        painter.drawLine(right - 2, top + 1, right - 2, bottom - 1);
    }
    // Drawn after all cells because the frame reaches into the neighbours. It runs three pixels
    // outside the cell on each side: a cell from 20 to 39 gets lines at 17 and 42, since drawRect
    // adds one pixel to the width and height.
    if (hasFocus() && m_selected >= 0) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(CellRect(m_selected).adjusted(-3, -3, 2, 2));
    }
    if (m_otherCaption) {
        painter.setPen(palette().color(QPalette::WindowText));
        // The baseline is at (20 - 6) * 3 = 42, within the two empty rows of the 16-colour layout,
        // which span y = 20 to 59. Drawn any earlier, the text would be covered by the fill of
        // those cells.
        painter.drawText(QPoint(0, (kCellSize - 6) * 3), ToQt(LoadResString(kStringOther)));
    }
}

// A press on an empty cell leaves the field alone but still arms Picked for the release. Picked
// thus tells that a click has ended, not that the colour is a new one.
void CColorSelect::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    SetValue(CellAt(event->position().toPoint()));
    m_clicked = true;
}

void CColorSelect::mouseReleaseEvent(QMouseEvent*)
{
    if (m_clicked) {
        m_clicked = false;
        Q_EMIT Picked();
    }
}

void CColorSelect::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        SetValue(m_selected);
        break;
    case Qt::Key_Right:
        Move(1);
        break;
    case Qt::Key_Left:
        Move(-1);
        break;
    case Qt::Key_Down:
        Move(m_columns);
        break;
    case Qt::Key_Up:
        Move(-m_columns);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Moves the selection around the cells, skipping empty ones; without a selection it counts from
// just before the first cell.
void CColorSelect::Move(int step)
{
    const int count = GetCellCount();
    int cell = m_selected;
    for (int tries = 0; tries < count; ++tries) {
        // The remainder of a negative number is negative in C++, so count is added before the
        // second remainder. In the 16-colour grid, Up from cell 1 gives -4 and so cell 26, which
        // is empty; the next try reaches cell 21.
        cell = ((cell + step) % count + count) % count;
        if (m_cells[cell] != kEmpty)
            break;
    }
    m_selected = cell;
    update();
}

void CColorSelect::focusInEvent(QFocusEvent*)
{
    // The dotted frame depends on the focus, so gaining or losing it needs a repaint.
    update();
}

void CColorSelect::focusOutEvent(QFocusEvent*)
{
    update();
}

void CColorSelect::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const bool inside = rect().contains(point);
    // An event that brings nothing new must not reach RenewTip, which would hide the tip and show
    // it again.
    if (inside == m_inside && point == m_lastPoint)
        return;
    m_inside = inside;
    m_lastPoint = point;
    if (inside && !m_pointerTimer.isActive())
        m_pointerTimer.start();
    else if (!inside)
        m_pointerTimer.stop();
    RenewTip(point, inside);
}

// The old tip is hidden first, so leaving the grid or moving onto an empty cell ends with no tip.
// The number shown is the palette index and not the cell number: cell 16 of the 256-colour table
// reads 20.
void CColorSelect::RenewTip(QPoint point, bool inside)
{
    m_balloon->Hide();
    const int cell = inside ? CellAt(point) : -1;
    if (cell < 0)
        return;
    m_balloon->SetOwner(m_notify ? m_notify : this);
    const QPoint at = mapToGlobal(point) + QPoint(0, kCellSize / 2);
    m_balloon->Show(at.x(), at.y(), ToQt(LoadResString(kStringPaletteIndex)) + u' ' + QString::number(m_cells[cell]));
}

// The pointer left without a move over the grid: the tip goes.
void CColorSelect::CheckPointer()
{
    const QPoint point = mapFromGlobal(QCursor::pos());
    if (!rect().contains(point)) {
        m_inside = false;
        m_pointerTimer.stop();
        RenewTip(point, false);
    }
}
