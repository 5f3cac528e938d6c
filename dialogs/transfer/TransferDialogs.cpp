/*
 * Ties the ComParam key to a factory that ignores its arguments and creates a CDiaComParam.
 */
#include "dialogs/transfer/TransferDialogs.h"

#include "dialogs/setup/SetupLaunchers.h"
#include "dialogs/transfer/CDiaComParam.h"

void RegisterTransferDialogs()
{
    RegisterSetupDialog(SetupDialog::ComParam, [](const SetupDialogArguments&) { return CDiaComParam::Create(); });
}
