/*
 * Answers questions about a terminal model from its adapter kinds or its display; a model without
 * a display counts as having no colour display and 0 columns.
 */
#include "adapters/setup/SetupAdapterSupport.h"

#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

bool HasFirmware4Features(const Terminal& terminal)
{
    return terminal.HasAdapterKind(AdapterKind::SetupTranspCfg);
}

bool HasColorDisplay(const Terminal& terminal)
{
    const TDisplay* display = terminal.GetDisplay();
    return display && display->GetColorCount() > 2;
}

int DisplayTextColumns(const Terminal& terminal)
{
    const TDisplay* display = terminal.GetDisplay();
    return display ? display->GetTextCols() : 0;
}
