#pragma once

#include <QTreeWidget>

#include <cstdint>
#include <memory>
#include <vector>

class DBase;
class DIOValue;
class DLoggerContainer;

// The project's data loggers as a tree: the logger container, each logger under it and each
// logger's 16 signal slots under the logger. The data logger view hosts it; from it the user adds,
// deletes and edits loggers and edits single slots. It keeps nothing of its own but the selection:
// every change rebuilds it from the project.
class TreeItemBubble;

class CLoggersTree : public QTreeWidget
{
    Q_OBJECT
public:
    enum : int { ID_EDIT = 30209, ID_DELETE = 30208, ID_ADD = 30207, ID_EXPAND_ALL = 30252, ID_COLLAPSE = 30253 };

    explicit CLoggersTree(QWidget* parent = nullptr);
    ~CLoggersTree() override;

    // Fills the tree; the hosting view calls it on its initial update.
    void Initialize();
    // Refills the tree and has the container recompute its size.
    void Refresh();
    // Edits the selected item: a slot in the I/O dialog, a logger in its own dialog.
    void EditSelection();
    void DeleteSelection();
    void AddLogger();
    void ExpandEverything();
    void CollapseEverything();
    // Runs a command of the context menu; false for an id it does not know or does not show now.
    bool RunCommand(int id);
    // The commands the context menu shows now, in menu order.
    std::vector<int> MenuCommands() const;

    // The item data: what the item stands for.
    static DBase* ObjectOf(const QTreeWidgetItem* item);
    static DIOValue* SlotOf(const QTreeWidgetItem* item);

    const TreeItemBubble& Bubble() const { return *m_bubble; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Fill();
    DLoggerContainer* Container() const;
    void SetItemData(QTreeWidgetItem& item, const void* data, int kind);
    // Selects the remembered item when it is still there, else the last logger, else the root.
    void SelectRemembered(QTreeWidgetItem* fallback);

    const void* m_remembered = nullptr;  // the data of the selected item before a refill
    std::unique_ptr<TreeItemBubble> m_bubble;
};
