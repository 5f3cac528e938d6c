/*
 * Runs the setup adapters' shared checks on small hand-built fields and compares result codes,
 * failing fields and message texts with fixed tables. Model tests build a terminal by name and put
 * the adapter on top of it, while port and scale tests need no terminal. A check returns a code
 * and, where several fields take part, hands back a pointer to the field at fault. The register
 * tests have a second step: the check runs first, and the message is then made from its code and
 * read as the pending message.
 */
#include "adapters/core/TFSecurityLevel.h"
#include "adapters/core/TObject.h"
#include "adapters/setup/TOPortObject.h"
#include "core/DIOValue.h"
#include "core/DNumericFields.h"
#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DCommPort.h"
#include "terminals/Terminal.h"
#include "core/DBase.h"
#include "tests/model/SetupTestSupport.h"
#include "tests/adapters/AnyModelClass.h"
#include "tests/adapters/TableDriver.h"
#include "tests/core/FakeProject.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

TEST(AdapterFramework, ScaleCheckKeepsTheLastFailingStep)
{
    struct Case
    {
        double division, tic, minimum, maximum;
        int code;
        const char* failing;  // "d", "t" or "" (left as it was)
    };
    // With 50 as the last argument, a division of 1 over 0 to 100 makes 100 steps and is refused
    // with 1052, while 20 over -50 to 50 makes 5 and passes. A tic of 10 under a division of 5
    // gives 1064 on the tic. In the last row 0 stands for both steps and both limits, and this
    // passes too.
    for (const Case& c : {Case{5, 10, 0, 100, 1064, "t"}, {0, 200, 0, 100, 1051, "t"}, {0, 1, 0, 100, 1053, "t"},
                          {200, 0, 0, 100, 1050, "d"}, {1, 0, 0, 100, 1052, "d"}, {200, 1, 100, 0, 1050, "d"},
                          {20, 10, -50, 50, 0, ""}, {0, 0, 0, 0, 0, ""}}) {
        SCOPED_TRACE(std::to_string(c.division) + " / " + std::to_string(c.tic));
        DDouble division("Division"), tic("Tic"), minimum("Min"), maximum("Max");
        division.SetValue(c.division);
        tic.SetValue(c.tic);
        minimum.SetValue(c.minimum);
        maximum.SetValue(c.maximum);
        // Starts as null because the rows with "" expect the check to leave the pointer as it was.
        DDataField* failing = nullptr;
        EXPECT_EQ(CheckScale(division, tic, minimum, maximum, failing, 50), c.code);
        const std::string expected = c.failing;
        EXPECT_EQ(failing, expected == "d" ? &division : expected == "t" ? static_cast<DDataField*>(&tic) : nullptr);
    }
}

// A setup adapter whose field checks answer from a table by key.
class CodedSetup : public TOSetupObject
{
public:
    using TOSetupObject::TOSetupObject;
    // A key missing from the table is inserted with code 0 by the map's operator[], so give every
    // field of a walk its code first.
    int ValidateField(DDataField& field) override { return codes[std::string(field.GetKeyName())]; }
    int Walk(std::span<DDataField* const> fields, DDataField*& failing) { return ValidateInOrder(fields, failing, false); }
    std::map<std::string, int> codes;
};

TEST(AdapterFramework, DoesNotApplyPassesAFieldInWholeObjectChecks)
{
    auto model = MakeModel("ZAV90_100");
    ASSERT_TRUE(model);
    CodedSetup adapter(*model);
    DUnsigned first("First", 0, 9, 0), second("Second", 0, 9, 0), third("Third", 0, 9, 0);
    DDataField* const fields[] = {&first, &second, &third};
    // Second and Third both fail here, so the expected kErrTooLarge shows that the walk stops at
    // the first failing field in array order. kValidNoMessage on First does not stop it.
    adapter.codes = {{"First", kValidNoMessage}, {"Second", kErrTooLarge}, {"Third", kErrNotValid}};
    DDataField* failing = nullptr;
    EXPECT_EQ(adapter.Walk(fields, failing), kErrTooLarge);
    EXPECT_EQ(failing, &second);
    adapter.codes["Second"] = kValidNoMessage;
    EXPECT_EQ(adapter.Walk(fields, failing), kErrNotValid);
    EXPECT_EQ(failing, &third);
    adapter.codes["Third"] = kValid;
    // The pointer still holds &third from the walk before, so the null expected next must be
    // written by the walk itself.
    EXPECT_EQ(adapter.Walk(fields, failing), kValid);
    EXPECT_EQ(failing, nullptr);
}

TEST(AdapterFramework, SecurityLevelsOfTheModels)
{
    // The first entry names std::pair because the element type is deduced from it; the entries in
    // bare braces add nothing to that deduction.
    for (const auto& [name, has] : {std::pair{"ZAVJ700_100", true}, {"TARVIK20_100", true}, {"ZAVJ50_100", false},
                                    {"ZAV90_100", false}}) {
        SCOPED_TRACE(name);
        auto model = MakeModel(name);
        ASSERT_TRUE(model);
        // dynamic_cast turns a null pointer into null, so a model without a descriptor and one
        // with a descriptor of another type both count as having none.
        auto* descriptor = dynamic_cast<TFSecurityLevel*>(model->GetTFSecurityLevel());
        ASSERT_EQ(descriptor != nullptr, has);
        if (!descriptor)
            continue;
        DUnsigned level("SecurityLevel", 0, 0xFFFFFFFF, 0);
        // Level 8 is the last one accepted and 9 the first refused; the largest 32-bit value
        // guards against a signed comparison, where it would look like -1.
        for (const auto& [value, code] : {std::pair{0u, kValid}, {8u, kValid}, {9u, kErrSecurityLevel},
                                          {0xFFFFFFFFu, kErrSecurityLevel}}) {
            level.SetValue(value);
            EXPECT_EQ(descriptor->Validate(level), code) << value;
        }
    }
}

