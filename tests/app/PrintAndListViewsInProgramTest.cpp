/*
 * Runs the application and checks printing, the print preview and several list views from the
 * user's side: rows, enabled buttons, clipboard text, files on disk. Most tests open a copy of one
 * project, reach a view or dialog by command, and then change the project or tell the views of a
 * change through an update hint. A modal dialog holds up the command that opens it, so a test
 * queues a zero-delay timer first. The timer's callback runs inside the dialog's own event loop,
 * works its controls and closes it, and the checks after the command read what the callback stored
 * in local variables.
 */
#include "tests/app/AppTestSupport.h"
#include "tests/app/InstalledPrinter.h"

#include "app/AppGlobals.h"
#include "app/COstWinDoc.h"
#include "app/PrintJob.h"
#include "core/PrintSelection.h"
#include "dialogs/items/CDiaPrint.h"
#include "dialogs/items/CLoggersTree.h"
#include "drivers/CRefIOCollector.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/Profile.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/ModelSwitches.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalCatalogue.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/CommandIds.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "views/CLoggersView.h"
#include "views/CViewIOXReference.h"
#include "views/CViewTest.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The flags not named here keep the defaults of PrintSelection, so this adds parts to the listing
// and switches none off.
PrintSelection Everything()
{
    PrintSelection selection;
    selection.printAll = 1;
    selection.macros = 1;
    selection.dataExchange = 1;
    selection.loggers = 1;
    return selection;
}

