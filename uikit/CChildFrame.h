#pragma once

#include <QMdiSubWindow>

class CView;

// An MDI child frame holding one view of one kind. The kind comes from the next view kind when the
// frame is made and never changes; it decides the frame's title and, in the program's frame, its
// icon and its palette.
class CChildFrame : public QMdiSubWindow
{
public:
    // Takes over the next view kind.
    explicit CChildFrame(QWidget* parent = nullptr);
    ~CChildFrame() override;

    int GetViewKind() const { return m_viewKind; }
    int GetHelpId() const { return m_helpId; }
    void SetHelpId(int helpId) { m_helpId = helpId; }

    CView* GetView() const;
    // Rebuilds the title: the document's title, ':' and the view's part, " *" while the view is modified.
    void OnUpdateFrameTitle();

private:
    const int m_viewKind;
    int m_helpId = 3;
};

// The child frame the view sits in; null when it is not in one.
CChildFrame* GetParentFrame(const CView& view);
