#include "platform/Profile.h"
#include "tests/support/TestSettings.h"

#include <gmock/gmock.h>

// The kernel's tests run without Qt Widgets, which the kernel never links.
#ifdef HMI_TEST_WITHOUT_WIDGETS
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#else
#include "adapters/graphics/AdapterFamilies.h"
#include "app/CDiaProjSet.h"

#include <QApplication>
using TestApplication = QApplication;

namespace {

// File/New's project settings answer OK as they stand, unless a test answers them itself.
int AcceptAsShown(CDiaProjSet& dialog)
{
    dialog.show();
    dialog.accept();
    dialog.hide();
    return dialog.result() == QDialog::Accepted ? 1 : 0;
}

} // namespace
#endif

#include <cstdlib>
#include <filesystem>

int main(int argc, char* argv[])
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TestSettingsDir();
    testing::InitGoogleMock(&argc, argv);
#ifndef HMI_TEST_WITHOUT_WIDGETS
    CDiaProjSet::SetRunner(&AcceptAsShown);
    // As the program at start-up: models made without a DMain still find their adapters, and
    // stand-ins a test puts in are not overwritten by a DMain made later.
    InstallAdapterFamilies();
#endif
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
