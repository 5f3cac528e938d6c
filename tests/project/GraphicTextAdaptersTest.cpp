/*
 * Checks how the text objects of a graphic block are validated, sized, written as terminal records
 * and read back on several terminal models. Helpers build an object of a given kind and set or
 * read its fields by key, and tables then run those helpers over pairs of kind and model. A new
 * object takes its defaults from the model that is current, so a model has to be selected before
 * objects are created. The last test sends a whole block over a scripted link and reads it back
 * frame by frame, which needs the frames in the order they were sent.
 */
#include "adapters/core/TOGraphicBlock.h"
#include "adapters/graphics/GrRecord.h"
#include "core/DFuncContainer.h"
#include "core/DNumericFields.h"
#include "core/DownloadCounter.h"
#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DGraphicBlock.h"
#include "model/DEvent.h"
#include "model/DGrArc.h"
#include "model/DGrChoiceTexts.h"
#include "model/DGrDigFill.h"
#include "model/DGrEllipse.h"
#include "model/DGrKeyBox.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "model/DGrStaticText.h"
#include "model/DGrTerminalKinds.h"
#include "model/DGrTextKinds.h"
#include "model/DGrValueKinds.h"
#include "model/TGrKindRules.h"
#include "model/TGrStaticTextRules.h"
#include "model/TGrValueRules.h"
#include "terminals/CurrentTerminal.h"
#include "project/DProject.h"
#include "terminals/AdapterKind.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/model/SetupTestSupport.h"
#include "tests/project/GraphicAdapterTestSupport.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/FrameData.h"
#include "tests/support/ScriptedMessage.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The five models the tables run over: one of each family of the text kinds.
constexpr const char* kZAV90 = "ZAV90_110";    // the oldest graphic family
constexpr const char* kJ700 = "ZAVJ700_100";  // colour J-series
constexpr const char* kJ300 = "ZAVJ300_100";  // monochrome J-series
constexpr const char* kT70 = "TARVIK70_410";  // colour, scalable fonts, dynamics, right alignment
constexpr const char* kT30 = "TARVIK30_410";  // monochrome, scalable fonts, dynamics, right alignment

enum class Kind { Static, DigText, Numeric, Choice, Jump, Ascii, LibText };
// The kinds that the loops run over. Ascii and LibText are left out, so they are covered by rows
// written into the tables and not by the resizable-font test or the block round trip.
constexpr Kind kKinds[] = {Kind::Static, Kind::DigText, Kind::Numeric, Kind::Choice, Kind::Jump};

// Builds an object with nothing set by the test, so what it holds comes from its constructor. The
// defaults table expects different values from the same call under different models, which is why
// callers select the model first.
std::unique_ptr<DGrDynText> MakeEmpty(Kind kind)
{
    switch (kind) {
    case Kind::Static: return std::make_unique<DGrStaticText>();
    case Kind::DigText: return std::make_unique<DGrDigText>();
    case Kind::Numeric: return std::make_unique<DGrAnaNumeric>();
    case Kind::Choice: return std::make_unique<DGrMultipleChoice>();
    case Kind::Jump: return std::make_unique<DGrJump>();
    case Kind::Ascii: return std::make_unique<DGrAscii>();
    case Kind::LibText: return std::make_unique<DGrLibText>();
    }
    // Reached only by a value outside the enumeration. Callers use the result without a null
    // check, so a new kind needs its own case above.
    return nullptr;
}

// Finds the field by its key and gives it the text. A fatal assertion leaves only the function it
// stands in, so an unknown key fails the test but the caller still goes on with its next
// statement.
void SetText(DBase& object, const char* key, const char* text)
{
    DDataField* field = GrFieldOfKey(object, key);
    ASSERT_NE(field, nullptr) << key;
    field->SetText(text);
}

// Lets one table column of doubles serve number, flag and choice fields alike.
void Set(DBase& object, const char* key, double value)
{
    DDataField* field = GrFieldOfKey(object, key);
    ASSERT_NE(field, nullptr) << key;
    // Floating fields must take the value directly. The integer path would cut an offset of 0.5
    // down to 0, while whole numbers such as a colour of 5 pass through it unchanged.
    if (auto* number = dynamic_cast<DRangedField<double>*>(field))
        number->SetValue(value);
    else
        SetFieldValue(*field, std::int64_t(value));
}

// The integer counterpart of Set for reading. It returns a value, so it cannot use a fatal
// assertion; an unknown key records a failure and yields -1 instead of following a null pointer.
std::int64_t Get(const DBase& object, const char* key)
{
    const DDataField* field = GrFieldOfKey(object, key);
    EXPECT_NE(field, nullptr) << key;
    return field ? FieldValue(*field) : -1;
}

// The objects of the golden records: the same values on every model, each where the kind has it.
std::unique_ptr<DGrDynText> MakeSample(Kind kind)
{
    std::unique_ptr<DGrDynText> object = MakeEmpty(kind);
    object->SetX(10);
    object->SetY(20);
    object->GetFontField().SetSize("8x16");
    // The first pair fixes the element type as const char* and double, and the other braces
    // convert to it. Its value must therefore stay a floating literal: with a plain 1 the type
    // would hold an int and 0.5 would be lost. A field that the kind lacks, or that reports itself
    // unavailable, is left at its default.
    for (const auto& [key, value] : {std::pair{"Man", 1.0}, {"Adjust", 3}, {"Frame", 1}, {"TextColor", 5},
                                     {"BgColor", 3}, {"SecurityLevel", 2}, {"BlockNo", 12}, {"Positions", 6},
                                     {"Decimals", 1}, {"MinValue", 0}, {"MaxValue", 100}, {"Offset", 0.5},
                                     {"Gain", 2}, {"ZeroFill", 1}, {"No", 4},
                                     {"StartIndex", 1}, {"EndIndex", 9}})
        if (const DDataField* field = GrFieldOfKey(*object, key); field && field->IsAvailable())
            Set(*object, key, value);
    // Unlike the numbers above, these are set wherever the field exists, without asking whether it
    // is available.
    for (const auto& [key, text] : {std::pair{"Text", "Hello"}, {"TextOff", "Off"}, {"TextOn", "On"}})
        if (GrFieldOfKey(*object, key))
            SetText(*object, key, text);
    // The keys above reach only the first of the choice's texts, so the second is filled directly.
    // The flags come after the loop because it has already set "Man" to 1; the records then show
    // Hello and High followed by the flags 0, 1, 0 and so on.
    if (auto* choice = dynamic_cast<DGrMultipleChoice*>(object.get())) {
        choice->m_texts[1].SetText("High");
        choice->m_man[0].SetValue(false);
        choice->m_man[1].SetValue(true);
    }
    // A fixed id makes the payloads repeatable. It is the 7 that ends the static text's record on
    // the J300 model.
    object->GetObjectId().SetValue(7);
    return object;
}

