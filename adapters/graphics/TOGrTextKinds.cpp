/*
 * Converts seven kinds of text object to and from terminal records, and supplies their defaults,
 * checks, memory sizes and painting per terminal family. Constant tables hold what differs between
 * families: a GrTextVariant names the record, the read rule, the defaults and the limits, and the
 * creator table binds it to an adapter class. TOGrTextKind walks the record for most kinds, with a
 * gap where the multiple choice puts its texts and switches; library text joins its record from
 * pieces instead. Setting defaults runs the kind's general rules first and the family's values
 * after them. The variants are used by reference and must keep static storage.
 */
#include "adapters/graphics/TOGrTextKinds.h"

#include "adapters/graphics/BasePainting.h"
#include "adapters/graphics/J300Painting.h"
#include "adapters/graphics/J700Painting.h"
#include "core/FieldChecks.h"

#include "core/DFFont.h"
#include "core/Validation.h"
#include "model/DGrChoiceTexts.h"
#include "model/DGrStaticText.h"
#include "model/DGrTextKinds.h"
#include "model/DGrValueKinds.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <array>

namespace {

using S = GrSource;
using F = GrForm;
using R = GrRole;

// Passed to the terminal's GetFontName to find the font of a new object.
constexpr std::int32_t kFontCode6x8 = 1;
// The Adjust value that several kinds accept only on some variants.
constexpr std::uint32_t kAdjustRight = 1;

// ---- static text

constexpr GrRecordField kStaticZAV90Record[] = {{S::X}, {S::Y}, {S::Field, F::Text, "Text"}, {S::FontCode}};
// Table order is message order, for writing and for reading. The colours come between the font and
// the object's number, and the J300 tables leave them out.
constexpr GrRecordField kStaticJ700Record[] = {
    {S::X}, {S::Y}, {S::Field, F::Text, "Text"}, {S::FontCode}, {S::BgColorOr254, F::Unsigned},
    {S::Field, F::Unsigned, "TextColor"}, {S::Field, F::Unsigned, "ObjectId"}, {S::ScalableRight},
    {S::ScalableBottom}, {S::ScalableZero}, {S::StyleByte, F::Unsigned}};
// The J700 record with three more entries at the end: adjustment, frame and character count. The
// entries before them keep their places.
constexpr GrRecordField kStaticJ700_610Record[] = {
    {S::X}, {S::Y}, {S::Field, F::Text, "Text"}, {S::FontCode}, {S::BgColorOr254, F::Unsigned},
    {S::Field, F::Unsigned, "TextColor"}, {S::Field, F::Unsigned, "ObjectId"}, {S::ScalableRight},
    {S::ScalableBottom}, {S::ScalableZero}, {S::StyleByte, F::Unsigned}, {S::AdjustCode},
    {S::Field, F::Unsigned, "Frame"}, {S::CharCount}};
// Has no colour entries, so the object's number follows the font directly.
constexpr GrRecordField kStaticJ300Record[] = {
    {S::X}, {S::Y}, {S::Field, F::Text, "Text"}, {S::FontCode}, {S::Field, F::Unsigned, "ObjectId"},
    {S::ScalableRight}, {S::ScalableBottom}, {S::ScalableZero}, {S::StyleByte, F::Unsigned}};
constexpr GrRecordField kStaticJ300_610Record[] = {
    {S::X}, {S::Y}, {S::Field, F::Text, "Text"}, {S::FontCode}, {S::Field, F::Unsigned, "ObjectId"},
    {S::ScalableRight}, {S::ScalableBottom}, {S::ScalableZero}, {S::StyleByte, F::Unsigned}, {S::AdjustCode},
    {S::Field, F::Unsigned, "Frame"}, {S::CharCount}};

// Applied by ApplyFamilyDefaults for the J families. The ZAV90 variant has an empty list.
constexpr GrDefault kStaticDefaults[] = {{"TextColor", kDefaultFgColor}, {"x", 0}, {"y", 0},
                                         {"BgColor", kDefaultBgColor}};

// The rule of the ZAV90 variants: an empty field is taken as a value, so in ReadMiddle it clears a
// choice text and turns a switch off.
constexpr GrReadRule kAsRead{};
// The rule of the J variants: an empty field leaves what the object already holds.
constexpr GrReadRule kKeepEmpty{true, false, -1};

// The 35 is a fixed memory size, which GetMemorySize returns without counting. The 0 after it is
// the text limit and hands the question to the general rules.
constexpr GrTextVariant kStatic{"GX", kStaticZAV90Record, 0, kAsRead, false, {}, 35, 0, false, false, false, GrFamily::ZAV90};
// A fixed size of 0 makes GetMemorySize count the fields. The longest text is 64 characters here
// and 46 on the J300 variants.
constexpr GrTextVariant kStaticJ700{"GX", kStaticJ700Record, 0, kKeepEmpty, false, kStaticDefaults,
                                    0, 64, false, false, false, GrFamily::J700};
constexpr GrTextVariant kStaticJ300{"GX", kStaticJ300Record, 0, kKeepEmpty, false, kStaticDefaults,
                                    0, 46, false, false, false, GrFamily::J300};
// This variant carries frame and adjustment, for which GetMemorySize adds 3 bytes.
constexpr GrTextVariant kStaticJ700_610{"GX", kStaticJ700_610Record, 0, kKeepEmpty, false, kStaticDefaults,
                                        0, 64, false, true, true, GrFamily::J700};
constexpr GrTextVariant kStaticJ300_610{"GX", kStaticJ300_610Record, 0, kKeepEmpty, false, kStaticDefaults,
                                        0, 46, false, true, false, GrFamily::J300};

// ---- digital text

#define DIG_TEXT_HEAD                                                                                            \
    {S::X}, {S::Y}, {S::Field, F::Text, "IO"}, {S::IOType, F::Signed, "IO"}, {S::Field, F::Text, "TextOff"},   \
        {S::Field, F::Text, "TextOn"}, {S::FontCode}, {S::AdjustCode}, {S::Field, F::Signed, "Man"},            \
        {S::Field, F::Signed, "Frame"}
// The last entry is a parameter because the 610 records put the character count where the older
// ones send a 0. The place is filled either way, so the number of entries stays the same.
#define TEXT_TAIL(count)                                                                                         \
    {S::ScalableRight}, {S::ScalableBottom}, {S::StyleByte, F::Unsigned}, {S::Field, F::Unsigned, "ObjectId"}, \
        {count}
// Kept apart from the heads and tails because the J700 records have it and the J300 records do
// not.
#define COLOURS {S::Field, F::Unsigned, "BgColor"}, {S::Field, F::Unsigned, "TextColor"}
#define SECURITY {S::Field, F::Unsigned, "SecurityLevel"}

// Ends with the frame; colours, security level and the scalable-font entries belong to the J
// records.
constexpr GrRecordField kDigTextZAV90Record[] = {DIG_TEXT_HEAD};
// Ten entries of the head, two colours, the security level and five of the tail make 18. The J300
// table has 16, as it lacks the colours.
constexpr GrRecordField kDigTextJ700Record[] = {DIG_TEXT_HEAD, COLOURS, SECURITY, TEXT_TAIL(S::Zero)};
constexpr GrRecordField kDigTextJ700_610Record[] = {DIG_TEXT_HEAD, COLOURS, SECURITY, TEXT_TAIL(S::CharCount)};
constexpr GrRecordField kDigTextJ300Record[] = {DIG_TEXT_HEAD, SECURITY, TEXT_TAIL(S::Zero)};
constexpr GrRecordField kDigTextJ300_610Record[] = {DIG_TEXT_HEAD, SECURITY, TEXT_TAIL(S::CharCount)};

// Shared by digital text and analog numeric. It differs from the J300 list in one value: a new
// object has a frame here and none there.
constexpr GrDefault kJ700TextDefaults[] = {{"BgColor", kDefaultBgColor}, {"TextColor", kDefaultFgColor},
                                           {"SecurityLevel", 0}, {"Frame", 1}, {"x", 0}, {"y", 0}};
constexpr GrDefault kJ300TextDefaults[] = {{"BgColor", kDefaultBgColor}, {"TextColor", kDefaultFgColor},
                                           {"SecurityLevel", 0}, {"Frame", 0}, {"x", 0}, {"y", 0}};

// The size is always 27 on this family, whatever the object holds.
constexpr GrTextVariant kDigText{"DT", kDigTextZAV90Record, 0, kAsRead, false, {}, 27, 7, false, false, false, GrFamily::ZAV90};
// The true after the read rule makes ReadObject set the defaults first, so an empty field ends up
// with its default and not with an older value of the object.
constexpr GrTextVariant kDigTextJ700{"DT", kDigTextJ700Record, 0, kKeepEmpty, true, kJ700TextDefaults,
                                     0, 30, false, false, false, GrFamily::J700};
constexpr GrTextVariant kDigTextJ300{"DT", kDigTextJ300Record, 0, kKeepEmpty, true, kJ300TextDefaults,
                                     0, 30, false, false, false, GrFamily::J300};
// The first true of the three flags is the character count. It puts the count into the memory size
// and also makes right alignment valid in ValidateField.
constexpr GrTextVariant kDigTextJ700_610{"DT", kDigTextJ700_610Record, 0, kKeepEmpty, true, kJ700TextDefaults,
                                         0, 30, true, false, false, GrFamily::J700};
constexpr GrTextVariant kDigTextJ300_610{"DT", kDigTextJ300_610Record, 0, kKeepEmpty, true, kJ300TextDefaults,
                                         0, 30, true, false, false, GrFamily::J300};

// ---- jump

#define JUMP_HEAD                                                                                                \
    {S::X}, {S::Y}, {S::Field, F::Signed, "BlockNo"}, {S::FontCode}, {S::Field, F::Signed, "Positions"},       \
        {S::AdjustCode}, {S::Field, F::Text, "Text"}, {S::Field, F::Signed, "Frame"}

// Can't use JUMP_HEAD, because this family has one more entry between the block number and the
// font.
constexpr GrRecordField kJumpZAV90Record[] = {{S::X},        {S::Y},          {S::Field, F::Signed, "BlockNo"},
                                        {S::One},      {S::FontCode},   {S::Field, F::Signed, "Positions"},
                                        {S::AdjustCode}, {S::Field, F::Text, "Text"}, {S::Field, F::Signed, "Frame"}};
constexpr GrRecordField kJumpJ700Record[] = {JUMP_HEAD, COLOURS, TEXT_TAIL(S::Zero)};
constexpr GrRecordField kJumpJ700_610Record[] = {JUMP_HEAD, COLOURS, TEXT_TAIL(S::CharCount)};
constexpr GrRecordField kJumpJ300Record[] = {JUMP_HEAD, TEXT_TAIL(S::Zero)};
constexpr GrRecordField kJumpJ300_610Record[] = {JUMP_HEAD, TEXT_TAIL(S::CharCount)};

// Holds the colours only, so position and frame stay as the general rules set them. The J variants
// of the multiple choice use this list too.
constexpr GrDefault kJumpDefaults[] = {{"BgColor", kDefaultBgColor}, {"TextColor", kDefaultFgColor}};

// A fixed size of 30 for every jump on this family.
constexpr GrTextVariant kJump{"JM", kJumpZAV90Record, 0, kAsRead, false, {}, 30, 18, false, false, false, GrFamily::ZAV90};
constexpr GrTextVariant kJumpJ700{"JM", kJumpJ700Record, 0, kKeepEmpty, false, kJumpDefaults,
                                  0, 30, false, false, false, GrFamily::J700};
constexpr GrTextVariant kJumpJ300{"JM", kJumpJ300Record, 0, kKeepEmpty, false, kJumpDefaults,
                                  0, 46, false, false, false, GrFamily::J300};
// Uses the 610 record with the character count, and with it the right alignment that the plain
// J700 jump refuses.
constexpr GrTextVariant kJumpJ700_610{"JM", kJumpJ700_610Record, 0, kKeepEmpty, false, kJumpDefaults,
                                      0, 30, true, false, false, GrFamily::J700};
constexpr GrTextVariant kJumpJ300_610{"JM", kJumpJ300_610Record, 0, kKeepEmpty, false, kJumpDefaults,
                                      0, 46, true, false, false, GrFamily::J300};

// ---- multiple choice: the head, then the eight texts and the eight switches, then the tail

#define CHOICE_HEAD {S::X}, {S::Y}, {S::Field, F::Text, "IO"}, {S::IOType, F::Signed, "IO"}
#define CHOICE_LOOK {S::FontCode}, {S::AdjustCode}, {S::Field, F::Signed, "Frame"}
// The number of entries in CHOICE_HEAD: x, y, IO and its type. WriteObject and ReadObject split
// the record here, so the number must change whenever the head does, or the texts would land in
// the wrong place.
constexpr std::size_t kChoiceHead = 4;

// With the split at 4, the message is x, y, IO and type, then the texts and switches, then font,
// adjustment, frame and the object's number.
constexpr GrRecordField kChoiceZAV90Record[] = {CHOICE_HEAD, CHOICE_LOOK, {S::Field, F::Unsigned, "ObjectId"}};
constexpr GrRecordField kChoiceJ700Record[] = {CHOICE_HEAD, CHOICE_LOOK, COLOURS, SECURITY, TEXT_TAIL(S::Zero)};
constexpr GrRecordField kChoiceJ700_610Record[] = {CHOICE_HEAD, CHOICE_LOOK, COLOURS, SECURITY,
                                                   TEXT_TAIL(S::CharCount)};
constexpr GrRecordField kChoiceJ300Record[] = {CHOICE_HEAD, CHOICE_LOOK, SECURITY, TEXT_TAIL(S::Zero)};
constexpr GrRecordField kChoiceJ300_610Record[] = {CHOICE_HEAD, CHOICE_LOOK, SECURITY, TEXT_TAIL(S::CharCount)};

// ---- analog numeric

#define NUMERIC_HEAD                                                                                             \
    {S::X}, {S::Y}, {S::Field, F::Text, "IO"}, {S::IOType, F::Signed, "IO"}, {S::Field, F::Double, "MinValue"}, \
        {S::Field, F::Double, "MaxValue"}, {S::Field, F::Double, "Offset"}, {S::Field, F::Double, "Gain"},      \
        {S::Field, F::Signed, "Positions"}, {S::Field, F::Signed, "Decimals"}, {S::Field, F::Signed, "Man"},    \
        {S::Field, F::Signed, "Adjust"}, {S::Field, F::Signed, "ZeroFill"}, {S::FontCode},                      \
        {S::Field, F::Signed, "Frame"}
// The same as TEXT_TAIL without its last entry, for the kinds whose records carry no character
// count. ASCII and library text use it as well.
#define NUMERIC_TAIL                                                                                             \
    {S::ScalableRight}, {S::ScalableBottom}, {S::StyleByte, F::Unsigned}, {S::Field, F::Unsigned, "ObjectId"}

constexpr GrRecordField kNumericZAV90Record[] = {NUMERIC_HEAD};
// 15 entries of the head, two colours, the security level and four of the tail make 22; the J300
// table has 20.
constexpr GrRecordField kNumericJ700Record[] = {NUMERIC_HEAD, COLOURS, SECURITY, NUMERIC_TAIL};
constexpr GrRecordField kNumericJ300Record[] = {NUMERIC_HEAD, SECURITY, NUMERIC_TAIL};

constexpr GrTextVariant kNumeric{"NU", kNumericZAV90Record, 0, kAsRead, false, {}, 30, 0, false, false, false, GrFamily::ZAV90};
// Sets the defaults before reading and takes the same list as the digital text, frame included.
constexpr GrTextVariant kNumericJ700{"NU", kNumericJ700Record, 0, kKeepEmpty, true, kJ700TextDefaults,
                                     0, 0, false, false, false, GrFamily::J700};
constexpr GrTextVariant kNumericJ300{"NU", kNumericJ300Record, 0, kKeepEmpty, true, kJ300TextDefaults,
                                     0, 0, false, false, false, GrFamily::J300};

// ---- ASCII

#define ASCII_HEAD                                                                                               \
    {S::X}, {S::Y}, {S::Field, F::Text, "IO"}, {S::IOType, F::Signed, "IO"}, {S::Field, F::Signed, "Positions"}, \
        {S::Field, F::Signed, "Man"}, {S::AdjustCode}, {S::FontCode}, {S::Field, F::Signed, "Frame"}

constexpr GrRecordField kAsciiZAV90Record[] = {ASCII_HEAD};
constexpr GrRecordField kAsciiJ700Record[] = {ASCII_HEAD, COLOURS, SECURITY, NUMERIC_TAIL};
constexpr GrRecordField kAsciiJ300Record[] = {ASCII_HEAD, SECURITY, NUMERIC_TAIL};

// x and y stay where they are.
constexpr GrDefault kAsciiJ700Defaults[] = {{"Man", 0}, {"Frame", 1}, {"BgColor", kDefaultBgColor},
                                            {"TextColor", kDefaultFgColor}, {"SecurityLevel", 0}};
constexpr GrDefault kAsciiJ300Defaults[] = {{"Man", 0}, {"Frame", 0}, {"BgColor", kDefaultBgColor},
                                            {"TextColor", kDefaultFgColor}, {"SecurityLevel", 0}};

// maxChars: the most positions (62 on a J-series display narrower than 640 pixels).
constexpr GrTextVariant kAscii{"AS", kAsciiZAV90Record, 0, kAsRead, false, {}, 12, 45, false, false, false, GrFamily::ZAV90};
// Serves both the plain and the 610 adapter. They differ only in the rightAdjust argument of
// CreateAscii, not in record or defaults.
constexpr GrTextVariant kAsciiJ700{"AS", kAsciiJ700Record, 0, kKeepEmpty, false, kAsciiJ700Defaults,
                                   0, 80, false, false, false, GrFamily::J700};
constexpr GrTextVariant kAsciiJ300{"AS", kAsciiJ300Record, 0, kKeepEmpty, false, kAsciiJ300Defaults,
                                   0, 80, false, false, false, GrFamily::J300};
// Replaces maxChars in TOGrAscii::ValidateField when the display is narrow.
constexpr std::uint32_t kAsciiNarrowPositions = 62;
// The comparison is strict, so a display of exactly 640 pixels still has the full 80 positions.
constexpr std::int32_t kAsciiWideDisplay = 640;

// ASCII needs its own creator because the constructor takes a second setting beside the variant. A
// reference as template argument only works with objects of static storage, such as the constants
// above.
template <const GrTextVariant& variant, bool rightAdjust>
std::unique_ptr<ObjectAdapter> CreateAscii(Terminal& owner)
{
    return std::make_unique<TOGrAscii>(owner, variant, rightAdjust);
}

// ---- library text: head, colours, security level and index range, tail

constexpr GrRecordField kLibTextHead[] = {
    {S::X}, {S::Y}, {S::Field, F::Text, "IO"}, {S::IOType, F::Signed, "IO"}, {S::Field, F::Signed, "No"},
    {S::Field, F::Signed, "Positions"}, {S::FontCode}, {S::AdjustCode}, {S::Field, F::Signed, "Frame"}};
// A table of its own, because the terminal's HasColors decides at run time whether these two
// fields are in the message.
constexpr GrRecordField kLibTextColours[] = {COLOURS};
// Goes in or stays out as a whole, depending on whether StartIndex is offered. The security level
// therefore shares the condition of the two indexes.
constexpr GrRecordField kLibTextRange[] = {
    {S::Field, F::Signed, "SecurityLevel"}, {S::Field, F::Unsigned, "StartIndex"},
    {S::Field, F::Unsigned, "EndIndex"}};
constexpr GrRecordField kLibTextTail[] = {NUMERIC_TAIL};

// Names the head alone as its record, since TOGrLibText overrides WriteObject and ReadObject and
// joins the pieces itself.
constexpr GrTextVariant kLibText{"DL", kLibTextHead, 0, kKeepEmpty, false, {}, 0, 0, false, false, false, GrFamily::J300};
// Differs from kLibText only in the family, which sends Paint to the J700 drawing.
constexpr GrTextVariant kLibTextJ700{"DL", kLibTextHead, 0, kKeepEmpty, false, {}, 0, 0, false, false, false, GrFamily::J700};

// The model's library-text rules of a variant; the kind's base rules for the oldest one.
const TGrChoiceRules& LibTextRules(const char* name)
{
    // Made on the first call and kept, so the returned reference stays valid. It also serves when
    // a name belongs to rules of another kind, which the test below rejects.
    static const TGrChoiceRules base(kTypeGrLibText, {.maxChars = 0, .colours = true});
    const TGrChoiceRules* rules = TGrChoiceRules::Variant(name);
    return rules && rules->GetKindType() == kTypeGrLibText ? *rules : base;
}

// The variant defaults to the J300 one, so the J700 rows of the creator table must name theirs.
// The adapter copies the rules it is given.
template <const char* name, const GrTextVariant& variant = kLibText>
std::unique_ptr<ObjectAdapter> CreateLibText(Terminal& owner)
{
    return std::make_unique<TOGrLibText>(owner, variant, LibTextRules(name));
}
// A string literal can't be a template argument, so each name needs an array with static storage.
constexpr char kLibTextName[] = "TOGrLibText";
constexpr char kLibText120z[] = "TOGrLibText_J700_120z";
constexpr char kLibTextJ700_400[] = "TOGrLibText_J700_400";
constexpr char kLibTextJ700_610[] = "TOGrLibText_J700_610";
constexpr char kLibTextJ300_400[] = "TOGrLibText_J300_400";
constexpr char kLibTextJ300_610[] = "TOGrLibText_J300_610";

#undef ASCII_HEAD
#undef NUMERIC_TAIL
#undef NUMERIC_HEAD
#undef DIG_TEXT_HEAD
#undef TEXT_TAIL
#undef COLOURS
#undef SECURITY
#undef JUMP_HEAD
#undef CHOICE_HEAD
#undef CHOICE_LOOK

// The model's choice rules of a variant (longest text, right alignment, frame of a new object).
const TGrChoiceRules& ChoiceRules(const char* name)
{
    // The fallback for a name without rules of its own; unlike LibTextRules, the kind of the rules
    // found is not compared.
    static const TGrChoiceRules base(kTypeGrMultipleChoice, {});
    const TGrChoiceRules* rules = TGrChoiceRules::Variant(name);
    return rules ? *rules : base;
}

// The oldest family uses another tag than the J variants and a fixed size of 82.
constexpr GrTextVariant kChoice{"ML", kChoiceZAV90Record, kChoiceHead, kAsRead, false, {},
                                82, 0, false, false, false, GrFamily::ZAV90};
// ReadObject doesn't set defaults first here, so an empty field keeps the value the object had
// before the read.
constexpr GrTextVariant kChoiceJ700{"GM", kChoiceJ700Record, kChoiceHead, kKeepEmpty, false, kJumpDefaults,
                                    0, 0, false, false, false, GrFamily::J700};
constexpr GrTextVariant kChoiceJ300{"GM", kChoiceJ300Record, kChoiceHead, kKeepEmpty, false, kJumpDefaults,
                                    0, 0, false, false, false, GrFamily::J300};
constexpr GrTextVariant kChoiceJ700_610{"GM", kChoiceJ700_610Record, kChoiceHead, kKeepEmpty, false, kJumpDefaults,
                                        0, 0, true, false, false, GrFamily::J700};
constexpr GrTextVariant kChoiceJ300_610{"GM", kChoiceJ300_610Record, kChoiceHead, kKeepEmpty, false, kJumpDefaults,
                                        0, 0, true, false, false, GrFamily::J300};

// Declared early because the creator table below names it, while its body needs kChoiceNames,
// which comes after that table.
template <const GrTextVariant& variant>
std::unique_ptr<ObjectAdapter> CreateChoice(Terminal& owner);

// ---- sizes

constexpr GrCost kDigTextCosts[] = {
    {"x", GrCostUnit::Coordinate}, {"y", GrCostUnit::Coordinate}, {"IO", GrCostUnit::IOReference},
    {"TextOff", GrCostUnit::Text}, {"TextOn", GrCostUnit::Text},  {"Font", GrCostUnit::Small},
    {"Man", GrCostUnit::Small},    {"Frame", GrCostUnit::Small},  {"Adjust", GrCostUnit::Small},
    {"TextColor", GrCostUnit::Color}, {"BgColor", GrCostUnit::Color}, {"SecurityLevel", GrCostUnit::Small}};
// The cost tables list what a field adds to the memory size when it differs from a new object. A
// field missing from its table is never counted there.
constexpr GrCost kJumpCosts[] = {
    {"x", GrCostUnit::Coordinate}, {"y", GrCostUnit::Coordinate}, {"BlockNo", GrCostUnit::Word},
    {"Positions", GrCostUnit::Small}, {"Frame", GrCostUnit::Small}, {"Adjust", GrCostUnit::Small},
    {"Font", GrCostUnit::Small},   {"Text", GrCostUnit::Text},    {"TextColor", GrCostUnit::Color},
    {"BgColor", GrCostUnit::Color}};
// The texts and switches are not listed; TOGrMultipleChoice::GetMemorySize counts them itself and
// passes the sum in as extra.
constexpr GrCost kChoiceCosts[] = {
    {"x", GrCostUnit::Coordinate}, {"y", GrCostUnit::Coordinate}, {"IO", GrCostUnit::IOReference},
    {"Frame", GrCostUnit::Small},  {"Adjust", GrCostUnit::Small}, {"Font", GrCostUnit::Small},
    {"TextColor", GrCostUnit::Color}, {"BgColor", GrCostUnit::Color}, {"SecurityLevel", GrCostUnit::Word}};
// Used by the J variants only, as the ZAV90 one has a fixed size.
constexpr GrCost kNumericCosts[] = {
    {"x", GrCostUnit::Coordinate}, {"y", GrCostUnit::Coordinate}, {"IO", GrCostUnit::IOReference},
    {"MinValue", GrCostUnit::Number}, {"MaxValue", GrCostUnit::Number}, {"Offset", GrCostUnit::Number},
    {"Gain", GrCostUnit::Number},  {"Positions", GrCostUnit::Small}, {"Decimals", GrCostUnit::Small},
    {"Man", GrCostUnit::Small},    {"Frame", GrCostUnit::Small},  {"Adjust", GrCostUnit::Small},
    {"ZeroFill", GrCostUnit::Small}, {"Font", GrCostUnit::Small}, {"TextColor", GrCostUnit::Color},
    {"BgColor", GrCostUnit::Color}, {"SecurityLevel", GrCostUnit::Word}};
constexpr GrCost kAsciiCosts[] = {
    {"x", GrCostUnit::Coordinate}, {"y", GrCostUnit::Coordinate}, {"IO", GrCostUnit::IOReference},
    {"Positions", GrCostUnit::Small}, {"Man", GrCostUnit::Small}, {"Adjust", GrCostUnit::Small},
    {"Frame", GrCostUnit::Small},  {"Font", GrCostUnit::Small},  {"TextColor", GrCostUnit::Color},
    {"BgColor", GrCostUnit::Color}, {"SecurityLevel", GrCostUnit::Word}};
// The colours are counted as small fields here, where the other tables use the colour unit.
constexpr GrCost kLibTextCosts[] = {
    {"x", GrCostUnit::Coordinate}, {"y", GrCostUnit::Coordinate}, {"IO", GrCostUnit::IOReference},
    {"No", GrCostUnit::Word},      {"Positions", GrCostUnit::Small}, {"Font", GrCostUnit::Small},
    {"Adjust", GrCostUnit::Small}, {"Frame", GrCostUnit::Small},  {"BgColor", GrCostUnit::Small},
    {"TextColor", GrCostUnit::Small}, {"StartIndex", GrCostUnit::Word}, {"EndIndex", GrCostUnit::Word},
    {"SecurityLevel", GrCostUnit::Word}};
// Handed to CountGrSize together with each cost table.
constexpr std::uint32_t kDynamicsCost = 3;

// The character count a J-series record carries.
std::uint32_t WrittenCharCount(const DBase& object, bool charCount)
{
    // Gives 0 for a variant without the count and for an object that isn't a dynamic text, so
    // callers can pass the result on without a test.
    const auto* text = dynamic_cast<const DGrDynText*>(&object);
    return charCount && text ? text->GetCharCount() : 0;
}

// A counted text-kind size: the differing fields against a new object, then the scalable-font
// fields.
template <class Kind>
std::uint32_t CountTextKind(const Terminal& terminal, const DBase& object, std::span<const GrCost> costs,
                            bool charCount, std::uint32_t extra = 0)
{
    // A freshly made object of the same kind is the yardstick, without this family's defaults. A
    // field that SetDefaults changed from it counts as different.
    const Kind reference;
    const auto& shown = static_cast<const DGrObject&>(object);
    return CountGrSize(terminal, object, reference, costs, kDynamicsCost) + extra +
           CountScalableSize(terminal, shown, reference, WrittenCharCount(object, charCount));
}

// The names are the keys under which the adapters are registered, and must match what asks for
// them. A new variant needs a row here; a multiple choice also needs one in kChoiceNames.
const AdapterCreatorRow kTextKindAdapters[] = {
    {"TOGrStaticText", &CreateVariantAdapter<TOGrStaticText, kStatic>},
    {"TOGrStaticText_J700", &CreateVariantAdapter<TOGrStaticText, kStaticJ700>},
    {"TOGrStaticText_J300", &CreateVariantAdapter<TOGrStaticText, kStaticJ300>},
    {"TOGrStaticText_J700_610", &CreateVariantAdapter<TOGrStaticText, kStaticJ700_610>},
    {"TOGrStaticText_J300_610", &CreateVariantAdapter<TOGrStaticText, kStaticJ300_610>},
    {"TOGrDigText", &CreateVariantAdapter<TOGrDigText, kDigText>},
    {"TOGrDigText_J700", &CreateVariantAdapter<TOGrDigText, kDigTextJ700>},
    {"TOGrDigText_J300", &CreateVariantAdapter<TOGrDigText, kDigTextJ300>},
    {"TOGrDigText_J700_610", &CreateVariantAdapter<TOGrDigText, kDigTextJ700_610>},
    {"TOGrDigText_J300_610", &CreateVariantAdapter<TOGrDigText, kDigTextJ300_610>},
    {"TOGrJump", &CreateVariantAdapter<TOGrJump, kJump>},
    {"TOGrJump_J700", &CreateVariantAdapter<TOGrJump, kJumpJ700>},
    {"TOGrJump_J300", &CreateVariantAdapter<TOGrJump, kJumpJ300>},
    {"TOGrJump_J700_610", &CreateVariantAdapter<TOGrJump, kJumpJ700_610>},
    {"TOGrJump_J300_610", &CreateVariantAdapter<TOGrJump, kJumpJ300_610>},
    {"TOGrAnaNumeric", &CreateVariantAdapter<TOGrAnaNumeric, kNumeric>},
    {"TOGrAnaNumeric_J700", &CreateVariantAdapter<TOGrAnaNumeric, kNumericJ700>},
    {"TOGrAnaNumeric_J300", &CreateVariantAdapter<TOGrAnaNumeric, kNumericJ300>},
    {"TOGrAscii", &CreateAscii<kAscii, false>},
    {"TOGrAscii_J700", &CreateAscii<kAsciiJ700, false>},
    {"TOGrAscii_J300", &CreateAscii<kAsciiJ300, false>},
    {"TOGrAscii_J700_610", &CreateAscii<kAsciiJ700, true>},
    {"TOGrAscii_J300_610", &CreateAscii<kAsciiJ300, true>},
    {"TOGrLibText", &CreateLibText<kLibTextName>},
    {"TOGrLibText_J700_120z", &CreateLibText<kLibText120z, kLibTextJ700>},
    {"TOGrLibText_J700_400", &CreateLibText<kLibTextJ700_400, kLibTextJ700>},
    {"TOGrLibText_J700_610", &CreateLibText<kLibTextJ700_610, kLibTextJ700>},
    {"TOGrLibText_J300_400", &CreateLibText<kLibTextJ300_400>},
    {"TOGrLibText_J300_610", &CreateLibText<kLibTextJ300_610>},
    {"TOGrMultipleChoice", &CreateChoice<kChoice>},
    {"TOGrMultipleChoice_J700", &CreateChoice<kChoiceJ700>},
    {"TOGrMultipleChoice_J300", &CreateChoice<kChoiceJ300>},
    {"TOGrMultipleChoice_J700_610", &CreateChoice<kChoiceJ700_610>},
    {"TOGrMultipleChoice_J300_610", &CreateChoice<kChoiceJ300_610>},
};

// The variant names of the multiple choice, by row.
constexpr std::array<std::pair<const GrTextVariant*, const char*>, 5> kChoiceNames = {{
    {&kChoice, "TOGrMultipleChoice"},
    {&kChoiceJ700, "TOGrMultipleChoice_J700"},
    {&kChoiceJ300, "TOGrMultipleChoice_J300"},
    {&kChoiceJ700_610, "TOGrMultipleChoice_J700_610"},
    {&kChoiceJ300_610, "TOGrMultipleChoice_J300_610"},
}};

// Finds the variant's name by its address and asks for the rules of that name. The address
// identifies the row even if two variants held equal values.
template <const GrTextVariant& variant>
std::unique_ptr<ObjectAdapter> CreateChoice(Terminal& owner)
{
    const char* name = "";
    for (const auto& [row, rowName] : kChoiceNames)
        if (row == &variant)
            name = rowName;
    return std::make_unique<TOGrMultipleChoice>(owner, variant, ChoiceRules(name));
}

// The font of a code, as the model names it.
void SetFontFromCode(const Terminal& terminal, DGrObject& object, int code)
{
    // The cast gives null when the object has no font field of this type. Then, or when the
    // terminal has no name for the code, the object keeps its font.
    auto* font = dynamic_cast<DFFont*>(GrFieldOfKey(object, "Font"));
    if (const std::string size = terminal.GetFontName(code); font && !size.empty())
        font->SetSize(size);
}

} // namespace

