/*
 * Edits the three recipe registers and the recipe directory names of a project. The registers are
 * bound to a working copy of the system signals, while the directories live as tree items whose
 * user data holds their slot in the project's array. Buttons, keys and clipboard change just the
 * tree and mark the dialog modified; StoreData then writes both parts to the project and
 * AfterApply tells the views. OnPostInit has to fill the tree and bind the fields before the
 * enable states mean anything.
 */
#include "dialogs/items/CDiaRecipe.h"

#include "core/DIOValue.h"
#include "model/DSetup.h"
#include "platform/UserInteraction.h"
#include "model/DSetupOnline.h"
#include "model/DSetupSystemSignals.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/SignalControls.h"
#include "uikit/UpdateHints.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace {

// Bounds how much clipboard text OnPaste scans; the name itself is cut to kMaxName afterwards.
constexpr std::size_t kMaxPastedRun = 79;

// The same characters as the validator of CRecipeEdit accepts. Pasting into the tree bypasses that
// edit, so the two sets must stay in step.
bool IsDirectoryNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The size test comes first because std::equal reads as many characters from b as a has. The casts
// are needed since tolower is undefined for negative char values.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The directory's slot in the project's array, or -1 for no item. It is read from the item data
// because the position in the tree changes with sorting.
int IndexOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

} // namespace

CRecipeEdit::CRecipeEdit(QWidget* parent) : CZAVEditOem(parent)
{
    setMaxLength(int(CDiaRecipe::kMaxName));
    // The pattern also accepts empty text, so that the field can be cleared while typing; the OK
    // button is what keeps an empty name out.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9_]*")), this));
}

CDiaRecipeDirectory::CDiaRecipeDirectory(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Recipe directory"));
    auto* layout = new QHBoxLayout(this);
    auto* label = DialogBuilder::Make<QLabel>(*this, IDC_LABEL);
    label->setText(QStringLiteral("Directory:"));
    m_edit = DialogBuilder::Make<CRecipeEdit>(*this, IDC_NAME);
    label->setBuddy(m_edit);
    layout->addWidget(label);
    layout->addWidget(m_edit, 1);
    auto* buttons = new QVBoxLayout;
    m_ok = DialogBuilder::MakeButton(*this, IDOK, "OK");
    m_ok->setDefault(true);
    QPushButton* cancel = DialogBuilder::MakeButton(*this, IDCANCEL, "Cancel");
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_ok->setEnabled(!text.isEmpty()); });
    m_ok->setEnabled(false);
}

void CDiaRecipeDirectory::SetName(const std::string& name)
{
    // setText emits textChanged only when the text really changes, so the button is set here as
    // well. Setting an empty name on a new prompt emits nothing.
    m_edit->setText(ToQt(name));
    m_ok->setEnabled(!m_edit->text().isEmpty());
}

std::string CDiaRecipeDirectory::GetName() const
{
    return FromQt(m_edit->text());
}

