/*
 * Edits the project's macros in a tree that works on copies: Fill copies the stored steps into
 * m_steps, keyed by tree item, and the buttons, drag and drop and the clipboard change these
 * copies. A step's place is its key number, so an insertion first shifts the later numbers with
 * Renumber, then adds the row and lets SortSteps bring the rows in line. On OK, Validate builds a
 * new list in m_built and StoreData moves it into the project, so a refused macro leaves the
 * project's list untouched.
 */
#include "dialogs/items/CDiaMacro.h"

#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "dialogs/items/CDiaMacroEvent.h"
#include "model/DMacroEventContainer.h"
#include "model/DMacroKey.h"
#include "model/DMacrosContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "uikit/CZAVEdit.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"
#include "uikit/WaitCursor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kNumberRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
// Marks step rows under kNumberRole, where macro rows hold their macro number; a step's own number
// lives in its DMacroKey.
constexpr int kStepNumber = -1;
// Leaves room for the suffix of PasteMacro: 26 characters plus the four of " (1)" make 30, which
// is CDiaNewMacro::kMaxNameLength.
constexpr std::size_t kPastedNameLength = 26;

// The number is padded to three places so that the descriptions line up: step 7 starts with "  7",
// then three spaces.
std::string StepLabel(const DMacroKey& step)
{
    // Large enough for any 32-bit number: ten digits, three spaces and the terminator take 14
    // characters.
    char number[16];
    std::snprintf(number, sizeof number, "%3u   ", step.GetNumber());
    return number + step.DescribeEvent();
}

// A macro item keeps the name in the OEM set, as the project holds it, and shows it in ANSI.
void SetMacroName(QTreeWidgetItem& item, const std::string& name)
{
    // A QByteArray carries the OEM bytes through the item data unchanged; the shown text has been
    // converted and is not read back.
    item.setData(0, kNameRole, QByteArray::fromStdString(name));
    item.setText(0, ToQt(OemToAnsi(name)));
}

// Returns the stored OEM bytes, which is the form needed for saving, copying and comparing names.
std::string MacroName(const QTreeWidgetItem& item)
{
    return item.data(0, kNameRole).toByteArray().toStdString();
}

} // namespace

CDiaNewMacro::CDiaNewMacro(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Macro name"));
    DialogBuilder builder(*this);
    // Created as CZAVEditOem but held as a QLineEdit pointer; the static_casts in SetName and
    // accept rely on this type.
    m_edit = builder.Labelled<CZAVEditOem>(kIdName, "Name:");
    m_edit->setMaxLength(kMaxNameLength);
    builder.OkCancel();
}

void CDiaNewMacro::SetName(const std::string& name)
{
    m_name = name;
    static_cast<CZAVEditOem*>(m_edit)->SetTextOem(name);
}

// The typed name reaches m_name here, so after Cancel GetName still returns what SetName put in.
void CDiaNewMacro::accept()
{
    m_name = static_cast<CZAVEditOem*>(m_edit)->GetTextOem();
    QDialog::accept();
}

CDiaMacro::CDiaMacro(QWidget* parent) : CDiaGeneral(parent)
{
    BuildControls();
}

// Empties the tree and m_steps while both still exist; the tree widget is a child and is deleted
// later by the QWidget destructor, when m_steps is already gone.
CDiaMacro::~CDiaMacro()
{
    ClearTree();
}

