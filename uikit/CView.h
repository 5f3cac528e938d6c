#pragma once

#include <QWidget>

#include <optional>
#include <string>

class CCmdUI;
class CDocument;
class DBase;

// The base of every view in a project's child frame. A view belongs to one document, which tells
// it of changes with a hint number and the changed object (UpdateAllViews).
class CView : public QWidget
{
public:
    explicit CView(int viewKind, QWidget* parent = nullptr);
    ~CView() override;

    CDocument* GetDocument() const { return m_document; }
    int GetViewKind() const { return m_viewKind; }

    // After the document is loaded; by default the same as an update without hint.
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* sender, int hint, DBase* object);
    // When the program is idle, for every open view (the block editors announce size changes then).
    virtual void OnIdleUpdate() {}
    // The view's frame became the active child frame (activate) or stopped being it.
    virtual void OnActivateView(bool) {}
    // The frame is closing: the view's last look at it.
    virtual void OnDestroyView() {}

    // The view's part of its frame title (ANSI); "Undefined" for a view without a title.
    virtual std::string GetTitleText() const;
    // Whether the view holds edits that are not stored yet (" *" in the frame title).
    virtual bool IsViewModified() const { return false; }
    // Whether the frame may close; a view with pending edits asks the user.
    virtual bool CanCloseView() { return true; }
    // Stores an edit the view holds while it is made (a text typed in place, a cell being edited)
    // and ends it: before the current language changes, before a command that reads the whole
    // project (a save, the project test, a transfer, a print ...) and before a close asks.
    virtual void CommitPendingEdit() {}
    // The block (editors), table (text library table) or symbol (symbol editor) the view shows.
    virtual std::optional<int> GetViewNumber() const { return std::nullopt; }
    // Whether the Align palette may show with this view (the graphic editor: two or more objects
    // selected).
    virtual bool WantsAlignPalette() const { return false; }

    // Commands reach the active view first: true when the view handled the command or its update.
    virtual bool OnCommand(int) { return false; }
    virtual bool OnUpdateCommand(CCmdUI&) { return false; }

private:
    friend class CDocument;  // adds and removes its views

    const int m_viewKind;
    CDocument* m_document = nullptr;
};
