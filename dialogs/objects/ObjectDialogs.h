#pragma once

// Enters the object dialogs at the points the program opens them from: the colour picker of the
// colour buttons, the launchers of the graphic kinds whose dialogs are built and the pages the
// graphic object sheets share.
void RegisterObjectDialogs();
