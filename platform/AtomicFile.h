#pragma once

#include "platform/Exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>

// No project file comes near this size; a larger file is refused before it is read.
constexpr std::uint64_t kMaxReadFileSize = std::uint64_t(256) << 20;

// Replaces a file's content as one step: the bytes go to a temporary file in the same folder, which
// is renamed over the target only when everything was written. A failure throws FileError and
// leaves the old file as it was. A path that is a symbolic link replaces the file the link points
// to (the temporary file lies beside that one) and stays a link.
//
// Only a regular file is replaced (or made): a device, a FIFO or a socket, named directly or through
// links, is refused, so that a save never puts a file in the place of a device. The new file keeps
// the old one's permissions, owner and group; a target whose owner or group this process cannot
// give the new file is refused rather than taken from its owner. A file with more than one hard link
// is written in place, from the finished and synced temporary file, so every name keeps seeing it.
//
// The temporary file's name holds a fill: "~", six random letters or digits, four letters or digits
// of the writer's signature (worked out from the rest of the name) and "~"; a user's own file that
// merely looks alike lacks the signature. The writer holds an exclusive lock (flock) on it from its
// creation until it is renamed or removed, so that a resave of the folder can tell a temporary file
// that a killed writer left from one that a running save is filling (RemoveAbandonedTemporary).
class AtomicFileWriter
{
public:
    // The name of a temporary file around its fill, where a writer does not name it after its target.
    struct TemporaryName
    {
        std::string_view prefix;
        std::string_view suffix;
    };

    // Creates the temporary file beside the target, hidden and named after it ("." + name + "." +
    // the fill, the name shortened where the whole would pass the longest name a folder takes) or as
    // temporaryName says (prefix + the fill + suffix), and locks it; throws FileError when the folder
    // is not writable, the target is no regular file, is read-only or belongs to an owner or group
    // the new file cannot be given.
    explicit AtomicFileWriter(std::string path);
    AtomicFileWriter(std::string path, TemporaryName temporaryName);
    ~AtomicFileWriter();  // discards the temporary file unless Commit succeeded
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Writes data to the temporary file, flushes it to disk and puts it in the target's place.
    void Commit(std::string_view data);
    // The same for a temporary file that another writer filled through TemporaryPath.
    void CommitWritten();
    // Drops the temporary file; the target is not touched.
    void Discard();
    // Why another writer's writes to the temporary file fell short (it came out cut): the system's
    // answer to a write past the file's end (a full disk, a file-size limit), else that the file
    // was cut short. Discards the temporary file.
    FileError WhyWritesFellShort();

    const std::string& Path() const { return m_path; }
    // Where the content goes until Commit; empty once committed or discarded.
    const std::string& TemporaryPath() const { return m_temporaryPath; }

private:
    void CheckTarget(const std::string& target);
    void TakeOwnerOfTarget();
    void WriteTargetInPlace();
    [[noreturn]] void Fail(int error);

    std::string m_path;
    std::string m_target;  // path with its symbolic links followed
    std::string m_temporaryPath;
    int m_descriptor = -1;
    bool m_exists = false;  // the target was there when the writer began
    struct stat m_existing {};
};

// Whether fileName is a name a writer gives its temporary file: it holds a fill of the writer's
// signature.
bool IsWriterTemporaryName(std::string_view fileName);
// The name a writer gives its temporary file for this random part (six letters or digits): before +
// the fill + after.
std::string WriterTemporaryName(std::string_view before, std::string_view random, std::string_view after);

// What RemoveAbandonedTemporary did with a temporary file.
enum class TemporaryRemoval {
    Removed,  // no writer held it: a writer that ended without finishing left it
    InUse,    // a running writer holds it (or it is no regular file): left as it is
    Gone,     // no longer there: its writer finished in the meantime
};
// Removes the temporary file at path only when it is a regular file (a link is not followed) that
// no writer holds locked; throws FileError when it cannot be examined or removed.
TemporaryRemoval RemoveAbandonedTemporary(const std::string& path);

// Reads a whole file; throws FileError with the cause the system reported, and at once, without
// reading, for a path that is not a regular file (a folder, a FIFO, a device) or a file larger than
// kMaxReadFileSize.
std::string ReadWholeFile(const std::string& path);
// The first size bytes of a file (all of a shorter one), with the checks of ReadWholeFile.
std::string ReadFileHead(const std::string& path, std::size_t size);
// The same checks without opening: throws FileError for a path that names something ReadWholeFile
// refuses at once; a path that cannot be examined passes (opening it reports why).
void CheckFileForReading(const std::string& path);
void WriteFileAtomically(const std::string& path, std::string_view data);
