/*
 * Compares seven terminal models, ZAV50_230 to ZAVJ700_120, with literal expected values. The
 * first test walks a table with one row per model and checks identity, display, keys and special
 * blocks. The tests after it build a few models directly and look at points where neighbouring
 * models differ, such as record tags, adapter variants, packed addresses and drivers. Many cases
 * sit on both sides of a limit, so a moved boundary shows up here. Two tests also register an
 * adapter before they build a model, because symbol lookup and key rectangles can depend on it.
 */
#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "terminals/TDisplay.h"
#include "terminals/TFunction.h"
#include "terminals/THardware.h"
#include "terminals/ZAVJ700_120.h"
#include "tests/terminals/TerminalTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Expected values for one model. Rows are filled by position, so a new field has to go into the
// same place in each row of Rows().
struct ModelRow
{
    const char* name;
    // Builds a new model on each call, so nothing a check does to one instance carries over to
    // another.
    std::function<std::unique_ptr<Terminal>()> make;
    std::uint32_t id;
    const char* family;
    const char* displayName;
    std::uint32_t memory;
    DisplaySpec display;
    int leds;  // -1: none
    // The ranges hold a first number and a count, not a first and last number: {1, 22} is keys 1
    // to 22, and {1, 0} is a range without keys.
    KeyRange functionKeys;
    KeyRange blockFunctionKeys;
    KeyRange extendedKeys;
    int indexRegisters;  // -1: none
    bool timeChannelsAvailable;
    // Null when the model names no screen painter.
    const char* painter;
    // Must be in ascending order, because the test collects the model's numbers by counting
    // upwards and compares the two vectors as they are.
    std::vector<int> specialBlocks;
    int ioReferenceSize;
};

// Hides the concrete class behind one callable type, so that different models fit in one table.
// The unique_ptr to Model turns into a unique_ptr to Terminal when std::function returns it.
template <class Model>
std::function<std::unique_ptr<Terminal>()> Make()
{
    return [] { return std::make_unique<Model>(); };
}

// The table is built on the first call and kept, so the returned reference stays valid between
// tests.
const std::vector<ModelRow>& Rows()
{
    // 20 columns by 4 rows on 120 by 32 pixels gives a character cell of 6 by 8 pixels; the other
    // two displays work out at 8 by 8, for example 320 / 40 and 240 / 30.
    static const DisplaySpec zav50{1, 20, 4, 100, 120, 32, 2};
    static const DisplaySpec zav90{2, 30, 16, 100, 240, 128, 2};
    static const DisplaySpec j700{2, 40, 30, 75, 320, 240, 16};
    static const std::vector<ModelRow> rows = {
        {"ZAV50_230", Make<ZAV50_230>(), 5, "50", "Unknown terminal!", 27900, zav50, -1, {1, 22}, {1, 0},
         {100, 128}, -1, false, nullptr, {990, 991, 999}, 3},
        {"ZAV50_300", Make<ZAV50_300>(), 6, "50", "Unknown terminal!", 27900, zav50, -1, {1, 22}, {1, 6},
         {100, 128}, 3, true, nullptr, {990, 991, 999}, 3},
        {"ZAV90_100", Make<ZAV90_100>(), 7, "90", "Unknown terminal!", 110000, zav90, 8, {1, 19}, {1, 5},
         {100, 128}, 3, true, nullptr, {990, 991, 997, 998, 999}, 3},
        {"ZAV90_110", Make<ZAV90_110>(), 8, "90", "Unknown terminal!", 110000, zav90, 8, {1, 19}, {1, 5},
         {100, 128}, 3, true, nullptr, {990, 991, 997, 998, 999}, 3},
        {"ZAVJ700_100", Make<ZAVJ700_100>(), 27, "J700", "J700 V1.00", 400000, j700, 14, {1, 16}, {1, 8},
         {100, 128}, 8, true, "J700", {990, 991, 997}, 3},
        {"ZAVJ700_110", Make<ZAVJ700_110>(), 28, "J700", "J700 V1.10", 400000, j700, 14, {1, 16}, {1, 8},
         {100, 0}, 8, true, "J700", {990, 991, 997}, 3},
        {"ZAVJ700_120", Make<ZAVJ700_120>(), 29, "J700", "J700 V1.20", 400000, j700, 14, {1, 16}, {1, 8},
         {100, 0}, 8, true, "J700", {990, 991, 997}, 6},
    };
    return rows;
}

} // namespace