void CDiaMacro::BuildControls()
{
    setWindowTitle(QStringLiteral("Macros"));
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    outer->addLayout(row);
    m_tree = DialogBuilder::Make<CDragDropTreeCtrl>(*this, kIdTree);
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumSize(360, 260);
    row->addWidget(m_tree, 1);

    auto* buttons = new QVBoxLayout;
    row->addLayout(buttons);
    QPushButton* add = DialogBuilder::MakeButton(*this, kIdAddMacro, "&Add macro");
    m_insert = DialogBuilder::MakeButton(*this, kIdInsertEvent, "&Insert event");
    m_append = DialogBuilder::MakeButton(*this, kIdAppendEvent, "A&ppend event");
    m_edit = DialogBuilder::MakeButton(*this, kIdEdit, "&Edit");
    QPushButton* remove = DialogBuilder::MakeButton(*this, kIdDelete, "&Delete");
    QPushButton* ok = DialogBuilder::MakeButton(*this, IDOK, "&OK");
    QPushButton* cancel = DialogBuilder::MakeButton(*this, IDCANCEL, "&Cancel");
    for (QPushButton* button : {add, m_insert, m_append, m_edit, remove})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    ok->setDefault(true);

    connect(add, &QPushButton::clicked, this, [this] { AddMacro(); });
    connect(m_insert, &QPushButton::clicked, this, [this] { InsertEvent(false); });
    connect(m_append, &QPushButton::clicked, this, [this] { InsertEvent(true); });
    connect(m_edit, &QPushButton::clicked, this, [this] { EditSelected(); });
    // The item is looked up at the time of the click, so the button deletes whichever row is
    // current then, a step or a whole macro.
    connect(remove, &QPushButton::clicked, this, [this] { DeleteTreeItem(m_tree->currentItem()); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
}

// Fill makes no row current, so the explicit UpdateButtons call gives the buttons their first
// state instead of waiting for currentItemChanged.
void CDiaMacro::OnPostInit()
{
    Fill();
    UpdateButtons();
}

// The tree shows the macros sorted by name; the project's own order stays as it is until OK.
void CDiaMacro::Fill()
{
    DMacrosContainer* macros = GetMacrosContainer();
    if (!macros)
        return;
    std::vector<DMacroEventContainer*> sorted;
    for (const auto& child : macros->Children())
        sorted.push_back(static_cast<DMacroEventContainer*>(child.get()));
    // Names are compared in upper case, so "pump" and "PUMP" count as equal; the stable sort then
    // keeps them in project order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
        return OemToUpper(a->m_name.GetString()) < OemToUpper(b->m_name.GetString());
    });
    for (DMacroEventContainer* macro : sorted) {
        // An entry with neither name nor steps gets no row. As OK rebuilds the project's list from
        // the rows, such an entry is gone after OK.
        if (macro->m_name.GetString().empty() && macro->GetCount() == 0)
            continue;
        QTreeWidgetItem* item = AddMacroItem(macro->m_name.GetString(), macro->m_no.GetValue());
        for (std::size_t i = 0; i < macro->GetCount(); ++i) {
            auto copy = std::make_unique<DMacroKey>();
            copy->CopyFrom(*macro->GetStepAt(i));
            AddStepItem(item, std::move(copy));
        }
        // Rows must follow the key numbers, whatever order the container holds the steps in.
        SortSteps(item);
    }
}

// Uses find, so asking about a macro row or null adds no entry to the map. Other methods rely on
// the null result to tell macro rows from steps.
DMacroKey* CDiaMacro::StepOf(QTreeWidgetItem* item) const
{
    const auto found = m_steps.find(item);
    return found == m_steps.end() ? nullptr : found->second.get();
}

std::uint32_t CDiaMacro::NumberOf(const QTreeWidgetItem* item)
{
    return item->data(0, kNumberRole).toUInt();
}

// The tree has two levels, so a step gives its parent and a macro gives itself; null stays null,
// which callers test for.
QTreeWidgetItem* CDiaMacro::MacroItemOf(QTreeWidgetItem* item)
{
    return item && item->parent() ? item->parent() : item;
}

bool CDiaMacro::IsJump(QTreeWidgetItem* item) const
{
    const DMacroKey* step = StepOf(item);
    return step && step->m_type.GetValue() == kKeyFunctionBlockJump;
}

bool CDiaMacro::HasJump(QTreeWidgetItem* macro) const
{
    for (int i = 0; i < macro->childCount(); ++i)
        if (IsJump(macro->child(i)))
            return true;
    return false;
}

// Returns the smallest number that no macro row has: with 0, 1 and 3 in use it is 2. The search
// ends because the rows can occupy no more numbers than there are rows.
std::uint32_t CDiaMacro::FreeNumber() const
{
    for (std::uint32_t n = 0;; ++n) {
        bool used = false;
        for (int i = 0; i < m_tree->topLevelItemCount() && !used; ++i)
            used = NumberOf(m_tree->topLevelItem(i)) == n;
        if (!used)
            return n;
    }
}

// The row goes to the end of the tree. An added or pasted macro is not sorted in by name until the
// dialog is filled again.
QTreeWidgetItem* CDiaMacro::AddMacroItem(const std::string& name, std::uint32_t number)
{
    auto* item = new QTreeWidgetItem(m_tree);
    SetMacroName(*item, name);
    item->setData(0, kNumberRole, number);
    return item;
}

