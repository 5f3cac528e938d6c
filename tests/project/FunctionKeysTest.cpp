/*
 * Exercises function keys, LEDs and expansion keyboards from validation through transfer, storage,
 * purging and printing. A test usually makes a project first, because keys and LEDs built on their
 * own take their ranges, defaults and adapters from the current model and not from an argument.
 * Where another model is wanted, a ScopedCurrentTerminal is laid over the project's one, so it has
 * to be in place before the objects under test are built or checked. Outgoing records are captured
 * as frames by a ScriptedMessage and compared as text, while incoming ones are parsed from
 * RecordFrame into a TransferMessage that the containers then read. Results come back through
 * return values, the last validation code, the failing field and the message state.
 */
#include "adapters/core/TOJkey.h"
#include "adapters/core/TOKey.h"
#include "adapters/core/TOLED.h"
#include "core/Archive.h"
#include "core/BlockReferenceSink.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TestList.h"
#include "core/TextFormFile.h"
#include "core/TextPrintDevice.h"
#include "core/Validation.h"
#include "drivers/DriverSelection.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DKeyContainer.h"
#include "model/DLEDContainer.h"
#include "model/DTextStripContainer.h"
#include "model/DJkey.h"
#include "model/DSetup.h"
#include "model/ProjectAccessors.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/AdapterCreators.h"
#include "terminals/TARVIK30_400.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV50_230.h"
#include "terminals/ZAV90_100.h"
#include "terminals/ZAV90_110.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/FrameData.h"
#include "tests/support/ScriptedMessage.h"
#include "tests/support/SimulatedTerminal.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TestFiles.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kTextLineModel = 110;  // TARVIK 20 V4.00, a character display
constexpr std::uint32_t kGraphicModel = 111;   // TARVIK 30 V4.00
constexpr std::uint32_t kKeyboardModel = 129;  // TARVIK 30 V4.20, with expansion keyboards

// Reads the two decimal digits at offsets 3 and 4, so '0','2' gives 2. A frame under five bytes
// gives 0, which a caller can't tell from a real first frame.
unsigned FrameSequence(const Bytes& frame)
{
    return frame.size() < 5 ? 0u : unsigned((frame[3] - '0') * 10 + (frame[4] - '0'));
}

// Projects made as File/New makes them, with the shipped drivers.
class FunctionKeys : public ShippedDriverProjects
{
protected:
    // These helpers dereference what Get returns, so the project must already hold the container.
    // The keyboards are not held by the project directly but are reached through its setup object.
    static DKeyContainer& Keys(DProject& project) { return *project.Get<DKeyContainer>(DProject::kKeys); }
    static DLEDContainer& LEDs(DProject& project) { return *project.Get<DLEDContainer>(DProject::kLeds); }
    static DJkeyContainer& Keyboards(DProject& project) { return project.Get<DSetup>(DProject::kSetup)->GetJkeys(); }
};

struct KeyNumberCase
{
    std::uint32_t model;
    std::uint32_t number;
    // The code expected from GetLastValidationCode. kValid also means that Verify returns true and
    // leaves no failing field.
    int code;
};

TEST_F(FunctionKeys, KeyNumbersLieInTheModelsKeyGroupsOrTheKeyboardsRange)
{
    const KeyNumberCase cases[] = {
        {kTextLineModel, 1, kValid},           {kTextLineModel, 0, kErrOutOfRange},
        {kTextLineModel, 17, kErrOutOfRange},  {kGraphicModel, 1, kValid},
        {kGraphicModel, 0, kErrOutOfRange},    {kGraphicModel, 17, kErrOutOfRange},
        {kKeyboardModel, 16, kValid},          {kKeyboardModel, 17, kErrOutOfRange},
    };
    for (const KeyNumberCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + ": F" + std::to_string(c.number));
        // The key below is given no project, so making one per row is what puts the row's model in
        // force for the check.
        DProject& project = NewProject(c.model);
        (void)project;
        DKey key(c.number);
        // A plain bit address keeps the I/O check out of the way, leaving the number as the one
        // thing that can fail.
        key.m_io.SetText("M1");
        DDataField* failing = nullptr;
        EXPECT_EQ(key.Verify(failing), c.code == kValid);
        EXPECT_EQ(GetLastValidationCode(), c.code);
        // On failure the pointer must name the number field itself, since the caller uses it to
        // find the faulty input. On success it stays null.
        EXPECT_EQ(failing, c.code == kValid ? nullptr : &key.m_no);
        EXPECT_EQ(key.m_no.IsValid(), c.code == kValid);
    }
}

// A model of the family without the TARVIK flag, with touch keys.
class TouchModel final : public ZAV90_110
{
protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        // Just the touch key kind is answered here. The other kinds go to the base, so this model
        // differs from the plain one in its touch keys alone.
        return kind == AdapterKind::GrTouchKey ? "TOGrTouchKey" : ZAV90_110::GetAdapterVariant(kind);
    }
};

struct FunctionCase
{
    const char* variant;
    char model;  // 'p' plain, 't' touch keys, 'f' a TARVIK model
    std::uint32_t type;
    int code;
};

