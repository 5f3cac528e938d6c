#pragma once

#include <cstdint>
#include <string_view>

// Whether a shared library file holds everything its ELF header promises: a header of this
// machine's class and byte order, its program headers, and the file bytes of every segment they
// list. The dynamic loader maps a segment without comparing it with the file's length, and faults
// (SIGBUS) on the first page past the end of a file cut short, so such a file must never reach it.

// head: the file's first bytes, which must hold the header and the program headers (linkers put
// them right after the header); fileSize: the length of the whole file.
bool IsWholeLibraryImage(std::string_view head, std::uint64_t fileSize);
