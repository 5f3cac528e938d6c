#include "platform/FilePathText.h"

#include "platform/TextConversion.h"

#include <QByteArray>
#include <QFile>

std::string FilePathFromQt(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString FilePathToQt(std::string_view path)
{
    return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
}

std::string FilePathToAnsi(std::string_view path)
{
    return Utf16ToAnsi(FilePathToUtf16(path));
}

std::u16string FilePathToUtf16(std::string_view path)
{
    return FilePathToQt(path).toStdU16String();
}
