#include "app/PrintJob.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinApp.h"
#include "app/COstWinDoc.h"
#include "app/PdfFileCheck.h"
#include "app/ProjectPrintFiles.h"
#include "platform/AtomicFile.h"
#include "core/StringTable.h"
#include "dialogs/items/CDiaPrint.h"
#include "platform/Exceptions.h"
#include "platform/FilePathText.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/ProjectPages.h"
#include "uikit/CommandIds.h"
#include "uikit/CommandRouting.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/QPainterPrintDevice.h"
#include "uikit/QtText.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr const char* kFailedToStart = "Printing failed to start.";
constexpr const char* kFailedToFinish = "The document could not be printed completely; nothing was kept.";
constexpr int kMaxJobTitle = 31;
constexpr int kPreviewHelpId = 114;
constexpr unsigned kStringPrinterNotFound = 60400;
// A job to a file writes ".print-" + the writer's fill + ".part" beside its target.
constexpr char kPrintTemporaryPrefix[] = ".print-";
constexpr char kPrintTemporarySuffix[] = ".part";

bool& PreviewOpen()
{
    static bool open = false;
    return open;
}

// Keeps the floating palettes hidden for a scope, on every way out.
class HiddenPalettes
{
public:
    HiddenPalettes() { HideFloatingPalettes(); }
    ~HiddenPalettes() { RestoreFloatingPalettes(); }
    HiddenPalettes(const HiddenPalettes&) = delete;
    HiddenPalettes& operator=(const HiddenPalettes&) = delete;
};

// The printer's output file for one job: a hidden temporary file beside the target, named as a
// print's (which a resave of the folder knows), while the job runs; it takes the target's place only when the job ends
// well, with the permissions a new file gets. The printer names the target again on every way out.
class TemporaryOutput
{
public:
    explicit TemporaryOutput(QPrinter& printer) : m_printer(printer), m_target(printer.outputFileName())
    {
        if (m_target.isEmpty())
            return;
        try {
            m_writer.emplace(FilePathFromQt(m_target),
                             AtomicFileWriter::TemporaryName{kPrintTemporaryPrefix, kPrintTemporarySuffix});
            m_printer.setOutputFileName(FilePathToQt(m_writer->TemporaryPath()));
        } catch (const FileError& failure) {
            m_error = ErrorMessage(failure);
        }
    }
    ~TemporaryOutput()
    {
        m_writer.reset();
        m_printer.setOutputFileName(m_target);
    }
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;

    // Why the output cannot be written, naming the file; empty while it can.
    const std::u16string& GetError() const { return m_error; }
    // Puts the finished file in the target's place when the printer ended well and wrote the whole
    // file; false, with the reason naming the file, when not (a full disk, a file-size limit).
    bool Commit(bool ended)
    {
        if (!m_writer)
            return ended && m_error.empty();
        if (!ended || !IsWholePdfFile(m_writer->TemporaryPath())) {
            m_error = ErrorMessage(m_writer->WhyWritesFellShort());
            return false;
        }
        try {
            m_writer->CommitWritten();
        } catch (const FileError& failure) {
            m_error = ErrorMessage(failure);
            return false;
        }
        return true;
    }

private:
    QPrinter& m_printer;
    QString m_target;
    std::optional<AtomicFileWriter> m_writer;
    std::u16string m_error;  // the file named in its own letters
};

// The modeless status window of a running job: the job, the printer and the page; Cancel asks the
// job to stop before its next page.
class COstPrintingDialog final : public QDialog
{
public:
    COstPrintingDialog(const QString& job, const QString& printer, QWidget* parent) : QDialog(parent)
    {
        setWindowTitle(QApplication::applicationName());
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(job, this));
        layout->addWidget(new QLabel(printer, this));
        m_page = new QLabel(this);
        layout->addWidget(m_page);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        layout->addWidget(cancel);
        connect(cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
        // A print from the command line runs unseen.
        if (const COstWinApp* app = AfxGetApp(); !app || !app->IsBatchRun())
            show();
    }

    // Shows the page and lets the window answer; false once Cancel was pressed.
    bool Report(std::int32_t page)
    {
        m_page->setText(QStringLiteral("Page %1").arg(page));
        QCoreApplication::processEvents();
        return !m_cancelled;
    }

private:
    QLabel* m_page;
    bool m_cancelled = false;
};

QString JobTitle(COstWinDoc& document)
{
    return FilePathToQt(document.GetTitle()).left(kMaxJobTitle);
}

QString PrinterText(const QPrinter& printer)
{
    return printer.outputFileName().isEmpty() ? printer.printerName()
                                              : QStringLiteral("to file %1").arg(printer.outputFileName());
}

