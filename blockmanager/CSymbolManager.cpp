/*
 * Lists the symbols of the project's library and edits one of them through a working copy.
 * Selecting a row copies its library symbol into the working copy and from there into the
 * controls; edits change the working copy and set the modified flag, which decides which buttons
 * are enabled. Update writes the copy back, while the other commands act on the library symbol
 * itself. Rows hold plain pointers to library symbols, so a row has to go before its symbol does.
 * Changes made elsewhere arrive as hints in OnUpdate.
 */
#include "blockmanager/CSymbolManager.h"

#include "blockmanager/CSymbolView.h"
#include "core/StringTable.h"
#include "dialogs/items/SymbolDialogs.h"
#include "dialogs/objects/SymbolPreview.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/FilePathText.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "raster/bitmap/DibToolkit.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/COstFileDialog.h"
#include "uikit/CZAVEdit.h"
#include "uikit/DialogBuilder.h"
#include "uikit/EditFilter.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/UIRubberBandDlgMgr.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

enum : unsigned {
    kStringColumnName = 578,
    kStringSymbolName = 582,
    kStringNoBackslash = 583,
    kStringExportCaption = 585,
    kStringNotUpdated = 586,
    kStringColumnSize = 588,
    kStringDeleteQuestion = 10065,
    kStringOverwriteQuestion = 10066,
    kStringBitmapFilter = 10072,
    kStringNoPrevious = 10081,
    kStringWarning = 10101,
    kStringDeleteCaption = 11010,
    kStringTitle = 31303,
    kStringTransparent = 31304,
    kStringEnable = 31305,
    kStringColor = 31306,
    kStringColors = 31307,
    kStringExport = 31308,
    kStringImport = 31309,
    kStringUpdate = 31310,
    kStringDelete = 31311,
    kStringCreate = 31312,
    kStringEdit = 31313,
    kStringDuplicate = 31314,
    kStringExit = 31315,
    kStringNameLabel = 31316,
    kStringColumnX = 31317,
    kStringColumnY = 31318,
    kStringExportFailed = 31328,
};

// The item role under which column 0 of a row keeps the pointer to its symbol.
constexpr int kSymbolRole = Qt::UserRole + 7;
// These are the stored codes of the colour depth, not numbers of colours.
constexpr std::uint32_t kColors16 = 2;
constexpr std::uint32_t kColors256 = 3;
constexpr std::uint32_t kDefaultMaskColor = 15;
// Width and height of the bitmap a newly created symbol starts with.
constexpr int kBlankSide = 100;

// Kept outside the view because the request can be made before a manager exists. It does not own
// the symbol; Reinitialize and the go-to hint clear it.
DSymbol* g_symbolToShow = nullptr;

// The form's places are given in dialog units.
QRect Units(int x, int y, int w, int h)
{
    // One horizontal unit is 1.5 pixels and one vertical unit 1.625, with fractions cut off:
    // Units(250, 42, 40, 14) gives x 375, y 68, width 60, height 22.
    return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8);
}

void Notify(QWidget* sender, int hint, DBase* object)
{
    Host().UpdateActiveDocumentViews(sender, hint, object);
}

void Warn(unsigned textId)
{
    ShowMessage(LoadResString(textId), LoadResString(kStringWarning), MessageIcon::Exclamation);
}

bool IsPredefined(const std::string& name)
{
    // Without a current terminal no name counts as predefined.
    const Terminal* terminal = GetCurrentTerminal();
    return terminal && terminal->FindSymbolByName(name);
}

} // namespace

// The working symbol's preview on white.
class SymbolPreview final : public QWidget
{
public:
    // The widget stores no picture of its own: each paint reads the view's working symbol, so
    // calling update() is enough after a change.
    SymbolPreview(CSymbolManager& view, QWidget* parent) : QWidget(parent), m_view(view) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(1, 1, width() - 1, height() - 1, Qt::white);
        const DSymbol& symbol = m_view.GetWorkingSymbol();
        const QImage picture = RenderDibPreview(symbol.GetBitmap(), symbol.GetMaskColor(), size());
        // A symbol that yields no picture leaves just the white area.
        if (!picture.isNull())
            painter.drawImage(1, 1, picture);
    }

