/*
 * Tests the dynamic objects of text blocks: their defaults, checks, lengths, sizes, storage, model
 * changes, ordering, description import, printing and references. The fixture installs a
 * configurable test terminal as the current model, and the objects take their rules and defaults
 * from the adapters that terminal names. Most tests run a table of cases holding a maker and a
 * change, so an object is created only after the wanted model is in place. Tests of model changes
 * also keep a second terminal as the previous model.
 */
#include "tests/model/BlockTestSupport.h"
#include "tests/model/GraphicTestSupport.h"
#include "tests/model/TextBlockTestSupport.h"

#include "core/Archive.h"
#include "core/BlockReferenceSink.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextPrintDevice.h"
#include "core/TextFormFile.h"
#include "model/DTxDynamicKinds.h"
#include "model/TTxDynamicRules.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// The test model (40 x 16 text display) with the base adapters of the eight text dynamics, or
// with the named variants of the library text and the multiple choice; touch keys on request.
class DynamicsTerminal : public BlockTestTerminal
{
public:
    // Read again at each adapter query. The terminal keeps the bare pointer, so the name has to
    // outlive it; the tests pass string literals.
    const char* choiceVariant = "TOTxMultipleChoice";
    const char* libVariant = "TOTxLibText";
    bool touchKeys = false;
    // The addresses and numbers the descriptions' application numbers hand to the model.
    mutable std::vector<std::pair<std::string, int>> applied;

    // Records the call instead of acting on it. The function is const in the base class, which is
    // why the list it appends to is mutable.
    void SetIOApplicationNumber(DIOValue& io, int number) const override { applied.emplace_back(io.GetText(), number); }

protected:
    // Makes 990 the one special block of this model, which the import test for special blocks
    // depends on. The array is static because a span does not own its elements.
    std::span<const int> GetSpecialBlockNumbers() const override
    {
        static const int numbers[] = {990};
        return numbers;
    }
    // Names the adapter of each kind. The touch key's name is null unless the test asked for touch
    // keys, which is how the model says it has none; kinds not listed here go to the base
    // terminal.
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        switch (kind) {
        case AdapterKind::TxAnaNumeric: return "TOTxAnaNumeric";
        case AdapterKind::TxAnaBar: return "TOTxAnaBar";
        case AdapterKind::TxDigText: return "TOTxDigText";
        case AdapterKind::TxJump: return "TOTxJump";
        case AdapterKind::TxDateTime: return "TOTxDateTime";
        case AdapterKind::TxText: return "TOTxText";
        case AdapterKind::TxLibText: return libVariant;
        case AdapterKind::TxMultipleChoice: return choiceVariant;
        case AdapterKind::GrTouchKey: return touchKeys ? "TOGrTouchKey" : nullptr;
        default: return BlockTestTerminal::GetAdapterVariant(kind);
        }
    }
};

using Maker = std::function<std::unique_ptr<DTxFieldObject>()>;

// Wraps the creation instead of creating at once. Each call gives a new object that takes its
// defaults from the model current at that moment, so one table can serve before and after a model
// change.
template <class Kind>
Maker Make()
{
    return [] { return std::make_unique<Kind>(); };
}

class TextDynamicsTest : public BlockTest
{
protected:
    // The base fixture is set up first, and then its terminal is replaced by the one with the text
    // dynamics adapters.
    void SetUp() override
    {
        BlockTest::SetUp();
        UseModel();
    }

    // Builds a terminal without making it current. Tests of model changes use this for the
    // previous model, which has to exist beside the current one.
    static std::unique_ptr<DynamicsTerminal> Model(const char* choiceVariant = "TOTxMultipleChoice",
                                                   const char* libVariant = "TOTxLibText", bool touchKeys = false)
    {
        auto terminal = std::make_unique<DynamicsTerminal>();
        terminal->choiceVariant = choiceVariant;
        terminal->libVariant = libVariant;
        terminal->touchKeys = touchKeys;
        return terminal;
    }

    // Hands the new terminal to the fixture and makes it the current model. The returned reference
    // stays good until the next UseModel or NoModel replaces that terminal.
    DynamicsTerminal& UseModel(const char* choiceVariant = "TOTxMultipleChoice", const char* libVariant = "TOTxLibText",
                               bool touchKeys = false)
    {
        auto terminal = Model(choiceVariant, libVariant, touchKeys);
        DynamicsTerminal& result = *terminal;
        Use(std::move(terminal));
        return result;
    }

    // Leaves the test without a current model. The hold on the current terminal is released before
    // the terminal it refers to.
    void NoModel()
    {
        m_current.reset();
        m_terminal.reset();
    }

    // The object check's code and the key of the failing field ("" when it passes).
    static std::pair<int, std::string> Check(const DTxFieldObject& object)
    {
        // Starts at -1 so that a check which fails without naming a field leads to a null field
        // below and so to an empty key. The date/time object without any part selected is such a
        // case.
        int bad = -1;
        const int code = object.GetRules()->ValidateObject(object, bad);
        const DDataField* field = object.GetField(bad);
        return {code, code == kValid || !field ? std::string() : std::string(field->GetKeyName())};
    }
};

// ---- defaults ----

struct DefaultCase
{
    const char* kind;
    Maker make;
    const char* key;
    // Expected under the fixture's terminal, then without any terminal. Both are doubles because
    // GetNumber returns all numeric fields in one type.
    double withModel;
    double withoutModel;
};

