/*
 * Creates the radio buttons for a block's kind, text width and screen size and moves their state
 * to and from a dialog. Build must run first, since the other methods use the button pointers,
 * which are null until then. A button's position in its list is the choice number, so the order of
 * the screen buttons has to match the numbers BlockDialogQueries works with.
 */
#include "editors/BlockKindControls.h"

#include "core/StringTable.h"
#include "editors/BlockDialogQueries.h"
#include "terminals/TDisplay.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"

#include <QRadioButton>

#include <array>

namespace {

enum : unsigned {
    kStringKind = 27103,
    kStringWidth = 27125,
    kStringScreenSize = 27127,
    kStringReport = 27128,
};

} // namespace

void BlockKindControls::Build(DialogBuilder& builder, unsigned graphicCaption, unsigned textCaption,
                              unsigned eolCaption)
{
    typeGroup = builder.Group(LoadResString(kStringKind), 324);
    graphicRadio = builder.Radio(IDC_GRAPHIC, LoadResString(graphicCaption));
    textRadio = builder.Radio(IDC_TEXT, LoadResString(textCaption));
    builder.EndGroup();
    widthGroup = builder.Group(LoadResString(kStringWidth), 323);
    eolRadio = builder.Radio(IDC_EOL, LoadResString(eolCaption));
    columnsRadio = builder.Radio(IDC_COLUMNS, "20");
    builder.EndGroup();
    screenGroup = builder.Group(LoadResString(kStringScreenSize), 325);
    // These two captions stay only while there is no display; ShowDisplayGrids replaces them.
    gridRadio = builder.Radio(IDC_GRID, "8x40");
    largeGridRadio = builder.Radio(IDC_LARGE_GRID, "4x20");
    reportRadio = builder.Radio(IDC_REPORT, LoadResString(kStringReport));
    builder.EndGroup();
}

void BlockKindControls::ShowDisplayGrids()
{
    const TDisplay* display = CurrentDisplay();
    if (!display)
        return;
    gridRadio->setText(QStringLiteral("%1x%2").arg(display->GetTextRows()).arg(display->GetTextCols()));
    largeGridRadio->setText(QStringLiteral("%1x%2").arg(display->GetLargeTextRows()).arg(display->GetLargeTextCols()));
    // One differing side is enough to show the button: 4x40 beside 8x40 stays visible.
    largeGridRadio->setVisible(display->GetLargeTextRows() != display->GetTextRows() ||
                               display->GetLargeTextCols() != display->GetTextCols());
}

void BlockKindControls::Exchange(DataExchange& dx, int& widthChoice, int& screenChoice)
{
    dx.Radio({eolRadio, columnsRadio}, widthChoice);
    dx.Radio({gridRadio, largeGridRadio, reportRadio}, screenChoice);
}

void BlockKindControls::ShowExistingSizing(const DTextBlock& block, int widthChoice)
{
    // Just the button of the current width stays enabled, so the user can't switch it.
    eolRadio->setEnabled(widthChoice == 0);
    columnsRadio->setEnabled(widthChoice == 1);
    const int screen = ScreenSizeChoiceOf(block);
    // For -1, a size that matches no button, the checked state stays as it is; the value must not
    // reach the array index.
    if (screen >= 0)
        std::array{gridRadio, largeGridRadio, reportRadio}[std::size_t(screen)]->setChecked(true);
}
