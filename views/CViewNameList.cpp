/*
 * Shows the I/O names of one controller system in a three-column list and edits them through the
 * fields above it. The rows come either from the project's own list, which can be changed here, or
 * from the names a driver supplies, which are only shown. Changes of controller, sort column or
 * driver lead to RebuildList, which sorts the project list itself, so that row n on screen is
 * record n in the list. Add, Update and Delete depend on that match: they change list and rows in
 * step and then let Rows follow the new state. Record texts are in the OEM code page and those of
 * the controls are ANSI, so names and comments are converted on the way in and out.
 */
#include "views/CViewNameList.h"

#include "dialogs/items/CRebind.h"
#include "dialogs/setup/ControllerDriverChoice.h"
#include "drivers/CRefIOCollector.h"
#include "drivers/DriverDll.h"
#include "model/DIONaming.h"
#include "model/DIONamingContainer.h"
#include "model/IONamingDrvInt.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewKinds.h"
#include "uikit/WaitCursor.h"
#include "views/NameListDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

constexpr const char* kCaption = "Name list";
constexpr const char* kMustExist = "IO Address and IO Name must exist.";
constexpr const char* kInvalidAddress = "Invalid I/O address.";
constexpr const char* kNotUnique = "IO Name not unique.";
constexpr int kCommentLimit = 255;
// Indexed by the radio choice 0 to 2, so choice 2 stands for code 8, not 3. GetNameContainer
// switches on the same codes.
constexpr std::uint32_t kControllerCodes[] = {1, 2, 8};

struct ColumnSpec
{
    const char* title;
    // Share of the list's width, not pixels: RebuildList multiplies it by the width of one unit.
    int units;
};
constexpr ColumnSpec kColumns[] = {{"Name", 2}, {"I/O", 1}, {"Comment", 2}};
// Must stay the sum of the units in kColumns, here 2 + 1 + 2, or the columns no longer fill the
// list's width.
constexpr int kColumnUnits = 5;
// Least width the columns are worked out for. At 400 a unit is (400 - 20) / 5 = 76 pixels, which
// makes the columns 152, 76 and 152 wide.
constexpr int kInitialListWidth = 400;

// Returns nothing, so a handler that is void itself can show the message and leave in one
// statement, "return Refuse(...)".
void Refuse(const char* text)
{
    ShowMessage(text, kCaption, MessageIcon::Exclamation);
}

// Strips spaces only, not tabs. A name made of nothing but spaces ends up empty and is then
// refused like a missing one.
std::string TrimRight(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Null without a project, and callers also handle a null driver, so every result has to be checked
// before use.
DriverDll* DriverOf(std::uint32_t code)
{
    DProject* project = GetProject();
    return project ? project->GetControllerDriver(code) : nullptr;
}

} // namespace

// The cells of the refilled list, made from the project list's records (or the driver's names)
// whenever a row is shown or read: a long list is filled without a text of its own in any row.
// The records are the list's as the refill found them; the view tells the rows of its own changes
// of the list, and rows whose list changed otherwise show nothing rather than a record gone.
// Rows the view adds after the refill hold their own texts.
class CViewNameList::Rows final : public ListRowSource
{
public:
    // Row n shows the n-th record of list, in its present order.
    std::vector<std::uint32_t> ShowRecords(const DIONamingContainer& list)
    {
        // Only one source is filled at a time: the driver's names are dropped here, and m_list
        // being set makes CellText read the records.
        m_driverNames = IONameTexts();
        m_records.clear();
        m_records.reserve(list.GetCount());
        // The pointers go to the list's own records and keep the order found now, so the list has
        // to be sorted before this call.
        for (const auto& child : list.Children())
            m_records.push_back(static_cast<const DIONaming*>(child.get()));
        m_list = &list;
        m_listCount = list.GetCount();
        m_listRemovals = list.GetRemovals();
        return RowNumbers(m_records.size());
    }
    // Row n shows the n-th names of the driver's walk, kept here.
    std::vector<std::uint32_t> ShowDriverNames(IONameTexts names)
    {
        m_records.clear();
        m_list = nullptr;
        m_driverNames = std::move(names);
        return RowNumbers(m_driverNames.GetCount());
    }
    // The list is about to change all over: until the refill the rows show nothing.
    void Forget()
    {
        m_records.clear();
        m_list = nullptr;
        m_driverNames = IONameTexts();
    }
    // The view changed list itself, keeping the rows that show it in step.
    void Follow(const DIONamingContainer& list)
    {
        // A list other than the one on show is ignored. For the shown one this must come after the
        // rows of deleted records are gone, because it makes the remaining record pointers
        // readable again.
        if (m_list == &list) {
            m_listCount = list.GetCount();
            m_listRemovals = list.GetRemovals();
        }
    }

