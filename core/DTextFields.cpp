/*
 * Keeps structured values (lines, a font, a colour) inside one plain string and parses them again
 * on each request. Nothing parsed is cached, so a change of the text takes effect at once. Font
 * and colour share a list scanner that stops at the first bad number, and their callers preset the
 * numbers to zero to cover the rest.
 */
#include "core/DTextFields.h"

#include "core/TextScan.h"

#include <algorithm>
#include <cstdio>

int DFMultiString::GetLineCount() const
{
    const std::string& text = GetString();
    // An empty text counts as one line, and "a\n" as two, the second being empty.
    return 1 + int(std::count(text.begin(), text.end(), '\n'));
}

std::string DFMultiString::GetLine(int index) const
{
    std::string_view rest = GetString();
    for (int skipped = 0; skipped < index && !rest.empty(); ++skipped) {
        const std::size_t end = rest.find('\n');
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return std::string(rest.substr(0, rest.find_first_of("\n\r")));
}

std::string DFMultiString::Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        // The backslash is doubled so that a backslash followed by the letter n in the text is not
        // read back as a line feed.
        case '\\': out += "\\\\"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string DFMultiString::Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            break;
        switch (text[i]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        // This also undoes the doubled backslash: the first is skipped and the second is kept as
        // an ordinary character.
        default: out += text[i]; break;
        }
    }
    return out;
}

std::optional<std::string> DFMultiString::GetTextFormValue() const
{
    return Escape(GetString());
}

bool DFMultiString::WriteText(TextFormFile& file, int repeatIndex) const
{
    // Most texts have nothing to escape: they are written as they stand.
    if (GetString().find_first_of("\n\r\\") == std::string::npos)
        return DString::WriteText(file, repeatIndex);
    // DString::WriteText would put the raw line breaks into the file, so it is bypassed here. The
    // characters tested above must stay the same as those Escape replaces.
    return DDataField::WriteText(file, repeatIndex);
}

bool DFMultiString::SetFromTextFormValue(std::string_view value)
{
    // Most texts have nothing escaped: they are taken as they stand, without a copy made first.
    if (value.find('\\') == std::string_view::npos)
        SetText(value);
    else
        SetText(Unescape(value));
    return true;
}

namespace {

// Reads up to count comma-separated numbers as "%d,%d,..." does; stops at the first that is missing
// or malformed. Returns how many were read.
int ScanNumberList(std::string_view text, std::int32_t* numbers, int count)
{
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (text.empty() || text.front() != ',')
                return i;
            text.remove_prefix(1);
        }
        // The scan moves text past the number, which leaves the next comma in front for the next
        // round. "1,2,x" returns 2 and leaves the third number untouched.
        const std::optional<std::int32_t> n = ScanSigned32(text);
        if (!n)
            return i;
        numbers[i] = *n;
    }
    return count;
}

} // namespace

DFLOGFONT::DFLOGFONT(const char* keyName) : DString(keyName)
{
    SetText(kDefault);
}

void DFLOGFONT::GetLogFont(LogFont& font, int* size) const
{
    std::int32_t numbers[14] = {};
    const int read = ScanNumberList(GetString(), numbers, 14);
    std::int32_t* const wide[] = {&font.height, &font.width, &font.escapement, &font.orientation, &font.weight};
    std::uint8_t* const bytes[] = {&font.italic, &font.underline, &font.strikeOut, &font.charSet,
                                   &font.outPrecision, &font.clipPrecision, &font.quality, &font.pitchAndFamily};
    // Number 0 is the size, so 1 to 5 fill the wide members and 6 to 13 the byte members. In
    // kDefault, the 4 at index 10 goes to bytes[4], outPrecision.
    for (int i = 1; i < read; ++i) {
        if (i <= 5)
            *wide[i - 1] = numbers[i];
        else
            *bytes[i - 6] = std::uint8_t(numbers[i]);
    }
    if (size)
        *size = read > 0 ? numbers[0] : 0;
    const std::string& text = GetString();
    if (const std::size_t comma = text.rfind(','); comma != std::string::npos)
        font.faceName = text.substr(comma + 1, LogFont::kMaxFaceName);
}

void DFLOGFONT::SetLogFont(const LogFont& font, int size)
{
    char text[256];
    // The longest result fits the buffer: six numbers of up to 11 characters, eight of up to 3, 14
    // commas and 31 characters of face name make 135.
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%d,%u,%u,%u,%u,%u,%u,%u,%u,%s", size, font.height, font.width,
                  font.escapement, font.orientation, font.weight, font.italic, font.underline, font.strikeOut,
                  font.charSet, font.outPrecision, font.clipPrecision, font.quality, font.pitchAndFamily,
                  font.faceName.substr(0, LogFont::kMaxFaceName).c_str());
    SetText(text);
}

std::uint32_t DFRgb::GetRgb() const
{
    std::int32_t numbers[3] = {};
    ScanNumberList(GetString(), numbers, 3);
    // Each number is masked before it is shifted, so none spills into its neighbour: "255,128,0"
    // gives 255 + 128 * 256 = 33023, and 256 counts as 0.
    return (std::uint32_t(numbers[0]) & 0xFF) | ((std::uint32_t(numbers[1]) & 0xFF) << 8)
           | ((std::uint32_t(numbers[2]) & 0xFF) << 16);
}

void DFRgb::SetRgb(std::uint32_t colour)
{
    // The top byte of colour is dropped, so only the low 24 bits come back from GetRgb.
    SetText(std::to_string(colour & 0xFF) + ',' + std::to_string((colour >> 8) & 0xFF) + ','
            + std::to_string((colour >> 16) & 0xFF));
}
