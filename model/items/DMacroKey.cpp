/*
 * Narrows the choices a macro step offers and describes the step through one KeyFunctionFields
 * view, shared by EnumFields and IsEquivalent.
 */
#include "model/items/DMacroKey.h"

const RuntimeClass DMacroKey::kRuntimeClass = {"DMacroKey", 0, &DBase::kRuntimeClass, &DMacroKey::Create};

namespace {

// Only a step that runs a macro carries a value.
bool StepUsesValue(std::uint32_t type)
{
    return type == kKeyFunctionMacro;
}

} // namespace

bool DMacroKey::TypeField::IsChoiceAvailable(std::uint32_t n) const
{
    return n == kKeyFunctionIO || n == kKeyFunctionBlockJump;
}

bool DMacroKey::IOEventTypeField::IsChoiceAvailable(std::uint32_t n) const
{
    // Leaves 2, 3, 4, 6, 7 and 8: 1 and 9 fail the range tests, while 5 passes them and is dropped
    // by the last one.
    return n >= 2 && n <= 8 && n != 5;
}

KeyFunctionFields DMacroKey::Functions() const
{
    // The cast serves IsEquivalent, which is const; nothing may be written through the view there.
    auto& step = const_cast<DMacroKey&>(*this);
    return {step.m_no, step.m_type, step.m_securityLevel, step.m_ioEventType, step.m_io, step.m_blockNo,
            step.m_value, step.m_eventValue, &StepUsesValue};
}

bool DMacroKey::EnumFields(DBase& object, int index, FieldRef& ref)
{
    return static_cast<DMacroKey&>(object).Functions().Select(index, ref);
}

bool DMacroKey::IsEquivalent(const DBase& other) const
{
    const auto* step = dynamic_cast<const DMacroKey*>(&other);
    return ReportIfFailed(step && Functions().IsEquivalent(step->Functions()), {});
}
