/*
 * Gives the painter tests a current project for a terminal model, and surfaces that note drawing
 * calls instead of painting. ModelProject owns the project while it lives and clears the test
 * settings at its end. RecordingSurface appends rectangles, pictures and texts to public vectors
 * in call order, and a recorded text also takes the font last selected. RecordingPrintDevice joins
 * that recording to a print device, whose own drawing calls leave no trace.
 */
#pragma once

#include "core/DTextFields.h"
#include "core/PrintDevice.h"
#include "drivers/DriverSelection.h"
#include "project/DMain.h"
#include "terminalpicture/PainterSurface.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A project of a model made as File/New makes it, current while the fixture lives.
class ModelProject
{
public:
    explicit ModelProject(const char* modelName)
    {
        UseShippedDrivers();
        m_main = std::make_unique<DMain>();
        const std::uint32_t id = GetTerminalModelRegistry().FindModelId(modelName);
        const std::unique_ptr<Terminal> terminal = CreateTerminal(id);
        EXPECT_NE(terminal, nullptr) << modelName;
        // EXPECT_NE records the failure without leaving the constructor, so the null must be
        // caught here; the fixture then lives on without a project for the model.
        if (!terminal)
            return;
        const DriverSelectionTexts driver = terminal->GetDefaultDriver();
        EXPECT_TRUE(m_main->NewProjectFor(id, DriverSelection(driver.driverId, driver.protocol, driver.model)));
    }
    ~ModelProject()
    {
        // The current project is cleared while DMain still exists, and the settings are reset
        // last, so anything DMain writes while it is destroyed goes as well.
        m_main->SetCurrentProject(nullptr);
        m_main.reset();
        ResetTestSettings();
    }

private:
    std::unique_ptr<DMain> m_main;
};

// A surface that records what is drawn: fonts of 10 units with 2 of internal and 1 of external
// leading, every character 6 units wide, 10 units to the millimetre.
class RecordingSurface : public PainterSurface
{
public:
    struct Text
    {
        int x;
        int y;
        Align align;
        DeviceRect clip;
        std::string text;
        int escapement;
        int fontHeight;
    };
    struct Picture
    {
        DeviceRect dest;
        DeviceRect source;
    };
    struct Fill
    {
        DeviceRect rect;
        std::uint32_t rgb;
    };

    static constexpr int kCharWidth = 6;

    // At 254 units to the inch of 25.4 mm, one millimetre is 10 units.
    int GetLogPixelsY() const override { return 254; }
    void Save() override { ++depth; }
    void Restore() override { --depth; }
    void ExcludeClip(const DeviceRect& rect) override { excluded.push_back(rect); }
    void PaintPicture(const DeviceRect& dest, std::span<const std::uint8_t>, const DeviceRect& source) override
    {
        pictures.push_back({dest, source});
    }
    void FillRect(const DeviceRect& rect, std::uint32_t rgb) override { fills.push_back({rect, rgb}); }
    void FrameRect(const DeviceRect& rect, std::uint32_t) override { frames.push_back(rect); }
    void SelectFont(const LogFont& selected) override { font = selected; }
    SurfaceTextMetrics GetTextMetrics() const override { return {10, 2, 1}; }
    int GetTextWidth(std::string_view text) const override { return kCharWidth * int(text.size()); }
    // x is recorded as passed, with align beside it, so a test sees the anchor point and not a
    // computed left edge; the text is copied because the view's characters need not outlive the
    // call.
    void DrawText(int x, int y, Align align, const DeviceRect& clip, std::uint32_t, std::string_view text) override
    {
        texts.push_back({x, y, align, clip, std::string(text), font.escapement, font.height});
    }

    // Save calls still open: back at 0 when the painting restored as often as it saved.
    int depth = 0;
    LogFont font;
    std::vector<DeviceRect> excluded;
    std::vector<Picture> pictures;
    std::vector<Fill> fills;
    std::vector<DeviceRect> frames;
    std::vector<Text> texts;
};

// A page of width x height units (10 to the millimetre) that the strip sheet can draw on.
class RecordingPrintDevice final : public PrintDevice, public RecordingSurface
{
public:
    RecordingPrintDevice(int width, int height) : m_width(width), m_height(height) {}

    PrintRect GetPageRect() const override { return {0, 0, m_width, m_height}; }
    std::int32_t GetVerticalDpi() const override { return 254; }
    PrintFontMetrics GetFontMetrics(const PrintFont&) override { return {40, 0, 20}; }
    // Print text is 20 units a byte, while the surface overload brought in below stays at 6:
    // "STOP" measures 80 or 24 by the overload called.
    std::int32_t GetTextWidth(const PrintFont&, std::string_view text) override { return 20 * int(text.size()); }
    using RecordingSurface::GetTextWidth;
    bool CanTransferBitmaps() const override { return true; }
    void DrawText(const PrintFont&, std::int32_t, std::int32_t, std::string_view,
                  std::span<const std::int32_t>) override {}
    using RecordingSurface::DrawText;
    void DrawLine(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void DrawImage(const PrintRect&, const PrintImage&) override {}

private:
    int m_width;
    int m_height;
};
