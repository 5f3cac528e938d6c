#pragma once

#include "adapters/core/TOBlock.h"
#include "model/TTextBlockRules.h"

#include <cstdint>
#include <memory>

class DTextBlock;
class DTxObject;

// The adapter of text blocks of a terminal family: the row width and screen size of a text block,
// its checks, defaults and editor limits, the block header in the family's form (which the system
// blocks share), the block's contents in one of the family's layouts (a character stream, object
// records in two passes, or object records in block order), the records the contents take and the
// block's size in terminal memory. The objects go through their own adapters. The variants are
// rows of data.
class TOTextBlock : public TOBlock, public TTextBlockRules
{
public:
    enum class Header : std::uint8_t { Base, F50_3, F90, J700, J300, J50, J700_200, J900 };
    // How the objects follow the header.
    enum class Content : std::uint8_t {
        Stream,    // the cells as bytes from (0, 0), dynamic objects as groups in between
        TwoPass,   // dynamic object records, then one record per character of fixed text
        JChars,    // object records in block order, fixed text as characters
        JStrings,  // object records in block order, fixed text as one string per line
    };
    // The block options a generation offers (see IsOptionAllowed).
    enum class Options : std::uint8_t { Base, J700, J700_120, J200, J100, J50, Tarvik10, Tarvik20 };
    // The screen size a new block gets: as it is, the display's text screen, or a fixed value.
    static constexpr std::uint8_t kScreenKept = 0;
    static constexpr std::uint8_t kScreenOfDisplay = 255;

    struct TextVariant
    {
        const TOBlock::Variant& fields;  // password, or name and colours
        Header header;
        Content content;
        Options options;
        std::uint32_t size;          // bytes of a block; 0: counted
        std::uint32_t maxBlockSize;
        bool signals;                // the signals and the status word are offered
        bool widthOffered;
        bool widthRequired;          // a width of 0 is refused
        bool colorDefaults;          // a new block takes the colours below and security level 0
        std::uint8_t bgColor;
        std::uint8_t fgColor;
        std::uint8_t screenSize;     // kScreenKept, kScreenOfDisplay or a value
        std::uint32_t lineLength;    // editor: cells of a row of free length; 0: no limit
        std::uint32_t lastRow;       // editor: highest row an object is inserted at; 0: no limit
        std::uint32_t cursorRow;     // editor: highest row of the cursor
        bool scrollable;
    };

    TOTextBlock(Terminal& owner, const TextVariant& variant);

    using TOBlock::ValidateField;
    int WriteObject(TransferMessage& message, DBase& object) override;
    int ReadObject(TransferMessage& message, DBase& object) override;
    std::uint32_t GetMemorySize(const DBase& object) override;
    // The size of the block in terminal memory; with none, that of an empty block of the variant.
    std::uint32_t GetBlockMemorySize(const DBlock* block) const;

    bool IsFieldOffered(const DBlock& block, int field) const override;
    int ValidateField(const DBlock& block, int field, const DDataField& candidate) const override;
    bool IsOptionAllowed(int option, std::uint32_t blockNumber) const override;
    std::uint32_t GetMaxBlockSize() const override { return m_text.maxBlockSize; }

    bool IsWidthOffered() const override { return m_text.widthOffered; }
    int ValidateWidth(const DDataField& candidate) const override;
    std::uint32_t GetMaxColumns() const override { return m_text.lineLength; }
    std::uint32_t GetMaxRows() const override { return m_text.lastRow; }
    std::uint32_t GetLastRow() const override { return m_text.cursorRow; }
    bool IsScrollable() const override { return m_text.scrollable; }
    // The header check and the width; the J families then check the colours (a colour check that
    // does not apply lets the check go on) and the security level.
    int ValidateTextBlock(const DTextBlock& block, int& badField) const override;
    void SetTextBlockDefaults(DTextBlock& block) const override;

    // The header of a text or system block in the family's form; 0 when it does not fit.
    int WriteBlockHeader(TransferMessage& message, DBlock& block) override;
    // blockKind becomes 0 for a text block, 1 for another kind; 0 without the block number (or
    // where the block cannot hold a key read).
    int ReadBlockHeader(TransferMessage& message, DBlock& block, int& blockKind) override;
    // The records the block's contents take, as the J headers announce them.
    std::uint32_t CountBlockRecords(const DBlock& block) override;
    std::uint32_t CountTextBlockRecords(const DBlock& block) const;
    // The header's block-kind field, and a field read back applied to the block.
    int GetBlockKindCode(DBlock& block) const;
    void ApplyBlockKindCode(std::uint32_t code, DBlock& block, int& blockKind) const;

private:
    bool IsJFamily() const { return m_text.size == 0; }
    // The header defaults of a block about to be read: the block adapter's, then the text block's.
    void SetReadDefaults(DBlock& block) const;
    // What a text block's defaults change of the block adapter's: colours, security level, row
    // width and screen size.
    void SetTextDefaults(DBlock& block) const;

    int WriteBaseHeader(TransferMessage& message, DBlock& block) const;
    int WriteJ700Header(TransferMessage& message, DBlock& block) const;
    int WriteJ300Header(TransferMessage& message, DBlock& block) const;
    int WriteJ50Header(TransferMessage& message, DBlock& block) const;
    int WriteJ700_200Tail(TransferMessage& message, DBlock& block) const;
    int ReadBaseHeader(TransferMessage& message, DBlock& block, int& blockKind) const;
    int ReadJHeader(TransferMessage& message, DBlock& block, int& blockKind) const;
    int ReadJ700_200Tail(TransferMessage& message, DBlock& block) const;
    // The model's block adapter, which writes the J900 header and the header extension.
    TOBlock* ModelBlockAdapter() const;

    int WriteStream(TransferMessage& message, DTextBlock& block);
    int WriteTwoPass(TransferMessage& message, DTextBlock& block);
    int WriteOnePass(TransferMessage& message, DTextBlock& block);
    // One object record, whole in one frame; with groupFirst a group end before it (the character
    // stream's groups). A kind the model lacks is left out.
    bool WriteObjectRecord(TransferMessage& message, DBase& object, bool groupFirst, std::uint32_t bytes);
    // The adapter's memory size of an object of its kind.
    std::uint32_t AdapterSize(const DBase& object) const;
    // Whether a character of fixed text goes to the terminal as a record.
    bool SendsChar(char character) const;

    int ReadStream(TransferMessage& message, DTextBlock& block);
    int ReadObjectRecords(TransferMessage& message, DTextBlock& block);
    // Adds an object read back in cell order; a fixed blank, or an object the block cannot take, is
    // dropped and counted as skipped.
    void Append(TransferMessage& message, DTextBlock& block, std::unique_ptr<DBase> object);

    const TextVariant& m_text;
};
