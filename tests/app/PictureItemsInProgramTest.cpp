#include "tests/app/AppTestSupport.h"

#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/ProjectAccessors.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "render/painters/TerminalPainter.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <string>

namespace {

// TARVIK 30 V4.00: its front has keys that blocks may define for themselves.
constexpr std::uint32_t kModelWithLocalKeys = 111;

class PictureItemsInProgram : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartApp();
        const DriverSelectionTexts driver = CreateTerminal(kModelWithLocalKeys)->GetDefaultDriver();
        m_app->SetNewProjectDialog([driver] {
            return GetMain()->NewProjectFor(kModelWithLocalKeys,
                                            DriverSelection(driver.driverId, driver.protocol, driver.model));
        });
        m_app->OnFileNew();
    }
};

// A double click on a local key the block has not defined asks what to edit.
TEST_F(PictureItemsInProgram, ALocalKeyWithoutDefinitionAsksWhatToEdit)
{
    Terminal* terminal = GetCurrentTerminal();
    ASSERT_NE(terminal, nullptr);
    TerminalPainter* painter = terminal->GetPainter();
    ASSERT_NE(painter, nullptr);
    const TFKey* local = terminal->GetBlockFunctionKeys();
    ASSERT_NE(local, nullptr);
    const TermObject* key = nullptr;
    for (const auto& item : painter->GetKeys())
        if (int(item->id) >= local->GetFirst() && int(item->id) <= local->GetLast())
            key = item.get();
    ASSERT_NE(key, nullptr);

    std::string caption;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            caption = dialog->windowTitle().toStdString();
            dialog->reject();
        }
    });
    const int x = int((key->rect.left + key->rect.right) / 2);
    const int y = int((key->rect.top + key->rect.bottom) / 2);
    EXPECT_TRUE(painter->EditItemAt(GetBlockContainer()->FindBlock(0), x, y));
    EXPECT_EQ(caption, "Edit global or local function key?");
}

} // namespace
