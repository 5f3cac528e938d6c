/*
 * Checks the logger tree, the logger dialog and the slot dialog against a real project. Each test
 * starts with Open, which picks a suitable terminal model, creates the project and sets m_loggers;
 * loggers are then put straight into that container before a tree or dialog is built on them. The
 * tests keep references to the stored loggers, so they see directly what commands and OK write.
 * Refusals are read from the messages recorded in m_user.
 */
#include "dialogs/items/CLogger.h"
#include "dialogs/items/CLoggersTree.h"

#include "drivers/DriverSelection.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGrTrend.h"
#include "model/DLoggerContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/TestSettings.h"
#include "uikit/DialogBuilder.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

class LoggersTreeTest : public testing::Test
{
protected:
    LoggersTreeTest() { UseShippedDrivers(); }
    ~LoggersTreeTest() override
    {
        // The members are destroyed only after this body, so the project is released while m_main
        // and m_user still exist, and before the settings are reset.
        m_main.SetCurrentProject(nullptr);
        ResetTestSettings();
    }

    // Takes the first model in the table whose terminal has, or lacks, a logger adapter as asked.
    // With loggers it must also support trends, because one test places a trend to occupy a name.
    void Open(bool withLoggers)
    {
        std::uint32_t model = 0;
        for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
            if (auto t = CreateTerminal(row.id); t && t->HasAdapterKind(AdapterKind::Logger) == withLoggers &&
                                                  (!withLoggers || t->HasAdapterKind(AdapterKind::GrTrend))) {
                model = row.id;
                break;
            }
        // The id 0 is the starting value and means that no row of the table matched.
        ASSERT_NE(model, 0u);
        const DriverSelectionTexts driver = CreateTerminal(model)->GetDefaultDriver();
        // The model's default driver is tried first; if that project cannot be made, the second
        // call tries again with an empty driver selection.
        ASSERT_TRUE(m_main.NewProjectFor(model, DriverSelection(driver.driverId, driver.protocol, driver.model)) ||
                    m_main.NewProjectFor(model, {}));
        m_loggers = Project().Get<DLoggerContainer>(DProject::kLoggers);
        ASSERT_NE(m_loggers, nullptr);
    }

    DProject& Project() const { return *m_main.GetCurrentProject(); }

    // The local logger is only a pattern. The reference returned is to the container's copy, which
    // is the object the tree and the dialogs change.
    DLogger& AddLogger(const char* name)
    {
        DLogger logger;
        logger.m_name.SetText(name);
        DLogger* added = m_loggers->AppendCopy(logger);
        EXPECT_NE(added, nullptr);
        return *added;
    }

    // Finds the item for a logger or for a slot, since each item is compared both ways with the
    // address given. Returns null when no item matches.
    static QTreeWidgetItem* ItemOf(CLoggersTree& tree, const void* data)
    {
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if (CLoggersTree::ObjectOf(*it) == data || CLoggersTree::SlotOf(*it) == data)
                return *it;
        return nullptr;
    }

    DMain m_main;
    DLoggerContainer* m_loggers = nullptr;
    RecordingUserInteraction m_user;
};

// A model without loggers shows an empty tree; its menu still offers Add, Expand All and Collapse.
TEST_F(LoggersTreeTest, WithoutALoggerAdapterTheTreeIsEmpty)
{
    Open(false);
    CLoggersTree tree;
    tree.Initialize();
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_EQ(tree.MenuCommands(),
              (std::vector<int>{CLoggersTree::ID_ADD, CLoggersTree::ID_EXPAND_ALL, CLoggersTree::ID_COLLAPSE}));
}

// The tree lists each logger with its 16 slots; Add and Delete change the project and mark it
// modified; a selected slot deletes nothing; after a refill the selection stays where it was.
TEST_F(LoggersTreeTest, AddDeleteAndTheSelectionKeptAfterAChange)
{
    Open(true);
    DLogger& first = AddLogger("ONE");
    CLoggersTree tree;
    tree.Initialize();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree.topLevelItem(0);
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->childCount(), DLogger::kChannelCount);
    // Slots are numbered from 1 on screen, so the child at index 2 begins with "3: ".
    EXPECT_EQ(root->child(0)->child(2)->text(0).left(3), QStringLiteral("3: "));
    EXPECT_EQ(tree.currentItem(), root->child(0));

    // Clearing the flag first makes the later check show that the command itself marked the
    // project, not the setup before it.
    Project().SetModified(false);
    EXPECT_TRUE(tree.RunCommand(CLoggersTree::ID_ADD));
    EXPECT_EQ(m_loggers->Children().size(), 2u);
    EXPECT_TRUE(Project().IsModified());

    // The selection is checked by the slot's address and not by the item pointer, because a refill
    // may replace the tree items.
    tree.setCurrentItem(ItemOf(tree, &first.m_channels[4]));
    tree.Refresh();
    ASSERT_NE(tree.currentItem(), nullptr);
    EXPECT_EQ(CLoggersTree::SlotOf(tree.currentItem()), &first.m_channels[4]);

    tree.DeleteSelection();
    EXPECT_EQ(m_loggers->Children().size(), 2u);

    Project().SetModified(false);
    // Deleting this logger ends the object that first refers to, so the checks below use only
    // counts and the project's flag.
    tree.setCurrentItem(ItemOf(tree, &first));
    tree.DeleteSelection();
    EXPECT_EQ(m_loggers->Children().size(), 1u);
    EXPECT_TRUE(Project().IsModified());
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 1);
}

