/*
 * Pins down how the data fields turn values into display text, text-form values and archive bytes,
 * and back again. Most tests are tables: each row holds a factory for a fresh field, an input and
 * the expected result, and one loop runs all rows with the row's name in the failure trace. Text
 * that is entered, text that is read from a text form and bytes from an archive follow different
 * rules, so the same kind of field appears in several tables. Storing and loading share the
 * field's Serialize, with the archive deciding the direction. The last tests cover kind codes,
 * cloning, a few special fields and the checks made through model adapters.
 */
#include "core/Archive.h"
#include "core/DEnumerated.h"
#include "core/DFColor.h"
#include "core/DIOValue.h"
#include "core/DNumericFields.h"
#include "core/DString.h"
#include "core/DTextFields.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "tests/core/KernelFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A default-constructed archive collects what Serialize writes.
Bytes Store(DDataField& field)
{
    Archive archive;
    field.Serialize(archive);
    return archive.GetBytes();
}

// An archive built from bytes makes the same Serialize read. The position check catches a field
// that stops before the end of its data, which would shift everything stored after it.
void Load(DDataField& field, const Bytes& bytes)
{
    Archive archive(bytes);
    field.Serialize(archive);
    EXPECT_EQ(archive.GetPosition(), bytes.size());
}

struct TextCase
{
    const char* name;
    // A factory rather than a field, so that no row sees what another row set.
    std::function<std::unique_ptr<DDataField>()> make;
    const char* input;
    const char* shown;       // GetText after SetText(input)
    bool validText;          // IsValidText(input)
};

TEST(DataFieldText, SetTextGetTextAndTextValidation)
{
    auto unsignedField = [] { return std::make_unique<DUnsigned>("U"); };
    auto narrowUnsigned = [] { return std::make_unique<DUnsigned>("U", 1, 10); };
    auto longField = [] { return std::make_unique<DUnsignedLong>("L"); };
    auto integer = [] { return std::make_unique<DInteger>("I"); };
    auto real = [] { return std::make_unique<DDouble>("D"); };
    auto boolean = [] { return std::make_unique<DBoolean>("B"); };
    auto parity = [] { return std::make_unique<DFParity>(); };
    // Text out of range is still stored and shown, and only the validity test refuses it: "65536"
    // shows as 65536 but is invalid. "-1" wraps to 4294967295, which is 2^32 - 1, while an
    // unsigned long clamps 4294967296 to that same number and accepts it. Text without a number is
    // invalid for unsigned and double fields but a valid 0 for an integer.
    const TextCase cases[] = {
        {"unsigned", unsignedField, "123", "123", true},
        {"unsigned zero", unsignedField, "0", "0", true},
        {"unsigned no digits", unsignedField, "abc", "0", false},
        {"unsigned above range", unsignedField, "65536", "65536", false},
        {"unsigned minus wraps", unsignedField, "-1", "4294967295", false},
        {"unsigned leading digits", unsignedField, " 12ab", "12", true},
        {"unsigned zero below range", narrowUnsigned, "0", "0", false},
        {"unsigned long max", longField, "4294967295", "4294967295", true},
        {"unsigned long overflow", longField, "4294967296", "4294967295", true},
        {"integer low end", integer, "-32768", "-32768", true},
        {"integer high end", integer, "32767", "32767", true},
        {"integer beyond", integer, "32768", "32768", false},
        {"integer no number", integer, "x", "0", true},
        {"double half", real, "0.5", "0.5", true},
        {"double exponent", real, "1e10", "1E+10", true},
        {"double beyond range", real, "1e+301", "1E+301", false},
        {"double no number", real, "abc", "0", false},
        {"boolean On", boolean, "oN", "TRUE", true},
        {"boolean one", boolean, "1", "TRUE", true},
        {"boolean true", boolean, "true", "TRUE", true},
        {"boolean other word", boolean, "yes", "FALSE", true},
        {"parity by display text", parity, "even", "Even", true},
        {"parity unknown text", parity, "Mark", "None", false},
    };
    for (const TextCase& row : cases) {
        SCOPED_TRACE(row.name);
        auto field = row.make();
        // The text is judged before anything is set, while the field still holds its initial
        // value.
        EXPECT_EQ(field->IsValidText(row.input), row.validText);
        EXPECT_EQ(field->SetTextNormalized(row.input), row.shown);
    }
}

