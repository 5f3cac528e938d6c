/*
 * Runs the shipped driver plug-ins through the DriverDll wrapper and pins down what they answer:
 * address syntax and ranges, conversion, arithmetic, data types, identity, driver programs, names
 * and configuration. Open loads a plug-in and selects its model; most tests then walk a table of
 * cases and compare the wrapper's results with it. A DriverDll carries state from call to call,
 * such as the selected model, the last error text, the collected compound addresses and the
 * configuration. Tests therefore open separate instances where cases must not affect each other,
 * and reuse one where the carried state is what they check.
 */
#include "tests/drivers/DriverTestSupport.h"

#include "drivers/DriverDll.h"
#include "drivers/DriverInterface.h"

#include <QApplication>
#include <QDialog>
#include <QSpinBox>
#include <QTimer>

#include <memory>
#include <set>

namespace {

// Opens a shipped plug-in with a protocol and model selected (none: the driver's first).
std::unique_ptr<DriverDll> Open(const std::string& name, const std::string& protocol = {},
                                const std::string& model = {})
{
    // The checks here are EXPECT, because ASSERT works only in functions that return void. An
    // empty protocol skips the selection altogether, so a model given without a protocol has no
    // effect.
    auto driver = std::make_unique<DriverDll>(ShippedDriver(name));
    EXPECT_TRUE(driver->IsOk()) << name;
    if (!protocol.empty()) {
        EXPECT_TRUE(driver->SelectPLCModel(protocol, model)) << name << " " << model;
    }
    return driver;
}

// One address checked on one model; valid is whether ValidateIO must return nonzero.
struct AddressCase
{
    const char* driver;
    const char* protocol;
    const char* model;
    const char* address;
    bool valid;
};

TEST(ShippedDrivers, AddressesFollowTheFamilySyntaxAndTheModelRanges)
{
    // Number base and range depend on device and model. FX inputs count in octal, so X17 is input
    // 15 and the last of the FX0; A inputs count in hex, so X7FF is input 2047. A 32-bit value
    // takes two words, which makes D30:INT32 (D30 and D31) the last that fits on the FX0. Bit
    // numbers after the dot are hex for FXCPU32 (D10.F) but decimal for DEMO32 (D100.15).
    // D12345678901 does not fit in 32 bits.
    const AddressCase cases[] = {
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "X17", true},
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "x17", true},
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "X18", false},  // octal
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "X20", false},  // beyond the FX0 inputs
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "M511", true},
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "M512", false},
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "M8000", true},
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "D30:INT32", true},
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "D31:INT32", false},  // the second word is missing
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "D10.F", true},
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "D10.G", false},
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "M5.1", false},     // a bit has no bits
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "M5:INT16", false},
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "TN5", true},
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "D5I8", true},
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "D5I9", false},
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "D5I0", false},
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "D5:FOO", false},
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "Q5", false},
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "D", false},
        {"FXCPU32", "Orlan FX CPU", "OrlanFX0", "D12345678901", false},
        {"FXCPU32", "Orlan FX CPU", "FX2n", "X377", true},
        {"FXCPU32", "Orlan FX CPU", "FX2n", "D7999", true},
        {"ACPU32", "Orlan A CPU", "OrlanA3N", "X7FF", true},
        {"ACPU32", "Orlan A CPU", "OrlanA3N", "X800", false},
        {"ACPU32", "Orlan A CPU", "OrlanA3N", "B1F", true},
        {"ACPU32", "Orlan A CPU", "OrlanA3N", "W0FFF", true},
        {"ACPU32", "Orlan A CPU", "OrlanA3N", "R8191", true},
        {"ACPU32", "Orlan A CPU", "OrlanA3N", "D9025", true},
        {"ACPU32", "Orlan A CPU", "OrlanA1S", "X1FF", false},
        {"ACPU32", "Orlan A CPU", "OrlanA1S", "R0", false},  // small CPUs have no file registers
        {"DEMO32", "DEMO", "DEMO", "D9999", true},
        {"DEMO32", "DEMO", "DEMO", "D9999:INT32", false},
        {"DEMO32", "DEMO", "DEMO", "D100.15", true},
        {"DEMO32", "DEMO", "DEMO", "D100.16", false},
        {"DEMO32", "DEMO", "DEMO", "M10000", false},
        {"DEMO32", "DEMO", "DEMO", "2>D5", true},
        {"DEMO32", "DEMO", "DEMO", "", true},
        {"Intern", "", "", "R4095", true},
        {"Intern", "", "", "R10.15:INT16", false},
        {"Intern", "", "", "M4096", false},
        {"Intern", "", "", "R1:BCD16", false},  // not a type of this driver
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + " " + c.model + " " + c.address);
        // A new instance per row keeps the model and error text of one row out of the next.
        auto driver = Open(c.driver, c.protocol, c.model);
        EXPECT_EQ(driver->ValidateIO(c.address) != 0, c.valid);
        // A refusal has to come with an error text; an empty address is exempt from that.
        if (!c.valid && *c.address) {
            EXPECT_FALSE(driver->GetLastErrorText().empty());
        }
    }
}

