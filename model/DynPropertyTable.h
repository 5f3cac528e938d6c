#pragma once

#include <cstdint>
#include <iterator>

struct DynPropertyEntry
{
    const char* name;          // at most 29 characters
    std::uint32_t textId;      // string-table id of the display text
    std::uint32_t type;        // the graphic object type id
    std::uint32_t flag;        // availability, 0 to 3
    const char* suffix;        // appended to the display text
};

extern const DynPropertyEntry kDynPropertyTable[];
extern const int kDynPropertyCount;
