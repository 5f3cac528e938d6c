/*
 * Defines ten value-showing graphic kinds as data: constant tables of fields, record order, checks
 * and print rows, gathered in one kKind per class. The shared DGrValueKind template takes the kind
 * from its derived class, so most classes add only what a table cannot express, such as frames,
 * character counts and register runs. Geometry is handed to the TGrValueRules object found by kind
 * type, with a plain fallback when there is none. Fields are reached by their name strings, so a
 * name must read the same in the field table, the check list, the print rows and the accessors.
 * The explicit instantiations at the end must follow the template's member definitions.
 */
#include "model/DGrValueKinds.h"

#include "model/DGrTerminalKinds.h"

#include "core/DIOValue.h"
#include "core/IOReferenceCollector.h"
#include "core/ObjectTypeIds.h"
#include "core/RegisterRun.h"
#include "model/ProjectContents.h"
#include "model/TGrValueRules.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace {

using T = GrFieldType;
// These short names keep the rows narrow. In a row the third entry is a GrAsk and the fourth a
// GrTest; rows that leave them out, such as "Man", take the defaults of GrFieldSpec.
constexpr GrAsk Own = GrAsk::Own;
constexpr GrAsk Gen = GrAsk::General;
constexpr GrTest Check = GrTest::Adapter;
constexpr GrTest Hook = GrTest::Hook;
constexpr GrTest NoTest = GrTest::None;

// String ids for the words of the choice lists. The enumeration is unscoped so that its values
// convert to the unsigned ids without casts, and one id may serve several lists, as "Right" does
// for bars and sliders.
enum : unsigned {
    kIdsNone = 14434, kIdsRight = 14431, kIdsLeft = 14432, kIdsBoth = 28175,
    kIdsAnalogFiller = 30300, kIdsVuMeter = 30301, kIdsUp = 30302, kIdsDown = 30303, kIdsMinMax = 30304,
    kIdsMax = 30305, kIdsMin = 30306, kIdsNeedle = 30307, kIdsBar = 30308, kIdsVertical = 30603,
    kIdsHorizontal = 30604,
};

// The numbers belong to their own list and cannot be carried from one kind to another: "Right" is
// 3 for a bar but 2 for a slider.
constexpr EnumEntry kBarDirections[] = {{1, "Up", kIdsUp}, {2, "Down", kIdsDown}, {3, "Right", kIdsRight},
                                        {4, "Left", kIdsLeft}};
constexpr EnumEntry kSlideDirections[] = {{1, "Up", kIdsUp}, {2, "Right", kIdsRight}};
constexpr EnumEntry kBarIndicators[] = {{1, "None", kIdsNone}, {2, "MinMax", kIdsMinMax}, {3, "Max", kIdsMax},
                                        {4, "Min", kIdsMin}};
constexpr EnumEntry kTableDirections[] = {{1, "Vertical", kIdsVertical}, {2, "Horizontal", kIdsHorizontal}};
// This list counts from 0, unlike the bar's indicator list, which counts from 1. The meter's
// "Indicator" row accordingly starts from 0, the needle.
constexpr EnumEntry kMeterIndicators[] = {{0, "Needle", kIdsNeedle}, {1, "Bar", kIdsBar}, {2, "Both", kIdsBoth}};

// Builds the order for kinds whose record follows their field table row by row: Straight<5>()
// gives 0, 1, 2, 3, 4. N is written by hand at each use and has to equal the number of rows; a
// smaller N would leave the last rows out of the order. The std::int8_t entries limit a table to
// 128 rows.
template <std::size_t N>
constexpr std::array<std::int8_t, N> Straight()
{
    // The braces zero the array first, since before C++20 a constexpr function may not hold an
    // uninitialised variable.
    std::array<std::int8_t, N> order{};
    for (std::size_t i = 0; i < N; ++i)
        order[i] = std::int8_t(i);
    return order;
}

