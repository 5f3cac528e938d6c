#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "core/ProgramVersion.h"

#include "dialogs/items/CRebind.h"
#include "dialogs/setup/CDiaOrlanIONaming.h"
#include "drivers/DriverSelection.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DIONaming.h"
#include "model/DIONamingContainer.h"
#include "model/IONameServer.h"
#include "model/IONamingDrvInt.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/project/ConfigOnlyNameServer.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/CDiaNamefileSeparator.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/QtText.h"
#include "uikit/ViewKinds.h"
#include "views/CViewAlarm.h"
#include "views/CViewNameList.h"
#include "views/NameListDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <array>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Answers the name list's dialogs as a test tells it: the file to choose, what to set in the
// separator dialog, and the rebind choice (none: Cancel).
class ScriptedDialogs final : public NameListDialogs
{
public:
    // Installing hands back the dialogs that were in place, and the destructor puts them back. Two
    // of these objects therefore have to end in the reverse order of their creation, or an ended
    // one would stay installed.
    ScriptedDialogs() : m_previous(InstallNameListDialogs(this)) {}
    ~ScriptedDialogs() override { InstallNameListDialogs(m_previous); }

    // Import and export both take the path from here, so a test sets the file before it clicks
    // either button.
    std::string ChooseFile(QWidget*, const NameFileChoice& choice) override
    {
        choices.push_back(choice);
        return file;
    }
    bool RunSeparator(CDiaNamefileSeparator& dialog) override
    {
        // The separator is recorded before the test's function can change it, so the record shows
        // what the dialog was preset with.
        detectedSeparators.push_back(dialog.GetSeparator());
        // Calling an empty std::function throws, and a test that sets none accepts the dialog as
        // it was preset.
        if (separator)
            separator(dialog);
        return true;
    }
    bool RunRebind(CRebind& dialog) override
    {
        // An offer is counted and its preset mode kept even when the answer is Cancel, so a test
        // can tell an offer turned down from one never made.
        ++rebindOffers;
        presetModes.push_back(dialog.GetMode());
        if (rebindMode < 0)
            return false;
        dialog.SetMode(rebindMode);
        return true;
    }

    std::string file;
    std::function<void(CDiaNamefileSeparator&)> separator;
    // A negative mode stands for Cancel and is the default; a test that wants a rebind sets one of
    // the modes of CRebind.
    int rebindMode = -1;
    int rebindOffers = 0;
    std::vector<int> presetModes;
    std::vector<char> detectedSeparators;
    std::vector<NameFileChoice> choices;

private:
    NameListDialogs* m_previous;
};

constexpr std::uint32_t kModel = 111;  // TARVIK 30 V4.00

std::filesystem::path TestDataPath(const std::string& name)
{
    return std::filesystem::path(HMI_TEST_DATA_DIR) / name;
}

