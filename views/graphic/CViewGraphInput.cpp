/*
 * Turns mouse and key input on the view into calls on the block editor, and supplies the tip text,
 * pointer coordinates and cursor shape that go with it. Mouse moves store the pointer in
 * m_pointer, which the key handlers later use as their starting point. Arrow keys move that
 * pointer through a made-up mouse move, and Space stands for the left button, so keyboard and
 * mouse share the same handlers. Handlers check the block and make its project current before they
 * call the engine, and the mouse handlers also need a SessionPass for that.
 */
#include "views/graphic/CViewGraph.h"

#include "core/StringTable.h"
#include "model/DGrGroup.h"
#include "model/DGrObject.h"
#include "model/DGraphicBlock.h"
#include "project/DMain.h"
#include "terminalpicture/TerminalPainter.h"
#include "uikit/FrameBars.h"
#include "uikit/QtText.h"
#include "views/graphic/SessionPass.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

#include <algorithm>
#include <string>

namespace {

constexpr unsigned kStringIdleMessage = 57345;

// The member of a group under the point, going down through nested groups; null when none.
const DGrObject* MemberAt(const DGrObject& object, const GrPoint& point)
{
    const auto* group = dynamic_cast<const DGrGroup*>(&object);
    if (!group)
        return &object;
    std::ptrdiff_t position = 0;
    // The first member hit decides. If it is a nested group with no member under the point, the
    // result is null and later members are not tried.
    for (const DGrObject* member = group->GetFirstObject(position); member; member = group->GetNextObject(position))
        if (member->HitTest(point))
            return MemberAt(*member, point);
    return nullptr;
}

// Whether a key goes on with an entry a command ended: a character or a key that edits the text or
// moves its caret. Enter ends the entry itself; Escape and shortcuts leave it waiting.
bool TakesUpTextEntry(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    if (modifiers & Qt::ControlModifier)
        return false;
    switch (key) {
    // These keys can carry a control character as text, so they have to be refused before the test
    // for empty text below.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: return false;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Backspace: return true;
    default: return !text.isEmpty();
    }
}

} // namespace

bool CViewGraph::GetToolTipText(const QPoint& client, QRect&, std::string& text, std::uintptr_t& key)
{
    text.clear();
    DGraphicBlock* block = m_engine.GetBlock();
    if (!block)
        return false;
    ScopedCurrentProject current(GetBlockProject());
    GrPoint point;
    m_engine.ClientToTerminal({client.x(), client.y()}, point);
    // The keys, LEDs and strips of the terminal's front tell what they do.
    if (const TerminalPainter* painter = GetShownPainter()) {
        std::uintptr_t token = 0;
        if (painter->GetItemTipText(block, point.x, point.y, text, token) && !text.empty()) {
            // The key identifies the item the tip belongs to; a zero token is replaced by the
            // painter's address.
            key = token ? token : reinterpret_cast<std::uintptr_t>(painter);
            return true;
        }
        // The painter may have written to the text without yielding a tip, and the final test must
        // not see that.
        text.clear();
    }
    DContainer::Position position;
    for (DGrObject* object = block->FindObjectAt(point, position, false); object;
         object = block->FindNextObjectAt(point, position, false)) {
        const DGrObject* shown = MemberAt(*object, point);
        // Primitives are passed over and the search goes on with the next object at the point. The
        // first other object ends it, even if its description is empty, and then there is no tip.
        if (!shown || (shown->IsPrimitive() && !shown->IsGroup()) || shown->IsGroup())
            continue;
        text = shown->GetDescription();
        key = reinterpret_cast<std::uintptr_t>(shown);
        break;
    }
    return !text.empty();
}

std::string CViewGraph::GetPointerXText() const
{
    return std::to_string(PointerCoordinate(true));
}

std::string CViewGraph::GetPointerYText() const
{
    return std::to_string(PointerCoordinate(false));
}

