/*
 * Answers, for the graphic multiple choice and library text, which fields are offered, which
 * values pass and what a new object starts with. Both kinds run the same code; the Traits held by
 * each rules object make the difference, and roles not handled here go to TGrKindRules for their
 * check. ForModel picks the object: the Variant table's entry for the current terminal, else a
 * base object of the kind. These objects are static and shared, so callers must not delete them.
 */
#include "model/TGrChoiceRules.h"

#include "core/DEnumerated.h"
#include "core/DFColor.h"
#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DGrKind.h"
#include "model/TTxDynamicRules.h"
#include "terminals/AdapterKind.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <cstring>
#include <utility>

namespace {

using R = GrRole;

constexpr std::uint32_t kAdjustRight = 1;
constexpr std::uint32_t kMaxIndex = 65535;

// Also false without a terminal or a display, so the colours are then not offered.
bool HasGraphicDisplay()
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return display && display->GetDisplayKind() == TDisplay::kGraphicDisplay;
}

double NumberOf(const DDataField& field)
{
    return double(FieldValue(field));
}

// Does nothing when the object lacks the role or its field is of neither type, since a
// dynamic_cast of null gives null. SetDefaults can therefore set a role without first asking
// whether it exists.
void SetNumber(DGrObject& object, R role, std::uint32_t value)
{
    DDataField* field = GrKind::FindField(object, role);
    if (auto* number = dynamic_cast<DUnsigned*>(field))
        number->SetValue(value);
    else if (auto* choice = dynamic_cast<DEnumerated*>(field))
        choice->SetValue(value);
}

} // namespace

bool TGrChoiceRules::IsFieldOffered(const DGrObject& object, int role) const
{
    switch (R(role)) {
    case R::TextColor:
    case R::BgColor: return m_traits.colours && HasGraphicDisplay();
    case R::SecurityLevel:
        return GetKindType() == kTypeGrLibText ? m_traits.indexRange : TGrKindRules::IsFieldOffered(object, role);
    case R::StartIndex:
    case R::EndIndex: return m_traits.indexRange;
    default: return true;
    }
}

int TGrChoiceRules::ValidateField(const DGrObject& object, int role, const DDataField& candidate) const
{
    const double number = NumberOf(candidate);
    switch (R(role)) {
    // The const_cast is needed because CheckWordIO takes a non-const field.
    case R::IO: return CheckWordIO(const_cast<DDataField&>(candidate));
    case R::Text: return CheckText(candidate, GetMaxChars());
    case R::Adjust:
        // Right alignment is decided here alone, by the dynamicTexts trait; other alignments go to
        // the common check.
        if (number == kAdjustRight)
            return m_traits.dynamicTexts ? kValid : kErrNotPositiveOrZero;
        return TGrKindRules::ValidateField(object, role, candidate);
    case R::LibraryNo: return LibraryTextRules::CheckTableNo(std::uint32_t(number));
    case R::Positions: return LibraryTextRules::CheckPositions(number);
    case R::StartIndex:
    // 65535 passes, 65536 is too large. Start against end is compared in ValidateObject.
    case R::EndIndex: return number > kMaxIndex ? kErrTooLarge : kValid;
    default: return TGrKindRules::ValidateField(object, role, candidate);
    }
}

int TGrChoiceRules::ValidateObject(const DGrObject& object, const DDataField*& badField) const
{
    // Runs first, so a field's own failure is reported before the range of the two indexes.
    if (const int code = TGrKindRules::ValidateObject(object, badField); code != kValid)
        return code;
    if (GetKindType() != kTypeGrLibText)
        return kValid;
    const DDataField* start = GrKind::FindField(object, R::StartIndex);
    const DDataField* end = GrKind::FindField(object, R::EndIndex);
    if (!start || !end)
        return kValid;
    const int code = LibraryTextRules::CheckIndexRange(NumberOf(*start), NumberOf(*end));
    if (code != kValid)
        badField = start;
    return code;
}

void TGrChoiceRules::SetDefaults(DGrObject& object) const
{
    TGrKindRules::SetDefaults(object);
    if (!m_traits.familyDefaults)
        return;
    if (GetKindType() == kTypeGrMultipleChoice) {
        object.SetX(0);
        object.SetY(0);
        SetNumber(object, R::Adjust, 3);
        SetNumber(object, R::SecurityLevel, 0);
    }
    // The frame needs no terminal. The colours do, and keep their values when there is none.
    SetNumber(object, R::Frame, m_traits.frame);
    if (const Terminal* terminal = GetCurrentTerminal()) {
        SetNumber(object, R::TextColor, std::uint32_t(terminal->GetDefaultFgColor()));
        SetNumber(object, R::BgColor, std::uint32_t(terminal->GetDefaultColors().background));
    }
}

const TGrChoiceRules* TGrChoiceRules::ForModel(std::uint32_t type)
{
    // Must precede the dereference of AdapterKindForType below, so that only the two types handled
    // here reach it.
    if (type != kTypeGrMultipleChoice && type != kTypeGrLibText)
        return nullptr;
    const Terminal* terminal = GetCurrentTerminal();
    if (!terminal)
        return nullptr;
    if (const TGrChoiceRules* variant = Variant(terminal->GetAdapterVariantName(*AdapterKindForType(type))))
        if (variant->GetKindType() == type)
            return variant;
    static const TGrChoiceRules choice(kTypeGrMultipleChoice, {});
    static const TGrChoiceRules libText(kTypeGrLibText, {.maxChars = 0, .colours = true});
    return type == kTypeGrLibText ? &libText : &choice;
}

const TGrChoiceRules* TGrChoiceRules::Variant(const char* name)
{
    // strcmp must not be given null, so a missing variant name ends here.
    if (!name)
        return nullptr;
    // longest text, colours, dynamic texts, index range, family defaults, frame of a new object
    static const std::pair<const char*, TGrChoiceRules> variants[] = {
        {"TOGrMultipleChoice_J700", {kTypeGrMultipleChoice, {30, true, false, false, true, 1}}},
        {"TOGrMultipleChoice_J300", {kTypeGrMultipleChoice, {30, true, false, false, true, 0}}},
        {"TOGrMultipleChoice_J700_610", {kTypeGrMultipleChoice, {30, true, true, false, true, 1}}},
        {"TOGrMultipleChoice_J300_610", {kTypeGrMultipleChoice, {30, true, true, false, true, 0}}},
        {"TOGrLibText_J300_400", {kTypeGrLibText, {0, true, false, true, false, 0}}},
        {"TOGrLibText_J700_400", {kTypeGrLibText, {0, true, false, true, true, 1}}},
        {"TOGrLibText_J300_610", {kTypeGrLibText, {0, true, true, true, false, 0}}},
        {"TOGrLibText_J700_610", {kTypeGrLibText, {0, true, true, true, true, 1}}},
        {"TOGrLibText_J700_120z", {kTypeGrLibText, {0, true, false, false, true, 1}}},
    };
    // Whole names are compared, so "TOGrMultipleChoice_J700_610" does not stop at the
    // "TOGrMultipleChoice_J700" row. Its own row gives 30 characters, colours, dynamic texts, no
    // index range, family defaults and frame 1.
    for (const auto& [variantName, rules] : variants)
        if (std::strcmp(variantName, name) == 0)
            return &rules;
    return nullptr;
}
