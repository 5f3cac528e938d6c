#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TextFontId;

// The terminal fonts and text fonts that views and the text block editor draw terminal text with.
// Both are made from the raster glyph sets compiled into the program: no font file is read and
// nothing is registered with the system. The application keeps one cache of each for the run.

// A terminal font: the terminal's 6 x 8 glyph set in the code page its font file stands for.
class CCachedFont
{
public:
    CCachedFont(std::string fileName, std::string faceName, int characterSet, int codePage);

    const std::string& GetFileName() const { return m_fileName; }
    const std::string& GetFaceName() const { return m_faceName; }
    int GetCharacterSet() const { return m_characterSet; }
    int GetCodePage() const { return m_codePage; }
    // 8 rows of a character, 6 pixels each in the low bits (bit value 32 leftmost); null when the
    // set has no glyph for it.
    const std::uint8_t* GetGlyph(std::uint8_t ch) const;

private:
    std::string m_fileName;
    std::string m_faceName;
    int m_characterSet;
    int m_codePage;
};

// The terminal fonts by face name.
class CFontCache
{
public:
    CFontCache();
    ~CFontCache();

    // The cached font of that face (exact comparison), whatever file it is asked with; else a new
    // font, appended. A file name that stands for no glyph set of ours is reported to the user
    // ("Could not load font ... from font file ...") and the new font shows code page 850.
    CCachedFont& GetFont(std::string_view fileName, std::string_view faceName, int characterSet);
    std::size_t GetCount() const { return m_fonts.size(); }

private:
    std::vector<std::unique_ptr<CCachedFont>> m_fonts;
};

// A text font: a monochrome strip of the glyphs firstChar to lastChar side by side, each width x
// height pixels, made from the glyph set and code page its bitmap resource id stands for.
class CTextFont
{
public:
    CTextFont(int height, int width, int spacing, int rowSpacing, int firstChar, int lastChar, int resourceId,
              int scale);

    int GetHeight() const { return m_height; }
    int GetWidth() const { return m_width; }
    int GetSpacing() const { return m_spacing; }
    // Added below every row by the text block editor; the font itself does not use it.
    int GetRowSpacing() const { return m_rowSpacing; }
    int GetFirstChar() const { return m_firstChar; }
    int GetLastChar() const { return m_lastChar; }
    int GetScale() const { return m_scale; }
    int GetResourceId() const { return m_resourceId; }
    // Whether the resource id names a strip of ours; a font without one draws nothing.
    bool HasBitmap() const { return !m_strip.empty(); }
    // A pixel of the strip (x from 0 to (lastChar - firstChar + 1) x width - 1): set for ink. Inline:
    // text rows are drawn pixel by pixel.
    bool GetStripPixel(int x, int y) const
    {
        const int stripWidth = (m_lastChar - m_firstChar + 1) * m_width;
        if (m_strip.empty() || x < 0 || y < 0 || x >= stripWidth || y >= m_height)
            return false;
        return m_strip[std::size_t(y) * std::size_t(stripWidth) + std::size_t(x)] != 0;
    }

private:
    int m_height;
    int m_width;
    int m_spacing;
    int m_rowSpacing;
    int m_firstChar;
    int m_lastChar;
    int m_scale;
    int m_resourceId;
    std::vector<std::uint8_t> m_strip;  // one byte per pixel, rows from the top
};

// The text fonts, made on first use.
class CTextFontCache
{
public:
    CTextFontCache();
    ~CTextFontCache();

    // The first cached font of that resource id, scale, spacing and row spacing; else a new one,
    // appended. Null when it cannot be made (a cell or a character range that is empty).
    CTextFont* GetFont(int height, int width, int spacing, int rowSpacing, int firstChar, int lastChar,
                       int resourceId, int scale);
    // The font a terminal model names for its text blocks, for the characters 0 to 255.
    CTextFont* GetFont(const TextFontId& id, int spacing, int rowSpacing);
    bool Contains(const CTextFont* font) const;

private:
    std::vector<std::unique_ptr<CTextFont>> m_fonts;
};

// The application's caches.
CFontCache& GetFontCache();
CTextFontCache& GetTextFontCache();
