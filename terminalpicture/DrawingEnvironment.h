#pragma once

#include "model/ListingPictures.h"
#include "model/StripSheetPrinter.h"
#include "terminals/TerminalDrawing.h"

// The drawing layers' answers to the layers below them: to the terminal models the painters of
// their fronts (one per screen painter name, from the program-wide painter cache) and the family
// kits' code page and line style; to the model the printing of its text strips' sheet and the
// pictures of its printed listing (graphic blocks and the terminal's front). It is
// installed while it exists; the program makes one at start-up and keeps it for its life.
class DrawingEnvironment final : public TerminalDrawing, public ListingPictures
{
public:
    DrawingEnvironment();
    ~DrawingEnvironment() override;
    DrawingEnvironment(const DrawingEnvironment&) = delete;
    DrawingEnvironment& operator=(const DrawingEnvironment&) = delete;

    TerminalPainter* AcquirePainter(std::string_view name, const Terminal& terminal) override;
    void ReleasePainter(const TerminalPainter* painter) override;
    void SelectRasterCodePage(int codePage) override;
    void SelectBaseCodePage(int codePage) override;
    void ResetBaseLineStyle() override;
    PackedDib RenderBlock(DGraphicBlock& block) override;
    bool GetFrontPicture(const Terminal& terminal, FrontPicture& picture) override;

private:
    TerminalDrawing* m_previous;               // installed again when this one goes
    StripSheetPrinter m_previousStripSheet;
    ListingPictures* m_previousPictures;
};