TEST(DataFieldText, RangesDecideValidity)
{
    DInteger integer("I");
    // SetValue takes a number one past the upper end 32767 without changing it; only IsValid
    // reports it.
    integer.SetValue(32768);
    EXPECT_FALSE(integer.IsValid());
    integer.SetValue(-32768);
    EXPECT_TRUE(integer.IsValid());

    DFParity parity;
    parity.SetValue(0);  // the choice that is never offered
    EXPECT_FALSE(parity.IsValid());
    // The unavailable choice has no keyword, so there is nothing to write to a text form.
    EXPECT_FALSE(parity.GetTextFormValue().has_value());
    parity.SetValue(7);  // no entry, but not the unavailable one
    EXPECT_TRUE(parity.IsValid());
    EXPECT_EQ(parity.GetText(), "");
}

TEST(DataFieldText, StringLongerThanItsLimitRecordsTooLong)
{
    DString name("Name", 8);
    // Drops whatever validation code an earlier test left, so the codes read below come from this
    // field.
    ClearPendingMessage();
    // Eight characters are exactly the limit and still pass; the ninth is the first that is too
    // many.
    EXPECT_TRUE(name.IsValidText("12345678"));
    EXPECT_EQ(GetLastValidationCode(), kValid);
    EXPECT_FALSE(name.IsValidText("123456789"));
    EXPECT_EQ(GetLastValidationCode(), kErrStringTooLong);
    // Without a limit argument, length is no reason to refuse a string.
    EXPECT_TRUE(DString("Free").IsValidText(std::string(5000, 'x')));
}

struct TextFormCase
{
    const char* name;
    std::function<std::unique_ptr<DDataField>()> make;
    const char* value;
    // The result of SetFromTextFormValue. It can be true although the value could not be read as a
    // number.
    bool taken;
    const char* shown;  // GetText afterwards
};

TEST(DataFieldText, TextFormValuesAreRead)
{
    auto unsignedField = [] {
        auto field = std::make_unique<DUnsigned>("U");
        // Starting from 9 tells a value that was overwritten with 0 from one that was left alone.
        field->SetValue(9);
        return field;
    };
    auto longField = [] {
        auto field = std::make_unique<DUnsignedLong>("L");
        field->SetValue(9);
        return field;
    };
    auto parity = [] { return std::make_unique<DFParity>(); };
    auto multi = [] { return std::make_unique<DFMultiString>("Doc"); };
    // Unsigned fields turn "-5", "70000" and "x" into 0, while an unsigned long keeps its 9 on
    // "x". Keywords must match in case here, although "even" is accepted as entered display text.
    // In the multi-line rows a backslash followed by n or r becomes a line feed or carriage
    // return, a doubled one becomes a single backslash, and before any other character it is
    // dropped.
    const TextFormCase cases[] = {
        {"unsigned TRUE", unsignedField, "true", true, "1"},
        {"unsigned negative", unsignedField, "-5", true, "0"},
        {"unsigned above a word", unsignedField, "70000", true, "0"},
        {"unsigned no number", unsignedField, "x", true, "0"},
        {"unsigned long no number keeps", longField, "x", true, "9"},
        {"unsigned long", longField, "4000000000", true, "4000000000"},
        {"keyword exact", parity, "Even", true, "Even"},
        {"keyword other case not taken", parity, "even", false, "None"},
        {"multi-line escapes", multi, "a\\nb\\\\c\\rd", true, "a\nb\\c\rd"},
        {"unknown escape drops backslash", multi, "\\t", true, "t"},
        {"trailing backslash dropped", multi, "ab\\", true, "ab"},
        {"nothing escaped taken as it stands", multi, "Pumpe \xC4\xD6\xDC\xDF l\xE4uft / \xE9t\xE9", true,
         "Pumpe \xC4\xD6\xDC\xDF l\xE4uft / \xE9t\xE9"},
    };
    for (const TextFormCase& row : cases) {
        SCOPED_TRACE(row.name);
        auto field = row.make();
        EXPECT_EQ(field->SetFromTextFormValue(row.value), row.taken);
        EXPECT_EQ(field->GetText(), row.shown);
    }
}