    // The row is the number handed out at the refill, which indexes m_records or m_driverNames. It
    // no longer equals the place on screen once a row above has been deleted or inserted.
    QString CellText(std::uint32_t row, int column) const override
    {
        if (column < 0 || column > 2)
            return {};
        if (m_list)
            return row < m_records.size() && m_list->GetCount() == m_listCount &&
                           m_list->GetRemovals() == m_listRemovals
                       ? ToQt(OemToAnsi(TextOf(*m_records[row], column)))
                       : QString();
        return row < m_driverNames.GetCount() ? ToQt(OemToAnsi(m_driverNames.Get(row, column))) : QString();
    }

private:
    // Row n's item data is n.
    static std::vector<std::uint32_t> RowNumbers(std::size_t count)
    {
        // A count of 3 gives 0, 1, 2; a count of 0 gives no rows.
        std::vector<std::uint32_t> rows(count);
        std::iota(rows.begin(), rows.end(), 0u);
        return rows;
    }
    // Any column other than name and address yields the comment, so CellText checks the range 0 to
    // 2 first.
    static const std::string& TextOf(const DIONaming& record, int column)
    {
        return column == kColumnName ? record.GetName() : column == kColumnAddress ? record.GetAddress() : record.GetComment();
    }

    // Not owned. The pointer of a deleted record stays in here, but the row with its number has
    // been removed by then, so nothing asks for it.
    std::vector<const DIONaming*> m_records;  // the project list's, by row
    // Null while driver names, or nothing, are shown; CellText chooses its source by this.
    const DIONamingContainer* m_list = nullptr;
    // The list's count and removals the rows stand for: a record that left the list behind the
    // view's back (even when another took its place) is no longer read.
    std::size_t m_listCount = 0;
    std::uint64_t m_listRemovals = 0;
    IONameTexts m_driverNames;                // the driver list's names, by row
};