// m_signals is a private copy, so Cancel leaves the project's registers alone. m_recipes points
// straight at the project's object and is written in StoreData alone; it stays null without a
// project.
CDiaRecipe::CDiaRecipe(QWidget* parent) : CDiaGeneral(parent), m_signals(std::make_unique<DSetupSystemSignals>())
{
    setWindowTitle(QStringLiteral("Recipe settings"));
    if (DProject* project = GetProject()) {
        if (auto* setup = project->Get<DSetup>(DProject::kSetup))
            m_signals->CopyFrom(setup->GetSystemSignals());
        m_recipes = project->Get<DSetupRecipeSignals>(DProject::kRecipeSignals);
    }
    DialogBuilder builder(*this);
    // The cast is unchecked: the dialog's layout must already be a QVBoxLayout at this point.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    struct Row
    {
        const char* caption;
        std::array<int, 6> ids;
    };
    // The two zero ids stand in the places where OnPostInit hands null controls to the binder.
    const Row rows[] = {{"&Recipe ctrl. block:", {IDC_CTRL_LABEL, IDC_CTRL, IDC_CTRL_IO, 0, 0, IDC_CTRL_NAME}},
                        {"&Current recipe reg:", {IDC_RECIPE_LABEL, IDC_RECIPE, IDC_RECIPE_IO, 0, 0, IDC_RECIPE_NAME}},
                        {"C&urrent directory reg:", {IDC_DIR_LABEL, IDC_DIR, IDC_DIR_IO, 0, 0, IDC_DIR_NAME}}};
    for (const Row& row : rows)
        SignalControls::Make(*this, *grid, row.caption, row.ids);

    m_enable = DialogBuilder::Make<QCheckBox>(*this, IDC_ENABLE);
    m_enable->setText(QStringLiteral("E&nable directories"));
    outer->addWidget(m_enable);
    auto* listRow = new QHBoxLayout;
    m_tree = DialogBuilder::Make<QTreeWidget>(*this, IDC_TREE);
    m_tree->setHeaderHidden(true);
    // Lets eventFilter see key presses before the tree handles them.
    m_tree->installEventFilter(this);
    listRow->addWidget(m_tree, 1);
    auto* buttons = new QVBoxLayout;
    m_add = DialogBuilder::MakeButton(*this, IDC_ADD, "&Add directory");
    m_edit = DialogBuilder::MakeButton(*this, IDC_EDIT, "&Edit");
    m_delete = DialogBuilder::MakeButton(*this, IDC_DELETE, "&Delete");
    for (QPushButton* button : {m_add, m_edit, m_delete})
        buttons->addWidget(button);
    buttons->addStretch();
    listRow->addLayout(buttons);
    outer->addLayout(listRow);
    builder.OkCancel();

    m_root = new QTreeWidgetItem(m_tree, QStringList(QStringLiteral("Recipe directories")));
    // kRootData lies outside the slots 0 to 31, so the root cannot be taken for a directory.
    m_root->setData(0, Qt::UserRole, kRootData);
    m_root->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));

    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    // clicked is emitted for user action but not for setChecked, which is why OnPostInit calls
    // UpdateEnables itself.
    connect(m_enable, &QCheckBox::clicked, this, [this] { UpdateEnables(); });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateEnables(); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click opens no menu: it selects the item under the pointer and edits it. On the root
    // OnEdit returns at once, as SelectedDirectory leaves the root out.
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QTreeWidgetItem* item = m_tree->itemAt(at)) {
            m_tree->setCurrentItem(item);
            OnEdit();
        }
    });
}

// Defined here because the unique_ptr needs the complete DSetupSystemSignals to delete it, and the
// header only declares that class.
CDiaRecipe::~CDiaRecipe() = default;

// Without recipe signals the limit is 0, which keeps Add disabled and makes OnPaste return.
int CDiaRecipe::Limit() const
{
    return m_recipes ? m_recipes->GetDirectoryLimit() : 0;
}

int CDiaRecipe::DirectoryCount() const
{
    return m_root->childCount();
}

// Shows the named slots below the terminal's limit and skips empty ones. Names in slots 0 and 3
// give two items with data 0 and 3, so the later sort by name does not lose the slots.
void CDiaRecipe::FillTree()
{
    const int limit = std::min(Limit(), DSetupRecipeSignals::kDirectoryCount);
    for (int index = 0; m_recipes && index < limit; ++index) {
        const std::string name = m_recipes->m_directories[std::size_t(index)].GetText();
        if (name.empty())
            continue;
        auto* item = new QTreeWidgetItem(m_root, QStringList(ToQt(name)));
        item->setData(0, Qt::UserRole, index);
        item->setIcon(0, style()->standardIcon(index == 0 ? QStyle::SP_DirHomeIcon : QStyle::SP_DirIcon));
    }
    m_root->setExpanded(true);
    m_root->sortChildren(0, Qt::AscendingOrder);
}

void CDiaRecipe::OnPostInit()
{
    FillTree();
    DSetupSystemSignals& copy = *m_signals;
    // The binders get addresses inside the working copy, so m_signals must stay the same object
    // while they are in use. The order of fields must match the rows of ids below.
    DIOValue* fields[] = {&copy.m_ioRecipeCtrl, &copy.m_ioCurrentRecipe, &copy.m_ioCurrentRecipeDirectory};
    const std::array<int, 4> ids[] = {{IDC_CTRL_LABEL, IDC_CTRL, IDC_CTRL_IO, IDC_CTRL_NAME},
                                      {IDC_RECIPE_LABEL, IDC_RECIPE, IDC_RECIPE_IO, IDC_RECIPE_NAME},
                                      {IDC_DIR_LABEL, IDC_DIR, IDC_DIR_IO, IDC_DIR_NAME}};
    for (std::size_t row = 0; row < m_binders.size(); ++row)
        m_binders[row].Init(FindControl(*this, ids[row][0]), Control<CIOEdit>(*this, ids[row][1]),
                            Control<QPushButton>(*this, ids[row][2]), nullptr, nullptr,
                            Control<QLineEdit>(*this, ids[row][3]), fields[row]);
    m_enable->setEnabled(m_recipes && m_recipes->m_enableDirectories.IsAvailable());
    m_enable->setChecked(m_recipes && m_recipes->m_enableDirectories.GetValue());
    UpdateEnables();
}

