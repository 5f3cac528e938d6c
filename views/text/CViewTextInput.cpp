/*
 * Turns keys, mouse events, scroll bar actions, clipboard transfers and commands into calls on the
 * editing engine. Typed text passes through OnKeyDown first and, when no key takes it, through
 * OnChar and TypeCharacter to the engine. Copying runs the other way: the engine's bytes are
 * collected in m_objectBytes and PutOnClipboard joins them with plain text in one write. Window
 * points become cells through YToRow and XToColumn before the engine sees them. Handlers that
 * change the block first stop if CheckBlock fails, then keep the block's project current until
 * they return.
 */
#include "views/text/CViewText.h"

#include "model/DTextBlock.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/COemCharComboBox.h"
#include "uikit/CPaletteBar.h"
#include "uikit/CommandIds.h"
#include "uikit/CommandRouting.h"
#include "uikit/DataExchange.h"
#include "uikit/FrameBars.h"
#include "uikit/GeneralSettings.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/WaitCursor.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// The zoom and toolbox ids arrive through OnCommand, the character box through OnPaletteControl.
// The two colour ids arrive there too, and OnUpdateCommand decides whether their buttons are
// enabled.
enum : int {
    kIdZoomIn = 30061,
    kIdZoomOut = 30062,
    kIdToolbox = 30068,
    kIdOemCharBox = 20018,
    kIdForegroundColor = 20023,
    kIdBackgroundColor = 20024,
};

// The insert commands, the object type each inserts and the text adapter the model must give for
// it; analog numerics and digital texts are on every text model.
struct InsertCommand
{
    int id;
    std::uint32_t type;
    // Empty when no adapter is needed; CanInsert then asks only whether the caret's cell takes an
    // object.
    std::optional<AdapterKind> adapter;
};
// OnCommand and OnUpdateCommand both read this table, so a new insert command needs only a row
// here. For example, 30022 inserts type 63 and is enabled only on a terminal that has the TxAnaBar
// adapter.
const InsertCommand kInsertCommands[] = {
    {30021, 62, std::nullopt},
    {30067, 65, std::nullopt},
    {30022, 63, AdapterKind::TxAnaBar},
    {30023, 67, AdapterKind::TxJump},
    {30024, 68, AdapterKind::TxMultipleChoice},
    {30025, 64, AdapterKind::TxDateTime},
    {30026, 71, AdapterKind::TxText},
    {30111, 104, AdapterKind::TxLibText},
};

// The pointer leads into the constant table and stays valid. Null means the id is no insert
// command, and the callers go on to their own switch.
const InsertCommand* FindInsertCommand(int id)
{
    const auto found = std::ranges::find(kInsertCommands, id, &InsertCommand::id);
    return found != std::end(kInsertCommands) ? &*found : nullptr;
}

// The length limit CopySelectionText passes for each row it reads.
constexpr int kMaxRowText = 30000;

} // namespace

// Keys.

bool CViewText::OnKeyPress(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // Keys the editor does not take type their text, unless Ctrl is down.
    if (!OnKeyDown(key, modifiers) && !(modifiers & Qt::ControlModifier))
        OnChar(text);
    // The key counts as handled even when nothing came of it, for example a Ctrl combination the
    // editor does not know.
    return true;
}

