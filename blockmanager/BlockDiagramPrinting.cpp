#include "blockmanager/BlockDiagram.h"

#include "core/PrintContext.h"
#include "core/PrintDevice.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "uikit/QPainterPrintDevice.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr unsigned kIdsBlockManager = 612;
constexpr std::int32_t kUnitsPerCm = 36;

// Runs paint with a painter in the device's units on the page being drawn, limited to area. A
// painter device draws itself; any other device that takes pictures gets the area as one.
void PaintOnPage(PrintDevice& device, const PrintRect& area, const std::function<void(QPainter&)>& paint)
{
    if (auto* painterDevice = dynamic_cast<QPainterPrintDevice*>(&device)) {
        QPainter& painter = painterDevice->GetPainter();
        painter.save();
        painter.setClipRect(QRect(area.left, area.top, area.Width(), area.Height()), Qt::IntersectClip);
        paint(painter);
        painter.restore();
        return;
    }
    if (!device.CanTransferBitmaps() || area.Width() <= 0 || area.Height() <= 0)
        return;
    QImage image(area.Width(), area.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.translate(-area.left, -area.top);
        paint(painter);
    }
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(image.constBits());
    device.DrawImage(area, {image.width(), image.height(), {pixels, std::size_t(image.width()) * image.height()}});
}

// The diagram's window (origin and size in diagram units) on the area at a scale of pixelsX and
// pixelsY device units per centimetre.
struct PageMapping
{
    std::int32_t pixelsX, pixelsY;
    std::int32_t originX, originY;
    std::int32_t width, height;  // the part of the diagram shown; 0: all of it
};

void DrawMapped(const BlockDiagram& diagram, QPainter& painter, const PrintRect& area, const PageMapping& map)
{
    painter.translate(area.left, area.top);
    painter.scale(double(map.pixelsX) / kUnitsPerCm, double(map.pixelsY) / kUnitsPerCm);
    painter.translate(-map.originX, -map.originY);
    if (map.width > 0)
        painter.setClipRect(QRect(map.originX, map.originY, map.width, map.height), Qt::IntersectClip);
    diagram.DrawAll(painter);
}

} // namespace

bool BlockDiagram::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.blockDiagram != 0;
}

bool BlockDiagram::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    const bool fit = selection.blockDiagramScale == 0;
    const std::int32_t startScale = fit ? 100 : selection.blockDiagramScale;
    const std::string heading = LoadResString(kIdsBlockManager);
    if (!context.PrintDoubleRule() || !context.PrintHeading(heading) || !context.PrintRule(false))
        return false;

    PrintRect area = context.GetCursor();
    const std::int32_t areaWidth = std::abs(area.Width()), areaHeight = std::abs(area.Height());
    // Device units per centimetre; the device's pixels are square.
    const std::int32_t pixelsPerCm = context.GetDevice().GetVerticalDpi() * 100 / 254;

    // The largest scale, from the chosen one down, at which one cell (or, fitting, the whole
    // diagram) fits the area.
    const std::int32_t extentX = fit ? std::int32_t(maxColumn + 1) * columnPitch : columnPitch;
    const std::int32_t extentY = fit ? std::int32_t(rowCount + 1) * rowPitch : rowPitch;
    std::int32_t sx = 0, sy = 0;
    for (std::int32_t s = startScale;; --s) {
        sx = pixelsPerCm * s / 100;
        sy = pixelsPerCm * s / 100;
        const float unit = 1.0f / kUnitsPerCm;
        if ((float(sx) * extentX * unit <= areaWidth && float(sy) * extentY * unit <= areaHeight) || s <= 1)
            break;
    }

    auto drawPage = [&](const PageMapping& map) {
        if (PrintDevice* device = context.GetDC(); device && context.GetPage() == context.GetTargetPage())
            PaintOnPage(*device, area, [&](QPainter& painter) { DrawMapped(*this, painter, area, map); });
    };

    if (fit) {
        drawPage({sx, sy, 0, boxHeight, 0, 0});
        context.Advance(area.Height());
        return true;
    }

    // At least one cell a page, however small the area: the tiles must move on.
    const std::int32_t columnsPerPage = std::max(1, areaWidth / std::max(1, columnPitch * sx / kUnitsPerCm));
    const std::int32_t rowsPerPage = std::max(1, areaHeight / std::max(1, rowPitch * sy / kUnitsPerCm));
    auto tileHasNode = [&](std::uint32_t c0, std::uint32_t r0) {
        return AnyNodeInCells(c0, r0, c0 + columnsPerPage - 1, r0 + rowsPerPage - 1);
    };
    std::uint32_t c0 = 0, r0 = 0;
    for (;;) {
        if (tileHasNode(c0, r0)) {
            drawPage({sx, sy, columnPitch * std::int32_t(c0), rowPitch * std::int32_t(r0) + boxHeight,
                      columnPitch * columnsPerPage, rowPitch * rowsPerPage});
            context.Advance(area.Height());
        }
        c0 += columnsPerPage;
        if (c0 > maxColumn) {
            c0 = 0;
            r0 += rowsPerPage;
            if (r0 > rowCount)
                return true;
        }
        if (!tileHasNode(c0, r0))
            continue;
        context.NewPage();
        const std::string tile = heading + " (" + std::to_string(r0 / rowsPerPage + 1) + ", " +
                                 std::to_string(c0 / columnsPerPage + 1) + ")";
        if (!context.PrintLabelValueLine(tile, "") || !context.PrintRule(false))
            return false;
        area = context.GetCursor();
    }
}
