#pragma once

#include "model/DGrTextKinds.h"

#include <array>
#include <utility>

// One of eight texts of its own, chosen by the value of a word signal.
class DGrMultipleChoice final : public DGrTextKind<DGrMultipleChoice>
{
public:
    using IOField = GrSignal<DIOValueSystem>;
    using AdjustField = GrChoice<DFTextAdjust>;
    using FrameField = GrChoice<DFFrame>;
    using TextColorField = GrField<DFTextColor>;
    using BgColorField = GrField<DFBgColor>;
    using SecurityLevelField = GrField<DUnsigned, kKindSecurityLevel>;
    using TextField = GrText<DMultiLangString>;
    using ManField = GrField<DFMan>;
    static constexpr int kTextCount = 8;

    static const RuntimeClass kRuntimeClass;
    static constexpr GrKindInfo kInfo{kTypeGrMultipleChoice, 14700, GrKindInfo::kAll, true, false};

    DGrMultipleChoice();
    // A listing line and a columns line per text in a compact listing; else a title and labelled lines.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    // The longest of the texts its "TEXT0".."TEXT7" property functions show (where the adapter
    // offers dynamic texts) and of its eight texts, at most the adapter's longest text; 5 ("MULTX")
    // when all are empty.
    std::uint32_t GetCharCount() const override;
    // The character count where the adapter offers dynamic texts, else 0.
    std::uint32_t GetDynamicTextCharCount() const;

    // Six fields, then each text followed by its operator switch.
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    IOField m_io{*this, GrRole::IO, "IO"};
    AdjustField m_adjust{*this, GrRole::Adjust};
    FrameField m_frame{*this, GrRole::Frame};
    TextColorField m_textColor{*this, GrRole::TextColor};
    BgColorField m_bgColor{*this, GrRole::BgColor};
    SecurityLevelField m_securityLevel{*this, GrRole::SecurityLevel, "SecurityLevel"};
    std::array<TextField, kTextCount> m_texts = Make<TextField>(*this, GrRole::Text, "Text");
    std::array<ManField, kTextCount> m_man = Make<ManField>(*this, GrRole::Man);

private:
    template <class Field, class... Key>
    static std::array<Field, kTextCount> Make(const FieldJudge& judge, GrRole role, Key... key)
    {
        return MakeEach<Field>(judge, role, std::make_index_sequence<kTextCount>(), key...);
    }
    template <class Field, std::size_t... I, class... Key>
    static std::array<Field, kTextCount> MakeEach(const FieldJudge& judge, GrRole role, std::index_sequence<I...>,
                                                  Key... key)
    {
        return {{Field((void(I), judge), role, key...)...}};
    }
};

// A text of a message-library table chosen by the value of a word signal.
class DGrLibText final : public DGrTextKind<DGrLibText>
{
public:
    using IOField = GrSignal<DIOValueSystem>;
    using AdjustField = GrChoice<DFTextAdjust>;
    using FrameField = GrChoice<DFFrame>;
    using TextColorField = GrField<DFTextColor>;
    using BgColorField = GrField<DFBgColor>;
    using NoField = GrField<DUnsigned>;
    using PositionField = GrField<DFPosition>;
    using SecurityLevelField = GrField<DUnsigned, kKindSecurityLevel>;
    using IndexField = GrField<DUnsigned>;

    static const RuntimeClass kRuntimeClass;
    static constexpr GrKindInfo kInfo{kTypeGrLibText, 15450, GrKindInfo::kAll, true, false};

    DGrLibText();
    // One listing line in a compact listing; else a title and labelled lines.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    // "Positions" when set, else the longest text of its table; 1 without a table or text.
    std::uint32_t GetCharCount() const override;
    // The graphic object's kind name.
    unsigned GetKindNameId() const override { return DGrDynText::GetKindNameId(); }

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    IOField m_io{*this, GrRole::IO, "IO"};
    AdjustField m_adjust{*this, GrRole::Adjust};
    FrameField m_frame{*this, GrRole::Frame};
    TextColorField m_textColor{*this, GrRole::TextColor};
    BgColorField m_bgColor{*this, GrRole::BgColor};
    NoField m_no{*this, GrRole::LibraryNo, "No"};
    PositionField m_positions{*this, GrRole::Positions};
    SecurityLevelField m_securityLevel{*this, GrRole::SecurityLevel, "SecurityLevel"};
    IndexField m_startIndex{*this, GrRole::StartIndex, "StartIndex"};
    IndexField m_endIndex{*this, GrRole::EndIndex, "EndIndex"};
};
