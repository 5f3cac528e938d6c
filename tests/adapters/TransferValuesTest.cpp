/*
 * Checks how references, flags and coded settings are turned into the newline-terminated text of
 * transfer records and read back. The fixture holds one model with formatted I/O and one without,
 * because the same reference is written differently for each. Expected results also depend on
 * state shared through the base fixture, namely the octal switch, the default controller and the
 * driver's flagged type name, so tests set what they depend on before converting. The reference
 * and flag tests write into a message, compare its data part, then parse a frame with the same
 * text; the plain code tables need no fixture.
 */
#include "model/TransferValues.h"

#include "core/ControllerAddressing.h"
#include "core/DEnumerated.h"
#include "core/DIOValue.h"
#include "core/DNumericFields.h"
#include "platform/Profile.h"
#include "terminals/Terminal.h"
#include "core/DBase.h"
#include "tests/model/SetupTestSupport.h"
#include "tests/adapters/TableDriver.h"
#include "tests/support/SimulatedTerminal.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

namespace {

std::string SentData(const TransferMessage& message)
{
    // The bytes stay in a local so that the iterators remain valid until the string has been built
    // from them.
    auto bytes = message.GetSendBytes();
    const auto begin = bytes.begin() + message.GetHeaderLength();
    return std::string(begin, begin + message.GetDataLength());
}

class TransferValues : public TableDriverTest
{
protected:
    std::unique_ptr<Terminal> m_formatted = MakeModel("TARVIK20_100");
    std::unique_ptr<Terminal> m_older = MakeModel("ZAV90_100");

    const Terminal& Model(bool formatted) const { return formatted ? *m_formatted : *m_older; }
};

TEST_F(TransferValues, ModelsTellWhetherTheyTakeFormattedIO)
{
    // The first element names its type because the braced ones after it take theirs from it. The
    // ZAVJ rows show that a shared name prefix does not settle the answer.
    for (const auto& [name, formatted] : {std::pair{"TARVIK30_100", true}, {"TARVIK20_100", true},
                                          {"ZAVJ700_100", false}, {"ZAVJ200_400", true}, {"ZAV90_100", false},
                                          {"ZAV50_230", false}}) {
        SCOPED_TRACE(name);
        auto model = MakeModel(name);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->UsesFormattedIO(), formatted);
    }
}

TEST_F(TransferValues, ReferencesBecomeRecordTextsAndBack)
{
    // Model() dereferences these pointers, so a failed construction has to stop the test here.
    ASSERT_TRUE(m_formatted && m_older);
    struct ToRecord
    {
        bool formatted;
        const char* address;
        bool octal;
        const char* expected;
    };
    // Without formatted I/O the controller and type suffix are dropped, and an X number is
    // rewritten in hexadecimal when octal is on: octal 17 is 15, hence Xf. The formatted model
    // passes X17 through even with octal on.
    for (const ToRecord& row : {ToRecord{true, "D100@2", false, "D100@2"}, {false, "D100@2", false, "D100"},
                                {true, "D100", false, "D100"}, {false, "X17", true, "Xf"},
                                {false, "X17", false, "X17"}, {true, "X17", true, "X17"},
                                {false, "D100.R", false, "D100"}, {false, "", true, ""}}) {
        SCOPED_TRACE(std::string(row.address) + (row.formatted ? " formatted" : " older"));
        SetOctal(row.octal);
        DIOValue io;
        io.SetText(row.address);
        EXPECT_EQ(IOToTransferText(Model(row.formatted), io), row.expected);
    }

    struct FromRecord
    {
        const char* text;
        bool octal;
        unsigned defaultController;
        const char* expected;
    };
    // The reverse direction takes no model. With octal on, hexadecimal 1F is 31 and becomes octal
    // 37. A text without a controller gains @1 when the default controller is 1 but stays bare
    // when it is 2; an empty text gains nothing.
    for (const FromRecord& row : {FromRecord{"Xf", true, 1, "X17@1"}, {"X1F@2", true, 1, "X37@2"},
                                  {"D100", false, 1, "D100@1"}, {"D100", false, 2, "D100"},
                                  {"D100@2", false, 1, "D100@2"}, {"", true, 1, ""}}) {
        SCOPED_TRACE(row.text);
        SetOctal(row.octal);
        m_project.defaultController = row.defaultController;
        EXPECT_EQ(TransferTextToIO(row.text), row.expected);
    }
}

