#pragma once

// Installs the block manager: its view class, so that "Bl&ock manager" opens it and a project
// opens in it unless the block list is the chosen first view. The program calls it once at
// start-up.
void RegisterBlockManagerTargets();
