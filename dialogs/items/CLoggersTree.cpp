/*
 * Shows the project's data loggers and turns menu, mouse and keyboard input into changes of the
 * model. Fill stores in each item a raw pointer to its model object plus a kind; ObjectOf and
 * SlotOf read that pair back, and the editing commands find their object through the current item.
 * The items do not own what they point to, so a change that removes model objects must be followed
 * by Refresh before an item is used again. Menu choices go through RunCommand, which accepts just
 * the ids MenuCommands lists for the present selection.
 */
#include "dialogs/items/CLoggersTree.h"

#include "core/StringTable.h"
#include "dialogs/items/CLogger.h"
#include "dialogs/items/EditProjectObject.h"
#include "model/DLoggerContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/TreeItemBubble.h"
#include "uikit/WaitCursor.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

namespace {

// Stored beside the pointer: slot items are answered by SlotOf, the other two kinds by ObjectOf.
enum ItemKind : int { kContainerItem, kLoggerItem, kSlotItem };
constexpr unsigned kStringRightClickToEdit = 668;
constexpr int kDataRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;

struct MenuRow
{
    int id;
    const char* text;
    bool needsSelection;  // shown only when the selection is not the root
};
// Row order is the order on screen. MenuCommands passes on ids only and contextMenuEvent finds the
// text again by id, so an id may occur just once.
constexpr MenuRow kMenu[] = {{CLoggersTree::ID_EDIT, "&Edit", true},
                             {CLoggersTree::ID_DELETE, "&Delete ", true},
                             {CLoggersTree::ID_ADD, "&Add ", false},
                             {CLoggersTree::ID_EXPAND_ALL, "Expand All", false},
                             {CLoggersTree::ID_COLLAPSE, "Collapse", false}};

// "Name (address)" style text of a slot: its address and, when it has one, its name.
std::string SlotText(const DIOValue& slot)
{
    // If the address text is "D10" and the name "Full", the result is "D10 Full". An empty address
    // gives an empty text even when the slot has a name.
    std::string text = slot.FormatAddress(true);
    if (!text.empty() && !slot.GetName().empty())
        text += " " + slot.GetName();
    return text;
}

void MarkModified()
{
    if (DProject* project = GetProject())
        project->MarkModified();
    Host().SetActiveDocumentModified(true);
}

} // namespace

CLoggersTree::CLoggersTree(QWidget* parent) : QTreeWidget(parent), m_bubble(std::make_unique<TreeItemBubble>(*this))
{
    setHeaderHidden(true);
    // Without tracking, Qt sends move events only while a button is held, and the bubble would not
    // follow the pointer.
    setMouseTracking(true);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { EditSelection(); });
}

// Defined here because the unique_ptr needs the complete TreeItemBubble, which the header only
// declares.
CLoggersTree::~CLoggersTree() = default;

void CLoggersTree::mouseMoveEvent(QMouseEvent* event)
{
    const QTreeWidgetItem* item = m_bubble->LabelAt(event->position().toPoint());
    m_bubble->Update(item, item ? ToQt(LoadResString(kStringRightClickToEdit)) : QString());
    QTreeWidget::mouseMoveEvent(event);
}

void CLoggersTree::leaveEvent(QEvent* event)
{
    // No move event follows once the pointer has left, so mouseMoveEvent could not take the bubble
    // away.
    m_bubble->Hide();
    QTreeWidget::leaveEvent(event);
}

void CLoggersTree::Initialize()
{
    Fill();
}

DLoggerContainer* CLoggersTree::Container() const
{
    DProject* project = GetProject();
    return project ? project->Get<DLoggerContainer>(DProject::kLoggers) : nullptr;
}

// Null for no item and for a slot, which is why DeleteSelection ignores a selected slot.
DBase* CLoggersTree::ObjectOf(const QTreeWidgetItem* item)
{
    if (!item || item->data(0, kKindRole).toInt() == kSlotItem)
        return nullptr;
    return static_cast<DBase*>(reinterpret_cast<void*>(item->data(0, kDataRole).value<quintptr>()));
}

DIOValue* CLoggersTree::SlotOf(const QTreeWidgetItem* item)
{
    if (!item || item->data(0, kKindRole).toInt() != kSlotItem)
        return nullptr;
    return static_cast<DIOValue*>(reinterpret_cast<void*>(item->data(0, kDataRole).value<quintptr>()));
}

