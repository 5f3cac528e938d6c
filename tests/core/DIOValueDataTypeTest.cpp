/*
 * Tests how a DIOValue finds its name, its controller and the data types it allows by asking the
 * services of the current project. Each test installs a fake project through
 * ScopedProjectServices; that project hands out a driver derived from RefusingDriver which answers
 * only the question under test, so every other answer is a refusal. The name tests build their own
 * project, while the data-type tests share one through a fixture and change the driver's answer
 * between cases. The project is declared before the scope object that points to it, so it is
 * destroyed after it.
 */
#include "core/ControllerAddressing.h"
#include "core/DIOValue.h"
#include "tests/core/FakeProject.h"
#include "tests/core/KernelFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A driver that refuses every question; the drivers below answer the ones their tests ask.
class RefusingDriver : public ControllerAddressing
{
public:
    std::uint16_t IsDatatypeSupported(const std::string&, std::uint32_t) override { return 0; }
    std::uint16_t ValidateIO(const std::string&) override { return 0; }
    bool IOToConvNotation(const std::string&, std::string&) override { return false; }
    bool IOFromConvNotation(const std::string&, std::string&) override { return false; }
    bool SplitIO(const std::string&, std::string&, std::uint32_t&, std::uint16_t&) override { return false; }
    bool BuildIO(const std::string&, std::uint32_t, std::uint16_t, std::string&) override { return false; }
    std::uint16_t AddressBase(const std::string&) override { return 0; }
    bool IsDigital(const std::string&) override { return false; }
    bool IsAnalog(const std::string&) override { return false; }
    bool AddIO(const std::string&, std::int32_t, std::string&) override { return false; }
    bool SubtractIO(const std::string&, const std::string&, std::uint32_t&) override { return false; }
    bool CmpIO(const std::string&, const std::string&, std::int16_t&) override { return false; }
    bool GetDatatypeString(std::uint32_t, std::string&, std::string&, std::uint16_t&) override { return false; }
};

// A driver that answers data-type questions with a given word.
class DataTypeDriver final : public RefusingDriver
{
public:
    // Ignores both the address and the type, so one test case can set the reply for whatever type
    // the field asks about.
    std::uint16_t IsDatatypeSupported(const std::string&, std::uint32_t) override { return answer; }

    std::uint16_t answer = 0;
};

class ProjectWithDriver final : public FakeProject
{
public:
    ControllerAddressing* GetControllerDriver(unsigned) override { return &driver; }
    DataTypeDriver driver;
};

// A driver that splits every address, counting the splits, and a naming that names every address.
class SplittingDriver final : public RefusingDriver
{
public:
    bool SplitIO(const std::string& address, std::string& base, std::uint32_t&, std::uint16_t&) override
    {
        // The count lets a test tell a fresh question to the driver from an answer given without
        // it.
        ++splits;
        // The whole address comes back as the base; the two numeric outputs keep what the caller
        // put in.
        base = address;
        return true;
    }

    int splits = 0;
};

class NamingEverything final : public IONaming
{
public:
    bool IOToName(const std::string& address, std::string& name) override
    {
        // The bytes above 0x7F show whether the name arrives byte for byte, and the blank after
        // \xD6 also ends that hex escape.
        name = "Tank \xC4\xD6 " + address;
        return true;
    }
    bool NameToIO(const std::string&, std::string&) override { return false; }
};

class ProjectWithNames final : public FakeProject
{
public:
    ControllerAddressing* GetControllerDriver(unsigned) override { return &driver; }
    IONaming* GetIONaming(unsigned) override { return &naming; }
    SplittingDriver driver;
    NamingEverything naming;
};

TEST(DIOValueName, AnEmptyAddressClearsTheNameWithoutAskingTheDriver)
{
    ProjectWithNames project;
    ScopedProjectServices services(&project);
    DIOValue value;
    value.SetText("M100");
    EXPECT_EQ(value.GetName(), "Tank \xC4\xD6 M100");
    // Setting the address and reading the name together cost exactly one split; this is the
    // baseline for the count after emptying.
    EXPECT_EQ(project.driver.splits, 1);
    value.SetText("");
    EXPECT_EQ(value.GetAddress(), "");
    EXPECT_EQ(value.GetName(), "");
    // Still 1: neither emptying the address nor reading the empty name asked the driver to split
    // anything.
    EXPECT_EQ(project.driver.splits, 1);
}

