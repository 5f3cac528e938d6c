/*
 * Offers the parts of a project as check boxes on an extra tab of the platform's print dialog and
 * writes the choices back into a print selection. Two constant tables carry the rules: one row for
 * each part box and one for each other control that gets enabled or disabled. Load fills the tab
 * from the selection, ApplyEnableRules goes through both tables again after a click that matters,
 * and StoreSelection turns the tab back into numbers. OK, Save Settings and Preview all pass
 * through SaveSettings, so a rejected block number keeps the dialog open.
 */
#include "dialogs/items/CDiaPrint.h"

#include "core/NumberFormat.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "drivers/DriverDll.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminals/AdapterKind.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/ViewKinds.h"

#include <QCheckBox>
#include <QEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>

namespace {

constexpr unsigned kStringNoPrinter = 983;
constexpr unsigned kStringBlockRange = 29300;
constexpr std::int32_t kLastBlock = 999;
// Suggestions for the editable scale combo. StoreSelection reads just the number at the front, so
// "150 %" is stored as 150 and the user may type a scale that is not listed.
constexpr const char* kScales[] = {"25 %", "50 %", "75 %", "100 %", "150 %", "200 %", "300 %"};

// The dialog offers "Print to File (PDF)" beside the installed printers, so the PDF writer is a
// printer the user always has.
bool AnyPrinterAvailable()
{
    return true;
}

// A static inside the function, handed out by reference, so that SetPrinterQuery can assign to the
// same pointer that exec calls.
CDiaPrint::PrinterQuery& PrinterQueryInUse()
{
    static CDiaPrint::PrinterQuery query = &AnyPrinterAvailable;
    return query;
}

// What the enable rules ask.
struct Context
{
    // The terminal and the project may both be null; the offer functions below test for that and
    // then answer without them.
    const Terminal* terminal;
    DProject* project;
    bool locked;
};

using Offer = bool (*)(const Context&);

// The kind is a template argument so that each instance is a plain function whose address fits the
// Offer column of the table. Without a terminal nothing of the kind is offered.
template <AdapterKind kind>
bool Has(const Context& c)
{
    return c.terminal && c.terminal->HasAdapterKind(kind);
}

// A controller's own I/O name list is printed when its driver does not name I/O itself.
bool OwnNameList(const Context& c, int slot, bool driverNeeded)
{
    // Without a driver the answer depends on the slot: list 1 passes false for driverNeeded and is
    // still offered, while list 2 and the internal variables pass true and are not. With a driver
    // its own naming decides alone.
    DriverDll* driver = c.project ? c.project->GetSlotDriver(slot) : nullptr;
    return driver ? !driver->ION_IsIONamingEnabled() : !driverNeeded;
}

// The terminal's front has at least one key label strip.
bool HasTextStrips(const Context& c)
{
    const TerminalPainter* front = c.terminal ? c.terminal->GetPainter() : nullptr;
    return front && !front->GetStrips().empty();
}

// A disabled box can keep its check mark, and StoreSelection stores the mark whether or not the
// box is enabled. This choice therefore decides whether a greyed part still counts. Draw terminal
// loses its mark as soon as Blocks is unchecked, whereas the cross reference's "Print view
// contents" keeps it while its view is open.
enum class Uncheck { Never, WhenNotOffered, WhenNotOfferedOrLocked, WhenDisabled, WhenParentUnchecked };

// One part check box: its field, what the terminal or the open views must offer, the box that must
// be checked first, and when a disabled box is also unchecked.
struct PartBox
{
    int id;
    const char* caption;
    std::int32_t PrintSelection::*member;  // null: "&Blocks", stored in PrintAll
    Offer offered;                          // null: always
    int parent;
    Uncheck uncheck;
    bool markable;  // "Mark all" and "Mark none" set it
    bool free;      // enabled even while the choices are locked
};

// A parent's row must stand before the rows that name it: ApplyEnableRules goes through the table
// once, and a box it unchecks has to be seen as unchecked by its children. Each id listed here
// also needs a control built in the constructor, because the controls are used there without a
// null test.
constexpr PartBox kParts[] = {
    {CDiaPrint::IDC_COVER_PAGE, "C&over page", &PrintSelection::flyLeaf, nullptr, 0, Uncheck::Never, true, false},
    {CDiaPrint::IDC_CONTENTS, "&Contents", &PrintSelection::contents, nullptr, 0, Uncheck::Never, true, false},
    {CDiaPrint::IDC_BLOCKS, "&Blocks", nullptr, &Has<AdapterKind::Block>, 0, Uncheck::WhenNotOffered, true, false},
    {CDiaPrint::IDC_DRAW_TERMINAL, "Draw terminal", &PrintSelection::drawTerminal, &Has<AdapterKind::GraphicBlock>,
     CDiaPrint::IDC_BLOCKS, Uncheck::WhenDisabled, false, false},
    {CDiaPrint::IDC_BLOCK_LIST, "Bl&ock list", &PrintSelection::blockList, &Has<AdapterKind::Block>, 0,
     Uncheck::WhenNotOffered, true, false},
    {CDiaPrint::IDC_ALARMS, "A&larms", &PrintSelection::alarms, &Has<AdapterKind::Alarm>, 0, Uncheck::WhenNotOffered,
     true, false},
    {CDiaPrint::IDC_FUNCTION_KEYS, "&Function keys", &PrintSelection::functionKeys, &Has<AdapterKind::Key>, 0,
     Uncheck::WhenNotOffered, true, false},
    {CDiaPrint::IDC_LEDS, "L&EDs", &PrintSelection::leds, &Has<AdapterKind::LED>, 0, Uncheck::WhenNotOffered, true,
     false},
    {CDiaPrint::IDC_MACROS, "&Macros", &PrintSelection::macros, &Has<AdapterKind::MacroEventContainer>, 0,
     Uncheck::WhenNotOfferedOrLocked, true, false},
    {CDiaPrint::IDC_LOGGERS, "Data loggers", &PrintSelection::loggers, &Has<AdapterKind::Logger>, 0,
     Uncheck::WhenNotOfferedOrLocked, true, false},
    {CDiaPrint::IDC_DDX, "&Data exchange", &PrintSelection::dataExchange, &Has<AdapterKind::DDX>, 0,
     Uncheck::WhenNotOfferedOrLocked, true, false},
    {CDiaPrint::IDC_TIME_CHANNELS, "Ti&me Channels", &PrintSelection::timeChannels, &Has<AdapterKind::TimeChannel>, 0,
     Uncheck::WhenNotOffered, true, false},
    {CDiaPrint::IDC_SYMBOLS, "S&ymbols", &PrintSelection::symbols, &Has<AdapterKind::Symbol>, 0,
     Uncheck::WhenNotOffered, true, false},
    {CDiaPrint::IDC_TEXT_LIBRARY, "&Message library", &PrintSelection::textLibrary,
     &Has<AdapterKind::TextLibraryTable>, 0, Uncheck::WhenNotOffered, true, false},
    {CDiaPrint::IDC_SETUP, "Setu&p", &PrintSelection::setup, &Has<AdapterKind::Setup>, 0, Uncheck::WhenNotOffered,
     true, false},
    {CDiaPrint::IDC_PASSWORDS, "&Passwords", &PrintSelection::passwords, &Has<AdapterKind::Password>, 0,
     Uncheck::WhenNotOffered, true, false},
    {CDiaPrint::IDC_IO_NAMES_1, "I/O name list 1", &PrintSelection::ioNameList,
     [](const Context& c) { return OwnNameList(c, 1, false); }, 0, Uncheck::WhenNotOffered, true, false},
    {CDiaPrint::IDC_IO_NAMES_2, "I/O name list 2", &PrintSelection::ioNameList2,
     [](const Context& c) { return OwnNameList(c, 2, true); }, 0, Uncheck::WhenNotOffered, true, false},
    {CDiaPrint::IDC_IO_NAMES_INTERN, "I/O name list internal variables", &PrintSelection::ioNameListIntern,
     [](const Context& c) { return c.terminal && c.terminal->SupportsThirdController() && OwnNameList(c, 8, true); },
     0, Uncheck::WhenNotOffered, true, false},
    {CDiaPrint::IDC_XREF, "I/O Cross &reference", &PrintSelection::xref, nullptr, 0, Uncheck::Never, true, false},
    {CDiaPrint::IDC_XREF_AS_VIEW, "Print view contents", &PrintSelection::xrefAsView,
     [](const Context&) { return Host().HasViewOfKind(kViewIOXReference); }, CDiaPrint::IDC_XREF,
     Uncheck::WhenNotOffered, false, false},
    {CDiaPrint::IDC_BLOCK_MANAGER, "&Block Manager", &PrintSelection::blockDiagram, nullptr, 0, Uncheck::Never, true,
     false},
    {CDiaPrint::IDC_BDIA_AS_VIEW, "Print view contents", &PrintSelection::blockDiagramAsView,
     [](const Context&) { return Host().HasViewOfKind(kViewBlockDiagram); }, CDiaPrint::IDC_BLOCK_MANAGER,
     Uncheck::Never, false, false},
    {CDiaPrint::IDC_TEST_RESULT, "Test res&ult", &PrintSelection::testList, nullptr, 0, Uncheck::Never, true, false},
    {CDiaPrint::IDC_TEXT_STRIPS, "&Text strips", &PrintSelection::textStrips, &HasTextStrips, 0,
     Uncheck::WhenNotOffered, true, false},
    {CDiaPrint::IDC_FILL_STRIP_PAGE, "&Fill textstrip page", &PrintSelection::fillTextStripPage, nullptr,
     CDiaPrint::IDC_TEXT_STRIPS, Uncheck::WhenParentUnchecked, false, false},
    {CDiaPrint::IDC_COMPACT, "C&ompact", &PrintSelection::compact, nullptr, 0, Uncheck::Never, false, true},
};

// The other controls: enabled while the choices are free, given boxes are checked and a radio is
// selected.
struct OtherControl
{
    int id;
    int checked;   // 0: none
    int selected;  // 0: none
    bool free;
};

// Both conditions must hold when both are given: From and To need Blocks checked and Interval
// selected, and the scale text needs Block Manager checked and Scale selected. Preview alone stays
// enabled while the choices are locked. These ids, too, must all exist on the tab.
constexpr OtherControl kOthers[] = {
    {CDiaPrint::IDC_ALL, CDiaPrint::IDC_BLOCKS, 0, false},
    {CDiaPrint::IDC_INTERVAL, CDiaPrint::IDC_BLOCKS, 0, false},
    {CDiaPrint::IDC_INCLUDE, CDiaPrint::IDC_BLOCKS, 0, false},
    {CDiaPrint::IDC_FROM, CDiaPrint::IDC_BLOCKS, CDiaPrint::IDC_INTERVAL, false},
    {CDiaPrint::IDC_TO, CDiaPrint::IDC_BLOCKS, CDiaPrint::IDC_INTERVAL, false},
    {CDiaPrint::IDC_FIT_TO_PAGE, CDiaPrint::IDC_BLOCK_MANAGER, 0, false},
    {CDiaPrint::IDC_SCALE, CDiaPrint::IDC_BLOCK_MANAGER, 0, false},
    {CDiaPrint::IDC_SCALE_TEXT, CDiaPrint::IDC_BLOCK_MANAGER, CDiaPrint::IDC_SCALE, false},
    {CDiaPrint::IDC_MARK_ALL, 0, 0, false},
    {CDiaPrint::IDC_MARK_NONE, 0, 0, false},
    {CDiaPrint::IDC_SAVE_SETTINGS, 0, 0, false},
    {CDiaPrint::IDC_PREVIEW, 0, 0, true},
};

} // namespace

