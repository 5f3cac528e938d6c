/*
 * Tests the graphic objects that show a digital signal, a symbol or a jump: their text and archive
 * forms, sizes, character counts, checks, changes of model and printouts. Each test starts on a
 * KindsTerminal, a test model whose member variables decide which adapter variant a kind gets. A
 * test that needs another model builds a new terminal, sets its members and hands it to Use, in
 * that order. The objects ask the terminal in use when they are called, so several tests keep one
 * object and change the model under it. The special adapters are registered by name in SetUp, and
 * the terminal picks them by the same names.
 */
#include "tests/model/GraphicTestSupport.h"

#include "core/BlockReferenceSink.h"
#include "core/DFuncContainer.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextPrintDevice.h"
#include "core/Validation.h"
#include "model/DGraphicBlock.h"
#include "model/DFunc.h"
#include "model/DGrDigFill.h"
#include "model/DGrSymbolKinds.h"
#include "model/DGrTextKinds.h"
#include "model/TGrKindRules.h"

#include <array>
#include <span>
#include <tuple>

namespace {

// The two names are stored in different cases, yet the recasing test expects both lamp0 and keyfld
// in lower case on the plain symbol adapter, so the spelling in this table is not what a name is
// adapted to.
constexpr auto kBuiltIns = std::to_array<BuiltInSymbol>({{"lamp0", 1, -1}, {"KEYFLD", 2, -1}});

// The graphic test model with the kinds of the digital, symbol and jump objects (base rules), the
// dynamic-text kind, property and move dynamics, two built-in symbols and a symbol adapter.
class KindsTerminal : public GraphicTestTerminal
{
public:
    bool HasScalableSymbols() const override { return scalable; }

    // Decides whether the stored width and height of a symbol object count; when false they are
    // kept but not used for its rectangle.
    bool scalable = false;
    bool allFields = false;  // adapters that offer every field, and security levels
    // When false, the move kind has no variant, and the move signals of a multiple symbol have no
    // function to turn into.
    bool moveDynamics = true;
    // May be null, which stands for a model without a symbol adapter; the base adapter then
    // answers for symbol names.
    const char* symbolAdapter = "TOSymbol";
    // May be null as well; the jump then counts as not supported by the terminal.
    const char* jumpAdapter = "TestGraphicKind";

protected:
    // The allFields table is asked first, and kinds it does not name fall through to the switch,
    // so dynamic text, properties and moves keep their usual variants in that mode. A null result
    // means that the model lacks the kind. Kinds named in neither place are left to the base
    // terminal.
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        using K = AdapterKind;
        // The number in each AllFields name has to be the decimal value of that kind's type
        // constant, because AddAllFieldsAdapters builds the registered name from the constant.
        // With another number the lookup would ask for a name nobody registered.
        static constexpr std::pair<K, const char*> kAllFields[] = {
            {K::GrDigFill, "AllFields41"},     {K::GrDigSymbol, "AllFields42"}, {K::GrDigText, "AllFields43"},
            {K::GrMultiSymbol, "AllFields52"}, {K::GrJump, "AllFields46"},     {K::GrOPC, "AllFields54"},
            {K::GrStaticSymbol, "AllFields56"}, {K::SecurityLevel, "TestGraphicKind"}};
        if (allFields)
            for (const auto& [allKind, variant] : kAllFields)
                if (kind == allKind)
                    return variant;
        switch (kind) {
        case K::GrDigFill:
        case K::GrDigSymbol:
        case K::GrDigText:
        case K::GrMultiSymbol:
        case K::GrOPC:
        case K::GrStaticSymbol:
        case K::GrDynText:
        case K::DigitalProperty:
        case K::AnalogProperty: return "TestGraphicKind";
        case K::GrJump: return jumpAdapter;
        case K::Symbol: return symbolAdapter;
        case K::MoveFunc: return moveDynamics ? "TestGraphicKind" : nullptr;
        default: return GraphicTestTerminal::GetAdapterVariant(kind);
        }
    }
    std::span<const BuiltInSymbol> GetBuiltInSymbols() const override { return kBuiltIns; }
};

// A jump adapter whose texts hold nothing.
class NoTextJumpAdapter : public TestGraphicAdapter, public TGrKindRules
{
public:
    // Takes the normal rules for a jump, so that only the character limit below differs from the
    // usual test adapter.
    explicit NoTextJumpAdapter(Terminal& owner) : TestGraphicAdapter(owner), TGrKindRules(kTypeGrJump) {}
    // With a limit of 0 neither the jump's text nor its text dynamics count, and the count becomes
    // 4, the length of "JUMP".
    std::uint32_t GetMaxChars() const override { return 0; }
};

