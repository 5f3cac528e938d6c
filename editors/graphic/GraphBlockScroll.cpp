// The graphic editor's scroll position: scroll-bar codes, automatic scrolling while dragging and
// the window's scroll bars. Positions and sizes are terminal pixels.
#include "editors/graphic/GraphBlockEditor.h"

#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>

namespace {

// A step as long as the whole way to an end stops exactly on it, because ScrollBack and
// ScrollForward cut it to what is left. The end functions can therefore pass this constant without
// working out the room.
constexpr std::uint32_t kWholeRange = 65535;

// The display and the drawing context's geometry of one axis.
struct Axis
{
    std::int32_t display = 1;  // W or H
    std::int32_t margin = 0;   // the left or top margin in terminal pixels
    std::int32_t extent = 1;   // the display with both margins in terminal pixels
};

// Without a current terminal or display the axis counts as 1 pixel long. Without a drawing session
// there is no margin, so the extent is just the display.
Axis GetAxis(const DrawingSession* session, bool horizontal)
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    Axis axis;
    axis.display = display ? std::max(horizontal ? display->GetPixelWidth() : display->GetPixelHeight(), 1) : 1;
    if (!session) {
        axis.extent = axis.display;
        return axis;
    }
    // A zoom of at least 1 keeps the divisions below from dividing by zero.
    const auto zoom = std::uint32_t(std::max(horizontal ? session->GetZoomX() : session->GetZoomY(), 1));
    const auto origin = std::uint32_t(horizontal ? session->GetOriginX() : session->GetOriginY());
    const auto farMargin = std::uint32_t(horizontal ? session->GetMarginRight() : session->GetMarginBottom());
    axis.margin = std::int32_t(origin / zoom);
    // Both margins are added before the division, so their remainders are not lost separately.
    // With zoom 4 and margins of 6 and 6 this adds 12 / 4 = 3 pixels, where dividing each one
    // would add only 2.
    axis.extent = axis.display + std::int32_t((origin + farMargin) / zoom);
    return axis;
}

} // namespace

// Room is what can still be scrolled, not the length of the range: extent 700, visible width 500
// and scroll position 150 leave 50. A window wider than the extent gives 0, never a negative
// value, and ScrollForward relies on that when it casts the room to unsigned.
std::int32_t GraphBlockEditor::GetScrollRoomRight() const
{
    const std::int32_t end = GetAxis(m_drawingContext, true).extent - m_visibleWidth;
    return std::max(end - m_scrollX, 0);
}

std::int32_t GraphBlockEditor::GetScrollRoomDown() const
{
    const std::int32_t end = GetAxis(m_drawingContext, false).extent - m_visibleHeight;
    return std::max(end - m_scrollY, 0);
}

void GraphBlockEditor::ScrollBack(bool horizontal, std::uint32_t n)
{
    const std::int32_t position = horizontal ? m_scrollX : m_scrollY;
    // A window under 10 pixels gives a line step of 0, which is raised here so that a scroll code
    // still moves.
    n = std::max(n, 1u);
    std::int32_t target;
    if (n < std::uint32_t(position))
        target = position - std::int32_t(n);
    else if (position == 0)
        return;
    else
        target = 0;
    horizontal ? ScrollTo(target, m_scrollY) : ScrollTo(m_scrollX, target);
}

// Steps that reach or pass the end stop on it: position 150 with room 50 and n = 80 goes to 200.
// Without any room nothing happens, not even the minimum step of 1.
void GraphBlockEditor::ScrollForward(bool horizontal, std::uint32_t n)
{
    const std::int32_t position = horizontal ? m_scrollX : m_scrollY;
    const std::int32_t room = horizontal ? GetScrollRoomRight() : GetScrollRoomDown();
    n = std::max(n, 1u);
    std::int32_t target;
    if (n < std::uint32_t(room))
        target = position + std::int32_t(n);
    else if (room == 0)
        return;
    else
        target = position + room;
    horizontal ? ScrollTo(target, m_scrollY) : ScrollTo(m_scrollX, target);
}

