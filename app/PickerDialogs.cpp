#include "app/PickerDialogs.h"

#include "dialogs/items/CChooseEmail.h"
#include "dialogs/items/CDiaIOBrowser.h"
#include "dialogs/items/CDiaIOXReference.h"
#include "dialogs/setup/ControllerDriverChoice.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "editors/CDiaBlockHeader.h"
#include "views/CViewIOXReference.h"

void RegisterPickerDialogs()
{
    RegisterSetupDialog(SetupDialog::IOBrowser, [](const SetupDialogArguments& arguments) -> std::unique_ptr<QDialog> {
        if (!arguments.binder || !arguments.binder->GetField())
            return nullptr;
        return std::make_unique<CDiaIOBrowser>(*arguments.binder);
    });
    CDiaIOBrowser::SetDriverConfigurator(&ConfigureControllerDriver);
    IOFieldBinder::SetBrowseOpener([](IOFieldBinder& binder) {
        SetupDialogArguments arguments;
        arguments.binder = &binder;
        RunSetupDialog(SetupDialog::IOBrowser, arguments);
    });
    // The block header's other openers belong to other dialogs: only the mail recipients are set here.
    BlockHeaderOpeners header = SetBlockHeaderOpeners({});
    header.mailRecipients = [](std::string& mailTo, QWidget* parent) {
        CChooseEmail dialog(mailTo, parent);
        return dialog.exec() == QDialog::Accepted && dialog.IsChanged();
    };
    SetBlockHeaderOpeners(header);
    CViewIOXReference::SetRangeOpener([](CRefIOCollector& collector, QWidget* parent) {
        CDiaIOXReference dialog(collector, parent);
        return dialog.exec() == QDialog::Accepted;
    });
}
