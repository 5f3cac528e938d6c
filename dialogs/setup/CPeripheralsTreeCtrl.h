#pragma once

#include <QTimer>
#include <QTreeWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CBubble;
class DJkeyContainer;
class QLabel;
class QMenu;

// The terminal's hardware as a tree: built-in ports, expansion slots with their cards and card
// ports, and under each port the functions that use it. A function moves to another port by drag
// and drop or by its "&Connection" submenu; every node with settings opens them. The tree holds no
// data of its own: it is rebuilt from the project after each change.
class CPeripheralsTreeCtrl final : public QTreeWidget
{
    Q_OBJECT
public:
    // The item data word: byte 3 the kind, the other bytes as the kind says.
    enum NodeKind : std::uint32_t { kOtherNode = 0, kFunctionNode = 1, kHardwareNode = 2 };
    // Hardware categories (byte 2 of a hardware node).
    enum Category : int { kBuiltInPort1 = 1, kBuiltInPort2 = 2, kExpansionRoot = 3, kSlot = 4, kCard = 5, kCardPort = 6 };
    static constexpr int kFunctionCount = 11;
    static constexpr int kMaxKeyboards = 4;
    static constexpr int kImageCount = 21;
    static constexpr int kBlinkMs = 300;
    // Commands of the context menu.
    enum Command : int { kCmdProperties = 30198, kCmdAddKeyboard = 30207, kCmdDeleteKeyboard = 30208, kCmdOpenKeyboard = 30209 };

    explicit CPeripheralsTreeCtrl(QWidget* parent = nullptr);
    ~CPeripheralsTreeCtrl() override;

    void InitTree();
    void RebuildTree();

    static std::uint32_t NodeData(const QTreeWidgetItem* node);
    // The node of a function (1..11), built-in port (1..2), slot, card, card port, keyboard; null
    // when the tree has none.
    QTreeWidgetItem* FunctionNode(int function) const { return m_functions[std::size_t(function - 1)]; }
    QTreeWidgetItem* BuiltInPortNode(int port) const { return m_ports[std::size_t(port - 1)]; }
    QTreeWidgetItem* ExpansionRootNode() const { return m_expansionRoot; }
    QTreeWidgetItem* SlotNode(int slot) const { return m_slots[std::size_t(slot - 1)]; }
    QTreeWidgetItem* CardNode(int slot) const { return m_cards[std::size_t(slot - 1)]; }
    QTreeWidgetItem* CardPortNode(int slot, int index) const { return m_cardPorts[std::size_t(slot - 1)][std::size_t(index - 1)]; }
    QTreeWidgetItem* UnusedNode() const { return m_unused; }
    QTreeWidgetItem* DriverNode(int controller) const { return m_drivers[std::size_t(controller - 1)]; }
    QTreeWidgetItem* KeyboardNode(int number) const { return m_keyboards[std::size_t(number - 1)]; }

    // Whether the node has a settings dialog (open = false), or opens it (open = true; true when it
    // ran).
    bool OpenProperties(QTreeWidgetItem* node, bool open);
    bool OpenSelected();

    // The port a node stands for as a drop target of function f; 0 when it refuses f.
    int GetDropPort(const QTreeWidgetItem* node, int function) const;
    // Starts dragging a function node; false when no node would take it.
    bool BeginDrag(QTreeWidgetItem* node);
    bool IsDragging() const { return m_dragging; }
    // Moves the pointer over a node while dragging (null: over none).
    void DragOver(QTreeWidgetItem* node);
    // Drops on the highlighted node: true when the function took its port; a refusal beeps.
    bool Drop();
    // Ends a drag without effect; false when none was in progress.
    bool CancelDrag();
    QTreeWidgetItem* DropHighlight() const { return m_highlight; }
    // The nodes that blink as drop targets, and the image they show now (19 or 20).
    const std::vector<QTreeWidgetItem*>& DropTargets() const { return m_targets; }
    int BlinkImage() const { return m_blinkImage; }

    // The context menu of a node, its actions carrying their commands; null when it has no items.
    std::unique_ptr<QMenu> BuildContextMenu(QTreeWidgetItem* node);
    // Runs a command of the context menu on the context node.
    void RunCommand(int command);
    // A "&Connection" choice: moves the function to the port.
    void SetConnection(int function, std::uint32_t port);

    static const QIcon& Image(int index);
    // The balloon's text for a node (empty: none).
    QString BubbleText(const QTreeWidgetItem* node) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, int image, std::uint32_t data);
    void AddBuiltInPort(int port);
    void BuildPortNodes(int slot);
    void AddFunctionNode(int function);
    QTreeWidgetItem* FindPortNode(std::uint32_t port) const;
    // The handles whose selection survives a rebuild, in a fixed order.
    std::vector<QTreeWidgetItem**> RecordedHandles();
    void ClearHandles();
    bool Contains(const QTreeWidgetItem* ancestor, const QTreeWidgetItem* node) const;
    int CardTypeOf(int slot) const;
    // Assigns function f the port and applies the new connection's port defaults; false when refused.
    bool MoveFunction(int function, std::uint32_t port);
    void MarkDocumentModified();
    void SetTargetImages(int image);
    void EndDrag();
    void UpdateBubble(const QPoint& point);
    void HideBubble();
    void ShowDragImage(const QPoint& globalPoint);

    std::array<QTreeWidgetItem*, 2> m_ports{};
    QTreeWidgetItem* m_expansionRoot = nullptr;
    std::array<QTreeWidgetItem*, 2> m_slots{};
    std::array<QTreeWidgetItem*, 2> m_cards{};
    std::array<std::array<QTreeWidgetItem*, 3>, 2> m_cardPorts{};
    std::array<QTreeWidgetItem*, kFunctionCount> m_functions{};
    QTreeWidgetItem* m_unused = nullptr;
    std::array<QTreeWidgetItem*, 2> m_drivers{};
    std::array<QTreeWidgetItem*, kMaxKeyboards> m_keyboards{};

    DJkeyContainer* m_keyboardList = nullptr;  // the project setup's, borrowed

    bool m_dragging = false;
    int m_dragFunction = 0;
    QTreeWidgetItem* m_dragNode = nullptr;
    QTreeWidgetItem* m_highlight = nullptr;
    std::vector<QTreeWidgetItem*> m_targets;
    int m_blinkImage = 19;
    QTimer m_blink;
    QLabel* m_dragImage = nullptr;  // owned as a child window
    QPoint m_pressPoint;
    QTreeWidgetItem* m_pressNode = nullptr;

    QTreeWidgetItem* m_contextNode = nullptr;

    std::unique_ptr<CBubble> m_bubble;  // a top-level tip window: owned here, not by Qt
    QString m_bubbleText;
    const QTreeWidgetItem* m_bubbleNode = nullptr;
};