std::string FileText(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as they are, which the before-and-after comparisons of PDF files
    // need. A file that cannot be opened gives an empty string, not an error.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The page objects of a PDF file written by the program.
int PdfPages(const std::filesystem::path& path)
{
    // Searches the raw bytes, so it counts right only while the page objects stand uncompressed in
    // the file and are written with exactly one space between the two names.
    const std::string text = FileText(path);
    int pages = 0;
    // The search text is also the beginning of "/Type /Pages", the node that groups the pages, so
    // each hit is compared over 12 characters and that node is left out. With one such node and
    // two pages there are three hits and the result is 2.
    for (std::size_t at = text.find("/Type /Page"); at != std::string::npos; at = text.find("/Type /Page", at + 1))
        pages += text.compare(at, 12, "/Type /Pages") != 0 ? 1 : 0;
    return pages;
}

// The program with a copy of the TARVIK 60 fixture open.
class PrintAndListViews : public AppTest
{
protected:
    void OpenFixture()
    {
        // Written before StartApp, so the setting is already in place when the program starts.
        Profile::WriteString("General", "U30HistoricalLogger", "Yes");
        StartApp();
        const std::filesystem::path copy = TestSettingsDir() / "fixture.tva";
        // The test works on a copy in its settings folder, so nothing it does to the project
        // reaches the shared test data. A copy left there earlier is replaced.
        std::filesystem::copy_file(std::filesystem::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva", copy,
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_NE(m_app->OpenDocumentFile(copy.string()), nullptr);
        // Lets the events queued while opening run, so that the views are settled before a test
        // looks at them.
        QCoreApplication::processEvents();
        m_project = GetProject();
        ASSERT_NE(m_project, nullptr);
    }

    template <class View>
    View* OpenView(int kind)
    {
        EXPECT_TRUE(OpenOrActivateView(kind));
        QCoreApplication::processEvents();
        return dynamic_cast<View*>(GetActiveView());
    }

    // Set by OpenFixture and null before it; a test that starts the program itself does not get it
    // filled.
    DProject* m_project = nullptr;
};

// One job and one printer serve all the cases in turn, so each case also shows that the one before
// left them usable. The order matters: later cases compare with the pages.pdf the earlier ones
// produced and count the files in the folder.
TEST_F(PrintAndListViews, APrintJobToPdfPrintsItsRangeAndKeepsNothingOfACancelledOrFailedJob)
{
    OpenFixture();
    ScopedTempFolder folder("print-job");
    PrintJob job(*m_project, Everything(), m_project->GetDocumentPath());
    QPrinter printer(QPrinter::HighResolution);
    const std::filesystem::path pdf = folder.Path() / "pages.pdf";
    printer.setOutputFileName(QString::fromStdString(pdf.string()));

    std::vector<std::int32_t> order;
    // The job calls this with each page number, and the answer decides whether it goes on: true
    // continues, false cancels. Here it notes the order and lets everything through.
    const auto record = [&order](std::int32_t page) {
        order.push_back(page);
        return true;
    };
    EXPECT_EQ(job.Print(printer, 2, 3, record), PrintOutcome::Printed);
    // Both ends of the range are printed: 2 to 3 gives two calls and two pages in the file.
    EXPECT_EQ(order, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(PdfPages(pdf), 2);
    // Beside the program, to be looked at.
    std::filesystem::copy_file(pdf, BuildFolder() / "print-pages-2-3.pdf",
                               std::filesystem::copy_options::overwrite_existing);

    // A backwards range prints from its start down to its end.
    order.clear();
    EXPECT_EQ(job.Print(printer, 4, 2, record), PrintOutcome::Printed);
    EXPECT_EQ(order, (std::vector<std::int32_t>{4, 3, 2}));
    EXPECT_EQ(PdfPages(pdf), 3);

    // Cancelled at its second page: the older file stays as it was, no partial file is left.
    const std::string before = FileText(pdf);
    // Page 1 answers true and page 2 answers false, so the job stops after it has begun. That is
    // the case in which a half-written file could replace the good one.
    EXPECT_EQ(job.Print(printer, 1, 5, [](std::int32_t page) { return page < 2; }), PrintOutcome::Cancelled);
    EXPECT_EQ(FileText(pdf), before);
    // The one entry is pages.pdf; a temporary file left behind by the job would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    // The printer must still name the user's file after a cancel, as the same printer object is
    // used for the next print.
    EXPECT_EQ(printer.outputFileName().toStdString(), pdf.string());

    // A file that cannot be written is a failure, not a print, told with the file and the reason; a
    // read-only file and a folder are left as they were.
    const std::filesystem::path locked = folder.Path() / "locked.pdf";
    std::filesystem::copy_file(pdf, locked);
    // Replaces all permission bits, leaving the owner the right to read and nobody the right to
    // write.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    std::filesystem::create_directories(folder.Path() / "folder.pdf");
    struct UnwritableCase
    {
        std::filesystem::path target;
        const char* reason;
    };
    const UnwritableCase unwritable[] = {
        {folder.Path() / "missing" / "x.pdf", "not found"},
        {folder.Path() / "\u041f\u0440\u043e\u0435\u043a\u0442" / "x.pdf", "not found"},  // named in its letters
        {locked, "read-only"},
        {folder.Path() / "folder.pdf", "a folder"},
    };
    for (const UnwritableCase& c : unwritable) {
        SCOPED_TRACE(c.target.string());
        printer.setOutputFileName(QString::fromStdString(c.target.string()));
        EXPECT_EQ(job.Print(printer, 0, 0), PrintOutcome::Failed);
        const std::string error = QString::fromStdU16String(job.GetError()).toStdString();
        // The full path has to appear in the message. The error is UTF-16 and is turned into UTF-8
        // first, so the path with Cyrillic letters is compared in the same encoding as the others.
        EXPECT_NE(error.find(c.target.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
    // locked.pdf was copied from pages.pdf, which no case has written since, so equal contents
    // show that the failed print changed neither.
    EXPECT_EQ(FileText(locked), FileText(pdf));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path() / "folder.pdf"));
    // The three entries are pages.pdf, locked.pdf and folder.pdf; failed jobs add nothing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 3);

    // A new file gets the permissions the user's umask leaves, as every file the program makes.
    const mode_t umask = ::umask(027);
    const std::filesystem::path made = folder.Path() / "made.pdf";
    printer.setOutputFileName(QString::fromStdString(made.string()));
    // The page callback is optional; without it the job runs through to its end.
    EXPECT_EQ(job.Print(printer, 1, 1), PrintOutcome::Printed);
    ::umask(umask);
    // A new file asks for 0666, and the mask 027 takes away writing for the group and everything
    // for others, which leaves 0640. A file first made private as 0600 and then renamed would lack
    // the group's right to read. The mask belongs to the whole process, so it is put back before
    // this check, which could otherwise return early with it changed.
    EXPECT_EQ(std::filesystem::status(made).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

// Two modal dialogs lie on top of each other here, so one timer is nested in the other: the outer
// one fires in the print dialog, the inner one in the preview. Nothing in the test closes the
// print dialog, so Run returning shows that the Preview button ended it.
TEST_F(PrintAndListViews, PreviewInThePrintDialogOpensThePreviewInsteadOfPrinting)
{
    OpenFixture();
    InstalledPrinter installed;
    bool previewShown = false;
    bool previewed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CDiaPrint*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Must be queued before the click below, because the click does not return until the
        // preview is closed.
        QTimer::singleShot(0, [&] {
            auto* preview = dynamic_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            previewed = preview != nullptr;
            // Read while the preview is still open; the check after Run then expects the flag to
            // be down again.
            previewShown = Host().IsPrintPreviewShown();
            if (preview)
                preview->reject();
        });
        Control<QPushButton>(dialog->Parts(), CDiaPrint::IDC_PREVIEW)->click();
    });
    Run(ID_FILE_PRINT);
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(previewShown);
    EXPECT_FALSE(Host().IsPrintPreviewShown());
}

TEST_F(PrintAndListViews, TheProjectTestFillsItsViewWhoseRowsFollowTheirObjects)
{
    OpenFixture();
    GetActiveDocument()->OnProjectTest();
    QCoreApplication::processEvents();
    auto* view = dynamic_cast<CViewTest*>(FindViewOfKind(kViewProjectTest));
    ASSERT_NE(view, nullptr);
    CQMListCtrl& list = *view->GetListCtrl();
    ASSERT_GE(list.GetItemCount(), 1);
    EXPECT_FALSE(list.GetItemText(0, 0).empty());

    // The rows of the real test depend on the project, so they are replaced by three known ones
    // whose texts and order the checks can spell out.
    view->ClearEntries();
    DBlockContainer& blocks = *GetBlockContainer();
    std::vector<std::uint32_t> numbers;
    // Block numbers may have gaps, so it tries each from 1 to 999 and stops once it has two blocks
    // that are not system blocks.
    for (std::uint32_t number = 1; number < 1000 && numbers.size() < 2; ++number)
        if (DBlock* block = blocks.FindBlock(number); block && !block->IsSystemBlock())
            numbers.push_back(number);
    ASSERT_EQ(numbers.size(), 2u);
    // Each row carries a pointer to its block, by which the view later finds the row of an object
    // being removed. The last row gets no object.
    for (std::uint32_t number : numbers)
        view->AddEntry(u"Block " + AnsiToUtf16(std::to_string(number)), blocks.FindBlock(number));
    view->AddEntry(u"Setup", nullptr);

    // Three rows copied: three lines, each ended by CR LF; with two selected Edit is off.
    const std::vector<int> all{0, 1, 2};
    list.SelectItems(all);
    view->OnEditCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "Block " + std::to_string(numbers[0]) + "\r\nBlock " + std::to_string(numbers[1]) + "\r\nSetup\r\n");
    const std::vector<int> two{0, 1};
    list.SelectItems(two);
    // Emitted by hand to stand for a user's click, since the view is to update its Edit button on
    // this signal.
    Q_EMIT list.selectionChangedByUser();
    EXPECT_FALSE(Control<QPushButton>(*view, CViewTest::IDC_EDIT)->isEnabled());
    list.SelectItem(0);
    Q_EMIT list.selectionChangedByUser();
    EXPECT_TRUE(Control<QPushButton>(*view, CViewTest::IDC_EDIT)->isEnabled());

    // A block being removed takes its row along.
    Host().UpdateActiveDocumentViews(nullptr, kHintObjectRemoving, blocks.FindBlock(numbers[0]));
    // Of the three rows the first is gone, so the second block has moved up to row 0.
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 0), "Block " + std::to_string(numbers[1]));

    // A block removed without a word: Edit says so and the row goes, nothing is read of it.
    ASSERT_TRUE(blocks.RemoveBlock(numbers[1]));
    list.SelectItem(0);
    view->OnEdit();
    EXPECT_TRUE(WasShown("Object not found"));
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), "Setup");
    // A row without an object opens nothing and keeps Edit off.
    list.SelectItem(0);
    Q_EMIT list.selectionChangedByUser();
    EXPECT_FALSE(Control<QPushButton>(*view, CViewTest::IDC_EDIT)->isEnabled());
}