CViewNameList::CViewNameList(QWidget* parent)
    : CFormViewGeneral(kViewNameList, parent), m_binder(new IOFieldBinder), m_rows(std::make_unique<Rows>())
{
    // As a child of the view the binder is deleted by Qt together with it.
    m_binder->setParent(this);
    auto* edits = new QGridLayout;
    auto addEdit = [&](int row, const char* label, QLineEdit* edit) {
        auto* caption = new QLabel(ToQt(label), this);
        caption->setBuddy(edit);
        edits->addWidget(caption, row, 0);
        edits->addWidget(edit, row, 1);
    };
    m_name = DialogBuilder::Make<QLineEdit>(*this, IDC_NAME);
    m_address = DialogBuilder::Make<CIOEdit>(*this, IDC_ADDRESS);
    m_comment = DialogBuilder::Make<QLineEdit>(*this, IDC_COMMENT);
    m_comment->setMaxLength(kCommentLimit);
    addEdit(0, "Name:", m_name);
    addEdit(1, "Address:", m_address);
    addEdit(2, "Comment:", m_comment);

    m_list = DialogBuilder::Make<CQMListCtrl>(*this, IDC_LIST);
    // Several rows may be selected: Delete and the clipboard copy work on all of them, while
    // Update needs exactly one.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->header()->setSectionsClickable(true);

    auto* controllers = new QGroupBox(QStringLiteral("Controller systems"), this);
    auto* controllerLayout = new QHBoxLayout(controllers);
    m_controller1 = DialogBuilder::Make<QRadioButton>(*controllers, IDC_CONTROLLER1);
    m_controller2 = DialogBuilder::Make<QRadioButton>(*controllers, IDC_CONTROLLER2);
    m_internal = DialogBuilder::Make<QRadioButton>(*controllers, IDC_INTERNAL);
    m_controller1->setText(QStringLiteral("Controller &1"));
    m_controller2->setText(QStringLiteral("Controller &2"));
    m_internal->setText(QStringLiteral("&Internal variables"));
    // Choice 2 is wired up below like the others, but its button is hidden here and in
    // UpdateControlStates, and UpdateControllerChoice disables it.
    m_internal->hide();
    m_properties = DialogBuilder::Make<CIOButton>(*controllers, IDC_PROPERTIES);
    m_properties->setText(QStringLiteral("&Properties && Help"));
    // The code is read at the time of the click, so the button acts on the controller chosen then,
    // not on the one set during construction.
    connect(m_properties, &QPushButton::clicked, this, [this] { ConfigureControllerDriver(int(GetControllerCode())); });
    for (QWidget* control : std::initializer_list<QWidget*>{m_controller1, m_controller2, m_internal})
        controllerLayout->addWidget(control);
    controllerLayout->addStretch();
    controllerLayout->addWidget(m_properties);
    m_controller1->setChecked(true);
    const std::pair<QRadioButton*, int> radios[] = {{m_controller1, 0}, {m_controller2, 1}, {m_internal, 2}};
    // The signal is clicked, not toggled: setChecked does not emit it, so UpdateControllerChoice
    // can set a radio button without starting ChooseController again. The capture makes a plain
    // copy of the structured binding.
    for (auto [radio, choice] : radios)
        connect(radio, &QRadioButton::clicked, this, [this, choice = choice] { ChooseController(choice); });

    struct ButtonSpec
    {
        int id;
        const char* caption;
        void (CViewNameList::*handler)();
    };
    // The table's order is the order on screen. Exit has to stay last, because its click is
    // connected through m_buttons.back() below.
    const ButtonSpec buttons[] = {
        {IDC_UPDATE, "&Update", &CViewNameList::Update},
        {IDC_ADD, "&Add", &CViewNameList::Add},
        {IDC_DELETE, "&Delete", &CViewNameList::Delete},
        {IDC_EXPORT, "&Export...", &CViewNameList::Export},
        {IDC_IMPORT, "&Import...", &CViewNameList::Import},
        {IDC_CONNECT, "&Connect file...", &CViewNameList::ConnectFile},
        {IDC_REBIND, "&Rebind...", &CViewNameList::Rebind},
        {IDC_UNDEFINED, "U&ndefined...", &CViewNameList::Undefined},
        {IDC_EXIT, "Exit", nullptr},
    };
    auto* buttonColumn = new QVBoxLayout;
    for (const ButtonSpec& spec : buttons) {
        QPushButton* button = DialogBuilder::MakeButton(*this, spec.id, spec.caption);
        buttonColumn->addWidget(button);
        m_buttons.push_back(button);
        // Exit has no handler in the table, as CloseIfApplied returns bool and does not fit the
        // handler type.
        if (auto handler = spec.handler)
            connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    }
    buttonColumn->addStretch();
    connect(m_buttons.back(), &QPushButton::clicked, this, [this] { CloseIfApplied(); });

    auto* left = new QVBoxLayout;
    left->addLayout(edits);
    left->addWidget(m_list, 1);
    left->addWidget(controllers);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttonColumn);

    // textChanged also fires when code sets the text, so loading or clearing the fields refreshes
    // the buttons without a call of its own.
    connect(m_name, &QLineEdit::textChanged, this, [this] { UpdateControlStates(); });
    connect(m_address, &QLineEdit::textChanged, this, [this] { UpdateControlStates(); });
    // Setting the flag to true keeps the old selection, so edits the user does not want to discard
    // stay with their row.
    connect(m_list, &CQMListCtrl::selectionChanging, this, [this](bool* refuse) { *refuse = !ConfirmDiscard(); });
    // The flag keeps a selection signal raised during LoadSelection from starting a second load
    // inside the first.
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, [this] {
        if (m_loadingSelection)
            return;
        m_loadingSelection = true;
        LoadSelection();
        m_loadingSelection = false;
    });
    // The key calls Delete directly, whatever the state of the button. Delete asks first and
    // itself leaves a driver's list unchanged.
    connect(m_list, &CQMListCtrl::keyPressed, this, [this](int key) {
        if (key == Qt::Key_Delete)
            Delete();
    });
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) { SortByColumn(column); });
    resize(560, 440);
}

// The rows ask m_rows for their texts: they go first.
CViewNameList::~CViewNameList()
{
    // m_list is a Qt child and is deleted only by the base class destructor, after the member
    // m_rows is gone. Without this step its rows would outlive their source.
    m_list->DeleteAllItems();
}

std::string CViewNameList::GetTitleText() const
{
    return kCaption;
}