QTreeWidgetItem* CDiaRecipe::SelectedDirectory() const
{
    QTreeWidgetItem* item = m_tree->currentItem();
    // The current item can stay set when nothing is selected, hence the extra isSelected test.
    return item && item != m_root && item->isSelected() ? item : nullptr;
}

// Derives the enable states from the check box, the selection and the number of directories, so it
// has to run after a change to one of them. The directory in slot 0 can be edited but not deleted.
void CDiaRecipe::UpdateEnables()
{
    const bool on = m_enable->isChecked();
    for (int id : {IDC_DIR_LABEL, IDC_DIR, IDC_DIR_IO, IDC_DIR_NAME})
        if (QWidget* control = FindControl(*this, id))
            control->setEnabled(on);
    m_tree->setEnabled(on);
    QTreeWidgetItem* selected = SelectedDirectory();
    m_add->setEnabled(on && DirectoryCount() < Limit());
    m_edit->setEnabled(on && selected);
    m_delete->setEnabled(on && selected && IndexOf(selected) != 0);
}

QTreeWidgetItem* CDiaRecipe::FindName(const std::string& name) const
{
    for (int i = 0; i < m_root->childCount(); ++i)
        if (SameIgnoringCase(FromQt(m_root->child(i)->text(0)), name))
            return m_root->child(i);
    return nullptr;
}

// name is both the text offered and the answer; on Cancel it is left untouched.
bool CDiaRecipe::AskName(std::string& name)
{
    CDiaRecipeDirectory prompt(this);
    prompt.SetName(name);
    if (prompt.exec() != QDialog::Accepted)
        return false;
    name = prompt.GetName();
    return true;
}

// Adds the item to the tree alone; the project's array gets the name in StoreData. Callers must
// pass a non-empty name that keeps to the allowed characters, as neither is checked here.
bool CDiaRecipe::AddDirectory(const std::string& name)
{
    if (FindName(name)) {
        ShowMessage("Directory already exist!", {}, MessageIcon::Exclamation);
        return false;
    }
    // The smallest free index from 1 on: Add never gives out the first directory's 0.
    auto taken = [this](int index) {
        for (int i = 0; i < m_root->childCount(); ++i)
            if (IndexOf(m_root->child(i)) == index)
                return true;
        return false;
    };
    int index = 1;
    // With slots 0, 1 and 3 in use the loop stops at 2, so a slot freed by a deletion is given out
    // again.
    while (taken(index))
        ++index;
    auto* item = new QTreeWidgetItem(m_root, QStringList(ToQt(name)));
    item->setData(0, Qt::UserRole, index);
    item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    m_root->sortChildren(0, Qt::AscendingOrder);
    m_tree->setCurrentItem(item);
    UpdateEnables();
    SetModified(true);
    return true;
}

void CDiaRecipe::OnAdd()
{
    // The method is public, so it repeats the button's condition instead of relying on the click.
    if (!m_add->isEnabled())
        return;
    std::string name;
    if (AskName(name) && !name.empty())
        AddDirectory(name);
}

void CDiaRecipe::OnEdit()
{
    QTreeWidgetItem* item = SelectedDirectory();
    if (!item || !m_enable->isChecked())
        return;
    std::string name = FromQt(item->text(0));
    if (!AskName(name) || name.empty())
        return;
    // Another directory of that name, case ignored, would make two of one name.
    if (QTreeWidgetItem* other = FindName(name); other && other != item) {
        ShowMessage("Directory already exist!", {}, MessageIcon::Exclamation);
        return;
    }
    // Only the text changes; the item data keeps the slot, so the renamed directory is stored
    // where it was.
    item->setText(0, ToQt(name));
    m_root->sortChildren(0, Qt::AscendingOrder);
    SetModified(true);
}

// The Delete key and OnCut come here without passing the button, so the conditions are tested
// again. Slot 0 and the last remaining directory are kept.
void CDiaRecipe::DeleteSelected()
{
    QTreeWidgetItem* item = SelectedDirectory();
    if (!item || IndexOf(item) == 0 || DirectoryCount() < 2)
        return;
    // Deleting a QTreeWidgetItem also takes it out of its parent, so UpdateEnables already counts
    // one directory less.
    delete item;
    UpdateEnables();
    SetModified(true);
}