// Adds nothing to its base; it gives these tests a suite name of their own.
class GraphicTextAdapters : public CurrentModelTest
{
};

// One expected record. Each field of the payload ends in a newline, so two newlines in a row mean
// an empty field. The size is what the adapter reports for memory and not the payload's length:
// the static text on the J700 model has 22 payload characters but a size of 18.
struct GoldenCase
{
    Kind kind;
    const char* model;
    const char* tag;
    const char* record;
    std::uint32_t size;
};

// Each kind's record on the five models (the library text on one model of each of its variants): tag, payload, memory size; read back into a new object,
// it writes the same record again and has the same rectangle.
TEST_F(GraphicTextAdapters, GoldenRecordsReadBackEqual)
{
    // Rows of one kind differ by what the model supports. The digital text on J700 carries 3, 5, 2
    // for background, text colour and security level, while monochrome J300 carries only the 2. A
    // static text's fifth field on J700 is the background and holds 254, not the sample's 3, which
    // does appear on T70.
    const GoldenCase cases[] = {
        {Kind::Static, kZAV90, "GX", "10\n20\nHello\n2\n", 35},
        {Kind::Static, kJ700, "GX", "10\n20\nHello\n3\n254\n5\n7\n", 18},
        {Kind::Static, kJ300, "GX", "10\n20\nHello\n3\n7\n", 16},
        {Kind::Static, kT70, "GX", "10\n20\nHello\n3\n3\n5\n7\n60\n45\n0\n0\n1\n1\n5\n", 30},
        {Kind::Static, kT30, "GX", "10\n20\nHello\n3\n7\n60\n45\n0\n0\n1\n1\n5\n", 28},
        {Kind::DigText, kZAV90, "DT", "10\n20\n\n0\nOff\nOn\n2\n1\n1\n1\n", 27},
        {Kind::DigText, kJ700, "DT", "10\n20\n\n0\nOff\nOn\n3\n1\n1\n1\n3\n5\n2\n7\n0\n", 33},
        {Kind::DigText, kJ300, "DT", "10\n20\n\n0\nOff\nOn\n3\n1\n1\n1\n2\n7\n0\n", 33},
        {Kind::DigText, kT70, "DT", "10\n20\n\n0\nOff\nOn\n3\n1\n1\n1\n3\n5\n2\n44\n45\n0\n7\n3\n", 43},
        {Kind::DigText, kT30, "DT", "10\n20\n\n0\nOff\nOn\n3\n1\n1\n1\n2\n44\n45\n0\n7\n3\n", 41},
        {Kind::Numeric, kZAV90, "NU", "10\n20\n\n0\n0\n100\n0.5\n2\n6\n1\n1\n3\n1\n2\n1\n", 30},
        {Kind::Numeric, kJ700, "NU", "10\n20\n\n0\n0\n100\n0.5\n2\n6\n1\n1\n3\n1\n3\n1\n3\n5\n2\n7\n", 49},
        {Kind::Numeric, kJ300, "NU", "10\n20\n\n0\n0\n100\n0.5\n2\n6\n1\n1\n3\n1\n3\n1\n2\n7\n", 49},
        {Kind::Numeric, kT70, "NU", "10\n20\n\n0\n0\n100\n0.5\n2\n6\n1\n1\n3\n1\n3\n1\n3\n5\n2\n68\n45\n0\n7\n", 57},
        {Kind::Numeric, kT30, "NU", "10\n20\n\n0\n0\n100\n0.5\n2\n6\n1\n1\n3\n1\n3\n1\n2\n68\n45\n0\n7\n", 55},
        {Kind::Choice, kZAV90, "ML", "10\n20\n\n0\nHello\nHigh\n\n\n\n\n\n\n"
                                     "0\n1\n0\n0\n0\n0\n0\n0\n"
                                     "2\n1\n1\n7\n", 82},
        {Kind::Choice, kJ700, "GM", "10\n20\n\n0\nHello\nHigh\n\n\n\n\n\n\n"
                                    "0\n1\n0\n0\n0\n0\n0\n0\n"
                                    "3\n1\n1\n3\n5\n2\n7\n0\n", 36},
        {Kind::Choice, kJ300, "GM", "10\n20\n\n0\nHello\nHigh\n\n\n\n\n\n\n"
                                    "0\n1\n0\n0\n0\n0\n0\n0\n"
                                    "3\n1\n1\n2\n7\n0\n", 36},
        {Kind::Choice, kT70, "GM", "10\n20\n\n0\nHello\nHigh\n\n\n\n\n\n\n"
                                   "0\n1\n0\n0\n0\n0\n0\n0\n"
                                   "3\n1\n1\n3\n5\n2\n60\n45\n0\n7\n5\n", 46},
        {Kind::Choice, kT30, "GM", "10\n20\n\n0\nHello\nHigh\n\n\n\n\n\n\n"
                                   "0\n1\n0\n0\n0\n0\n0\n0\n"
                                   "3\n1\n1\n2\n60\n45\n0\n7\n5\n", 44},
        {Kind::Jump, kZAV90, "JM", "10\n20\n12\n1\n2\n6\n1\nHello\n1\n", 30},
        {Kind::Jump, kJ700, "JM", "10\n20\n12\n3\n6\n1\nHello\n1\n3\n5\n7\n0\n", 29},
        {Kind::Jump, kJ300, "JM", "10\n20\n12\n3\n6\n1\nHello\n1\n7\n0\n", 27},
        {Kind::Jump, kT70, "JM", "10\n20\n12\n3\n6\n1\nHello\n1\n3\n5\n68\n45\n0\n7\n6\n", 39},
        {Kind::Jump, kT30, "JM", "10\n20\n12\n3\n6\n1\nHello\n1\n68\n45\n0\n7\n6\n", 35},
        {Kind::Ascii, kZAV90, "AS", "10\n20\n\n0\n6\n1\n1\n2\n1\n", 12},
        {Kind::Ascii, kJ700, "AS", "10\n20\n\n0\n6\n1\n1\n3\n1\n3\n5\n2\n7\n", 25},
        {Kind::Ascii, kJ300, "AS", "10\n20\n\n0\n6\n1\n1\n3\n1\n2\n7\n", 25},
        {Kind::Ascii, kT70, "AS", "10\n20\n\n0\n6\n1\n1\n3\n1\n3\n5\n2\n68\n45\n0\n7\n", 30},
        {Kind::Ascii, kT30, "AS", "10\n20\n\n0\n6\n1\n1\n3\n1\n2\n68\n45\n0\n7\n", 31},
        {Kind::LibText, kJ300, "DL", "10\n20\n\n0\n4\n6\n3\n1\n1\n7\n", 25},
        {Kind::LibText, "ZAVJ700_200", "DL", "10\n20\n\n0\n4\n6\n3\n1\n1\n3\n5\n7\n", 23},
        {Kind::LibText, "ZAVJ700_400", "DL", "10\n20\n\n0\n4\n6\n3\n1\n1\n3\n5\n2\n1\n9\n7\n", 32},
        {Kind::LibText, "TARVIK30_400", "DL", "10\n20\n\n0\n4\n6\n3\n1\n1\n2\n1\n9\n68\n45\n0\n7\n", 40},
        {Kind::LibText, kT70, "DL", "10\n20\n\n0\n4\n6\n3\n1\n1\n3\n5\n2\n1\n9\n68\n45\n0\n7\n", 38},
        {Kind::LibText, kT30, "DL", "10\n20\n\n0\n4\n6\n3\n1\n1\n2\n1\n9\n68\n45\n0\n7\n", 40},
    };
    for (const GoldenCase& c : cases) {
        // Has to come before MakeSample, since the object's defaults and the fields it can fill
        // depend on the current model.
        Terminal& model = Model(c.model);
        SCOPED_TRACE(model.GetModelName() + " " + c.tag);
        std::unique_ptr<DGrDynText> object = MakeSample(c.kind);
        ObjectAdapter* adapter = model.GetObjectHandler(object->GetType());
        // Fatal, because the adapter is dereferenced from here on.
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(GetRecordTagOfObject(model, *object), c.tag);
        // Gives both the payload for comparison and the frame that is read back below, so reading
        // works on exactly what was written.
        const Written written = Write(*adapter, *object);
        EXPECT_EQ(written.data, c.record);
        EXPECT_EQ(adapter->GetMemorySize(*object), c.size);

        // Starts from an empty object, so a field the reader misses shows up as a difference
        // instead of being hidden by a value already there.
        std::unique_ptr<DGrDynText> read = MakeEmpty(c.kind);
        Read(*adapter, written.frame, *read);
        // Writing again compares only what the record carries. The rectangle is compared
        // separately because it also depends on how the object works out its size from the values
        // read.
        EXPECT_EQ(Write(*adapter, *read).data, c.record);
        EXPECT_EQ(read->GetRect(), object->GetRect());
    }
}