// The printer a command line names, chosen on the shared printer for one job: an installed printer
// by its name, or the PDF writer for a name that is a ".pdf" file. The printer's own choice comes
// back afterwards.
class PrinterChoice
{
public:
    explicit PrinterChoice(QPrinter& printer)
        : m_printer(printer), m_name(printer.printerName()), m_file(printer.outputFileName())
    {
    }
    ~PrinterChoice()
    {
        if (!m_chosen)
            return;
        m_printer.setOutputFileName(m_file);
        if (m_file.isEmpty())
            m_printer.setPrinterName(m_name);
    }
    PrinterChoice(const PrinterChoice&) = delete;
    PrinterChoice& operator=(const PrinterChoice&) = delete;

    // False when no such printer is installed.
    bool Choose(const std::string& name)
    {
        const QString printer = FilePathToQt(name);
        if (printer.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
            m_chosen = true;
            m_printer.setOutputFileName(QFileInfo(printer).absoluteFilePath());
            return true;
        }
        if (QPrinterInfo::printerInfo(printer).isNull())
            return false;
        m_chosen = true;
        m_printer.setOutputFileName({});
        m_printer.setPrinterName(printer);
        return true;
    }

private:
    QPrinter& m_printer;
    QString m_name;
    QString m_file;
    bool m_chosen = false;
};

// The file each project's print to a file goes to; null before the program has started.
ProjectPrintFiles* PrintFiles()
{
    COstWinApp* app = AfxGetApp();
    return app ? &app->GetPrintFiles() : nullptr;
}

// The name the title block gives the project: the document's file, or the title of one never saved.
std::string DocumentName(const COstWinDoc& document)
{
    return document.GetPathName().empty() ? document.GetTitle() : document.GetPathName();
}

// The preview's help id on the active window for a scope; the window's own comes back after.
class PreviewHelpId
{
public:
    PreviewHelpId() : m_frame(GetActiveChildFrame())
    {
        if (m_frame) {
            m_saved = m_frame->GetHelpId();
            m_frame->SetHelpId(kPreviewHelpId);
        }
    }
    ~PreviewHelpId()
    {
        if (m_frame)
            m_frame->SetHelpId(m_saved);
    }
    PreviewHelpId(const PreviewHelpId&) = delete;
    PreviewHelpId& operator=(const PreviewHelpId&) = delete;

private:
    QPointer<COstMdiChildWnd> m_frame;
    int m_saved = 0;
};

void RunPreview(COstWinDoc& document, const PrintSelection& selection)
{
    DProject* project = document.GetProject();
    if (!project)
        return;
    HiddenPalettes palettes;
    PreviewHelpId helpId;
    PrintJob job(*project, selection, DocumentName(document));
    QPrintPreviewDialog preview(&ApplicationPrinter(), GetMainFrame());
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&job](QPrinter* printer) { job.DrawAll(*printer); });
    PreviewOpen() = true;
    preview.exec();
    PreviewOpen() = false;
}

PrintOutcome RunJob(COstWinDoc& document, QPrinter& printer, const PrintSelection& selection, std::int32_t from,
                    std::int32_t to)
{
    DProject* project = document.GetProject();
    if (!project)
        return PrintOutcome::Failed;
    PrintJob job(*project, selection, DocumentName(document));
    COstPrintingDialog status(JobTitle(document), PrinterText(printer), GetMainFrame());
    if (CMainFrame* frame = GetMainFrame())
        frame->setEnabled(false);
    const PrintOutcome outcome =
        job.Print(printer, from, to, [&status](std::int32_t page) { return status.Report(page); });
    if (CMainFrame* frame = GetMainFrame())
        frame->setEnabled(true);
    status.close();
    if (outcome == PrintOutcome::Failed) {
        std::u16string text = AnsiToUtf16(job.GetPageCount() > 0 ? kFailedToFinish : kFailedToStart);
        if (!job.GetError().empty())
            text += u" " + job.GetError();
        ShowMessage(text, {}, MessageIcon::Exclamation);
    }
    return outcome;
}

bool HasProject(COstWinDoc& document)
{
    return document.GetProject() != nullptr;
}

// The print dialog on selection, then the job or the preview. The pages take the paper and the
// orientation of Print setup, or those the user chose under the dialog's printer properties; a
// cancelled dialog leaves Print setup's.
void PrintWithDialog(COstWinDoc& document, PrintSelection& selection, bool keptInProfile)
{
    if (!document.GetProject())
        return;
    HiddenPalettes palettes;
    QPrinter& printer = ApplicationPrinter();
    const QPageLayout setup = printer.pageLayout();
    bool preview = false;
    {
        CDiaPrint dialog(selection, keptInProfile, &printer, GetMainFrame());
        dialog.setMinMax(1, 65535);
        if (ProjectPrintFiles* files = PrintFiles())
            dialog.SetProposedFile(files->FileFor(document, printer.outputFileName()));
        if (dialog.exec() != QDialog::Accepted) {
            printer.setPageLayout(setup);
            return;
        }
        preview = dialog.IsPreview();
    }
    if (ProjectPrintFiles* files = PrintFiles(); files && !printer.outputFileName().isEmpty())
        files->NotePrinted(document, printer.outputFileName());
    if (preview) {
        RunPreview(document, selection);
        return;
    }
    const bool range = printer.printRange() == QPrinter::PageRange;
    RunJob(document, printer, selection, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
}

void RunUserPreview(COstWinDoc& document)
{
    if (DMain* main = GetMain())
        RunPreview(document, main->GetPrintSelection());
}

} // namespace

