/*
 * Ties a key box to the rows of keys beside the display: the display's pixel height gives the
 * number of rows and their height, and the box's height is a whole number of those rows. GetRect
 * turns the stored position count into a rectangle and SetRect turns a rectangle back into a
 * count, so the two must agree on the row height. The display is asked anew at each call, so
 * results follow the current terminal.
 */
#include "model/TGrKeyBoxRules.h"

#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "model/DGrKeyBox.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>

namespace {

// Height 0 stands for no display; GetRowHeight then gives 0 as well, which SetRect has to test
// before dividing.
std::int32_t DisplayHeight()
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return display ? display->GetPixelHeight() : 0;
}

} // namespace

const TGrKeyBoxRules* TGrKeyBoxRules::Current()
{
    if (const auto* rules = dynamic_cast<const TGrKeyBoxRules*>(FindCurrentAdapter(kTypeGrKeyBox)))
        return rules;
    return CurrentModelHasKind(kTypeGrKeyBox) ? &CurrentOrBase() : nullptr;
}

const TGrKeyBoxRules& TGrKeyBoxRules::CurrentOrBase()
{
    if (const auto* rules = dynamic_cast<const TGrKeyBoxRules*>(FindCurrentAdapter(kTypeGrKeyBox)))
        return *rules;
    static const TGrKeyBoxRules base;
    return base;
}

bool TGrKeyBoxRules::IsBgColorUsed(const DDataField&) const
{
    const ModelQueries* model = GetCurrentModel();
    return model && model->HasColors();
}

// The field must really be a DUnsigned, since the cast is not checked. Zero passes here.
int TGrKeyBoxRules::ValidatePositions(const DDataField& positions) const
{
    return static_cast<const DUnsigned&>(positions).GetValue() > GetMaxKeys() ? kErrTooLarge : kValid;
}

int TGrKeyBoxRules::ValidateBgColor(const DDataField&) const
{
    return kValidNoMessage;
}

int TGrKeyBoxRules::ValidateObject(const DGrKeyBox& object, const DDataField*& badField) const
{
    // A passing code leaves badField untouched, so the caller must read it only after a failure.
    // kValidNoMessage counts as a pass but is still returned from the colour check.
    const auto failing = [&](const DDataField& field, int code) {
        if (code != kValid && code != kValidNoMessage)
            badField = &field;
        return code;
    };
    if (const int code = failing(object.GetPositionsField(), ValidatePositions(object.GetPositionsField()));
        code != kValid && code != kValidNoMessage)
        return code;
    return failing(object.GetBgColorField(), ValidateBgColor(object.GetBgColorField()));
}

void TGrKeyBoxRules::SetDefaults(DGrKeyBox& object) const
{
    object.SetX(0);
    object.SetY(0);
    // Place and count must be set before GetRect reads them. On a display 480 high there are 6
    // rows of 80, the count is limited to 4, and the stored height becomes 320.
    object.GetPositionsField().SetValue(std::min(GetKeyRows(), GetMaxKeys()));
    SetRect(object, GetRect(object));
}

std::uint32_t TGrKeyBoxRules::GetKeyRows() const
{
    const std::int32_t height = DisplayHeight();
    return height == 480 ? 6 : height == 240 ? 4 : 3;
}

std::int32_t TGrKeyBoxRules::GetRowHeight() const
{
    return DisplayHeight() / std::int32_t(GetKeyRows());
}

GrRect TGrKeyBoxRules::GetRect(const DGrKeyBox& object) const
{
    const std::int64_t height = std::int64_t(GetRowHeight()) * object.GetPositionsField().GetValue();
    // Right and bottom are the last pixels inside, hence the -1: X 0 with width 100 ends at 99.
    return {object.GetX(), object.GetY(), GrClamp(std::int64_t(object.GetX()) + object.GetStoredWidth() - 1),
            GrClamp(object.GetY() + height - 1)};
}

void TGrKeyBoxRules::SetRect(DGrKeyBox& object, const GrRect& rect) const
{
    const std::int32_t rowHeight = GetRowHeight();
    const std::int32_t height = rect.Height();
    const std::int64_t rows = rowHeight > 0 ? height / rowHeight : 1;
    // With rows of 60, a rectangle 130 high gives 2 positions and a stored height of 120. The
    // inner maximum keeps the upper bound at 1 or more, because std::clamp is undefined when its
    // bounds cross.
    const auto positions = std::uint32_t(std::clamp<std::int64_t>(rows, 1, std::max<std::uint32_t>(GetMaxKeys(), 1)));
    object.GetPositionsField().SetValue(positions);
    object.SetX(rect.Left());
    object.SetY(rect.Top());
    object.SetWidth(rect.Width());
    object.SetHeight(rowHeight * std::int32_t(positions));
}