// Runs the full set of checks on each row. The EXPECT checks let the remaining ones run, while a
// failed ASSERT leaves the whole test, so the rows after it are not looked at.
TEST(RootLineModels, IdentityMemoryAndHardware)
{
    for (const ModelRow& row : Rows()) {
        // Adds the model name to any failure in this pass; without it the message would not tell
        // which row was wrong.
        SCOPED_TRACE(row.name);
        const auto model = row.make();
        EXPECT_EQ(model->GetModelId(), row.id);
        EXPECT_EQ(model->GetFamilyName(), row.family);
        EXPECT_EQ(model->GetDisplayName(), row.displayName);
        EXPECT_EQ(model->GetProjectMemorySize(), row.memory);
        EXPECT_EQ(model->GetIOReferenceSize(), row.ioReferenceSize);

        const TDisplay* display = model->GetDisplay();
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(model->GetDisplay(), display);  // kept
        EXPECT_EQ(display->GetDisplayKind(), row.display.kind);
        EXPECT_EQ(display->GetTextCols(), row.display.columns);
        EXPECT_EQ(display->GetTextRows(), row.display.rows);
        EXPECT_EQ(display->GetScale(), row.display.scale);
        EXPECT_EQ(display->GetPixelWidth(), row.display.pixelWidth);
        EXPECT_EQ(display->GetPixelHeight(), row.display.pixelHeight);
        EXPECT_EQ(display->GetColorCount(), row.display.colorCount);
        EXPECT_FALSE(display->HasGreyPalette());
        EXPECT_FALSE(display->HasLargeText());
        // Colour indexes start at 0, so the highest one is one below the count: 15 for 16 colours
        // and 1 for a two-colour display.
        EXPECT_EQ(model->GetMaxColorIndex(), row.display.colorCount - 1);

        // -1 expects no LED object at all, which is different from an object with a count of 0.
        if (row.leds < 0)
            EXPECT_EQ(model->GetLeds(), nullptr);
        else
            EXPECT_EQ(model->GetLeds()->GetCount(), row.leds);
        // The three key groups share the type TFKey, so one loop can check them. The object has to
        // exist even when its count is 0, as with the block function keys of ZAV50_230 and the
        // extended keys of ZAVJ700_110.
        const std::pair<const TFKey*, KeyRange> ranges[] = {{model->GetFunctionKeys(), row.functionKeys},
                                                            {model->GetBlockFunctionKeys(), row.blockFunctionKeys},
                                                            {model->GetExtendedKeys(), row.extendedKeys}};
        for (const auto& [keys, expected] : ranges) {
            ASSERT_NE(keys, nullptr);
            EXPECT_EQ(keys->GetFirst(), expected.first);
            EXPECT_EQ(keys->GetCount(), expected.count);
        }
        EXPECT_EQ(model->GetKeyFieldKeys(), nullptr);
        // Same convention as for the LEDs: a negative number in the row means that the model
        // returns null here.
        if (row.indexRegisters < 0)
            EXPECT_EQ(model->GetIndexFunction(), nullptr);
        else
            EXPECT_EQ(model->GetIndexFunction()->GetValue(), row.indexRegisters);
        // The time channel object is there with the value 4 on all seven models. ZAV50_230 differs
        // only in that its object reports itself as not available.
        const TTimeChFunction* channels = model->GetTimeChannelFunction();
        ASSERT_NE(channels, nullptr);
        EXPECT_EQ(channels->GetValue(), 4);
        EXPECT_EQ(channels->IsAvailable(), row.timeChannelsAvailable);
        // EXPECT_STREQ treats a null pointer and an empty string as different, so both sides map
        // null to "" first.
        EXPECT_STREQ(model->GetScreenPainterName() ? model->GetScreenPainterName() : "", row.painter ? row.painter : "");

        std::vector<int> special;
        // Asking for each number from 0 to 1000 catches a surplus special block as well as a
        // missing one. The range goes one past 999, the highest number expected.
        for (int n = 0; n <= 1000; ++n)
            if (model->IsSpecialBlockNumber(n))
                special.push_back(n);
        EXPECT_EQ(special, row.specialBlocks);
    }
}

