#pragma once

#include <QMdiSubWindow>

class COstWinDoc;
class CView;

// An MDI child frame holding one view of one kind. The kind comes from the next view kind when the
// frame is made and never changes; it decides the frame's icon, its title and its palette.
class COstMdiChildWnd final : public QMdiSubWindow
{
public:
    // Takes over the next view kind; the view is made when the document attaches it.
    explicit COstMdiChildWnd(QWidget* parent = nullptr);
    ~COstMdiChildWnd() override;

    int GetViewKind() const { return m_viewKind; }
    int GetHelpId() const { return m_helpId; }
    void SetHelpId(int helpId) { m_helpId = helpId; }

    CView* GetView() const;
    COstWinDoc* GetDocument() const;
    // Makes a view of the frame's kind for the document and puts it into the frame; null when the
    // kind has no view class.
    CView* CreateView(COstWinDoc& document);

    // Whether the frame's view lets it close (the document asks before closing the frame).
    bool CanCloseView();
    // Rebuilds the title: the document's title, ':' and the view's part, " *" while the view is modified.
    void OnUpdateFrameTitle();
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

    const int m_viewKind;
    int m_helpId = 3;
    bool m_closingUnasked = false;
};
