#pragma once

#include <memory>
#include <string_view>

class DBase;
class Terminal;

// A new object of the type a terminal record tag names on the model; null for a tag the model does
// not know or an object that cannot be made. On models whose tags mark filled shapes, a rectangle or
// ellipse of a tag beginning with 'F' ("FS", "FC") is made filled.
std::unique_ptr<DBase> CreateObjectForTag(const Terminal& terminal, std::string_view tag);
