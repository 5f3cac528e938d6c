/*
 * Checks and initialises static texts according to the current model and the terminal's display.
 * Current finds the rules, and ValidateObject then combines the virtual value checks with a test
 * of the framed text against the display width. The frame and background checks are separate entry
 * points that ValidateObject does not call. Nothing is cached, so the limits follow whichever
 * terminal is current at the call.
 */
#include "model/TGrStaticTextRules.h"

#include "core/AdapterRules.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "model/DGrStaticText.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>

namespace {

const TDisplay* Display()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

} // namespace

const TGrStaticTextRules* TGrStaticTextRules::Current()
{
    if (const auto* rules = AdapterRules<TGrStaticTextRules>(FindCurrentAdapter(kTypeGrStaticText)))
        return rules;
    static const TGrStaticTextRules base;
    return CurrentModelHasKind(kTypeGrStaticText) ? &base : nullptr;
}

int TGrStaticTextRules::ValidateFrame(const DDataField& frame) const
{
    // An unavailable field is answered before the terminal is asked, so this result does not
    // depend on having a terminal.
    if (!frame.IsAvailable())
        return kValidNoMessage;
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->ValidateFrameType(int(static_cast<const DEnumerated&>(frame).GetValue()))
                    : kErrFrameType;
}

int TGrStaticTextRules::ValidateBgColor(const DDataField& colour) const
{
    if (!colour.IsAvailable())
        return kValidNoMessage;
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->ValidateColor(int(static_cast<const DFColor&>(colour).GetValue())) : kErrColor;
}

int TGrStaticTextRules::ValidateTextColor(const DDataField&) const
{
    return kValidNoMessage;
}

int TGrStaticTextRules::ValidateText(const DMultiLangString& text) const
{
    // The characters come from GetText, but the length comes from the stored value's own count, so
    // the limit is not measured on shown.size().
    const std::string shown = text.GetText();
    const std::size_t length = text.GetValue().GetTextLength();
    if (length == 0)
        return kErrFieldBlank;
    if (length > GetMaxTextLength())
        return kErrStringTooLong;
    // Without the cast, a char above 127 would be negative where char is signed and would count as
    // a control character.
    if (std::any_of(shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
        return kErrInvalidCharacter;
    return kValid;
}

int TGrStaticTextRules::ValidateObject(const DGrStaticText& object, const DDataField*& badField) const
{
    const DDataField& text = object.GetTextField();
    // Here kValidNoMessage also ends the check. A family that makes the text colour available must
    // therefore override ValidateTextColor as well, since the base version gives that answer.
    if (const int code = ValidateText(object.GetTextField()); code != kValid) {
        badField = &text;
        return code;
    }
    const DDataField& colour = object.GetTextColorField();
    if (IsTextColorAvailable(colour))
        if (const int code = ValidateTextColor(colour); code != kValid) {
            badField = &colour;
            return code;
        }
    const TDisplay* display = Display();
    // A display 320 pixels wide leaves 320 / 5 - 2 = 62 characters. Without a display the result
    // is -2, and the signed comparison then refuses a framed text of whatever length.
    const std::int64_t frameRoom = std::int64_t(display ? display->GetPixelWidth() : 0) / 5 - 2;
    if (object.GetFrame() != 0 && std::int64_t(object.GetTextField().GetValue().GetTextLength()) > frameRoom) {
        badField = &text;
        return kErrStringTooLong;
    }
    return kValid;
}

void TGrStaticTextRules::SetDefaults(DGrStaticText& object) const
{
    object.GetTextField().SetText("");
}

std::uint32_t TGrStaticTextRules::GetMaxTextLength() const
{
    const TDisplay* display = Display();
    // A negative column count becomes 0 before the conversion, which would otherwise turn it into
    // a huge limit. With a limit of 0, ValidateText finds every non-empty text too long.
    return display ? std::uint32_t(std::max(display->GetTextCols(), 0)) : 0;
}
