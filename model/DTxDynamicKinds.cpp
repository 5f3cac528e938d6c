/*
 * Builds the dynamic display objects from tables: one constant per kind ties together its fields,
 * width function, sort order, print function and description keys, and a shared class does the
 * work by walking them. The constructor makes the fields, and a field's place among them is the id
 * by which the current terminal's rules judge it. The rules are looked up again for each question,
 * and without them the object counts as unsupported. Once field values change, the width has to be
 * measured again, and the memory size after it.
 */
#include "model/DTxDynamicKinds.h"

#include "core/BlockReferenceSink.h"
#include "core/DFuncContainer.h"
#include "core/FieldChecks.h"
#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/TestList.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DSetupClock.h"
#include "model/DSetupSystemSignals.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "model/ItemFields.h"
#include "model/ProjectAccessors.h"
#include "model/TTxDynamicRules.h"
#include "model/TxFieldKinds.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using T = TxFieldType;

// String ids of the printed documentation.
enum : unsigned {
    kIdsYes = 14001,
    kIdsNo = 14002,
    kIdsMan = 14428,
    kIdsDigText = 15300,
    kIdsDigSignal = 15301,
    kIdsDigText0 = 15302,
    kIdsDigText1 = 15303,
    kIdsDigMan = 15304,
    kIdsDigSecurity = 15305,
    kIdsNumTitle = 15320,
    kIdsNumSignal = 15321,
    kIdsNumPositions = 15322,
    kIdsNumMin = 15323,
    kIdsNumMax = 15324,
    kIdsNumOffset = 15325,
    kIdsNumGain = 15326,
    kIdsNumDecimals = 15327,
    kIdsNumMan = 15328,
    kIdsNumSecurity = 15329,
    kIdsNumList = 15330,
    kIdsBar = 15340,
    kIdsBarPositions = 15342,
    kIdsBarMin = 15343,
    kIdsBarMax = 15344,
    kIdsBarOffset = 15345,
    kIdsBarGain = 15346,
    kIdsBarDirection = 15347,
    kIdsText = 15360,
    kIdsTextSignal = 15362,
    kIdsTextPositions = 15363,
    kIdsTextMan = 15364,
    kIdsTextSecurity = 15365,
    kIdsJump = 15380,
    kIdsJumpTo = 15381,
    kIdsDateTime = 15400,
    kIdsWeekday = 15401,
    kIdsTime = 15402,
    kIdsDate = 15403,
    kIdsDateMan = 15404,
    kIdsDateSecurity = 15405,
    kIdsMultipleChoice = 15420,
    kIdsMessage = 15450,
    kIdsZeroFill = 21073,
    kIdsLibraryNumber = 28500,
    kIdsMultiChoiceList = 28501,
};

constexpr EnumEntry kDirections[] = {{1, "Left", 14432}, {2, "Right", 14431}};

// Gives numbers, flags and choices one common form, so that tables, printing and sorting need not
// know the class of a field.
double NumberOf(const DDataField& field)
{
    if (const auto* number = dynamic_cast<const DDouble*>(&field))
        return number->GetValue();
    return double(FieldValue(field));
}

// Counterpart of NumberOf. Counts and choices raise a negative value to 0 before the conversion,
// as converting a negative double to an unsigned type is undefined, and they lose the fraction: -3
// becomes 0 and 2.7 becomes 2. A field of another class is left as it is.
void SetNumberOf(DDataField& field, double value)
{
    if (auto* number = dynamic_cast<DDouble*>(&field))
        number->SetValue(value);
    else if (auto* count = dynamic_cast<DUnsigned*>(&field))
        count->SetValue(std::uint32_t(std::max(value, 0.0)));
    else if (auto* flag = dynamic_cast<DBoolean*>(&field))
        flag->SetValue(value != 0 ? 1 : 0);
    else if (auto* choice = dynamic_cast<DEnumerated*>(&field))
        choice->SetValue(std::uint32_t(std::max(value, 0.0)));
}

// I/O fields of the value displays answer the I/O flag queries.
template <class Base, bool ValueDisplay, bool Analog>
class TxIOKind : public Base
{
public:
    using Base::Base;
    // The template flags can only add to the base's answer: a false flag leaves the decision to
    // the base.
    bool IsValueDisplayIO() const override { return ValueDisplay || Base::IsValueDisplayIO(); }
    bool IsAnalogValueIO() const override { return Analog || Base::IsAnalogValueIO(); }
};

// Makes the field for one table entry. The id must be the field's later place in the object,
// because the judge is asked about the field by that number. Fields made without a key here bring
// their own, and that key must match the one in the table for FindField to reach them by it.
std::unique_ptr<DDataField> MakeField(const FieldJudge& judge, int id, const TxFieldSpec& spec, AdapterKind kind)
{
    // Only the signals of the numeric and bar kinds answer as analog values; other kinds with a
    // plain signal field answer as value displays alone.
    const bool analog = kind == AdapterKind::TxAnaNumeric || kind == AdapterKind::TxAnaBar;
    switch (spec.type) {
    case T::IO:
        if (analog)
            return std::make_unique<RuledField<TxIOKind<DIOValue, true, true>>>(judge, id, spec.key);
        return std::make_unique<RuledField<TxIOKind<DIOValue, true, false>>>(judge, id, spec.key);
    case T::IOSystem: return std::make_unique<RuledField<DIOValueSystem>>(judge, id, spec.key);
    case T::Positions: return std::make_unique<RuledField<DUnsigned, kKindPosition>>(judge, id, spec.key);
    case T::MinValue: return std::make_unique<RuledField<DFMinValue>>(judge, id);
    case T::MaxValue: return std::make_unique<RuledField<DFMaxValue>>(judge, id);
    case T::Offset: return std::make_unique<RuledField<DFOffset>>(judge, id);
    case T::Gain: return std::make_unique<RuledField<DFGain>>(judge, id);
    case T::Decimals: return std::make_unique<RuledField<DFDecimal>>(judge, id);
    case T::Man: return std::make_unique<RuledField<DFMan>>(judge, id);
    case T::SecurityLevel:
        return std::make_unique<RuledField<DUnsigned, kKindSecurityLevel>>(judge, id, spec.key);
    case T::Switch: return std::make_unique<RuledField<DBoolean>>(judge, id, spec.key);
    case T::Direction: return std::make_unique<RuledField<DFDirection>>(judge, id, EnumArray(kDirections), 1u);
    case T::TextOn: return std::make_unique<RuledText<DMultiLangString, kKindTextOn>>(judge, id, spec.key);
    case T::TextOff: return std::make_unique<RuledText<DMultiLangString, kKindTextOff>>(judge, id, spec.key);
    case T::Text: return std::make_unique<RuledText<DMultiLangString>>(judge, id, spec.key);
    case T::BlockNo: return std::make_unique<RuledField<DUnsigned, kKindBlockNo>>(judge, id, spec.key);
    case T::Weekday: return std::make_unique<RuledField<DFWeekday>>(judge, id);
    case T::Time: return std::make_unique<RuledField<DFTime>>(judge, id);
    case T::Date: return std::make_unique<RuledField<DFDate>>(judge, id);
    case T::No:
    case T::Unsigned: return std::make_unique<RuledField<DUnsigned>>(judge, id, spec.key);
    }
    return nullptr;
}

