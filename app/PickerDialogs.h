#pragma once

// Installs the small dialogs that views and I/O fields open to pick something: the I/O browser
// (the launcher and every I/O field's browse button), the block header's mail recipients and the
// range of the I/O cross-reference.
void RegisterPickerDialogs();