// The controller choice is settled before the list is built, because it may fall back to
// controller 1 and so change which names are read.
void CViewNameList::FillList()
{
    UpdateControllerLabels();
    m_properties->SetCaptionId(0);
    UpdateControllerChoice();
    RebuildList();
    UpdateControlStates();
}

void CViewNameList::OnUpdate(CView*, int hint, DBase*)
{
    // The cases fall through from the widest change to the narrowest: a new driver renews labels,
    // choice and list, a newly read configuration only choice and list, changed names the list
    // alone.
    switch (hint) {
    case kHintDriverChanged:
        UpdateControllerLabels();
        [[fallthrough]];
    case kHintDriverConfigurationRead:
        UpdateControllerChoice();
        [[fallthrough]];
    case kHintIONamesChanged:
        RebuildList();
        break;
    default:
        break;
    }
}

bool CViewNameList::CloseIfApplied()
{
    CloseFrame();
    return true;
}

std::uint32_t CViewNameList::GetControllerCode() const
{
    // A choice outside 0 to 2 counts as controller 1.
    return m_controllerChoice >= 0 && m_controllerChoice < 3 ? kControllerCodes[m_controllerChoice] : 1;
}

bool CViewNameList::IsProjectList() const
{
    // The names belong to the project unless the driver has its own I/O naming enabled or the
    // naming works with a name server. Without driver and naming the result is therefore true.
    // Editing, loading of the fields and the button states all depend on this answer.
    DriverDll* driver = DriverOf(GetControllerCode());
    const IONamingDrvInt* naming = GetNaming();
    return !(driver && driver->ION_IsIONamingEnabled()) && !(naming && naming->HasNameServer());
}

IONamingDrvInt* CViewNameList::GetNaming() const
{
    // The cast gives null for a naming of another kind. RebuildList needs no more than the general
    // interface and so asks the project directly.
    DProject* project = GetProject();
    return project ? dynamic_cast<IONamingDrvInt*>(project->GetIONaming(GetControllerCode())) : nullptr;
}

void CViewNameList::ConnectFile()
{
    if (IONamingDrvInt* naming = GetNaming())
        naming->Configure();
}

DIONamingContainer* CViewNameList::GetNameContainer() const
{
    DProject* project = GetProject();
    if (!project)
        return nullptr;
    // Code 1 takes the default branch, as does any code without a list of its own here.
    switch (GetControllerCode()) {
    case 2: return project->Get<DIONamingContainer>(ProjectContents::kIONames2);
    case 8: return project->Get<DIONamingContainer>(ProjectContents::kIONames8);
    default: return project->Get<DIONamingContainer>(ProjectContents::kIONames1);
    }
}

