#pragma once

#include "adapters/core/TOGrObject.h"
#include "adapters/graphics/GrFamily.h"
#include "adapters/graphics/GrRecord.h"
#include "model/TGrChoiceRules.h"
#include "model/TGrKindRules.h"
#include "model/TGrStaticTextRules.h"
#include "model/TGrValueRules.h"
#include "terminals/AdapterCreators.h"

#include <span>

// One family variant of a graphic text kind (static text, digital text, jump, multiple choice):
// its record, how the record is read back, what a new object gets and how its size is counted.
struct GrTextVariant
{
    const char* kindTag;
    std::span<const GrRecordField> record;
    // The rows before the multiple choice's texts and switches; the rest follow them.
    std::size_t middleAt;
    // The J-series: fields that come empty keep the object's value.
    GrReadRule read;
    // The reader first gives the object its defaults (so missing fields end at them).
    bool defaultsFirst;
    // The family's defaults after the kind's own; empty for the oldest family.
    std::span<const GrDefault> defaults;
    std::uint32_t fixedSize;  // 0: counted
    std::uint32_t maxChars;   // 0: the kind's own limit
    // The record carries the character count and the text may be aligned right.
    bool charCount;
    // Static texts: frame and alignment apply; the background applies.
    bool frameAndAdjust;
    bool background;
    GrFamily family;
};

// The text kinds' shared work on a variant row.
class TOGrTextKind : public TOGrObject
{
public:
    TOGrTextKind(Terminal& owner, const GrTextVariant& variant) : TOGrObject(owner), m_variant(variant) {}

    int WriteObject(TransferMessage& message, DBase& object) override;
    int ReadObject(TransferMessage& message, DBase& object) override;
    std::string GetKindTag() const override { return m_variant.kindTag; }
    // Each family draws the kind with its own kit.
    void Paint(DGrObject& object) override;

protected:
    virtual void PaintJ700(DGrObject& object) = 0;
    virtual void PaintJ300(DGrObject& object) = 0;
    // The kinds without a base-family variant draw nothing there.
    virtual void PaintBase(DGrObject&) {}
    bool IsJSeries() const { return !m_variant.defaults.empty(); }
    bool ColoursApply() const;
    // The family's defaults and the font of code 1.
    void ApplyFamilyDefaults(DGrObject& object) const;
    virtual void SetObjectDefaults(DGrObject& object) const = 0;
    // The record's own fields between the head and tail of the row list; the multiple choice's
    // texts.
    virtual int WriteMiddle(TransferMessage&, DGrObject&) { return 1; }
    virtual void ReadMiddle(TransferMessage&, DGrObject&) {}

    const GrTextVariant& m_variant;
};

// A static text: the text in a font with, on the newer families, colours, frame and alignment;
// record "GX".
class TOGrStaticText : public TOGrTextKind, public TGrStaticTextRules
{
public:
    using TOGrTextKind::TOGrTextKind;

    std::uint32_t GetMemorySize(const DBase& object) override;

    bool IsFrameAvailable(const DDataField&) const override { return m_variant.frameAndAdjust; }
    bool IsAdjustAvailable(const DDataField&) const override { return m_variant.frameAndAdjust; }
    bool IsBgColorAvailable(const DDataField&) const override { return m_variant.background; }
    bool IsTextColorAvailable(const DDataField&) const override { return ColoursApply(); }
    int ValidateTextColor(const DDataField& colour) const override;
    void SetDefaults(DGrStaticText& object) const override;
    std::uint32_t GetMaxTextLength() const override;

protected:
    void PaintJ700(DGrObject& object) override;
    void PaintJ300(DGrObject& object) override;
    void PaintBase(DGrObject& object) override;
    void SetObjectDefaults(DGrObject& object) const override;
};

// A digital text: one of two texts by a bit signal; record "DT".
class TOGrDigText : public TOGrTextKind, public TGrKindRules
{
public:
    TOGrDigText(Terminal& owner, const GrTextVariant& variant);

    std::uint32_t GetMemorySize(const DBase& object) override;

    bool IsFieldOffered(const DGrObject& object, int role) const override;
    int ValidateField(const DGrObject& object, int role, const DDataField& candidate) const override;
    // The signal, the on and off texts, frame, colours, security level, then the alignment.
    int ValidateObject(const DGrObject& object, const DDataField*& badField) const override;
    void SetDefaults(DGrObject& object) const override;
    std::uint32_t GetMaxChars() const override { return m_variant.maxChars; }
    bool UsesCharCount() const override { return m_variant.charCount; }

protected:
    void PaintJ700(DGrObject& object) override;
    void PaintJ300(DGrObject& object) override;
    void PaintBase(DGrObject& object) override;
    void SetObjectDefaults(DGrObject& object) const override { SetDefaults(object); }
};