// ---- lengths ----

std::uint32_t AtLeastOne(std::uint32_t n)
{
    return std::max<std::uint32_t>(n, 1);
}

// Numeric and bar objects keep a width of 0 when no positions are set, while the text object is
// raised to 1.
std::uint32_t PositionsLength(const DTxFieldObject& object)
{
    return object.GetKind().type == kTypeTxAnaNumeric || object.GetKind().type == kTypeTxAnaBar
               ? std::uint32_t(object.GetNumber("Positions"))
               : AtLeastOne(std::uint32_t(object.GetNumber("Positions")));
}

std::uint32_t OneCell(const DTxFieldObject&)
{
    return 1;
}

// Hands back the present width, so RecomputeSize changes nothing for the kinds using it. Their
// tables name a separate function that works the width out.
std::uint32_t KeptWidth(const DTxFieldObject& object)
{
    return object.GetWidth();
}

// Measures each multilingual text of the object as it is shown now: "ON" and "OFF" give 3. For the
// multiple choice this covers all eight texts, and with no text at all the result is 1.
std::uint32_t LongestText(const DTxFieldObject& object)
{
    std::size_t longest = 0;
    for (int i = 0; i < object.GetFieldCount(); ++i)
        if (const auto* text = dynamic_cast<const DMultiLangString*>(object.GetField(i)))
            longest = std::max(longest, text->GetTextShown().size());
    return AtLeastOne(std::uint32_t(longest));
}

// Adds up the chosen parts and one cell between neighbours. A weekday of 2, a date format of 8
// characters and a time format of 5 give 15, plus 2 gaps, so 17. Without a clock setup, or with no
// part chosen, the width is 0.
std::uint32_t DateTimeWidth(const DTxFieldObject& object)
{
    const DSetupClock* clock = GetSetupClock();
    if (!clock)
        return 0;
    std::uint32_t width = 0;
    int parts = 0;
    const auto add = [&](const char* key, std::size_t cells) {
        if (object.GetNumber(key) != 0)
            width += std::uint32_t(cells), ++parts;
    };
    add("Weekday", 2);
    add("Date", clock->m_dateFormat.GetText().size());
    add("Time", clock->m_timeFormat.GetText().size());
    // The case of no parts must be split off, as parts - 1 would otherwise be -1 and wrap in the
    // unsigned sum.
    return parts == 0 ? 0 : width + std::uint32_t(parts - 1);
}

std::uint32_t LibTextWidth(const DTxFieldObject& object)
{
    return LibraryTextWidth(std::uint32_t(object.GetNumber("Positions")), std::uint32_t(object.GetNumber("No")));
}

// ---- printing ----

std::string YesNo(bool flag)
{
    return LoadResString(flag ? kIdsYes : kIdsNo);
}

struct Printer
{
    const DTxFieldObject& object;
    PrintContext& context;

    // The result is dereferenced unchecked, so this may be called only for kinds that have a
    // signal field with that entry; the jump and the date/time object have none.
    DIOValue& IO(int entry = 0) const { return *dynamic_cast<DIOValue*>(object.FindField("IO", entry)); }
    std::string Text(const char* key, int entry = 0) const { return object.GetFieldText(key, entry); }
    // A text field (in the terminal's OEM set) as a listing line prints it, in ANSI.
    std::string Listed(const char* key, int entry = 0) const { return OemToAnsi(Text(key, entry)); }
    bool On(const char* key, int entry = 0) const { return object.GetNumber(key, entry) != 0; }
    std::string Listing(int entry = 0) const { return DBase::FormatFieldListing(context, IO(entry), "", 0); }
    // The key must stand in the kind's field table, since the field found is dereferenced at once.
    bool Field(unsigned id, const char* key) const { return context.PrintFieldById(id, *object.FindField(key)); }
    bool Value(unsigned id, std::string_view value) const { return context.PrintLabelValueById(id, value); }
    bool Flag(unsigned id, const char* key) const { return Value(id, YesNo(On(key))); }
    bool Security(unsigned id) const
    {
        const DDataField* level = object.FindField("SecurityLevel");
        // A kind without a security level counts as printed, so it does not break the chain of the
        // caller.
        return !level || context.PrintFieldById(id, *level);
    }
};

// The protected listing helpers of DTxObject, reachable for the kinds' print functions.
struct ListingAccess : DTxFieldObject
{
    static bool Title(const DTxFieldObject& o, PrintContext& c, std::string_view name)
    {
        // A protected member may be named only through the derived class, but the resulting
        // pointer has the type of the class declaring it. It can therefore be applied to any
        // object of the kinds, and no ListingAccess object is needed.
        return (o.*&ListingAccess::PrintTitle)(c, name);
    }
    static bool Line(const DTxFieldObject& o, PrintContext& c, std::string_view name, std::string_view second,
                     std::string_view third, std::string_view fourth)
    {
        return (o.*&ListingAccess::PrintListLine)(c, name, second, third, fourth);
    }
    static bool SubLine(PrintContext& c, std::string_view first, std::string_view second = {})
    {
        return PrintListSubLine(c, first, second, {}, {});
    }
};

