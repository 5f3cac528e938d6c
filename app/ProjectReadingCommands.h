#pragma once

// The commands that read or convert a whole project: its test, transfer, printing, saving, the
// model change, the managers, the language commands. What is typed and not yet ended in any
// window belongs to the project they read, so the command dispatch commits it before they run.
bool ReadsWholeProject(int commandId);

// Commits the typing in progress in every window of every open project: the in-place texts of
// the graphic editors, the texts typed into text blocks, the cells of the language grids.
void CommitTypingInEveryProject();