// Each refused address names its fault; device names and bit letters are read in either case.
TEST(ShippedDrivers, RefusedAddressesNameTheirFault)
{
    struct ErrorCase
    {
        const char* address;
        const char* error;  // empty: valid
    };
    const ErrorCase cases[] = {
        {"Q1", "Unknown device in \"Q1\""},
        {"D", "Device D needs a number in base 10"},
        {"D100.16", "Bit number 0 to 15 expected in \"D100.16\""},
        {"D100I9", "Index register 1 to 8 expected in \"D100I9\""},
        {"D5:REAL", "Unknown data type in \"D5:REAL\""},
        {"D5x", "Unexpected \"x\" in \"D5x\""},
        {"M1.2", "M is a bit device: no bit number in \"M1.2\""},
        {"M10000", "\"M10000\" is outside the ranges of Simulated controller"},
        {"D9999:INT32", "\"D9999:INT32\" is outside the ranges of Simulated controller"},
        {"d100.15", ""},
        {"m9999", ""},
    };
    // One instance serves all rows, so each refusal has to replace the text left by the one
    // before. The two valid rows at the end come after refusals and must still pass.
    auto demo = Open("DEMO32", "DEMO", "DEMO");
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(demo->ValidateIO(c.address) != 0, !*c.error);
        if (*c.error) {
            EXPECT_EQ(demo->GetLastErrorText(), c.error);
        }
    }
}

// An address compared on one model is checked against the ranges of the next model selected.
TEST(ShippedDrivers, ComparisonsFollowTheSelectedModelsRanges)
{
    auto driver = Open("ACPU32", "Orlan A CPU", "OrlanA3N");
    std::int16_t order = 0;
    // The second pass compares addresses the driver has already parsed, so kept results are used
    // as well as fresh ones.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(driver->CmpIO("X1FF", "X0", order));
        EXPECT_GT(order, 0);
    }
    // X1FF is input 511, which the A3N has and the A1S has not. Having compared it on the old
    // model must not let it through on the new one, while X1F, input 31, fits both.
    ASSERT_TRUE(driver->SelectPLCModel("Orlan A CPU", "OrlanA1S"));
    EXPECT_FALSE(driver->CmpIO("X1FF", "X0", order));
    EXPECT_FALSE(driver->GetLastErrorText().empty());
    ASSERT_TRUE(driver->CmpIO("X1F", "X0", order));
    EXPECT_GT(order, 0);
}

// The driver keeps the addresses it parsed for comparisons, up to a bound: walked past it, every
// address compares right with its neighbour both ways, as the kept ones grow and after they are
// dropped.
TEST(ShippedDrivers, ComparisonsStayRightPastTheKeptAddresses)
{
    auto demo = Open("DEMO32", "DEMO", "DEMO");
    // Turns a running number into a bit of a D word, 16 bits to a word: 17 becomes D1.1, and the
    // last one, 69999, becomes D4374.15, still inside the D range of the model. Each step
    // therefore yields a new address that sorts right after the previous one.
    const auto bitAddress = [](int position) {
        return "D" + std::to_string(position / 16) + "." + std::to_string(position % 16);
    };
    std::string previous = bitAddress(0);
    for (int position = 1; position < 70000; ++position) {
        const std::string address = bitAddress(position);
        std::int16_t later = 0;
        std::int16_t earlier = 0;
        ASSERT_TRUE(demo->CmpIO(address, previous, later));
        ASSERT_TRUE(demo->CmpIO(previous, address, earlier));
        // ASSERT ends the walk at the first wrong pair instead of reporting thousands that follow
        // from it.
        ASSERT_TRUE(later > 0 && earlier < 0) << address;
        previous = address;
    }
}

// One conversion from a source driver to the common notation and on to a target driver; common is
// the text expected in between.
struct ConversionCase
{
    const char* from;
    const char* fromModel;
    const char* address;
    const char* common;
    const char* to;
    const char* toModel;
    const char* result;  // null: the target has no such address
};

