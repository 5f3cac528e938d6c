/*
 * Shows the project's languages as a tree and turns menu choices, keys and mouse actions into
 * commands on the selected node. m_nodes owns the nodes in tree order, parents before their
 * children, while the Qt items point back at them; nodes are made first, and UpdateItems then
 * gives them items. Commands meet in RunCommand, which asks the node or the language tool to
 * change the project and then rebuilds as much of the tree as the change affects. A rebuild
 * destroys nodes, so pointers to them must not be kept across FillTree or RefreshNode.
 */
#include "dialogs/setup/CMultilangTreeCtrl.h"

#include "dialogs/setup/CMultiLangNode.h"
#include "dialogs/setup/MultiLangSheet.h"
#include "model/CLangTool.h"
#include "model/DTextLibraryTable.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/CBubble.h"
#include "uikit/CommandIcon.h"
#include "uikit/DataExchange.h"
#include "uikit/FrameBars.h"
#include "uikit/FrameworkHost.h"
#include "uikit/GeneralSettings.h"
#include "uikit/LanguageMenus.h"
#include "uikit/QtText.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <iterator>

namespace {

// The item data under this role holds the address of the node; UpdateItems writes it and NodeOf
// reads it.
constexpr int kNodeRole = Qt::UserRole;

// The pictures of the nodes in image order: root, language, character set, system language.
constexpr const char* kImageNames[] = {"language-tree-0-user-languages", "language-tree-1-language",
                                       "language-tree-2-character-set", "language-tree-3-system-language"};

QIcon Image(int image)
{
    return image >= 0 && image < int(std::size(kImageNames)) ? NamedIcon(kImageNames[image]) : QIcon();
}

// The label editor: it shows the language's name, not its label, and hands the edited text to the
// tree instead of writing it into the item.
class LanguageNameDelegate final : public QStyledItemDelegate
{
public:
    // The tree is passed as the parent and so deletes the delegate.
    explicit LanguageNameDelegate(CMultilangTreeCtrl& tree) : QStyledItemDelegate(&tree), m_tree(tree) {}

    void setEditorData(QWidget* editor, const QModelIndex&) const override
    {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        const CMultiLangNode* node = m_tree.SelectedNode();
        if (!edit || !node)
            return;
        // The item's text is a label such as "(2) Name", and only "Name" may be edited, so the
        // default text is replaced by the language's name.
        edit->setText(ToQt(node->GetLanguageName()));
        edit->selectAll();
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override
    {
        // The item is left alone here; after a successful rename the node has the tree write the
        // new label.
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            m_tree.EndRename(edit->text());
    }

private:
    CMultilangTreeCtrl& m_tree;
};

} // namespace

CMultilangTreeCtrl::CMultilangTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setIconSize(QSize(16, 16));
    // With no triggers set, Qt doesn't open an editor by itself, and editing begins in
    // StartRename, which checks the node first.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new LanguageNameDelegate(*this));
    // Also covers an edit that is cancelled: no text is handed in then, so EndRename would not
    // reset the flag.
    connect(itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { m_editingLabel = false; });
}

CMultilangTreeCtrl::~CMultilangTreeCtrl()
{
    // The main frame's language menu shows what the tree changed.
    if (DProject* project = GetProject(); project && project->GetLangTool())
        project->GetLangTool()->SetMenuBuilt(false);
}

void CMultilangTreeCtrl::InitTree()
{
    if (!m_bubble)
        m_bubble = std::make_unique<CBubble>(this);
    // Without tracking, Qt reports mouse moves only while a button is held, and the bubble would
    // not follow the pointer.
    setMouseTracking(true);
    FillTree();
}

void CMultilangTreeCtrl::FillTree()
{
    // The bubble remembers an item, and m_current and m_selectAfterUpdate refer to nodes, so all
    // three are reset along with the items and nodes that go here.
    HideBubble();
    clear();
    m_nodes.clear();
    m_current = nullptr;
    m_selectAfterUpdate = nullptr;
    DProject* project = GetProject();
    CMultiLangNode& root = AddNode(CMultiLangNode::kRoot, nullptr, nullptr);
    // The slots 0 to 9 may have gaps; a slot without a table gets no node, and the languages keep
    // the order of their indexes.
    for (int index = 0; project && index < 10; ++index) {
        std::string name;
        if (DTextLibraryTable* table = project->GetTextTableName(index, name))
            AddNode(CMultiLangNode::kLanguage, table, &root);
    }
    // Nodes have no items until this call, so the selection has to come after it.
    UpdateItems();
    m_current = &root;
    setCurrentItem(root.GetItem());
    expandAll();
}