TEST(AdapterFramework, PortValuesAndTheirRecordCodes)
{
    DPLCPort port;
    TOPortObject::SetPortDefaults(port);
    EXPECT_EQ(TOPortObject::GetPortCode(port.m_port), 255);
    EXPECT_EQ(TOPortObject::GetParityCode(port.m_parity), 0);
    EXPECT_EQ(TOPortObject::GetStopBitsCode(port.m_stopBits), 0);
    EXPECT_EQ(port.m_baudrate.GetValue(), 9600u);

    for (const auto& [value, code] : {std::pair{1u, 255}, {2u, 1}, {3u, 0}}) {
        port.m_port.SetValue(value);
        EXPECT_EQ(TOPortObject::GetPortCode(port.m_port), code);
        // The 7 wipes the value just stored, so the next check can succeed only if SetPortFromCode
        // really writes the field. For code 255 the field must go from 7 back to 1.
        port.m_port.SetValue(7);
        TOPortObject::SetPortFromCode(code, port.m_port);
        EXPECT_EQ(port.m_port.GetValue(), value);
    }
    for (const auto& [value, code] : {std::pair{1u, 0}, {2u, 2}, {3u, 1}}) {
        port.m_parity.SetValue(value);
        EXPECT_EQ(TOPortObject::GetParityCode(port.m_parity), code);
        EXPECT_EQ(TOPortObject::SetParityFromCode(code, port.m_parity), value);
    }
    // Codes outside the table fall back to the first choice: parity code 9 gives 1, and stop bits
    // code 4 further down gives 1.
    EXPECT_EQ(TOPortObject::SetParityFromCode(9, port.m_parity), 1u);
    EXPECT_EQ(TOPortObject::SetStopBitsFromCode(1, port), 2u);
    EXPECT_EQ(TOPortObject::GetStopBitsCode(port.m_stopBits), 1);
    EXPECT_EQ(TOPortObject::SetStopBitsFromCode(4, port), 1u);

    port.m_dataBits.SetValue(9);
    EXPECT_EQ(TOPortObject::ValidateDataBits(port.m_dataBits), kErrNotValid);
    port.m_dataBits.SetValue(7);
    EXPECT_EQ(TOPortObject::ValidateDataBits(port.m_dataBits), kValid);
    port.m_stopBits.SetValue(3);
    EXPECT_EQ(TOPortObject::ValidateStopBits(port.m_stopBits), kErrNotValid);
    port.m_stopBits.SetValue(2);
    EXPECT_EQ(TOPortObject::ValidateStopBits(port.m_stopBits), kValid);
    port.m_parity.SetValue(4);
    EXPECT_EQ(TOPortObject::ValidateParity(port.m_parity), kErrNotValid);
    port.m_port.SetValue(0);
    EXPECT_EQ(TOPortObject::ValidatePort(port.m_port), kErrNotValid);
    // Unlike the other port fields, the baud rate is not held to a list by its check: 123 passes.
    port.m_baudrate.SetValue(123);
    EXPECT_EQ(TOPortObject::ValidateBaudrate(port.m_baudrate), kValid);
}

// The register checks and the messages of their codes: a refused address carries the driver's words.
class RegisterChecks : public TableDriverTest
{
};

TEST_F(RegisterChecks, CodesAndTheirMessages)
{
    struct Case
    {
        const char* address;
        int (*check)(DDataField&);
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"", &CheckIO, kValid, ""},
        {"D5", &CheckIO, kValid, ""},
        {"Q5", &CheckIO, kErrInvalidIO, "Invalid I/O - Unknown device"},
        {"Q5", &CheckBitIO, kErrInvalidIO, "Invalid I/O - Unknown device"},
        {"D5", &CheckBitIO, kErrIONotBit, "I/O must be of bit type"},
        {"M5", &CheckBitIO, kValid, ""},
        {"M5", &CheckWordIO, kErrIONotWord, "I/O must be of word type"},
        {"X1F", &CheckWordIO, kErrIONotWord, "I/O must be of word type"},
        {"", &CheckWordIO, kValid, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        DIOValue io;
        io.SetText(c.address);
        const int code = c.check(io);
        EXPECT_EQ(code, c.code);
        // Called for its side effect of setting the pending message. It receives nothing but the
        // code, so the driver's words must have been kept by the check just before; another check
        // in between could change them.
        GetValidationText(code);
        EXPECT_EQ(GetPendingMessage(), c.message);
    }

    // Without a driver every address is refused, and the message has no driver's words.
    FakeProject none;
    // Declared after the project it points to, so it is destroyed first, while that project still
    // exists.
    ScopedProjectServices noDriver(&none);
    DIOValue io;
    io.SetText("D5");
    EXPECT_EQ(CheckIO(io), kErrInvalidIO);
    GetValidationText(kErrInvalidIO);
    EXPECT_EQ(GetPendingMessage(), "Invalid I/O");
    // An empty address passes even with no driver to ask, so the field may stay unassigned.
    io.SetText("");
    EXPECT_EQ(CheckIO(io), kValid);
}

} // namespace

TEST(AdapterFramework, KindTagOfNamesAKindByTheModelsAdapter)
{
    const std::unique_ptr<Terminal> model = MakeModelClass("ZAVJ700_400");
    // Has to be an ASSERT, since the lines below dereference the model.
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(KindTagOf(*model, kTypeAlarmGroup), "AG");
    EXPECT_EQ(KindTagOf(*model, kTypeContainer), "");  // no adapter serves a plain container
}