// The adapter's check of the whole object: its code and the field it names.
int Check(DGrDynText& object, const DDataField*& bad)
{
    // Cleared first, so a caller that reuses its pointer for several checks never sees the field
    // blamed by an earlier one.
    bad = nullptr;
    if (auto* text = dynamic_cast<DGrStaticText*>(&object))
        return TGrStaticTextRules::Current()->ValidateObject(*text, bad);
    // The value fields are a separate class that some kinds also derive from, so this is a cast
    // across the hierarchy and gives null for the others, which fall through to the general rules
    // below.
    if (auto* value = dynamic_cast<GrValueFields*>(&object)) {
        // This rule set reports a pointer to a non-const field, and a reference to such a pointer
        // cannot bind to the caller's pointer to const. The local takes the result and is then
        // copied out.
        DDataField* field = nullptr;
        const int code = TGrValueRules::Of(object.GetType())->ValidateObject(*value, field);
        bad = field;
        return code;
    }
    return TGrKindRules::Current(object.GetType())->ValidateObject(object, bad);
}

// One object to check. The numbers are applied before the texts, each in the order listed, on top
// of the defaults of a new object.
struct CheckCase
{
    Kind kind;
    const char* model;
    std::vector<std::pair<const char*, double>> values;
    std::vector<std::pair<const char*, std::string>> texts;
    int code;
    const char* field;  // the blamed field's key; null for none
};

