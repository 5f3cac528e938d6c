#include "platform/Profile.h"
#include "tests/support/TestSettings.h"

#include <gmock/gmock.h>

// Each floor's tests run with the application its floor can link: the kernel's with a plain core
// application, the floors below the user interface without Qt Widgets, the shell's with File/New's
// project settings answered as shown. From the model's floor up the model's data classes are
// registered, from the adapters' floor up the adapter families are installed, and from the terminal picture's floor up the drawing layers' answers, as the program's
// start-up installs them.
#if defined(HMI_TEST_APPLICATION_CORE)
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#elif defined(HMI_TEST_APPLICATION_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#elif defined(HMI_TEST_APPLICATION_SHELL)
// The shell's tests run with the program's own application object.
#include "app/ProgramApplication.h"
using TestApplication = ProgramApplication;
#else
#include <QApplication>
using TestApplication = QApplication;
#endif

#ifdef HMI_TEST_MODEL
#include "model/ModelDataClasses.h"
#endif
#ifdef HMI_TEST_ADAPTERS
#include "adapters/graphics/AdapterFamilies.h"
#endif
#ifdef HMI_TEST_DRAWING
#include "terminalpicture/DrawingEnvironment.h"
#endif

#ifdef HMI_TEST_APPLICATION_SHELL
#include "app/CDiaProjSet.h"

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
#include <string_view>

int main(int argc, char* argv[])
{
#ifdef HMI_TEST_SCREEN_CONFIG
    // The program's windows are tried on the screen a user has: 1600 x 1000 pixels.
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); !platform || std::string_view(platform) == "offscreen")
        ::setenv("QT_QPA_PLATFORM", "offscreen:configfile=" HMI_TEST_SCREEN_CONFIG, 1);
#endif
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TestSettingsDir();
    testing::InitGoogleMock(&argc, argv);
#ifdef HMI_TEST_APPLICATION_SHELL
    CDiaProjSet::SetRunner(&AcceptAsShown);
#endif
#ifdef HMI_TEST_MODEL
    // The model's objects are made and read by type and class name as in the program.
    RegisterModelDataClasses();
#endif
#ifdef HMI_TEST_ADAPTERS
    // Models made without a DMain still find their adapters, and stand-ins a test puts in are not
    // overwritten by a DMain made later.
    InstallAdapterFamilies();
#endif
#ifdef HMI_TEST_DRAWING
    const DrawingEnvironment drawing;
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