// Checks properties that are not in the table, mostly in pairs where one model answers differently
// from another. ZAVJ700_110, for example, supports partial sends and ZAVJ700_100 does not.
TEST(RootLineModels, FlagsThatDiffer)
{
    const ZAV50_300 zav50;
    const ZAV90_100 zav90;
    const ZAVJ700_100 j700;
    const ZAVJ700_110 j710;
    EXPECT_TRUE(zav50.IsTextBlockDefault());
    EXPECT_FALSE(zav90.IsTextBlockDefault());
    EXPECT_TRUE(zav90.IsOption51());
    EXPECT_EQ(zav50.GetTransferMessageKind(), TransferMessageKind::Base);
    EXPECT_EQ(zav90.GetTransferMessageKind(), TransferMessageKind::Zav90);
    EXPECT_EQ(zav50.GetProgramVersionText("2.31"), "340");
    EXPECT_EQ(j700.GetProgramVersionText("2.31"), "340");  // inherited by the whole line
    EXPECT_FALSE(zav90.HasColors());
    EXPECT_TRUE(j700.HasColors());
    EXPECT_TRUE(j700.ChecksTerminalIdentity());
    EXPECT_TRUE(j700.HasExtendedSendOptions());
    EXPECT_EQ(j700.GetCount228(), 40);
    EXPECT_FALSE(j700.SupportsPartialSend());
    EXPECT_TRUE(j710.SupportsPartialSend());
    EXPECT_TRUE(j710.SupportsAutoSwitch());
    EXPECT_TRUE(j710.SupportsManualSpeed());
    EXPECT_TRUE(j710.IsOption184());
    // The two-colour model turns colour 0 into 1, while the 16-colour model passes 9 through
    // unchanged in both directions.
    EXPECT_EQ(zav90.ToDisplayColor(0), 1);
    EXPECT_EQ(j700.ToDisplayColor(9), 9);
    EXPECT_EQ(j700.FromDisplayColor(9), 9);
    // The parentheses around the braced value are needed: without them the preprocessor would take
    // its commas as separators between macro arguments.
    EXPECT_EQ(j700.GetDefaultColors(), (DefaultColors{3, 0, 4, 14, 7, 4, 4, 2, 7, 11, 7, 11}));
    EXPECT_EQ(j710.GetDefaultColors(), (DefaultColors{7, 0, 4, 14, 8, 4, 4, 2, 3, 11, 4, 11}));
    EXPECT_EQ(zav90.GetDefaultColors(), DefaultColors{});
}

// Checks which of the high block numbers may carry a print signal, are valid at all, or count as
// graphic. ZAV50_230 allows the print signal on 991 and 999; ZAVJ700_100 refuses both and allows
// it on 990.
TEST(RootLineModels, BlockRoles)
{
    const ZAV50_230 zav50;
    const ZAVJ700_100 j700;
    for (int n : {992, 993, 997, 998})
        EXPECT_FALSE(zav50.AllowsBlockPrintSignal(n)) << n;
    EXPECT_TRUE(zav50.AllowsBlockPrintSignal(991));
    EXPECT_TRUE(zav50.AllowsBlockPrintSignal(999));
    for (int n : {991, 992, 993, 997, 998, 999})
        EXPECT_FALSE(j700.AllowsBlockPrintSignal(n)) << n;
    EXPECT_TRUE(j700.AllowsBlockPrintSignal(990));
    // These are the numbers from 990 to 999 tested here that are missing from the special blocks
    // of this model, which are 990, 991 and 997.
    for (int n : {992, 993, 998, 999})
        EXPECT_FALSE(j700.IsValidBlockNumber(n)) << n;
    EXPECT_TRUE(j700.IsGraphicSpecialBlock(990));
    EXPECT_FALSE(j700.IsGraphicSpecialBlock(991));
    EXPECT_FALSE(j700.IsGraphicSpecialBlock(997));
}

