/*
 * Shows which project objects use each text number of the current language, as a tree with numbers
 * at the top and their users below. Fill rebuilds the whole tree from the project and carries the
 * selection over. MarkStale puts a rebuild off to the event loop, and the view fills the tree when
 * it becomes active. The child items hold plain object pointers that they do not own, so a changed
 * project calls for a new Fill before they are used.
 */
#include "views/CLangXref.h"

#include "core/DMultiLangString.h"
#include "core/StringTable.h"
#include "dialogs/items/EditProjectObject.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "model/ProjectTextIndex.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"
#include "uikit/TreeItemBubble.h"
#include "uikit/UIRubberBandDlgMgr.h"
#include "uikit/ViewKinds.h"
#include "uikit/WaitCursor.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <map>
#include <vector>

namespace {

constexpr unsigned kStringRightClickToEdit = 668;
constexpr int kDataRole = Qt::UserRole;

// Expects a top item. A child keeps a pointer under the same role, so callers pass its parent
// instead.
std::uint32_t NumberOf(const QTreeWidgetItem& root)
{
    return root.data(0, kDataRole).toUInt();
}

DBase* ObjectOf(const QTreeWidgetItem& item)
{
    // A top item holds a number under this role, so null is returned for it. The pointer was
    // stored as a DBase pointer and must be cast back to that same type.
    return item.parent() ? static_cast<DBase*>(item.data(0, kDataRole).value<void*>()) : nullptr;
}

} // namespace

CLangXrefTreeCtrl::CLangXrefTreeCtrl(QWidget* parent)
    : QTreeWidget(parent), m_bubble(std::make_unique<TreeItemBubble>(*this))
{
    setHeaderHidden(true);
    setColumnCount(1);
    // Without tracking, move events come only while a button is held, and the bubble would not
    // follow the pointer.
    setMouseTracking(true);
}

CLangXrefTreeCtrl::~CLangXrefTreeCtrl() = default;

void CLangXrefTreeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QTreeWidgetItem* item = m_bubble->LabelAt(event->position().toPoint());
    m_bubble->Update(item, item ? ToQt(LoadResString(kStringRightClickToEdit)) : QString());
    QTreeWidget::mouseMoveEvent(event);
}

void CLangXrefTreeCtrl::leaveEvent(QEvent* event)
{
    m_bubble->Hide();
    QTreeWidget::leaveEvent(event);
}

DBase* CLangXrefTreeCtrl::SelectedObject() const
{
    const QTreeWidgetItem* item = currentItem();
    return item ? ObjectOf(*item) : nullptr;
}

// Several calls before the event loop runs lead to one Fill. The timer tests the flag again
// because EditSelected or an activation may have filled the tree in between.
void CLangXrefTreeCtrl::MarkStale()
{
    if (m_stale)
        return;
    m_stale = true;
    QTimer::singleShot(0, this, [this] {
        if (m_stale)
            Fill();
    });
}

void CLangXrefTreeCtrl::Fill()
{
    m_stale = false;
    WaitCursor wait;
    setUpdatesEnabled(false);
    // What was selected: an object under its number, or a number alone.
    std::optional<std::uint32_t> selectedNumber;
    // Read before clear deletes the items. The old object pointer is later compared but not
    // followed, so an object deleted meanwhile simply finds no match.
    DBase* selectedObject = nullptr;
    if (const QTreeWidgetItem* item = currentItem()) {
        selectedNumber = NumberOf(item->parent() ? *item->parent() : *item);
        selectedObject = ObjectOf(*item);
    }
    clear();

    QTreeWidgetItem* toSelect = nullptr;
    DProject* project = GetProject();
    // The objects refer to the numbers of the user languages: the current one lists them.
    DTextLibraryTable* table = project ? project->BuiltTextIndex().GetCurrentTextTable() : nullptr;
    if (table) {
        std::vector<DMultiLangString*> fields;
        std::vector<DBase*> owners;
        project->CollectMultiLanguageTexts(fields, &owners);
        std::multimap<std::uint32_t, DBase*> users;  // keeps the project order among equal numbers
        // The two lists run in parallel: owners[i] holds the field fields[i]. An object with two
        // fields of the same number is listed twice under it.
        for (std::size_t i = 0; i < fields.size() && i < owners.size(); ++i)
            users.emplace(fields[i]->GetValue().GetTextNumber(), owners[i]);
        std::vector<std::uint32_t> numbers;
        for (DBase* entry = table->FirstByKey(); entry; entry = table->NextByKey())
            if (auto* text = dynamic_cast<DTextLibraryTextBase*>(entry))
                numbers.push_back(text->GetNumber());
        for (std::uint32_t number : numbers) {
            const auto [first, last] = users.equal_range(number);
            // Number 0 and numbers without a user get no entry in the tree.
            if (number == 0 || first == last)
                continue;
            auto* root = new QTreeWidgetItem(this, QStringList(QString::number(number)));
            root->setData(0, kDataRole, number);
            if (selectedNumber == number && !selectedObject)
                toSelect = root;
            for (auto user = first; user != last; ++user) {
                auto* child = new QTreeWidgetItem(root, QStringList(QString::fromStdU16String(user->second->GetShownName())));
                child->setData(0, kDataRole, QVariant::fromValue(static_cast<void*>(user->second)));
                // The earlier object is selected again under its earlier number. If nothing was
                // selected before, the first child of the tree is taken. If the earlier entry is
                // gone, nothing is selected.
                if ((selectedNumber == number && selectedObject == user->second) || (!selectedNumber && !toSelect))
                    toSelect = child;
            }
        }
    }
    ExpandAll(m_expanded);
    setUpdatesEnabled(true);
    if (toSelect) {
        setCurrentItem(toSelect);
        scrollToItem(toSelect);
    }
}