TEST(ShippedDrivers, AddressesConvertBetweenDriversThroughTheCommonNotation)
{
    // The common notation counts in decimal, which is how the number bases meet: FX input X17 is
    // octal for 15, becomes %IX15 and comes out as XF in the hex of ACPU32. The other way, X1F is
    // 31 and becomes octal X37, which the FX2n has but the FX0, ending at X17, has not. The bit
    // D100.F likewise turns into .15. Station prefixes, index registers and data types travel
    // along unchanged.
    const ConversionCase cases[] = {
        {"FXCPU32", "FX2n", "X17", "%IX15", "ACPU32", "OrlanA3N", "XF"},
        {"ACPU32", "OrlanA3N", "X1F", "%IX31", "FXCPU32", "FX2n", "X37"},
        {"ACPU32", "OrlanA3N", "X1F", "%IX31", "FXCPU32", "OrlanFX0", nullptr},
        {"FXCPU32", "FX2n", "D100.F", "%MW100.15", "DEMO32", "DEMO", "D100.15"},
        {"DEMO32", "DEMO", "D200I1:FLOAT", "%MW200I1:FLOAT", "ACPU32", "OrlanA3N", "D200I1:FLOAT"},
        {"DEMO32", "DEMO", "3>M7", "3>%MX7", "FXCPU32", "FX2n", "3>M7"},
        {"ACPU32", "OrlanA3N", "W1F", "%BW31", "DEMO32", "DEMO", nullptr},
    };
    // The rows name just driver and model, and SelectPLCModel needs the protocol too. A driver
    // added to the rows needs an entry here, or at() throws.
    const std::map<std::string, std::string> protocols{
        {"FXCPU32", "Orlan FX CPU"}, {"ACPU32", "Orlan A CPU"}, {"DEMO32", "DEMO"}};
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.address + " to " + c.to);
        auto from = Open(c.from, protocols.at(c.from), c.fromModel);
        auto to = Open(c.to, protocols.at(c.to), c.toModel);
        std::string common, result;
        // The second half converts this result, so a failure here ends the test.
        ASSERT_TRUE(from->IOToConvNotation(c.address, common));
        EXPECT_EQ(common, c.common);
        // The first half must succeed even for rows with a null result; it is the target driver
        // that refuses, because the address is outside its model or of a device it lacks.
        EXPECT_EQ(to->IOFromConvNotation(common, result), c.result != nullptr);
        if (c.result) {
            EXPECT_EQ(result, c.result);
        }
    }
    std::string common;
    EXPECT_FALSE(Open("Intern")->IOToConvNotation("R1", common));  // internal variables stay internal
}

TEST(ShippedDrivers, SplitAndBuildTakeAddressesApartAndBack)
{
    auto fx = Open("FXCPU32", "Orlan FX CPU", "FX2n");
    std::string base, built;
    std::uint32_t type = 0;
    std::uint16_t index = 0;
    // SplitIO leaves device, number and station in the base and returns type and index register
    // apart, so that BuildIO can put the same text together again.
    ASSERT_TRUE(fx->SplitIO("D100I2:INT32", base, type, index));
    EXPECT_EQ(base, "D100");
    EXPECT_EQ(type, std::uint32_t(LD_TYPE_INT32));
    EXPECT_EQ(index, 2);
    ASSERT_TRUE(fx->BuildIO(base, type, index, built));
    EXPECT_EQ(built, "D100I2:INT32");
    ASSERT_TRUE(fx->SplitIO("4>M10", base, type, index));
    EXPECT_EQ(base, "4>M10");
    EXPECT_NE(type & 14, 0u);  // a bit address
    ASSERT_TRUE(fx->BuildIO("D100", LD_TYPE_INT16, 0, built));
    EXPECT_EQ(built, "D100");  // the default type is not written
    ASSERT_TRUE(fx->BuildIO("4>D100.3", LD_TYPE_BIT, 1, built));
    EXPECT_EQ(built, "4>D100.3I1");
    // BuildIO refuses parts that do not fit together: a bit device as a 16-bit word, a word as a
    // bit without a bit number, and a base that already carries an index register.
    EXPECT_FALSE(fx->BuildIO("M10", LD_TYPE_INT16, 0, built));
    EXPECT_FALSE(fx->BuildIO("D100", LD_TYPE_BIT, 0, built));
    EXPECT_FALSE(fx->BuildIO("D100I1", LD_TYPE_INT16, 0, built));
    EXPECT_FALSE(fx->SplitIO("Q1", base, type, index));
}

