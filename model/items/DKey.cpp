/*
 * Describes a key through one KeyFunctionFields view, which serves both the field listing in
 * EnumFields and the comparison in IsEquivalent.
 */
#include "model/items/DKey.h"

const RuntimeClass DKey::kRuntimeClass = {"DKey", 0, &DBase::kRuntimeClass, &DKey::Create};

namespace {

// Set, increment, decrement and macro keys carry a value.
bool KeyUsesValue(std::uint32_t type)
{
    return type == kKeyFunctionIncrement || type == kKeyFunctionDecrement || type == kKeyFunctionSet
           || type == kKeyFunctionMacro;
}

} // namespace

KeyFunctionFields DKey::Functions() const
{
    // The view takes non-const fields, yet IsEquivalent calls this on a const key.
    auto& key = const_cast<DKey&>(*this);
    return {key.m_no, key.m_type, key.m_securityLevel, key.m_ioEventType, key.m_io, key.m_blockNo, key.m_value,
            key.m_eventValue, &KeyUsesValue};
}

bool DKey::EnumFields(DBase& object, int index, FieldRef& ref)
{
    return static_cast<DKey&>(object).Functions().Select(index, ref);
}

bool DKey::IsEquivalent(const DBase& other) const
{
    // Another type gives null, and the && then stops before key is dereferenced.
    const auto* key = dynamic_cast<const DKey*>(&other);
    return ReportIfFailed(key && Functions().IsEquivalent(key->Functions()), {});
}
