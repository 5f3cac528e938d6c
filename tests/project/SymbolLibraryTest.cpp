#include "adapters/graphics/TOSymbol.h"
#include "core/CLzoBuffer.h"
#include "core/DFuncContainer.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextPrintDevice.h"
#include "core/Validation.h"
#include "core/VerifyList.h"
#include "drivers/DriverSelection.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/GraphicFieldKinds.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV90_100.h"
#include "tests/project/ShippedDrivers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::unique_ptr<Terminal> MakeTerminal(std::uint32_t id)
{
    // The hidden model is built straight from its class, the others through the lookup by id.
    return id == 7 ? CreateModel<ZAV90_100>() : CreateTerminal(id);
}

constexpr std::uint32_t kZav90_100 = 7;       // names compare exactly (a hidden model)
constexpr std::uint32_t kTarvik30_400 = 111;  // names ignore case, 8 characters
constexpr std::uint32_t kTarvik5_100 = 87;    // no symbols

// Binary mode keeps the line ends as they are stored, since the text is compared exactly. A file
// that cannot be opened gives an empty string, which then shows up as a mismatch in the test.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The size is fixed at 8 by 8 whatever the bytes are. Callers pass other bytes to make two symbols
// of the same name differ.
std::unique_ptr<DSymbol> Symbol(const std::string& name, std::vector<std::uint8_t> bitmap = {1, 2, 3})
{
    auto symbol = std::make_unique<DSymbol>();
    symbol->m_name.SetText(name);
    symbol->m_xSize.SetValue(8);
    symbol->m_ySize.SetValue(8);
    symbol->SetBitmapBytes(std::move(bitmap));
    return symbol;
}

// Keeps the container's order, so a result such as "A A1 B" also shows which symbol received which
// name.
std::string Names(const DSymbolContainer& symbols)
{
    std::string names;
    for (const auto& child : symbols.Children())
        names += (names.empty() ? "" : " ") + static_cast<const DSymbol&>(*child).m_name.GetString();
    return names;
}

// A graphic object or a property function as the symbol library sees it: its type and its fields.
class SymbolUser : public DBase
{
public:
    explicit SymbolUser(std::uint32_t type, std::string propertyName = {}) : m_type(type)
    {
        m_propertyName.SetText(propertyName);
    }
    std::uint32_t GetType() const override { return m_type; }
    // Level 0 gives the fields of this class, and higher levels go to the base with one taken off,
    // so level 1 here is the base's level 0.
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        return level == 0 ? &EnumFields : DBase::GetFieldEnumerator(level - 1);
    }
    static bool EnumFields(DBase& object, int index, FieldRef& ref)
    {
        auto& o = static_cast<SymbolUser&>(object);
        // The library finds symbol references through this table. A field left out of it would not
        // be seen, however well it is filled.
        DDataField* const fields[] = {&o.m_symbolOff, &o.m_symbolOn, &o.m_propertyName, &o.m_offValue, &o.m_onValue};
        return ref.Select(fields, index);
    }

    DFSymbolOff m_symbolOff;
    DFSymbolOn m_symbolOn;
    DString m_propertyName{"PropertyName"};
    DString m_offValue{"OffValue"};
    DString m_onValue{"OnValue"};

private:
    std::uint32_t m_type;
};

class SymbolLibrary : public testing::Test
{
protected:
    // Makes the project with its model's own default driver and adds graphic block 20, into which
    // Place puts its objects.
    void SetUp() override
    {
        UseShippedDrivers();
        const DriverSelectionTexts driver = CreateTerminal(kTarvik30_400)->GetDefaultDriver();
        ASSERT_TRUE(m_main.NewProjectFor(kTarvik30_400, DriverSelection(driver.driverId, driver.protocol, driver.model)));
        m_project = m_main.GetCurrentProject();
        m_block = m_project->Get<DBlockContainer>(DProject::kBlockList)->CreateBlock(20, true);
        ASSERT_NE(m_block, nullptr);
    }

