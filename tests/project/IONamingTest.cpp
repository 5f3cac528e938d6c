#include "core/DIOValue.h"
#include "core/ProjectServices.h"
#include "drivers/DriverDll.h"
#include "model/IONamingDrvInt.h"
#include "tests/drivers/DriverTestSupport.h"
#include "tests/drivers/NameListSupport.h"

#include <gtest/gtest.h>

// A driver with names of its own answers every lookup and walk, whatever the project list holds.
TEST_F(NameListTest, NamingAsksTheDriverThatKeepsNames)
{
    DProject& project = NewProject();
    Add(*project.Get<DIONamingContainer>(DProject::kIONames1), "M0", "ProjectStart", "from the project");
    IONaming* naming = GetIONaming(1);
    ASSERT_NE(naming, nullptr);
    EXPECT_TRUE(naming->IsAttached());
    EXPECT_EQ(naming->GetDescription(), "");

    std::string text, address, name;
    ASSERT_TRUE(naming->IOToName("M0", text));
    EXPECT_EQ(text, "Start");
    ASSERT_TRUE(naming->NameToIO("Pressure", text));
    EXPECT_EQ(text, "D10:FLOAT");
    EXPECT_FALSE(naming->NameToIO("ProjectStart", text));
    EXPECT_EQ(naming->HasComment("X0"), std::string("Door switch").size());
    ASSERT_TRUE(naming->IOFindFirst(address, name));
    EXPECT_EQ(address + " " + name, "X0 DoorClosed");
    ASSERT_TRUE(naming->NameFindGE("S", address, name));
    EXPECT_EQ(name, "Speed");
    ASSERT_TRUE(naming->NameFindNext(address, name));
    EXPECT_EQ(name, "Start");
}

// Without driver names the project's own list answers, through its indexes and its walks, and an
// I/O field shows the list's name of its address.
TEST_F(NameListTest, NamingWithoutDriverNamesAsksTheProjectList)
{
    DProject& project = NewProjectWithoutDriverNames();
    IONaming* naming = GetIONaming(1);
    ASSERT_NE(naming, nullptr);
    std::string text = "kept", address = "kept", name = "kept";
    EXPECT_FALSE(naming->IOToName("D100", text));
    EXPECT_FALSE(naming->IOFindFirst(address, name));
    EXPECT_EQ(text + address + name, "keptkeptkept");
    EXPECT_EQ(naming->HasComment("D100"), 0u);

    auto& list = *project.Get<DIONamingContainer>(DProject::kIONames1);
    Add(list, "D100", "Speed", "rpm");
    Add(list, "X1F", "Door");
    ASSERT_TRUE(naming->IOToName("D100", text));
    EXPECT_EQ(text, "Speed");
    ASSERT_TRUE(naming->NameToIO("Door", text));
    EXPECT_EQ(text, "X1F");
    ASSERT_TRUE(naming->IOToComment("D100", text));
    EXPECT_EQ(text, "rpm");
    EXPECT_EQ(naming->HasComment("D100"), 3u);

    ASSERT_TRUE(naming->IOFindFirst(address, name));
    EXPECT_EQ(name, "Door");
    ASSERT_TRUE(naming->IOFindNext(address, name));
    EXPECT_EQ(name, "Speed");
    EXPECT_FALSE(naming->IOFindNext(address, name));
    ASSERT_TRUE(naming->NameFindLast(address, name));
    EXPECT_EQ(name, "Speed");
    ASSERT_TRUE(naming->NameFindPrev(address, name));
    EXPECT_EQ(name, "Door");
    ASSERT_TRUE(naming->NameFindCurr(address, name));
    EXPECT_EQ(address, "X1F");
    ASSERT_TRUE(naming->IOFindGE("D100", address, name));
    ASSERT_TRUE(naming->IOFindCurr(address, name));
    EXPECT_EQ(name, "Speed");
    ASSERT_TRUE(naming->IOFindPrev(address, name));
    EXPECT_EQ(name, "Door");
    ASSERT_TRUE(naming->IOFindLast(address, name));
    ASSERT_TRUE(naming->NameFindFirst(address, name));
    EXPECT_EQ(name, "Door");

    DIOValue field;
    field.SetText("D100");
    EXPECT_EQ(field.GetName(), "Speed");

    // The internal controller's naming answers from its own list.
    Add(*project.Get<DIONamingContainer>(DProject::kIONames8), "D100", "Internal");
    ASSERT_NE(GetIONaming(8), nullptr);
    ASSERT_TRUE(GetIONaming(8)->IOToName("D100", text));
    EXPECT_EQ(text, "Internal");
}

// After a driver change a record's address is re-expressed from the previous driver's notation and
// filed again under the new text; the data type is named by the record's controller's driver.
TEST_F(NameListTest, RecordsFollowADriverChangeAndNameTheirDataType)
{
    DProject& project = NewProjectWithoutDriverNames();
    auto& list = *project.Get<DIONamingContainer>(DProject::kIONames1);
    DIONaming& record = Add(list, "X17", "Door");
    DriverDll previous(ShippedDriver("FXCPU32"));
    ASSERT_TRUE(previous.SelectPLCModel("Orlan FX CPU", "FX2n"));
    {
        ScopedPreviousDriver change(&previous);
        ASSERT_TRUE(record.CheckIOAddresses());
    }
    EXPECT_EQ(record.GetAddress(), "XF");
    EXPECT_EQ(record.GetName(), "Door");
    EXPECT_EQ(list.FindByAddress("XF"), &record);
    EXPECT_EQ(list.FindByAddress("X17"), nullptr);
    EXPECT_EQ(list.FindByName("Door"), &record);

    EXPECT_EQ(record.GetDatatypeText(), "");
    record.SetDatatype(0x80);
    std::string name, display;
    std::uint16_t order = 0;
    ASSERT_TRUE(project.GetSlotDriver(1)->GetDatatypeString(0x80, name, display, order));
    EXPECT_EQ(record.GetDatatypeText(), display);
    EXPECT_EQ(DIONaming(2).GetDatatypeText(), "");
}

// A value text in the form of each data type: ranges clamped, hexadecimal read and written as
// such, floating point without leading blanks, the rest read as far as it is a number.
TEST(FormatDatatypeValue, WritesTheValueInTheFormOfTheDataType)
{
    struct Case { const char* text; std::uint32_t dataType; const char* expected; };
    const Case cases[] = {
        {"70000", 8, "65535"},          {"-5", 0x400, "0"},           {"1F", 0x1000, "1F"},
        {"12345", 0x1000, "FFFF"},      {"3.5", 0x100, "3.5"},        {"40000", 2, "32767"},
        {"-40000", 4, "-32768"},        {"-1", 0x40, "4294967295"},   {"12abc", 0x800, "12"},
        {"3.5", 0x80, "3.500000"},      {"+3.5", 0x4000, "3.500000"}, {" 2.25", 0x100, "2.25"},
        {"1234567", 0x100, "1.23457e+06"}, {"12345", 0x2000, "12345"}, {"xyz", 0x1000, "0"},
        {"3.5", 0, "3"},                {"-7", 1, "-7"},              {"abc", 0, "0"},
        {"", 8, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IONamingDrvInt::FormatDatatypeValue(c.text, c.dataType), c.expected)
            << '"' << c.text << "\" with " << c.dataType;
}