// The rows several kinds share, as each kind's table names them.
constexpr GrFieldSpec kIO{"IO", T::IO, Gen, Check};
constexpr GrFieldSpec kMinValue{"MinValue", T::MinValue, Gen, Check};
constexpr GrFieldSpec kMaxValue{"MaxValue", T::MaxValue, Gen, Check};
// The scale rows and the shared "Adjust" row are tested through the hook, and no check list below
// names them. The lists are therefore not a full list of a kind's tested fields.
constexpr GrFieldSpec kScaleDiv{"ScaleDiv", T::ScaleDiv, Gen, Hook};
constexpr GrFieldSpec kScaleTic{"ScaleTic", T::ScaleTic, Gen, Hook};
constexpr GrFieldSpec kOffset{"Offset", T::Offset, Gen, Check};
constexpr GrFieldSpec kGain{"Gain", T::Gain, Gen, Check};
constexpr GrFieldSpec kFrame{"Frame", T::Frame, Gen, Check};
// Colours are asked for with Own, while the limits, gain, offset and frame are asked for with
// General. The row carries this choice, so every kind using the shared row gets the same one.
constexpr GrFieldSpec kBgColor{"BgColor", T::BgColor, Own, Check};
constexpr GrFieldSpec kScaleColor{"ScaleColor", T::ScaleColor, Own, Check};
constexpr GrFieldSpec kNeedleColor{"NeedleColor", T::NeedleColor, Own, Check};
constexpr GrFieldSpec kTextColor{"TextColor", T::TextColor, Own, Check};
constexpr GrFieldSpec kSecurityLevel{"SecurityLevel", T::SecurityLevel, Gen, Check};
constexpr GrFieldSpec kPositions{"Positions", T::Positions, Gen, Check};
constexpr GrFieldSpec kDecimals{"Decimals", T::Decimals, Gen, Check};
constexpr GrFieldSpec kMan{"Man", T::Man};
// Used by the numeric field and the numeric table. The text field has its own "Adjust" row with
// the same number 2 but the adapter test, and that one does appear in its check list.
constexpr GrFieldSpec kHookedAdjust{"Adjust", T::Adjust, Gen, Hook, 2};
constexpr GrFieldSpec kZeroFill{"ZeroFill", T::Switch};

// Each kind's member fields in enumerator order (the repeated frames and the meter's conditional
// bar colours are in the orders below).
constexpr GrFieldSpec kBarFields[] = {
    kIO, kMinValue, kMaxValue,
    {"Direction", T::Direction, Gen, Check, 1, kBarDirections},
    {"Scale", T::Switch},
    {"Box", T::Switch},
    {"Indicator", T::Choice, Gen, Check, 2, kBarIndicators},
    kScaleDiv, kScaleTic,
    {"Pattern", T::Pattern, Own, Check},
    kOffset, kGain, kFrame, kBgColor, kScaleColor,
    {"FillColor", T::Color, Own, Check},
};
// The 16 has to follow the row count of the bar's table: "IO" is row 0 and "FillColor" row 15.
constexpr auto kBarOrder = Straight<16>();
// The check lists have an order of their own. Here "Direction" and "Indicator" come before the
// limits, and "Pattern" is absent although its row carries the adapter test.
constexpr const char* kBarChecks[] = {"IO", "Direction", "Indicator", "Offset", "Gain", "MinValue",
                                      "MaxValue", "Frame", "BgColor", "ScaleColor", "FillColor"};

constexpr GrFieldSpec kFillFields[] = {kIO};
constexpr auto kFillOrder = Straight<1>();
constexpr const char* kFillChecks[] = {"IO"};

constexpr GrFieldSpec kSlideFields[] = {
    kIO, kMinValue, kMaxValue,
    {"Direction", T::Direction, Gen, Check, 1, kSlideDirections},
    kMan, kScaleDiv, kScaleTic, kOffset, kGain, kFrame, kBgColor, kScaleColor,
    {"ButtonColor", T::Color, Own, Check},
    kSecurityLevel,
};
constexpr auto kSlideOrder = Straight<14>();
constexpr const char* kSlideChecks[] = {"IO", "Direction", "Offset", "Gain", "MinValue", "MaxValue",
                                        "Frame", "BgColor", "ScaleColor", "ButtonColor", "SecurityLevel"};

