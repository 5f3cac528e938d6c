#pragma once

class CMainFrame;
class COstMdiChildWnd;
class COstWinApp;
class COstWinDoc;

// The process-wide accessors of the application layer.
COstWinApp* AfxGetApp();
// The main window; null before start-up created it.
CMainFrame* GetMainFrame();
// The active MDI child frame and its view's document; null when no child frame is active.
COstMdiChildWnd* GetActiveChildFrame();
COstWinDoc* GetActiveDocument();

// Sets or clears the modified flag of the active document, if there is one.
void SetActiveDocumentModified(bool modified);
