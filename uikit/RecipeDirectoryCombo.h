#pragma once

#include <cstdint>

class QComboBox;

// Fills the combo with the project's named recipe directories, each with its directory number (1
// to 32) as item data; with select set, the entry of that directory is selected.
void FillRecipeDirectoryCombo(QComboBox& combo, std::uint32_t selected, bool select);
