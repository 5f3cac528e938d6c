/*
 * Keeps a font as a name, a size text and the width and height belonging to it; DFFont adds
 * effect, italic and underline. A size text such as "8x16" yields its own numbers, but the
 * resizable choice is a string-table text, so DFFont archives and copies the numbers separately.
 * Relief and shadow share one number, m_effect = 3 * relief + shadow code. Whether a size is
 * acceptable is left to the current model.
 */
#include "core/DFFont.h"

#include "core/Archive.h"
#include "core/FontSize.h"
#include "core/ModelQueries.h"
#include "core/StringTable.h"
#include "core/TextScan.h"
#include "core/Validation.h"

#include <array>

namespace {

constexpr unsigned kIdResizable = 21096;

constexpr std::array<const char*, 8> kSizeChoices = {"5x5", "6x8", "8x8", "8x16", "12x16", "16x8", "16x16", "32x32"};

bool HasScalableFonts()
{
    const ModelQueries* model = GetCurrentModel();
    return model && model->HasScalableFonts();
}

bool Consume(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

std::string FormatSize(std::uint32_t width, std::uint32_t height)
{
    return std::to_string(width) + 'x' + std::to_string(height);
}

} // namespace

void DFFixedFont::SetSize(std::string_view sizeText)
{
    // The whole text is stored before scanning moves the view's start. The numbers change only as
    // far as they can be read: "12x16" sets both, "12" sets the width and leaves the height.
    m_sizeText = sizeText;
    if (const std::optional<std::uint32_t> width = ScanUnsigned32(sizeText)) {
        m_width = *width;
        if (Consume(sizeText, 'x'))
            if (const std::optional<std::uint32_t> height = ScanUnsigned32(sizeText))
                m_height = *height;
    }
}

std::string DFFixedFont::GetSizeChoice(int index) const
{
    return index >= 0 && index < int(kSizeChoices.size()) ? kSizeChoices[index] : std::string();
}

std::string DFFixedFont::GetNameChoice(int index)
{
    return index == 0 ? "Standard" : std::string();
}

std::string DFFixedFont::GetText() const
{
    return m_name + ',' + m_sizeText;
}

void DFFixedFont::SetText(std::string_view text)
{
    const std::size_t comma = text.find(',');
    // From "Standard,8x16,1" the name is "Standard" and the size "8x16"; what follows a second
    // comma is dropped. Without a comma the whole text is the name and the size stays.
    m_name = text.substr(0, comma);
    if (comma == std::string_view::npos)
        return;
    const std::string_view rest = text.substr(comma + 1);
    SetSize(rest.substr(0, rest.find(',')));
}

void DFFixedFont::Serialize(Archive& archive)
{
    if (archive.IsStoring()) {
        archive.WriteString(m_name);
        archive.WriteString(m_sizeText);
    } else {
        m_name = archive.ReadString();
        // Only the text is archived here, so SetSize has to rebuild the numbers from it.
        SetSize(archive.ReadString());
    }
}

int DFFixedFont::ValidateSize(std::uint32_t width, std::uint32_t height, const std::string& sizeText) const
{
    const ModelQueries* model = GetCurrentModel();
    return model ? model->ValidateFixedFontSize(FontSize(int(width), int(height), sizeText)) : kValid;
}

bool DFFixedFont::IsValid() const
{
    const int code = ValidateSize(m_width, m_height, m_sizeText);
    // Codes of 0 or below pass at once; a positive code is decided by GetValidationText.
    return code <= 0 || GetValidationText(code);
}

bool DFFixedFont::IsValidText(std::string_view sizeText) const
{
    DFFixedFont candidate(GetKeyName());
    // The candidate starts with the current numbers because SetSize leaves what it cannot read:
    // "12" tried on an 8x16 font is checked as 12x16. This field itself stays unchanged.
    candidate.m_width = m_width;
    candidate.m_height = m_height;
    candidate.SetSize(sizeText);
    const int code = ValidateSize(candidate.m_width, candidate.m_height, candidate.m_sizeText);
    return code <= 0 || GetValidationText(code);
}

int DFFont::GetSizeCount() const
{
    // The ninth choice, index 8, is the resizable one that follows the eight fixed sizes.
    return HasScalableFonts() ? 9 : 8;
}

std::string DFFont::GetSizeChoice(int index) const
{
    return index == 8 ? LoadResString(kIdResizable) : DFFixedFont::GetSizeChoice(index);
}

void DFFont::SetRelief(std::uint32_t relief)
{
    // Replaces the multiple of 3 and keeps the remainder, which is the shadow: effect 4 with
    // relief 2 becomes 6 + 1 = 7. A relief above 2 counts as 0.
    m_effect = 3 * (relief <= 2 ? relief : 0) + m_effect % 3;
}

std::uint32_t DFFont::GetShadow() const
{
    switch (m_effect % 3) {
    case 1: return 3;
    case 2: return 4;
    default: return 0;
    }
}

void DFFont::SetShadow(std::uint32_t shadow)
{
    // Shadows 3 and 4 are held as remainders 1 and 2, any other as 0, and the relief part stays:
    // effect 7 with shadow 4 becomes 6 + 2 = 8.
    m_effect = m_effect / 3 * 3 + (shadow == 3 ? 1 : shadow == 4 ? 2 : 0);
}

std::uint8_t DFFont::PackStyle() const
{
    // Bit 7 is italic, bit 6 underline and the low six bits the effect, so italic with effect 7
    // packs to 0x87. UnpackStyle has to keep the same layout.
    return std::uint8_t((m_italic ? 0x80 : 0) | (m_underline ? 0x40 : 0) | (m_effect & 0x3F));
}

void DFFont::UnpackStyle(std::uint8_t style)
{
    m_italic = (style >> 7) & 1;
    m_underline = (style >> 6) & 1;
    m_effect = style & 0x3F;
}

bool DFFont::IsResizable() const
{
    // There is no flag for this state: it is the size text being equal to the string table's
    // present text.
    return HasScalableFonts() && m_sizeText == LoadResString(kIdResizable);
}

void DFFont::SetResizableSize(std::uint32_t width, std::uint32_t height)
{
    if (!IsResizable())
        return;
    // The size text is left alone, as replacing it would end the resizable state.
    m_width = width;
    m_height = height;
}

void DFFont::CopyFrom(const DDataField& other)
{
    DFFixedFont::CopyFrom(other);
    const auto& font = static_cast<const DFFont&>(other);
    m_width = font.m_width;
    m_height = font.m_height;
    m_effect = font.m_effect;
    m_italic = font.m_italic;
    m_underline = font.m_underline;
}

void DFFont::Serialize(Archive& archive)
{
    DFFixedFont::Serialize(archive);
    if (archive.IsStoring()) {
        for (std::uint32_t value : {m_width, m_height, m_effect, std::uint32_t(m_italic), std::uint32_t(m_underline)})
            archive.WriteDWord(value);
    } else {
        // These follow the base's two strings in the order written. They replace the numbers that
        // the base's SetSize has just derived from the size text.
        m_width = archive.ReadDWord();
        m_height = archive.ReadDWord();
        m_effect = archive.ReadDWord();
        m_italic = archive.ReadDWord() != 0;
        m_underline = archive.ReadDWord() != 0;
    }
}

int DFFont::ValidateSize(std::uint32_t width, std::uint32_t height, const std::string& sizeText) const
{
    const ModelQueries* model = GetCurrentModel();
    return model ? model->ValidateFontSize(FontSize(int(width), int(height), sizeText)) : kValid;
}

std::optional<std::string> DFFont::GetTextFormValue() const
{
    std::string text = m_name + ',' + FormatSize(m_width, m_height);
    if (HasScalableFonts()) {
        // Resizable is written as 0 or 1, so the localized text stays out of the file:
        // "Standard,8x16,0,7,1,0" is a fixed size with effect 7 and italic. Without scalable fonts
        // the line ends after the size.
        const bool resizable = m_sizeText == LoadResString(kIdResizable);
        for (std::uint32_t value : {std::uint32_t(resizable), m_effect, std::uint32_t(m_italic), std::uint32_t(m_underline)})
            text += ',' + std::to_string(value);
    }
    return text;
}

bool DFFont::SetFromTextFormValue(std::string_view value)
{
    // "<letters>,<width>x<height>,<resizable>,<effect>,<italic>,<underline>", read as far as it goes.
    std::size_t letters = 0;
    while (letters < value.size() && ((value[letters] >= 'A' && value[letters] <= 'Z') || (value[letters] >= 'a' && value[letters] <= 'z')))
        ++letters;
    m_name = value.substr(0, letters);
    std::string_view rest = value.substr(letters);
    constexpr char kSeparators[] = {',', 'x', ',', ',', ',', ','};
    std::uint32_t numbers[6] = {};
    int read = 0;
    // Without leading letters no number is read, but the line is still taken: the name becomes
    // empty and the styles are cleared.
    if (letters > 0) {
        for (char separator : kSeparators) {
            if (!Consume(rest, separator))
                break;
            const std::optional<std::uint32_t> number = ScanUnsigned32(rest);
            if (!number)
                break;
            numbers[read++] = *number;
        }
    }
    if (read >= 1)
        m_width = numbers[0];
    if (read >= 2)
        m_height = numbers[1];
    m_effect = 0;
    m_italic = 0;
    m_underline = 0;
    const auto [resizable, effect, italic, underline] = std::array{numbers[2], numbers[3], numbers[4], numbers[5]};
    // The last four numbers count only together: if one is missing or out of range, the styles
    // stay 0 and the font is not resizable, while the width and height already read are kept.
    if (read == 6 && resizable <= 1 && effect <= kMaxEffect && italic <= 1 && underline <= 1) {
        m_effect = effect;
        m_italic = std::uint8_t(italic);
        m_underline = std::uint8_t(underline);
        if (resizable == 1) {
            m_sizeText = LoadResString(kIdResizable);
            // Returns here so that the resizable text is not replaced by the numeric size below.
            return true;
        }
    }
    // A number that was not read keeps its former value: "Standard,12" on an 8x16 font gives
    // "12x16".
    m_sizeText = FormatSize(m_width, m_height);
    return true;
}
