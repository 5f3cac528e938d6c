#pragma once

#include "model/DTextBlock.h"

#include <memory>

// The text block that carries a text block editor's objects over the clipboard: the block, then the
// project's languages and each multi-language text of its objects in every one of them. Read back,
// every text gets an entry holding each language's text (with index re-use, the entry it names
// when that one holds them all): a paste brings every language's text, also after a cut or into
// another project, whatever the re-use setting.
class TextClipboardBlock final : public DTextBlock
{
public:
    TextClipboardBlock() = default;
    // Takes the objects, the header and the width of a block copied from an edited one.
    explicit TextClipboardBlock(DTextBlock& copied);

    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<TextClipboardBlock>(); }
    void Serialize(Archive& archive) override;

private:
    void WriteLanguageTexts(Archive& archive);
    // Reads the texts carried and gives each text of the objects its entry.
    void ReadLanguageTexts(Archive& archive);
};