TEST(ShippedDrivers, ArithmeticStepsByTheDataTypeInTheFamilyNumbering)
{
    auto fx = Open("FXCPU32", "Orlan FX CPU", "OrlanFX0");
    auto a = Open("ACPU32", "Orlan A CPU", "OrlanA3N");
    auto demo = Open("DEMO32", "DEMO", "DEMO");
    // The driver pointers are borrowed from the three instances above, which have to outlive the
    // table. A null result means that AddIO must refuse.
    struct AddCase { DriverDll* driver; const char* address; std::int32_t offset; const char* result; };
    // The offset counts values of the address's own type, not words: one INT32 after D100 is D102.
    // Bits run on into the next word, D100.15 to D101.0, and X7 plus 1 is X10 in octal just as XF
    // plus 1 is in hex. Results below zero or past the end of the range are refused, as in D5
    // minus 6 and D9998 plus 2.
    const AddCase adds[] = {
        {fx.get(), "X7", 1, "X10"},          {fx.get(), "X17", 1, nullptr},  // past the FX0 inputs
        {a.get(), "XF", 1, "X10"},           {demo.get(), "D100:INT32", 1, "D102:INT32"},
        {demo.get(), "D100.15", 1, "D101.0"}, {demo.get(), "D5", -6, nullptr},
        {demo.get(), "3>D5", 1, "3>D6"},     {demo.get(), "D9998", 2, nullptr},
    };
    for (const AddCase& c : adds) {
        SCOPED_TRACE(c.address);
        std::string result;
        EXPECT_EQ(c.driver->AddIO(c.address, c.offset, result), c.result != nullptr);
        if (c.result) {
            EXPECT_EQ(result, c.result);
        }
    }

    // Distances are counted in values as well: D104 less D100 is four words, so two INT32. Octal
    // X10 less X7 is 8 - 7 = 1.
    std::uint32_t distance = 0;
    EXPECT_TRUE(demo->SubtractIO("D110", "D100", distance));
    EXPECT_EQ(distance, 10u);
    // The call itself succeeds when the second address is the later one; the distance 0xFFFFFFFF
    // is what tells the caller that there is no result.
    EXPECT_TRUE(demo->SubtractIO("D100", "D110", distance));
    EXPECT_EQ(distance, 0xFFFFFFFFu);  // not in this order
    EXPECT_TRUE(demo->SubtractIO("D104:INT32", "D100:INT32", distance));
    EXPECT_EQ(distance, 2u);
    EXPECT_TRUE(fx->SubtractIO("X10", "X7", distance));
    EXPECT_EQ(distance, 1u);
    // For two different devices just the distance is checked, not the return value.
    demo->SubtractIO("M5", "D5", distance);
    EXPECT_EQ(distance, 0xFFFFFFFFu);

    struct CmpCase { const char* first; const char* second; int order; };
    // The station decides first, and an address without one comes before station 1: D9 sorts
    // before 1>D1. Within a station the device counts next, M before D, and then the number as a
    // value, so D5 comes before D10. A written default type makes no difference, and a bit of a
    // word sorts after the word itself.
    const CmpCase compares[] = {
        {"D5", "D10", -1}, {"M5", "D5", -1}, {"D10", "D10:INT16", 0}, {"D10.1", "D10", 1},
        {"2>D1", "1>D9", 1}, {"D9", "1>D1", -1}, {"2>D1", "2>D9", -1},
    };
    for (const CmpCase& c : compares) {
        SCOPED_TRACE(std::string(c.first) + " vs " + c.second);
        std::int16_t order = 99;
        ASSERT_TRUE(demo->CmpIO(c.first, c.second, order));
        // Reduces the result to -1, 0 or 1, so that its sign is tested and not its size.
        EXPECT_EQ((order > 0) - (order < 0), c.order);
    }
    std::int16_t order = 0;
    EXPECT_FALSE(demo->CmpIO("D1", "Q1", order));
    // Q1 is no valid address, yet the comparison succeeds because station 5 against none settles
    // it before the address is parsed.
    EXPECT_TRUE(Open("Intern")->CmpIO("5>Q1", "R1", order));  // different stations never reach the driver
    EXPECT_EQ(order, 1);
}