CMultiLangNode& CMultilangTreeCtrl::AddNode(int kind, DTextLibraryTable* table, CMultiLangNode* parent)
{
    auto node = std::make_unique<CMultiLangNode>(*this, kind, table, parent);
    CMultiLangNode& made = *node;
    // While a node is replaced, the index moves on with each insertion, so the children land right
    // behind their parent: with m_insertAt at 4 the language goes to 4, its character set to 5 and
    // its system language to 6, and the old node moves to 7.
    if (m_inserting)
        m_nodes.insert(m_nodes.begin() + std::ptrdiff_t(m_insertAt++), std::move(node));
    else
        m_nodes.push_back(std::move(node));
    // The node must be in the list before its children are made, or they would stand ahead of it.
    // The reference stays valid while the list grows, as the list holds pointers.
    made.CreateChildren();
    return made;
}

// Existing items just get a fresh label and picture, and nodes without an item get one. Parents
// come first in m_nodes, so a parent's item exists by the time its children need it.
void CMultilangTreeCtrl::UpdateItems()
{
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        CMultiLangNode& node = *m_nodes[i];
        QTreeWidgetItem* item = node.GetItem();
        if (!item) {
            // A new item takes its node's place among its siblings.
            const auto before = std::count_if(m_nodes.begin(), m_nodes.begin() + std::ptrdiff_t(i),
                                              [&](const auto& other) { return other->GetParent() == node.GetParent(); });
            item = new QTreeWidgetItem;
            if (CMultiLangNode* parent = node.GetParent(); parent && parent->GetItem())
                parent->GetItem()->insertChild(int(before), item);
            else
                insertTopLevelItem(int(before), item);
            item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(&node)));
            // Asks without starting a rename; the language nodes that have a table become
            // editable.
            if (node.BeginRename(false))
                item->setFlags(item->flags() | Qt::ItemIsEditable);
            node.SetItem(item);
        }
        item->setText(0, ToQt(node.GetDisplayText()));
        item->setIcon(0, Image(node.GetImage()));
    }
    // The wanted node may have had no item when it was chosen, so the selection waits until the
    // loop has made one.
    if (m_selectAfterUpdate && m_selectAfterUpdate->GetItem())
        setCurrentItem(m_selectAfterUpdate->GetItem());
    m_selectAfterUpdate = nullptr;
    if (topLevelItemCount() > 0)
        scrollToItem(topLevelItem(0));
}

// Replaces the node in m_current by a new one with the same kind, table and parent, so that texts
// worked out in the constructor are read again. Its children are made anew with it.
void CMultilangTreeCtrl::RefreshNode()
{
    const auto place = std::find_if(m_nodes.begin(), m_nodes.end(), [this](const auto& node) { return node.get() == m_current; });
    if (place == m_nodes.end())
        return;
    m_inserting = true;
    m_insertAt = std::size_t(place - m_nodes.begin());
    // The copy is made while the old node still exists, because its kind, table and parent are
    // read from it. m_current then points at a deleted node until it is set to the copy.
    CMultiLangNode* copy = &AddNode(m_current->GetKind(), m_current->GetTable(), m_current->GetParent());
    m_inserting = false;
    DeleteNode(m_current);
    m_current = copy;
    m_selectAfterUpdate = copy;
    UpdateItems();
    if (copy->GetItem()) {
        copy->GetItem()->setExpanded(true);
        for (int i = 0; i < copy->GetItem()->childCount(); ++i)
            copy->GetItem()->child(i)->setExpanded(true);
    }
    if (DProject* project = GetProject())
        project->MarkModified();
    Host().SetActiveDocumentModified(true);
}

void CMultilangTreeCtrl::DeleteNode(CMultiLangNode* node)
{
    if (!node)
        return;
    // Must come before the item is deleted, as the bubble would otherwise keep a pointer to it.
    if (m_bubbleItem == node->GetItem())
        HideBubble();
    // Deleting a tree item takes it out of the widget and deletes its child items too, so the
    // child nodes have to leave m_nodes below.
    delete node->GetItem();
    // Read before the erase: the node itself goes while the list is still being walked.
    const bool withChildren = node->GetKind() == CMultiLangNode::kLanguage;
    std::erase_if(m_nodes, [node, withChildren](const auto& other) {
        return other.get() == node || (withChildren && other->GetParent() == node);
    });
}

// Null for no item; otherwise the node whose address UpdateItems stored in the item.
CMultiLangNode* CMultilangTreeCtrl::NodeOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<CMultiLangNode*>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

