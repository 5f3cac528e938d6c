#pragma once

#include <QString>

#include <string>
#include <string_view>

// File and folder names between Qt and the file system: in the system's own file-name encoding,
// never in the ANSI code page of the project texts.
std::string FilePathFromQt(const QString& path);
QString FilePathToQt(std::string_view path);
