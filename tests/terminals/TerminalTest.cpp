/*
 * Checks the answers a terminal gives when its model overrides almost nothing, and how they change
 * with an adapter table, a brand or a version text. Small local models build on a bare root model
 * and add a few overrides each. For adapters, a test registers creators under variant names, the
 * model's table maps a kind to such a name, and the first request builds the adapter that the
 * terminal then keeps. The model registry, the current terminal and the creator globals outlive a
 * single test, so tests reset them or set them through scoped guards. The last test sends a record
 * through a simulated link.
 */
#include "terminals/Terminal.h"

#include "core/BrandTexts.h"
#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "terminals/CurrentAdapterRules.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/ProductText.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV50_300.h"
#include "terminals/ZAVJ700_100.h"
#include "tests/support/SimulatedTerminal.h"
#include "tests/support/SteppedClock.h"
#include "tests/terminals/TerminalTestSupport.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

namespace {

// The root model with nothing of its own but what the abstract operations require.
class RootModel : public Terminal
{
public:
    std::string GetFamilyName() const override { return "root"; }
    std::uint32_t GetModelId() const override { return m_id; }
    std::uint32_t GetProjectMemorySize() const override { return 1000; }
    std::uint32_t GetTypeForTag(std::string_view) const override { return 0; }
    int DecodeIOAddress(std::uint32_t, IOAddressParts&) const override { return 0; }
    std::uint32_t EncodeIOAddress(const IOAddressParts&) const override { return 0; }

    // Public and writable so that a test can point one object at different registry entries.
    std::uint32_t m_id = 0;
};

// A model that names test adapter variants for a few kinds.
class AdapterModel : public RootModel
{
protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        switch (kind) {
        case AdapterKind::Alarm: return "TestAlarm";
        case AdapterKind::TextLibraryText: return "TestLibraryText";
        // No test here registers a creator under this name, which separates a named variant that
        // cannot be built from a kind with no variant at all.
        case AdapterKind::Key: return "TestWithoutCreator";
        default: return nullptr;
        }
    }
};

class TarvikModel : public RootModel
{
public:
    // The version comparison tests measure other identities against this text, so changing it
    // changes their expected results.
    std::string GetDisplayName() const override { return "TARVIK 30 V4.00"; }
    bool IsTarvikModel() const override { return true; }
};

// Both brand flags are true, which makes the order in which GetBrand asks them visible.
class TwoBrandModel : public TarvikModel
{
public:
    bool IsVornModel() const override { return true; }
};

// Kept outside the creator, which is a plain function without state of its own. A test has to zero
// it before counting.
int g_created = 0;

std::unique_ptr<ObjectAdapter> CreateCountedAdapter(Terminal& owner)
{
    ++g_created;
    return std::make_unique<TestAdapter>(owner);
}

// An interface of a higher floor that some adapters have, and two adapters of one size, one with it.
class TestRules
{
public:
    virtual ~TestRules() = default;
};

// TestRules is not related to the adapter base, so getting from an adapter pointer to the rules
// takes a dynamic_cast sideways through the complete object.
class RulesAdapter : public TestAdapter, public TestRules
{
public:
    using TestAdapter::TestAdapter;
};

class PlainAdapter : public TestAdapter
{
public:
    using TestAdapter::TestAdapter;

private:
    // Makes up for the vtable pointer that TestRules adds to RulesAdapter on the usual ABIs. With
    // equal sizes the allocator may well place one class where the other stood, which is the
    // situation the rules test is after.
    [[maybe_unused]] void* m_sameSize = nullptr;
};

bool g_withRules = true;

// Reads g_withRules when the adapter is built, not when the creator is registered, so the flag
// must be set before the model is first asked.
std::unique_ptr<ObjectAdapter> CreateRulesOrPlainAdapter(Terminal& owner)
{
    if (g_withRules)
        return std::make_unique<RulesAdapter>(owner);
    return std::make_unique<PlainAdapter>(owner);
}

} // namespace

