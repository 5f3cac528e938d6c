#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class DBase;
class QMimeData;

// Project objects on the system clipboard in the program's private format, whose MIME type names
// the program version (only the same version exchanges objects). The data is an archive: the
// object type (word), the terminal model id (word), driver, protocol and PLC model of controllers
// 1 and 2 (strings, empty without a driver), then the object's own Serialize, then each of its
// multi-language texts in every language of the project (LanguageTextValues), which a paste enters
// by value.
//
// An object copied under another model or other drivers is read in that configuration and then
// brought into the current one (objects the current model lacks are removed).

QString ProjectClipboardMimeType();

// Whether the clipboard holds a project object of that type.
bool ClipboardHasObject(std::uint32_t typeId);
// Puts object on the clipboard; emptyFirst drops the clipboard's other contents. False when the
// clipboard did not take it, or when the object could not be written (reported to the user).
bool CopyObjectToClipboardFor(DBase& object, bool emptyFirst);
// A new object of that type read from the clipboard; null when the clipboard has none or it
// cannot be read (reported to the user).
std::unique_ptr<DBase> PasteObjectFromClipboard(std::uint32_t typeId);
// Reads the clipboard's object into object, whose type must match; false when it does not or the
// data cannot be read.
bool PasteObjectsFromClipboard(DBase& object);

// The private format's bytes of object, and reading them back into object (throws ArchiveError on
// faulty bytes); the clipboard functions use them.
QByteArray WriteProjectClipboardData(DBase& object);
bool ReadProjectClipboardData(const QByteArray& data, DBase& object);
// A new object of the type the data names, read from it as a paste reads it; null when no object of
// that type can be made (throws ArchiveError on faulty bytes).
std::unique_ptr<DBase> ReadProjectClipboardObject(const QByteArray& data);

// How the data reaches the clipboard: by default the system clipboard takes it (the answer says
// whether it holds the data afterwards); tests put a failing clipboard in its place. An empty
// function restores the default.
using ClipboardPlacement = std::function<bool(std::unique_ptr<QMimeData> data)>;
void SetClipboardPlacement(ClipboardPlacement placement);
// Puts data on the clipboard as one entry; false when the clipboard does not hold each of its
// formats afterwards.
bool PlaceOnClipboard(std::unique_ptr<QMimeData> data);
