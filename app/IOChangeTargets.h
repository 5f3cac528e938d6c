#pragma once

// Registers the I/O change and the QLNP station change as the document's targets. The program
// calls it once at start-up.
void RegisterIOChangeTargets();
