#include "dialogs/setup/PeripheralDialogs.h"

#include "dialogs/setup/CDiaSetupPort.h"
#include "dialogs/setup/SetupLaunchers.h"

bool HasCardDialog(int cardType)
{
    return cardType == int(CDiaSetupPort::kCardVrc50j);
}

void RunCardDialog(int, int cardType)
{
    // The network card's port has the port dialog without the port choice.
    if (cardType == int(CDiaSetupPort::kCardVrc50j))
        if (auto dialog = CDiaSetupPort::Create(CDiaSetupPort::kNetworkPort, CDiaSetupPort::kCardVrc50j))
            RunSetupDialog(*dialog);
}

bool HasConnectionDialog(ConnectionDialogKind)
{
    return false;
}

int RunConnectionDialog(ConnectionDialogKind, int)
{
    return 0;
}

bool HasKeyboardPicture()
{
    return false;
}

void RunKeyboardPicture(DJkey&)
{
}