// Whole-object checks: their limits per family, their order and the field they blame.
TEST_F(GraphicTextAdapters, ObjectChecksTheirLimitsAndOrder)
{
    // Strings in pairs on either side of a limit: 30 and 31 for texts of value kinds on J700, 46
    // and 47 for a static text on J300, 64 and 65 for one on J700.
    const std::string s30(30, 'a'), s31(31, 'a'), s46(46, 'a'), s47(47, 'a'), s64(64, 'a'), s65(65, 'a');
    // Rows with two wrong fields pin the order of the checks. Adjust 1 with text colour 99 on J700
    // reports the colour, and so does a minimum of 20 over a maximum of 10 with that colour. With
    // both colours wrong the background is blamed. Equal minimum and maximum are accepted. For the
    // library text, an end index of 64 is reported against the start index, while 63 passes.
    const CheckCase cases[] = {
        {Kind::Static, kJ700, {}, {{"Text", ""}}, kErrFieldBlank, "Text"},
        {Kind::Static, kJ700, {}, {{"Text", s64}}, kValid, nullptr},
        {Kind::Static, kJ700, {}, {{"Text", s65}}, kErrStringTooLong, "Text"},
        {Kind::Static, kJ300, {}, {{"Text", s46}}, kValid, nullptr},
        {Kind::Static, kJ300, {}, {{"Text", s47}}, kErrStringTooLong, "Text"},
        {Kind::Static, kJ700, {}, {{"Text", "a\tb"}}, kErrInvalidCharacter, "Text"},
        {Kind::Static, kJ700, {}, {{"Text", "\xC4\xE4"}}, kValid, nullptr},
        {Kind::Static, kJ700, {{"TextColor", 99}}, {{"Text", "a"}}, kErrColor, "TextColor"},
        {Kind::Static, kT30, {{"Frame", 1}}, {{"Text", s46}}, kValid, nullptr},
        {Kind::DigText, kJ700, {}, {{"TextOn", s30}}, kValid, nullptr},
        {Kind::DigText, kJ700, {}, {{"TextOff", s31}, {"TextOn", s31}}, kErrStringTooLong, "TextOn"},
        {Kind::DigText, kZAV90, {}, {{"TextOff", "12345678"}}, kErrStringTooLong, "TextOff"},
        {Kind::DigText, kJ700, {}, {{"TextOff", "a\tb"}}, kErrInvalidCharacter, "TextOff"},
        {Kind::DigText, kJ700, {{"Adjust", 1}}, {}, kErrNotPositiveOrZero, "Adjust"},
        {Kind::DigText, kT70, {{"Adjust", 1}}, {}, kValid, nullptr},
        {Kind::DigText, kJ700, {{"Adjust", 1}, {"TextColor", 99}}, {}, kErrColor, "TextColor"},
        {Kind::DigText, kJ300, {{"Frame", 2}}, {}, kErrFrameType, "Frame"},
        {Kind::Numeric, kJ700, {{"Gain", 0}}, {}, kErrTooSmall, "Gain"},
        {Kind::Numeric, kJ700, {{"Gain", 1e-38}}, {}, kErrAbsTooSmall, "Gain"},
        {Kind::Numeric, kJ700, {{"Offset", 0}, {"MinValue", -3.5e38}}, {}, kErrAbsTooLarge, "MinValue"},
        {Kind::Numeric, kJ700, {{"MinValue", 20}, {"MaxValue", 20}}, {}, kValid, nullptr},
        {Kind::Numeric, kJ700, {{"MinValue", 20}, {"MaxValue", 10}}, {}, kErrMinNotBelowMax, "MinValue"},
        {Kind::Numeric, kJ700, {{"MinValue", 20}, {"MaxValue", 10}, {"TextColor", 99}}, {}, kErrColor, "TextColor"},
        {Kind::Numeric, kT70, {{"Adjust", 1}}, {}, kValid, nullptr},
        {Kind::Choice, kJ700, {}, {{"Text", s30}}, kValid, nullptr},
        {Kind::Choice, kJ700, {}, {{"Text", s31}}, kErrStringTooLong, "Text"},
        {Kind::Choice, kZAV90, {}, {{"Text", "12345678"}}, kErrStringTooLong, "Text"},
        {Kind::Choice, kJ700, {}, {{"Text", "a\tb"}}, kErrInvalidCharacter, "Text"},
        {Kind::Choice, kJ700, {{"Adjust", 1}}, {}, kErrNotPositiveOrZero, "Adjust"},
        {Kind::Choice, kT70, {{"Adjust", 1}}, {}, kValid, nullptr},
        {Kind::Choice, kJ700, {{"Frame", 2}}, {}, kValid, nullptr},
        {Kind::Choice, kJ300, {{"Frame", 2}}, {}, kErrFrameType, "Frame"},
        {Kind::Choice, kJ700, {{"Frame", 3}, {"TextColor", 99}}, {}, kErrColor, "TextColor"},
        {Kind::Jump, kJ700, {{"Positions", 0}}, {}, kErrNotPositive, "Positions"},
        {Kind::Jump, kZAV90, {{"Positions", 19}}, {}, kErrTooLarge, "Positions"},
        {Kind::Jump, kJ700, {{"Positions", 30}}, {}, kValid, nullptr},
        {Kind::Jump, kJ700, {{"Positions", 31}}, {}, kErrTooLarge, "Positions"},
        {Kind::Jump, kJ300, {{"Positions", 47}}, {}, kErrTooLarge, "Positions"},
        {Kind::Jump, kZAV90, {{"Positions", 2}}, {{"Text", "1234567890123456789"}}, kErrStringTooLong, "Text"},
        {Kind::Jump, kJ700, {{"Adjust", 1}}, {}, kErrNotPositiveOrZero, "Adjust"},
        {Kind::Jump, kT30, {{"Adjust", 1}}, {}, kValid, nullptr},
        {Kind::Ascii, kZAV90, {{"Positions", 1}}, {}, kValid, nullptr},
        {Kind::Ascii, kJ700, {{"Positions", 0}}, {}, kErrTooSmall, "Positions"},
        {Kind::Ascii, kZAV90, {{"Positions", 46}}, {}, kErrTooLarge, "Positions"},
        {Kind::Ascii, kJ700, {{"Positions", 46}}, {}, kValid, nullptr},
        {Kind::Ascii, kJ700, {{"Positions", 81}}, {}, kErrTooLarge, "Positions"},
        {Kind::Ascii, kJ700, {{"TextColor", 99}, {"BgColor", 99}}, {}, kErrColor, "BgColor"},
        {Kind::Ascii, kJ700, {{"Adjust", 1}}, {}, kErrNotPositiveOrZero, "Adjust"},
        {Kind::Ascii, kJ300, {{"Adjust", 1}}, {}, kErrNotPositiveOrZero, "Adjust"},
        {Kind::Ascii, kT70, {{"Adjust", 1}}, {}, kValid, nullptr},
        {Kind::Ascii, kT30, {{"Adjust", 1}}, {}, kValid, nullptr},
        {Kind::LibText, "ZAVJ700_400", {{"StartIndex", 10}, {"EndIndex", 5}}, {}, kErrMinNotBelowMax, "StartIndex"},
        {Kind::LibText, "ZAVJ700_400", {{"EndIndex", 64}}, {}, kErrOutOfRange, "StartIndex"},
        {Kind::LibText, "ZAVJ700_400", {{"EndIndex", 63}}, {}, kValid, nullptr},
        {Kind::LibText, "ZAVJ700_400", {{"StartIndex", 70000}}, {}, kErrTooLarge, "StartIndex"},
        {Kind::LibText, "ZAVJ700_400", {{"Positions", 41}}, {}, kErrOutOfRange, "Positions"},
        {Kind::LibText, "ZAVJ700_400", {{"Adjust", 1}}, {}, kErrNotPositiveOrZero, "Adjust"},
        {Kind::LibText, kT70, {{"Adjust", 1}}, {}, kValid, nullptr},
    };
    for (const CheckCase& c : cases) {
        Terminal& model = Model(c.model);
        std::unique_ptr<DGrDynText> object = MakeEmpty(c.kind);
        // The trace names the numeric type, since rows for different kinds often share a model.
        SCOPED_TRACE(model.GetModelName() + " " + std::to_string(object->GetType()));
        for (const auto& [key, value] : c.values)
            Set(*object, key, value);
        for (const auto& [key, text] : c.texts)
            SetText(*object, key, text.c_str());
        const DDataField* bad = nullptr;
        EXPECT_EQ(Check(*object, bad), c.code);
        // Turns a missing field into "none" on both sides. This compares the names by content and
        // never dereferences a null pointer when no field is blamed.
        EXPECT_EQ(bad ? bad->GetKeyName() : std::string("none"), c.field ? c.field : "none");
    }
}