// ---- shared

void TOGrTextKind::Paint(DGrObject& object)
{
    // The variant's family picks the drawing, and each kind overrides the three methods. A new
    // family needs a case here, since there is no default branch.
    switch (m_variant.family) {
    case GrFamily::J700: PaintJ700(object); break;
    case GrFamily::J300: PaintJ300(object); break;
    case GrFamily::ZAV90: PaintBase(object); break;
    }
}

void TOGrStaticText::PaintJ700(DGrObject& object)
{
    // The only J700 drawing here that is told whether the terminal has scalable fonts.
    PaintStaticText_J700(object, GetTerminal().HasScalableFonts());
}

void TOGrDigText::PaintJ700(DGrObject& object)
{
    PaintDigText_J700(object, 0);
}

void TOGrJump::PaintJ700(DGrObject& object)
{
    PaintJump_J700(object, 0);
}

void TOGrMultipleChoice::PaintJ700(DGrObject& object)
{
    PaintMultipleChoice_J700(object, 0);
}

void TOGrAnaNumeric::PaintJ700(DGrObject& object)
{
    PaintNumeric_J700(object);
}

void TOGrAscii::PaintJ700(DGrObject& object)
{
    PaintAscii_J700(object);
}

void TOGrLibText::PaintJ700(DGrObject& object)
{
    PaintLibText_J700(object);
}