// Each variant allows the functions of its base and decides a few of its own.
TEST_F(FunctionKeys, EachKeyVariantOffersItsFunctions)
{
    const std::unique_ptr<Terminal> plain = CreateModel<ZAV90_110>();
    const std::unique_ptr<Terminal> touch = CreateModel<TouchModel>();
    const std::unique_ptr<Terminal> family = CreateModel<TARVIK30_400>();
    // The 't' rows rest on this. If the model had no touch keys, they would be judged like the 'p'
    // rows and the refusals would fail for the wrong reason.
    ASSERT_TRUE(touch->HasTouchKeys());
    // Several rows come in pairs that differ in one thing. Function 9 on TOKey_J700 passes on the
    // plain model and is refused with touch keys. Function 15 is refused with touch keys by
    // TOKey_J700_200 but allowed by TOKey_J700_400, so a later variant can reopen what another one
    // closes.
    const FunctionCase cases[] = {
        {"TOKey", 'p', 1, kValid},                {"TOKey", 'p', 3, kErrNotValid},
        {"TOKey_50_3", 'p', 4, kValid},           {"TOKey_50_3", 'p', 5, kErrNotValid},
        {"TOKey_90_11", 'p', 11, kValid},         {"TOKey_90_11", 'p', 12, kErrNotValid},
        {"TOKey_J700", 'p', 9, kValid},           {"TOKey_J700", 't', 9, kErrNotValid},
        {"TOKey_J700", 'p', 12, kErrNotValid},    {"TOKey_J700", 'p', 22, kValid},
        {"TOKey_J300", 'p', 12, kValid},          {"TOKey_J300", 't', 12, kErrNotValid},
        {"TOKey_J300", 'p', 23, kValid},          {"TOKey_J700_200", 't', 15, kErrNotValid},
        {"TOKey_J700_200", 'p', 15, kValid},      {"TOKey_J700_200", 't', 24, kErrNotValid},
        {"TOKey_J700_200", 'p', 31, kValid},      {"TOKey_J700_400", 't', 15, kValid},
        {"TOKey_TARVIK30", 'f', 8, kErrNotValid}, {"TOKey_TARVIK30", 'p', 8, kValid},
        {"TOKey_J900_500", 'p', 33, kValid},      {"TOKey_J900_500", 'p', 34, kErrNotValid},
        {"TOKey_J900_600", 'p', 35, kValid},      {"TOKey_J900_600", 'p', 36, kErrNotValid},
        {"TOKey_J200", 'p', 19, kErrNotValid},    {"TOKey_J200", 't', 24, kValid},
        {"TOKey_TARVIK20", 'f', 8, kErrNotValid}, {"TOKey_J100", 'p', 25, kErrNotValid},
        {"TOKey_J50", 'p', 11, kValid},           {"TOKey_J50", 'p', 3, kErrNotValid},
    };
    for (const FunctionCase& c : cases) {
        SCOPED_TRACE(std::string(c.variant) + " " + c.model + " " + std::to_string(c.type));
        // A letter other than 'p' or 't' selects the family model, so a mistyped letter in the
        // table would not be noticed here.
        Terminal& model = c.model == 'p' ? *plain : c.model == 't' ? *touch : *family;
        AdapterCreator create = AdapterCreators().Find(c.variant);
        ASSERT_NE(create, nullptr);
        // The adapter is created by its variant name and not through the model's own choice, which
        // lets a variant be paired with a model that would not pick it.
        const std::unique_ptr<ObjectAdapter> adapter = create(model);
        // The cast is unchecked, so a name in the table must belong to a key adapter.
        EXPECT_EQ(static_cast<TOKey&>(*adapter).ValidateType(c.type), c.code);
    }

    // Appending recipes follows the user's setting.
    Profile::WriteString("General", "AppendRecipe", "Yes");
    // One adapter serves both settings. Function 34 turns from allowed to refused after the second
    // write without a new adapter, so the setting has to be read at the time of the check and not
    // kept from construction. The table above also expects 34 to be refused, so it must run before
    // Yes is written.
    const std::unique_ptr<ObjectAdapter> j900 = AdapterCreators().Find("TOKey_J900_500")(*plain);
    EXPECT_EQ(static_cast<TOKey&>(*j900).ValidateType(34), kValid);
    Profile::WriteString("General", "AppendRecipe", "No");
    EXPECT_EQ(static_cast<TOKey&>(*j900).ValidateType(34), kErrNotValid);
}

struct KeyCheckCase
{
    const char* name;
    std::uint32_t model;
    std::uint32_t type;
    std::uint32_t event;
    const char* io;
    int code;
    const char* failingKey;  // null when the key passes
};

// The function against the model's key adapter, and the I/O's kind against the event.
TEST_F(FunctionKeys, KeyCheckJudgesTheFunctionAndTheIOAgainstTheEvent)
{
    // The word D1 fails for event 2 and passes for event 6, while the bit M1 fails for event 7. An
    // empty address with event 8 gets the same code as a bit. On the text line model a word is
    // refused whatever the event could allow, and the blame falls on the IO field instead of the
    // event field.
    const KeyCheckCase cases[] = {
        {"bit for a momentary event", kGraphicModel, kKeyFunctionIO, 1, "M1", kValid, nullptr},
        {"word for a digital event", kGraphicModel, kKeyFunctionIO, 2, "D1", kErrDigitalEventAnalogIO, "IOEventType"},
        {"word for an analog event", kGraphicModel, kKeyFunctionIO, 6, "D1", kValid, nullptr},
        {"bit for an analog event", kGraphicModel, kKeyFunctionIO, 7, "M1", kErrAnalogEventDigitalIO, "IOEventType"},
        {"no I/O for an analog event", kGraphicModel, kKeyFunctionIO, 8, "", kErrAnalogEventDigitalIO, "IOEventType"},
        {"word on the older keys", kTextLineModel, kKeyFunctionIO, 1, "D1", kErrIONotBit, "IO"},
        {"main block on a TARVIK", kGraphicModel, 8, 1, "", kErrNotValid, "Type"},
        {"run macro", kGraphicModel, kKeyFunctionMacro, 1, "", kValid, nullptr},
        {"recipe folder without folders", kGraphicModel, 36, 1, "", kErrNotValid, "Type"},
        {"zoom on the small keys", kTextLineModel, 19, 1, "", kErrNotValid, "Type"},
    };
    for (const KeyCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject(c.model);
        DKey key(1);
        key.m_type.SetValue(c.type);
        key.m_ioEventType.SetValue(c.event);
        key.m_io.SetText(c.io);
        DDataField* failing = nullptr;
        ClearPendingMessage();
        EXPECT_EQ(key.Verify(failing), c.code == kValid);
        EXPECT_EQ(GetLastValidationCode(), c.code);
        // Both sides turn null into an empty string, so a passing row compares empty with empty
        // and no null pointer reaches std::string.
        EXPECT_EQ(failing ? std::string(failing->GetKeyName()) : std::string(), c.failingKey ? c.failingKey : "");
        // The list of choices must agree with the check. A function is unavailable just where the
        // row fails on Type; a row that fails on its event or I/O must still offer the function.
        EXPECT_EQ(key.m_type.IsChoiceAvailable(c.type), !c.failingKey || std::string(c.failingKey) != "Type");
    }
}