void CViewNameList::RebuildList()
{
    WaitCursor wait;
    // While this is set UpdateControlStates returns early, so the field changes made below do not
    // work out button states from a half-built list. It has to be reset before the call at the
    // end.
    m_filling = true;
    // The columns are made once: a refill keeps them with their widths, and with them the rows,
    // which then show the refilled list. A column without a width takes its share again.
    // Before the view is first laid out the list has no width of its own yet.
    const int unit = (std::max(m_list->width(), kInitialListWidth) - 20) / kColumnUnits;
    if (m_list->GetColumnCount() != int(std::size(kColumns))) {
        // Rows go first, so the columns are made without shifting the texts of every row.
        m_list->DeleteAllItems();
        // Columns are removed from the last to the first, which keeps the remaining indexes valid.
        while (m_list->GetColumnCount() > 0)
            m_list->DeleteColumn(m_list->GetColumnCount() - 1);
        for (int column = 0; column < int(std::size(kColumns)); ++column)
            m_list->InsertColumn(column, kColumns[column].title, kColumns[column].units * unit);
    } else {
        for (int column = 0; column < int(std::size(kColumns)); ++column)
            if (m_list->GetColumnWidth(column) <= 0)
                m_list->SetColumnWidth(column, kColumns[column].units * unit);
    }
    m_binder->Attach(nullptr, m_address, nullptr, nullptr, nullptr, nullptr, &m_ioValue);
    ClearFields();

    std::vector<std::uint32_t> rows;
    if (!IsProjectList()) {
        IONaming* naming = GetProject() ? GetProject()->GetIONaming(GetControllerCode()) : nullptr;
        // The driver's walk knows two orders only. With sorting by comment it runs by name, and
        // the sort mark is put on the name column to match.
        const bool byAddress = m_sortMode == kSortByAddress;
        m_list->SetSortColumn(byAddress ? kColumnAddress : kColumnName);
        IONameTexts names;
        std::string address, name;
        // Without a naming, found starts as false and the list stays empty. First and next calls
        // must use the same order, so byAddress is fixed before the loop.
        for (bool found = naming && (byAddress ? naming->IOFindFirst(address, name) : naming->NameFindFirst(address, name));
             found; found = byAddress ? naming->IOFindNext(address, name) : naming->NameFindNext(address, name)) {
            std::string comment;
            // The comment is declared inside the loop, so an address without one gets an empty
            // text and not that of the entry before.
            if (naming->HasComment(address) > 0)
                naming->IOToComment(address, comment);
            names.Add(name, address, comment);
        }
        rows = m_rows->ShowDriverNames(std::move(names));
    } else if (DIONamingContainer* list = GetNameContainer()) {
        const int sortColumn = m_sortMode == kSortByAddress ? kColumnAddress
                               : m_sortMode == kSortByName  ? kColumnName
                                                            : kColumnComment;
        // This reorders the project's records themselves, not a copy. ShowRecords then takes them
        // in this order, and FindInsertPosition relies on it later.
        list->Sort(m_sortMode == kSortByAddress ? DIONamingContainer::kByAddress
                   : m_sortMode == kSortByName  ? DIONamingContainer::kByName
                                                : DIONamingContainer::kByComment);
        m_list->SetSortColumn(sortColumn);
        rows = m_rows->ShowRecords(*list);
    } else {
        rows = m_rows->ShowDriverNames({});
    }
    m_list->ShowSourceRows(*m_rows, rows);
    m_filling = false;
    // With an empty list nothing is selected and LoadSelection returns at once, leaving the fields
    // cleared as above. That is why the modified flag and the buttons are set here once more.
    m_list->SelectItem(0);
    LoadSelection();
    SetModified(false);
    UpdateControlStates();
}

void CViewNameList::ForgetRows()
{
    m_rows->Forget();
}

void CViewNameList::InsertRow(int row, const DIONaming& entry)
{
    // The texts are stored in the row itself, so it does not ask m_rows for them. The other cells
    // go to the row number InsertItem returns.
    row = m_list->InsertItem(row, OemToAnsi(entry.GetName()));
    m_list->SetItemText(row, kColumnAddress, OemToAnsi(entry.GetAddress()));
    m_list->SetItemText(row, kColumnComment, OemToAnsi(entry.GetComment()));
}

void CViewNameList::ClearFields()
{
    m_binder->WriteControls("", 0, 0, "");
    m_name->clear();
    m_comment->clear();
}

void CViewNameList::LoadSelection()
{
    const std::vector<int> selected = m_list->GetSelectedItems(m_list->GetItemCount());
    // Without a selection the fields keep what they hold, for instance a new entry being typed.
    if (selected.empty())
        return;
    // Several rows have no common content to show. The emptied fields also disable Add and Update,
    // which need a name and an address.
    if (selected.size() > 1) {
        ClearFields();
    } else {
        DIONamingContainer* list = IsProjectList() ? GetNameContainer() : nullptr;
        // The row number serves directly as the index in the project list, which holds only while
        // both have the same order.
        if (DIONaming* entry = list ? list->GetAt(std::size_t(selected.front())) : nullptr) {
            m_name->setText(ToQt(OemToAnsi(entry->GetName())));
            m_comment->setText(ToQt(OemToAnsi(entry->GetComment())));
            m_binder->WriteControls(entry->GetAddress(), 0, entry->GetDatatype(), "");
        } else {
            m_binder->WriteControls("", 0, 0, "");
        }
    }
    // Filling the fields is not an edit by the user, so the view counts as unmodified afterwards.
    SetModified(false);
    UpdateControlStates();
}

