/*
 * Implements a fixed text whose limits come from the static-text rules of the current model,
 * looked up anew by the methods that need them. A field tries a value on a copy of itself and lets
 * the rules judge it; without rules the checks fail. The character count combines the stored text
 * with the texts that property dynamics may show. Copying and continuing a series both end with a
 * size recalculation, because the text has changed by then. A series is continued by splitting two
 * texts into prefix and trailing number and stepping the number by their difference.
 */
#include "model/DGrStaticText.h"

#include "core/DFuncContainer.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectCopy.h"
#include "core/Validation.h"
#include "model/DFunc.h"
#include "model/TGrStaticTextRules.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

namespace {

constexpr std::uint32_t kStringDataType = 0x20000;

// Two codes mean acceptance; every other value is a refusal.
bool Passes(int code)
{
    return code == kValid || code == kValidNoMessage;
}

// Whether the rules accept a copy of the field holding value n.
template <class Field>
bool PassesWith(const Field& field, std::uint32_t n, int (TGrStaticTextRules::*check)(const DDataField&) const)
{
    const TGrStaticTextRules* rules = TGrStaticTextRules::Current();
    if (!rules)
        return false;
    // The candidate has the caller's own field type, and the real field keeps its value whatever
    // the outcome.
    Field candidate(field);
    candidate.SetValue(n);
    return Passes((rules->*check)(candidate));
}

// A text split before its trailing number: the decimal digits at its end, with a "-" just before
// them. The number is empty when the text does not end in a digit and unset when it does not fit
// 32 bits.
struct SeriesText
{
    std::string prefix;
    bool hasNumber = false;
    std::optional<std::int32_t> number;
};

// Scans back over the digits and then takes in one minus. "Tank 12" gives the prefix "Tank " and
// 12, while "Tank" is all prefix and has no number.
SeriesText SplitSeriesText(const std::string& text)
{
    std::size_t start = text.size();
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9')
        --start;
    SeriesText split;
    if (start == text.size()) {
        split.prefix = text;
        return split;
    }
    // A hyphen meant as a separator is read as a sign too. "P-1" and "P-2" hold -1 and -2, so the
    // next number is -3 and the joined text still reads "P-3".
    if (start > 0 && text[start - 1] == '-')
        --start;
    split.prefix = text.substr(0, start);
    split.hasNumber = true;
    std::int32_t value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    // Digits such as "2147483648" overflow and leave the number unset while hasNumber stays true,
    // so the caller can tell them from a text without a number.
    if (const auto [end, error] = std::from_chars(first, last, value); error == std::errc() && end == last)
        split.number = value;
    return split;
}

} // namespace

const RuntimeClass DGrStaticText::kRuntimeClass = {"DGrStaticText", 0, &DGrDynText::kRuntimeClass,
                                                    [] { return std::unique_ptr<DBase>(new DGrStaticText); }};

// ---- fields

bool DGrStaticText::TextField::IsAvailable() const
{
    ObjectAdapter* adapter = FindCurrentFieldAdapter(kTypeGrStaticText);
    return adapter && adapter->IsFieldUsed(*this);
}

bool DGrStaticText::TextField::IsValidText(std::string_view text) const
{
    const TGrStaticTextRules* rules = TGrStaticTextRules::Current();
    if (!rules)
        return false;
    TextField candidate(*this);
    candidate.SetText(text);
    return GetValidationText(rules->ValidateText(candidate));
}

std::size_t DGrStaticText::TextField::GetMaxLength() const
{
    const TGrStaticTextRules* rules = TGrStaticTextRules::Current();
    return rules ? rules->GetMaxTextLength() : 0;
}

bool DGrStaticText::TextColorField::IsAvailable() const
{
    const TGrStaticTextRules* rules = TGrStaticTextRules::Current();
    return rules && rules->IsTextColorAvailable(*this);
}

bool DGrStaticText::TextColorField::IsInRange(std::uint32_t n) const
{
    return PassesWith(*this, n, &TGrStaticTextRules::ValidateTextColor);
}

bool DGrStaticText::AdjustField::IsAvailable() const
{
    const TGrStaticTextRules* rules = TGrStaticTextRules::Current();
    return rules && rules->IsAdjustAvailable(*this);
}