private:
    CSymbolManager& m_view;
};

CSymbolManager::CSymbolManager(QWidget* parent) : CFormViewGeneral(kViewSymbolManager, parent)
{
    auto* nameLabel = new QLabel(ToQt(LoadResString(kStringNameLabel)), this);
    nameLabel->setGeometry(Units(5, 5, 34, 10));
    m_name = DialogBuilder::Make<CZAVEditOem>(*this, IDC_NAME);
    m_name->setGeometry(Units(40, 5, 204, 12));

    m_transparentGroup = DialogBuilder::Make<QGroupBox>(*this, IDC_TRANSPARENT_GROUP);
    m_transparentGroup->setTitle(ToQt(LoadResString(kStringTransparent)));
    m_transparentGroup->setGeometry(Units(4, 24, 68, 56));
    m_enable = DialogBuilder::Make<QCheckBox>(*this, IDC_ENABLE);
    m_enable->setText(ToQt(LoadResString(kStringEnable)));
    m_enable->setGeometry(Units(12, 40, 52, 10));
    m_color = new CColorSelectButton(ToQt(LoadResString(kStringColor)), this);
    SetControlId(m_color, IDC_COLOR);
    m_color->setGeometry(Units(12, 56, 52, 14));
    m_color->m_notifyCommandId = kColorChangedCommand;

    m_colorsGroup = DialogBuilder::Make<QGroupBox>(*this, IDC_COLORS_GROUP);
    m_colorsGroup->setTitle(ToQt(LoadResString(kStringColors)));
    m_colorsGroup->setGeometry(Units(76, 24, 56, 44));
    m_colors16 = DialogBuilder::Make<QRadioButton>(*this, IDC_COLORS_16);
    m_colors16->setText(QStringLiteral("16"));
    m_colors16->setGeometry(Units(81, 40, 40, 10));
    m_colors256 = DialogBuilder::Make<QRadioButton>(*this, IDC_COLORS_256);
    m_colors256->setText(QStringLiteral("256"));
    m_colors256->setGeometry(Units(81, 52, 40, 10));
    // Both buttons share one parent, and Qt's automatic exclusion would keep one of them checked.
    // Switched off, both can be clear when the symbol has neither depth; the handlers keep them
    // exclusive themselves.
    m_colors16->setAutoExclusive(false);
    m_colors256->setAutoExclusive(false);

    m_preview = new SymbolPreview(*this, this);
    SetControlId(m_preview, IDC_PREVIEW);
    m_preview->setGeometry(Units(136, 20, 107, 79));

    m_list = DialogBuilder::Make<CQMListCtrl>(*this, IDC_LIST);
    m_list->setGeometry(Units(4, 105, 239, 105));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    struct ButtonSpec
    {
        // A reference to the member pointer, so the loop below fills in the view's own button
        // fields.
        QPushButton*& button;
        int id;
        unsigned captionId;
        int y;
        void (CSymbolManager::*handler)();
    };
    // Delete and Exit have no handler here and are connected after the loop; OnDelete takes a
    // parameter and so does not fit the handler type.
    const ButtonSpec buttons[] = {
        {m_export, IDC_EXPORT, kStringExport, 42, &CSymbolManager::OnExport},
        {m_import, IDC_IMPORT, kStringImport, 64, &CSymbolManager::OnImport},
        {m_update, IDC_UPDATE, kStringUpdate, 86, &CSymbolManager::OnUpdateSymbol},
        {m_delete, IDC_DELETE, kStringDelete, 108, nullptr},
        {m_create, IDC_CREATE, kStringCreate, 130, &CSymbolManager::OnCreate},
        {m_edit, IDC_EDIT, kStringEdit, 152, &CSymbolManager::OnEdit},
        {m_duplicate, IDC_DUPLICATE, kStringDuplicate, 174, &CSymbolManager::OnDuplicate},
        {m_exit, IDC_EXIT, kStringExit, 196, nullptr},
    };
    for (const ButtonSpec& spec : buttons) {
        spec.button = DialogBuilder::MakeButton(*this, spec.id, LoadResString(spec.captionId));
        spec.button->setGeometry(Units(250, spec.y, 40, 14));
        if (auto handler = spec.handler)
            connect(spec.button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    }
    m_update->setDefault(true);
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_exit, &QPushButton::clicked, this, [this] { CloseFrame(); });
    // textEdited and clicked come from the user's actions, not from setText or setChecked, so
    // loading the controls from the working symbol does not count as an edit.
    connect(m_name, &QLineEdit::textEdited, this, [this] { OnNameEdited(); });
    connect(m_enable, &QCheckBox::clicked, this, [this](bool on) { OnEnableTransparent(on); });
    connect(m_colors16, &QRadioButton::clicked, this, [this] { OnColorDepth(kColors16); });
    connect(m_colors256, &QRadioButton::clicked, this, [this] { OnColorDepth(kColors256); });
    connect(m_color, &CColorSelectButton::NotifyCommand, this, [this](int) { OnColorPicked(); });
    // The list asks before it moves the selection; keeping the edits refuses the move, so the
    // selected row and the working copy stay together.
    connect(m_list, &CQMListCtrl::selectionChanging, this, [this](bool* refuse) { *refuse = !ConfirmDiscard(); });
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, [this] { OnSelectionChanged(); });
    connect(m_list, &CQMListCtrl::rowDoubleClicked, this, [this](int row) {
        // Edit is disabled while edits are pending, so a double click cannot open the editor past
        // them either.
        if (row == m_list->GetSingleSelection() && m_edit->isEnabled())
            OnEdit();
    });
    connect(m_list, &CQMListCtrl::keyPressed, this, [this](int key) {
        if (key == Qt::Key_Delete)
            OnDelete();
    });
    resize(Units(0, 0, 296, 216).size());
}

