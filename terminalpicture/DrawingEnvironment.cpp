/*
 * Serves terminals with shared painters and the printed listing with pictures, for as long as the
 * object exists. Construction swaps it in for the earlier drawing, strip sheet printer and listing
 * pictures, and destruction swaps those back. Painters come from the painter cache and are given
 * back to it, so each successful AcquirePainter needs its own ReleasePainter to keep the count of
 * uses right.
 */
#include "terminalpicture/DrawingEnvironment.h"

#include "drawing/DrawingSession.h"
#include "drawing/base/BaseKit.h"
#include "drawing/base/BaseText.h"
#include "raster/canvas/Canvas.h"
#include "terminalpicture/PainterCache.h"
#include "terminalpicture/PainterModels.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminalpicture/TextStripSheet.h"
#include "terminals/Terminal.h"

DrawingEnvironment::DrawingEnvironment()
    : m_previous(SetTerminalDrawing(this)), m_previousStripSheet(SetStripSheetPrinter(&PrintTextStripSheet)),
      m_previousPictures(SetListingPictures(this))
{
}

DrawingEnvironment::~DrawingEnvironment()
{
    // Restoring assumes that the latest object made goes first; otherwise a pointer to a destroyed
    // one would be installed.
    SetListingPictures(m_previousPictures);
    SetStripSheetPrinter(m_previousStripSheet);
    SetTerminalDrawing(m_previous);
}

TerminalPainter* DrawingEnvironment::AcquirePainter(std::string_view name, const Terminal& terminal)
{
    // The terminal matters only when the name is not cached yet; later callers get the painter
    // made for the first one.
    return GetCachedPainter(name, &CreateTerminalPainter, &terminal);
}

void DrawingEnvironment::ReleasePainter(const TerminalPainter* painter)
{
    ReleaseCachedPainter(painter);
}

// The :: is needed to reach the free function, since the plain name would find this method again.
void DrawingEnvironment::SelectRasterCodePage(int codePage)
{
    ::SelectRasterCodePage(codePage);
}

void DrawingEnvironment::SelectBaseCodePage(int codePage)
{
    MonoSelectCodePage(codePage);
}

void DrawingEnvironment::ResetBaseLineStyle()
{
    SelectDashPattern(0);
}

PackedDib DrawingEnvironment::RenderBlock(DGraphicBlock& block)
{
    return RenderBlockToDib(block);
}

bool DrawingEnvironment::GetFrontPicture(const Terminal& terminal, FrontPicture& picture)
{
    // The painter is only looked at, not acquired, so no use is added and none has to be released.
    TerminalPainter* painter = terminal.GetPainter();
    if (!painter || !painter->GetPictureSize(picture.width, picture.height))
        return false;
    picture.dib = painter->GetPictureDib();
    picture.screenX = painter->GetScreenX();
    picture.screenY = painter->GetScreenY();
    return !picture.dib.empty();
}