// Maps the short tag of a record to an object type, where 0 means that the model does not know the
// tag. ZAV50_230 uses digits and the later models use two letters, so "1" means nothing to
// ZAV90_100 and "TD" means nothing to ZAV50_230.
TEST(RootLineModels, RecordTags)
{
    const ZAV50_230 zav50;
    const ZAV90_100 zav90;
    const ZAV90_110 zav91;
    const ZAVJ700_100 j700;
    const ZAVJ700_110 j710;
    struct Case
    {
        // A reference lets one table hold models of different classes without slicing them. The
        // models are declared before the table and so outlive it.
        const Terminal& model;
        std::string_view tag;
        std::uint32_t type;
    };
    // The match is on the whole tag and minds case: "TD" is found, "td" and "TDX" are not. Several
    // tags may share a type, as FS and SQ do. The pairs "AB" on ZAV90_100 and ZAV90_110, and "ST"
    // on ZAVJ700_100 and ZAVJ700_110, show a tag that arrives with the later model.
    const Case cases[] = {
        {zav50, "1", kTypeTxDigText}, {zav50, "9", kTypeTxMultipleChoice}, {zav50, "4", 0},
        {zav50, "12", 0},             {zav50, "", 0},                      {zav50, "TD", 0},
        {zav90, "TD", kTypeTxDigText}, {zav90, "td", 0},                   {zav90, "TDX", 0},
        {zav90, "FS", kTypeGrRectangle}, {zav90, "SQ", kTypeGrRectangle},  {zav90, "FC", kTypeGrEllipse},
        {zav90, "1", 0},              {zav90, "AB", 0},                    {zav91, "AB", kTypeGrAlarmBanner},
        {zav91, "DG", kTypeGrDiagram}, {zav91, "JM", kTypeGrJump},         {j700, "KF", kTypeGrKeyBox},
        {j700, "TE", kTypeTxText},    {j700, "TX", kTypeTxText},           {j700, "AG", kTypeAlarmGroup},
        {j700, "ST", 0},              {j710, "ST", kTypeTxStaticString},   {j710, "OP", kTypeGrOPC},
        {j710, "PW", kTypePassword},  {j710, "DG", kTypeGrDiagram}};
    for (const Case& c : cases)
        EXPECT_EQ(c.model.GetTypeForTag(c.tag), c.type) << c.model.GetModelId() << " " << c.tag;
}