std::int32_t CViewGraph::PointerCoordinate(bool horizontal) const
{
    const QPoint cursor = m_pointer;
    const std::int32_t pointer = horizontal ? m_session.WindowToTerminalX(cursor.x())
                                            : m_session.WindowToTerminalY(cursor.y());
    GrRect selection;
    // During a press with a selection, the result is the left or top edge the selection would have
    // after the drag, not the pointer.
    if (!m_pressed || !m_engine.GetSelectionRect(selection))
        return pointer;
    const std::int32_t press = horizontal ? m_session.WindowToTerminalX(m_pressPoint.x())
                                          : m_session.WindowToTerminalY(m_pressPoint.y());
    const auto extent = std::int32_t(horizontal ? m_session.GetScreenWidth() : m_session.GetScreenHeight());
    const std::int32_t low = horizontal ? selection.Left() : selection.Top();
    const std::int32_t high = horizontal ? selection.Right() : selection.Bottom();
    const std::int32_t delta = pointer - press;
    // With a selection from 20 to 59, a press at 30 and an extent of 240, a pointer at 45 gives
    // 35. At 230 the far edge would reach 259, so the result is 240 - 40 = 200, the last place
    // where the selection still fits. The clamp holds the near edge at 0.
    if (high + delta < extent)
        return std::clamp(low + delta, 0, extent - 1);
    return extent - (high - low + 1);
}

void CViewGraph::ShowPointerPosition(bool show)
{
    const std::string text = show ? GetPointerXText() + ", " + GetPointerYText() : LoadResString(kStringIdleMessage);
    Bars().ShowStatusMessage(ToQt(text));
}

Qt::CursorShape CViewGraph::PointerShapeAt(const QPoint& client) const
{
    GrPoint point;
    m_engine.ClientToTerminal({client.x(), client.y()}, point);
    const bool onScreen = point.x >= 0 && point.y >= 0 && point.x < std::int32_t(m_session.GetScreenWidth()) &&
                          point.y < std::int32_t(m_session.GetScreenHeight());
    // The tests run by priority: creating an object, then handles, then the selection, then other
    // objects. A create tool rules on the screen only, so handles beyond its edge can still be
    // found.
    if (onScreen && m_engine.GetTool() == GraphBlockEditor::kToolObject)
        return m_engine.GetCreateType() == kTypeGrStaticText ? Qt::IBeamCursor : Qt::CrossCursor;
    int kind = 0;
    // Handles are looked up in client coordinates, unlike the object tests below, which take the
    // terminal point.
    if (const DGrObject* object = m_engine.FindHandleAt({client.x(), client.y()}, kind)) {
        if (object->IsFixedSize())
            return Qt::CrossCursor;
        switch (kind) {
        case 1: case 2: case 8: case 9: return Qt::SizeBDiagCursor;
        case 3: case 4: return Qt::SizeVerCursor;
        case 5: case 6: return Qt::SizeHorCursor;
        case 7: case 10: return Qt::SizeFDiagCursor;
        default: return Qt::SizeAllCursor;
        }
    }
    if (m_engine.SelectedObjectAt(point))
        return Qt::SizeAllCursor;
    DContainer::Position position;
    DGraphicBlock* block = m_engine.GetBlock();
    if (m_engine.GetTool() == GraphBlockEditor::kToolPointer && block && block->FindObjectAt(point, position, false))
        return Qt::SizeAllCursor;
    return onScreen ? Qt::CrossCursor : Qt::ArrowCursor;
}

void CViewGraph::UpdatePointerShape(const QPoint& client)
{
    if (!m_engine.GetBlock())
        return;
    ScopedCurrentProject current(GetBlockProject());
    GetCanvas()->setCursor(PointerShapeAt(client));
}


