/*
 * Runs a colour choice on a private copy, which the grid edits through a raw pointer. The
 * constructor creates the widgets and OnPostInit places them around the grid's size. A pick or OK
 * leads to accept, Cancel to reject, and both first take over the grid's changed mark. Pick wraps
 * the whole exchange and writes the caller's colour only after OK.
 */
#include "dialogs/objects/CDiaColor.h"

#include "core/DFColor.h"
#include "core/StringTable.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/CColorSelect.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr unsigned kStringTitle = 34110;
constexpr unsigned kStringPaletteIndex = 21327;
constexpr unsigned kStringRecommended = 30194;
// Pixel distances: from the grid down to the index line, from the grid up to the label, and the
// extra height above the buttons.
constexpr int kIndexLineGap = 7;
constexpr int kLabelAbove = 18;
constexpr int kButtonRow = 20;
constexpr int kButtonHeight = 24;

const TDisplay* CurrentDisplay()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

} // namespace

// The values stand in the order left, right, top, bottom. The model flag is tested first and wins
// over a grey palette. The top margin of 26 makes room for the recommended label, which lands at
// 26 - 18 = 8.
CDiaColor::Margins CDiaColor::MarginsFor(const TDisplay* display)
{
    if (display && display->GetModelFlag())
        return {35, 35, 11, 5};
    if (display && display->HasGreyPalette())
        return {11, 11, 26, 5};
    return {5, 5, 5, 5};
}

bool CDiaColor::ShowsRecommended(const TDisplay* display)
{
    return display && display->HasGreyPalette() && !display->GetModelFlag();
}

CDiaColor::CDiaColor(const DFColor& color, QWidget* parent)
    : CDiaGeneral(parent), m_color(std::make_unique<DFColor>(color)), m_grid(nullptr),
      m_indexLine(new QLabel(this)), m_recommended(new QLabel(this)), m_margins(MarginsFor(CurrentDisplay())),
      m_recommendedShown(ShowsRecommended(CurrentDisplay()))
{
    m_color->SetValue(color.GetValue());
    setWindowTitle(ToQt(LoadResString(kStringTitle)));
    SetControlId(m_indexLine, kIndexLine);
    SetControlId(m_recommended, kRecommendedLabel);
    m_grid = new CColorSelect(m_color.get(), this);
    SetControlId(m_grid, kGrid);
    m_grid->SetNotifyWindow(this);
    // Releasing the button over a cell chooses the colour: the OK road.
    connect(m_grid, &CColorSelect::Picked, this, &CDiaColor::accept);
    auto* ok = DialogBuilder::MakeButton(*this, IDOK, "OK");
    auto* cancel = DialogBuilder::MakeButton(*this, IDCANCEL, "Cancel");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CDiaColor::accept);
    connect(cancel, &QPushButton::clicked, this, &CDiaColor::reject);
}

// Qt deletes child widgets in the base destructor, after the members are gone, so the grid would
// otherwise outlive the colour it points at. Deleting a child early also takes it off its parent's
// list.
CDiaColor::~CDiaColor()
{
    // The grid points at the copy: it goes first.
    delete m_grid;
}

void CDiaColor::OnPostInit()
{
    CDiaGeneral::OnPostInit();
    const QSize grid = m_grid->GetGridSize();
    const int width = m_margins.left + grid.width() + m_margins.right;
    const int height = m_margins.top + grid.height() + m_margins.bottom + kButtonRow;
    m_grid->move(m_margins.left, m_margins.top);
    m_grid->setFocusPolicy(Qt::StrongFocus);
    m_grid->show();
    m_grid->setFocus();
    m_indexLine->move(m_margins.left, m_margins.top + grid.height() + kIndexLineGap);
    ShowIndex();
    m_recommended->setVisible(m_recommendedShown);
    if (m_recommendedShown) {
        m_recommended->setText(ToQt(LoadResString(kStringRecommended)));
        m_recommended->adjustSize();
        m_recommended->move(m_margins.left, m_margins.top - kLabelAbove);
    }
    // The client area holds the grid and its margins; the buttons sit in a row below it.
    auto* ok = Control<QPushButton>(*this, IDOK);
    auto* cancel = Control<QPushButton>(*this, IDCANCEL);
    // Three margins are taken off, for both sides and the gap. With margins of 5 and a grid 200
    // wide, width is 210 and each button (210 - 15) / 2 = 97; OK starts at 5 and Cancel at 108.
    const int buttonWidth = std::max(40, (width - 3 * m_margins.left) / 2);
    ok->setGeometry(m_margins.left, height, buttonWidth, kButtonHeight);
    cancel->setGeometry(width - m_margins.right - buttonWidth, height, buttonWidth, kButtonHeight);
    setFixedSize(width, height + kButtonHeight + m_margins.bottom);
    // Slots run in the order they were connected, so accept comes before ShowIndex on a pick.
    // UniqueConnection prevents a second connection if this method runs again.
    connect(m_grid, &CColorSelect::Picked, this, &CDiaColor::ShowIndex, Qt::UniqueConnection);
}

void CDiaColor::ShowIndex()
{
    m_indexLine->setText(ToQt(LoadResString(kStringPaletteIndex) + " " + m_color->GetText()));
    m_indexLine->adjustSize();
}

// Only raises the modified mark and never clears it; Pick reads it after the dialog has ended.
void CDiaColor::TakeGridMark()
{
    if (m_grid->IsChanged())
        SetModified(true);
}

void CDiaColor::accept()
{
    TakeGridMark();
    CDiaGeneral::accept();
}

void CDiaColor::reject()
{
    TakeGridMark();
    CDiaGeneral::reject();
}

bool CDiaColor::Pick(DFColor& color, bool& changed, QWidget* parent)
{
    CDiaColor dialog(color, parent);
    changed = false;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Compared before the caller's colour is overwritten, since afterwards the two values would
    // match. The modified mark also counts, so changed can be true with an equal value.
    changed = dialog.GetColor().GetValue() != color.GetValue() || dialog.IsModified();
    color.SetValue(dialog.GetColor().GetValue());
    return true;
}
