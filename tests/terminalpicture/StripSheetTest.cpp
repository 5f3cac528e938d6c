/*
 * Prints text strip sheets onto a recording device and compares the outlines, fills and labels it
 * noted with positions worked out in millimetres. Print builds a device and a context for one
 * page, begins the page, remembers the cursor and lets the painter draw; the tests then read the
 * device's lists and the context's cursor. The sheets of J300 are drawn without a project and stay
 * blank, while the turned sheets need a project whose strip 1 has a text. A flat sheet leaves the
 * cursor where it was, and a turned one moves it below itself.
 */
#include "terminalpicture/PainterModels.h"
#include "terminalpicture/TerminalPainter.h"

#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "model/DTextStrip.h"
#include "model/DTextStripContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/RecordingUserInteraction.h"
#include "tests/terminalpicture/PainterTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// 10 device units to the millimetre; A4 in either orientation.
constexpr int kShort = 2100;
constexpr int kLong = 2970;

// Millimetres become device units through doubles: a unit either way is no fault.
testing::AssertionResult Near(const DeviceRect& actual, const DeviceRect& expected)
{
    const bool near = std::abs(actual.left - expected.left) <= 1 && std::abs(actual.top - expected.top) <= 1
                      && std::abs(actual.right - expected.right) <= 1 && std::abs(actual.bottom - expected.bottom) <= 1;
    if (near)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual.left << "," << actual.top << "," << actual.right << ","
                                       << actual.bottom;
}

class StripSheet : public testing::Test
{
protected:
    // Lays out page 1 of a page of width x height and draws it.
    void Print(TerminalPainter& painter, int width, int height, bool fillPage, bool counting = false)
    {
        m_device = std::make_unique<RecordingPrintDevice>(width, height);
        m_context = std::make_unique<PrintContext>(*m_device, 640, 480);
        // The counting mode is set before the page begins; a counting run begins page 0, a drawing
        // run page 1.
        m_context->SetPaginating(counting);
        m_context->BeginPage(counting ? 0 : 1);
        // Taken before the painter runs, so that a test can tell whether the sheet moved the
        // cursor.
        m_top = m_context->GetCursor().top;
        EXPECT_TRUE(painter.PrintStripSheet(*m_context, fillPage));
        EXPECT_EQ(m_device->depth, 0);
    }

    // Declared before the context, which is built on it, so the context is destroyed first.
    std::unique_ptr<RecordingPrintDevice> m_device;
    std::unique_ptr<PrintContext> m_context;
    int m_top = 0;
};

TEST_F(StripSheet, WithoutFillPageOneSheetIsPrintedAtTwentyMillimetres)
{
    const auto painter = CreateTerminalPainter("J300", nullptr);
    Print(*painter, kShort, kLong, false);
    ASSERT_EQ(m_device->frames.size(), 2u);
    // J300 strip 1 starts 7 mm from the left and 8 mm down on its sheet; with the sheet 20 mm down
    // the page that gives 70 and 280, and its right edge at 26.7 mm gives 267.
    EXPECT_TRUE(Near(m_device->frames[0], {65, 275, 1965, 357}));
    // Strips without record print as white rectangles.
    EXPECT_EQ(m_device->fills.size(), 16u);
    EXPECT_TRUE(Near(m_device->fills[0].rect, {70, 280, 267, 352}));
    EXPECT_EQ(m_context->GetCursor().top, m_top);
}

TEST_F(StripSheet, FillPageRepeatsTheSheetDownThePageAtItsHeightAndForty)
{
    const auto painter = CreateTerminalPainter("J300", nullptr);
    Print(*painter, kShort, kLong, true);
    const std::size_t copies = m_device->frames.size() / 2;
    ASSERT_GT(copies, 2u);
    // From the top of the first outline to the bottom of the second.
    const int minTop = m_device->frames[0].top;
    const int height = m_device->frames[1].bottom - minTop;
    // Left and right are zero on both sides, so Near compares just the top and the height.
    EXPECT_TRUE(Near({0, minTop, 0, height}, {0, 275, 0, 206}));
    for (std::size_t i = 0; i < copies; ++i)
        EXPECT_EQ(m_device->frames[2 * i].top, minTop + int(i) * (height + 40));
    const int bottom = m_context->GetCursor().bottom;
    // With n copies, each 206 + 40 units, 275 + n * 246 must stay above the page's bottom, and one
    // copy more must reach or pass it.
    EXPECT_LT(minTop + int(copies - 1) * (height + 40) + height + 40, bottom);
    EXPECT_GE(minTop + int(copies) * (height + 40) + height + 40, bottom);
}

