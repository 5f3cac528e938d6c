/*
 * Answers font questions for adapter kind 28: a font is accepted with no message, and the lookup
 * hands out the model's own rules, else one shared base object if the model has the kind, else
 * null.
 */
#include "model/TGrDynFontFreeSizeRules.h"

#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/Validation.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kTypeDynFontFreeSize = 28;  // the adapter's kind; no object type

} // namespace

int TGrDynFontFreeSizeRules::ValidateFont(const FontSize&) const
{
    return kValidNoMessage;
}

const TGrDynFontFreeSizeRules* TGrDynFontFreeSizeRules::Current()
{
    if (const auto* rules = dynamic_cast<const TGrDynFontFreeSizeRules*>(FindCurrentAdapter(kTypeDynFontFreeSize)))
        return rules;
    static const TGrDynFontFreeSizeRules base;
    return CurrentModelHasKind(kTypeDynFontFreeSize) ? &base : nullptr;
}
