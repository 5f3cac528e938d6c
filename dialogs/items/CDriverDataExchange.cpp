/*
 * Shows the project's exchanges as list rows and edits one at a time through a working entry,
 * m_entry. Selecting a row copies its exchange into the entry and the controls. Add and Update go
 * the other way: ControlsToEntry reads the controls, CheckEntry verifies the entry, and only then
 * is it copied into the container and the row redrawn. Row numbers double as container positions,
 * so list and container must change together. The binders and the list are set up at the first
 * show.
 */
#include "dialogs/items/CDriverDataExchange.h"

#include "core/Validation.h"
#include "model/DDDXContainer.h"
#include "model/DDriverDataExchange.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/SignalControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

namespace {

// The list's columns: title and width in 36ths of the list's width.
struct Column
{
    const char* title;
    int units;
};
// The units add up to kWidthUnits, 3 + 4 + 4 + 3 + 6 + 5 + 6 + 5 = 36; a change to one width needs
// a matching change elsewhere. FillRow supplies its texts in this same order.
constexpr Column kColumns[] = {{"Mode", 3},         {"Area 1", 4},        {"Area 2", 4},
                               {"Size", 3},         {"Trigger 1=>2", 6},  {"Interval 1=>2", 5},
                               {"Trigger 2=>1", 6}, {"Interval 2=>1", 5}};
constexpr int kWidthUnits = 36;

// Both the project and the active document carry a modified state. The project may be absent, so
// only its part is conditional.
void MarkModified()
{
    if (DProject* project = GetProject())
        project->MarkModified();
    Host().SetActiveDocumentModified(true);
}

} // namespace

CDriverDataExchange::CDriverDataExchange(QWidget* parent)
    : QDialog(parent), m_entry(std::make_unique<DDriverDataExchange>())
{
    setWindowTitle(QStringLiteral("Controller data exchange"));
    // Without a project m_container stays null, and the methods that use it test for that: the
    // list is then empty and nothing can be added.
    if (DProject* project = GetProject())
        m_container = project->Get<DDDXContainer>(DProject::kDataExchange);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* mode = new QGroupBox(QStringLiteral("Mode"), this);
    auto* modeLayout = new QVBoxLayout(mode);
    m_digital = DialogBuilder::Make<QRadioButton>(*mode, IDC_DIGITAL);
    m_digital->setText(QStringLiteral("&Digital"));
    m_analog = DialogBuilder::Make<QRadioButton>(*mode, IDC_ANALOG);
    m_analog->setText(QStringLiteral("&Analog"));
    modeLayout->addWidget(m_digital);
    modeLayout->addWidget(m_analog);
    top->addWidget(mode);
    auto* size = new QGroupBox(QStringLiteral("Size"), this);
    auto* sizeLayout = new QVBoxLayout(size);
    sizeLayout->addWidget(DialogBuilder::Make<QLineEdit>(*size, IDC_SIZE));
    top->addWidget(size);
    top->addStretch();
    outer->addLayout(top);

    auto* areas = new QGridLayout;
    SignalControls::Make(*this, *areas, "Start I/O 1:",
                         {0, IDC_AREA1, IDC_AREA1_IO, IDC_AREA1_INDEX, IDC_AREA1_TYPE, IDC_AREA1_NAME});
    SignalControls::Make(*this, *areas, "Start I/O 2:",
                         {0, IDC_AREA2, IDC_AREA2_IO, IDC_AREA2_INDEX, IDC_AREA2_TYPE, IDC_AREA2_NAME});
    outer->addLayout(areas);
    struct Flow
    {
        const char* caption;
        std::array<int, 6> ids;
        int interval;
    };
    const Flow flows[] = {{"Flow &1 => 2", {0, IDC_TRIGG12, IDC_TRIGG12_IO, 0, 0, IDC_TRIGG12_NAME}, IDC_INTERVAL12},
                          {"Flow &2 => 1", {0, IDC_TRIGG21, IDC_TRIGG21_IO, 0, 0, IDC_TRIGG21_NAME}, IDC_INTERVAL21}};
    auto* flowRow = new QHBoxLayout;
    for (const Flow& flow : flows) {
        auto* group = new QGroupBox(ToQt(flow.caption), this);
        auto* grid = new QGridLayout(group);
        SignalControls::Make(*group, *grid, "Trigg signal:", flow.ids);
        grid->addWidget(new QLabel(QStringLiteral("Interval (s):"), group), 1, 0);
        grid->addWidget(DialogBuilder::Make<QLineEdit>(*group, flow.interval), 1, 1);
        flowRow->addWidget(group);
    }
    outer->addLayout(flowRow);

    m_list = DialogBuilder::Make<CQMListCtrl>(*this, IDC_LIST);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setMinimumSize(640, 160);
    outer->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    m_update = DialogBuilder::MakeButton(*this, IDC_UPDATE, "&Update");
    m_add = DialogBuilder::MakeButton(*this, IDC_ADD, "&Add");
    m_delete = DialogBuilder::MakeButton(*this, IDC_DELETE, "&Delete");
    QPushButton* exit = DialogBuilder::MakeButton(*this, IDCANCEL, "Exit");
    for (QPushButton* button : {m_update, m_add, m_delete})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(exit);
    outer->addLayout(buttons);

    connect(m_update, &QPushButton::clicked, this, [this] { OnUpdate(); });
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, [this] { OnSelectionChanged(); });
}

