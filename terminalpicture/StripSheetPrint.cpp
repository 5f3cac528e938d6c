#include "terminalpicture/TerminalPainter.h"

#include "core/PrintContext.h"
#include "core/StringTable.h"
#include "platform/UserInteraction.h"
#include "terminalpicture/PainterSurface.h"

#include <algorithm>

// The strip sheet: every strip's label at its place in millimetres and the outlines of the sheet to
// cut along, 20 mm below the page's printable corner.

namespace {

constexpr unsigned kIdsStripTooLong = 895;
constexpr double kSheetTop = 20;       // mm below the printable corner
constexpr double kTurnedLabelShift = 37;  // mm along the turned sheet
constexpr double kTurnedOutlineLength = 257;
constexpr int kCopyGap = 40;           // device units between copies of the sheet
constexpr std::uint32_t kBlack = 0;

} // namespace

bool TerminalPainter::PrintStripSheet(PrintContext& context, bool fillPage)
{
    const PrintRect& position = context.GetCursor();
    const bool landscape = position.bottom < position.right;
    if (m_stripSheetOrientation == 0 && !landscape)
        return PrintStripSheetRotated(context, fillPage);
    return PrintStripSheetFlat(context, fillPage, landscape);
}

bool TerminalPainter::PrintStripSheetFlat(PrintContext& context, bool fillPage, bool landscape)
{
    return PrintSheetCopies(context, fillPage, false, landscape);
}

bool TerminalPainter::PrintStripSheetRotated(PrintContext& context, bool fillPage)
{
    return PrintSheetCopies(context, fillPage, true, false);
}

bool TerminalPainter::PrintSheetCopies(PrintContext& context, bool fillPage, bool turned, bool landscape)
{
    // Nothing to print would also never fill the page.
    if (m_strips.empty() && m_outlines.empty())
        return true;
    const double k = context.GetDevice().GetVerticalDpi() / 25.4;
    const bool drawing = context.GetDC() && context.GetPage() == context.GetTargetPage();
    PainterSurface* surface = drawing ? dynamic_cast<PainterSurface*>(&context.GetDevice()) : nullptr;
    if (surface)
        surface->Save();

    // Flat copies go down the page, turned ones across it: first and last are their extent along it.
    int first = 1000000;
    int last = 0;
    bool warned = false;
    auto place = [&](TermRect mm, bool isOutline, int pass) {
        mm.Offset(0, kSheetTop);
        if (turned && isOutline)
            mm.right = mm.left + kTurnedOutlineLength;
        else if (turned)
            mm.Offset(kTurnedLabelShift, 0);
        DeviceRect r = turned ? DeviceRect{int(mm.top * k), int(mm.left * k), int(mm.bottom * k), int(mm.right * k)}
                              : DeviceRect{int(mm.left * k), int(mm.top * k), int(mm.right * k), int(mm.bottom * k)};
        int& from = turned ? r.left : r.top;
        int& to = turned ? r.right : r.bottom;
        if (pass == 0) {
            first = std::min(first, from);
            last = std::max(last, to);
        } else {
            const int shift = (last - first + kCopyGap) * pass;
            from += shift;
            to += shift;
        }
        return r;
    };

    int pass = 0;
    for (;;) {
        for (const auto& strip : m_strips) {
            const DeviceRect r = place(strip->stripRect, false, pass);
            // A label without height on the sheet has nothing to be drawn in.
            if (surface && strip->stripRect.Height() > 0)
                DrawTextStrip(*surface, r, *strip, 1.0, true, !turned && landscape);
            if (turned && !warned && context.IsPaginating() && r.bottom > context.GetFollowingPageRect().bottom) {
                warned = true;
                ShowMessage(LoadResString(kIdsStripTooLong), {}, MessageIcon::Exclamation);
            }
        }
        for (const auto& outline : m_outlines) {
            const DeviceRect r = place(outline->stripRect, true, pass);
            if (surface)
                surface->FrameRect(r, kBlack);
            if (turned && r.bottom > context.GetCursor().top) {
                PrintPosition position = context.GetPosition();
                position.rect.top = r.bottom;
                context.SetPosition(position);
            }
        }
        ++pass;
        const int end = turned ? context.GetCursor().right : context.GetCursor().bottom;
        if (!fillPage || end <= (last - first + kCopyGap) * (pass + 1) + first)
            break;
    }
    if (surface)
        surface->Restore();
    return true;
}
