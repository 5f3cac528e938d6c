#pragma once

// What the files of the symbol editor's view share: the display it edits for and the palette's width box.
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "uikit/FrameBars.h"

#include <QComboBox>

class TDisplay;

namespace SymbolViewCommon {

inline QComboBox* SymbolWidthBox()
{
    return FrameControl<QComboBox>(20032);
}

inline const TDisplay* DisplayOf(const DProject* project)
{
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    return terminal ? terminal->GetDisplay() : nullptr;
}

} // namespace SymbolViewCommon