// "ShowBar" has to stay directly before the three bar colours, because the kind passes its index
// and the next one as the switch and the start of the conditional rows.
constexpr GrFieldSpec kMeterFields[] = {
    kIO, kMinValue, kMaxValue, kScaleDiv, kScaleTic,
    {"Angle", T::Angle, Gen, Check},
    kOffset, kGain, kFrame, kBgColor, kScaleColor, kNeedleColor,
    {"BarValue1", T::Number, Own, Check},
    {"BarValue2", T::Number, Own, Check},
    {"Indicator", T::Choice, Own, Check, 0, kMeterIndicators},
    {"ShowBar", T::Switch, Own, NoTest},
    {"BarColor1", T::Color, Own, Check},
    {"BarColor2", T::Color, Own, Check},
    {"BarColor3", T::Color, Own, Check},
};
constexpr auto kMeterOrder = Straight<19>();
// Index of "ShowBar" in the meter's table: five rows up to "ScaleTic" (0 to 4), "Angle" at 5, six
// shared rows (6 to 11), two bar values and "Indicator" (12 to 14), then 15. A row added or
// removed before it shifts this number and the 19 of the order.
constexpr int kMeterShowBar = 15;
// "Angle", the bar values, "Indicator" and the bar colours are not in this list, although their
// rows carry the adapter test.
constexpr const char* kMeterChecks[] = {"IO", "Offset", "Gain", "MinValue", "MaxValue",
                                        "Frame", "BgColor", "ScaleColor", "NeedleColor"};

constexpr GrFieldSpec kVuFields[] = {
    kIO, kMinValue, kMaxValue, kScaleDiv, kScaleTic,
    {"ValueForm", T::ValueForm, Gen, Check, 1},  // linear also without an adapter
    kOffset, kGain, kFrame, kBgColor, kScaleColor, kNeedleColor,
};
// The frame comes once more at the end of the record.
constexpr std::int8_t kVuOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 8};
constexpr const char* kVuChecks[] = {"IO", "ValueForm", "Offset", "Gain", "MinValue",
                                     "MaxValue", "Frame", "BgColor", "ScaleColor", "NeedleColor"};

// The signal row is written out here because its type differs from the shared one; the name stays
// "IO".
constexpr GrFieldSpec kNumericFields[] = {
    {"IO", T::IOAnaNum, Gen, Check},
    kPositions, kMinValue, kMaxValue, kOffset, kGain, kDecimals, kMan, kHookedAdjust, kFrame, kZeroFill,
    kTextColor, kBgColor, kSecurityLevel,
};
// The frame, row 9, is listed a second time at the end, as for the VU meter, so the record has 15
// entries for 14 fields. A row inserted before the frame means changing both 9s, or the last entry
// would name another field.
constexpr std::int8_t kNumericOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 9};
constexpr const char* kNumericChecks[] = {"IO", "Offset", "Gain", "MinValue", "MaxValue", "Frame",
                                          "TextColor", "BgColor", "SecurityLevel", "Positions", "Decimals"};

constexpr GrFieldSpec kAsciiFields[] = {
    {"IO", T::IOText, Gen, Check},
    kPositions, kMan, kFrame,
    {"Adjust", T::Adjust, Gen, Check, 2},
    kTextColor, kBgColor, kSecurityLevel,
};
constexpr auto kAsciiOrder = Straight<8>();
constexpr const char* kAsciiChecks[] = {"IO", "Positions", "BgColor", "TextColor", "SecurityLevel", "Adjust"};

constexpr GrFieldSpec kClockAnalogFields[] = {
    {"Seconds", T::Switch},
    kFrame, kBgColor, kScaleColor,
    {"HandColor", T::Color, Own, Check},
};
constexpr auto kClockAnalogOrder = Straight<5>();
constexpr const char* kClockAnalogChecks[] = {"Frame", "BgColor", "ScaleColor", "HandColor"};

// "AMPM" stands last, after the security level, and not beside the time; with a straight order,
// moving the row would also move its place in the record.
constexpr GrFieldSpec kClockDigitalFields[] = {
    {"Weekday", T::Weekday},
    {"Time", T::Time},
    {"Date", T::Date},
    kMan, kFrame, kTextColor, kBgColor, kSecurityLevel,
    {"AMPM", T::Switch, Own, NoTest},
};
constexpr auto kClockDigitalOrder = Straight<9>();
constexpr const char* kClockDigitalChecks[] = {"Frame", "BgColor", "TextColor", "SecurityLevel"};

// The table has two frames in place of one "Frame", and its signal is named "StartIO" because it
// is the first register of a run that covers all cells.
constexpr GrFieldSpec kTableFields[] = {
    {"StartIO", T::IONumTable, Gen, Check},
    kPositions, kMinValue, kMaxValue, kOffset, kGain, kDecimals, kMan, kHookedAdjust,
    {"TableFrame", T::Frame, Gen, Check},
    {"ItemFrame", T::Frame, Gen, Check},
    kZeroFill, kTextColor, kBgColor, kSecurityLevel,
    {"Columns", T::Count, Gen, Check},
    {"Rows", T::Count, Gen, Check},
    {"Direction", T::Direction, Gen, Check, 1, kTableDirections},
};
constexpr auto kTableOrder = Straight<18>();
constexpr const char* kTableChecks[] = {"StartIO", "Offset", "Gain", "MinValue", "MaxValue",
                                        "TableFrame", "ItemFrame", "TextColor", "BgColor", "SecurityLevel",
                                        "Columns", "Rows", "Direction"};