void TOGrStaticText::PaintJ300(DGrObject& object)
{
    // The J300 and base drawings also receive the adapter, while the J700 ones are called with the
    // object alone or with one more value.
    PaintJ300StaticText(*this, object);
}

void TOGrDigText::PaintJ300(DGrObject& object)
{
    PaintJ300DigText(*this, object);
}

void TOGrJump::PaintJ300(DGrObject& object)
{
    PaintJ300Jump(*this, object);
}

void TOGrMultipleChoice::PaintJ300(DGrObject& object)
{
    PaintJ300MultipleChoice(*this, object);
}

void TOGrAnaNumeric::PaintJ300(DGrObject& object)
{
    PaintJ300AnaNumeric(*this, object);
}

void TOGrAscii::PaintJ300(DGrObject& object)
{
    PaintJ300Ascii(*this, object);
}

void TOGrLibText::PaintJ300(DGrObject& object)
{
    PaintJ300LibText(*this, object);
}

void TOGrStaticText::PaintBase(DGrObject& object)
{
    PaintBaseStaticText(*this, object);
}

void TOGrDigText::PaintBase(DGrObject& object)
{
    PaintBaseDigText(*this, object);
}

void TOGrJump::PaintBase(DGrObject& object)
{
    PaintBaseJump(*this, object);
}

