#pragma once

#include "adapters/core/TObject.h"
#include "model/DBlock.h"
#include "model/TBlockRules.h"

#include <cstdint>
#include <string>
#include <string_view>

class DDataField;
class DUnsigned;
class Terminal;
class TransferMessage;

// A number field of a block's header.
std::uint32_t NumberOf(const DBlock& block, DBlock::Field field);

// The block adapter of a terminal family: which header fields its blocks have, their checks and
// defaults, the framing of a block record, the header extension (mail and recipe directory) and,
// in the J900 families, the block header with the block's own function keys. The variants are
// rows of data.
class TOBlock : public TObject, public virtual TBlockRules, public TBlockHeaderReader
{
public:
    // Whether option 8 ("Disable PREV function") may be chosen.
    enum class Option8 : std::uint8_t { Never, WithoutTouch };
    struct Variant
    {
        bool password;        // the block password is offered
        bool named;           // name and block colours offered, colours checked by the model
        bool mail;            // the mail fields are offered
        std::uint8_t bgColor;
        std::uint8_t fgColor;
        Option8 option8;
        bool noAlarmKeyOptions;  // options 3 and 4 never
        bool nameFromDisplay;    // the name is as long as a text row
        bool j900Header;         // the J900 block header with the block keys
    };

    TOBlock(Terminal& owner, const Variant& variant) : TObject(owner), m_variant(variant) {}

    using TObject::ValidateField;
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
    // The memory of a block is its kind adapter's count.
    std::uint32_t GetMemorySize(const DBase& object) override;

    bool IsFieldOffered(const DBlock& block, int field) const override;
    int ValidateField(const DBlock& block, int field, const DDataField& candidate) const override;
    bool IsOptionAllowed(int option, std::uint32_t blockNumber) const override;
    void SetDefaults(DBlock& block) const override;
    std::size_t GetMaxNameLength() const override;

    // The listed recipients (a comma-separated list of numbers) must be recipients of the setup's
    // mail client; 1075 for one that is not, 1001 where the mail fields are not offered.
    int ValidateMailTo(const DBlock& block, const DDataField& candidate) const;

    // The record of a block: code 14, the kind adapter's header and an ENQ; the block's memory
    // counts as done. False when the header did not fit.
    bool BeginBlockRecord(TransferMessage& message, DBlock& block);
    // The record's BEL (not on the older graphic terminals) and its last frame.
    bool EndBlockRecord(TransferMessage& message, DBlock& block);
    // The block header: the J900 header where the family has it, else the kind adapter's.
    virtual int WriteBlockHeader(TransferMessage& message, DBlock& block);
    // blockKind becomes 0 for a text block, 1 for any other kind.
    int ReadBlockHeader(TransferMessage& message, DBlock& block, int& blockKind) override;
    int WriteHeaderExtension(TransferMessage& message, DBlock& block) const;
    int ReadHeaderExtension(TransferMessage& message, DBlock& block) const;
    // Every key of the model's block-key range, a blank key where the block defines none.
    int WriteBlockKeys(TransferMessage& message, DBlock& block) const;
    int ReadBlockKeys(TransferMessage& message, DBlock& block) const;
    // The records a block's objects take: its kind adapter's count, else its children.
    virtual std::uint32_t CountBlockRecords(const DBlock& block);
    // The family writes the J900 block header, which the J900 graphic blocks take from it.
    bool WritesJ900Header() const { return m_variant.j900Header; }

protected:
    // The J-family part of a block's check, after the base rules: its colours (a field whose check
    // does not apply is passed over) and, where the model has them, its security level.
    int ValidateJHeader(const DBlock& block, int& badField) const;
    // The text of the next header field; false when none is left. empty tells whether it was empty.
    static bool NextField(TransferMessage& message, std::string& text, bool& empty);
    // A number field of a header read back: stored when the field was not empty; false when none
    // was left.
    static bool ReadNumber(TransferMessage& message, DUnsigned& field);
    // The leading decimal digits of a text as a number (0 without any).
    static std::uint32_t ToNumber(std::string_view text);
    // The block's keys of numbers first to last, a blank key where the block defines none; 0 at the
    // first that does not fit.
    int WriteKeyRange(TransferMessage& message, const DBlock& block, int first, int last) const;
    // Key records of numbers first to last read back: a key that is not blank is stored under the
    // number read (unless its last field was empty, with keepEmptyLast false); 0 when the block
    // cannot hold it.
    int ReadKeyRange(TransferMessage& message, DBlock& block, int first, int last, bool keepEmptyLast) const;

private:
    // The model's adapter of the block's kind when it is a block adapter other than this one.
    TOBlock* KindAdapter(const DBlock& block) const;

    const Variant& m_variant;
};
