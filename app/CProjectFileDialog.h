#pragma once

#include "uikit/COstFileDialog.h"

#include <span>
#include <string>

class Terminal;

// The open and save dialog of project files. Its file types come from the brand configuration of
// this build and, when saving, from the brand of the current terminal model as well.
class CProjectFileDialog final : public COstFileDialog
{
public:
    // One row of the brand table.
    struct BrandRow
    {
        bool (*buildFlag)();
        bool (*modelQuery)(const Terminal&);
        const char* filterText;
        const char* pattern;
    };
    static std::span<const BrandRow> BrandTable();

    // fileName: the proposed name; initialFolder: where the dialog starts unless a save names a
    // folder of its own; titleId: the string-table number of the title.
    CProjectFileDialog(const std::string& fileName, const std::string& initialFolder, unsigned titleId, bool open,
                       QWidget* parent = nullptr);

    // The base dialog; after OK the folder of the chosen file becomes DMain's project directory.
    int DoModal();

    // Whether a row's type is offered: its build flag, or in a save dialog the current model's
    // brand, or in an open dialog an internal build.
    static bool IsOffered(const BrandRow& row, bool open, const Terminal* model);
    // Whether the open dialog lists a file of this name: it ends with the extension of a type the
    // dialog offers, in any case.
    static bool IsProjectFileName(const std::string& fileName);
};

// Asks with the project file dialog; the program's way of choosing a project file.
bool AskForProjectFile(std::string& fileName, unsigned titleId, bool open);