// Prints one object in one of two forms, as the other print functions do: a single row of columns
// for the compact listing, or a title with one labelled line per property. The detailed form is a
// chain of &&, so the first print that fails ends it and false goes back to the caller.
bool PrintNumeric(const DTxFieldObject& o, PrintContext& c, bool listing)
{
    const Printer p{o, c};
    if (listing) {
        // With 5 positions, 1 decimal and limits shown as 0 and 100, the column begins "5,1 0 -
        // 100 " and the scaling follows. The closing blank separates it from the manual entry
        // mark.
        std::string third = p.Text("Positions") + "," + p.Text("Decimals") + " " + p.Text("MinValue") + " - " +
                            p.Text("MaxValue") + " " +
                            FormatScalingText(o.GetNumber("Offset"), o.GetNumber("Gain")) + " ";
        if (p.On("Man"))
            third += LoadResString(kIdsMan);
        return ListingAccess::Line(o, c, LoadResString(kIdsNumList), p.Listing(), third, "");
    }
    return ListingAccess::Title(o, c, LoadResString(kIdsNumTitle)) &&
           DBase::PrintListingLineId(c, kIdsNumSignal, p.IO(), "") && p.Field(kIdsNumPositions, "Positions") &&
           p.Field(kIdsNumDecimals, "Decimals") && p.Flag(kIdsNumMan, "Man") && p.Field(kIdsNumMin, "MinValue") &&
           p.Field(kIdsNumMax, "MaxValue") && p.Field(kIdsNumOffset, "Offset") && p.Field(kIdsNumGain, "Gain") &&
           p.Security(kIdsNumSecurity) && p.Flag(kIdsZeroFill, "ZeroFill");
}

bool PrintBar(const DTxFieldObject& o, PrintContext& c, bool listing)
{
    const Printer p{o, c};
    if (listing)
        return ListingAccess::Line(o, c, LoadResString(kIdsBar), p.Listing(),
                                   p.Text("MinValue") + " - " + p.Text("MaxValue") + " " +
                                       FormatScalingText(o.GetNumber("Offset"), o.GetNumber("Gain")),
                                   "");
    return ListingAccess::Title(o, c, LoadResString(kIdsBar)) &&
           DBase::PrintListingLineId(c, kIdsNumSignal, p.IO(), "") && p.Field(kIdsBarPositions, "Positions") &&
           p.Field(kIdsBarDirection, "Direction") && p.Field(kIdsBarMin, "MinValue") &&
           p.Field(kIdsBarMax, "MaxValue") && p.Field(kIdsBarOffset, "Offset") && p.Field(kIdsBarGain, "Gain");
}

bool PrintDigText(const DTxFieldObject& o, PrintContext& c, bool listing)
{
    const Printer p{o, c};
    if (listing) {
        std::string third = FormatStateTexts(p.Text("TextOn"), p.Text("TextOff"));
        if (p.On("Man"))
            third += LoadResString(kIdsMan);
        return ListingAccess::Line(o, c, LoadResString(kIdsDigText), p.Listing(), third, "");
    }
    // The off text is printed first because the lines stand for the signal states 0 and 1 in that
    // order.
    return ListingAccess::Title(o, c, LoadResString(kIdsDigText)) &&
           DBase::PrintListingLineId(c, kIdsDigSignal, p.IO(), "") && p.Value(kIdsDigText0, p.Text("TextOff")) &&
           p.Value(kIdsDigText1, p.Text("TextOn")) && p.Flag(kIdsDigMan, "Man") && p.Security(kIdsDigSecurity);
}

// Returns an empty name when there is no block container or no such block, so a jump to a missing
// block still prints its number.
std::string BlockName(std::uint32_t number)
{
    const DBlockContainer* blocks = GetBlockContainer();
    DBlock* block = blocks ? blocks->FindBlock(number) : nullptr;
    return block ? block->GetNameField().GetText() : std::string();
}

bool PrintJump(const DTxFieldObject& o, PrintContext& c, bool listing)
{
    const auto number = std::uint32_t(o.GetNumber("BlockNo"));
    const std::string numberText = std::to_string(number);
    // A jump has no signal, so that column stays empty; block 12 appears as "->12" in the last
    // one.
    if (listing)
        return ListingAccess::Line(o, c, LoadResString(kIdsJump), "", OemToAnsi(BlockName(number)), "->" + numberText);
    return ListingAccess::Title(o, c, LoadResString(kIdsJump)) &&
           c.PrintLabelValueById(kIdsJumpTo, numberText + " " + BlockName(number));
}

bool PrintDateTime(const DTxFieldObject& o, PrintContext& c, bool listing)
{
    const Printer p{o, c};
    const std::string title = LoadResString(kIdsDateTime) + " ";
    if (listing) {
        std::string parts;
        // Lists only the chosen parts, each followed by a blank, in the fixed order weekday, date,
        // time. The field table has time before date, so the order here does not come from it.
        for (auto [key, id] : {std::pair{"Weekday", kIdsWeekday}, {"Date", kIdsDate}, {"Time", kIdsTime}})
            if (p.On(key))
                parts += LoadResString(id) + " ";
        if (p.On("Man"))
            parts += LoadResString(kIdsMan);
        return ListingAccess::Line(o, c, title, "", "", parts);
    }
    const auto part = [&](unsigned id, const char* key) {
        return c.PrintLabelValue(LoadResString(id) + " ", YesNo(p.On(key)));
    };
    return ListingAccess::Title(o, c, title) && part(kIdsWeekday, "Weekday") && part(kIdsDate, "Date") &&
           part(kIdsTime, "Time") && p.Flag(kIdsDateMan, "Man") && p.Security(kIdsDateSecurity);
}

bool PrintText(const DTxFieldObject& o, PrintContext& c, bool listing)
{
    const Printer p{o, c};
    if (listing)
        return ListingAccess::Line(o, c, LoadResString(kIdsText), p.Listing(),
                                   p.On("Man") ? LoadResString(kIdsMan) : std::string(), "");
    return ListingAccess::Title(o, c, LoadResString(kIdsText)) &&
           DBase::PrintListingLineId(c, kIdsTextSignal, p.IO(), "") && p.Field(kIdsTextPositions, "Positions") &&
           p.Flag(kIdsTextMan, "Man") && p.Security(kIdsTextSecurity);
}

bool PrintLibText(const DTxFieldObject& o, PrintContext& c, bool listing)
{
    const Printer p{o, c};
    const auto number = std::uint32_t(o.GetNumber("No"));
    const DTextLibraryTable* table = FindLibraryTable(number);
    // A table number that is not in the library prints with an empty description instead of
    // failing.
    const std::string description = table ? table->m_descr.GetText() : std::string();
    if (listing)
        return ListingAccess::Line(o, c, LoadResString(kIdsMessage), p.Listing(), OemToAnsi(description),
                                   std::to_string(number));
    return ListingAccess::Title(o, c, LoadResString(kIdsMessage)) &&
           DBase::PrintListingLineId(c, kIdsNumSignal, p.IO(), "") &&
           p.Value(kIdsLibraryNumber, std::to_string(number) + " " + description) &&
           p.Field(kIdsNumPositions, "Positions");
}

