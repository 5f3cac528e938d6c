/*
 * Connects terminals and the printed listing to the painters and drawing kits. The constructor
 * installs the object and a strip sheet printer through three setters and keeps what they hand
 * back; the destructor puts that back. In between, most methods pass straight on to free
 * functions, while GetFrontPicture gathers its answer from the terminal's own painter.
 */
#include "render/painters/DrawingEnvironment.h"

#include "render/DrawingSession.h"
#include "render/base/BaseKit.h"
#include "render/base/BaseText.h"
#include "render/painters/PainterCache.h"
#include "render/painters/PainterModels.h"
#include "render/painters/TerminalPainter.h"
#include "render/painters/TextStripSheet.h"
#include "render/raster/Canvas.h"
#include "terminals/Terminal.h"

DrawingEnvironment::DrawingEnvironment()
    : m_previous(SetTerminalDrawing(this)), m_previousStripSheet(SetStripSheetPrinter(&PrintTextStripSheet)),
      m_previousPictures(SetListingPictures(this))
{
}

DrawingEnvironment::~DrawingEnvironment()
{
    // Objects that overlap must go in the reverse order of their making, or one already destroyed
    // would be installed again.
    SetListingPictures(m_previousPictures);
    SetStripSheetPrinter(m_previousStripSheet);
    SetTerminalDrawing(m_previous);
}

TerminalPainter* DrawingEnvironment::AcquirePainter(std::string_view name, const Terminal& terminal)
{
    return GetCachedPainter(name, &CreateTerminalPainter, &terminal);
}

void DrawingEnvironment::ReleasePainter(const TerminalPainter* painter)
{
    ReleaseCachedPainter(painter);
}

// The leading :: picks the free function; without it the method would call itself.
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
    TerminalPainter* painter = terminal.GetPainter();
    if (!painter || !painter->GetPictureSize(picture.width, picture.height))
        return false;
    picture.dib = painter->GetPictureDib();
    picture.screenX = painter->GetScreenX();
    picture.screenY = painter->GetScreenY();
    // A painter can have a size but no bitmap, so picture may be partly filled when the answer is
    // false.
    return !picture.dib.empty();
}
