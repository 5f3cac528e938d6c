#pragma once

#include "core/DDataField.h"
#include "core/TextFormFile.h"

#include <optional>
#include <string_view>

// The value of the file's current line when its key is the field's (or the field's legacy key) at
// repeatIndex; nullopt for any other line. Inline: fields read every entry line through it.
inline std::optional<std::string_view> ValueOfFieldLine(const DDataField& field, const TextFormFile& file,
                                                        int repeatIndex)
{
    if (!file.MatchKey(field.GetKeyView(), repeatIndex)) {
        const char* legacyKey = field.GetLegacyKeyName();
        if (!legacyKey || !file.MatchKey(legacyKey, repeatIndex))
            return std::nullopt;
    }
    return file.GetValueView();
}