TEST(ShippedDrivers, DataTypesAndAddressKinds)
{
    auto demo = Open("DEMO32", "DEMO", "DEMO");
    auto internal = Open("Intern");
    // Data type codes are single bits, so trying all 32 of them finds each type the driver knows;
    // the call fails for a bit that stands for none.
    auto countTypes = [](DriverDll& driver) {
        std::set<std::string> names;
        for (int bit = 0; bit < 32; ++bit) {
            std::string name, display;
            std::uint16_t order = 0;
            if (driver.GetDatatypeString(1u << bit, name, display, order))
                names.insert(name);
        }
        return names;
    };
    EXPECT_EQ(countTypes(*demo), (std::set<std::string>{"BIT", "INT16", "BCD16", "INT32", "FLOAT", "UINT16",
                                                         "UINT32", "BCD32", "STRING"}));
    EXPECT_EQ(countTypes(*internal).count("BCD16"), 0u);

    // A type is supported only for an address that can hold it: M10 is a single bit, and INT32 at
    // D9999 would need D10000, beyond the range.
    EXPECT_TRUE(demo->IsDatatypeSupported("D10", LD_TYPE_FLOAT));
    EXPECT_FALSE(demo->IsDatatypeSupported("M10", LD_TYPE_FLOAT));
    EXPECT_FALSE(demo->IsDatatypeSupported("D9999", LD_TYPE_INT32));
    EXPECT_TRUE(demo->IsDatatypeSupported("D9999.3", LD_TYPE_BIT));
    std::uint32_t type = 0;
    ASSERT_TRUE(demo->GetDefaultDatatype("M1", type));
    EXPECT_EQ(type, std::uint32_t(LD_TYPE_BIT));
    // The default type belongs to the device, so the :FLOAT written in the address does not change
    // the answer.
    ASSERT_TRUE(demo->GetDefaultDatatype("D1:FLOAT", type));
    EXPECT_EQ(type, std::uint32_t(LD_TYPE_INT16));

    DriverDll::DatatypeInfo info;
    ASSERT_TRUE(demo->GetDatatypeInfo(LD_TYPE_STRING, info));
    EXPECT_EQ(info.kind, 3);
    ASSERT_TRUE(demo->GetDatatypeInfo(LD_TYPE_UINT16, info));
    EXPECT_EQ(info.high, 65535.0);
    EXPECT_FALSE(internal->GetDatatypeInfo(LD_TYPE_BCD16, info));

    // A bit of a word counts as digital although the word is analog, and a station prefix does not
    // change the kind. An unknown device is not digital either.
    EXPECT_TRUE(demo->IsDigital("D10.1"));
    EXPECT_FALSE(demo->IsAnalog("D10.1"));
    EXPECT_TRUE(demo->IsAnalog("2>D10"));
    EXPECT_FALSE(demo->IsDigital("Q1"));
    auto fx = Open("FXCPU32", "Orlan FX CPU", "FX2n");
    auto a = Open("ACPU32", "Orlan A CPU", "OrlanA3N");
    // The base is a property of the device, not of the whole driver: on the FX, X counts in octal
    // but D in decimal.
    EXPECT_EQ(fx->AddressBase("X10"), 8);
    EXPECT_EQ(fx->AddressBase("D10"), 10);
    EXPECT_EQ(a->AddressBase("X10"), 16);
    // A lower bound: this address of 14 characters has to fit in the length the driver reports.
    EXPECT_GE(fx->MaxLenAddress(), std::string("D8255I8:STRING").size());
}

