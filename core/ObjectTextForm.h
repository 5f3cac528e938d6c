#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

class DBase;
class TextFormFile;

// Helpers for objects whose text form nests other objects' sections inside their own.

// Writes object as a nested section: a blank line, then its section one level deeper.
bool WriteNestedSection(TextFormFile& file, DBase& object);

// Walks the sections nested in owner's section (the file's level is owner's section depth). For
// each, target(type) names the object that reads it; the object reads the section one level
// deeper, from the line after its section line, and done(object) follows a successful read. A
// failed read ends the walk with false.
//
// Nothing is lost on the way. Any deeper section counts as nested, as the text form has it. A
// section that target gives no object for (type 0 for a name no kind has), or that done refuses
// (false), is kept by owner verbatim, in its place among the nested sections; so is a section
// nested in a read object that the object did not read itself. Only a section whose section line
// is damaged is left out, with everything nested in it. Both are noted in the file's report.
bool ReadNestedSections(TextFormFile& file, DBase& owner, const std::function<DBase*(std::uint32_t type)>& target,
                        const std::function<bool(DBase&)>& done = {});

// Where a nested section begins in the file's text: its section line's number and offset.
struct SectionPlace
{
    std::size_t line;
    std::size_t start;
};

// Reads the nested sections of the kinds a list accepts as new objects handed to add with the place
// of their sections, as ReadNestedSections walks them; an object add refuses (false) is dropped and
// its section kept by owner as it stands.
bool ReadChildObjects(TextFormFile& file, DBase& owner, const std::function<bool(std::uint32_t type)>& accepts,
                      const std::function<bool(std::unique_ptr<DBase> child, const SectionPlace& place)>& add);

// The line of the entry key among the entries of the section at place in text (the file's whole
// text), and the entry without its indent; the section line when the section has no such entry.
std::pair<std::size_t, std::string_view> SectionEntryLine(std::string_view text, const SectionPlace& place,
                                                          std::string_view key);
