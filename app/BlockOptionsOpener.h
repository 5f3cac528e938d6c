#pragma once

// Installs "Block Options" as the block header's status opener, keeping the header's other
// openers. The program calls it once at start-up.
void RegisterBlockOptionsOpener();