TEST(ShippedDrivers, ProtocolsModelsAndIdentity)
{
    // What one plug-in reports about itself; models is how many PLC models its single protocol
    // has, code the driver's number.
    struct Identity { const char* driver; const char* protocol; std::size_t models; std::uint32_t code;
                      const char* version; std::uint16_t interfaceCode; std::uint16_t dataBits; char parity; };
    const Identity cases[] = {
        {"FXCPU32", "Orlan FX CPU", 6, 1, "2.10.1", 2, 7, 'E'},
        {"ACPU32", "Orlan A CPU", 14, 2, "2.04", 2, 8, 'O'},
        {"DEMO32", "DEMO", 1, 90, "1.05", 0, 8, 'N'},
        {"Intern", "Internal", 1, 91, "1.00", 0, 8, 'N'},
    };
    for (const Identity& c : cases) {
        SCOPED_TRACE(c.driver);
        auto driver = Open(c.driver);
        ASSERT_EQ(driver->GetNoOfProtocols(), 1);
        std::string display, name, modelDisplay, modelName;
        ASSERT_TRUE(driver->GetProtocol(0, display, name));
        EXPECT_EQ(name, c.protocol);
        EXPECT_EQ(driver->GetNoOfPLCModels(0), c.models);
        // Reading the last model and then asking for one past it pins the count from both sides.
        // The name found is looked up again and must lead back to the same index; index starts at
        // 99 so that a lookup that writes nothing is noticed.
        ASSERT_TRUE(driver->GetPLCModel(0, std::uint16_t(c.models - 1), modelDisplay, modelName));
        std::uint16_t index = 99;
        EXPECT_TRUE(driver->FindPLCModel(0, modelName, index));
        EXPECT_EQ(index, c.models - 1);
        EXPECT_FALSE(driver->GetPLCModel(0, std::uint16_t(c.models), modelDisplay, modelName));
        EXPECT_TRUE(driver->FindProtocol(c.protocol, index));
        EXPECT_FALSE(driver->SelectPLCModel(c.protocol, "NoSuchModel"));

        std::string info;
        std::uint32_t version = 0, code = 0;
        ASSERT_TRUE(driver->GetDriverInfo(info, version, code));
        EXPECT_EQ(code, c.code);
        // The version arrives as a packed number, so this also checks that it unpacks to the text
        // with its zero kept, as in "2.04".
        EXPECT_EQ(FormatDriverVersion(version), c.version);
        DriverDll::SerialDefaults serial;
        ASSERT_TRUE(driver->GetDefaultSerialCommPar(serial));
        EXPECT_EQ(serial.interfaceCode, c.interfaceCode);
        EXPECT_EQ(serial.dataBits, c.dataBits);
        EXPECT_EQ(serial.parity, c.parity);
        EXPECT_EQ(driver->GetAppFlags(), 0x02u);
    }
    // Selecting a model other than the first shows that the driver reports the selection and not
    // its default.
    auto fx = Open("FXCPU32", "Orlan FX CPU", "Orlan_FX0n");
    std::string protocol, model;
    ASSERT_TRUE(fx->GetSelectedPLCModel(protocol, model));
    EXPECT_EQ(model, "Orlan_FX0n");
    EXPECT_EQ(fx->IsFunctionSupported(LD_FUNC_CLOCK), 1);
    EXPECT_EQ(Open("Intern")->IsFunctionSupported(LD_FUNC_TRANSPARENT), 0);
}

TEST(ShippedDrivers, DriverProgramIsDeterministicPerTerminal)
{
    // Reads a whole driver program, through the general calls for an empty terminal name and
    // through the calls for one terminal otherwise. The size is asked first to make the buffer
    // fit. A failed read gives an empty vector, which cannot pass for a program.
    auto read = [](DriverDll& driver, const std::string& terminal) {
        const std::uint32_t size = terminal.empty() ? driver.GetDriverBinarySize()
                                                    : driver.GetDriverBinarySizeForTerminal(terminal);
        std::vector<std::uint8_t> image(size);
        const bool ok = terminal.empty() ? driver.GetDriverBinary(image.data(), 0, size)
                                         : driver.GetDriverBinaryForTerminal(terminal, image.data(), 0, size);
        return ok ? image : std::vector<std::uint8_t>();
    };
    auto first = Open("FXCPU32");
    auto second = Open("FXCPU32");
    const std::vector<std::uint8_t> image = read(*first, "");
    ASSERT_EQ(image.size(), 6144u);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 4), "TDRV");
    // Two instances must give the same bytes, so the program may not depend on the instance or on
    // earlier calls.
    EXPECT_EQ(read(*second, ""), image);
    // The program for a terminal has the same length as the general one but other contents.
    const std::vector<std::uint8_t> forJSeries = read(*first, "J-series");
    EXPECT_EQ(forJSeries.size(), image.size());
    EXPECT_NE(forJSeries, image);
    EXPECT_EQ(read(*first, "DRIVER 1"), read(*second, "DRIVER 1"));
    auto a = Open("ACPU32");
    // A terminal the driver does not support shows in two ways: the query returns 0 and the size
    // is 0.
    EXPECT_EQ(a->GetDriverSupportsTerminal("J50 v1.0"), 0);
    EXPECT_EQ(a->GetDriverBinarySizeForTerminal("J50 v1.0"), 0u);
    std::uint8_t byte = 0;
    // The last byte is at offset 6143, so even a single byte from 6144 is too much.
    EXPECT_FALSE(first->GetDriverBinary(&byte, 6144, 1));  // past the end
}