// An adapter of a kind that offers every field.
template <std::uint32_t Type>
class AllFieldsAdapter : public TestGraphicAdapter, public TGrKindRules
{
public:
    explicit AllFieldsAdapter(Terminal& owner) : TestGraphicAdapter(owner), TGrKindRules(Type) {}
    // Ignores both the object and the field, so no field is held back because of the model or of
    // the values in the object.
    bool IsFieldOffered(const DGrObject&, int) const override { return true; }
};

// The fold over the comma operator runs one push_back per type, in the order given. Each type gets
// an adapter class of its own and a name ending in its number, 41 giving "AllFields41", which is
// what KindsTerminal returns.
template <std::uint32_t... Types>
void AddAllFieldsAdapters(std::vector<std::unique_ptr<ScopedCreator<AdapterCreator>>>& adapters)
{
    (adapters.push_back(std::make_unique<ScopedCreator<AdapterCreator>>(
         AdapterCreators(), "AllFields" + std::to_string(Types), &CreateAdapter<AllFieldsAdapter<Types>>)),
     ...);
}

// One AddReference call, kept whole. The defaulted comparison compares object by address, so an
// expected entry has to name the very object that reported, not an equal one.
struct RecordedReference
{
    std::uint32_t from;
    std::uint32_t to;
    int kind;
    DBase* object;
    bool operator==(const RecordedReference&) const = default;
};

class RecordingSink : public BlockReferenceSink
{
public:
    // Keeps the address of the object and no copy, so a recorded entry can be followed only while
    // the reporting object lives.
    void AddReference(std::uint32_t from, std::uint32_t to, int kind, DBase& object) override
    {
        references.push_back({from, to, kind, &object});
    }
    std::vector<RecordedReference> references;
};

class GrIndicatorKindsTest : public GraphicTest
{
protected:
    // The base fixture is set up first, then the adapters are registered, and the terminal comes
    // last: the names it returns must already be known when a kind is looked up.
    void SetUp() override
    {
        GraphicTest::SetUp();
        m_adapters.push_back(std::make_unique<ScopedCreator<AdapterCreator>>(AdapterCreators(), "NoTextJump",
                                                                             &CreateAdapter<NoTextJumpAdapter>));
        // This list has to match the AllFields entries in KindsTerminal; a kind added to one needs
        // adding to the other.
        AddAllFieldsAdapters<kTypeGrDigFill, kTypeGrDigSymbol, kTypeGrDigText, kTypeGrMultiSymbol, kTypeGrJump,
                             kTypeGrOPC, kTypeGrStaticSymbol>(m_adapters);
        Use(std::make_unique<KindsTerminal>());
    }
    // Replaces the whole terminal, so members not passed here, such as moveDynamics or allFields,
    // are back at their defaults afterwards.
    void UseKinds(bool scalable, const char* symbolAdapter = "TOSymbol")
    {
        auto terminal = std::make_unique<KindsTerminal>();
        terminal->scalable = scalable;
        terminal->symbolAdapter = symbolAdapter;
        Use(std::move(terminal));
    }
};

// The keys of the text form's lines of an object's own section, in order.
std::vector<std::string> Keys(const std::string& text)
{
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its newline; it then ends with the text, start becomes one more
        // than the size and the loop stops.
        end = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(start, end - start);
        // Lines without an equals sign, such as section headers, are left out. Only the first
        // equals sign splits the line, so a value may contain another. Repeated keys are kept,
        // which the digital text needs.
        if (const std::size_t equals = line.find('='); equals != std::string::npos)
            keys.push_back(line.substr(0, equals));
        start = end + 1;
    }
    return keys;
}

