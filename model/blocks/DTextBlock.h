#pragma once

#include "core/DFScreenSize.h"
#include "model/blocks/DBlock.h"

// A screen of character cells: text-block objects stand at a row and a column. It adds the row
// width (0: rows of free length, each ended by a line end) to the block header.
class DTextBlock : public DBlock
{
public:
    // Offered and checked by the terminal's text-block adapter.
    class BlockWidthField : public DUnsigned
    {
    public:
        BlockWidthField() : DUnsigned("Blockwidth") {}
        bool IsAvailable() const override;
        bool IsValid() const override;
        bool IsValidText(std::string_view text) const override;
    };

    // The terminal text screen the block is made for; offered where IsScreenSizeOffered says so.
    class ScreenSizeField : public DFScreenSize
    {
    public:
        bool IsAvailable() const override;
    };

    static const RuntimeClass kRuntimeClass;

    DTextBlock();
    explicit DTextBlock(std::uint32_t number);

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    // Reads as a block does, but answers success also after a failure, as text blocks always have.
    bool ReadText(TextFormFile& file) override;
    bool IsSupportedByTerminal() const override;
    std::uint32_t GetType() const override { return kTypeTextBlock; }
    bool IsEquivalent(const DBase& other) const override;
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DTextBlock>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override;
    bool AcceptsChildType(std::uint32_t type) const override;
    bool IsTextBlock() const override { return true; }
    // The block header and the screen size; the row width and the objects stay.
    void CopyBlock(const DBlock& source) override;

    // Whether the terminal lets a text block choose its screen size: its text-block adapter offers
    // it where the display has a large text grid.
    static bool IsScreenSizeOffered();

    std::uint32_t GetBlockWidth() const { return m_blockWidth.GetValue(); }
    void SetBlockWidth(std::uint32_t width) { m_blockWidth.SetValue(width); }
    ScreenSizeField& GetScreenSizeField() { return m_screenSize; }

private:
    static bool EnumTextBlockFields(DBase& object, int index, FieldRef& ref);
    void InitializeTextBlock();

    BlockWidthField m_blockWidth;
    ScreenSizeField m_screenSize;
};