// Follows adapter names along the line of models: a later model may keep a name, put its own in
// place of it, or drop the kind altogether. Dropping has to give null and not the name of an
// earlier model.
TEST(RootLineModels, AdapterVariantsAreInheritedReplacedAndTakenAway)
{
    const Exposed<ZAV50_230> zav50;
    const Exposed<ZAV90_110> zav91;
    const Exposed<ZAVJ700_100> j700;
    const Exposed<ZAVJ700_120> j720;
    // Generic because each Exposed<...> is a type of its own. Null becomes "none", so a missing
    // adapter can be compared as text and no std::string is built from a null pointer.
    auto variant = [](const auto& model, AdapterKind kind) {
        const char* name = model.GetAdapterVariant(kind);
        return std::string(name ? name : "none");
    };
    EXPECT_EQ(variant(zav50, AdapterKind::Block), "TOBlock");
    EXPECT_EQ(variant(zav50, AdapterKind::PortCfgRS422), "TOPortCfg");
    EXPECT_EQ(variant(zav50, AdapterKind::GraphicBlock), "none");
    EXPECT_EQ(variant(zav91, AdapterKind::SetupDataBuffert), "TOSetupDataBuffert");
    EXPECT_EQ(variant(zav91, AdapterKind::SetupIndex), "TOSetupIndex");  // from ZAV50_300
    EXPECT_EQ(variant(zav91, AdapterKind::TextBlock), "TOTextBlock_90_11");
    // ZAV90_110 has a variant for this kind, so the null here shows that it was taken away.
    EXPECT_EQ(variant(j700, AdapterKind::SetupDataBuffert), "none");
    EXPECT_EQ(variant(j700, AdapterKind::NetPort), "none");
    EXPECT_EQ(variant(j700, AdapterKind::SetupDisk), "TOSetupDisk");
    EXPECT_EQ(variant(j700, AdapterKind::SecurityLevel), "TFSecurityLevel");
    // ZAVJ700_100 has no variant for this kind, while ZAVJ700_120 answers with a name that ends in
    // 110 and not in its own 120.
    EXPECT_EQ(variant(j720, AdapterKind::NetPort), "TONetPort_J700_110");
    EXPECT_EQ(variant(j720, AdapterKind::TextBlock), "TOTextBlock_J700_120");
    EXPECT_EQ(variant(j720, AdapterKind::Alarm), "TOAlarm_J700");
    EXPECT_EQ(variant(j720, AdapterKind::SetupNoProt), "TOSetupNoProt");
    EXPECT_EQ(variant(j720, AdapterKind::Logger), "none");
}

// Looks symbols up by index and by name. The index limits are 26 for ZAV90_100 and 31 for
// ZAVJ700_100; one past the limit, or -1, gives null.
TEST(RootLineModels, BuiltInSymbols)
{
    const ZAV90_100 zav90;
    const ZAVJ700_100 j700;
    // An ASSERT, because the next line dereferences the result.
    ASSERT_NE(zav90.GetBuiltInSymbol(26), nullptr);
    EXPECT_STREQ(zav90.GetBuiltInSymbol(26)->name, "mitsu");
    EXPECT_EQ(zav90.GetBuiltInSymbol(27), nullptr);
    ASSERT_NE(j700.GetBuiltInSymbol(31), nullptr);
    EXPECT_EQ(j700.GetBuiltInSymbol(31)->bitmapId, 285);
    EXPECT_EQ(j700.GetBuiltInSymbol(32), nullptr);
    EXPECT_EQ(j700.GetBuiltInSymbol(-1), nullptr);

    // The model's symbol variant decides, also while its adapter is not built: names match without
    // regard to case on a family variant, exactly on the base one.
    ASSERT_NE(j700.FindSymbolByName("magnify"), nullptr);
    EXPECT_EQ(j700.FindSymbolByName("magnify")->bitmapId, 289);
    EXPECT_NE(zav90.FindSymbolByName("mitsu"), nullptr);
    EXPECT_EQ(zav90.FindSymbolByName("MITSU"), nullptr);
    {
        // From here on an adapter is registered under the symbol variant's name, and it decides
        // how names compare. The model is built after the registration, unlike the j700 above,
        // which was built without it.
        ScopedAdapter exact("TOSymbol_J700", &CreateAdapter<TestAdapter>);
        const ZAVJ700_100 model;
        ASSERT_NE(model.FindSymbolByName("MAGNIFY"), nullptr);
        EXPECT_EQ(model.FindSymbolByName("MAGNIFY")->bitmapId, 289);
        // With this adapter the spelling has to match exactly. The lower-case name that was found
        // without an adapter is now refused.
        EXPECT_EQ(model.FindSymbolByName("magnify"), nullptr);
    }
    {
        ScopedAdapter caseless("TOSymbol_J700", &CreateAdapter<TestSymbolAdapter>);
        const ZAVJ700_100 model;
        ASSERT_NE(model.FindSymbolByName("magnify"), nullptr);
        EXPECT_EQ(model.FindSymbolByName("magnify")->colorIndex, 7);
        // Ignoring case does not mean accepting a part of the name.
        EXPECT_EQ(model.FindSymbolByName("magnif"), nullptr);
    }
}

