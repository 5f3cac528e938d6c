#pragma once

class DPortConfig;
class DPortSel;
class QComboBox;
class QMenu;

// The port menu of a role: one checkable item per port the role may take, with the port's menu
// command as item data, the role's port checked. False when no item was added.
bool FillPortMenu(const DPortSel& selection, int role, QMenu& menu);
// The connections the configuration's port accepts (item data: the choice index), the current one
// selected; false when the current one is not among them.
bool FillConnectionComboBox(const DPortConfig& config, QComboBox& combo);
