#pragma once

#include "dialogs/setup/CMultiLangNode.h"

#include <QString>
#include <QTreeWidget>

#include <memory>
#include <vector>

class CBubble;
class DTextLibraryTable;
class QMenu;

// The tree of the project's user languages, each with its character set and system language. Its
// context menus, keys and label editing add, rename and delete languages and change their settings
// through the project's language tool; every item carries its node, and the nodes, held in parent
// before child order, say what each item shows.
class CMultilangTreeCtrl : public QTreeWidget, public MultiLangNodeTree
{
    Q_OBJECT
public:
    explicit CMultilangTreeCtrl(QWidget* parent = nullptr);
    ~CMultilangTreeCtrl() override;

    // The tip bubble, the pictures and the nodes of the current project.
    void InitTree();
    void FillTree();
    // Sets every node's label and picture, making the items of new nodes.
    void UpdateItems() override;
    // After a change of the current node's language: the node is made anew in its place, so that its
    // children show the new settings.
    void RefreshNode();

    // Makes a node at the end of the list (or at position), its children too for a language node.
    CMultiLangNode& AddNode(int kind, DTextLibraryTable* table, CMultiLangNode* parent) override;
    const std::vector<std::unique_ptr<CMultiLangNode>>& Nodes() const override { return m_nodes; }
    CMultiLangNode* SelectedNode() const;
    static CMultiLangNode* NodeOf(const QTreeWidgetItem* item);

    // The selected node's context menu; its commands carry their ids ("commandId").
    std::unique_ptr<QMenu> CreateContextMenu();
    void ShowContextMenu();
    // Runs a command of the tree on the selected node; false when it does not apply.
    bool RunCommand(int id);
    void StartRename();
    bool IsEditingLabel() const { return m_editingLabel; }
    void SetEditingLabel(bool editing) override { m_editingLabel = editing; }
    // The label editor's end: the node takes the name or refuses it; the label always comes back
    // from the node.
    void EndRename(const QString& text);

    // The wizard making new languages; true when it ended with Finish.
    bool RunLanguageWizard() override;
    // The properties sheet of the selected language.
    void RunProperties();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Removes a node, its item and, for a language node, its children.
    void DeleteNode(CMultiLangNode* node);
    // The language node of the selected node (itself, or its parent).
    CMultiLangNode* SelectedLanguageNode() const;
    void UpdateBubble(const QPoint& point);
    void HideBubble();

    std::vector<std::unique_ptr<CMultiLangNode>> m_nodes;  // parents before children
    CMultiLangNode* m_current = nullptr;                   // the node a refresh is about
    CMultiLangNode* m_selectAfterUpdate = nullptr;
    std::size_t m_insertAt = 0;  // where AddNode puts its node while a node is made anew
    bool m_inserting = false;
    bool m_editingLabel = false;
    std::unique_ptr<CBubble> m_bubble;  // a top-level tip window: owned here, not by Qt
    QString m_bubbleText;
    const QTreeWidgetItem* m_bubbleItem = nullptr;
};