class NameList : public AppTest
{
protected:
    // The base set-up runs from here and not from SetUp, so a derived fixture can override SetUp
    // with another driver and still have everything built once. The project is made before the
    // view that shows its names. If making it fails, the ASSERT leaves this function and
    // GoogleTest skips the test's body, which would otherwise use a null view.
    void Open(const DriverSelection& driver)
    {
        AppTest::SetUp();
        RegisterShippedDrivers();
        ASSERT_TRUE(m_main.NewProjectFor(kModel, driver));
        m_frame = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_frame.get());
        m_view = new CViewNameList(m_frame.get());
        layout->addWidget(m_view);
        m_view->OnInitialUpdate();
        m_frame->show();
    }
    void SetUp() override { Open(DriverSelection("ACPU32", "Orlan A CPU", "OrlanA")); }
    void TearDown() override
    {
        // The frame owns the view through its layout and parent, so both go here, while m_main and
        // its project still exist. m_view dangles from this point on.
        m_frame.reset();
        AppTest::TearDown();
    }

    CQMListCtrl& List() const { return *m_view->GetListCtrl(); }
    QPushButton& Button(int id) const { return *Control<QPushButton>(*m_view, id); }
    DIONamingContainer& Names() const { return *m_view->GetNameContainer(); }
    // Latin-1 maps a byte to the letter of the same code, so "\xE9" is typed as é.
    void Type(int id, const char* text) const { Control<QLineEdit>(*m_view, id)->setText(QString::fromLatin1(text)); }
    std::string Text(int id) const { return Control<QLineEdit>(*m_view, id)->text().toStdString(); }

    void Add(const char* name, const char* address, const char* comment = "")
    {
        Type(CViewNameList::IDC_NAME, name);
        Type(CViewNameList::IDC_ADDRESS, address);
        Type(CViewNameList::IDC_COMMENT, comment);
        m_view->Add();
    }
    // Row -1 stands for the whole list, so the first call clears the selection. The signal is
    // emitted by hand in place of a user's click; the view answers it by filling the edits from
    // the row, which a following Update relies on.
    void Select(int row)
    {
        List().SetItemSelected(-1, false);
        List().SetItemSelected(row, true);
        Q_EMIT List().selectionChangedByUser();
    }
    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < List().GetItemCount(); ++row)
            texts.push_back(List().GetItemText(row, column));
        return texts;
    }
    // Reads the container itself, in its own order, where Column reads what the rows show. The
    // names come back in the project's OEM code page, so letters beyond ASCII differ in bytes from
    // the row texts. GetAt gives null past the last entry, which ends the loop.
    std::vector<std::string> EntryNames() const
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; DIONaming* entry = Names().GetAt(i); ++i)
            names.push_back(entry->GetName());
        return names;
    }
    DAlarm& AlarmOn(const char* address, const char* name)
    {
        auto alarm = std::make_unique<DAlarm>();
        alarm->m_ioActive.SetText(address);
        alarm->m_ioActive.SetName(name);
        // The reference is taken before the pointer is moved away. The move passes on ownership
        // and leaves the alarm where it is in memory, so the reference holds as long as the
        // container keeps the alarm.
        DAlarm& added = *alarm;
        GetProject()->Get<DAlarmContainer>(DProject::kAlarms)->AddTail(std::move(alarm));
        return added;
    }
    // Needs at least one recorded message, since back() of an empty list is undefined.
    const std::string& LastMessage() const { return m_user.Messages().back().text; }

    RecordingHost m_host;
    DMain m_main;
    std::unique_ptr<QWidget> m_frame;
    CViewNameList* m_view = nullptr;
    // Declared last, so it is built last and destroyed first: the earlier dialogs are back in
    // place before the other members go.
    ScriptedDialogs m_dialogs;
};

// One accepted entry comes first, so that the last refusal has a name to collide with. The
// messages are cleared in each round, which makes the count of one belong to that round, and the
// container has to stay at its single entry.
TEST_F(NameList, AddRefusesWhatTheListCannotTake)
{
    EXPECT_EQ(m_view->GetTitleText(), "Name list");
    EXPECT_EQ(Column(0).size(), 0u);
    struct Refusal
    {
        const char* name;
        const char* address;
        const char* message;
    };
    Add("Pump", "D10");
    const Refusal refusals[] = {
        {"", "D11", "IO Address and IO Name must exist."},
        {"Valve", "", "IO Address and IO Name must exist."},
        {"Valve", "ZZ99", "Invalid I/O address."},
        {"Pump", "D12", "IO Name not unique."},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.message);
        m_user.Clear();
        Add(refusal.name, refusal.address);
        ASSERT_EQ(m_user.Messages().size(), 1u);
        EXPECT_EQ(LastMessage(), refusal.message);
        EXPECT_EQ(m_user.Messages().back().caption, "Name list");
        EXPECT_EQ(Names().GetCount(), 1u);
    }
}

// The order ignores case and puts a newcomer after its equal: "PUMP" added after "pump" lands
// between "pump" and "Valve". That is row 1, the row selected after the last Add.
TEST_F(NameList, CaseOnlyDifferentNamesAreAcceptedAfterTheirEqualAndDigitalAddressesAreType1)
{
    Add("pump", "D10");
    Add("Valve", "M5");
    Add("PUMP", "D11");
    EXPECT_TRUE(m_user.Messages().empty());
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"pump", "PUMP", "Valve"}));
    EXPECT_EQ(Column(0), EntryNames());
    EXPECT_EQ(List().GetSingleSelection(), 1);
    EXPECT_EQ(Names().FindByName("Valve")->GetDatatype(), 1u);
    EXPECT_TRUE(m_host.documentModified);
}

// The first update moves the entry from D10 to D20, and the accepted offer takes the alarm named
// "Pump" along to D20. The second changes the name alone, so the count of offers stays at 1.
TEST_F(NameList, AnAddressChangeOffersRebindANameChangeDoesNot)
{
    Add("Pump", "D10");
    AlarmOn("D10", "Pump");
    Select(0);
    Type(CViewNameList::IDC_ADDRESS, "D20");
    m_dialogs.rebindMode = CRebind::kKeepName;
    m_view->Update();
    EXPECT_EQ(m_dialogs.rebindOffers, 1);
    EXPECT_EQ(m_dialogs.presetModes, std::vector<int>{CRebind::kKeepName});
    EXPECT_EQ(Names().FindByName("Pump")->GetAddress(), "D20");
    const DAlarm& alarm = static_cast<DAlarm&>(*GetProject()->Get<DAlarmContainer>(DProject::kAlarms)->Children().back());
    EXPECT_EQ(alarm.m_ioActive.GetAddress(), "D20");

    Select(0);
    Type(CViewNameList::IDC_NAME, "Pump2");
    m_view->Update();
    EXPECT_EQ(m_dialogs.rebindOffers, 1);
    EXPECT_EQ(EntryNames(), std::vector<std::string>{"Pump2"});
    // The entry's own name is no duplicate.
    Select(0);
    m_view->Update();
    EXPECT_TRUE(m_user.Messages().empty());
}