TEST_F(PrintAndListViews, TheCrossReferenceFollowsTheHintsAndPrintsItselfAsView)
{
    OpenFixture();
    // The range dialog asked first: OK with both ends empty lists every address.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    Run(30121);
    auto* view = dynamic_cast<CViewIOXReference*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    QTreeWidget& tree = view->Tree();
    // The top level holds the addresses; under each stand the objects that use it, with the
    // object's pointer in Qt::UserRole.
    ASSERT_GE(tree.topLevelItemCount(), 2);

    // An object removed and added again: its address comes back, the expansions stay.
    QTreeWidgetItem* first = tree.topLevelItem(0);
    const QString address = first->text(0);
    ASSERT_GE(first->childCount(), 1);
    // The pointer travels as void*, so the cast back is right only if the view stored it from a
    // DBase pointer; one taken from a derived class could point elsewhere.
    DBase* user = static_cast<DBase*>(first->child(0)->data(0, Qt::UserRole).value<void*>());
    ASSERT_NE(user, nullptr);
    view->ExpandAll(true);
    const int addresses = tree.topLevelItemCount();
    // Only the views are told of a removal; the object itself is not deleted, so the same pointer
    // can be announced as added again further down.
    Host().UpdateActiveDocumentViews(nullptr, kHintObjectRemoving, user);
    // The addresses that others use stay, expanded.
    std::vector<QString> kept;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        kept.push_back(tree.topLevelItem(i)->text(0));
        EXPECT_TRUE(tree.topLevelItem(i)->isExpanded());
    }
    // The count may stay equal, as other objects may use all the addresses of this one: with 10
    // addresses, 10 or fewer pass and 11 would not.
    EXPECT_LT(int(kept.size()), addresses + 1);
    Host().UpdateActiveDocumentViews(nullptr, kHintObjectAdded, user);
    ASSERT_EQ(tree.topLevelItemCount(), addresses);
    ASSERT_EQ(tree.findItems(address, Qt::MatchExactly).size(), 1);
    // Each address that stayed must be there exactly once and still open, so the update may
    // neither add it twice nor rebuild the tree collapsed.
    for (const QString& text : kept) {
        const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        EXPECT_TRUE(found.front()->isExpanded()) << text.toStdString();
    }

    // A block being removed takes its objects along; an address nobody uses goes.
    DBlock* owner = nullptr;
    // Climbs the parents to the nearest enclosing block. An object outside any block leaves owner
    // null, and the block checks are skipped.
    for (DBase* parent = user->GetParent(); parent && !owner; parent = parent->GetParent())
        owner = dynamic_cast<DBlock*>(parent);
    if (owner) {
        Host().UpdateActiveDocumentViews(nullptr, kHintObjectRemoving, owner);
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            for (int j = 0; j < tree.topLevelItem(i)->childCount(); ++j)
                EXPECT_NE(tree.topLevelItem(i)->child(j)->data(0, Qt::UserRole).value<void*>(), user);
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            EXPECT_GT(tree.topLevelItem(i)->childCount(), 0);
    }

    // A change of the I/O names forgets the range.
    DIOValue from;
    DIOValue to;
    from.SetText("M1");
    to.SetText("M2");
    // Gives the collector a range first; otherwise the empty ends checked below would prove
    // nothing.
    ASSERT_TRUE(view->Collector().SetRange(from, to));
    Host().UpdateActiveDocumentViews(nullptr, kHintIONamesChanged, nullptr);
    EXPECT_TRUE(view->Collector().GetFrom().GetText().empty());
    EXPECT_TRUE(view->Collector().GetTo().GetText().empty());

    // "Print view" with its print dialog cancelled leaves the user's selection as it was.
    InstalledPrinter installed;
    PrintSelection& selection = GetMain()->GetPrintSelection();
    selection.alarms = 1;
    selection.xrefAsView = 0;
    // selection refers to the program's live settings, so a copy by value is taken to compare with
    // after the dialog.
    const PrintSelection before = selection;
    bool locked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CDiaPrint*>(QApplication::activeModalWidget());
        // Looked at while the dialog is open: when a view is printed the cover page choice must be
        // disabled. It stays false if no print dialog appears.
        locked = dialog && !Control<QWidget>(dialog->Parts(), CDiaPrint::IDC_COVER_PAGE)->isEnabled();
        if (dialog)
            dialog->reject();
    });
    view->OnPrintView();
    EXPECT_TRUE(locked);
    EXPECT_EQ(selection.alarms, before.alarms);
    EXPECT_EQ(selection.xrefAsView, before.xrefAsView);
    // The settings outlive this print, so a cancel must leave neither a view pointer nor the lock
    // in them.
    EXPECT_EQ(selection.xrefView, nullptr);
    EXPECT_FALSE(selection.choicesLocked);
}

