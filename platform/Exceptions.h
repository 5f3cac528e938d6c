#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// A file could not be opened, read or written. Cause says why in words for the user; what() names
// the file in ANSI, and ErrorMessage in its own letters.
class FileError : public std::runtime_error
{
public:
    enum class Cause { Generic, NotFound, AccessDenied, BadPath, DiskFull, EndOfFile, Locked, Cancelled };

    FileError(std::string path, Cause cause, const std::string& detail = {});
    // The same with another file named at the end of the detail (where a link leads, where a copy
    // is kept), in its own letters wherever the reason is shown whole.
    FileError(std::string path, Cause cause, const std::string& detail, std::string namedPath);

    const std::string& Path() const { return m_path; }
    Cause GetCause() const { return m_cause; }
    // Why, without the path: the cause in words and the detail; a detail alone says why for a
    // generic cause. In ANSI: a letter of a named file the code page lacks becomes '?'.
    const std::string& Reason() const { return m_reason; }
    // The same with every letter of a named file kept.
    std::u16string WideReason() const;

private:
    std::string m_path;
    Cause m_cause;
    std::string m_detail;
    std::string m_namedPath;
    std::string m_reason;
};

// An error's message for the user with every letter kept: a file error names its file in the
// path's own letters, where what() holds the message in ANSI and a letter the code page lacks
// becomes '?'.
std::u16string ErrorMessage(const std::exception& error);

// The FileError of a failed system call on path, its cause and text taken from errno value error.
FileError SystemFileError(const std::string& path, int error);
// Throws it.
[[noreturn]] void ThrowSystemFileError(const std::string& path, int error);

// Archive bytes that cannot be read as the object graph they claim to be.
class ArchiveError : public std::runtime_error
{
public:
    ArchiveError(std::uint64_t offset, const std::string& what);

    std::uint64_t Offset() const { return m_offset; }

private:
    std::uint64_t m_offset;
};

// The user pressed Cancel (or Stop) while a long operation ran.
class UserCancel : public std::exception
{
public:
    const char* what() const noexcept override { return "cancelled by the user"; }
};