// The alarm on D11 is named "IO1", which matches the deleted "io1" if case is ignored. It keeps
// its name because the entry "IO1" is still listed. "Fan" has no second entry, so deleting it
// empties the alarm's name and leaves the address M7.
TEST_F(NameList, DeletingClearsANameOnlyWhenNoEntryCarriesItAnyMore)
{
    Add("io1", "D10");
    Add("IO1", "D11");
    Add("Fan", "M7");
    DAlarm& upper = AlarmOn("D11", "IO1");
    DAlarm& fan = AlarmOn("M7", "Fan");
    m_user.QueueAnswer(MessageResult::Yes);
    // Selecting row 0 here deletes nothing; the two text checks make sure that row 1 really is
    // "io1" before Delete acts on it.
    Select(0);  // "Fan", "io1", "IO1" by name
    ASSERT_EQ(List().GetItemText(0, 0), "Fan");
    Select(1);
    ASSERT_EQ(List().GetItemText(1, 0), "io1");
    m_view->Delete();
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Fan", "IO1"}));
    EXPECT_EQ(upper.m_ioActive.GetName(), "IO1");

    m_user.QueueAnswer(MessageResult::Yes);
    Select(0);
    m_view->Delete();
    EXPECT_EQ(fan.m_ioActive.GetName(), "");
    EXPECT_EQ(fan.m_ioActive.GetAddress(), "M7");

    // No leaves everything; deleting the last row empties the edits.
    m_user.QueueAnswer(MessageResult::No);
    Select(0);
    m_view->Delete();
    EXPECT_EQ(Names().GetCount(), 1u);
    m_user.QueueAnswer(MessageResult::Yes);
    // No new selection is needed: the answer No left the row selected, and this Delete acts on it
    // again.
    m_view->Delete();
    EXPECT_EQ(Names().GetCount(), 0u);
    EXPECT_EQ(Text(CViewNameList::IDC_NAME), "");
    EXPECT_EQ(Text(CViewNameList::IDC_ADDRESS), "");
}

// The rows were entered as B, A and are copied as A, B, the order by name. The two sorts then turn
// the rows round each time: by address D10 brings B first, by comment "first" brings A first, so a
// sort that did nothing would be noticed.
TEST_F(NameList, CopiesTheSelectedRowsAndSortsByTheClickedColumn)
{
    Add("B", "D10", "second");
    Add("A", "D20", "first");
    List().SetItemSelected(-1, true);
    QApplication::setActiveWindow(m_frame.get());
    List().setFocus();
    m_view->OnEditCopy();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "A\tD20\tfirst\r\nB\tD10\tsecond\r\n");

    m_view->SortByColumn(CViewNameList::kColumnAddress);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"B", "A"}));
    m_view->SortByColumn(CViewNameList::kColumnComment);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"A", "B"}));
}

// Of the 6 lines read 1 is rejected, which leaves 5 entries; the answer Yes removes the one with
// the invalid address, and 4 remain. Equal names are numbered from the second on. The rebind is
// offered and cancelled, as no mode is set.
TEST_F(NameList, ImportNumbersEqualNamesReportsAndRemovesInvalidAddressesOnYes)
{
    m_dialogs.file = TestDataPath("namelist/tab.txt").string();
    m_user.QueueAnswer(MessageResult::Yes);
    Button(CViewNameList::IDC_IMPORT).click();
    EXPECT_EQ(m_dialogs.detectedSeparators, std::vector<char>{'\t'});
    EXPECT_EQ(m_dialogs.rebindOffers, 1);
    EXPECT_EQ(LastMessage(), "Lines read:\t6\nLines rejected:\t1\n\nI/O name list contains 1 invalid I/O.\n\n"
                             "Remove invalid I/O?\n");
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Pump", "Pump(2)", "Pump(3)", "Valve"}));
    EXPECT_EQ(Column(0), EntryNames());
}