void CViewGraph::OnLButtonDown(const QPoint& point)
{
    UpdateWindow();
    if (!CheckBlock())
        return;
    ScopedCurrentProject current(GetBlockProject());
    // The items of the terminal's front are edited by a double click; a press on them does nothing.
    if (IsOnPictureItem(point))
        return;
    // The grab brings moves and the release here even when the pointer leaves the canvas.
    GetCanvas()->grabMouse();
    m_pressPoint = point;
    m_pressed = true;
    if (SessionPass pass(m_session); pass) {
        m_engine.OnLButtonDown({point.x(), point.y()});
        // The engine may end the press within its own handler, so its state replaces the value
        // assumed above.
        m_pressed = m_engine.IsButtonDown();
    }
    // A polyline keeps the grab between clicks; OnLButtonUp likewise returns early while one is
    // being drawn.
    if (!m_pressed && !m_engine.IsDrawingPolyLine())
        GetCanvas()->releaseMouse();
}

void CViewGraph::OnLButtonUp(const QPoint& point)
{
    if (!CheckBlock() || m_engine.IsDrawingPolyLine())
        return;
    ScopedCurrentProject current(GetBlockProject());
    GetCanvas()->releaseMouse();
    m_pressed = false;
    if (SessionPass pass(m_session); pass)
        m_engine.OnLButtonUp({point.x(), point.y()});
}

void CViewGraph::OnMouseMove(const QPoint& point)
{
    // Stored before the block check, so the pointer stays current even when the move goes no
    // further.
    m_pointer = point;
    if (!CheckBlock())
        return;
    ScopedCurrentProject current(GetBlockProject());
    if (SessionPass pass(m_session); pass)
        m_engine.OnMouseMove({point.x(), point.y()});
    // Position and shape come after the engine call because both read the state it may just have
    // changed.
    ShowPointerPosition(true);
    UpdatePointerShape(point);
}

bool CViewGraph::IsOnPictureItem(const QPoint& client) const
{
    const TerminalPainter* painter = GetShownPainter();
    if (!painter)
        return false;
    GrPoint point;
    m_engine.ClientToTerminal({client.x(), client.y()}, point);
    return painter->HitKey(point.x, point.y) || painter->HitLed(point.x, point.y) ||
           painter->HitStrip(point.x, point.y);
}

void CViewGraph::OnLButtonDblClk(const QPoint& point)
{
    if (!CheckBlock())
        return;
    ScopedCurrentProject current(GetBlockProject());
    if (TerminalPainter* painter = GetShownPainter()) {
        GrPoint terminalPoint;
        m_engine.ClientToTerminal({point.x(), point.y()}, terminalPoint);
        // An item the painter edits ends the double click here. The pass is taken afterwards, so
        // it is not held during the edit.
        if (painter->EditItemAt(m_engine.GetBlock(), terminalPoint.x, terminalPoint.y))
            return;
    }
    if (SessionPass pass(m_session); pass)
        m_engine.OnLButtonDblClk({point.x(), point.y()});
}