TEST_F(FunctionKeys, ContainerCheckFindsUndefinedBlocksAndOverfullGroups)
{
    DProject& project = NewProject(kKeyboardModel);
    DKeyContainer& keys = Keys(project);
    // The lambda leaves the key's address blank, since a jump is judged by its target block.
    const auto jump = [&](std::uint32_t number, std::uint32_t block) {
        DKey* key = keys.AddKey(number);
        key->m_type.SetValue(kKeyFunctionBlockJump);
        key->m_blockNo.SetValue(block);
    };
    // Adds count keys numbered from first, each with its own address but the same group name. What
    // ties them together is event 5 and the text in the event value.
    const auto grouped = [&](std::uint32_t first, std::uint32_t count, const char* group) {
        for (std::uint32_t n = first; n < first + count; ++n) {
            DKey* key = keys.AddKey(n);
            key->m_io.SetText("M" + std::to_string(n));
            key->m_ioEventType.SetValue(5);
            key->m_eventValue.SetText(group);
        }
    };
    // Block 0 comes with the new project. Blocks 994 and 995 are accepted as targets although the
    // test creates neither.
    jump(1, 0);
    jump(2, 994);
    jump(3, 995);
    // Keys 4 to 11 make eight members, which is the largest group that passes.
    grouped(4, 8, "A");
    EXPECT_TRUE(keys.Verify(0));

    jump(12, 500);
    EXPECT_FALSE(keys.Verify(0));
    EXPECT_EQ(GetLastValidationCode(), kErrUndefinedBlock);
    // Takes the bad jump away and frees number 12 for the ninth group member, so the next failure
    // can come from the group alone.
    keys.RemoveByNumber(12);

    grouped(12, 1, "A");
    EXPECT_FALSE(keys.Verify(0));
    EXPECT_EQ(GetLastValidationCode(), kErrTooManyGroupedKeys);

    // A project check reports both, each once, under the container's name.
    jump(13, 500);
    // While the project test is active, Verify must go on after a fault and collect both. The
    // group now has nine members, 4 to 12, yet gives one entry. The block entry comes first
    // although its key 13 has the higher number.
    SetProjectTestActive(true, false);
    EXPECT_FALSE(keys.Verify(0));
    SetProjectTestActive(false, true);
    ASSERT_NE(GetCheckReport(), nullptr);
    // The count is asserted, not just expected, because the lines below index both entries.
    ASSERT_EQ(GetCheckReport()->GetCount(), 2u);
    EXPECT_EQ(GetCheckReport()->GetAt(0)->text, u"Function keys - Reference to undefined block");
    EXPECT_EQ(GetCheckReport()->GetAt(1)->text, u"Function keys - More than 8 function keys grouped together.");
}

struct LEDCase
{
    std::uint32_t number;
    const char* io;
    int code;
    // Tells which of the two fields is to blame; it has no effect in rows that pass.
    bool failsOnNumber;
};

// The row with LED 9 and M1 is wrong in both fields and reports the I/O, which fixes the order of
// the two checks. The others show the number range 1 to 8, and that a blank address is accepted.
TEST_F(FunctionKeys, LEDCheckTakesTheIOThenTheNumber)
{
    DProject& project = NewProject(kGraphicModel);
    (void)project;
    const std::unique_ptr<Terminal> model = CreateModel<ZAV90_100>();  // 8 LEDs
    // Replaces the project's model as the one the LEDs are judged by. The model is declared first
    // so that it is destroyed last and outlives its use as the current terminal.
    ScopedCurrentTerminal current(model.get());
    const LEDCase cases[] = {
        {1, "D1", kValid, false},          {8, "", kValid, false},         {0, "D1", kErrTooSmall, true},
        {9, "D1", kErrTooLarge, true},     {9, "M1", kErrIONotWord, false},
    };
    for (const LEDCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + c.io);
        DLED led(c.number);
        led.m_io.SetText(c.io);
        DDataField* failing = nullptr;
        EXPECT_EQ(led.Verify(failing), c.code == kValid);
        EXPECT_EQ(GetLastValidationCode(), c.code);
        // The two fields have different types, so one arm is cast to the common base to let the
        // conditional expression compile.
        EXPECT_EQ(failing, c.code == kValid ? nullptr : c.failsOnNumber ? static_cast<DDataField*>(&led.m_no) : &led.m_io);
    }
}

