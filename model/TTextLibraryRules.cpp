/*
 * Reads a terminal's adapters and display to tell whether library texts may be 16-bit and how long
 * they may be.
 */
#include "model/TTextLibraryRules.h"

#include "core/ObjectAdapter.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>

namespace {

constexpr std::size_t kMultiLanguageTextLength = 150;
constexpr std::size_t kTextLength = 40;

} // namespace

bool SupportsUnicodeTexts(const Terminal& terminal)
{
    const auto* tables =
        dynamic_cast<const TTextLibraryTableRules*>(terminal.GetAdapter(AdapterKind::TextLibraryTable));
    return tables && tables->SupportsUnicode();
}

std::size_t MaxLibraryTextLength(const Terminal& terminal, bool byDisplay)
{
    // Multi-language support wins over byDisplay. Without it, byDisplay gives 0 when the terminal
    // has no display.
    if (terminal.HasAdapterKind(AdapterKind::SetupMultiLanguage))
        return kMultiLanguageTextLength;
    if (!byDisplay)
        return kTextLength;
    const TDisplay* display = terminal.GetDisplay();
    return display ? std::size_t(std::max(display->GetTextCols(), 0)) : 0;
}