TEST_F(PrintAndListViews, EnterInTheLoggerViewEditsTheSelectionAndLeavesTheViewOpen)
{
    // A model of the catalogue that keeps data loggers, the historical logger switched on.
    struct LoggersSwitchedOn
    {
        // Switched on by the constructor and off by the destructor, so the setting is also taken
        // back when an ASSERT leaves the test early.
        LoggersSwitchedOn() { Set("Yes"); }
        ~LoggersSwitchedOn() { Set("No"); }
        static void Set(const char* value)
        {
            Profile::WriteString("General", "U30HistoricalLogger", value);
            // The switches are remembered once read, so they must be forgotten after the profile
            // is written for the new value to count.
            ForgetRememberedModelSwitches();
        }
    } switchedOn;
    const char* model = nullptr;
    // Takes the first model that has a logger adapter and is also in the catalogue. The logger
    // switch has to be on before this loop, since each terminal is created and asked here.
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
        if (auto terminal = CreateTerminal(row.id);
            terminal && terminal->HasAdapterKind(AdapterKind::Logger) && FindCatalogueEntry(row.id)) {
            model = row.name;
            break;
        }
    ASSERT_NE(model, nullptr);
    // Has to stand in the profile before OnFileNew, so that the new project is made for the model
    // found above.
    Profile::WriteString("General", "Terminal", model);
    StartApp();
    m_app->OnFileNew();
    QCoreApplication::processEvents();
    Run(ID_DATA_LOGGER);
    auto* view = dynamic_cast<CLoggersView*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    CLoggersTree& tree = view->Tree();
    // A new project need not have a logger, so one is added to give the root a child that can be
    // selected and edited.
    tree.AddLogger();
    ASSERT_GE(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree.topLevelItem(0);
    ASSERT_GE(root->childCount(), 1);
    tree.setCurrentItem(root->child(0));

    QString opened;
    QTimer::singleShot(0, [&opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = dialog->windowTitle();
            dialog->reject();
        }
    });
    // The dialog opened by the key is closed by the timer above, and only then does this call
    // return. The title it noted shows that Enter did open one.
    QTest::keyClick(&tree, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened.isEmpty());
    EXPECT_EQ(GetActiveView(), view);

    // The tree grows with the view.
    const QSize before = tree.size();
    // Resizes the widget around the view, not the view itself, so the new size has to pass through
    // the view's layout to reach the tree.
    view->parentWidget()->resize(view->parentWidget()->size() + QSize(60, 40));
    QCoreApplication::processEvents();
    EXPECT_GT(tree.width(), before.width());
    EXPECT_GT(tree.height(), before.height());
}

} // namespace