void RunPrint(COstWinDoc& document)
{
    if (DMain* main = GetMain())
        PrintWithDialog(document, main->GetPrintSelection(), true);
}

void RunViewPrint(COstWinDoc& document, const PrintSelection& selection)
{
    PrintSelection copy = selection;
    PrintWithDialog(document, copy, false);
}

PrintJob::PrintJob(DProject& project, const PrintSelection& selection, std::string documentPath)
    : m_project(project), m_selection(selection), m_documentPath(std::move(documentPath))
{
}

PrintOutcome PrintJob::Print(QPrinter& printer, std::int32_t from, std::int32_t to, const PageReport& report)
{
    m_pageCount = 0;
    m_error.clear();
    TemporaryOutput output(printer);
    if (!output.GetError().empty()) {
        m_error = output.GetError();
        return PrintOutcome::Failed;
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintOutcome::Failed;
    bool cancelled = false;
    {
        QPainterPrintDevice device(painter, printer);
        ProjectPages pages(device, m_project, m_selection, m_documentPath);
        pages.Count();
        const auto clamp = [&pages](std::int32_t page, std::int32_t unset) {
            return page == 0 ? unset : std::clamp(page, pages.GetFirstPage(), pages.GetLastPage());
        };
        const std::int32_t first = clamp(from, pages.GetFirstPage());
        const std::int32_t last = clamp(to, pages.GetLastPage());
        const std::int32_t step = last < first ? -1 : 1;
        for (std::int32_t page = first;; page += step) {
            if (report && !report(page)) {
                cancelled = true;
                break;
            }
            device.StartPage();
            pages.DrawPage(page);
            device.EndPage();
            ++m_pageCount;
            if (page == last)
                break;
        }
    }
    if (cancelled) {
        printer.abort();
        painter.end();
        return PrintOutcome::Cancelled;
    }
    const bool ended = painter.end() && printer.printerState() != QPrinter::Error;
    if (!output.Commit(ended)) {
        m_error = output.GetError();
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

void PrintJob::DrawAll(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    QPainterPrintDevice device(painter, printer);
    ProjectPages pages(device, m_project, m_selection, m_documentPath);
    pages.Count();
    for (std::int32_t page = pages.GetFirstPage(); page <= pages.GetLastPage(); ++page) {
        device.StartPage();
        pages.DrawPage(page);
        device.EndPage();
    }
    m_pageCount = pages.GetLastPage() - pages.GetFirstPage() + 1;
}

QPrinter& ApplicationPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

bool IsPrintPreviewOpen()
{
    return PreviewOpen();
}

void AddPrintCommands(CommandMap<COstWinDoc>& map)
{
    const auto enabled = [](COstWinDoc& document, CCmdUI& ui) { ui.Enable(HasProject(document)); };
    map.Add(ID_FILE_PRINT, &RunPrint, enabled);
    map.Add(ID_FILE_PRINT_DIRECT, [](COstWinDoc& document) { PrintDirect(document); }, enabled);
    map.Add(ID_FILE_PRINT_PREVIEW, &RunUserPreview, enabled);
}

void RunPrintSetup()
{
    HiddenPalettes palettes;
    QPageSetupDialog dialog(&ApplicationPrinter(), GetMainFrame());
    dialog.exec();
}

bool PrintDirect(COstWinDoc& document, const std::string& printerName)
{
    if (!document.GetProject())
        return false;
    HiddenPalettes palettes;
    QPrinter& printer = ApplicationPrinter();
    ProjectPrintFiles* files = PrintFiles();
    PrinterChoice choice(printer);
    if (!printerName.empty()) {
        if (!choice.Choose(printerName)) {
            ShowMessage(LoadResString(kStringPrinterNotFound) + " " + FromQt(FilePathToQt(printerName)), {},
                        MessageIcon::Exclamation);
            return false;
        }
    } else {
        // A file the printer names from another project's print is that project's printout.
        if (files && !printer.outputFileName().isEmpty())
            printer.setOutputFileName(files->FileFor(document, printer.outputFileName()));
        if (printer.outputFileName().isEmpty()) {
            const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
            if (defaultPrinter.isNull()) {
                ShowMessage(kFailedToStart, {}, MessageIcon::Exclamation);
                return false;
            }
            printer.setPrinterName(defaultPrinter.printerName());
        }
    }
    DMain* main = GetMain();
    if (!main || RunJob(document, printer, main->GetPrintSelection(), 0, 0) != PrintOutcome::Printed)
        return false;
    // A printer named for one job leaves the shared printer's own choice as it was.
    if (files && printerName.empty() && !printer.outputFileName().isEmpty())
        files->NotePrinted(document, printer.outputFileName());
    return true;
}
