#include "terminals/CurrentTerminal.h"

#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

namespace {

const TDisplay* CurrentDisplay()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

} // namespace

// Every model the program installs is a Terminal; a stand-in model of a test answers null here.
Terminal* GetCurrentTerminal()
{
    return dynamic_cast<Terminal*>(GetCurrentModel());
}

ObjectAdapter* GetCurrentAdapter(AdapterKind kind)
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetAdapter(kind) : nullptr;
}

int GetDisplayPixelWidth()
{
    const TDisplay* display = CurrentDisplay();
    return display ? display->GetPixelWidth() : 1;
}

int GetDisplayPixelHeight()
{
    const TDisplay* display = CurrentDisplay();
    return display ? display->GetPixelHeight() : 1;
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