// Returns the query it replaces so that the caller can put it back afterwards. The new one must
// not be null, since exec calls it without a test.
CDiaPrint::PrinterQuery CDiaPrint::SetPrinterQuery(PrinterQuery query)
{
    const PrinterQuery previous = PrinterQueryInUse();
    PrinterQueryInUse() = query;
    return previous;
}

CDiaPrint::CDiaPrint(QPrinter* printer, QWidget* parent)
    : CDiaPrint(GetMain()->GetPrintSelection(), true, printer, parent)
{
}

// The selection is held by reference and must outlive the dialog. The tab page starts without a
// parent and is handed to the print dialog by setOptionTabs; until then and afterwards the
// controls are found through m_parts.
CDiaPrint::CDiaPrint(::PrintSelection& selection, bool keptInProfile, QPrinter* printer, QWidget* parent)
    : QPrintDialog(printer, parent), m_selection(selection), m_keptInProfile(keptInProfile), m_parts(new QWidget)
{
    setWindowTitle(QStringLiteral("Print project"));
    setOption(QAbstractPrintDialog::PrintSelection, false);
    setMinMax(1, 65535);
    // Qt labels an option tab with the window title of its widget, so this text is the tab's
    // caption.
    m_parts->setWindowTitle(QStringLiteral("Print project"));
    // Three columns side by side, so that the dialog with its options open fits a screen 1000
    // pixels high.
    auto* columns = new QHBoxLayout(m_parts);
    const auto column = [&] {
        auto* widget = new QWidget(m_parts);
        columns->addWidget(widget, 0, Qt::AlignTop);
        return widget;
    };
    // Takes the caption from the table, so a part's text stands in one place. An id without a row
    // in kParts adds no box.
    const auto check = [](DialogBuilder& builder, int id) {
        for (const PartBox& part : kParts)
            if (part.id == id)
                builder.Check(id, part.caption);
    };
    DialogBuilder blocks(*column());
    for (int id : {IDC_COVER_PAGE, IDC_CONTENTS, IDC_BLOCKS})
        check(blocks, id);
    blocks.Radio(IDC_ALL, "&All");
    blocks.Radio(IDC_INTERVAL, "&Interval:");
    blocks.Edit(IDC_FROM, "F&rom:");
    blocks.Edit(IDC_TO, "&To:");
    // The group carries an id because kOthers greys it as a whole when Blocks is unchecked.
    blocks.Group("Include", IDC_INCLUDE);
    check(blocks, IDC_DRAW_TERMINAL);
    blocks.EndGroup();
    for (int id : {IDC_BLOCK_LIST, IDC_ALARMS, IDC_FUNCTION_KEYS, IDC_LEDS, IDC_MACROS, IDC_LOGGERS})
        check(blocks, id);
    DialogBuilder items(*column());
    for (int id : {IDC_DDX, IDC_TIME_CHANNELS, IDC_SYMBOLS, IDC_TEXT_LIBRARY, IDC_SETUP, IDC_PASSWORDS, IDC_IO_NAMES_1,
                   IDC_IO_NAMES_2, IDC_IO_NAMES_INTERN, IDC_XREF, IDC_XREF_AS_VIEW, IDC_BLOCK_MANAGER})
        check(items, id);
    items.Group("", 0);
    items.Radio(IDC_FIT_TO_PAGE, "Fit to page");
    items.Radio(IDC_SCALE, "Scale:");
    QComboBox* scale = items.Combo(IDC_SCALE_TEXT, {}, true);
    items.EndGroup();
    DialogBuilder rest(*column());
    for (int id : {IDC_BDIA_AS_VIEW, IDC_TEST_RESULT, IDC_TEXT_STRIPS, IDC_FILL_STRIP_PAGE, IDC_COMPACT})
        check(rest, id);
    QPushButton* markAll = rest.Button(IDC_MARK_ALL, "Mark &all");
    QPushButton* markNone = rest.Button(IDC_MARK_NONE, "Mark &none");
    QPushButton* save = rest.Button(IDC_SAVE_SETTINGS, "Sa&ve Settings");
    QPushButton* preview = rest.Button(IDC_PREVIEW, "Previe&w");
    for (const char* text : kScales)
        scale->addItem(QString::fromLatin1(text));

    // The boxes need their loaded state before the rules run, as the rules read parents and radios
    // from the controls. Setting a check mark from code emits no clicked signal, so the explicit
    // ApplyEnableRules call below is what brings the enabled states in line.
    Load();
    setOptionTabs({m_parts});
    ApplyEnableRules();

    // These are the boxes and radios that some row of the two tables depends on. A new parent or
    // condition in a table has to be added here, or clicking it will not update its dependents.
    for (int id : {IDC_BLOCKS, IDC_ALL, IDC_INTERVAL, IDC_FIT_TO_PAGE, IDC_SCALE, IDC_BLOCK_MANAGER, IDC_XREF,
                   IDC_TEXT_STRIPS})
        connect(Control<QAbstractButton>(*m_parts, id), &QAbstractButton::clicked, this,
                [this] { ApplyEnableRules(); });
    connect(markAll, &QPushButton::clicked, this, [this] { MarkAll(true); });
    connect(markNone, &QPushButton::clicked, this, [this] { MarkAll(false); });
    connect(save, &QPushButton::clicked, this, [this] { SaveSettings(); });
    // Stores first and sets the preview flag only on success. If the flag were set before a block
    // number was refused, a later plain OK would come back to the caller as a preview. The accept
    // call then stores once more, with the same values.
    connect(preview, &QPushButton::clicked, this, [this] {
        if (!SaveSettings())
            return;
        m_preview = true;
        accept();
    });
    auto* from = Control<QLineEdit>(*m_parts, IDC_FROM);
    auto* to = Control<QLineEdit>(*m_parts, IDC_TO);
    // textEdited reports the user's typing but not setText, so Load can fill both fields
    // independently. Typing 12 into From makes To 12 as well, which gives a single block until To
    // is edited afterwards.
    connect(from, &QLineEdit::textEdited, to, &QLineEdit::setText);
    from->installEventFilter(this);
    to->installEventFilter(this);
}

