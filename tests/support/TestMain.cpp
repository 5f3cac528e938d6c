#include "tests/support/TestSettings.h"

#include <gmock/gmock.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>

int main(int argc, char* argv[])
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TestSettingsDir();
    testing::InitGoogleMock(&argc, argv);
    int result = 0;
    {
        QApplication application(argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::filesystem::remove_all(TestSettingsDir());
    return result;
}
