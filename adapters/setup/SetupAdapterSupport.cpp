#include "adapters/setup/SetupAdapterSupport.h"

#include "adapters/core/TObject.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <string_view>

bool HasFirmware4Features(const Terminal& terminal)
{
    return terminal.HasAdapterKind(AdapterKind::SetupTranspCfg);
}

bool SupportsUnicodeTexts(const Terminal& terminal)
{
    if (auto* tables = dynamic_cast<const TUnicodeTextTables*>(terminal.GetAdapter(AdapterKind::TextLibraryTable)))
        return tables->SupportsUnicode();
    const char* variant = terminal.GetAdapterVariantName(AdapterKind::TextLibraryTable);
    if (!variant)
        return false;
    const std::string_view name(variant);
    return name == "TOTextLibraryTable_J7900_610" || name == "TOTextLibraryTable_J3600_610";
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
