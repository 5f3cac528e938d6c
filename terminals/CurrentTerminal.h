#pragma once

#include "core/ModelQueries.h"
#include "terminals/AdapterKind.h"

class ObjectAdapter;
class Terminal;

// The terminal model that model-dependent questions go to (the current model, see GetCurrentModel):
// the current project's terminal, or one installed for a scope. Null when there is none.
Terminal* GetCurrentTerminal();
// For Terminal's constructor and destructor: which model is a terminal is asked again.
void ForgetTerminalAnswers();
// The current terminal's adapter of a kind; null without a current terminal or when its model
// lacks the kind. Floors below the adapters ask it their questions through an interface of their
// own (dynamic_cast).
ObjectAdapter* GetCurrentAdapter(AdapterKind kind);
// The current terminal's display size in pixels; 1 without a current terminal.
int GetDisplayPixelWidth();
int GetDisplayPixelHeight();

// Installs a terminal as the current model for a scope and restores the previous one on exit, also
// when an exception leaves the scope.
class ScopedCurrentTerminal : public ScopedCurrentModel
{
public:
    explicit ScopedCurrentTerminal(Terminal* terminal);
};

// The terminal a project had before its model changed, held while objects are reset to the new
// model's defaults; null otherwise.
Terminal* GetPreviousTerminal();

class ScopedPreviousTerminal : public ScopedPreviousModel
{
public:
    explicit ScopedPreviousTerminal(Terminal* terminal);
};
