#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/COstWinDoc.h"
#include "model/DDriverConfig.h"
#include "project/DProject.h"
#include "uikit/CommandRouting.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace {

using DriverCommandsTest = AppTest;

bool IsEnabled(COstWinDoc& document, int id)
{
    CCmdUI ui(id);
    EXPECT_TRUE(document.OnUpdateCommand(ui)) << id;
    return ui.IsEnabled();
}

} // namespace

// "&Driver configuration": a command per controller, enabled while the controller has a driver;
// cancelling the driver's own window changes nothing.
TEST_F(DriverCommandsTest, TheDriverConfigurationCommandsFollowTheControllersDrivers)
{
    StartApp();
    m_app->OnFileNew();
    COstWinDoc* document = GetActiveDocument();
    ASSERT_NE(document, nullptr);
    DProject& project = *document->GetProject();
    ASSERT_NE(project.GetSlotDriver(1), nullptr);
    EXPECT_TRUE(IsEnabled(*document, 30300));
    EXPECT_EQ(IsEnabled(*document, 30301), project.GetSlotDriver(2) != nullptr);

    DDriverConfig before(1);
    before.CopyFrom(*project.Get<DDriverConfig>(DProject::kDriverConfig1));
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    EXPECT_TRUE(document->OnCommand(30300));
    EXPECT_FALSE(project.Get<DDriverConfig>(DProject::kDriverConfig1)->IsDifferent(before));
}
