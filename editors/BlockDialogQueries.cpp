/*
 * Answers the block dialogs' questions about the current project and terminal, looking both up
 * afresh on each call so that nothing is cached here. The yes-or-no questions answer false when
 * the project, terminal or display they need is missing. The last two functions are a pair:
 * StoreScreenSizeChoice turns a dialog choice into the text block's size field, and
 * ScreenSizeChoiceOf turns that field back into a choice.
 */
#include "editors/BlockDialogQueries.h"

#include "model/DBlockContainer.h"
#include "model/DTextBlock.h"
#include "model/ProjectAccessors.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

namespace {

constexpr int kGraphicDisplay = 2;
constexpr std::uint32_t kReportScreenSize = 1;

} // namespace

DBlock* FindProjectBlock(std::uint32_t number)
{
    const DBlockContainer* blocks = GetBlockContainer();
    return blocks ? blocks->FindBlock(number) : nullptr;
}

std::uint32_t FirstFreeBlockNumber()
{
    std::uint32_t number = 0;
    // Tries 0, 1, 2 and so on: with blocks 0, 1 and 3 the answer is 2. Without a block container
    // it is 0.
    while (FindProjectBlock(number))
        ++number;
    return number;
}

const TDisplay* CurrentDisplay()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

bool IsGraphicDisplay()
{
    const TDisplay* display = CurrentDisplay();
    return display && display->GetDisplayKind() == kGraphicDisplay;
}

bool HasLargeTextGrid()
{
    const TDisplay* display = CurrentDisplay();
    return display && display->HasLargeText();
}

bool HasAdapterOfType(std::uint32_t type)
{
    Terminal* terminal = GetCurrentTerminal();
    return terminal && terminal->GetObjectHandler(type);
}

bool IsSystemBlockNumber(std::uint32_t number)
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal && terminal->IsSpecialBlockNumber(int(number)) && !terminal->IsGraphicSpecialBlock(int(number));
}

bool ProjectHoldsWideTexts()
{
    DProject* project = GetProject();
    return project && project->IsMultiLanguageActive();
}

void StoreScreenSizeChoice(std::uint32_t number, int choice, bool sharedSideIsReport)
{
    auto* text = dynamic_cast<DTextBlock*>(FindProjectBlock(number));
    const TDisplay* display = CurrentDisplay();
    if (!text)
        return;
    DFScreenSize& size = text->GetScreenSizeField();
    // Cleared first, so without a display or a large grid the block is left with 0.
    size.SetValue(0);
    if (!display || !display->HasLargeText())
        return;
    const auto rows = std::uint32_t(display->GetTextRows());
    const auto columns = std::uint32_t(display->GetTextCols());
    const auto largeRows = std::uint32_t(display->GetLargeTextRows());
    const auto largeColumns = std::uint32_t(display->GetLargeTextCols());
    // With sharedSideIsReport both sides must differ: 4x20 beside 8x40 is stored as itself, while
    // 4x40 beside 8x40 shares its 40 columns and becomes Report.
    const bool largeIsOwn = !sharedSideIsReport || (largeRows != rows && largeColumns != columns);
    // A choice that is neither 0 nor a storable 1 ends as Report, -1 included.
    if (choice == 0)
        size.SetRowsColumns(rows, columns);
    else if (choice == 1 && largeIsOwn)
        size.SetRowsColumns(largeRows, largeColumns);
    else
        size.SetValue(kReportScreenSize);
}

int ScreenSizeChoiceOf(const DTextBlock& block)
{
    const DFScreenSize& size = block.GetScreenSizeField();
    const TDisplay* display = CurrentDisplay();
    // Tested before the display, since Report is recognised without one.
    if (size.GetValue() == kReportScreenSize)
        return 2;
    if (!display)
        return -1;
    // The normal grid is compared first, so where both grids are equal the answer is 0.
    if (size.GetRows() == std::uint32_t(display->GetTextRows()) && size.GetColumns() == std::uint32_t(display->GetTextCols()))
        return 0;
    if (size.GetRows() == std::uint32_t(display->GetLargeTextRows()) &&
        size.GetColumns() == std::uint32_t(display->GetLargeTextCols()))
        return 1;
    return -1;
}
