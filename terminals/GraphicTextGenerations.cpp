/*
 * Holds the text line's adapter rows and fonts, the rows and tags shared with the graphic lines,
 * and the lookups the firmware templates call for whichever line they are given. A template
 * searches its own generation's tables first and turns to its base class when they list nothing.
 * Rows and tags are constant data, while the resizable font is recognised by a text loaded from
 * the string table at each call.
 */
#include "terminals/GraphicTextGenerations.h"

#include "core/BrandTexts.h"
#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "terminals/Terminal.h"

namespace {

using K = AdapterKind;

constexpr auto kVersion300Adapters = std::to_array<AdapterVariantRow>({
    {K::Key, "TOKey_J900_500"},
    {K::Alarm, "TOAlarm_J700_500"},
    {K::SetupModem, "TOSetupModem_J700_500"},
    {K::SetupNetService, "TOSetupNetService_J900_500"},
    {K::SetupNetConnection, "TOSetupNetConnection_J900_500"},
    {K::SetupNetAccount, "TOSetupNetAccount_J900_500"},
    {K::Block, "TOBlock_J900_500"},
});

// Shares no kind with kVersion400ItemAdapters, so their order in kGraphicTextLine does not matter
// until a kind is added to both.
constexpr auto kVersion400Adapters = std::to_array<AdapterVariantRow>({
    {K::TxAnaNumeric, "TOTxAnaNumeric_J300_600"},
    {K::TextLibraryTable, "TOTextLibraryTable_J3600"},
    {K::GrAlarmBanner, "TOGrAlarmBanner_J300_600"},
    {K::Password, "TOPassword_J300_600"},
    {K::SetupCountry, "TOSetupCountry_J300_510"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_J300_600"},
    {K::SetupUI, "TOSetupUI_J300_600"},
});

constexpr auto kVersion400ItemAdapters = std::to_array<AdapterVariantRow>({
    {K::Key, "TOKey_J900_600"},
    {K::Alarm, "TOAlarm_J700_600"},
    {K::DDX, "TODDX"},
    {K::DigitalProperty, "TODigitalProperty"},
    {K::AnalogProperty, "TOAnalogProperty"},
    {K::Event, "TOEvent"},
    {K::FuncContainer, "TOFuncContainer"},
    {K::SizeFunc, "TOSizeFunc"},
    {K::MoveFunc, "TOMoveFunc"},
    {K::MacroEventContainer, "TOMacroEventContainer"},
    {K::MacroKey, "TOMacroKey"},
    {K::SetupMultiLanguage, "TOSetupMultiLanguage"},
    {K::SetupAlarm, "TOSetupAlarm_J700_600"},
    {K::SetupRecipeSignals, "TOSetupRecipeSignals_J700_600"},
    {K::SetupTranspCfg, "TOSetupTranspCfg"},
});

constexpr auto kVersion400Tags = std::to_array<TagRow>({
    {"EV", kTypeEvent},
    {"DP", kTypeDigitalProperty},
    {"AP", kTypeAnalogProperty},
    {"SZ", kTypeSizeFunc},
    {"MA", kTypeMoveFunc},
});

constexpr auto kVersion410Adapters = std::to_array<AdapterVariantRow>({
    {K::TextLibraryTable, "TOTextLibraryTable_J3600_610"},
    {K::GrAscii, "TOGrAscii_J300_610"},
    {K::GrDigText, "TOGrDigText_J300_610"},
    {K::GrJump, "TOGrJump_J300_610"},
    {K::GrLibText, "TOGrLibText_J300_610"},
    {K::GrMultipleChoice, "TOGrMultipleChoice_J300_610"},
    {K::GrStaticText, "TOGrStaticText_J300_610"},
    {K::Jkey, "TOJkey"},
});

constexpr auto kVersion420Adapters = std::to_array<AdapterVariantRow>({
    {K::GrAlarmBanner, "TOGrAlarmBanner_J300_620"},
    {K::Symbol, "TOSymbol_J300_620"},
});

constexpr int kCardKindCfet = 24;

constexpr unsigned kStringResizable = 21096;

bool IsResizable(const FontSize& font)
{
    const std::string resizable = LoadResString(kStringResizable);
    // Without the empty check, a text that came back empty would match a font whose size text is
    // empty.
    return !resizable.empty() && font.sizeText == resizable;
}

} // namespace

// From 4.10 the fixed sizes come from kFontCells8, and the resizable font is index 32 here but 127
// in the graphic lines, so a font index has meaning only together with its line.
const FirmwareLine kGraphicTextLine = {
    .v300 = {{kVersion300Adapters}},
    .v400 = {{kVersion400Adapters, kVersion400ItemAdapters}},
    .v410 = {{kVersion410Adapters}},
    .v420 = {{kVersion420Adapters}},
    .fonts400 = kFontCells7,
    .fonts410 = kFontCells8,
    .resizableFontIndex = 32,
};

// A result that holds a null pointer differs from nullopt: the callers' value_or keeps the null,
// and only nullopt brings in the base class's variant.
std::optional<const char*> FindFirmwareVariant(const FirmwareAdapters& adapters, AdapterKind kind)
{
    for (std::span<const AdapterVariantRow> table : adapters.tables)
        if (auto variant = FindAdapterVariant(table, kind))
            return variant;
    return std::nullopt;
}

// The span views a constexpr array, so it stays valid for the whole run and can be taken while
// constants of other source files are being initialised.
std::span<const AdapterVariantRow> GetVersion300Adapters()
{
    return kVersion300Adapters;
}

std::span<const AdapterVariantRow> GetVersion400ItemAdapters()
{
    return kVersion400ItemAdapters;
}

std::span<const TagRow> GetVersion400Tags()
{
    return kVersion400Tags;
}

// Copies the numbers and appends without looking for duplicates: {990, 991} with 993 gives {990,
// 991, 993}. Whoever hands out a span of the result must keep the vector alive, as
// GraphicTextFirmware300 does with a static.
std::vector<int> WithBlock(std::span<const int> blocks, int number)
{
    std::vector<int> numbers(blocks.begin(), blocks.end());
    numbers.push_back(number);
    return numbers;
}

bool IsCfetPortOffered()
{
    return IsExpansionCardKindEnabled(kCardKindCfet);
}

// Goes by the size text alone; width and height are not checked.
int ValidateResizableFontSize(std::span<const FontCell> cells, const FontSize& font)
{
    return FindFontCellName(cells, font.sizeText) || IsResizable(font) ? kValid : kErrFont;
}

int GetResizableFontIndex(std::span<const FontCell> cells, int resizableIndex, const FontSize& font)
{
    // Tested first, since a resizable font whose width and height happen to equal a fixed cell
    // would otherwise get that cell's index.
    if (IsResizable(font))
        return resizableIndex;
    // An unknown size also gives 1, so the result does not show whether the size was found.
    return FindFontCell(cells, font.width, font.height).value_or(1);
}

std::string GetResizableFontName(std::span<const FontCell> cells, int resizableIndex, int index)
{
    return index == resizableIndex ? LoadResString(kStringResizable) : FontCellName(cells, index);
}
