/*
 * Shows the selected objects following the pointer while they are moved, resized or stretched.
 * BeginDragImage paints the block without the selection and keeps that bitmap; for a move it also
 * keeps a bitmap of the selection alone. DragImageTo then restores the background, lays the kept
 * selection over it or has DrawSelectionAt draw the objects in their changed shape, and sends the
 * result to the window. EndDragImage drops both bitmaps, and an empty background tells DragImageTo
 * that there is nothing to show.
 */
#include "views/graphic/CViewGraph.h"

#include "editors/graphic/GridSettings.h"
#include "model/DGrObject.h"
#include "model/DGraphicBlock.h"
#include "model/DKeyField.h"
#include "project/DProject.h"
#include "raster/bitmap/DibToolkit.h"
#include "raster/canvas/ColorScreen.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "views/graphic/SessionPass.h"

#include <algorithm>
#include <vector>

namespace {

// Pixels of this colour are left out when the moved objects' image is laid over the background.
std::uint8_t TransparentColour(const DProject* project)
{
    const Terminal* terminal = project ? project->GetTerminal() : nullptr;
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    // A missing project, terminal or display gives 0. BeginDragImage fills with this value and
    // DragImageTo skips it, so both must get the same answer during a drag.
    return display && display->GetColorCount() > 2 ? 255 : 0;
}

} // namespace

// Drag feedback.

void CViewGraph::BeginDragImage(int state)
{
    // Old images go first, so that an early return below leaves the background empty and
    // DragImageTo does nothing.
    EndDragImage();
    m_engine.SetInteractionState(state);
    // The range test relies on the enumerator order: states that need images must lie between
    // kMoving and kStretching.
    if (state < GraphBlockEditor::kMoving || state > GraphBlockEditor::kStretching)
        return;
    SessionPass pass(m_session);
    ColorScreen* screen = m_session.GetScreen();
    DGraphicBlock* block = m_engine.GetBlock();
    if (!pass || !screen || !block)
        return;
    const GrRect all(0, 0, std::int32_t(screen->GetWidth()) - 1, std::int32_t(screen->GetHeight()) - 1);
    std::vector<DGrObject*> others;
    // Walking from last to first paints the first child last, on top of the others within a pass.
    // Group members and selected or typed objects stay out.
    for (auto it = block->Children().rbegin(); it != block->Children().rend(); ++it)
        if (auto* object = dynamic_cast<DGrObject*>(it->get());
            object && !object->GetGroup() && !m_engine.IsSelectedOrTyped(object))
            others.push_back(object);
    m_engine.DrawBackgroundObjects(all, true, false);
    for (DGrObject* object : others)
        object->DrawIfStatic();
    m_engine.DrawBackgroundObjects(all, false, true);
    for (DGrObject* object : others)
        object->DrawIfDynamic();
    if (DKeyField* keys = block->GetKeyField())
        keys->Paint();
    m_backgroundImage.assign(screen->GetBitmap().begin(), screen->GetBitmap().end());
    screen->ResetDirtyRect();

    if (state == GraphBlockEditor::kMoving) {
        const std::uint8_t transparent = TransparentColour(GetBlockProject());
        // The selection is drawn alone on a field of the transparent colour. Resetting the dirty
        // rectangle after the fill lets the drawing alone build it up, so it gives the bounds of
        // the moved image.
        screen->FillRectColor(0, int(screen->GetWidth()) - 1, 0, int(screen->GetHeight()) - 1, transparent, false);
        screen->ResetDirtyRect();
        DrawSelectionAt(nullptr);
        std::uint32_t left, top, right, bottom;
        if (screen->GetDirtyRect(left, top, right, bottom)) {
            m_objectsImage.assign(screen->GetBitmap().begin(), screen->GetBitmap().end());
            m_objectsImageRect = GrRect(std::int32_t(left), std::int32_t(top), std::int32_t(right),
                                        std::int32_t(bottom));
            m_lastDragRect = m_objectsImageRect;
        }
    }
    screen->ResetDirtyRect();
}