// All five dynamics together. Kinds that lack some spell out their own set: the bar leaves out
// events, and the meter leaves out events and size.
constexpr std::uint8_t kAllDynamics = kGrDigital | kGrAnalog | kGrEvents | kGrSize | kGrMove;

// The printouts' labels.
enum : unsigned {
    kIdsManeuverable = 15304, kIdsDayOfWeek = 15401, kIdsZeroFill = 21073, kIdsFontSize = 14504,
    kIdsMinimum = 28603, kIdsMaximum = 28604, kIdsScaleDivision = 28605, kIdsScaleTicks = 28606,
    kIdsOffset = 28607, kIdsGain = 28608, kIdsPositions = 28612, kIdsDecimals = 28613, kIdsBox = 28639,
    kIdsScale = 28640, kIdsDirection = 28641, kIdsPattern = 28645, kIdsDate = 28655, kIdsTime = 28656,
    kIdsSeconds = 28657, kIdsAngle = 28672, kIdsIndicator = 28675, kIdsFrame = 30309, kIdsIndicators = 30310,
    kIdsSecurityLevel = 30311, kIdsAdjustment = 30312, kIdsAmPm = 30313, kIdsStartIO = 11664,
    kIdsRows = 28682, kIdsColumns = 28683, kIdsIODirection = 30600, kIdsTableFrame = 30601,
    kIdsItemFrame = 30602,
};

using P = GrPrint;
// The other print tables pick these rows by position, so their order is fixed: 0 and 1 are the
// scale steps, 2 and 3 the limits, 4 and 5 offset and gain. The VU meter prints the array as it
// stands.
constexpr GrPrintRow kScaleRows[] = {{kIdsScaleDivision, "ScaleDiv"}, {kIdsScaleTicks, "ScaleTic"},
                                     {kIdsMinimum, "MinValue"},         {kIdsMaximum, "MaxValue"},
                                     {kIdsOffset, "Offset"},            {kIdsGain, "Gain"}};
constexpr GrPrintRow kBarPrint[] = {
    kScaleRows[0], kScaleRows[1], kScaleRows[2], kScaleRows[3], kScaleRows[4], kScaleRows[5],
    {kIdsPattern, "Pattern", P::Choice}, {kIdsFrame, "Frame", P::Frame}, {kIdsBox, "Box", P::YesNo},
    {kIdsScale, "Scale", P::YesNo}, {kIdsDirection, "Direction", P::Choice},
    {kIdsIndicators, "Indicator", P::Choice}};
constexpr GrPrintRow kSlidePrint[] = {
    kScaleRows[0], kScaleRows[1], kScaleRows[2], kScaleRows[3], kScaleRows[4], kScaleRows[5],
    {kIdsDirection, "Direction", P::Choice}, {kIdsFrame, "Frame", P::Frame}, {kIdsManeuverable, "Man", P::YesNo},
    {kIdsSecurityLevel, "SecurityLevel"}};
// The angle is printed between the maximum and the offset, which is why the shared rows are split
// here.
constexpr GrPrintRow kMeterPrint[] = {
    kScaleRows[0], kScaleRows[1], kScaleRows[2], kScaleRows[3], {kIdsAngle, "Angle"}, kScaleRows[4],
    kScaleRows[5], {kIdsIndicator, "Indicator", P::Choice}, {kIdsFrame, "Frame", P::Frame}};
// The font row has no field name, as the font is not one of the fields in the kind's table.
constexpr GrPrintRow kNumericPrint[] = {
    {kIdsPositions, "Positions"}, {kIdsDecimals, "Decimals"}, {kIdsMinimum, "MinValue"},
    {kIdsMaximum, "MaxValue"},    {kIdsOffset, "Offset"},     {kIdsGain, "Gain"},
    {kIdsFontSize, nullptr, P::Font}, {kIdsManeuverable, "Man", P::YesNo}, {kIdsFrame, "Frame", P::Frame},
    {kIdsZeroFill, "ZeroFill", P::YesNo}, {kIdsAdjustment, "Adjust", P::Choice},
    {kIdsSecurityLevel, "SecurityLevel"}};
