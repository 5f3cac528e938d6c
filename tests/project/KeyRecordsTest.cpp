/*
 * Checks how a key turns into record text and back for several terminal layouts. A KeySpec fills a
 * key, the adapter writes it into a message, and the sent frame is parsed as a reply from which
 * new keys are read. Keys are compared as text, field by field or as a whole container. The
 * adapter follows the current terminal, so a test sets that terminal before it asks for the
 * adapter. Other tests cover the function text by itself, numbering within extended-key records,
 * and the download and upload of a project's keys.
 */
#include "adapters/core/TOKey.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "model/DKey.h"
#include "model/DKeyContainer.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/AdapterCreators.h"
#include "terminals/TARVIK20_400.h"
#include "terminals/TARVIK30_300.h"
#include "terminals/TARVIK30_400.h"
#include "terminals/TARVIK90_400.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV50_230.h"
#include "terminals/ZAVJ200_100.h"
#include "terminals/ZAVJ300_110.h"
#include "terminals/ZAVJ700_100.h"
#include "terminals/ZAVJ700_200.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/FrameData.h"
#include "tests/support/ScriptedMessage.h"
#include "tests/support/SimulatedTerminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kTarvik30_400 = 111;

// A key as the tests write it: number, function, argument (address, block, value), event kind,
// event value, security level.
struct KeySpec
{
    std::uint32_t number;
    std::uint32_t type;
    // The meaning depends on the type: I/O reference, block number or plain value. For the
    // plain-value functions an empty text leaves the value at its default.
    const char* argument;
    std::uint32_t event;
    const char* eventValue;
    std::uint32_t securityLevel;
};

// Number, type and security level are set in any case; an event of 0 or a null event value leaves
// the key's default. A block jump needs digits in its argument, since std::stoul throws on an
// empty text.
void Fill(DKey& key, const KeySpec& spec)
{
    key.SetNumber(spec.number);
    key.m_type.SetValue(spec.type);
    const std::string argument = spec.argument;
    if (spec.type == kKeyFunctionIO)
        key.m_io.SetText(argument);
    else if (spec.type == kKeyFunctionBlockJump)
        key.m_blockNo.SetValue(std::uint32_t(std::stoul(argument)));
    else if (!argument.empty())
        key.m_value.SetValue(std::uint32_t(std::stoul(argument)));
    if (spec.event)
        key.m_ioEventType.SetValue(spec.event);
    if (spec.eventValue)
        key.m_eventValue.SetText(spec.eventValue);
    key.m_securityLevel.SetValue(spec.securityLevel);
}

// Every field the key adapter carries, as text, for comparing a key read back.
std::string Fields(DKey& key)
{
    std::string text;
    for (DDataField* field : std::initializer_list<DDataField*>{&key.m_no, &key.m_type, &key.m_securityLevel,
                                                                &key.m_ioEventType, &key.m_io, &key.m_blockNo,
                                                                &key.m_value, &key.m_eventValue})
        text += std::string(field->GetKeyName()) + "=" + field->GetText() + ";";
    return text;
}

// A project with the shipped driver, its terminal replaced by the model under test.
class KeyRecords : public ShippedDriverProjects
{
protected:
    // Asks anew on each call, so the result follows a change of the current terminal. The
    // reference cast throws if the adapter is of another type, which fails the test.
    static TOKey& Adapter() { return dynamic_cast<TOKey&>(*DKey::GetKeyAdapter()); }
};

struct GoldenCase
{
    // A creator instead of a finished model, so that a terminal is made for its own case and is
    // gone before the next one.
    TerminalCreator model;
    std::vector<KeySpec> keys;
    std::string golden;
};

