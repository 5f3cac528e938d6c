/*
 * Tests DIOValue, a field holding an I/O address, its symbolic name and a controller number,
 * together with some of its derived kinds. The field gets its drivers, default controller and
 * transfer state from the project services that are current, so one field can answer differently
 * once another project is made current. The tests load drivers into slots first and then parse
 * addresses, because the suffix is judged against the slots filled at that time. They cover
 * parsing, naming, validity, order, data types, arithmetic, a change of driver and both storage
 * forms.
 */
#include "core/Archive.h"
#include "core/DIOValue.h"
#include "core/TextFormFile.h"
#include "drivers/DriverInterface.h"
#include "platform/Exceptions.h"
#include "tests/core/KernelFixtures.h"
#include "tests/project/DriverProject.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A model whose driver-download switch a test sets.
class DriverLoadingModel : public FakeModel
{
public:
    bool SupportsDriverDownload() const override { return loadsDrivers; }
    bool loadsDrivers = false;
};

// Slot 1 the simulation driver (with symbolic names), slot 2 a PLC driver, slot 8 the internal
// variables, as a test chooses.
class IOFieldTest : public KernelTest
{
protected:
    // Slot 1 is always filled; the flags leave out slot 2 or slot 8, for tests that depend on how
    // many controllers have a driver.
    void LoadControllers(bool second = true, bool internal = true)
    {
        m_project.LoadDriver(1, "DEMO32", "DEMO", "DEMO");
        if (second)
            m_project.LoadDriver(2, "FXCPU32", "Orlan FX CPU", "FX2n");
        if (internal)
            m_project.LoadDriver(8, "Intern");
    }

    // Parses the text under the services current at the call, so the drivers have to be loaded
    // beforehand. A suffix naming an empty slot is already lost here.
    DIOValue Field(const char* text)
    {
        DIOValue field;
        field.SetText(text);
        return field;
    }

    DriverProject m_project;
    // Declared after m_project, whose address it takes, and therefore destroyed before it.
    ScopedProjectServices m_services{&m_project};
};

struct SuffixCase
{
    const char* input;
    bool secondController;  // slot 2 has a driver
    const char* address;
    std::uint32_t controller;
    const char* shortForm;
    const char* longForm;
};

TEST_F(IOFieldTest, ControllerSuffixChoosesTheControllerAndFormsTheTexts)
{
    // "M100@3" names a slot without driver, so the field falls back to controller 1 and the short
    // form loses the suffix. Slot 8 is loaded in every row, yet "D5" without a second controller
    // gets no prefix: the internal variables do not count as a further controller there.
    const SuffixCase cases[] = {
        {"M100@2", true, "M100", 2, "M100@2", "Controller2: M100"},
        {"M100@3", true, "M100", 1, "M100", "Controller1: M100"},
        {"R5@8", true, "R5", 8, "R5@8", "Internal variables: R5"},
        {"@2", true, "@2", 1, "@2", "Controller1: @2"},       // a sign at the start is no suffix
        {"M100@", true, "M100@", 1, "M100@", "Controller1: M100@"},  // nor a sign at the end
        {"D5", true, "D5", 1, "D5", "Controller1: D5"},
        {"D5", false, "D5", 1, "D5", "D5"},                // one controller: no controller in the text
        {"M100@2", false, "M100", 1, "M100", "M100"},      // controller 2 without driver is controller 1
        {"", true, "", 1, "", ""},
    };
    for (const SuffixCase& c : cases) {
        SCOPED_TRACE(std::string(c.input) + (c.secondController ? " two controllers" : " one controller"));
        DriverProject project;
        // Covers the fixture's services for this iteration, so only the drivers loaded below
        // count.
        ScopedProjectServices services(&project);
        project.LoadDriver(1, "DEMO32", "DEMO", "DEMO");
        project.LoadDriver(8, "Intern");
        if (c.secondController)
            project.LoadDriver(2, "FXCPU32", "Orlan FX CPU", "FX2n");
        DIOValue field = Field(c.input);
        EXPECT_EQ(field.GetText(), c.address);
        EXPECT_EQ(field.GetController(), c.controller);
        EXPECT_EQ(field.FormatAddress(true), c.shortForm);
        EXPECT_EQ(field.FormatAddress(false), c.longForm);
    }
}

