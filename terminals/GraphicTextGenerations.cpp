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

// 993 is created as a system block; nothing fills it.
constexpr std::array kVersion300SpecialBlocks = {Terminal::GetBlockNo997(), Terminal::GetBlockNo990(),
                                                 Terminal::GetBlockNo991(), Terminal::GetBlockNo993()};

constexpr auto kVersion400Adapters = std::to_array<AdapterVariantRow>({
    {K::TxAnaNumeric, "TOTxAnaNumeric_J300_600"},
    {K::TextLibraryTable, "TOTextLibraryTable_J3600"},
    {K::GrAlarmBanner, "TOGrAlarmBanner_J300_600"},
    {K::Key, "TOKey_J900_600"},
    {K::Alarm, "TOAlarm_J700_600"},
    {K::Password, "TOPassword_J300_600"},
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
    {K::SetupCountry, "TOSetupCountry_J300_510"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_J300_600"},
    {K::SetupRecipeSignals, "TOSetupRecipeSignals_J700_600"},
    {K::SetupTranspCfg, "TOSetupTranspCfg"},
    {K::SetupUI, "TOSetupUI_J300_600"},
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
    return !resizable.empty() && font.sizeText == resizable;
}

} // namespace

std::span<const AdapterVariantRow> GetVersion300Adapters()
{
    return kVersion300Adapters;
}

std::span<const int> GetVersion300SpecialBlocks()
{
    return kVersion300SpecialBlocks;
}

std::span<const AdapterVariantRow> GetVersion400Adapters()
{
    return kVersion400Adapters;
}

std::span<const TagRow> GetVersion400Tags()
{
    return kVersion400Tags;
}

std::span<const AdapterVariantRow> GetVersion410Adapters()
{
    return kVersion410Adapters;
}

std::span<const AdapterVariantRow> GetVersion420Adapters()
{
    return kVersion420Adapters;
}

bool IsCfetPortOffered()
{
    return IsExpansionCardKindEnabled(kCardKindCfet);
}

int ValidateResizableFontSize(std::span<const FontCell> cells, const FontSize& font)
{
    return FindFontCellName(cells, font.sizeText) || IsResizable(font) ? kValid : kErrFont;
}

int GetResizableFontIndex(std::span<const FontCell> cells, const FontSize& font)
{
    if (IsResizable(font))
        return kResizableFontIndex;
    return FindFontCell(cells, font.width, font.height).value_or(1);
}

std::string GetResizableFontName(std::span<const FontCell> cells, int index)
{
    return index == kResizableFontIndex ? LoadResString(kStringResizable) : FontCellName(cells, index);
}