// Prints one of two layouts, each as listing or in detail. With one signal the texts are numbered
// 0 to 7 by its value; with three signals each text stands beside the three bits that select it.
bool PrintMultipleChoice(const DTxFieldObject& o, PrintContext& c, bool listing)
{
    const Printer p{o, c};
    const DDataField* level = o.FindField("SecurityLevel");
    // An offered security level marks the form with one signal, the same sign by which
    // ApplySignalRule empties the second and third signal.
    const bool oneSignal = level && level->IsAvailable();
    const std::string title = LoadResString(kIdsMultipleChoice);
    const std::string man = LoadResString(kIdsMan);
    char line[160];
    if (oneSignal) {
        if (listing) {
            if (!ListingAccess::Line(o, c, title, p.Listing(), "", ""))
                return false;
            for (int k = 0; k < 8; ++k) {
                // The row is cut at the size of the buffer, so a very long text loses its end, but
                // nothing is written past the array.
                std::snprintf(line, sizeof line, "\t\t\t\t%1d\t%s\t%s", k, p.Listed("Text", k).c_str(),
                              p.On("Man", k) ? man.c_str() : "");
                if (!ListingAccess::SubLine(c, line))
                    return false;
            }
            return true;
        }
        if (!ListingAccess::Title(o, c, title) || !DBase::PrintListingLine(c, title, p.IO(), ""))
            return false;
        for (int k = 0; k < 8; ++k)
            if (!c.PrintLabelValue(title + " " + std::to_string(k),
                                   p.Text("Text", k) + (p.On("Man", k) ? "\t\t" + LoadResString(kIdsDigMan) : "")))
                return false;
        return p.Security(kIdsDigSecurity);
    }
    if (listing) {
        if (!ListingAccess::Line(o, c, LoadResString(kIdsMultiChoiceList), "", "", ""))
            return false;
        for (int s = 0; s < 3; ++s) {
            std::string text = "\t";
            // Each signal's digit is moved two blanks further than the one before, matching the
            // spacing of the bit columns printed below.
            text.append(p.Listing(s)).append(std::size_t(2 * s), ' ').push_back(char('1' + s));
            if (!ListingAccess::SubLine(c, text))
                return false;
        }
        for (int k = 0; k < 8; ++k) {
            // The first signal is the highest bit: text 5 is 101, so signals 1 and 3 are set and
            // signal 2 is not.
            std::snprintf(line, sizeof line, "\t\t\t\t%1d %1d %1d\t%s\t%s", (k >> 2) & 1, (k >> 1) & 1, k & 1,
                          p.Listed("Text", k).c_str(), p.On("Man", k) ? man.c_str() : "");
            if (!ListingAccess::SubLine(c, line))
                return false;
        }
        return true;
    }
    const std::string signal = LoadResString(kIdsDigSignal);
    if (!ListingAccess::Title(o, c, title))
        return false;
    for (int s = 0; s < 3; ++s)
        if (!DBase::PrintListingLine(c, signal + " " + std::to_string(s + 1), p.IO(s), ""))
            return false;
    std::string head = "\t" + signal + "\t" + LoadResString(kIdsText) + "\t" + LoadResString(kIdsDigMan);
    // The parameter is an unsigned char because toupper is undefined for negative values, which
    // letters above 127 can have as a plain char.
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
    if (!c.PrintRule(true) || !c.PrintColumnHeadings(head, 2) || !c.PrintColumnHeadings("\t 1 2 3", 2) ||
        !c.PrintRule(true))
        return false;
    for (int k = 0; k < 8; ++k) {
        std::snprintf(line, sizeof line, "\t   %1d %1d %1d\t", (k >> 2) & 1, (k >> 1) & 1, k & 1);
        // Only the bits go through the fixed buffer. The text is joined as a string and so keeps
        // its full length.
        if (!c.PrintText(line + p.Listed("Text", k) + "\t" + YesNo(p.On("Man", k)), 2))
            return false;
    }
    return true;
}

// ---- the kinds ----

constexpr TxFieldSpec kAnaNumericFields[] = {
    {"IO", T::IO},           {"Positions", T::Positions}, {"MinValue", T::MinValue}, {"MaxValue", T::MaxValue},
    {"Offset", T::Offset},   {"Gain", T::Gain},           {"Decimals", T::Decimals}, {"Man", T::Man},
    {"SecurityLevel", T::SecurityLevel}, {"ZeroFill", T::Switch},
};
// Places in the field table above, in the order IsLess compares them. Place 9, ZeroFill, is left
// out and does not affect sorting.
constexpr int kAnaNumericOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};

// The place of an entry becomes the field's id and its position in the archive, so new entries
// cannot be put between old ones without changing both. The same holds for the other field tables.
constexpr TxFieldSpec kAnaBarFields[] = {
    {"IO", T::IO},         {"Positions", T::Positions}, {"MinValue", T::MinValue}, {"MaxValue", T::MaxValue},
    {"Offset", T::Offset}, {"Gain", T::Gain},           {"Direction", T::Direction},
};

constexpr TxFieldSpec kDigTextFields[] = {
    {"IO", T::IO}, {"TextOn", T::TextOn}, {"TextOff", T::TextOff}, {"Man", T::Man}, {"SecurityLevel", T::SecurityLevel},
};
// Sorts by signal, on text, off text and manual flag; the security level at place 4 does not
// count.
constexpr int kDigTextOrder[] = {0, 1, 2, 3};

constexpr TxFieldSpec kJumpFields[] = {{"BlockNo", T::BlockNo}};

// There is no signal field here, which is why Verify skips the signal test for this kind.
constexpr TxFieldSpec kDateTimeFields[] = {
    {"Weekday", T::Weekday}, {"Time", T::Time}, {"Date", T::Date}, {"Man", T::Man}, {"SecurityLevel", T::SecurityLevel},
};

constexpr TxFieldSpec kTextFields[] = {
    {"IO", T::IO}, {"Positions", T::Positions}, {"Man", T::Man}, {"SecurityLevel", T::SecurityLevel},
};