TEST(DataFieldText, TextFormValuesAreWritten)
{
    DFParity parity;
    parity.SetValue(3);
    EXPECT_EQ(parity.GetTextFormValue(), "Even");
    DDouble real("D");
    real.SetValue(0.5);
    EXPECT_EQ(real.GetTextFormValue(), "0.5");
    DFMultiString doc("Doc");
    doc.SetText("line 1\nC:\\path");
    // The line feed becomes a backslash and an n, and the backslash of the path is doubled, so the
    // value fits on one line and reading it back is unambiguous.
    EXPECT_EQ(doc.GetTextFormValue(), "line 1\\nC:\\\\path");
    DFMultiString back("Doc");
    back.SetFromTextFormValue(*doc.GetTextFormValue());
    EXPECT_EQ(back.GetText(), doc.GetText());
}

// A signal's name has an entry of its own, keyed by the signal's key and "_Name", with the repeat
// index after it; keys of any length, and no other key, take it.
TEST(DataFieldText, SignalNamesTakeTheirOwnKeyWhateverItsLength)
{
    static const std::string longKey(70, 'K');
    struct SignalCase
    {
        const char* key;
        int repeatIndex;
        const char* nameLine;
    };
    // The rows keep bare pointers, so this string and longKey must outlive the loop; a temporary
    // in the table would leave its pointer dangling.
    const std::string longLine = longKey + "_Name=";
    // An index of -1 means no repetition and adds nothing; index 2 puts "_2" after "_Name", not
    // after the signal's key.
    const SignalCase cases[] = {
        {"IO", -1, "IO_Name="},
        {"IOCurrentRecipeDiretory", 2, "IOCurrentRecipeDiretory_Name_2="},
        {longKey.c_str(), -1, longLine.c_str()},
    };
    const std::string name = "Pumpe \xC4\xD6\xDC\xDF \xE9";
    for (const SignalCase& row : cases) {
        SCOPED_TRACE(row.nameLine);
        DIOValue written(row.key);
        written.SetName(name);
        TextFormFile out;
        out.OpenMemory();
        ASSERT_TRUE(written.WriteText(out, row.repeatIndex));
        const std::string text = out.Text();
        // The line feeds on both sides make the match a whole line that is not the first one,
        // since the signal's own line comes before it.
        EXPECT_NE(text.find(std::string("\n") + row.nameLine + name + "\n"), std::string::npos) << text;

        TextFormFile in;
        // Adds two near misses to the written lines: one key with a letter too many and one
        // without the underscore. Neither may be taken for the name.
        in.OpenText(text + std::string(row.key) + "_Names=other\n" + std::string(row.key) + "Name=other\n");
        DIOValue read(row.key);
        std::vector<bool> taken;
        while (in.NextLine())
            taken.push_back(read.ReadText(in, row.repeatIndex));
        // One entry per line: the signal and its name are taken, the two added lines are not. The
        // length of the list also shows that WriteText produced exactly two lines.
        EXPECT_EQ(taken, (std::vector<bool>{true, true, false, false}));
        EXPECT_EQ(read.GetName(), name);
    }
}

TEST(DataFieldText, DoublesKeepEveryDigitInTheTextForm)
{
    // The sum 0.1 + 0.2 is not the same double as 0.3, and 1.0 / 3.0 has no finite binary form, so
    // a text cut to a few digits would read back as another number.
    for (double value : {0.1 + 0.2, 1.0 / 3.0, -2.5e-300, 123456789.123456789, 1.7e300, 0.5, -1e21}) {
        DDouble field("D");
        field.SetValue(value);
        const std::string written = field.GetTextFormValue().value_or("");
        SCOPED_TRACE(written);
        DDouble back("D");
        ASSERT_TRUE(back.SetFromTextFormValue(written));
        // An exact comparison on purpose: the text must give back the identical double, not a
        // close one.
        EXPECT_EQ(back.GetValue(), value);
        EXPECT_EQ(back.GetTextFormValue(), written);
    }
    DDouble third("D");
    third.SetValue(1.0 / 3.0);
    EXPECT_EQ(third.GetText(), "0.333333");  // the display keeps its six digits
}

