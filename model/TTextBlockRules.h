#pragma once

#include "model/TBlockRules.h"

#include <cstdint>

class DDataField;
class DTextBlock;
class ObjectAdapter;

// What the text-block adapter of a terminal family decides beyond the block header. A text-block
// adapter variant derives from TObject and from this class; one that does not answers as written
// here (the base text-block adapter). A text-block adapter is a block adapter too, so the header
// rules are a virtual base.
class TTextBlockRules : public virtual TBlockRules
{
public:
    virtual bool IsWidthOffered() const { return true; }
    // Offered where the display has a large text grid.
    virtual bool IsScreenSizeOffered() const;
    virtual int ValidateWidth(const DDataField&) const { return 0; }
    // 1001 without a large text grid; valid for "Report" and for the display's text grid or its
    // large one; 1002 otherwise.
    virtual int ValidateScreenSize(const DDataField& candidate) const;
    // Most columns of a row of free length and most rows of a block; 0: no limit.
    virtual std::uint32_t GetMaxColumns() const { return 0; }
    virtual std::uint32_t GetMaxRows() const { return 0; }
    // The highest row the editor moves its cursor to, and whether it scrolls below the rows shown.
    virtual std::uint32_t GetLastRow() const { return 2047; }
    virtual bool IsScrollable() const { return true; }
    // The header check, then the width check where the width is offered.
    virtual int ValidateTextBlock(const DTextBlock& block, int& badField) const;
    // A new text block: rows of free length on the display's text screen.
    virtual void SetTextBlockDefaults(DTextBlock& block) const;

    static const TTextBlockRules& Base();
    // The rules an adapter of the kind answers: its own, the base rules for an adapter (or a kind of
    // the model) that answers none, null when the model lacks the kind.
    static const TTextBlockRules* Of(const ObjectAdapter* adapter, bool modelHasKind);
};

// The static character and static string adapters: the terminal bytes of a record without its text.
// A string on a model without a string adapter costs one character record per character.
class TStaticTextRules
{
public:
    explicit TStaticTextRules(std::uint32_t baseSize = 0) : m_baseSize(baseSize) {}
    virtual ~TStaticTextRules() = default;
    virtual std::uint32_t GetEmptyRecordSize() const { return m_baseSize; }
    // The bytes of a static character holding the character: an empty record's, unless the block
    // records leave the character out.
    virtual std::uint32_t GetCharRecordSize(char) const { return GetEmptyRecordSize(); }

    // The base character adapter's record is one byte; the root adapter counts nothing for a
    // string record.
    static const TStaticTextRules& BaseChar();
    static const TStaticTextRules& BaseString();

private:
    std::uint32_t m_baseSize;
};
