/*
 * Turns failures into exceptions whose text can be shown to the user. System error numbers are
 * sorted into a few causes, and ReasonText joins cause and detail by one rule for both the ANSI
 * and the UTF-16 wording. The ANSI text is built once in the constructor, while WideReason and
 * ErrorMessage build theirs on request from the stored parts.
 */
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

// The cause in words and the detail, in 8-bit or 16-bit text.
template <typename Text>
Text ReasonText(FileError::Cause cause, const Text& detail, const Text& causeText)
{
    // For DiskFull with the detail "no space" the result is "disk full (no space)"; a Generic
    // cause would add nothing, so its detail stands alone.
    if (detail.empty())
        return causeText;
    if (cause == FileError::Cause::Generic)
        return detail;
    Text text = causeText;
    text.append(1, ' ').append(1, '(').append(detail).append(1, ')');
    return text;
}

std::string AnsiReason(FileError::Cause cause, const std::string& detail)
{
    return ReasonText(cause, detail, std::string(CauseText(cause)));
}

} // namespace

FileError::FileError(std::string path, Cause cause, const std::string& detail)
    : FileError(std::move(path), cause, detail, std::string())
{
}

// The order matters: the base class reads path and namedPath before they are moved from, and
// m_reason, declared last, reads the members already filled. Moving m_reason up in the class would
// make it use members not yet constructed.
FileError::FileError(std::string path, Cause cause, const std::string& detail, std::string namedPath)
    : std::runtime_error(FilePathToAnsi(path) + ": " + AnsiReason(cause, detail + FilePathToAnsi(namedPath))),
      m_path(std::move(path)), m_cause(cause), m_detail(detail), m_namedPath(std::move(namedPath)),
      m_reason(AnsiReason(m_cause, m_detail + FilePathToAnsi(m_namedPath)))
{
}

std::u16string FileError::WideReason() const
{
    // The named path is converted from its stored form, not taken from m_reason, where letters may
    // already be lost.
    return ReasonText(m_cause, AnsiToUtf16(m_detail) + FilePathToUtf16(m_namedPath), AnsiToUtf16(CauseText(m_cause)));
}

std::u16string ErrorMessage(const std::exception& error)
{
    // Works only on the exception object itself or a reference to it; a copy sliced to
    // std::exception is no longer a FileError.
    if (const auto* fileError = dynamic_cast<const FileError*>(&error))
        return FilePathToUtf16(fileError->Path()) + u": " + fileError->WideReason();
    return AnsiToUtf16(error.what());
}

ArchiveError::ArchiveError(std::uint64_t offset, const std::string& what)
    : std::runtime_error("archive error at byte " + std::to_string(offset) + ": " + what), m_offset(offset)
{
}

FileError SystemFileError(const std::string& path, int error)
{
    // The system's text becomes the detail, so an error number without a cause of its own still
    // tells the user something.
    return FileError(path, CauseOfSystemError(error), std::strerror(error));
}

void ThrowSystemFileError(const std::string& path, int error)
{
    throw SystemFileError(path, error);
}