TEST(Terminal, RootBlockNumbers)
{
    const RootModel model;
    // The samples sit at the edges: 0 to 991 pass, then 998 and 999. The gap between them is
    // probed below at 992, 993 and 997.
    for (int n : {0, 1, 500, 989, 990, 991, 998, 999})
        EXPECT_TRUE(model.IsValidBlockNumber(n)) << n;
    for (int n : {-1, 992, 993, 997, 1000})
        EXPECT_FALSE(model.IsValidBlockNumber(n)) << n;
    // Block 990 is valid, yet it counts neither as ordinary nor as a graphic special block.
    EXPECT_FALSE(model.IsOrdinaryBlockNumber(990));
    EXPECT_TRUE(model.IsSpecialBlockNumber(999));
    EXPECT_FALSE(model.IsGraphicSpecialBlock(990));
    // Block 992 is refused as a block number above but is allowed for the print signal, so the two
    // checks must not be merged.
    EXPECT_TRUE(model.AllowsBlockPrintSignal(992));
    EXPECT_TRUE(model.IsTextBlockDefault());
}

TEST(Terminal, RootHasNoHardwareAdaptersOrSymbols)
{
    RootModel model;
    // The range includes ids that do map to an adapter kind, such as 2 and 145. They still give
    // null because the root model names no variant for them.
    for (std::uint32_t id = 0; id <= 300; ++id)
        EXPECT_EQ(model.GetObjectHandler(id), nullptr) << id;
    EXPECT_EQ(model.GetDisplay(), nullptr);
    EXPECT_EQ(model.GetLeds(), nullptr);
    EXPECT_EQ(model.GetFunctionKeys(), nullptr);
    EXPECT_EQ(model.GetBlockFunctionKeys(), nullptr);
    EXPECT_EQ(model.GetIndexFunction(), nullptr);
    EXPECT_EQ(model.GetTimeChannelFunction(), nullptr);
    EXPECT_EQ(model.GetScreenPainterName(), nullptr);
    EXPECT_EQ(model.GetMaxColorIndex(), -1);
    EXPECT_FALSE(model.HasTouchKeys());
    EXPECT_EQ(model.FindSymbolByName("ACK"), nullptr);
    // Four different values are preset so that a failed lookup that writes to the rectangle is
    // noticed.
    ScreenRect rect{1, 2, 3, 4};
    int group = 9;
    EXPECT_FALSE(model.GetFunctionKeyRect(1, rect, group));
    EXPECT_EQ(rect, (ScreenRect{1, 2, 3, 4}));
}