TEST_F(TransferValues, ReferenceWithFlagTravelsInTheModelsForm)
{
    struct Case
    {
        const char* name;
        bool formatted;
        bool typeName;  // the driver names the flagged data type
        bool flag;
        const char* sent;
    };
    // The older model carries the flag in the second field as 4 or 0. The formatted model leaves
    // that field at 0 and marks a set flag on the reference, as M5R, or as M5.R when the driver
    // names a type.
    for (const Case& c : {Case{"older, set", false, false, true, "M5\n4\n"},
                          {"older, clear", false, true, false, "M5\n0\n"},
                          {"suffix, set", true, false, true, "M5R\n0\n"},
                          {"suffix, clear", true, false, false, "M5\n0\n"},
                          {"data type, set", true, true, true, "M5.R\n0\n"}}) {
        SCOPED_TRACE(c.name);
        m_driver.flaggedTypeName = c.typeName ? "R" : "";
        DIOValue io;
        io.SetText("M5");
        DBoolean flag("Flag");
        flag.SetValue(c.flag);
        TransferMessage message;
        message.BeginMessage(kCodeSetup);
        // The result is 1 even though the reference and its number are two separate lines in the
        // data.
        ASSERT_EQ(WriteIOField(message, Model(c.formatted), io, flag), 1);
        EXPECT_EQ(SentData(message), c.sent);
        EXPECT_EQ(io.GetAddress(), "M5");  // the project's reference is never rebuilt

        // What was written reads back to the same reference and flag.
        TransferMessage reply;
        ASSERT_TRUE(reply.ParseFrame(RecordFrame("SU", c.sent)));
        DIOValue back;
        DBoolean backFlag("Flag");
        // Starting from the opposite value proves that the reader really assigned the flag.
        backFlag.SetValue(!c.flag);
        EXPECT_EQ(ReadIOField(reply, Model(c.formatted), back, backFlag), 1);
        // Only the first two characters are compared, so this check does not settle whether a flag
        // suffix stays in the address.
        EXPECT_EQ(back.GetAddress().substr(0, 2), "M5");
        EXPECT_EQ(backFlag.GetValue(), c.flag);
    }
}

TEST_F(TransferValues, ReadersKeepWhatARecordDoesNotCarry)
{
    SetOctal(true);
    struct Case
    {
        const char* name;
        bool formatted;
        bool edge;
        const char* data;
        const char* address;
        bool flag;
    };
    // An empty reference leaves D7 in place and its number 4 does not set the flag, whereas any
    // nonzero number after a real reference, such as 7, does. A lone R clears the address and sets
    // the flag for the edge reader, but is an ordinary reference to the other one. Octal is on
    // throughout, yet only the edge reader turns Xf into X17.
    for (const Case& c : {Case{"empty reference", false, false, "\n4\n", "D7", false},
                          {"missing number", false, false, "M5\n", "M5", false},
                          {"empty number", false, false, "M5\n\n", "M5", false},
                          {"nonzero number", false, false, "M5\n7\n", "M5", true},
                          {"stored as received", false, false, "Xf\n0\n", "Xf", false},
                          {"edge translates", false, true, "Xf\n", "X17", false},
                          {"edge of R alone", true, true, "R\n", "", true},
                          {"R alone as a reference", true, false, "R\n0\n", "R", false},
                          {"edge suffix", true, true, "D100R\n", "D100", true},
                          {"edge empty", true, true, "\n", "D7", false}}) {
        SCOPED_TRACE(c.name);
        DIOValue io;
        io.SetText("D7");
        DBoolean flag("Flag");
        TransferMessage reply;
        ASSERT_TRUE(reply.ParseFrame(RecordFrame("SU", c.data)));
        // The edge reader takes no model, so the formatted column has no effect on its rows.
        EXPECT_EQ(c.edge ? ReadIOFieldWithEdge(reply, io, flag) : ReadIOField(reply, Model(c.formatted), io, flag), 1);
        EXPECT_EQ(io.GetAddress(), c.address);
        EXPECT_EQ(flag.GetValue(), c.flag);
    }
}

