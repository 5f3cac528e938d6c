/*
 * Lets the user pick an I/O address from a controller's names and hands it to the binder of the
 * calling dialog. The edits, the list and m_field are kept in step: choosing a controller refills
 * the list, typing searches it, and selecting a row writes its address and name back through
 * m_binder. Rows come either from the driver's naming interface or from the project's own list,
 * and both go through AddRow. Accepting validates the field before the caller's controls are
 * written; rejecting restores the value from m_before. Sort order and column widths live in
 * file-level variables, so a later browser starts with them, while the window placement goes to
 * the profile.
 */
#include "dialogs/items/CDiaIOBrowser.h"

#include "drivers/DriverDll.h"
#include "model/DIONaming.h"
#include "model/DIONamingContainer.h"
#include "model/IONamingDrvInt.h"
#include "platform/Profile.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ValidationReport.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdio>
#include <utility>

namespace {

constexpr const char* kProfileSection = "Position";
constexpr const char* kProfileKey = "IOBrowser";
// Indexed by m_choice, in the order of the three radio buttons, so both orders must change
// together.
constexpr std::uint32_t kControllerOfChoice[] = {1, 2, DIOValue::kInternalController};
constexpr const char* kColumnTitles[] = {"Name", "I/O", "Comment"};
constexpr int kColumnUnits[] = {2, 1, 2};
constexpr int kListWidth = 480;
constexpr int kCellMargin = 16;  // room around a cell's text

// Kept while the program runs and shared by every browser.
int g_sortMode = CDiaIOBrowser::kByName;
// A width of 0 means that none is recorded yet, and FillList then uses the measured one for the
// address and comment columns.
std::array<int, CDiaIOBrowser::kColumnCount> g_columnWidths{};
std::array<bool, CDiaIOBrowser::kColumnCount> g_columnKept{};  // the user's widths
CDiaIOBrowser::DriverConfigurator g_configurator = nullptr;

// Turns each byte into the character of the same code. The length is passed, so the text is not
// cut at a null byte.
QString Ansi(const std::string& text)
{
    return QString::fromLatin1(text.data(), int(text.size()));
}

// Gives -1 for a controller without a radio button; ApplyControllerChoice then falls back to
// choice 0.
int ChoiceOfController(std::uint32_t controller)
{
    for (int i = 0; i < int(std::size(kControllerOfChoice)); ++i)
        if (kControllerOfChoice[i] == controller)
            return i;
    return -1;
}

DriverDll* DriverOfController(std::uint32_t controller)
{
    DProject* project = GetProject();
    return project ? project->GetControllerDriver(controller) : nullptr;
}

} // namespace

CDiaIOBrowser::DriverConfigurator CDiaIOBrowser::SetDriverConfigurator(DriverConfigurator configurator)
{
    // Returns the former configurator, so a caller can put it back later. It must be set before a
    // browser is built, because the constructor enables the properties button by it.
    return std::exchange(g_configurator, configurator);
}

int CDiaIOBrowser::GetSortMode()
{
    return g_sortMode;
}

void CDiaIOBrowser::SetSortMode(int mode)
{
    g_sortMode = mode;
}

