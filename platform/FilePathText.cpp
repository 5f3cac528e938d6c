#include "platform/FilePathText.h"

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
