#pragma once

#include "raster/fonts/GlyphSets.h"
#include "raster/fonts/UnicodeGlyphs.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

// Glyph sets of a test's own in place of the compiled ones, every glyph dark until a test draws it,
// and an empty Unicode character table that a test fills.
class SyntheticGlyphs
{
public:
    static constexpr int kHalves = 1 + kGlyphCodePageCount;

    SyntheticGlyphs() : m_scope(Install()) { SetUnicodeGlyphRecords({}); }
    ~SyntheticGlyphs() { ResetUnicodeGlyphTable(); }

    // Draws a glyph: half 0 for characters below 128, else 1 + the code page's index in
    // kGlyphCodePages.
    void Set(GlyphSetId set, int half, std::uint8_t ch, std::initializer_list<std::uint8_t> rows)
    {
        std::uint8_t* glyph = m_data[set].data() + (std::size_t(half) * 128 + (ch & 0x7F)) * m_sets[set].height;
        std::copy(rows.begin(), rows.end(), glyph);
    }
    // Every glyph of the set, in the lower half and all upper halves, fully lit.
    void Fill(GlyphSetId set, std::uint8_t ch)
    {
        const GlyphSetData& data = m_sets[set];
        for (int half = 0; half < kHalves; ++half) {
            std::uint8_t* glyph = m_data[set].data() + (std::size_t(half) * 128 + (ch & 0x7F)) * data.height;
            std::fill(glyph, glyph + data.height, std::uint8_t((1u << data.width) - 1));
        }
    }
    // Every printable character of every set and half gets a pattern of its own, so that pictures
    // show which character lies where without the program's artwork.
    void Pattern()
    {
        for (int set = 0; set < 4; ++set) {
            const GlyphSetData& data = m_sets[set];
            for (std::size_t index = 0; index < kHalves * 128; ++index) {
                const unsigned ch = unsigned(index % 128 + (index < 128 ? 0 : 128));
                if (ch <= 32 || ch == 127)
                    continue;
                for (unsigned row = 0; row < unsigned(data.height) - 1; ++row)
                    m_data[set][index * data.height + row] =
                        std::uint8_t((ch * (row + 3) + row) & ((1u << (data.width - 1)) - 1) << 1);
            }
        }
    }
    // Adds a 16 x 16 glyph to the Unicode character table: rows of 16 bits, leftmost the highest.
    void SetUnicode(char16_t ch, std::array<std::uint16_t, 16> rows)
    {
        m_records.push_back(std::uint8_t(ch & 0xFF));
        m_records.push_back(std::uint8_t(ch >> 8));
        for (std::uint16_t row : rows) {
            m_records.push_back(std::uint8_t(row >> 8));
            m_records.push_back(std::uint8_t(row & 0xFF));
        }
        SetUnicodeGlyphRecords(m_records);
    }

private:
    const GlyphSetData* Install()
    {
        const std::uint8_t sizes[4][3] = {{4, 5, 32}, {6, 8, 0}, {8, 8, 0}, {8, 16, 32}};
        for (int set = 0; set < 4; ++set) {
            m_data[set].assign(std::size_t(kHalves * 128 * sizes[set][1]), 0);
            m_sets[set] = GlyphSetData{sizes[set][0], sizes[set][1], sizes[set][2], m_data[set].data()};
        }
        return m_sets;
    }

    std::vector<std::uint8_t> m_data[4];
    GlyphSetData m_sets[4];
    std::vector<std::uint8_t> m_records;
    ScopedGlyphSets m_scope;
};
