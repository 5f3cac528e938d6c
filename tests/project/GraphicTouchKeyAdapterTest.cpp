/*
 * Checks how TOGrTouchKey writes, reads, sizes and validates DGrTouchKey objects on several
 * terminal models. The GraphicTouchKeyAdapter tests create a shipped-driver project for a model
 * id, take the adapter from that project's terminal and pass keys through it. The TouchKeyChecks
 * tests build a terminal directly and make it current for a scope, with the table driver behind
 * the addresses. A new key takes defaults from the model, so the model has to be in place before
 * the key is constructed.
 */
#include "adapters/graphics/TOGrTouchKey.h"
#include "core/Validation.h"
#include "model/DGrTouchKey.h"
#include "model/GrRect.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAVJ710_200.h"
#include "terminals/ZAVJ710_400.h"
#include "tests/adapters/TableDriver.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/FrameData.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// One model of each record length: 10, 11 and 28 fields.
constexpr std::uint32_t kTarvik71_300 = 105;
constexpr std::uint32_t kTarvik71_400 = 114;
constexpr std::uint32_t kTarvik71_420 = 138;
// Not one of the three record lengths: only the defaults test uses it, for the background of 15.
constexpr std::uint32_t kTarvik41_420 = 133;
// Model classes that no new project offers.
constexpr std::uint32_t kJ710_200 = 35;
constexpr std::uint32_t kJ710_400 = 36;

// Returns what the adapter sends for the object, as one string of newline-ended fields.
// WriteObject reports success as 1; a failure is recorded, but the data sent so far is still
// returned for the caller to compare.
std::string Write(ObjectAdapter& adapter, DBase& object)
{
    TransferMessage message;
    message.BeginMessage(kCodeBlock);
    EXPECT_EQ(adapter.WriteObject(message, object), 1);
    return SentData(message);
}

class GraphicTouchKeyAdapter : public ShippedDriverProjects
{
protected:
    // Makes a project of the model, which becomes the current project of m_main, and returns the
    // touch key handler of its terminal. Tests rely on that side effect when they read the
    // terminal or construct a key afterwards. Take a new reference after another call instead of
    // keeping the old one.
    TOGrTouchKey& Adapter(std::uint32_t modelId)
    {
        auto* adapter = dynamic_cast<TOGrTouchKey*>(NewProject(modelId).GetTerminal()->GetObjectHandler(kTypeGrTouchKey));
        EXPECT_NE(adapter, nullptr);
        return *adapter;
    }
};

// Moved to (10, 20), circular, background 3, security level 2, object 9, with its function; where
// texts apply also two lines, a symbol and a gain.
std::unique_ptr<DGrTouchKey> Sample(std::uint32_t function)
{
    auto key = std::make_unique<DGrTouchKey>();
    // SetX and SetY move the key without resizing it: the right edge goes from 40 to 50 and the
    // bottom from 40 to 60, so the golden records of samples begin with 10, 20, 50, 60.
    key->SetX(10);
    key->SetY(20);
    key->GetBgColorField().SetValue(3);
    key->GetButtonTypeField().SetValue(DGrTouchKey::kFaceCircular);
    key->GetSecurityLevelField().SetValue(2);
    key->GetObjectId().SetValue(9);
    key->GetTypeField().SetValue(function);
    // Address, block number and value are set together, and the function decides what reaches
    // field 7: M5 for an I/O key, BL12 for a jump, MACRO7 for a macro, the bare ALMACK for
    // function 5.
    key->GetIOField().SetText("M5");
    key->GetIOEventField().SetValue(2);
    key->GetBlockNoField().SetValue(12);
    key->GetValueField().SetValue(7);
    key->GetTextField(0).SetText("START");
    // Text 1 stays empty, so the 28-field record must keep an empty field between START and PUMP 1
    // for the later fields to hold their places.
    key->GetTextField(2).SetText("PUMP 1");
    key->GetSymbolField().SetText("VALVE");
    key->GetSymbolPositionField().SetValue(9);
    key->GetGainField().SetValue(2.5);
    return key;
}

struct GoldenCase
{
    std::uint32_t model;
    std::uint32_t function;  // 0: a new key
    const char* record;
};

