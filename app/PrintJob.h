#pragma once

#include "core/PrintSelection.h"

#include <cstdint>
#include <functional>
#include <string>

class COstWinDoc;
class DProject;
class QPrinter;
template <class Target>
class CommandMap;

// How a print job ended.
enum class PrintOutcome { Printed, Cancelled, Failed };

// One print job of the project documentation on a printer: the counting pass, then the chosen
// pages through the print layout. A job to a file is written into a temporary file beside it and
// renamed at the end, so a cancelled or failed job leaves no partial file and an older one intact;
// a target that cannot be written (a read-only file, a folder) fails the job before it starts.
class PrintJob
{
public:
    // Told the page about to be printed; answers false to cancel the job.
    using PageReport = std::function<bool(std::int32_t page)>;

    PrintJob(DProject& project, const PrintSelection& selection, std::string documentPath);

    // Pages from..to, clamped to the document's pages, in that order (backwards when to lies
    // before from); 0 for from or to means the first or last page.
    PrintOutcome Print(QPrinter& printer, std::int32_t from, std::int32_t to, const PageReport& report = {});
    // Every page, for a preview.
    void DrawAll(QPrinter& printer);
    // The pages of the last job.
    std::int32_t GetPageCount() const { return m_pageCount; }
    // Why the last job failed, naming the file in its own letters and the reason; empty when the
    // printer gave none.
    const std::u16string& GetError() const { return m_error; }

private:
    PrintOutcome Run(QPrinter& printer, std::int32_t from, std::int32_t to, const PageReport& report);

    DProject& m_project;
    PrintSelection m_selection;
    std::string m_documentPath;
    std::int32_t m_pageCount = 0;
    std::u16string m_error;
};

// The printer the print commands share, kept for the program's life so Print setup lasts.
QPrinter& ApplicationPrinter();
// Whether a print preview is up.
bool IsPrintPreviewOpen();

// File/Print, Print direct and Print preview of every project view.
void AddPrintCommands(CommandMap<COstWinDoc>& map);
// File/Print: the print dialog on the user's print selection, kept in the profile when confirmed,
// then the job or the preview.
void RunPrint(COstWinDoc& document);
// The same on a copy of selection (a view's own choice for one job), which is never kept.
void RunViewPrint(COstWinDoc& document, const PrintSelection& selection);
// Print setup: the page setup of the shared printer.
void RunPrintSetup();
// Prints the document without a dialog on the named printer (an installed printer, or a ".pdf" file
// for the PDF writer), or on the shared printer's choice or the default printer when no name is
// given; false, with the reason shown, when nothing was printed.
bool PrintDirect(COstWinDoc& document, const std::string& printerName = {});