// Defined here because the header only declares DSymbol, and the unique_ptr needs the complete
// type to delete it.
CSymbolManager::~CSymbolManager() = default;

std::string CSymbolManager::GetTitleText() const
{
    return LoadResString(kStringTitle);
}

void CSymbolManager::SetSymbolToShow(DSymbol* symbol)
{
    g_symbolToShow = symbol;
}

void CSymbolManager::PreInitialUpdate()
{
    m_library = GetSymbolContainer();
    // From here on the working symbol is never null, which GetWorkingSymbol and the preview rely
    // on; without a library a free-standing symbol takes its place.
    m_working = m_library ? m_library->CreateSymbol() : std::make_unique<DSymbol>();
    SetModified(false);
}

void CSymbolManager::FillList()
{
    const struct {
        unsigned titleId;
        int width;
    } columns[] = {{kStringColumnName, 180}, {kStringColumnX, 50}, {kStringColumnY, 50}, {kStringColumnSize, 75}};
    int column = 0;
    for (const auto& spec : columns)
        m_list->InsertColumn(column++, LoadResString(spec.titleId), spec.width);
    // The columns have to exist before rows with texts for them are inserted.
    Reinitialize();
}

void CSymbolManager::SetupResizeControls()
{
    for (int id : {IDC_EXPORT, IDC_IMPORT, IDC_UPDATE, IDC_DELETE, IDC_CREATE, IDC_EDIT, IDC_DUPLICATE, IDC_EXIT})
        ResizeManager().AddControl(id, 1, 0, 0, 0);
    ResizeManager().AddControl(IDC_PREVIEW, 0, 1, 0, 0);
    ResizeManager().AddControl(IDC_LIST, 0, 1, 0, 1);
}