TEST(ShippedDrivers, CompoundCheckFindsOverlappingValues)
{
    auto demo = Open("DEMO32", "DEMO", "DEMO");
    ASSERT_TRUE(demo->NeedsCompoundValidate());
    // The addresses of these elements serve as tags: the driver hands back the two pointers given
    // with an address, which lets the caller find the object at fault. The values in the arrays
    // play no part.
    int entries[5] = {};
    int objects[5] = {};
    // D100:INT32 covers D100 and D101, so D101 collides with it and the second D100:INT32 collides
    // with D101. D200I1:INT32 and D201 give no error, although two words from D200 would reach
    // D201: the index register shifts the real address.
    const char* addresses[] = {"D100:INT32", "D101", "D100:INT32", "D200I1:INT32", "D201"};
    // Addresses pile up in the driver until they are cleared, so a check has to start with
    // CompoundClear and validate after the last address is added.
    demo->CompoundClear();
    for (int i = 0; i < 5; ++i)
        demo->CompoundAddIO(addresses[i], &entries[i], &objects[i]);
    EXPECT_FALSE(demo->CompoundValidate());
    ASSERT_EQ(demo->GetNCompoundValidateErrors(), 2);  // each address that meets an earlier one
    std::uint16_t code = 0;
    std::string message, address;
    void* entry = nullptr;
    void* object = nullptr;
    ASSERT_TRUE(demo->GetCompoundValidationError(0, code, message, address, entry, object));
    EXPECT_EQ(message, "D101 overlaps D100:INT32");
    EXPECT_EQ(address, "D101");
    EXPECT_EQ(entry, &entries[1]);
    EXPECT_EQ(object, &objects[1]);
    ASSERT_TRUE(demo->GetCompoundValidationError(1, code, message, address, entry, object));
    // The repeated D100:INT32 is reported against D101, not against its own twin at the start of
    // the list.
    EXPECT_EQ(message, "D100:INT32 overlaps D101");
    EXPECT_EQ(object, &objects[2]);
    // Errors are numbered from 0, so with two of them index 2 is refused.
    EXPECT_FALSE(demo->GetCompoundValidationError(2, code, message, address, entry, object));
    // After clearing, the list is empty, and an empty list is valid.
    demo->CompoundClear();
    EXPECT_TRUE(demo->CompoundValidate());
    EXPECT_FALSE(Open("Intern")->NeedsCompoundValidate());
}

TEST(ShippedDrivers, DriverNamesWalkInAddressAndNameOrder)
{
    auto demo = Open("DEMO32", "DEMO", "DEMO");
    ASSERT_TRUE(demo->ION_IsIONamingEnabled());
    std::string text, address, name;
    // Names are found in either case, and a station prefix is carried over from the name to the
    // address.
    ASSERT_TRUE(demo->ION_NameToIO("2>speed", text));
    EXPECT_EQ(text, "2>D0");
    ASSERT_TRUE(demo->ION_IOToName("D10:FLOAT", text));
    EXPECT_EQ(text, "Pressure");
    ASSERT_TRUE(demo->ION_IOToComment("D0", text));
    EXPECT_EQ(text, "Motor speed, rpm");
    EXPECT_FALSE(demo->ION_IOToName("D2", text));

    // The walk depends on the order of calls: a Find call with GE, First or Last sets the
    // position, and Next and Prev go on from the entry found last. GE accepts an exact match, so
    // it stops at D1 itself, and the station asked for is put before both address and name.
    ASSERT_TRUE(demo->ION_IOFindGE("1>D1", address, name));
    EXPECT_EQ(address + " " + name, "1>D1 1>Temperature");
    ASSERT_TRUE(demo->ION_IOFindNext(address, name));
    EXPECT_EQ(address, "D10:FLOAT");
    // X0 comes first because addresses sort by device before number, and X stands before D.
    ASSERT_TRUE(demo->ION_IOFindFirst(address, name));
    EXPECT_EQ(address, "X0");
    // "S" is no name itself, so the search lands on the first name after it. From there Next and
    // Prev lead to Start and back to Speed.
    ASSERT_TRUE(demo->ION_NameFindGE("S", address, name));
    EXPECT_EQ(name, "Speed");
    ASSERT_TRUE(demo->ION_NameFindNext(address, name));
    EXPECT_EQ(name, "Start");
    ASSERT_TRUE(demo->ION_NameFindPrev(address, name));
    EXPECT_EQ(name, "Speed");
    ASSERT_TRUE(demo->ION_NameFindLast(address, name));
    EXPECT_EQ(name, "Temperature");
    // Temperature is the last name, so going on from it fails instead of starting over.
    EXPECT_FALSE(demo->ION_NameFindNext(address, name));
    EXPECT_FALSE(Open("FXCPU32")->ION_IsIONamingEnabled());
}