TEST_F(GrIndicatorKindsTest, OwnFieldsFollowTheBasesInArchiveAndTextForm)
{
    std::vector<std::string> symbols;
    for (int i = 0; i < 16; ++i)
        symbols.push_back("Symbol_" + std::to_string(i));
    // Nineteen keys in all: three signals, then Symbol_0 to Symbol_15.
    std::vector<std::string> multi = {"IO", "IOMove", "IOMoveY"};
    multi.insert(multi.end(), symbols.begin(), symbols.end());
    struct Case
    {
        std::unique_ptr<DBase> object;
        std::vector<std::string> keys;  // the own fields, right after the bases'
        // Heads the expected list, which proves that the own fields start only after the bases
        // have written theirs.
        const char* lastBaseKey;
    };
    // The digital text expects Frame twice, after Man and again after SecurityLevel. Both places
    // belong to the form, so neither may be dropped as a duplicate.
    Case cases[] = {
        {std::make_unique<DGrDigFill>(), {"IO", "Pattern", "Man", "OffColor", "OnColor", "SecurityLevel"}, "ySize"},
        {std::make_unique<DGrDigSymbol>(), {"IO", "SymbolOff", "SymbolOn", "Man", "SecurityLevel"}, "ySize"},
        {std::make_unique<DGrDigText>(),
         {"IO", "TextOff", "TextOn", "Man", "Frame", "Adjust", "TextColor", "BgColor", "SecurityLevel", "Frame"},
         "Font"},
        {std::make_unique<DGrMultiSymbol>(), multi, "ySize"},
        {std::make_unique<DGrJump>(), {"BlockNo", "Positions", "Adjust", "Frame", "Text", "TextColor", "BgColor"},
         "Font"},
        {std::make_unique<DGrOPC>(),
         {"IO", "Mask", "SymbolOff", "SymbolOn", "Man", "SecurityLevel", "CommandIO", "CodeOff", "CodeOn"}, "ySize"},
        {std::make_unique<DGrStaticSymbol>(), {"Symbol"}, "ySize"},
    };
    // With every field offered, none is missing on account of the model, and the whole key list
    // can be compared.
    auto terminal = std::make_unique<KindsTerminal>();
    terminal->allFields = true;
    Use(std::move(terminal));
    for (Case& c : cases) {
        SCOPED_TRACE(c.object->GetKeyNameOfType());
        std::vector<std::string> expected = {c.lastBaseKey};
        expected.insert(expected.end(), c.keys.begin(), c.keys.end());
        const std::string text = WriteTextForm(*c.object);
        std::vector<std::string> keys = Keys(text);
        // Removes the other keys of the bases while order and repeats stay as written. A key that
        // the case does not list is removed too, so a new field is checked only once it is added
        // to the case's list.
        std::erase_if(keys, [&](const std::string& key) {
            return key != c.lastBaseKey && std::find(c.keys.begin(), c.keys.end(), key) == c.keys.end();
        });
        EXPECT_EQ(keys, expected) << text;

        // Reading into a new object and writing that one again must give the same text, which also
        // covers what IsEquivalent may not compare.
        std::unique_ptr<DBase> read = c.object->CreateNew();
        ASSERT_TRUE(ReadTextForm(text, *read));
        EXPECT_TRUE(read->IsEquivalent(*c.object));
        EXPECT_EQ(WriteTextForm(*read), text);
        std::unique_ptr<DBase> loaded = ArchiveRoundTrip(*c.object);
        ASSERT_NE(loaded, nullptr);
        // The archive hands back a plain DBase, so the type is checked to show that the right
        // class was created.
        EXPECT_EQ(loaded->GetType(), c.object->GetType());
        EXPECT_TRUE(loaded->IsEquivalent(*c.object));
    }
}

TEST_F(GrIndicatorKindsTest, ValuesSurviveTheArchiveAndTheTextForm)
{
    auto text = std::make_unique<DGrDigText>();
    text->m_io.SetText("M1");
    text->m_textOff.SetText("Off");
    text->m_textOn.SetText("Running");
    text->m_frame.SetValue(DFFrame::kRaised);
    const std::string form = WriteTextForm(*text);
    // Compares whole keys, so a longer key that merely contains the word would not be counted.
    const auto frames = std::ranges::count(Keys(form), std::string("Frame"));
    EXPECT_EQ(frames, 2);
    DGrDigText read;
    ASSERT_TRUE(ReadTextForm(form, read));
    // Both Frame lines are written from the one m_frame, so reading them in turn leaves the value
    // unchanged.
    EXPECT_EQ(read.m_frame.GetValue(), DFFrame::kRaised);
    EXPECT_EQ(read.m_textOn.GetText(), "Running");

    auto multi = std::make_unique<DGrMultiSymbol>();
    multi->m_symbols[3].SetText("VALVE");
    // Slot 15 is the last one; a loop that stopped one short would lose it.
    multi->m_symbols[15].SetText("PUMP");
    multi->m_ioMove.SetText("D10");
    auto opc = std::make_unique<DGrOPC>();
    // This mask and the code on the next line both have the highest of 16 bits set, so a signed
    // 16-bit step on the way through either form would change them.
    opc->SetCodeValue(0xBEEF);
    opc->m_codeOn.SetValue(65535);
    opc->m_commandIO.SetText("D20");
    auto jump = std::make_unique<DGrJump>(10, 20);
    jump->m_blockNo.SetValue(12);
    jump->m_text.SetText("Next");
    for (DBase* object : std::initializer_list<DBase*>{text.get(), multi.get(), opc.get(), jump.get()}) {
        SCOPED_TRACE(object->GetKeyNameOfType());
        std::unique_ptr<DBase> loaded = ArchiveRoundTrip(*object);
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->IsEquivalent(*object));
        EXPECT_EQ(WriteTextForm(*loaded), WriteTextForm(*object));
        std::unique_ptr<DBase> read = object->CreateNew();
        ASSERT_TRUE(ReadTextForm(WriteTextForm(*object), *read));
        EXPECT_TRUE(read->IsEquivalent(*object));
    }
    // The slot's index is part of the key, so a name comes back to the slot it was written from.
    EXPECT_NE(WriteTextForm(*multi).find("Symbol_15=PUMP"), std::string::npos);
}

