#pragma once

#include "uikit/BindingSource.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/CView.h"

#include <QPointer>
#include <QRect>

#include <memory>
#include <string>

class DBase;
class DataExchange;
struct SearchCriteria;
class ModificationTracker;
class UIRubberBandDlgMgr;

// A request that a list view hands on to each of its selected items (the I/O change dialogs
// collect the I/O references of the selection this way): 0 stops the walk.
class SelectionRequest
{
public:
    virtual ~SelectionRequest() = default;
    virtual int ApplyTo(DBase& item) = 0;
};

// The base of the form views shown in the child frames (its parent widget): the binding protocol
// of the base dialog, the " *" modified mark on the frame's caption, the frame placement and list
// column widths kept under the profile section "Position" (key: the view's title text), a resize
// manager for its controls, the text Cut/Copy/Paste of its edits and closing through OK and
// Cancel with the discard question (the frame asks CanCloseView before it closes).
class CFormViewGeneral : public CView, public BindingSource
{
    Q_OBJECT
public:
    explicit CFormViewGeneral(int viewKind, QWidget* parent = nullptr);
    ~CFormViewGeneral() override;

    // Run once by the document template after the view's frame exists.
    void OnInitialUpdate() override;
    // The text the frame shows as its title, ANSI; "Undefined title" in the base.
    std::string GetTitleText() const override;
    bool IsViewModified() const override { return m_modified; }
    bool CanCloseView() override { return ConfirmDiscard(); }
    // Routes the Edit menu's Cut, Copy and Paste to the handlers below.
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;
    // The view's main list, whose column widths the profile keeps; none in the base.
    virtual CQMListCtrl* GetListCtrl() const;
    // Hands the request to each selected item until one answers 0, and answers that; the base has
    // no items and answers 0.
    virtual int ApplyToSelection(SelectionRequest& request);

    // The OK road of a view: exchange, Validate, StoreData, modified cleared, document modified.
    bool ApplyChanges();
    // OK: applies, then closes the frame; nothing while a print preview is shown.
    virtual bool CloseIfApplied();
    // Cancel: closes the frame (which asks ConfirmDiscard); nothing while a print preview is shown.
    virtual void CloseFrame();
    // Asks before discarding unapplied changes; No puts the focus back where it was before.
    bool ConfirmDiscard();
    void SetModified(bool modified);
    bool IsModified() const { return m_modified; }

    // The Edit menu's commands on this view; the base works on the focused edit's text.
    virtual void OnEditCut();
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    virtual bool IsEditCutEnabled() const;
    virtual bool IsEditCopyEnabled() const;
    virtual bool IsEditPasteEnabled() const;

    bool GetBinding(int index, ControlBinding& binding) override;

    // The Find window's questions; a view that can be searched answers them, the base says no.
    // Whether the view can be searched now.
    virtual bool CanFind() { return false; }
    // Fills the criteria for the Find window (options, what it offers, a text to propose); true
    // when the view takes the search.
    virtual bool PrepareFind(SearchCriteria&) { return false; }
    // Finds and shows the next match from the current place in the criteria's direction.
    virtual bool FindNext(SearchCriteria&) { return false; }

protected:
    virtual void DoDataExchange(DataExchange& dx);
    virtual void PreInitialUpdate() {}
    virtual void FillList() {}
    // Registers the view's controls with the resize manager.
    virtual void SetupResizeControls() {}
    virtual bool Validate() { return true; }
    virtual void StoreData() {}

    bool UpdateData(bool saving);
    void LoadAll() { ::LoadAll(*this); }
    void StoreAll() { ::StoreAll(*this); }
    void LimitTexts() { ::LimitTexts(*this); }
    // Every binding, its control enabled or not.
    bool AreBindingsValid(ControlBinding& failing) { return ::AreBindingsValid(*this, failing, DisabledControls::Test); }
    UIRubberBandDlgMgr& ResizeManager() { return *m_resizeManager; }
    void SetModificationTracking(bool on) { m_tracking = on; }
    QWidget* Frame() const { return parentWidget(); }

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RestorePlacement();
    void SavePlacement();
    void PostFrameClose();

    ModificationTracker* m_tracker;  // a QObject child
    std::unique_ptr<UIRubberBandDlgMgr> m_resizeManager;
    bool m_tracking = true;
    bool m_modified = false;
    // Kept from the initial update: the profile key and list are needed again on destruction.
    std::string m_profileKey;
    QPointer<CQMListCtrl> m_listForProfile;
    QRect m_normalFrameRect;
};
