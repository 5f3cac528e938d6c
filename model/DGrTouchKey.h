#pragma once

#include "core/DFColor.h"
#include "core/DFFont.h"
#include "core/DIOValue.h"
#include "core/DMultiLangString.h"
#include "core/ObjectTypeIds.h"
#include "model/TxFieldKinds.h"
#include "model/DGrDynamic.h"
#include "model/GraphicFieldKinds.h"
#include "model/ItemFields.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

// Whether a field of a touch key applies on the current model (the touch-key adapter's answer),
// and the adapter's check of a temporary field holding a candidate value (false without one).
bool IsTouchKeyFieldAvailable(const DDataField& field);
bool IsTouchKeyValueAccepted(const DDataField& candidate);

// A touch-key field of a basic kind: it applies where the adapter says so.
template <class Kind>
class TouchKeyField : public Kind
{
public:
    using Kind::Kind;
    bool IsAvailable() const override { return IsTouchKeyFieldAvailable(*this); }
};

// ... whose numbers the adapter checks.
template <class Kind>
class TouchKeyNumber : public TouchKeyField<Kind>
{
public:
    using TouchKeyField<Kind>::TouchKeyField;
    using Value = std::remove_cvref_t<decltype(std::declval<const Kind&>().GetValue())>;
    bool IsInRange(Value n) const override
    {
        TouchKeyNumber candidate(*this);
        candidate.SetValue(n);
        return IsTouchKeyValueAccepted(candidate);
    }
};

// ... whose choices the adapter offers.
template <class Kind>
class TouchKeyChoice : public TouchKeyField<Kind>
{
public:
    using TouchKeyField<Kind>::TouchKeyField;
    bool IsChoiceAvailable(std::uint32_t n) const override
    {
        TouchKeyChoice candidate(*this);
        candidate.SetValue(n);
        return IsTouchKeyValueAccepted(candidate);
    }
};

// ... whose texts the adapter checks.
template <class Kind>
class TouchKeyText : public TouchKeyField<Kind>
{
public:
    using TouchKeyField<Kind>::TouchKeyField;
    bool IsValidText(std::string_view text) const override
    {
        TouchKeyText candidate(*this);
        candidate.SetText(text);
        return IsTouchKeyValueAccepted(candidate);
    }
};

// A button on a touch-screen graphic block: pressed, it drives an I/O address, jumps, runs a macro
// or one of the terminal's commands. It shows up to five text lines and a symbol on a circular,
// rectangular or invisible face. Which fields apply, their checks and the key's minimum size are
// the current model's touch-key adapter's; a model without one has no touch keys. Some of its
// stored fields follow its Type and IOEvent (see EnumFields).
class DGrTouchKey : public DGrDynFreeSize
{
public:
    enum : std::uint32_t { kTypeIO = 1, kTypeAlarmList = 6, kTypeMain = 8, kTypeBlockJump = 11, kTypeMacro = 32 };
    enum : std::uint32_t { kEventGrouped = 5, kEventDecAnalog = 8, kEventInputAnalog = 9 };
    enum : std::uint32_t { kFaceCircular = 1, kFaceRectangular = 2, kFaceInvisible = 3 };
    static constexpr int kTextLines = 5;

    class TypeField : public TouchKeyChoice<DEnumerated>
    {
    public:
        TypeField();
    };
    class IOField : public TouchKeyText<DIOValue>
    {
    public:
        IOField() : TouchKeyText("IO") {}
    };
    class IOEventTypeField : public TouchKeyChoice<DEnumerated>
    {
    public:
        IOEventTypeField();
    };
    class BlockNoField : public TouchKeyNumber<BlockNoKind>
    {
    public:
        BlockNoField() : TouchKeyNumber("BlockNo") {}
    };
    class BgColorField : public TouchKeyNumber<DFBgColor>
    {
    };
    class ButtonTypeField : public TouchKeyChoice<DEnumerated>
    {
    public:
        ButtonTypeField();
    };
    class ValueField : public TouchKeyNumber<DUnsigned>
    {
    public:
        ValueField() : TouchKeyNumber("Value") {}
    };
    class EventValueField : public TouchKeyField<DString>
    {
    public:
        EventValueField() : TouchKeyField("EventValue") {}
    };
    class SymbolField : public TouchKeyText<DFSymbol>
    {
    };
    class SymbolPositionField : public TouchKeyField<DFPlacement>
    {
    public:
        SymbolPositionField() : TouchKeyField("SymbolPosition") {}
    };
    class TextField : public TouchKeyField<DMultiLangString>
    {
    public:
        TextField() : TouchKeyField("Text", 40) {}
    };
    class TextPositionField : public TouchKeyField<DFPlacement>
    {
    public:
        TextPositionField() : TouchKeyField("TextPosition") {}
    };
    class TextColorField : public TouchKeyField<DFTextColor>
    {
    };
    class AdjustField : public TouchKeyField<DFTextAdjust>
    {
    };
    class FontField : public TouchKeyField<DFFont>
    {
    };
    class MinValueField : public TouchKeyNumber<DFMinValue>
    {
    };
    class MaxValueField : public TouchKeyNumber<DFMaxValue>
    {
    };
    class OffsetField : public TouchKeyNumber<DFOffset>
    {
    };
    class GainField : public TouchKeyNumber<DFGain>
    {
    };