// Runs on the first fill and again when the model changes, so the library pointer, the name limit
// and the name filter are all fetched anew.
void CSymbolManager::Reinitialize()
{
    m_library = GetSymbolContainer();
    if (const int limit = SymbolNameLimit(); limit > 0)
        m_name->setMaxLength(limit);
    Refill();
    SelectRow(0);
    if (DSymbol* first = SymbolAt(0))
        m_working->CopyFrom(*first);
    InstallEditFilter(*m_name, SymbolNameFilter());
    // A pending request overrides the first row. It is dropped even when the symbol has no row, so
    // the pointer does not linger.
    if (g_symbolToShow) {
        if (const int row = FindRow(g_symbolToShow); row >= 0) {
            SelectRow(row);
            m_list->EnsureVisible(row);
        }
        g_symbolToShow = nullptr;
    }
    OnSelectionChanged();
}

std::string CSymbolManager::NameOf(const DSymbol& symbol) const
{
    // Every name shown, edited or compared for the selected symbol goes through this choice, so
    // the long and the short name are not mixed.
    return SymbolsHaveLongNames() ? symbol.m_longName.GetString() : symbol.m_name.GetString();
}

void CSymbolManager::SetNameOf(DSymbol& symbol, const std::string& name) const
{
    if (SymbolsHaveLongNames())
        symbol.m_longName.SetText(name);
    else
        symbol.m_name.SetText(name);
}

DSymbol* CSymbolManager::SymbolAt(int row) const
{
    // A missing value converts to a null pointer, so callers test the result instead of the row.
    // The pointer still belongs to the library.
    return static_cast<DSymbol*>(m_list->GetItemValue(row, kSymbolRole).value<void*>());
}

int CSymbolManager::FindRow(const DSymbol* symbol) const
{
    // Compares addresses, not names. Null finds nothing, because InsertRow gives each row a
    // symbol.
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        if (SymbolAt(row) == symbol)
            return row;
    return -1;
}

DSymbol* CSymbolManager::GetSelectedSymbol() const
{
    return SymbolAt(m_list->GetSingleSelection());
}

// Finds the place by walking the sorted rows. With "Arrow" and "Pump" listed, "Lamp" passes
// "Arrow", stops at "Pump" and becomes row 1; an equal name goes behind those already there. The
// order holds only as long as rows are added through this method.
int CSymbolManager::InsertRow(DSymbol& symbol)
{
    const QString name = QString::fromStdU16String(OemToUtf16(symbol.GetDisplayName()));
    int row = 0;
    // The row's own text, compared as the list shows it.
    while (row < m_list->GetItemCount() &&
           QString::localeAwareCompare(m_list->model()->index(row, 0).data().toString(), name) <= 0)
        ++row;
    row = m_list->InsertItem(row, FromQt(name));
    const std::string texts[] = {OemToAnsi(symbol.m_xSize.GetText()), OemToAnsi(symbol.m_ySize.GetText()),
                                 std::to_string(symbol.GetSize())};
    for (int column = 1; column < 4; ++column)
        m_list->SetItemText(row, column, texts[column - 1]);
    // This pointer ties the row to its symbol; SymbolAt and FindRow depend on it.
    m_list->SetItemValue(row, kSymbolRole, QVariant::fromValue(static_cast<void*>(&symbol)));
    return row;
}

void CSymbolManager::ReplaceRow(DSymbol& symbol)
{
    // The row is removed and inserted again rather than rewritten, since a new name can change its
    // sorted place. A symbol not listed yet is simply added. Row numbers taken before the call may
    // no longer fit.
    RemoveRowOf(&symbol);
    InsertRow(symbol);
}

void CSymbolManager::RemoveRowOf(const DSymbol* symbol)
{
    if (const int row = FindRow(symbol); row >= 0)
        m_list->DeleteItem(row);
}

void CSymbolManager::SelectRow(int row)
{
    // Any row out of range clears the selection. Callers count on this for an empty list, where
    // they pass 0 or -1.
    if (row >= 0 && row < m_list->GetItemCount())
        m_list->SelectItem(row);
    else
        m_list->SelectItem(-1);
}