void CDiaRecipe::OnDelete()
{
    if (m_delete->isEnabled())
        DeleteSelected();
}

void CDiaRecipe::OnCopy()
{
    if (QTreeWidgetItem* item = SelectedDirectory())
        QApplication::clipboard()->setText(item->text(0));
}

// Copying must come first, while the item still exists. If DeleteSelected refuses, as for slot 0,
// the name is on the clipboard and the directory stays.
void CDiaRecipe::OnCut()
{
    OnCopy();
    DeleteSelected();
}

// Makes a directory from the leading allowed characters of the clipboard text. Text that starts
// with another character, such as a space, gives an empty name and adds nothing.
void CDiaRecipe::OnPaste()
{
    if (DirectoryCount() >= Limit())
        return;
    const std::string text = FromQt(QApplication::clipboard()->text());
    std::size_t run = 0;
    while (run < text.size() && run < kMaxPastedRun && IsDirectoryNameChar(text[run]))
        ++run;
    // "Recipes_2024" is cut to the eight characters "Recipes_".
    std::string name = text.substr(0, std::min(run, kMaxName));
    if (name.empty())
        return;
    const std::string base = name;
    // A taken name gets a number, and the base is shortened to keep within kMaxName. "Recipes_"
    // becomes "Recipes1", and at number 10 "Recipe10". Starting from base again prevents the
    // suffixes from piling up.
    for (unsigned number = 1; FindName(name); ++number) {
        const std::string suffix = std::to_string(number);
        name = base.substr(0, kMaxName - std::min(kMaxName, suffix.size())) + suffix;
    }
    AddDirectory(name);
}

// Returning true ends the handling of the key, so the tree does not act on it too. Delete counts
// without Ctrl only; other events go to the base class.
bool CDiaRecipe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool control = key->modifiers() & Qt::ControlModifier;
        if (key->key() == Qt::Key_Delete && !control) {
            DeleteSelected();
            return true;
        }
        if (control && (key->key() == Qt::Key_C || key->key() == Qt::Key_X || key->key() == Qt::Key_V)) {
            key->key() == Qt::Key_C ? OnCopy() : key->key() == Qt::Key_X ? OnCut() : OnPaste();
            return true;
        }
    }
    return CDiaGeneral::eventFilter(watched, event);
}

// Turns the sorted tree back into slot order. Slots without an item stay empty, which is how
// StoreData clears deleted directories.
std::array<std::string, 32> CDiaRecipe::ShownDirectories() const
{
    std::array<std::string, 32> names;
    for (int i = 0; i < m_root->childCount(); ++i) {
        const int index = IndexOf(m_root->child(i));
        if (index >= 0 && index < int(names.size()))
            names[std::size_t(index)] = FromQt(m_root->child(i)->text(0));
    }
    return names;
}

bool CDiaRecipe::Validate()
{
    // Stops at the first register that fails, so later ones are not checked until it is corrected.
    for (IOFieldBinder& binder : m_binders)
        if (!binder.ValidateEx(true))
            return false;
    return true;
}

void CDiaRecipe::StoreData()
{
    // The fields must reach the working copy before CopyFrom below hands that copy to the project.
    for (IOFieldBinder& binder : m_binders)
        binder.UpdateData(true);
    DProject* project = GetProject();
    auto* setup = project ? project->Get<DSetup>(DProject::kSetup) : nullptr;
    if (!setup || !m_recipes)
        return;
    m_recipes->m_enableDirectories.SetValue(m_enable->isChecked());
    const std::array<std::string, 32> names = ShownDirectories();
    // Empty names are written too, to clear the slots of deleted directories. Slot 0 is the
    // exception: when no name is shown for it, its stored text is kept.
    for (std::size_t index = 0; index < names.size(); ++index)
        if (index > 0 || !names[0].empty())
            m_recipes->m_directories[index].SetText(names[index]);
    setup->GetSystemSignals().CopyFrom(*m_signals);
    SetModified(true);
}

void CDiaRecipe::AfterApply()
{
    DProject* project = GetProject();
    // The hint names the project's own signals object, which StoreData has updated by then, and
    // not the dialog's copy.
    if (auto* setup = project ? project->Get<DSetup>(DProject::kSetup) : nullptr)
        Host().UpdateActiveDocumentViews(nullptr, kHintObjectChanged, &setup->GetSystemSignals());
}