// The signal is made as a DIOValueSystem field, unlike the plain signal of the other value
// displays. "No" is the number of the library table whose texts are shown.
constexpr TxFieldSpec kLibTextFields[] = {
    {"IO", T::IOSystem},     {"No", T::No},   {"Positions", T::Positions}, {"SecurityLevel", T::SecurityLevel},
    {"StartIndex", T::Unsigned}, {"EndIndex", T::Unsigned},
};

// Security level, three signals, then the eight text and flag pairs.
constexpr TxFieldSpec kMultipleChoiceFields[] = {
    {"SecurityLevel", T::SecurityLevel}, {"IO", T::IOSystem, 3}, {"Text", T::Text, 8}, {"Man", T::Man, 8},
};

using A = TxDescriptionAction;

// Each entry gives the key in the description text, how its value is read and the field that
// receives it. Several keys may fill one field: the address, index register and application number
// all go into "IO".
constexpr TxDescriptionKey kAnaNumericKeys[] = {
    {"Handle", A::Handle},         {"IO", A::Address, "IO"},         {"IOIndex", A::IndexRegister, "IO"},
    {"IOApp", A::ApplicationNumber, "IO"},
    {"Positions", A::Integer, "Positions"}, {"Decimals", A::Integer, "Decimals"}, {"Man", A::Flag, "Man"},
    {"MinValue", A::Number, "MinValue"}, {"MaxValue", A::Number, "MaxValue"}, {"Offset", A::Number, "Offset"},
    {"Gain", A::Number, "Gain"},
};
// Direction has an action of its own because the description holds a flag, while the field holds
// the choices 1 and 2.
constexpr TxDescriptionKey kAnaBarKeys[] = {
    {"Handle", A::Handle},         {"IO", A::Address, "IO"},         {"IOIndex", A::IndexRegister, "IO"},
    {"IOApp", A::ApplicationNumber, "IO"},
    {"Positions", A::Integer, "Positions"}, {"MinValue", A::Number, "MinValue"}, {"MaxValue", A::Number, "MaxValue"},
    {"Offset", A::Number, "Offset"}, {"Gain", A::Number, "Gain"}, {"Direction", A::InverseDirection, "Direction"},
};
// The description says OffText and OnText where the fields are TextOff and TextOn, so the two
// names must not be mixed up when entries are added.
constexpr TxDescriptionKey kDigTextKeys[] = {
    {"Handle", A::Handle},           {"IO", A::Address, "IO"},        {"Man", A::Flag, "Man"},
    {"OffText", A::Text, "TextOff"}, {"OnText", A::Text, "TextOn"}, {"IOIndex", A::IndexRegister, "IO"},
};
// The block's name is accepted but dropped; the number alone decides the target.
constexpr TxDescriptionKey kJumpKeys[] = {
    {"Handle", A::Handle}, {"BlockNo", A::Integer, "BlockNo"}, {"BlockName", A::Ignore}};
constexpr TxDescriptionKey kDateTimeKeys[] = {
    {"Handle", A::Handle}, {"WeekDay", A::Flag, "Weekday"}, {"Date", A::Flag, "Date"},
    {"Time", A::Flag, "Time"}, {"Man", A::Flag, "Man"},
};
constexpr TxDescriptionKey kTextKeys[] = {
    {"Handle", A::Handle}, {"IO", A::Address, "IO"}, {"Positions", A::Integer, "Positions"},
    {"Man", A::Flag, "Man"}, {"IOIndex", A::IndexRegister, "IO"},
};
// The keys count from 1 and the field entries from 0, so Text8 and Man8 fill entry 7.
constexpr TxDescriptionKey kChoiceKeys[] = {
    {"Handle", A::Handle},
    {"FirstIO", A::Address, "IO", 0},  {"SecondIO", A::Address, "IO", 1},  {"ThirdIO", A::Address, "IO", 2},
    {"FirstIOIndex", A::IndexRegister, "IO", 0}, {"SecondIOIndex", A::IndexRegister, "IO", 1},
    {"ThirdIOIndex", A::IndexRegister, "IO", 2},
    {"Text1", A::Text, "Text", 0}, {"Text2", A::Text, "Text", 1}, {"Text3", A::Text, "Text", 2},
    {"Text4", A::Text, "Text", 3}, {"Text5", A::Text, "Text", 4}, {"Text6", A::Text, "Text", 5},
    {"Text7", A::Text, "Text", 6}, {"Text8", A::Text, "Text", 7},
    {"Man1", A::Flag, "Man", 0}, {"Man2", A::Flag, "Man", 1}, {"Man3", A::Flag, "Man", 2}, {"Man4", A::Flag, "Man", 3},
    {"Man5", A::Flag, "Man", 4}, {"Man6", A::Flag, "Man", 5}, {"Man7", A::Flag, "Man", 6}, {"Man8", A::Flag, "Man", 7},
};

// Compares without regard to upper and lower case. The sizes must be compared first, as this form
// of std::equal reads as many characters from b as a has.
bool SameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

const TxKind DTxAnaNumeric::kKind = {kTypeTxAnaNumeric, AdapterKind::TxAnaNumeric, kAnaNumericFields, "Analog",
                                     &PositionsLength, nullptr, kAnaNumericOrder, &PrintNumeric, kAnaNumericKeys};
// The sort order is empty, so IsLess never puts one bar before another; the same goes for the
// other kinds with an empty order.
const TxKind DTxAnaBar::kKind = {kTypeTxAnaBar, AdapterKind::TxAnaBar, kAnaBarFields, "Bar graph",
                                 &PositionsLength, nullptr, {}, &PrintBar, kAnaBarKeys};
const TxKind DTxDigText::kKind = {kTypeTxDigText, AdapterKind::TxDigText, kDigTextFields, "Digital",
                                  &LongestText, nullptr, kDigTextOrder, &PrintDigText, kDigTextKeys};
const TxKind DTxJump::kKind = {kTypeTxJump, AdapterKind::TxJump, kJumpFields, "Jump", &OneCell, nullptr, {},
                               &PrintJump, kJumpKeys};
// RecomputeSize leaves this width alone through KeptWidth, and DateTimeWidth is held in the table
// beside it. The library text object is set up the same way.
const TxKind DTxDateTime::kKind = {kTypeTxDateTime, AdapterKind::TxDateTime, kDateTimeFields, "Date/Time",
                                   &KeptWidth, &DateTimeWidth, {}, &PrintDateTime, kDateTimeKeys};
const TxKind DTxText::kKind = {kTypeTxText, AdapterKind::TxText, kTextFields, "String", &PositionsLength, nullptr,
                               {}, &PrintText, kTextKeys};