// Fields 1 to 6, 8 and 9 go empty at the defaults; the function text always comes. Each record reads
// back into a key that writes it again.
TEST_F(GraphicTouchKeyAdapter, GoldenRecordsReadBackEqual)
{
    // The object number ends the 10- and 11-field records: 9 for a sample, 0 for a new key. The
    // 28-field record begins with the same 11 fields and continues with symbol, texts and scaling.
    const GoldenCase cases[] = {
        {kTarvik71_300, 0, "\n\n\n\n\n\n\n\n\n0\n"},
        {kTarvik71_300, DGrTouchKey::kTypeIO, "10\n20\n50\n60\n3\n2\nM5\n2\n1\n9\n"},
        {kTarvik71_300, DGrTouchKey::kTypeBlockJump, "10\n20\n50\n60\n3\n2\nBL12\n2\n1\n9\n"},
        {kTarvik71_400, 0, "\n\n\n\n\n\n\n\n\n0\n0\n"},
        {kTarvik71_400, DGrTouchKey::kTypeMacro, "10\n20\n50\n60\n3\n2\nMACRO7\n2\n1\n0\n9\n"},
        {kTarvik71_400, 5, "10\n20\n50\n60\n3\n2\nALMACK\n2\n1\n0\n9\n"},
        {kTarvik71_420, 0, "\n\n\n\n\n\n\n\n\n0\n0\n\n4\n\n\n\n\n\n0\n2\n4\n0\n0\n0\n-32768\n32767\n0\n1\n"},
        {kTarvik71_420, DGrTouchKey::kTypeIO,
         "10\n20\n50\n60\n3\n2\nM5\n2\n1\n0\n9\nVALVE\n8\nSTART\n\nPUMP 1\n\n\n0\n2\n4\n0\n0\n6\n-32768\n32767\n0\n2.5\n"},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.record);
        TOGrTouchKey& adapter = Adapter(c.model);
        const std::unique_ptr<DGrTouchKey> key = c.function ? Sample(c.function) : std::make_unique<DGrTouchKey>();
        const std::string record = Write(adapter, *key);
        EXPECT_EQ(record, c.record);

        DGrTouchKey back;
        Received received(record);
        EXPECT_EQ(adapter.ReadObject(received.message, back), 1);
        // Records are compared, not keys, because what a shorter record leaves out, such as the
        // gain, cannot come back.
        EXPECT_EQ(Write(adapter, back), record);
        // A new key counts as an I/O key: its field 7 is empty, yet it reads back as kTypeIO.
        EXPECT_EQ(back.GetTypeField().GetValue(), c.function ? c.function : DGrTouchKey::kTypeIO);
    }
}