// One record of keys per layout, byte for byte; each key reads back equal.
TEST_F(KeyRecords, EachLayoutWritesItsGoldenRecordAndReadsItBack)
{
    // Where a layout carries the event, the record holds its kind less one: 3 goes out as 2 and 5
    // as 4. Kind 5 also brings its value, here 7.
    const KeySpec io{3, kKeyFunctionIO, "M10", 3, nullptr, 2};
    const KeySpec grouped{4, kKeyFunctionIO, "M11", 5, "7", 0};
    const KeySpec jump{5, kKeyFunctionBlockJump, "12", 0, nullptr, 1};
    const KeySpec pageUp{6, 3, "", 0, nullptr, 0};
    const KeySpec increment{7, kKeyFunctionIncrement, "25", 0, nullptr, 0};
    const KeySpec macro{8, kKeyFunctionMacro, "4", 0, nullptr, 0};
    // ZAVJ300_110 shares the key adapter of the ZAVJ700_200.
    const GoldenCase cases[] = {
        {&CreateModel<ZAV50_230>, {{3, kKeyFunctionIO, "M10", 0, nullptr, 0}, pageUp},
         "3\nM10\n6\nPGUP\n"},
        {&CreateModel<ZAVJ700_100>, {{3, kKeyFunctionIO, "M10", 0, nullptr, 2}, jump, pageUp},
         "3\nM10\n2\n5\nBL12\n1\n6\nPGUP\n0\n"},
        {&CreateModel<ZAVJ300_110>, {io, jump, increment},
         "3\nM10;2\n2\n5\nBL12\n1\n7\nINC25\n0\n"},
        {&CreateModel<ZAVJ700_200>, {io, jump, pageUp},
         "3\nM10;2\n2\n5\nBL12\n1\n6\nPGUP\n0\n"},
        {&CreateModel<TARVIK30_300>, {io, grouped, jump},
         "3\nM10;2\n2\n4\nM11;4;7\n0\n5\nBL12\n1\n"},
        {&CreateModel<TARVIK90_400>, {io, grouped, macro},
         "3\nM10;2\n2\n4\nM11;4;7\n0\n8\nMACRO4\n0\n"},
        {&CreateModel<ZAVJ200_100>, {io, jump, increment},
         "3\nM10\n2\n2\n5\nBL12\n1\n0\n7\nINC25\n0\n0\n"},
        {&CreateModel<TARVIK20_400>, {io, grouped, macro},
         "3\nM10\n2\n2\n0\n4\nM11\n0\n4\n7\n8\nMACRO4\n0\n0\n0\n"},
    };
    NewProject(kTarvik30_400);
    // Layouts differ in what follows the function text. For key 3 with M10, event kind 3 and level
    // 2, TARVIK30_300 joins the event to the text, "M10;2", and then gives the level, whereas
    // TARVIK20_400 writes text, level, event and value on lines of their own: M10, 2, 2, 0. A case
    // sticks to fields its layout carries, since a field lost on the way would make the comparison
    // with the key read back fail.
    for (const GoldenCase& c : cases) {
        const std::unique_ptr<Terminal> model = c.model();
        ScopedCurrentTerminal current(model.get());
        SCOPED_TRACE(model->GetModelName());
        TransferMessage message;
        message.BeginMessage(kCodeFunctionKey);
        std::vector<std::string> written;
        for (const KeySpec& spec : c.keys) {
            DKey key;
            Fill(key, spec);
            // The text is kept because the key itself ends with this pass of the loop.
            written.push_back(Fields(key));
            ASSERT_EQ(Adapter().WriteObject(message, key), 1);
        }
        const std::string data = SentData(message);
        EXPECT_EQ(data, c.golden);

        TransferMessage reply;
        ASSERT_TRUE(reply.ParseFrame(message.GetSendBytes()));
        for (const std::string& expected : written) {
            DKey key;
            ASSERT_EQ(Adapter().ReadObject(reply, key), 1);
            EXPECT_EQ(Fields(key), expected);
        }
        // With the records used up a read gives 0, which tells the end of the data from a key that
        // was read.
        DKey past;
        EXPECT_EQ(Adapter().ReadObject(reply, past), 0);
    }
}