constexpr GrPrintRow kAsciiPrint[] = {
    {kIdsPositions, "Positions"}, {kIdsFontSize, nullptr, P::Font}, {kIdsAdjustment, "Adjust", P::Choice},
    {kIdsManeuverable, "Man", P::YesNo}, {kIdsFrame, "Frame", P::Choice}, {kIdsSecurityLevel, "SecurityLevel"}};
constexpr GrPrintRow kClockAnalogPrint[] = {{kIdsSeconds, "Seconds", P::YesNo}, {kIdsFrame, "Frame", P::Frame}};
constexpr GrPrintRow kClockDigitalPrint[] = {
    {kIdsDayOfWeek, "Weekday", P::YesNo}, {kIdsDate, "Date", P::YesNo}, {kIdsTime, "Time", P::YesNo},
    {kIdsAmPm, "AMPM", P::YesNo}, {kIdsManeuverable, "Man", P::YesNo}, {kIdsFrame, "Frame", P::Frame},
    {kIdsFontSize, nullptr, P::Font}, {kIdsSecurityLevel, "SecurityLevel"}};
// Takes only shared rows 2 to 5, since a table has no scale steps.
constexpr GrPrintRow kTablePrint[] = {
    {kIdsRows, "Rows"}, {kIdsColumns, "Columns"}, {kIdsIODirection, "Direction", P::Choice},
    {kIdsPositions, "Positions"}, {kIdsDecimals, "Decimals"}, kScaleRows[2], kScaleRows[3], kScaleRows[4],
    kScaleRows[5], {kIdsFontSize, nullptr, P::Font}, {kIdsManeuverable, "Man", P::YesNo},
    {kIdsTableFrame, "TableFrame", P::Choice}, {kIdsItemFrame, "ItemFrame", P::Choice},
    {kIdsZeroFill, "ZeroFill", P::YesNo}, {kIdsAdjustment, "Adjust", P::Choice},
    {kIdsSecurityLevel, "SecurityLevel"}};

// Factory whose address goes into each runtime class, so an object can be created without naming
// its type. The caller owns the result.
template <class Kind>
std::unique_ptr<DBase> Make()
{
    return std::make_unique<Kind>();
}

} // namespace

// ---- kinds

const GrValueKind DGrAnaBar::kKind = {
    kTypeGrAnaBar, 17113, kBarFields, kBarOrder, -1, -1, kBarChecks, GrRangeTest::RangeAndScale,
    kGrDigital | kGrAnalog | kGrSize | kGrMove, "ScaleColor", "BgColor", "Pattern", true, kBarPrint, GrListing::Range};
// The fill has a signal and nothing else, so the dynamics are 0, the colour and pattern names are
// null and the print table is empty.
const GrValueKind DGrAnaFill::kKind = {
    kTypeGrAnaFill, kIdsAnalogFiller, kFillFields, kFillOrder, -1, -1, kFillChecks, GrRangeTest::None,
    0, nullptr, nullptr, nullptr, true, {}, GrListing::None};
const GrValueKind DGrAnaSlide::kKind = {
    kTypeGrAnaSlide, 17115, kSlideFields, kSlideOrder, -1, -1, kSlideChecks, GrRangeTest::RangeAndScale,
    kAllDynamics, "ScaleColor", "BgColor", nullptr, true, kSlidePrint, GrListing::RangeMan};
// Passes 16, the index of "BarColor1", and 15, that of "ShowBar"; the other kinds here pass -1 for
// both because they have no conditional rows.
const GrValueKind DGrAnaSMeter::kKind = {
    kTypeGrAnaSMeter, 17116, kMeterFields, kMeterOrder, kMeterShowBar + 1, kMeterShowBar, kMeterChecks,
    GrRangeTest::RangeAndScale, kGrDigital | kGrAnalog | kGrMove, "ScaleColor", "BgColor", nullptr, true, kMeterPrint,
    GrListing::Range};
const GrValueKind DGrAnaVU::kKind = {
    kTypeGrAnaVU, kIdsVuMeter, kVuFields, kVuOrder, -1, -1, kVuChecks, GrRangeTest::RangeAndScale,
    kGrDigital | kGrAnalog | kGrSize | kGrMove, "ScaleColor", "BgColor", nullptr, true, kScaleRows, GrListing::Range};