struct ArchiveCase
{
    const char* name;
    std::function<std::unique_ptr<DDataField>()> make;
    // The exact stored form. A change of width or byte order here would make existing archives
    // unreadable.
    Bytes bytes;
    const char* readBack;  // GetText after loading the bytes into a fresh field
};

TEST(DataFieldArchive, EachKindHasItsFixedWidth)
{
    // Numbers are stored low byte first. 70000 is 0x11170; its low word 0x1170 gives the bytes 70
    // 11 and reads back as 4464. An integer takes four bytes, so -2 is FE FF FF FF, and 0.5 is the
    // double 0x3FE0000000000000. A boolean set to 5 is stored as 1, and the string has its length
    // in front.
    const ArchiveCase cases[] = {
        {"unsigned keeps the low word",
         [] {
             auto f = std::make_unique<DUnsigned>("U", 0, 100000);
             f->SetValue(70000);
             return f;
         },
         {0x70, 0x11}, "4464"},
        {"unsigned long",
         [] {
             auto f = std::make_unique<DUnsignedLong>("L");
             f->SetValue(0x12345678);
             return f;
         },
         {0x78, 0x56, 0x34, 0x12}, "305419896"},
        {"integer",
         [] {
             auto f = std::make_unique<DInteger>("I");
             f->SetValue(-2);
             return f;
         },
         {0xFE, 0xFF, 0xFF, 0xFF}, "-2"},
        {"double",
         [] {
             auto f = std::make_unique<DDouble>("D");
             f->SetValue(0.5);
             return f;
         },
         {0, 0, 0, 0, 0, 0, 0xE0, 0x3F}, "0.5"},
        {"boolean",
         [] {
             auto f = std::make_unique<DBoolean>("B");
             f->SetValue(5);
             return f;
         },
         {1, 0}, "TRUE"},
        {"string",
         [] {
             auto f = std::make_unique<DString>("S");
             f->SetText("ab");
             return f;
         },
         {2, 'a', 'b'}, "ab"},
        {"enumeration",
         [] {
             auto f = std::make_unique<DFParity>();
             f->SetValue(3);
             return f;
         },
         {3, 0}, "Even"},
        {"colour",
         [] { return std::make_unique<DFBgColor>(7); }, {7, 0}, "7"},
    };
    for (const ArchiveCase& row : cases) {
        SCOPED_TRACE(row.name);
        auto field = row.make();
        EXPECT_EQ(Store(*field), row.bytes);
        auto fresh = row.make();
        // The factory has already set the value, so without this step a load that changed nothing
        // would still show the expected text.
        fresh->SetText("");
        Load(*fresh, row.bytes);
        EXPECT_EQ(fresh->GetText(), row.readBack);
    }
}

TEST(DataFieldArchive, BooleanTakesAnyNonZeroLowByte)
{
    DBoolean flag("B");
    // The word is 0x0100: non-zero as a whole, but its low byte is 0 and that alone counts.
    Load(flag, {0x00, 0x01});
    EXPECT_FALSE(flag.GetValue());
    Load(flag, {0x02, 0x00});
    EXPECT_TRUE(flag.GetValue());
    // The 2 that was loaded is not kept; a set flag is stored as 1.
    EXPECT_EQ(Store(flag), (Bytes{1, 0}));
}