TEST_F(GrIndicatorKindsTest, SymbolObjectsTakeTheirSizeFromTheirSymbols)
{
    // Names that match no symbol count as 10 by 10; a built-in symbol has its 20 by 20 picture.
    DGrDigSymbol digital;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    digital.GetSymbolExtent(width, height);
    EXPECT_EQ(std::tie(width, height), std::make_tuple(10u, 10u));
    // Only one of the two names matches a symbol, and that is enough: the 20 by 20 picture
    // outweighs the 10 by 10 of the blank one. GrRect holds inclusive edges, so 20 pixels from 0
    // end at 19.
    digital.m_symbolOff.SetText("lamp0");
    EXPECT_EQ(digital.GetRect(), GrRect(0, 0, 19, 19));

    // A stored size counts only where the terminal scales symbols; the file keeps it either way.
    digital.SetX(5);
    // Still on the model that does not scale: the rectangle stays 20 by 20 and runs from 5 to 24.
    // After the switch the same stored values give 5 + 40 - 1 = 44 and 30 - 1 = 29.
    digital.SetStoredWidth(40);
    digital.SetStoredHeight(30);
    EXPECT_EQ(digital.GetRect(), GrRect(5, 0, 24, 19));
    UseKinds(true);
    EXPECT_EQ(digital.GetRect(), GrRect(5, 0, 44, 29));
    EXPECT_FALSE(digital.IsFixedSize());
    // This object has a stored size, so on the scaling model the rectangle replaces it, here with
    // 20 by 10.
    digital.SetRect({0, 0, 19, 9});
    EXPECT_EQ(digital.GetRect(), GrRect(0, 0, 19, 9));
    digital.SetStoredHeight(0);  // one side unset: the symbols' size
    EXPECT_EQ(digital.GetRect(), GrRect(0, 0, 19, 19));

    // At its natural size a symbol object only moves.
    DGrMultiSymbol multi;
    // The scaling model is still in use and the rectangle asks for 94 by 93, yet only its corner
    // is taken: 7 + 10 - 1 = 16 and 8 + 10 - 1 = 17. The stored width stays 0.
    multi.SetRect({7, 8, 100, 100});
    EXPECT_EQ(multi.GetRect(), GrRect(7, 8, 16, 17));
    EXPECT_EQ(multi.GetStoredWidth(), 0);
    DGrStaticSymbol fixed(3, 4);
    EXPECT_EQ(fixed.GetRect(), GrRect(3, 4, 12, 13));
    UseKinds(false);
    EXPECT_TRUE(fixed.IsFixedSize());
}

TEST_F(GrIndicatorKindsTest, SymbolNamesTakeTheCaseTheModelGivesThem)
{
    struct Case
    {
        const char* adapter;
        const char* name;
        bool fromText;  // read from the text form, else adapted to the model
        const char* expected;
    };
    const Case cases[] = {
        {"TOSymbol_J700", "lamp0", true, "LAMP0"},    // case-free names are upper case when read
        {"TOSymbol", "lamp0", true, "lamp0"},
        {"TOSymbol_J700", "valve", false, "VALVE"},   // and after a model change
        {"TOSymbol", "LAMP0", false, "lamp0"},        // a built-in name in the base's case
        {"TOSymbol", "keyfld", false, "keyfld"},
        {"TOSymbol", "Valve", false, "Valve"},        // other names keep theirs
        {nullptr, "LAMP0", false, "lamp0"},           // without a symbol adapter its base answers
    };
    for (const Case& c : cases) {
        // The adapter may be null, and a std::string must not be built from a null pointer.
        SCOPED_TRACE(std::string(c.adapter ? c.adapter : "none") + " " + c.name);
        UseKinds(false, c.adapter);
        DGrDigSymbol digital;
        DGrMultiSymbol multi;
        DGrOPC opc;
        DGrStaticSymbol fixed;
        // One name field from each of the four kinds, in different roles, so that a kind which
        // left its names out of the recasing would show.
        DDataField* names[] = {&digital.m_symbolOn, &multi.m_symbols[9], &opc.m_symbolOff, &fixed.m_symbol};
        for (DDataField* name : names)
            name->SetText(c.name);
        const std::initializer_list<DGrObject*> objects = {&digital, &multi, &opc, &fixed};
        // A name from the text form takes its case while it is read, so the object is written out
        // and read back into itself and needs no purge afterwards. In the other cases the
        // check-only call returns false even for "valve", which the real call then renames: a
        // pending change of case is not reported as a change.
        for (DGrObject* object : objects)
            if (c.fromText)
                ASSERT_TRUE(ReadTextForm(WriteTextForm(*object), *object));
            else
                EXPECT_FALSE(object->PurgeUnsupported(false));  // the check-only call renames nothing
        if (!c.fromText) {
            for (DDataField* name : names)
                EXPECT_EQ(name->GetText(), c.name);
            for (DGrObject* object : objects)
                object->PurgeUnsupported(true);
        }
        for (DDataField* name : names)
            EXPECT_EQ(name->GetText(), c.expected);
    }
}

