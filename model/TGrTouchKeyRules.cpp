/*
 * Supplies the defaults, value checks and minimum size of touch keys. Current chooses between the
 * adapter's own rules and the base rules. ValidateField picks a check by the field's key string,
 * and ValidateObject walks the stored fields through it, so a family that overrides the single
 * check changes the whole-key check too. FitRect is independent of validation and derives the size
 * from the key's texts, font, face and symbol.
 */
#include "model/TGrTouchKeyRules.h"

#include "core/FieldChecks.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "model/DGrKind.h"
#include "model/DGrTouchKey.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/GrRect.h"
#include "model/ProjectAccessors.h"
#include "model/SymbolBitmaps.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::uint32_t kPlacementFill = 10;

std::uint32_t UnsignedOf(const DDataField& field)
{
    // Numbers arrive in two field classes. Whatever is not a DEnumerated is taken to be a
    // DUnsigned without a check, so callers must pass one of these two.
    if (const auto* choice = dynamic_cast<const DEnumerated*>(&field))
        return choice->GetValue();
    return static_cast<const DUnsigned&>(field).GetValue();
}

int ValidateType(std::uint32_t type)
{
    // The accepted numbers have gaps: 9, 10 and 14 are refused, as are 0 and everything above 21.
    const bool known = (type >= 1 && type <= 8) || (type >= 11 && type <= 13) || (type >= 15 && type <= 21);
    return known ? kValid : kErrNotValid;
}

int ValidateBlockNo(std::uint32_t number)
{
    const Terminal* terminal = GetCurrentTerminal();
    if (!terminal)
        return kErrBlockNumber;
    const int n = int(number);
    const bool inRange = n >= terminal->GetFirstBlockNumber() && n <= terminal->GetLastBlockNumber();
    // A number outside the terminal's range still passes if the terminal lists it as special.
    return inRange || terminal->IsSpecialBlockNumber(n) ? kValid : kErrBlockNumber;
}

// The driver's check, then a set address must be a bit address.
int ValidateIO(const DIOValue& io)
{
    // The qualified name calls DIOValue's own version directly, without virtual dispatch.
    if (!io.DIOValue::IsValidText(io.GetText()))
        return kErrInvalidIO;
    return io.IsEmpty() || io.IsDigital() ? kValid : kErrIONotBit;
}

const DSymbol* FindSymbol(std::string_view name)
{
    const DSymbolContainer* symbols = GetSymbolContainer();
    return symbols ? symbols->FindByName(name) : nullptr;
}

} // namespace

const TGrTouchKeyRules* TGrTouchKeyRules::Current()
{
    // An adapter that does not derive from these rules makes the cast null, and the base rules are
    // considered next.
    if (const auto* rules = dynamic_cast<const TGrTouchKeyRules*>(FindCurrentAdapter(kTypeGrTouchKey)))
        return rules;
    static const TGrTouchKeyRules base;
    return CurrentModelHasKind(kTypeGrTouchKey) ? &base : nullptr;
}

void TGrTouchKeyRules::SetDefaults(DGrTouchKey& key) const
{
    key.GetTypeField().SetValue(DGrTouchKey::kTypeIO);
    key.GetBlockNoField().SetValue(0);
    key.SetX(0);
    key.SetY(0);
    key.SetRight(40);
    key.SetBottom(40);
    key.GetBgColorField().SetValue(7);
    key.GetButtonTypeField().SetValue(DGrTouchKey::kFaceRectangular);
    key.GetIOField().SetText("");
    key.GetIOEventField().SetValue(1);
    key.GetSecurityLevelField().SetValue(0);
    key.GetEventValueField().SetFromTextFormValue("0");
    key.GetMinValueField().SetValue(-32768.0);
    key.GetMaxValueField().SetValue(32767.0);
    key.GetOffsetField().SetValue(0.0);
    key.GetGainField().SetValue(1.0);
}

bool TGrTouchKeyRules::IsOptionalFieldUsed(const DDataField&) const
{
    return false;
}