void CViewGraph::DragImageTo(const GrPoint& anchor, const GrPoint& pointer)
{
    const std::int32_t anchorX = anchor.x, anchorY = anchor.y;
    SessionPass pass(m_session);
    ColorScreen* screen = m_session.GetScreen();
    if (!pass || !screen || m_backgroundImage.empty())
        return;
    const auto width = std::int32_t(screen->GetWidth());
    const auto height = std::int32_t(screen->GetHeight());
    screen->PutDib(0, 0, width, height, m_backgroundImage, -1);
    screen->ResetDirtyRect();
    const int state = m_engine.GetInteractionState();
    if (!m_objectsImage.empty()) {
        const std::uint8_t transparent = TransparentColour(GetBlockProject());
        std::int32_t sourceX = m_objectsImageRect.Left(), sourceY = m_objectsImageRect.Top();
        std::int32_t x = sourceX + pointer.x - anchorX, y = sourceY + pointer.y - anchorY;
        std::int32_t w = m_objectsImageRect.Right() - m_objectsImageRect.Left() + 1;
        std::int32_t h = m_objectsImageRect.Bottom() - m_objectsImageRect.Top() + 1;
        // Clipping shifts the source start by the same amount. With Left 10, w 40, anchor x 50 and
        // pointer x 30, x is -10, so sourceX becomes 20 and w 30. x is zeroed last because both
        // other steps use it.
        if (x < 0)
            sourceX -= x, w += x, x = 0;
        if (y < 0)
            sourceY -= y, h += y, y = 0;
        w = std::min(w, width - x);
        h = std::min(h, height - y);
        if (w > 0 && h > 0) {
            for (std::int32_t row = 0; row < h; ++row)
                for (std::int32_t column = 0; column < w; ++column)
                    if (const std::uint8_t colour = GetDibPixel(m_objectsImage, sourceX + column, sourceY + row);
                        colour != transparent)
                        screen->SetPixelColor(x + column, y + row, colour);
            screen->MarkDirtyRect(std::uint32_t(x), std::uint32_t(y));
            screen->MarkDirtyRect(std::uint32_t(x + w - 1), std::uint32_t(y + h - 1));
        }
    } else if (state == GraphBlockEditor::kResizing || state == GraphBlockEditor::kStretching) {
        DrawSelectionAt(&pointer, {anchorX, anchorY});
    }
    // The area of the previous step is marked too, so that the background replaces the old image
    // there. Clamping precedes the cast, as a negative coordinate would become a huge unsigned
    // one.
    screen->MarkDirtyRect(std::uint32_t(std::clamp(m_lastDragRect.Left(), 0, width - 1)),
                          std::uint32_t(std::clamp(m_lastDragRect.Top(), 0, height - 1)));
    screen->MarkDirtyRect(std::uint32_t(std::clamp(m_lastDragRect.Right(), 0, width - 1)),
                          std::uint32_t(std::clamp(m_lastDragRect.Bottom(), 0, height - 1)));
    std::uint32_t left, top, right, bottom;
    if (screen->GetDirtyRect(left, top, right, bottom))
        m_lastDragRect = GrRect(std::int32_t(left), std::int32_t(top), std::int32_t(right), std::int32_t(bottom));
    m_session.BlitToWindow();
}

void CViewGraph::EndDragImage()
{
    m_backgroundImage.clear();
    m_objectsImage.clear();
    if (!m_shownOutside.isEmpty()) {
        m_invalid += m_shownOutside;
        m_canvas->viewport()->update(m_shownOutside);
        m_shownOutside = QRegion();
    }
}

void CViewGraph::DrawSelectionAt(const GrPoint* pointer, const GrPoint& anchor)
{
    const GridSettings& grid = GetGridSettings();
    const auto width = std::int32_t(m_session.GetScreenWidth());
    const auto height = std::int32_t(m_session.GetScreenHeight());
    // The engine keeps the place of this walk, so nothing called in the loop may start another
    // one.
    for (DGrObject* object = m_engine.FirstInSelection(); object; object = m_engine.NextInSelection()) {
        if (!object->IsOutsideSpecialBlock())
            continue;
        GrPoint topLeft, bottomRight;
        object->GetCorners(topLeft, bottomRight);
        if (pointer) {
            switch (m_engine.GetInteractionState()) {
            case GraphBlockEditor::kMoving: {
                const std::int32_t dx = pointer->x - anchor.x, dy = pointer->y - anchor.y;
                object->SetCorners({topLeft.x + dx, topLeft.y + dy}, {bottomRight.x + dx, bottomRight.y + dy});
                break;
            }
            case GraphBlockEditor::kResizing: {
                const int wanted = m_engine.GetHandleKind();
                GrPoint position = *pointer;
                int kind = 0;
                GrPoint handle;
                // The handle moves by the pointer's travel from the anchor and does not jump to
                // the pointer: with the handle at x 100, anchor 103 and pointer 113, x becomes
                // 110.
                for (int index = 0; object->GetHandle(index, kind, handle); ++index)
                    if (kind == wanted) {
                        position = {std::clamp(handle.x + pointer->x - anchor.x, 0, width - 1),
                                    std::clamp(handle.y + pointer->y - anchor.y, 0, height - 1)};
                        break;
                    }
                // Kinds 3 and 4 snap in y alone, 5 and 6 in x alone, the others from 1 to 10 in
                // both. PointerShapeAt reads the same numbers.
                const bool snapsX = wanted == 1 || wanted == 2 || (wanted >= 5 && wanted <= 10);
                const bool snapsY = (wanted >= 1 && wanted <= 4) || (wanted >= 7 && wanted <= 10);
                // A snap can land past the last column and is then taken back by one spacing: at
                // width 240 and spacing 8, 240 becomes 232.
                if (snapsX && m_engine.SnapX(position.x) && position.x >= width)
                    position.x -= std::int32_t(grid.GetSpacingX());
                if (snapsY && m_engine.SnapY(position.y) && position.y >= height)
                    position.y -= std::int32_t(grid.GetSpacingY());
                object->DragHandle(wanted, position);
                break;
            }
            case GraphBlockEditor::kStretching: {
                GrPoint end = *pointer;
                m_engine.SnapPoint(end);
                object->SetCorners(anchor, end);
                break;
            }
            default:
                break;
            }
        }
        object->Draw();
        // The corners read above are put back, so the shifted ones serve this drawing only.
        if (pointer)
            object->SetCorners(topLeft, bottomRight);
    }
}
