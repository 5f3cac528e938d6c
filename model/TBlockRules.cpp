/*
 * Decides which block header fields are offered, checks their values and fills in the header of a
 * new block, with answers a terminal's adapter may override. ValidateBlock runs the virtual
 * ValidateField over the header in a fixed order and asks the virtual IsFieldOffered before the
 * optional fields, so an override of either changes the whole check. Limits come from the current
 * terminal, which must be set before a field can pass. The graphic-block and system-block classes
 * share one set of common defaults with the base.
 */
#include "model/TBlockRules.h"

#include "core/DIOValue.h"
#include "core/DNumericFields.h"
#include "core/ObjectAdapter.h"
#include "core/Validation.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DSetupOnline.h"
#include "model/ProjectAccessors.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <array>

namespace {

// Gives 0 for a field that holds no unsigned number, so text and signal fields can pass through
// the same call in ValidateField; their cases there read the candidate itself.
std::uint32_t NumberOf(const DDataField& field)
{
    const auto* number = dynamic_cast<const DUnsigned*>(&field);
    return number ? number->GetValue() : 0;
}

// The block list that holds a block: its parent, when that is one.
const DBlockContainer* BlockListOf(const DBlock& block)
{
    return dynamic_cast<const DBlockContainer*>(block.GetParent());
}

// The driver's check of an address; a set address must then be a bit address (the print signal:
// one whose data type the driver tells).
int ValidateSignal(const DDataField& candidate, bool printSignal)
{
    const auto* io = dynamic_cast<const DIOValue*>(&candidate);
    if (!io)
        return kValid;
    // The qualified name runs DIOValue's own check, bypassing any override in the field's class.
    if (!io->DIOValue::IsValidText(io->GetText()))
        return kErrInvalidIO;
    if (io->IsEmpty())
        return kValid;
    const bool bit = printSignal ? io->GetDataType() != 0 : io->IsDigital();
    return bit ? kValid : kErrIONotBit;
}

// The upper limit exempts special numbers, the lower limit exempts none. With limits 1 to 99 and
// 990 special, 99 and 990 pass, 100 is too large and 0 is too small.
int ValidateBlockNumber(const Terminal& terminal, std::uint32_t number)
{
    const int n = int(number);
    if (n > terminal.GetLastBlockNumber() && !terminal.IsSpecialBlockNumber(n))
        return kErrTooLarge;
    if (n < terminal.GetFirstBlockNumber())
        return kErrTooSmall;
    return kValid;
}

// Stricter than ValidateBlockNumber: a special number is refused as too large, and 0 is refused
// even where the terminal's first block number is 0. The number must then belong to a graphic
// block in the same list, so a block whose parent is no block list fails with kErrBackgroundBlock.
int ValidateBackgroundBlock(const Terminal& terminal, const DBlock& block, std::uint32_t number)
{
    const int n = int(number);
    if (n > terminal.GetLastBlockNumber() || terminal.IsSpecialBlockNumber(n))
        return kErrTooLarge;
    if (n < terminal.GetFirstBlockNumber() || n == 0)
        return kErrTooSmall;
    const DBlockContainer* blocks = BlockListOf(block);
    const DBlock* background = blocks ? blocks->FindBlock(number) : nullptr;
    return background && background->IsGraphicBlock() ? kValid : kErrBackgroundBlock;
}

} // namespace

// Asked of the adapter of the block's kind: the text-block adapter for a text block, the
// graphic-block adapter for a graphic block. The reserved graphic block 992 has a background block
// as any graphic block has, but no cursor fields; nor has any graphic block on a touch model.
bool TBlockRules::IsOfferedByKind(const DBlock& block, int field)
{
    const Terminal* terminal = GetCurrentTerminal();
    if (!terminal || block.IsSystemBlock() || !(block.IsTextBlock() || block.IsGraphicBlock()))
        return false;
    const AdapterKind kind = block.IsTextBlock() ? AdapterKind::TextBlock : AdapterKind::GraphicBlock;
    const bool cursor = field == DBlock::kCursorColor || field == DBlock::kCursorThickness;
    if (cursor && block.IsGraphicBlock() && (terminal->HasTouchKeys() || !block.IsOrdinaryBlock()))
        return false;
    // Null rules mean the field is not offered. The kind adapter is asked through
    // IsKindFieldOffered because the base IsFieldOffered would lead straight back to this method.
    const TBlockRules* rules = DBlock::RulesOf(terminal->GetAdapter(kind), terminal->HasAdapterKind(kind));
    return rules && rules->IsKindFieldOffered(block, field);
}

