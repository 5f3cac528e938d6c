/*
 * Settles when two lists of driver configuration strings count as equal and carries such a list
 * from one driver to another. Strings with a certain name prefix are local: verify mode passes
 * over them, while the ordinary comparison treats them like the rest. The last test joins the
 * parts by setting strings in one driver, reading them into a list, applying that to a second
 * driver and comparing what comes back.
 */
#include "tests/drivers/DriverTestSupport.h"

#include "drivers/CConfigString.h"
#include "drivers/ConfigStringList.h"
#include "drivers/DriverDll.h"

namespace {

// A string is local when its name starts with "notrans_" in upper or lower case. The underscore is
// part of the prefix, so NoTrans and NoTransX are transferred, while the bare prefix is local.
TEST(CConfigString, LocalStringsAreNotTransferred)
{
    struct Case { const char* name; bool transferred; };
    const Case cases[] = {
        {"NoTrans_Comment", false}, {"notrans_", false}, {"NOTRANS_x", false},
        {"NoTrans", true}, {"NoTransX", true}, {"", true}, {"Timeout", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CConfigString(c.name, "1").IsTransferred(), c.transferred);
    }
    EXPECT_EQ(CConfigString("A", "1"), CConfigString("A", "1"));
    // Equality is exact, unlike the prefix test: case and a trailing blank both count.
    EXPECT_NE(CConfigString("A", "1"), CConfigString("a", "1"));
    EXPECT_NE(CConfigString("A", "1"), CConfigString("A", "1 "));
}

ConfigStringList List(std::initializer_list<CConfigString> strings)
{
    ConfigStringList list;
    for (const CConfigString& s : strings)
        list.Add(s);
    return list;
}

// The verdict and the messages are kept apart because a comparison can fail without reporting
// anything.
struct Comparison
{
    bool equivalent = false;
    std::vector<std::string> reports;
};

Comparison Compare(const ConfigStringList& mine, const ConfigStringList& theirs, bool verify)
{
    Comparison result;
    result.equivalent = mine.IsEquivalent(theirs, verify, [&](const std::string& text) { result.reports.push_back(text); });
    return result;
}

TEST(ConfigStringList, ComparisonOutsideVerifyModeStopsAtTheFirstDifference)
{
    const ConfigStringList base = List({{"Timeout", "1"}, {"NoTrans_a", "x"}});
    Comparison same = Compare(base, List({{"Timeout", "1"}, {"NoTrans_a", "x"}}), false);
    EXPECT_TRUE(same.equivalent);
    Comparison count = Compare(base, List({{"Timeout", "1"}}), false);
    EXPECT_FALSE(count.equivalent);
    EXPECT_EQ(count.reports, std::vector<std::string>{"Configuration string count differs"});
    // A differing value ends the comparison silently; only the differing count above gives a
    // message. The differing string here is a local one, which still counts outside verify mode.
    Comparison value = Compare(base, List({{"Timeout", "1"}, {"NoTrans_a", "y"}}), false);
    EXPECT_FALSE(value.equivalent);
    EXPECT_TRUE(value.reports.empty());
    EXPECT_FALSE(Compare(base, List({{"NoTrans_a", "x"}, {"Timeout", "1"}}), false).equivalent);  // order counts
}

TEST(ConfigStringList, VerifyModeIgnoresLocalStringsAndReportsEveryDifference)
{
    const ConfigStringList mine = List({{"Timeout", "1"}, {"Retries", "2"}, {"NOTRANS_a", "x"}});
    // The lists hold three and four strings, but without the local ones both come down to Timeout
    // and Retries in the same order.
    Comparison local = Compare(mine, List({{"Timeout", "1"}, {"notrans_A", "y"}, {"Retries", "2"}, {"NoTrans_b", "z"}}), true);
    EXPECT_TRUE(local.equivalent);
    EXPECT_TRUE(local.reports.empty());
    // Both lists hold three strings, yet the count differs, since only transferred ones are
    // counted: two against three. The comparison then goes on pair by pair, and Station, having no
    // partner, gets no message of its own.
    Comparison values = Compare(mine, List({{"Timeout", "5"}, {"Retries", "3"}, {"Station", "1"}}), true);
    EXPECT_FALSE(values.equivalent);
    EXPECT_EQ(values.reports, (std::vector<std::string>{"Configuration string count differs", "Timeout=1 != Timeout=5",
                                                        "Retries=2 != Retries=3"}));
}

using ConfigStringDriverTest = DriverTest;

TEST_F(ConfigStringDriverTest, StringsTravelFromOneDriverToAnother)
{
    DriverDll source(ShippedDriver("FXCPU32"));
    DriverDll target(ShippedDriver("FXCPU32"));
    ASSERT_TRUE(source.IsOk() && target.IsOk());
    // The strings are set between the start and end calls, which bracket one configuration.
    source.StartConfigurationStrings();
    source.SetConfigurationString("Retries", "7");
    source.SetConfigurationString("NoTrans_Comment", "Hall 2");
    source.EndConfigurationStrings();

    ConfigStringList list;
    ASSERT_TRUE(list.ReadFromDriver(&source));
    // Only two strings were set, so the others in the five come from the driver itself.
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.Strings()[2], CConfigString("Retries", "7"));
    ASSERT_TRUE(list.ApplyToDriver(&target));
    ConfigStringList copy;
    copy.ReadFromDriver(&target);
    // Compared outside verify mode, so count, order and local strings must survive the trip as
    // well.
    EXPECT_TRUE(Compare(list, copy, false).equivalent);

    EXPECT_FALSE(list.ApplyToDriver(nullptr));
    // A failed read also empties the list: it held five strings before this call and has none
    // afterwards.
    EXPECT_FALSE(list.ReadFromDriver(nullptr));
    EXPECT_FALSE(list.HasStrings());
}

} // namespace