// No section name and no description keys are given, so ReadDescription would skip each line of a
// section and set no field.
const TxKind DTxLibText::kKind = {kTypeTxLibText, AdapterKind::TxLibText, kLibTextFields, "",
                                  &KeptWidth, &LibTextWidth, {}, &PrintLibText, {}};
const TxKind DTxMultipleChoice::kKind = {kTypeTxMultipleChoice, AdapterKind::TxMultipleChoice,
                                         kMultipleChoiceFields, "Choice", &LongestText, nullptr, {},
                                         &PrintMultipleChoice, kChoiceKeys};

// The creator is null because this class cannot be made without a kind; only the eight classes
// below can be created by their runtime class.
const RuntimeClass DTxFieldObject::kRuntimeClass = {"DTxFieldObject", 0, &DTxDynamic::kRuntimeClass, nullptr};

// Each class named here must have a default constructor that passes its own kind to the base.
#define DIVA_TX_RUNTIME(Name)                                                                                          \
    const RuntimeClass Name::kRuntimeClass = {#Name, 0, &DTxFieldObject::kRuntimeClass,                                \
                                              [] { return std::unique_ptr<DBase>(new Name); }}
DIVA_TX_RUNTIME(DTxAnaNumeric);
DIVA_TX_RUNTIME(DTxAnaBar);
DIVA_TX_RUNTIME(DTxDigText);
DIVA_TX_RUNTIME(DTxJump);
DIVA_TX_RUNTIME(DTxDateTime);
DIVA_TX_RUNTIME(DTxText);
DIVA_TX_RUNTIME(DTxLibText);
DIVA_TX_RUNTIME(DTxMultipleChoice);
#undef DIVA_TX_RUNTIME

// ---- the object ----

DTxFieldObject::DTxFieldObject(const TxKind& kind, std::uint32_t row, std::uint32_t col)
    : DTxDynamic(row, col), m_kind(kind)
{
    // One field to be made: its table row and its number within a repeated group.
    struct Entry
    {
        const TxFieldSpec* spec;
        int index;
    };
    std::vector<Entry> order;
    // A row with a count of 3 gives three entries numbered 0 to 2, so the list has one entry for
    // each field.
    for (const TxFieldSpec& spec : kind.fields)
        for (int index = 0; index < spec.count; ++index)
            order.push_back({&spec, index});
    // Field groups of the multiple choice interleave: its table lists them whole, the enumerator
    // pairs text k with flag k.
    if (kind.type == kTypeTxMultipleChoice) {
        // The list holds the level at 0, signals at 1 to 3, texts at 4 to 11 and flags at 12 to
        // 19. The first four stay; then text k goes to place 4 + 2k and its flag to 5 + 2k, so
        // text 3 gets id 10 and flag 3 gets 11.
        std::vector<Entry> paired(order.begin(), order.begin() + 4);
        for (int k = 0; k < 8; ++k)
            for (int group : {4, 12})
                paired.push_back(order[std::size_t(group + k)]);
        order = std::move(paired);
    }
    // A field's id is its place in the enumerator, which is how the adapter rules name it.
    for (const Entry& entry : order) {
        // The size is read before the new field is added, so it equals the field's place. Both
        // vectors grow together and must stay parallel.
        m_fields.push_back(MakeField(*this, int(m_fields.size()), *entry.spec, kind.adapterKind));
        // A field that occurs once gets -1, which marks it as having no number within a group.
        m_entries.push_back(entry.spec->count > 1 ? entry.index : -1);
    }
    // This comes last because the rules and the width function both look up fields that must exist
    // by then.
    SetAdapterDefaults();
}

DTxFieldObject::~DTxFieldObject() = default;

// Returns null for an index out of range, which lets FindField pass on the -1 of a failed search.
// The object keeps ownership of the field.
DDataField* DTxFieldObject::GetField(int index) const
{
    return index >= 0 && index < GetFieldCount() ? m_fields[std::size_t(index)].get() : nullptr;
}

int DTxFieldObject::FindFieldIndex(std::string_view key, int entry) const
{
    for (int i = 0; i < GetFieldCount(); ++i)
        if (m_fields[std::size_t(i)]->GetKeyName() == key && std::max(m_entries[std::size_t(i)], 0) == entry)
            return i;
    return -1;
}

DDataField* DTxFieldObject::FindField(std::string_view key, int entry) const
{
    return GetField(FindFieldIndex(key, entry));
}

double DTxFieldObject::GetNumber(std::string_view key, int entry) const
{
    const DDataField* field = FindField(key, entry);
    // A field the kind does not have reads as 0, the same as a flag that is off, so a caller
    // cannot tell the two apart.
    return field ? NumberOf(*field) : 0;
}

void DTxFieldObject::SetNumber(std::string_view key, double value, int entry)
{
    // Setting a field the kind does not have does nothing and gives no sign of it. The width is
    // not measured here either.
    if (DDataField* field = FindField(key, entry))
        SetNumberOf(*field, value);
}

std::string DTxFieldObject::GetFieldText(std::string_view key, int entry) const
{
    const DDataField* field = FindField(key, entry);
    return field ? field->GetText() : std::string();
}

void DTxFieldObject::SetFieldText(std::string_view key, std::string_view text, int entry)
{
    if (DDataField* field = FindField(key, entry))
        field->SetText(text);
}

// Feeds the field enumerator used for archive, copy and comparison. False past the last field ends
// the walk, and the repeat index lets repeated fields be told apart.
bool DTxFieldObject::SelectField(int index, FieldRef& ref)
{
    if (index < 0 || index >= GetFieldCount())
        return false;
    ref.field = m_fields[std::size_t(index)].get();
    ref.repeatIndex = m_entries[std::size_t(index)];
    return true;
}

// Null means that there is no current terminal or that it does not have this kind. A terminal that
// has the kind but whose adapter is not a TTxDynamicRules gets the base rules for it instead.
const TTxDynamicRules* DTxFieldObject::RulesOf(AdapterKind kind)
{
    const Terminal* terminal = GetCurrentTerminal();
    if (!terminal || !terminal->HasAdapterKind(kind))
        return nullptr;
    if (const auto* rules = dynamic_cast<const TTxDynamicRules*>(terminal->GetAdapter(kind)))
        return rules;
    return TTxDynamicRules::Base(int(kind));
}

const TTxDynamicRules* DTxFieldObject::GetRules() const
{
    return RulesOf(m_kind.adapterKind);
}