TEST(DataFieldKinds, CodesFollowTheClassChain)
{
    DFBgColor background;
    // A field answers to its own kind and to those it derives from, here background colour, colour
    // and unsigned, but not to the sibling foreground colour.
    EXPECT_TRUE(background.IsKindOf(kKindBgColor));
    EXPECT_TRUE(background.IsKindOf(kKindColor));
    EXPECT_TRUE(background.IsKindOf(kKindUnsigned));
    EXPECT_FALSE(background.IsKindOf(kKindFgColor));
    // Despite the similar name, an unsigned long is not of the unsigned kind, so code that tests
    // for that kind does not reach it.
    EXPECT_FALSE(DUnsignedLong("L").IsKindOf(kKindUnsigned));
    EXPECT_TRUE(DFParity().IsKindOf(kKindEnumerated));
    EXPECT_TRUE(DFLineWidth().IsKindOf(kKindUnsigned));
    EXPECT_TRUE(DFLOGFONT("Font").IsKindOf(kKindString));
    EXPECT_TRUE(DFLOGFONT("Font").IsKindOf(kKindLogFont));
    EXPECT_TRUE(DFRgb("Rgb").IsKindOf(kKindRgb));
    EXPECT_FALSE(DFRgb("Rgb").IsKindOf(kKindLogFont));
    EXPECT_FALSE(DFTimeStamp("T").IsKindOf(kKindUnsigned));
}

TEST(DataFieldKinds, CloneOfADerivedColourIsAColour)
{
    DFBgColor background(12);
    const std::unique_ptr<DDataField> clone = background.Clone();
    ASSERT_NE(clone, nullptr);
    // The typeid of a reference to a polymorphic class gives the type of the object behind it,
    // which is what the next line compares.
    const DDataField& cloned = *clone;
    // The clone keeps the value but not the derived class: a DFBgColor comes back as a DFColor.
    EXPECT_EQ(typeid(cloned), typeid(DFColor));
    EXPECT_TRUE(clone->IsEqual(background));
    // Not every kind can be cloned, so a caller has to expect null.
    EXPECT_EQ(DUnsigned("U").Clone(), nullptr);
}

TEST(DataFieldKinds, EnumerationChoicesComeFromTheStringTable)
{
    DFPattern pattern;
    // Choices are counted from 0 and are not the stored values: choice 1, "Dashed", has the value
    // 2. Past the last choice there is no text at all rather than an empty one.
    ASSERT_EQ(pattern.GetChoiceCount(), 2);
    EXPECT_EQ(pattern.GetChoiceText(0), "Solid");
    EXPECT_EQ(pattern.GetChoiceText(1), "Dashed");
    EXPECT_FALSE(pattern.GetChoiceText(2).has_value());
    EXPECT_TRUE(pattern.IsChoiceSelected(0));
    pattern.SetFromKeyword("Dashed");
    EXPECT_EQ(pattern.GetValue(), 2u);
    pattern.SetFromKeyword("dashed");
    EXPECT_EQ(pattern.GetValue(), 2u);
    EXPECT_EQ(pattern.GetKeyword(), "Dashed");
}

TEST(MultiString, LinesEndAtLineFeedOrCarriageReturn)
{
    DFMultiString doc("Doc");
    // An empty text still counts as one empty line.
    EXPECT_EQ(doc.GetLineCount(), 1);
    EXPECT_EQ(doc.GetLine(0), "");
    // Carriage return and line feed together end one line, giving two lines and no empty one
    // between them.
    doc.SetText("first\r\nsecond");
    EXPECT_EQ(doc.GetLineCount(), 2);
    EXPECT_EQ(doc.GetLine(0), "first");
    EXPECT_EQ(doc.GetLine(1), "second");
    // An index past the last line gives an empty text.
    EXPECT_EQ(doc.GetLine(5), "");
}

TEST(TimeStamp, HoldsTodaysUniversalDate)
{
    // The system clock counts in universal time, so cutting it down to whole days gives the UTC
    // date whatever the local time zone.
    const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    // Eight digits and the terminating zero fit with room to spare.
    char expected[16];
    std::snprintf(expected, sizeof expected, "%04d%02u%02u", int(today.year()), unsigned(today.month()),
                  unsigned(today.day()));
    DFTimeStamp stamp("CreateTime");
    EXPECT_EQ(stamp.GetText(), expected);
    // An old date goes in first, so that SetNow has something to replace.
    stamp.SetText("19991231");
    stamp.SetNow();
    EXPECT_EQ(stamp.GetText(), expected);
}