bool CDiaPrint::eventFilter(QObject* watched, QEvent* event)
{
    // Typing a block number means the interval.
    if (event->type() == QEvent::FocusIn) {
        SetChecked(IDC_INTERVAL, true);
        ApplyEnableRules();
    }
    return QPrintDialog::eventFilter(watched, event);
}

CDiaPrint::~CDiaPrint() = default;

void CDiaPrint::showEvent(QShowEvent* event)
{
    QPrintDialog::showEvent(event);
    // The platform's dialog fills its output file field as it shows with the shared printer's file
    // of the last print, which may be another project's: the file proposed stands there instead.
    if (auto* file = findChild<QLineEdit*>(QStringLiteral("filename")))
        file->setText(m_proposedFile.isEmpty() ? QDir::homePath() + QLatin1Char('/') : m_proposedFile);
}

bool CDiaPrint::IsChecked(int id) const
{
    auto* button = Control<QAbstractButton>(*m_parts, id);
    return button && button->isChecked();
}

// Emits no clicked signal, so a caller that changes a box others depend on must run
// ApplyEnableRules itself.
void CDiaPrint::SetChecked(int id, bool checked)
{
    if (auto* button = Control<QAbstractButton>(*m_parts, id))
        button->setChecked(checked);
}

void CDiaPrint::Load()
{
    const Context context{GetCurrentTerminal(), GetProject(), m_selection.choicesLocked};
    for (const PartBox& part : kParts) {
        const bool offered = !part.offered || part.offered(context);
        // The row without a member is Blocks, whose state lives in printAll: 0 is unchecked, 1 is
        // all blocks and 2 is the interval. Both 1 and 2 check the box, and the radios below tell
        // them apart.
        const std::int32_t value = part.member ? m_selection.*part.member : m_selection.printAll;
        SetChecked(part.id, offered && value != 0);
    }
    SetChecked(m_selection.printAll == 2 ? IDC_INTERVAL : IDC_ALL, true);
    SetChecked(m_selection.blockDiagramScale != 0 ? IDC_SCALE : IDC_FIT_TO_PAGE, true);
    DataExchange dx(false);
    dx.Text(Control<QWidget>(*m_parts, IDC_FROM), m_selection.printFrom);
    dx.Text(Control<QWidget>(*m_parts, IDC_TO), m_selection.printTo);
    // A stored 0 means fit to page; the combo then shows "100 %" as a starting value for when the
    // user switches to Scale.
    const int scale = m_selection.blockDiagramScale != 0 ? m_selection.blockDiagramScale : 100;
    Control<QComboBox>(*m_parts, IDC_SCALE_TEXT)->setEditText(QString::number(scale) + QStringLiteral(" %"));
}

