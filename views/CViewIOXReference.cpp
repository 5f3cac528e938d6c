/*
 * Turns the I/O references of a project into a two-level tree and keeps it in step with the
 * project. References flow from the project into m_collector and from there, in BuildTree, into
 * tree items, so the collector is the single source for display, selection requests and printing.
 * FillList runs the optional range question first, then collects and builds. OnUpdate later
 * refreshes the collector as the hint demands and rebuilds the whole tree. Items do not outlive a
 * rebuild, so selection and expansion are carried across it by item text, not by pointer.
 */
#include "views/CViewIOXReference.h"

#include "core/DContainer.h"
#include "core/DFuncContainer.h"
#include "core/PrintSelection.h"
#include "core/ProjectServices.h"
#include "dialogs/items/EditProjectObject.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/UIRubberBandDlgMgr.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewKinds.h"
#include "uikit/WaitCursor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTreeWidget>

#include <utility>

namespace {

// A function-local static is constructed on first use, so an opener can be installed even during
// the start-up of other static objects.
CViewIOXReference::RangeOpener& Opener()
{
    static CViewIOXReference::RangeOpener opener;
    return opener;
}

// Answers null for no item and also for an address item: BuildTree stores no object there, and an
// empty QVariant yields a null pointer. OnEdit relies on this to tell the two levels apart.
DBase* ObjectOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<DBase*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// Keeps redrawing off and puts the selection back on the item of the same texts afterwards.
class KeptSelection
{
public:
    // Texts are remembered instead of the item, because clearing the tree deletes its items. An
    // empty m_parentText marks an address item, a filled one the object item below that address.
    explicit KeptSelection(QTreeWidget& tree) : m_tree(tree)
    {
        m_tree.setUpdatesEnabled(false);
        if (const QTreeWidgetItem* item = tree.currentItem()) {
            m_text = item->text(0);
            if (item->parent())
                m_parentText = item->parent()->text(0);
        }
    }
    // Must run after the rebuild, so declare the object before BuildTree is called in the same
    // scope. If the remembered texts no longer occur, nothing is selected. If several children of
    // the address share the text, each is made current in turn and the last one stays current.
    ~KeptSelection()
    {
        if (!m_text.isEmpty())
            for (int i = 0; i < m_tree.topLevelItemCount(); ++i) {
                QTreeWidgetItem* top = m_tree.topLevelItem(i);
                if (m_parentText.isEmpty() && top->text(0) == m_text) {
                    Select(top);
                    break;
                }
                if (top->text(0) == m_parentText)
                    for (int j = 0; j < top->childCount(); ++j)
                        if (top->child(j)->text(0) == m_text)
                            Select(top->child(j));
            }
        m_tree.setUpdatesEnabled(true);
    }
    KeptSelection(const KeptSelection&) = delete;
    KeptSelection& operator=(const KeptSelection&) = delete;

private:
    void Select(QTreeWidgetItem* item)
    {
        m_tree.setCurrentItem(item);
        item->setSelected(true);
    }

    QTreeWidget& m_tree;
    QString m_text;
    QString m_parentText;
};

} // namespace

// Walks the subtree with an explicit stack instead of recursion. It reads the children from the
// live object, so it has to run before the object is destroyed.
void CViewIOXReference::ForgetWithDescendants(const DBase& object)
{
    // A removed block takes its objects along, and every object its functions.
    std::vector<const DBase*> pending{&object};
    while (!pending.empty()) {
        const DBase* current = pending.back();
        pending.pop_back();
        m_collector.RemoveObject(current);
        std::vector<DBase*> children;
        if (const auto* container = dynamic_cast<const DContainer*>(current))
            container->AppendChildrenTo(children);
        // The function container is pushed as an object of its own, so its references go too, and
        // its children follow in a later round if it is a DContainer.
        if (DFuncContainer* functions = current->GetFuncContainer())
            children.push_back(functions);
        pending.insert(pending.end(), children.begin(), children.end());
    }
}

// The previous opener is handed back, so a caller can restore it later.
CViewIOXReference::RangeOpener CViewIOXReference::SetRangeOpener(RangeOpener opener)
{
    return std::exchange(Opener(), std::move(opener));
}

