#pragma once

#include <cstdint>
#include <memory>

class DBase;
class QDialog;

// Makes the property sheet (or, for one kind, the dialog) of an object: it edits a working copy;
// page is the page to show first.
using PropertySheetFactory = std::unique_ptr<QDialog> (*)(DBase& object, int page);

// The sheet of each block object kind: the kind's caption and the factory its sheet registers
// (kinds whose sheet is not built yet have none and open nothing).
struct PropertySheetKind
{
    std::uint32_t typeId;
    unsigned captionId;  // 0: the dialog has its own caption
    PropertySheetFactory factory;
};

// The kind's entry; null for types without a sheet.
PropertySheetKind* FindPropertySheetKind(std::uint32_t typeId);
// Sets the factory of a kind of the table; the previous one is handed back.
PropertySheetFactory SetPropertySheetFactory(std::uint32_t typeId, PropertySheetFactory factory);

// Runs the kind's sheet modally on the object; true when the user confirmed with OK. The parent
// counts the object's size once, whatever mix of Apply, OK and Cancel the user chose; an object
// without parent, or not yet counted (newObject) until an editor takes it on an Apply, never touches
// one.
bool LaunchPropertySheet(DBase& object, bool newObject, int page = 0);

// Enters every kind of the table at the kernel's property-sheet point (DBase::EditProperties).
void RegisterPropertySheetLaunchers();
