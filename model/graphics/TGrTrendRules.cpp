/*
 * Looks up the current model's trend rules: its own adapter if that implements them, otherwise one
 * shared base object.
 */
#include "model/graphics/TGrTrendRules.h"

#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeIds.h"

const TGrTrendRules* TGrTrendRules::Current()
{
    if (const auto* rules = dynamic_cast<const TGrTrendRules*>(FindCurrentAdapter(kTypeGrTrend)))
        return rules;
    static const TGrTrendRules base;
    return CurrentModelHasKind(kTypeGrTrend) ? &base : nullptr;
}
