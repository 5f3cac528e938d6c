#include "core/AdapterRules.h"

#include <gtest/gtest.h>

#include <new>

namespace {

class PlainAdapter : public ObjectAdapter
{
public:
    int WriteObject(TransferMessage&, DBase&) override { return 0; }
    int ReadObject(TransferMessage&, DBase&) override { return 0; }
    int ValidateField(DDataField&) override { return 0; }
    bool IsFieldUsed(const DDataField&) override { return false; }
    std::uint32_t GetMemorySize(const DBase&) override { return 0; }
};

class LampRules
{
public:
    virtual ~LampRules() = default;
    virtual int MaxLamps() const = 0;
};

// The rules lie behind a member, so that their place differs from the adapter's.
class LampAdapter : public PlainAdapter, public LampRules
{
public:
    explicit LampAdapter(int lamps) : m_lamps(lamps) {}
    int MaxLamps() const override { return m_lamps; }

private:
    int m_lamps;
};

// The answer follows the adapter asked about, also when another adapter takes the place of one
// asked about before: of the same class, or of a class without the rules.
TEST(AdapterRules, TheAnswerFollowsTheAdapterAtItsAddress)
{
    EXPECT_EQ(AdapterRules<LampRules>(nullptr), nullptr);

    LampAdapter four(4);
    LampAdapter eight(8);
    PlainAdapter plain;
    for (int round = 0; round < 2; ++round) {
        const LampRules* rules = AdapterRules<LampRules>(&four);
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(rules->MaxLamps(), 4);
        EXPECT_EQ(AdapterRules<LampRules>(&eight)->MaxLamps(), 8);
        EXPECT_EQ(AdapterRules<LampRules>(&plain), nullptr);
        // Asked for rules called through non-const members: the same rules.
        LampRules* changeable = ChangeableAdapterRules<LampRules>(&four);
        EXPECT_EQ(changeable, static_cast<LampRules*>(&four));
        EXPECT_EQ(ChangeableAdapterRules<LampRules>(&plain), nullptr);
    }

    alignas(LampAdapter) unsigned char place[sizeof(LampAdapter)];
    auto* first = new (place) LampAdapter(3);
    EXPECT_EQ(AdapterRules<LampRules>(first)->MaxLamps(), 3);
    first->~LampAdapter();
    auto* second = new (place) LampAdapter(5);
    EXPECT_EQ(AdapterRules<LampRules>(second)->MaxLamps(), 5);
    second->~LampAdapter();
    auto* other = new (place) PlainAdapter;
    EXPECT_EQ(AdapterRules<LampRules>(other), nullptr);
    other->~PlainAdapter();
}

} // namespace
