#include "core/ModelQueries.h"
#include "tests/core/KernelFixtures.h"

#include <gtest/gtest.h>

namespace {

// A model that counts the field adapter questions it is asked.
class CountingModel : public FakeModel
{
public:
    ObjectAdapter* FindFieldAdapter(std::uint32_t type) override
    {
        ++asked;
        return FindAdapter(type);
    }

    int asked = 0;
};

// Inside the scope a repeated question is answered from memory, a new type or another current model
// is asked again; once the scope ends every question reaches the model, which may have changed.
TEST(SteadyFieldAdapters, RepeatOnlyTheLastAnswerForTheSameModelAndTypeWhileTheScopeLives)
{
    CountingModel first;
    CountingModel second;
    ObjectAdapter& alarm = first.Add(6);
    ObjectAdapter& key = first.Add(8);
    ScopedCurrentModel current(&first);
    {
        const ScopedSteadyFieldAdapters steady;
        EXPECT_EQ(FindCurrentFieldAdapter(6), &alarm);
        EXPECT_EQ(FindCurrentFieldAdapter(6), &alarm);
        EXPECT_EQ(first.asked, 1);
        EXPECT_EQ(FindCurrentFieldAdapter(8), &key);
        EXPECT_EQ(first.asked, 2);
        {
            ScopedCurrentModel other(&second);
            EXPECT_EQ(FindCurrentFieldAdapter(8), nullptr);
            EXPECT_EQ(second.asked, 1);
        }
        EXPECT_EQ(FindCurrentFieldAdapter(8), &key);
        EXPECT_EQ(first.asked, 3);
    }
    ObjectAdapter& replaced = first.Add(8);
    EXPECT_EQ(FindCurrentFieldAdapter(8), &replaced);
    EXPECT_EQ(FindCurrentFieldAdapter(8), &replaced);
    EXPECT_EQ(first.asked, 5);
}

} // namespace