// Runs the table twice, first with the adapters and then with none. The makers are called inside
// the loops, so the second round creates its objects after the model has gone.
TEST_F(TextDynamicsTest, DefaultsComeFromTheKindsAdapterAndZeroWithoutOne)
{
    // The bar's direction is the exception to the zeros: without a model it is 1, not 0. The other
    // rows fall back to 0, even the gain, which is 1 with an adapter.
    const DefaultCase cases[] = {
        {"numeric", Make<DTxAnaNumeric>(), "Positions", 5, 0},
        {"numeric", Make<DTxAnaNumeric>(), "MinValue", -32768, 0},
        {"numeric", Make<DTxAnaNumeric>(), "MaxValue", 32767, 0},
        {"numeric", Make<DTxAnaNumeric>(), "Gain", 1, 0},
        {"numeric", Make<DTxAnaNumeric>(), "ZeroFill", 0, 0},
        {"bar", Make<DTxAnaBar>(), "Positions", 40, 0},
        {"bar", Make<DTxAnaBar>(), "MaxValue", 100, 0},
        {"bar", Make<DTxAnaBar>(), "Direction", 2, 1},
        {"digital", Make<DTxDigText>(), "Man", 0, 0},
        {"jump", Make<DTxJump>(), "BlockNo", 0, 0},
        {"date", Make<DTxDateTime>(), "Time", 1, 0},
        {"date", Make<DTxDateTime>(), "Weekday", 0, 0},
        {"text", Make<DTxText>(), "Positions", 8, 0},
        {"library", Make<DTxLibText>(), "Positions", 0, 0},
        {"choice", Make<DTxMultipleChoice>(), "Man", 0, 0},
    };
    for (const DefaultCase& c : cases)
        EXPECT_EQ(c.make()->GetNumber(c.key), c.withModel) << c.kind << " " << c.key;
    NoModel();
    for (const DefaultCase& c : cases) {
        auto object = c.make();
        EXPECT_EQ(object->GetNumber(c.key), c.withoutModel) << c.kind << " " << c.key;
        // The object can still be created and read without a model; it merely reports that the
        // terminal does not support it.
        EXPECT_FALSE(object->IsSupportedByTerminal()) << c.kind;
    }
}

// Availability is worked out when asked and not stored: the same numeric object offers "Man" at
// first and no longer does once a model with touch keys is current.
TEST_F(TextDynamicsTest, AvailabilityFollowsTheAdapterAndTouchKeys)
{
    DTxAnaNumeric numeric;
    EXPECT_TRUE(numeric.FindField("Man")->IsAvailable());
    EXPECT_FALSE(numeric.FindField("SecurityLevel")->IsAvailable());
    EXPECT_FALSE(numeric.FindField("ZeroFill")->IsAvailable());
    EXPECT_TRUE(numeric.FindField("Decimals")->IsAvailable());
    UseModel("TOTxMultipleChoice", "TOTxLibText", true);
    EXPECT_FALSE(numeric.FindField("Man")->IsAvailable());
    // Switches to a library text variant that offers the security level and the index range, which
    // is why a new object of that kind is looked at here.
    UseModel("TOTxMultipleChoice", "TOTxLibText_J300_400");
    DTxLibText library;
    EXPECT_TRUE(library.FindField("SecurityLevel")->IsAvailable());
    EXPECT_TRUE(library.FindField("StartIndex")->IsAvailable());
}

// ---- checks ----

struct CheckCase
{
    const char* name;
    Maker make;
    std::function<void(DTxFieldObject&)> change;
    int code;
    // Empty when the object passes, and also when the failure belongs to no single field.
    const char* badField;
};