CViewIOXReference::CViewIOXReference(QWidget* parent) : CFormViewGeneral(kViewIOXReference, parent)
{
    m_tree = DialogBuilder::Make<QTreeWidget>(*this, IDC_TREE);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setSortingEnabled(true);
    m_tree->sortByColumn(0, Qt::AscendingOrder);
    m_tree->setGeometry(8, 8, 300, 300);
    // Double clicks are handled by the lambda below. With Qt's own expansion left on, an address
    // item would be toggled twice and end up as it was.
    m_tree->setExpandsOnDoubleClick(false);

    struct ButtonSpec
    {
        int id;
        const char* caption;
        int top;
        // Each action is copied into its connection, so the table may go out of scope when the
        // constructor ends.
        std::function<void()> action;
    };
    const ButtonSpec buttons[] = {
        {IDC_EXPAND_ALL, "Exp&and all", 316, [this] { ExpandAll(true); }},
        {IDC_CONTRACT_ALL, "&Contract all", 346, [this] { ExpandAll(false); }},
        {IDC_EDIT, "&Edit...", 376, [this] { OnEdit(); }},
        {IDC_PRINT_VIEW, "&Print view", 8, [this] { OnPrintView(); }},
        {IDC_EXIT, "E&xit", 376, [this] { CloseFrame(); }},
    };
    for (const ButtonSpec& spec : buttons) {
        QPushButton* button = DialogBuilder::MakeButton(*this, spec.id, spec.caption);
        const bool right = spec.id == IDC_PRINT_VIEW || spec.id == IDC_EXIT;
        button->setGeometry(right ? 318 : 8, spec.top, 100, 24);
        button->setDefault(spec.id == IDC_EDIT);
        connect(button, &QPushButton::clicked, this, spec.action);
    }
    // An object item opens its editor, while an address item only folds or unfolds.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item->parent())
            OnEdit();
        else
            item->setExpanded(!item->isExpanded());
    });
    resize(426, 408);
}

std::string CViewIOXReference::GetTitleText() const
{
    return "I/O cross reference";
}

void CViewIOXReference::SetupResizeControls()
{
    for (int id : {IDC_EXIT, IDC_PRINT_VIEW})
        ResizeManager().AddControl(id, 1, 0, 1, 0);
    for (int id : {IDC_EDIT, IDC_EXPAND_ALL, IDC_CONTRACT_ALL})
        ResizeManager().AddControl(id, 0, 0, 1, 0);
    ResizeManager().AddControl(IDC_TREE, 0, 1, 0, 1);
}

// An installed opener that answers false closes the frame before anything is collected. Without an
// opener the range question is skipped.
void CViewIOXReference::FillList()
{
    if (Opener() && !Opener()(m_collector, this)) {
        CloseFrame();
        return;
    }
    Collect();
    KeptSelection kept(*m_tree);
    BuildTree();
}

// Does not empty the collector itself, so callers that refill it call Clear first. Without a
// project the collector is left as it is.
void CViewIOXReference::Collect()
{
    WaitCursor wait;
    if (DProject* project = GetProject())
        project->CollectIOReferences(m_collector);
}

// Gives the address, followed by a space and its name if one is known. ApplyToSelection cuts the
// text at the first space to get the address back, so that separator must stay.
std::string CViewIOXReference::AddressText(const CRefIOEntry& entry) const
{
    std::string text = entry.GetAddress().FormatAddress(true);
    std::string name;
    for (unsigned slot : {1u, 2u})
        if (IONaming* naming = GetIONaming(slot); naming && naming->IOToName(entry.GetAddress().GetAddress(), name)) {
            // The first naming that knows the address decides, even with an empty name; slot 2 is
            // asked only if slot 1 is absent or does not know the address.
            if (!name.empty()) {
                text += ' ';
                text += OemToAnsi(name);
            }
            break;
        }
    return text;
}

// Rebuilds everything from the collector without touching the project. The order comes from the
// sorting switched on in the constructor, not from the order of the entries.
void CViewIOXReference::BuildTree()
{
    m_tree->clear();
    for (std::size_t i = 0; i < m_collector.GetEntryCount(); ++i) {
        DIOValue address;
        m_collector.GetEntryAddress(i, address);
        const CRefIOEntry* entry = m_collector.FindEntry(address);
        if (!entry)
            continue;
        auto* top = new QTreeWidgetItem(m_tree, {ToQt(AddressText(*entry))});
        for (const auto& group : entry->GetGroups()) {
            auto* child = new QTreeWidgetItem(top, {QString::fromStdU16String(group->GetKey()->GetShownName())});
            // The item holds a plain pointer and does not own the object. A removed object must
            // therefore leave the collector and the tree while it still exists.
            child->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(group->GetKey())));
        }
    }
}

// The key is the full item text, name included, so an address whose name has changed in between is
// not recognised by Expand.
std::set<std::string> CViewIOXReference::ExpandedAddresses() const
{
    std::set<std::string> expanded;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (m_tree->topLevelItem(i)->isExpanded())
            expanded.insert(FromQt(m_tree->topLevelItem(i)->text(0)));
    return expanded;
}

