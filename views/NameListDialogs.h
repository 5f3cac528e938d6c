#pragma once

#include <QString>

#include <string>
#include <vector>

class CDiaNamefileSeparator;
class CRebind;
class QWidget;

// The file dialog the name list asks for: its kind, its file types and the preselected one.
struct NameFileChoice
{
    struct FileType
    {
        QString description;
        QString pattern;
    };
    bool open = true;
    std::vector<FileType> types;
    int selectedType = 0;
    QString defaultExtension;
};

// The dialogs around the name list's files and rebinding. The program runs them; tests install
// answers of their own.
class NameListDialogs
{
public:
    virtual ~NameListDialogs() = default;
    // The chosen file, empty on Cancel.
    virtual std::string ChooseFile(QWidget* parent, const NameFileChoice& choice) = 0;
    // The dialog is preset; true when it was confirmed.
    virtual bool RunSeparator(CDiaNamefileSeparator& dialog) = 0;
    virtual bool RunRebind(CRebind& dialog) = 0;
};

// The installed dialogs: the program's own unless others are installed.
NameListDialogs& GetNameListDialogs();
// Installs dialogs (borrowed; null restores the program's own) and returns the ones it replaces.
NameListDialogs* InstallNameListDialogs(NameListDialogs* dialogs);