// Each case starts from a valid or blank default object and changes as little as needed, so the
// reported code can be traced to that change.
TEST_F(TextDynamicsTest, ObjectChecksNameTheirFirstFailingField)
{
    // Returns a change to be applied later. It captures by copy because the returned function
    // outlives the call; the key is kept as a pointer, which suits the literals used here.
    const auto set = [](const char* key, double value, int entry = 0) {
        return [=](DTxFieldObject& o) { o.SetNumber(key, value, entry); };
    };
    const auto text = [](const char* key, const char* value, int entry = 0) {
        return [=](DTxFieldObject& o) { o.SetFieldText(key, value, entry); };
    };
    // Joins two changes, with the comma making the first run before the second.
    const auto both = [](std::function<void(DTxFieldObject&)> a, std::function<void(DTxFieldObject&)> b) {
        return [=](DTxFieldObject& o) { a(o), b(o); };
    };
    // Limits are tried on both sides where possible. Two decimals fail with 3 positions and pass
    // with 4. The row has 40 columns, so 41 positions fail; the bar may use the whole screen, 40 x
    // 16 = 640 cells, so it fails at 641. The bar's minimum of 200 is refused because its default
    // maximum is 100. Gain 1e-40 and offset 1e39 lie outside the normal range of a 32-bit float.
    const CheckCase cases[] = {
        {"numeric defaults", Make<DTxAnaNumeric>(), [](DTxFieldObject&) {}, kValid, ""},
        {"decimals beyond positions", Make<DTxAnaNumeric>(), both(set("Positions", 3), set("Decimals", 2)),
         kErrTooLarge, "Decimals"},
        {"decimals fit", Make<DTxAnaNumeric>(), both(set("Positions", 4), set("Decimals", 2)), kValid, ""},
        {"min above max", Make<DTxAnaNumeric>(), both(set("MinValue", 10), set("MaxValue", 5)), kErrMinNotBelowMax,
         "MinValue"},
        {"gain 0", Make<DTxAnaNumeric>(), set("Gain", 0), kErrTooSmall, "Gain"},
        {"gain 1e-40", Make<DTxAnaNumeric>(), set("Gain", 1e-40), kErrAbsTooSmall, "Gain"},
        {"offset 1e39", Make<DTxAnaNumeric>(), set("Offset", 1e39), kErrAbsTooLarge, "Offset"},
        {"positions 0", Make<DTxAnaNumeric>(), set("Positions", 0), kErrTooSmall, "Positions"},
        {"positions beyond the row", Make<DTxAnaNumeric>(), set("Positions", 41), kErrTooLarge, "Positions"},
        {"bar over the screen", Make<DTxAnaBar>(), set("Positions", 641), kErrTooLarge, "Positions"},
        {"bar min above max", Make<DTxAnaBar>(), set("MinValue", 200), kErrMinNotBelowMax, "MinValue"},
        {"bar direction", Make<DTxAnaBar>(), set("Direction", 3), kErrNotValid, "Direction"},
        {"digital blank", Make<DTxDigText>(), [](DTxFieldObject&) {}, kAllStringsBlank, "TextOn"},
        {"digital text too long", Make<DTxDigText>(), text("TextOn", "12345678"), kErrStringTooLong, "TextOn"},
        {"digital one text", Make<DTxDigText>(), text("TextOff", "OFF"), kValid, ""},
        {"no date part", Make<DTxDateTime>(), set("Time", 0), kErrNoOptionSelected, ""},
        {"text positions 0", Make<DTxText>(), set("Positions", 0), kErrTooSmall, "Positions"},
        {"jump", Make<DTxJump>(), set("BlockNo", 7), kValid, ""},
        {"choice blank", Make<DTxMultipleChoice>(), [](DTxFieldObject&) {}, kAllStringsBlank, "Text"},
        {"choice one text", Make<DTxMultipleChoice>(), text("Text", "ON", 5), kValid, ""},
        {"choice text too long", Make<DTxMultipleChoice>(), text("Text", "12345678", 2), kErrStringTooLong, "Text"},
    };
    for (const CheckCase& c : cases) {
        auto object = c.make();
        c.change(*object);
        const auto [code, field] = Check(*object);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(field, c.badField) << c.name;
    }
}

// The range may span 64 entries: 10 to 73 passes and 10 to 74 is one too many. A reversed range is
// refused, while 0 and 0 is accepted although the start is not below the end.
TEST_F(TextDynamicsTest, LibraryIndexRangeOnTheVariantsThatOfferIt)
{
    UseModel("TOTxMultipleChoice", "TOTxLibText_J700_400");
    const struct
    {
        double start, end;
        int code;
    } cases[] = {{10, 73, kValid}, {10, 74, kErrOutOfRange}, {20, 10, kErrMinNotBelowMax}, {0, 0, kValid}};
    for (const auto& c : cases) {
        DTxLibText object;
        object.SetNumber("StartIndex", c.start);
        object.SetNumber("EndIndex", c.end);
        int bad = -1;
        const int code = object.GetRules()->ValidateObject(object, bad);
        // The table must exist; without a project every number names none.
        if (code == kErrUndefinedMessageLibrary)
            continue;
        EXPECT_EQ(code, c.code) << c.start << "-" << c.end;
        if (c.code != kValid) {
            // Both kinds of failure are reported at the start index, even where the end index is
            // the value that went too far.
            EXPECT_EQ(object.GetField(bad)->GetKeyName(), std::string("StartIndex"));
        }
    }
}

// The same numeric object passes and then fails, so the project test state alone makes the
// difference. This lets users save unfinished objects while a project test still finds them.
TEST_F(TextDynamicsTest, EmptySignalIsReportedOnlyDuringAProjectTest)
{
    DTxAnaNumeric numeric;
    EXPECT_TRUE(numeric.Verify(0));
    SetProjectTestActive(true, true);
    EXPECT_FALSE(numeric.Verify(0));
    DTxDateTime date;
    EXPECT_TRUE(date.Verify(0));  // no signal to connect
}

// ---- lengths ----