// Offered with the recipe directories of the recipe setup.
bool TBlockRules::IsRecipeDirectoryOffered()
{
    const DSetupRecipeSignals* recipes = GetSetupRecipeSignals();
    return recipes && recipes->m_enableDirectories.IsAvailable();
}

// One shared object, built at the first call and kept until the program ends, so callers may hold
// on to the reference.
const TBlockRules& TBlockRules::Base()
{
    static const TBlockRules rules;
    return rules;
}

// Fields that fall to the default, such as password, colours and mail, are offered only where an
// override says so.
bool TBlockRules::IsFieldOffered(const DBlock& block, int field) const
{
    switch (field) {
    case DBlock::kNo:
    case DBlock::kIODisplay:
    case DBlock::kIOPrinter:
    case DBlock::kIOPrCompl:
    case DBlock::kPrComplIOReset:
    case DBlock::kStatusWord:
        return true;
    case DBlock::kPreloadBlock:
    case DBlock::kPreloadBlockNo:
    case DBlock::kCursorColor:
    case DBlock::kCursorThickness:
        return IsOfferedByKind(block, field);
    case DBlock::kRecipeDirectory:
        return IsRecipeDirectoryOffered();
    default:
        return false;
    }
}

int TBlockRules::ValidateField(const DBlock& block, int field, const DDataField& candidate) const
{
    const Terminal* terminal = GetCurrentTerminal();
    if (!terminal)
        return kErrNotValid;
    const std::uint32_t value = NumberOf(candidate);
    switch (field) {
    case DBlock::kNo:
        return ValidateBlockNumber(*terminal, value);
    case DBlock::kIODisplay:
    case DBlock::kIOPrCompl:
    case DBlock::kMailToSignal:
    case DBlock::kIOMailCompl:
        return ValidateSignal(candidate, false);
    case DBlock::kIOPrinter:
        return ValidateSignal(candidate, true);
    case DBlock::kPassword:
        // A password of 6 characters passes, one of 7 is too long.
        return candidate.GetText().size() < 7 ? kValid : kErrStringTooLong;
    case DBlock::kBgColor:
    case DBlock::kFgColor:
        return kValidNoMessage;
    case DBlock::kCursorColor:
        return terminal->ValidateColor(int(value));
    case DBlock::kCursorThickness:
        // 1, 2 and 3 pass, 0 is too small and 4 too large. A candidate that is no unsigned number
        // counts as 0 and fails too.
        return value < 1 ? kErrTooSmall : value > 3 ? kErrTooLarge : kValid;
    case DBlock::kPreloadBlockNo:
        return ValidateBackgroundBlock(*terminal, block, value);
    default:
        return kValid;
    }
}

// Stops at the first failure, so the order of the two lists decides which field is reported.
// badField is written only on failure and otherwise keeps the caller's value.
int TBlockRules::ValidateBlock(const DBlock& block, int& badField) const
{
    // The checked fields in order; the second group only where the adapter offers the field.
    static constexpr std::array kAlways = {DBlock::kNo, DBlock::kName, DBlock::kIODisplay, DBlock::kIOPrinter,
                                           DBlock::kIOPrCompl, DBlock::kPrComplIOReset, DBlock::kStatusWord};
    static constexpr std::array kWhereOffered = {DBlock::kPassword, DBlock::kPreloadBlockNo, DBlock::kPreloadBlock,
                                                 DBlock::kMailToSignal, DBlock::kIOMailCompl, DBlock::kMailTo};
    auto check = [&](DBlock::Field field) {
        const int code = ValidateField(block, field, block.GetHeaderField(field));
        if (code != kValid && code != kValidNoMessage)
            badField = field;
        // The loops below take any non-zero code as a failure, so kValidNoMessage, which is a
        // pass, has to become kValid here.
        return code == kValidNoMessage ? kValid : code;
    };
    for (DBlock::Field field : kAlways)
        if (const int code = check(field))
            return code;
    const bool preload = static_cast<const DBoolean&>(block.GetHeaderField(DBlock::kPreloadBlock)).GetValue();
    for (DBlock::Field field : kWhereOffered) {
        // The background block number counts only while the preload flag is set. A new block has
        // the flag off and number 0, which ValidateBackgroundBlock refuses, so without this test
        // it would fail wherever the field is offered.
        if (!IsFieldOffered(block, field) || (field == DBlock::kPreloadBlockNo && !preload))
            continue;
        if (const int code = check(field))
            return code;
    }
    return kValid;
}