// A project whose controller 2 gets its driver only later.
class ProjectWithLateDriver final : public FakeProject
{
public:
    ControllerAddressing* GetControllerDriver(unsigned slot) override
    {
        // Only slot 2 can ever get a driver, and only once the flag is set; any other slot gives
        // null throughout.
        return slot == 2 && driverInstalled ? &driver : nullptr;
    }
    RefusingDriver driver;
    bool driverInstalled = false;
};

TEST(DIOValueName, EmptyingAnEmptySignalSettlesItsControllerAsTheLookUpDoes)
{
    // Outside a transfer the look-up finds no driver for controller 2 and settles on 1 for good;
    // during one nothing is looked up.
    struct Case { bool transferring; std::uint32_t controller; };
    // Both cases run the same steps, so the different controllers can only come from the transfer
    // flag.
    for (const Case c : {Case{false, 1}, Case{true, 2}}) {
        SCOPED_TRACE(c.transferring ? "transferring" : "editing");
        ProjectWithLateDriver project;
        project.transferring = c.transferring;
        ScopedProjectServices services(&project);
        DIOValue value;
        value.SetController(2);
        value.SetText("");
        // The driver arrives after the text was emptied. If the controller were decided only when
        // it is read below, controller 2 would now be found in both cases; the expected 1 shows
        // that it was settled earlier.
        project.driverInstalled = true;
        EXPECT_EQ(value.GetController(), c.controller);
        EXPECT_EQ(value.GetAddress(), "");
    }
}

class DIOValueDataType : public KernelTest
{
protected:
    // Members are built in this order and destroyed in reverse, so the project exists for as long
    // as the services point to it.
    ProjectWithDriver m_project;
    ScopedProjectServices m_services{&m_project};
};

TEST_F(DIOValueDataType, DriverAndModelAnswersCombineBitByBit)
{
    // The model allows the type (1): the driver's answer counts only through its lowest bit.
    struct Case
    {
        std::uint16_t driverAnswer;
        bool allowed;
    };
    // 3 is binary 11 and has the lowest bit set, so it allows the type; 2 and 0x100 are non-zero
    // but have that bit clear, so they refuse it. A plain non-zero test of the combined answers
    // would not do.
    for (const Case c : {Case{1, true}, Case{3, true}, Case{2, false}, Case{0x100, false}, Case{0, false}}) {
        SCOPED_TRACE(c.driverAnswer);
        m_project.driver.answer = c.driverAnswer;
        EXPECT_EQ(DIOValue().IsDataTypeAllowed(16), c.allowed);
    }
}

// A model that loads controller drivers itself, or not.
class WideTypeModel final : public FakeModel
{
public:
    bool SupportsDriverDownload() const override { return loadsDrivers; }
    bool loadsDrivers = false;
};

TEST_F(DIOValueDataType, AnalogNumericAddressesRefuseStringAndWideTypes)
{
    WideTypeModel model;
    // Puts this model in place for the rest of the test, so the flag changed in the loop is what
    // the field sees.
    ScopedCurrentModel current(&model);
    // The driver agrees to every type, so each refusal below comes from the field or the model.
    m_project.driver.answer = 1;
    struct Case
    {
        std::uint32_t type;
        bool loadsDrivers;
        bool allowed;
    };
    // Type 300 turns from refused to allowed with the loading flag alone. 0x10000, 0x20000 and
    // 0x40000 stay refused even with the flag set, while 0x80000 and 0x100000 pass with it.
    const Case cases[] = {
        {16, false, true},         {256, false, true},       {300, false, false},
        {300, true, true},         {0x10000, true, false},   {0x20000, true, false},
        {0x40000, true, false},    {0x80000, true, true},    {0x100000, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.loadsDrivers ? " loading drivers" : ""));
        model.loadsDrivers = c.loadsDrivers;
        EXPECT_EQ(DIOValueAnaNum().IsDataTypeAllowed(c.type), c.allowed);
    }
    // Every kind's own list still refuses the types above 0x40000.
    EXPECT_FALSE(DIOValue().IsDataTypeAllowed(0x80000));
}

} // namespace