TEST_F(TextDynamicsTest, LengthsFollowTheKindsSettings)
{
    // For a numeric object the length is the number of positions it was given.
    DTxAnaNumeric numeric;
    numeric.SetNumber("Positions", 7);
    EXPECT_EQ(numeric.GetLength(), 7u);
    // The longer of the two texts counts, here "abcdefg" with 7 against "abc" with 3. With both
    // texts empty the object still takes one cell.
    DTxDigText digital;
    EXPECT_EQ(digital.GetLength(), 1u);
    digital.SetFieldText("TextOn", "abc");
    digital.SetFieldText("TextOff", "abcdefg");
    EXPECT_EQ(digital.GetLength(), 7u);
    DTxText text;
    // Zero positions are refused by the object check, yet the length stays at 1 so that the object
    // keeps a cell.
    text.SetNumber("Positions", 0);
    EXPECT_EQ(text.GetLength(), 1u);
    DTxJump jump;
    EXPECT_EQ(jump.GetLength(), 1u);
    DTxMultipleChoice choice;
    EXPECT_EQ(choice.GetLength(), 1u);
    // Set at entry 6 with the other entries blank, so the length must come from the texts as a
    // whole and not from the first one.
    choice.SetFieldText("Text", "four", 6);
    EXPECT_EQ(choice.GetLength(), 4u);
    DTxLibText library;
    library.SetNumber("Positions", 12);
    // The library text keeps its computed size, so RecomputeSize has to follow a change of the
    // positions before the length is read.
    library.RecomputeSize();
    EXPECT_EQ(library.GetLength(), 12u);
    // With 0 positions the length depends on the message table instead of a fixed number.
    library.SetNumber("Positions", 0);
    library.RecomputeSize();
    EXPECT_EQ(library.GetLength(), 1u);  // no such table
    DTxDateTime date;
    EXPECT_EQ(date.GetLength(), 0u);  // no clock setup without a project
}

// The jump's edit takes a block number as long as its adapter allows; the other kinds have none.
TEST_F(TextDynamicsTest, OnlyTheJumpHasABlockNumberLimit)
{
    // The limit counts characters, so a block number of up to three digits can be typed.
    EXPECT_EQ(DTxJump().GetBlockNoTextLimit(), 3u);
    EXPECT_EQ(DTxAnaNumeric().GetBlockNoTextLimit(), 0u);
    NoModel();
    EXPECT_EQ(DTxJump().GetBlockNoTextLimit(), 0u);
}

// ---- memory ----

TEST_F(TextDynamicsTest, MemorySizesOfTheBaseAdapters)
{
    // The objects are made with their defaults, so a new stored field or another default text
    // changes these sizes.
    const std::pair<Maker, std::uint32_t> cases[] = {
        {Make<DTxAnaNumeric>(), 32}, {Make<DTxAnaBar>(), 31}, {Make<DTxDigText>(), 27},
        {Make<DTxJump>(), 9},        {Make<DTxDateTime>(), 11}, {Make<DTxText>(), 13},
    };
    for (const auto& [make, size] : cases) {
        auto object = make();
        // GetSize returns the figure worked out here, so the recalculation has to come first.
        object->RecalcSize();
        EXPECT_EQ(object->GetSize(), size) << object->GetKeyNameOfType();
    }
}

// ---- text form and archive ----

TEST_F(TextDynamicsTest, EveryKindComesBackFromTheTextFormAndTheArchive)
{
    // Each change moves at least one field away from its default. The indexed fields of the
    // multiple choice are set at both ends, entries 0 and 7, to catch a lost or shifted entry.
    const std::pair<Maker, std::function<void(DTxFieldObject&)>> cases[] = {
        {Make<DTxAnaNumeric>(),
         [](DTxFieldObject& o) { o.SetNumber("Positions", 9), o.SetNumber("Gain", 2.5), o.SetNumber("Man", 1); }},
        {Make<DTxAnaBar>(), [](DTxFieldObject& o) { o.SetNumber("Direction", 1), o.SetNumber("MinValue", -5); }},
        {Make<DTxDigText>(), [](DTxFieldObject& o) { o.SetFieldText("TextOn", "RUN"), o.SetFieldText("TextOff", "STOP"); }},
        {Make<DTxJump>(), [](DTxFieldObject& o) { o.SetNumber("BlockNo", 42); }},
        {Make<DTxDateTime>(), [](DTxFieldObject& o) { o.SetNumber("Date", 1), o.SetNumber("Weekday", 1); }},
        {Make<DTxText>(), [](DTxFieldObject& o) { o.SetNumber("Positions", 20); }},
        {Make<DTxLibText>(), [](DTxFieldObject& o) { o.SetNumber("No", 3), o.SetNumber("Positions", 11); }},
        {Make<DTxMultipleChoice>(),
         [](DTxFieldObject& o) { o.SetFieldText("Text", "LAST", 7), o.SetNumber("Man", 1, 7), o.SetNumber("Man", 1, 0); }},
    };
    for (const auto& [make, change] : cases) {
        auto object = make();
        object->SetCell({2, 3});
        change(*object);
        const std::string text = WriteTextForm(*object);
        auto read = make();
        // Stops at an unreadable text, since the comparisons below would only repeat that failure.
        ASSERT_TRUE(ReadTextForm(text, *read)) << text;
        EXPECT_TRUE(read->IsEquivalent(*object)) << text;
        // Writing the object that was read must give the same text again, which also catches
        // fields IsEquivalent might not compare.
        EXPECT_EQ(WriteTextForm(*read), text);
        auto loaded = ArchiveRoundTrip(*object);
        // Guards the pointer before it is followed on the next lines.
        ASSERT_NE(loaded, nullptr) << text;
        EXPECT_TRUE(loaded->IsEquivalent(*object)) << text;
        auto fresh = make();
        // Proves the equivalences above mean something: if a default object were equal too,
        // reading nothing at all would pass.
        EXPECT_FALSE(fresh->IsEquivalent(*object)) << text;
    }
}