// A framed static text may be no longer than the display's width in 5-pixel characters less 2;
// the oldest family's longest text is the display's text columns.
TEST_F(GraphicTextAdapters, FramedAndOldestFamilyTextLimitsFollowTheDisplay)
{
    // The two models take different limits, so the expected length is worked out from the current
    // display and not written as a number.
    for (const char* name : {kT70, kZAV90}) {
        Terminal& model = Model(name);
        const TDisplay& display = *model.GetDisplay();
        // This compares pointers, which works because the loop copies the same constants; an equal
        // literal written out here need not compare equal. The division is integral: a display 320
        // pixels wide would allow 320 / 5 - 2 = 62 characters.
        const std::size_t most = name == kT70 ? std::size_t(display.GetPixelWidth() / 5 - 2)
                                              : std::size_t(display.GetTextCols());
        DGrStaticText text;
        // The pixel limit under test applies to framed text, so the frame is switched on for that
        // model and off for the oldest family.
        text.GetFrameField().SetValue(name == kT70 ? 1 : 0);
        const DDataField* bad = nullptr;
        text.GetTextField().SetText(std::string(most, 'a'));
        EXPECT_EQ(Check(text, bad), kValid) << name;
        // One character more in the same object must tip it over, which proves the limit is exact
        // and not merely somewhere above the accepted length.
        text.GetTextField().SetText(std::string(most + 1, 'a'));
        EXPECT_EQ(Check(text, bad), kErrStringTooLong) << name;
    }
}

// On a J700-group model a new object counts 6 bytes; each differing field adds its cost. A static
// text counts its text and its model's parts.
TEST_F(GraphicTextAdapters, JSeriesSizesCountWhatDiffersFromANewObject)
{
    // The fields to change on a new object, and the total size expected afterwards.
    struct SizeCase
    {
        Kind kind;
        std::vector<std::pair<const char*, double>> values;
        std::vector<std::pair<const char*, std::string>> texts;
        std::uint32_t size;
    };
    // Subtracting 6 from a row gives the cost of its change. Setting x adds 3, "Positions" adds 2,
    // a gain adds 5, and the text "abc" adds 6, which is 3 plus its length. The last row adds 2
    // for the positions and 2 for the frame; clearing the frame counts because a new object on
    // J700 has frame 1. The static text takes 13 plus one per character: 23 for ten here, 18 for
    // "Hello" in the golden records.
    const SizeCase cases[] = {
        {Kind::DigText, {}, {}, 6},
        {Kind::DigText, {{"x", 5}}, {}, 9},
        {Kind::DigText, {}, {{"TextOn", "abc"}}, 12},
        {Kind::Jump, {}, {}, 6},
        {Kind::Jump, {{"BlockNo", 4}}, {}, 9},
        {Kind::Jump, {{"Positions", 4}}, {}, 8},
        {Kind::Numeric, {}, {}, 6},
        {Kind::Numeric, {{"Gain", 3}}, {}, 11},
        {Kind::Numeric, {{"Positions", 4}}, {}, 8},
        {Kind::Choice, {}, {}, 6},
        {Kind::Choice, {{"Man", 1}}, {}, 8},
        {Kind::Static, {}, {{"Text", "0123456789"}}, 23},
        {Kind::Ascii, {}, {}, 6},
        {Kind::Ascii, {{"Positions", 4}, {"Frame", 0}}, {}, 10},
    };
    // Selected once for the whole table. The objects must be created under it, since the sizes
    // count differences from that model's defaults.
    Terminal& model = Model(kJ700);
    for (const SizeCase& c : cases) {
        std::unique_ptr<DGrDynText> object = MakeEmpty(c.kind);
        SCOPED_TRACE(object->GetType());
        for (const auto& [key, value] : c.values)
            Set(*object, key, value);
        for (const auto& [key, text] : c.texts)
            SetText(*object, key, text.c_str());
        EXPECT_EQ(model.GetObjectHandler(object->GetType())->GetMemorySize(*object), c.size);
    }
    // The fourth text has no key in the table, so it is set directly. It follows the same rule as
    // the digital text: 6 + 3 + 2 characters = 11.
    DGrMultipleChoice choice;
    choice.m_texts[3].SetText("ab");
    EXPECT_EQ(model.GetObjectHandler(kTypeGrMultipleChoice)->GetMemorySize(choice), 11u);

    // Switches the current model, so the library text below is created with this model's defaults.
    Terminal& libModel = Model("ZAVJ700_400");
    DGrLibText lib;
    ObjectAdapter* libAdapter = libModel.GetObjectHandler(kTypeGrLibText);
    ASSERT_NE(libAdapter, nullptr);
    // Measures the untouched object first, so that the 8 below can be put down to the frame alone:
    // 6 + 2.
    EXPECT_EQ(libAdapter->GetMemorySize(lib), 6u);
    Set(lib, "Frame", 2);
    EXPECT_EQ(libAdapter->GetMemorySize(lib), 8u);
}

