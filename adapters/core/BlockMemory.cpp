/*
 * Computes the bytes a block header takes, in three parts: a fixed head, a sum of terms and a
 * fixed tail. A header field adds its term only when its text differs from that of the fresh block
 * passed in, so an unchanged field costs nothing. The block keys work differently: one key with
 * settings of its own makes the whole key range count.
 */
#include "adapters/core/BlockMemory.h"

#include "adapters/core/TObject.h"
#include "core/DNumericFields.h"
#include "model/DBlock.h"
#include "model/DKey.h"
#include "model/DKeyContainer.h"
#include "model/DKeyField.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"

namespace {

// Comparing by text lets one test serve fields of different kinds.
bool Differs(const DBlock& block, const DBlock& fresh, DBlock::Field field)
{
    return block.GetHeaderField(field).GetText() != fresh.GetHeaderField(field).GetText();
}

// Whether a key of the range carries a type, address or (with security levels) level of its own.
bool DefinesBlockKeys(const Terminal& terminal, const DBlock& block)
{
    const TFKey* range = terminal.GetBlockFunctionKeys();
    auto* keys = dynamic_cast<DKeyContainer*>(block.GetKeyContainer());
    if (!range || !keys)
        return false;
    const DKey fresh;
    const bool levels = terminal.GetTFSecurityLevel() != nullptr;
    // Both ends belong to the range, so 1 to 8 looks up eight keys. A number without a key counts
    // as unchanged.
    for (int n = range->GetFirst(); n <= range->GetLast(); ++n) {
        const DKey* key = keys->FindKey(std::uint32_t(n));
        if (key && (key->m_type.GetValue() != fresh.m_type.GetValue() || key->m_io.GetText() != fresh.m_io.GetText()
                    || (levels && key->m_securityLevel.GetValue() != fresh.m_securityLevel.GetValue())))
            return true;
    }
    return false;
}

} // namespace

std::uint32_t BlockHeadSize(const Terminal& terminal)
{
    // With header sizes 2, 3 and 4 this gives 2 * 9 + 1 = 19.
    return std::uint32_t(2 * (terminal.GetObjectHeaderSize1() + terminal.GetObjectHeaderSize2()
                              + terminal.GetObjectHeaderSize3()) + 1);
}

std::uint32_t BlockTailSize(const Terminal& terminal)
{
    return std::uint32_t(terminal.GetObjectOverhead() + terminal.GetObjectOverhead2() + 1);
}

std::uint32_t CountHeaderTerms(const Terminal& terminal, const DBlock& block, const DBlock& fresh,
                               const BlockSizeTerms& terms)
{
    const auto ioRef = std::uint32_t(terminal.GetIOReferenceSize());
    const auto color = std::uint32_t(terminal.GetColorSize());
    struct Term
    {
        DBlock::Field field;
        std::uint32_t bytes;
    };
    // Fields counted where they are offered and differ.
    const Term offered[] = {
        {DBlock::kIODisplay, 1 + ioRef}, {DBlock::kIOPrinter, 1 + ioRef}, {DBlock::kIOPrCompl, 1 + ioRef},
        {DBlock::kPrComplIOReset, 2},    {DBlock::kStatusWord, 3},        {DBlock::kPassword, 3},
        {DBlock::kBgColor, 1 + color},   {DBlock::kFgColor, 1 + color},
    };
    std::uint32_t size = 0;
    if (Differs(block, fresh, DBlock::kNo))
        size += 3;
    // A name changed to "PUMP" costs 3 + 4 = 7 bytes.
    if (Differs(block, fresh, DBlock::kName))
        size += 3 + std::uint32_t(block.GetHeaderField(DBlock::kName).GetText().size());
    for (const Term& term : offered)
        if (block.GetHeaderField(term.field).IsAvailable() && Differs(block, fresh, term.field))
            size += term.bytes;
    if (terminal.GetTFSecurityLevel() && Differs(block, fresh, DBlock::kSecurityLevel))
        size += terms.securityLevel;
    // The key field is sized by its own adapter and is not compared with the fresh block; a
    // terminal without that adapter adds nothing.
    if (DKeyField* keyField = block.GetKeyField())
        if (ObjectAdapter* adapter = terminal.GetAdapter(AdapterKind::KeyField))
            size += adapter->GetMemorySize(*keyField);
    // A true result also means the range exists, so it can be dereferenced below. Eight keys with
    // a 4-byte I/O reference and perKey 3 add 8 * 7 = 56.
    if (DefinesBlockKeys(terminal, block))
        size += std::uint32_t(terminal.GetBlockFunctionKeys()->GetCount()) * (ioRef + terms.perKey);
    return size;
}
