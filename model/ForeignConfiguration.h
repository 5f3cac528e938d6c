#pragma once

class ControllerAddressing;
class DBase;
class Terminal;

// Brings an object that was read under another terminal model and controller-1 driver (a pasted
// object, a block template) into the current project's configuration: its I/O addresses are
// re-expressed from the source driver's notation into the current driver's, then what the current
// model does not support is removed. A pasted block list keeps the project's reserved blocks out:
// only its own blocks lose what the model lacks.
void AdoptForeignObject(DBase& object, Terminal* sourceTerminal, ControllerAddressing* sourceDriver);
