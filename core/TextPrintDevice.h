#pragma once

#include "core/PrintDevice.h"

#include <string>
#include <vector>

// A print device that writes plain text: one device unit is one character cell, every font is one
// cell wide and one line high, and tabs move to their stops. Pictures and drawn lines are not
// offered, so rules come out as rows of "-" or "=". Each page is kept as lines of text.
class TextPrintDevice final : public PrintDevice
{
public:
    // The default page is as wide as a listing's 80-character tab stop needs beside its margin.
    explicit TextPrintDevice(int columns = 120, int linesPerPage = 66);

    PrintRect GetPageRect() const override;
    std::int32_t GetVerticalDpi() const override { return 72; }
    PrintFontMetrics GetFontMetrics(const PrintFont&) override { return {1, 0, 1}; }
    std::int32_t GetTextWidth(const PrintFont&, std::string_view text) override { return std::int32_t(text.size()); }
    bool CanTransferBitmaps() const override { return false; }
    void StartPage() override;
    void DrawText(const PrintFont& font, std::int32_t x, std::int32_t y, std::string_view text,
                  std::span<const std::int32_t> tabStops) override;
    void DrawLine(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void DrawImage(const PrintRect&, const PrintImage&) override {}

    std::size_t GetPageCount() const { return m_pages.size(); }
    // The pages as text: each line without trailing blanks and ended by "\n", trailing empty lines
    // of a page left out, and a form feed line ("\f\n") between pages.
    std::string GetText() const;

private:
    int m_columns;
    int m_linesPerPage;
    std::vector<std::vector<std::string>> m_pages;
};