// True means the key is used up and its text must not be typed as well. Ordinary letters come back
// false and go on to OnChar.
bool CViewText::OnKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (!CheckBlock())
        return false;
    // The engine asks for Shift while it moves the caret: the key's own state answers.
    m_keyModifiers = modifiers;
    // Clears the modifiers on every way out. Left set, they would make IsShiftDown answer later
    // mouse actions with the state of an old key.
    const struct Reset
    {
        CViewText& view;
        ~Reset() { view.m_keyModifiers.reset(); }
    } reset{*this};
    ScopedCurrentProject current(GetBlockProject());
    // With Ctrl down the plain keys below are never reached: Ctrl+Left returns false and leaves
    // the caret alone.
    if (modifiers & Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: m_engine.TypeChar(TextBlockEngine::kLineEnd); return true;
        case Qt::Key_Home: m_engine.CaretToBlockStart(); return true;
        case Qt::Key_End: m_engine.CaretToBlockEnd(); return true;
        case Qt::Key_F11: m_engine.RelayoutText(); return true;
        case Qt::Key_F12:
            if (DMain* main = GetMain())
                main->CompareCurrentWithOpenProjects();
            return true;
        // Ctrl+PageUp and Ctrl+PageDown are taken without doing anything.
        default: return key == Qt::Key_PageUp || key == Qt::Key_PageDown;
        }
    }
    switch (key) {
    case Qt::Key_Left: m_engine.CaretLeft(); return true;
    case Qt::Key_Right: m_engine.CaretRight(); return true;
    case Qt::Key_Up: m_engine.CaretUp(); return true;
    case Qt::Key_Down: m_engine.CaretDown(); return true;
    case Qt::Key_PageUp: m_engine.PageUp(); return true;
    case Qt::Key_PageDown: m_engine.PageDown(); return true;
    case Qt::Key_Home: m_engine.CaretHome(); return true;
    case Qt::Key_End: m_engine.CaretEnd(); return true;
    case Qt::Key_Insert: m_engine.ToggleOverwrite(); return true;
    case Qt::Key_Delete: m_engine.DeleteAtCaret(); return true;
    case Qt::Key_F4: m_engine.EditObjectAt(m_engine.GetCaretRow(), m_engine.GetCaretCol()); return true;
    case Qt::Key_Backspace: m_engine.Backspace(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_engine.TypeChar(TextBlockEngine::kLineEnd);
        // The caret goes to the start of the next row, except in a free-length block of a project
        // that is not Unicode; there it stays where TypeChar left it. Ctrl+Enter types the line
        // end without this step.
        if (!IsFreeLength() || DTextBlock::IsUnicodeProject()) {
            m_engine.CaretDown();
            m_engine.CaretHome();
        }
        return true;
    default: return false;
    }
}

void CViewText::OnChar(const QString& text)
{
    // Keys such as Shift alone carry no text.
    if (text.isEmpty() || !CheckBlock())
        return;
    ScopedCurrentProject current(GetBlockProject());
    const std::u16string letters = text.toStdU16String();
    // A 16-bit language current takes the letters as they are; otherwise the block holds the
    // terminal's own 8-bit characters, and a letter they lack is refused where it is typed.
    DProject* project = GetBlockProject();
    // The check covers the whole text before the first letter is typed, so a refusal leaves
    // nothing half entered.
    const bool wide = project && project->IsMultiLanguageActive();
    if (!wide && RefuseLettersOutside(nullptr, letters, CodePage::Oem))
        return;
    // The engine gets the 8-bit character in both cases, and the letter itself only with a 16-bit
    // language current. The filters in TypeCharacter look at the 8-bit form.
    for (char16_t letter : letters)
        TypeCharacter(Utf16ToOem(std::u16string(1, letter))[0], wide ? std::optional<char16_t>(letter) : std::nullopt);
}

// The character is already one of the terminal's own codes, so there is no typed letter to pass
// along.
void CViewText::TypeSpecialChar(char character)
{
    TypeCharacter(character, std::nullopt);
}

void CViewText::TypeCharacter(char character, std::optional<char16_t> letter)
{
    if (!CheckBlock())
        return;
    ScopedCurrentProject current(GetBlockProject());
    // A '#' is dropped silently where HashAllowed says no. Pasted text does not come this way, so
    // OnEditPaste hands the same answer to the engine.
    if (character == '#' && !HashAllowed())
        return;
    // Line ends are typed by OnKeyDown as kLineEnd; a raw LF (10) or CR (13) is dropped here.
    if (character == 10 || character == 13 || !DTextBlock::IsAllowedChar(character))
        return;
    m_engine.TypeChar(character, letter);
}

// The mouse.