void TOGrMultipleChoice::PaintBase(DGrObject& object)
{
    PaintBaseMultipleChoice(*this, object);
}

void TOGrAnaNumeric::PaintBase(DGrObject& object)
{
    PaintBaseAnaNumeric(*this, object);
}

void TOGrAscii::PaintBase(DGrObject& object)
{
    PaintBaseAscii(*this, object);
}

bool TOGrTextKind::ColoursApply() const
{
    // Both are needed: the J300 and J700 families count as candidates, and the terminal model must
    // have colours too. A ZAV90 variant never offers them, even on a model with colours.
    return IsJSeries() && GetTerminal().HasColors();
}

void TOGrTextKind::ApplyFamilyDefaults(DGrObject& object) const
{
    // The ZAV90 variants stay with the general rules and keep the font those set.
    if (!IsJSeries())
        return;
    // Must run after the general rules, or they would overwrite these values. The SetDefaults
    // methods that call this therefore call their base first.
    ApplyGrDefaults(object, GetTerminal(), m_variant.defaults);
    SetFontFromCode(GetTerminal(), object, kFontCode6x8);
}

int TOGrTextKind::WriteObject(TransferMessage& message, DBase& object)
{
    auto& shown = static_cast<DGrObject&>(object);
    const std::span<const GrRecordField> record = m_variant.record;
    // With the split at 0 the first part is empty and the whole record follows WriteMiddle; with 4
    // it surrounds the choice texts. The chain stops at the first part that fails and returns 0,
    // leaving what was already sent in the message.
    return WriteGrRecord(message, GetTerminal(), shown, record.first(m_variant.middleAt)) &&
           WriteMiddle(message, shown) &&
           WriteGrRecord(message, GetTerminal(), shown, record.subspan(m_variant.middleAt));
}

