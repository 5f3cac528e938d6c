#pragma once

#include <string>
#include <string_view>

// Replaces a file's content as one step: the bytes go to a temporary file in the same folder, which
// is renamed over the target only when everything was written. A failure throws FileError and
// leaves the old file as it was.
class AtomicFileWriter
{
public:
    // Creates the temporary file beside path; throws FileError when the folder is not writable.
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
    std::string m_temporaryPath;
    int m_descriptor = -1;
};

// Reads a whole file; throws FileError with the cause the system reported.
std::string ReadWholeFile(const std::string& path);
void WriteFileAtomically(const std::string& path, std::string_view data);