void CSymbolManager::Refill()
{
    // Painting is held back so the list does not redraw for each row.
    m_list->setUpdatesEnabled(false);
    m_list->DeleteAllItems();
    DSymbol* last = nullptr;
    // Without a library the list just stays empty; empty slots of the library are skipped.
    for (std::size_t i = 0; m_library && i < m_library->GetCount(); ++i)
        if (DSymbol* symbol = m_library->GetAt(i)) {
            InsertRow(*symbol);
            last = symbol;
        }
    // Takes the last symbol in library order. Reinitialize and AfterImport then replace it with
    // the symbol of the first row, which is first by name.
    if (last)
        m_working->CopyFrom(*last);
    m_list->setUpdatesEnabled(true);
}

// Loads the controls from the working symbol. The modified flag is cleared after that and before
// the button rules, which read it.
void CSymbolManager::ShowWorkingSymbol()
{
    const std::uint32_t colors = m_working->m_nbrOfColors.GetValue();
    m_colors16->setChecked(colors == kColors16);
    m_colors256->setChecked(colors == kColors256);
    m_preview->update();
    const std::uint32_t mask = m_working->m_maskColor.GetValue();
    m_enable->setChecked(mask != DSymbol::kNoMaskColor);
    m_color->SetColor(m_working->m_maskColor);
    m_name->SetTextOem(NameOf(*m_working));
    SetModified(false);
    ApplyButtonRules();
}

void CSymbolManager::ApplyButtonRules()
{
    const bool maskAvailable = m_working->m_maskColor.IsAvailable();
    m_enable->setEnabled(maskAvailable);
    m_transparentGroup->setEnabled(maskAvailable);
    // Reads the check box itself, so its state has to be set before this method runs.
    m_color->setEnabled(maskAvailable && m_enable->isChecked());
    const bool colorsAvailable = m_working->m_nbrOfColors.IsAvailable();
    m_colors16->setEnabled(colorsAvailable);
    m_colors256->setEnabled(colorsAvailable);
    const bool selected = m_list->GetSingleSelection() >= 0;
    // Update needs pending edits and Edit needs none, so the two are never enabled together: the
    // editor works on the library symbol and would not see edits still in the working copy.
    m_update->setEnabled(selected && IsModified());
    m_export->setEnabled(selected);
    m_delete->setEnabled(selected);
    m_duplicate->setEnabled(selected);
    m_edit->setEnabled(selected && !IsModified());
}

void CSymbolManager::OnSelectionChanged()
{
    const int row = m_list->GetSingleSelection();
    // With no row selected the working copy becomes an empty symbol, and a name typed then serves
    // the next new symbol.
    if (row < 0)
        m_working->CopyFrom(DSymbol());
    else if (DSymbol* symbol = SymbolAt(row); symbol && ConfirmDiscard())
        m_working->CopyFrom(*symbol);
    ShowWorkingSymbol();
}

void CSymbolManager::PropertyChanged()
{
    SetModified(true);
    ApplyButtonRules();
}

void CSymbolManager::OnNameEdited()
{
    // Only the working copy is renamed; the library symbol keeps its name until Update has checked
    // the new one.
    SetNameOf(*m_working, m_name->GetTextOem());
    PropertyChanged();
}

void CSymbolManager::OnEnableTransparent(bool on)
{
    // Switching transparency on starts with colour 15, which the colour button can then change;
    // switching it off stores the value for no mask.
    m_working->m_maskColor.SetValue(on ? kDefaultMaskColor : DSymbol::kNoMaskColor);
    // Needed when the method is called directly; after a click the box already has this state.
    m_enable->setChecked(on);
    m_color->SetColor(m_working->m_maskColor);
    m_preview->update();
    PropertyChanged();
}

void CSymbolManager::OnColorPicked()
{
    m_working->m_maskColor.SetValue(m_color->GetColor().GetValue());
    m_preview->update();
    PropertyChanged();
}

void CSymbolManager::OnColorDepth(std::uint32_t choice)
{
    if (m_working->m_nbrOfColors.GetValue() != choice) {
        // A transparent colour above 16, such as 200, is given up before the symbol goes down to
        // 16 colours; colour 15 is kept.
        if (choice == kColors16 && m_working->m_maskColor.GetValue() > 16) {
            m_enable->setChecked(false);
            m_working->m_maskColor.SetValue(DSymbol::kNoMaskColor);
            m_color->SetColor(m_working->m_maskColor);
        }
        m_working->SetColorCount(choice);
        m_preview->update();
        SetModified(true);
    }
    // Set even when the depth did not change: without automatic exclusion, a click on the checked
    // button unchecks it, and this checks it again.
    m_colors16->setChecked(m_working->m_nbrOfColors.GetValue() == kColors16);
    m_colors256->setChecked(m_working->m_nbrOfColors.GetValue() == kColors256);
    ApplyButtonRules();
}