TEST(Terminal, RootAnswers)
{
    const RootModel model;
    EXPECT_EQ(model.GetDisplayName(), "Unknown terminal!");
    EXPECT_EQ(model.GetSeriesName(), "J-series");
    EXPECT_EQ(model.GetDefaultDriver(), (DriverSelectionTexts{"ACPU32", "Orlan A CPU", "OrlanA"}));
    EXPECT_FALSE(model.IsDriverSupported({5, false}));
    EXPECT_EQ(model.GetVersionParts(), (std::array<std::uint16_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(model.GetDefaultBaudrate(), 2400);
    EXPECT_EQ(model.GetProgramVersionText("2.31"), "2.31");
    EXPECT_EQ(model.GetTransferMessageKind(), TransferMessageKind::Base);
    EXPECT_EQ(model.CompareVersionText("J700 V1.00"), 0);  // the display name carries no version
    EXPECT_EQ(model.GetDefaultColors(), DefaultColors{});
    EXPECT_TRUE(model.IsZavjModel());
    EXPECT_EQ(model.GetBrand(), TerminalBrand::Zavj);
    EXPECT_TRUE(model.IsOption242(1));
    EXPECT_FALSE(model.IsOption242(2));
    EXPECT_EQ(model.GetMaxBlockCount(), -1);
    EXPECT_DOUBLE_EQ(model.GetMemoryFactor(), 1.0);
    // Compares two answers of the model with each other instead of fixing a value, so the default
    // has to follow the forced setting.
    EXPECT_EQ(model.GetAutoSwitchDefault(), model.IsAutoSwitchForced());
}

TEST(Terminal, RootDataTypesAndDisplayColours)
{
    const RootModel model;
    // The refused types are not one range: 0x40000 lies between 0x20000 and 0x80000 and is
    // allowed.
    for (std::uint32_t type : {0x10000u, 0x20000u, 0x80000u, 0x100000u})
        EXPECT_FALSE(model.IsIODataTypeAllowed(type)) << type;
    for (std::uint32_t type : {0u, 1u, 256u, 257u, 0x40000u, 0x200000u})
        EXPECT_TRUE(model.IsIODataTypeAllowed(type)) << type;
    EXPECT_EQ(model.ToDisplayColor(0), 1);
    // The two directions are not inverses for each colour: 0 becomes 1 and returns as 0, but 7
    // becomes 0 and returns as 15.
    EXPECT_EQ(model.ToDisplayColor(7), 0);
    EXPECT_EQ(model.FromDisplayColor(1), 0);
    EXPECT_EQ(model.FromDisplayColor(0), 15);
}

TEST(Terminal, RootValidators)
{
    const RootModel model;
    EXPECT_EQ(model.ValidateColor(300), kValidNoMessage);
    EXPECT_EQ(model.ValidateSecurityLevel(99), kValidNoMessage);
    EXPECT_EQ(model.ValidateFrameType(1), kValid);
    EXPECT_EQ(model.ValidateFrameType(2), kErrFrameType);
    // Validity does not grow with size: 8x16 passes while the wider 12x16 fails, and 5x5 passes
    // while 6x8 fails. Both font validators must agree on each entry.
    const std::pair<FontSize, int> fonts[] = {
        {{5, 5}, kValid},  {{8, 8}, kValid},    {{8, 16}, kValid}, {{16, 8}, kValid},
        {{16, 16}, kValid}, {{32, 32}, kValid}, {{6, 8}, kErrFont}, {{12, 16}, kErrFont}, {{0, 0}, kErrFont}};
    for (const auto& [font, code] : fonts) {
        EXPECT_EQ(model.ValidateFontSize(font), code) << font.width << "x" << font.height;
        EXPECT_EQ(model.ValidateFixedFontSize(font), code) << font.width << "x" << font.height;
    }
    EXPECT_EQ(model.GetFontIndex({8, 8}), 0);
    EXPECT_EQ(model.GetFontName(1), "");
}

TEST(Terminal, RootFontsByCharacterSet)
{
    const RootModel model;
    // Sets 0, 3, 8 and 13 share bitmap 441. Set 8 has no bitmap of its own here, although the
    // table below gives it a separate file.
    const std::pair<int, int> textFonts[] = {{1, 440}, {2, 440}, {7, 443}, {9, 443}, {10, 442},
                                             {12, 544}, {0, 441}, {3, 441}, {8, 441}, {13, 441}};
    for (const auto& [characterSet, bitmap] : textFonts)
        EXPECT_EQ(model.GetTextFont(0, 0, characterSet), (TextFontId{8, 8, bitmap})) << characterSet;

    struct FontCase
    {
        int characterSet;
        std::string_view file;
        int windowsCharSet;
    };
    // Sets 3, 0 and the negative -4 end at the same file and Windows character set, so an unusual
    // number still yields a usable font.
    const FontCase fonts[] = {{1, "6x8_437.fnt", 255},    {2, "6x8_437.fnt", 255},  {7, "6x8_866.fnt", 204},
                              {9, "6x8_866.fnt", 204},    {8, "6x8_850Kat.fnt", 128}, {10, "6x8_852.fnt", 238},
                              {12, "6x8_869.fnt", 161},   {3, "6x8_850.fnt", 255},  {0, "6x8_850.fnt", 255},
                              {-4, "6x8_850.fnt", 255}};
    for (const FontCase& c : fonts) {
        SCOPED_TRACE(c.characterSet);
        const CharacterSetFontId font = model.GetCharacterSetFont(c.characterSet);
        EXPECT_EQ(font.file, c.file);
        // The face name is a fixed prefix plus the file name without its four-character extension:
        // 6x8_437.fnt contributes 6x8_437.
        EXPECT_EQ(std::string(font.face), "Quelmark Terminal " + std::string(c.file.substr(0, c.file.size() - 4)));
        EXPECT_EQ(font.windowsCharSet, c.windowsCharSet);
    }
}

TEST(Terminal, ModelNameComesFromTheRegistry)
{
    // The registry is shared through a global accessor, so entries changed by an earlier test must
    // be put back before names are read.
    GetTerminalModelRegistry().Reset();
    RootModel model;
    model.m_id = 111;
    EXPECT_EQ(model.GetModelName(), "TARVIK30_400");
    // The name is looked up from the present id at each call: the same object had a name a moment
    // ago and now gives an empty text.
    model.m_id = 99;  // hidden
    EXPECT_EQ(model.GetModelName(), "");
    model.m_id = 91;
    EXPECT_EQ(model.GetModelName(), "");
}

TEST(Terminal, ExpansionNodeTexts)
{
    const RootModel model;
    EXPECT_EQ(model.GetExpansionNodeText(1), "Expansion slots");
    EXPECT_EQ(model.GetExpansionNodeText(2), "Slot 1");
    EXPECT_EQ(model.GetExpansionNodeText(3), "VRC ETTP");
    EXPECT_EQ(model.GetExpansionNodeText(4), "VRC ETTP");
    // 0 and 5 are the neighbours of the four known nodes and give an empty text instead of a
    // failure.
    EXPECT_EQ(model.GetExpansionNodeText(0), "");
    EXPECT_EQ(model.GetExpansionNodeText(5), "");
}

TEST(AdapterCache, CreatesEachAdapterOnceAndKeepsIt)
{
    ScopedAdapter alarm("TestAlarm", &CreateCountedAdapter);
    ScopedAdapter libraryText("TestLibraryText", &CreateCountedAdapter);
    g_created = 0;
    {
        AdapterModel model;
        EXPECT_EQ(g_created, 0);  // nothing is built before it is asked for
        // The cast gives null both for a missing adapter and for one of another class, so the
        // ASSERT below covers the two cases before the pointer is used.
        auto* adapter = dynamic_cast<TestAdapter*>(model.GetObjectHandler(kTypeAlarm));
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(&adapter->GetTerminal(), &model);
        EXPECT_EQ(model.GetObjectHandler(kTypeAlarm), adapter);
        // Asking by kind and asking by object type id lead to the same stored adapter.
        EXPECT_EQ(model.GetAdapter(AdapterKind::Alarm), adapter);

        ObjectAdapter* text = model.GetObjectHandler(kTypeTextLibraryText);
        ASSERT_NE(text, nullptr);
        // Two type ids share one adapter kind, so this request builds nothing. The count of 2
        // below is one alarm adapter plus one library text adapter.
        EXPECT_EQ(model.GetObjectHandler(kTypeTextLanguageLibraryText), text);
        EXPECT_EQ(g_created, 2);
        EXPECT_EQ(TestAdapter::s_living, 2);

        EXPECT_EQ(model.GetObjectHandler(kTypeKey), nullptr);  // variant without a creator
        for (std::uint32_t id : {1u, 146u, std::uint32_t(kTypeContainer), std::uint32_t(kTypeGrGroup), std::uint32_t(kTypeAlarmContainer)})
            EXPECT_EQ(model.GetObjectHandler(id), nullptr) << id;

        AdapterModel other;
        EXPECT_NE(other.GetObjectHandler(kTypeAlarm), adapter);  // each terminal has its own
    }
    // Both models ended with the block above, and their adapters with them, so a terminal must
    // destroy what it has built.
    EXPECT_EQ(TestAdapter::s_living, 0);
}

// The rules kept for the adapter asked last follow the adapter that stands there now: a terminal
// made after another one died may well put an adapter of another class where the old one stood.
TEST(Terminal, KeptAdapterRulesFollowEachNewTerminal)
{
    ScopedAdapter alarm("TestAlarm", &CreateRulesOrPlainAdapter);
    // Alternating the flag makes each terminal's adapter differ in class from the one before, so
    // an answer kept from the previous round would be wrong every time.
    for (const bool withRules : {true, false, true, false}) {
        SCOPED_TRACE(withRules);
        g_withRules = withRules;
        AdapterModel model;
        // Declared after the model so that it is undone first; otherwise the current terminal
        // would briefly point at a destroyed object.
        ScopedCurrentTerminal current(&model);
        TestRules* const rules = CurrentAdapterRules<TestRules>(AdapterKind::Alarm);
        EXPECT_EQ(rules != nullptr, withRules);
        EXPECT_EQ(rules, dynamic_cast<TestRules*>(model.GetAdapter(AdapterKind::Alarm)));
        // Asks again with nothing changed, so an answer kept from the first call must equal the
        // one looked up.
        EXPECT_EQ(CurrentAdapterRules<TestRules>(AdapterKind::Alarm), rules);
    }
    g_withRules = true;
    EXPECT_EQ(CurrentAdapterRules<TestRules>(AdapterKind::Alarm), nullptr);  // no current terminal
}

TEST(AdapterCache, DispatchCoversTheAdapterTypeIds)
{
    // Ids 130 and 131 share one kind, as do 132 and 133, so a kind cannot be turned back into a
    // single type id.
    const std::pair<std::uint32_t, AdapterKind> samples[] = {
        {2, AdapterKind::Kind2},          {3, AdapterKind::GraphicBlock},     {5, AdapterKind::TextBlock},
        {28, AdapterKind::GrDynFontFreeSize}, {44, AdapterKind::GrDynText},   {79, AdapterKind::Kind79},
        {84, AdapterKind::SetupSlave},    {97, AdapterKind::OstPort},         {130, AdapterKind::SetupNetConnection},
        {131, AdapterKind::SetupNetConnection}, {132, AdapterKind::SetupNetAccount},
        {133, AdapterKind::SetupNetAccount}, {145, AdapterKind::Logger},      {70, AdapterKind::TxStaticString}};
    for (const auto& [typeId, kind] : samples)
        EXPECT_EQ(AdapterKindForType(typeId), kind) << typeId;
    // These ids lie below, between and above the mapped ones and must give an empty result.
    // Several are direct neighbours of mapped ids, such as 96 beside 97 and 146 beside 145.
    for (std::uint32_t typeId : {0u, 1u, 12u, 15u, 47u, 48u, 96u, 110u, 112u, 118u, 121u, 146u, 1000u})
        EXPECT_FALSE(AdapterKindForType(typeId)) << typeId;
}

TEST(Terminal, CompareVersionTextOfAJSeriesModel)
{
    const ZAVJ700_100 model;  // "J700 V1.00"
    // The result is 1 for a newer identity and -1 for an older one, but also for another model or
    // a text without a version. J600 V1.10 thus gives -1 despite its higher number. V1.05 equals
    // V1.00 while V1.10 does not, so hundredths do not count.
    const std::pair<std::string_view, int> cases[] = {
        {"J700 V1.00", 0},   {"  j700 v1.00 build 7", 0}, {"J700 V1.05", 0}, {"J700 V1.10", 1},
        {"J700 V2.00", 1},   {"J700 V0.90", -1},          {"J600 V1.10", -1}, {"", -1},
        {"J700", -1},        {"TARVIK 700 V1.00", -1}};
    for (const auto& [identity, expected] : cases)
        EXPECT_EQ(model.CompareVersionText(identity), expected) << identity;
}

TEST(Terminal, CompareVersionTextFollowsTheBrand)
{
    const TarvikModel model;
    // V4.0 and V4.00 are the same version, although the texts differ in length.
    EXPECT_EQ(model.CompareVersionText("TARVIK 30 V4.0"), 0);
    EXPECT_EQ(model.CompareVersionText("TARVIK 30 V4.10"), 1);
    EXPECT_EQ(model.CompareVersionText("TARVIK 30 V3.90"), -1);
    EXPECT_EQ(model.CompareVersionText("TARVIK 60 V4.10"), -1);
    EXPECT_EQ(model.CompareVersionText("J30 V4.00"), -1);
}

TEST(Terminal, ProductTextsFollowTheCurrentModelsBrand)
{
    const TarvikModel tarvik;
    const RootModel zavj;
    const TwoBrandModel twoBrands;
    EXPECT_EQ(GetProductText(kProductImportExportHeader), "; TARVIK DIVA import/export file");  // no model
    {
        // The guard takes a non-const pointer, but the models here are const objects. Code reached
        // through the guard must not write to their ordinary members, as that would be undefined
        // behaviour.
        ScopedCurrentTerminal current(const_cast<RootModel*>(&zavj));
        EXPECT_EQ(GetProductText(kProductImportExportHeader), "; ZAV Programmer import/export file, format 2");
        EXPECT_EQ(GetProductText(kProductProjectExtension), ".osa");
    }
    {
        ScopedCurrentTerminal current(const_cast<TarvikModel*>(&tarvik));
        EXPECT_EQ(GetProductText(kProductTemplateExtension), ".tvt");
    }
    EXPECT_EQ(twoBrands.GetBrand(), TerminalBrand::Tarvik);  // the brand flags are asked in order
    EXPECT_FALSE(twoBrands.IsZavjModel());
}

TEST(Terminal, ProgramVersionGoesInOneRecordThatTheTerminalAcknowledges)
{
    SteppedClock clock;
    const RootModel root;
    const ZAV50_300 zav50;  // announces its own fixed version
    struct Case
    {
        const Terminal* model;
        TerminalAnswer::Kind answer;
        const char* sent;
        bool acknowledged;
    };
    for (const Case& c : {Case{&root, TerminalAnswer::Ack, "4.12", true},
                          Case{&root, TerminalAnswer::Nak, "4.12", false},
                          Case{&zav50, TerminalAnswer::Ack, "340", true}}) {
        SCOPED_TRACE(c.sent);
        SimulatedTerminal terminal;
        // Scripts the same answer four times, so a repeated attempt meets the same reply as the
        // first.
        terminal.Script(std::vector<TerminalAnswer>(4, c.answer));
        auto owned = std::make_unique<ScriptedTerminalLink>(terminal);
        // Taken before ownership moves to the message. It stays valid only while the message keeps
        // the link, which is why the events are read inside the same round.
        ScriptedTerminalLink& link = *owned;
        TransferMessage message;
        message.AttachLink(std::move(owned));
        // Each round passes 4.12, but zav50 puts its own 340 into the record. With Nak the call
        // must report false.
        EXPECT_EQ(c.model->SendProgramVersion(message, "TvProg", "4.12"), c.acknowledged);
        ASSERT_FALSE(terminal.Frames().empty());
        // Compares the first frame only: a VS record whose data is the program name and the
        // version, each closed by a newline. The ASSERT above matters because front() on an empty
        // container is undefined.
        EXPECT_EQ(terminal.Frames().front(), RecordFrame("VS", std::string("TvProg\n") + c.sent + "\n"));
        ASSERT_FALSE(link.Events().empty());
        // The receive side must be purged before anything else happens on the link, so that stale
        // bytes are not read as the terminal's answer.
        EXPECT_EQ(link.Events().front(), "purge rx");
    }
}