// A model whose LEDs are all on its expansion keyboards judges LED numbers by the keyboard's count.
TEST_F(FunctionKeys, KeyboardLEDsAndKeysFollowTheKeyboardsAdapter)
{
    // No LED count is set in this test: 16 passes and 17 is too large purely by the model chosen
    // here.
    NewProject(kKeyboardModel);
    DLED led(16);
    led.m_io.SetText("D1");
    EXPECT_TRUE(led.Verify(0));
    led.SetNumber(17);
    EXPECT_FALSE(led.Verify(0));
    EXPECT_EQ(GetLastValidationCode(), kErrTooLarge);

    // Has to be built after the project, since the two counts of 16 are defaults taken up when the
    // keyboard is made.
    DJkey keyboard;
    EXPECT_EQ(keyboard.m_numFKeys.GetValue(), 16u);
    EXPECT_EQ(keyboard.m_numLEDs.GetValue(), 16u);
    // The nested container must point back at its own keyboard, because the names of the keys
    // inside are built from their owner.
    EXPECT_EQ(keyboard.GetKeys().GetParent(), &keyboard);
    keyboard.m_ioEnable.SetText("D1");
    DDataField* failing = nullptr;
    EXPECT_FALSE(keyboard.Verify(0, failing));
    EXPECT_EQ(GetLastValidationCode(), kErrIONotBit);
    EXPECT_EQ(failing, &keyboard.m_ioEnable);
    // The dim field refuses a word just as the enable field does. This asks about the address
    // without storing it, so the keyboard itself is left unchanged.
    EXPECT_FALSE(keyboard.m_ioDim.IsAddressAccepted(keyboard.m_ioEnable));
    // A blank enable address is allowed, so clearing it is enough to make the keyboard pass again.
    keyboard.m_ioEnable.SetText("");
    EXPECT_TRUE(keyboard.Verify(0, failing));
}

TEST_F(FunctionKeys, DisplayNamesNameTheOwner)
{
    DProject& project = NewProject(kKeyboardModel);
    // Not added to a container, so it has no owner to name. The result is a fixed text and not a
    // crash.
    DKey loose(3);
    EXPECT_EQ(loose.GetTypeDisplayName(), "Project corrupted!");
    EXPECT_EQ(Keys(project).AddKey(3)->GetTypeDisplayName(), "Global Function key F3");
    EXPECT_EQ(Keys(project).GetTypeDisplayName(), "Function keys");

    DBlock* block = GetBlockContainer()->FindBlock(0);
    ASSERT_NE(block, nullptr);
    auto& blockKeys = static_cast<DKeyContainer&>(*block->GetKeyContainer());
    DKey* local = blockKeys.AddKey(3);
    EXPECT_EQ(local->GetTypeDisplayName(), "Block 0: Local Function key F3");
    EXPECT_TRUE(local->IsBlockKey());
    EXPECT_EQ(local->GetOwnerBlockNumber(), 0u);

    // AddCopy stores a copy and returns the stored object. Later changes have to go through this
    // pointer, as the temporary is gone after the statement.
    DJkey* keyboard = Keyboards(project).AddCopy(DJkey());
    ASSERT_NE(keyboard, nullptr);
    // Set after the keyboard was stored, yet the names below show station 2, so they are built
    // when asked for and not kept.
    keyboard->m_station.SetValue(2);
    EXPECT_EQ(keyboard->GetTypeDisplayName(), "U-Key 2");
    EXPECT_EQ(keyboard->GetKeys().AddKey(3)->GetTypeDisplayName(), "U-Key 2: Local Function key F3");
    EXPECT_EQ(keyboard->GetKeys().GetTypeDisplayName(), "Local Function keys, U-Key 2");
    EXPECT_EQ(LEDs(project).AddLED(3)->GetTypeDisplayName(), "LED L3");
}

TEST_F(FunctionKeys, FKRecordCoversTheGroupWithBlanks)
{
    DProject& project = NewProject(kTextLineModel);
    // The range is taken from the model and not written out, so the expected record below follows
    // the key group if it changes.
    const TFKey* group = project.GetTerminal()->GetFunctionKeys();
    ASSERT_NE(group, nullptr);
    Keys(project).AddKey(2)->m_io.SetText("M2");

    ScriptedMessage link;
    EXPECT_TRUE(Keys(project).WriteToTerminal(link.message));
    ASSERT_EQ(link.Letters(), (std::vector<std::string>{"FK"}));
    std::string expected;
    // Five lines per key, defined or not. Key 1 is blank and gives "1\n\n0\n0\n0\n", while key 2
    // gives "2\nM2\n0\n0\n0\n".
    for (int n = group->GetFirst(); n <= group->GetLast(); ++n)
        expected += std::to_string(n) + "\n" + (n == 2 ? "M2" : "") + "\n0\n0\n0\n";
    EXPECT_EQ(FrameData(link.terminal.Frames()[0]), expected);
}

// A model with 128 extended keys (100 to 227): eight EK frames of 16 keys, and none at all while no
// key of the range is defined.
TEST_F(FunctionKeys, ExtendedKeysGoInFramesOf16)
{
    NewProject(kGraphicModel);
    const std::unique_ptr<Terminal> model = CreateModel<ZAV50_230>();
    ScopedCurrentTerminal current(model.get());
    DKeyContainer keys;
    keys.AddKey(1)->m_io.SetText("M1");
    {
        ScriptedMessage link;
        // The FK frame has gone out although the result is false. The return value and state speak
        // for the extended keys, which come last, so false here does not mean that nothing was
        // sent.
        EXPECT_FALSE(keys.WriteToTerminal(link.message));
        EXPECT_EQ(link.Letters(), (std::vector<std::string>{"FK"}));
        EXPECT_EQ(link.message.GetState(), kStateExtendedFunctionKeys);
    }
    // One key in the range is enough to send the whole of it: 128 keys in groups of 16 give eight
    // EK frames, nine with the FK frame before them.
    keys.AddKey(130)->m_io.SetText("M130");
    ScriptedMessage link;
    EXPECT_TRUE(keys.WriteToTerminal(link.message));
    const std::vector<Bytes>& frames = link.terminal.Frames();
    ASSERT_EQ(frames.size(), 9u);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FrameLetters(frames[i]), "EK");
        const std::string data = FrameData(frames[i]);
        // Sixteen records of number and address; the extended keys count from 1 on the terminal.
        EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 32);
        // The first number in each frame moves on by 16: frame 1 starts at 1, frame 2 at 17 and
        // frame 8 at 113.
        EXPECT_EQ(data.substr(0, data.find('\n')), std::to_string(1 + (i - 1) * 16));
    }
    // Key 130 is sent as 130 - 100 + 1 = 31. The second EK frame holds 17 to 32, so the key is
    // found there.
    EXPECT_NE(FrameData(frames[2]).find("\n31\nM130\n"), std::string::npos);
}