TEST_F(IOFieldTest, DefaultControllerResolvesEachTimeAndAControllerWithoutDriverFallsBackForGood)
{
    LoadControllers();
    m_project.defaultController = 2;
    DIOValue field = Field("D5");
    // With true the stored number is returned, where 0 means "follow the default". Without it the
    // number is resolved, here to the default controller 2.
    EXPECT_EQ(field.GetController(true), 0u);
    EXPECT_EQ(field.GetController(), 2u);
    EXPECT_EQ(field.FormatAddress(true), "D5@2");

    DriverProject other;  // no drivers at all
    other.defaultController = 2;
    {
        ScopedProjectServices services(&other);
        EXPECT_EQ(field.GetController(), 1u);          // the default has no driver there
        EXPECT_EQ(field.GetController(true), 0u);      // and the field still follows the default
        DIOValue second = Field("D5@2");
        EXPECT_EQ(second.GetController(), 1u);
    }
    // Parsed with the fixture's project current again, so the field starts with an explicit 2.
    // Resolving it under the other project overwrites that number with 1, and returning to a
    // project that has slot 2 does not bring it back. A stored 0 survives the same step.
    DIOValue second = Field("D5@2");
    {
        ScopedProjectServices services(&other);
        EXPECT_EQ(second.GetController(), 1u);
    }
    EXPECT_EQ(second.GetController(), 1u);  // fixed to 1 when it was resolved without a driver
}

TEST_F(IOFieldTest, WithoutProjectAddressesArePlainTexts)
{
    ScopedProjectServices none(nullptr);
    // The suffix is cut off even without a project, but the controller no longer shows in the long
    // form.
    DIOValue field = Field("M100@2");
    EXPECT_EQ(field.GetText(), "M100");
    EXPECT_EQ(field.FormatAddress(false), "M100");
    EXPECT_FALSE(field.IsValid());  // no driver accepts it
    EXPECT_TRUE(field.IsValidText(""));
    EXPECT_FALSE(field.IsDataTypeAllowed(LD_TYPE_INT16));
    EXPECT_EQ(field.GetDataType(), 0u);
    EXPECT_FALSE(field.SetDataType(LD_TYPE_INT32));
    // Arithmetic without a driver leaves the address as it is, and a distance is 0.
    EXPECT_EQ(field.Increment().GetText(), "M100");
    EXPECT_EQ(field.GetDistance(Field("M200")), 0u);
    EXPECT_EQ(field.GetAddressBase(), 0);
    EXPECT_FALSE(field.CheckIO());
    EXPECT_EQ(Field("abc").Compare(Field("ABD")), -1);  // as texts without regard to case
    EXPECT_EQ(Field("ABC").Compare(Field("abc")), 0);
}

