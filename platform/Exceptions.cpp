#include "platform/Exceptions.h"

#include "platform/FilePathText.h"
#include "platform/TextConversion.h"

#include <cerrno>
#include <cstring>

namespace {

const char* CauseText(FileError::Cause cause)
{
    switch (cause) {
    case FileError::Cause::NotFound: return "file not found";
    case FileError::Cause::AccessDenied: return "access denied";
    case FileError::Cause::BadPath: return "bad path";
    case FileError::Cause::DiskFull: return "disk full";
    case FileError::Cause::EndOfFile: return "unexpected end of file";
    case FileError::Cause::Locked: return "file is locked";
    case FileError::Cause::Cancelled: return "cancelled";
    case FileError::Cause::Generic: break;
    }
    return "file error";
}

FileError::Cause CauseOfSystemError(int error)
{
    switch (error) {
    case ENOENT: case ENOTDIR: return FileError::Cause::NotFound;
    case EACCES: case EPERM: case EROFS: return FileError::Cause::AccessDenied;
    case ENAMETOOLONG: case EISDIR: case EINVAL: case ELOOP: return FileError::Cause::BadPath;
    case ENOSPC: case EDQUOT: return FileError::Cause::DiskFull;
    case EBUSY: case ETXTBSY: return FileError::Cause::Locked;
    default: return FileError::Cause::Generic;
    }
}

std::string ReasonText(FileError::Cause cause, const std::string& detail)
{
    if (detail.empty())
        return CauseText(cause);
    if (cause == FileError::Cause::Generic)
        return detail;
    return std::string(CauseText(cause)) + " (" + detail + ")";
}

} // namespace

FileError::FileError(std::string path, Cause cause, const std::string& detail)
    : std::runtime_error(FilePathToAnsi(path) + ": " + ReasonText(cause, detail)), m_path(std::move(path)),
      m_cause(cause), m_reason(ReasonText(m_cause, detail))
{
}

std::u16string ErrorMessage(const std::exception& error)
{
    if (const auto* fileError = dynamic_cast<const FileError*>(&error))
        return FilePathToUtf16(fileError->Path()) + u": " + AnsiToUtf16(fileError->Reason());
    return AnsiToUtf16(error.what());
}

ArchiveError::ArchiveError(std::uint64_t offset, const std::string& what)
    : std::runtime_error("archive error at byte " + std::to_string(offset) + ": " + what), m_offset(offset)
{
}

FileError SystemFileError(const std::string& path, int error)
{
    return FileError(path, CauseOfSystemError(error), std::strerror(error));
}

void ThrowSystemFileError(const std::string& path, int error)
{
    throw SystemFileError(path, error);
}