TEST(LogFontField, ReadsAsFarAsTheTextParses)
{
    DFLOGFONT font("Font");
    LogFont value;
    // A size that cannot be real, so that the 8 below must have been written by GetLogFont.
    int size = -1;
    font.GetLogFont(value, &size);
    EXPECT_EQ(size, 8);
    EXPECT_EQ(value.height, -11);
    EXPECT_EQ(value.weight, 0);
    EXPECT_EQ(value.outPrecision, 4);
    EXPECT_EQ(value.faceName, "Arial");
    // Setting the values just read must reproduce the default text exactly.
    font.SetLogFont(value, size);
    EXPECT_EQ(font.GetText(), DFLOGFONT::kDefault);

    // These presets make it visible which members GetLogFont leaves alone when the text breaks
    // off.
    LogFont partial;
    partial.weight = 700;
    partial.faceName = "Keep";
    // The numbers are read in order: 10 is the size, -13 the height and 2 the width. The "x" is no
    // number, so the weight and what follows it are not read, but the face name is still taken
    // from behind the last comma.
    font.SetText("10,-13,2,x");
    font.GetLogFont(partial, &size);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(partial.height, -13);
    EXPECT_EQ(partial.width, 2);
    EXPECT_EQ(partial.weight, 700);      // after the malformed number: untouched
    EXPECT_EQ(partial.faceName, "x");    // the text after the last comma

    font.SetText("");
    font.GetLogFont(partial, &size);
    // With an empty text the size becomes 0 instead of keeping its 10, while the face name stays.
    EXPECT_EQ(size, 0);
    EXPECT_EQ(partial.faceName, "x");
}

TEST(RgbField, ColourValuesAndTheirText)
{
    DFRgb colour("Color");
    EXPECT_EQ(colour.GetRgb(), 0u);
    colour.SetText("0,0,255");
    // The text gives red, green, blue, and red sits in the lowest byte: blue 255 is 255 * 65536 =
    // 16711680.
    EXPECT_EQ(colour.GetRgb(), 16711680u);
    colour.SetText("255");
    EXPECT_EQ(colour.GetRgb(), 255u);
    colour.SetText("300,0,0");
    // Only the low eight bits of a part count: 300 - 256 = 44.
    EXPECT_EQ(colour.GetRgb(), 44u);
    colour.SetText("1,x,3");
    // Reading stops at the "x". Had the 3 been taken as blue, the value would be 1 + 3 * 65536 =
    // 196609.
    EXPECT_EQ(colour.GetRgb(), 1u);
    colour.SetRgb(65280);
    // 65280 is 255 * 256, the middle byte, so only green is set.
    EXPECT_EQ(colour.GetText(), "0,255,0");
}

class AdapterChecks : public KernelTest
{
};

TEST_F(AdapterChecks, NestedFieldsAskTheOwnersAdapter)
{
    DTestItem::LevelField level;
    EXPECT_FALSE(level.IsAvailable());  // no adapter for the item's kind
    m_model.Add(kTypeAlarm);
    EXPECT_TRUE(level.IsAvailable());
    // The adapter exists but lists the field as unused, which makes the field as unavailable as
    // having no adapter.
    m_model.Add(kTypeAlarm).unused.insert("Level");
    EXPECT_FALSE(level.IsAvailable());

    // Held by reference, so that changing the code below changes what the model's adapter answers.
    FakeAdapter& adapter = m_model.Add(kTypeAlarm);
    adapter.code = kErrOutOfRange;
    EXPECT_FALSE(DDataField::ValidateWithAdapter(kTypeAlarm, level));
    EXPECT_EQ(GetLastValidationCode(), kErrOutOfRange);
    // A code other than kValid can still mean success; this one passes.
    adapter.code = kValidNoMessage;
    EXPECT_TRUE(DDataField::ValidateWithAdapter(kTypeAlarm, level));
    EXPECT_FALSE(DDataField::ValidateWithAdapter(kTypeKey, level));  // no adapter for keys
    EXPECT_FALSE(DDataField::IsUsedByAdapter(kTypeKey, level));
}

} // namespace