std::uint32_t DTxFieldObject::GetBlockNoTextLimit() const
{
    const TTxDynamicRules* rules = GetRules();
    return rules ? rules->GetBlockNoTextLimit() : 0;
}

bool DTxFieldObject::IsFieldOffered(int fieldId) const
{
    const TTxDynamicRules* rules = GetRules();
    // Without rules no field is offered, and the two methods below likewise refuse any value and
    // allow a length of 0.
    return rules && rules->IsFieldOffered(*this, fieldId);
}

bool DTxFieldObject::CheckFieldValue(int fieldId, const DDataField& candidate) const
{
    const TTxDynamicRules* rules = GetRules();
    return rules && GetValidationText(rules->ValidateField(*this, fieldId, candidate));
}

std::size_t DTxFieldObject::GetFieldMaxLength(int fieldId) const
{
    const TTxDynamicRules* rules = GetRules();
    return rules ? rules->GetMaxTextLength(*this, fieldId) : 0;
}

// The defaults must be in place before measuring, as the width may depend on them. Without rules
// the fields keep their values and the width is measured all the same.
void DTxFieldObject::SetAdapterDefaults()
{
    if (const TTxDynamicRules* rules = GetRules())
        rules->SetDefaults(*this);
    RecomputeSize();
}

// Empties the second and third signal of a multiple choice that works with one signal. Field 0 is
// the security level, and its being offered marks that form. The result tells whether either
// signal held something; with apply false they are only reported and stay as they are.
bool DTxFieldObject::ApplySignalRule(bool apply)
{
    if (m_kind.type != kTypeTxMultipleChoice || !IsFieldOffered(0))
        return false;
    bool emptied = false;
    // Entry 0, the signal that remains in use, is never touched.
    for (int entry : {1, 2})
        if (DDataField* io = FindField("IO", entry); io && !io->GetText().empty()) {
            emptied = true;
            if (apply)
                io->SetText("");
        }
    return emptied;
}

void DTxFieldObject::RecomputeSize()
{
    if (m_kind.width)
        m_width = m_kind.width(*this);
}

void DTxFieldObject::Initialize()
{
    DTxDynamic::Initialize();
    SetAdapterDefaults();
}

void DTxFieldObject::Serialize(Archive& archive)
{
    DTxDynamic::Serialize(archive);
    // The base part comes first in the archive. The rule and the width follow the fields because
    // both read them.
    SerializeFields(archive, OwnEnumerator());
    ApplySignalRule();
    RecomputeSize();
}

void DTxFieldObject::CopyFrom(const DBase& source)
{
    DTxDynamic::CopyFrom(source);
    CopyFields(source, OwnEnumerator());
    // The width is taken from the copied fields before the memory size is worked out, so the rules
    // see the object in its final state.
    RecomputeSize();
    RecalcSize();
}

bool DTxFieldObject::IsEquivalent(const DBase& other) const
{
    const bool base = DTxDynamic::IsEquivalent(other);
    bool result = base;
    // In verify mode the fields are compared even when the base parts already differ. The
    // comparison stands before base so that it is not skipped, and the result is still false in
    // that case.
    if (IsSameType(other) && (base || GetVerifyMode()))
        result = CompareFields(other, OwnEnumerator()) && base;
    return ReportIfFailed(result, {});
}

FieldEnumerator DTxFieldObject::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    // Level 0 gives this class's fields and higher levels go to the base counted down by one, so
    // level 1 here is level 0 there.
    return level == 0 ? OwnEnumerator() : DTxDynamic::GetFieldEnumerator(level - 1);
}

bool DTxFieldObject::ReadFieldText(TextFormFile& file)
{
    const bool taken = DTxDynamic::ReadFieldText(file);
    // Lines come in one at a time, so the signals and the width are put right after each line that
    // was taken; a refused line changes nothing here.
    if (taken) {
        ApplySignalRule();
        RecomputeSize();
    }
    return taken;
}

bool DTxFieldObject::IsSupportedByTerminal() const
{
    return GetRules() != nullptr;
}

bool DTxFieldObject::PurgeUnsupported(bool apply)
{
    // The signals the rule empties count as a change, so that the query pass tells of them too.
    const bool changed = ApplyTerminalDefaults(apply, OwnEnumerator());
    // The rule stands to the left of || so that it runs even when the first pass has already found
    // a change.
    return ApplySignalRule(apply) || changed;
}

// The rules judge the object first, and a terminal without rules fails it. The signal is required
// only while a project test is active, as an object may be left unfinished during editing.
bool DTxFieldObject::Verify(std::uint32_t)
{
    const TTxDynamicRules* rules = GetRules();
    int badField = 0;
    const bool valid = rules && GetValidationText(rules->ValidateObject(*this, badField));
    if (!ReportCheckResult(valid))
        return false;
    // A date/time object and a jump have no signal.
    const DDataField* io = FindField("IO");
    if (!io || !IsProjectTestActive())
        return true;
    // One filled signal is enough: a multiple choice with only its third signal set passes.
    for (const auto& field : m_fields)
        if (const auto* signal = dynamic_cast<const DIOValue*>(field.get()); signal && !signal->IsEmpty())
            return true;
    // All signals are empty at this point, so the check fails on the first one and reports it.
    return CheckFieldNotEmpty(*io);
}

void DTxFieldObject::RecalcSize()
{
    const TTxDynamicRules* rules = GetRules();
    // Without rules the object's own part is 0, and only its functions count.
    std::uint32_t size = rules ? rules->GetMemorySize(*this) : 0;
    if (DFuncContainer* functions = GetFuncContainer()) {
        // The functions must work out their size before it is read, or an old figure would be
        // added.
        functions->RecalcSize();
        size += functions->GetSize();
    }
    SetOwnSize(size);
}

// The kernel has counted the sheet's change in the holder's total; measuring the width anew counts
// only what it changes on top of that.
bool DTxFieldObject::EditProperties(int page)
{
    if (!DTxDynamic::EditProperties(page))
        return false;
    // Taken before the new measurement, so that only the difference goes to the owner.
    const std::uint32_t counted = GetSize();
    RecomputeSize();
    RecalcSize();
    if (DBase* owner = GetParent(); owner && GetSize() != counted)
        owner->AdjustChildrenSize(int(GetSize()) - int(counted));
    return true;
}

bool DTxFieldObject::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    return m_kind.print(*this, context, selection.compact != 0);
}

