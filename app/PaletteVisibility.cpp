/*
 * Decides which palettes of the main frame are visible from the kind of the active view, the
 * frame's flag for each palette and a shared hide counter. The Show functions do nothing while the
 * counter is above zero. HideFloatingPalettes and RestoreFloatingPalettes raise and lower it, so
 * they have to be called in pairs.
 */
#include "app/PaletteVisibility.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstMdiChildWnd.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/CPaletteBar.h"
#include "uikit/CView.h"
#include "uikit/CommandIds.h"
#include "uikit/ViewKinds.h"

#include <QComboBox>

namespace {

int& HiddenCount()
{
    static int count = 0;
    return count;
}

// A child frame is active and not minimised.
bool ActiveChildShown()
{
    COstMdiChildWnd* child = GetActiveChildFrame();
    return child && !child->isMinimized();
}

// Changes the palette's visibility only when it differs from the wanted state.
void SetShown(CPaletteBar* palette, bool show)
{
    if (palette && palette->isVisible() != show)
        palette->setVisible(show);
}

bool ShowFlagged(bool want, int flag)
{
    // The caller's wish is only one of three conditions: a cleared flag or a minimised child frame
    // hides the palette even when want is true.
    return want && flag != 0 && ActiveChildShown();
}

bool IsMonochromeTerminal()
{
    Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return display && display->GetColorCount() == 2;
}

int ActiveViewKind()
{
    COstMdiChildWnd* child = GetActiveChildFrame();
    return child ? child->GetViewKind() : kViewNone;
}

void ShowPalettesOfKind(int kind)
{
    ShowGraphicPalettes(kind == kViewGraphicBlock);
    ShowTextPalette(kind == kViewTextBlock || kind == kViewAlarm);
    ShowBlockPalette(kind == kViewBlockDiagram);
    ShowSymbolPalette(kind == kViewSymbolEditor);
}

} // namespace

void HideFloatingPalettes()
{
    // Only the outermost call hides the bars. Nested calls just count, since the Show functions
    // bring no bar back in between.
    if (HiddenCount() == 0) {
        if (CMainFrame* frame = GetMainFrame())
            for (int bar : {kBarGraphic, kBarText, kBarAlign, kBarBlock, kBarSymbol})
                SetShown(frame->GetPalette(bar), false);
    }
    ++HiddenCount();
}

void RestoreFloatingPalettes()
{
    if (HiddenCount() == 0)
        return;
    // The count drops before anything is shown, because the Show functions return early while it
    // is above 0. After two hides the first restore goes from 2 to 1 and shows nothing; the second
    // reaches 0 and shows the palettes of the active view.
    if (--HiddenCount() > 0 || !GetActiveChildFrame())
        return;
    switch (ActiveViewKind()) {
    case kViewAlarm:
    case kViewTextBlock: ShowTextPalette(true); break;
    case kViewGraphicBlock: ShowGraphicPalettes(true); break;
    case kViewBlockDiagram: ShowBlockPalette(true); break;
    case kViewSymbolEditor: ShowSymbolPalette(true); break;
    default: break;
    }
}

bool ArePalettesHidden()
{
    return HiddenCount() > 0;
}

void ShowGraphicPalettes(bool want)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || ArePalettesHidden())
        return;
    const bool showGraphic = ShowFlagged(want, frame->m_showGraphicBlockPalette);
    SetShown(frame->GetPalette(kBarGraphic), showGraphic);
    if (showGraphic)
        if (QComboBox* pattern = frame->GetPatternBox())
            pattern->setEnabled(IsMonochromeTerminal());

    CView* view = GetActiveView();
    // A missing view does not veto the align palette; an existing one can.
    const bool alignWanted = !view || view->WantsAlignPalette();
    SetShown(frame->GetPalette(kBarAlign), ShowFlagged(want, frame->m_showAlignPalette) && alignWanted);
}

void ShowTextPalette(bool want)
{
    CMainFrame* frame = GetMainFrame();
    if (frame && !ArePalettesHidden())
        SetShown(frame->GetPalette(kBarText), ShowFlagged(want, frame->m_showTextBlockPalette));
}

void ShowBlockPalette(bool want)
{
    CMainFrame* frame = GetMainFrame();
    if (frame && !ArePalettesHidden())
        SetShown(frame->GetPalette(kBarBlock), ShowFlagged(want, frame->m_showDiagramPalette));
}

void ShowSymbolPalette(bool want)
{
    CMainFrame* frame = GetMainFrame();
    if (frame && !ArePalettesHidden())
        SetShown(frame->GetPalette(kBarSymbol), ShowFlagged(want, frame->m_showSymbolEditorPalette));
}

void ShowRectWizardPalette(bool want)
{
    CMainFrame* frame = GetMainFrame();
    if (frame && !ArePalettesHidden())
        SetShown(frame->GetPalette(kBarRectWizard), ShowFlagged(want, frame->m_showGraphicBlockPalette));
}

void UpdateFontBox()
{
    if (ArePalettesHidden())
        return;
    ShowPalettesOfKind(ActiveViewKind());
}

void ReapplyPaletteRules()
{
    // With the count at 0 this hides the five bars and then shows those the active view is due.
    // Inside an outer hide the count goes from 1 to 2 and back, and nothing changes.
    HideFloatingPalettes();
    RestoreFloatingPalettes();
}
