#include "adapters/graphics/TOSymbol.h"

#include "adapters/setup/SetupAdapterSupport.h"
#include "core/CLzoBuffer.h"
#include "core/StringTable.h"
#include "core/TextConversion.h"
#include "core/Validation.h"
#include "model/items/DSymbol.h"
#include "render/bitmap/DibToolkit.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>

namespace {

constexpr unsigned kIdsIllegalSymbolSize = 469;

using Size = TOSymbol::Size;
//                                          long  count mask  count mask  new max  ext  case   disp  long ext  size
constexpr TOSymbol::Variant kSymbol{        false, false, false, false, false, 1, 7, 7,  false, false, 0,  0,  Size::Plain, 0};
constexpr TOSymbol::Variant kSymbolJ700{    false, false, true,  false, true,  2, 8, 12, true,  false, 0,  0,  Size::J, 0};
constexpr TOSymbol::Variant kSymbolJ300{    false, false, false, false, true,  1, 8, 12, true,  false, 0,  0,  Size::J, 0};
constexpr TOSymbol::Variant kSymbolJ700_200{false, true,  true,  true,  true,  3, 8, 12, true,  true,  0,  0,  Size::Compressed, 0};
constexpr TOSymbol::Variant kSymbolJ700_620{true,  true,  true,  true,  true,  3, 8, 12, true,  true,  30, 34, Size::Compressed, 30};
constexpr TOSymbol::Variant kSymbolJ300_620{true,  false, false, false, true,  1, 8, 12, true,  false, 30, 34, Size::J, 30};

// The memory terms of every model: a compressed chunk's and a compressed symbol's overhead.
constexpr std::uint32_t kChunkOverhead = 16;
constexpr std::uint32_t kSymbolOverhead = 28;

// The compressed bytes of a symbol's pixels, packed by rows as the download packs them: two pixels
// a byte with 16 colours, else a byte a pixel, in chunks of whole rows.
std::uint32_t CompressedBytes(const DSymbol& symbol, std::uint32_t width, std::uint32_t height)
{
    const std::span<const std::uint8_t> dib(symbol.GetBitmap());
    const bool valid = IsValidDib(dib);
    const auto pixel = [&](std::uint32_t x, std::uint32_t y) {
        return valid ? std::uint8_t(GetDibPixel(dib, int(x), int(y))) : std::uint8_t(0);
    };
    const bool nibbles = symbol.m_nbrOfColors.GetValue() == 2;
    const std::size_t rowBytes = nibbles ? (width + 1) / 2 : width;
    // A row wider than a chunk goes as a chunk of its own.
    const std::size_t rowsPerChunk = std::max<std::size_t>(1, TOSymbol::kChunkSize / rowBytes);
    CLzoBuffer buffer(rowsPerChunk * rowBytes);
    std::uint32_t total = 0;
    for (std::uint32_t top = 0; top < height; top += std::uint32_t(rowsPerChunk)) {
        const std::uint32_t rows = std::min<std::uint32_t>(std::uint32_t(rowsPerChunk), height - top);
        std::span<std::uint8_t> input = buffer.GetInput();
        std::fill(input.begin(), input.end(), 0);
        for (std::uint32_t y = 0; y < rows; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                std::uint8_t& byte = input[y * rowBytes + (nibbles ? x / 2 : x)];
                const std::uint8_t value = pixel(x, top + y);
                if (!nibbles)
                    byte = value;
                else if (x % 2 == 0)
                    byte = std::uint8_t((value & 0x0F) << 4);  // the left pixel in the high nibble
                else
                    byte = std::uint8_t(byte | (value & 0x0F));
            }
        std::size_t compressed = 0;
        buffer.Compress(rows * rowBytes, compressed);
        total += std::uint32_t(compressed) + kChunkOverhead;
    }
    return total;
}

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

std::uint32_t TOSymbol::GetMemorySize(const DBase& object)
{
    const auto* symbol = dynamic_cast<const DSymbol*>(&object);
    const std::uint32_t width = symbol ? symbol->m_xSize.GetValue() : 0;
    const std::uint32_t height = symbol ? symbol->m_ySize.GetValue() : 0;
    std::uint32_t size = 0;
    if (m_variant.size == Size::Compressed) {
        size = 10 + kSymbolOverhead;
        if (symbol && width > 0 && height > 0)
            size += CompressedBytes(*symbol, width, height);
    } else {
        const TDisplay* display = GetTerminal().GetDisplay();
        const bool twoColours = !display || display->GetColorCount() <= 2;
        size = m_variant.size == Size::Plain && twoColours ? 16 : 10;
        size += twoColours ? (width * height + 7) / 8 : (width * height + 7) / 2;
    }
    return size + m_variant.longNameBytes;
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

const TOSymbol::Variant& TOSymbol::BaseVariant()
{
    return kSymbol;
}

void InstallSymbolAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kSymbolAdapters);
}
