#include "platform/Profile.h"
#include "tests/support/TestSettings.h"

#include "platform/Profile.h"

#include <gmock/gmock.h>

// The kernel's tests run without Qt Widgets, which the kernel never links.
#ifdef HMI_TEST_WITHOUT_WIDGETS
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#else
#include <QApplication>
using TestApplication = QApplication;
#endif

#include <cstdlib>
#include <filesystem>

int main(int argc, char* argv[])
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TestSettingsDir();
    testing::InitGoogleMock(&argc, argv);
    int result = 0;
    {
        TestApplication application(argc, argv);
        result = RUN_ALL_TESTS();
    }
    // Settings still pending would be written when the profile closes at exit, after the folder is
    // gone, and make it again: write them first.
    Profile::Flush();
    std::filesystem::remove_all(TestSettingsDir());
    return result;
}