int TOGrTextKind::ReadObject(TransferMessage& message, DBase& object)
{
    auto& shown = static_cast<DGrObject&>(object);
    // Has to come before the first field, because with kKeepEmpty an empty field leaves whatever
    // is in the object at that time.
    if (m_variant.defaultsFirst)
        SetObjectDefaults(shown);
    const std::span<const GrRecordField> record = m_variant.record;
    int read = 0;
    // The three reads must follow the order of WriteObject, since fields are taken from the
    // message by position. The count in read runs on through both record parts, but the method
    // returns 1 whatever it is.
    ReadGrRecord(message, GetTerminal(), shown, record.first(m_variant.middleAt), m_variant.read, read);
    ReadMiddle(message, shown);
    ReadGrRecord(message, GetTerminal(), shown, record.subspan(m_variant.middleAt), m_variant.read, read);
    return 1;
}

// ---- static text

std::uint32_t TOGrStaticText::GetMemorySize(const DBase& object)
{
    if (m_variant.fixedSize)
        return m_variant.fixedSize;
    const Terminal& terminal = GetTerminal();
    const auto coordinate = std::uint32_t(terminal.GetPositionSize());
    // Static text is counted by its parts and not by comparison: position and colours cost the
    // same whether or not they are defaults. With 2-byte positions this starts at 5, and 1-byte
    // colours bring it to 7.
    std::uint32_t size = 2 * coordinate + 1;
    if (terminal.HasColors())
        size += 2 * std::uint32_t(terminal.GetColorSize());
    if (const auto* text = dynamic_cast<const DGrStaticText*>(&object)) {
        // The length is that of the index text, which is also what is counted for the multiple
        // choice. Four bytes of it add 6.
        size += std::uint32_t(text->GetTextField().GetIndexText().size()) + 2;
        size += m_variant.frameAndAdjust ? 1 + 2 : 0;
        // Three coordinates and one byte more: 7 with 2-byte positions.
        size += terminal.HasScalableFonts() ? 3 * coordinate + 1 : 0;
        size += terminal.HasAdapterKind(AdapterKind::DigitalProperty) ? 2 : 0;
    }
    return size + std::uint32_t(terminal.GetObjectOverhead() + terminal.GetObjectOverhead2());
}

