#include "adapters/setup/SetupAdapterSupport.h"

#include "adapters/core/TObject.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"


bool HasFirmware4Features(const Terminal& terminal)
{
    return terminal.HasAdapterKind(AdapterKind::SetupTranspCfg);
}

bool SupportsUnicodeTexts(const Terminal& terminal)
{
    const auto* tables = dynamic_cast<const TUnicodeTextTables*>(terminal.GetAdapter(AdapterKind::TextLibraryTable));
    return tables && tables->SupportsUnicode();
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