TEST_F(FunctionKeys, LDRecordHasOneEntryPerLED)
{
    NewProject(kGraphicModel);
    const std::unique_ptr<Terminal> model = CreateModel<ZAV90_100>();  // 8 LEDs
    ScopedCurrentTerminal current(model.get());
    DLEDContainer leds;
    leds.AddLED(3)->m_io.SetText("D3");
    ScriptedMessage link;
    EXPECT_TRUE(leds.WriteToTerminal(link.message));
    ASSERT_EQ(link.Letters(), (std::vector<std::string>{"LD"}));
    // LEDs that are not in the container still get a number and an empty address, so the record
    // has eight pairs with one LED defined.
    EXPECT_EQ(FrameData(link.terminal.Frames()[0]), "1\n\n2\n\n3\nD3\n4\n\n5\n\n6\n\n7\n\n8\n\n");
    EXPECT_EQ(link.message.GetState(), kStateLeds);
}

TEST_F(FunctionKeys, TwoKeyboardsGoInOneKeyboardRecordWithAnEnqBeforeEach)
{
    DProject& project = NewProject(kKeyboardModel);
    DJkeyContainer& stations = Keyboards(project);
    // An empty list counts as success and sends no frame, unlike the refusal at the end of this
    // test.
    ScriptedMessage empty;
    EXPECT_TRUE(stations.WriteToTerminal(empty.message));
    EXPECT_TRUE(empty.terminal.Frames().empty());

    for (std::uint32_t station : {1u, 2u}) {
        DJkey keyboard;
        keyboard.m_station.SetValue(station);
        // Station 1 gets key 1 and station 2 gets key 2, so swapped or shared key lists would show
        // in the frames.
        keyboard.GetKeys().AddKey(station)->m_io.SetText("M" + std::to_string(station));
        ASSERT_NE(stations.AddCopy(keyboard), nullptr);
    }
    ScriptedMessage link;
    EXPECT_TRUE(stations.WriteToTerminal(link.message));
    const std::vector<Bytes>& frames = link.terminal.Frames();
    ASSERT_EQ(frames.size(), 6u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FrameLetters(frames[i]), "KE");
        // Three frames per keyboard, and the sequence starts again at 0 for the second one: 0, 1,
        // 2, 0, 1, 2. The reader depends on this to see where a keyboard begins.
        EXPECT_EQ(FrameSequence(frames[i]), i % 3);
    }
    // The literal is split because a hex escape takes in as many hex digits as follow; "\x051"
    // would be read as one character. The two 16s match the default key and LED counts.
    EXPECT_EQ(FrameData(frames[0]), "\x05" "1\nN\n\n\n16\n16\n");
    EXPECT_EQ(FrameData(frames[3]), "\x05" "2\nN\n\n\n16\n16\n");
    // Sixteen characters cover exactly two key records. Key 1 is blank and still present, then
    // comes key 2 with its address.
    EXPECT_EQ(FrameData(frames[4]).substr(0, 16), "1\n;0\n0\n2\nM2;0\n0\n");
    EXPECT_EQ(link.message.GetState(), kStateKeyboardNetwork);

    // Without an adapter of the model the keyboards cannot go.
    const std::unique_ptr<Terminal> none = CreateTerminal(kGraphicModel);
    ScopedCurrentTerminal current(none.get());
    ScriptedMessage refused;
    EXPECT_FALSE(stations.WriteToTerminal(refused.message));
    EXPECT_TRUE(refused.terminal.Frames().empty());
}

// Keys of the container the test makes refuse to be stored.
class RefusingKeys final : public DKeyContainer
{
public:
    // Takes the object by value, so a refused key is destroyed on return.
    bool AddTail(std::unique_ptr<DBase>) override { return false; }
    // Takes the pointer by reference and leaves it alone, so the caller still owns the refused
    // object. Both ways of storing are overridden so that a key can't slip in by the other one.
    bool InsertBefore(Position, std::unique_ptr<DBase>&) override { return false; }
};

// The same double refusal for LEDs, whose reading has its own failure path.
class RefusingLEDs final : public DLEDContainer
{
public:
    bool AddTail(std::unique_ptr<DBase>) override { return false; }
    bool InsertBefore(Position, std::unique_ptr<DBase>&) override { return false; }
};