// Writes the working copy to the selected library symbol, the name first and then the rest. A
// refused name leaves the library symbol as it was. Each way past the checks ends by reloading
// row, working copy and controls from the library symbol.
void CSymbolManager::OnUpdateSymbol()
{
    SetModified(false);
    const int row = m_list->GetSingleSelection();
    if (row < 0)
        return;
    DSymbol* symbol = SymbolAt(row);
    if (!symbol) {
        Warn(kStringNoPrevious);
        OnSelectionChanged();
        return;
    }
    const std::string name = m_name->GetTextOem();
    // The backslash is refused only where symbol names ignore case.
    if (SymbolNamesIgnoreCase() && name.find('\\') != std::string::npos) {
        ShowMessage(LoadResString(kStringNoBackslash), LoadResString(kStringSymbolName), MessageIcon::Exclamation);
        m_name->SetTextOem(NameOf(*m_working));
        m_name->setFocus();
        m_name->selectAll();
    } else {
        bool restored = false;
        if (name != NameOf(*symbol)) {
            // The name must be free both among the terminal's own symbols and in the library,
            // where the kind of name in use decides the lookup.
            const bool taken = name.empty() || IsPredefined(name)
                               || (SymbolsHaveLongNames() ? m_library->FindByLongName(name) != nullptr
                                                          : m_library->FindByName(name) != nullptr);
            if (!taken) {
                // The same hint goes out before and after the change, so the other views are told
                // once under the old name and once under the new one.
                Notify(this, kHintSymbolRenamed, symbol);
                SetNameOf(*symbol, name);
                SetNameOf(*m_working, name);
                Notify(this, kHintSymbolRenamed, symbol);
                Host().SetActiveDocumentModified(true);
            } else {
                // An empty name would leave the symbol unreachable: it is refused like a taken one.
                Warn(kStringOverwriteQuestion);
                // The refusal also discards the other pending edits, and the flag keeps the copy
                // below from running.
                m_working->CopyFrom(*symbol);
                ShowWorkingSymbol();
                restored = true;
            }
        }
        // After a rename both names agree, so this compares what else was edited; a pure rename
        // sends no change hint.
        if (!restored && !m_working->IsEquivalent(*symbol)) {
            symbol->CopyFrom(*m_working);
            Notify(this, kHintSymbolChanged, symbol);
        }
    }
    ReplaceRow(*symbol);
    m_working->CopyFrom(*symbol);
    // The row may have moved with the new name, so it is looked up again by its symbol.
    SelectRow(FindRow(symbol));
    OnSelectionChanged();
}

void CSymbolManager::OnDelete(bool ask)
{
    const int row = m_list->GetSingleSelection();
    DSymbol* symbol = SymbolAt(row);
    if (!symbol || !m_library)
        return;
    // No is the preselected answer; callers passing false skip the question.
    if (ask
        && ShowMessage(LoadResString(kStringDeleteQuestion), LoadResString(kStringDeleteCaption),
                       MessageIcon::Exclamation, MessageButtons::YesNo, MessageResult::No)
               != MessageResult::Yes)
        return;
    // The order matters: views are told while the symbol still exists, then its row goes, and the
    // library removes it last, so no row points to a removed symbol.
    Notify(this, kHintSymbolRemoving, symbol);
    m_list->DeleteItem(row);
    m_library->RemoveSymbol(*symbol);
    // Selects the row that moved up, or the new last one: after deleting row 4 of rows 0 to 4,
    // min(4, 3) selects row 3. Deleting the only row gives -1 and clears the selection.
    SelectRow(std::min(row, m_list->GetItemCount() - 1));
    Host().SetActiveDocumentModified(true);
    SetModified(false);
    OnSelectionChanged();
}

