#pragma once

#include "uikit/CDiaGeneral.h"

#include <functional>
#include <string>

// The program setting that names the outside bitmap editor ("Settings" / "GraphEditorFile").
class CDiaGrahpEdit final : public CDiaGeneral
{
public:
    explicit CDiaGrahpEdit(QWidget* parent = nullptr);

    const std::string& GetFileName() const { return m_fileName; }
    // OK stores the setting; unlike the project dialogs it leaves the document unmodified.
    void accept() override;
    void OnBrowse();

protected:
    void PreInitDialog() override;
    void StoreData() override;

private:
    std::string m_fileName;
};

// How the bitmap editor is started: a program by its name, without a shell; a folder window.
struct ProgramStarter
{
    std::function<bool(const std::string& program)> start;
    std::function<bool(const std::string& folder)> explore;
};
// Replaces the starter (tests record what would start); the previous one is handed back. An empty
// one restores the program's own: QProcess::startDetached and the desktop's folder window.
ProgramStarter SetProgramStarter(ProgramStarter starter);

// Starts the outside bitmap editor the setting names, without a file; when it cannot be started,
// the default one, and failing that a folder window. False when nothing started.
bool RunBitmapEditor();
