#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <sys/types.h>

// Which file a driver plug-in path names now. Any write changes the change time, and a file put in
// its place has another inode: a file whose stamp is the same is almost surely the same file.
struct PlugInFileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since the epoch
    std::int64_t changed = 0;   // nanoseconds since the epoch
    bool operator==(const PlugInFileStamp&) const = default;
};

// A plug-in file as one read of it found it. Its content counts, not its name or times: a file
// restored with the same size and times, or damaged on the disk, has another hash.
struct PlugInFileContent
{
    PlugInFileStamp stamp;
    std::string hash;     // SHA-256 of every byte, in lower-case hex
    bool whole = false;   // it holds every segment its header promises (LibraryImage.h)
};

// The stamp of the regular file at path (followed through links); none for a path that names no
// such file, such as a bare library name the system's loader looks up.
std::optional<PlugInFileStamp> StampOfPlugIn(const std::string& path);

// Reads the regular file at path once: its stamp, the hash of its bytes and whether it is a whole
// library. None when it cannot be read or changed while it was read.
std::optional<PlugInFileContent> ReadPlugInFile(const std::string& path);
