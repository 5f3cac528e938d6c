// Build step: compiles the raster glyph sets of the terminal kits into the program, and writes the
// Unicode character table "unifont.dat".
//
//   hmi_glyphgen sets <out.cpp> <placeholder list> <drawings folder> <font folder> <unifont.hex>
//   hmi_glyphgen unifont <unifont.hex> <unifont.dat>
#include "tools/glyphs/GlyphDrawings.h"
#include "tools/glyphs/PsfFont.h"
#include "tools/glyphs/UnifontHex.h"

#include <iconv.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct SetSpec
{
    const char* name;
    unsigned width, height;
    unsigned firstLower;  // characters below have no glyph
    std::vector<const char*> fonts;  // consulted in order; the first that has a character gives it
};

// The console fonts each PC set takes its characters from, in order of preference.
const SetSpec kSets[] = {
    {"4x5", 4, 5, 32, {}},
    {"6x8", 6, 8, 0, {}},
    {"8x8", 8, 8, 0, {"LatArCyrHeb-08.psf", "lat2u-08.psf", "iso07.f08.psf", "Cyr_a8x8.psf"}},
    {"8x16", 8, 16, 32, {"default8x16.psf", "LatArCyrHeb-16.psf", "lat2u-16.psf", "iso07.f16.psf"}},
};
// The code pages of the upper halves, in the order of kGlyphCodePages (raster/fonts/GlyphSets.h).
// The Hebrew and Katakana terminal fonts draw their scripts from unifont, reduced to each cell,
// where the PC fonts and our drawings have none.
struct CodePageSpec
{
    const char* iconvName;
    char32_t unifontFirst = 0, unifontLast = 0;  // the script unifont gives; none when both are 0
};
const CodePageSpec kCodePages[] = {
    {"IBM437"}, {"IBM850"}, {"IBM852"}, {"IBM866"}, {"IBM869"},
    {"IBM862", 0x05D0, 0x05EA},    // Hebrew: alef to tav at 0x80 to 0x9A
    {"SHIFT_JIS", 0xFF61, 0xFF9F}, // Katakana: the half-width forms at 0xA1 to 0xDF
};
constexpr int kHalves = 1 + int(std::size(kCodePages));

