/*
 * Builds an index of which objects use which controller addresses and checks its order, range
 * limits, duplicates and removal. AddReference files a field under the entry for its address and,
 * inside that, under the group of the object using it. The index can be walked by entry or
 * straight through the groups, and both walks follow address order. It hands back pointers to the
 * recorded fields and objects, so these have to live as long as the collector is used.
 */
#include "drivers/CRefIOCollector.h"
#include "tests/core/KernelFixtures.h"
#include "tests/project/DriverProject.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// Slot 1 the simulation driver, slot 2 a PLC driver, slot 8 the internal variables.
class CrossReference : public KernelTest
{
protected:
    void SetUp() override
    {
        // The slots must be loaded before a test adds references. An address names its slot after
        // the @, as D5@2 does for slot 2.
        KernelTest::SetUp();
        m_project.LoadDriver(1, "DEMO32", "DEMO", "DEMO");
        m_project.LoadDriver(2, "FXCPU32", "Orlan FX CPU", "FX2n");
        m_project.LoadDriver(8, "Intern");
    }

    // A field holding address, kept alive for the test.
    DIOValue& Field(const std::string& address)
    {
        // A deque does not move its elements when it grows at the end, so earlier references and
        // the pointers a collector keeps stay valid. A vector could move them.
        DIOValue& field = m_fields.emplace_back();
        field.SetText(address);
        return field;
    }

    static std::vector<std::string> Addresses(CRefIOCollector& collector)
    {
        std::vector<std::string> addresses;
        // GetNextEntry takes no argument: the position lives in the collector, so two entry walks
        // over one collector cannot be nested.
        for (CRefIOEntry* entry = collector.GetFirstEntry(); entry; entry = collector.GetNextEntry())
            addresses.push_back(entry->GetAddress().FormatAddress(true));
        return addresses;
    }

    DriverProject m_project;
    // Holds the address of m_project and so must be declared after it; members are destroyed in
    // reverse order, so the services go first.
    ScopedProjectServices m_services{&m_project};
    std::deque<DIOValue> m_fields;
};

TEST_F(CrossReference, AddressesComeOutInControllerAddressOrder)
{
    DTestItem item;
    CRefIOCollector collector;
    // Seven references give six entries, as D10 comes twice. The order is by controller first,
    // then M before D, then by number: D5 precedes D10, which a plain text comparison would
    // reverse.
    for (const char* address : {"R1@8", "D10", "D5@2", "M5", "D5", "D10", "M5@2"})
        collector.AddReference(item, Field(address));
    EXPECT_EQ(Addresses(collector), (std::vector<std::string>{"M5", "D5", "D10", "M5@2", "D5@2", "R1@8"}));
    EXPECT_EQ(collector.GetEntryCount(), 6u);
    DIOValue address;
    // Indexes run from 0 to 5 for six entries; 6 is refused.
    EXPECT_TRUE(collector.GetEntryAddress(5, address));
    EXPECT_EQ(address.FormatAddress(true), "R1@8");
    EXPECT_FALSE(collector.GetEntryAddress(6, address));
    ASSERT_NE(collector.FindEntry("D5@2"), nullptr);
    EXPECT_EQ(collector.FindEntry("D5@2")->GetController(), 2u);
    EXPECT_EQ(collector.FindEntry("D7"), nullptr);
}

TEST_F(CrossReference, RangeLimitsWhatIsRecordedBothEndsIncluded)
{
    struct RangeCase
    {
        const char* name;
        const char* from;
        const char* to;
        std::vector<std::string> recorded;
    };
    // Limits apply to the whole address order, not just to one kind of address. With only a lower
    // limit of D7, D5@2 is recorded because controller 2 comes later; with only an upper limit, M5
    // is recorded because it precedes the D addresses.
    const RangeCase cases[] = {
        {"both ends", "D5", "D10", {"D5", "D7", "D10"}},
        {"from only", "D7", "", {"D7", "D10", "D11", "D5@2"}},
        {"to only", "", "D7", {"M5", "D4", "D5", "D7"}},
        {"open", "", "", {"M5", "D4", "D5", "D7", "D10", "D11", "D5@2"}},
    };
    DTestItem item;
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRefIOCollector collector;
        ASSERT_TRUE(collector.SetRange(Field(c.from), Field(c.to)));
        // The empty address appears in none of the expected lists, so it is skipped even when the
        // range is open at both ends.
        for (const char* address : {"D11", "D4", "", "D5@2", "D10", "D7", "D5", "M5"})
            collector.AddReference(item, Field(address));
        EXPECT_EQ(Addresses(collector), c.recorded);
    }

    CRefIOCollector collector;
    ASSERT_TRUE(collector.SetRange(Field("D5"), Field("D10")));
    // A range whose start lies after its end is refused, and the previous limits stay in force.
    EXPECT_FALSE(collector.SetRange(Field("D10"), Field("D5")));
    EXPECT_EQ(collector.GetFrom().GetAddress(), "D5");
    EXPECT_EQ(collector.GetTo().GetAddress(), "D10");
}