TEST_F(TextDynamicsTest, MultipleChoiceKeysRunOverTheGroupsInPairs)
{
    // The signals come first, then the text and the flag of group 0, then those of group 1. The
    // numbers in the keys count from 0, so entry 1 is written as Text_1.
    DTxMultipleChoice choice;
    choice.SetFieldText("Text", "B", 1);
    const std::string text = WriteTextForm(choice);
    EXPECT_NE(text.find("Text_1=B"), std::string::npos) << text;
    EXPECT_LT(text.find("IO_2"), text.find("Text_0")) << text;
    EXPECT_LT(text.find("Man_0"), text.find("Text_1")) << text;
}

// ---- the security-level rule ----

TEST_F(TextDynamicsTest, SecurityLevelFamiliesKeepOnlyTheFirstSignal)
{
    // Written under the fixture's base variant, which stores all three signals M1, M2 and M3. The
    // lambda runs at once, before the loop switches the model, so both variants read the same
    // text.
    const std::string threeSignals = [] {
        DTxMultipleChoice choice;
        for (int s = 0; s < 3; ++s)
            choice.FindField("IO", s)->SetText(std::string(1, 'M') + char('1' + s));
        return WriteTextForm(choice);
    }();
    // The base variant keeps three signals and the J300 variant one. The drop happens while
    // reading, without any model change being announced.
    for (const auto& [variant, kept] : {std::pair{"TOTxMultipleChoice", 3}, {"TOTxMultipleChoice_J300", 1}}) {
        UseModel(variant);
        DTxMultipleChoice read;
        ASSERT_TRUE(ReadTextForm(threeSignals, read));
        int set = 0;
        for (int s = 0; s < 3; ++s)
            set += read.GetFieldText("IO", s).empty() ? 0 : 1;
        // The security level is offered exactly where a single signal is kept, so both checks can
        // be driven by the same number.
        EXPECT_EQ(set, kept) << variant;
        EXPECT_EQ(read.FindField("SecurityLevel")->IsAvailable(), kept == 1) << variant;
    }
}

// ---- model change ----

struct PurgeCase
{
    // One field carried from one model to another. The previous model is built by from and the new
    // one is installed by to; both are functions so that nothing is created before the case runs.
    const char* name;
    Maker make;
    // May return null, which stands for a model change without a known previous model.
    std::function<std::unique_ptr<DynamicsTerminal>()> from;
    std::function<void()> to;
    const char* key;
    double value;
    // Whether PurgeUnsupported should report a change, and with it whether the field falls back to
    // its default.
    bool purged;
};

// A field is reset when the previous model offered it and the new one does not. In the last case
// "Man" is just as unavailable on the new model, but with no previous model to compare against its
// value stays.
TEST_F(TextDynamicsTest, ModelChangeResetsOnlyTheFieldsTheNewModelDoesNotOffer)
{
    const auto base = [] { return Model(); };
    const PurgeCase cases[] = {
        {"maneuverable on touch keys", Make<DTxAnaNumeric>(), base, [&] { UseModel("TOTxMultipleChoice", "TOTxLibText", true); },
         "Man", 1, true},
        {"positions stay", Make<DTxAnaNumeric>(), base, [&] { UseModel("TOTxMultipleChoice", "TOTxLibText", true); },
         "Positions", 7, false},
        {"index range of the variant", Make<DTxLibText>(), [] { return Model("TOTxMultipleChoice", "TOTxLibText_J700_400"); },
         [&] { UseModel(); }, "EndIndex", 5, true},
        {"security level of the variant", Make<DTxMultipleChoice>(), [] { return Model("TOTxMultipleChoice_J300"); },
         [&] { UseModel(); }, "SecurityLevel", 3, true},
        {"no previous model", Make<DTxAnaNumeric>(), [] { return nullptr; },
         [&] { UseModel("TOTxMultipleChoice", "TOTxLibText", true); }, "Man", 1, false},
    };
    for (const PurgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the scoped setting below, which refers to it, so that it is destroyed
        // after that setting has ended.
        const std::unique_ptr<DynamicsTerminal> previous = c.from();
        c.to();
        const ScopedPreviousTerminal change(previous.get());
        auto object = c.make();
        // The default under the new model, taken before the value is set; a purge must bring the
        // field back to exactly this.
        const double fresh = object->GetNumber(c.key);
        object->SetNumber(c.key, c.value);
        // Passing false asks whether anything would be reset, true carries it out. Both passes
        // have to give the same answer.
        EXPECT_EQ(object->PurgeUnsupported(false), c.purged);
        EXPECT_EQ(object->GetNumber(c.key), c.value);  // the query changes nothing
        EXPECT_EQ(object->PurgeUnsupported(true), c.purged);
        EXPECT_EQ(object->GetNumber(c.key), c.purged ? fresh : c.value);
    }
}

// Onto a model with a security level a multiple choice keeps its first signal only, and the query
// pass tells of it.
TEST_F(TextDynamicsTest, ModelChangeToASecurityLevelFamilyEmptiesTheFurtherSignals)
{
    // Built like the fixture's base model, which supports three signals, while the J300 variant
    // made current next keeps one.
    const std::unique_ptr<DynamicsTerminal> previous = Model();
    UseModel("TOTxMultipleChoice_J300");
    const ScopedPreviousTerminal change(previous.get());
    DTxMultipleChoice choice;
    // Joins the three signals with commas, so that an emptied one remains visible: "M1,," means
    // the second and third are blank.
    const auto signals = [&] {
        return choice.GetFieldText("IO", 0) + "," + choice.GetFieldText("IO", 1) + "," + choice.GetFieldText("IO", 2);
    };
    for (int s = 0; s < 3; ++s)
        choice.FindField("IO", s)->SetText(std::string(1, 'M') + char('1' + s));
    EXPECT_TRUE(choice.PurgeUnsupported(false));
    EXPECT_EQ(signals(), "M1,M2,M3");
    EXPECT_TRUE(choice.PurgeUnsupported(true));
    EXPECT_EQ(signals(), "M1,,");
    // Asking again after the purge finds nothing left to do, so running it twice is harmless.
    EXPECT_FALSE(choice.PurgeUnsupported(false));
}