// What a new object gets per family: the J-series take the model's colours, the 6 x 8 font and
// position 0; the J700 family's value kinds are raised, the J300 family's are not.
TEST_F(GraphicTextAdapters, NewObjectsTakeTheirFamilysDefaults)
{
    // The fields to look at on an untouched object. The values are 64-bit integers to match what
    // Get returns.
    struct DefaultCase
    {
        Kind kind;
        const char* model;
        std::vector<std::pair<const char*, std::int64_t>> values;
    };
    // Frame 1 is the raised one. The digital, numeric, choice and ASCII kinds have it on J700 and
    // not on ZAV90, while the jump has it on both ZAV90 and T30.
    const DefaultCase cases[] = {
        {Kind::DigText, kZAV90, {{"Frame", 0}, {"Adjust", 2}, {"Man", 0}}},
        {Kind::DigText, kJ700, {{"Frame", 1}, {"Adjust", 2}, {"SecurityLevel", 0}, {"x", 0}}},
        {Kind::DigText, kJ300, {{"Frame", 0}}},
        {Kind::Numeric, kZAV90, {{"Frame", 0}, {"Positions", 5}, {"Adjust", 1}}},
        {Kind::Numeric, kJ700, {{"Frame", 1}, {"Positions", 5}}},
        {Kind::Numeric, kT30, {{"Frame", 0}}},
        {Kind::Choice, kZAV90, {{"Frame", 0}, {"Adjust", 2}}},
        {Kind::Choice, kJ700, {{"Frame", 1}, {"Adjust", 3}}},
        {Kind::Choice, kJ300, {{"Frame", 0}, {"Adjust", 3}}},
        {Kind::Jump, kZAV90, {{"Frame", 1}, {"Adjust", 3}, {"Positions", 10}}},
        {Kind::Jump, kT30, {{"Frame", 1}, {"Positions", 10}}},
        {Kind::Ascii, kZAV90, {{"Frame", 0}, {"Positions", 8}, {"Adjust", 2}, {"Man", 0}}},
        {Kind::Ascii, kJ700, {{"Frame", 1}, {"Positions", 8}, {"SecurityLevel", 0}}},
        {Kind::Ascii, kJ300, {{"Frame", 0}}},
    };
    for (const DefaultCase& c : cases) {
        Terminal& model = Model(c.model);
        std::unique_ptr<DGrDynText> object = MakeEmpty(c.kind);
        SCOPED_TRACE(model.GetModelName() + " " + std::to_string(object->GetType()));
        for (const auto& [key, value] : c.values)
            EXPECT_EQ(Get(*object, key), value) << key;
        // Compares pointers, so a table row must use the constant itself. The font and colour
        // expectations apply to all the other rows, monochrome models included.
        if (c.model != kZAV90) {
            EXPECT_EQ(object->GetFontField().GetSizeText(), "6x8");
            EXPECT_EQ(Get(*object, "TextColor"), model.GetDefaultFgColor());
        }
    }
}

// A J-series reader keeps what an empty field does not carry; the value kinds first take their
// defaults, so that a short record ends at them. The oldest family stores what it reads.
TEST_F(GraphicTextAdapters, ShortAndEmptyFieldsKeepOrDefault)
{
    Terminal& j700 = Model(kJ700);
    DGrDigText dig;
    // The frame and x are moved off their defaults on purpose; otherwise a reset could not be told
    // apart from a value that was kept.
    Set(dig, "Frame", 2);
    dig.SetX(40);
    // The frame stops after the fifth field and leaves x empty. Because the reader first restores
    // the defaults, x goes from 40 to 0 and the frame from 2 to 1, while 30 and "Off" arrive from
    // the record.
    Read(*j700.GetObjectHandler(kTypeGrDigText), FrameOf({"", "30", "", "0", "Off"}), dig);
    EXPECT_EQ(dig.GetX(), 0);
    EXPECT_EQ(dig.GetY(), 30);
    EXPECT_EQ(Get(dig, "Frame"), 1);
    EXPECT_EQ(dig.m_textOff.GetText(), "Off");

    DGrStaticText text;
    text.SetX(40);
    // A static text is not reset first, so the empty x leaves 40 in place. The empty fourth field
    // is skipped in the same way, and the fifth still lands in the background colour.
    Read(*j700.GetObjectHandler(kTypeGrStaticText), FrameOf({"", "30", "Hi", "", "254"}), text);
    EXPECT_EQ(text.GetX(), 40);
    EXPECT_EQ(text.GetTextField().GetText(), "Hi");
    EXPECT_EQ(text.GetBgColorField().GetValue(), 254u);

    DGrMultipleChoice choice;
    choice.SetX(40);
    choice.m_texts[2].SetText("keep");
    // A choice keeps its values like the static text. Fields 5 to 12 are the eight texts, of which
    // only the first is filled, so "keep" survives in the third; field 13 is the first of the
    // flags.
    Read(*j700.GetObjectHandler(kTypeGrMultipleChoice),
         FrameOf({"", "30", "", "0", "zero", "", "", "", "", "", "", "", "1"}), choice);
    EXPECT_EQ(choice.GetX(), 40);
    EXPECT_EQ(choice.m_texts[0].GetText(), "zero");
    EXPECT_EQ(choice.m_texts[2].GetText(), "keep");
    EXPECT_TRUE(choice.m_man[0].GetValue());

    // Numbers go in the "%g" form: six significant digits.
    Terminal& zav90 = Model(kZAV90);
    DGrAnaNumeric numeric;
    Set(numeric, "MaxValue", 1234567);
    ObjectAdapter& adapter = *zav90.GetObjectHandler(kTypeGrAnaNumeric);
    const Written written = Write(adapter, numeric);
    // The newlines on both sides make sure the number fills a whole field and is not part of a
    // longer one.
    EXPECT_NE(written.data.find("\n1.23457e+06\n"), std::string::npos) << written.data;
    DGrAnaNumeric back;
    Read(adapter, written.frame, back);
    // The loss of digits is permanent: 1234567 is written as 1.23457e+06 and comes back as
    // 1234570. The field is read as a double so that the comparison is made on the stored value
    // itself.
    EXPECT_EQ(static_cast<const DDouble*>(GrFieldOfKey(back, "MaxValue"))->GetValue(), 1234570.0);
    // The ninth field, the positions, is empty and the twelfth, the adjustment, is 3. On this
    // family an empty field is stored as 0, where a J-series reader would leave a default or the
    // old value.
    Read(adapter, FrameOf({"1", "2", "", "0", "", "", "", "", "", "", "", "3"}), back);
    EXPECT_EQ(Get(back, "Adjust"), 3);
    EXPECT_EQ(Get(back, "Positions"), 0);
}

