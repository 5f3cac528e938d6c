#pragma once

#include <cstdint>

// The numbers a download gives to objects that carry dynamics, so the terminal can tie the
// dynamics to their object. The project's download starts the count afresh.
void ResetDownloadObjectIds();
// The next number; after 65535 the count wraps to 0.
std::uint16_t NextDownloadObjectId();
// The number last given, which the dynamics of the object just numbered carry too.
std::uint16_t CurrentDownloadObjectId();