// Only opens items and never closes one, which suffices because a fresh tree starts collapsed.
// Texts that no longer occur are ignored.
void CViewIOXReference::Expand(const std::set<std::string>& addresses)
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (addresses.count(FromQt(m_tree->topLevelItem(i)->text(0))))
            m_tree->topLevelItem(i)->setExpanded(true);
}

void CViewIOXReference::OnUpdate(CView*, int hint, DBase* object)
{
    // Destroyed after the switch, hence after any rebuild and Expand, which is when the selection
    // can be found again.
    KeptSelection kept(*m_tree);
    switch (hint) {
    case kHintBlockCreated:
    case kHintBlockChanged:
    case kHintProjectChanged:
    case kHintModelChanging:
    case kHintModelChanged:
    case kHintDriverChanged:
    case kHintFunctionKeyAdded:
    case kHintFunctionKeyRemoved:
    case kHintFunctionKeyChanged:
        // These hints can affect any reference, so everything is collected anew. The addresses
        // come back collapsed, unlike in the single-object cases below.
        m_collector.Clear();
        Collect();
        BuildTree();
        break;
    case kHintIONamesChanged:
        m_collector.Clear();
        // The range chosen when the view opened is replaced by two default addresses before
        // collecting again.
        m_collector.SetRange(DIOValue(), DIOValue());
        Collect();
        BuildTree();
        break;
    case kHintObjectRemoving: {
        // The object is still part of the project at this hint, so collecting anew would find it
        // again. Its references are taken out of the collector instead. The expansion must be read
        // before BuildTree clears the tree.
        const std::set<std::string> expanded = ExpandedAddresses();
        if (object)
            ForgetWithDescendants(*object);
        BuildTree();
        Expand(expanded);
        break;
    }
    case kHintObjectChanged: {
        const std::set<std::string> expanded = ExpandedAddresses();
        m_collector.Clear();
        Collect();
        BuildTree();
        Expand(expanded);
        break;
    }
    case kHintObjectAdded: {
        // Only the new object's references are added to those already held, which spares a pass
        // over the whole project.
        const std::set<std::string> expanded = ExpandedAddresses();
        if (object)
            object->CollectIOReferences(m_collector);
        BuildTree();
        Expand(expanded);
        break;
    }
    default:
        break;
    }
}

// An object item opens the editor. The item is not used after that call, since an edit may send
// hints that rebuild the tree.
void CViewIOXReference::OnEdit()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return;
    if (DBase* object = ObjectOf(item))
        EditProjectObject(object, false);
    else if (!item->parent())
        item->setExpanded(true);
}

// Going through the top level is enough, as the object items have no children.
void CViewIOXReference::ExpandAll(bool expand)
{
    m_tree->setUpdatesEnabled(false);
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        m_tree->topLevelItem(i)->setExpanded(expand);
    m_tree->setUpdatesEnabled(true);
}

void CViewIOXReference::OnEditCopy()
{
    if (const QTreeWidgetItem* item = m_tree->currentItem())
        QGuiApplication::clipboard()->setText(item->text(0));
}

bool CViewIOXReference::IsEditCopyEnabled() const
{
    return m_tree->currentItem() != nullptr;
}

void CViewIOXReference::OnPrintView()
{
    DMain* main = GetMain();
    if (!main)
        return;
    // Only the cross reference, and that as this view holds it; the user's selection stays his.
    PrintSelection selection = main->GetPrintSelection();
    selection.Reset();
    selection.contents = 0;
    selection.flyLeaf = 0;
    selection.xref = 1;
    selection.xrefAsView = 1;
    // The print selection points at this view's own collector instead of a copy, so the view must
    // stay alive while the selection is in use.
    selection.xrefView = &m_collector;
    selection.choicesLocked = true;
    Host().PrintActiveDocument(selection);
}

// Without a current item there is nothing to apply and the answer is 1. An object item without an
// object, or an address the collector no longer holds, answers 0.
int CViewIOXReference::ApplyToSelection(SelectionRequest& request)
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return 1;
    if (item->parent()) {
        DBase* object = ObjectOf(item);
        return object ? request.ApplyTo(*object) : 0;
    }
    // Keeps the part before the first space, so an item reading "M10 Pump" is looked up as "M10".
    CRefIOEntry* entry = m_collector.FindEntry(FromQt(item->text(0).section(QLatin1Char(' '), 0, 0)));
    if (!entry)
        return 0;
    int answer = 0;
    for (const auto& group : entry->GetGroups())
        answer = request.ApplyTo(*group->GetKey());
    return answer;
}

void RegisterIOXReferenceView()
{
    RegisterViewClass(kViewIOXReference, [] { return new CViewIOXReference; });
}
