// Applies arbitrary sequences of the text block editor's operations to a text block and checks after
// each step that its objects stay in row and column order and never overlap.
#include "model/DTextBlock.h"
#include "model/DTxStaticText.h"
#include "tests/model/TextBlockTestSupport.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The next input byte; 0 once the input is used up.
struct Input
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    bool More() const { return at < size; }
    // Past the end this returns 0 without advancing, so a step whose bytes run out still finishes
    // with zeros, and More() ends the loop before the next one.
    std::uint32_t Byte() { return at < size ? data[at++] : 0; }
    std::uint32_t Row() { return Byte() % 12; }
    std::uint32_t Col() { return Byte() % 90; }
    char Char()
    {
        const std::uint32_t b = Byte();
        // The line end and the blank are tested first, so they take a quarter of the byte values;
        // 10 gives 10 % 8 = 2 and so 'A' + 10, a 'K'.
        return b % 8 == 0 ? '\r' : b % 8 == 1 ? ' ' : char('A' + b % 26);
    }
};

// Aborting is what makes the fuzzer keep the input; the step number tells which operation broke
// the layout.
void Check(const DTextBlock& block, int step)
{
    const std::string fault = FindLayoutFault(block);
    if (fault.empty())
        return;
    std::fprintf(stderr, "step %d: %s\n", step, fault.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in{data, size};
    DTextBlock block(1);
    DTextBlock clipboard(2);
    block.SetBlockWidth(in.Byte() % 2 ? 0 : 40);
    // The object limit is tested only between steps, so a single paste may still pass 2000.
    for (int step = 0; in.More() && step < 400 && block.GetCount() < 2000; ++step) {
        const std::uint32_t op = in.Byte() % 16;
        // Braces evaluate left to right, so the row's byte comes before the column's. Both are
        // read for every operation, even those that ignore the cell.
        TxCell cell{in.Row(), in.Col()};
        // Width 0 has to be left out, as the remainder by zero is undefined. At width 40 a column
        // of 85 becomes 5.
        if (block.GetBlockWidth() > 0)
            cell.col %= block.GetBlockWidth();
        switch (op) {
        case 0:
        case 1:
        case 2:
            block.TypeChar(cell, in.Char());
            break;
        case 3:
            block.InsertChar(cell, in.Char());
            break;
        case 4: {
            std::string text(1 + in.Byte() % 12, ' ');
            for (char& c : text)
                c = in.Char();
            block.InsertString(cell, text);
            break;
        }
        case 5:
            block.InsertObjectAt(cell, std::make_unique<TestDynamic>(in.Byte() % 9));
            break;
        case 6:
            block.DeleteChar(cell.row, cell.col);
            break;
        case 7: {
            // Read in a statement of its own, which fixes the byte order. The end column is not
            // reduced to the width, and on the same row it may lie before the start.
            const std::uint32_t row2 = cell.row + in.Byte() % 3;
            block.DeleteRange(cell.row, cell.col, row2, in.Col());
            break;
        }
        case 8: {
            static const std::uint32_t widths[] = {0, 20, 40, 80};
            block.SetBlockWidth(widths[in.Byte() % 4], cell);
            break;
        }
        case 9: {
            const std::uint32_t row2 = cell.row + in.Byte() % 3;
            // When no copy comes back, the clipboard keeps what an earlier step put there.
            if (std::unique_ptr<DTextBlock> copy = block.CopyRange(cell.row, cell.col, row2, in.Col()))
                clipboard.CopyFrom(*copy);
            break;
        }
        case 10:
            // The limit of 199 objects slows the growth from copying and pasting the block into
            // itself. The paste gets a copy, so the clipboard stays whole for later steps.
            if (clipboard.GetCount() > 0 && clipboard.GetCount() < 200) {
                DTextBlock source;
                source.CopyFrom(clipboard);
                block.PasteBlock(cell, source);
            }
            break;
        case 11:
            block.AdjustAllText(in.Byte() % 2);
            break;
        case 12:
            if (block.GetBlockWidth() == 0)
                block.InsertLineEnds();
            break;
        case 13:
            // These four calls are one step: the layout is checked only after the last, not
            // between them.
            block.RemoveLineEnds();
            block.SortObjects();
            block.RemoveOverlaps();
            block.AdjustAllText(1);
            break;
        case 14:
            block.MoveObject(std::make_unique<TestDynamic>(in.Byte() % 6, cell.row, cell.col));
            break;
        default:
            block.SetCursorReference(cell.row, cell.col);
            block.NormalizeAt(cell.row, cell.col);
            break;
        }
        Check(block, step);
    }
    return 0;
}
