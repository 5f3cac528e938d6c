#pragma once

// Installs the small dialogs that views and I/O fields open to pick something: the I/O browser
// (the launcher and every I/O field's browse button), the block header's mail recipients, the
// range of the I/O cross-reference and the alarm group view's deletion dialog.
void RegisterPickerDialogs();
