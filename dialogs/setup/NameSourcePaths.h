#pragma once

#include <QString>

#include <string>

class IONamingDrvInt;
class QLineEdit;

// What the two name source dialogs share: the attached name server's file, the path as typed, and
// the choice of a name file.

// The configuration of the owner's name server, at most 260 characters; empty without one.
std::string OwnerConfig(const IONamingDrvInt& owner);
std::string TrimmedLeft(const std::string& text);
std::string Trimmed(const std::string& text);
// An open-file dialog titled title for files of filter (and all files), starting in the folder of
// the edit's path; the chosen path goes into the edit.
void BrowseNameFile(QLineEdit& edit, const char* title, const QString& filter);
