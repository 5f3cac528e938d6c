#pragma once

class CView;
class DBase;
class DBlock;

// Finding, activating and opening the views of the active document, and telling them of changes.

// The view of the active child frame; null when no child frame is active.
CView* GetActiveView();

// The first view of the kind in the active document; for the block editors (kinds 6, 7), the text
// library table (11) and the symbol editor (15) only the one that shows number.
CView* FindViewOfKind(int viewKind, int number = 0);
// Brings the matching view's frame to the front (activate) and restores it when minimised.
bool ActivateViewOfKind(int viewKind, int number, bool activate);
// Activates the matching view, or opens a new frame of the kind; true when a view is active then.
// For kinds that show a number the number is handed to the view made next (GetNextViewNumber).
bool OpenOrActivateView(int viewKind, int number = 0);
// The function key list opens only on a model with function keys; an open one is activated always.
bool OpenFunctionKeysView();

// The block, table or symbol number the next view of a numbered kind shows.
void SetNextViewNumber(int number);
int GetNextViewNumber();

// The program-wide change notification: UpdateAllViews of the active document, if there is one.
void UpdateActiveDocumentViews(CView* sender, int hint, DBase* object = nullptr);

// The block the active child frame works on: the block the model reserves for the function key,
// LED, alarm and time channel lists, the edited block of a block editor; null for other kinds and
// without active frame.
DBlock* GetActiveFrameBlock();

// Hides every graphic block editor of the active document, or shows them without activating them.
void ShowGraphicEditorViews(bool show);