TEST_F(IOFieldTest, TextFormWritesShortFormAndNameAndReadsThemBack)
{
    LoadControllers();
    m_project.defaultController = 2;
    DIOValue field;
    field.SetText("D10:FLOAT");  // controller 0: the default, slot 2
    field.SetName("Pressure");
    TextFormFile file;
    file.OpenMemory();
    ASSERT_TRUE(field.WriteText(file, 3));
    ASSERT_TRUE(DIOValue().WriteText(file, -1));
    // The index 3 becomes part of both keys, while -1 leaves it out. The address line carries the
    // resolved controller 2 although the field stores 0, so the text keeps its meaning if the
    // default changes later.
    EXPECT_EQ(file.Text(), "IO_3=D10:FLOAT@2\nIO_Name_3=Pressure\nIO=\nIO_Name=\n");

    // The default is moved away from 2 so that the controller read back can only come from the
    // suffix in the line.
    m_project.defaultController = 1;
    TextFormFile input;
    // Four lines for one reader: an address, a name, an empty address and a foreign key. ReadText
    // returns true for a line with one of its own keys, even an empty one, and false for the
    // foreign key.
    input.OpenText("IO_3=D10:FLOAT@2\nIO_Name_3=Speed\nIO_3=\nOther=1\n");
    DIOValue read;
    ASSERT_TRUE(input.NextLine());
    EXPECT_TRUE(read.ReadText(input, 3));
    EXPECT_EQ(read.GetController(true), 2u);  // explicit now
    EXPECT_EQ(read.GetText(), "D10:FLOAT");
    ASSERT_TRUE(input.NextLine());
    EXPECT_TRUE(read.ReadText(input, 3));
    EXPECT_EQ(read.GetName(), "Speed");
    ASSERT_TRUE(input.NextLine());
    EXPECT_TRUE(read.ReadText(input, 3));  // an empty value is taken and changes nothing
    EXPECT_EQ(read.FormatAddress(true), "D10:FLOAT@2");
    ASSERT_TRUE(input.NextLine());
    EXPECT_FALSE(read.ReadText(input, 3));

    DIOValue plain;
    // Starting from 2 shows that a value without suffix actively sets controller 1 instead of
    // keeping the old number.
    plain.SetController(2);
    EXPECT_TRUE(plain.SetFromTextFormValue("D7"));
    EXPECT_EQ(plain.GetController(true), 1u);  // a line without suffix means controller 1
}

TEST_F(IOFieldTest, NamesComeFromTheControllersNamingUnlessATransferRuns)
{
    LoadControllers();
    EXPECT_EQ(Field("D10:FLOAT").GetName(), "Pressure");
    EXPECT_EQ(Field("D2").GetName(), "");
    DIOValue field = Field("D10:FLOAT");
    field.SetText("Q1");  // the driver cannot split it: no name
    EXPECT_EQ(field.GetName(), "");

    // While a transfer runs, setting an address does not look the name up, so "kept" stays
    // although "Pressure" belongs to this address.
    m_project.transferring = true;
    field.SetName("kept");
    field.SetText("D10:FLOAT");
    EXPECT_EQ(field.GetName(), "kept");
    m_project.transferring = false;

    EXPECT_TRUE(field.ResolveNameOrAddress("Pressure"));
    EXPECT_EQ(field.GetText(), "D10:FLOAT");
    EXPECT_EQ(field.GetName(), "Pressure");
    // Text that is neither a known name nor a valid address is still stored; only the result
    // reports the failure.
    EXPECT_FALSE(field.ResolveNameOrAddress("Q1"));
    EXPECT_EQ(field.GetText(), "Q1");
}

TEST_F(IOFieldTest, ListingTextNamesControllerAndSymbol)
{
    // Without slot 2 the listing omits the controller for slot 1, but an internal variable still
    // names its own.
    LoadControllers(false);
    EXPECT_EQ(Field("D10:FLOAT").GetListingText(), " (I/O: D10:FLOAT, Pressure)");
    EXPECT_EQ(Field("R5@8").GetListingText(), " (I/O: Internal variables: R5)");
    EXPECT_EQ(Field("").GetListingText(), "");
}

TEST_F(IOFieldTest, ValidityIsTheDriversAnswer)
{
    LoadControllers();
    struct ValidCase { const char* text; bool valid; };
    // D9999 is valid alone but not as INT32. Such a value takes two registers, as the step from
    // D100 to D102 in the arithmetic test shows, and would reach past D9999.
    const ValidCase cases[] = {
        {"D9999", true}, {"D100.15", true}, {"", true}, {"Q1", false}, {"D9999:INT32", false}, {"M10000", false},
    };
    DIOValue field;
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(field.IsValidText(c.text), c.valid);
        EXPECT_EQ(Field(c.text).IsValid(), c.valid);
    }
    // The same field class now asks the driver of slot 8, which accepts R addresses and refuses
    // D100.
    DIOValue internal;
    internal.SetController(8);
    EXPECT_TRUE(internal.IsValidText("R4095"));
    EXPECT_FALSE(internal.IsValidText("D100"));
}

