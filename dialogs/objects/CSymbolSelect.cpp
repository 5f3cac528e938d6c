/*
 * Lets the user pick one symbol from a sorted list, filled either from the project's library or
 * from the terminal's built-in symbols, and draws the picked one beside it. The constructor lays
 * out the controls, PreInitDialog fetches the library, and OnPostInit chooses the source and fills
 * the list. Opening, switching and importing go through SetRadios, then FillList, then a
 * selection, in that order, because FillList reads the source back from the radios. The answer is
 * m_selectedName in ANSI, while the symbols hold OEM names.
 */
#include "dialogs/objects/CSymbolSelect.h"

#include "core/StringTable.h"
#include "dialogs/items/SymbolDialogs.h"
#include "dialogs/items/SymbolImport.h"
#include "dialogs/objects/SymbolPreview.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/Profile.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"
#include "uikit/UIRubberBandDlgMgr.h"
#include "uikit/UikitStrings.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

#include <span>

namespace {

enum : unsigned {
    kStringColumnName = 578,
    kStringColumnSize = 588,
    kStringImport = 31309,
    kStringColumnX = 31317,
    kStringColumnY = 31318,
    kStringTitle = 35100,
    kStringShowSymbols = 35101,
    kStringUserCreated = 35102,
    kStringBuiltIn = 35103,
};

// The entry holds a Source as a number, 1 for built in and 0 for user created, and a missing entry
// reads as user created.
constexpr const char* kProfileSection = "General";
constexpr const char* kShowBuiltInKey = "Show built in symbols";

// The dialog's places are given in dialog units.
QRect Units(int x, int y, int w, int h)
{
    // Integer arithmetic drops fractions: the list's place (7, 34, 186, 140) becomes (10, 55, 279,
    // 227) pixels.
    return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8);
}

struct Column
{
    unsigned titleId;
    int width;
};
constexpr Column kBuiltInColumns[] = {{kStringColumnName, 180}};
// The order must match the column numbers FillList writes: name 0, X 1, Y 2, size 3.
constexpr Column kUserColumns[] = {{kStringColumnName, 180}, {kStringColumnX, 50}, {kStringColumnY, 50},
                                   {kStringColumnSize, 75}};

} // namespace