    // Goes by the stored project and not by the current one, so it still means the first project
    // after a test has made a second.
    DSymbolContainer& Symbols() { return *m_project->Get<DSymbolContainer>(DProject::kSymbols); }
    SymbolUser& Place(std::uint32_t type, const std::string& off, const std::string& on = {})
    {
        auto object = std::make_unique<SymbolUser>(type);
        object->m_symbolOff.SetText(off);
        object->m_symbolOn.SetText(on);
        // The reference is taken before the pointer is moved. The block owns the object from then
        // on, so the reference is good for as long as the object stays in the block.
        SymbolUser& placed = *object;
        EXPECT_TRUE(m_block->AddTail(std::move(object)));
        return placed;
    }
    static void AddProperty(SymbolUser& object, std::uint32_t type, const std::string& name, const std::string& off,
                            const std::string& on)
    {
        // The container is made with the first property and then kept, so later calls add to the
        // properties already there.
        if (!object.GetFuncContainer())
            object.SetFuncContainer(std::make_unique<DFuncContainer>());
        auto function = std::make_unique<SymbolUser>(type, name);
        function->m_offValue.SetText(off);
        function->m_onValue.SetText(on);
        object.GetFuncContainer()->AddTail(std::move(function));
    }
    std::vector<bool> InUse()
    {
        // The marks follow the order of the library, so the fourth entry belongs to the fourth
        // symbol added.
        std::vector<bool> marks;
        for (const auto& child : Symbols().Children())
            marks.push_back(static_cast<const DSymbol&>(*child).IsInUse());
        return marks;
    }

    // Declared before m_main, so it is built first and is still there while DMain is being
    // destroyed.
    RecordingUserInteraction m_user;
    DMain m_main;
    DProject* m_project = nullptr;
    DBlock* m_block = nullptr;
};

TEST(SymbolNames, LookupsFollowTheModelsCaseRule)
{
    for (const auto& [model, ignoresCase] : {std::pair{kZav90_100, false}, std::pair{kTarvik30_400, true}}) {
        SCOPED_TRACE(model);
        const std::unique_ptr<Terminal> terminal = MakeTerminal(model);
        ScopedCurrentTerminal current(terminal.get());
        DSymbolContainer symbols;
        ASSERT_NE(symbols.AddSymbolCopy(*Symbol("ab")), nullptr);
        // The same lookup and the same add are tried on both models. Where case is ignored, "AB"
        // finds "ab" and is refused as a duplicate; where names are exact, it is a second symbol.
        // A repeated "ab" is refused on both.
        EXPECT_EQ(symbols.FindByName("AB") != nullptr, ignoresCase);
        EXPECT_EQ(symbols.AddSymbolCopy(*Symbol("AB")) == nullptr, ignoresCase);
        EXPECT_EQ(symbols.AddSymbolCopy(*Symbol("ab")), nullptr);
        EXPECT_TRUE(symbols.IsKnownSymbolName("ab"));
        EXPECT_FALSE(symbols.IsKnownSymbolName("cd"));
        // Long names exist on neither model: nothing is found by them.
        EXPECT_EQ(symbols.FindByLongName(""), nullptr);
        // On models without long names the short name is found by itself, and the spelling
        // returned is the stored one: "AB" gives "ab".
        EXPECT_EQ(symbols.GetShortName(ignoresCase ? "AB" : "ab"), "ab");
        const auto* adapter = dynamic_cast<TOSymbol*>(terminal->GetAdapter(AdapterKind::Symbol));
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(adapter->GetMaxNameLength(false), ignoresCase ? 8u : 7u);
    }
    const std::unique_ptr<Terminal> none = CreateTerminal(kTarvik5_100);
    ScopedCurrentTerminal current(none.get());
    DSymbolContainer symbols;
    symbols.AddSymbolCopy(*Symbol("ab"));
    // A model without symbols gives no match for "AB", even after a copy of "ab" was offered to
    // the container.
    EXPECT_EQ(symbols.FindByName("AB"), nullptr);
}

