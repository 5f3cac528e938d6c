#pragma once

#include <QPointer>
#include <QString>

#include <string>
#include <vector>

class COstWinDoc;

// The file each project's print to a file goes to, kept for the program's run: the file its last
// print went to (the one the user typed, or the one proposed), else the project's own name with
// ".pdf" beside it. The shared printer names the file of the last print, whichever project made
// it: another project's file is never taken for this one, so that no print overwrites another
// project's printout.
class ProjectPrintFiles
{
public:
    // The file document's print goes to while the printer names printerFile: that file when it is
    // this project's or no project's (a file named outside a print, such as on the command line);
    // else this project's last file, else the file beside the project; empty for a project never
    // saved nor printed to a file.
    QString FileFor(const COstWinDoc& document, const QString& printerFile) const;
    // document's print went to file.
    void NotePrinted(const COstWinDoc& document, const QString& file);

private:
    // One project's last print to a file: the project is its document while that is open, and its
    // file, which a project opened again is known by.
    struct Printout
    {
        QPointer<const COstWinDoc> document;
        std::string path;
        QString file;
    };
    static bool IsOf(const Printout& printout, const COstWinDoc& document);

    std::vector<Printout> m_printouts;  // one a project
};
