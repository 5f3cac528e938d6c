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
class AtomicFileWriter
{
public:
    // Creates the temporary file beside the target; throws FileError when the folder is not
    // writable or the existing file is read-only.
    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter();  // discards the temporary file unless Commit succeeded
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Writes data to the temporary file, flushes it to disk and renames it over the target.
    void Commit(std::string_view data);
    // Drops the temporary file; the target is not touched.
    void Discard();

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_target;  // path with its symbolic links followed
    std::string m_temporaryPath;
    int m_descriptor = -1;
};

// Whether text is what the system put in place of the "XXXXXX" of a temporary file's name: six
// letters or digits.
bool IsTemporaryNameFill(std::string_view text);
// The name of the file whose write made fileName its temporary file ("." + name + "." + the fill);
// empty for any other name.
std::string TargetOfTemporaryFile(std::string_view fileName);

// Reads a whole file; throws FileError with the cause the system reported, and at once, without
// reading, for a path that is not a regular file (a folder, a FIFO, a device) or a file larger than
// kMaxReadFileSize.
std::string ReadWholeFile(const std::string& path);
// The same checks without opening: throws FileError for a path that names something ReadWholeFile
// refuses at once; a path that cannot be examined passes (opening it reports why).
void CheckFileForReading(const std::string& path);
void WriteFileAtomically(const std::string& path, std::string_view data);