// "Old" is gone after the first import, so an import replaces the list. The empty and the missing
// file show the other side: with nothing to take in, "Fan" and "Lamp" stay.
TEST_F(NameList, ImportWithTheChosenSeparatorReplacesTheListAndAnEmptyOneKeepsIt)
{
    Add("Old", "D1");
    m_dialogs.file = TestDataPath("namelist/semicolon.txt").string();
    Button(CViewNameList::IDC_IMPORT).click();
    EXPECT_EQ(m_dialogs.detectedSeparators, std::vector<char>{';'});
    EXPECT_EQ(LastMessage(), "Lines read:\t2\nLines rejected:\t0\n");
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Fan", "Lamp"}));

    m_dialogs.file = TestDataPath("namelist/empty.txt").string();
    Button(CViewNameList::IDC_IMPORT).click();
    EXPECT_NE(LastMessage().find("unchanged"), std::string::npos) << LastMessage();
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Fan", "Lamp"}));

    m_dialogs.file = (TestSettingsDir() / "missing.txt").string();
    m_user.Clear();
    Button(CViewNameList::IDC_IMPORT).click();
    EXPECT_TRUE(WasShown("Could not open file."));
    EXPECT_EQ(LastMessage(), "Lines read:\t0\nLines rejected:\t0\n");
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Fan", "Lamp"}));
}

TEST_F(NameList, DeclarationFilesTakeTheirColumnsAndNodeFilesAddToTheList)
{
    Add("Old", "D1");
    std::vector<std::array<int, 3>> presetColumns;
    // Copies the preset columns and changes nothing, so the import runs with them. The vector is a
    // local of the test and captured by reference, so the function must not be called after the
    // test's body has ended.
    m_dialogs.separator = [&](CDiaNamefileSeparator& dialog) {
        presetColumns.push_back({dialog.GetNameColumn(), dialog.GetAddressColumn(), dialog.GetCommentColumn()});
    };
    m_view->ImportFile(TestDataPath("namelist/declarations.csv").string(), false, true);
    EXPECT_EQ(presetColumns.back(), (std::array<int, 3>{2, 4, 5}));
    EXPECT_EQ(LastMessage(), "Lines read:\t3\nLines rejected:\t1\n");
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Pump", "Valve"}));
    EXPECT_EQ(Names().FindByName("Pump")->GetComment(), "Main pump");

    m_user.QueueAnswer(MessageResult::No);  // keep the node's entry, whose address the driver refuses
    // This import adds where the one before replaced: "Pump" and "Valve" stay, and the node's name
    // comes in as "N1:Pump", which keeps it apart from the "Pump" already there.
    m_view->ImportFile(TestDataPath("namelist/nodes.oid").string(), true, false);
    EXPECT_EQ(presetColumns.back(), (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"N1:Pump", "Pump", "Valve"}));
}

TEST_F(NameList, ExportWritesTheHeaderLinesAndTheChosenColumns)
{
    Add("Pump", "D10", "Main pump");
    ScopedTempFolder folder("hmi-namelist");
    m_dialogs.file = (folder.Path() / "names.txt").string();
    m_dialogs.separator = [](CDiaNamefileSeparator& dialog) {
        dialog.SetSeparator(';');
        // The numbers are the places of name, address and comment. With 2, 1, 3 the address is
        // written first, which gives the header "Address;Name;Comment" and the line "D10;Pump;Main
        // pump".
        dialog.SetColumns(2, 1, 3);
    };
    Button(CViewNameList::IDC_EXPORT).click();
    const std::string written = ReadFile(folder.Path() / "names.txt");
    const std::string version = GetProgramVersion().productName + " " + GetProgramVersion().productVersion;
    EXPECT_EQ(written,
              "// Name file exported from " + version + "\r\n// Address;Name;Comment\r\nD10;Pump;Main pump\r\n\r\n");
}