// The PC's graphic characters at 1 to 31, and 127.
const char32_t kPcGraphics[32] = {0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                  0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                  0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                  0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

std::optional<std::string> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

[[noreturn]] void Fail(const std::string& what)
{
    std::cerr << "hmi_glyphgen: " << what << '\n';
    std::exit(1);
}

// Converts with iconv; nullopt when the text has no conversion.
std::optional<std::string> Convert(const char* to, const char* from, const std::string& text)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        Fail(std::string("iconv knows no conversion from ") + from + " to " + to);
    std::string in = text;
    std::string out(64, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == std::size_t(-1))
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// The character a byte of a code page shows; 0 for none.
char32_t CodePageChar(const char* codePage, unsigned byte)
{
    if (byte < 32)
        return kPcGraphics[byte];
    if (byte == 127)
        return 0x2302;
    const auto utf32 = Convert("UTF-32LE", codePage, std::string(1, char(byte)));
    if (!utf32 || utf32->size() != 4)
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(utf32->data());
    return char32_t(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24);
}

std::string Utf8(char32_t ch)
{
    std::string out;
    if (ch < 0x80) {
        out += char(ch);
    } else if (ch < 0x800) {
        out += char(0xC0 | ch >> 6);
        out += char(0x80 | (ch & 0x3F));
    } else {
        out += char(0xE0 | ch >> 12);
        out += char(0x80 | (ch >> 6 & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    }
    return out;
}

// The base letter of an accented one (é gives e); 0 when there is none.
char32_t BaseLetter(char32_t ch)
{
    const auto ascii = Convert("ASCII//TRANSLIT", "UTF-8", Utf8(ch));
    if (!ascii || ascii->size() != 1 || (*ascii)[0] == '?' || std::uint8_t((*ascii)[0]) < 32)
        return 0;
    return char32_t((*ascii)[0]);
}

class SetBuilder
{
public:
    SetBuilder(const SetSpec& spec, const fs::path& drawingsFolder, const fs::path& fontFolder,
               const std::map<char32_t, UnifontGlyph>& unifont)
        : m_spec(spec), m_unifont(unifont)
    {
        for (const char* name : spec.fonts) {
            const auto data = ReadFile(fontFolder / name);
            if (!data)
                Fail("cannot read the console font " + (fontFolder / name).string() + " (package console-data)");
            PsfFont font;
            std::string error;
            if (!ReadPsfFont({reinterpret_cast<const std::uint8_t*>(data->data()), data->size()}, font, error))
                Fail((fontFolder / name).string() + ": " + error);
            if (font.width != spec.width || font.height != spec.height || !font.hasUnicodeTable)
                Fail((fontFolder / name).string() + ": not an " + spec.name + " font with a Unicode table");
            m_fonts.push_back(std::move(font));
        }
        const fs::path drawingsPath = drawingsFolder / (std::string("glyphs-") + spec.name + ".txt");
        if (const auto text = ReadFile(drawingsPath)) {
            std::string error;
            if (!ParseGlyphDrawings(*text, m_drawings, error))
                Fail(drawingsPath.string() + ": " + error);
            if (m_drawings.width != spec.width || m_drawings.height != spec.height)
                Fail(drawingsPath.string() + ": the glyphs must be " + spec.name);
        }
    }

    // The rows of a character's glyph, each byte the set's layout; empty when nothing shows it.
    std::vector<std::uint8_t> Find(char32_t ch) const
    {
        for (const PsfFont& font : m_fonts)
            if (const std::uint8_t* glyph = font.GlyphOf(ch))
                return {glyph, glyph + font.glyphBytes};
        const auto drawn = m_drawings.glyphs.find(ch);
        if (drawn != m_drawings.glyphs.end())
            return {drawn->second.begin(), drawn->second.end()};
        return {};
    }

    // fromUnifont: the code page takes the character from unifont when no PC font or drawing has it.
    std::vector<std::uint8_t> Glyph(char32_t ch, bool fromUnifont, std::set<char32_t>& placeholders) const
    {
        if (ch == 0)
            return std::vector<std::uint8_t>(m_spec.height, 0);
        auto glyph = Find(ch);
        if (const auto drawn = m_unifont.find(ch); glyph.empty() && fromUnifont && drawn != m_unifont.end())
            glyph = ReduceUnifontGlyph(drawn->second, m_spec.width, m_spec.height);
        if (glyph.empty())
            if (const char32_t base = BaseLetter(ch))
                glyph = Find(base);
        if (!glyph.empty())
            return glyph;
        placeholders.insert(ch);
        // An outlined box.
        std::vector<std::uint8_t> box(m_spec.height, std::uint8_t((1u << (m_spec.width - 1)) | 1u));
        box.front() = box.back() = std::uint8_t((1u << m_spec.width) - 1);
        return box;
    }

private:
    const SetSpec& m_spec;
    const std::map<char32_t, UnifontGlyph>& m_unifont;
    std::vector<PsfFont> m_fonts;
    GlyphDrawings m_drawings;
};

int WriteSets(const fs::path& output, const fs::path& placeholderList, const fs::path& drawingsFolder,
              const fs::path& fontFolder, const fs::path& unifontHex)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    const auto hex = ReadFile(unifontHex);
    if (!hex)
        Fail("cannot read " + unifontHex.string() + " (package unifont)");
    std::map<char32_t, UnifontGlyph> unifont;
    std::string error;
    for (const CodePageSpec& page : kCodePages)
        if (page.unifontFirst != 0 && !ReadUnifontGlyphs(*hex, page.unifontFirst, page.unifontLast, unifont, error))
            Fail(unifontHex.string() + ": " + error);
    std::ostringstream code;
    std::ostringstream listing;
    std::size_t placeholderCount = 0;
    // The character of every byte: half 0 holds 0 to 127 (the same in every code page), the
    // further halves hold 128 to 255 of each code page.
    char32_t characters[kHalves][128];
    for (int half = 0; half < kHalves; ++half)
        for (unsigned index = 0; index < 128; ++index)
            characters[half][index] =
                CodePageChar(kCodePages[half == 0 ? 0 : half - 1].iconvName, half == 0 ? index : index + 128);
    code << "// Generated by hmi_glyphgen from the console fonts and resources/glyphs: do not edit.\n"
            "#include \"raster/fonts/GlyphSets.h\"\n\nnamespace {\n";
    for (const SetSpec& spec : kSets) {
        const SetBuilder builder(spec, drawingsFolder, fontFolder, unifont);
        std::set<char32_t> placeholders;
        code << "const std::uint8_t kSet" << spec.name << "[" << kHalves * 128 * spec.height << "] = {";
        for (int half = 0; half < kHalves; ++half) {
            const CodePageSpec& page = kCodePages[half == 0 ? 0 : half - 1];
            for (unsigned index = 0; index < 128; ++index) {
                const char32_t ch = half == 0 && index < spec.firstLower ? 0 : characters[half][index];
                const bool fromUnifont = half > 0 && ch >= page.unifontFirst && ch <= page.unifontLast;
                code << (index % 4 == 0 ? "\n   " : "");
                for (std::uint8_t row : builder.Glyph(ch, fromUnifont, placeholders))
                    code << ' ' << unsigned(row) << ',';
            }
        }
        code << "\n};\n";
        if (!placeholders.empty()) {
            listing << spec.name << ':';
            for (char32_t ch : placeholders) {
                char text[16];
                std::snprintf(text, sizeof text, " U+%04X", unsigned(ch));
                listing << text;
            }
            listing << '\n';
            placeholderCount += placeholders.size();
        }
    }
    code << "} // namespace\n\nconst GlyphSetData kGlyphSets[4] = {\n";
    for (const SetSpec& spec : kSets)
        code << "    {" << spec.width << ", " << spec.height << ", " << spec.firstLower << ", kSet" << spec.name << "},\n";
    code << "};\n";
    std::ofstream(output, std::ios::binary) << code.str();
    std::ofstream(placeholderList, std::ios::binary) << listing.str();
    if (placeholderCount != 0)
        std::cout << "Glyph sets: " << placeholderCount << " characters drawn as a placeholder box, listed in "
                  << placeholderList.string() << '\n';
    return 0;
}

int WriteUnifont(const fs::path& input, const fs::path& output)
{
    const auto hex = ReadFile(input);
    if (!hex)
        Fail("cannot read " + input.string() + " (package unifont)");
    std::string records, error;
    if (!ConvertUnifontHex(*hex, records, error))
        Fail(input.string() + ": " + error);
    const fs::path temporary = output.string() + ".tmp";
    std::ofstream(temporary, std::ios::binary) << records;
    fs::rename(temporary, output);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 6 && args[0] == "sets")
        return WriteSets(args[1], args[2], args[3], args[4], args[5]);
    if (args.size() == 3 && args[0] == "unifont")
        return WriteUnifont(args[1], args[2]);
    Fail("usage: hmi_glyphgen sets <out.cpp> <placeholder list> <drawings folder> <font folder> <unifont.hex> | "
         "unifont <unifont.hex> <unifont.dat>");
}