void GraphBlockEditor::LineLeft() { ScrollBack(true, std::uint32_t(m_visibleWidth / 10)); }
void GraphBlockEditor::LineRight() { ScrollForward(true, std::uint32_t(m_visibleWidth / 10)); }
void GraphBlockEditor::PageLeft() { ScrollBack(true, std::uint32_t(m_visibleWidth)); }
void GraphBlockEditor::PageRight() { ScrollForward(true, std::uint32_t(m_visibleWidth)); }
void GraphBlockEditor::ScrollToLeftEnd() { ScrollBack(true, kWholeRange); }
void GraphBlockEditor::ScrollToRightEnd() { ScrollForward(true, kWholeRange); }
void GraphBlockEditor::LineUp() { ScrollBack(false, std::uint32_t(m_visibleHeight / 10)); }
void GraphBlockEditor::LineDown() { ScrollForward(false, std::uint32_t(m_visibleHeight / 10)); }
void GraphBlockEditor::PageUp() { ScrollBack(false, std::uint32_t(m_visibleHeight)); }
void GraphBlockEditor::PageDown() { ScrollForward(false, std::uint32_t(m_visibleHeight)); }
void GraphBlockEditor::ScrollToTopEnd() { ScrollBack(false, kWholeRange); }
void GraphBlockEditor::ScrollToBottomEnd() { ScrollForward(false, kWholeRange); }
void GraphBlockEditor::ScrollLeft(std::uint32_t n) { ScrollBack(true, n); }
void GraphBlockEditor::ScrollRight(std::uint32_t n) { ScrollForward(true, n); }
void GraphBlockEditor::ScrollUp(std::uint32_t n) { ScrollBack(false, n); }
void GraphBlockEditor::ScrollDown(std::uint32_t n) { ScrollForward(false, n); }

// Turns the thumb's absolute position into a relative step, so that the usual limits apply: a
// thumb at 400 with scroll position 150 and room 50 ends at 200. An unchanged position must not be
// passed on, as a step of 0 would be raised to 1.
void GraphBlockEditor::ThumbHorizontal(std::int32_t position)
{
    if (position < m_scrollX)
        ScrollBack(true, std::uint32_t(m_scrollX - position));
    else if (position > m_scrollX)
        ScrollForward(true, std::uint32_t(position - m_scrollX));
}

void GraphBlockEditor::ThumbVertical(std::int32_t position)
{
    if (position < m_scrollY)
        ScrollBack(false, std::uint32_t(m_scrollY - position));
    else if (position > m_scrollY)
        ScrollForward(false, std::uint32_t(position - m_scrollY));
}

// ScrollBack, ScrollForward and MakePointVisible all end here. The target is taken as it is, so
// callers must limit it themselves.
void GraphBlockEditor::ScrollTo(std::int32_t x, std::int32_t y)
{
    if (x == m_scrollX && y == m_scrollY)
        return;
    // Tested once, so that the caret is created again exactly when it was destroyed. It must be
    // gone while the pixels move and come back only when the new position is in place.
    const bool typing = m_state == kTyping && m_host;
    if (typing)
        m_host->DestroyTextCaret();
    // Must come before the session and the members take the new position, since the window is
    // first brought up to date at the old one. The content moves against the scroll: going from
    // 100 to 130 gives dx = -30.
    ScrollWindowBy(m_scrollX - x, m_scrollY - y);
    if (m_drawingContext)
        m_drawingContext->SetScroll(x, y);
    // The member is set first because the scroll bar update reads it. An axis that did not move
    // keeps its bar untouched.
    if (x != m_scrollX) {
        m_scrollX = x;
        UpdateHScrollBar();
    }
    if (y != m_scrollY) {
        m_scrollY = y;
        UpdateVScrollBar();
    }
    if (typing)
        m_host->CreateTextCaret();
}

void GraphBlockEditor::ScrollWindowBy(std::int32_t dx, std::int32_t dy)
{
    // The moved pixels must be current before they move.
    UpdateWindow();
    if (!m_host)
        return;
    // The host moves screen pixels, so terminal pixels are multiplied by the zoom: dx = -30 at
    // zoom 2 moves the window content by -60.
    const std::int32_t zx = m_drawingContext ? m_drawingContext->GetZoomX() : 1;
    const std::int32_t zy = m_drawingContext ? m_drawingContext->GetZoomY() : 1;
    m_host->ScrollWindow(dx * zx, dy * zy);
}