TEST_F(CrossReference, EachFieldIsRecordedOncePerObject)
{
    DTestItem first;
    DTestItem second;
    // Two separate fields with the same address text. Duplicates are recognised by the field
    // itself, not by its text, so both are kept for the first object.
    DIOValue& signal = Field("D1");
    DIOValue& value = Field("D1");
    CRefIOCollector collector;
    collector.AddReference(first, signal);
    collector.AddReference(first, signal);
    collector.AddReference(first, value);
    collector.AddReference(second, Field("D1"));
    CRefIOEntry* entry = collector.FindEntry("D1");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->GetGroupCount(), 2u);
    EXPECT_EQ(entry->GetFirstObject(), &first);
    EXPECT_EQ(entry->GetNextObject(), &second);
    EXPECT_EQ(entry->GetNextObject(), nullptr);
    EXPECT_EQ(entry->FindGroup(&first)->GetFields(), (std::vector<DIOValue*>{&signal, &value}));
    // Four calls leave three references, because adding signal to the same object again changes
    // nothing.
    EXPECT_EQ(collector.GetReferenceCount(), 3u);

    // Without the users, only the addresses are kept.
    CRefIOCollector addressesOnly;
    // Set before the first reference is added. Entries are then still created, but there are no
    // groups, so GetFirst finds nothing.
    addressesOnly.SetRecordFields(false);
    addressesOnly.AddReference(first, Field("D2"));
    addressesOnly.AddReference(first, Field("D3"));
    EXPECT_EQ(addressesOnly.GetEntryCount(), 2u);
    EXPECT_EQ(addressesOnly.GetFirst(), nullptr);
}

TEST_F(CrossReference, IterationVisitsEveryGroupInAddressOrder)
{
    CRefIOCollector collector;
    EXPECT_EQ(collector.GetFirst(), nullptr);
    EXPECT_EQ(collector.GetFirstEntry(), nullptr);
    EXPECT_TRUE(collector.IsEmpty());

    DTestItem a;
    DTestItem b;
    DTestItem c;
    collector.AddReference(c, Field("D9"));
    collector.AddReference(a, Field("D1"));
    collector.AddReference(b, Field("D1"));
    collector.AddReference(a, Field("D9"));
    std::vector<DBase*> users;
    for (CRefIOGroup* group = collector.GetFirst(); group; group = collector.GetNext())
        users.push_back(group->GetKey());
    // D1 was added second yet comes first. Within an address the groups keep the order they were
    // added in: a, b for D1 and c, a for D9. An object using two addresses is visited twice.
    EXPECT_EQ(users, (std::vector<DBase*>{&a, &b, &c, &a}));
}

TEST_F(CrossReference, RemoveObjectDropsAddressesNobodyElseUses)
{
    DTestItem a;
    DTestItem b;
    CRefIOCollector collector;
    collector.AddReference(a, Field("D1"));
    collector.AddReference(a, Field("D2"));
    collector.AddReference(b, Field("D2"));
    // Removing a leaves D1 without users, so its entry goes too; D2 stays because b still uses it.
    collector.RemoveObject(&a);
    EXPECT_EQ(Addresses(collector), (std::vector<std::string>{"D2"}));
    EXPECT_EQ(collector.FindEntry("D2")->GetFirstObject(), &b);
    collector.RemoveObject(&b);
    EXPECT_TRUE(collector.IsEmpty());
    EXPECT_EQ(collector.GetFirst(), nullptr);
}

} // namespace