// Checks the strip at the screen edge that belongs to a function key. Group 1 goes with the left
// edge and group 2 with the right edge.
TEST(RootLineModels, FunctionKeysBesideTheScreen)
{
    const ZAV90_100 zav90;
    ScreenRect rect;
    int group = 0;
    ASSERT_TRUE(zav90.GetFunctionKeyRect(1, rect, group));
    // The strip is one pixel wide in the last column, 239 of a 240 pixel wide screen.
    EXPECT_EQ(rect, (ScreenRect{239, 0, 1, 21}));
    EXPECT_EQ(group, 2);
    ASSERT_TRUE(zav90.GetFunctionKeyRect(5, rect, group));
    // The key starts at 105, which is 5 times 21, and is 23 high instead of 21, so that it ends at
    // the bottom of the screen: 105 + 23 = 128.
    EXPECT_EQ(rect, (ScreenRect{239, 105, 1, 23}));
    EXPECT_FALSE(zav90.GetFunctionKeyRect(6, rect, group));
    EXPECT_FALSE(zav90.GetFunctionKeyRect(0, rect, group));

    {
        // The model has a key box by its variant table: four keys a side, also while the key box's
        // adapter is not built.
        const ZAVJ700_100 j700;
        ASSERT_TRUE(j700.GetFunctionKeyRect(6, rect, group));
        // With four keys a side each strip is 240 / 4 = 60 high. Key 6 is the second on the right
        // side, so it starts at 60.
        EXPECT_EQ(rect, (ScreenRect{319, 60, 1, 60}));
        EXPECT_EQ(group, 2);
    }

    ScopedAdapter keyBox("TOGrKeyBox", &CreateAdapter<TestKeyBox>);
    struct Case
    {
        int perSide;
        int key;
        // The expected return value; rect and group are compared only when it is true.
        bool exists;
        ScreenRect rect;
        int group;
    };
    // With four a side, keys 1 to 4 are on the left, 5 to 8 on the right, and 0 and 9 do not
    // exist. The last two cases return true with group 0: key 7 at three a side lies past both
    // sides and leaves the rectangle as it was, while zero keys a side gives an empty rectangle.
    const Case cases[] = {
        {4, 1, true, {0, 0, 1, 60}, 1},   {4, 4, true, {0, 180, 1, 60}, 1}, {4, 5, true, {319, 0, 1, 60}, 2},
        {4, 8, true, {319, 180, 1, 60}, 2}, {4, 9, false, {}, 0},         {4, 0, false, {}, 0},
        {3, 7, true, {7, 7, 7, 7}, 0},     {0, 2, true, {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perSide << " per side, key " << c.key);
        // Set before the model is built, so that the model meets the number of this case.
        TestKeyBox::s_keysPerSide = c.perSide;
        const ZAVJ700_100 j700;
        // Values that no calculated strip has, so a rectangle or group left alone can be told from
        // one that was written.
        rect = {7, 7, 7, 7};
        group = -1;
        EXPECT_EQ(j700.GetFunctionKeyRect(c.key, rect, group), c.exists);
        if (c.exists) {
            EXPECT_EQ(rect, c.rect);
            EXPECT_EQ(group, c.group);
        }
    }
    // The number is static and would otherwise reach later tests. The loop uses no ASSERT, so a
    // failed case still gets here.
    TestKeyBox::s_keysPerSide = 4;
}

// An address packs a device code into the low four bits and, depending on the model, a bit number
// above them. ZAV50_230 stores no bit number, ZAV50_300 stores small ones, and ZAVJ700_100 uses
// the whole upper half.
TEST(RootLineModels, PackedIOAddresses)
{
    const ZAV50_230 zav50;
    const ZAV50_300 zav53;
    const ZAVJ700_100 j700;
    // Several devices share a code: 8 and 9 give 1, while 16, 32 and 33 give 2. Unknown devices
    // give 0. The bit number 2 passed in the loop leaves no trace in the result.
    const std::pair<int, std::uint32_t> devices[] = {{8, 1}, {9, 1}, {16, 2}, {32, 2}, {33, 2}, {64, 3},
                                                     {128, 7}, {256, 8}, {4, 0}, {0, 0}, {512, 0}};
    for (const auto& [device, code] : devices)
        EXPECT_EQ(zav50.EncodeIOAddress({device, 2}), code) << device;
    // Here a bit number counts 0x20: bit 2 adds 0x40 to code 3. Bit 4 adds nothing, so it packs
    // the same as the bare code.
    EXPECT_EQ(zav53.EncodeIOAddress({64, 2}), 0x43u);
    EXPECT_EQ(zav53.EncodeIOAddress({64, 4}), 0x03u);
    // ZAVJ700_100 counts 0x10 per bit, so bit 4 gives 0x40 + 3 and bit 15 with code 7 gives 0xF7.
    EXPECT_EQ(j700.EncodeIOAddress({64, 4}), 0x43u);
    EXPECT_EQ(j700.EncodeIOAddress({128, 15}), 0xF7u);

    IOAddressParts parts;
    // The low half 2 comes back as 16, the first of the devices that share this code, and the
    // upper half 3 is ignored.
    EXPECT_EQ(zav50.DecodeIOAddress(0x32, parts), 1);
    EXPECT_EQ(parts.deviceCode, 16);
    EXPECT_EQ(parts.bitNumber, 0);
    // Cleared between calls, so that a value left by the previous decode cannot satisfy the next
    // check.
    parts = {};
    EXPECT_EQ(zav53.DecodeIOAddress(0x67, parts), 1);
    EXPECT_EQ(parts.deviceCode, 128);
    EXPECT_EQ(parts.bitNumber, 3);
    parts = {};
    EXPECT_EQ(j700.DecodeIOAddress(0xA8, parts), 1);
    EXPECT_EQ(parts.deviceCode, 256);
    EXPECT_EQ(parts.bitNumber, 10);
    // Code 4 belongs to no device. The call returns 0, and the preset 5 shows whether it wrote to
    // the output anyway.
    parts = {5, 5};
    EXPECT_EQ(zav50.DecodeIOAddress(0x04, parts), 0);
    EXPECT_EQ(parts.deviceCode, 5);  // untouched
}

// Checks which drivers a model accepts, by model code and fieldbus flag.
TEST(RootLineModels, DriverAcceptance)
{
    const ZAV50_230 zav50;
    const ZAVJ700_110 j710;
    const ZAVJ700_120 j720;
    struct Case
    {
        LegacyDriverIdentity driver;
        bool zav50;
        bool j720;
    };
    // ZAV50_230 takes codes 1 and 24 without fieldbus and refuses 0 and 25. ZAVJ700_120 also takes
    // fieldbus codes 10 and 19, but not 20, and both 36 and 37. The neighbours of each limit are
    // listed to hold it in place.
    const Case cases[] = {
        {{0, false}, false, false}, {{1, false}, true, true},  {{24, false}, true, true},
        {{25, false}, false, false}, {{10, true}, false, true}, {{19, true}, false, true},
        {{20, true}, false, false}, {{36, false}, false, true}, {{37, true}, false, true},
        {{38, false}, false, false}, {{-3, true}, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.driver.modelCode << (c.driver.fieldbus ? " fieldbus" : ""));
        EXPECT_EQ(zav50.IsDriverSupported(c.driver), c.zav50);
        // ZAVJ700_110 is expected to answer as ZAV50_230 does, so it shares that column; the wider
        // acceptance starts with ZAVJ700_120.
        EXPECT_EQ(j710.IsDriverSupported(c.driver), c.zav50);
        EXPECT_EQ(j720.IsDriverSupported(c.driver), c.j720);
    }
}

// Checks the limits of the validators and the conversion between font sizes and indexes. Colours
// run from 0 to 15 and security levels reach 8 on ZAVJ700_100, and the first value beyond each
// gives an error code.
TEST(RootLineModels, ValidatorsAndFontCoding)
{
    const ZAV90_100 zav90;
    const ZAVJ700_100 j700;
    EXPECT_EQ(zav90.ValidateColor(5), kValidNoMessage);
    EXPECT_EQ(j700.ValidateColor(15), kValid);
    EXPECT_EQ(j700.ValidateColor(16), kErrColor);
    EXPECT_EQ(j700.ValidateColor(-1), kErrColor);
    EXPECT_EQ(j700.ValidateSecurityLevel(8), kValid);
    EXPECT_EQ(j700.ValidateSecurityLevel(9), kErrSecurityLevel);
    EXPECT_EQ(zav90.ValidateFrameType(2), kErrFrameType);
    EXPECT_EQ(j700.ValidateFrameType(2), kValid);
    EXPECT_EQ(j700.ValidateFrameType(3), kErrFrameType);
    EXPECT_EQ(zav90.ValidateFontSize({6, 8}), kErrFont);
    EXPECT_EQ(j700.ValidateFontSize({6, 8}), kValid);
    EXPECT_EQ(j700.ValidateFixedFontSize({6, 8}), kValid);
    EXPECT_EQ(j700.ValidateFixedFontSize({12, 16}), kErrFont);

    // 5x5 and 5x7 share index 0. The last pair, 6x8, is not a size of this model and falls back to
    // index 1, which is 8x8.
    const std::pair<FontSize, int> zav90Indexes[] = {{{5, 5}, 0}, {{5, 7}, 0}, {{8, 8}, 1}, {{8, 16}, 2},
                                                     {{16, 8}, 3}, {{16, 16}, 4}, {{32, 32}, 5}, {{6, 8}, 1}};
    for (const auto& [font, index] : zav90Indexes)
        EXPECT_EQ(zav90.GetFontIndex(font), index) << font.width << "x" << font.height;
    // Here 6x8 has index 1 of its own, so the sizes from 8x8 up move one further than on
    // ZAV90_100. The unknown 12x16 falls back to 1 again, which now means 6x8.
    const std::pair<FontSize, int> j700Indexes[] = {{{5, 5}, 0}, {{6, 8}, 1}, {{8, 8}, 2}, {{8, 16}, 3},
                                                    {{16, 8}, 4}, {{16, 16}, 5}, {{32, 32}, 6}, {{12, 16}, 1}};
    for (const auto& [font, index] : j700Indexes) {
        EXPECT_EQ(j700.GetFontIndex(font), index) << font.width << "x" << font.height;
        EXPECT_EQ(j700.GetPromptFontIndex(font), index) << font.width << "x" << font.height;
    }
    EXPECT_EQ(zav90.GetFontName(1), "8x8");
    // One past the last index, 5, gives an empty name; on ZAVJ700_100 the last index is 6.
    EXPECT_EQ(zav90.GetFontName(6), "");
    EXPECT_EQ(j700.GetFontName(1), "6x8");
    EXPECT_EQ(j700.GetPromptFontName(6), "32x32");
    EXPECT_EQ(j700.GetFontName(7), "");
    EXPECT_EQ(j700.GetFontName(-1), "");
}

// Character sets are mapped to font resources: on ZAV50_230 sets 7 and 10 share 449, and 450 is
// used for set 11.
TEST(RootLineModels, TerminalFonts)
{
    const ZAV50_230 zav50;
    const ZAV90_100 zav90;
    EXPECT_EQ(zav50.GetTextFont(0, 0, 7), (TextFontId{8, 6, 449}));
    EXPECT_EQ(zav50.GetTextFont(0, 0, 10), (TextFontId{8, 6, 449}));
    EXPECT_EQ(zav50.GetTextFont(0, 0, 11), (TextFontId{8, 6, 450}));
    EXPECT_STREQ(zav50.GetCharacterSetFont(8).file, "Z50MV_6X8.fnt");
    EXPECT_STREQ(zav50.GetCharacterSetFont(1).face, "Quelmark Terminal Z50MV_6X8_INT");
    EXPECT_EQ(zav90.GetTextFont(0, 0, 1), (TextFontId{8, 8, 440}));
    EXPECT_STREQ(zav90.GetCharacterSetFont(3).file, "6x8_850.fnt");
}
