/*
 * Converts file names between Qt strings, the file system's bytes and ANSI text; both conversions
 * for display pass through FilePathToQt, so they decode a name alike.
 */
#include "platform/FilePathText.h"

#include "platform/TextConversion.h"

#include <QByteArray>
#include <QFile>

#include <filesystem>
#include <system_error>

std::string FilePathFromQt(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString FilePathToQt(std::string_view path)
{
    return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
}

std::string AbsoluteFilePath(std::string_view path)
{
    if (path.empty())
        return {};
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    // On an error the name comes back as given. Normalising works on the text alone, without
    // following links: "a/../b" becomes "b" under the current folder.
    return error ? std::string(path) : absolute.lexically_normal().string();
}

std::string FilePathToAnsi(std::string_view path)
{
    return Utf16ToAnsi(FilePathToUtf16(path));
}

std::u16string FilePathToUtf16(std::string_view path)
{
    return FilePathToQt(path).toStdU16String();
}
