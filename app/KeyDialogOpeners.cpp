/*
 * Connects the key dialogs to two sets of openers, so that the block header and the object editor
 * can start them without including them. The callbacks adapt arguments and results to what each
 * caller expects.
 */
#include "app/KeyDialogOpeners.h"

#include "dialogs/items/CDiaFKey.h"
#include "dialogs/items/DiaKeyField.h"
#include "dialogs/items/EditProjectObject.h"
#include "editors/CDiaBlockHeader.h"
#include "model/DBlock.h"
#include "model/DKeyContainer.h"
#include "model/DKeyField.h"
#include "uikit/PendingGoTo.h"

#include <QApplication>

void RegisterKeyDialogOpeners()
{
    // Setting an empty set hands back the current one, so openers already installed are kept when
    // the set is stored again below.
    BlockHeaderOpeners header = SetBlockHeaderOpeners({});
    header.keys = [](DContainer& keys, DKeyField* keyField, QWidget* parent) {
        auto* container = dynamic_cast<DKeyContainer*>(&keys);
        // A container of another type opens no dialog and counts as unchanged.
        if (!container)
            return false;
        CDiaFKey dialog(*container, keyField, parent);
        dialog.exec();
        return dialog.HasChangedKeys();
    };
    header.keyField = [](DKeyField& keyField, QWidget* parent) {
        return RunKeyFieldDialog(keyField, -1, parent, true) == 1;
    };
    SetBlockHeaderOpeners(header);

    ProjectObjectOpeners& objects = GetProjectObjectOpeners();
    objects.localKeys = [](DBlock& block, int row) {
        // The dialog selects the row itself: the request is spent.
        ClearPendingGoTo(GoToList::LocalKeys);
        // The row is passed on one higher: row 0 becomes 1.
        RunFunctionKeyDialog(&block, nullptr, row + 1, QApplication::activeWindow());
    };
    objects.keyField = [](DBase& keyField) {
        if (auto* field = dynamic_cast<DKeyField*>(&keyField))
            RunKeyFieldDialog(*field, -1, QApplication::activeWindow());
    };
}