// A function text reads back as its mnemonic's function, an address otherwise: a jump and an
// address-less function clear the I/O, a macro keeps it.
TEST_F(GraphicTouchKeyAdapter, FunctionTextsReadBackAsTheirFunctions)
{
    TOGrTouchKey& adapter = Adapter(kTarvik71_400);
    struct Case
    {
        const char* text;
        std::uint32_t function;
        const char* io;
        std::uint32_t blockNo;
        std::uint32_t value;
    };
    // Digits behind BL go to the block number and those behind MACRO to the value. XYZ matches no
    // mnemonic and becomes an address with function 1.
    const Case cases[] = {
        {"ALMACK", 5, "", 0, 0},          {"BL12", 11, "", 12, 0}, {"MACRO7", 32, "", 0, 7},
        {"XYZ", 1, "XYZ", 0, 0},           {"INC", 9, "", 0, 0},    {"RECDD", 35, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DGrTouchKey key;
        key.GetIOField().SetText("M9");  // the reader starts from the defaults
        // Six empty fields bring the text to field 7, and four more complete the 11 fields of this
        // model.
        Received received(std::string("\n\n\n\n\n\n") + c.text + "\n\n\n\n0\n");
        EXPECT_EQ(adapter.ReadObject(received.message, key), 1);
        EXPECT_EQ(key.GetTypeField().GetValue(), c.function);
        EXPECT_EQ(key.GetBlockNoField().GetValue(), c.blockNo);
        EXPECT_EQ(key.GetValueField().GetValue(), c.value);
        // Only emptiness is compared, so io serves as a flag here: filled for XYZ, empty for the
        // other rows.
        EXPECT_EQ(key.GetIOField().GetText().empty(), std::string(c.io).empty());
    }
    // A record that ends before the event reads as failed; what came stays.
    DGrTouchKey key;
    // Two of eleven fields arrive. After a result of 0 the key may be partly changed, so a caller
    // must not take it for untouched.
    Received shortRecord("10\n20\n");
    EXPECT_EQ(adapter.ReadObject(shortRecord.message, key), 0);
    EXPECT_EQ(key.GetX(), 10);
}

// A new key costs 8 bytes on every touch model; each moved edge adds a coordinate.
TEST_F(GraphicTouchKeyAdapter, SizesCountTheFieldsThatDiffer)
{
    for (const std::uint32_t model : {kTarvik71_300, kTarvik71_400, kTarvik71_420}) {
        SCOPED_TRACE(model);
        TOGrTouchKey& adapter = Adapter(model);
        const Terminal& terminal = *m_main.GetCurrentProject()->GetTerminal();
        // A stored coordinate takes the terminal's position size plus one byte.
        const std::uint32_t coordinate = std::uint32_t(terminal.GetPositionSize()) + 1;
        DGrTouchKey key;
        EXPECT_EQ(adapter.GetMemorySize(key), 8u);
        key.SetX(10);
        key.SetY(20);
        // Two setters move four edges, since right and bottom follow, hence four coordinates on
        // top of the 8 bytes.
        EXPECT_EQ(adapter.GetMemorySize(key), 8 + 4 * coordinate);
        key.GetIOField().SetText("M5");
        key.GetSecurityLevelField().SetValue(1);
        EXPECT_EQ(adapter.GetMemorySize(key), 8 + 4 * coordinate + terminal.GetIOReferenceSize() + 1 + 3);
    }
    TOGrTouchKey& adapter = Adapter(kTarvik71_420);
    DGrTouchKey key;
    key.GetSymbolField().SetText("VALVE");
    key.GetTextField(1).SetText("ON");
    // With the geometry at its defaults, only the symbol name and the text add to the base: 8 + 6
    // + 2 = 16 bytes.
    EXPECT_EQ(adapter.GetMemorySize(key), 8u + 6 + 2);
}

// A new key is 41 x 41 at the origin, background 7 (15 on the TARVIK41 _420 models), and fails
// with 1031 on "IO" until it has an address.
TEST_F(GraphicTouchKeyAdapter, NewKeysTakeTheFamilyDefaults)
{
    for (const std::uint32_t model : {kTarvik71_300, kTarvik71_420, kTarvik41_420}) {
        SCOPED_TRACE(model);
        TOGrTouchKey& adapter = Adapter(model);
        // Constructed inside the loop, after Adapter, because the background depends on the model
        // that is current at that moment.
        DGrTouchKey key;
        // Edges are inclusive, so a key 41 wide that starts at 0 ends at 40.
        EXPECT_EQ(key.GetRight(), 40);
        EXPECT_EQ(key.GetBottom(), 40);
        EXPECT_EQ(key.GetBgColorField().GetValue(), model == kTarvik41_420 ? 15u : 7u);
        const DDataField* failing = nullptr;
        EXPECT_EQ(adapter.ValidateObject(key, failing), kErrObjectWithoutIO);
        EXPECT_EQ(failing, &key.GetIOField());
    }
}

// The key's rectangle holds its texts and symbol.
TEST_F(GraphicTouchKeyAdapter, RectanglesGrowToHoldTextsAndSymbol)
{
    // Called only for its side effect of putting a project of this model in place.
    Adapter(kTarvik71_420);
    DGrTouchKey key;
    // Edges 0 to 9 ask for 10 x 10, less than the 12 x 12 that even a key without texts or symbol
    // needs.
    key.SetRect(GrRect(0, 0, 9, 9));
    EXPECT_EQ(key.GetWidth(), 12);
    EXPECT_EQ(key.GetHeight(), 12);
    key.GetFontField().SetSize("8x16");
    key.GetTextField(0).SetText("ABCDEFGH");
    key.GetTextField(1).SetText("ABC");
    key.SetRect(GrRect(0, 0, 9, 9));
    // The longest text sets the width and the number of lines the height: 8 characters of 8 pixels
    // plus 12 give 76, two lines of 16 + 2 plus 12 give 48.
    EXPECT_EQ(key.GetWidth(), 8 * 8 + 12);
    EXPECT_EQ(key.GetHeight(), (16 + 2) * 2 + 12);
}

// Checks of whole keys on the table driver (M and X bits, D words): the first failing step names
// its field.
class TouchKeyChecks : public TableDriverTest
{
};

// The two kJ710 ids are constructed straight from their classes, other ids through CreateTerminal.
// The caller owns the result and checks it for null.
std::unique_ptr<Terminal> MakeModel(std::uint32_t id)
{
    if (id == kJ710_200)
        return CreateModel<ZAVJ710_200>();
    return id == kJ710_400 ? CreateModel<ZAVJ710_400>() : CreateTerminal(id);
}

struct CheckCase
{
    std::uint32_t model;
    std::uint32_t function;
    const char* io;
    // 99 is a marker, not an event: the loop then sets event 1 and block 995 in place of block 3.
    std::uint32_t event;
    int code;
    const char* failing;
};

TEST_F(TouchKeyChecks, TheFirstFailingRuleNamesItsField)
{
    // Related rows show where a rule turns. Event 6 is refused for the bit M5 and accepted for the
    // word D5; function 32 is refused on kTarvik71_300 and accepted on kTarvik71_400. The blame
    // differs too: kJ710_200 refuses the word D5 itself and names IO, while kTarvik71_400 accepts
    // the word and names an event that does not suit it.
    const CheckCase cases[] = {
        {kTarvik71_400, 1, "M5", 1, kValid, ""},
        {kTarvik71_400, 1, "MAIN", 1, kErrNotValid, "IO"},   // would read back as a key function
        {kTarvik71_400, 1, "MACRO1", 1, kErrNotValid, "IO"},
        {kTarvik71_400, 1, "BLX", 1, kErrInvalidIO, "IO"},
        {kTarvik71_400, 1, "M5", 6, kErrAnalogEventDigitalIO, "IOEvent"},
        {kTarvik71_400, 1, "D5", 2, kErrDigitalEventAnalogIO, "IOEvent"},
        {kTarvik71_400, 1, "D5", 6, kValid, ""},
        {kJ710_200, 1, "D5", 1, kErrIONotBit, "IO"},
        {kJ710_200, 1, "M5", 5, kErrNotValid, "IOEvent"},
        {kTarvik71_400, 1, "M5", 9, kErrNotValid, "IOEvent"},
        {kTarvik71_420, 1, "D5", 9, kValid, ""},
        {kTarvik71_400, 11, "", 1, kValid, ""},               // a jump's event and I/O are not checked
        {kTarvik71_400, 11, "", 99, kErrBlockNumber, "Type"},  // block 995
        {kTarvik71_400, 9, "", 1, kErrNotValid, "Type"},
        {kTarvik71_400, 10, "", 1, kErrNotValid, "Type"},
        {kJ710_200, 14, "", 1, kErrNotValid, "Type"},
        {kJ710_400, 14, "", 1, kValid, ""},
        {kJ710_400, 29, "", 1, kErrNotValid, "Type"},
        {kTarvik71_300, 29, "", 1, kValid, ""},
        {kTarvik71_300, 32, "", 1, kErrNotValid, "Type"},
        {kTarvik71_400, 32, "", 1, kValid, ""},
        {kTarvik71_400, 33, "", 1, kErrNotValid, "Type"},  // recipe directories are off
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " " + std::to_string(c.function) + " " + c.io);
        const std::unique_ptr<Terminal> model = MakeModel(c.model);
        ASSERT_NE(model, nullptr);
        // Declared after the model, so it is destroyed first and the terminal outlives its time as
        // the current one.
        ScopedCurrentTerminal current(model.get());
        auto* adapter = dynamic_cast<TOGrTouchKey*>(model->GetObjectHandler(kTypeGrTouchKey));
        ASSERT_NE(adapter, nullptr);
        DGrTouchKey key;
        key.GetTypeField().SetValue(c.function);
        key.GetIOField().SetText(c.io);
        key.GetIOEventField().SetValue(c.event == 99 ? 1 : c.event);
        key.GetBlockNoField().SetValue(c.event == 99 ? 995 : 3);
        const DDataField* failing = nullptr;
        EXPECT_EQ(adapter->ValidateObject(key, failing), c.code);
        EXPECT_EQ(failing ? std::string(failing->GetKeyName()) : "", c.failing);
    }
}