TEST_F(GrIndicatorKindsTest, MoveSignalsOfAMultipleSymbolBecomeAMoveFunction)
{
    DGrMultiSymbol multi;
    multi.m_ioMove.SetText("D10");
    multi.m_ioMoveY.SetText("D11");

    // Only checked: a change is reported, none is made.
    EXPECT_TRUE(multi.PurgeUnsupported(false));
    // The check must leave no trace: no container is created and the signals stay in their fields.
    EXPECT_EQ(multi.GetFuncContainer(), nullptr);
    EXPECT_EQ(multi.m_ioMove.GetText(), "D10");

    EXPECT_TRUE(multi.PurgeUnsupported(true));
    ASSERT_NE(multi.GetFuncContainer(), nullptr);
    ASSERT_EQ(multi.GetFuncContainer()->Children().size(), 1u);
    // The object had no functions before, so the only child is the one the purge has just made.
    auto& move = static_cast<DMoveFunc&>(*multi.GetFuncContainer()->Children().front());
    EXPECT_EQ(move.GetType(), kTypeMoveFunc);
    EXPECT_EQ(move.GetIOX().GetText(), "D10");
    // Position and value ranges end at the same numbers, 320 across and 240 down, the size of the
    // test display. The highest value therefore puts the symbol at the far edge.
    EXPECT_EQ(move.GetX1().GetValue(), 0u);
    EXPECT_EQ(move.GetX2().GetValue(), 320u);
    EXPECT_EQ(move.GetValHighX().GetValue(), 320u);
    EXPECT_EQ(move.GetIOY().GetText(), "D11");
    EXPECT_EQ(move.GetY2().GetValue(), 240u);
    EXPECT_EQ(move.GetValHighY().GetValue(), 240u);
    // The signals are moved, not copied. If they stayed, the next purge would find them again; the
    // last check here shows that a second pass has nothing to do.
    EXPECT_TRUE(multi.m_ioMove.GetText().empty());
    EXPECT_TRUE(multi.m_ioMoveY.GetText().empty());
    EXPECT_FALSE(multi.PurgeUnsupported(false));

    // A model without move dynamics keeps the signals.
    auto terminal = std::make_unique<KindsTerminal>();
    // Set before the terminal is handed over, since the pointer is empty after the move.
    terminal->moveDynamics = false;
    Use(std::move(terminal));
    DGrMultiSymbol kept;
    kept.m_ioMove.SetText("D10");
    // Even the call that may change things leaves the object alone: with no move function to take
    // the signal, emptying the field would lose it.
    EXPECT_FALSE(kept.PurgeUnsupported(true));
    EXPECT_EQ(kept.m_ioMove.GetText(), "D10");
    EXPECT_EQ(kept.GetFuncContainer(), nullptr);
}

TEST_F(GrIndicatorKindsTest, CharacterCountsOfDigitalTextsAndJumps)
{
    // Gives the object one digital property whose on value has the given number of characters.
    // SetFuncContainer replaces the container set before, so a second call on the same object does
    // not add to the first.
    auto withProperty = [](DBase& object, const char* name, std::size_t length) {
        auto container = std::make_unique<DFuncContainer>();
        auto prop = std::make_unique<DDigProp>();
        prop->GetPropertyName().SetText(name);
        prop->GetOnValue().SetText(std::string(length, 'x'));
        container->AddTail(std::move(prop));
        object.SetFuncContainer(std::move(container));
    };
    DGrDigText text;
    EXPECT_EQ(text.GetCharCount(), 5u);  // "DIGTX"
    text.m_textOn.SetText("Run");
    EXPECT_EQ(text.GetCharCount(), 3u);
    text.m_textOff.SetText("Stopped!!");
    EXPECT_EQ(text.GetCharCount(), 7u);  // the base adapter's longest text
    DGrDigText dynamic;
    withProperty(dynamic, "TEXT_ON", 6);
    EXPECT_EQ(dynamic.GetCharCount(), 6u);
    // A digital text follows TEXT_ON but not TEXT, so its count falls back to the 5 of "DIGTX".
    // The jump further down does follow TEXT.
    withProperty(dynamic, "TEXT", 6);
    EXPECT_EQ(dynamic.GetCharCount(), 5u);
    EXPECT_EQ(dynamic.GetCharCountIfUsed(), 0u);  // the base adapter writes no count

    DGrJump jump;
    EXPECT_EQ(jump.m_positions.GetValue(), 10u);  // the adapter's default
    EXPECT_EQ(jump.GetCharCount(), 10u);
    jump.m_positions.SetValue(0);
    EXPECT_EQ(jump.GetCharCount(), 1u);  // Positions counts as at least 1
    jump.m_text.SetText(std::string(30, 'j'));
    // The 30 characters are cut to 18, the longest text this jump adapter allows.
    EXPECT_EQ(jump.GetCharCount(), 18u);
    jump.m_text.SetText("");
    // The text is empty and Positions counts as 1, so the 12 characters of the dynamic value
    // decide.
    withProperty(jump, "TEXT", 12);
    EXPECT_EQ(jump.GetCharCount(), 12u);
    EXPECT_EQ(jump.GetBlockNoTextLimit(), 3u);
    // The same jump goes through two more models without being touched, so the differences in its
    // count come from the adapters alone.
    auto terminal = std::make_unique<KindsTerminal>();
    terminal->jumpAdapter = "NoTextJump";
    Use(std::move(terminal));
    EXPECT_EQ(jump.GetCharCount(), 4u);  // "JUMP"
    // Without the kind the base adapter's answers count.
    terminal = std::make_unique<KindsTerminal>();
    terminal->jumpAdapter = nullptr;
    Use(std::move(terminal));
    EXPECT_FALSE(jump.IsSupportedByTerminal());
    EXPECT_EQ(jump.GetCharCount(), 12u);
}

