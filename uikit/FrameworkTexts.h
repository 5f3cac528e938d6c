#pragma once

#include "core/StringTable.h"

#include <string>

// String-table numbers of the framework's own texts (prompts and titles the document road shows).
enum FrameworkTextId : unsigned {
    kAfxAppTitle = 57344,
    kAfxOpenFile = 61440,
    kAfxSaveFile = 61441,
    kAfxUntitled = 61443,
    kAfxSaveFileCopy = 61444,
    kAfxFailedToOpenDoc = 61697,
    kAfxFailedToSaveDoc = 61698,
    kAfxAskToSave = 61699,
    kAfxFailedToCreateDoc = 61700,
    kAfxCommandFailure = 61708,
};

inline std::string FrameworkText(FrameworkTextId id)
{
    return LoadResString(id);
}