TEST(SymbolNames, LongNamesWhereTheModelKeepsThem)
{
    const std::unique_ptr<Terminal> terminal = CreateTerminal(129);  // TARVIK 30 V4.20
    ScopedCurrentTerminal current(terminal.get());
    DSymbolContainer symbols;
    const auto pump = Symbol("PUMP");
    pump->m_longName.SetText("Pump station");
    symbols.AddSymbolCopy(*pump);
    // Long names are matched without regard to case on this model, as short names are.
    ASSERT_NE(symbols.FindByLongName("PUMP STATION"), nullptr);
    EXPECT_EQ(symbols.GetShortName("pump station"), "PUMP");
    // Where the model has long names, GetShortName searches by those alone, so the short name
    // "PUMP" yields an empty string. GetLongName goes the other way, from the short name, and is
    // empty for an unknown one.
    EXPECT_EQ(symbols.GetShortName("PUMP"), "");
    EXPECT_EQ(symbols.GetLongName("pump"), "Pump station");
    EXPECT_EQ(symbols.GetLongName("VALVE"), "");
    // A built-in symbol belongs to the terminal and was not added to the container. It still
    // counts as known, and its one name serves as both short and long name.
    const BuiltInSymbol* builtIn = terminal->GetBuiltInSymbol(0);
    ASSERT_NE(builtIn, nullptr);
    EXPECT_TRUE(symbols.IsKnownSymbolName(builtIn->name));
    EXPECT_EQ(symbols.GetLongName(builtIn->name), builtIn->name);
    EXPECT_EQ(symbols.GetShortName(builtIn->name), builtIn->name);
}

