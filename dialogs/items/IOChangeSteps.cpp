/*
 * Lays out the Start and Exit row of the I/O change dialogs and gathers the references they work
 * on. A gathering without result is reported to the user here, so a caller only has to stop on
 * false.
 */
#include "dialogs/items/IOChangeSteps.h"

#include "core/StringTable.h"
#include "drivers/CRefIOCollector.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/DialogBuilder.h"

#include <QHBoxLayout>
#include <QPushButton>

StartExitButtons PlaceStartExitButtons(QWidget& dialog, DialogBuilder& builder)
{
    // The row widget is a child of dialog and is destroyed with it, so the returned button
    // pointers must not be used after that.
    auto* buttons = new QWidget(&dialog);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    QPushButton* start = DialogBuilder::MakeButton(*buttons, 1, "&Start");
    QPushButton* exit = DialogBuilder::MakeButton(*buttons, 2, "E&xit");
    start->setDefault(true);
    row->addStretch();
    row->addWidget(start);
    row->addWidget(exit);
    builder.Place(buttons);
    return {start, exit};
}

bool CollectIOReferencesToChange(CRefIOCollector& collector, bool selectedOnly)
{
    // A collector used before would otherwise bring its earlier references into this change.
    collector.Clear();
    // Only the addresses the objects' I/O fields hold move, not the runs of registers after them.
    collector.SetExpandRegisterRuns(false);
    DProject* project = GetMain() ? GetMain()->GetCurrentProject() : nullptr;
    bool collected = false;
    if (project)
        collected = selectedOnly ? project->CollectSelectedIOReferences(collector) : project->CollectIOReferences(collector);
    // No project, a failed collection and an empty one all end in the same message.
    if (!collected || collector.GetReferenceCount() == 0) {
        ShowMessage(LoadResString(11108), LoadResString(11109), MessageIcon::Information);
        return false;
    }
    return true;
}