// ---- the alarm ordering ----

TEST_F(TextDynamicsTest, OrderingDecidesByTheFirstDifferingField)
{
    // Two new objects are equal, so neither comparison may hold; an ordering that broke this could
    // not be used for sorting.
    DTxAnaNumeric a;
    DTxAnaNumeric b;
    EXPECT_FALSE(a.IsLess(b));
    EXPECT_FALSE(a.IsGreater(b));
    // The default is 5 positions, so a comes before b.
    a.SetNumber("Positions", 4);
    b.SetNumber("MinValue", -40000);  // a later field decides nothing once Positions differs
    EXPECT_TRUE(a.IsLess(b));
    EXPECT_FALSE(b.IsLess(a));
    EXPECT_TRUE(b.IsGreater(a));
    // Back to the default, so both have 5 positions and the minimum decides: -40000 in b against
    // the default -32768 in a.
    a.SetNumber("Positions", 5);
    EXPECT_TRUE(b.IsLess(a));
    DTxAnaNumeric c;
    c.SetNumber("ZeroFill", 1);  // not compared
    EXPECT_FALSE(c.IsLess(DTxAnaNumeric()));

    DTxDigText x;
    DTxDigText y;
    x.SetFieldText("TextOn", "A");
    y.SetFieldText("TextOn", "B");
    // The flags are set against the texts. By "Man" alone y would come first, but "A" before "B"
    // decides while the texts differ; the flags count once both texts are "A".
    y.SetNumber("Man", 0);
    x.SetNumber("Man", 1);
    EXPECT_TRUE(x.IsLess(y));
    y.SetFieldText("TextOn", "A");
    EXPECT_TRUE(y.IsLess(x));  // false before true
}

// ---- the description import ----

// A block imported from a description; "" when the import refused it.
std::string Imported(const std::string& description, DTextBlock& block, int* state = nullptr)
{
    TextFormFile file;
    file.OpenText(description);
    // Moves to the first section line, where ImportDescription takes over, or to the end of the
    // file if there is no section.
    while (file.NextLine() && !file.IsSection()) {
    }
    // The tests below see 0 for a block imported in full, and 1 both for a special block and for a
    // section that is not a text block.
    const int result = block.ImportDescription(file);
    if (state)
        *state = result;
    return Describe(block);
}

// "#" and a number in the text mark the place of the object whose section carries that handle; the
// sections themselves follow after the text.
TEST_F(TextDynamicsTest, DescriptionTextPlacesItsObjectsByHandle)
{
    const struct
    {
        const char* name;
        const char* description;
        // Entries give row, column and content, with D for a dynamic object, S for a string and C
        // for a single character. In the first case "AB" fills columns 0 and 1 and the numeric
        // object its default 5 positions from column 2, so "CD" lands at 7. In the last case the
        // two blanks move the position to 2 and the unknown handle 7 takes no cell, which leaves
        // "X" at 2.
        const char* layout;
    } cases[] = {
        {"handle reference", "[TextBlock]\nBlockType=40\n[[Text]]\nText=\nAB#12CD\n\\e\n[[Analog]]\nHandle=12\n",
         "S0,0:AB D0,2 S0,7:CD"},
        {"escaped line end at width 0", "[TextBlock]\n[[Text]]\nText=\nAB\\r\nCD\n\\e\n", "S0,0:AB|CD"},
        {"section without handle", "[TextBlock]\nBlockType=40\n[[Text]]\nText=\n#1#2\n\\e\n[[Analog]]\nHandle=1\n[[Analog]]\nPositions=3\n",
         "D0,0"},
        {"unknown handle and blanks", "[TextBlock]\nBlockType=40\n[[Text]]\nText=\n  #7X\n\\e\n", "C0,2:X"},
    };
    for (const auto& c : cases) {
        DTextBlock block;
        EXPECT_EQ(Imported(c.description, block), c.layout) << c.name;
    }
}

// A special block takes number and name from the description but neither text nor objects, so the
// "A" and the handle in its text leave no trace.
TEST_F(TextDynamicsTest, SpecialBlockReadsHeaderAndTextButPlacesNoObject)
{
    DTextBlock block;
    int state = 0;
    Imported("[TextBlock]\nBlockNo=990\nBlockName=Alarms\n[[Text]]\nText=\nA#1\n\\e\n[[Analog]]\nHandle=1\n", block,
             &state);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(block.GetNumber(), 990u);
    EXPECT_EQ(block.GetNameField().GetText(), "Alarms");
    EXPECT_EQ(block.GetCount(), 0u);
    DTextBlock other;
    // A description that opens with another kind of section is refused before anything is read:
    // the block keeps number 0 despite BlockNo=3, and the state is again 1.
    EXPECT_EQ(Imported("[Graphic]\nBlockNo=3\n", other, &state), "");
    EXPECT_EQ(state, 1);
    EXPECT_EQ(other.GetNumber(), 0u);
}

