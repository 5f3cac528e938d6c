/*
 * Keeps one program-wide pointer to the installed drawing answers, without owning it, and
 * substitutes a do-nothing object while it is null.
 */
#include "terminals/TerminalDrawing.h"

#include <utility>

namespace {

TerminalDrawing*& Installed()
{
    static TerminalDrawing* drawing = nullptr;
    return drawing;
}

} // namespace

TerminalDrawing& GetTerminalDrawing()
{
    static TerminalDrawing none;
    return Installed() ? *Installed() : none;
}

TerminalDrawing* SetTerminalDrawing(TerminalDrawing* drawing)
{
    return std::exchange(Installed(), drawing);
}
