/*
 * Works out where an object on a text block or in an alarm text starts and ends, and whether it
 * meets a range of cells. The owner found through GetParent decides the row width; that width and
 * the object's length give the end cell, on which the overlap tests build. Run-time content is
 * drawn and read out by walking its cells from the start. The listing helpers put the name and the
 * 1-based position into lines for the printer and pass on whether printing goes on.
 */
#include "model/DTxObject.h"

#include "core/Archive.h"
#include "core/ObjectTypeTable.h"
#include "core/PrintContext.h"
#include "core/StringTable.h"
#include "model/DTextBlock.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

// The null last member means that these three have no factory; they serve as bases of the concrete
// kinds.
const RuntimeClass DTxObject::kRuntimeClass = {"DTxObject", 0, &DBlockObject::kRuntimeClass, nullptr};
const RuntimeClass DTxStaticText::kRuntimeClass = {"DTxStaticText", 0, &DTxObject::kRuntimeClass, nullptr};
const RuntimeClass DTxDynamic::kRuntimeClass = {"DTxDynamic", 0, &DTxObject::kRuntimeClass, nullptr};

namespace {

constexpr std::uint32_t kStringBlock = 14400;

const DTextBlock* OwningTextBlock(const DBase* parent)
{
    // Null both without an owner and in an alarm, so a caller that must tell the two apart looks
    // at the parent itself.
    return parent && parent->GetType() == kTypeTextBlock ? static_cast<const DTextBlock*>(parent) : nullptr;
}

} // namespace

DTxObject::DTxObject(std::uint32_t row, std::uint32_t col)
{
    SetRow(row);
    SetCol(col);
}

bool DTxObject::EnumTxFields(DBase& object, int index, FieldRef& ref)
{
    // The cast is unchecked, so the object must be a DTxObject. A field added to the array is
    // stored, copied and compared along with the position.
    auto& tx = static_cast<DTxObject&>(object);
    DDataField* const fields[] = {&tx.m_row, &tx.m_col};
    return ref.Select(fields, index);
}

FieldEnumerator DTxObject::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    return level == 0 ? &EnumTxFields : DBlockObject::GetFieldEnumerator(level - 1);
}

void DTxObject::Serialize(Archive& archive)
{
    DBlockObject::Serialize(archive);
    SerializeFields(archive, &EnumTxFields);
}

void DTxObject::CopyFrom(const DBase& source)
{
    DBlockObject::CopyFrom(source);
    CopyFields(source, &EnumTxFields);
    // The editor is not among the enumerated fields, so it is copied by hand; both objects then
    // point to the same editor and neither owns it.
    if (const auto* tx = dynamic_cast<const DTxObject*>(&source))
        m_editor = tx->m_editor;
}

bool DTxObject::IsEquivalent(const DBase& other) const
{
    return DBlockObject::IsEquivalent(other) && CompareFields(other, &EnumTxFields);
}

std::uint32_t DTxObject::GetRowWidth() const
{
    const DBase* parent = GetParent();
    if (!parent || parent->GetType() == kTypeAlarm)
        return 0;
    const DTextBlock* block = OwningTextBlock(parent);
    return block ? block->GetBlockWidth() : 1;
}

bool DTxObject::HasFreeLengthRows() const
{
    const DTextBlock* block = OwningTextBlock(GetParent());
    return block && block->GetBlockWidth() == 0;
}

char DTxObject::GetLineEndChar() const
{
    return IsInAlarmText() ? '\n' : '\r';
}

bool DTxObject::IsInAlarmText() const
{
    const DBase* parent = GetParent();
    return parent && parent->GetType() == kTypeAlarm;
}

TxCell DTxObject::GetEndForWidth(std::uint32_t width) const
{
    return EndAfter(GetLength(), width);
}

TxCell DTxObject::EndAfter(std::uint32_t cells, std::uint32_t width) const
{
    const std::uint32_t after = GetCol() + cells;
    if (width == 0)
        return {GetRow(), after};
    // From column 5, 4 cells at width 8 give 9, so the end is column 1 of the next row; 3 cells
    // give 8 and end in column 0 of the next row.
    return {GetRow() + after / width, after % width};
}

bool DTxObject::OverlapsSpan(std::uint32_t rowA, std::uint32_t colA, std::uint32_t rowB, std::uint32_t colB) const
{
    // Rows and columns are sorted apart, so (5,2) and (3,8) become (3,2) and (5,8). The test then
    // runs in reading order: an object at (4,20) counts as overlapping although its column is past
    // 8.
    const auto [r1, r2] = std::minmax(rowA, rowB);
    const auto [c1, c2] = std::minmax(colA, colB);
    return !EndsBefore(r1, c1) && !StartsAfter(r2, c2);
}