TEST_F(GrIndicatorKindsTest, JumpsReportTheirTargetBlocks)
{
    DGraphicBlock block(3);
    auto jump = std::make_unique<DGrJump>();
    jump->m_blockNo.SetValue(12);
    // The block takes ownership on AddTail, so the plain pointer is taken first; it stays good as
    // long as the block holds the jump.
    DGrJump* first = jump.get();
    block.AddTail(std::move(jump));
    auto missing = std::make_unique<DGrJump>(40, 0);
    missing->m_blockNo.SetValue(777);  // no such block: reported all the same
    DGrJump* second = missing.get();
    block.AddTail(std::move(missing));
    RecordingSink sink;
    // LinkMacroEvents returns false although it has reported a reference; the result does not tell
    // whether there was one.
    for (const auto& child : block.Children())
        EXPECT_FALSE(child->LinkMacroEvents(sink));
    // The source is the number of the block that holds the jump, and the entries follow the order
    // of the children.
    EXPECT_EQ(sink.references, (std::vector<RecordedReference>{{3, 12, 1, first}, {3, 777, 1, second}}));

    // A jump outside any block has no source number and reports kNoBlock in its place.
    DGrJump loose;
    loose.m_blockNo.SetValue(5);
    RecordingSink looseSink;
    loose.LinkMacroEvents(looseSink);
    EXPECT_EQ(looseSink.references.front().from, BlockReferenceSink::kNoBlock);
}

TEST_F(GrIndicatorKindsTest, TheOPCMaskReadsAndWritesFourHexDigits)
{
    DGrOPC opc;
    EXPECT_EQ(opc.m_mask.GetText(), "0000");  // the adapter's default
    struct Case
    {
        const char* text;
        std::uint32_t value;
        int code;
    };
    // Wrong texts still have a value: "12" gives 0x12, "12345" is cut after four digits to 0x1234,
    // "1G00" stops at the G and gives 1, and the empty text gives 0. The code is what tells them
    // from proper masks.
    const Case cases[] = {{"00FF", 255, kValid},          {"00ff", 255, kValid},           {"ABCD", 0xABCD, kValid},
                          {"12", 0x12, kErrStringTooShort}, {"12345", 0x1234, kErrStringTooLong},
                          {"1G00", 1, kErrInvalidCharacter}, {"", 0, kErrStringTooShort}};
    const TGrKindRules* rules = opc.GetRules();
    ASSERT_NE(rules, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        opc.m_mask.SetText(c.text);
        EXPECT_EQ(opc.GetCodeValue(), c.value);
        // The adapter's rules and the field's own check have to agree on each text.
        EXPECT_EQ(rules->ValidateField(opc, int(GrRole::Mask), opc.m_mask), c.code);
        EXPECT_EQ(opc.m_mask.IsValid(), c.code == kValid);
    }
    // 4660 is 0x1234. Writing always gives four digits, and letters come out in upper case though
    // reading takes both cases.
    opc.SetCodeValue(4660);
    EXPECT_EQ(opc.m_mask.GetText(), "1234");
    opc.SetCodeValue(0xabcd);
    EXPECT_EQ(opc.m_mask.GetText(), "ABCD");
    // The mask, the codes and the operator switch exist without the kind too.
    Use(std::make_unique<GraphicTestTerminal>());
    EXPECT_TRUE(opc.m_mask.IsAvailable());
    EXPECT_TRUE(opc.m_codeOn.IsAvailable());
    // The signal, unlike the mask, depends on the kind's adapter and is gone once the plain test
    // model is in use.
    EXPECT_FALSE(opc.m_io.IsAvailable());
}

