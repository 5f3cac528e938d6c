/*
 * Chooses the file a project prints to from the printouts noted so far. NotePrinted replaces the
 * project's entry, and FileFor reads the entries to tell whether another project owns the file the
 * printer names; both recognise a project through IsOf.
 */
#include "app/ProjectPrintFiles.h"

#include "app/COstWinDoc.h"
#include "platform/FilePathText.h"

#include <algorithm>
#include <filesystem>

namespace {

// A print to a file goes beside the project, under its name; a project never saved has none.
QString FileBeside(const COstWinDoc& document)
{
    if (document.GetPathName().empty())
        return {};
    return FilePathToQt(std::filesystem::path(document.GetPathName()).replace_extension(".pdf").string());
}

} // namespace

bool ProjectPrintFiles::IsOf(const Printout& printout, const COstWinDoc& document)
{
    // Without the check for an empty path, all projects never saved would match one another.
    return printout.document == &document || (!printout.path.empty() && printout.path == document.GetPathName());
}

QString ProjectPrintFiles::FileFor(const COstWinDoc& document, const QString& printerFile) const
{
    const auto own = std::find_if(m_printouts.begin(), m_printouts.end(),
                                  [&document](const Printout& printout) { return IsOf(printout, document); });
    // If A printed to a.pdf and the printer still names it, B gets its own last file or the one
    // beside it.
    const bool another = std::any_of(m_printouts.begin(), m_printouts.end(), [&](const Printout& printout) {
        return printout.file == printerFile && !IsOf(printout, document);
    });
    if (!printerFile.isEmpty() && !another)
        return printerFile;
    return own != m_printouts.end() ? own->file : FileBeside(document);
}

void ProjectPrintFiles::NotePrinted(const COstWinDoc& document, const QString& file)
{
    std::erase_if(m_printouts, [&document](const Printout& printout) { return IsOf(printout, document); });
    m_printouts.push_back({&document, document.GetPathName(), file});
}
