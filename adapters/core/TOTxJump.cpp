/*
 * Transfers a text block's jump, whose record holds the single field "BlockNo", and gives its
 * memory size. Defaults come from the rules base, reading and writing from TOTxObject.
 */
#include "adapters/core/TOTxJump.h"

#include "adapters/core/ItemAdapters.h"
#include "model/DTxDynamicKinds.h"
#include "terminals/Terminal.h"

namespace {

constexpr TxFamily kBase = TxFamily::Base;
constexpr TxFamily k50_3 = TxFamily::Base50_3;
constexpr TxFamily k90 = TxFamily::F90;
constexpr TxFamily kJ = TxFamily::J;

} // namespace

// Joins the rules side's overload to the virtual MemorySize.
std::uint32_t TOTxJump::GetMemorySize(const DTxFieldObject& object) const
{
    return MemorySize(&object);
}

void TOTxJump::SetDefaults(DTxObject& object) const
{
    TTxDynamicRules::SetDefaults(static_cast<DTxFieldObject&>(object));
}

std::vector<TxRecordField> TOTxJump::RecordFields(DTxObject& object) const
{
    return {{static_cast<DTxFieldObject&>(object).FindField("BlockNo"), TxItem::Number}};
}

int TOTxJump::ReadRecord(TransferMessage& message, DTxObject& object, std::uint32_t& row, std::uint32_t& column)
{
    if (!IsJFamily())
        return TOTxObject::ReadRecord(message, object, row, column);
    // Row, column and "BlockNo" make 3; a J record that ends earlier fails, though the fields read
    // so far are already stored.
    return ReadRecordJ(message, object, row, column) == 3 ? 1 : 0;
}

std::uint32_t TOTxJump::MemorySize(const DBase*) const
{
    if (!IsJFamily())
        return 9;
    // The object is not looked at, so a jump with default values costs as much as a changed one.
    return GetTerminal().CountsMemorySize() ? Overheads() + 6 : 0;
}

void AddJumpAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    const AdapterCreatorRow rows[] = {
        {"TOTxJump", &CreateVariantAdapter<TOTxJump, kBase>},
        {"TOTxJump_50_3", &CreateVariantAdapter<TOTxJump, k50_3>},
        {"TOTxJump_90", &CreateVariantAdapter<TOTxJump, k90>},
        {"TOTxJump_J700", &CreateVariantAdapter<TOTxJump, kJ>},
    };
    AddAdapterCreators(creators, rows);
}