// The export puts its file in place whole or not at all: a named pipe as its target is refused
// before it is opened, with the file and why, and the program goes on.
TEST_F(NameList, ExportOntoANamedPipeIsRefusedWithWhy)
{
    Add("Pump", "D10", "Main pump");
    ScopedTempFolder folder("hmi-namelist");
    const std::filesystem::path pipe = folder.Path() / "names.txt";
    // Opening a pipe for writing waits until someone reads from it, and nobody does here: an
    // export that opened its target would hang the test and not fail it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    m_dialogs.file = pipe.string();
    Button(CViewNameList::IDC_EXPORT).click();
    ASSERT_FALSE(m_user.Messages().empty());
    EXPECT_EQ(Utf16ToUtf8(m_user.Messages().back().wideText),
              "Could not open file.\n" + pipe.string() + ": bad path (a named pipe, not a regular file)");
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

// The rows of an imported list show the project's OEM names as ANSI; an updated row shows its
// new texts; what is exported and imported again is exported the same.
TEST_F(NameList, ImportedWesternLettersShowInTheRowsAndExportTheSameAgain)
{
    ScopedTempFolder folder("hmi-namelist");
    const std::filesystem::path source = folder.Path() / "letters.txt";
    {
        std::ofstream file(source, std::ios::binary);
        // Written as raw ANSI bytes in binary mode, so that neither the letters nor the line ends
        // are converted. The name with the four umlaut bytes comes twice, on D10 and D11; the
        // second is listed with "(2)".
        file << "// ANSI names\r\nPumpe \xC4\xD6\xDC\xDF\tD10\tF\xF6rderung\r\nCaf\xE9\tM5\t\xE9t\xE9\r\n"
                "Pumpe \xC4\xD6\xDC\xDF\tD11\t\r\n";
    }
    // The exported header has more blanks than tabs: the separator is chosen, not detected.
    m_dialogs.separator = [](CDiaNamefileSeparator& dialog) { dialog.SetSeparator('\t'); };
    m_dialogs.file = source.string();
    Button(CViewNameList::IDC_IMPORT).click();
    const std::vector<std::string> names{"Caf\xE9", "Pumpe \xC4\xD6\xDC\xDF", "Pumpe \xC4\xD6\xDC\xDF(2)"};
    EXPECT_EQ(Column(0), names);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"\xE9t\xE9", "F\xF6rderung", ""}));
    // The container holds the name in OEM while the row shows ANSI, so the two are compared
    // through a conversion.
    EXPECT_EQ(Names().GetAt(0)->GetName(), AnsiToOem("Caf\xE9"));

    m_view->SortByColumn(CViewNameList::kColumnAddress);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"M5", "D10", "D11"}));  // the driver's order
    // Row 2 is the entry on D11 now that the rows are sorted by address, so the update below has
    // to reach the entry named with "(2)".
    Select(2);
    EXPECT_EQ(Control<QLineEdit>(*m_view, CViewNameList::IDC_NAME)->text(), ToQt(names[2]));
    Type(CViewNameList::IDC_COMMENT, "Reserve");
    m_view->Update();
    EXPECT_EQ(List().GetItemText(2, 2), "Reserve");
    EXPECT_EQ(Names().FindByAddress("D11")->GetComment(), "Reserve");

    const std::filesystem::path first = folder.Path() / "first.txt";
    const std::filesystem::path second = folder.Path() / "second.txt";
    m_dialogs.file = first.string();
    Button(CViewNameList::IDC_EXPORT).click();
    m_dialogs.file = first.string();
    Button(CViewNameList::IDC_IMPORT).click();
    const std::vector<std::string> rows = Column(0);
    m_dialogs.file = second.string();
    Button(CViewNameList::IDC_EXPORT).click();
    // The first file was written from the edited list, the second from that file read in again.
    // Equal bytes mean that one trip through export and import loses no letter, number or comment.
    EXPECT_EQ(ReadFile(second), ReadFile(first));
    EXPECT_NE(ReadFile(first).find("Pumpe \xC4\xD6\xDC\xDF(2)\tD11\tReserve"), std::string::npos);
    EXPECT_EQ(Column(0), rows);
}

