#include "adapters/graphics/TOSymbol.h"

#include "adapters/setup/SetupAdapterSupport.h"
#include "core/StringTable.h"
#include "core/TextConversion.h"
#include "core/Validation.h"
#include "model/items/DSymbol.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

namespace {

constexpr unsigned kIdsIllegalSymbolSize = 469;

//                                          long  count mask  count mask  new max  ext  case   disp  long ext
constexpr TOSymbol::Variant kSymbol{        false, false, false, false, false, 1, 7, 7,  false, false, 0,  0};
constexpr TOSymbol::Variant kSymbolJ700{    false, false, true,  false, true,  2, 8, 12, true,  false, 0,  0};
constexpr TOSymbol::Variant kSymbolJ300{    false, false, false, false, true,  1, 8, 12, true,  false, 0,  0};
constexpr TOSymbol::Variant kSymbolJ700_200{false, true,  true,  true,  true,  3, 8, 12, true,  true,  0,  0};
constexpr TOSymbol::Variant kSymbolJ700_620{true,  true,  true,  true,  true,  3, 8, 12, true,  true,  30, 34};
constexpr TOSymbol::Variant kSymbolJ300_620{true,  false, false, false, true,  1, 8, 12, true,  false, 30, 34};

const AdapterCreatorRow kSymbolAdapters[] = {
    {"TOSymbol", &CreateVariant<TOSymbol, kSymbol>},
    {"TOSymbol_J700", &CreateVariant<TOSymbol, kSymbolJ700>},
    {"TOSymbol_J300", &CreateVariant<TOSymbol, kSymbolJ300>},
    {"TOSymbol_J700_200", &CreateVariant<TOSymbol, kSymbolJ700_200>},
    {"TOSymbol_J700_620", &CreateVariant<TOSymbol, kSymbolJ700_620>},
    {"TOSymbol_J300_620", &CreateVariant<TOSymbol, kSymbolJ300_620>},
};

bool IsNameCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_')
        return true;
    // Å Ä Ö å ä ö in the ANSI code page.
    return u == 0xC5 || u == 0xC4 || u == 0xD6 || u == 0xE5 || u == 0xE4 || u == 0xF6;
}

} // namespace

bool TOSymbol::IsFieldUsed(const DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "LongName")
        return m_variant.longName;
    if (key == "NbrOfColors")
        return m_variant.colorCount;
    if (key == "MaskColor")
        return m_variant.maskColor;
    return true;
}

int TOSymbol::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "Name")
        return ValidateName(field.GetText());
    if (key == "NbrOfColors")
        return ValidateColorCount(field);
    if (key == "MaskColor")
        return ValidateMaskColor(field);
    return TObject::ValidateField(field);
}

int TOSymbol::ValidateName(std::string_view name)
{
    for (char c : OemToAnsi(name))
        if (!IsNameCharacter(c))
            return kErrInvalidCharacter;
    return kValid;
}

int TOSymbol::ValidateColorCount(const DDataField& field) const
{
    if (!m_variant.checksColorCount)
        return kValidNoMessage;
    const std::int64_t value = FieldValue(field);
    return value == 2 || value == 3 ? kValid : kErrChoiceNotValid;
}

int TOSymbol::ValidateMaskColor(const DDataField& field) const
{
    if (!m_variant.checksMaskColor)
        return kValidNoMessage;
    const std::int64_t value = FieldValue(field);
    return value == DSymbol::kNoMaskColor ? kValid : GetTerminal().ValidateColor(int(value));
}

int TOSymbol::ValidateObject(DSymbol& symbol, DDataField*& failing)
{
    failing = nullptr;
    if (const int code = ValidateName(symbol.m_name.GetString()); code != kValid) {
        failing = &symbol.m_name;
        return code;
    }
    if (symbol.m_xSize.GetValue() == 0 || symbol.m_ySize.GetValue() == 0) {
        SetPendingMessage(LoadResString(kIdsIllegalSymbolSize));
        return kComposedMessage;
    }
    return kValid;
}

void TOSymbol::SetDefaults(DSymbol& symbol) const
{
    symbol.m_source.SetValue(1);
    symbol.m_name.SetText("");
    symbol.m_blockNo.SetValue(0);
    symbol.m_x.SetValue(0);
    symbol.m_y.SetValue(0);
    symbol.m_filename.SetText("");
    symbol.m_xSize.SetValue(0);
    symbol.m_ySize.SetValue(0);
    symbol.m_nbrOfColors.SetValue(m_variant.newColors);
}

int TOSymbol::GetMaxColorIndex() const
{
    if (!m_variant.displayColorIndex)
        return GetTerminal().GetMaxColorIndex();
    const TDisplay* display = GetTerminal().GetDisplay();
    return display ? display->GetColorCount() - 1 : -1;
}

void InstallSymbolAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kSymbolAdapters);
}
