/*
 * Keeps one process-wide printer pointer in a function-local static that both accessors reach
 * through the same reference.
 */
#include "model/StripSheetPrinter.h"

#include <utility>

namespace {

StripSheetPrinter& Installed()
{
    static StripSheetPrinter printer = nullptr;
    return printer;
}

} // namespace

StripSheetPrinter GetStripSheetPrinter()
{
    return Installed();
}

StripSheetPrinter SetStripSheetPrinter(StripSheetPrinter printer)
{
    return std::exchange(Installed(), printer);
}