int TOGrStaticText::ValidateTextColor(const DDataField& colour) const
{
    // On ZAV90 the colour isn't used, so it is not checked and the answer raises no message.
    return IsJSeries() ? GetTerminal().ValidateColor(int(FieldValue(colour))) : kValidNoMessage;
}

void TOGrStaticText::SetDefaults(DGrStaticText& object) const
{
    // The general rules come first, so that the family's colours, position and font win.
    TGrStaticTextRules::SetDefaults(object);
    ApplyFamilyDefaults(object);
}

void TOGrStaticText::SetObjectDefaults(DGrObject& object) const
{
    // Lets TOGrTextKind::ReadObject set defaults without knowing the kind. The object must be a
    // static text, as the cast is not checked.
    SetDefaults(static_cast<DGrStaticText&>(object));
}

std::uint32_t TOGrStaticText::GetMaxTextLength() const
{
    // Gives 64 on the J700 variants and 46 on the J300 ones; the ZAV90 variant has 0 and takes the
    // general limit.
    return m_variant.maxChars ? m_variant.maxChars : TGrStaticTextRules::GetMaxTextLength();
}

// ---- digital text

TOGrDigText::TOGrDigText(Terminal& owner, const GrTextVariant& variant)
    : TOGrTextKind(owner, variant), TGrKindRules(kTypeGrDigText)
{
}

std::uint32_t TOGrDigText::GetMemorySize(const DBase& object)
{
    // The ZAV90 variant answers 27 at once. The J variants count changed fields, and the 610 ones
    // pass their character count on to the scalable-font part.
    return m_variant.fixedSize ? m_variant.fixedSize
                               : CountTextKind<DGrDigText>(GetTerminal(), object, kDigTextCosts, m_variant.charCount);
}

