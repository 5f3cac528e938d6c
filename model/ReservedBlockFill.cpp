/*
 * Lets the terminal name the contents of a reserved block by kind and number, then hands them to
 * the alarm block or system screen builder. The result is that builder's own answer, or 0 when
 * neither runs.
 */
#include "model/ReservedBlockFill.h"

#include "model/AlarmBlockFill.h"
#include "model/DGraphicBlock.h"
#include "model/DSystemBlock.h"
#include "model/SystemScreens.h"
#include "terminals/Terminal.h"

int FillReservedBlock(Terminal& terminal, DBlock& block)
{
    const int number = int(block.GetNumber());
    auto* graphic = dynamic_cast<DGraphicBlock*>(&block);
    ReservedBlockContents contents;
    if (graphic && number == Terminal::GetBlockNo990())
        contents = terminal.GetGraphicBlock990Contents();
    else if (graphic && number == Terminal::GetBlockNo992())
        contents = terminal.GetGraphicBlock992Contents();
    else if (dynamic_cast<DSystemBlock*>(&block) && number == Terminal::GetBlockNo990())
        contents = terminal.GetSystemBlock990Contents();
    if (const auto* variant = std::get_if<AlarmBlockVariant>(&contents))
        return FillAlarmBlock(block, *variant);
    // A screen is built only into a graphic block, so any other block falls through to 0.
    if (const auto* screen = std::get_if<SystemScreen>(&contents); screen && graphic)
        return FillSystemScreen(terminal, *graphic, *screen);
    return 0;
}
