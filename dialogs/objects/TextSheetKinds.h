#pragma once

#include "dialogs/objects/GraphicSheetKinds.h"

#include <cstdint>
#include <memory>
#include <vector>

class DBase;
class QDialog;

// The sheets of the text-block objects (a text block's or an alarm text's dynamic objects): the
// rows of the same shape as the graphic kinds', run by the same sheet.
const GraphicSheetKind* FindTextSheetKind(std::uint32_t typeId);
// Every text kind with a sheet, in the order of the object kinds.
const std::vector<const GraphicSheetKind*>& TextSheetKinds();

// The sheet of a text object's kind, for the launcher; null for kinds without one.
std::unique_ptr<QDialog> CreateTextObjectSheet(DBase& object, int page);
