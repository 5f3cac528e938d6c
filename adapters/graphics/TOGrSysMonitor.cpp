/*
 * Sends, reads, sizes and paints the system monitor for three terminal variants, which differ only
 * in the three numbers of a SysMonitorVariant. The default monitor ties the methods together:
 * SetDefaults derives its size from the display, WriteObject compares the object with a fresh one,
 * and ReadObject starts from it. GetMemorySize takes the same default colours straight from the
 * terminal. The variants are held by reference, so they must outlive the adapters made from the
 * table.
 */
#include "adapters/graphics/TOGrSysMonitor.h"

#include "adapters/graphics/J700Painting.h"
#include "core/FieldChecks.h"

#include "adapters/graphics/GrRecord.h"
#include "core/DDataField.h"
#include "model/DGrValueObject.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <string_view>
#include <utility>

namespace {

using S = GrSource;
using F = GrForm;

// Position in this table is position in the message, so the reserved entries hold the colours at
// the sixth and seventh place. The background colour is sent twice, the second time as the last
// field.
constexpr GrRecordField kRecord[] = {
    {S::Reserved}, {S::Reserved}, {S::Reserved}, {S::Reserved}, {S::Reserved},
    {S::Field, F::Unsigned, "BgColor", true}, {S::Field, F::Unsigned, "TextColor", true},
    {S::Reserved}, {S::Reserved}, {S::Reserved},
    {S::X, F::Signed, nullptr, true}, {S::Y, F::Signed, nullptr, true},
    {S::Right, F::Signed, nullptr, true}, {S::Bottom, F::Signed, nullptr, true},
    {S::Field, F::Unsigned, "BgColor", true},
};
// The reader takes the first ten fields only.
constexpr std::size_t kReadFields = 10;

constexpr SysMonitorVariant kMonitor{28, 1, 2};
constexpr SysMonitorVariant kMonitorJ910_400{43, 0, 1};
constexpr SysMonitorVariant kMonitorJ610_600{28, 1, 1};

const AdapterCreatorRow kSysMonitorAdapters[] = {
    {"TOGrSysMonitor", &CreateVariantAdapter<TOGrSysMonitor, kMonitor>},
    {"TOGrSysMonitor_J910_400", &CreateVariantAdapter<TOGrSysMonitor, kMonitorJ910_400>},
    {"TOGrSysMonitor_J610_600", &CreateVariantAdapter<TOGrSysMonitor, kMonitorJ610_600>},
};

} // namespace

std::unique_ptr<DBase> TOGrSysMonitor::MakeDefault(const DBase& object) const
{
    // The new object has the type of the one being written, so the record can compare them field
    // by field.
    std::unique_ptr<DBase> reference = object.CreateNew();
    if (auto* fields = dynamic_cast<GrValueFields*>(reference.get()))
        SetDefaults(*fields);
    return reference;
}

int TOGrSysMonitor::WriteObject(TransferMessage& message, DBase& object)
{
    const std::unique_ptr<DBase> reference = MakeDefault(object);
    return WriteGrRecord(message, GetTerminal(), static_cast<DGrObject&>(object), kRecord,
                         dynamic_cast<DGrObject*>(reference.get()));
}

int TOGrSysMonitor::ReadObject(TransferMessage& message, DBase& object)
{
    if (auto* fields = dynamic_cast<GrValueFields*>(&object))
        SetDefaults(*fields);
    int read = 0;
    // Stopping after ten fields leaves out x, y, both edges and the repeated background colour.
    ReadGrRecord(message, GetTerminal(), static_cast<DGrObject&>(object), std::span(kRecord).first(kReadFields),
                 {true, false, -1}, read);
    return read;
}

std::uint32_t TOGrSysMonitor::GetMemorySize(const DBase& object)
{
    // Against a default monitor's colours (those SetDefaults gives), without making one: a new
    // monitor counts its own size.
    const Terminal& terminal = GetTerminal();
    const DefaultColors colours = terminal.GetDefaultColors();
    // With overheads that add up to 4, default colours give 1 + 4 + 1 = 6, and two changed colours
    // give 10.
    std::uint32_t size = 1;
    for (const auto& [key, colour] : {std::pair{"BgColor", colours.background}, {"TextColor", colours.foreground}})
        if (const DDataField* field = GrFieldOfKey(object, key); field && FieldValue(*field) != colour)
            size += 2;
    return size + std::uint32_t(terminal.GetObjectOverhead() + terminal.GetObjectOverhead2()) + 1;
}

bool TOGrSysMonitor::IsFieldOffered(std::uint32_t kind, const DDataField& field) const
{
    const std::string_view key = field.GetKeyName();
    return key == "BgColor" || key == "TextColor" || TGrValueRules::IsFieldOffered(kind, field);
}

void TOGrSysMonitor::SetDefaults(GrValueFields& object) const
{
    TGrValueRules::SetDefaults(object);
    const TDisplay* display = GetTerminal().GetDisplay();
    const std::int32_t width = display ? display->GetPixelWidth() : 0;
    const std::int32_t height = display ? display->GetPixelHeight() : 0;
    // On a 320 x 240 display the first variant gets 292 and 239, the J910_400 one 277 and 240.
    object.SetDefaultSize(width - m_variant.margin, height - m_variant.heightLess);
}

void TOGrSysMonitor::Paint(DGrObject& object)
{
    PaintSysMonitor_J700(object, m_variant.font, m_variant.margin);
}

void InstallSysMonitorAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kSysMonitorAdapters);
}