CMultiLangNode* CMultilangTreeCtrl::SelectedNode() const
{
    return NodeOf(currentItem());
}

// The root is returned as it is, so callers that need a language have to check the kind.
CMultiLangNode* CMultilangTreeCtrl::SelectedLanguageNode() const
{
    CMultiLangNode* node = SelectedNode();
    if (node && (node->GetKind() == CMultiLangNode::kCharSet || node->GetKind() == CMultiLangNode::kSystemLanguage))
        return node->GetParent();
    return node;
}

std::unique_ptr<QMenu> CMultilangTreeCtrl::CreateContextMenu()
{
    CMultiLangNode* node = SelectedNode();
    if (!node)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    AppendLanguageMenu(*menu, node->BuildContextMenu());
    // The actions carry their command in the "commandId" property, which ShowContextMenu reads as
    // well.
    for (QAction* action : menu->actions())
        if (action->property("commandId").toInt() == CMultiLangNode::kCmdProperties)
            menu->setDefaultAction(action);
    return menu;
}

void CMultilangTreeCtrl::ShowContextMenu()
{
    QTreeWidgetItem* item = currentItem();
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    if (!item || !menu)
        return;
    HideBubble();
    const QRect label = visualItemRect(item);
    QAction* chosen = menu->exec(viewport()->mapToGlobal(label.bottomLeft()));
    // Nothing is chosen when the menu is closed without a pick, and no command runs then.
    if (chosen)
        RunCommand(chosen->property("commandId").toInt());
}

// Answers whether the command was carried out; a cancelled wizard or a declined deletion gives
// false. Ids that the switch doesn't know are passed to the language tool.
bool CMultilangTreeCtrl::RunCommand(int id)
{
    CMultiLangNode* node = SelectedNode();
    if (!node)
        return false;
    switch (id) {
    case CMultiLangNode::kCmdNewLanguage:
        if (!node->CanAddLanguage(true))
            return false;
        FillTree();
        if (m_current && m_current->GetItem())
            m_current->GetItem()->setExpanded(true);
        return true;
    case CMultiLangNode::kCmdDeleteLanguage:
    case CMultiLangNode::kCmdDeleteSystemLanguage: {
        CMultiLangNode* language = SelectedLanguageNode();
        CMultiLangNode* target = node;
        // The command can come from the language node or one of its children, so the
        // system-language node is looked up under the language. A plain delete acts on the
        // selected node itself.
        if (id == CMultiLangNode::kCmdDeleteSystemLanguage)
            for (const auto& child : m_nodes)
                if (child->GetParent() == language && child->GetKind() == CMultiLangNode::kSystemLanguage)
                    target = child.get();
        if (!target->Delete(true))
            return false;
        // Other languages may have used the system language that went: every node is made anew.
        DTextLibraryTable* kept = target->GetKind() == CMultiLangNode::kLanguage ? nullptr : language->GetTable();
        // Destroys node, language and target, which is why the table was read beforehand. The
        // table outlives the rebuild because only a system language was removed, and it serves to
        // find the same language among the new nodes. After a whole language has been deleted,
        // kept is null and the root stays selected.
        FillTree();
        for (const auto& other : m_nodes)
            if (kept && other->GetKind() == CMultiLangNode::kLanguage && other->GetTable() == kept)
                setCurrentItem(other->GetItem());
        return true;
    }
    case CMultiLangNode::kCmdRename:
        if (!node->BeginRename(false))
            return false;
        StartRename();
        return true;
    case CMultiLangNode::kCmdProperties:
        RunProperties();
        UpdateItems();
        return true;
    default: break;
    }
    CMultiLangNode* language = SelectedLanguageNode();
    DProject* project = GetProject();
    CLangTool* tool = project ? project->GetLangTool() : nullptr;
    // The root is shut out here because it has no language table to give to the tool.
    if (!language || language->GetKind() != CMultiLangNode::kLanguage || !tool ||
        !tool->OnMenuCommand(id, language->GetTable()))
        return false;
    // RefreshNode works on m_current, so the language is stored there even when one of its
    // children was selected.
    m_current = language;
    // A font shows only in a label part that is read at each update, so new labels are enough.
    // Lower ids change choices whose texts the nodes hold from their construction, and the
    // language node is made anew.
    if (id >= CLangTool::kCmdFont)
        UpdateItems();
    else
        RefreshNode();
    return true;
}