void CLangXrefTreeCtrl::ExpandAll(bool expand)
{
    m_expanded = expand;
    if (expand)
        expandAll();
    else
        collapseAll();
    // After a collapse a child is hidden, so the view scrolls to its number instead.
    if (QTreeWidgetItem* item = currentItem())
        scrollToItem(expand || !item->parent() ? item : item->parent());
}

void CLangXrefTreeCtrl::EditSelected()
{
    // A pending refill runs first, since the stored pointers may be out of date. Fill selects the
    // same entry again if it still exists; on a number nothing is opened.
    if (m_stale)
        Fill();
    if (DBase* object = SelectedObject())
        EditProjectObject(object, true);
}

void CLangXrefTreeCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click first selects the item under the pointer, so Edit applies to it. The menu key
    // keeps the current item, and the menu opens below its label.
    if (event->reason() == QContextMenuEvent::Mouse)
        if (QTreeWidgetItem* item = itemAt(event->pos()))
            setCurrentItem(item);
    QMenu menu(this);
    if (SelectedObject()) {
        QAction* edit = menu.addAction(QStringLiteral("&Edit"), this, [this] { EditSelected(); });
        edit->setData(int(ID_EDIT));
        menu.setDefaultAction(edit);
    }
    menu.addAction(QStringLiteral("Expand All"), this, [this] { ExpandAll(true); })->setData(int(ID_EXPAND_ALL));
    menu.addAction(QStringLiteral("Collapse"), this, [this] { ExpandAll(false); })->setData(int(ID_COLLAPSE));
    const QTreeWidgetItem* item = currentItem();
    const QRect label = item ? visualItemRect(item) : QRect();
    menu.exec(viewport()->mapToGlobal(item ? label.bottomLeft() : event->pos()));
}

void CLangXrefTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class goes first, so a double click on a number opens or closes its branch;
    // EditSelected then finds no object there.
    QTreeWidget::mouseDoubleClickEvent(event);
    EditSelected();
}

void CLangXrefTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::AltModifier)) {
        EditSelected();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

CLangXref::CLangXref(QWidget* parent) : CFormViewGeneral(kViewLangXref, parent)
{
    m_tree = DialogBuilder::Make<CLangXrefTreeCtrl>(*this, IDC_TREE);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    SetModificationTracking(false);
    resize(300, 400);
}

CLangXref::~CLangXref() = default;

void CLangXref::OnInitialUpdate()
{
    CFormViewGeneral::OnInitialUpdate();
    OnActivateView(true);
}

void CLangXref::SetupResizeControls()
{
    ResizeManager().AddControl(IDC_TREE, 0, 1, 0, 1);
}

void CLangXref::OnActivateView(bool activate)
{
    // Fills on the change to active and not on a repeated activation. OnInitialUpdate comes
    // through here too, for the first filling.
    if (activate && m_active != true)
        m_tree->Fill();
    m_active = activate;
}

bool CLangXref::CloseIfApplied()
{
    // Opens the selected object for editing and returns true even when a number or nothing is
    // selected.
    m_tree->EditSelected();
    return true;
}

void RegisterLangXrefView()
{
    RegisterViewClass(kViewLangXref, [] { return new CLangXref; });
}
