#pragma once

#include "uikit/CDocument.h"

#include <exception>
#include <string>

class CView;
class DProject;

// The document of one open project as views and dialogs see it: its project, its title, whether
// it holds changes not saved yet, and the message for a file it could not read or write. The
// program's document derives from it.
class ProjectDocument : public CDocument
{
public:
    virtual DProject* GetProject() const = 0;
    // The document's file name, or the name of a document never saved, in the system's own
    // file-name encoding (see platform/FilePathText.h).
    virtual const std::string& GetTitle() const = 0;
    virtual bool IsModified() const = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    // Tells the user that reading (saving false) or writing path failed, with the error's text.
    virtual void ReportSaveLoadException(const std::string& path, const std::exception& error, bool saving) = 0;
};

// The project document of the view; null when the view has none.
ProjectDocument* GetViewDocument(const CView* view);