int TGrTouchKeyRules::ValidateField(const DDataField& field) const
{
    // The key string also decides the casts below, so a field's key and its class must agree. A
    // key without a branch ends as kValid, which means a new field is accepted unchecked until it
    // gets one here.
    const std::string_view key = field.GetKeyView();
    if (key == "Type")
        return ValidateType(UnsignedOf(field));
    if (key == "IOEvent")
        return UnsignedOf(field) >= 1 && UnsignedOf(field) <= 4 ? kValid : kErrNotValid;
    if (key == "ButtonType")
        return UnsignedOf(field) >= 1 && UnsignedOf(field) <= 3 ? kValid : kErrNotValid;
    if (key == "BlockNo")
        return ValidateBlockNo(UnsignedOf(field));
    if (key == "IO")
        return ValidateIO(static_cast<const DIOValue&>(field));
    if (key == "Symbol") {
        const std::string name = field.GetText();
        // An empty name means the key has no symbol and passes without a lookup.
        return name.empty() || FindSymbol(name) ? kValid : kErrSymbolNotFound;
    }
    if (key == "BgColor") {
        const Terminal* terminal = GetCurrentTerminal();
        return terminal ? terminal->ValidateColor(int(UnsignedOf(field))) : kErrColor;
    }
    if (key == "MinValue" || key == "MaxValue" || key == "Offset" || key == "Gain") {
        const double value = static_cast<const DDouble&>(field).GetValue();
        // Zero is refused for the gain alone; the limits and the offset may be zero and go
        // straight to the range check.
        if (key == "Gain" && value == 0)
            return kErrTooSmall;
        return CheckFloatRange(value);
    }
    return kValid;
}

int TGrTouchKeyRules::ValidateObject(const DGrTouchKey& key, const DDataField*& badField) const
{
    FieldRef ref;
    // The constness is cast away for the call of EnumFields; this loop itself only reads the
    // fields.
    auto& walked = const_cast<DGrTouchKey&>(key);
    for (int index = 0; DGrTouchKey::EnumFields(walked, index, ref); ++index) {
        // Fields that are not available and security levels are skipped, so their values cannot
        // make the key fail.
        if (!ref.field->IsAvailable() || ref.field->IsKindOf(kKindSecurityLevel))
            continue;
        // badField is written on a failure only and keeps the caller's value when the key passes.
        if (const int code = ValidateField(*ref.field); code != kValid && code != kValidNoMessage) {
            badField = ref.field;
            return code;
        }
    }
    return kValid;
}

GrRect TGrTouchKeyRules::FitRect(const DGrTouchKey& key, const GrRect& rect) const
{
    std::int32_t width = 12;
    std::int32_t height = 12;
    // A longest text of 0, as in the base rules, leaves the text out and keeps the 12 x 12
    // minimum.
    if (const auto n = std::int32_t(key.GetMaxTextLength()); n > 0) {
        const std::int32_t margin = key.GetButtonTypeField().GetValue() == DGrTouchKey::kFaceRectangular ? 12 : 0;
        const std::int32_t lines = key.GetUsedTextCount();
        const DFFont& font = key.GetFontField();
        // A text that fills the key or has a resizable font needs 5 pixels per character and per
        // line. A rectangular face with 6 characters and 2 lines gives 12 + 30 = 42 by 12 + 10 =
        // 22.
        if (key.GetTextPositionField().GetValue() == kPlacementFill || font.IsResizable()) {
            width = margin + 5 * n;
            height = margin + 5 * lines;
        } else {
            // A fixed font counts with its real size plus 2 pixels per line. The same 6 characters
            // and 2 lines in an 8 x 16 font give 12 + 48 = 60 by 12 + 36 = 48.
            width = margin + n * std::int32_t(font.GetWidth());
            height = margin + (std::int32_t(font.GetHeight()) + 2) * lines;
        }
    }
    if (const std::string name = key.GetSymbolField().GetText(); !name.empty()) {
        if (key.GetSymbolPositionField().GetValue() == kPlacementFill) {
            // Text and symbol needs are not added; the larger one wins on each side.
            width = std::max(width, 14);
            height = std::max(height, 14);
        } else {
            std::uint32_t symbolWidth = 0, symbolHeight = 0;
            GetSymbolSize(name, symbolWidth, symbolHeight);
            // A 32 x 32 symbol needs 44 x 44, so together with a 60 x 48 text the minimum stays 60
            // x 48.
            width = std::max(width, std::int32_t(symbolWidth) + 12);
            height = std::max(height, std::int32_t(symbolHeight) + 12);
        }
    }
    GrRect fitted = rect;
    // Each side only grows: 40 x 70 with a minimum of 60 x 48 becomes 60 x 70.
    if (fitted.Width() < width)
        fitted.SetWidth(width);
    if (fitted.Height() < height)
        fitted.SetHeight(height);
    return fitted;
}