// The rows show the list's records: a refill of as many rows shows the new ones, and rows whose
// list changed behind the view show nothing until the next refill.
TEST_F(NameList, RowsShowTheRefilledListAndNothingOfAListChangedBehindThem)
{
    // Compares row i with entry i of the container, so it holds only while rows and container
    // share one order, also after a sort by address. The entries are converted from OEM to ANSI
    // first, as the rows show them.
    const auto rowsShowTheList = [this] {
        for (int column : {CViewNameList::kColumnName, CViewNameList::kColumnAddress, CViewNameList::kColumnComment}) {
            std::vector<std::string> texts;
            for (std::size_t i = 0; DIONaming* entry = Names().GetAt(i); ++i)
                texts.push_back(OemToAnsi(column == 0 ? entry->GetName() : column == 1 ? entry->GetAddress() : entry->GetComment()));
            EXPECT_EQ(Column(column), texts);
        }
    };
    m_dialogs.file = TestDataPath("namelist/tab.txt").string();
    // Answering No keeps the entry with the invalid address, which gives 5 rows. The second file
    // has 5 lines as well, so a refill cannot be told by the count of rows.
    m_user.QueueAnswer(MessageResult::No);
    Button(CViewNameList::IDC_IMPORT).click();
    ASSERT_EQ(List().GetItemCount(), 5);
    rowsShowTheList();

    ScopedTempFolder folder("hmi-namelist");
    const std::filesystem::path other = folder.Path() / "other.txt";
    {
        std::ofstream file(other, std::ios::binary);
        file << "\xC4rger\tD1\tF\xF6rderung\r\nCaf\xE9\tD2\t\xE9t\xE9\r\nB\tD3\tb\r\nA\tD4\ta\r\nC\tD5\t\r\n";
    }
    m_dialogs.file = other.string();
    Button(CViewNameList::IDC_IMPORT).click();
    ASSERT_EQ(List().GetItemCount(), 5);
    rowsShowTheList();
    // "Ärger" sorts behind "Café" and not next to "A", so its comment stands in the last row.
    EXPECT_EQ(List().GetItemText(4, 2), "F\xF6rderung");

    // Deletes in the container without telling the view. The 5 rows remain but read as empty, and
    // the sort refills them from the 4 entries left.
    Names().DeleteAt(0);
    EXPECT_EQ(Column(0), std::vector<std::string>(5, ""));
    m_view->SortByColumn(CViewNameList::kColumnAddress);
    ASSERT_EQ(List().GetItemCount(), 4);
    rowsShowTheList();

    // A record put in the place of one deleted behind the view: the count stays, yet the rows no
    // longer read the deleted record.
    DIONaming replacement(1);
    replacement.SetName("Neu");
    replacement.SetAddress("D7");
    Names().DeleteAt(0);
    ASSERT_NE(Names().AddCopy(replacement), nullptr);
    EXPECT_EQ(Column(0), std::vector<std::string>(4, ""));
    m_view->SortByColumn(CViewNameList::kColumnAddress);
    rowsShowTheList();

    // The view's own changes keep the rows showing the list.
    Add("Zed", "D9", "\xE9");
    rowsShowTheList();
    Select(0);
    m_user.QueueAnswer(MessageResult::Yes);
    m_view->Delete();
    ASSERT_EQ(List().GetItemCount(), 4);
    rowsShowTheList();
}

// The alarm on D30 has no name, so an entry "Name for D30" is made and the alarm takes that name.
// D10 is already listed and named, and gets no second entry.
TEST_F(NameList, UndefinedNamesEveryUnnamedAddressOnce)
{
    Add("Pump", "D10");
    DAlarm& unnamed = AlarmOn("D30", "");
    AlarmOn("D10", "Pump");
    m_user.QueueAnswer(MessageResult::Yes);
    m_view->Undefined();
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Name for D30", "Pump"}));
    EXPECT_EQ(unnamed.m_ioActive.GetName(), "Name for D30");
}

TEST_F(NameList, RebindByNameAsksForUnlistedNamesAndByAddressUsesTheBasePart)
{
    DAlarm& first = AlarmOn("D10", "Gone");
    DAlarm& second = AlarmOn("D11", "AlsoGone");
    // One answer of All covers both alarms, so a single message is expected although two names are
    // not listed. Both alarms lose their addresses.
    m_user.QueueAnswer(MessageResult::All);
    m_view->RebindObjects(CRebind::kKeepName);
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages().front().buttons, MessageButtons::YesAllNo);
    EXPECT_EQ(m_user.Messages().front().caption, "Import");
    EXPECT_EQ(first.m_ioActive.GetAddress(), "");
    EXPECT_EQ(second.m_ioActive.GetAddress(), "");

    Add("Register", "D100");
    // D100I3 is not in the list itself; its base part D100 is, and so the alarm takes the name
    // "Register".
    DAlarm& indexed = AlarmOn("D100I3", "");
    m_view->RebindObjects(CRebind::kKeepAddress);
    EXPECT_EQ(indexed.m_ioActive.GetName(), "Register");
}

class NameListOnDemo : public NameList
{
protected:
    void SetUp() override { Open(DriverSelection("DEMO32", "DEMO", "DEMO")); }
};

TEST_F(NameListOnDemo, TheDriversOwnNamesAreShownReadOnly)
{
    EXPECT_FALSE(m_view->IsProjectList());
    EXPECT_EQ(List().GetItemCount(), 8);
    EXPECT_EQ(List().GetItemText(0, 0), "DoorClosed");
    for (int id : {CViewNameList::IDC_ADD, CViewNameList::IDC_UPDATE, CViewNameList::IDC_DELETE,
                   CViewNameList::IDC_IMPORT, CViewNameList::IDC_UNDEFINED})
        EXPECT_FALSE(Button(id).isEnabled()) << id;
    EXPECT_TRUE(Button(CViewNameList::IDC_EXPORT).isEnabled());
    // With Yes queued, a Delete that merely asked first would go through; the 8 rows have to stay
    // because the list is the driver's own.
    m_user.QueueAnswer(MessageResult::Yes);
    Select(0);
    m_view->Delete();
    EXPECT_EQ(List().GetItemCount(), 8);
}

