#pragma once

#include "uikit/CChildFrame.h"

class COstWinDoc;
class CView;

// The program's MDI child frame: its view kind decides its icon and the palette shown while it is
// active, and it closes only when its document lets it.
class COstMdiChildWnd final : public CChildFrame
{
public:
    // Takes over the next view kind; the view is made when the document attaches it.
    explicit COstMdiChildWnd(QWidget* parent = nullptr);
    ~COstMdiChildWnd() override;

    COstWinDoc* GetDocument() const;
    // Makes a view of the frame's kind for the document and puts it into the frame; null when the
    // kind has no view class.
    CView* CreateView(COstWinDoc& document);

    // Whether the frame's view lets it close (the document asks before closing the frame).
    bool CanCloseView();
    // Activation by the MDI area: makes the document's project current and shows the palette of the
    // kind (on), or hides it unless the frame activated next has the same kind (off).
    void OnMDIActivate(bool activate, COstMdiChildWnd* other);

    // Closes without asking the document (the document is being closed as a whole).
    void CloseWithoutAsking();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ShowKindPalette(bool show);

    bool m_closingUnasked = false;
};
