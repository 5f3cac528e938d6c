#pragma once

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

// What a run of the program did to the files it was given: every entry watched, before and after.

struct EntryState
{
    mode_t mode = 0;  // its kind and permissions
    std::string content;  // a regular file's bytes; the size alone of a large one
    ino_t inode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    nlink_t links = 0;
    bool operator==(const EntryState&) const = default;
};
using EntryStates = std::map<std::string, EntryState>;

inline EntryState StateOf(const std::filesystem::path& path)
{
    constexpr off_t kLargest = 4 << 20;
    struct stat status {};
    EntryState state;
    if (::lstat(path.c_str(), &status) != 0)
        return state;
    state = {status.st_mode, {}, status.st_ino, status.st_uid, status.st_gid, status.st_nlink};
    if (S_ISREG(status.st_mode))
        state.content = status.st_size <= kLargest ? ReadFile(path) : "size " + std::to_string(status.st_size);
    return state;
}

// The entries of these folders (not entered further) and these other paths, links not followed.
inline EntryStates StatesOf(const std::vector<std::filesystem::path>& paths)
{
    EntryStates states;
    for (const std::filesystem::path& path : paths) {
        std::error_code error;
        if (std::filesystem::is_directory(std::filesystem::symlink_status(path, error)))
            for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(path))
                states[entry.path().string()] = StateOf(entry.path());
        else
            states[path.string()] = StateOf(path);
    }
    return states;
}

// What a row expects an entry to be after the run, given what it was.
using Expectation = std::function<void(const EntryState& before, const EntryState& after)>;

inline Expectation Unchanged()
{
    return [](const EntryState& before, const EntryState& after) { EXPECT_TRUE(after == before); };
}

// Written again with the content the resave of the good project writes, as the file it was (same
// inode, owner, group, permissions and names) or as a new file of the same owner, group and
// permissions.
inline Expectation Resaved(const std::string& content, bool sameFile)
{
    return [content, sameFile](const EntryState& before, const EntryState& after) {
        EXPECT_TRUE(after.content == content);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.owner, before.owner);
        EXPECT_EQ(after.group, before.group);
        EXPECT_EQ(after.links, before.links);
        if (sameFile) {
            EXPECT_EQ(after.inode, before.inode);
        }
    };
}

// Written again, as a new file, with the bytes it held.
inline Expectation WrittenBackAsItWas()
{
    return [](const EntryState& before, const EntryState& after) {
        EXPECT_TRUE(after.content == before.content);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.owner, before.owner);
        EXPECT_EQ(after.group, before.group);
        EXPECT_EQ(after.links, before.links);
    };
}

