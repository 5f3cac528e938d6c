#pragma once

#include <QColor>
#include <QWidget>

#include <cstdint>

// A horizontal bar in two colours with the percentage centred in it. The done part is a fill-coloured
// block with back-coloured text, the rest a back-coloured block with fill-coloured text, so the
// percentage changes colour where the bar edge crosses it.
class CProgressBar final : public QWidget
{
public:
    explicit CProgressBar(QWidget* parent = nullptr);

    // The program's progress colours: the active caption colour (read once) on white.
    static QColor DefaultFillColor();
    static QColor DefaultBackColor() { return Qt::white; }

    void SetRange(std::uint32_t range);
    void SetColors(QColor fill, QColor back);
    // Clamped to the range; repaints only on a change.
    void SetPos(std::uint32_t position);
    std::uint32_t GetPos() const { return m_position; }

    // The x of the bar edge for an inner width (the client width less the frame), from its left edge.
    int SplitOffset(int innerWidth) const;
    // "%3d%%" of the position in the range.
    QString PercentText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t m_range = 100;
    std::uint32_t m_position = 0;
    QColor m_fill;
    QColor m_back;
};
