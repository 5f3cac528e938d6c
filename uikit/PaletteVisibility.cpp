/*
 * Decides which floating palettes are visible from the active child frame, the user's settings and
 * a shared count of hide requests. Each Show function combines the caller's wish with a settings
 * flag and the child's state, and SetShown applies the result. While the count is above zero the
 * Show functions do nothing, so a restore has to lower it before calling them. What was visible
 * before is not remembered: a restore works it out again from the active view kind.
 */
#include "uikit/PaletteVisibility.h"

#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/CChildFrame.h"
#include "uikit/CPaletteBar.h"
#include "uikit/CView.h"
#include "uikit/CommandIds.h"
#include "uikit/FrameBars.h"
#include "uikit/GeneralSettings.h"
#include "uikit/MdiWorkspace.h"
#include "uikit/ScreenFit.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"

#include <QComboBox>
#include <QPushButton>

#include <vector>

namespace {

constexpr int kIdPatternBox = 20012;  // the Graphic palette's fill pattern box

// The one count behind hiding and restoring, returned by reference so that both can change it.
int& HiddenCount()
{
    static int count = 0;
    return count;
}

// A child frame is active and not minimised.
bool ActiveChildShown()
{
    CChildFrame* child = Workspace().ActiveChildFrame();
    return child && !child->isMinimized();
}

// The push buttons of the active child window, in screen coordinates.
std::vector<QRect> ActiveChildButtons()
{
    std::vector<QRect> buttons;
    if (CChildFrame* child = Workspace().ActiveChildFrame())
        for (const QPushButton* button : child->findChildren<QPushButton*>())
            if (button->isVisible())
                buttons.emplace_back(button->mapToGlobal(QPoint(0, 0)), button->size());
    return buttons;
}

// Changes the palette's visibility only when it differs from the wanted state. A palette comes up
// clear of the buttons of the view it serves (the alarm view's stand at the right edge, where the
// palettes float).
void SetShown(CPaletteBar* palette, bool show)
{
    // A palette that is already up is left where it is, so repeated calls do not move it; only a
    // fresh showing places it.
    if (!palette || palette->isVisible() == show)
        return;
    palette->setVisible(show);
    if (show && palette->isFloating())
        MoveClearOf(*palette, ActiveChildButtons());
}

// Any nonzero flag counts as switched on. A false result makes the caller hide the palette, not
// leave it as it is.
bool ShowFlagged(bool want, int flag)
{
    return want && flag != 0 && ActiveChildShown();
}

bool IsMonochromeTerminal()
{
    Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    // Without a terminal or a display the answer is false.
    return display && display->GetColorCount() == 2;
}

int ActiveViewKind()
{
    CChildFrame* child = Workspace().ActiveChildFrame();
    return child ? child->GetViewKind() : kViewNone;
}

// Runs through the palettes of the other kinds too: their calls get false and hide what the
// previously active view had up.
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
    // Only the outermost request hides; SetShown skips a null palette.
    if (HiddenCount() == 0)
        for (int bar : {kBarGraphic, kBarText, kBarAlign, kBarBlock, kBarSymbol})
            SetShown(Bars().ExistingPalette(bar), false);
    ++HiddenCount();
}

void RestoreFloatingPalettes()
{
    // An unmatched call must not take the count below zero: at -1 the next hide request would not
    // find 0 and would hide nothing.
    if (HiddenCount() == 0)
        return;
    // The count drops even when no child frame is active. After two nested hides the first restore
    // goes from 2 to 1 and stops here, and the second reaches 0 and shows the palettes.
    if (--HiddenCount() > 0 || !Workspace().ActiveChildFrame())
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
    const GeneralSettings* settings = Bars().Settings();
    if (!settings || ArePalettesHidden())
        return;
    const bool showGraphic = ShowFlagged(want, settings->m_showGraphicBlockPalette);
    SetShown(Bars().GetPalette(kBarGraphic), showGraphic);
    // The pattern box can be used only while the current terminal's display has two colours.
    if (showGraphic)
        if (auto* pattern = FrameControl<QComboBox>(kIdPatternBox))
            pattern->setEnabled(IsMonochromeTerminal());

    CView* view = GetActiveView();
    // An active view can decline the Align palette; with no view, the wish and the settings flag
    // decide alone.
    const bool alignWanted = !view || view->WantsAlignPalette();
    SetShown(Bars().GetPalette(kBarAlign), ShowFlagged(want, settings->m_showAlignPalette) && alignWanted);
}

void ShowTextPalette(bool want)
{
    const GeneralSettings* settings = Bars().Settings();
    if (settings && !ArePalettesHidden())
        SetShown(Bars().GetPalette(kBarText), ShowFlagged(want, settings->m_showTextBlockPalette));
}

void ShowBlockPalette(bool want)
{
    const GeneralSettings* settings = Bars().Settings();
    if (settings && !ArePalettesHidden())
        SetShown(Bars().GetPalette(kBarBlock), ShowFlagged(want, settings->m_showDiagramPalette));
}

void ShowSymbolPalette(bool want)
{
    const GeneralSettings* settings = Bars().Settings();
    if (settings && !ArePalettesHidden())
        SetShown(Bars().GetPalette(kBarSymbol), ShowFlagged(want, settings->m_showSymbolEditorPalette));
}

// This palette follows the same settings flag as the Graphic palette.
void ShowRectWizardPalette(bool want)
{
    const GeneralSettings* settings = Bars().Settings();
    if (settings && !ArePalettesHidden())
        SetShown(Bars().GetPalette(kBarRectWizard), ShowFlagged(want, settings->m_showGraphicBlockPalette));
}

void UpdateFontBox()
{
    if (ArePalettesHidden())
        return;
    ShowPalettesOfKind(ActiveViewKind());
}

void ReapplyPaletteRules()
{
    // At a count of 0 this hides the palettes and shows the fitting ones afresh, so floating ones
    // are again placed clear of the view's buttons. Inside a pending request the count goes from 1
    // to 2 and back, and nothing appears.
    HideFloatingPalettes();
    RestoreFloatingPalettes();
}
