#pragma once

// The floating palettes of the main frame belong to the editor views: each is shown only while a
// child frame with a view of its kind is active, not minimised, and the user has not switched the
// palette off. While any modal dialog is up every palette is hidden: the dialog runs between
// HideFloatingPalettes and RestoreFloatingPalettes, which nest.

// Hides the visible palettes (on the first, outermost call) and counts the request.
void HideFloatingPalettes();
// Ends one request; after the outermost one shows the palettes of the active view kind again.
// Without a pending request it does nothing.
void RestoreFloatingPalettes();
bool ArePalettesHidden();

// Each shows (want true) or hides its palette by the rules above; nothing while palettes are hidden.
void ShowGraphicPalettes(bool want);  // the Graphic and the Align palette
void ShowTextPalette(bool want);
void ShowBlockPalette(bool want);
void ShowSymbolPalette(bool want);
void ShowRectWizardPalette(bool want);
// Shows exactly the palettes of the active view kind (called when an editor view becomes active).
void UpdateFontBox();

// Hides and restores once: re-applies the rules for the active view kind, the count unchanged.
void ReapplyPaletteRules();