void CViewNameList::UpdateControlStates()
{
    m_internal->hide();
    if (m_filling)
        return;
    auto button = [this](int id) { return Control<QPushButton>(*this, id); };
    DriverDll* driver = DriverOf(GetControllerCode());
    button(IDC_CONNECT)->setEnabled(driver && (driver->SupportsOrlanIONaming() || driver->SupportsTewIONaming()));
    const int count = m_list->GetItemCount();
    const int selected = m_list->GetSelectedCount();
    // Add needs name and address; Update also needs exactly one selected row, the one it replaces.
    // For a driver's names the editing buttons are off, while export and rebind stay available.
    if (IsProjectList()) {
        const bool filled = !m_name->text().isEmpty() && !m_address->text().isEmpty();
        button(IDC_ADD)->setEnabled(filled);
        button(IDC_UPDATE)->setEnabled(filled && selected == 1);
        button(IDC_DELETE)->setEnabled(selected > 0);
        button(IDC_EXPORT)->setEnabled(count > 0);
        button(IDC_REBIND)->setEnabled(count > 0);
        button(IDC_IMPORT)->setEnabled(true);
        button(IDC_UNDEFINED)->setEnabled(true);
    } else {
        for (int id : {IDC_UPDATE, IDC_ADD, IDC_DELETE, IDC_IMPORT, IDC_UNDEFINED})
            button(id)->setEnabled(false);
        button(IDC_EXPORT)->setEnabled(true);
        button(IDC_REBIND)->setEnabled(true);
    }
}

void CViewNameList::UpdateControllerChoice()
{
    const Terminal* terminal = GetCurrentTerminal();
    const bool second = terminal && terminal->SupportsSecondController() && DriverOf(2);
    m_controller2->setEnabled(second);
    m_internal->setEnabled(false);
    // Without a second controller the choice falls back to 0. This must come before the calls
    // below, which pass the resulting code to the address field, the binder and the properties
    // button. Callers refill the list afterwards, as it may now belong to another controller.
    if (!second)
        m_controllerChoice = 0;
    (m_controllerChoice == 1 ? m_controller2 : m_controller1)->setChecked(true);
    m_ioValue.SetController(GetControllerCode());
    m_binder->SetController(GetControllerCode());
    m_properties->SetController(GetControllerCode());
    m_properties->setEnabled(DriverOf(GetControllerCode()) != nullptr);
    m_name->setFocus();
}

void CViewNameList::UpdateControllerLabels()
{
    DProject* project = GetProject();
    const std::pair<QRadioButton*, int> radios[] = {{m_controller1, 1}, {m_controller2, 2}};
    for (auto [radio, slot] : radios) {
        std::string model, driver;
        if (project)
            project->GetDriverVersionText(model, driver, slot);
        // Without a project the driver text stays empty and the label is just "1: " or "2: ".
        radio->setText(ToQt(std::to_string(slot) + ": " + driver));
    }
}

void CViewNameList::ChooseController(int choice)
{
    // Stored first, because GetControllerCode, and through it every step below, reads the choice
    // from here.
    m_controllerChoice = choice;
    UpdateControllerChoice();
    RebuildList();
    UpdateControlStates();
}

void CViewNameList::SortByColumn(int column)
{
    // A column other than address and comment means sorting by name. A second click on the same
    // column does not reverse the order; it refills the list and selects row 0 again.
    m_sortMode = column == kColumnAddress ? kSortByAddress : column == kColumnComment ? kSortByComment : kSortByName;
    RebuildList();
}

CViewNameList::Fields CViewNameList::ReadFields()
{
    Fields fields;
    // Name and comment are returned in ANSI; Add and Update convert them when they fill the
    // record.
    fields.name = TrimRight(FromQt(m_name->text()));
    fields.comment = FromQt(m_comment->text());
    m_binder->UpdateData(true);
    std::uint16_t index = 0;
    std::string unused;
    m_binder->ReadControls(fields.address, index, fields.dataType, unused);
    DriverDll* driver = DriverOf(GetControllerCode());
    // The data type from the controls counts only for an address the driver calls analog.
    // Otherwise, and without a driver, it is 1.
    if (!driver || !driver->IsAnalog(fields.address))
        fields.dataType = 1;
    return fields;
}

// Compares exactly, so "Motor" and "MOTOR" may both exist. It reads the rows on screen, whose
// texts are ANSI like the name passed in.
bool CViewNameList::IsNameUnique(const std::string& name) const
{
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        if (m_list->GetItemText(row, kColumnName) == name)
            return false;
    return true;
}

