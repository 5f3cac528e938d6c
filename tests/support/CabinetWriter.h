#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// Writes a cabinet file of stored (uncompressed) entries, name and contents, as the driver updates
// deliver them: one folder, data blocks of 32 KB, no checksums.
inline void WriteCabinet(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string files;
    std::string data;
    const auto put16 = [](std::string& out, std::uint32_t value) {
        out += char(value & 0xFF);
        out += char((value >> 8) & 0xFF);
    };
    const auto put32 = [&put16](std::string& out, std::uint32_t value) {
        put16(out, value & 0xFFFF);
        put16(out, value >> 16);
    };
    for (const auto& [name, contents] : entries) {
        put32(files, std::uint32_t(contents.size()));
        put32(files, std::uint32_t(data.size()));  // offset in the folder
        put16(files, 0);                           // folder 0
        put16(files, 0x5021);                      // date
        put16(files, 0);                           // time
        put16(files, 0x20);                        // archive attribute
        files += name;
        files += '\0';
        data += contents;
    }
    constexpr std::uint32_t kHeaderSize = 36;
    constexpr std::uint32_t kFolderSize = 8;
    constexpr std::size_t kBlockSize = 32768;
    std::string blocks;
    std::uint32_t blockCount = 0;
    for (std::size_t at = 0; at < data.size() || blockCount == 0; at += kBlockSize, ++blockCount) {
        const std::string block = data.substr(at, kBlockSize);
        put32(blocks, 0);  // no checksum
        put16(blocks, std::uint32_t(block.size()));
        put16(blocks, std::uint32_t(block.size()));
        blocks += block;
    }
    const std::uint32_t dataStart = kHeaderSize + kFolderSize + std::uint32_t(files.size());
    const std::uint32_t total = dataStart + std::uint32_t(blocks.size());
    std::string cabinet = "MSCF";
    put32(cabinet, 0);
    put32(cabinet, total);
    put32(cabinet, 0);
    put32(cabinet, kHeaderSize + kFolderSize);  // first file entry
    put32(cabinet, 0);
    cabinet += char(3);  // version 1.3
    cabinet += char(1);
    put16(cabinet, 1);  // folders
    put16(cabinet, std::uint32_t(entries.size()));
    put16(cabinet, 0);  // flags
    put16(cabinet, 0);  // set id
    put16(cabinet, 0);  // cabinet number
    put32(cabinet, dataStart);
    put16(cabinet, blockCount);
    put16(cabinet, 0);  // stored
    cabinet += files;
    cabinet += blocks;
    std::ofstream(path, std::ios::binary) << cabinet;
}
