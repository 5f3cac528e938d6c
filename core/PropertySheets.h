#pragma once

#include <cstdint>

class DBase;

// Runs the property sheet of an object (on a working copy, in the user interface) and answers
// whether the user accepted it; page is the sheet's page to open first.
using PropertySheetLauncher = bool (*)(DBase& object, int page);

// The one place where the user interface enters the property sheet of an object type (null removes
// it); DBase::EditProperties finds it here. A type without a sheet edits nothing.
void RegisterPropertySheet(std::uint32_t typeId, PropertySheetLauncher launcher);
PropertySheetLauncher FindPropertySheet(std::uint32_t typeId);