// Looks for the first record that sorts after the entry, so an equal key goes behind those already
// there. With A, B, D a new B gets position 2 and true; a new E gets position 3, the count, and
// false, which means append. The list must already be sorted by m_sortMode.
bool CViewNameList::FindInsertPosition(const DIONaming& entry, std::size_t& position) const
{
    DIONamingContainer* list = GetNameContainer();
    DriverDll* driver = DriverOf(GetControllerCode());
    position = 0;
    if (!list)
        return false;
    for (const auto& child : list->Children()) {
        const auto& existing = static_cast<const DIONaming&>(*child);
        bool after = false;
        switch (m_sortMode) {
        case kSortByName: after = CompareNoCase(existing.GetName(), entry.GetName(), CodePage::Oem) > 0; break;
        case kSortByAddress: {
            std::int16_t result = 0;
            // The new address is the first operand, so a negative result means it belongs before
            // the existing one. Without a driver, or when the comparison fails, the record is
            // passed over, and the entry may end up last.
            after = driver && driver->CmpIO(entry.GetAddress(), existing.GetAddress(), result) && result < 0;
            break;
        }
        case kSortByComment: after = CompareNoCase(existing.GetComment(), entry.GetComment(), CodePage::Oem) > 0; break;
        default: break;
        }
        if (after)
            return true;
        ++position;
    }
    return false;
}

int CViewNameList::InsertEntry(DIONamingContainer& list, const DIONaming& entry)
{
    std::size_t position = 0;
    // When appending, position has reached the old count, which is just the index of the new last
    // record, so it serves as the row in both cases.
    DIONaming* copy = FindInsertPosition(entry, position) ? list.InsertCopyAt(position, entry) : list.AddCopy(entry);
    // Follows at once, even if no copy was made: until then the changed count would leave the rows
    // of the refill blank.
    m_rows->Follow(list);
    if (!copy)
        return -1;
    MarkDocumentModified();
    InsertRow(int(position), *copy);
    return int(position);
}

void CViewNameList::Add()
{
    SetModified(false);
    const Fields fields = ReadFields();
    DIONamingContainer* list = GetNameContainer();
    if (fields.address.empty() || fields.name.empty())
        return Refuse(kMustExist);
    DriverDll* driver = DriverOf(GetControllerCode());
    if (!driver || driver->ValidateIO(fields.address) == 0)
        return Refuse(kInvalidAddress);
    if (!IsNameUnique(fields.name))
        return Refuse(kNotUnique);
    if (!list)
        return;
    DIONaming entry(GetControllerCode());
    entry.SetAddress(fields.address);
    entry.SetName(AnsiToOem(fields.name));
    entry.SetComment(AnsiToOem(fields.comment));
    entry.SetDatatype(fields.dataType);
    const int row = InsertEntry(*list, entry);
    // InsertEntry returns -1 when nothing was added; the first row is selected then.
    m_list->SelectItem(row < 0 ? 0 : row);
    LoadSelection();
}

void CViewNameList::Update()
{
    SetModified(false);
    const Fields fields = ReadFields();
    DIONamingContainer* list = GetNameContainer();
    if (!GetProject() || !list)
        return;
    if (fields.name.empty() || fields.address.empty())
        return Refuse(kMustExist);
    DriverDll* driver = DriverOf(GetControllerCode());
    if (!driver || driver->ValidateIO(fields.address) == 0)
        return Refuse(kInvalidAddress);
    const int row = m_list->GetSingleSelection();
    DIONaming* old = row >= 0 && IsProjectList() ? list->GetAt(std::size_t(row)) : nullptr;
    if (!old)
        return;
    // Copies, because the record is deleted below and both texts are still needed after that.
    const std::string oldName = OemToAnsi(old->GetName());
    const std::string oldAddress = old->GetAddress();
    // An unchanged name skips the test, since the entry's own row is still in the list and would
    // count as a duplicate.
    if (fields.name != oldName && !IsNameUnique(fields.name))
        return Refuse(kNotUnique);
    // The entry is replaced, not changed in place, because a new name, address or comment can move
    // it to another place in the sort order. The row goes together with the record, and only then
    // may m_rows follow.
    list->DeleteAt(std::size_t(row));
    m_list->DeleteItem(row);
    m_rows->Follow(*list);
    MarkDocumentModified();

    DIONaming entry(GetControllerCode());
    entry.SetAddress(fields.address);
    entry.SetName(AnsiToOem(fields.name));
    entry.SetComment(AnsiToOem(fields.comment));
    entry.SetDatatype(fields.dataType);
    const int newRow = InsertEntry(*list, entry);
    // Objects can be rebound by name only if the name stayed the same while the address moved. If
    // both changed, nothing is offered.
    if (fields.name == oldName && fields.address != oldAddress)
        OfferRebind();
    m_list->SelectItem(newRow < 0 ? 0 : newRow);
    LoadSelection();
}

