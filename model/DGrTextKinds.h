#pragma once

#include "core/DMultiLangString.h"
#include "model/TxFieldKinds.h"
#include "model/DGrDynText.h"
#include "model/DGrKind.h"
#include "model/GraphicFieldKinds.h"

// The text objects whose texts the adapter of their kind rules: they size from their character
// count, font and frame.
template <class Derived>
class DGrTextKind : public DGrKind<Derived, DGrDynText>
{
public:
    std::uint32_t GetFrame() const override { return static_cast<const Derived&>(*this).m_frame.GetValue(); }
    bool GetFgColor(DFColor& colour) const override
    {
        colour.SetValue(static_cast<const Derived&>(*this).m_textColor.GetValue());
        return true;
    }
    bool SetFgColor(const DFColor& colour) override
    {
        static_cast<Derived&>(*this).m_textColor.SetValue(colour.GetValue());
        return true;
    }
    bool GetBgColor(DFColor& colour) const override
    {
        colour.SetValue(static_cast<const Derived&>(*this).m_bgColor.GetValue());
        return true;
    }
    bool SetBgColor(const DFColor& colour) override
    {
        static_cast<Derived&>(*this).m_bgColor.SetValue(colour.GetValue());
        return true;
    }
    // The character count where the adapter writes it into the object's record, else 0.
    std::uint32_t GetCharCountIfUsed() const;
};

// One of two texts, chosen by a digital signal.
class DGrDigText final : public DGrTextKind<DGrDigText>
{
public:
    using IOField = GrSignal<>;
    using TextOffField = GrText<DFMultiTextOff>;
    using TextOnField = GrText<DFMultiTextOn>;
    using ManField = GrField<DFMan>;
    using FrameField = GrChoice<DFFrame>;
    using AdjustField = GrChoice<DFTextAdjust>;
    using TextColorField = GrField<DFTextColor>;
    using BgColorField = GrField<DFBgColor>;
    using SecurityLevelField = GrField<DUnsigned, kKindSecurityLevel>;

    static const RuntimeClass kRuntimeClass;
    static constexpr GrKindInfo kInfo{kTypeGrDigText, 14500, GrKindInfo::kAll, true, false};

    DGrDigText();
    // One listing line in a compact listing; else a title and labelled lines.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    // The longest of the texts its "TEXT_OFF" and "TEXT_ON" property functions show and of its two
    // texts, at most the adapter's longest text; 5 ("DIGTX") when all are empty.
    std::uint32_t GetCharCount() const override;

    // The project file and the text form hold the frame twice: fifth and last.
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    IOField m_io{*this, GrRole::IO, "IO"};
    TextOnField m_textOn{*this, GrRole::TextOn};
    TextOffField m_textOff{*this, GrRole::TextOff};
    AdjustField m_adjust{*this, GrRole::Adjust};
    ManField m_man{*this, GrRole::Man};
    TextColorField m_textColor{*this, GrRole::TextColor};
    BgColorField m_bgColor{*this, GrRole::BgColor};
    SecurityLevelField m_securityLevel{*this, GrRole::SecurityLevel, "SecurityLevel"};
    FrameField m_frame{*this, GrRole::Frame};
};

// A text field that leads to another block, named by number.
class DGrJump final : public DGrTextKind<DGrJump>
{
public:
    using BlockNoField = GrField<DUnsigned, kKindBlockNo>;
    using PositionField = GrField<DFPosition>;
    using AdjustField = GrChoice<DFTextAdjust>;
    using FrameField = GrChoice<DFFrame>;
    using TextField = GrText<DMultiLangString>;
    using TextColorField = GrField<DFTextColor>;
    using BgColorField = GrField<DFBgColor>;

    static const RuntimeClass kRuntimeClass;
    static constexpr GrKindInfo kInfo{kTypeGrJump, 15380,
                                      GrKindInfo::kDigital | GrKindInfo::kAnalog | GrKindInfo::kSize | GrKindInfo::kMove,
                                      false, false};

    DGrJump();
    DGrJump(std::int32_t x, std::int32_t y);
    // One listing line in a compact listing; else a title and labelled lines.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    // The longest of the texts its "TEXT" property functions show, its text and its positions (at
    // least 1), at most the adapter's longest text; 4 ("JUMP") when that is 0.
    std::uint32_t GetCharCount() const override;
    // One reference of kind 1 from the block that holds it to its target block, whether or not
    // the target exists.
    bool LinkMacroEvents(BlockReferenceSink& sink) override;
    // The most characters of a block number in the property page.
    std::uint32_t GetBlockNoTextLimit() const;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    BlockNoField m_blockNo{*this, GrRole::BlockNo, "BlockNo"};
    PositionField m_positions{*this, GrRole::Positions};
    AdjustField m_adjust{*this, GrRole::Adjust};
    FrameField m_frame{*this, GrRole::Frame};
    TextField m_text{*this, GrRole::Text, "Text"};
    TextColorField m_textColor{*this, GrRole::TextColor};
    BgColorField m_bgColor{*this, GrRole::BgColor};
};
