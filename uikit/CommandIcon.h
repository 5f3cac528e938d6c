#pragma once

#include <QIcon>
#include <QString>

// A small button image for a command, drawn in code: a tile in a colour of its own with the
// command's initials. The bars carry no bitmap files.
QIcon CommandIcon(int commandId, const QString& caption);
