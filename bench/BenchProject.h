// Shared setup of the benchmarks that open a view on a new project: a private settings folder with
// the shipped drivers registered, and an offscreen application holding a project of one terminal
// model with its default driver.
#pragma once

#include "drivers/DriverSelection.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

// A private settings folder, named after the benchmark, with the shipped drivers registered.
struct BenchSettings
{
    explicit BenchSettings(const std::string& name)
        : folder(std::filesystem::temp_directory_path() / ("hmi-bench-" + name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder);
        ::setenv(Profile::kSettingsDirVariable, folder.c_str(), 1);
        Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DRIVER_DIR);
        Profile::Flush();
    }
    ~BenchSettings()
    {
        Profile::Flush();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
};

// An offscreen application with a new project of the given terminal model and its default driver.
class BenchProject
{
public:
    explicit BenchProject(std::uint32_t model)
    {
        // The program has loaded Qt's font database and drawn its main window's texts in the
        // application's font before the user opens any view; a new application loads both at its
        // first widget, which is not the measured work.
        QFontDatabase::families();
        QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("0"));
        const DriverSelectionTexts driver = CreateTerminal(model)->GetDefaultDriver();
        main.NewProjectFor(model, DriverSelection(driver.driverId, driver.protocol, driver.model));
    }
    ~BenchProject() { main.SetCurrentProject(nullptr); }

private:
    static int& Offscreen(int& argc)
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return argc;
    }

    int argc = 1;
    char name[10] = "hmi_bench";
    char* argv[2] = {name, nullptr};
    QApplication application{Offscreen(argc), argv};
    DMain main;
};
