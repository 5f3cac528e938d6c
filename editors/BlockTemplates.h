#pragma once

#include "uikit/COstFileDialog.h"

#include <memory>
#include <string>

class DBlock;
class DGrGroup;
class DGraphicBlock;
class DProject;

// Block template files: one block with its objects, keys and key field, kept as a one-block project
// of the project text form (the terminal model and drivers of the project it came from, the
// library symbols its graphic objects show).
namespace BlockTemplateFile {
// Writes the block of the current project as a template. A file that cannot be written is
// reported and answers false; an existing file is then left as it was.
bool Write(const DBlock& block, const std::string& path);
// Reads a template into a new block for the current project: objects the current terminal lacks
// are removed and addresses are checked against the current driver when the template comes from
// another model or driver; its symbols join the library where it lacks them. Null when the file
// is missing, starts with another header, or is no valid template (the last two of these told).
std::unique_ptr<DBlock> Read(const std::string& path);
} // namespace BlockTemplateFile

// The file dialog behind the header's "Template": it saves a block of the project as a template, or
// (for a block not in the project) opens a template into a new block. The folder last used is
// offered again during the run.
class CDlgBlockTemplates : public COstFileDialog
{
    Q_OBJECT
public:
    CDlgBlockTemplates(DBlock* block, QWidget* parent = nullptr);
    ~CDlgBlockTemplates() override;

    // Runs the dialog, then writes or reads the chosen file; the dialog's result.
    int DoModal();
    bool IsSaveMode() const { return m_saveMode; }
    bool IsWritten() const { return m_written; }
    bool IsRead() const { return m_read; }
    // The block read, for the caller to number and keep.
    std::unique_ptr<DBlock> TakeLoadedBlock();

    // The folder the next dialog offers; empty until one was used in this run.
    static QString GetTemplateFolder();
    static void SetTemplateFolder(const QString& folder);

    // The proposal for a block name: the name without the characters a file name would not take.
    static std::string ProposeFileName(const std::string& oemName);

private:
    DBlock* m_block;
    bool m_saveMode;
    bool m_written = false;
    bool m_read = false;
    std::unique_ptr<DBlock> m_loaded;
};

// The file dialog of the "Library" command: it saves a group of graphic objects as a group template
// (a graphic block numbered 0 holding a copy of the group), or, for a group without objects, opens
// one. The folder last used is offered again during the run.
class CDlgGrGroupTemplates : public COstFileDialog
{
    Q_OBJECT
public:
    CDlgGrGroupTemplates(const DGrGroup& group, QWidget* parent = nullptr);
    ~CDlgGrGroupTemplates() override;

    int DoModal();
    bool IsSaveMode() const { return m_saveMode; }
    bool IsWritten() const { return m_written; }
    bool IsRead() const { return m_read; }
    // The block read, holding the group's objects.
    std::unique_ptr<DBlock> TakeLoadedBlock();

    static QString GetGroupTemplateFolder();
    static void SetGroupTemplateFolder(const QString& folder);

private:
    std::unique_ptr<DGraphicBlock> m_scratch;  // stands in for a block: the group's copy, if any
    bool m_saveMode;
    bool m_written = false;
    bool m_read = false;
    std::unique_ptr<DBlock> m_loaded;
};