TEST_F(GrIndicatorKindsTest, FillPointsAreHitAndHandledTwoPixelsAround)
{
    DGrDigFill fill;
    EXPECT_EQ(fill.GetWidth(), 1);
    fill.SetX(50);
    fill.SetY(60);
    // Asks for 31 by 31, but a fill is a single point and stays one pixel wide.
    fill.SetRect({0, 0, 30, 30});
    EXPECT_EQ(fill.GetWidth(), 1);
    // The rectangle named another corner, so the point is put back: the numbers below count from
    // 50, 60.
    fill.SetX(50);
    fill.SetY(60);
    EXPECT_TRUE(fill.HitTest(48, 58));
    EXPECT_TRUE(fill.HitTest(52, 62));
    EXPECT_FALSE(fill.HitTest(47, 60));
    EXPECT_FALSE(fill.HitTest(50, 63));
    EXPECT_EQ(fill.GetBoundingRect(), GrRect(48, 58, 52, 62));
    EXPECT_TRUE(fill.IntersectsRect(51, 61, 60, 70));
    // The bounding box ends at 52, 62, and sharing only that corner is no overlap, while HitTest
    // accepts the same point.
    EXPECT_FALSE(fill.IntersectsRect(52, 62, 60, 70));  // only touching
    // The handles run row by row from the top left and skip the centre, each two pixels from 50,
    // 60. Callers go by the index, so the order matters as much as the places.
    const std::tuple<int, int, int> handles[] = {{DGrObject::kHandleTopLeft, 48, 58},    {DGrObject::kHandleTop, 50, 58},
                                                 {DGrObject::kHandleTopRight, 52, 58},   {DGrObject::kHandleLeft, 48, 60},
                                                 {DGrObject::kHandleRight, 52, 60},      {DGrObject::kHandleBottomLeft, 48, 62},
                                                 {DGrObject::kHandleBottom, 50, 62},     {DGrObject::kHandleBottomRight, 52, 62}};
    for (int i = 0; i < 8; ++i) {
        int kind = 0;
        GrPoint point;
        ASSERT_TRUE(fill.GetHandle(i, kind, point));
        EXPECT_EQ(std::make_tuple(kind, point.x, point.y), handles[i]) << i;
    }
    int kind = 0;
    GrPoint point;
    // Index 8 is one past the last handle; the false result is how a caller learns where to stop.
    EXPECT_FALSE(fill.GetHandle(8, kind, point));
    DFPattern pattern;
    pattern.SetValue(2);
    EXPECT_TRUE(fill.SetPattern(pattern));
    EXPECT_EQ(fill.m_pattern.GetValue(), 2u);
}

TEST_F(GrIndicatorKindsTest, ChecksNameTheFieldAtFaultAndWantASignal)
{
    // The project test is a global switch, so it is turned off again before anything is returned.
    // The code is read after that, which works because switching off leaves the last code in
    // place.
    const auto verify = [](DGrObject& object) {
        SetProjectTestActive(true, true);
        const bool valid = object.Verify(0);
        SetProjectTestActive(false, true);
        return std::make_pair(valid, GetLastValidationCode());
    };
    struct Case
    {
        std::unique_ptr<DGrObject> object;
        int code;            // of the adapter's check
        // Read only when code is not kValid; in the other rows it is a filler.
        GrRole badRole;
    };
    auto named = std::make_unique<DGrDigSymbol>();
    // The off name stays blank, yet the fault reported is the unknown on name: one filled name
    // satisfies a digital symbol, while the multiple symbol below fails for having none.
    named->m_symbolOn.SetText("nosuch");
    auto blank = std::make_unique<DGrMultiSymbol>();
    auto longJump = std::make_unique<DGrJump>();
    // One character more than the 18 that the jump adapter allows.
    longJump->m_text.SetText(std::string(19, 'x'));
    auto zeroJump = std::make_unique<DGrJump>();
    zeroJump->m_positions.SetValue(0);
    auto opc = std::make_unique<DGrOPC>();
    opc->m_symbolOn.SetText("lamp0");
    opc->m_mask.SetText("xyz");  // not part of the object check
    Case cases[] = {
        {std::move(named), kErrSymbolNotFound, GrRole::SymbolOn},
        {std::move(blank), kErrFieldBlank, GrRole::Symbol},
        {std::move(longJump), kErrStringTooLong, GrRole::Text},
        {std::move(zeroJump), kErrNotPositive, GrRole::Positions},
        {std::move(opc), kValid, GrRole::IO},
        {std::make_unique<DGrDigFill>(), kValid, GrRole::IO},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.object->GetKeyNameOfType());
        const DDataField* badField = nullptr;
        const TGrKindRules* rules = TGrKindRules::Current(c.object->GetType());
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(rules->ValidateObject(*c.object, badField), c.code);
        if (c.code != kValid) {
            // Compares addresses: the check has to point at the field inside this object, so that
            // the user can be taken to it.
            EXPECT_EQ(badField, GrKind::FindField(*c.object, c.badRole));
        }
        // No object in the table passes: four fail the adapter's check, and the last two pass it
        // but have no signal.
        const auto [valid, code] = verify(*c.object);
        EXPECT_FALSE(valid);
        // Past the adapter's check, an object that needs a signal fails without one.
        if (c.code == kValid) {
            EXPECT_EQ(code, kErrObjectWithoutIO);
        }
    }
    DGrJump jump;
    EXPECT_TRUE(verify(jump).first);  // a jump needs no signal
}

} // namespace

