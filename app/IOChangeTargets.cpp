#include "app/IOChangeTargets.h"

#include "app/DocumentCommands.h"
#include "dialogs/items/CDiaIOChange.h"
#include "dialogs/items/CDiaQLNPStationChange.h"

void RegisterIOChangeTargets()
{
    // Both dialogs change the project as Start runs and end only with Exit; they tell the views
    // themselves.
    RegisterDocumentTarget(DocumentTarget::IOChange, [](int) {
        CDiaIOChange dialog;
        dialog.exec();
        return 0;
    });
    RegisterDocumentTarget(DocumentTarget::QLNPStationChange, [](int) {
        CDiaQLNPStationChange dialog;
        dialog.exec();
        return 0;
    });
}
