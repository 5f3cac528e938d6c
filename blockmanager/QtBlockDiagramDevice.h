#pragma once

#include "blockmanager/BlockDiagram.h"

#include <QFont>

class QPaintDevice;

// The font a box text is drawn in: the settings' font, its height in diagram units.
QFont BlockDiagramFont(const LogFont& font);

// Measures the box texts with the fonts as they come out on a paint device (a window, a printer).
class QtBlockDiagramDevice final : public BlockDiagramDevice
{
public:
    explicit QtBlockDiagramDevice(QPaintDevice* device) : m_device(device) {}  // null: the screen

    Metrics SelectFont(const LogFont& font) override;
    int TextWidth(const std::string& text) const override;

private:
    QPaintDevice* m_device;
    QFont m_font;
};
