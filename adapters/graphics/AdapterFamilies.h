#pragma once

// Puts the creators of every adapter family, and of the base adapter's field answers, into the
// terminals' creator table (AdapterCreators). The program does it at start-up (DMain) before a
// model makes its first adapter. The first call fills the table; later calls change nothing, so
// that stand-ins put in for a scope stay in place.
void InstallAdapterFamilies();
