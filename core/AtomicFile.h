#pragma once

// The checked readers and the atomic writer of files live with the platform's services, where the
// settings files below the kernel are written too; the kernel's own files name them here.
#include "platform/AtomicFile.h"
