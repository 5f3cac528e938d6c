/*
 * Lets the user choose, recolour, save and delete colour schemes and paint a project's objects
 * with the working one. LoadSelectedScheme fills the working copy m_scheme from the scheme named
 * in the combo. A picked colour stays in m_button until ApplyColorToSelection writes it to the
 * selected entries, so changing the filter, saving, applying and OK call that first.
 * IsCurrentDefault judges by m_name, which follows the combo text only where the code copies it.
 * SchemeFile gives the path for writing and deleting, SchemeFileToRead the one for reading; both
 * are empty while m_folderKnown is false.
 */
#include "dialogs/setup/CDiaColorScheme.h"

#include "core/DContainer.h"
#include "core/DFColor.h"
#include "core/ObjectTypeIds.h"
#include "dialogs/items/SymbolDialogs.h"
#include "dialogs/setup/ColorSchemeFiles.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DBlock.h"
#include "model/DGrGroup.h"
#include "model/DGrTrend.h"
#include "platform/FilePathText.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "uikit/CColorFieldListBox.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <string_view>

#include <unistd.h>

namespace {

constexpr const char* kCaption = "Color scheme";
constexpr const char* kNotFound = "Could not find color scheme.";

// A choice lists an entry when its bits share at least one bit with the entry's group, so "All",
// with every bit set, passes any group that is not zero.
struct Filter
{
    const char* text;
    std::uint32_t bits;
};
// The "Show" choices in their listed order.
constexpr std::array<Filter, 11> kFilters{{{"All", 0xFFFFFFFFu},
                                           {"Foreground", 1},
                                           {"Background (objects)", 256},
                                           {"Background (other)", 2},
                                           {"Text", 4},
                                           {"Scale", 8},
                                           {"Button", 16},
                                           {"Plot, curve, fill", 32},
                                           {"Hand, needle", 64},
                                           {"Grid", 128},
                                           {"Other", 4096}}};

// The foregrounds of arcs, ellipses, lines and rectangles, kept unless "Apply to all objects" is on.
constexpr std::array<std::size_t, 4> kShapeForegrounds{27, 43, 47, 50};
// The trend curves take consecutive scheme entries from here: curve 0 uses entry 54, curve 1 entry
// 55.
constexpr std::size_t kFirstTrendPlot = 54;
constexpr std::size_t kWindowsMaxPath = 260;

void Tell(const std::string& text)
{
    ShowMessage(text, kCaption, MessageIcon::Exclamation);
}

// The name becomes one path component under the colour folder, so separators of either kind and
// the dot names are refused: "a/b" fails, "a.b" passes.
bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

CDiaColorScheme::CDiaColorScheme(QWidget* parent) : CDiaGeneral(parent)
{
    setWindowTitle(QStringLiteral("Color Scheme"));
    // Only colour changes count as changes: picking a scheme or a filter does not.
    SetModificationTracking(false);
    DialogBuilder builder(*this);
    auto* outer = static_cast<QVBoxLayout*>(layout());

    auto* schemeGroup = new QGroupBox(QStringLiteral("Color scheme"), this);
    auto* schemeRow = new QHBoxLayout(schemeGroup);
    m_schemes = DialogBuilder::Make<CSchemeComboBox>(*schemeGroup, IDC_SCHEME);
    schemeRow->addWidget(m_schemes, 1);
    outer->addWidget(schemeGroup);

    auto* filterRow = new QHBoxLayout;
    auto* showLabel = DialogBuilder::Make<QLabel>(*this, IDC_SHOW_LABEL);
    showLabel->setText(QStringLiteral("Show"));
    m_filter = DialogBuilder::Make<QComboBox>(*this, IDC_SHOW);
    filterRow->addWidget(showLabel);
    filterRow->addWidget(m_filter, 1);
    outer->addLayout(filterRow);

    auto* fieldGroup = new QGroupBox(QStringLiteral("Color fields"), this);
    auto* fieldLayout = new QGridLayout(fieldGroup);
    m_fields = DialogBuilder::Make<CColorFieldListBox>(*fieldGroup, IDC_FIELDS);
    m_fields->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_fields->setMinimumSize(360, 220);
    fieldLayout->addWidget(m_fields, 0, 0, 1, 2);
    auto* selectionLabel = DialogBuilder::Make<QLabel>(*fieldGroup, IDC_SELECTION_LABEL);
    selectionLabel->setText(QStringLiteral("Color selection"));
    m_button = new CColorSchemeSelectButton(QStringLiteral("Edit"), fieldGroup);
    SetControlId(m_button, IDC_EDIT_COLOR);
    // ApplyColorToSelection sets the modified flag itself, and only when an entry's colour really
    // changes.
    m_button->m_markParentModified = false;
    fieldLayout->addWidget(selectionLabel, 1, 0);
    fieldLayout->addWidget(m_button, 1, 1);
    outer->addWidget(fieldGroup);

    auto* fileRow = new QHBoxLayout;
    auto* saveAs = DialogBuilder::MakeButton(*this, IDC_SAVE_AS, "Save as...");
    m_delete = DialogBuilder::MakeButton(*this, IDC_DELETE, "Delete...");
    fileRow->addWidget(saveAs);
    fileRow->addWidget(m_delete);
    outer->addLayout(fileRow);

    auto* applyGroup = new QGroupBox(QStringLiteral("Apply"), this);
    auto* applyRow = new QHBoxLayout(applyGroup);
    m_apply = DialogBuilder::MakeButton(*applyGroup, IDC_APPLY, "Apply");
    m_applyAll = DialogBuilder::Make<QCheckBox>(*applyGroup, IDC_APPLY_ALL);
    m_applyAll->setText(QStringLiteral("Apply to all objects"));
    applyRow->addWidget(m_apply);
    applyRow->addWidget(m_applyAll, 1);
    outer->addWidget(applyGroup);

    builder.OkCancel();

    connect(saveAs, &QPushButton::clicked, this, [this] { OnSaveAs(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_fields, &QListWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
    connect(m_fields, &QListWidget::itemDoubleClicked, this, [this] { m_button->OnClicked(); });
    // Needed for eventFilter to see the list's focus events.
    m_fields->installEventFilter(this);
    connect(m_schemes, &CSchemeComboBox::aboutToDropDown, this, [this] { OnDropDown(); });
    // Qt emits activated only for a user's choice, so setCurrentIndex in the code loads nothing;
    // code that moves the combo has to call LoadSelectedScheme itself.
    connect(m_schemes, qOverload<int>(&QComboBox::activated), this, [this] { OnSchemeChosen(); });
    connect(m_filter, qOverload<int>(&QComboBox::activated), this, [this] { OnFilterChosen(); });
}

// The signal goes out before the base class opens the popup, so the directly connected OnDropDown
// has refilled the list by the time it shows.
void CSchemeComboBox::showPopup()
{
    Q_EMIT aboutToDropDown();
    QComboBox::showPopup();
}

bool CDiaColorScheme::eventFilter(QObject* watched, QEvent* event)
{
    // A colour picked while the list had no focus goes to the selection once it gets the focus.
    if (watched == m_fields && event->type() == QEvent::FocusIn)
        ApplyColorToSelection();
    return CDiaGeneral::eventFilter(watched, event);
}

// The refill may move or drop the current entry, so it is found again by its text, ignoring case.
// If its file has gone, the first entry is selected, but m_name and the working scheme stay as
// they were until the next load.
void CDiaColorScheme::OnDropDown()
{
    const QString current = m_schemes->currentText();
    RefillSchemes();
    const int index = m_schemes->findText(current, Qt::MatchFixedString);
    m_schemes->setCurrentIndex(index >= 0 ? index : 0);
}

// Needs the terminal and the scheme name set beforehand. The order matters: SelectName needs the
// filled combo, and LoadSelectedScheme reads the combo's text.
void CDiaColorScheme::OnPostInit()
{
    m_fields->SetColorScheme(&m_scheme);
    m_button->SetSchemeDialog(this);
    // The filter combo is still empty here, so FillFields falls back to the "All" bits.
    FillFields();
    if (m_terminal) {
        m_folder = ColorSchemeFolder(*m_terminal);
        // The folder counts as known up to 260 units of its native path; at 261 it does not, and
        // then no scheme file is read, saved or deleted. Since this is set only with a terminal, a
        // known folder also means that m_terminal is not null.
        m_folderKnown = m_folder.native().size() < kWindowsMaxPath + 1;
    }
    RefillSchemes();
    SelectName(m_name);
    m_schemes->setFocus();
    LoadSelectedScheme();
    UpdateDelete();
    for (const Filter& filter : kFilters)
        m_filter->addItem(QString::fromLatin1(filter.text), filter.bits);
    m_filter->setCurrentIndex(0);
    // Filling the controls is not a user's change, so the flag is cleared last.
    SetModified(false);
    if (m_noApply)
        m_apply->setEnabled(false);
}

std::uint32_t CDiaColorScheme::FilterBits() const
{
    const int index = m_filter->currentIndex();
    return index < 0 ? kFilters[0].bits : m_filter->itemData(index).toUInt();
}

// Rebuilds the list from the entries the terminal supports and the filter passes, then selects the
// first. Each row carries its entry number as user data, because row and entry numbers differ once
// entries are left out. Without a terminal the list stays empty.
void CDiaColorScheme::FillFields()
{
    m_fields->clear();
    const std::uint32_t bits = m_filter->count() ? FilterBits() : kFilters[0].bits;
    for (std::size_t i = 0; i < DColorScheme::kEntryCount; ++i)
        if (m_terminal && DColorScheme::IsEntryAvailable(*m_terminal, i) && (DColorScheme::GetEntryGroup(i) & bits))
            m_fields->AddEntry(ToQt(DColorScheme::GetEntryDisplayName(i)), int(i));
    if (m_fields->count()) {
        m_fields->clearSelection();
        m_fields->setCurrentRow(0);
        m_fields->item(0)->setSelected(true);
        SetButtonColor(m_scheme.GetColor(std::size_t(m_fields->item(0)->data(Qt::UserRole).toInt())));
    }
}

void CDiaColorScheme::SetButtonColor(std::uint32_t colour)
{
    m_button->SetColor(DFColor("Color", colour));
}

// Shows the selection's common colour on the button. With selected colours 5, 5 and 9 the first
// sets 5, the second agrees, and the third turns the button to kMixed and ends the loop. An empty
// selection leaves the button as it is.
void CDiaColorScheme::OnSelectionChanged()
{
    bool first = true;
    for (int row = 0; row < m_fields->count(); ++row) {
        QListWidgetItem* item = m_fields->item(row);
        if (!item->isSelected())
            continue;
        const std::uint32_t colour = m_scheme.GetColor(std::size_t(item->data(Qt::UserRole).toInt()));
        if (first) {
            m_button->setEnabled(true);
            SetButtonColor(colour);
            first = false;
        } else if (colour != m_button->GetColor().GetValue()) {
            SetButtonColor(kMixed);
            break;
        }
    }
}

// Writes the button's colour to every selected entry. kMixed is no colour choice, so a mixed
// selection keeps its separate colours. Calling it again without a new pick changes nothing and
// does not set the modified flag, which lets the other methods call it freely.
void CDiaColorScheme::ApplyColorToSelection()
{
    const std::uint32_t colour = m_button->GetColor().GetValue();
    if (colour != kMixed)
        for (QListWidgetItem* item : m_fields->selectedItems()) {
            const std::size_t entry = std::size_t(item->data(Qt::UserRole).toInt());
            if (m_scheme.GetColor(entry) != colour) {
                m_scheme.SetColor(entry, colour);
                SetModified(true);
            }
        }
    m_fields->viewport()->update();
}

// Compares m_name, not the combo, and ignores case; callers that act on a new choice must update
// m_name first.
bool CDiaColorScheme::IsCurrentDefault() const
{
    return AnsiEqualsNoCase(m_name, CurrentDefaultSchemeName());
}

// "Night" gives Night.clr in the user's folder; a name with a separator gives an empty path, which
// callers must test before they write or delete.
std::filesystem::path CDiaColorScheme::SchemeFile(const std::string& name) const
{
    return m_folderKnown && IsPlainName(name) ? m_folder / FilePathFromQt(ToQt(name + ".clr")) : std::filesystem::path();
}

// Dereferencing m_terminal is covered by the test before it: SchemeFile returns a path only when
// the folder is known, and that requires a terminal.
std::filesystem::path CDiaColorScheme::SchemeFileToRead(const std::string& name) const
{
    const std::filesystem::path own = SchemeFile(name);
    return own.empty() ? own : ColorSchemeFileToRead(*m_terminal, own.filename());
}

void CDiaColorScheme::RefillSchemes()
{
    if (m_terminal)
        ListColorSchemeFiles(*m_schemes, *m_terminal);
}

void CDiaColorScheme::SelectName(const std::string& name)
{
    // The first entry that begins with the name, searching after the built-in one and wrapping.
    int found = 0;
    // With four entries the search order is 1, 2, 3, 0. An empty name skips the search and takes
    // entry 0; an empty list selects nothing.
    const int count = m_schemes->count();
    const std::u16string start = FoldCase(name, CodePage::Ansi);
    for (int step = 0; step < count && !name.empty(); ++step) {
        const int index = (step + 1) % count;
        if (FoldCase(m_schemes->itemText(index).toStdU16String()).starts_with(start)) {
            found = index;
            break;
        }
    }
    m_schemes->setCurrentIndex(count ? found : -1);
    // The name given may be just the beginning of an entry, so m_name takes the entry's full text.
    m_name = FromQt(m_schemes->currentText());
}

void CDiaColorScheme::UpdateDelete()
{
    m_delete->setEnabled(!IsCurrentDefault());
}

// Replaces the working scheme with the combo's choice and drops changes that were not saved.
// Returns 0 when the file is missing, with m_scheme untouched but m_name already set to the new
// choice. Problems found inside a file are shown, yet the load still counts as done.
int CDiaColorScheme::LoadSelectedScheme()
{
    ApplyColorToSelection();
    m_name = FromQt(m_schemes->currentText());
    // Without a known folder every name loads the built-in colours.
    if (IsCurrentDefault() || !m_folderKnown) {
        // Copied entry by entry into the existing m_scheme, the object whose address the field
        // list was given.
        const DColorScheme defaults;
        m_scheme.SetNumberOfColors(defaults.GetNumberOfColors());
        for (std::size_t i = 0; i < DColorScheme::kEntryCount; ++i)
            m_scheme.SetColor(i, defaults.GetColor(i));
        m_delete->setEnabled(false);
    } else {
        const std::filesystem::path file = SchemeFileToRead(m_name);
        std::error_code error;
        if (file.empty() || !std::filesystem::is_regular_file(file, error)) {
            ShowMessage("Color scheme does not exist", kCaption, MessageIcon::Exclamation);
            return 0;
        }
        const int maxColorIndex = m_terminal ? m_terminal->GetMaxColorIndex() : -1;
        ShowColorSchemeProblems(DColorScheme::DescribeProblems(file, m_scheme.LoadFile(file, maxColorIndex)));
        m_delete->setEnabled(true);
    }
    // The button must take the new scheme's colour now; otherwise the next ApplyColorToSelection
    // would write the old scheme's colour into the new one.
    OnSelectionChanged();
    m_fields->viewport()->update();
    SetModified(false);
    return 1;
}

void CDiaColorScheme::OnSchemeChosen()
{
    LoadSelectedScheme();
    SetModified(false);
    UpdateDelete();
}

// The pending colour goes to the old selection first, because FillFields replaces both the
// selection and the button's colour.
void CDiaColorScheme::OnFilterChosen()
{
    ApplyColorToSelection();
    FillFields();
}

// On entry name is the suggestion shown in the prompt; it is overwritten only when the prompt is
// accepted.
bool CDiaColorScheme::AskName(std::string& name, const std::string& groupText)
{
    CDiaNewFilename prompt(this);
    prompt.SetName(name);
    prompt.SetCaptions(kCaption, groupText);
    if (prompt.exec() != QDialog::Accepted)
        return false;
    name = prompt.GetName();
    return true;
}

bool CDiaColorScheme::WriteScheme(const std::filesystem::path& file)
{
    std::error_code error;
    // Makes the user's folder for the first save; an existing folder is no error. The result is
    // not tested here, as success is decided by whether SaveFile throws.
    std::filesystem::create_directories(m_folder, error);
    try {
        m_scheme.SaveFile(file);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Saves the working scheme under a prompted name, then selects and reloads it, so the dialog
// continues with what the file holds.
void CDiaColorScheme::OnSaveAs()
{
    if (!m_folderKnown) {
        Tell(kNotFound);
        return;
    }
    ApplyColorToSelection();
    // The built-in scheme's name is not suggested, so the prompt starts empty.
    std::string name = IsCurrentDefault() ? std::string() : m_name;
    if (!AskName(name, "Save color scheme"))
        return;
    const std::filesystem::path file = SchemeFile(name);
    if (file.empty()) {
        Tell("Could not save color scheme.");
        return;
    }
    std::error_code error;
    // The check looks where a scheme would be read from, so the name of a shipped scheme also
    // brings up the question, although the file is written to the user's folder.
    if (std::filesystem::exists(SchemeFileToRead(name), error) &&
        ShowMessage("Color scheme already exists. Overwrite?", kCaption, MessageIcon::Question,
                    MessageButtons::YesNo, MessageResult::No) != MessageResult::Yes)
        return;
    if (!WriteScheme(file)) {
        Tell("Could not save color scheme.");
        return;
    }
    RefillSchemes();
    const int index = m_schemes->findText(ToQt(name), Qt::MatchFixedString);
    m_schemes->setCurrentIndex(index >= 0 ? index : 0);
    m_delete->setEnabled(m_schemes->currentIndex() != 0);
    LoadSelectedScheme();
    SetModified(false);
}

// The selected scheme is only the suggestion: the prompt may name another one, and that one is
// deleted.
void CDiaColorScheme::OnDelete()
{
    if (!m_folderKnown) {
        Tell(kNotFound);
        return;
    }
    if (IsCurrentDefault()) {
        Tell("Can not delete " + CurrentDefaultSchemeName() + ".");
        return;
    }
    std::string name = m_name;
    if (!AskName(name, "Delete color scheme"))
        return;
    const std::filesystem::path file = SchemeFile(name);
    std::error_code error;
    if (file.empty() || !std::filesystem::is_regular_file(file, error)) {
        // A shipped scheme is the program's: only the user's own can go.
        const std::filesystem::path shipped = SchemeFileToRead(name);
        Tell(!shipped.empty() && std::filesystem::is_regular_file(shipped, error) ? "Color scheme is read-only." : kNotFound);
        return;
    }
    // remove returns false without an error when the file vanished after the check above; that
    // case is reported as not found.
    if (!std::filesystem::remove(file, error)) {
        Tell(error == std::errc::permission_denied || error == std::errc::operation_not_permitted
                 ? "Color scheme is read-only."
                 : kNotFound);
        return;
    }
    // Deleting another scheme leaves the selection and the working scheme alone; the list drops
    // its entry at the next refill, for instance when it opens.
    if (name == m_name) {
        RefillSchemes();
        m_schemes->setCurrentIndex(0);
        LoadSelectedScheme();
    }
}

// Groups are passed through to their members, at any depth, and none of their own fields are
// changed. Other objects have each colour field looked up by object type and key name; fields
// without a scheme entry keep their colour.
void CDiaColorScheme::ApplySchemeToObject(DBase& object)
{
    if (object.GetType() == kTypeGrGroup) {
        for (const auto& record : static_cast<DGrGroup&>(object).GetRecords())
            if (DGrObject* member = record->GetObject())
                ApplySchemeToObject(*member);
        return;
    }
    const bool all = m_applyAll->isChecked();
    FieldRef ref;
    // Both loops end by result, not by count: the outer one at the first level without an
    // enumerator, the inner one when no further field is found.
    for (int level = 0; FieldEnumerator enumerator = object.GetFieldEnumerator(level); ++level)
        for (int i = 0; DBase::GetFieldRef(object, enumerator, i, ref); ++i) {
            if (!ref.field->IsKindOf(kKindColor))
                continue;
            const std::size_t entry = DColorScheme::FindEntry(object.GetType(), ref.field->GetKeyName());
            const bool shape = std::find(kShapeForegrounds.begin(), kShapeForegrounds.end(), entry) !=
                               kShapeForegrounds.end();
            // Entry 27, for example, is skipped while "Apply to all objects" is off.
            if (entry == DColorScheme::kNoEntry || (!all && shape))
                continue;
            // The colour is set as decimal text, so 12 becomes "12".
            ref.field->SetText(std::to_string(m_scheme.GetColor(entry)));
        }
    // Curve colours are reached through GetPlotColor and set regardless of the check box.
    if (auto* trend = dynamic_cast<DGrTrend*>(&object))
        for (int curve = 0; curve < DGrTrend::kCurves; ++curve)
            trend->GetPlotColor(curve).SetValue(m_scheme.GetColor(kFirstTrendPlot + std::size_t(curve)));
}

// Paints the project from the working scheme, including colours not yet saved to a file. The
// question defaults to No, and nothing is changed before it is answered with Yes.
void CDiaColorScheme::OnApply()
{
    m_name = FromQt(m_schemes->currentText());
    std::string question = "All objects ";
    if (!m_applyAll->isChecked())
        question += "(except lines, ellipses,\nrectangles, and arcs) ";
    question += "in all blocks will\nbe updated. Undo is not avalible.\nContinue?";
    if (ShowMessage(question, kCaption, MessageIcon::Question, MessageButtons::YesNo, MessageResult::No) !=
        MessageResult::Yes)
        return;
    DProject* project = GetProject();
    const Terminal* model = project ? project->GetTerminal() : nullptr;
    if (!model || !model->IsOption50())
        return;
    // A colour still waiting on the button must be in m_scheme before the objects are painted.
    ApplyColorToSelection();
    if (auto* blocks = dynamic_cast<DContainer*>(project->GetPart(DProject::kBlockList)))
        for (const auto& child : blocks->Children()) {
            auto* block = dynamic_cast<DBlock*>(child.get());
            if (!block || block->IsSystemBlock())
                continue;
            // The block's own colour fields come first, then those of the objects it lists.
            ApplySchemeToObject(*block);
            std::vector<DBase*> objects;
            block->AppendChildrenTo(objects);
            for (DBase* object : objects)
                ApplySchemeToObject(*object);
        }
    // Of the alarm groups, only the one named "DEFAULT" is painted.
    if (auto* groups = project->Get<DAlarmGroupContainer>(DProject::kAlarmGroups))
        if (DAlarmGroup* group = groups->FindGroupByName("DEFAULT"))
            ApplySchemeToObject(*group);
    // The dialog does not mark the document itself (MarksDocumentModified is false), and these
    // changes stay even if it is cancelled, so project and document are marked here.
    project->SetModified(true);
    Host().SetActiveDocumentModified(true);
    Host().UpdateActiveDocumentViews(nullptr, kHintAlarmGroupsChanged, nullptr);
    Host().UpdateActiveDocumentViews(nullptr, kHintProjectChanged, nullptr);
}

// Saves changed colours under the current name and closes only if that scheme then loads. An early
// return leaves the dialog open with the changes still in m_scheme.
void CDiaColorScheme::accept()
{
    ApplyColorToSelection();
    m_name = FromQt(m_schemes->currentText());
    if (IsModified()) {
        // The built-in scheme is never written, so changes to it have to go through "Save as...".
        if (m_name == CurrentDefaultSchemeName()) {
            Tell("Cannot change " + CurrentDefaultSchemeName() + ".");
            return;
        }
        if (m_folderKnown) {
            // The path lies in the user's folder, so changes to a shipped scheme become the user's
            // own file of that name.
            const std::filesystem::path file = SchemeFile(m_name);
            std::error_code error;
            const bool exists = !file.empty() && std::filesystem::exists(file, error);
            // Asked without opening: opening a named pipe would wait for a reader.
            if (exists && ::access(file.c_str(), W_OK) != 0) {
                Tell("Could not save changes.\nColor scheme " + m_name + " is write-protected.");
                return;
            }
            // A failed write keeps the dialog open, so the changes are not lost.
            if (file.empty() || !WriteScheme(file)) {
                Tell("Could not save changes.");
                return;
            }
        }
    }
    // The scheme chosen must still load; its own message tells why not.
    if (LoadSelectedScheme() == 1)
        CDiaGeneral::accept();
}

// The terminal and name are set before exec because OnPostInit reads them. The caller's name
// changes only on OK; after Cancel it is untouched, while files saved or deleted and colours
// applied meanwhile remain so.
void RegisterColorSchemeDialogRunner()
{
    RegisterColorSchemeDialog([](Terminal& terminal, std::string& name, bool disableApply) {
        CDiaColorScheme dialog;
        dialog.SetTerminal(terminal);
        dialog.SetSchemeName(name);
        if (disableApply)
            dialog.DisableApply();
        if (dialog.exec() != QDialog::Accepted)
            return false;
        name = dialog.GetSchemeName();
        return true;
    });
}