void CViewText::OnLButtonDown(const QPoint& point)
{
    // A press outside the grid starts no selection and does not move the caret.
    if (!CheckBlock() || !GetGridRect().contains(point))
        return;
    ScopedCurrentProject current(GetBlockProject());
    m_canvas->setFocus();
    m_engine.MouseDown(YToRow(point.y()), XToColumn(point.x()));
}

void CViewText::OnLButtonUp(const QPoint& point)
{
    // Stopped before the block is checked, so the timer ends with the button even when there is no
    // block to edit. The point may lie outside the grid, since a drag can end there.
    m_autoScroll->stop();
    if (!CheckBlock())
        return;
    ScopedCurrentProject current(GetBlockProject());
    m_engine.MouseUp(YToRow(point.y()), XToColumn(point.x()));
}

void CViewText::OnMouseMove(const QPoint& point)
{
    // The tool tip and the cursor shape follow the mouse even without a block.
    TrackToolTip(point);
    GetCanvas()->setCursor(GetGridRect().contains(point) ? Qt::IBeamCursor : Qt::ArrowCursor);
    if (!CheckBlock())
        return;
    ScopedCurrentProject current(GetBlockProject());
    m_lastMouse = point;
    m_engine.MouseMove(YToRow(point.y()), XToColumn(point.x()));
    // Held outside the window, the selection goes on growing while the window scrolls.
    const bool outside = m_engine.IsDragging() && !m_canvas->viewport()->rect().adjusted(0, 0, 1, 1).contains(point);
    // An active timer is left running, because starting it again would restart its interval and
    // steady mouse movement could keep it from firing.
    if (outside && !m_autoScroll->isActive())
        m_autoScroll->start();
    else if (!outside)
        m_autoScroll->stop();
    ShowCaretPosition();
}

// Repeats the drag at the cursor's present position, since a mouse held still outside the window
// sends no move events.
void CViewText::AutoScroll()
{
    // The button itself is asked as well, so scrolling also ends when its release never reached
    // OnLButtonUp.
    if (!m_engine.IsDragging() || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        m_autoScroll->stop();
        return;
    }
    const QPoint point = m_canvas->viewport()->mapFromGlobal(QCursor::pos());
    // The same bounds as in OnMouseMove, so both agree on where scrolling stops. A viewport 100
    // pixels wide spans 0 to 99; widened by one, x = 100 still counts as inside.
    if (m_canvas->viewport()->rect().adjusted(0, 0, 1, 1).contains(point)) {
        m_autoScroll->stop();
        return;
    }
    ScopedCurrentProject current(GetBlockProject());
    m_engine.MouseMove(YToRow(point.y()), XToColumn(point.x()));
}

void CViewText::ShowCaretPosition()
{
    // The engine counts from 0, the status bar from 1: row 0, column 4 is shown as "1, 5".
    Bars().ShowStatusMessage(
        QStringLiteral("%1, %2").arg(m_engine.GetCaretRow() + 1).arg(m_engine.GetCaretCol() + 1));
}

void CViewText::OnLButtonDblClk(const QPoint& point)
{
    if (!CheckBlock())
        return;
    ScopedCurrentProject current(GetBlockProject());
    // The keys, LEDs and strips of the terminal's front are edited where they are shown.
    if (TerminalPainter* front = GetTerminalPainter()) {
        const QPoint picturePoint = ToPicturePoint(point);
        // When the front takes the double click, the whole view is repainted and no cell is opened
        // as well.
        if (front->EditItemAt(m_engine.GetBlock(), picturePoint.x(), picturePoint.y())) {
            InvalidateView();
            return;
        }
    }
    if (GetGridRect().contains(point))
        m_engine.EditAt(YToRow(point.y()), XToColumn(point.x()));
}

// Size and scrolling.