// The caller must already have a field attached, since GetField is dereferenced here. m_before
// takes the value on entry, which reject assigns back.
CDiaIOBrowser::CDiaIOBrowser(IOFieldBinder& caller, QWidget* parent)
    : QDialog(parent), m_caller(caller), m_field(*caller.GetField()), m_before(*caller.GetField())
{
    setWindowTitle(QStringLiteral("I/O Browser"));
    auto* layout = new QVBoxLayout(this);
    auto* edits = new QGridLayout;
    layout->addLayout(edits);
    const auto label = [this](int id, const char* text, QWidget* buddy) {
        auto* made = new QLabel(QString::fromLatin1(text), this);
        SetControlId(made, id);
        made->setBuddy(buddy);
        return made;
    };
    m_name = DialogBuilder::Make<QLineEdit>(*this, IDC_NAME);
    m_address = DialogBuilder::Make<CIOEdit>(*this, IDC_ADDRESS);
    m_dataType = DialogBuilder::Make<QComboBox>(*this, IDC_DATATYPE);
    m_dataType->setEditable(true);
    m_index = DialogBuilder::Make<QComboBox>(*this, IDC_INDEX);
    m_index->setEditable(true);
    edits->addWidget(label(IDC_NAME_LABEL, "Name:", m_name), 0, 0);
    edits->addWidget(m_name, 0, 1, 1, 3);
    edits->addWidget(label(IDC_ADDRESS_LABEL, "Address:", m_address), 1, 0);
    edits->addWidget(m_address, 1, 1, 1, 3);
    edits->addWidget(label(IDC_DATATYPE_LABEL, "Data type:", m_dataType), 2, 0);
    edits->addWidget(m_dataType, 2, 1);
    edits->addWidget(label(IDC_INDEX_LABEL, "Index:", m_index), 2, 2);
    edits->addWidget(m_index, 2, 3);
    edits->setColumnStretch(1, 1);

    auto* controllers = new QGroupBox(QStringLiteral("Controller systems"), this);
    SetControlId(controllers, IDC_CONTROLLERS);
    auto* radios = new QHBoxLayout(controllers);
    const char* radioTexts[] = {"Controller &1", "Controller &2", "&Internal variables"};
    const int radioIds[] = {IDC_CONTROLLER1, IDC_CONTROLLER2, IDC_INTERNAL};
    for (int i = 0; i < 3; ++i) {
        m_radios[i] = DialogBuilder::Make<QRadioButton>(*controllers, radioIds[i]);
        m_radios[i]->setText(QString::fromLatin1(radioTexts[i]));
        radios->addWidget(m_radios[i]);
        // The clicked signal comes only from the user, not from setChecked, so
        // ApplyControllerChoice can check a button without starting another refill.
        connect(m_radios[i], &QRadioButton::clicked, this, [this, i] {
            m_choice = i;
            ApplyControllerChoice();
            FillList();
        });
    }
    m_properties = DialogBuilder::Make<CIOButton>(*this, IDC_PROPERTIES);
    // The doubled ampersand shows as one; the single one marks the shortcut key.
    m_properties->setText(QStringLiteral("&Properties && Help"));
    auto* choiceRow = new QHBoxLayout;
    choiceRow->addWidget(controllers, 1);
    choiceRow->addWidget(m_properties);
    layout->addLayout(choiceRow);

    m_list = DialogBuilder::Make<CQMListCtrl>(*this, IDC_LIST);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = DialogBuilder::MakeButton(*this, IDOK, "OK");
    ok->setDefault(true);
    QPushButton* cancel = DialogBuilder::MakeButton(*this, IDCANCEL, "Cancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(520, 420);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_properties->setEnabled(g_configurator != nullptr);
    connect(m_properties, &QPushButton::clicked, this, [this] {
        // Tested again at the click, as the configurator can be replaced while the dialog is open.
        if (g_configurator)
            g_configurator(int(GetChosenController()));
    });
    connect(m_list, &CQMListCtrl::selectionChangedByUser, this, &CDiaIOBrowser::SyncFromSelection);
    connect(m_list, &CQMListCtrl::rowDoubleClicked, this, [this] { accept(); });
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &CDiaIOBrowser::OnHeaderClicked);
    // textEdited is not sent for setText, so the name that SyncFromSelection writes does not start
    // a new search.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { Find(kColumnName, text); });
    // The matching row is taken over only when the edit is finished. Doing it on each keystroke
    // would replace the half-typed name with the full name of the row found.
    connect(m_name, &QLineEdit::editingFinished, this, &CDiaIOBrowser::SyncFromSelection);
    connect(m_address, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Reads the typed address into the field first, so it counts even when no row matches.
        m_binder.UpdateData(true);
        Find(kColumnAddress, text);
    });

    // Has to come last: it fills and reads the controls made above.
    OnInitDialog();
}

CDiaIOBrowser::~CDiaIOBrowser() = default;

void CDiaIOBrowser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_initialised) {
        m_initialised = true;
        RestorePlacement();
    }
}

