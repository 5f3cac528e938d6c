#pragma once

#include "raster/canvas/Canvas.h"
#include "raster/canvas/ColorScreen.h"
#include "terminals/CurrentTerminal.h"
#include "tests/support/BareTerminal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A terminal whose display a test chooses: its size, colour count and display mode.
class DisplayTerminal : public BareTerminal
{
public:
    DisplayTerminal(int width, int height, int colors, bool threeShade)
        : m_width(width), m_height(height), m_colors(colors), m_threeShade(threeShade)
    {
    }
    HardwareSpec GetHardwareSpec() const override
    {
        HardwareSpec spec;
        spec.display = DisplaySpec{.kind = 2, .columns = 40, .rows = 30, .scale = 75, .pixelWidth = m_width,
                                   .pixelHeight = m_height, .colorCount = m_colors, .modelFlag = m_threeShade};
        return spec;
    }
    // Colour models pass the value through; two-colour models map it.
    int ToDisplayColor(int colorIndex) const override
    {
        return m_colors == 2 ? Terminal::ToDisplayColor(colorIndex) : colorIndex;
    }

private:
    int m_width, m_height, m_colors;
    bool m_threeShade;
};

// A drawing pass into a frame buffer of its own, as the editor's drawing session runs one.
class TestDrawing : public DrawContext
{
public:
    TestDrawing(std::uint32_t width, std::uint32_t height, std::uint8_t background = 0)
        : screen(width, height, background), m_pass(*this)
    {
    }
    ColorScreen* GetScreen() override { return &screen; }
    void FlushPass(ColorScreen&) override { ++flushes; }

    ColorScreen screen;
    int flushes = 0;

private:
    DrawingPass m_pass;
};

// Every test starts and ends with the canvas as the program starts it.
class CanvasTest : public testing::Test
{
protected:
    void SetUp() override { ResetCanvas(); }
    void TearDown() override { ResetCanvas(); }
};

// The pixels as text, one hex digit per colour index (others as '?'), a line per row.
inline std::string DumpScreen(const ColorScreen& screen)
{
    std::string text;
    for (std::uint32_t y = 0; y < screen.GetHeight(); ++y) {
        for (std::uint32_t x = 0; x < screen.GetWidth(); ++x) {
            const int value = screen.GetPixelValue(int(x), int(y));
            text += value < 16 ? "0123456789abcdef"[value] : '?';
        }
        text += '\n';
    }
    return text;
}

// Compares with a golden dump in tests/data/render; HMI_UPDATE_GOLDENS=1 writes it instead.
inline void ExpectGolden(const std::string& name, const std::string& dump)
{
    const std::string path = (std::filesystem::path(HMI_TEST_DATA_DIR) / "render" / name).string();
    if (std::getenv("HMI_UPDATE_GOLDENS")) {
        std::ofstream(path, std::ios::binary) << dump;
        return;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    const std::string golden{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(dump, golden) << "differs from " << path;
}
