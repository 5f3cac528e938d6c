#pragma once

#include "tests/app/AppTestSupport.h"

#include "dialogs/items/CPreviewFileDialog.h"
#include "drivers/DriverSelection.h"
#include "project/DMain.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/uikit/RecordingHost.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <functional>

// Models of the shipped drivers: one whose symbols have short case-free names only, one with long
// symbol names.
inline constexpr std::uint32_t kShortNameModel = 111;
inline constexpr std::uint32_t kLongNameModel = 130;

// Selects a picture file in the symbol import's preview dialog as a click does: the preview loads it.
inline CPreviewFileDialog& SelectPicture(QDialog& dialog, const QString& file)
{
    auto& files = dynamic_cast<CPreviewFileDialog&>(dialog);
    files.selectFile(file);
    files.OnSelectionChanged(file);
    return files;
}

// Answers the modal dialogs that open while it lives, one scripted step each, in order: a step
// sets the dialog's controls and ends it (or leaves it open, and the next step takes it again).
class ModalScript
{
public:
    using Step = std::function<void(QDialog&)>;

    ModalScript()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || m_steps.empty())
                return;
            const Step step = m_steps.front();
            m_steps.pop_front();
            ++m_done;
            step(*dialog);
        });
        m_timer.start();
    }

    ModalScript& Then(Step step)
    {
        m_steps.push_back(std::move(step));
        return *this;
    }
    bool AllDone() const { return m_steps.empty(); }
    int Done() const { return m_done; }

private:
    QTimer m_timer;
    std::deque<Step> m_steps;
    int m_done = 0;
};

// A new project of a shipped model, the framework's hints and the user's answers recorded.
class SymbolProjectTest : public AppTest
{
protected:
    void NewProject(std::uint32_t model)
    {
        RegisterShippedDrivers();
        const DriverSelectionTexts driver = CreateTerminal(model)->GetDefaultDriver();
        ASSERT_TRUE(m_main.NewProjectFor(model, DriverSelection(driver.driverId, driver.protocol, driver.model)));
    }

    // A picture file in the test's folder: colour blocks of the palette's first colours.
    QString WritePicture(const char* name, int width, int height, const char* format = "PNG")
    {
        QImage image(width, height, QImage::Format_RGB32);
        const QColor colours[] = {Qt::black, Qt::white, Qt::red, Qt::blue};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelColor(x, y, colours[(x / 2 + y / 2) % 4]);
        const QString path = Path(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    QString Path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_folder;
    RecordingHost m_host;
    DMain m_main;
};