void CViewNameList::Delete()
{
    if (ShowMessage("Selected names will be deleted. Proceed?", "Delete", MessageIcon::Exclamation,
                    MessageButtons::YesNo, MessageResult::No) != MessageResult::Yes)
        return;
    DIONamingContainer* list = GetNameContainer();
    int remembered = -1;
    if (IsProjectList() && list) {
        std::vector<int> selected = m_list->GetSelectedItems(m_list->GetItemCount());
        // Goes from the last selected row to the first, so the numbers still to come stay valid:
        // with rows 2 and 5, deleting 5 leaves 2 where it was. The name is saved before its record
        // is deleted.
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
            if (DIONaming* entry = list->GetAt(std::size_t(*it)))
                m_deletedNames.push_back(entry->GetName());
            list->DeleteAt(std::size_t(*it));
            MarkDocumentModified();
            m_list->DeleteItem(*it);
            remembered = *it;
        }
        m_rows->Follow(*list);
    }
    // remembered is now the topmost deleted row, where the next entry has moved up. If the last of
    // five rows was deleted, it is 4 with 4 rows left, so nothing is selected and the fields are
    // cleared.
    if (remembered >= 0 && remembered < m_list->GetItemCount()) {
        m_list->SelectItem(remembered);
        LoadSelection();
    } else {
        ClearFields();
    }
    // Runs after the deletions are complete, because the search for surviving names must see the
    // final list. Emptying the names keeps them out of the next deletion.
    if (!m_deletedNames.empty()) {
        ClearDeletedNameReferences();
        m_deletedNames.clear();
    }
    UpdateControlStates();
    SetModified(false);
}

void CViewNameList::ClearDeletedNameReferences()
{
    DProject* project = GetProject();
    DIONamingContainer* list = GetNameContainer();
    if (!project)
        return;
    WaitCursor wait;
    CRefIOCollector collector;
    collector.SetExpandRegisterRuns(false);
    project->CollectIOReferences(collector);
    bool changed = false;
    for (CRefIOEntry* entry = collector.GetFirstEntry(); entry; entry = collector.GetNextEntry())
        for (const auto& group : entry->GetGroups())
            for (DIOValue* field : group->GetFields()) {
                const std::string& name = field->GetName();
                // The deleted names were saved as the records held them, hence the OEM comparison.
                // It ignores case, unlike IsNameUnique.
                const bool deleted = std::any_of(m_deletedNames.begin(), m_deletedNames.end(),
                                                 [&](const std::string& gone) { return EqualsNoCase(gone, name, CodePage::Oem); });
                // Names are unique by exact compare: an entry that survives keeps its objects' name.
                if (deleted && !(list && list->FindByName(name))) {
                    field->SetName("");
                    changed = true;
                }
            }
    if (changed)
        MarkDocumentModified();
}

void CViewNameList::OnEditCopy()
{
    // With the focus elsewhere, such as in an edit field, the base class does the copying.
    // IsEditCopyEnabled makes the same distinction and has to be kept in line.
    if (!m_list->hasFocus())
        return CFormViewGeneral::OnEditCopy();
    std::string text;
    // One line per selected row, cells separated by tabs and lines ended by CR LF, in the column
    // order of the list.
    for (int row : m_list->GetSelectedItems(m_list->GetItemCount()))
        text += m_list->GetItemText(row, kColumnName) + '\t' + m_list->GetItemText(row, kColumnAddress) + '\t' +
                m_list->GetItemText(row, kColumnComment) + "\r\n";
    QApplication::clipboard()->setText(ToQt(text));
}

bool CViewNameList::IsEditCopyEnabled() const
{
    if (m_list->hasFocus())
        return m_list->GetSelectedCount() > 0;
    return CFormViewGeneral::IsEditCopyEnabled();
}

void CViewNameList::OfferRebind()
{
    CRebind dialog(this);
    dialog.SetMode(CRebind::kKeepName);
    // The mode set above is only the starting value; the one used is read back from the dialog. If
    // it is not confirmed, no object is touched.
    if (GetNameListDialogs().RunRebind(dialog))
        RebindObjects(dialog.GetMode());
}

void CViewNameList::Rebind()
{
    OfferRebind();
}

void CViewNameList::MarkDocumentModified()
{
    Host().SetActiveDocumentModified(true);
}

void RegisterNameListView()
{
    RegisterViewClass(kViewNameList, [] { return new CViewNameList; });
}
