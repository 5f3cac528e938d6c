/*
 * Writes system blocks as a record made of a header alone, checks their numbers and tells their
 * size in terminal memory. WriteObject passes the block to WriteBlock, which opens and closes the
 * block record with nothing in between. The header itself is borrowed from the terminal's text
 * block adapter, so both kinds of block share one header format.
 */
#include "adapters/core/TOSystemBlock.h"

#include "adapters/core/BlockMemory.h"
#include "adapters/core/ItemAdapters.h"
#include "core/DNumericFields.h"
#include "core/Validation.h"
#include "model/DSystemBlock.h"
#include "terminals/Terminal.h"

namespace {

using O = TOBlock::Option8;
using S = TOSystemBlock::SystemVariant;

//                                  password named  mail   bg  fg  option 8   no 3/4 name   J900
constexpr TOBlock::Variant kFields{    false, false, false, 15, 0, O::Never, false, false, false};
constexpr TOBlock::Variant kPassword{  true,  false, false, 15, 0, O::Never, false, false, false};

// A size other than 0 is a flat charge and 0 asks for counting. Each row holds a reference to its
// field row, so both must outlive the adapters.
constexpr S kSystem{kFields, 19};
constexpr S kSystem50_3{kPassword, 44};
constexpr S kSystem90{kPassword, 51};
constexpr S kSystemJ700{kPassword, 0};

// Whether a block of the older families has anything for the terminal.
bool CarriesAnything(const DBlock& block)
{
    // The key container may be null, which counts as no keys.
    const DContainer* keys = block.GetKeyContainer();
    return !block.GetHeaderField(DBlock::kIODisplay).GetText().empty()
           || !block.GetHeaderField(DBlock::kIOPrinter).GetText().empty()
           || !block.GetHeaderField(DBlock::kPassword).GetText().empty() || (keys && keys->GetCount() > 0);
}

} // namespace

TOSystemBlock::TOSystemBlock(Terminal& owner, const SystemVariant& variant)
    : TOBlock(owner, variant.fields), m_system(variant)
{
}

int TOSystemBlock::WriteObject(TransferMessage& message, DBase& object)
{
    auto* block = dynamic_cast<DSystemBlock*>(&object);
    return block ? WriteBlock(message, *block) : 0;
}

std::uint32_t TOSystemBlock::GetMemorySize(const DBase& object)
{
    return GetBlockMemorySize(dynamic_cast<const DBlock*>(&object));
}

std::uint32_t TOSystemBlock::GetBlockMemorySize(const DBlock* block) const
{
    // With size 19, a block with a display register costs 19, an empty one 0, and a null block 19.
    if (m_system.size != 0)
        return !block || CarriesAnything(*block) ? m_system.size : 0;
    const Terminal& terminal = GetTerminal();
    std::uint32_t size = BlockHeadSize(terminal);
    if (block) {
        // Header fields are compared with those of a new block, so CountHeaderTerms needs this
        // untouched one as its yardstick.
        const DSystemBlock fresh;
        size += CountHeaderTerms(terminal, *block, fresh, {2, 2});
    }
    return size + BlockTailSize(terminal);
}

int TOSystemBlock::ValidateField(const DBlock& block, int field, const DDataField& candidate) const
{
    if (field != DBlock::kNo)
        return TOBlock::ValidateField(block, field, candidate);
    // A candidate that is not an unsigned field fails like an unreserved number.
    const auto* number = dynamic_cast<const DUnsigned*>(&candidate);
    return number && GetTerminal().IsSpecialBlockNumber(int(number->GetValue())) ? kValid : kErrBlockNumber;
}

int TOSystemBlock::WriteBlockHeader(TransferMessage& message, DBlock& block)
{
    // A terminal without a text block adapter gives 0, which reports the header as not written.
    auto* text = dynamic_cast<TOBlock*>(GetTerminal().GetAdapter(AdapterKind::TextBlock));
    return text ? text->WriteBlockHeader(message, block) : 0;
}

int TOSystemBlock::WriteBlock(TransferMessage& message, DBlock& block)
{
    return BeginBlockRecord(message, block) && EndBlockRecord(message, block) ? 1 : 0;
}

void AddSystemBlockAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    const AdapterCreatorRow rows[] = {
        {"TOSystemBlock", &CreateVariantAdapter<TOSystemBlock, kSystem>},
        {"TOSystemBlock_50_3", &CreateVariantAdapter<TOSystemBlock, kSystem50_3>},
        {"TOSystemBlock_90", &CreateVariantAdapter<TOSystemBlock, kSystem90>},
        {"TOSystemBlock_J700", &CreateVariantAdapter<TOSystemBlock, kSystemJ700>},
    };
    AddAdapterCreators(creators, rows);
}