TEST_F(IOFieldTest, CompareOrdersByControllerThenByTheDriver)
{
    LoadControllers();
    struct CompareCase { const char* first; const char* second; int order; };
    // The controller decides first, so "D5@2" comes after "D10". "D10" equals "D10:INT16" because
    // INT16 is the default type. Texts the driver cannot split, such as "Q1", come after valid
    // addresses and compare among themselves without regard to case. An empty address comes first.
    const CompareCase cases[] = {
        {"D5", "D10", -1},     {"D10", "D5", 1},     {"D10", "D10:INT16", 0}, {"M5", "D5", -1},
        {"D5@2", "D10", 1},    {"R1@8", "D5@2", 1},  {"Q1", "D1", 1},         {"D1", "Q1", -1},
        {"Q1", "q2", -1},      {"Q2", "q2", 0},
        {"", "", 0},           {"@2", "", 1},        {"", "D5", -1},          {"D5@2", "D5@2", 0},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " vs " + c.second);
        EXPECT_EQ(Field(c.first).Compare(Field(c.second)), c.order);
        EXPECT_EQ(Field(c.first).IsEqual(Field(c.second)), c.order == 0);
    }
    EXPECT_TRUE(Field("D5") < Field("D10"));
    EXPECT_TRUE(Field("D5") <= Field("D5"));
}

TEST_F(IOFieldTest, DataTypesFollowDriverTerminalAndFieldLists)
{
    LoadControllers();
    DriverLoadingModel model;
    // Holds a pointer to the model, so changing loadsDrivers in the loop takes effect without
    // setting the model again.
    ScopedCurrentModel current(&model);
    struct TypeCase { const char* kind; const char* address; std::uint32_t type; bool loadsDrivers; bool allowed; };
    // A type must pass the driver, the terminal and the list of the field class. INT32 on D10
    // passes for the plain field but not for the numeric table, and UINT32 depends on the download
    // switch alone.
    const TypeCase cases[] = {
        {"kind", "D10", LD_TYPE_INT16, false, true},
        {"kind", "D10", LD_TYPE_INT32, false, true},
        {"kind", "M10", LD_TYPE_FLOAT, false, false},      // the driver refuses it
        {"kind", "D10", LD_TYPE_UINT32, false, false},     // above 256 without driver download
        {"kind", "D10", LD_TYPE_UINT32, true, true},
        {"numeric table", "D10", LD_TYPE_INT32, false, false},
        {"numeric table", "D10", LD_TYPE_INT16, false, false},
        {"numeric table", "D10.1", LD_TYPE_BIT, false, true},
        {"system", "D10", LD_TYPE_INT16, false, false},
        {"system", "D10.1", LD_TYPE_BIT, false, true},
        {"system", "D10", LD_TYPE_BCD32, true, true},
        {"analog dynamics", "D10", LD_TYPE_FLOAT, false, true},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.address + " " + std::to_string(c.type));
        model.loadsDrivers = c.loadsDrivers;
        std::unique_ptr<DIOValue> field;
        if (std::string(c.kind) == "numeric table")
            field = std::make_unique<DIOValueNumTable>();
        else if (std::string(c.kind) == "system")
            field = std::make_unique<DIOValueSystem>();
        else if (std::string(c.kind) == "analog dynamics")
            field = std::make_unique<DIOValueAnaProp>();
        else
            field = std::make_unique<DIOValue>();
        field->SetText(c.address);
        EXPECT_EQ(field->IsDataTypeAllowed(c.type), c.allowed);
    }
    // Without a current model even INT16 is refused, which the first row allowed for the same
    // address.
    ScopedCurrentModel noModel(nullptr);
    EXPECT_FALSE(Field("D10").IsDataTypeAllowed(LD_TYPE_INT16));
}

