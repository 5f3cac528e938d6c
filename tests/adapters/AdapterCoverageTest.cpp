#include "terminals/AdapterCreators.h"
#include "terminals/AdapterKind.h"
#include "terminals/Terminal.h"
#include "tests/adapters/AnyModelClass.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>

namespace {

struct KindToCome
{
    AdapterKind kind;
    const char* reason;
};

// The kinds of which no variant is built yet: a model naming one goes without that adapter.
constexpr std::array<KindToCome, 0> kKindsToCome{};

struct VariantToCome
{
    std::string_view variant;
    const char* reason;
};

// Single variants still to come of kinds that are otherwise built.
constexpr std::array<VariantToCome, 0> kVariantsToCome{};

const char* ReasonToCome(AdapterKind kind, std::string_view variant)
{
    for (const KindToCome& row : kKindsToCome)
        if (row.kind == kind)
            return row.reason;
    for (const VariantToCome& row : kVariantsToCome)
        if (row.variant == variant)
            return row.reason;
    return nullptr;
}

// Every model class, for every kind, gets the adapter of the variant it names through the
// program's creator table, except the variants listed above as still to come; and each listed
// entry is still named and still missing, so the lists shrink as the adapters arrive.
TEST(AdapterCoverage, EveryVariantAModelNamesHasACreatorUnlessListedAsToCome)
{
    const auto models = MakeEveryModelClass();
    ASSERT_FALSE(models.empty());
    std::set<AdapterKind> namedKinds;
    std::set<std::string, std::less<>> namedVariants;
    for (const auto& [name, model] : models) {
        for (std::size_t index = 0; index < kAdapterKindCount; ++index) {
            const auto kind = static_cast<AdapterKind>(index);
            const char* variant = model->GetAdapterVariantName(kind);
            if (!variant) {
                EXPECT_EQ(model->GetAdapter(kind), nullptr) << name << ": kind " << index;
                continue;
            }
            namedKinds.insert(kind);
            namedVariants.insert(variant);
            const char* toCome = ReasonToCome(kind, variant);
            EXPECT_EQ(model->GetAdapter(kind) != nullptr, toCome == nullptr)
                << name << ": " << variant
                << (toCome ? std::string(" is built; take it off the list to come (") + toCome + ")" : " has no creator");
        }
    }
    for (const KindToCome& row : kKindsToCome)
        EXPECT_TRUE(namedKinds.contains(row.kind)) << "no model names kind " << int(row.kind);
    for (const VariantToCome& row : kVariantsToCome)
        EXPECT_TRUE(namedVariants.contains(row.variant)) << "no model names " << row.variant;
}

} // namespace