class NameListInProgram : public AppTest
{
protected:
    // The program started, a new project of the A CPU driver made, and "View name list" given.
    CViewNameList* OpenNameListOfANewProject()
    {
        StartApp();
        // Takes the place of the dialog for a new project and makes the project at once, so that
        // OnFileNew needs no user.
        m_app->SetNewProjectDialog(
            [] { return GetMain()->NewProjectFor(kModel, DriverSelection("ACPU32", "Orlan A CPU", "OrlanA")); });
        m_app->OnFileNew();
        Run(30157);
        // Gives null if another kind of view is active, so callers check the result before they
        // use it.
        return dynamic_cast<CViewNameList*>(GetActiveView());
    }
};

TEST_F(NameListInProgram, ViewNameListOpensOnANewProjectAndItsNamesAreSaved)
{
    auto* view = OpenNameListOfANewProject();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsProjectList());

    // The A CPU driver names its ORLAN source; the program has neither name server nor tag server.
    bool internalOnly = false;
    // The timer is set before the click because the dialog runs its own event loop and the click
    // does not return until it is closed. The function runs inside that loop, looks at the dialog
    // and rejects it. If no such dialog is visible, internalOnly stays false and the check after
    // the click fails.
    QTimer::singleShot(0, [&internalOnly] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CDiaOrlanIONaming*>(window); dialog && dialog->isVisible()) {
                internalOnly = !FindControl(*dialog, CDiaOrlanIONaming::IDC_ORLAN)->isEnabled() &&
                               !FindControl(*dialog, CDiaOrlanIONaming::IDC_TAGBRIDGE)->isEnabled() &&
                               dialog->GetChoice() == CDiaOrlanIONaming::kInternal;
                dialog->reject();
            }
    });
    Control<QPushButton>(*view, CViewNameList::IDC_CONNECT)->click();
    EXPECT_TRUE(internalOnly);

    Control<QLineEdit>(*view, CViewNameList::IDC_NAME)->setText(QStringLiteral("Pump"));
    Control<QLineEdit>(*view, CViewNameList::IDC_ADDRESS)->setText(QStringLiteral("D10"));
    Control<QPushButton>(*view, CViewNameList::IDC_ADD)->click();
    ASSERT_EQ(view->GetListCtrl()->GetItemCount(), 1);
    ASSERT_TRUE(SaveCloseAndReopenProject("names.tva"));
    // The view from before went with the closed project, so the command is given again and the
    // pointer fetched anew.
    Run(30157);
    view = dynamic_cast<CViewNameList*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetListCtrl()->GetItemCount(), 1);
    EXPECT_EQ(view->GetListCtrl()->GetItemText(0, 0), "Pump");
    EXPECT_EQ(view->GetListCtrl()->GetItemText(0, 1), "D10");
}