void CMultilangTreeCtrl::StartRename()
{
    QTreeWidgetItem* item = currentItem();
    CMultiLangNode* node = NodeOf(item);
    // BeginRename(true) sets the editing flag before the editor opens; EndRename ignores any text
    // that arrives without it.
    if (!node || m_editingLabel || !node->BeginRename(true))
        return;
    HideBubble();
    editItem(item);
}

void CMultilangTreeCtrl::EndRename(const QString& text)
{
    // A refusal's message takes the focus from the editor, which would hand the text in again.
    if (!m_editingLabel)
        return;
    // Cleared before the checks, since either refusal can show a message, and the text handed in
    // again by the lost focus must find the flag already off.
    m_editingLabel = false;
    // Names are kept in the terminal's 8-bit code page, whatever the language's texts.
    if (RefuseLettersOutside(this, text.toStdU16String(), CodePage::Oem))
        return;
    if (CMultiLangNode* node = SelectedNode())
        node->Rename(FromQt(text));
}

void CMultilangTreeCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click first selects the item under the pointer, so the menu belongs to it. A menu
    // opened by the keyboard, or by a click beside the items, keeps the current item.
    if (event->reason() == QContextMenuEvent::Mouse)
        if (QTreeWidgetItem* item = itemAt(event->pos()))
            setCurrentItem(item);
    ShowContextMenu();
    event->accept();
}

void CMultilangTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    CMultiLangNode* node = SelectedNode();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // During an edit these keys are not commands, so they go to the base class.
    if (node && !m_editingLabel) {
        if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
            RunCommand(CMultiLangNode::kCmdNewLanguage);
            return;
        }
        // On a system-language node this removes the language's own user-defined system language;
        // the root and character-set nodes have no table, and Delete refuses them.
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
            RunCommand(CMultiLangNode::kCmdDeleteLanguage);
            return;
        }
        if (event->key() == Qt::Key_F2) {
            RunCommand(CMultiLangNode::kCmdRename);
            return;
        }
        // Only Alt with Enter is handled here; plain Enter goes on to the base class.
        if (enter && event->modifiers() & Qt::AltModifier) {
            RunCommand(CMultiLangNode::kCmdProperties);
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

// The base class is not called, so a double click starts a rename without also folding or
// unfolding the branch.
void CMultilangTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (QTreeWidgetItem* item = itemAt(event->pos()); item && !m_editingLabel) {
        setCurrentItem(item);
        RunCommand(CMultiLangNode::kCmdRename);
    }
    event->accept();
}

void CMultilangTreeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    UpdateBubble(event->pos());
    QTreeWidget::mouseMoveEvent(event);
}

void CMultilangTreeCtrl::leaveEvent(QEvent* event)
{
    HideBubble();
    QTreeWidget::leaveEvent(event);
}

void CMultilangTreeCtrl::UpdateBubble(const QPoint& point)
{
    if (!m_bubble)
        return;
    const GeneralSettings* settings = Bars().Settings();
    if (!settings || !settings->m_showToolTips || !isActiveWindow())
        return;
    const QTreeWidgetItem* item = itemAt(point);
    // Only the label itself shows the bubble.
    if (item && !visualItemRect(item).contains(point))
        item = nullptr;
    const QString text = item ? QStringLiteral("Right-click to edit.") : QString();
    // Moves within the same label end here, so the bubble is not hidden and shown again at each
    // step.
    if (text == m_bubbleText && item == m_bubbleItem)
        return;
    m_bubble->Hide();
    m_bubbleText = text;
    m_bubbleItem = item;
    if (!text.isEmpty()) {
        // Placed below the pointer by half a small icon, for instance 8 pixels for a 16-pixel
        // icon.
        const QPoint at = QCursor::pos() + QPoint(0, style()->pixelMetric(QStyle::PM_SmallIconSize) / 2);
        m_bubble->Show(at.x(), at.y(), text);
    }
}

void CMultilangTreeCtrl::HideBubble()
{
    if (m_bubble)
        m_bubble->Hide();
    // Forgetting text and item makes the next move over the same label count as a change, so the
    // bubble can appear again.
    m_bubbleText.clear();
    m_bubbleItem = nullptr;
}

// The bubble is hidden first because the modal sheet takes over the mouse. Any result other than
// Finish counts as cancelled, and RunCommand then leaves the tree as it is.
bool CMultilangTreeCtrl::RunLanguageWizard()
{
    HideBubble();
    MultiLangSheet sheet(true, this);
    return sheet.exec() == MultiLangSheet::kWizardFinish;
}

void CMultilangTreeCtrl::RunProperties()
{
    HideBubble();
    MultiLangSheet sheet(false, this);
    sheet.exec();
}