void CDiaIOBrowser::OnInitDialog()
{
    // The properties button shows its own caption, not the "I/O" of a browse button.
    m_properties->SetCaptionId(0);
    // The choice has to stand before FillList, which lists the names of the chosen controller.
    m_choice = ChoiceOfController(m_field.GetController());
    ApplyControllerChoice();
    // Hidden but not removed, because ApplyControllerChoice still enables and checks the buttons
    // by index.
    m_radios[2]->hide();

    std::string address, name;
    std::uint16_t index = 0;
    std::uint32_t dataType = 0;
    // Takes what the caller's controls show now, which can differ from the value its field holds.
    m_caller.ReadControls(address, index, dataType, name);
    m_binder.Attach(nullptr, m_address, nullptr, m_index, m_dataType, m_name, &m_field);
    m_binder.SetController(GetChosenController());
    m_binder.WriteControls(AnsiToOem(address), index, dataType, AnsiToOem(name));
    FillList();
    m_binder.UpdateData(true);

    const QString typed = Ansi(address);
    if (Find(kColumnAddress, typed) >= 0 || Find(kColumnName, typed) >= 0)
        SyncFromSelection();

    // Replaces the captions with number and driver, so a driver text "ABC" for the second
    // controller gives "2: ABC". Without a project the part after the colon stays empty.
    for (int i = 0; i < 2; ++i) {
        std::string model, driver;
        if (DProject* project = GetProject())
            project->GetDriverVersionText(model, driver, i + 1);
        m_radios[i]->setText(QStringLiteral("%1: %2").arg(i + 1).arg(Ansi(driver)));
    }
}

// Controller 1 counts as available even without a driver, which makes choice 0 a fallback that
// cannot fail. The others need a driver, and controller 2 also needs a terminal that uses the
// transparent mode service.
bool CDiaIOBrowser::IsControllerAvailable(std::uint32_t controller) const
{
    if (controller == 1)
        return true;
    if (!DriverOfController(controller))
        return false;
    if (controller != 2)
        return true;
    DProject* project = GetProject();
    const Terminal* terminal = project ? project->GetTerminal() : nullptr;
    return terminal && terminal->UsesTranspModeService();
}

std::uint32_t CDiaIOBrowser::GetChosenController() const
{
    return m_choice >= 0 && m_choice < 3 ? kControllerOfChoice[m_choice] : 1;
}

// Settles m_choice first, then passes the controller to the field, the binder and the properties
// button, so that all of them agree. m_choice may be -1 on entry but is a valid index from the
// setChecked call on.
void CDiaIOBrowser::ApplyControllerChoice()
{
    m_radios[1]->setEnabled(IsControllerAvailable(2));
    m_radios[2]->setEnabled(IsControllerAvailable(DIOValue::kInternalController));
    if (m_choice < 0 || !IsControllerAvailable(GetChosenController()))
        m_choice = 0;
    m_radios[m_choice]->setChecked(true);
    const std::uint32_t controller = GetChosenController();
    m_field.SetController(controller);
    m_binder.SetController(controller);
    // The first call comes from OnInitDialog before Attach, when there is no field to show yet.
    if (m_binder.GetField())
        m_binder.UpdateData(false);
    m_name->setFocus();
    m_properties->SetController(controller);
}

// Does nothing while the list has no columns, so the first fill of a new browser leaves the widths
// of an earlier one intact.
void CDiaIOBrowser::SaveColumnWidths() const
{
    for (int column = 0; column < m_list->GetColumnCount() && column < kColumnCount; ++column) {
        g_columnWidths[column] = m_list->GetColumnWidth(column);
        g_columnKept[column] = m_list->IsColumnWidthKept(column);
    }
}

void CDiaIOBrowser::FillList()
{
    // The columns are deleted and rebuilt below, so their present widths must be saved first.
    SaveColumnWidths();
    while (m_list->GetColumnCount() > 0)
        m_list->DeleteColumn(0);
    // Before the dialog is first shown the list has not its laid-out width yet.
    const int unit = (std::max(m_list->width(), kListWidth) - 20) / 5;
    // The three columns share five units. At a list width of 480 a unit is (480 - 20) / 5 = 92
    // pixels, giving 184, 92 and 184.
    for (int column = 0; column < kColumnCount; ++column)
        m_list->InsertColumn(column, kColumnTitles[column], kColumnUnits[column] * unit);

    m_list->setUpdatesEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_list->DeleteAllItems();
    m_widestAddress = 0;
    m_widestComment = 0;
    const std::uint32_t controller = GetChosenController();
    DriverDll* driver = DriverOfController(controller);
    auto* naming = GetProject() ? dynamic_cast<IONamingDrvInt*>(GetProject()->GetIONaming(controller)) : nullptr;
    // The driver's naming is used when it is enabled or a name server exists; otherwise the
    // project's list is shown. Either fill may return early with no rows, and the cursor and list
    // updates are still restored below.
    if ((driver && driver->ION_IsIONamingEnabled()) || (naming && naming->HasNameServer()))
        FillFromNaming();
    else
        FillFromProjectList();
    if (g_columnWidths[kColumnAddress] == 0)
        g_columnWidths[kColumnAddress] = m_widestAddress;
    if (g_columnWidths[kColumnComment] == 0)
        g_columnWidths[kColumnComment] = m_widestComment;
    // Widths marked as kept are set through KeepColumnWidth so that the mark survives the rebuild.
    // A width still at 0 leaves the column as it was inserted.
    for (int column = 0; column < kColumnCount; ++column)
        if (g_columnKept[column])
            m_list->KeepColumnWidth(column, g_columnWidths[column]);
        else if (g_columnWidths[column] != 0)
            m_list->SetColumnWidth(column, g_columnWidths[column]);
    QApplication::restoreOverrideCursor();
    m_list->setUpdatesEnabled(true);
}