TEST_F(TextDynamicsTest, EveryObjectSectionOfADescription)
{
    // Handles 1 to 7 are used in the text, while the section with handle 8 has no mark there and
    // adds no object. Numbered keys count from 1, so Text8 and Man8 end up in entry 7.
    const std::string description = R"([TextBlock]
BlockNo=12
BlockName=Pumps
BlockType=40
StatusWord=3
DummyField=1
[[Text]]
Text=
N#1 B#2 D#3 J#4 C#5 T#6 S#7 A
\e
[[Analog]]
Handle=1
Positions=6
Decimals=1
Man=1
MinValue=-10
MaxValue=90.5
Gain=2
[[Bar graph]]
Handle=2
Positions=4
Direction=1
[[Digital]]
Handle=3
OnText=RUN
OffText=STOP
Man=1
[[Jump]]
Handle=4
BlockNo=77
BlockName=Ignored
[[Choice]]
Handle=5
FirstIO=M1
SecondIO=M2
Text1=LOW
Text8=HIGH
Man8=1
[[Date/Time]]
Handle=6
WeekDay=1
Time=0
[[String]]
Handle=7
Positions=3
[[ASCIINum]]
Handle=8
Positions=2
)";
    DTextBlock block;
    // Starts at 1 so that the 0 expected after the import must have been written by it.
    int state = 1;
    // Single characters are character objects in the normal form; the blanks before them only
    // move the position. The date/time object is 0 cells wide without a clock setup.
    EXPECT_EQ(Imported(description, block, &state), "C0,0:N D0,1 C0,8:B D0,9 C0,14:D D0,15 C0,20:J D0,21 C0,23:C D0,24 "
                                                     "C0,29:T D0,30 C0,31:S D0,32 C0,36:A");
    EXPECT_EQ(state, 0);
    EXPECT_EQ(block.GetNumber(), 12u);
    EXPECT_EQ(block.GetNameField().GetText(), "Pumps");
    // Collects the dynamic objects and leaves out the single characters between them. The block's
    // children come in the order of the text, so index 0 belongs to handle 1 and index 6 to handle
    // 7.
    std::vector<const DTxFieldObject*> objects;
    for (const auto& child : block.Children())
        if (const auto* object = dynamic_cast<const DTxFieldObject*>(child.get()))
            objects.push_back(object);
    // Stops the test before the fixed indexes below could run past the end.
    ASSERT_EQ(objects.size(), 7u);
    // A value with a fraction survives the import, here 90.5.
    EXPECT_EQ(objects[0]->GetNumber("MaxValue"), 90.5);
    EXPECT_EQ(objects[0]->GetNumber("Man"), 1);
    EXPECT_EQ(objects[1]->GetNumber("Direction"), 1);
    EXPECT_EQ(objects[2]->GetFieldText("TextOff"), "STOP");
    EXPECT_EQ(objects[3]->GetNumber("BlockNo"), 77);
    EXPECT_EQ(objects[4]->GetFieldText("Text", 7), "HIGH");
    EXPECT_EQ(objects[4]->GetNumber("Man", 7), 1);
    EXPECT_EQ(objects[5]->GetNumber("Weekday"), 1);
    EXPECT_EQ(objects[6]->GetNumber("Positions"), 3);
}

TEST_F(TextDynamicsTest, ApplicationNumbersOfNumericAndBarSignalsGoToTheModel)
{
    // Installed anew so that the test holds a reference to the terminal whose record it reads
    // afterwards.
    const DynamicsTerminal& terminal = UseModel();
    DTextBlock block;
    Imported("[TextBlock]\n[[Analog]]\nIO=D5\nIOApp=2\n[[Bar graph]]\nioapp=3\n[[Digital]]\nIO=M1\nIOApp=4\n", block);
    // The numeric object passes on its signal with number 2. The bar has no signal but is still
    // reported, with an empty address, and its key is found in lower case. The number of the
    // digital text is not handed on.
    const std::vector<std::pair<std::string, int>> expected = {{"D5", 2}, {"", 3}};
    EXPECT_EQ(terminal.applied, expected);
}

// ---- printing ----