TEST_F(FunctionKeys, UploadStoresKeysAndLEDsAndFailsWhenStoringFails)
{
    DProject& project = NewProject(kKeyboardModel);

    TransferMessage message;
    // Three records for keys 2, 3 and 5. Key 3 has no address and is not stored, hence the count
    // of 2.
    ASSERT_TRUE(message.ParseFrame(RecordFrame("FK", "2\nM2;0\n0\n3\n;0\n0\n5\nM5;0\n0\n")));
    EXPECT_TRUE(Keys(project).ReadFromTerminal(message));
    EXPECT_EQ(message.GetState(), kStateFunctionKeys);
    EXPECT_EQ(Keys(project).GetCount(), 2u);
    ASSERT_NE(Keys(project).FindKey(5), nullptr);
    EXPECT_EQ(Keys(project).FindKey(5)->m_io.GetText(), "M5");

    RefusingKeys refusing;
    ASSERT_TRUE(message.ParseFrame(RecordFrame("FK", "2\nM2;0\n0\n")));
    EXPECT_FALSE(refusing.ReadFromTerminal(message));
    EXPECT_EQ(message.GetState(), kStateMemoryAllocFailed);

    // A keyboard, then its keys, by the frames' sequence.
    DJkeyContainer& stations = Keyboards(project);
    // Sequence 0 opens a keyboard and carries its station. The frame with sequence 1 names no
    // station, so its keys can go only to the keyboard just opened, and the two frames must be
    // read in this order.
    ASSERT_TRUE(message.ParseFrame(RecordFrame("KE", "7\n", 0)));
    EXPECT_TRUE(stations.ReadFromTerminal(message));
    ASSERT_TRUE(message.ParseFrame(RecordFrame("KE", "4\nM4;0\n0\n", 1)));
    EXPECT_TRUE(stations.ReadFromTerminal(message));
    DJkey* keyboard = stations.FindByStation(7);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->GetKeys().FindKey(4)->m_io.GetText(), "M4");
    EXPECT_EQ(message.GetState(), kStateFunctionKeys);
    EXPECT_EQ(keyboard->m_numFKeys.GetValue(), 16u);  // fields not in the record keep the defaults
    EXPECT_EQ(keyboard->m_numLEDs.GetValue(), 16u);
    ASSERT_TRUE(message.ParseFrame(RecordFrame("KE", "\x07", 0)));
    EXPECT_TRUE(stations.ReadFromTerminal(message));  // no station in it: nothing added
    EXPECT_EQ(stations.GetCount(), 1u);

    // LEDs through the model's LED adapter.
    const std::unique_ptr<Terminal> model = CreateModel<ZAV90_100>();
    ScopedCurrentTerminal current(model.get());
    DLEDContainer ledList;
    // As with the keys, the blank LED 1 is skipped and just LED 2 is stored.
    ASSERT_TRUE(message.ParseFrame(RecordFrame("LD", "1\n\n2\nD2\n")));
    EXPECT_TRUE(ledList.ReadFromTerminal(message));
    EXPECT_EQ(ledList.GetCount(), 1u);
    EXPECT_EQ(ledList.FindLED(2)->m_io.GetText(), "D2");
    RefusingLEDs refusingLEDs;
    ASSERT_TRUE(message.ParseFrame(RecordFrame("LD", "2\nD2\n")));
    EXPECT_FALSE(refusingLEDs.ReadFromTerminal(message));
    EXPECT_EQ(message.GetState(), kStateMemoryAllocFailed);
}

// A keyboard with a key, an LED and a strip, its text form and its archive.
TEST_F(FunctionKeys, KeyboardRoundTripsWithItsNestedSections)
{
    DProject& project = NewProject(kKeyboardModel);
    DJkeyContainer& stations = Keyboards(project);
    DJkey prototype;
    prototype.m_station.SetValue(3);
    prototype.m_ledAck.SetValue(true);
    prototype.GetKeys().AddKey(2)->m_io.SetText("M2");
    prototype.GetLEDs().AddLED(4)->m_io.SetText("D4");
    DTextStrip strip(5);
    strip.m_text.SetText("Pump");
    prototype.GetTextStrips().SetStrip(5, strip);
    DJkey* keyboard = stations.AddCopy(prototype);
    ASSERT_NE(keyboard, nullptr);
    // The copy must own its nested lists. A parent still pointing at the prototype would dangle
    // once the prototype is gone.
    EXPECT_EQ(keyboard->GetKeys().GetParent(), keyboard);
    EXPECT_EQ(keyboard->GetKeys().FindKey(2)->m_io.GetText(), "M2");

    TextFormFile out;
    out.OpenMemory();
    ASSERT_TRUE(keyboard->WriteText(out));
    const std::string text = out.Text();
    const std::size_t station = text.find("Station=3");
    const std::size_t keys = text.find("[KeyContainer]");
    const std::size_t leds = text.find("[LEDContainer]");
    const std::size_t strips = text.find("[TextStripContainer]");
    // Checking the last position covers the others too. npos is the largest value, so a missing
    // earlier part would break one of the comparisons that follow.
    ASSERT_NE(strips, std::string::npos);
    EXPECT_LT(station, keys);
    EXPECT_LT(keys, leds);
    EXPECT_LT(leds, strips);

    TextFormFile in;
    in.OpenText(text);
    // Skips to the first section header. The reader is then taken into the section and on to its
    // next line, which is where ReadText expects to start.
    while (in.NextLine() && !in.IsSection()) {
    }
    DJkey read;
    in.Enter();
    in.NextLine();
    ASSERT_TRUE(read.ReadText(in));
    TextFormFile again;
    again.OpenMemory();
    ASSERT_TRUE(read.WriteText(again));
    // Writing the result again and comparing the text covers the nested sections as well, without
    // listing their fields.
    EXPECT_EQ(again.Text(), text);
    EXPECT_EQ(read.GetLEDs().FindLED(4)->m_io.GetText(), "D4");
    EXPECT_EQ(read.GetTextStrips().FindStrip(5)->m_text.GetText(), "Pump");

    Archive store;
    store.WriteObject(keyboard);
    Archive load(store.GetBytes());
    std::unique_ptr<DBase> loaded = load.ReadObject(&DJkey::kRuntimeClass);
    ASSERT_NE(loaded, nullptr);
    auto& loadedKeyboard = static_cast<DJkey&>(*loaded);
    // Loading builds the nested lists anew, so their parent has to be the loaded keyboard and not
    // the stored one.
    EXPECT_EQ(loadedKeyboard.GetKeys().GetParent(), &loadedKeyboard);
    Archive restore;
    restore.WriteObject(loaded.get());
    EXPECT_EQ(restore.GetBytes(), store.GetBytes());
    EXPECT_TRUE(loaded->IsEquivalent(*keyboard));

    // Comparing two keyboard lists leaves every keyboard in its own list.
    DJkeyContainer other;
    other.CopyFrom(stations);
    ASSERT_EQ(other.GetCount(), 1u);
    EXPECT_TRUE(stations.IsEquivalent(other));
    // The change sits two levels down, in a key of a keyboard. The comparison has to descend that
    // far to see it, and the copy must be deep or both lists would change together.
    static_cast<DJkey&>(*other.Children().front()).GetKeys().FindKey(2)->m_io.SetText("M9");
    EXPECT_FALSE(stations.IsEquivalent(other));
    EXPECT_EQ(stations.Children().front()->GetParent(), &stations);
    EXPECT_EQ(other.Children().front()->GetParent(), &other);
}

