#pragma once

#include "core/DTextFields.h"
#include "model/DItemClass.h"
#include "model/ItemFields.h"

// A printed label for the pocket beside a key or an LED: its position number, a text with font,
// colours and alignment. Strips are drawn and printed, never sent to the terminal.
class DTextStrip final : public DFieldItem<DTextStrip, DBase, kTypeTextStrip>
{
public:
    static const RuntimeClass kRuntimeClass;
    static constexpr const char* kWhite = "255,255,255";

    DTextStrip();
    explicit DTextStrip(std::uint32_t number) : DTextStrip() { SetNumber(number); }

    DUnsigned m_no{"No"};
    DEnumerated m_adjust;
    DFLOGFONT m_textLogFont{"TextLOGFONT"};
    DFRgb m_colorText{"ColorText"};
    DFRgb m_colorBg{"ColorBg"};
    DFMultiString m_text{"Text"};
    DEnumerated m_vertAdjust;

    std::uint32_t GetNumber() const { return m_no.GetValue(); }
    void SetNumber(std::uint32_t number) { m_no.SetValue(number); }
    // No text on a white background.
    bool IsEmpty() const { return m_text.GetString().empty() && m_colorBg.GetString() == kWhite; }

    // A read-back project cannot restore strips, so in verify mode they have no fields to compare.
    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};
