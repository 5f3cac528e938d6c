/*
 * Installs the callbacks through which fields, views and the block header open their picker
 * dialogs. The callbacks that answer yes or no return true only when the dialog was accepted.
 */
#include "app/PickerDialogs.h"

#include "dialogs/items/CChooseEmail.h"
#include "dialogs/items/CDiaIOBrowser.h"
#include "dialogs/items/CDiaIOXReference.h"
#include "dialogs/items/CDiaLrmGrpDeletion.h"
#include "dialogs/setup/ControllerDriverChoice.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "editors/CDiaBlockHeader.h"
#include "model/DAlarmGroup.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "views/CViewAlarmGroup.h"
#include "views/CViewIOXReference.h"

#include <QApplication>

void RegisterPickerDialogs()
{
    RegisterSetupDialog(SetupDialog::IOBrowser, [](const SetupDialogArguments& arguments) -> std::unique_ptr<QDialog> {
        // The browser works on the binder's field, so without a binder or a field no dialog is
        // made.
        if (!arguments.binder || !arguments.binder->GetField())
            return nullptr;
        return std::make_unique<CDiaIOBrowser>(*arguments.binder);
    });
    CDiaIOBrowser::SetDriverConfigurator(&ConfigureControllerDriver);
    CIOButton::SetDriverConfigurator(&ConfigureControllerDriver);
    IOFieldBinder::SetBrowseOpener([](IOFieldBinder& binder) {
        // Goes through the launcher registered above instead of building the dialog here, so its
        // null checks cover this way in too.
        SetupDialogArguments arguments;
        arguments.binder = &binder;
        RunSetupDialog(SetupDialog::IOBrowser, arguments);
    });
    // The block header's other openers belong to other dialogs: only the mail recipients are set here.
    BlockHeaderOpeners header = SetBlockHeaderOpeners({});
    // An accepted dialog with unchanged recipients gives false as well.
    header.mailRecipients = [](std::string& mailTo, QWidget* parent) {
        CChooseEmail dialog(mailTo, parent);
        return dialog.exec() == QDialog::Accepted && dialog.IsChanged();
    };
    // The set was taken out above by putting an empty one in; without this call the other dialogs'
    // openers would be lost.
    SetBlockHeaderOpeners(header);
    // The 16-bit form while the project edits its texts as 16-bit text, as the group view does.
    SetAlarmGroupDeletionOpener([](DAlarmGroup& group, const std::string& newName, const std::u16string& wideNewName) {
        DProject* project = GetProject();
        QWidget* parent = QApplication::activeWindow();
        // Old and new name must be of the same width, so this one test picks both; with no project
        // the 8-bit form is used.
        if (project && project->IsMultiLanguageActive())
            return CDiaLrmGrpDeletion(group.m_groupName.GetWideText(), wideNewName, parent).exec() == QDialog::Accepted;
        return CDiaLrmGrpDeletion(group.m_groupName.GetText(), newName, parent).exec() == QDialog::Accepted;
    });
    CViewIOXReference::SetRangeOpener([](CRefIOCollector& collector, QWidget* parent) {
        CDiaIOXReference dialog(collector, parent);
        return dialog.exec() == QDialog::Accepted;
    });
}
