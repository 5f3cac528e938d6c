#pragma once

class BlockDiagram;
class DProject;
class QWidget;

// "&Settings..." (30153) of the block manager: runs the "Block manager settings" sheet on the
// diagram's settings. On OK the project's block diagram settings take the sheet's values (the
// document counts as modified) and the diagram reloads them; the answer is true then. The view
// calls it from its command and, on true, fits the diagram to the new fonts
// (BlockDiagram::ApplySettings on its device), lays it out again, updates its scroll sizes and
// repaints. Cancel changes nothing.
bool EditBlockDiagramSettings(BlockDiagram& diagram, DProject& project, QWidget* parent);
