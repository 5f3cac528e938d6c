#pragma once

#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Driver plug-ins made bad by hand, from the bytes of a good one: a part zeroed, as a preallocating
// copy or a write cut by a crash leaves it, or an export's code replaced.

constexpr std::uint32_t kLibraryPage = 4096;

template <typename T>
T ValueAt(const std::string& bytes, std::size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

inline std::vector<Elf64_Phdr> Segments(const std::string& library)
{
    const auto header = ValueAt<Elf64_Ehdr>(library, 0);
    std::vector<Elf64_Phdr> segments;
    for (int i = 0; i < header.e_phnum; ++i)
        segments.push_back(ValueAt<Elf64_Phdr>(library, header.e_phoff + std::size_t(i) * sizeof(Elf64_Phdr)));
    return segments;
}

inline const Elf64_Phdr& DynamicSegment(const std::vector<Elf64_Phdr>& segments)
{
    return *std::find_if(segments.begin(), segments.end(), [](const Elf64_Phdr& s) { return s.p_type == PT_DYNAMIC; });
}

// The library with count bytes from offset set to zero; its length stays.
inline std::string Zeroed(std::string library, std::size_t offset, std::size_t count)
{
    std::fill_n(library.begin() + std::ptrdiff_t(offset), std::min(count, library.size() - offset), '\0');
    return library;
}

// The library with code written from offset over what was there; its length stays.
inline std::string Patched(std::string library, std::size_t offset, std::string_view code)
{
    library.replace(offset, code.size(), code);
    return library;
}

// Where the code of an exported function lies in the library's file.
inline std::size_t ExportOffset(const std::string& library, std::string_view name)
{
    const auto header = ValueAt<Elf64_Ehdr>(library, 0);
    const auto section = [&](std::size_t index) {
        return ValueAt<Elf64_Shdr>(library, header.e_shoff + index * sizeof(Elf64_Shdr));
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM)
            continue;
        const Elf64_Shdr names = section(symbols.sh_link);
        for (std::size_t at = 0; at < symbols.sh_size; at += sizeof(Elf64_Sym)) {
            const auto symbol = ValueAt<Elf64_Sym>(library, symbols.sh_offset + at);
            if (library.c_str() + names.sh_offset + symbol.st_name != name)
                continue;
            for (const Elf64_Phdr& segment : Segments(library))
                if (segment.p_type == PT_LOAD && symbol.st_value >= segment.p_vaddr &&
                    symbol.st_value < segment.p_vaddr + segment.p_filesz)
                    return segment.p_offset + (symbol.st_value - segment.p_vaddr);
        }
    }
    ADD_FAILURE() << "no export " << name;
    return 0;
}