void CViewText::OnSize(int width, int height)
{
    // Held until the function returns; when it tests false, the call does nothing.
    const SizeHandling handling;
    if (!handling || !CheckBlock())
        return;
    // The cell sizes are divisors below and must not be zero.
    if (width <= 0 || height <= 0 || CellWidth() <= 0 || CellHeight() <= 0)
        return;
    // Margins are in picture pixels and grow with the zoom; only whole cells count. With a left
    // margin of 8, zoom 2, cells 16 wide and a window 656 wide, (656 - 16) / 16 gives 40 columns.
    int rows = (height - GetTopMargin() * m_zoom) / CellHeight();
    int columns = (width - GetLeftMargin() * m_zoom) / CellWidth();
    // Around the front the grid is one terminal screen.
    if (GetTerminalPainter()) {
        const QSize screen = ScreenTextSize();
        rows = std::min(rows, screen.height());
        columns = std::min(columns, screen.width());
    }
    // The engine must know the new size before the caret is placed, as it decides which cells are
    // in sight.
    m_engine.SetVisibleSize(rows, columns);
    PlaceCaretNow();
    InvalidateView();
}

void CViewText::OnScrollAction(bool horizontal, int action, int position)
{
    if (!CheckBlock())
        return;
    ScopedCurrentProject current(GetBlockProject());
    // The scrolling calls stay between BeginScrollMessage and EndScrollMessage, which name the
    // same bar.
    m_engine.BeginScrollMessage(horizontal);
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: horizontal ? m_engine.ScrollLeftStep() : m_engine.ScrollUpStep(); break;
    case QAbstractSlider::SliderSingleStepAdd:
        horizontal ? m_engine.ScrollRightStep() : m_engine.ScrollDownStep();
        break;
    case QAbstractSlider::SliderPageStepSub: horizontal ? m_engine.ScrollLeftPage() : m_engine.ScrollUpPage(); break;
    case QAbstractSlider::SliderPageStepAdd: horizontal ? m_engine.ScrollRightPage() : m_engine.ScrollDownPage(); break;
    // Only a dragged slider uses position; the other actions are steps the engine works out
    // itself.
    case QAbstractSlider::SliderMove: horizontal ? m_engine.HScrollTo(position) : m_engine.VScrollTo(position); break;
    case QAbstractSlider::SliderToMinimum: horizontal ? m_engine.ScrollLeftEnd() : m_engine.ScrollUpEnd(); break;
    case QAbstractSlider::SliderToMaximum: horizontal ? m_engine.ScrollRightEnd() : m_engine.ScrollDownEnd(); break;
    default: break;
    }
    m_engine.EndScrollMessage(horizontal);
    PlaceCaretNow();
}

bool CViewText::IsShiftDown() const
{
    // While OnKeyDown runs, the modifiers of that key event count, even if Shift has been released
    // since. Otherwise, as during a mouse drag, the keyboard's present state is read.
    if (m_keyModifiers)
        return (*m_keyModifiers & Qt::ShiftModifier) != 0;
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

// The clipboard: the program's private format and plain text in one write.

bool CViewText::PutClipboardObjects(const std::string& bytes)
{
    // Only stored here. PutOnClipboard writes the bytes later, together with the plain text,
    // because a second write would replace the first.
    m_objectBytes = bytes;
    return true;
}

bool CViewText::GetClipboardObjects(std::string& bytes)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !ClipboardHasObject(5))
        return false;
    const QByteArray raw = data->data(ProjectClipboardMimeType());
    // The length is passed along because the bytes may contain zeros.
    bytes.assign(raw.constData(), std::size_t(raw.size()));
    return !bytes.empty();
}

// Works on a copy of the selection, so the block itself is untouched. Reading stops at the first
// row GetRowText refuses. Rows "AB" and "C" give "AB", CR LF, "C", CR LF; without a selection copy
// the text is empty.
QString CViewText::CopySelectionText()
{
    std::unique_ptr<DTextBlock> copy = m_engine.CopySelectionToBlock();
    if (!copy)
        return {};
    QString text;
    std::string row;
    for (std::uint32_t r = 0; copy->GetRowText(r, 0, kMaxRowText, row); ++r)
        text += QString::fromStdU16String(OemToUtf16(row)) + QStringLiteral("\r\n");
    return text;
}

