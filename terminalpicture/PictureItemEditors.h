#pragma once

#include <cstdint>
#include <functional>

class DBlock;
class DJkey;

// The editors a double click on the terminal picture opens, registered by the views and dialogs
// that provide them: the one place the painters reach them through. An editor nobody registered
// opens nothing. Initial indexes are the LED or key number - 1.
struct PictureItemEditors
{
    // The answer of the question whether to edit the text strip, the local or the global key.
    enum class Choice { Cancel, TextStrip, LocalKey, GlobalKey };

    // The project's LED list, with the LED selected.
    std::function<void(int initialIndex)> openLedView;
    // The LED dialog of a keyboard.
    std::function<void(DJkey& keyboard, int initialIndex)> runLedDialog;
    // The function key dialog of a keyboard (block: the one being edited, or null).
    std::function<void(DBlock* block, DJkey& keyboard, int initialIndex)> runKeyboardKeyDialog;
    // The project's function key list, with the key selected.
    std::function<void(int initialIndex)> openFunctionKeyView;
    // The dialog of the block's local function keys.
    std::function<void(DBlock& block, int initialIndex)> runLocalKeyDialog;
    // "Edit textstrip or function key?" with its three choices enabled or not.
    std::function<Choice(bool global, bool local, bool strip)> askStripOrKey;
    // The text strip dialog of a strip (keyboard: the bound keyboard or null); true when confirmed.
    std::function<bool(std::uint32_t stripId, DJkey* keyboard)> runTextStripDialog;
};

// The program-wide registrations.
PictureItemEditors& GetPictureItemEditors();
