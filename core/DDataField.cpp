/*
 * Supplies the answers a field kind inherits when it overrides nothing, and the path between a
 * field and its text-form line. Writing asks GetTextFormValue for the value; reading finds the
 * line's value through ValueOfFieldLine and hands it to SetFromTextFormValue. The static helpers
 * pass a field to the adapter found for its owner's type.
 */
#include "core/DDataField.h"

#include "core/FieldLineValue.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"

// Equal to anything, just as CopyFrom copies nothing: a kind that holds a value has to override
// both.
bool DDataField::IsEqual(const DDataField&) const
{
    return true;
}

void DDataField::CopyFrom(const DDataField&)
{
}

bool DDataField::IsValidText(std::string_view) const
{
    return true;
}

bool DDataField::SetFromTextFormValue(std::string_view value)
{
    SetText(value);
    return true;
}

bool DDataField::WriteText(TextFormFile& file, int repeatIndex) const
{
    std::optional<std::string> value = GetTextFormValue();
    // A field without a value writes nothing and still succeeds.
    return !value || file.WriteEntry(GetKeyView(), *value, repeatIndex);
}

bool DDataField::ReadText(const TextFormFile& file, int repeatIndex)
{
    const std::optional<std::string_view> value = ValueOfFieldLine(*this, file, repeatIndex);
    return value && SetFromTextFormValue(*value);
}

std::optional<std::string> DDataField::GetChoiceText(int) const
{
    return std::nullopt;
}

bool DDataField::IsKindOf(int) const
{
    return false;
}

std::string DDataField::SetTextNormalized(std::string_view text)
{
    SetText(text);
    return GetText();
}

bool DDataField::ValidateWithAdapter(std::uint32_t ownerType, DDataField& candidate)
{
    ObjectAdapter* adapter = FindCurrentFieldAdapter(ownerType);
    return adapter && GetValidationText(adapter->ValidateField(candidate));
}

bool DDataField::IsUsedByAdapter(std::uint32_t ownerType, const DDataField& field)
{
    ObjectAdapter* adapter = FindCurrentFieldAdapter(ownerType);
    return adapter && adapter->IsFieldUsed(field);
}
