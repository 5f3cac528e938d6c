#pragma once

#include <optional>
#include <string_view>

class DDataField;
class TextFormFile;

// The value of the file's current line when its key is the field's (or the field's legacy key) at
// repeatIndex; nullopt for any other line.
std::optional<std::string_view> ValueOfFieldLine(const DDataField& field, const TextFormFile& file, int repeatIndex);
