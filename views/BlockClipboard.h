#pragma once

#include <cstdint>
#include <vector>

class DBlockContainer;
class QWidget;

// Puts copies of the blocks of these numbers on the clipboard, in the program's
// private format, each keeping its number; a graphic block takes the symbols it shows along.
// System blocks and numbers without a block are passed over. Marks the document modified, as any
// copy of blocks does. False when the clipboard did not take the copies.
bool CopyBlocksToClipboard(const DBlockContainer* blocks, const std::vector<std::uint32_t>& numbers);

// Pastes the block container on the clipboard into the current project's block list, as the block
// list and the block manager both do: unsupported objects are purged, the memory question decides
// the whole paste, then every pasted block in order goes to its own number, or to another one the
// user gives in the "Block No" dialog when that number is taken (a system block and the model's
// special numbers overwrite). A block that cannot be made is skipped and not counted. The first
// pasted block is announced (created or changed), several pasted blocks once more with a full
// refresh. Hints go out with sender (null: every view hears them). Marks the document modified.
// Returns the count of pasted blocks.
int PasteBlocksFromClipboard(QWidget* sender, QWidget* dialogParent);
