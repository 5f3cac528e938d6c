#pragma once

#include <string_view>

class DBase;
class DDataField;

// The object's first field of the kind, over every class level; null when it has none.
DDataField* FindFieldOfKind(const DBase& object, int kind);
// The object's field of the key (entry of a repeated key), over every class level; null when it has none.
DDataField* FindFieldOfKey(const DBase& object, std::string_view key, int entry = 0);