bool CSymbolManager::ExportSelected(const std::string& path)
{
    const DSymbol* symbol = GetSelectedSymbol();
    if (!symbol)
        return false;
    // The bitmap comes from the library symbol, so edits not yet updated do not reach the file.
    if (SaveDib(symbol->GetBitmap(), path) == kSaveDibOk)
        return true;
    ShowMessage(TextNaming(LoadResString(kStringExportFailed), "%s", FilePathToUtf16(path)),
                LoadResString(kStringExportCaption), MessageIcon::Exclamation);
    return false;
}

void CSymbolManager::OnExport()
{
    const DSymbol* symbol = GetSelectedSymbol();
    if (!symbol)
        return;
    // Asks first when the working copy differs, because the file will not contain those edits.
    if (!m_working->IsEquivalent(*symbol)
        && ShowMessage(LoadResString(kStringNotUpdated), LoadResString(kStringExportCaption), MessageIcon::Question,
                       MessageButtons::YesNo, MessageResult::Yes)
               != MessageResult::Yes)
        return;
    COstFileDialog dialog(false, QStringLiteral("bmp"),
                          QString::fromStdU16String(OemToUtf16(NameOf(*symbol))) + QStringLiteral(".bmp"), this);
    // "description|pattern|" pairs, the first one chosen.
    const QStringList filter = ToQt(LoadResString(kStringBitmapFilter)).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // "Bitmap|*.bmp|" splits into two parts and gives one filter; a description without a pattern
    // is ignored.
    for (int i = 0; i + 1 < filter.size(); i += 2)
        dialog.AddFilter(filter[i], filter[i + 1], i == 0);
    if (dialog.exec() == QDialog::Accepted)
        ExportSelected(FilePathFromQt(dialog.GetFileName()));
}

void CSymbolManager::OnImport()
{
    MakeImport().Run([this] { AfterImport(); });
}

bool CSymbolManager::ImportFiles(const QStringList& paths, int method)
{
    return MakeImport().ImportFiles(paths, method, [this] { AfterImport(); });
}

SymbolImport CSymbolManager::MakeImport()
{
    // The import gets the hook because rows hold plain pointers: the row of a replaced symbol has
    // to leave the list.
    SymbolImport import(*this);
    import.SetRemovingHook([this](const DSymbol& symbol) { RemoveRowOf(&symbol); });
    import.SetNameOfOneFile(TypedNewName());
    return import;
}

std::string CSymbolManager::TypedNewName() const
{
    // With a row selected the field shows that symbol's own name, which must not be taken for a
    // new one.
    return m_list->GetSingleSelection() < 0 ? m_name->GetTextOem() : std::string();
}

void CSymbolManager::AfterImport()
{
    Refill();
    SelectRow(0);
    if (DSymbol* first = SymbolAt(0))
        m_working->CopyFrom(*first);
    // Cleared before the selection is handled, since OnSelectionChanged calls ConfirmDiscard and
    // the edits have already been replaced.
    SetModified(false);
    OnSelectionChanged();
}

std::string CSymbolManager::AskName(unsigned captionId, unsigned labelId, const std::string& name)
{
    CSymbolNameDlg dialog(LoadResString(captionId), LoadResString(labelId) + ":", name, this);
    // Cancel and an empty entry look the same to the callers, which then add nothing.
    return dialog.exec() == QDialog::Accepted ? dialog.GetName() : std::string();
}