TEST(ShippedDrivers, ConfigurationStringsChangeAsOneTransaction)
{
    auto fx = Open("FXCPU32", "Orlan FX CPU", "FX2n");
    ASSERT_EQ(fx->GetNoOfConfigurationStrings(), 5);
    std::string name, value;
    ASSERT_TRUE(fx->GetConfigurationString(1, name, value));
    EXPECT_EQ(name + "=" + value, "Timeout=1000");
    EXPECT_FALSE(fx->GetConfigurationString(5, name, value));

    // Values set from here on are held back until EndConfigurationStrings and then take effect
    // together. Setting an unknown name or a value out of range is ignored without spoiling the
    // rest: Timeout still becomes 250 while Retries keeps its 3.
    fx->StartConfigurationStrings();
    fx->SetConfigurationString("Timeout", "250");
    fx->SetConfigurationString("Retries", "11");  // out of range: ignored
    fx->SetConfigurationString("Bogus", "1");
    fx->SetConfigurationString("NoTrans_Comment", "Line 3");
    fx->GetConfigurationString(1, name, value);
    EXPECT_EQ(value, "1000");  // not before the end of the transaction
    fx->EndConfigurationStrings();
    fx->GetConfigurationString(1, name, value);
    EXPECT_EQ(value, "250");

    std::string transaction;
    ASSERT_TRUE(fx->GetConfigurationTransactionString(transaction));
    EXPECT_EQ(transaction, "Port=2;Timeout=250;Retries=3;PollInterval=0");  // local strings stay out
    auto other = Open("FXCPU32");
    // The string carries a complete configuration from one instance to another, here to one that
    // was opened without choosing a protocol.
    ASSERT_TRUE(other->SetConfigurationTransactionString(transaction));
    other->GetConfigurationString(1, name, value);
    EXPECT_EQ(value, "250");
    // The string has to be complete: this one lacks Port and PollInterval, so it is refused
    // although both of its values have valid names. The next holds a local string, which has no
    // place in a transaction.
    EXPECT_FALSE(other->SetConfigurationTransactionString("Timeout=5;Retries=2"));
    EXPECT_FALSE(other->SetConfigurationTransactionString("NoTrans_Comment=x"));
    other->GetConfigurationString(2, name, value);
    EXPECT_EQ(value, "3");  // a refused transaction string changes nothing
    other->SetDefaultConfiguration();
    other->GetConfigurationString(1, name, value);
    EXPECT_EQ(value, "1000");

    std::uint32_t station = 0, node = 0;
    ASSERT_TRUE(fx->BWC_SetPLCPortParameters(7, 9));
    ASSERT_TRUE(fx->BWC_GetPLCPortParameters(station, node));
    // Folds both numbers into one check: 7 * 100 + 9 = 709, so swapped values would show as 907.
    EXPECT_EQ(station * 100 + node, 709u);
    std::string naming;
    ASSERT_TRUE(fx->BWC_SetOrlanIONaming("plant.nam"));
    ASSERT_TRUE(fx->BWC_GetOrlanIONaming(naming));
    EXPECT_EQ(naming, "plant.nam");
    EXPECT_TRUE(fx->SupportsOrlanIONaming());
    EXPECT_FALSE(fx->SupportsTewIONaming());
    const std::uint16_t bothPorts[] = {1, 2}, onlyRS232[] = {1, 3};
    EXPECT_TRUE(fx->CanRunWithResources(2, bothPorts));   // RS-422 is there
    EXPECT_FALSE(fx->CanRunWithResources(2, onlyRS232));  // only RS-232 is
}

// Answers the driver's configuration dialog once it shows.
void AnswerDialog(bool accept, int timeout)
{
    // Configure blocks in the dialog's own event loop, so the answer has to be queued before it is
    // called; the timer then fires inside that loop. The values are captured by copy because this
    // function has returned by then. With no modal dialog showing, the ASSERT fails and leaves
    // just the lambda.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The spin box is found by its object name, which is the name of the configuration string
        // it edits.
        if (auto* spin = dialog->findChild<QSpinBox*>(QStringLiteral("Timeout")))
            spin->setValue(timeout);
        accept ? dialog->accept() : dialog->reject();
    });
}

TEST(ShippedDrivers, ConfigurationDialogAppliesOnlyWhenAccepted)
{
    auto a = Open("ACPU32", "Orlan A CPU", "OrlanA3N");
    std::string name, value;
    // The dialog is filled in with 500 in both runs, so the difference between 1000 and 500
    // afterwards comes from cancelling or accepting alone.
    AnswerDialog(false, 500);
    EXPECT_FALSE(a->Configure());
    a->GetConfigurationString(1, name, value);
    EXPECT_EQ(value, "1000");
    AnswerDialog(true, 500);
    EXPECT_TRUE(a->Configure());
    a->GetConfigurationString(1, name, value);
    EXPECT_EQ(value, "500");
    // Accepting the dialog leaves the settings that were not edited as they were.
    a->GetConfigurationString(0, name, value);
    EXPECT_EQ(name + "=" + value, "Port=2");
}

} // namespace