void GraphBlockEditor::UpdateScrollBar(bool horizontal)
{
    const std::int32_t position = horizontal ? m_scrollX : m_scrollY;
    const std::int32_t room = horizontal ? GetScrollRoomRight() : GetScrollRoomDown();
    // A position other than 0 keeps the bar even when no room is left, otherwise there would be no
    // bar to scroll back with.
    const bool needed = position != 0 || room != 0;
    // While a scroll message of this axis is being handled the bar is neither shown nor hidden,
    // only marked as pending. Range and position below are still passed on.
    if ((horizontal ? m_hScrollNesting : m_vScrollNesting) == 0) {
        horizontal ? ShowHScrollBar(needed) : ShowVScrollBar(needed);
        (horizontal ? m_hScrollPending : m_vScrollPending) = false;
    } else {
        (horizontal ? m_hScrollPending : m_vScrollPending) = true;
    }
    if (needed && m_host) {
        const std::int32_t end =
            GetAxis(m_drawingContext, horizontal).extent - (horizontal ? m_visibleWidth : m_visibleHeight);
        m_host->SetScrollBar(horizontal, end, position);
    }
}

void GraphBlockEditor::UpdateHScrollBar()
{
    UpdateScrollBar(true);
}

void GraphBlockEditor::UpdateVScrollBar()
{
    UpdateScrollBar(false);
}

void GraphBlockEditor::ShowHScrollBar(bool show)
{
    if (m_host)
        m_host->ShowScrollBar(true, show);
}

void GraphBlockEditor::ShowVScrollBar(bool show)
{
    if (m_host)
        m_host->ShowScrollBar(false, show);
}

void GraphBlockEditor::BeginScrollMessage(bool horizontal)
{
    ++(horizontal ? m_hScrollNesting : m_vScrollNesting);
}

// Only lowers the count and does not carry out a postponed show or hide. The pending flag stays
// set until the next UpdateScrollBar outside a message, and IsScrollBarPending lets the caller ask
// for it. An unmatched call leaves the count at 0.
void GraphBlockEditor::EndScrollMessage(bool horizontal)
{
    int& nesting = horizontal ? m_hScrollNesting : m_vScrollNesting;
    nesting = std::max(nesting - 1, 0);
}

bool GraphBlockEditor::IsScrollBarPending(bool horizontal) const
{
    return horizontal ? m_hScrollPending : m_vScrollPending;
}

void GraphBlockEditor::SetVisibleSize(std::int32_t width, std::int32_t height)
{
    // Must be compared before the members are overwritten. Only a larger window uncovers area that
    // has to be drawn.
    const bool larger = height > m_visibleHeight || width > m_visibleWidth;
    m_visibleWidth = width;
    m_visibleHeight = height;
    UpdateHScrollBar();
    UpdateVScrollBar();
    // Passing the present position normally leaves it alone, but takes an axis back to 0 once the
    // display fits into the window.
    MakePointVisible(m_scrollX, m_scrollY);
    if (larger)
        InvalidateAll();
}

// Points outside the display and its margins are ignored. Points count from the display's edge and
// scroll positions from the margin's edge, hence the margin added or subtracted below. Both axes
// go into one ScrollTo, so the window moves once.
void GraphBlockEditor::MakePointVisible(std::int32_t x, std::int32_t y)
{
    const Axis horizontal = GetAxis(m_drawingContext, true);
    const Axis vertical = GetAxis(m_drawingContext, false);
    if (x < -horizontal.margin || y < -vertical.margin || x > horizontal.extent || y > vertical.extent)
        return;
    // inside: how far inside the far edge a point beyond it ends up (1 column, 2 rows).
    const auto place = [](std::int32_t point, std::int32_t scroll, const Axis& axis, std::int32_t visible,
                          std::int32_t inside) {
        // With margin 10, visible 100, scroll 50 and inside 1, points 40 to 128 leave the scroll
        // at 50. Point 30 gives 30 + 10 = 40, and point 200 gives 200 + 10 - 100 + 1 + 1 = 112.
        std::int32_t target;
        if (point < scroll - axis.margin + visible - 1)
            target = scroll > axis.margin && point < scroll - axis.margin ? point + axis.margin : scroll;
        else
            target = point + axis.margin - visible + 1 + inside;
        // A display that fits with its near margin always starts at 0: display 480 and margin 10
        // make 490, less than 499 for a visible size of 500.
        if (target < 0 || axis.display + axis.margin < visible - 1)
            target = 0;
        return target;
    };
    ScrollTo(place(x, m_scrollX, horizontal, m_visibleWidth, 1), place(y, m_scrollY, vertical, m_visibleHeight, 2));
}
