#include "dialogs/setup/SetupLaunchers.h"

#include "project/DMain.h"
#include "project/DProject.h"

#include <QDialog>

#include <array>

namespace {

std::array<SetupDialogFactory, std::size_t(SetupDialog::Count)>& Factories()
{
    static std::array<SetupDialogFactory, std::size_t(SetupDialog::Count)> factories;
    return factories;
}

} // namespace

SetupDialogFactory RegisterSetupDialog(SetupDialog kind, SetupDialogFactory factory)
{
    SetupDialogFactory previous = std::move(Factories()[std::size_t(kind)]);
    Factories()[std::size_t(kind)] = std::move(factory);
    return previous;
}

bool HasSetupDialog(SetupDialog kind)
{
    return bool(Factories()[std::size_t(kind)]);
}

int RunSetupDialog(QDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

int RunSetupDialog(SetupDialog kind, const SetupDialogArguments& arguments)
{
    const SetupDialogFactory& factory = Factories()[std::size_t(kind)];
    if (!factory)
        return 0;
    std::unique_ptr<QDialog> dialog = factory(arguments);
    if (!dialog || !RunSetupDialog(*dialog))
        return 0;
    if (kind == SetupDialog::AlarmSettings)
        if (DProject* project = GetProject())
            project->RecalcSize();
    return 1;
}