TEST_F(FunctionKeys, LegacySectionsReadOneKeyAndOneLED)
{
    NewProject(kGraphicModel);
    const std::string text = "[Info]\nX=1\n[Key]\nKeyName=F12\nIO=PGDN\nKey=ignored\n[KEY]\nkeyname=F3\nio=M7\n"
                             "[LED]\nNo=L5\nIO=D5\n";
    TextFormFile file;
    file.OpenText(text);
    file.NextLine();
    DKey notKey;
    // Returning 0 leaves the reader on the [Info] header. That is why two steps follow: one to X=1
    // and one to [Key].
    EXPECT_EQ(notKey.ReadLegacyKeySection(file), 0);  // the section is not a key's
    file.NextLine();
    file.NextLine();
    DKey pageDown;
    EXPECT_EQ(pageDown.ReadLegacyKeySection(file), 1);
    EXPECT_EQ(pageDown.GetNumber(), 12u);
    // PGDN is a word for a function and not an address, so it sets function 4 and leaves the I/O
    // blank.
    EXPECT_EQ(pageDown.m_type.GetValue(), 4u);
    EXPECT_EQ(pageDown.m_io.GetText(), "");
    DKey io;
    // No NextLine is needed between sections, as reading one stops at the header of the next.
    // Section and entry names match in either case.
    EXPECT_EQ(io.ReadLegacyKeySection(file), 1);
    EXPECT_EQ(io.GetNumber(), 3u);
    EXPECT_EQ(io.m_type.GetValue(), kKeyFunctionIO);
    EXPECT_EQ(io.m_io.GetText(), "M7");
    DLED led;
    EXPECT_EQ(led.ReadLegacyLEDSection(file), 1);
    // The number is given as L5; the letter is dropped in the same way as the F of a key name.
    EXPECT_EQ(led.GetNumber(), 5u);
    EXPECT_EQ(led.m_io.GetText(), "D5");
    EXPECT_EQ(led.ReadLegacyLEDSection(file), 0);  // the end of the input
}

TEST_F(FunctionKeys, ModelChangePurgesKeysAndLEDsTheModelCannotHold)
{
    DProject& project = NewProject(kKeyboardModel);
    DKeyContainer& keys = Keys(project);
    keys.AddKey(1)->m_io.SetText("M1");
    keys.AddKey(2);  // blank
    keys.AddKey(99)->m_io.SetText("M99");
    DKey* jump = keys.AddKey(98);
    jump->m_type.SetValue(kKeyFunctionBlockJump);
    // With false the call just reports that something would go, and the count stays at 4. With
    // true it removes.
    EXPECT_TRUE(keys.PurgeUnsupported(false));
    EXPECT_EQ(keys.GetCount(), 4u);
    EXPECT_TRUE(keys.PurgeUnsupported(true));
    std::vector<std::uint32_t> numbers;
    for (const auto& child : keys.Children())
        numbers.push_back(static_cast<DKey&>(*child).GetNumber());
    // Key 2 goes because it is blank and key 99 because its number is out of range. Key 98 is out
    // of range as well but stays, since it is a block jump, and the next call finds nothing more
    // to remove.
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{1, 98}));
    EXPECT_FALSE(keys.PurgeUnsupported(false));

    // A keyboard purges its fields, keys, LEDs and strips every time, and says whether anything went.
    DJkey* keyboard = Keyboards(project).AddCopy(DJkey());
    ASSERT_NE(keyboard, nullptr);
    keyboard->GetKeys().AddKey(3);                         // blank
    keyboard->GetLEDs().AddLED(20)->m_io.SetText("D20");   // beyond the keyboard's 16 LEDs
    keyboard->GetLEDs().AddLED(16)->m_io.SetText("D16");
    // The blank key is still there after this call, so the false argument reaches the nested lists
    // too.
    EXPECT_TRUE(keyboard->PurgeUnsupported(false));
    EXPECT_EQ(keyboard->GetKeys().GetCount(), 1u);
    EXPECT_TRUE(keyboard->PurgeUnsupported(true));
    EXPECT_EQ(keyboard->GetKeys().GetCount(), 0u);
    // LED 16 is the last one allowed and stays, while LED 20 is removed.
    EXPECT_EQ(keyboard->GetLEDs().GetCount(), 1u);
    EXPECT_FALSE(keyboard->PurgeUnsupported(false));

    const std::unique_ptr<Terminal> model = CreateModel<ZAV90_100>();  // 8 LEDs
    ScopedCurrentTerminal current(model.get());
    DLEDContainer leds;
    for (std::uint32_t n : {1u, 8u, 9u, 12u})
        leds.AddLED(n)->m_io.SetText("D1");
    EXPECT_TRUE(leds.PurgeUnsupported(false));
    EXPECT_EQ(leds.GetCount(), 4u);
    EXPECT_TRUE(leds.PurgeUnsupported(true));
    // LEDs 1 and 8 stay; 9 and 12 lie beyond the model's eight.
    EXPECT_EQ(leds.GetCount(), 2u);
    EXPECT_EQ(leds.FindLED(9), nullptr);
}

