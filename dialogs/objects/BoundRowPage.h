#pragma once

// The table-driven General pages build their rows with PageRows; this name still reaches it.
#include "dialogs/objects/PageRows.h"