const GrValueKind DGrAnaNumeric::kKind = {
    kTypeGrAnaNumeric, 14680, kNumericFields, kNumericOrder, -1, -1, kNumericChecks, GrRangeTest::MaxNotBelowMin,
    kAllDynamics, "TextColor", "BgColor", nullptr, true, kNumericPrint, GrListing::Numeric};
const GrValueKind DGrAscii::kKind = {
    kTypeGrAscii, 14660, kAsciiFields, kAsciiOrder, -1, -1, kAsciiChecks, GrRangeTest::LastRegister,
    kAllDynamics, "TextColor", "BgColor", nullptr, true, kAsciiPrint, GrListing::Man};
// Both clocks pass false where the other kinds pass true; they are the two kinds without a signal
// row.
const GrValueKind DGrClockAnalog::kKind = {
    kTypeGrClockAnalog, 14620, kClockAnalogFields, kClockAnalogOrder, -1, -1, kClockAnalogChecks,
    GrRangeTest::None, kGrDigital | kGrAnalog | kGrMove, "ScaleColor", "BgColor", nullptr, false, kClockAnalogPrint};
const GrValueKind DGrClockDigital::kKind = {
    kTypeGrClockDigital, 14720, kClockDigitalFields, kClockDigitalOrder, -1, -1, kClockDigitalChecks,
    GrRangeTest::None, kAllDynamics, "TextColor", "BgColor", nullptr, false, kClockDigitalPrint,
    GrListing::ManLast};
const GrValueKind DGrNumericTable::kKind = {
    kTypeGrNumericTable, 17191, kTableFields, kTableOrder, -1, -1, kTableChecks, GrRangeTest::TableRun,
    kAllDynamics, "TextColor", "BgColor", nullptr, true, kTablePrint, GrListing::Table, kIdsStartIO};

// The base named in each entry has to agree with the base given to DGrValueKind in the
// instantiations below. Only addresses are taken, so it does not matter whether the base's entry
// in another source file is initialised earlier or later.
const RuntimeClass DGrAnaBar::kRuntimeClass = {"DGrAnaBar", 0, &DGrDynFontFreeSize::kRuntimeClass, &Make<DGrAnaBar>};
const RuntimeClass DGrAnaFill::kRuntimeClass = {"DGrAnaFill", 0, &DGrDynFixSize::kRuntimeClass, &Make<DGrAnaFill>};
const RuntimeClass DGrAnaSlide::kRuntimeClass = {"DGrAnaSlide", 0, &DGrDynFontFreeSize::kRuntimeClass,
                                                 &Make<DGrAnaSlide>};
const RuntimeClass DGrAnaSMeter::kRuntimeClass = {"DGrAnaSMeter", 0, &DGrDynFontFreeSize::kRuntimeClass,
                                                  &Make<DGrAnaSMeter>};
const RuntimeClass DGrAnaVU::kRuntimeClass = {"DGrAnaVU", 0, &DGrDynFontFreeSize::kRuntimeClass, &Make<DGrAnaVU>};
const RuntimeClass DGrAnaNumeric::kRuntimeClass = {"DGrAnaNumeric", 0, &DGrDynText::kRuntimeClass,
                                                   &Make<DGrAnaNumeric>};
const RuntimeClass DGrAscii::kRuntimeClass = {"DGrAscii", 0, &DGrDynText::kRuntimeClass, &Make<DGrAscii>};
const RuntimeClass DGrClockAnalog::kRuntimeClass = {"DGrClockAnalog", 0, &DGrSquareSize::kRuntimeClass,
                                                    &Make<DGrClockAnalog>};
const RuntimeClass DGrClockDigital::kRuntimeClass = {"DGrClockDigital", 0, &DGrDynText::kRuntimeClass,
                                                     &Make<DGrClockDigital>};
const RuntimeClass DGrNumericTable::kRuntimeClass = {"DGrNumericTable", 0, &DGrDynText::kRuntimeClass,
                                                     &Make<DGrNumericTable>};

// Fits the rectangle through the kind's rules when the base can be sized freely, and otherwise
// passes it on untouched. The choice is made at compile time from Base, so a fixed-size or text
// kind never looks the rules up here. Without rules the free-size kinds also take the rectangle as
// given.
template <class Derived, class Base>
void DGrValueKind<Derived, Base>::SetRect(const GrRect& rect)
{
    if constexpr (std::is_base_of_v<DGrDynFreeSize, Base>) {
        const TGrValueRules* rules = TGrValueRules::Of(Derived::kKind.type);
        Base::SetRect(rules ? rules->FitRect(*this, rect) : rect);
    } else {
        Base::SetRect(rect);
    }
}

