#pragma once

// Enters the object dialogs at the points the program opens them from: the colour picker of the
// colour buttons and the launchers of the graphic kinds whose dialogs are built.
void RegisterObjectDialogs();