void CViewGraph::MovePointerTo(const QPoint& client)
{
    m_pointer = client;
    // The system pointer follows where the platform lets it; the view's own pointer always does.
    QCursor::setPos(GetCanvas()->mapToGlobal(client));
    QMouseEvent move(QEvent::MouseMove, QPointF(client), QPointF(GetCanvas()->mapToGlobal(client)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event can live on the stack and its effects are
    // in place when the caller goes on.
    QApplication::sendEvent(GetCanvas(), &move);
}

bool CViewGraph::OnKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Shift || key == Qt::Key_Control || !CheckBlock())
        return false;
    ScopedCurrentProject current(GetBlockProject());
    SessionPass pass(m_session);
    // Without a pass the key counts as handled although nothing was done.
    if (!pass)
        return true;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool typing = m_engine.GetInteractionState() == GraphBlockEditor::kTyping;
    // Shift alone gives single steps; Ctrl or no modifier gives 10. The step is in terminal pixels
    // and is multiplied by the zoom: at zoom 2, Right moves 20 window pixels and Shift+Right 2.
    const int step = (ctrl || !(modifiers & Qt::ShiftModifier) ? 10 : 1);
    const QPoint pointer = m_pointer;
    const auto width = std::int32_t(m_session.GetScreenWidth());
    const auto height = std::int32_t(m_session.GetScreenHeight());
    const auto windowOf = [this](std::int32_t x, std::int32_t y) {
        return QPoint(m_session.TerminalToWindowX(x), m_session.TerminalToWindowY(y));
    };
    const auto row = [&] { return std::clamp(m_session.WindowToTerminalY(pointer.y()), 0, height - 1); };
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // While typing, Up and Down are taken without effect, so they do not move the pointer
        // away. Ctrl with an arrow still moves it.
        if (!ctrl && typing) {
            if (key == Qt::Key_Left)
                m_engine.CaretLeft();
            else if (key == Qt::Key_Right)
                m_engine.CaretRight();
            return true;
        }
        const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
        MovePointerTo(pointer + QPoint(dx * step * GetZoom(), dy * step * GetZoom()));
        return true;
    }
    case Qt::Key_Home:
        if (ctrl)
            MovePointerTo(windowOf(0, 0));
        else if (typing)
            m_engine.CaretHome();
        else
            MovePointerTo(windowOf(0, row()));
        return true;
    case Qt::Key_End:
        if (ctrl)
            MovePointerTo(windowOf(width - 1, height - 1));
        else if (typing)
            m_engine.CaretEnd();
        else
            MovePointerTo(windowOf(width - 1, row()));
        return true;
    case Qt::Key_Space:
        // A repeated Space does not press again while the button is down, except to go on with a
        // polyline. OnLButtonDown takes its own pass while this one is held, so passes must be
        // able to nest. During typing the space itself arrives through OnChar.
        if (!typing && (!m_engine.IsButtonDown() || (!ctrl && m_engine.IsDrawingPolyLine())))
            OnLButtonDown(pointer);
        return true;
    default:
        break;
    }
    // Ctrl with the editing keys below is left unhandled for the caller.
    if (ctrl)
        return false;
    switch (key) {
    case Qt::Key_Insert: m_engine.ToggleOverwrite(); return true;
    case Qt::Key_Delete: m_engine.DeleteForward(); return true;
    case Qt::Key_Backspace: m_engine.Backspace(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: m_engine.OnEnter(); return true;
    case Qt::Key_Escape: m_engine.OnEscape(); return true;
    default: return false;
    }
}

bool CViewGraph::OnKeyPress(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // Resuming comes before OnKeyDown, so the key that wakes the entry also acts on it.
    if (m_engine.IsTextEntrySuspended() && TakesUpTextEntry(key, modifiers, text) && CheckBlock()) {
        ScopedCurrentProject current(GetBlockProject());
        if (SessionPass pass(m_session); pass)
            m_engine.ResumeTextEntry();
    }
    const bool handled = OnKeyDown(key, modifiers);
    // Text goes on to OnChar whatever OnKeyDown returned: Space is reported as handled there, yet
    // must still be typed.
    if (!text.isEmpty() && !(modifiers & Qt::ControlModifier))
        OnChar(text);
    return handled;
}

void CViewGraph::OnKeyUp(int key)
{
    if (key != Qt::Key_Space || !CheckBlock())
        return;
    // This completes the press that Space began in OnKeyDown, at the place the pointer has reached
    // by now.
    if (m_engine.GetInteractionState() != GraphBlockEditor::kTyping && m_engine.IsButtonDown())
        OnLButtonUp(m_pointer);
}

void CViewGraph::OnChar(const QString& text)
{
    if (!CheckBlock())
        return;
    ScopedCurrentProject current(GetBlockProject());
    // The text is converted to the OEM character set first, and the engine receives it one byte at
    // a time.
    for (const char character : AnsiToOem(FromQt(text))) {
        const auto code = static_cast<unsigned char>(character);
        // Line feed, backspace, escape and delete are keys here, not characters.
        if (code == 10 || code == 8 || code == 27 || code == 127)
            continue;
        m_engine.TypeChar(char(code));
    }
}