bool CViewText::PutOnClipboard()
{
    // Emptied first, so that bytes left from an earlier copy cannot pass for this one when the
    // engine delivers none.
    m_objectBytes.clear();
    if (!m_engine.Copy() || m_objectBytes.empty())
        return false;
    auto data = std::make_unique<QMimeData>();
    data->setData(ProjectClipboardMimeType(), QByteArray(m_objectBytes.data(), qsizetype(m_objectBytes.size())));
    data->setText(CopySelectionText());
    m_objectBytes.clear();
    return PlaceOnClipboard(std::move(data));
}

bool CViewText::OnEditCopy()
{
    if (!CheckBlock() || !m_engine.HasSelection())
        return false;
    ScopedCurrentProject current(GetBlockProject());
    return PutOnClipboard();
}

bool CViewText::OnEditCut()
{
    if (!CheckBlock() || !m_engine.HasSelection())
        return false;
    ScopedCurrentProject current(GetBlockProject());
    // Only what the clipboard took is deleted.
    if (!PutOnClipboard())
        return false;
    m_engine.DeleteAtCaret();
    InvalidateView();
    return true;
}

bool CViewText::OnEditPaste()
{
    if (!CheckBlock())
        return false;
    ScopedCurrentProject current(GetBlockProject());
    WaitCursor wait;
    bool pasted = false;
    // The private format wins when both are present, as it carries objects that plain text cannot.
    if (ClipboardHasObject(5)) {
        pasted = m_engine.Paste();
    } else if (const QMimeData* data = QGuiApplication::clipboard()->mimeData(); data && data->hasText()) {
        QString text = data->text();
        // As typed: a 16-bit language current takes the letters, an 8-bit one refuses those its
        // characters lack.
        DProject* project = GetBlockProject();
        const bool wide = project && project->IsMultiLanguageActive();
        if (!wide && RefuseLettersOutside(nullptr, text.toStdU16String(), CodePage::Oem))
            return false;
        // Lines ended by a bare LF count as CR LF lines.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(u'\n'), QStringLiteral("\r\n"));
        // Every line now ends in CR LF. Folding CR LF to LF first matters: "a\r\nb\nc" becomes
        // "a\nb\nc" and then "a\r\nb\r\nc", while a direct replacement would turn the first pair
        // into CR CR LF.
        pasted = m_engine.PasteText(text.toStdU16String(), HashAllowed());
    }
    // Done even when the engine pasted nothing; only refused letters leave earlier.
    m_engine.UpdateHScrollBar();
    m_engine.UpdateVScrollBar();
    InvalidateView();
    return pasted;
}

void CViewText::OnEditClear()
{
    if (!CheckBlock())
        return;
    ScopedCurrentProject current(GetBlockProject());
    m_engine.DeleteAtCaret();
}

void CViewText::OnZoomIn()
{
    SetZoom(m_zoom + 1);
}

void CViewText::OnZoomOut()
{
    SetZoom(m_zoom - 1);
}

void CViewText::OnToolbox()
{
    GeneralSettings* settings = Bars().Settings();
    CPaletteBar* palette = settings ? Bars().GetPalette(kBarText) : nullptr;
    if (!palette)
        return;
    // Taken from what the palette shows now, not from the stored setting, so the two cannot drift
    // apart.
    settings->m_showTextBlockPalette = palette->isHidden() ? 1 : 0;
    // A palette cannot appear while all of them are hidden. The limit of ten tries keeps this from
    // looping forever if they stay hidden.
    if (settings->m_showTextBlockPalette)
        for (int i = 0; i < 10 && ArePalettesHidden(); ++i)
            RestoreFloatingPalettes();
    ShowTextPalette(true);
    UpdateFontBox();
}

// Commands.