// ---- bargraph

DGrAnaBar::DGrAnaBar()
{
    // Runs after the base constructors, so the project's default pattern replaces the one they
    // left. Without a project theirs stays.
    if (const ProjectContents* project = GetProjectContents())
        SetNumber("Pattern", project->GetDefaultPattern().GetValue());
}

// Asks the rules for the extent, which may differ from the stored rectangle; that rectangle is the
// answer when there are no rules.
GrRect DGrAnaBar::GetBoundingRect() const
{
    const TGrValueRules* rules = TGrValueRules::Of(kKind.type);
    return rules ? rules->GetBoundingRect(*this) : GetRect();
}

// ---- analog fill

void DGrAnaFill::Initialize()
{
    // The base initialisation has to come first, since it could otherwise overwrite the signal
    // text set next.
    DGrValueKind::Initialize();
    GetIO()->SetText("");
}

// Gives the eight handles around the fill's point, row by row from the top left with the centre
// left out. Each lies kReach away along one or both axes: index 3 is kind 6 at (x - kReach, y). An
// index outside 0 to 7 returns false and leaves kind and point unchanged, so a caller can count up
// until it fails.
bool DGrAnaFill::GetHandle(int index, int& kind, GrPoint& point) const
{
    struct Handle
    {
        int kind;
        std::int32_t dx, dy;
    };
    static constexpr Handle kHandles[] = {{7, -1, -1}, {3, 0, -1}, {8, 1, -1}, {6, -1, 0},
                                          {5, 1, 0},   {9, -1, 1}, {4, 0, 1},  {10, 1, 1}};
    if (index < 0 || index >= int(std::size(kHandles)))
        return false;
    const Handle& handle = kHandles[index];
    kind = handle.kind;
    // The sum is formed in 64 bits and then clamped, so a point near the end of the coordinate
    // range cannot overflow.
    point = {GrClamp(std::int64_t(GetX()) + handle.dx * kReach), GrClamp(std::int64_t(GetY()) + handle.dy * kReach)};
    return true;
}

// Hits anywhere in the square the handles span, edges included: with x = 100 it accepts 100 -
// kReach to 100 + kReach. The 64-bit copies keep the sums from overflowing, so no clamping is
// needed.
bool DGrAnaFill::HitTest(const GrPoint& point) const
{
    const std::int64_t x = GetX();
    const std::int64_t y = GetY();
    return point.x >= x - kReach && point.x <= x + kReach && point.y >= y - kReach && point.y <= y + kReach;
}

// Tests the extent from the bounding rectangle, not the square used for hits. Intersect is called
// on a local copy, so the object is not touched.
bool DGrAnaFill::IntersectsRect(const GrRect& rect) const
{
    GrRect drawn = GetBoundingRect();
    return drawn.Intersect(rect);
}

GrRect DGrAnaFill::GetBoundingRect() const
{
    const TGrValueRules* rules = TGrValueRules::Of(kKind.type);
    return rules ? rules->GetBoundingRect(*this) : GetRect();
}

// ---- analog meter

DGrAnaSMeter::DGrAnaSMeter()
{
    const TGrValueRules* rules = TGrValueRules::Of(kKind.type);
    if (!rules)
        return;
    // A new meter gets a rectangle that suits its arc: the scale circle is worked out from the
    // initial rectangle, then a rectangle is fitted to that centre and radius. This needs the
    // fields to have their defaults already, which the base constructors see to. Without rules the
    // initial rectangle stays.
    GrPoint centre;
    std::int32_t radius = 0;
    rules->GetScaleCircle(*this, GetRect(), centre, radius);
    SetRect(rules->FitToArc(*this, centre, radius));
}

// ---- text kinds

std::uint32_t DGrAnaNumeric::GetCharCount() const
{
    // A count of 0 is raised to 1, so the text is never sized for no characters.
    return std::max(std::uint32_t(GetNumber("Positions")), 1u);
}

std::uint32_t DGrAnaNumeric::GetFrame() const
{
    return std::uint32_t(GetNumber("Frame"));
}

std::uint32_t DGrAscii::GetCharCount() const
{
    return std::max(std::uint32_t(GetNumber("Positions")), 1u);
}