void CDiaIOBrowser::FillFromNaming()
{
    IONaming* naming = GetProject() ? GetProject()->GetIONaming(GetChosenController()) : nullptr;
    if (!naming)
        return;
    // The driver's list knows only the address and the name orders.
    const bool byAddress = g_sortMode == kByAddress;
    // With sorting by comment this falls back to name order and marks the name column. g_sortMode
    // itself is unchanged, so a later fill from the project list still sorts by comment.
    m_list->SetSortColumn(byAddress ? kColumnAddress : kColumnName);
    std::string address, name;
    bool found = byAddress ? naming->IOFindFirst(address, name) : naming->NameFindFirst(address, name);
    while (found) {
        // Addresses that the field would not accept are left out of the list.
        if (m_field.IsValidText(address)) {
            std::string comment;
            if (naming->HasComment(address))
                naming->IOToComment(address, comment);
            AddRow(name, address, comment);
        }
        // The search must go on with the same kind of call that began it, by address or by name.
        found = byAddress ? naming->IOFindNext(address, name) : naming->NameFindNext(address, name);
    }
}

void CDiaIOBrowser::FillFromProjectList()
{
    DProject* project = GetProject();
    auto* naming = project ? dynamic_cast<IONamingDrvInt*>(project->GetIONaming(GetChosenController())) : nullptr;
    DIONamingContainer* list = naming ? naming->GetProjectList() : nullptr;
    if (!list)
        return;
    struct Order
    {
        int mode;
        int listColumn;
        int shownColumn;
    };
    constexpr Order kOrders[] = {{kByAddress, DIONamingContainer::kByAddress, kColumnAddress},
                                 {kByName, DIONamingContainer::kByName, kColumnName},
                                 {kByComment, DIONamingContainer::kByComment, kColumnComment}};
    // Sorts the project's list itself, and the rows are then added in its order. A sort mode
    // outside the table leaves the order as it is.
    for (const Order& order : kOrders)
        if (order.mode == g_sortMode) {
            list->Sort(order.listColumn);
            m_list->SetSortColumn(order.shownColumn);
        }
    for (std::size_t i = 0; i < list->GetCount(); ++i)
        if (const DIONaming* entry = list->GetAt(i))
            AddRow(entry->GetName(), entry->GetAddress(), entry->GetComment());
}

// Names, addresses and comments arrive in the OEM character set and are shown in ANSI;
// SyncFromSelection converts them back. The widest address and comment are tracked with the margin
// added, so a text 84 pixels wide asks for a column of 100.
void CDiaIOBrowser::AddRow(const std::string& name, const std::string& address, const std::string& comment)
{
    const int row = m_list->InsertItem(m_list->GetItemCount(), OemToAnsi(name));
    m_list->SetItemText(row, kColumnAddress, OemToAnsi(address));
    m_list->SetItemText(row, kColumnComment, OemToAnsi(comment));
    const QFontMetrics metrics(m_list->font());
    m_widestAddress = std::max(m_widestAddress, metrics.horizontalAdvance(Ansi(OemToAnsi(address))) + kCellMargin);
    m_widestComment = std::max(m_widestComment, metrics.horizontalAdvance(Ansi(OemToAnsi(comment))) + kCellMargin);
}

void CDiaIOBrowser::OnHeaderClicked(int column)
{
    // Refills instead of reordering rows, because the order comes from the naming source. A click
    // on any column other than address or comment sorts by name.
    g_sortMode = column == kColumnAddress ? kByAddress : column == kColumnComment ? kByComment : kByName;
    FillList();
}