bool CViewText::OnCommand(int id)
{
    // The base class sees each command first and its answer is ignored, so false from here means
    // only that this class does not know the id.
    CViewBlockEditor::OnCommand(id);
    if (!CheckBlock())
        return false;
    ScopedCurrentProject current(GetBlockProject());
    // Every command sees what was typed in the library.
    m_engine.EndTyping();
    // An insert command counts as handled even when the object may not be inserted.
    if (const InsertCommand* command = FindInsertCommand(id)) {
        if (CanInsert(command->adapter))
            m_engine.InsertDynamicObject(command->type);
        return true;
    }
    switch (id) {
    case ID_EDIT_COPY: OnEditCopy(); return true;
    case ID_EDIT_CUT: OnEditCut(); return true;
    case ID_EDIT_PASTE: OnEditPaste(); return true;
    case ID_EDIT_CLEAR: OnEditClear(); return true;
    case kIdZoomIn: OnZoomIn(); return true;
    case kIdZoomOut: OnZoomOut(); return true;
    case kIdToolbox: OnToolbox(); return true;
    default: return false;
    }
}

void CViewText::OnPaletteControl(int controlId)
{
    if (!CheckBlock())
        return;
    ScopedCurrentProject current(GetBlockProject());
    switch (controlId) {
    case kIdForegroundColor: ApplyForegroundColor(); break;
    case kIdBackgroundColor: ApplyBackgroundColor(); break;
    case kIdOemCharBox: {
        auto* box = FrameControl<COemCharComboBox>(kIdOemCharBox);
        // A negative code means nothing is chosen in the box.
        if (box && box->SelectedCode() >= 0)
            TypeSpecialChar(char(box->SelectedCode()));
        break;
    }
    default: break;
    }
}

bool CViewText::OnUpdateCommand(CCmdUI& ui)
{
    if (!CheckBlock())
        return false;
    ScopedCurrentProject current(GetBlockProject());
    const int id = ui.GetId();
    if (const InsertCommand* command = FindInsertCommand(id)) {
        // The same test OnCommand makes, so an enabled button is one whose command will go ahead.
        ui.Enable(CanInsert(command->adapter));
        return true;
    }
    TxCell start, end;
    m_engine.GetSelection(start, end);
    // A selection whose start equals its end does not enable Copy and Cut, though it still enables
    // Clear below.
    const bool selection = m_engine.HasSelection() && start != end;
    switch (id) {
    case ID_EDIT_COPY:
    case ID_EDIT_CUT: ui.Enable(selection); return true;
    case ID_EDIT_PASTE: {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // Pasting needs both a place, either a selection or a caret cell that takes input, and a
        // clipboard holding one of the two formats.
        ui.Enable((m_engine.HasSelection() || m_engine.CanInsertAtCaret()) &&
                  (ClipboardHasObject(5) || (data && data->hasText())));
        return true;
    }
    case ID_EDIT_CLEAR: ui.Enable(m_engine.HasSelection()); return true;
    case kIdZoomIn: ui.Enable(m_zoom < kMaxZoom); return true;
    case kIdZoomOut: ui.Enable(m_zoom >= 2); return true;
    case kIdToolbox: {
        const CPaletteBar* palette = Bars().GetPalette(kBarText);
        ui.SetCheck(palette && !palette->isHidden());
        return true;
    }
    case ID_INDICATOR_OVR: ui.Enable(m_engine.IsOverwrite()); return true;
    case kIdForegroundColor:
    case kIdBackgroundColor: {
        const TDisplay* display = GetDisplay();
        // A display with two colours leaves the buttons disabled; they need at least three.
        ui.Enable(display && display->GetColorCount() > 2);
        return true;
    }
    default: return false;
    }
}

bool CViewText::CanInsert(std::optional<AdapterKind> adapter)
{
    const DProject* project = GetBlockProject();
    const Terminal* terminal = project ? project->GetTerminal() : nullptr;
    // A missing project or terminal counts as a missing adapter, but only for objects that need
    // one.
    if (adapter && !(terminal && terminal->GetAdapter(*adapter)))
        return false;
    return m_engine.CanInsertAtCaret();
}