// The cross-reference asks for its range first: Cancel closes the view.
TEST_F(PrintAndListViews, CancellingTheCrossReferenceRangeClosesTheView)
{
    OpenFixture();
    bool met = false;
    QTimer::singleShot(0, [&met] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Both range fields must exist, 1001 for the start and 1002 for the end; met stays false
        // when no dialog comes up at all.
        met = dialog && Control<CIOEdit>(*dialog, 1001) && Control<CIOEdit>(*dialog, 1002);
        if (dialog)
            dialog->reject();
    });
    Run(30121);
    QCoreApplication::processEvents();
    EXPECT_TRUE(met);
    // The cast gives null both when no view is active and when the active one is of another kind,
    // so either counts as closed.
    EXPECT_EQ(dynamic_cast<CViewIOXReference*>(GetActiveView()), nullptr);
}

// A start after the end keeps the range dialog open; an empty end lists everything from the start on.
TEST_F(PrintAndListViews, TheCrossReferenceRangeDialogNarrowsTheList)
{
    OpenFixture();
    // A collector without a range gives the full list to measure the narrowed view against. Its
    // first two entries serve as an ordered pair of addresses.
    CRefIOCollector all;
    m_project->CollectIOReferences(all);
    ASSERT_GE(all.GetEntryCount(), 2u);
    DIOValue first;
    DIOValue second;
    ASSERT_TRUE(all.GetEntryAddress(0, first));
    ASSERT_TRUE(all.GetEntryAddress(1, second));

    bool stayedOpen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The second address goes in as the start and the first as the end, which makes the range
        // run backwards, and OK must refuse it.
        Control<CIOEdit>(*dialog, 1001)->setText(QString::fromStdString(second.GetAddress()));
        Control<CIOEdit>(*dialog, 1002)->setText(QString::fromStdString(first.GetAddress()));
        Control<QPushButton>(*dialog, IDOK)->click();
        stayedOpen = dialog->isVisible();
        Control<CIOEdit>(*dialog, 1002)->clear();
        Control<QPushButton>(*dialog, IDOK)->click();
        // If the second OK is refused too, the dialog is cancelled here; left open, it would keep
        // Run from ever returning.
        if (dialog->isVisible())
            dialog->reject();
    });
    Run(30121);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(WasShown("Undefined validation error."));
    auto* narrowed = dynamic_cast<CViewIOXReference*>(GetActiveView());
    ASSERT_NE(narrowed, nullptr);
    // Starting at the second address drops just the first entry: with 12 entries in all, 11 rows
    // remain.
    EXPECT_EQ(std::size_t(narrowed->Tree().topLevelItemCount()), all.GetEntryCount() - 1);
    EXPECT_EQ(narrowed->Collector().GetFrom().GetAddress(), second.GetAddress());
}