// Can be run at any time, as it derives everything from the terminal, the project, the lock and
// the present check marks. Unchecking Blocks, for example, greys the radios, From and To and also
// clears Draw terminal; checking it again brings the radios back with their old choice, but Draw
// terminal stays unchecked.
void CDiaPrint::ApplyEnableRules()
{
    const Context context{GetCurrentTerminal(), GetProject(), m_selection.choicesLocked};
    const bool free = !context.locked;
    for (const PartBox& part : kParts) {
        const bool offered = !part.offered || part.offered(context);
        const bool parentChecked = part.parent == 0 || IsChecked(part.parent);
        const bool enabled = part.free || (free && offered && parentChecked);
        Control<QWidget>(*m_parts, part.id)->setEnabled(enabled);
        bool uncheck = false;
        switch (part.uncheck) {
        case Uncheck::Never: break;
        case Uncheck::WhenNotOffered: uncheck = !offered; break;
        case Uncheck::WhenNotOfferedOrLocked: uncheck = !offered || !free; break;
        case Uncheck::WhenDisabled: uncheck = !enabled; break;
        case Uncheck::WhenParentUnchecked: uncheck = !parentChecked; break;
        }
        if (uncheck)
            SetChecked(part.id, false);
    }
    // Comes after the part boxes because the loop above may have just unchecked Blocks, on which
    // several of these controls depend.
    for (const OtherControl& other : kOthers) {
        const bool enabled = other.free || (free && (other.checked == 0 || IsChecked(other.checked)) &&
                                            (other.selected == 0 || IsChecked(other.selected)));
        Control<QWidget>(*m_parts, other.id)->setEnabled(enabled);
    }
}