// "RecAppend" on the J910_500 family follows the user setting; the scaling fields' own checks.
TEST_F(TouchKeyChecks, AppendRecipeSettingAndScalingChecks)
{
    const std::unique_ptr<Terminal> model = CreateTerminal(kTarvik71_300);
    ScopedCurrentTerminal current(model.get());
    auto* adapter = dynamic_cast<TOGrTouchKey*>(model->GetObjectHandler(kTypeGrTouchKey));
    ASSERT_NE(adapter, nullptr);
    DGrTouchKey::TypeField type;
    type.SetValue(31);
    EXPECT_EQ(adapter->ValidateField(std::as_const(type)), kErrNotValid);
    // The adapter is not rebuilt between the two checks, so the setting has to take effect at
    // validation time.
    Profile::WriteString("General", "AppendRecipe", "Yes");
    EXPECT_EQ(adapter->ValidateField(std::as_const(type)), kValid);
    // Switched off again so that it does not stay on after this test; the first check shows that
    // it was off before.
    Profile::WriteString("General", "AppendRecipe", "No");

    struct Case
    {
        DDouble* field;
        double value;
        int code;
    };
    DGrTouchKey::GainField gain;
    DGrTouchKey::MinValueField minimum;
    DGrTouchKey::MaxValueField maximum;
    // 1e-40 lies below the smallest normal 32-bit float, about 1.2e-38, and 1e39 above the
    // largest, about 3.4e38. 40000 exceeds the 32767 of the default record and still passes, so
    // the 16-bit range is no limit.
    const Case cases[] = {{&gain, 0, kErrTooSmall}, {&minimum, 1e-40, kErrAbsTooSmall},
                          {&maximum, 1e39, kErrAbsTooLarge}, {&minimum, 40000, kValid}};
    for (const Case& c : cases) {
        c.field->SetValue(c.value);
        EXPECT_EQ(adapter->ValidateField(std::as_const(*c.field)), c.code) << c.value;
    }
}