// An I/O field's browse button opens the program's I/O browser; a name picked there fills the field.
TEST_F(PrintAndListViews, AnIOFieldsBrowseButtonPicksANameInTheIOBrowser)
{
    OpenFixture();
    // The first name of controller 1's naming (the fixture's driver keeps the names).
    IONaming* naming = m_project->GetIONaming(1);
    ASSERT_NE(naming, nullptr);
    std::string wantedAddress;
    std::string wantedName;
    ASSERT_TRUE(naming->NameFindFirst(wantedAddress, wantedName));
    // The address goes through a DIOValue so that the checks at the end compare with the form
    // GetAddress gives, not with the raw text from the naming.
    DIOValue used;
    used.SetController(1);
    used.SetText(wantedAddress);

    QWidget window;
    // The three controls belong to the window, which deletes them when the test ends.
    auto* address = new CIOEdit(&window);
    auto* browse = new CIOButton(&window);
    auto* name = new QLineEdit(&window);
    DIOValue field;
    // The field gets a controller but no address: the browser is opened for that controller, and
    // the address has to come from the pick.
    field.SetController(used.GetController());
    IOFieldBinder binder;
    binder.Init(nullptr, address, browse, nullptr, nullptr, name, &field);
    std::string picked;
    QTimer::singleShot(0, [&picked, &wantedName] {
        auto* browser = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->windowTitle(), QStringLiteral("I/O Browser"));
        auto* nameEdit = Control<QLineEdit>(*browser, 328);
        // Only the first four characters are typed, in lower case, so the search must match the
        // beginning of a name and ignore case.
        nameEdit->setText(QString::fromStdString(wantedName.substr(0, 4)).toLower());
        // QLineEdit sends textEdited only for typing, not for setText, so the signal that starts
        // the search is emitted by hand.
        Q_EMIT nameEdit->textEdited(nameEdit->text());
        auto* list = Control<CQMListCtrl>(*browser, 984);
        // A negative index means that the search selected no row. The browser is then closed
        // before leaving, or the click that opened it would never return.
        if (list->GetSingleSelection() < 0) {
            ADD_FAILURE() << "nothing found among " << list->GetItemCount() << " rows, first: "
                          << (list->GetItemCount() ? list->GetItemText(0, 0) + " " + list->GetItemText(0, 1) : "");
            browser->reject();
            return;
        }
        // Column 0 holds the name and column 1 the address, which must end up in the two fields.
        picked = list->GetItemText(list->GetSingleSelection(), 1);
        EXPECT_EQ(list->GetItemText(list->GetSingleSelection(), 0), wantedName);
        Q_EMIT list->selectionChangedByUser();
        EXPECT_TRUE(browser->grab().save(QString::fromStdString((BuildFolder() / "io-browser.png").string())));
        browser->accept();
    });
    // Returns only once the browser is closed, so the picked values can be checked right after it.
    browse->click();
    EXPECT_EQ(picked, used.GetAddress());
    EXPECT_EQ(address->text().toStdString(), used.GetAddress());
    EXPECT_EQ(name->text().toStdString(), wantedName);
}