bool TOGrDigText::IsFieldOffered(const DGrObject& object, int role) const
{
    // Colours are answered here and never reach the general rules, so those can't offer them on a
    // family without colours.
    if (R(role) == R::TextColor || R(role) == R::BgColor)
        return ColoursApply();
    return TGrKindRules::IsFieldOffered(object, role);
}

int TOGrDigText::ValidateField(const DGrObject& object, int role, const DDataField& candidate) const
{
    // Right alignment goes with the 610 records: valid where the variant carries a character
    // count, refused otherwise. The other adjustments are left to the general rules.
    if (R(role) == R::Adjust && FieldValue(candidate) == kAdjustRight)
        return m_variant.charCount ? kValid : kErrNotPositiveOrZero;
    return TGrKindRules::ValidateField(object, role, candidate);
}

int TOGrDigText::ValidateObject(const DGrObject& object, const DDataField*& badField) const
{
    // The order fixes which error is shown first when several fields are wrong: the IO reference
    // before the texts, the adjustment last.
    static constexpr R kOrder[] = {R::IO,      R::TextOn,  R::TextOff,       R::Frame,
                                   R::TextColor, R::BgColor, R::SecurityLevel, R::Adjust};
    for (const R role : kOrder) {
        // A field the user can't see must not block the object, so colours are passed over on a
        // model without them.
        if (!IsFieldOffered(object, int(role)))
            continue;
        // A field that is absent is skipped, and kValidNoMessage counts as a pass. badField is
        // written only on failure, so callers must not read it after kValid.
        if (const DDataField* field = GrKind::FindField(object, role))
            if (const int code = CheckOwnField(object, *field); code != kValid && code != kValidNoMessage) {
                badField = field;
                return code;
            }
    }
    return kValid;
}

void TOGrDigText::SetDefaults(DGrObject& object) const
{
    TGrKindRules::SetDefaults(object);
    // Gives a new J700 object its frame and a J300 one none, and sets the font on both.
    ApplyFamilyDefaults(object);
}

// ---- jump

TOGrJump::TOGrJump(Terminal& owner, const GrTextVariant& variant)
    : TOGrTextKind(owner, variant), TGrKindRules(kTypeGrJump)
{
}

std::uint32_t TOGrJump::GetMemorySize(const DBase& object)
{
    // 30 for the ZAV90 variant. The block number and the text are counted only when they differ
    // from a new jump.
    return m_variant.fixedSize ? m_variant.fixedSize
                               : CountTextKind<DGrJump>(GetTerminal(), object, kJumpCosts, m_variant.charCount);
}

bool TOGrJump::IsFieldOffered(const DGrObject& object, int role) const
{
    // The same rule as for the digital text: the colours depend on family and model, other fields
    // on the general rules.
    if (R(role) == R::TextColor || R(role) == R::BgColor)
        return ColoursApply();
    return TGrKindRules::IsFieldOffered(object, role);
}

int TOGrJump::ValidateField(const DGrObject& object, int role, const DDataField& candidate) const
{
    // As for the digital text, only the variants with a character count take right alignment.
    if (R(role) == R::Adjust && FieldValue(candidate) == kAdjustRight)
        return m_variant.charCount ? kValid : kErrNotPositiveOrZero;
    return TGrKindRules::ValidateField(object, role, candidate);
}

void TOGrJump::SetDefaults(DGrObject& object) const
{
    TGrKindRules::SetDefaults(object);
    // Adds the colours and the font; the jump's J list sets neither position nor frame.
    ApplyFamilyDefaults(object);
}

// ---- multiple choice

TOGrMultipleChoice::TOGrMultipleChoice(Terminal& owner, const GrTextVariant& variant, const TGrChoiceRules& rules)
    : TOGrTextKind(owner, variant), TGrChoiceRules(rules)
{
}

std::uint32_t TOGrMultipleChoice::GetMemorySize(const DBase& object)
{
    if (m_variant.fixedSize)
        return m_variant.fixedSize;
    const auto* choice = dynamic_cast<const DGrMultipleChoice*>(&object);
    // An object of another type is counted by the table alone, without texts, switches or
    // character count.
    if (!choice)
        return CountTextKind<DGrMultipleChoice>(GetTerminal(), object, kChoiceCosts, false);
    const DGrMultipleChoice reference;
    std::uint32_t texts = 0;
    for (int i = 0; i < DGrMultipleChoice::kTextCount; ++i) {
        const auto& text = choice->m_texts[std::size_t(i)];
        // A changed text costs its index text and 3 more, a changed switch 2. One new text of 5
        // bytes with its switch changed adds 5 + 3 + 2 = 10.
        if (text.GetText() != reference.m_texts[std::size_t(i)].GetText())
            texts += std::uint32_t(text.GetIndexText().size()) + 3;
        if (choice->m_man[std::size_t(i)].GetValue() != reference.m_man[std::size_t(i)].GetValue())
            texts += 2;
    }
    // The sum goes in as extra, because the cost table can't name the single texts and switches.
    return CountTextKind<DGrMultipleChoice>(GetTerminal(), object, kChoiceCosts, m_variant.charCount, texts);
}

bool TOGrMultipleChoice::IsFieldOffered(const DGrObject& object, int role) const
{
    // Overrides the choice rules for the colours, so that family and model decide.
    if (R(role) == R::TextColor || R(role) == R::BgColor)
        return ColoursApply();
    return TGrChoiceRules::IsFieldOffered(object, role);
}

void TOGrMultipleChoice::SetDefaults(DGrObject& object) const
{
    TGrChoiceRules::SetDefaults(object);
    // The choice rules set their values first; the J list then changes the colours, and the font
    // follows.
    ApplyFamilyDefaults(object);
}

int TOGrMultipleChoice::WriteMiddle(TransferMessage& message, DGrObject& object)
{
    auto& choice = static_cast<DGrMultipleChoice&>(object);
    // Sends all texts and then all switches, not pairs. ReadMiddle relies on this order.
    for (const auto& text : choice.m_texts)
        if (!message.PutString(text.GetIndexText()))
            return 0;
    for (const auto& man : choice.m_man)
        if (!message.PutShort(man.GetValue() ? 1 : 0))
            return 0;
    return 1;
}

void TOGrMultipleChoice::ReadMiddle(TransferMessage& message, DGrObject& object)
{
    auto& choice = static_cast<DGrMultipleChoice&>(object);
    // The middle part doesn't go through ReadGrRecord, so the variant's rule for empty fields has
    // to be applied by hand here.
    const bool keepsEmpty = m_variant.read.keepsEmpty;
    for (auto& text : choice.m_texts) {
        std::string field;
        // GetField runs before the test, so a skipped empty field is still taken from the message
        // and the next text gets its own. Without keepsEmpty an empty field clears the text.
        if (message.GetField(field) && (!keepsEmpty || !field.empty()))
            text.AssignIndexText(field);
    }
    for (auto& man : choice.m_man) {
        std::string field;
        // "0" and an empty field turn the switch off and anything else turns it on; the empty case
        // is reached only when keepsEmpty is false.
        if (message.GetField(field) && (!keepsEmpty || !field.empty()))
            man.SetValue(field != "0" && !field.empty());
    }
}

// ---- analog numeric