// Rebind by name matches names that differ only in the case of their letters, umlauts too: the
// alarm named "äussen" goes to the address of the list's "ÄUSSEN" and takes that name, and no one is
// asked to reset an address.
TEST_F(NameListInProgram, RebindByNameMatchesUmlautsOfEitherCase)
{
    // This fixture has no scripted dialogs of its own. The local object answers the rebind offer
    // and puts the earlier dialogs back when the test ends.
    ScriptedDialogs dialogs;
    dialogs.rebindMode = CRebind::kKeepName;
    auto* view = OpenNameListOfANewProject();
    ASSERT_NE(view, nullptr);
    // Takes view by reference on purpose: the variable is set again after the alarm list was open,
    // and the later call has to type into the new view.
    const auto enter = [&view](const std::u16string& name, const char* address) {
        Control<QLineEdit>(*view, CViewNameList::IDC_NAME)->setText(QString::fromStdU16String(name));
        Control<QLineEdit>(*view, CViewNameList::IDC_ADDRESS)->setText(QString::fromLatin1(address));
    };
    enter(u"äussen", "M10");
    Control<QPushButton>(*view, CViewNameList::IDC_ADD)->click();
    Run(30015);
    auto* alarms = dynamic_cast<CViewAlarm*>(GetActiveView());
    ASSERT_NE(alarms, nullptr);
    Control<QLineEdit>(*alarms, CViewAlarm::IDC_SIGNAL)->setText(QStringLiteral("M10"));
    Control<QLineEdit>(*alarms, CViewAlarm::IDC_TEXT)->setText(QStringLiteral("Temperatur"));
    Control<QPushButton>(*alarms, CViewAlarm::IDC_ADD)->click();
    for (const MessageRequest& message : m_user.Messages())
        ADD_FAILURE() << message.text;
    // The alarm's signal, name and address.
    const auto signal = [] {
        // Looks the alarm up in the current project at each call, because reopening replaces the
        // project. With no alarm it gives two empty texts, so a check fails where a null pointer
        // would crash.
        const DAlarm* alarm = GetProject()->Get<DAlarmContainer>(DProject::kAlarms)->GetAlarmAt(0);
        return alarm ? std::pair{alarm->m_ioActive.GetName(), alarm->m_ioActive.GetAddress()}
                     : std::pair<std::string, std::string>{};
    };
    // The alarm was entered by its address M10 alone; it must have taken the listed name by now,
    // or the rebind by name below would have nothing to match.
    ASSERT_EQ(signal().first, Utf16ToOem(u"äussen"));

    // The entry renamed in capitals and moved, then Rebind.
    Run(30157);
    view = dynamic_cast<CViewNameList*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    view->GetListCtrl()->SelectItem(0);
    Q_EMIT view->GetListCtrl()->selectionChangedByUser();
    enter(u"ÄUSSEN", "M20");
    Control<QPushButton>(*view, CViewNameList::IDC_UPDATE)->click();
    m_user.Clear();
    Control<QPushButton>(*view, CViewNameList::IDC_REBIND)->click();
    // The count runs from the start of the test, so it covers both Update and Rebind: together
    // they may make one offer.
    EXPECT_EQ(dialogs.rebindOffers, 1);
    // GoogleTest evaluates the streamed text only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(m_user.Messages().empty()) << m_user.Messages().front().text;
    const auto expectRebound = [&signal](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(signal(), (std::pair<std::string, std::string>{Utf16ToOem(u"ÄUSSEN"), "M20"}));
    };
    expectRebound("rebound");
    ASSERT_TRUE(SaveCloseAndReopenProject("rebound.tva"));
    expectRebound("reopened");
}

// "Connect file..." with a name server at hand: the ORLAN file chosen is the controller's name
// source, Cancel leaves the saved project byte for byte, and the source comes back on reopening.
TEST_F(NameListInProgram, TheConnectedNameFileIsKeptWithTheProject)
{
    InstallIONameServerFactory([] { return std::make_shared<ConfigOnlyNameServer>(); });
    // The factory is global, and a failing ASSERT leaves the test early. The destructor removes
    // the factory on that way out too, so later tests do not find it.
    struct RemoveFactory
    {
        ~RemoveFactory() { InstallIONameServerFactory({}); }
    } removeFactory;
    auto* view = OpenNameListOfANewProject();
    ASSERT_NE(view, nullptr);
    const QString nameFile = QStringLiteral("C:/Namen/K\u00FChler \u00C4\u00D6\u00DC.asc");
    const auto connect = [&](const QString& path, bool ok) {
        // Set before the click for the same reason as above: the dialog's own event loop runs it.
        // Either accept or reject has to be called, or the click would never return.
        QTimer::singleShot(0, [path, ok] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = dynamic_cast<CDiaOrlanIONaming*>(window); dialog && dialog->isVisible()) {
                    Control<QRadioButton>(*dialog, CDiaOrlanIONaming::IDC_ORLAN)->click();
                    Control<QLineEdit>(*dialog, CDiaOrlanIONaming::IDC_PATH)->setText(path);
                    ok ? dialog->accept() : dialog->reject();
                }
        });
        Control<QPushButton>(*view, CViewNameList::IDC_CONNECT)->click();
    };
    // Asks the current project each time, since a pointer kept from before would not survive the
    // reopening.
    const auto naming = [] { return dynamic_cast<IONamingDrvInt*>(GetProject()->GetIONaming(1)); };
    // The lambda returns a value, which rules out ASSERT; a failed save is reported by EXPECT and
    // the reading goes on. Binary mode keeps the comparison exact to the byte.
    const auto savedBytes = [](const std::string& name) {
        const std::filesystem::path path = TestSettingsDir() / name;
        EXPECT_TRUE(GetActiveDocument()->DoSave(path.string(), true));
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    connect(nameFile, true);
    ASSERT_TRUE(naming()->HasNameServer());
    const std::string before = savedBytes("connected.tva");
    connect(QStringLiteral("C:/other.asc"), false);
    // The two saves go to files with different names, so equal bytes also need the saved content
    // not to depend on the file's name.
    EXPECT_EQ(savedBytes("cancelled.tva"), before);

    ASSERT_TRUE(SaveCloseAndReopenProject("reopened.tva"));
    ASSERT_TRUE(naming()->HasNameServer());
    EXPECT_EQ(naming()->GetNameServerConfig(), FromQt(nameFile));
}

} // namespace