// Takes ownership of the step and adds its row as the last child whatever its number, so callers
// run SortSteps when they have finished adding.
QTreeWidgetItem* CDiaMacro::AddStepItem(QTreeWidgetItem* macro, std::unique_ptr<DMacroKey> step)
{
    auto* item = new QTreeWidgetItem(macro);
    item->setData(0, kNumberRole, kStepNumber);
    // The map entry must exist before Relabel, which finds the step through it.
    m_steps[item] = std::move(step);
    Relabel(item);
    return item;
}

void CDiaMacro::Relabel(QTreeWidgetItem* item)
{
    if (const DMacroKey* step = StepOf(item))
        item->setText(0, ToQt(StepLabel(*step)));
}

// Changes numbers and labels but not the row order. With steps 1, 2, 3, first 2 and by 1 the
// numbers become 1, 3, 4, which leaves 2 free for a new step.
void CDiaMacro::Renumber(QTreeWidgetItem* macro, std::uint32_t first, int by)
{
    for (int i = 0; i < macro->childCount(); ++i) {
        QTreeWidgetItem* child = macro->child(i);
        DMacroKey* step = StepOf(child);
        if (step && step->GetNumber() >= first) {
            // The sum is done in int so that by can be negative.
            step->SetKeyNo(std::uint32_t(int(step->GetNumber()) + by));
            Relabel(child);
        }
    }
}

// takeChildren detaches the rows without deleting them, so the item pointers used as keys in
// m_steps stay valid. Detaching can move the current row, so callers that care set it again
// afterwards.
void CDiaMacro::SortSteps(QTreeWidgetItem* macro)
{
    QList<QTreeWidgetItem*> children = macro->takeChildren();
    std::stable_sort(children.begin(), children.end(), [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return StepOf(a)->GetNumber() < StepOf(b)->GetNumber();
    });
    macro->addChildren(children);
}

// Append is off once the macro has a jump, because the jump must stay last; Insert stays on, since
// it places the new step ahead of the selected one. Both need fewer than kMaxSteps steps.
void CDiaMacro::UpdateButtons()
{
    QTreeWidgetItem* macro = MacroItemOf(m_tree->currentItem());
    const bool room = macro && StepCount(macro) < kMaxSteps;
    m_insert->setEnabled(room);
    m_append->setEnabled(room && !HasJump(macro));
    m_edit->setEnabled(macro != nullptr);
}

void CDiaMacro::AddMacro()
{
    CDiaNewMacro ask(this);
    ask.SetName({});
    // An empty name counts like Cancel and adds no macro.
    if (ask.exec() != QDialog::Accepted || ask.GetName().empty())
        return;
    QTreeWidgetItem* item = AddMacroItem(ask.GetName(), FreeNumber());
    m_tree->setCurrentItem(item);
    SetModified(true);
    UpdateButtons();
}

// Insert puts the new step at the selected step's place, or first when the macro row is selected;
// append puts it last. The checks repeat those of UpdateButtons, because the method can also be
// called directly.
void CDiaMacro::InsertEvent(bool append)
{
    QTreeWidgetItem* selected = m_tree->currentItem();
    QTreeWidgetItem* macro = MacroItemOf(selected);
    if (!macro || StepCount(macro) >= kMaxSteps || (append && HasJump(macro)))
        return;
    CDiaMacroEvent dialog(this);
    if (HasJump(macro))
        dialog.DisallowJump();
    if (dialog.exec() != QDialog::Accepted)
        return;
    auto step = std::make_unique<DMacroKey>();
    dialog.GetMacroKey(*step);
    // The place after the last step, kept for an append and for a jump, which goes last even when
    // Insert was chosen.
    std::uint32_t number = std::uint32_t(StepCount(macro)) + 1;
    if (!append && step->m_type.GetValue() != kKeyFunctionBlockJump) {
        // The selected step and those after it move up by one. Inserting at step 2 of 3 turns 2
        // and 3 into 3 and 4, and the new step becomes 2.
        number = selected == macro ? 1 : StepOf(selected)->GetNumber();
        Renumber(macro, number, 1);
    }
    step->SetKeyNo(number);
    AddStepItem(macro, std::move(step));
    selected->setExpanded(true);
    macro->setExpanded(true);
    SortSteps(macro);
    // SortSteps has taken the rows out and put them back, which can change the current row.
    m_tree->setCurrentItem(selected);
    SetModified(true);
    UpdateButtons();
}