TEST_F(TransferValues, EdgeFormOnEveryModel)
{
    m_driver.flaggedTypeName = "R";
    DIOValue io;
    io.SetText("M5@2");
    DBoolean flag("Flag");
    flag.SetValue(true);
    TransferMessage message;
    message.BeginMessage(kCodeSetup);
    ASSERT_EQ(WriteIOFieldWithEdge(message, *m_formatted, io, flag), 1);
    // The type suffix goes before the controller, and no number line follows because the flag
    // travels in the reference itself.
    EXPECT_EQ(SentData(message), "M5.R@2\n");
    EXPECT_EQ(io.GetAddress(), "M5");

    TransferMessage reply;
    ASSERT_TRUE(reply.ParseFrame(RecordFrame("SU", "M5.R@2\n")));
    DIOValue back;
    DBoolean backFlag("Flag");
    ReadIOFieldWithEdge(reply, back, backFlag);
    // The type suffix remains part of the reference that was read, in addition to setting the
    // flag.
    EXPECT_EQ(back.FormatAddress(true), "M5.R@2");
    EXPECT_TRUE(backFlag.GetValue());
}

TEST(ValueCodes, LettersPatternsAlignmentsAndDrivers)
{
    EXPECT_TRUE(YNToBool("yes"));
    EXPECT_TRUE(YNToBool("Y"));
    EXPECT_FALSE(YNToBool("N"));
    EXPECT_FALSE(YNToBool(""));
    EXPECT_EQ(BoolToYN(5), "Y");
    EXPECT_EQ(BoolToYN(0), "N");

    DFPattern pattern;
    // Pattern 7 shares code 0 with pattern 1, so it would come back as 1.
    for (const auto& [value, code] : {std::pair{1u, 0}, {2u, 1}, {7u, 0}})
        EXPECT_EQ(PatternToTransferCode(value), code) << value;
    EXPECT_EQ(TransferCodeToPattern(1, pattern), 2u);
    // A code outside the known ones falls back to pattern 1.
    EXPECT_EQ(TransferCodeToPattern(5, pattern), 1u);

    DFPattern adjust;  // any enumerated field holds the alignment value
    struct Adjust
    {
        std::uint32_t value;
        bool leftFirst;
        int code;
    };
    // Value 3 is code 1 in either order, while values 1 and 2 exchange codes 0 and 2. Reading
    // therefore needs the same order as writing: value 1 written left first is code 2, which would
    // otherwise read back as value 2.
    for (const Adjust& row : {Adjust{1, true, 2}, {1, false, 0}, {3, true, 1}, {3, false, 1}, {2, true, 0},
                              {2, false, 2}}) {
        SCOPED_TRACE(std::to_string(row.value) + (row.leftFirst ? " left first" : ""));
        EXPECT_EQ(AdjustToTransferCode(row.value, row.leftFirst), row.code);
        EXPECT_EQ(TransferCodeToAdjust(row.code, adjust, row.leftFirst), row.value);
    }

    // Lower-case names are matched too, and an unrecognised name gives 0.
    for (const auto& [name, code] : {std::pair{"adp32", 2}, {"S5DP32", 4}, {"fxcpu32", 1}, {"QCPU32", 8},
                                     {"DF132", 6}, {"unknown", 0}})
        EXPECT_EQ(DriverCodeFromName(name), code) << name;
    DriverNames names;
    EXPECT_EQ(DriverNamesFromCode(7, names), 0);
    EXPECT_EQ(names.id, "ACPU32");
    EXPECT_EQ(names.description, "Orlan A CPU");
    EXPECT_EQ(names.protocol, "OrlanA");
    // The same object is filled again, so the protocol left by code 7 must be overwritten.
    DriverNamesFromCode(5, names);
    EXPECT_EQ(names.protocol, "S7_SIMATIC");
}

} // namespace