TEST(SymbolNames, ChecksOfASymbol)
{
    const std::unique_ptr<Terminal> terminal = CreateTerminal(kTarvik30_400);
    // The adapter is asked directly, so no current terminal is set. Casting to a reference throws
    // if the adapter is of another class, which ends the test at once.
    auto& adapter = dynamic_cast<TOSymbol&>(*terminal->GetAdapter(AdapterKind::Symbol));
    struct Case
    {
        const char* name;
        std::uint32_t width;
        int code;
        bool failsOnName;
    };
    // The literal with \x8F is split in two because a hex escape takes in every hex digit that
    // follows, and the "b" of "bo" is one. An empty name passes this check, while a dot or a
    // backslash is refused.
    const Case cases[] = {
        {"Pump_1", 8, kValid, false},    {"\x8F" "bo", 8, kValid, false},  // OEM Å
        {"a.b", 8, kErrInvalidCharacter, true}, {"a\\b", 8, kErrInvalidCharacter, true},
        {"", 8, kValid, false},          {"Pump", 0, kComposedMessage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto symbol = Symbol(c.name);
        symbol->m_xSize.SetValue(c.width);
        DDataField* failing = nullptr;
        ClearPendingMessage();
        EXPECT_EQ(adapter.ValidateObject(*symbol, failing), c.code);
        // A bad character is blamed on the name field. A width of 0 fails too but names no field,
        // so its message text is what tells the user.
        EXPECT_EQ(failing, c.failsOnName ? &symbol->m_name : nullptr);
        if (c.code == kComposedMessage) {
            EXPECT_EQ(GetPendingMessage(), "Illegal symbol size");
        }
    }
}

TEST(SymbolNames, MemorySizeFollowsTheFamilysEncoding)
{
    // Ten by two pixels: 20 bits make 3 bytes on a two-colour display.
    const auto symbol = Symbol("S", {});
    // Two encodings are measured on one symbol: 10 by 2 pixels are 20 bits, rounded up to 3 bytes,
    // or 20 bytes at one byte a pixel.
    symbol->m_xSize.SetValue(10);
    symbol->m_ySize.SetValue(2);
    symbol->m_nbrOfColors.SetValue(3);  // 256 colours: a byte a pixel when compressed
    // The compressed length is taken from the compressor itself, run over 20 bytes, so the
    // expected size does not rest on a fixed number.
    CLzoBuffer zeros(20);
    std::size_t compressed = 0;
    ASSERT_TRUE(zeros.Compress(20, compressed));
    const std::uint32_t chunked = 10 + 28 + std::uint32_t(compressed) + 16;
    struct Case
    {
        const char* variant;
        std::uint32_t size;
        std::uint32_t empty;
    };
    // The two-colour variants add 3 bytes to their fixed part, for example 16 + 3 = 19. The
    // chunked ones have 10 + 28 = 38 without an image and add the compressed bytes and 16 with
    // one. Both 620 variants carry 30 more, even when the symbol is empty.
    const Case cases[] = {
        {"TOSymbol", 16 + 3, 16},         {"TOSymbol_J300", 10 + 3, 10},  {"TOSymbol_J300_620", 10 + 3 + 30, 10 + 30},
        {"TOSymbol_J700_200", chunked, 38}, {"TOSymbol_J700_620", chunked + 30, 38 + 30},
    };
    // The variants' sizes on a model with a two-colour display.
    const std::unique_ptr<Terminal> terminal = CreateTerminal(kTarvik30_400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        // Each variant is fetched by name from the registry instead of from the model, so one
        // terminal serves for measuring all five.
        const AdapterCreator create = AdapterCreators().Find(c.variant);
        ASSERT_NE(create, nullptr);
        const std::unique_ptr<ObjectAdapter> adapter = create(*terminal);
        EXPECT_EQ(adapter->GetMemorySize(*symbol), c.size);
        DSymbol empty;
        EXPECT_EQ(adapter->GetMemorySize(empty), c.empty);
    }
}

TEST(SymbolNames, AChangeToACaseFreeModelMakesNamesUpperCaseAndUnique)
{
    const std::unique_ptr<Terminal> terminal = CreateTerminal(kTarvik30_400);
    struct Case
    {
        std::vector<const char*> names;
        const char* renamed;
    };
    // The first of several equal names keeps the plain form and the later ones get digits. In the
    // second row X1 is already taken, so the second symbol becomes X12 and the real X1 keeps its
    // name. In the third the name is full at 8 characters, so its last letter gives way to the
    // digit.
    const Case cases[] = {
        {{"a", "A", "b"}, "A A1 B"},
        {{"x", "X", "X1"}, "X X12 X1"},
        {{"abcdefgh", "ABCDEFGH"}, "ABCDEFGH ABCDEFG1"},
        {{"pump", "Pump", "PUMP"}, "PUMP PUMP1 PUMP11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renamed);
        DSymbolContainer symbols;
        {
            // The symbols are added under the model with exact names, because a model that ignores
            // case would refuse "A" after "a".
            const std::unique_ptr<Terminal> exact = MakeTerminal(kZav90_100);
            ScopedCurrentTerminal current(exact.get());
            for (const char* name : c.names)
                ASSERT_NE(symbols.AddSymbolCopy(*Symbol(name)), nullptr);
            EXPECT_FALSE(symbols.PurgeUnsupported(true)) << "a model with exact names renames nothing";
            // That model cuts names to its 7 characters: the names are given again.
            for (std::size_t i = 0; i < c.names.size(); ++i)
                symbols.GetAt(i)->m_name.SetText(c.names[i]);
        }
        ScopedCurrentTerminal current(terminal.get());
        // Three passes follow: the query with false reports work to do but changes nothing, the
        // pass with true renames, and a last query returns false, so a second run finds nothing
        // more to do.
        const std::string before = Names(symbols);
        EXPECT_TRUE(symbols.PurgeUnsupported(false));
        EXPECT_EQ(Names(symbols), before) << "the query pass renames nothing";
        EXPECT_TRUE(symbols.PurgeUnsupported(true));
        EXPECT_EQ(Names(symbols), c.renamed);
        EXPECT_FALSE(symbols.PurgeUnsupported(false)) << "unique upper-case names stay";
    }
}

TEST_F(SymbolLibrary, UsedSymbolsComeFromTheSymbolObjectsAndTheirProperties)
{
    for (const char* name : {"S1", "S2", "S3", "S4", "S5", "S6", "S7"})
        Symbols().AddSymbolCopy(*Symbol(name));
    Place(kTypeGrStaticSymbol, "S1");
    Place(kTypeGrDigSymbol, "S2", "S3");
    Place(kTypeGrTouchKey, "S9");  // not in the library
    Place(kTypeGrRectangle, "S4");  // not a symbol object
    SymbolUser& multiple = Place(kTypeGrMultiSymbol, "");
    // The property's name decides whether its values are symbol names. SYMBOL makes S5 and S6
    // used, while COLOR leaves S7 unused although its values match a library name.
    AddProperty(multiple, kTypeDigitalProperty, "SYMBOL", "S5", "S6");
    AddProperty(multiple, kTypeDigitalProperty, "COLOR", "S7", "S7");

    std::vector<const DDataField*> fields;
    std::vector<DBase*> objects;
    Symbols().CollectSymbolReferences(fields, &objects);
    // Empty fields are counted too: four symbol objects with two fields each make 8, and the
    // SYMBOL property adds 2. The rectangle gives none.
    EXPECT_EQ(fields.size(), 10u);
    ASSERT_EQ(objects.size(), fields.size());
    // The two lists run in step. For a property's field the object listed is the one that carries
    // the property, not the property itself.
    EXPECT_EQ(objects.back(), &multiple);
    // The result counts library symbols, so S9, which is referenced but not in the library, does
    // not add to it: S1, S2, S3, S5 and S6 make 5.
    EXPECT_EQ(Symbols().MarkUsedSymbols(), 5);
    EXPECT_EQ(InUse(), (std::vector<bool>{true, true, true, false, true, true, false}));

    // An analog property that picks its symbol at run time makes every symbol used.
    AddProperty(multiple, kTypeAnalogProperty, "SYMBOL_INDEX", "", "");
    EXPECT_EQ(Symbols().MarkUsedSymbols(), 7);
}

TEST_F(SymbolLibrary, TheCompareLooksAtUsedSymbolsOnly)
{
    const DriverSelectionTexts driver = CreateTerminal(kTarvik30_400)->GetDefaultDriver();
    // The second project becomes the current one, while Symbols() and Place stay with the first.
    // That is why the other block is filled by hand below.
    ASSERT_TRUE(m_main.NewProjectFor(kTarvik30_400, DriverSelection(driver.driverId, driver.protocol, driver.model)));
    DProject& other = *m_main.GetCurrentProject();
    DBlock* otherBlock = other.Get<DBlockContainer>(DProject::kBlockList)->CreateBlock(20, true);
    auto use = std::make_unique<SymbolUser>(kTypeGrStaticSymbol);
    use->m_symbolOff.SetText("USED");
    otherBlock->AddTail(std::move(use));
    Place(kTypeGrStaticSymbol, "USED");
    DSymbolContainer& theirs = *other.Get<DSymbolContainer>(DProject::kSymbols);
    // USED is the same on both sides and is referenced in both projects. SPARE differs in its
    // bytes and EXTRA exists on one side, but no object refers to either, so the libraries count
    // as equal.
    Symbols().AddSymbolCopy(*Symbol("USED", {1, 2}));
    theirs.AddSymbolCopy(*Symbol("USED", {1, 2}));
    Symbols().AddSymbolCopy(*Symbol("SPARE", {7}));
    theirs.AddSymbolCopy(*Symbol("SPARE", {8}));
    theirs.AddSymbolCopy(*Symbol("EXTRA", {9}));
    EXPECT_TRUE(Symbols().IsEquivalent(theirs));

    // One changed byte in a used symbol is enough to make the libraries differ.
    theirs.FindByName("USED")->SetBitmapBytes({1, 3});
    EXPECT_FALSE(Symbols().IsEquivalent(theirs));
    // Another used symbol under another name is a difference too.
    theirs.FindByName("USED")->m_name.SetText("OTHER");
    // The renamed symbol needs an object that refers to it, or it would be unused and left out of
    // the compare.
    auto renamed = std::make_unique<SymbolUser>(kTypeGrStaticSymbol);
    renamed->m_symbolOff.SetText("OTHER");
    otherBlock->AddTail(std::move(renamed));
    EXPECT_FALSE(Symbols().IsEquivalent(theirs));
    {
        // The list is created before verify mode is switched on. In that mode the compare still
        // returns false and also leaves entries in the list.
        CreateVerifyList();
        ScopedVerifyMode verify(true);
        EXPECT_FALSE(Symbols().IsEquivalent(theirs));
        EXPECT_GT(GetVerifyList()->GetCount(), 0u);
        DeleteVerifyList();
    }
}

// A free name for a new symbol of the project: filtered, upper case, numbered when the library or
// the model's built-in symbols have it or when it is too long.
TEST_F(SymbolLibrary, UniqueNamesAvoidTheLibraryAndTheBuiltInSymbols)
{
    // The probe is not in the library itself. Its names are checked against the symbols of the
    // fixture's project.
    const DSymbol probe;
    EXPECT_EQ(probe.MakeUniqueName("Logo!"), "LOGO_");
    Symbols().AddSymbolCopy(*Symbol("LOGO_"));
    EXPECT_EQ(probe.MakeUniqueName("Logo!"), "LOGO__1");
    // With the numbers 1 to 9 taken the next is 10, and LOGO__10 just fits the model's 8
    // characters.
    for (int i = 1; i <= 9; ++i)
        Symbols().AddSymbolCopy(*Symbol("LOGO__" + std::to_string(i)));
    EXPECT_EQ(probe.MakeUniqueName("logo?"), "LOGO__10");
    // Twelve characters are too long, so the name is cut to 6 and "_1" brings it to 8, though
    // nothing in the library clashes with it.
    EXPECT_EQ(probe.MakeUniqueName("Twelve_chars"), "TWELVE_1");
    const BuiltInSymbol* builtIn = GetCurrentTerminal()->GetBuiltInSymbol(0);
    ASSERT_NE(builtIn, nullptr);
    const std::string builtInName = builtIn->name;
    // The library does not hold this name, but the terminal does, so it is numbered as well. At
    // most 6 characters are kept to leave room for "_1".
    EXPECT_EQ(probe.MakeUniqueName(builtInName), builtInName.substr(0, 6) + "_1");
    // The filter alone swaps a dot, a backslash and a space for underscores and keeps the case;
    // upper case comes from MakeUniqueName.
    EXPECT_EQ(DSymbol::FilterName("a.b\\c d"), "a_b_c_d");
}

TEST_F(SymbolLibrary, ListingStartsWithTheGraphicSymbolsHeading)
{
    Symbols().AddSymbolCopy(*Symbol("S1"));
    PrintSelection selection;
    selection.printAll = 1;
    TextPrintDevice device;
    PrintDocument(device, Symbols(), selection, 240, 64);
    // The whole listing has to match the stored text, so a change in layout means a change to that
    // file as well.
    EXPECT_EQ(device.GetText(), ReadFile(fs::path(HMI_TEST_DATA_DIR) / "symbols.listing.txt"));
}

// A symbol's listing names the file alone and gives its comment.
TEST_F(SymbolLibrary, ListingNamesTheImageFileAlone)
{
    const auto symbol = Symbol("S1");
    // The extra dot shows that just the last extension is dropped: folder and ".bmp" go, and
    // "pump.v2" stays. The line end in the searched text makes sure that nothing follows the name.
    symbol->m_filename.SetText("C:\\PICS\\pump.v2.bmp");
    symbol->m_comment.SetText("Main pump");
    Symbols().AddSymbolCopy(*symbol);
    PrintSelection selection;
    selection.printAll = 1;
    TextPrintDevice device;
    PrintDocument(device, Symbols(), selection, 240, 64);
    EXPECT_NE(device.GetText().find("Filename                  : pump.v2\n"), std::string::npos) << device.GetText();
    EXPECT_NE(device.GetText().find("Comment                   : Main pump\n"), std::string::npos);
}

} // namespace
