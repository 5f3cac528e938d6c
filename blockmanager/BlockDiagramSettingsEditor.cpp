/*
 * Runs the settings sheet on a scratch copy, filled from the stored settings and then from the
 * diagram's live options, so that a cancelled sheet leaves both untouched. On OK the values go to
 * the project's settings first.
 */
#include "blockmanager/BlockDiagramSettingsEditor.h"

#include "blockmanager/BlockDiagram.h"
#include "editors/CDiaBlockDiagramSettings.h"
#include "model/DBlockDiagramSettings.h"
#include "project/DProject.h"
#include "uikit/FrameworkHost.h"

bool EditBlockDiagramSettings(BlockDiagram& diagram, DProject& project, QWidget* parent)
{
    auto* settings = dynamic_cast<DBlockDiagramSettings*>(project.GetPart(ProjectContents::kBlockDiagramSettings));
    if (!settings)
        return false;
    // The sheet starts from what the diagram shows, which may differ from the stored settings.
    DBlockDiagramSettings shown;
    shown.CopyFrom(*settings);
    diagram.Options().Store(shown);
    BlockDiagramSettingsValues values = BlockDiagramSettingsValues::From(shown);
    CDiaBlockDiagramSettings sheet(values, parent);
    if (sheet.DoModal() != QDialog::Accepted)
        return false;
    // Store before load: the diagram reads its options back from the settings just written.
    values.StoreInto(*settings);
    diagram.Options().Load(*settings);
    Host().SetActiveDocumentModified(true);
    return true;
}