bool DGrStaticText::AdjustField::IsChoiceAvailable(std::uint32_t n) const
{
    ObjectAdapter* adapter = FindCurrentFieldAdapter(kTypeGrStaticText);
    if (!adapter)
        return false;
    AdjustField candidate(*this);
    candidate.SetValue(n);
    return Passes(adapter->ValidateField(candidate));
}

bool DGrStaticText::FrameField::IsAvailable() const
{
    const TGrStaticTextRules* rules = TGrStaticTextRules::Current();
    return rules && rules->IsFrameAvailable(*this);
}

bool DGrStaticText::FrameField::IsChoiceAvailable(std::uint32_t n) const
{
    return PassesWith(*this, n, &TGrStaticTextRules::ValidateFrame);
}

bool DGrStaticText::BgColorField::IsAvailable() const
{
    const TGrStaticTextRules* rules = TGrStaticTextRules::Current();
    return rules && rules->IsBgColorAvailable(*this);
}

bool DGrStaticText::BgColorField::IsInRange(std::uint32_t n) const
{
    return PassesWith(*this, n, &TGrStaticTextRules::ValidateBgColor);
}

// ---- the object

DGrStaticText::DGrStaticText()
{
    // While a copy is being made the rules are not asked for defaults; CopyFrom supplies the field
    // values.
    if (IsMakingCopy())
        return;
    if (const TGrStaticTextRules* rules = TGrStaticTextRules::Current())
        rules->SetDefaults(*this);
}

bool DGrStaticText::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& text = static_cast<DGrStaticText&>(object);
    // Saving, copying, comparing and purging all work from this one table, so a field left out
    // here takes part in none of them.
    DDataField* const fields[] = {&text.m_text, &text.m_textColor, &text.m_adjust, &text.m_frame, &text.m_bgColor};
    return ref.Select(fields, index);
}

FieldEnumerator DGrStaticText::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    return level == 0 ? &EnumFields : DGrDynText::GetFieldEnumerator(level - 1);
}

void DGrStaticText::Serialize(Archive& archive)
{
    DGrDynText::Serialize(archive);
    SerializeFields(archive, &EnumFields);
}

void DGrStaticText::CopyFrom(const DBase& source)
{
    DGrDynText::CopyFrom(source);
    CopyFields(source, &EnumFields);
    // The size depends on the font and the characters, so it is worked out only after the base
    // fields and the own fields are both in place.
    RecalcSize();
}

bool DGrStaticText::IsEquivalent(const DBase& other) const
{
    return DGrDynText::IsEquivalent(other) && IsSameType(other) && CompareFields(other, &EnumFields);
}

bool DGrStaticText::SupportsDigitalDynamics() const
{
    return CurrentModelHasKind(kTypeDigitalProperty);
}

bool DGrStaticText::SupportsAnalogDynamics() const
{
    return CurrentModelHasKind(kTypeAnalogProperty);
}

bool DGrStaticText::SupportsSizeDynamics() const
{
    return CurrentModelHasKind(kTypeSizeFunc);
}

bool DGrStaticText::SupportsMoveDynamics() const
{
    return CurrentModelHasKind(kTypeMoveFunc);
}

bool DGrStaticText::Verify(std::uint32_t)
{
    const TGrStaticTextRules* rules = TGrStaticTextRules::Current();
    const DDataField* badField = nullptr;
    return ReportCheckResult(rules && GetValidationText(rules->ValidateObject(*this, badField)));
}

bool DGrStaticText::PurgeUnsupported(bool apply)
{
    const bool purged = DGrDynText::PurgeUnsupported(apply);
    // The call stands to the left of the ||, so the own fields are handled even when the base has
    // already purged something.
    return ApplyTerminalDefaults(apply, &EnumFields) || purged;
}

bool DGrStaticText::GetFgColor(DFColor& colour) const
{
    colour.SetValue(m_textColor.GetValue());
    return true;
}

bool DGrStaticText::SetFgColor(const DFColor& colour)
{
    m_textColor.SetValue(colour.GetValue());
    return true;
}

bool DGrStaticText::GetBgColor(DFColor& colour) const
{
    colour.SetValue(m_bgColor.GetValue());
    return true;
}

bool DGrStaticText::SetBgColor(const DFColor& colour)
{
    m_bgColor.SetValue(colour.GetValue());
    return true;
}

std::uint32_t DGrStaticText::DisplayWidth()
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    GetDisplaySize(width, height);
    return std::uint32_t(width);
}

