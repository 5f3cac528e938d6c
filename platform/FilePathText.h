#pragma once

#include <QString>

#include <string>
#include <string_view>

// File and folder names between Qt and the file system: in the system's own file-name encoding,
// never in the ANSI code page of the project texts.
std::string FilePathFromQt(const QString& path);
QString FilePathToQt(std::string_view path);
// The absolute name of a file given relative to the current folder; empty stays empty.
std::string AbsoluteFilePath(std::string_view path);
// A file or folder name as 8-bit (ANSI) text, where project texts and printouts show it; a letter
// the code page lacks shows as '?'.
std::string FilePathToAnsi(std::string_view path);
// The same with every letter kept, where a printout draws it.
std::u16string FilePathToUtf16(std::string_view path);
