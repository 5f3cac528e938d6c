/*
 * Implements a library symbol whose fields go through the generic field code while the bitmap
 * bytes are handled by hand. Serialize, CopyFrom and IsEquivalent therefore each call the
 * DFieldItem version and then deal with m_bitmap. Verify mode narrows the field comparison.
 */
#include "model/items/DSymbol.h"

#include "adapters/graphics/TOSymbol.h"
#include "core/Archive.h"
#include "core/Validation.h"
#include "core/StringTable.h"

const RuntimeClass DSymbol::kRuntimeClass = {"DSymbol", 0, &DBase::kRuntimeClass, &DSymbol::Create};

namespace {

constexpr unsigned kIdsBitmapDiffers = 24070;

constexpr EnumEntry kSources[] = {
    {1, "None", 24060},     {2, "Unknown", 24061},   {3, "Prommed", 24062},
    {4, "BitmapFile", 24063}, {5, "ClipBoard", 24064}, {6, "GraphBlock", 24065},
};

constexpr EnumEntry kColorCounts[] = {
    {1, "2", 24066},
    {2, "16", 24067},
    {3, "256", 24068},
};

} // namespace

// The last argument is a choice number and not a count: 2 in kColorCounts is the entry "16".
DSymbol::DSymbol() : m_source("Source", kSources, 1), m_nbrOfColors("NbrOfColors", kColorCounts, 2)
{
}

bool DSymbol::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& s = static_cast<DSymbol&>(object);
    // In verify mode this is false, and the fields flagged with it stay listed but are not
    // compared.
    const bool all = !GetVerifyMode();
    return FieldTable()
        .Add(s.m_name)
        .Add(s.m_source, all)
        .Add(s.m_blockNo, all)
        .Add(s.m_x, all)
        .Add(s.m_y, all)
        .Add(s.m_filename, all)
        .Add(s.m_xSize)
        .Add(s.m_ySize)
        .Add(s.m_dateCreated, all)
        .Add(s.m_comment, all)
        .Add(s.m_maskColor)
        .Add(s.m_category, all)
        .Add(s.m_nbrOfColors, all)
        .Add(s.m_longName, all)
        .Select(index, ref);
}

void DSymbol::Serialize(Archive& archive)
{
    // The fields come first on both paths, since loading expects the byte count right behind them.
    DFieldItem::Serialize(archive);
    if (archive.IsStoring()) {
        archive.WriteDWord(std::uint32_t(m_bitmap.size()));
        for (std::uint8_t byte : m_bitmap)
            archive.WriteByte(byte);
        return;
    }
    // The count is not trusted for an allocation: the bytes are read one by one until it is met.
    const std::uint32_t count = archive.ReadDWord();
    // Loading into a symbol that already has a bitmap replaces it instead of appending.
    m_bitmap.clear();
    for (std::uint32_t i = 0; i < count; ++i)
        m_bitmap.push_back(archive.ReadByte());
}

void DSymbol::CopyFrom(const DBase& source)
{
    DFieldItem::CopyFrom(source);
    if (const auto* symbol = dynamic_cast<const DSymbol*>(&source))
        m_bitmap = symbol->m_bitmap;
}

bool DSymbol::IsEquivalent(const DBase& other) const
{
    const bool fieldsEqual = DFieldItem::IsEquivalent(other);
    // Verify mode goes on to the bitmaps even when fields differ, so a bitmap difference is
    // reported too; the final && still makes the result false.
    if (!fieldsEqual && !GetVerifyMode())
        return false;
    const auto* symbol = dynamic_cast<const DSymbol*>(&other);
    const bool bitmapsEqual = symbol && symbol->m_bitmap == m_bitmap;
    return ReportIfFailed(bitmapsEqual, LoadResString(kIdsBitmapDiffers)) && fieldsEqual;
}

bool DSymbol::Verify(std::uint32_t)
{
    auto* adapter = dynamic_cast<TOSymbol*>(GetAdapter());
    DDataField* failing = nullptr;
    // Without a TOSymbol adapter the condition is true before ValidateObject is reached.
    return ReportCheckResult(!adapter || GetValidationText(adapter->ValidateObject(*this, failing)));
}

std::string DSymbol::GetTypeDisplayName() const
{
    return DBase::GetTypeDisplayName() + " " + m_name.GetString();
}
