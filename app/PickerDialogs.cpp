#include "app/PickerDialogs.h"

#include "dialogs/items/CDiaIOBrowser.h"
#include "dialogs/items/CDiaIOXReference.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "views/CViewIOXReference.h"

void RegisterPickerDialogs()
{
    RegisterSetupDialog(SetupDialog::IOBrowser, [](const SetupDialogArguments& arguments) -> std::unique_ptr<QDialog> {
        if (!arguments.binder || !arguments.binder->GetField())
            return nullptr;
        return std::make_unique<CDiaIOBrowser>(*arguments.binder);
    });
    IOFieldBinder::SetBrowseOpener([](IOFieldBinder& binder) {
        SetupDialogArguments arguments;
        arguments.binder = &binder;
        RunSetupDialog(SetupDialog::IOBrowser, arguments);
    });
    CViewIOXReference::SetRangeOpener([](CRefIOCollector& collector, QWidget* parent) {
        CDiaIOXReference dialog(collector, parent);
        return dialog.exec() == QDialog::Accepted;
    });
}