namespace {

// The header values every new block starts with; colours and cursor are the block adapter's.
void SetCommonDefaults(DBlock& block)
{
    block.SetNumber(0);
    for (DBlock::Field text : {DBlock::kName, DBlock::kIODisplay, DBlock::kIOPrinter, DBlock::kIOPrCompl, DBlock::kPassword})
        block.GetHeaderField(text).SetText("");
    // The casts here are unchecked: GetHeaderField must return a DBoolean for these two fields and
    // a DUnsigned for the two after them.
    static_cast<DBoolean&>(block.GetHeaderField(DBlock::kPrComplIOReset)).SetValue(0);
    static_cast<DBoolean&>(block.GetHeaderField(DBlock::kPreloadBlock)).SetValue(0);
    for (DBlock::Field field : {DBlock::kStatusWord, DBlock::kPreloadBlockNo})
        static_cast<DUnsigned&>(block.GetHeaderField(field)).SetValue(0);
}

// The rules an adapter answers, as TBlockRules::RulesOf does for the kind's rules class.
template <class Rules>
const Rules* KindRulesOf(const ObjectAdapter* adapter, bool modelHasKind)
{
    // Each Rules class gets its own base object. Null comes back only when there is neither an
    // adapter nor the kind; an adapter without the interface still gets the base answers.
    static const Rules base;
    if (!adapter)
        return modelHasKind ? &base : nullptr;
    const auto* rules = dynamic_cast<const Rules*>(adapter);
    return rules ? rules : &base;
}

} // namespace

void TBlockRules::SetDefaults(DBlock& block) const
{
    SetCommonDefaults(block);
    for (auto [field, value] : {std::pair{DBlock::kBgColor, 15u}, std::pair{DBlock::kFgColor, 0u},
                                std::pair{DBlock::kCursorColor, 15u}, std::pair{DBlock::kCursorThickness, 1u}})
        static_cast<DUnsigned&>(block.GetHeaderField(field)).SetValue(value);
}

int TGraphicBlockRules::ValidateGraphicBlock(const DGraphicBlock& block, int& badField) const
{
    // ValidateBlock is virtual, so an adapter's override of the header check, or of the check of a
    // single field, takes effect here.
    return ValidateBlock(block, badField);
}

void TGraphicBlockRules::SetGraphicBlockDefaults(DBlock& block) const
{
    // Calls the common part and not SetDefaults, which would overwrite the colours and cursor that
    // have to stay.
    SetCommonDefaults(block);
}

const TGraphicBlockRules* TGraphicBlockRules::Of(const ObjectAdapter* adapter, bool modelHasKind)
{
    return KindRulesOf<TGraphicBlockRules>(adapter, modelHasKind);
}

void TSystemBlockRules::SetSystemBlockDefaults(DBlock& block) const
{
    SetCommonDefaults(block);
}

const TSystemBlockRules* TSystemBlockRules::Of(const ObjectAdapter* adapter, bool modelHasKind)
{
    return KindRulesOf<TSystemBlockRules>(adapter, modelHasKind);
}

// k must be 1 to 9, as 0 would shift by a negative count. Options 1 to 7 use bit k - 1, while 8
// and 9 sit one place lower, so 7 and 8 share a bit. For k = 7 the bit is 64 whether 7 stays or
// becomes 8; for k = 9 it is first 256, then 128.
void TBlockRules::MapOption(int k, std::uint32_t blockNumber, int& option, std::uint32_t& bit) const
{
    option = k;
    // Option 7 gives way to 8 only where the block number forbids 7 and allows 8. If both are
    // forbidden, 7 stays.
    if (k == 7 && !IsOptionAllowed(7, blockNumber) && IsOptionAllowed(8, blockNumber))
        option = 8;
    bit = 1u << (k - 1);
    if (option == 8 || option == 9)
        bit = 1u << (option - 2);
}