CDriverDataExchange::~CDriverDataExchange() = default;

// A dialog can be shown more than once, but columns, rows and binders must be made only once,
// hence the flag. BuildColumns also measures the list's viewport, which has its laid-out width by
// the time of the show event.
void CDriverDataExchange::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_initialised)
        return;
    m_initialised = true;
    DDriverDataExchange& entry = *m_entry;
    struct Binding
    {
        int edit, button, index, type, name;
        DIOValue* field;
    };
    // The entries run parallel to m_binders, and the loop takes its count from there, so a new
    // binder needs an entry here too. An index or type id of 0 means the signal has no such
    // control, and Init gets null for it; only the two areas have them.
    const Binding bindings[] = {
        {IDC_TRIGG12, IDC_TRIGG12_IO, 0, 0, IDC_TRIGG12_NAME, &entry.m_trigg1_2},
        {IDC_TRIGG21, IDC_TRIGG21_IO, 0, 0, IDC_TRIGG21_NAME, &entry.m_trigg2_1},
        {IDC_AREA1, IDC_AREA1_IO, IDC_AREA1_INDEX, IDC_AREA1_TYPE, IDC_AREA1_NAME, &entry.m_area1},
        {IDC_AREA2, IDC_AREA2_IO, IDC_AREA2_INDEX, IDC_AREA2_TYPE, IDC_AREA2_NAME, &entry.m_area2}};
    for (std::size_t i = 0; i < m_binders.size(); ++i) {
        const Binding& b = bindings[i];
        m_binders[i].Init(nullptr, Control<CIOEdit>(*this, b.edit), Control<QPushButton>(*this, b.button),
                          b.index ? Control<QComboBox>(*this, b.index) : nullptr,
                          b.type ? Control<QComboBox>(*this, b.type) : nullptr, Control<QLineEdit>(*this, b.name),
                          b.field);
    }
    // Puts the members' starting values into the controls, intervals 0, size 1 and Analog, so that
    // they hold valid numbers even when the list is empty.
    DataExchange load(false);
    Exchange(load);
    BuildColumns();
    // Rows are appended in the container's order, which makes row n the exchange at position n;
    // EntryOfRow relies on that.
    if (m_container)
        for (std::size_t i = 0; i < m_container->Children().size(); ++i) {
            const int row = m_list->InsertItem(m_list->GetItemCount(), "");
            FillRow(row, *EntryOfRow(row));
        }
    m_list->SelectItem(0);
    // Runs after the binders and the rows exist, since it loads the selected exchange through them
    // and sets the buttons.
    OnSelectionChanged();
}

// Shares the width out in whole pixels, gives the remainder to the first column and leaves 4
// pixels free. For a width of 644 the unit is 17 and the rest 32 - 4 = 28, so "Mode" gets 3 * 17 +
// 28 = 79 and the columns together 640. When the width divides evenly, the rest is -4 and narrows
// the first column.
void CDriverDataExchange::BuildColumns()
{
    const int width = m_list->viewport()->width();
    const int unit = width / kWidthUnits;
    const int rest = width % kWidthUnits - 4;
    for (int column = 0; column < int(std::size(kColumns)); ++column)
        m_list->InsertColumn(column, kColumns[column].title, kColumns[column].units * unit + (column == 0 ? rest : 0));
}

DDriverDataExchange* CDriverDataExchange::EntryOfRow(int row) const
{
    // The sign is tested before the conversion, because a negative row would become a huge
    // unsigned index.
    return m_container && row >= 0 ? m_container->GetAt(std::size_t(row)) : nullptr;
}

void CDriverDataExchange::FillRow(int row, DDriverDataExchange& entry)
{
    const std::string texts[] = {entry.m_digitalChannel.GetValue() ? "Digital" : "Analog",
                                 entry.m_area1.FormatAddress(false),
                                 entry.m_area2.FormatAddress(false),
                                 entry.m_size.GetText(),
                                 entry.m_trigg1_2.FormatAddress(false),
                                 entry.m_interval1_2.GetText(),
                                 entry.m_trigg2_1.FormatAddress(false),
                                 entry.m_interval2_1.GetText()};
    for (int column = 0; column < int(std::size(texts)); ++column)
        m_list->SetItemText(row, column, texts[column]);
}

