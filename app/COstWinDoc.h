#pragma once

#include "core/TextFormFile.h"
#include "uikit/CommandRouting.h"
#include "uikit/ProjectDocument.h"

#include <QObject>

#include <string>
#include <vector>

class COstDocTemplate;
class COstMdiChildWnd;
class DProject;
class DriverSelection;

// Makes a default project with its sub-objects, adds it to DMain and makes it current; null when
// no project can be made.
DProject* CreateCurrentProject();

// The name a save proposes: the file's own name with the brand's project extension, or, for a
// document without file (replace), its title up to the first character that cannot stand in a file
// name, with the extension. Empty when there is neither.
std::string ProposedFileName(const std::string& pathName, const std::string& title, bool replace);

// The document of one open project file. The project itself is one of DMain's children; the
// document refers to it, reads it on open, writes it on save, asks to save a modified project before
// it closes and removes the project from DMain when it is destroyed.
class COstWinDoc final : public QObject, public ProjectDocument
{
public:
    explicit COstWinDoc(COstDocTemplate& docTemplate);
    ~COstWinDoc() override;

    DProject* GetProject() const override { return m_pProject; }

    const std::string& GetPathName() const { return m_pathName; }
    // Takes the path as the document's file and title, and lists it among the recent files.
    void SetPathName(const std::string& path, bool addToRecentFiles = true);
    const std::string& GetTitle() const override { return m_title; }
    void SetTitle(const std::string& title);
    bool IsModified() const override { return m_modified; }
    void SetModifiedFlag(bool modified) override;

    void UpdateFrameTitles();

    // File/New: sets the current project up as this document's project.
    bool OnNewDocument();
    // Reads the project file; false (the previous current project current again) on failure.
    bool OnOpenDocument(const std::string& path);
    void OnFileSave();
    void OnFileSaveAs();
    // Saves to path, or asks for a name when path is empty; replace makes it the document's file.
    bool DoSave(const std::string& path, bool replace);
    bool WriteProject(const std::string& path);
    // Saving over the file whose open had to leave parts out or read values otherwise than the
    // file has them asks first; false when the user declines.
    bool ConfirmOverwrite(const std::string& path);
    // What the open of the document's file kept, left out and read otherwise than the file has it.
    const TextFormLoadReport& GetOpenReport() const { return m_openReport; }
    // Asks whether to save a modified project; false when the user cancelled.
    bool SaveModified();
    // Whether frame may close: its view agrees and, for the last frame, the project is saved or not wanted.
    bool CanCloseFrame(COstMdiChildWnd* frame);
    // Closes every frame of the document without asking, then the document itself.
    void OnCloseDocument();

    // Moves the project to another terminal model with these drivers (the project settings' model
    // change): the views are told before and after; a cancelled change leaves the project as it
    // was. True when the project changed.
    bool ChangeTerminalModel(std::uint32_t modelId, const DriverSelection& slot1, const DriverSelection& slot2);

    // Transfer > "&Project...": the transfer dialog on the current project.
    void OnTransferProject();
    // File > "Project &test": the project test with its result shown.
    void OnProjectTest();
    // File > "Export project transfer &file...": the project's transfer file, named after the document.
    void OnExportTransferFile();

    // The document's commands; other parts of the program add theirs.
    static CommandMap<COstWinDoc>& Commands();
    bool OnCommand(int id);
    bool OnUpdateCommand(CCmdUI& ui);

    // Tells the user that reading (saving false) or writing path failed, with the error's text.
    void ReportSaveLoadException(const std::string& path, const std::exception& error, bool saving) override;

protected:
    // The document closes with its last view.
    void OnChangedViewList() override;

private:
    std::vector<COstMdiChildWnd*> Frames() const;
    void ReleaseProject();
    bool IsLossyOpenFile(const std::string& path) const;

    COstDocTemplate& m_template;
    DProject* m_pProject = nullptr;  // one of DMain's children; removed from DMain with the document
    std::string m_pathName;
    std::string m_title;
    bool m_modified = false;
    bool m_closing = false;
    std::string m_lossyOpenPath;  // the file this project was read from, when its save would change it
    TextFormLoadReport m_openReport;
};
