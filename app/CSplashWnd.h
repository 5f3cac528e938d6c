#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <string>

// The window shown while the program starts: the product picture with the company name and the file
// version written over it. It hides itself once its lifetime is over; the application drops it then
// at idle time, or at once at the first key or mouse press.
class CSplashWnd final : public QWidget
{
public:
    // The lifetime counts from construction, on the platform clock.
    explicit CSplashWnd(std::uint32_t lifetimeMs = 3000, QWidget* parent = nullptr);

    // Shows the window painted before the start goes on: painted now unless the platform had it
    // painted on the way.
    void ShowPainted();

    // More than the lifetime has passed since it was made.
    bool IsExpired() const;

    // The picture as the window shows it, texts included.
    QImage Picture() const;
    // Writes the picture as a 4-bit Windows bitmap; false when it could not be written.
    bool SaveSplashPicture(const std::string& fileName = "SETUP.BMP") const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void PaintPicture(QPainter& painter) const;

    std::uint32_t m_lifetimeMs;
    std::uint32_t m_startMs;
    int m_timerId = 0;
    bool m_painted = false;
};