class TurnedStripSheet : public StripSheet
{
protected:
    TurnedStripSheet()
    {
        // The members are initialised before this body runs, so the project is there to take the
        // strip. It is the one strip with a text, hence one label per sheet.
        GetTextStripContainer()->CreateStrip(1)->m_text.SetText("F1");
    }
    ModelProject m_project{"TARVIK90_400"};
    std::unique_ptr<TerminalPainter> m_painter = CreateTerminalPainter("TARVIK90", nullptr);
};

TEST_F(TurnedStripSheet, LandscapeGetsTheFlatSheetWithUprightLabels)
{
    Print(*m_painter, kLong, kShort, false);
    ASSERT_EQ(m_device->texts.size(), 1u);
    EXPECT_EQ(m_device->texts[0].escapement, 0);
    EXPECT_TRUE(Near(m_device->texts[0].clip, {230, 212, 390, 292}));
    EXPECT_TRUE(Near(m_device->frames[0], {100, 205, 2300, 300}));
}

TEST_F(TurnedStripSheet, PortraitGetsTheTurnedSheetAndContinuesBelowIt)
{
    Print(*m_painter, kShort, kLong, false);
    ASSERT_EQ(m_device->texts.size(), 1u);
    EXPECT_EQ(m_device->texts[0].escapement, 2700);
    // The label 37 mm further along the sheet, turned.
    EXPECT_TRUE(Near(m_device->texts[0].clip, {212, 600, 292, 760}));
    // The outlines are 257 mm long.
    ASSERT_EQ(m_device->frames.size(), 2u);
    // Turned, the sheet's x runs down the page: the flat outline's 205 to 300 from the top becomes
    // the distance from the left, and its length grows from 2200 to 2570, the same 37 mm by which
    // the label moves.
    EXPECT_TRUE(Near(m_device->frames[0], {205, 100, 300, 2670}));
    EXPECT_LE(std::abs(m_device->frames[0].bottom - m_device->frames[0].top - 2570), 1);
    EXPECT_EQ(m_context->GetCursor().top, m_device->frames[1].bottom);
    EXPECT_TRUE(Near({0, m_context->GetCursor().top, 0, 0}, {0, 2670, 0, 0}));
}

TEST_F(TurnedStripSheet, ATurnedSheetTooLongForThePageIsReportedOnceWhileCounting)
{
    RecordingUserInteraction user;
    // The turned sheet would run from 100 to 2670, past the end of a page 2600 high.
    Print(*m_painter, 2000, 2600, false, true);
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].text, "Text strip too long, try other paper format or landscpe orientation.");
    EXPECT_TRUE(m_device->texts.empty());
    EXPECT_TRUE(m_device->frames.empty());
}

// The project's strips print their sheet through the painter of the project's terminal.
TEST_F(TurnedStripSheet, TheProjectsStripsPrintOnTheSheetOfItsTerminal)
{
    RecordingPrintDevice device(kLong, kShort);
    EXPECT_EQ(PrintDocument(device, *GetTextStripContainer(), PrintSelection{}, 640, 480), 1);
    ASSERT_EQ(device.texts.size(), 1u);
    EXPECT_EQ(device.texts[0].text, "F1");
}

TEST_F(StripSheet, APainterWithoutStripsPrintsNothingEvenWhenFillingThePage)
{
    const auto painter = CreateTerminalPainter("J910", nullptr);
    // Without outlines there is no sheet height to repeat by, so this also checks that filling the
    // page comes to an end.
    Print(*painter, kShort, kLong, true);
    EXPECT_TRUE(m_device->frames.empty());
    EXPECT_TRUE(m_device->fills.empty());
    EXPECT_EQ(m_context->GetCursor().top, m_top);
}

} // namespace
