#pragma once

class DJkey;

// Registers the launchers of the expansion slots and the expansion keyboard's properties.
void RegisterPeripheralDialogs();

// The dialogs the peripherals tree opens directly, on the project's own objects: the expansion
// cards' settings, the TCP/IP connections' and the keyboard picture.

// Whether a card type (the slot's card) has a settings dialog, and runs it on that slot's card.
bool HasCardDialog(int cardType);
void RunCardDialog(int slot, int cardType);

// A TCP/IP connection's dialog follows the port it uses: a serial connection on a built-in port,
// an Ethernet one on a network card, none elsewhere.
enum class ConnectionDialogKind { None, Serial, Ethernet };
bool HasConnectionDialog(ConnectionDialogKind kind);
// Runs connection 1's or 2's dialog of that kind; 1 when it ended with OK.
int RunConnectionDialog(ConnectionDialogKind kind, int connection);

// The keyboard picture of an expansion keyboard, offered on models with an expansion keyboard adapter.
bool HasKeyboardPicture();
void RunKeyboardPicture(DJkey& keyboard);
