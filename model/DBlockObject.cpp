/*
 * Builds the short texts that describe a block object, its scaling and its two states. The
 * description comes from walking the object's own field tables, so a derived class gets its
 * addresses listed without overriding anything.
 */
#include "model/DBlockObject.h"

#include "core/ObjectTypeTable.h"
#include "platform/TextConversion.h"

#include <cstdio>

const RuntimeClass DBlockObject::kRuntimeClass = {"DBlockObject", 0, &DBase::kRuntimeClass, nullptr};

std::string DBlockObject::GetDescription() const
{
    std::string name;
    TypeDisplayName(GetType(), name);
    name = OemToAnsi(name);
    std::string addresses;
    FieldRef ref;
    // The outer loop ends at the first level without an enumerator, the inner one at the first
    // index without a field.
    for (int level = 0; FieldEnumerator enumerator = GetFieldEnumerator(level); ++level)
        for (int index = 0; GetFieldRef(*this, enumerator, index, ref); ++index) {
            if (!ref.field->IsKindOf(kKindIOValue))
                continue;
            const std::optional<std::string> address = ref.field->GetTextFormValue();
            if (!address || address->empty())
                continue;
            addresses.append(addresses.empty() ? "" : ", ").append(*address);
        }
    return addresses.empty() ? name : name + " IO: " + addresses;
}

// Offset 5 and gain 2 give "5+2*X", offset 0 gives "2*X", gain 0 gives "5+", and two zeros give an
// empty text.
std::string FormatScalingText(double offset, double gain)
{
    char number[64];
    std::string text;
    if (offset != 0.0) {
        std::snprintf(number, sizeof number, "%G", offset);
        text.append(number).append("+");
    }
    if (gain != 0.0) {
        std::snprintf(number, sizeof number, "%G", gain);
        text.append(number).append("*X");
    }
    return text;
}

std::string FormatStateTexts(std::string_view textOn, std::string_view textOff)
{
    // Converting first lets the padding count letters instead of OEM bytes.
    return Utf16ToAnsi(FormatStateTexts(OemToUtf16(textOn), OemToUtf16(textOff)));
}

std::u16string FormatStateTexts(std::u16string_view textOn, std::u16string_view textOff)
{
    const auto state = [](char16_t number, std::u16string_view text) {
        std::u16string shown = {number, u'['};
        // "Off" gets five blanks in front. The size test keeps the unsigned subtraction from
        // wrapping; longer texts are not cut.
        shown.append(text.size() < 8 ? 8 - text.size() : 0, u' ');
        return shown.append(text).append(u"]");
    };
    return state(u'0', textOff) + u" " + state(u'1', textOn);
}