// On models with scalable fonts a text in the resizable font carries its edges and comes back
// with its size; an edge of 0 or a fixed font keeps the size the object has.
TEST_F(GraphicTextAdapters, ResizableTextsComeBackWithTheirSize)
{
    for (const char* name : {kT70, kT30}) {
        Terminal& model = Model(name);
        SCOPED_TRACE(name);
        for (const Kind kind : kKinds) {
            std::unique_ptr<DGrDynText> object = MakeSample(kind);
            // Entry 8 of the size list is the resizable font; the assertion that follows stops the
            // test if the list ever changes.
            object->GetFontField().SetSize(object->GetFontField().GetSizeChoice(8));
            ASSERT_TRUE(object->GetFontField().IsResizable());
            object->GetFontField().SetItalic(true);
            // Both edges belong to the rectangle, so this is 140 pixels wide and 50 high.
            object->SetRect(GrRect(10, 20, 149, 69));
            ObjectAdapter& adapter = *model.GetObjectHandler(object->GetType());
            const Written written = Write(adapter, *object);
            std::unique_ptr<DGrDynText> back = MakeEmpty(kind);
            // The receiver gets the same font but neither the rectangle nor the italic style, so
            // both of those have to come out of the record.
            back->GetFontField().SetSize(object->GetFontField().GetSizeChoice(8));
            Read(adapter, written.frame, *back);
            EXPECT_EQ(back->GetRect(), object->GetRect());
            EXPECT_TRUE(back->GetFontField().GetItalic());
        }
        DGrStaticText text;
        text.GetTextField().SetText("abc");
        text.GetFontField().SetSize(text.GetFontField().GetSizeChoice(8));
        // Taken before the read, since the expected rectangle is this one moved to the record's
        // position.
        const GrRect before = text.GetRect();
        Read(*model.GetObjectHandler(kTypeGrStaticText), FrameOf({"10", "20", "abc", "127", "7", "0", "300", "200"}),
             text);
        GrRect moved = before;
        // Only the origin changes, to 10, 20. The width and height must stay as they were.
        moved.Offset(10 - before.Left(), 20 - before.Top());
        EXPECT_EQ(text.GetRect(), moved);
    }
}

// The text kinds take their size from their characters, font and frame through the model's
// dynamic-text adapter; dragged to a rectangle they take the largest font that fits it, or in the
// resizable font the rectangle's size.
TEST_F(GraphicTextAdapters, SizesAndFittedFontsFollowTheText)
{
    Terminal& zav90 = Model(kZAV90);
    DGrJump jump;
    jump.m_positions.SetValue(10);
    jump.m_frame.SetValue(DFFrame::kNone);
    jump.GetFontField().SetSize("8x8");
    // Ten positions of 8 pixels give 80, one line gives 8. The raised frame below adds 11 each way
    // at this font, but 8 and 10 at 32x32, where 320 x 32 becomes 328 x 42; the frame's share thus
    // depends on the font.
    EXPECT_EQ(std::pair(jump.GetWidth(), jump.GetHeight()), std::pair(80, 8));
    jump.m_frame.SetValue(DFFrame::kRaised);
    EXPECT_EQ(std::pair(jump.GetWidth(), jump.GetHeight()), std::pair(91, 19));
    jump.GetFontField().SetSize("32x32");
    EXPECT_EQ(std::pair(jump.GetWidth(), jump.GetHeight()), std::pair(328, 42));
    jump.m_frame.SetValue(DFFrame::kNone);
    jump.m_positions.SetValue(5);
    // A rectangle of 50 x 20 for five characters leaves 10 pixels for each, and 8x16 needs 40 x
    // 16, so it is the one chosen.
    jump.SetRect(GrRect(10, 10, 59, 29));
    EXPECT_EQ(jump.GetFontField().GetSizeText(), "8x16");
    // Five characters cannot fit in 10 x 4 in any case: even 5x5 needs 25 x 5. The smallest font
    // is taken and the object ends up larger than the rectangle asked for.
    jump.SetRect(GrRect(10, 10, 19, 13));
    EXPECT_EQ(jump.GetFontField().GetSizeText(), "5x5");
    // A rectangle that starts left of the display is brought back to column 0, and the one below
    // that runs past the right side is moved so its last pixel is the display's last column.
    jump.SetRect(GrRect(-20, 10, 29, 29));
    EXPECT_EQ(jump.GetX(), 0);
    const std::int32_t width = std::int32_t(zav90.GetDisplay()->GetPixelWidth());
    jump.SetRect(GrRect(width - 10, 10, width + 39, 29));
    EXPECT_EQ(jump.GetBoundingRect().Right(), width - 1);
    // The same 30 as the jump in the golden records, although that one has a text and six
    // positions: on this family the size does not follow those.
    EXPECT_EQ(zav90.GetObjectHandler(kTypeGrJump)->GetMemorySize(jump), 30u);

    // Called for its effect of making the model current; the objects below are created under it.
    Model(kT70);
    DGrStaticText text;
    text.GetTextField().SetText("abcd");
    text.GetFontField().SetSize(text.GetFontField().GetSizeChoice(8));
    text.SetRect(GrRect(10, 10, 19, 12));
    // In the resizable font, width and height describe the whole text. The 10 x 3 rectangle is
    // raised to the minimum of 5 pixels per character and 5 in height, so four characters give 20
    // x 5.
    EXPECT_EQ(std::pair(text.GetFontField().GetWidth(), text.GetFontField().GetHeight()), std::pair(20u, 5u));
    text.GetFontField().SetItalic(true);
    text.SetRect(GrRect(10, 10, 19, 29));
    // Italic raises the minimum width for these four characters to 30, while the height simply
    // follows the rectangle's 20 rows.
    EXPECT_EQ(std::pair(text.GetFontField().GetWidth(), text.GetFontField().GetHeight()), std::pair(30u, 20u));
    text.GetFrameField().SetValue(DFFrame::kRaised);
    EXPECT_EQ(std::pair(text.GetTextInsetX(), text.GetTextInsetY()), std::pair(5, 5));
    // The frame's inset of 5 counts on both sides: 30 + 10 by 20 + 10.
    EXPECT_EQ(std::pair(text.GetWidth(), text.GetHeight()), std::pair(40, 30));
}

