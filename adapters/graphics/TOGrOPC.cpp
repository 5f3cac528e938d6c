/*
 * Sends, reads and sizes the OPC object, taking a freshly constructed object as the yardstick for
 * what needs sending and what costs memory. Writing and reading build their field list with the
 * same helper, so both agree on whether the two edge fields are present on the terminal at hand.
 */
#include "adapters/graphics/TOGrOPC.h"

#include "adapters/graphics/GrRecord.h"
#include "model/DGrSymbolKinds.h"
#include "terminals/Terminal.h"

#include <span>

namespace {

using S = GrSource;
using F = GrForm;

// The record on models that resize objects; the others leave out the two edges.
constexpr GrRecordField kRecord[] = {
    {S::X, F::Signed, nullptr, true},
    {S::Y, F::Signed, nullptr, true},
    {S::Field, F::Text, "IO", true},
    {S::IOType, F::Signed, "IO", true},  // empty together with its address
    {S::Field, F::Text, "SymbolOff", true},
    {S::Field, F::Text, "SymbolOn", true},
    {S::Field, F::Signed, "Man", true},
    {S::Field, F::Unsigned, "SecurityLevel", true},
    {S::HexText, F::Unsigned, "Mask", true},
    {S::Field, F::Text, "CommandIO", true},
    {S::Field, F::Unsigned, "CodeOff", true},
    {S::Field, F::Unsigned, "CodeOn", true},
    {S::SizeRight},
    {S::SizeBottom},
    {S::Field, F::Signed, "ObjectId"},
};
// This is the index of the SizeRight row, with SizeBottom right behind it. Inserting or removing a
// row above them means changing this number, or the wrong fields are dropped.
constexpr std::size_t kSizeFields = 12;
constexpr std::size_t kSizeFieldCount = 2;
// Counting stops at CodeOn, before the optional edges, so the result means the same for the long
// and the short record.
constexpr int kCountedReads = 12;

// Width and height have no row here; GetMemorySize adds them itself.
constexpr GrCost kCosts[] = {
    {"x", GrCostUnit::Coordinate},       {"y", GrCostUnit::Coordinate},     {"IO", GrCostUnit::IOReference},
    {"SymbolOff", GrCostUnit::Text},     {"SymbolOn", GrCostUnit::Text},    {"Man", GrCostUnit::Small},
    {"SecurityLevel", GrCostUnit::Word}, {"Mask", GrCostUnit::Word},        {"CommandIO", GrCostUnit::IOReference},
    {"CodeOff", GrCostUnit::Word},       {"CodeOn", GrCostUnit::Word},
};
constexpr std::uint32_t kDynamicsCost = 3;

const AdapterCreatorRow kOPCAdapters[] = {
    {"TOGrOPC", &CreateAdapter<TOGrOPC>},
};

// The record's fields on the model: without the two edges where objects keep their symbols' size.
std::vector<GrRecordField> RecordOf(const Terminal& terminal)
{
    std::vector<GrRecordField> record(std::begin(kRecord), std::end(kRecord));
    // Erasing indexes 12 and 13 leaves 13 fields, with ObjectId directly after CodeOn.
    if (!terminal.HasScalableSymbols())
        record.erase(record.begin() + kSizeFields, record.begin() + kSizeFields + kSizeFieldCount);
    return record;
}

} // namespace

TOGrOPC::TOGrOPC(Terminal& owner) : TOGrObject(owner), TGrKindRules(kTypeGrOPC)
{
}

int TOGrOPC::WriteObject(TransferMessage& message, DBase& object)
{
    // A new object takes the current model's defaults in its constructor.
    DGrOPC reference;
    return WriteGrRecord(message, GetTerminal(), static_cast<DGrObject&>(object), RecordOf(GetTerminal()), &reference);
}

int TOGrOPC::ReadObject(TransferMessage& message, DBase& object)
{
    int read = 0;
    // No defaults are set here. Empty fields leave the object's values alone, and the writer
    // empties fields equal to a new object's, so the object passed in should still hold a new
    // object's values.
    ReadGrRecord(message, GetTerminal(), static_cast<DGrObject&>(object), RecordOf(GetTerminal()),
                 {true, false, kCountedReads}, read);
    return read;
}

std::uint32_t TOGrOPC::GetMemorySize(const DBase& object)
{
    const DGrOPC reference;
    std::uint32_t size = CountGrSize(GetTerminal(), object, reference, kCosts, kDynamicsCost);
    const auto* opc = dynamic_cast<const DGrOPC*>(&object);
    if (opc && GetTerminal().HasScalableFonts()) {
        // With a position size of 2 each changed dimension adds 3, so a new width and a new height
        // add 6.
        const std::uint32_t coordinate = std::uint32_t(GetTerminal().GetPositionSize()) + 1;
        size += opc->GetWidth() != reference.GetWidth() ? coordinate : 0;
        size += opc->GetHeight() != reference.GetHeight() ? coordinate : 0;
    }
    return size;
}

void InstallOPCAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kOPCAdapters);
}