TEST_F(IOFieldTest, AddressPartsAreRebuiltThroughTheDriver)
{
    LoadControllers();
    DIOValue field = Field("D200I1:FLOAT");
    EXPECT_EQ(field.GetDataType(), std::uint32_t(LD_TYPE_FLOAT));
    EXPECT_EQ(field.GetIndexRegister(), 1);
    EXPECT_FALSE(field.HasBitDataType());
    EXPECT_TRUE(Field("D10.1").HasBitDataType());
    ASSERT_TRUE(field.SetDataType(LD_TYPE_INT16));
    EXPECT_EQ(field.GetText(), "D200I1");  // the default type is not written
    ASSERT_TRUE(field.SetIndexRegister(0));
    EXPECT_EQ(field.GetText(), "D200");
    ASSERT_TRUE(field.SetFromParts("D10", LD_TYPE_FLOAT, 0));
    EXPECT_EQ(field.GetText(), "D10:FLOAT");
    EXPECT_EQ(field.GetName(), "Pressure");
    // The driver refuses FLOAT on an M address, and the field keeps its previous text.
    EXPECT_FALSE(field.SetFromParts("M10", LD_TYPE_FLOAT, 0));
    EXPECT_EQ(field.GetText(), "D10:FLOAT");

    std::string base, name;
    // Presetting 9 shows that a failed split still writes its outputs: the whole text as base,
    // then type 0, index 0 and an empty name, which join to "Q100".
    std::uint32_t type = 9;
    std::uint16_t index = 9;
    EXPECT_FALSE(Field("Q1").SplitAddress(base, type, index, name));
    EXPECT_EQ(base + std::to_string(type) + std::to_string(index) + name, "Q100");

    std::string typeName, description;
    EXPECT_TRUE(field.GetDatatypeString(LD_TYPE_FLOAT, typeName, description));
    EXPECT_EQ(typeName, "FLOAT");
    EXPECT_TRUE(Field("D10.1").IsDigital());
    EXPECT_TRUE(Field("D10").IsAnalog());
    EXPECT_EQ(Field("X10@2").GetAddressBase(), 8);
}

TEST_F(IOFieldTest, ArithmeticStepsInTheDriversUnits)
{
    LoadControllers();
    DIOValue field = Field("D100:INT32");
    // Increment changes the field itself, whereas Offset returns a new one. Steps count values,
    // not registers: four INT32 values from D102 are eight registers, giving D110.
    EXPECT_EQ(field.Increment().GetText(), "D102:INT32");
    EXPECT_EQ(field.GetText(), "D102:INT32");
    EXPECT_EQ(field.Offset(4).GetText(), "D110:INT32");
    EXPECT_EQ(field.GetText(), "D102:INT32");
    EXPECT_EQ(Field("D5").Offset(-6).GetText(), "D5");  // no such address: unchanged
    // One FLOAT step from D8 covers two registers and reaches D10:FLOAT, the address named
    // "Pressure".
    EXPECT_EQ(Field("D8:FLOAT").Offset(1).GetName(), "Pressure");  // the name follows the address

    // The distance has no sign. Addresses of different kinds and empty ones also give 0, so 0
    // alone does not prove that two addresses are equal.
    EXPECT_EQ(Field("D110").GetDistance(Field("D100")), 10u);
    EXPECT_EQ(Field("D100").GetDistance(Field("D110")), 10u);
    EXPECT_EQ(Field("D100").GetDistance(Field("D100")), 0u);
    EXPECT_EQ(Field("M5").GetDistance(Field("D5")), 0u);
    EXPECT_EQ(Field("").GetDistance(Field("D5")), 0u);
}

struct CheckCase
{
    const char* previous;  // null: no previous driver
    const char* previousProtocol;
    const char* previousModel;
    const char* current;
    const char* currentProtocol;
    const char* currentModel;
    const char* address;
    bool ok;
    const char* result;
};