std::uint32_t TOGrAnaNumeric::GetMemorySize(const DBase& object)
{
    // The numeric records have no character count, hence the false. ZAV90 answers 30.
    return m_variant.fixedSize ? m_variant.fixedSize
                               : CountTextKind<DGrAnaNumeric>(GetTerminal(), object, kNumericCosts, false);
}

bool TOGrAnaNumeric::IsFieldOffered(std::uint32_t kind, const DDataField& field) const
{
    const std::string_view key = field.GetKeyView();
    // This kind is checked by field key, where the digital text uses roles; the rule for colours
    // is the same.
    if (key == "TextColor" || key == "BgColor")
        return ColoursApply();
    return TGrValueRules::IsFieldOffered(kind, field);
}

int TOGrAnaNumeric::ValidateField(std::uint32_t kind, const DDataField& candidate) const
{
    const std::string_view key = candidate.GetKeyView();
    // Any adjustment passes on every variant, unlike the kinds that tie right alignment to the 610
    // records.
    if (key == "Adjust")
        return kValid;
    if (key == "TextColor" || key == "BgColor")
        return IsJSeries() ? GetTerminal().ValidateColor(int(FieldValue(candidate))) : kValidNoMessage;
    return TGrValueRules::ValidateField(kind, candidate);
}

void TOGrAnaNumeric::SetDefaults(GrValueFields& object) const
{
    TGrValueRules::SetDefaults(object);
    // The family's values go to the object behind the value fields, after the general rules have
    // set theirs.
    ApplyFamilyDefaults(object.GetObject());
}

void TOGrAnaNumeric::SetObjectDefaults(DGrObject& object) const
{
    // Called by ReadObject for the J variants. An object without value fields is left as it is.
    if (auto* fields = dynamic_cast<GrValueFields*>(&object))
        SetDefaults(*fields);
}

// ---- ASCII

std::uint32_t TOGrAscii::GetMemorySize(const DBase& object)
{
    // 12 for the ZAV90 variant; the J variants count the fields that differ from a new object.
    return m_variant.fixedSize ? m_variant.fixedSize
                               : CountTextKind<DGrAscii>(GetTerminal(), object, kAsciiCosts, false);
}

bool TOGrAscii::IsFieldOffered(std::uint32_t kind, const DDataField& field) const
{
    const std::string_view key = field.GetKeyView();
    if (key == "TextColor" || key == "BgColor")
        return ColoursApply();
    return TGrValueRules::IsFieldOffered(kind, field);
}

int TOGrAscii::ValidateField(std::uint32_t kind, const DDataField& candidate) const
{
    const std::string_view key = candidate.GetKeyView();
    if (key == "Positions") {
        std::uint32_t most = m_variant.maxChars;
        // The narrow limit is for the J families alone. Without a display, or on ZAV90, maxChars
        // stands.
        if (const TDisplay* display = GetTerminal().GetDisplay();
            IsJSeries() && display && display->GetPixelWidth() < kAsciiWideDisplay)
            most = kAsciiNarrowPositions;
        const std::int64_t positions = FieldValue(candidate);
        // On a J display 320 pixels wide 62 positions pass and 63 are too many; at 640 pixels the
        // limit is 80, and on ZAV90 it is 45. 0 is too small on all of them.
        return CheckNumberRange(positions, {1, std::int64_t(most)}, kErrTooSmall, kErrTooLarge);
    }
    // Here the flag from the creator decides, because the plain and the 610 adapters share one
    // variant.
    if (key == "Adjust" && FieldValue(candidate) == kAdjustRight)
        return m_rightAdjust ? kValid : kErrNotPositiveOrZero;
    if (key == "TextColor" || key == "BgColor")
        return IsJSeries() ? GetTerminal().ValidateColor(int(FieldValue(candidate))) : kValidNoMessage;
    return TGrValueRules::ValidateField(kind, candidate);
}

void TOGrAscii::SetDefaults(GrValueFields& object) const
{
    TGrValueRules::SetDefaults(object);
    // These two hold for ZAV90, which has no list of its own. On the J families the list applied
    // below sets them again, and J700 turns the frame back to 1.
    object.SetNumber("Man", 0);
    object.SetNumber("Frame", 0);
    ApplyFamilyDefaults(object.GetObject());
}

void TOGrAscii::SetObjectDefaults(DGrObject& object) const
{
    // Makes the family defaults reachable through the general object type, as TOGrTextKind
    // expects.
    if (auto* fields = dynamic_cast<GrValueFields*>(&object))
        SetDefaults(*fields);
}

// ---- library text

TOGrLibText::TOGrLibText(Terminal& owner, const GrTextVariant& variant, const TGrChoiceRules& rules)
    : TOGrTextKind(owner, variant), TGrChoiceRules(rules)
{
}

int TOGrLibText::WriteObject(TransferMessage& message, DBase& object)
{
    auto& shown = static_cast<DGrObject&>(object);
    const Terminal& terminal = GetTerminal();
    // Asked once, before anything is sent, and answered by the choice rules for this object.
    const bool range = IsFieldOffered(shown, int(R::StartIndex));
    // A part that doesn't apply counts as written, so the chain goes on. The record has 18 entries
    // with both optional parts, 9 + 2 + 3 + 4, and 13 with neither.
    return WriteGrRecord(message, terminal, shown, kLibTextHead) &&
           (!terminal.HasColors() || WriteGrRecord(message, terminal, shown, kLibTextColours)) &&
           (!range || WriteGrRecord(message, terminal, shown, kLibTextRange)) &&
           WriteGrRecord(message, terminal, shown, kLibTextTail);
}

int TOGrLibText::ReadObject(TransferMessage& message, DBase& object)
{
    auto& shown = static_cast<DGrObject&>(object);
    const Terminal& terminal = GetTerminal();
    int read = 0;
    ReadGrRecord(message, terminal, shown, kLibTextHead, m_variant.read, read);
    // Both conditions must match those of WriteObject, or the tail would be read from the wrong
    // fields.
    if (terminal.HasColors())
        ReadGrRecord(message, terminal, shown, kLibTextColours, m_variant.read, read);
    // Asked after the head has been read into the object, so the answer can rest on the values
    // just received.
    if (IsFieldOffered(shown, int(R::StartIndex)))
        ReadGrRecord(message, terminal, shown, kLibTextRange, m_variant.read, read);
    ReadGrRecord(message, terminal, shown, kLibTextTail, m_variant.read, read);
    return 1;
}

std::uint32_t TOGrLibText::GetMemorySize(const DBase& object)
{
    // Always counted: no library-text variant has a fixed size, and none carries a character
    // count.
    return CountTextKind<DGrLibText>(GetTerminal(), object, kLibTextCosts, false);
}

void TOGrLibText::SetDefaults(DGrObject& object) const
{
    TGrChoiceRules::SetDefaults(object);
    // Sets the font directly and not through ApplyFamilyDefaults, as both library-text variants
    // have an empty default list.
    SetFontFromCode(GetTerminal(), object, kFontCode6x8);
}

void InstallTextKindAdapters(NamedCreators<AdapterCreator>& creators)
{
    // Makes the whole table available by name; until this has run, none of these adapters can be
    // created through the given creators.
    AddAdapterCreators(creators, kTextKindAdapters);
}
