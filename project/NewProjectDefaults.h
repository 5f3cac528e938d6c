#pragma once

class DProject;

// Every key definition of the project takes the model's default, blank function keys of the
// model's range are dropped, and the range's keys whose default is not blank are added. The
// project must be the current one (its model answers).
void ApplyFunctionKeyDefaults(DProject& project);

// A new project's setup and function keys set to its model's defaults, then the ports of the
// functions that follow the controllers' ports placed.
void InitializeNewProject(DProject& project);
