#pragma once

#include "raster/canvas/Canvas.h"
#include "tests/raster/RasterTestSupport.h"

#include <optional>

// The J300 kit draws with PixelMode 1 (ink) between its operations: each test starts so and ends
// with the canvas as the program starts it.
class J300CanvasTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        m_ink.emplace(1);
    }
    void TearDown() override
    {
        m_ink.reset();
        CanvasTest::TearDown();
    }

private:
    std::optional<ScopedPixelMode> m_ink;
};