// Looks through the children for properties named "TEXT". A digital one counts the longer of its
// two state texts, so "Stop" and "Running" give 7. An analog one counts its length field, but only
// when its signal is set and has the string data type. The container must exist, which
// GetCharCount checks before calling.
std::uint32_t DGrStaticText::GetDynamicTextLength() const
{
    std::size_t longest = 0;
    for (const auto& child : GetFuncContainer()->Children()) {
        const auto* prop = dynamic_cast<const DProp*>(child.get());
        if (!prop || prop->GetPropertyName().GetText() != "TEXT")
            continue;
        if (child->GetType() == kTypeDigitalProperty) {
            longest = std::max({longest, prop->GetOffValue().GetText().size(), prop->GetOnValue().GetText().size()});
        } else if (child->GetType() == kTypeAnalogProperty && !prop->GetIO().IsEmpty() &&
                   prop->GetIO().GetDataType() == kStringDataType) {
            longest = std::max<std::size_t>(longest, prop->GetLength().GetValue());
        }
    }
    return std::uint32_t(longest);
}

std::uint32_t DGrStaticText::GetAlignedCharCount() const
{
    return m_adjust.IsAvailable() ? GetCharCount() : 0;
}

// The longest candidate is found first and the limits cut it afterwards. A text of 12 characters
// and a dynamic of 30 give 30; a longest text of 40 leaves that alone, and a frame on a display
// 128 pixels wide cuts it to 128 / 5 - 2 = 23.
std::uint32_t DGrStaticText::GetCharCount() const
{
    std::uint32_t count = GetFuncContainer() ? GetDynamicTextLength() : 0;
    count = std::max(count, std::uint32_t(m_text.GetValue().GetTextLength()));
    if (const TGrStaticTextRules* rules = TGrStaticTextRules::Current())
        count = std::min(count, rules->GetMaxTextLength());
    // Unsigned as the terminal computes it: a display narrower than 10 pixels sets no bound.
    if (GetFrame() != 0)
        count = std::min(count, DisplayWidth() / 5 - 2u);
    return count;
}

std::uint32_t DGrStaticText::GetMaxTextLength() const
{
    const TGrStaticTextRules* rules = TGrStaticTextRules::Current();
    const std::uint32_t longest = rules ? rules->GetMaxTextLength() : 0;
    const DFFont& font = GetFontField();
    // A font width of 0 has to leave here, because the width is the divisor below.
    if (font.IsResizable() || font.GetWidth() == 0)
        return longest;
    // With a longest text of 80 and a font 8 pixels wide on a 240 pixel display, the result is
    // min(80, 30) = 30.
    return std::min(longest, DisplayWidth() / font.GetWidth());
}

// This object is the first of the pair and b the second. The new object starts as a copy of b and
// gets its text last; an early null return after that drops the copy through its unique_ptr.
std::unique_ptr<DGrObject> DGrStaticText::ContinueSeries(const DGrObject& b, bool&, bool& positionAdjusted) const
{
    if (b.GetType() != kTypeGrStaticText)
        return nullptr;
    std::unique_ptr<DGrObject> made = MakeSeriesCopy(b);
    if (!made)
        return nullptr;
    PlaceInSeries(*made, b, 1, positionAdjusted);

    const SeriesText first = SplitSeriesText(m_text.GetText());
    const SeriesText second = SplitSeriesText(static_cast<const DGrStaticText&>(b).m_text.GetText());
    if (first.prefix != second.prefix)
        return nullptr;
    std::string number;
    // When only one of the texts ends in a number, or neither does, the number stays empty and the
    // new text is the common prefix alone.
    if (first.hasNumber && second.hasNumber) {
        // A number or a next number that does not fit 32 bits ends the series.
        if (!first.number || !second.number)
            return nullptr;
        // Second plus the step between the two: 10 and 20 give 2 * 20 - 10 = 30, and 5 and 3 give
        // 1. The 64-bit type keeps the doubling from overflowing before the range is tested.
        const std::int64_t next = 2 * std::int64_t(*second.number) - *first.number;
        if (next < std::numeric_limits<std::int32_t>::min() || next > std::numeric_limits<std::int32_t>::max())
            return nullptr;
        number = std::to_string(next);
    }
    static_cast<DGrStaticText&>(*made).m_text.SetText(second.prefix + number);
    made->RecalcSize();  // the new text may be longer than b's
    return made;
}