// Both roles must be written together: the kind tells the readers how to take the pointer, which
// travels as an integer of pointer width.
void CLoggersTree::SetItemData(QTreeWidgetItem& item, const void* data, int kind)
{
    item.setData(0, kDataRole, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
    item.setData(0, kKindRole, kind);
}

void CLoggersTree::Fill()
{
    WaitCursor wait;
    // Every way out of this method has to switch updates on again, or the tree stops painting.
    setUpdatesEnabled(false);
    // Must happen before clear() destroys the items. With no current item, the pointer remembered
    // earlier stays in force.
    if (QTreeWidgetItem* selected = currentItem())
        m_remembered = reinterpret_cast<const void*>(selected->data(0, kDataRole).value<quintptr>());
    clear();
    DLoggerContainer* container = Container();
    DProject* project = GetProject();
    const Terminal* terminal = project ? project->GetTerminal() : nullptr;
    // Without a logger adapter the model has no loggers: the tree stays empty.
    if (!container || !terminal || !terminal->HasAdapterKind(AdapterKind::Logger)) {
        setUpdatesEnabled(true);
        return;
    }
    auto* root = new QTreeWidgetItem(this, QStringList(QString::fromStdU16String(container->GetShownName())));
    root->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    SetItemData(*root, container, kContainerItem);
    // Starting with the root gives SelectRemembered a fallback when the container holds no logger.
    QTreeWidgetItem* lastLogger = root;
    for (const auto& child : container->Children()) {
        auto* logger = dynamic_cast<DLogger*>(child.get());
        if (!logger)
            continue;
        auto* item = new QTreeWidgetItem(root, QStringList(QString::fromStdU16String(logger->GetShownName())));
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        SetItemData(*item, logger, kLoggerItem);
        // Slots count from 0 in the model and from 1 on screen: m_channels[0] is shown as "1:
        // ...". The item points into the logger's own array, so it is valid only as long as that
        // logger.
        for (int slot = 0; slot < DLogger::kChannelCount; ++slot) {
            DIOValue& value = logger->m_channels[std::size_t(slot)];
            auto* slotItem =
                new QTreeWidgetItem(item, QStringList(ToQt(std::to_string(slot + 1) + ": " + SlotText(value))));
            slotItem->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
            SetItemData(*slotItem, &value, kSlotItem);
        }
        lastLogger = item;
    }
    SelectRemembered(lastLogger);
    setUpdatesEnabled(true);
}

// The remembered pointer is compared but never dereferenced, as its object may be gone. After a
// deletion nothing matches and the fallback is chosen.
void CLoggersTree::SelectRemembered(QTreeWidgetItem* fallback)
{
    QTreeWidgetItem* chosen = fallback;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (m_remembered && reinterpret_cast<const void*>((*it)->data(0, kDataRole).value<quintptr>()) == m_remembered) {
            chosen = *it;
            break;
        }
    setCurrentItem(chosen);
    scrollToItem(chosen);
}

void CLoggersTree::Refresh()
{
    Fill();
    if (DLoggerContainer* container = Container())
        container->RecalcSize();
}

// A slot has its own dialog; the container and the loggers go to EditProjectObject. Refresh runs
// only after an accepted edit and destroys the item, so nothing may use it afterwards.
void CLoggersTree::EditSelection()
{
    QTreeWidgetItem* item = currentItem();
    if (DIOValue* slot = SlotOf(item)) {
        CDiaIO dialog(*slot, this);
        if (dialog.exec() == QDialog::Accepted)
            Refresh();
        return;
    }
    DBase* object = ObjectOf(item);
    if (object && EditProjectObject(object, true) == 1)
        Refresh();
}

void CLoggersTree::DeleteSelection()
{
    DLoggerContainer* container = Container();
    DBase* object = ObjectOf(currentItem());
    // The root stands for the container itself and cannot be deleted.
    if (!container || !object || object == container)
        return;
    DContainer::Position position = container->Find(object);
    if (!position || !container->DeleteAt(position))
        return;
    MarkModified();
    Refresh();
    // Refilling creates new items, which start collapsed.
    ExpandEverything();
}

void CLoggersTree::AddLogger()
{
    DLoggerContainer* container = Container();
    if (!container)
        return;
    // A default-built logger serves as the template; the container takes a copy and may refuse it,
    // in which case nothing is marked or redrawn.
    const DLogger fresh;
    if (!container->AppendCopy(fresh))
        return;
    container->RecalcSize();
    MarkModified();
    Refresh();
    ExpandEverything();
}

void CLoggersTree::ExpandEverything()
{
    WaitCursor wait;
    expandAll();
    if (currentItem())
        scrollToItem(currentItem());
}

void CLoggersTree::CollapseEverything()
{
    WaitCursor wait;
    collapseAll();
    if (currentItem())
        scrollToItem(currentItem());
}

// No selection counts as the root: Add, Expand All and Collapse remain. On a logger or a slot all
// five rows are listed.
std::vector<int> CLoggersTree::MenuCommands() const
{
    QTreeWidgetItem* item = currentItem();
    const bool rootSelected = !item || !item->parent();
    std::vector<int> ids;
    for (const MenuRow& row : kMenu)
        if (!row.needsSelection || !rootSelected)
            ids.push_back(row.id);
    return ids;
}

bool CLoggersTree::RunCommand(int id)
{
    // Checking against the current menu stops, for example, ID_EDIT while the root is selected.
    // True means that the command was run, not that it changed something: deleting on a slot also
    // returns true.
    const std::vector<int> shown = MenuCommands();
    if (std::find(shown.begin(), shown.end(), id) == shown.end())
        return false;
    switch (id) {
    case ID_EDIT: EditSelection(); break;
    case ID_DELETE: DeleteSelection(); break;
    case ID_ADD: AddLogger(); break;
    case ID_EXPAND_ALL: ExpandEverything(); break;
    case ID_COLLAPSE: CollapseEverything(); break;
    }
    return true;
}

void CLoggersTree::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click selects the item under it first, because MenuCommands and the commands work on
    // the current item.
    if (event->reason() == QContextMenuEvent::Mouse)
        if (QTreeWidgetItem* item = itemAt(event->pos()))
            setCurrentItem(item);
    QMenu menu(this);
    for (int id : MenuCommands())
        for (const MenuRow& row : kMenu)
            if (row.id == id) {
                QAction* action = menu.addAction(ToQt(row.text));
                action->setData(id);
                if (id == ID_EDIT)
                    menu.setDefaultAction(action);
            }
    // A menu opened from the keyboard has no useful pointer position, so it appears under the
    // current item.
    const QPoint at = currentItem() && event->reason() != QContextMenuEvent::Mouse
                          ? viewport()->mapToGlobal(visualItemRect(currentItem()).bottomLeft())
                          : event->globalPos();
    if (QAction* chosen = menu.exec(at))
        RunCommand(chosen->data().toInt());
}

void CLoggersTree::keyPressEvent(QKeyEvent* event)
{
    // Alt+Enter, on the main keys or the keypad, edits like a double click and is kept from the
    // base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & Qt::AltModifier)) {
        EditSelection();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
