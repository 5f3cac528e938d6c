#pragma once

#include "uikit/CFormViewGeneral.h"

#include <QTreeWidget>

#include <cstdint>
#include <memory>
#include <optional>

class TreeItemBubble;

// The tree of the cross reference: a root per text number of the current language that objects
// use, in ascending number, with the using objects under it in project order. The selection and
// the expand state survive a refill.
class CLangXrefTreeCtrl final : public QTreeWidget
{
    Q_OBJECT
public:
    enum : int { ID_EDIT = 30209, ID_EXPAND_ALL = 30252, ID_COLLAPSE = 30253 };

    explicit CLangXrefTreeCtrl(QWidget* parent = nullptr);
    ~CLangXrefTreeCtrl() override;

    void Fill();
    // The project changed: the items may name objects that are gone. The tree is refilled once the
    // changes are through, and before any item's object is used.
    void MarkStale();
    void ExpandAll(bool expand);
    // The selected item's object; null on a text-number item or without selection.
    DBase* SelectedObject() const;
    // Opens the editor of the selected object; nothing on a text-number item.
    void EditSelected();

    const TreeItemBubble& Bubble() const { return *m_bubble; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_expanded = true;
    bool m_stale = false;
    std::unique_ptr<TreeItemBubble> m_bubble;
};

// The language cross reference view: which objects use each text number of the current language.
// It is refilled when it is activated, and after change notices, so that no item names an object
// that is gone.
class CLangXref final : public CFormViewGeneral
{
    Q_OBJECT
public:
    enum : int { IDC_TREE = 987 };

    explicit CLangXref(QWidget* parent = nullptr);
    ~CLangXref() override;

    CLangXrefTreeCtrl& Tree() const { return *m_tree; }
    void OnUpdate(CView*, int, DBase*) override { m_tree->MarkStale(); }
    void OnActivateView(bool activate) override;
    // Enter opens the selected object's editor instead of closing the view.
    bool CloseIfApplied() override;

protected:
    void OnInitialUpdate() override;
    void SetupResizeControls() override;

private:
    CLangXrefTreeCtrl* m_tree;
    std::optional<bool> m_active;  // unset until the first activation
};

// Makes the cross reference the view class of its kind.
void RegisterLangXrefView();
