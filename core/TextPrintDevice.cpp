/*
 * Prints into a grid of characters held in memory. StartPage adds a blank page, DrawText writes
 * into the last page, and GetText joins the pages and trims the padding.
 */
#include "core/TextPrintDevice.h"

TextPrintDevice::TextPrintDevice(int columns, int linesPerPage) : m_columns(columns), m_linesPerPage(linesPerPage)
{
}

PrintRect TextPrintDevice::GetPageRect() const
{
    return {0, 0, m_columns, m_linesPerPage};
}

void TextPrintDevice::StartPage()
{
    m_pages.emplace_back(std::size_t(m_linesPerPage), std::string(std::size_t(m_columns), ' '));
}

void TextPrintDevice::DrawText(const PrintFont&, std::int32_t x, std::int32_t y, std::string_view text,
                               std::span<const std::int32_t> tabStops)
{
    // Text drawn before any StartPage opens the first page itself.
    if (m_pages.empty())
        StartPage();
    if (y < 0 || y >= m_linesPerPage)
        return;
    std::string& line = m_pages.back()[std::size_t(y)];
    for (char c : text) {
        if (c == '\t') {
            x = NextTabPosition(x, 1, tabStops);
            continue;
        }
        // Cells outside the page are dropped while x still advances: "abcde" drawn at -2 leaves
        // "cde" at column 0.
        if (x >= 0 && x < m_columns)
            line[std::size_t(x)] = c;
        ++x;
    }
}

std::string TextPrintDevice::GetText() const
{
    std::string text;
    for (std::size_t page = 0; page < m_pages.size(); ++page) {
        if (page > 0)
            text += "\f\n";
        std::size_t used = m_pages[page].size();
        while (used > 0 && m_pages[page][used - 1].find_first_not_of(' ') == std::string::npos)
            --used;
        for (std::size_t i = 0; i < used; ++i) {
            // For a line of blanks the search gives npos, and npos + 1 wraps to 0, so only the
            // line end is written.
            const std::string& line = m_pages[page][i];
            text.append(line, 0, line.find_last_not_of(' ') + 1).append("\n");
        }
    }
    return text;
}
