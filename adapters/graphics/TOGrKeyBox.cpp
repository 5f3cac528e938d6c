/*
 * Sends, reads, sizes and paints the key box for three terminal variants, each described by one
 * table row of limits, record fields and painting family. An adapter is bound to its row when
 * created, and its methods consult the row instead of asking which terminal they serve. The box
 * height never travels: it follows from the Positions field times the row height, so code that
 * changes the positions has to set the height again.
 */
#include "adapters/graphics/TOGrKeyBox.h"

#include "adapters/graphics/J300Painting.h"
#include "adapters/graphics/J700Painting.h"

#include "adapters/graphics/GrRecord.h"
#include "model/DGrKeyBox.h"
#include "terminals/Terminal.h"

#include <algorithm>

namespace {

using S = GrSource;
using F = GrForm;

constexpr GrRecordField kColourRecord[] = {{S::X}, {S::Y}, {S::Right}, {S::Field, F::Unsigned, "Positions"},
                                           {S::Field, F::Unsigned, "BgColor"}, {S::Field, F::Unsigned, "ObjectId"}};
// The monochrome family sends no background colour.
constexpr GrRecordField kMonoRecord[] = {{S::X}, {S::Y}, {S::Right}, {S::Field, F::Unsigned, "Positions"},
                                         {S::Field, F::Unsigned, "ObjectId"}};

// The adapter keeps a reference to its row, so the rows need static storage. The counted reads, 5
// here and 4 for the monochrome record, stop just before ObjectId.
constexpr KeyBoxVariant kKeyBox{4, 0, 4, kColourRecord, 5, GrFamily::J700};
// The J900 line's 480-row displays hold six keys in a box.
constexpr KeyBoxVariant kKeyBoxJ900{6, 0, 6, kColourRecord, 5, GrFamily::J700};
constexpr KeyBoxVariant kKeyBoxJ600{4, 4, 4, kMonoRecord, 4, GrFamily::J300};

const AdapterCreatorRow kKeyBoxAdapters[] = {
    {"TOGrKeyBox", &CreateVariantAdapter<TOGrKeyBox, kKeyBox>},
    {"TOGrKeyBox_J900", &CreateVariantAdapter<TOGrKeyBox, kKeyBoxJ900>},
    {"TOGrKeyBox_J600", &CreateVariantAdapter<TOGrKeyBox, kKeyBoxJ600>},
};

constexpr std::int32_t kNewWidth = 41;
constexpr std::int32_t kLeastWidth = 10;

} // namespace

int TOGrKeyBox::WriteObject(TransferMessage& message, DBase& object)
{
    return WriteGrRecord(message, GetTerminal(), static_cast<DGrObject&>(object), m_variant.record);
}

int TOGrKeyBox::ReadObject(TransferMessage& message, DBase& object)
{
    auto& box = static_cast<DGrKeyBox&>(object);
    // The defaults go in before the record is read, because a field that comes empty keeps what
    // the box already holds.
    SetDefaults(box);
    int read = 0;
    ReadGrRecord(message, GetTerminal(), box, m_variant.record, {true, false, m_variant.countedReads}, read);
    // This replaces the height set for a new box's keys: 3 positions in rows 20 pixels high give
    // 60.
    box.SetHeight(GetRowHeight() * std::int32_t(box.GetPositionsField().GetValue()));
    return read;
}

std::uint32_t TOGrKeyBox::GetMemorySize(const DBase&)
{
    // With a position size of 2 the three coordinates take 3 * (2 + 1) = 9 before the overhead.
    return std::uint32_t(3 * (GetTerminal().GetPositionSize() + 1)) + GrRecordOverhead(GetTerminal());
}

void TOGrKeyBox::InitNewObject(DGrObject& object)
{
    auto& box = static_cast<DGrKeyBox&>(object);
    box.SetWidth(kNewWidth);
    box.SetHeight(GetRowHeight() * std::int32_t(box.GetPositionsField().GetValue()));
}

std::uint32_t TOGrKeyBox::GetKeyRows() const
{
    // A row count of 0 is no limit of its own; it hands the question to the base rules.
    return m_variant.fixedRows ? m_variant.fixedRows : TGrKeyBoxRules::GetKeyRows();
}

void TOGrKeyBox::SetDefaults(DGrKeyBox& object) const
{
    object.GetBgColorField().SetValue(std::uint32_t(GetTerminal().GetDefaultColors().background));
    object.GetPositionsField().SetValue(m_variant.newKeys);
    object.SetX(0);
    object.SetY(0);
    object.SetWidth(kNewWidth);
    object.SetHeight(GetRowHeight() * std::int32_t(m_variant.newKeys));
}

void TOGrKeyBox::SetRect(DGrKeyBox& object, const GrRect& rect) const
{
    GrRect fitted = rect;
    // The width is raised before the base rules fit the rectangle, so they never see less than 10:
    // a width of 4 becomes 10.
    if (fitted.Width() < kLeastWidth)
        fitted.SetWidth(kLeastWidth);
    TGrKeyBoxRules::SetRect(object, fitted);
}

void TOGrKeyBox::Paint(DGrObject& object)
{
    switch (m_variant.family) {
    case GrFamily::J700: PaintKeyBox_J700(object); break;
    case GrFamily::J300: PaintJ300KeyBox(*this, object); break;
    default: break;
    }
}

void InstallKeyBoxAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kKeyBoxAdapters);
}