bool DTxObject::IntersectsRange(std::uint32_t r1, std::uint32_t c1, std::uint32_t r2, std::uint32_t c2) const
{
    const TxCell end = GetEnd();
    if (end.row < r1 || (end.row == r1 && end.col <= c1))
        return false;
    const std::uint32_t row = GetRow();
    const std::uint32_t col = GetCol();
    if (row > r2 || (row == r2 && col > c2))
        return false;
    if (end.row == row)
        return !(col > c2 || end.col <= c1);
    // An object on two rows misses the columns only if it starts right of c2 and ends at or before
    // c1: from (0,7) to (1,2) it passes by columns 3 to 5. An object that fills its row to the
    // end, with its end cell in column 0 of the next, comes here too.
    if (end.row == row + 1)
        return !(col > c2 && end.col <= c1);
    return true;
}

std::string DTxObject::GetTypeDisplayName() const
{
    std::string name;
    if (const DTextBlock* block = OwningTextBlock(GetParent())) {
        name = LoadResString(kStringBlock) + " " + std::to_string(block->GetNumber()) + ": ";
    } else if (GetParent() && GetParent()->GetType() == kTypeAlarm) {
        std::string alarm;
        TypeDisplayName(kTypeAlarm, alarm);
        name = alarm + ": ";
    }
    std::string type;
    TypeDisplayName(GetType(), type);
    return name + type + ", [" + std::to_string(GetRow() + 1) + "," + std::to_string(GetCol() + 1) + "]";
}

void DTxDynamic::Paint(TextCellSink& sink, int attribute) const
{
    WalkCells(GetLength(), [&](std::uint32_t i, std::uint32_t row, std::uint32_t col) {
        sink.DrawTextBlockChar(int(row), int(col), i == 0 ? '#' : '-', attribute);
    });
}

void DTxDynamic::PaintInRange(TextCellSink& sink, int r1, int c1, int r2, int c2, int attribute) const
{
    WalkCells(GetLength(), [&](std::uint32_t i, std::uint32_t row, std::uint32_t col) {
        // The index counts from the object's start, so a range that leaves out the first cell
        // shows dashes only.
        if (int(row) >= r1 && int(row) <= r2 && int(col) >= c1 && int(col) <= c2)
            sink.DrawTextBlockChar(int(row), int(col), i == 0 ? '#' : '-', attribute);
    });
}

void DTxDynamic::GetRowText(std::string& buffer, std::uint32_t row, std::uint32_t c1, std::uint32_t c2) const
{
    WalkCells(GetLength(), [&](std::uint32_t i, std::uint32_t r, std::uint32_t col) {
        // The buffer is written in place and does not grow: with c1 at 3, an object in column 4
        // puts its "#" at index 1.
        if (r == row && col >= c1 && col <= c2 && col - c1 < buffer.size())
            buffer[col - c1] = i == 0 ? '#' : '-';
    });
}

std::string DTxDynamic::GetText(std::size_t maxLength) const
{
    const std::size_t n = std::min<std::size_t>(maxLength, GetLength());
    std::string text(n, '-');
    if (n > 0)
        text[0] = '#';
    return text;
}

namespace {

std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    // toupper expects the value of an unsigned char; a plain char above 127 may be negative.
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace

bool DTxObject::PrintTitle(PrintContext& context, std::string_view name) const
{
    const std::string title = UpperCase(name) + "  [" + std::to_string(GetRow() + 1) + "," +
                              std::to_string(GetCol() + 1) + "]";
    return context.PrintRule(false) && context.PrintLabelValueLine(title, "", PrintContext::kOneLine);
}

bool DTxObject::PrintTitleById(PrintContext& context, unsigned nameId) const
{
    return PrintTitle(context, LoadResString(nameId));
}

bool DTxObject::PrintListLine(PrintContext& context, std::string_view name, std::string_view second,
                              std::string_view third, std::string_view fourth) const
{
    char cell[32];
    // Row 2, column 4 prints as "[  3,  5]". Two numbers of at most 11 characters, five other
    // characters and the terminator make 28 bytes, which fit the 32.
    std::snprintf(cell, sizeof cell, "\t[% 3d,% 3d]\t", int(GetRow() + 1), int(GetCol() + 1));
    const std::string line = UpperCase(name) + cell + std::string(second) + "\t" + std::string(third) + "\t" +
                             std::string(fourth);
    return context.PrintText(line, PrintContext::kWrap);
}

bool DTxObject::PrintListLineById(PrintContext& context, unsigned nameId, std::string_view second,
                                  std::string_view third, std::string_view fourth) const
{
    return PrintListLine(context, LoadResString(nameId), second, third, fourth);
}

bool DTxObject::PrintListSubLine(PrintContext& context, std::string_view first, std::string_view second,
                                 std::string_view third, std::string_view fourth)
{
    const std::string line = "   " + std::string(first) + "\t" + std::string(second) + "\t" + std::string(third) +
                             "\t" + std::string(fourth);
    return context.PrintText(line, PrintContext::kWrap);
}