struct ParseCase
{
    const char* text;
    std::uint32_t function;
    const char* argument;
};

// Whole mnemonics before those a number follows; a text before a ";" is tried again; anything else
// is an I/O reference.
TEST(KeyFunctionText, NamesTheFunctionAndItsArgument)
{
    // RECDELC and RECDEL are told apart because the whole word is compared, while BL, SET, INC and
    // MACRO take the rest as their argument unchecked: BLOWER gives function 11 with OWER. Case
    // counts, so ret is an I/O reference, and so is the empty text. RET;2 does not match as a
    // whole but does once the part from the semicolon is cut off.
    const ParseCase cases[] = {
        {"RET", 2, ""},          {"MAIN", 8, ""},           {"INC5", 9, "5"},        {"DEC", 10, ""},
        {"BL12", 11, "12"},      {"BLOWER", 11, "OWER"},    {"MOMENTARY", 12, ""},   {"LIST", 23, ""},
        {"SET5", 24, "5"},       {"SETPOINT", 24, "POINT"}, {"LOGSET", 15, ""},      {"RECDELC", 28, ""},
        {"RECDEL", 18, ""},      {"DISCONNECT", 33, ""},    {"RECCD", 36, ""},       {"MACRO7", 35, "7"},
        {"RECMD", 37, ""},       {"RECDD", 38, ""},         {"M10;2", 1, "M10"},     {"RET;2", 2, ""},
        {"M10", 1, "M10"},       {"", 1, ""},               {"INFOX", 1, "INFOX"},   {"ret", 1, "ret"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A start value that no case expects, so a call that leaves the argument untouched fails
        // even where the expected argument is empty.
        std::string_view argument = "unset";
        EXPECT_EQ(TOKey::FunctionOfText(c.text, &argument), c.function);
        EXPECT_EQ(argument, c.argument);
    }
}

struct StoreCase
{
    const char* text;
    const char* fields;
};

// What a received function text stores into a key of the newest graphic family.
TEST_F(KeyRecords, ParseFunctionStoresTheFunctionsFields)
{
    NewProject(kTarvik30_400);
    // The second number is the event: 2 is Set, 5 is Set Analog, and the unknown 9 falls back to
    // Momentary. The third is stored as the event value for Set Analog, giving 12 for D7;5;12, and
    // dropped for Set, so M7;2;12 leaves 0.
    const StoreCase cases[] = {
        {"BL12", "No=0;Type=Jump to specified block;SecurityLevel=0;IOEventType=Momentary;IO=;BlockNo=12;Value=0;EventValue=0;"},
        {"SET5", "No=0;Type=Set analog object to value;SecurityLevel=0;IOEventType=Momentary;IO=;BlockNo=0;Value=5;EventValue=0;"},
        {"MACRO3", "No=0;Type=Run macro;SecurityLevel=0;IOEventType=Momentary;IO=;BlockNo=0;Value=3;EventValue=0;"},
        {"M7;2", "No=0;Type=I/O;SecurityLevel=0;IOEventType=Set;IO=M7;BlockNo=0;Value=0;EventValue=0;"},
        {"D7;5;12", "No=0;Type=I/O;SecurityLevel=0;IOEventType=Set Analog;IO=D7;BlockNo=0;Value=0;EventValue=12;"},
        {"M7;2;12", "No=0;Type=I/O;SecurityLevel=0;IOEventType=Set;IO=M7;BlockNo=0;Value=0;EventValue=0;"},
        {"M7;9", "No=0;Type=I/O;SecurityLevel=0;IOEventType=Momentary;IO=M7;BlockNo=0;Value=0;EventValue=0;"},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.text);
        DKey key;
        // An old reference that must be gone after a function without I/O, hence the empty IO= in
        // the first three cases.
        key.m_io.SetText("M1");
        Adapter().ParseFunction(c.text, key);
        EXPECT_EQ(Fields(key), c.fields);
    }
}

