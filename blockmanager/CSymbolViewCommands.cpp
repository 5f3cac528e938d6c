/*
 * Carries out the symbol editor's commands and keeps its palette controls in step with the editor.
 * Command ids arrive in OnCommand, which selects a tool or calls the method for the job, while
 * OnUpdateCommand sets the enabled and checked states for the same ids. The image commands commit
 * the selection, store an undo snapshot, build the new pixels from a copy of the old ones and
 * refresh the scroll sizes. OnPaletteControl handles the width box, the colour buttons and Update,
 * reading each value from the control itself.
 */
#include "blockmanager/CSymbolView.h"

#include "blockmanager/CDiaSymbEdResize.h"
#include "blockmanager/SymbolViewCommon.h"
#include "model/DSymbol.h"
#include "terminals/TDisplay.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/CommandIds.h"
#include "uikit/CommandRouting.h"
#include "uikit/FrameBars.h"
#include "uikit/GeneralSettings.h"
#include "uikit/PaletteVisibility.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>

#include <algorithm>
#include <array>

using namespace SymbolViewCommon;

namespace {

constexpr int ID_ZOOM_IN = 30061;
constexpr int ID_ZOOM_OUT = 30062;
constexpr int ID_TOOLBOX = 30068;
constexpr int ID_MIRROR = 30136;
constexpr int ID_FLIP = 30137;
constexpr int ID_ROTATE_RIGHT = 30138;
constexpr int ID_INVERT = 30139;
constexpr int ID_RESIZE = 30140;
constexpr int ID_SYMBOL_LINE_WIDTH = 20032;
constexpr int ID_SYMBOL_FOREGROUND = 20033;
constexpr int ID_SYMBOL_BACKGROUND = 20034;
constexpr int ID_SYMBOL_UPDATE = 20035;

// The tool each command selects.
constexpr std::array<std::pair<int, int>, 14> kToolCommands = {{
    {30183, kToolDropper}, {30129, kToolPointer}, {30131, kToolPen}, {30144, kToolBrush},
    {30130, kToolSelect}, {30132, kToolLine}, {30145, kToolPolyLine}, {30133, kToolRectangle},
    {30142, kToolFilledRectangle}, {30134, kToolEllipse}, {30143, kToolFilledEllipse}, {30135, kToolArc},
    {30141, kToolFill}, {30146, kToolText},
}};

int ToolOfCommand(int id)
{
    // The array size must match the number of entries: a spare one would be {0, 0} and turn
    // command 0 into kToolNone.
    for (const auto& [command, tool] : kToolCommands)
        if (command == id)
            return tool;
    // Not 0, because that is kToolNone; callers test for >= 0.
    return -1;
}

CColorSelectButton* SymbolColorButton(int commandId)
{
    // Can give null, so callers check the button before using it.
    return FrameControl<CColorSelectButton>(commandId);
}

} // namespace

// ---- Image commands