// A jump to a block by number; record "JM".
class TOGrJump : public TOGrTextKind, public TGrKindRules
{
public:
    TOGrJump(Terminal& owner, const GrTextVariant& variant);

    std::uint32_t GetMemorySize(const DBase& object) override;

    bool IsFieldOffered(const DGrObject& object, int role) const override;
    int ValidateField(const DGrObject& object, int role, const DDataField& candidate) const override;
    void SetDefaults(DGrObject& object) const override;
    std::uint32_t GetMaxChars() const override { return m_variant.maxChars; }
    bool UsesCharCount() const override { return m_variant.charCount; }

protected:
    void PaintJ700(DGrObject& object) override;
    void PaintJ300(DGrObject& object) override;
    void PaintBase(DGrObject& object) override;
    void SetObjectDefaults(DGrObject& object) const override { SetDefaults(object); }
};

// A multiple choice: one of eight texts by a word signal; record "ML" on the oldest family, "GM"
// on the J-series.
class TOGrMultipleChoice : public TOGrTextKind, public TGrChoiceRules
{
public:
    TOGrMultipleChoice(Terminal& owner, const GrTextVariant& variant, const TGrChoiceRules& rules);

    std::uint32_t GetMemorySize(const DBase& object) override;

    bool IsFieldOffered(const DGrObject& object, int role) const override;
    void SetDefaults(DGrObject& object) const override;

protected:
    void PaintJ700(DGrObject& object) override;
    void PaintJ300(DGrObject& object) override;
    void PaintBase(DGrObject& object) override;
    void SetObjectDefaults(DGrObject& object) const override { SetDefaults(object); }
    int WriteMiddle(TransferMessage& message, DGrObject& object) override;
    void ReadMiddle(TransferMessage& message, DGrObject& object) override;
};

// An analog numeric: a scaled word value as a number; record "NU".
class TOGrAnaNumeric : public TOGrTextKind, public TGrValueRules
{
public:
    using TOGrTextKind::TOGrTextKind;

    std::uint32_t GetMemorySize(const DBase& object) override;

    bool IsFieldOffered(std::uint32_t kind, const DDataField& field) const override;
    // Colours by the model's palette on the J-series; every alignment passes.
    int ValidateField(std::uint32_t kind, const DDataField& candidate) const override;
    void SetDefaults(GrValueFields& object) const override;

protected:
    void PaintJ700(DGrObject& object) override;
    void PaintJ300(DGrObject& object) override;
    void PaintBase(DGrObject& object) override;
    void SetObjectDefaults(DGrObject& object) const override;
};

// An ASCII string in consecutive word registers, two characters a register; record "AS". The
// newest variants also align it right.
class TOGrAscii : public TOGrTextKind, public TGrValueRules
{
public:
    TOGrAscii(Terminal& owner, const GrTextVariant& variant, bool rightAdjust)
        : TOGrTextKind(owner, variant), m_rightAdjust(rightAdjust)
    {
    }

    std::uint32_t GetMemorySize(const DBase& object) override;

    bool IsFieldOffered(std::uint32_t kind, const DDataField& field) const override;
    // Positions by the family and display width, colours by the palette, right alignment where
    // the variant allows it.
    int ValidateField(std::uint32_t kind, const DDataField& candidate) const override;
    void SetDefaults(GrValueFields& object) const override;

protected:
    void PaintJ700(DGrObject& object) override;
    void PaintJ300(DGrObject& object) override;
    void PaintBase(DGrObject& object) override;
    void SetObjectDefaults(DGrObject& object) const override;

private:
    bool m_rightAdjust;
};

// A library text: the entry of a message-library table that a word signal selects; record "DL".
// The colours travel where the model has colours, the security level and index range where they
// apply.
class TOGrLibText : public TOGrTextKind, public TGrChoiceRules
{
public:
    TOGrLibText(Terminal& owner, const GrTextVariant& variant, const TGrChoiceRules& rules);

    int WriteObject(TransferMessage& message, DBase& object) override;
    int ReadObject(TransferMessage& message, DBase& object) override;
    std::uint32_t GetMemorySize(const DBase& object) override;

    void SetDefaults(DGrObject& object) const override;

protected:
    void PaintJ700(DGrObject& object) override;
    void PaintJ300(DGrObject& object) override;
    void SetObjectDefaults(DGrObject& object) const override { SetDefaults(object); }
};

void InstallTextKindAdapters(NamedCreators<AdapterCreator>& creators);
