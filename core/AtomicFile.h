#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// No project file comes near this size; a larger file is refused before it is read.
constexpr std::uint64_t kMaxReadFileSize = std::uint64_t(256) << 20;

// Replaces a file's content as one step: the bytes go to a temporary file in the same folder, which
// is renamed over the target only when everything was written. A failure throws FileError and
// leaves the old file as it was. A path that is a symbolic link replaces the file the link points
// to (the temporary file lies beside that one) and stays a link.
//
// The temporary file's name holds a fill no user types ("~" + six letters or digits + "~"), and the
// writer holds an exclusive lock (flock) on it from its creation until it is renamed or removed, so
// that a resave of the folder can tell a temporary file that a killed writer left from one that a
// running save is filling (RemoveAbandonedTemporary).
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
    // the fill) or as temporaryName says (prefix + the fill + suffix), and locks it; throws FileError
    // when the folder is not writable or the target is a folder or a read-only file.
    explicit AtomicFileWriter(std::string path);
    AtomicFileWriter(std::string path, TemporaryName temporaryName);
    ~AtomicFileWriter();  // discards the temporary file unless Commit succeeded
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Writes data to the temporary file, flushes it to disk and renames it over the target.
    void Commit(std::string_view data);
    // The same for a temporary file that another writer filled through TemporaryPath.
    void CommitWritten();
    // Drops the temporary file; the target is not touched.
    void Discard();

    const std::string& Path() const { return m_path; }
    // Where the content goes until Commit; empty once committed or discarded.
    const std::string& TemporaryPath() const { return m_temporaryPath; }

private:
    std::string m_path;
    std::string m_target;  // path with its symbolic links followed
    std::string m_temporaryPath;
    int m_descriptor = -1;
};

// Whether text is the fill of a temporary file's name: "~", six letters or digits, "~".
bool IsTemporaryNameFill(std::string_view text);
// The name of the file whose write made fileName its temporary file ("." + name + "." + the fill);
// empty for any other name.
std::string TargetOfTemporaryFile(std::string_view fileName);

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
