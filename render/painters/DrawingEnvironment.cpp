#include "render/painters/DrawingEnvironment.h"

#include "render/base/BaseKit.h"
#include "render/base/BaseText.h"
#include "render/painters/PainterCache.h"
#include "render/painters/PainterModels.h"
#include "render/painters/TextStripSheet.h"
#include "render/raster/Canvas.h"

DrawingEnvironment::DrawingEnvironment()
    : m_previous(SetTerminalDrawing(this)), m_previousStripSheet(SetStripSheetPrinter(&PrintTextStripSheet))
{
}

DrawingEnvironment::~DrawingEnvironment()
{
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