// A model whose extended keys are 41 to 56.
class ExtendedFrom41 final : public TARVIK30_400
{
protected:
    // Changes the extended range alone. The range is given as first key and count, so the last key
    // is 41 + 16 - 1 = 56.
    HardwareSpec GetHardwareSpec() const override
    {
        HardwareSpec spec = TARVIK30_400::GetHardwareSpec();
        spec.extendedKeys = KeyRange{41, 16};
        return spec;
    }
};

// Inside an extended-key record keys count from the range's first key.
TEST_F(KeyRecords, ExtendedKeyRecordsNumberKeysFromTheirFirstKey)
{
    NewProject(kTarvik30_400);
    const std::unique_ptr<Terminal> model = CreateModel<ExtendedFrom41>();
    ScopedCurrentTerminal current(model.get());
    // Key 41 goes out as 41 - 41 + 1 = 1 under the extended code and as 41 under the function-key
    // code. The message code must therefore be set before the key is written, and the read has to
    // undo the shift, as both cases expect 41 again.
    for (const auto& [code, number] : {std::pair{kCodeExtendedKey, "1"}, std::pair{kCodeFunctionKey, "41"}}) {
        SCOPED_TRACE(number);
        DKey key;
        Fill(key, {41, kKeyFunctionIO, "M10", 1, nullptr, 0});
        TransferMessage message;
        message.BeginMessage(code);
        ASSERT_EQ(Adapter().WriteObject(message, key), 1);
        EXPECT_EQ(SentData(message), std::string(number) + "\nM10;0\n0\n");
        TransferMessage reply;
        ASSERT_TRUE(reply.ParseFrame(message.GetSendBytes()));
        DKey read;
        ASSERT_EQ(Adapter().ReadObject(reply, read), 1);
        EXPECT_EQ(read.GetNumber(), 41u);
    }
}

// Uses EXPECT because ASSERT returns without a value and does not compile in a function that
// returns one.
std::string TextForm(DBase& object)
{
    TextFormFile file;
    file.OpenMemory();
    EXPECT_TRUE(object.WriteText(file));
    return file.Text();
}

// The project's keys go out in the function-key record and come back into a new project as they were.
TEST_F(KeyRecords, ProjectKeysDownloadAndUploadEqual)
{
    DProject& project = NewProject(kTarvik30_400);
    auto& keys = *project.Get<DKeyContainer>(DProject::kKeys);
    Fill(*keys.AddKey(1), {1, kKeyFunctionIO, "M10", 3, nullptr, 2});
    Fill(*keys.AddKey(2), {2, kKeyFunctionIO, "D20", 6, "150", 0});
    // Key 3 is left out above, so the gap in the numbers has to survive the trip too.
    Fill(*keys.AddKey(4), {4, kKeyFunctionBlockJump, "12", 0, nullptr, 1});
    Fill(*keys.AddKey(5), {5, kKeyFunctionMacro, "3", 0, nullptr, 0});
    Fill(*keys.AddKey(6), {6, 3, "", 0, nullptr, 0});
    const std::string before = TextForm(keys);

    ScriptedMessage link;
    link.message.SetProject(&project);
    EXPECT_TRUE(keys.WriteToTerminal(link.message));
    // All five keys travel in a single message, which is why the first frame is enough for the
    // upload below.
    ASSERT_EQ(link.Letters(), (std::vector<std::string>{"FK"}));
    EXPECT_EQ(TextForm(keys), before);

    // The upload goes into a project without the keys filled above, so equal text can come from
    // nothing but the frame.
    DProject& other = NewProject(kTarvik30_400);
    TransferMessage reply;
    reply.SetProject(&other);
    ASSERT_TRUE(reply.ParseFrame(link.terminal.Frames()[0]));
    auto& uploaded = *other.Get<DKeyContainer>(DProject::kKeys);
    ASSERT_TRUE(uploaded.ReadFromTerminal(reply));
    EXPECT_EQ(TextForm(uploaded), before);
}

} // namespace