std::uint32_t DGrAscii::GetFrame() const
{
    return std::uint32_t(GetNumber("Frame"));
}

// After the base has reported the object's references, adds the further registers the text
// occupies. This happens only if the collector wants runs expanded and the signal is not empty.
bool DGrAscii::CollectIOReferences(IOReferenceCollector& collector)
{
    DIOValue* io = GetIO();
    if (!DGrValueKind::CollectIOReferences(collector) || !collector.ExpandsRegisterRuns() || io->IsEmpty())
        return true;
    // Two characters per register; a run that cannot be stepped on ends without failing.
    AddRegisterRun(collector, *this, *io, (std::max(std::uint32_t(GetNumber("Positions")), 1u) - 1) / 2 + 1);
    return true;
}

// The clock has no "Positions" field; the rules work out the length from the object itself. One
// character is assumed without rules.
std::uint32_t DGrClockDigital::GetCharCount() const
{
    const TGrValueRules* rules = TGrValueRules::Of(kKind.type);
    return rules ? rules->GetClockCharCount(*this) : 1;
}

std::uint32_t DGrClockDigital::GetFrame() const
{
    return std::uint32_t(GetNumber("Frame"));
}

// ---- numeric table

std::uint32_t DGrNumericTable::GetCharCount() const
{
    return std::max(std::uint32_t(GetNumber("Positions")), 1u);
}

// The table's outer frame stands for the object's frame; "ItemFrame" is a separate field and is
// not considered here.
std::uint32_t DGrNumericTable::GetFrame() const
{
    return std::uint32_t(GetNumber("TableFrame"));
}

// Width and height are not read from a stored rectangle but computed by the rules at each call, so
// they follow changes to the fields at once. Both are 0 without rules.
std::int32_t DGrNumericTable::GetWidth() const
{
    const TGrValueRules* rules = TGrValueRules::Of(kKind.type);
    return rules ? rules->GetTableSize(*this).x : 0;
}

std::int32_t DGrNumericTable::GetHeight() const
{
    const TGrValueRules* rules = TGrValueRules::Of(kKind.type);
    return rules ? rules->GetTableSize(*this).y : 0;
}

// Replaces the template's version: the rules fit the table itself to the rectangle. Without rules
// the call does nothing, whereas the template would still pass the rectangle to its base.
void DGrNumericTable::SetRect(const GrRect& rect)
{
    if (const TGrValueRules* rules = TGrValueRules::Of(kKind.type))
        rules->FitTableToRect(*this, rect);
}

// Works like the text field's version, but the run length is the number of cells: 3 columns and 4
// rows give 12 registers from "StartIO" on.
bool DGrNumericTable::CollectIOReferences(IOReferenceCollector& collector)
{
    DIOValue* io = GetIO();
    if (!DGrValueKind::CollectIOReferences(collector) || !collector.ExpandsRegisterRuns() || io->IsEmpty())
        return true;
    // One register per cell; a run that cannot be stepped on ends without failing.
    AddRegisterRun(collector, *this, *io, std::uint32_t(GetNumber("Columns")) * std::uint32_t(GetNumber("Rows")));
    return true;
}

// SetRect is defined in this source file, so other files can link to it only for the kinds
// instantiated here. A new kind built on DGrValueKind needs its own line, with the same base as in
// its class declaration.
template class DGrValueKind<DGrAnaBar, DGrDynFontFreeSize>;
template class DGrValueKind<DGrAnaFill, DGrDynFixSize>;
template class DGrValueKind<DGrAnaSlide, DGrDynFontFreeSize>;
template class DGrValueKind<DGrAnaSMeter, DGrDynFontFreeSize>;
template class DGrValueKind<DGrAnaVU, DGrDynFontFreeSize>;
template class DGrValueKind<DGrAnaNumeric, DGrDynText>;
template class DGrValueKind<DGrAscii, DGrDynText>;
template class DGrValueKind<DGrClockAnalog, DGrSquareSize>;
template class DGrValueKind<DGrClockDigital, DGrDynText>;
template class DGrValueKind<DGrNumericTable, DGrDynText>;
// These three kinds have no tables above, but they share the template and need its members
// generated as well.
template class DGrValueKind<DGrAlarmBanner, DGrDynText>;
template class DGrValueKind<DGrSysMonitor, DGrDynFixSize>;
template class DGrValueKind<DGrTCPIPCmdPrompt, DGrDynTextFixedFont>;
