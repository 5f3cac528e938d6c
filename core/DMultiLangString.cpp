#include "core/DMultiLangString.h"

#include "core/DWString.h"
#include "core/Validation.h"
#include "platform/TextConversion.h"

namespace {

// The 16-bit text of a field: its own where the kind keeps one, else its text widened.
std::u16string WideTextOf(const DDataField& field)
{
    if (field.IsKindOf(kKindMultiLangString))
        return static_cast<const DMultiLangString&>(field).GetWideText();
    if (field.IsKindOf(kKindWString))
        return static_cast<const DWString&>(field).GetWideText();
    return AnsiToUtf16(field.GetText());
}

} // namespace

void DMultiLangString::AssignFromField(const DDataField& other, bool link)
{
    m_value.AssignFromTexts(other.GetText(), WideTextOf(other), link);
}

void DMultiLangString::MakeUpper()
{
    m_value.MakeUpper();
}

bool DMultiLangString::IsValidText(std::string_view text) const
{
    const std::size_t maxLength = GetMaxLength();
    if (maxLength == 0 || text.size() <= maxLength)
        return true;
    return GetValidationText(kErrStringTooLong);
}

bool DMultiLangString::SetFromTextFormValue(std::string_view value)
{
    AssignIndexText(std::string(value));
    return true;
}

bool DFGroupName::SetFromTextFormValue(std::string_view value)
{
    DMultiLangString::SetFromTextFormValue(value);
    MakeUpper();
    return true;
}