// Leaves disabled boxes as they are. Draw terminal is not markable, so "Mark all" does not switch
// it on, yet "Mark none" clears it explicitly.
void CDiaPrint::MarkAll(bool checked)
{
    for (const PartBox& part : kParts)
        if (part.markable && Control<QWidget>(*m_parts, part.id)->isEnabled())
            SetChecked(part.id, checked);
    if (!checked)
        SetChecked(IDC_DRAW_TERMINAL, false);
    ApplyEnableRules();
}

bool CDiaPrint::StoreSelection()
{
    // Both numbers go into locals first, so a refused entry returns before anything in the
    // selection has changed. 999 passes; 1000 shows the range message and leaves the field focused
    // with its text selected for retyping.
    std::uint32_t from = 0, to = 0;
    for (auto [id, value] : {std::pair{IDC_FROM, &from}, std::pair{IDC_TO, &to}}) {
        auto* edit = Control<QLineEdit>(*m_parts, id);
        DataExchange dx(true);
        dx.Text(edit, *value);
        if (dx.Failed())
            return false;
        if (*value > std::uint32_t(kLastBlock)) {
            ShowMessage(FormatNumbers(LoadResFormat(kStringBlockRange), {0, kLastBlock}), {}, MessageIcon::Exclamation);
            edit->setFocus();
            edit->selectAll();
            return false;
        }
    }
    m_selection.printFrom = std::int32_t(from);
    m_selection.printTo = std::int32_t(to);
    for (const PartBox& part : kParts)
        if (part.member)
            m_selection.*part.member = IsChecked(part.id) ? 1 : 0;
    // The reverse of Load: Blocks unchecked gives 0 whatever the radios say, otherwise Interval
    // gives 2 and All gives 1.
    m_selection.printAll = !IsChecked(IDC_BLOCKS) ? 0 : IsChecked(IDC_INTERVAL) ? 2 : 1;
    int scale = 0;
    if (IsChecked(IDC_SCALE)) {
        // The number the text starts with; none keeps 100.
        scale = 100;
        // sscanf leaves the 100 set above untouched when the text does not begin with a number.
        std::sscanf(FromQt(Control<QComboBox>(*m_parts, IDC_SCALE_TEXT)->currentText()).c_str(), "%d", &scale);
    }
    m_selection.blockDiagramScale = scale;
    return true;
}

bool CDiaPrint::SaveSettings()
{
    if (!StoreSelection())
        return false;
    if (m_keptInProfile)
        m_selection.SaveToProfile();
    return true;
}

// Does not reach the base class when storing fails, so the dialog stays open for the user to
// correct the block number.
void CDiaPrint::accept()
{
    if (SaveSettings())
        QPrintDialog::accept();
}

int CDiaPrint::exec()
{
    if (!PrinterQueryInUse()()) {
        ShowMessage(LoadResString(kStringNoPrinter), {}, MessageIcon::Exclamation);
        return QDialog::Rejected;
    }
    const int result = QPrintDialog::exec();
    return result == 0 ? QDialog::Rejected : result;
}
