/*
 * Answers the text-block questions that depend on the current terminal's display, and hands out
 * shared base rules for adapters that have none of their own. The display is looked up anew
 * whenever it is needed, so an answer can change with the current terminal. The object check runs
 * the header check first and reaches the width check only when that passes.
 */
#include "model/TTextBlockRules.h"

#include "core/DFScreenSize.h"
#include "core/ObjectAdapter.h"
#include "core/Validation.h"
#include "model/DTextBlock.h"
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

bool TTextBlockRules::IsScreenSizeOffered() const
{
    const TDisplay* display = CurrentDisplay();
    return display && display->HasLargeText();
}

int TTextBlockRules::ValidateScreenSize(const DDataField& candidate) const
{
    const TDisplay* display = CurrentDisplay();
    if (!display || !display->HasLargeText())
        return kValidNoMessage;
    const auto* size = dynamic_cast<const DFScreenSize*>(&candidate);
    // A field of another type passes, and so does the value 1, which needs no match with either
    // grid.
    if (!size || size->GetValue() == 1)
        return kValid;
    // Rows and columns must both match the same grid: with grids of 4 x 20 and 2 x 10, a size of 4
    // x 10 fails.
    const auto fits = [&](int rows, int cols) {
        return size->GetRows() == std::uint32_t(rows) && size->GetColumns() == std::uint32_t(cols);
    };
    return fits(display->GetTextRows(), display->GetTextCols()) ||
                   fits(display->GetLargeTextRows(), display->GetLargeTextCols())
               ? kValid
               : kErrOutOfRange;
}

int TTextBlockRules::ValidateTextBlock(const DTextBlock& block, int& badField) const
{
    if (const int code = ValidateBlock(block, badField); code != kValid)
        return code;
    return IsWidthOffered() ? ValidateWidth(block.GetBlockWidthField()) : kValid;
}

void TTextBlockRules::SetTextBlockDefaults(DTextBlock& block) const
{
    block.GetBlockWidthField().SetValue(0);
    if (const TDisplay* display = CurrentDisplay())
        block.GetScreenSizeField().SetRowsColumns(std::uint32_t(display->GetTextRows()),
                                                  std::uint32_t(display->GetTextCols()));
}

const TTextBlockRules& TTextBlockRules::Base()
{
    static const TTextBlockRules base;
    return base;
}

const TTextBlockRules* TTextBlockRules::Of(const ObjectAdapter* adapter, bool modelHasKind)
{
    // The cast of a null adapter gives null, so a kind the model has without an adapter still
    // reaches the base rules below.
    if (const auto* rules = dynamic_cast<const TTextBlockRules*>(adapter))
        return rules;
    return adapter || modelHasKind ? &Base() : nullptr;
}

const TStaticTextRules& TStaticTextRules::BaseChar()
{
    static const TStaticTextRules base(1);
    return base;
}

const TStaticTextRules& TStaticTextRules::BaseString()
{
    static const TStaticTextRules base(0);
    return base;
}
