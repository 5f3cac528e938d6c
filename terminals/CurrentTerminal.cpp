#include "terminals/CurrentTerminal.h"

#include "terminals/CurrentAdapterRules.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

namespace {

// A model's answer to "are you a terminal", remembered for the model asked last: the cast climbs
// the models' class tree comparing type names, and objects ask thousands of times while a project
// is read, counted or written. Making or destroying a terminal forgets it, so no other object can
// stand at the remembered address with a stale answer.
struct TerminalAnswer
{
    const ModelQueries* model = nullptr;
    Terminal* terminal = nullptr;
};
TerminalAnswer g_lastAnswer;
std::uint64_t g_adapterGeneration = 0;

Terminal* TerminalOf(ModelQueries* model)
{
    // No model (no previous model, mostly) keeps the answer for the last one: objects that compare
    // the previous model with the current one ask for both in turn.
    if (!model)
        return nullptr;
    if (model != g_lastAnswer.model)
        g_lastAnswer = {model, dynamic_cast<Terminal*>(model)};
    return g_lastAnswer.terminal;
}

const TDisplay* CurrentDisplay()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

} // namespace

// Every model the program installs is a Terminal; a stand-in model of a test answers null here.
Terminal* GetCurrentTerminal()
{
    return TerminalOf(GetCurrentModel());
}

void ForgetTerminalAnswers()
{
    g_lastAnswer = {};
    ++g_adapterGeneration;
}

void NoteAdapterMade()
{
    ++g_adapterGeneration;
}

std::uint64_t TerminalAdapterGeneration()
{
    return g_adapterGeneration;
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
    return TerminalOf(GetPreviousModel());
}

ScopedPreviousTerminal::ScopedPreviousTerminal(Terminal* terminal) : ScopedPreviousModel(terminal)
{
}