// A symbol must exist; one that with its margin does not fit the display is too big unless it is
// stretched.
TEST_F(GraphicTouchKeyAdapter, SymbolsTooBigForTheDisplayFailUnlessStretched)
{
    TOGrTouchKey& adapter = Adapter(kTarvik71_420);
    const Terminal& terminal = *m_main.GetCurrentProject()->GetTerminal();
    auto symbol = std::make_unique<DSymbol>();
    symbol->m_name.SetText("WIDE");
    // With a margin of 12 pixels, as texts have, the symbol needs one pixel more than the display:
    // a width of 320 would give 309 + 12 = 321.
    ASSERT_NE(symbol->CreateBlankBitmap(std::uint32_t(terminal.GetDisplay()->GetPixelWidth()) - 11, 10), 0);
    ASSERT_NE(m_main.GetCurrentProject()->Get<DSymbolContainer>(DProject::kSymbols)->AddSymbolCopy(*symbol), nullptr);
    DGrTouchKey key;
    // Function 2 passes without an address, as the kValid below shows, so the symbol decides the
    // result.
    key.GetTypeField().SetValue(2);
    key.GetSymbolField().SetText("NOSUCH");
    const DDataField* failing = nullptr;
    EXPECT_EQ(adapter.ValidateObject(key, failing), kErrSymbolNotFound);
    key.GetSymbolField().SetText("WIDE");
    EXPECT_EQ(adapter.ValidateObject(key, failing), kErrSymbolTooBig);
    EXPECT_EQ(failing, &key.GetSymbolField());
    key.GetSymbolPositionField().SetValue(10);
    EXPECT_EQ(adapter.ValidateObject(key, failing), kValid);
    key.SetRect(GrRect(0, 0, 5, 5));
    // Stretched, the symbol no longer demands its own width: the 6 pixels asked for grow only to
    // 14.
    EXPECT_EQ(key.GetWidth(), 14);
}

} // namespace