void CDiaMacro::EditSelected()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return;
    if (DMacroKey* step = StepOf(item)) {
        CDiaMacroEvent dialog(this);
        dialog.SetMacroKey(*step);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The number is kept and set again after the copy, so an edited step stays in its place.
        const std::uint32_t number = step->GetNumber();
        dialog.GetMacroKey(*step);
        step->SetKeyNo(number);
        Relabel(item);
    } else {
        CDiaNewMacro ask(this);
        ask.SetName(MacroName(*item));
        if (ask.exec() != QDialog::Accepted)
            return;
        SetMacroName(*item, ask.GetName());
    }
    SetModified(true);
}

// The map entries go first, because they are keyed by the item pointers; deleting a macro row also
// deletes its child rows. An entry left behind could later be found for a new item at the same
// address.
void CDiaMacro::RemoveItem(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        m_steps.erase(item->child(i));
    m_steps.erase(item);
    delete item;
}

void CDiaMacro::DeleteTreeItem(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Closes the gap: deleting step 2 of 4 turns 3 and 4 into 2 and 3. This must come before
    // RemoveItem, which destroys the step whose number is read.
    if (const DMacroKey* step = StepOf(item))
        Renumber(item->parent(), step->GetNumber() + 1, -1);
    RemoveItem(item);
    SetModified(true);
    UpdateButtons();
}

// Steps can be dragged, macro rows cannot.
bool CDiaMacro::CanDropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target)
{
    QTreeWidgetItem* macro = MacroItemOf(target);
    if (!macro || !StepOf(dragged))
        return false;
    if (StepCount(macro) >= kMaxSteps && dragged->parent() != macro)
        return false;
    // A drop lands after its target, and nothing may follow a jump.
    if (IsJump(target))
        return false;
    return !(IsJump(dragged) && HasJump(macro));
}

// Callers check the step limit and the jump rule beforehand; this method only places the step.
void CDiaMacro::InsertStepAt(QTreeWidgetItem* target, std::unique_ptr<DMacroKey> step)
{
    QTreeWidgetItem* macro = MacroItemOf(target);
    if (step->m_type.GetValue() == kKeyFunctionBlockJump) {
        step->SetKeyNo(std::uint32_t(StepCount(macro)) + 1);
    } else {
        // A macro row counts as place 0, so the step becomes the first. Dropped on step 2 of 4, it
        // gets 3, and the old 3 and 4 become 4 and 5.
        const std::uint32_t after = target == macro ? 0 : StepOf(target)->GetNumber();
        Renumber(macro, after + 1, 1);
        step->SetKeyNo(after + 1);
    }
    AddStepItem(macro, std::move(step));
    macro->setExpanded(true);
    m_tree->setCurrentItem(target);
    SortSteps(macro);
}

void CDiaMacro::DropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, Qt::KeyboardModifiers keys)
{
    // A step put back on its own row stays as it was.
    if (target == dragged) {
        m_tree->setCurrentItem(dragged);
        return;
    }
    if (!target) {
        QApplication::beep();
        m_tree->setCurrentItem(dragged);
        return;
    }
    target->setExpanded(true);
    // A move is a copy followed by a delete. When A1, B2, C3 has A dropped on C, the copy of A
    // gets 4, and deleting the old A closes the gap to B1, C2, A3.
    auto copy = std::make_unique<DMacroKey>();
    copy->CopyFrom(*StepOf(dragged));
    InsertStepAt(target, std::move(copy));
    // Holding Ctrl or Shift keeps the dragged step, which makes the drop a copy.
    if (!(keys & (Qt::ControlModifier | Qt::ShiftModifier)))
        DeleteTreeItem(dragged);
    m_tree->setCurrentItem(target);
    SetModified(true);
    UpdateButtons();
}

void CDiaMacro::EditTreeItem(Qt::KeyboardModifiers, QPoint)
{
    EditSelected();
}

bool CDiaMacro::CopyTreeItem(QTreeWidgetItem* item)
{
    if (!item)
        return false;
    if (DMacroKey* step = StepOf(item))
        return CopyObjectToClipboardFor(*step, true);
    // The macro is put together from the rows, so edits not yet confirmed with OK are copied too.
    DMacroEventContainer macro;
    macro.m_name.SetText(MacroName(*item));
    macro.m_no.SetValue(NumberOf(item));
    for (int i = 0; i < item->childCount(); ++i)
        macro.AppendStepCopy(*StepOf(item->child(i)));
    return CopyObjectToClipboardFor(macro, true);
}