namespace {

// A graphic block gives static symbols named after a built-in symbol the case of the display:
// upper on colours, lower on two colours; other names stay.
TEST_F(GrIndicatorKindsTest, GraphicBlocksRecaseBuiltInSymbolNamesByTheDisplay)
{
    // A display with more than two colours gives upper case, one with two gives lower.
    for (const std::uint32_t colours : {16u, 2u}) {
        SCOPED_TRACE(colours);
        auto terminal = std::make_unique<KindsTerminal>();
        terminal->colours = colours;
        Use(std::move(terminal));
        DGraphicBlock block(3);
        auto builtIn = std::make_unique<DGrStaticSymbol>();
        // Mixed case finds the built-in symbol all the same, and as it differs from both results,
        // either display has to change it.
        builtIn->m_symbol.SetText("Lamp0");
        DGrStaticSymbol* named = builtIn.get();
        block.AddTail(std::move(builtIn));
        auto other = std::make_unique<DGrStaticSymbol>(20, 0);
        other->m_symbol.SetText("Valve");
        DGrStaticSymbol* kept = other.get();
        block.AddTail(std::move(other));
        // Works on the terminal passed in, here the one that Use has just installed.
        block.RecaseBuiltInSymbolNames(*m_terminal);
        EXPECT_EQ(named->m_symbol.GetText(), colours > 2 ? "LAMP0" : "lamp0");
        EXPECT_EQ(kept->m_symbol.GetText(), "Valve");
    }
}

} // namespace

namespace {

TEST_F(GrIndicatorKindsTest, PrintoutsListTheKindsOnOneLineOrWithLabels)
{
    DGrDigSymbol digital;
    digital.SetX(10);
    digital.SetY(20);
    digital.m_symbolOff.SetText("LAMP0");
    digital.m_symbolOn.SetText("LAMP1");
    digital.m_man.SetValue(1);
    // The short form pads names to 8 characters and coordinates to 3, so that the lines of a
    // listing form columns; the labelled form prints them unpadded.
    ExpectInOrder(Listing(digital, true), {"DIGITAL SYMBOL", "[ 10, 20]", "0[   LAMP0] 1[   LAMP1] MAN"});
    ExpectInOrder(Listing(digital, false),
                  {"DIGITAL SYMBOL  [10,20]", "Symbol OFF", ": LAMP0", "Symbol ON", ": LAMP1", "Maneuverable", ": YES"});

    DGrMultiSymbol multi;
    // Slots 2 and 9 are filled with gaps between them, so the printout must give each name its own
    // index and not a running number.
    multi.m_symbols[2].SetText("VALVE");
    multi.m_symbols[9].SetText("PUMP");
    ExpectInOrder(Listing(multi, true), {"MULTISYMBOL", "2", "VALVE", "9", "PUMP"});
    ExpectInOrder(Listing(multi, false), {"MULTISYMBOL", "Symbol 2", ": VALVE", "Symbol 9", ": PUMP"});

    DGrJump jump;
    jump.m_blockNo.SetValue(12);
    jump.m_text.SetText("Next");
    ExpectInOrder(Listing(jump, true), {"JUMP", "->12"});
    // Positions and Frame were not set here; the labelled form prints their defaults too.
    ExpectInOrder(Listing(jump, false), {"JUMP  [0,0]", "Jump->", ": 12", "Text", ": Next", "Positions", ": 10",
                                         "Frame", ": Raised"});

    DGrOPC opc;
    opc.SetCodeValue(0x00FF);
    opc.m_codeOn.SetValue(7);
    // The title printed for this kind is "OBC". The mask appears as four hex digits, the codes as
    // decimal numbers.
    ExpectInOrder(Listing(opc, false), {"OBC", "Mask (hex)", ": 00FF", "Maneuverable", ": NO", "Code off", ": 0",
                                        "Code on", ": 7"});
    DGrStaticSymbol fixed;
    fixed.m_symbol.SetText("PUMP.BMP");
    ExpectInOrder(Listing(fixed, true), {"STATIC SYMBOL", "PUMP.BMP"});
}

} // namespace