// The sample interval is stored as hh:mm:ss, each part capped; a logger cannot take the name of
// another logger or of a trend.
TEST_F(LoggersTreeTest, TheLoggerDialogNormalisesTheIntervalAndRefusesTakenNames)
{
    Open(true);
    DLogger& logger = AddLogger("LOG1");
    AddLogger("LOG2");
    DBlock* block = GetBlockContainer()->CreateBlock(7, true);
    ASSERT_TRUE(block && block->IsGraphicBlock());
    // The trend only has to exist in the project under this name; the last case then tries to give
    // the same name to the logger.
    auto trend = std::make_unique<DGrTrend>();
    trend->GetName().SetText("TREND");
    ASSERT_TRUE(block->AddTail(std::move(trend)));

    struct Case
    {
        const char* name;
        const char* interval;
        bool accepted;
        const char* stored;
    };
    // In "1:2:75" the seconds are capped at 59 and each part is padded to two digits, giving
    // "01:02:59". In "120:0:0" the hours are capped at 99. Keeping its own name LOG1 is no clash
    // for the logger. The stored text is not read for refused rows.
    const Case cases[] = {
        {"LOG1", "1:2:75", true, "01:02:59"},
        {"LOG1", "120:0:0", true, "99:00:00"},
        {"LOG2", "0:0:5", false, nullptr},
        {"TREND", "0:0:5", false, nullptr},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.name) + " " + row.interval);
        // The same logger goes through all rows, so the text to compare with is read anew each
        // time: the LOG2 row starts from "99:00:00", left by the row before it.
        const std::string before = logger.m_sampleInt.GetText();
        m_user.Clear();
        CLogger dialog(logger);
        dialog.show();
        Control<QLineEdit>(dialog, CLogger::IDC_NAME)->setText(QString::fromLatin1(row.name));
        Control<QLineEdit>(dialog, CLogger::IDC_INTERVAL)->setText(QString::fromLatin1(row.interval));
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, row.accepted);
        if (row.accepted) {
            EXPECT_EQ(logger.m_sampleInt.GetText(), row.stored);
            EXPECT_TRUE(m_user.Messages().empty()) << m_user.Messages()[0].text;
        } else {
            ASSERT_EQ(m_user.Messages().size(), 1u);
            EXPECT_EQ(m_user.Messages()[0].text, "Name is not unique: Name");
            EXPECT_EQ(logger.m_sampleInt.GetText(), before);
            EXPECT_EQ(logger.m_name.GetText(), "LOG1");
            // A refused OK does not end the dialog as accepted, so it is dismissed here before the
            // next row opens its own.
            dialog.reject();
        }
    }
}

// A slot takes a new address only when the logger's adapter accepts it.
TEST_F(LoggersTreeTest, TheSlotDialogStoresOnlyAnAcceptedAddress)
{
    Open(true);
    DLogger& logger = AddLogger("LOG1");
    DIOValue& slot = logger.m_channels[2];
    struct Case
    {
        const char* address;
        bool accepted;
    };
    // The refused address has to run first. The slot is still empty then, which is what the
    // refused row expects; after D5 it would hold that text.
    for (const Case& row : {Case{"M1", false}, Case{"D5", true}}) {
        SCOPED_TRACE(row.address);
        m_user.Clear();
        CDiaIO dialog(slot);
        dialog.show();
        Control<QLineEdit>(dialog, CDiaIO::IDC_ADDRESS)->setText(QString::fromLatin1(row.address));
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, row.accepted);
        EXPECT_EQ(slot.GetText(), row.accepted ? row.address : "");
        ASSERT_EQ(m_user.Messages().size(), row.accepted ? 0u : 1u);
        if (!row.accepted) {  // the adapter's own reason, not a bare refusal
            EXPECT_NE(m_user.Messages()[0].text, "Undefined validation error.");
        }
        dialog.reject();
    }
}

} // namespace