CSymbolSelect::CSymbolSelect(const std::string& initialName, QWidget* parent)
    : CDiaGeneral(parent), m_initialName(initialName)
{
    setWindowTitle(ToQt(LoadResString(kStringTitle)));
    setSizeGripEnabled(true);
    // The caption never shows a change mark: nothing here is edited.
    SetModificationTracking(false);

    auto* group = new QGroupBox(ToQt(LoadResString(kStringShowSymbols)), this);
    group->setGeometry(Units(7, 4, 186, 26));
    m_userCreated = DialogBuilder::Make<QRadioButton>(*group, IDC_USER_CREATED);
    m_userCreated->setText(ToQt(LoadResString(kStringUserCreated)));
    m_userCreated->setGeometry(Units(8, 11, 80, 10));
    m_builtIn = DialogBuilder::Make<QRadioButton>(*group, IDC_BUILT_IN);
    m_builtIn->setText(ToQt(LoadResString(kStringBuiltIn)));
    m_builtIn->setGeometry(Units(96, 11, 80, 10));

    m_list = DialogBuilder::Make<CQMListCtrl>(*this, IDC_LIST);
    m_list->setGeometry(Units(7, 34, 186, 140));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    m_preview = DialogBuilder::Make<QLabel>(*this, IDC_PREVIEW);
    m_preview->setGeometry(Units(200, 7, 90, 90));
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QPushButton* import = DialogBuilder::MakeButton(*this, IDC_IMPORT, LoadResString(kStringImport));
    import->setGeometry(Units(200, 104, 50, 14));
    QPushButton* ok = DialogBuilder::MakeButton(*this, IDOK, LoadResString(kStringOk));
    ok->setGeometry(Units(200, 142, 50, 14));
    ok->setDefault(true);
    QPushButton* cancel = DialogBuilder::MakeButton(*this, IDCANCEL, LoadResString(kStringCancel));
    cancel->setGeometry(Units(200, 160, 50, 14));
    resize(Units(0, 0, 297, 181).size());

    // The clicked signal comes from the user and not from setChecked, so SetRadios can set the
    // buttons without starting OnSource again.
    connect(m_userCreated, &QRadioButton::clicked, this, [this] { OnSource(kUserCreated); });
    connect(m_builtIn, &QRadioButton::clicked, this, [this] { OnSource(kBuiltIn); });
    connect(import, &QPushButton::clicked, this, [this] { OnImport(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, [this] { OnSelectionChanged(); });
    connect(m_list, &CQMListCtrl::rowDoubleClicked, this, [this](int) { OnDoubleClick(); });
}

CSymbolSelect::~CSymbolSelect() = default;

void CSymbolSelect::PreInitDialog()
{
    m_library = GetSymbolContainer();
}

void CSymbolSelect::OnPostInit()
{
    if (!m_initialName.empty()) {
        const Terminal* terminal = GetCurrentTerminal();
        // A name the terminal does not know counts as user created, even when the library lacks it
        // too.
        m_source = terminal && terminal->FindSymbolByName(AnsiToOem(m_initialName)) ? kBuiltIn : kUserCreated;
        SetRadios();
        FillList();
        // FillList leaves the last inserted name here, so the wanted one is put back before the
        // search for its row.
        m_selectedName = m_initialName;
        for (int row = 0; row < m_list->GetItemCount(); ++row)
            if (m_list->GetItemText(row, 0) == m_initialName) {
                m_list->SelectItem(row);
                OnSelectionChanged();
                m_list->EnsureVisible(row);
                break;
            }
    } else {
        const bool libraryEmpty = !m_library || m_library->GetCount() == 0;
        // An empty or absent library overrides the stored choice, since the user list would have
        // no rows to show.
        m_source = Profile::GetInt(kProfileSection, kShowBuiltInKey, kUserCreated) == kBuiltIn || libraryEmpty
                       ? kBuiltIn
                       : kUserCreated;
        SetRadios();
        FillList();
        SelectFirst();
    }
    DrawPreview();
    OnSelectionChanged();

    // Only growth beyond the first size moves the buttons and the preview and widens the list.
    m_resizer = std::make_unique<UIRubberBandDlgMgr>(*this, rect());
    for (const int id : {int(IDC_IMPORT), IDOK, IDCANCEL, int(IDC_PREVIEW)})
        m_resizer->AddControl(id, 1, 0, 0, 0);
    m_resizer->AddControl(IDC_LIST, 0, 1, 0, 1);

    // The selected name found again without regard to case.
    for (int row = 0; !m_selectedName.empty() && row < m_list->GetItemCount(); ++row)
        if (EqualsNoCase(m_list->GetItemText(row, 0), m_selectedName, CodePage::Ansi)) {
            m_list->SelectItem(row);
            OnSelectionChanged();
            break;
        }
}

void CSymbolSelect::resizeEvent(QResizeEvent* event)
{
    // The resizer is made late in OnPostInit; size changes before that have nothing to move.
    if (m_resizer)
        m_resizer->OnSize(event->size().width(), event->size().height());
    CDiaGeneral::resizeEvent(event);
}

void CSymbolSelect::SetRadios()
{
    m_userCreated->setChecked(m_source == kUserCreated);
    m_builtIn->setChecked(m_source == kBuiltIn);
}

// Walks past names that sort before or equal to the new one by the locale's rules: "B" put into
// "A", "C" gets row 1, and a second "B" lands below the first. The returned row holds until the
// next insertion, which may shift it. As a side effect m_selectedName becomes the inserted name.
int CSymbolSelect::InsertRow(const std::string& name)
{
    const QString text = ToQt(name);
    int row = 0;
    while (row < m_list->GetItemCount() && QString::localeAwareCompare(ToQt(m_list->GetItemText(row, 0)), text) <= 0)
        ++row;
    m_selectedName = name;
    return m_list->InsertItem(row, name);
}

// Rebuilds columns and rows for the source the radios show, so a caller that changes m_source must
// call SetRadios first or its choice is overwritten here. Afterwards m_selectedName is the last
// name inserted, not a selection, so the caller has to select a row or set the name itself.
void CSymbolSelect::FillList()
{
    m_list->setUpdatesEnabled(false);
    while (m_list->GetColumnCount() > 0)
        m_list->DeleteColumn(0);
    m_list->DeleteAllItems();
    m_selectedName.clear();
    m_source = m_builtIn->isChecked() ? kBuiltIn : kUserCreated;
    const std::span<const Column> columns = m_source == kBuiltIn ? std::span<const Column>(kBuiltInColumns)
                                                                 : std::span<const Column>(kUserColumns);
    for (std::size_t i = 0; i < columns.size(); ++i)
        m_list->InsertColumn(int(i), LoadResString(columns[i].titleId), columns[i].width);
    if (m_source == kBuiltIn) {
        const Terminal* terminal = GetCurrentTerminal();
        // The terminal gives no count here; the first null symbol ends the list.
        for (int i = 0; terminal && terminal->GetBuiltInSymbol(i); ++i)
            InsertRow(OemToAnsi(terminal->GetBuiltInSymbol(i)->name));
    } else {
        for (std::size_t i = 0; m_library && i < m_library->GetCount(); ++i) {
            // Null entries are skipped and rows are sorted, so a row number is no index into the
            // library; symbols are looked up by name.
            const DSymbol* symbol = m_library->GetAt(i);
            if (!symbol)
                continue;
            const int row = InsertRow(OemToAnsi(symbol->GetDisplayName()));
            m_list->SetItemText(row, 1, OemToAnsi(symbol->m_xSize.GetText()));
            m_list->SetItemText(row, 2, OemToAnsi(symbol->m_ySize.GetText()));
            m_list->SetItemText(row, 3, std::to_string(symbol->GetSize()));
        }
    }
    m_list->setUpdatesEnabled(true);
    DrawPreview();
}

void CSymbolSelect::SelectFirst()
{
    if (m_list->GetItemCount() > 0) {
        m_list->SelectItem(0);
        m_selectedName = m_list->GetItemText(0, 0);
    }
}

// The choice is written to the profile at once, so it is remembered even when the dialog is then
// cancelled.
void CSymbolSelect::OnSource(Source source)
{
    m_source = source;
    SetRadios();
    Profile::WriteInt(kProfileSection, kShowBuiltInKey, source);
    FillList();
    SelectFirst();
    DrawPreview();
}

void CSymbolSelect::OnSelectionChanged()
{
    m_selectedName = m_list->GetSelectedCount() == 1 ? m_list->GetItemText(m_list->GetSingleSelection(), 0) : "";
    DrawPreview();
}

void CSymbolSelect::OnDoubleClick()
{
    OnSelectionChanged();
    if (m_list->GetSelectedCount() == 1)
        accept();
}

void CSymbolSelect::StoreData()
{
    // What the list shows selected is the answer, whatever changed it last.
    OnSelectionChanged();
}

void CSymbolSelect::OnImport()
{
    // The callback shows the library afresh so that imported symbols appear, whichever source was
    // showing. Unlike OnSource it does not write the choice to the profile.
    SymbolImport(*this).Run([this] {
        m_source = kUserCreated;
        SetRadios();
        FillList();
        SelectFirst();
        OnSelectionChanged();
    });
}

void CSymbolSelect::DrawPreview()
{
    std::string name = m_selectedName;
    // The project's list shows long names where the terminal has them: the picture is the Name's.
    if (m_source == kUserCreated && SymbolsHaveLongNames() && m_library && !name.empty()) {
        const std::string text = AnsiToOem(name);
        // The long name is tried first. A symbol found by its Name counts when that is also what
        // the list shows: one named "S1" but listed as "Pump" is not taken for the text "S1".
        const DSymbol* symbol = m_library->FindByLongName(text);
        // A symbol without a long name is listed by its Name.
        if (!symbol)
            if (const DSymbol* byName = m_library->FindByName(text); byName && byName->GetDisplayName() == text)
                symbol = byName;
        name = symbol ? OemToAnsi(symbol->m_name.GetString()) : std::string();
    }
    DrawSymbolPreview(name, m_preview);
}
