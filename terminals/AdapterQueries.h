#pragma once

// What the terminal models ask of some of their adapters beyond the adapter root. An adapter
// variant that answers one of these questions also derives from the matching interface; a model
// finds it with dynamic_cast and takes the stated default when the adapter does not answer.

// Key-box adapters: the number of function keys beside the screen on one side (default: 4).
class TKeyBoxGeometry
{
public:
    virtual ~TKeyBoxGeometry() = default;
    virtual int GetKeysPerSide() const = 0;
};

// Symbol adapters: whether symbol names compare ignoring letter case (default: exactly). Of a
// variant not built into this program, the family variants ignore case and the base one does not.
class TSymbolNaming
{
public:
    virtual ~TSymbolNaming() = default;
    virtual bool IsSymbolNameCaseInsensitive() const = 0;
};

// Expansion-port setup adapters: the number of expansion slots of the model.
class TExpansionSlots
{
public:
    virtual ~TExpansionSlots() = default;
    virtual int GetSlotCount() const = 0;
};