// Selects the best match and returns its row, or -1 for an empty text or no match. An exact match
// wins over a matching start, and that over a match anywhere; the last two ignore case. With the
// rows "DB10" and "db1", typing "db1" finds the second row, while "DB1" has no exact match and
// finds the first.
int CDiaIOBrowser::Find(int column, const QString& text)
{
    if (text.isEmpty())
        return -1;
    const int rows = m_list->GetItemCount();
    const auto first = [&](auto matches) {
        for (int row = 0; row < rows; ++row)
            if (matches(Ansi(m_list->GetItemText(row, column))))
                return row;
        return -1;
    };
    int found = first([&](const QString& cell) { return cell == text; });
    const std::u16string folded = FoldCase(text.toStdU16String());
    if (found < 0)
        found = first([&](const QString& cell) { return FoldCase(cell.toStdU16String()).starts_with(folded); });
    if (found < 0)
        found = first([&](const QString& cell) { return FoldCase(cell.toStdU16String()).find(folded) != std::u16string::npos; });
    if (found >= 0) {
        m_list->SelectItem(found);
        m_list->EnsureVisible(found);
    }
    return found;
}

void CDiaIOBrowser::SyncFromSelection()
{
    // Writing the controls below can lead back here; the flag stops the nested call.
    if (m_synchronising)
        return;
    m_synchronising = true;
    const int selected = m_list->GetSelectedCount();
    // Several selected rows have no common value, so the controls and the field are emptied. With
    // no row selected, the typed text stays.
    if (selected > 1) {
        m_binder.WriteControls({}, 0, 0, {});
        m_binder.UpdateData(true);
    } else if (selected == 1) {
        const int row = m_list->GetFirstSelected();
        const std::string name = m_list->GetItemText(row, kColumnName);
        m_field.SetController(GetChosenController());
        m_field.SetText(AnsiToOem(m_list->GetItemText(row, kColumnAddress)));
        m_field.SetName(AnsiToOem(name));
        m_binder.UpdateData(false);
        m_name->setText(Ansi(name));
    }
    m_synchronising = false;
}

void CDiaIOBrowser::accept()
{
    m_binder.UpdateData(true);
    if (!m_binder.Validate() || !m_field.IsValid()) {
        // The caller gets only a value its field accepts: say why and let the user correct it.
        ReportValidationFailure(m_address);
        return;
    }
    // The controller is set before the address is written, so the caller's binder takes the text
    // for the right controller.
    m_caller.SetController(GetChosenController());
    std::string address, name;
    std::uint16_t index = 0;
    std::uint32_t dataType = 0;
    m_field.SplitAddress(address, dataType, index, name);
    m_caller.WriteControls(address, index, dataType, m_field.GetName());
    QDialog::accept();
}

void CDiaIOBrowser::reject()
{
    m_field.Assign(m_before);
    QDialog::reject();
}

// Both accept and reject end here through QDialog, so widths and placement are saved however the
// dialog closes.
void CDiaIOBrowser::done(int result)
{
    SaveColumnWidths();
    SavePlacement();
    QDialog::done(result);
}

void CDiaIOBrowser::RestorePlacement()
{
    const std::string text = Profile::GetString(kProfileSection, kProfileKey);
    long top = 0, left = 0, bottom = 0, right = 0;
    char rest = 0;
    // The extra %c catches trailing characters: they raise the count to 5, and fewer than four
    // numbers lower it. In both cases the placement is ignored.
    if (std::sscanf(text.c_str(), "%ld,%ld,%ld,%ld%c", &top, &left, &bottom, &right, &rest) != 4)
        return;
    // The stored edges are those of the outer frame, but resize takes the inner size. Edges of
    // 100,50,520,620 mean a frame of 570 by 420; with decorations of 10 by 30 the inner size
    // becomes 560 by 390.
    const QSize frame = frameGeometry().size() - geometry().size();
    move(int(left), int(top));
    resize(int(right - left) - frame.width(), int(bottom - top) - frame.height());
}

void CDiaIOBrowser::SavePlacement() const
{
    const QRect frame = frameGeometry();
    char text[96];
    // Adds the height and width because QRect::bottom() and right() lie one pixel short of the
    // edge. A top of 100 and a height of 420 must store 520, not 519, or the window would shrink
    // by a pixel each time.
    std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", long(frame.top()), long(frame.left()),
                  long(frame.top() + frame.height()), long(frame.left() + frame.width()));
    Profile::WriteString(kProfileSection, kProfileKey, text);
}
