#pragma once

#include "core/DMultiLangString.h"
#include "core/ObjectTypeIds.h"
#include "model/TxFieldKinds.h"
#include "model/DGrDynText.h"
#include "model/GraphicFieldKinds.h"

// A fixed text on a graphic block (a label, a title, a unit) in every project language. Its size
// follows from its font and characters; a "TEXT" property dynamic may replace the text at run
// time, so the size allows for the longest text such a dynamic shows. Its fields are offered and
// checked by the current model's static-text adapter.
class DGrStaticText : public DGrDynText
{
public:
    class TextField : public DMultiLangString
    {
    public:
        TextField() : DMultiLangString("Text") {}
        bool IsAvailable() const override;
        // The adapter's text check of a text holding it.
        bool IsValidText(std::string_view text) const override;
        // The adapter's longest text; no limit without one.
        std::size_t GetMaxLength() const override;
    };
    class TextColorField : public DFTextColor
    {
    public:
        bool IsAvailable() const override;
        bool IsInRange(std::uint32_t n) const override;
    };
    class AdjustField : public DFTextAdjust
    {
    public:
        bool IsAvailable() const override;
        bool IsChoiceAvailable(std::uint32_t n) const override;
    };
    class FrameField : public DFFrame
    {
    public:
        bool IsAvailable() const override;
        bool IsChoiceAvailable(std::uint32_t n) const override;
    };
    class BgColorField : public DFBgColor
    {
    public:
        bool IsAvailable() const override;
        bool IsInRange(std::uint32_t n) const override;
    };

    static const RuntimeClass kRuntimeClass;

    // The adapter gives a new static text its defaults.
    DGrStaticText();

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    // Copies, then recalculates the compiled size.
    void CopyFrom(const DBase& source) override;
    std::uint32_t GetType() const override { return kTypeGrStaticText; }
    bool IsEquivalent(const DBase& other) const override;
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DGrStaticText>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override;
    // The dynamics whose adapters the model has; events as every object.
    bool SupportsDigitalDynamics() const override;
    bool SupportsAnalogDynamics() const override;
    bool SupportsSizeDynamics() const override;
    bool SupportsMoveDynamics() const override;
    // The adapter's object check; without an adapter the check fails.
    bool Verify(std::uint32_t context) override;
    // The graphic object's purge, then the fields the new model does not offer reset.
    bool PurgeUnsupported(bool apply) override;

    bool IsStatic() const override { return true; }
    unsigned GetKindNameId() const override { return 14640; }
    // The text colour is the foreground.
    bool GetFgColor(DFColor& colour) const override;
    bool SetFgColor(const DFColor& colour) override;
    bool GetBgColor(DFColor& colour) const override;
    bool SetBgColor(const DFColor& colour) override;

    // The longest of the text and the texts of "TEXT" property dynamics, cut to the adapter's
    // longest text and, with a frame, to what the display's width holds; 0 for an empty text.
    std::uint32_t GetCharCount() const override;
    std::uint32_t GetFrame() const override { return m_frame.GetValue(); }
    // The longest text that fits: the adapter's, and with a font of fixed size no more than the
    // display's width holds.
    std::uint32_t GetMaxTextLength() const;
    // The characters the text is aligned over: the character count where the model aligns static
    // texts, else 0.
    std::uint32_t GetAlignedCharCount() const;

    TextField& GetTextField() { return m_text; }
    const TextField& GetTextField() const { return m_text; }
    TextColorField& GetTextColorField() { return m_textColor; }
    const TextColorField& GetTextColorField() const { return m_textColor; }
    AdjustField& GetAdjustField() { return m_adjust; }
    FrameField& GetFrameField() { return m_frame; }
    const FrameField& GetFrameField() const { return m_frame; }
    BgColorField& GetBgColorField() { return m_bgColor; }

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

protected:
    // A series of texts such as "Tank 1", "Tank 2" goes on with "Tank 3"; none when b is no static
    // text or the texts' prefixes differ.
    std::unique_ptr<DGrObject> ContinueSeries(const DGrObject& b, bool& ioEmptied,
                                              bool& positionAdjusted) const override;

private:
    // The longest text the object's "TEXT" property dynamics show.
    std::uint32_t GetDynamicTextLength() const;
    // The display's pixel width; 1 without a terminal.
    static std::uint32_t DisplayWidth();

    TextField m_text;
    TextColorField m_textColor;
    AdjustField m_adjust;
    FrameField m_frame;
    BgColorField m_bgColor;
};