// Needs a library, which both callers check. The source may be the working symbol itself: it is
// copied before the working symbol is overwritten. Null means the library did not take the symbol,
// and then nothing is listed or announced.
DSymbol* CSymbolManager::AddNamedCopy(const DSymbol& source, const std::string& entered)
{
    auto symbol = m_library->CreateSymbol();
    symbol->CopyFrom(source);
    // With long names the entered text is kept as the long name, and the short one is a unique
    // name made from it.
    const std::string unique = m_working->MakeUniqueName(entered);
    if (SymbolsHaveLongNames())
        symbol->m_longName.SetText(entered);
    symbol->m_name.SetText(unique);
    // Taken before the move, after which the unique_ptr is empty.
    DSymbol* added = symbol.get();
    if (!m_library->AddTail(std::move(symbol)))
        return nullptr;
    SelectRow(InsertRow(*added));
    m_working->CopyFrom(*added);
    SetModified(false);
    Notify(this, kHintSymbolsChanged, added);
    Host().SetActiveDocumentModified(true);
    OnSelectionChanged();
    return added;
}

void CSymbolManager::OnCreate()
{
    if (!m_library)
        return;
    const std::string entered = AskName(kStringSymbolName, kStringColumnName, TypedNewName());
    if (entered.empty())
        return;
    m_working->CreateBlankBitmap(kBlankSide, kBlankSide);
    // Opened as modified, so closing the editor asks about saving even if nothing was drawn.
    if (DSymbol* added = AddNamedCopy(*m_working, entered))
        EditSymbol(*added, true);
}

void CSymbolManager::OnEdit()
{
    DSymbol* selected = GetSelectedSymbol();
    // A symbol without width or height has nothing to edit and is not opened.
    if (selected && selected->m_xSize.GetValue() > 0 && selected->m_ySize.GetValue() > 0)
        EditSymbol(*selected, false);
}

void CSymbolManager::EditSymbol(DSymbol& symbol, bool modified)
{
    // Set before the editor opens, as the symbol is handed over through a static method and not to
    // a particular editor.
    CSymbolView::SetSymbolToEdit(&symbol, modified);
    OpenSymbolEditor(symbol);
}

void CSymbolManager::OnDuplicate()
{
    const DSymbol* selected = GetSelectedSymbol();
    if (!selected || !m_library)
        return;
    const std::string entered = AskName(kStringSymbolName, kStringColumnName, {});
    if (entered.empty())
        return;
    // The copy is made from the library symbol, so pending edits of the working copy are not
    // duplicated.
    if (DSymbol* added = AddNamedCopy(*selected, entered))
        EditSymbol(*added, true);
}

void CSymbolManager::OnUpdate(CView*, int hint, DBase* object)
{
    // Null when the hint carries no object or one of another type; the cases below then leave the
    // rows alone or do not need a symbol.
    auto* symbol = dynamic_cast<DSymbol*>(object);
    switch (hint) {
    case kHintSymbolsChanged:
    case kHintSymbolChanged:
        if (symbol) {
            // Serves new and changed symbols alike, since a symbol without a row is just inserted.
            ReplaceRow(*symbol);
            m_working->CopyFrom(*symbol);
        }
        break;
    case kHintSymbolRemoving:
        if (const int row = FindRow(symbol); row >= 0) {
            m_list->DeleteItem(row);
            SelectRow(std::min(row, m_list->GetItemCount() - 1));
        }
        break;
    case kHintSymbolLibraryChanged:
        Refill();
        break;
    case kHintGoToObject:
        if (const int row = FindRow(symbol); row >= 0) {
            SelectRow(row);
            m_list->EnsureVisible(row);
            // The request is fulfilled here, so a later Reinitialize does not jump to this symbol
            // again.
            g_symbolToShow = nullptr;
            SetModified(false);
            OnSelectionChanged();
        }
        break;
    case kHintModelChanged:
        Reinitialize();
        break;
    case kHintUnicodeFontChanged:
        m_name->UpdateFont();
        break;
    default:
        break;
    }
}

// Covers both situations: a manager being opened finds the stored request when it fills its list,
// and one already open reacts to the hint. The request therefore has to be stored before the view
// is opened.
void ShowSymbolInManager(DSymbol& symbol)
{
    CSymbolManager::SetSymbolToShow(&symbol);
    if (OpenOrActivateView(kViewSymbolManager))
        UpdateActiveDocumentViews(nullptr, kHintGoToObject, &symbol);
}

void RegisterSymbolManagerView()
{
    RegisterViewClass(kViewSymbolManager, [] { return new CSymbolManager; });
}
