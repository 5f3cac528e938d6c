#pragma once

#include "core/ObjectTypeIds.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class DBase;

// One kind of data object: its type id, the key name of its text-form section and the string id
// of its display text (0: none).
struct ObjectTypeRow
{
    std::uint32_t typeId;
    const char* keyName;
    std::uint32_t displayTextId;
};

// Every kind, in table order (the order the lookups search).
std::span<const ObjectTypeRow> ObjectTypeRows();

// The type of a key name, letter case ignored; 0 when no row has it.
std::uint32_t TypeIdFromName(std::string_view keyName);
// The key name of a type; null when no row has it.
const char* KeyNameOfType(std::uint32_t typeId);
// The display text of a type in the OEM code page, and true; "Undefined" and false for a type
// no row has.
bool TypeDisplayName(std::uint32_t typeId, std::string& out);
// A new object of the type with its class's defaults; null when no row has the type or no class
// is registered to make it (InstallDataClasses).
std::unique_ptr<DBase> CreateObjectOfType(std::uint32_t typeId);
