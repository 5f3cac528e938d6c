#include "terminals/CurrentTerminal.h"

#include "terminals/Terminal.h"

// Every model the program installs is a Terminal; a stand-in model of a test answers null here.
Terminal* GetCurrentTerminal()
{
    return dynamic_cast<Terminal*>(GetCurrentModel());
}

ScopedCurrentTerminal::ScopedCurrentTerminal(Terminal* terminal) : ScopedCurrentModel(terminal)
{
}

Terminal* GetPreviousTerminal()
{
    return dynamic_cast<Terminal*>(GetPreviousModel());
}

ScopedPreviousTerminal::ScopedPreviousTerminal(Terminal* terminal) : ScopedPreviousModel(terminal)
{
}