// A graphic block holding every text kind goes out through the program's wiring and comes back
// through a scripted terminal into an equal block, on one model of each family.
class GraphicTextBlocks : public ShippedDriverProjects
{
};

TEST_F(GraphicTextBlocks, EveryTextAndDrawingKindDownloadsAndUploadsIntoAnEqualBlock)
{
    constexpr std::uint32_t kTarvik30_400 = 111;
    for (const char* name : {kZAV90, kJ700, kJ300, kT70, kT30}) {
        SCOPED_TRACE(name);
        std::unique_ptr<Terminal> made = MakeAnyModel(name);
        ASSERT_NE(made, nullptr);
        // Declared before the scope that refers to it. Locals are destroyed in reverse order, so
        // the scope ends while the terminal still exists, also when a fatal assertion leaves the
        // loop early.
        std::unique_ptr<Terminal> held;
        std::unique_ptr<ScopedCurrentTerminal> scope;
        Terminal* model = nullptr;
        // The program's own project where it makes the model (the TARVIK models at least); else a
        // model current over one.
        const bool own = m_main.NewProjectFor(made->GetModelId(), FxDriver());
        EXPECT_TRUE(own || (name != kT70 && name != kT30));
        if (own) {
            // A borrowed pointer: the terminal belongs to the project here, and to the local owner
            // in the other branch.
            model = m_main.GetCurrentProject()->GetTerminal();
        } else {
            // The project comes first, then the wanted model is made current on top of it until
            // this round of the loop ends.
            NewProject(kTarvik30_400);
            held = std::move(made);
            scope = std::make_unique<ScopedCurrentTerminal>(held.get());
            model = held.get();
        }
        ResetDownloadObjectIds();
        // The text kinds, then the drawing kinds the model has adapters for; the fill last, as it is sent.
        std::vector<std::unique_ptr<DGrObject>> objects;
        for (const Kind kind : kKinds)
            objects.push_back(MakeSample(kind));
        objects.push_back(std::make_unique<DGrRectangle>());
        objects.push_back(std::make_unique<DGrEllipse>());
        objects.push_back(std::make_unique<DGrArc>());
        objects.push_back(std::make_unique<DGrLine>());
        objects.push_back(std::make_unique<DGrKeyBox>());
        objects.push_back(std::make_unique<DGrDigFill>());
        DGraphicBlock block(12);
        std::int32_t x = 0;
        for (std::unique_ptr<DGrObject>& object : objects) {
            // Skipping happens before x advances, so a kind the model has no adapter for leaves no
            // gap, and the block's size differs between models.
            if (!model->GetObjectHandler(object->GetType()))
                continue;
            x += 10;
            // Objects that already have a width are only moved, which keeps the size their text
            // gives them. The rest get a 20 x 20 square, so the shapes have geometry to compare.
            if (object->GetWidth() > 1)
                object->SetX(x);
            else
                object->SetRect({x, 40, x + 19, 59});
            // Ownership passes to the block and leaves an empty pointer in the list, so the
            // comparison below goes through the block's children.
            block.AddTail(std::move(object));
        }
        // The system monitor keeps the place and size its model gives it: its record carries no
        // geometry back.
        if (auto monitor = std::make_unique<DGrSysMonitor>(); model->GetObjectHandler(monitor->GetType()))
            block.AddHead(std::move(monitor));
        // Both links must use the same variant, since the frames recorded by one are played back
        // through the other.
        const TransferVariant variant = name == kZAV90 ? TransferVariant::ZAV90 : TransferVariant::Base;
        ScriptedMessage link(variant);
        ASSERT_TRUE(block.WriteToTerminal(link.message));

        ScriptedMessage up(variant);
        DGraphicBlock back;
        // The frames captured while sending become the terminal's upload, and the bytes it
        // produces are queued for the receiving side before the loop starts to read.
        up.terminal.Upload(link.terminal.Frames());
        static_cast<ScriptedTerminalLink*>(up.message.GetLink())->Queue(up.terminal.TakeUpload());
        auto& adapter = *dynamic_cast<TOGraphicBlock*>(model->GetAdapter(AdapterKind::GraphicBlock));
        // One object is expected per frame. The assertions are fatal because a lost frame would
        // leave every later read out of step.
        for (std::size_t i = 0; i < link.terminal.Frames().size(); ++i) {
            ASSERT_EQ(up.message.ReceiveFrame(), kResultOk);
            // Short-circuiting means the skip is made only for the first frame, after it has been
            // received.
            ASSERT_TRUE(i != 0 || up.message.SkipPastEnq());
            ASSERT_EQ(adapter.ReadObject(up.message, back), 1);
        }
        // Borrowed pointers; the two blocks must outlive them. What was sent is known to be
        // graphic objects, but what came back was built by the reader, so it is cast with a check
        // and tested for null below.
        std::vector<DGrObject*> sentObjects, gotObjects;
        for (const auto& child : block.Children())
            sentObjects.push_back(static_cast<DGrObject*>(child.get()));
        for (const auto& child : back.Children())
            gotObjects.push_back(dynamic_cast<DGrObject*>(child.get()));
        // Five text kinds plus 4 is 9, so at least ten objects must have been sent. Without this,
        // a model lacking most adapters could pass on a nearly empty block.
        ASSERT_GT(sentObjects.size(), std::size(kKinds) + 4);  // the shapes go on every family
        ASSERT_EQ(gotObjects.size(), sentObjects.size());
        for (std::size_t i = 0; i < sentObjects.size(); ++i) {
            DGrObject& sent = *sentObjects[i];
            ASSERT_NE(gotObjects[i], nullptr);
            DGrObject& got = *gotObjects[i];
            SCOPED_TRACE(sent.GetType());
            // Fatal, because both objects are next written by the adapter chosen for the sent one,
            // which suits only that type.
            ASSERT_EQ(got.GetType(), sent.GetType());
            ObjectAdapter& kind = *model->GetObjectHandler(sent.GetType());
            // Writing both through one adapter compares all that the record carries. The
            // rectangles are compared on their own, as a record need not hold the geometry.
            EXPECT_EQ(Write(kind, got).data, Write(kind, sent).data);
            EXPECT_EQ(got.GetRect(), sent.GetRect());
        }
    }
}

} // namespace
