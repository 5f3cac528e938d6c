#pragma once

class CRefIOCollector;
class DialogBuilder;
class QPushButton;
class QWidget;

// The steps the I/O change dialogs share.

struct StartExitButtons
{
    QPushButton* start;
    QPushButton* exit;
};

// Places a row of the default Start button and an Exit button, right-aligned, in dialog.
StartExitButtons PlaceStartExitButtons(QWidget& dialog, DialogBuilder& builder);

// Collects into collector the controller I/O references of the current project, or of the selection
// of the active view only, as the fields hold them (no register runs expanded). False, after telling
// the user so, when there is none.
bool CollectIOReferencesToChange(CRefIOCollector& collector, bool selectedOnly);
