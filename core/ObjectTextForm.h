#pragma once

#include <cstdint>
#include <functional>

class DBase;
class TextFormFile;

// Helpers for objects whose text form nests other objects' sections inside their own.

// Writes object as a nested section: a blank line, then its section one level deeper.
bool WriteNestedSection(TextFormFile& file, DBase& object);

// Walks the sections nested deeper than the file's level. For each, target(type) names the object
// that reads it, or null to skip the section with everything nested in it. The object reads the
// section one level deeper, from the line after its section line; done(object) follows a
// successful read. A failed read ends the walk with false.
bool ReadNestedSections(TextFormFile& file, const std::function<DBase*(std::uint32_t type)>& target,
                        const std::function<void(DBase&)>& done = {});
