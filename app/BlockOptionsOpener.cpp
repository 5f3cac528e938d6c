/*
 * Replaces a single entry in the set of block header openers and leaves the others as they were.
 */
#include "app/BlockOptionsOpener.h"

#include "dialogs/setup/CDiaBlockOptions.h"
#include "editors/CDiaBlockHeader.h"

void RegisterBlockOptionsOpener()
{
    // Installing an empty set hands back the current one, which is then changed and installed
    // again below.
    BlockHeaderOpeners openers = SetBlockHeaderOpeners({});
    openers.status = [](std::uint32_t& statusWord, std::uint32_t blockType, std::uint32_t blockNumber, bool graphic,
                        QWidget* parent) {
        const std::uint32_t before = statusWord;
        CDiaBlockOptions dialog(statusWord, CDiaBlockOptions::AdapterFor(blockType, graphic), blockNumber, parent);
        // Accepting the dialog with the status word unchanged answers false.
        return dialog.exec() == QDialog::Accepted && statusWord != before;
    };
    SetBlockHeaderOpeners(openers);
}
