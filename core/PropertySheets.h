#pragma once

#include <cstdint>

class DBase;

// Runs the property sheet of an object (on a working copy, in the user interface) and answers
// whether the user accepted it; page is the sheet's page to open first. newObject: an editor is making
// the object and its holder has not counted it yet; the sheet shows it as new.
using PropertySheetLauncher = bool (*)(DBase& object, int page, bool newObject);

// The one place where the user interface enters the property sheet of an object type (null removes
// it); DBase::EditProperties finds it here. A type without a sheet edits nothing.
void RegisterPropertySheet(std::uint32_t typeId, PropertySheetLauncher launcher);
PropertySheetLauncher FindPropertySheet(std::uint32_t typeId);

// Opens the first page of the sheet of an object that an editor is making, marked as new. Its holder
// counts the object when it takes it, so no size is adjusted here.
bool EditNewObjectProperties(DBase& object);
