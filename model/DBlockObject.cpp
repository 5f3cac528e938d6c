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
    const std::string off = OemToAnsi(textOff);
    const std::string on = OemToAnsi(textOn);
    const int length = std::snprintf(nullptr, 0, "0[%8s] 1[%8s]", off.c_str(), on.c_str());
    std::string text(std::size_t(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "0[%8s] 1[%8s]", off.c_str(), on.c_str());
    text.resize(std::size_t(length));
    return text;
}