void CSymbolView::ImageCommand(int id)
{
    // The order counts: the selection has to be part of the image before the snapshot is taken,
    // and the snapshot has to come before any pixel changes.
    CommitSelection();
    PushUndo();
    MarkModified();
    const int width = m_image.Width(), height = m_image.Height();
    if (width <= 0 || height <= 0)
        return;
    // Reading from a copy is needed because writing in place would destroy pixels still to be
    // read. When mirroring a width of 4, column 0 takes column 3, and column 3 later needs the old
    // column 0.
    const SymbolImage source = m_image;
    switch (id) {
    case ID_MIRROR:
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                m_image.Set(x, y, source.Get(width - 1 - x, y));
        break;
    case ID_FLIP:
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                m_image.Set(x, y, source.Get(x, height - 1 - y));
        break;
    case ID_INVERT: {
        // Every bit of a pixel inverted; in a two-colour symbol the two colours swap.
        const bool twoColours = m_workingSymbol->GetColorCount() == 2;
        // The ~ works on an int, so the cast cuts the result back to one byte.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                m_image.Set(x, y, twoColours ? std::uint8_t(source.Get(x, y) ? 0 : 1) : std::uint8_t(~source.Get(x, y)));
        break;
    }
    case ID_ROTATE_RIGHT: {
        const std::vector<std::uint32_t> palette = source.Palette();
        // Width and height change places. In an image 8 wide and 5 high, the bottom left pixel (0,
        // 4) moves to (0, 0) and the top left one to (4, 0), a quarter turn clockwise.
        SymbolImage rotated(height, width, palette, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                rotated.Set(height - 1 - y, x, source.Get(x, y));
        // The turned image may not exceed the display. On 320 by 240, a full-size image becomes
        // 240 by 320 and is then squeezed to 240 by 240, so its proportions change.
        const int newWidth = std::clamp(height, 1, DisplayWidth());
        const int newHeight = std::clamp(width, 1, DisplayHeight());
        m_image = rotated;
        if (newWidth != height || newHeight != width) {
            SymbolImage scaled(newWidth, newHeight, palette, 0);
            // Takes the nearest earlier pixel without blending, which keeps the values valid
            // palette indices. In the example above, row 3 reads row 3 * 320 / 240 = 4.
            for (int y = 0; y < newHeight; ++y)
                for (int x = 0; x < newWidth; ++x)
                    scaled.Set(x, y, rotated.Get(x * height / newWidth, y * width / newHeight));
            m_image = scaled;
        }
        break;
    }
    default: break;
    }
    UpdateScrollSizes();
}

void CSymbolView::Resize()
{
    CommitSelection();
    PushUndo();
    MarkModified();
    // The floating palettes are out of the way while the dialog runs, and come back whether it is
    // accepted or cancelled.
    HideFloatingPalettes();
    CDiaSymbEdResize dialog(this);
    dialog.m_newWidth = std::uint32_t(m_image.Width());
    dialog.m_newHeight = std::uint32_t(m_image.Height());
    const bool ok = dialog.exec() == QDialog::Accepted;
    RestoreFloatingPalettes();
    if (ok && !m_image.IsEmpty()) {
        // Sizes from the dialog are limited to 1 up to the display size, which also rules out a
        // division by zero below.
        const int newWidth = std::clamp(int(dialog.m_newWidth), 1, DisplayWidth());
        const int newHeight = std::clamp(int(dialog.m_newHeight), 1, DisplayHeight());
        const SymbolImage source = m_image;
        SymbolImage scaled(newWidth, newHeight, source.Palette(), 0);
        // Going from 10 to 20 columns, column 7 reads 7 * 10 / 20 = 3; from 20 to 10 it reads 14.
        // The quotient stays below the source size, so no read leaves the image.
        for (int y = 0; y < newHeight; ++y)
            for (int x = 0; x < newWidth; ++x)
                scaled.Set(x, y, source.Get(x * source.Width() / newWidth, y * source.Height() / newHeight));
        m_image = scaled;
    }
    UpdateScrollSizes();
}

void CSymbolView::Zoom(int step)
{
    if (m_image.Width() <= 0 || m_image.Height() <= 0)
        return;
    // At either end of the range a further step changes nothing. The zoom affects only the view,
    // so there is no undo step.
    m_zoom = std::clamp(m_zoom + step, 1, kMaxZoom);
    UpdateScrollSizes();
}

// ---- Commands

void CSymbolView::SetTool(int tool)
{
    // The pointer is the one tool that leaves a selection as it is; picking another, even the
    // current one again, commits it.
    if (tool != kToolPointer)
        CommitSelection();
    // An unfinished polyline ends here, and its preview goes with it.
    m_polyLineActive = false;
    m_preview.Clear();
    m_tool = tool;
    if (tool == kToolPolyLine)
        m_firstMove = true;
}

bool CSymbolView::OnCommand(int id)
{
    // Tools are looked up first; the switch sees only the remaining ids. False means the command
    // is not handled here.
    if (const int tool = ToolOfCommand(id); tool >= 0) {
        SetTool(tool);
        return true;
    }
    switch (id) {
    case ID_EDIT_UNDO: Undo(); return true;
    case ID_EDIT_CUT: Cut(); return true;
    case ID_EDIT_COPY: Copy(); return true;
    case ID_EDIT_PASTE: Paste(); return true;
    case ID_MIRROR:
    case ID_FLIP:
    case ID_ROTATE_RIGHT:
    case ID_INVERT: ImageCommand(id); return true;
    case ID_RESIZE: Resize(); return true;
    case ID_ZOOM_IN: Zoom(1); return true;
    case ID_ZOOM_OUT: Zoom(-1); return true;
    case ID_TOOLBOX:
        if (GeneralSettings* settings = Bars().Settings()) {
            // The setting is flipped before the call, whose argument is the same for showing and
            // hiding.
            settings->m_showSymbolEditorPalette = settings->m_showSymbolEditorPalette ? 0 : 1;
            ShowSymbolPalette(true);
        }
        return true;
    default: return false;
    }
}

void CSymbolView::OnPaletteControl(int controlId)
{
    switch (controlId) {
    case ID_SYMBOL_LINE_WIDTH: ReadLineWidth(); break;
    case ID_SYMBOL_FOREGROUND: TakeForegroundColor(); break;
    case ID_SYMBOL_BACKGROUND: TakeBackgroundColor(); break;
    case ID_SYMBOL_UPDATE: SaveToLibrary(); break;
    default: break;
    }
}

bool CSymbolView::OnUpdateCommand(CCmdUI& ui)
{
    const int id = ui.GetId();
    if (const int tool = ToolOfCommand(id); tool >= 0) {
        // After Undo the tool is kToolNone, which no command maps to, so no tool button is
        // checked.
        ui.SetCheck(m_tool == tool);
        return true;
    }
    switch (id) {
    case ID_EDIT_UNDO: ui.Enable(!m_undoList.empty()); return true;
    case ID_EDIT_CUT:
    case ID_EDIT_COPY: ui.Enable(m_selectionExists); return true;
    case ID_EDIT_PASTE: {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        // The clipboard may offer no data at all, hence the null test before asking for an image.
        ui.Enable(data && data->hasImage());
        return true;
    }
    // Depends on the colour count of the working symbol, not of the display: only symbols with
    // fewer than three colours can be inverted.
    case ID_INVERT: ui.Enable(m_workingSymbol->GetColorCount() < 3); return true;
    case ID_MIRROR:
    case ID_FLIP:
    case ID_ROTATE_RIGHT:
    case ID_RESIZE:
    case ID_ZOOM_IN:
    case ID_ZOOM_OUT: ui.Enable(true); return true;
    case ID_TOOLBOX: {
        const GeneralSettings* settings = Bars().Settings();
        ui.SetCheck(settings && settings->m_showSymbolEditorPalette);
        return true;
    }
    default: return false;
    }
}

// ---- Palette

void CSymbolView::SyncToolbar()
{
    if (QComboBox* widths = SymbolWidthBox()) {
        // Looks the width up by its text. If the box has no such entry, its choice stays, and the
        // ReadLineWidth call below makes m_lineWidth follow it.
        const int index = widths->findText(QString::number(m_lineWidth));
        if (index >= 0)
            widths->setCurrentIndex(index);
    }
    ReadLineWidth();
    const std::pair<int, std::uint8_t> colours[] = {{ID_SYMBOL_FOREGROUND, m_foreground},
                                                    {ID_SYMBOL_BACKGROUND, m_background}};
    const TDisplay* display = DisplayOf(m_project);
    for (const auto& [command, colour] : colours)
        if (CColorSelectButton* button = SymbolColorButton(command)) {
            button->SetColor(DFColor("Color", colour));
            // With two colours or no display there is nothing to choose, so the buttons only show
            // the colours.
            button->setEnabled(display && display->GetColorCount() > 2);
        }
}

void CSymbolView::ReadLineWidth()
{
    QComboBox* widths = SymbolWidthBox();
    if (!widths || widths->currentIndex() < 0)
        return;
    // toInt gives 0 for text that is not a number; the old width then stays, so m_lineWidth does
    // not become 0.
    const int width = widths->currentText().toInt();
    if (width != 0)
        m_lineWidth = width;
}

void CSymbolView::TakeForegroundColor()
{
    if (CColorSelectButton* button = SymbolColorButton(ID_SYMBOL_FOREGROUND))
        if (const std::uint32_t colour = button->GetColor().GetValue(); colour != 65535)
            m_foreground = std::uint8_t(colour);
}

void CSymbolView::TakeBackgroundColor()
{
    // Follows the same rule as the foreground. On models without HasOption50, RightColor gives
    // White() whatever is chosen here.
    if (CColorSelectButton* button = SymbolColorButton(ID_SYMBOL_BACKGROUND))
        if (const std::uint32_t colour = button->GetColor().GetValue(); colour != 65535)
            m_background = std::uint8_t(colour);
}