// One routine serves both directions: a DataExchange made with false loads the controls from the
// members, one made with true saves them back. The numbers are the accepted ranges, and the order
// of the radios makes Digital 0 and Analog 1 in m_mode.
void CDriverDataExchange::Exchange(DataExchange& dx)
{
    dx.Text(FindControl(*this, IDC_INTERVAL12), m_interval12, 0, 65535);
    dx.Text(FindControl(*this, IDC_INTERVAL21), m_interval21, 0, 65535);
    dx.Radio({m_digital, m_analog}, m_mode);
    dx.Text(FindControl(*this, IDC_SIZE), m_size, 1, 255);
}

// Must run after each change of the selection or of the row count: Update needs exactly one row,
// Delete at least one, and Add a list below kMaxRows.
void CDriverDataExchange::UpdateButtons()
{
    const int selected = m_list->GetSelectedCount();
    m_update->setEnabled(selected == 1);
    m_delete->setEnabled(selected >= 1);
    m_add->setEnabled(m_list->GetItemCount() < kMaxRows);
}

void CDriverDataExchange::OnSelectionChanged()
{
    // Until showEvent has begun its set-up, the binders have no controls to load.
    if (!m_initialised)
        return;
    // When the selection yields no single exchange, the controls keep what they show and only the
    // buttons change, so a typed entry is not lost.
    if (DDriverDataExchange* source = EntryOfRow(m_list->GetSingleSelection())) {
        // The binders point at fields of m_entry, so this copy must come before their
        // UpdateData(false). Working on a copy also keeps typed changes out of the project until
        // Update.
        m_entry->CopyFrom(*source);
        m_interval12 = m_entry->m_interval1_2.GetValue();
        m_interval21 = m_entry->m_interval2_1.GetValue();
        m_size = m_entry->m_size.GetValue();
        m_mode = m_entry->m_digitalChannel.GetValue() ? 0 : 1;
        DataExchange load(false);
        Exchange(load);
        for (IOFieldBinder& binder : m_binders)
            binder.UpdateData(false);
    }
    UpdateButtons();
}

bool CDriverDataExchange::ControlsToEntry()
{
    DataExchange save(true);
    Exchange(save);
    // A number that fails stops here, before anything is written to m_entry.
    if (save.Failed())
        return false;
    for (IOFieldBinder& binder : m_binders)
        binder.UpdateData(true);
    m_entry->m_interval1_2.SetValue(m_interval12);
    m_entry->m_interval2_1.SetValue(m_interval21);
    m_entry->m_size.SetValue(m_size);
    m_entry->m_digitalChannel.SetValue(m_mode == 0);
    return true;
}

bool CDriverDataExchange::CheckEntry()
{
    DDataField* failing = nullptr;
    if (m_entry->Verify(failing))
        return true;
    // Verify names the failing field through its reference argument. Comparing addresses with this
    // table finds the control to focus; a field that is not listed gets the message without a
    // change of focus.
    DDriverDataExchange& e = *m_entry;
    const std::pair<const DDataField*, int> controls[] = {
        {&e.m_trigg1_2, IDC_TRIGG12}, {&e.m_trigg2_1, IDC_TRIGG21},       {&e.m_area1, IDC_AREA1},
        {&e.m_area2, IDC_AREA2},      {&e.m_interval1_2, IDC_INTERVAL12}, {&e.m_interval2_1, IDC_INTERVAL21},
        {&e.m_size, IDC_SIZE}};
    for (const auto& [field, id] : controls)
        if (field == failing)
            if (QWidget* control = FindControl(*this, id))
                control->setFocus();
    ShowPendingMessage();
    return false;
}

void CDriverDataExchange::OnAdd()
{
    // The tests run from left to right: a full list is turned away before the controls are read,
    // and CheckEntry needs the entry that ControlsToEntry has just filled. The row limit is tested
    // here as well as by the button, since OnAdd is public.
    if (!m_container || m_list->GetItemCount() >= kMaxRows || !ControlsToEntry() || !CheckEntry())
        return;
    if (DDriverDataExchange* added = m_container->AppendCopy(*m_entry)) {
        MarkModified();
        const int row = m_list->InsertItem(m_list->GetItemCount(), "");
        // The row is drawn from the exchange now in the container, not from the working entry.
        FillRow(row, *added);
    }
    UpdateButtons();
}

void CDriverDataExchange::OnUpdate()
{
    DDriverDataExchange* target = EntryOfRow(m_list->GetSingleSelection());
    // Nothing reaches the stored exchange unless both steps succeed, so a refused entry leaves
    // project and row as they were.
    if (!target || !ControlsToEntry() || !CheckEntry())
        return;
    target->CopyFrom(*m_entry);
    MarkModified();
    FillRow(m_list->GetSingleSelection(), *target);
}

void CDriverDataExchange::OnDelete()
{
    const std::vector<int> rows = m_list->GetSelectedItems(m_list->GetItemCount());
    // Going from the last row to the first keeps the remaining numbers valid. With rows 1 and 3
    // selected, 3 goes first and 1 still fits; the other way round, the old row 3 would have moved
    // to 2.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if (m_container && m_container->RemoveAt(std::size_t(*row))) {
            MarkModified();
            m_list->DeleteItem(*row);
        }
    UpdateButtons();
}