struct RecordingSink final : BlockReferenceSink
{
    void AddReference(std::uint32_t source, std::uint32_t target, int kind, DBase&) override
    {
        // The kind is converted explicitly because braces don't allow an int to narrow to an
        // unsigned element.
        references.push_back({source, target, std::uint32_t(kind)});
    }
    std::vector<std::vector<std::uint32_t>> references;
};

// The jumps of the project's and a block's keys for the block diagram.
TEST_F(FunctionKeys, KeysReportTheirBlockJumps)
{
    DProject& project = NewProject(kGraphicModel);
    DKeyContainer& keys = Keys(project);
    DKey* jump = keys.AddKey(1);
    jump->m_type.SetValue(kKeyFunctionBlockJump);
    jump->m_blockNo.SetValue(5);
    keys.AddKey(2)->m_type.SetValue(6);  // the alarm list
    DBlock* main = GetBlockContainer()->FindBlock(0);
    ASSERT_NE(main, nullptr);
    // Key 3 below uses this same address, which makes it a reference to the block although it is
    // an ordinary I/O key. Key 4 uses M41 and must leave no entry.
    main->GetHeaderField(DBlock::kIODisplay).SetText("M40");
    auto& local = static_cast<DKeyContainer&>(*main->GetKeyContainer());
    local.AddKey(3)->m_io.SetText("M40");  // the main block's display signal
    local.AddKey(4)->m_io.SetText("M41");

    RecordingSink sink;
    project.LinkMacroEvents(sink);
    // Each entry is source, target and kind. Block 0's key 3 refers to its own block with kind 3.
    // Keys of the project have 65535 as their source: key 1 jumps to block 5, and key 2 with the
    // alarm list counts as a jump to 990. The comparison is sensitive to order, with the block's
    // keys first.
    const std::vector<std::vector<std::uint32_t>> expected = {{0, 0, 3}, {65535, 5, 2}, {65535, 990, 2}};
    EXPECT_EQ(sink.references, expected);
}

// The 90_11 keys give a new key 14 to 18 a function; the model's defaults keep a key's number.
TEST_F(FunctionKeys, NewKeysTakeTheModelsPresets)
{
    NewProject(kGraphicModel);
    const std::unique_ptr<Terminal> model = CreateModel<ZAV90_110>();
    ScopedCurrentTerminal current(model.get());
    // The preset is taken in the constructor, so the model must be current before the key is
    // built. Key 13 lies just below the preset range and stays an I/O key.
    EXPECT_EQ(DKey(17).m_type.GetValue(), 8u);  // main block
    EXPECT_EQ(DKey(14).m_type.GetValue(), 5u);  // acknowledge alarm
    EXPECT_EQ(DKey(13).m_type.GetValue(), kKeyFunctionIO);
    DKey key(2);
    key.m_io.SetText("M2");
    // Turns the existing key 2 into key 15 with that number's function. The cast to a reference
    // throws if the model's adapter is not a TOKey.
    dynamic_cast<TOKey&>(*DKey::GetKeyAdapter()).ApplyKeyDefaults(15, key);
    EXPECT_EQ(key.GetNumber(), 15u);
    EXPECT_EQ(key.m_type.GetValue(), 6u);
}

// A new device per call keeps the listings apart, so they can be joined in a chosen order.
std::string PrintAsText(Printable& item)
{
    TextPrintDevice device;
    PrintDocument(device, item, PrintSelection{}, 320, 240);
    return device.GetText();
}

TEST_F(FunctionKeys, ListingsMatchTheGoldenText)
{
    DProject& project = NewProject(kKeyboardModel);
    DKeyContainer& keys = Keys(project);
    keys.AddKey(1)->m_io.SetText("M1");
    DKey* jump = keys.AddKey(2);
    jump->m_type.SetValue(kKeyFunctionBlockJump);
    jump->m_blockNo.SetValue(0);
    // The test creates no block 77, so the listing also covers a jump without a target, next to
    // the jump to the existing block 0.
    DKey* missing = keys.AddKey(3);
    missing->m_type.SetValue(kKeyFunctionBlockJump);
    missing->m_blockNo.SetValue(77);
    keys.AddKey(4)->m_type.SetValue(3);
    LEDs(project).AddLED(2)->m_io.SetText("D2");
    DJkey prototype;
    prototype.m_station.SetValue(1);
    prototype.m_ioEnable.SetText("M10");
    prototype.GetKeys().AddKey(5)->m_io.SetText("M5");
    prototype.GetLEDs().AddLED(6)->m_io.SetText("D6");
    Keyboards(project).AddCopy(prototype);

    // The three listings are joined as keys, LEDs and keyboards and compared exactly. A change to
    // the order, the layout or the sample objects above needs a matching change in the data file.
    const std::string listing = PrintAsText(keys) + PrintAsText(LEDs(project)) + PrintAsText(Keyboards(project));
    EXPECT_EQ(listing, ReadData("keys.listing.txt"));
}

} // namespace
