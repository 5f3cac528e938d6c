/*
 * Drives the keyboard properties dialog from two sides: opened through the peripherals tree, and
 * created directly so that the picture of its keys can be probed point by point. The fixture makes
 * a project with one keyboard at station 3 and swaps the registered dialog factories for those
 * RegisterPeripheralDialogs installs, putting the earlier ones back at the end. Both tests work on
 * the project's own keyboard through m_keyboard, so comparing addresses shows that hints and
 * editors got that object and not a copy.
 */
#include "dialogs/setup/CDiaJkey.h"
#include "dialogs/setup/CPeripheralsTreeCtrl.h"
#include "dialogs/setup/DiaJkeyProperties.h"
#include "dialogs/setup/PeripheralDialogs.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "model/DJkey.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/ProjectAccessors.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "terminalpicture/PictureItemEditors.h"
#include "tests/dialogs/ShippedDriversTest.h"
#include "tests/support/TestSettings.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/DialogBuilder.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewKinds.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class KeyboardDialogsTest : public ShippedDriversTest
{
protected:
    void SetUp() override
    {
        ShippedDriversTest::SetUp();
        ASSERT_TRUE(NewProjectFor(m_main, 131));
        DJkey keyboard;
        keyboard.m_station.SetValue(3);
        // AddCopy returns the project's own keyboard; the local one is only a pattern and ends
        // with SetUp.
        m_keyboard = GetProjectSetup()->GetJkeys().AddCopy(keyboard);
        ASSERT_NE(m_keyboard, nullptr);
        // RegisterSetupDialog hands back the factory it replaces, so registering an empty one
        // reads the current one. This has to come before RegisterPeripheralDialogs, or TearDown
        // would restore the wrong factories.
        m_previousKeyboard = RegisterSetupDialog(SetupDialog::JkeyProperties, {});
        m_previousSlots = RegisterSetupDialog(SetupDialog::ExpansionSlots, {});
        RegisterPeripheralDialogs();
    }
    void TearDown() override
    {
        RegisterSetupDialog(SetupDialog::JkeyProperties, std::move(m_previousKeyboard));
        RegisterSetupDialog(SetupDialog::ExpansionSlots, std::move(m_previousSlots));
        ShippedDriversTest::TearDown();
    }

    RecordingHost m_host;
    RecordingUserInteraction m_user;
    DMain m_main;
    DJkey* m_keyboard = nullptr;
    SetupDialogFactory m_previousKeyboard;
    SetupDialogFactory m_previousSlots;
};

// The tree's keyboard node opens the properties through their launcher; OK stores the copy and
// tells the views.
TEST_F(KeyboardDialogsTest, TheTreeOpensTheKeyboardPropertiesAndOkStoresThem)
{
    const bool acknowledged = m_keyboard->m_ledAck.GetValue() != 0;
    CPeripheralsTreeCtrl tree;
    tree.InitTree();
    QTreeWidgetItem* node = tree.KeyboardNode(3);
    ASSERT_NE(node, nullptr);
    auto menu = tree.BuildContextMenu(node);
    std::vector<std::string> texts;
    for (const QAction* action : menu->actions())
        texts.push_back(action->text().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"&Open", "&Add Keyboard", "&Delete Keyboard", "&Properties"}));
    m_host.openViewKinds.insert(kViewProjectTest);
    QString caption;
    // OpenProperties does not return until the modal dialog closes. The zero timer fires inside
    // that dialog's event loop, and its accept() is what lets the test go on.
    QTimer::singleShot(0, [&caption] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        caption = dialog->windowTitle();
        auto* box = Control<QCheckBox>(*dialog, DiaJkeyProperties::IDC_LED_ACK);
        // A disabled box is left alone; the value is compared afterwards only when the setting is
        // available.
        if (box->isEnabled())
            box->click();
        dialog->accept();
    });
    EXPECT_TRUE(tree.OpenProperties(node, true));
    EXPECT_EQ(caption.toStdString(), m_keyboard->GetTypeDisplayName());
    if (m_keyboard->m_ledAck.IsAvailable()) {
        EXPECT_NE(m_keyboard->m_ledAck.GetValue() != 0, acknowledged);
    }
    ASSERT_FALSE(m_host.hints.empty());
    EXPECT_EQ(m_host.hints.back().hint, kHintObjectChanged);
    EXPECT_EQ(m_host.hints.back().object, m_keyboard);
}

// The picture names the keys in its balloon and a double click goes to the key editor.
TEST_F(KeyboardDialogsTest, ThePictureTipsAndEditsTheItemUnderThePointer)
{
    auto dialog = CDiaJkey::Create(*m_keyboard);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    // An x of -1 means that no item is found yet. Both loops test it, so the scan in steps of 4
    // pixels ends at the first point with a tip.
    QPoint onItem(-1, -1);
    for (int y = 0; y < dialog->height() && onItem.x() < 0; y += 4)
        for (int x = 0; x < dialog->width() && onItem.x() < 0; x += 4)
            if (!dialog->TipAt({x, y}).isEmpty())
                onItem = {x, y};
    ASSERT_GE(onItem.x(), 0);
    EXPECT_TRUE(dialog->TipAt({0, 0}).isEmpty());

    PictureItemEditors& editors = GetPictureItemEditors();
    // The editors are shared through a reference, so the whole set is copied here and put back
    // right after EditAt.
    const PictureItemEditors saved = editors;
    int opened = 0;
    editors.runKeyboardKeyDialog = [&opened, this](DBlock*, DJkey& keyboard, int) {
        EXPECT_EQ(&keyboard, m_keyboard);
        ++opened;
    };
    editors.runLedDialog = [&opened](DJkey&, int) { ++opened; };
    editors.runTextStripDialog = [&opened](std::uint32_t, DJkey*) {
        ++opened;
        return false;
    };
    dialog->EditAt(onItem);
    editors = saved;
    EXPECT_EQ(opened, 1);
}

} // namespace
