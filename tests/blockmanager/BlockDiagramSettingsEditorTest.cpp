/*
 * Runs the settings command of the block diagram on an opened project and checks where its result
 * ends up. RunSheet queues a timer that operates the modal sheet, then starts the command; the
 * test cancels first and confirms second, comparing the project's settings, the diagram's options
 * and the host's modified flag each time.
 */
#include "blockmanager/BlockDiagramSettingsEditor.h"

#include "blockmanager/ProjectBlockSource.h"
#include "editors/CDiaBlockDiagramSettings.h"
#include "model/DBlockDiagramSettings.h"
#include "tests/support/ObjectSheetFixture.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/DialogBuilder.h"

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class BlockDiagramSettingsEditorTest : public ObjectSheetFixture
{
protected:
    DBlockDiagramSettings& Settings() const
    {
        return *static_cast<DBlockDiagramSettings*>(Project().GetPart(ProjectContents::kBlockDiagramSettings));
    }

    // Runs the command on the sheet: change clicks "Show &blockname" on the block page, then the
    // sheet ends with OK or Cancel.
    bool RunSheet(BlockDiagram& diagram, bool ok)
    {
        // The command returns only once the sheet is closed, so the click has to be queued before
        // it starts and runs inside the sheet's event loop.
        QTimer::singleShot(0, [ok] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* sheet = dynamic_cast<CDiaBlockDiagramSettings*>(window); sheet && sheet->isVisible()) {
                    // A click toggles the box, so after OK the name setting is the opposite of
                    // what it was.
                    Control<QCheckBox>(*sheet->GetTabs()->widget(0), CDiaBlockDiagramSettings::IDC_DRAW_NAME)->click();
                    ok ? sheet->accept() : sheet->reject();
                }
        });
        return EditBlockDiagramSettings(diagram, Project(), nullptr);
    }

    RecordingHost host;
};

TEST_F(BlockDiagramSettingsEditorTest, OkStoresTheSheetInTheProjectAndTheDiagramCancelNowhere)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    BlockDiagramOptions options;
    options.Load(Settings());
    ProjectBlockSource source(Project());
    BlockDiagram diagram(source, options, "Global", "Unref");
    // The sheet starts from what the diagram shows.
    diagram.Options().blockDrawNo = !Settings().m_blockDrawNo.GetValue();
    const bool name = Settings().m_blockDrawName.GetValue();

    // Cancel must come first, while the modified flag is still unset.
    EXPECT_FALSE(RunSheet(diagram, false));
    EXPECT_EQ(Settings().m_blockDrawName.GetValue(), name);
    EXPECT_EQ(diagram.Options().blockDrawName, name);
    EXPECT_FALSE(host.documentModified);

    EXPECT_TRUE(RunSheet(diagram, true));
    EXPECT_EQ(Settings().m_blockDrawName.GetValue(), !name);
    EXPECT_EQ(diagram.Options().blockDrawName, !name);
    // This option was flipped in the diagram alone, so equal values show that OK stores what the
    // diagram had, not just the clicked box.
    EXPECT_EQ(Settings().m_blockDrawNo.GetValue(), diagram.Options().blockDrawNo);
    EXPECT_EQ(Settings().m_scale.GetValue(), 100u);
    EXPECT_TRUE(host.documentModified);
}

} // namespace