bool CDiaMacro::PasteTreeItem(QTreeWidgetItem* item)
{
    // The clipboard content decides: a single step goes into the macro of item, anything else is
    // tried as a whole macro, for which item does not matter.
    if (ClipboardHasObject(kTypeMacroKey)) {
        QTreeWidgetItem* macro = MacroItemOf(item);
        if (!macro || StepCount(macro) >= kMaxSteps || IsJump(item))
            return false;
        std::unique_ptr<DBase> pasted = PasteObjectFromClipboard(kTypeMacroKey);
        auto* step = dynamic_cast<DMacroKey*>(pasted.get());
        if (!step || (step->m_type.GetValue() == kKeyFunctionBlockJump && HasJump(macro)))
            return false;
        // Ownership passes on once the checks are done; until then pasted frees the object on an
        // early return.
        pasted.release();
        InsertStepAt(item, std::unique_ptr<DMacroKey>(step));
        SetModified(true);
        UpdateButtons();
        return true;
    }
    return PasteMacro();
}

// A pasted macro gets a free number and its name with " (n)", the first n that no macro shows.
bool CDiaMacro::PasteMacro()
{
    std::unique_ptr<DBase> pasted = PasteObjectFromClipboard(kTypeMacroEventContainer);
    auto* macro = dynamic_cast<DMacroEventContainer*>(pasted.get());
    if (!macro)
        return false;
    // A shorter name is kept whole. "Pump" becomes "Pump (1)", or "Pump (2)" if a macro row
    // already has that name.
    const std::string stem = macro->m_name.GetString().substr(0, kPastedNameLength);
    std::string name;
    // Compares the stored OEM names exactly, so names differing in case count as different here,
    // unlike in the sort of Fill.
    const auto shown = [this](const std::string& candidate) {
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
            if (MacroName(*m_tree->topLevelItem(i)) == candidate)
                return true;
        return false;
    };
    for (unsigned n = 1;; ++n) {
        name = stem + " (" + std::to_string(n) + ")";
        if (!shown(name))
            break;
    }
    // The number in the pasted macro is dropped, as the macro it was copied from may still be in
    // the tree with it.
    QTreeWidgetItem* item = AddMacroItem(name, FreeNumber());
    for (std::size_t i = 0; i < macro->GetCount(); ++i) {
        auto step = std::make_unique<DMacroKey>();
        step->CopyFrom(*macro->GetStepAt(i));
        AddStepItem(item, std::move(step));
    }
    SortSteps(item);
    SetModified(true);
    UpdateButtons();
    return true;
}

// Builds the new macro list aside; a macro the list refuses is named and the project keeps its own.
bool CDiaMacro::Validate()
{
    const WaitCursor wait;
    // Replaces whatever an earlier attempt left in m_built.
    m_built = std::make_unique<DMacrosContainer>();
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_tree->topLevelItem(i);
        DMacroEventContainer macro;
        macro.m_name.SetText(MacroName(*item));
        macro.m_no.SetValue(NumberOf(item));
        for (int s = 0; s < item->childCount(); ++s)
            macro.AppendStepCopy(*StepOf(item->child(s)));
        if (!m_built->AppendMacroCopy(macro)) {
            SetPendingMessage("The macro \"" + OemToAnsi(MacroName(*item)) + "\" cannot be stored.");
            m_tree->setCurrentItem(item);
            // Without m_built StoreData does nothing, so a partly built list cannot reach the
            // project.
            m_built.reset();
            return false;
        }
    }
    return true;
}

void CDiaMacro::StoreData()
{
    DMacrosContainer* macros = GetMacrosContainer();
    if (!macros || !m_built)
        return;
    macros->DeleteAll();
    // RemoveHead hands over ownership one macro at a time until it returns null, so the project
    // takes on the order of the tree rows.
    while (std::unique_ptr<DBase> macro = m_built->RemoveHead())
        macros->AddTail(std::move(macro));
    m_built.reset();
    ClearTree();
    SetModified(true);
    // Sent after the new list is complete, so views that read the macros now find the new ones.
    Host().UpdateActiveDocumentViews(nullptr, kHintProjectChanged, nullptr);
}

// Both are emptied together, because m_steps is keyed by pointers to the tree's items.
void CDiaMacro::ClearTree()
{
    m_tree->clear();
    m_steps.clear();
}

// The edits live in the tree and m_steps, so dropping these is enough to leave the project as it
// was.
void CDiaMacro::reject()
{
    ClearTree();
    SetModified(false);
    CDiaGeneral::reject();
}

bool RunMacroDialog(QWidget* parent)
{
    CDiaMacro dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}