// The compact listing line and the documentation lines of every kind, through the text device.
TEST_F(TextDynamicsTest, ListingAndDocumentationLinesMatchTheGoldenText)
{
    // The order of these rows is part of the golden file: adding, removing or moving one changes
    // the expected listing.
    const std::pair<Maker, std::function<void(DTxFieldObject&)>> cases[] = {
        {Make<DTxAnaNumeric>(), [](DTxFieldObject& o) { o.SetNumber("Decimals", 1), o.SetNumber("Offset", 3); }},
        {Make<DTxAnaNumeric>(), [](DTxFieldObject& o) { o.SetNumber("Man", 1); }},
        {Make<DTxAnaBar>(), [](DTxFieldObject&) {}},
        {Make<DTxDigText>(), [](DTxFieldObject& o) { o.SetFieldText("TextOn", "RUN"), o.SetNumber("Man", 1); }},
        {Make<DTxJump>(), [](DTxFieldObject& o) { o.SetNumber("BlockNo", 12); }},
        {Make<DTxDateTime>(), [](DTxFieldObject& o) { o.SetNumber("Weekday", 1); }},
        {Make<DTxText>(), [](DTxFieldObject& o) { o.SetNumber("Man", 1); }},
        {Make<DTxLibText>(), [](DTxFieldObject& o) { o.SetNumber("No", 4), o.SetNumber("Positions", 9); }},
        {Make<DTxMultipleChoice>(),
         [](DTxFieldObject& o) { o.SetFieldText("Text", "LOW", 0), o.SetFieldText("Text", "HIGH", 7), o.SetNumber("Man", 1, 7); }},
    };
    std::string printed;
    // All kinds are printed in the compact form first and then in full, with a line of dashes
    // closing each piece so that a shifted line is easier to place.
    for (const bool compact : {true, false})
        for (const auto& [make, change] : cases) {
            auto object = make();
            object->SetCell({1, 4});
            change(*object);
            PrintSelection selection;
            selection.compact = compact ? 1 : 0;
            TextPrintDevice device;
            PrintDocument(device, *object, selection, 240, 64);
            printed += device.GetText() + "----\n";
        }
    // Continues the same listing under the variant with a security level, which prints differently
    // from the base multiple choice in the table.
    UseModel("TOTxMultipleChoice_J300");
    DTxMultipleChoice level;
    level.SetFieldText("Text", "ONE", 1);
    for (const int compact : {1, 0}) {
        PrintSelection selection;
        selection.compact = compact;
        TextPrintDevice device;
        PrintDocument(device, level, selection, 240, 64);
        printed += device.GetText() + "----\n";
    }
    const std::filesystem::path golden = std::filesystem::path(HMI_TEST_DATA_DIR) / "textdynamics.listing.txt";
    // Read in binary, so line ends are compared byte by byte. If the file cannot be opened the
    // expected text is empty and the comparison fails.
    std::ifstream in(golden, std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(printed, expected);
}

// The texts of the objects, held in the terminal's OEM set, list in their letters in every form.
TEST_F(TextDynamicsTest, ListingsPrintTheTextsInTheirLetters)
{
    for (const char* variant : {"TOTxMultipleChoice", "TOTxMultipleChoice_J300"}) {
        UseModel(variant);
        DTxMultipleChoice choice;
        // The literal is split because a hex escape takes in all hex digits that follow, and the
        // "be" of the word would otherwise become part of it.
        choice.SetFieldText("Text", "\x9A" "berlauf", 1);  // Überlauf
        DTxDigText digital;
        digital.SetFieldText("TextOn", "PUMP\x8E");  // PUMPÄ
        // Both listing forms are tried for each object, as they are separate print paths. The list
        // type is spelled out because the two pointers have different types.
        for (DTxFieldObject* object : std::initializer_list<DTxFieldObject*>{&choice, &digital})
            for (const int compact : {1, 0}) {
                SCOPED_TRACE(testing::Message() << variant << " " << object->GetKeyNameOfType() << " compact " << compact);
                PrintSelection selection;
                selection.compact = compact;
                TextPrintDevice device;
                PrintDocument(device, *object, selection, 240, 64);
                const std::string printed = device.GetText();
                // Expects the letters in the Windows set, where Ü is DC and Ä is C4, in place of
                // 9A and 8E in the OEM set.
                EXPECT_NE(printed.find(object == &choice ? "\xDC" "berlauf" : "PUMP\xC4"), std::string::npos) << printed;
                // Neither OEM byte may remain anywhere in the listing, which also catches a text
                // printed twice with just one copy converted.
                EXPECT_EQ(printed.find_first_of("\x8E\x9A"), std::string::npos) << printed;
            }
    }
}

// ---- block references ----

TEST_F(TextDynamicsTest, JumpReportsItsTargetFromTheOwningBlock)
{
    // Writes each reference down as a line of text, so that one comparison covers source, target,
    // kind and object, as well as the number of calls.
    struct Recorder : BlockReferenceSink
    {
        std::vector<std::string> seen;
        void AddReference(std::uint32_t from, std::uint32_t to, int kind, DBase& object) override
        {
            seen.push_back(std::to_string(from) + "->" + std::to_string(to) + " kind " + std::to_string(kind) + " " +
                           object.GetKeyNameOfType());
        }
    } sink;
    DTextBlock block(4);
    block.SetBlockWidth(40);
    // Placed at row 0, column 3 of block 4. The source number in the reference must come from that
    // owning block, as the jump itself holds nothing but its target, 9.
    auto jump = std::make_unique<DTxJump>(0, 3);
    jump->SetNumber("BlockNo", 9);
    // Inserting moves the ownership to the block, so a plain pointer is kept for the call below;
    // it stays good while the block holds the jump.
    DTxJump* placed = jump.get();
    ASSERT_TRUE(block.InsertObject(std::move(jump)));
    // False comes back although the reference was reported, so the return value does not tell
    // whether a reference was found. The numeric object gives the same answer and adds nothing to
    // the list.
    EXPECT_FALSE(placed->LinkMacroEvents(sink));
    DTxAnaNumeric numeric;
    EXPECT_FALSE(numeric.LinkMacroEvents(sink));
    EXPECT_EQ(sink.seen, std::vector<std::string>{"4->9 kind 1 TxJump"});
}

} // namespace