bool DTxFieldObject::LinkMacroEvents(BlockReferenceSink& sink)
{
    if (m_kind.type != kTypeTxJump)
        return DTxDynamic::LinkMacroEvents(sink);
    const DBase* owner = GetParent();
    // A jump reports its own block as the source and BlockNo as the target; without a parent the
    // source is the no-block mark. Other kinds leave the work to the base.
    sink.AddReference(owner ? owner->GetBlockNumber() : BlockReferenceSink::kNoBlock,
                      std::uint32_t(GetNumber("BlockNo")), 1, *this);
    return false;
}

// Compares the fields named by the kind's sort order, and the first that differs decides. Objects
// of different kinds are never less than each other, nor are two whose listed fields are all
// equal.
bool DTxFieldObject::IsLess(const DTxFieldObject& other) const
{
    if (!IsSameType(other))
        return false;
    for (int index : m_kind.order) {
        const DDataField& a = *GetField(index);
        const DDataField& b = *other.GetField(index);
        int order = 0;
        // Equal kinds have the same field class at the same place, which is what makes the
        // unchecked casts of b valid.
        if (const auto* io = dynamic_cast<const DIOValue*>(&a))
            order = io->Compare(static_cast<const DIOValue&>(b));
        else if (const auto* text = dynamic_cast<const DMultiLangString*>(&a)) {
            const std::string x = text->GetTextOem();
            const std::string y = static_cast<const DMultiLangString&>(b).GetTextOem();
            order = x.compare(y);
        } else {
            const double x = NumberOf(a);
            const double y = NumberOf(b);
            // Any other field is compared as a number, so flags sort off before on.
            order = x < y ? -1 : y < x ? 1 : 0;
        }
        if (order != 0)
            return order < 0;
    }
    return false;
}

bool DTxFieldObject::IsGreater(const DTxFieldObject& other) const
{
    // Where IsLess has no answer, as with different kinds or an empty sort order, the result rests
    // on IsEquivalent alone.
    return !IsLess(other) && !IsEquivalent(other);
}

// Reads one object's section of a description text into the fields, led by the kind's key table.
// The handle found there goes back through the parameter and is 0 when the section has none.
int DTxFieldObject::ReadDescription(TextFormFile& file, int& handle)
{
    handle = 0;
    while (file.IsBlankLine())
        file.NextLine();
    // The heading is optional, so the file may already stand behind it. At the heading of another
    // section the loop below ends at once and no field is read.
    if (file.IsSection() && SameWord(file.GetSectionNameView(), m_kind.section))
        file.NextLine();
    // Stops in front of the next section without consuming its heading, so the caller can go on
    // from there.
    for (; !file.IsEnd() && !file.IsSection(); file.NextLine()) {
        const std::string_view key = file.GetKeyView();
        const auto entry = std::find_if(m_kind.description.begin(), m_kind.description.end(),
                                         [&](const TxDescriptionKey& k) { return SameWord(k.key, key); });
        // Blank and unknown keys are passed over, so a description with additional entries can
        // still be read.
        if (key.empty() || entry == m_kind.description.end())
            continue;
        // Null for actions that name no field, such as the handle; the cases below test for it,
        // directly or through the cast.
        DDataField* field = entry->field ? FindField(entry->field, entry->entry) : nullptr;
        std::string value;
        file.GetValue(value);
        std::int32_t integer = 0;
        double number = 0;
        switch (entry->action) {
        case TxDescriptionAction::Handle:
            if (file.ReadInt(integer))
                handle = integer;
            break;
        case TxDescriptionAction::Address:
            if (field)
                field->SetText(value);
            break;
        case TxDescriptionAction::IndexRegister:
            if (auto* io = dynamic_cast<DIOValue*>(field); io && file.ReadInt(integer))
                io->SetIndexRegister(std::uint16_t(integer));
            break;
        // Only the current terminal can place the application number in the signal, so without one
        // the value is dropped.
        case TxDescriptionAction::ApplicationNumber:
            if (auto* io = dynamic_cast<DIOValue*>(field); io && file.ReadInt(integer))
                if (const Terminal* terminal = GetCurrentTerminal())
                    terminal->SetIOApplicationNumber(*io, integer);
            break;
        case TxDescriptionAction::Integer:
        case TxDescriptionAction::Flag:
            if (field && file.ReadInt(integer))
                SetNumberOf(*field, entry->action == TxDescriptionAction::Flag ? (integer != 0) : integer);
            break;
        case TxDescriptionAction::Number:
            if (field && file.ReadDouble(number))
                SetNumberOf(*field, number);
            break;
        case TxDescriptionAction::InverseDirection:
            if (field && file.ReadInt(integer))
                SetNumberOf(*field, integer != 0 ? 1 : 2);
            break;
        case TxDescriptionAction::Text:
            if (field)
                field->SetTextNormalized(value);
            break;
        case TxDescriptionAction::Ignore: break;
        }
    }
    // Runs after the whole section, since the signals may come in any order among the keys.
    ApplySignalRule();
    // A bar always returns 1. For the other kinds 0 says that the text is at its end, and 1 that
    // another section follows.
    if (m_kind.type == kTypeTxAnaBar)
        return 1;
    return file.IsEnd() ? 0 : 1;
}

DTextLibraryTable* FindLibraryTable(std::uint32_t number)
{
    DTextLibrary* library = GetTextLibrary();
    if (!library)
        return nullptr;
    const int index = library->FindTableIndex(number);
    // A negative index means that no table has this number; callers get null for that as well as
    // for a missing library.
    return index < 0 ? nullptr : library->GetTableAt(std::size_t(index));
}

// A fixed number of positions wins and the table is not looked at. With 0 positions the longest
// text of the table decides, and a missing or empty table gives 1.
std::uint32_t LibraryTextWidth(std::uint32_t positions, std::uint32_t tableNumber)
{
    if (positions != 0)
        return positions;
    std::size_t longest = 0;
    if (DTextLibraryTable* table = FindLibraryTable(tableNumber))
        for (const auto& [key, child] : table->EntriesInHashOrder()) {
            if (const auto* lang = dynamic_cast<const DTextLibraryTextLang*>(child))
                longest = std::max(longest, lang->m_text.GetText().size());
            else if (const auto* text = dynamic_cast<const DTextLibraryText*>(child))
                longest = std::max(longest, text->m_text.GetTextShown().size());
        }
    return longest < 2 ? 1 : std::uint32_t(longest);
}
