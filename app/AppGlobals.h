#pragma once

class CMainFrame;
class COstMdiChildWnd;
class COstWinApp;
class COstWinDoc;
class CView;

// The process-wide accessors of the application layer.
COstWinApp* AfxGetApp();
// The main window; null before start-up created it.
CMainFrame* GetMainFrame();
// The active MDI child frame, its view and its document; null when no child frame is active.
COstMdiChildWnd* GetActiveChildFrame();
CView* GetActiveView();
COstWinDoc* GetActiveDocument();

// Set by the transfer dialog while a transfer runs; idle processing then does nothing.
bool IsTransferRunning();
void SetTransferRunning(bool running);

// Sets or clears the modified flag of the active document, if there is one.
void SetActiveDocumentModified(bool modified);