    static const RuntimeClass kRuntimeClass;

    // The adapter gives a new key its defaults.
    DGrTouchKey();

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    std::uint32_t GetType() const override { return kTypeGrTouchKey; }
    bool IsEquivalent(const DBase& other) const override;
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DGrTouchKey>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override;
    bool SupportsDigitalDynamics() const override;
    bool SupportsAnalogDynamics() const override;
    bool SupportsEvents() const override;
    bool SupportsSizeDynamics() const override;
    bool SupportsMoveDynamics() const override;
    // The adapter's check of the whole key; without an adapter the check fails.
    bool Verify(std::uint32_t context) override;
    // On a model with key boxes and no touch keys, a key in a container or group becomes a key box
    // of one key; otherwise the graphic object's purge and the reset of the fields the model lacks.
    bool PurgeUnsupported(bool apply) override;
    // The blocks the key leads to: its jump, the alarm list, the main block, its macro's jumps, or
    // the blocks whose display signal is its address.
    bool LinkMacroEvents(BlockReferenceSink& sink) override;
    // The generic table of the key's fields.
    bool PrintBody(PrintContext& context, CPageData&, const PrintSelection&) override { return PrintFieldTable(context); }
    // Raised to the key's minimum size by the adapter, then placed.
    void SetRect(const GrRect& rect) override;

    bool IsStatic() const override { return true; }
    unsigned GetKindNameId() const override { return 15425; }
    bool GetBgColor(DFColor& colour) const override;
    bool SetBgColor(const DFColor& colour) override;

    // One more than the number of the last non-empty text line; 0 when all are empty.
    virtual int GetUsedTextCount() const;
    // The longest text the key shows: its texts and those of its "TEXT0" to "TEXT4" property
    // dynamics, at most the adapter's longest.
    std::uint32_t GetMaxTextLength() const;
    // Type I/O with a grouped or set, increment or decrement analog event.
    bool IsEventValueUsed() const;

    TypeField& GetTypeField() { return m_type; }
    const TypeField& GetTypeField() const { return m_type; }
    IOField& GetIOField() { return m_io; }
    IOEventTypeField& GetIOEventField() { return m_ioEvent; }
    const IOEventTypeField& GetIOEventField() const { return m_ioEvent; }
    BlockNoField& GetBlockNoField() { return m_blockNo; }
    SecurityLevelField& GetSecurityLevelField() { return m_securityLevel; }
    BgColorField& GetBgColorField() { return m_bgColor; }
    const BgColorField& GetBgColorField() const { return m_bgColor; }
    ButtonTypeField& GetButtonTypeField() { return m_buttonType; }
    const ButtonTypeField& GetButtonTypeField() const { return m_buttonType; }
    ValueField& GetValueField() { return m_value; }
    EventValueField& GetEventValueField() { return m_eventValue; }
    SymbolField& GetSymbolField() { return m_symbol; }
    const SymbolField& GetSymbolField() const { return m_symbol; }
    SymbolPositionField& GetSymbolPositionField() { return m_symbolPosition; }
    const SymbolPositionField& GetSymbolPositionField() const { return m_symbolPosition; }
    TextField& GetTextField(int line) { return m_texts[line]; }
    const TextField& GetTextField(int line) const { return m_texts[line]; }
    TextPositionField& GetTextPositionField() { return m_textPosition; }
    const TextPositionField& GetTextPositionField() const { return m_textPosition; }
    FontField& GetFontField() { return m_font; }
    const FontField& GetFontField() const { return m_font; }
    MinValueField& GetMinValueField() { return m_minValue; }
    MaxValueField& GetMaxValueField() { return m_maxValue; }
    OffsetField& GetOffsetField() { return m_offset; }
    GainField& GetGainField() { return m_gain; }

    // Positions 0 to 4 the texts, 5 to 16 the fixed fields (the security level twice), then the
    // field of the Type and the fields of the I/O event.
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

private:
    // The longest text the key's "TEXT0" to "TEXT4" property dynamics show.
    std::uint32_t GetDynamicTextLength() const;

    TypeField m_type;
    IOField m_io;
    IOEventTypeField m_ioEvent;
    BlockNoField m_blockNo;
    SecurityLevelField m_securityLevel;
    BgColorField m_bgColor;
    ButtonTypeField m_buttonType;
    ValueField m_value;
    EventValueField m_eventValue;
    SymbolField m_symbol;
    SymbolPositionField m_symbolPosition;
    TextField m_texts[kTextLines];
    TextPositionField m_textPosition;
    TextColorField m_textColor;
    AdjustField m_adjust;
    FontField m_font;
    MinValueField m_minValue;
    MaxValueField m_maxValue;
    OffsetField m_offset;
    GainField m_gain;
};
