/*
 * Runs the name list's file, separator and rebind dialogs modally and lets a caller put another
 * set in their place. Each request asks GetNameListDialogs first, which looks at the installed
 * pointer on every call, so a replacement takes effect with the next dialog.
 */
#include "views/NameListDialogs.h"

#include "dialogs/items/CRebind.h"
#include "platform/FilePathText.h"
#include "uikit/CDiaNamefileSeparator.h"
#include "uikit/COstFileDialog.h"

namespace {

class ProgramDialogs final : public NameListDialogs
{
public:
    std::string ChooseFile(QWidget* parent, const NameFileChoice& choice) override
    {
        COstFileDialog dialog(choice.open, choice.defaultExtension, {}, parent);
        if (choice.open)
            dialog.setFileMode(QFileDialog::ExistingFile);
        // A selectedType outside the list matches no index, so no type is then marked as the
        // preselected one.
        for (std::size_t i = 0; i < choice.types.size(); ++i)
            dialog.AddFilter(choice.types[i].description, choice.types[i].pattern, int(i) == choice.selectedType);
        return dialog.exec() == QDialog::Accepted ? FilePathFromQt(dialog.GetFileName()) : std::string();
    }
    bool RunSeparator(CDiaNamefileSeparator& dialog) override { return dialog.exec() == QDialog::Accepted; }
    bool RunRebind(CRebind& dialog) override { return dialog.exec() == QDialog::Accepted; }
};

// Hands out the slot itself by reference, so the same function serves for reading and replacing
// the pointer.
NameListDialogs*& Installed()
{
    static NameListDialogs* installed = nullptr;
    return installed;
}

} // namespace

NameListDialogs& GetNameListDialogs()
{
    static ProgramDialogs program;
    return Installed() ? *Installed() : program;
}

NameListDialogs* InstallNameListDialogs(NameListDialogs* dialogs)
{
    NameListDialogs* previous = Installed();
    Installed() = dialogs;
    return previous;
}