TEST_F(IOFieldTest, CheckIOReexpressesAddressesForTheNewDriver)
{
    // X17 counts in base 8 under the old driver, which is 15, and the new driver writes that as
    // XF. A failed conversion returns false and leaves the text alone. An empty address passes
    // even without a previous driver.
    const CheckCase cases[] = {
        {"FXCPU32", "Orlan FX CPU", "FX2n", "ACPU32", "Orlan A CPU", "OrlanA3N", "X17", true, "XF"},
        {"DEMO32", "DEMO", "DEMO", "FXCPU32", "Orlan FX CPU", "FX2n", "3>M7", true, "3>M7"},
        {"ACPU32", "Orlan A CPU", "OrlanA3N", "DEMO32", "DEMO", "DEMO", "W1F", false, "W1F"},
        {"Intern", "", "", "DEMO32", "DEMO", "DEMO", "R1", false, "R1"},
        {nullptr, "", "", "DEMO32", "DEMO", "DEMO", "D1", false, "D1"},
        {nullptr, "", "", "DEMO32", "DEMO", "DEMO", "", true, ""},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.previous ? c.previous : "none") + " " + c.address);
        DriverProject project;
        ScopedProjectServices services(&project);
        project.LoadDriver(1, c.current, c.currentProtocol, c.currentModel);
        // Only holds the previous driver and is never made current. It is declared before the
        // scope object that uses the driver, so it outlives it.
        DriverProject old;
        DriverDll* previous = c.previous ? &old.LoadDriver(1, c.previous, c.previousProtocol, c.previousModel) : nullptr;
        ScopedPreviousDriver change(previous);
        DIOValue field = Field(c.address);
        EXPECT_EQ(field.CheckIO(), c.ok);
        EXPECT_EQ(field.GetText(), c.result);
    }
}

TEST_F(IOFieldTest, ArchiveKeepsTheStoredControllerAndNoDisplayText)
{
    LoadControllers();
    DIOValue field = Field("M100");
    field.SetName("N");
    Archive out;
    field.Serialize(out);
    // Text and name each follow a length byte, then the controller takes four bytes, lowest first.
    // The stored 0 is written, not the controller 1 it resolves to.
    const Bytes expected{4, 'M', '1', '0', '0', 1, 'N', 0, 0, 0, 0};
    EXPECT_EQ(out.GetBytes(), expected);

    const Bytes stored{2, 'D', '5', 0, 8, 0, 0, 0};
    Archive in(stored);
    DIOValue read;
    read.Serialize(in);
    EXPECT_EQ(read.FormatAddress(true), "D5@8");
    Archive again;
    read.Serialize(again);
    EXPECT_EQ(again.GetBytes(), stored);

    // Ends after two of the four controller bytes, so reading must throw instead of accepting a
    // partial number.
    const Bytes cut{2, 'D', '5', 0, 8, 0};
    Archive damaged(cut);
    EXPECT_THROW(read.Serialize(damaged), ArchiveError);
}

TEST_F(IOFieldTest, KindCodesAndKeys)
{
    DFIODisplay display;
    DFIOPrinter printer;
    EXPECT_TRUE(display.IsKindOf(kKindIODisplay) && display.IsKindOf(kKindIOValue));
    EXPECT_FALSE(display.IsKindOf(kKindIOPrinter));
    EXPECT_TRUE(printer.IsKindOf(kKindIOPrinter) && printer.IsKindOf(kKindIOValue));
    EXPECT_STREQ(display.GetKeyName(), "IODisplay");
    EXPECT_STREQ(printer.GetKeyName(), "IOPrinter");
    EXPECT_STREQ(DIOValueSystem().GetKeyName(), "IO");
    EXPECT_FALSE(DIOValue().IsValueDisplayIO() || DIOValue().IsAnalogValueIO());

    DIOValue source = Field("D5@2");
    source.SetName("n");
    DIOValue copy("Other");
    copy.CopyFrom(source);
    // Text and name are copied, but the key name given at construction stays with the target.
    EXPECT_EQ(copy.GetText() + copy.GetName(), "D5n");
    EXPECT_STREQ(copy.GetKeyName(), "Other");
}

} // namespace
