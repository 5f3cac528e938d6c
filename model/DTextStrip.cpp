/*
 * Sets up a strip label's starting values and lists its fields by index, in the order that
 * field-driven code meets them.
 */
#include "model/DTextStrip.h"

const RuntimeClass DTextStrip::kRuntimeClass = {"DTextStrip", 0, &DBase::kRuntimeClass, &DTextStrip::Create};

namespace {

constexpr EnumEntry kAdjustments[] = {
    {1, "Right", 11002},
    {2, "Left", 11003},
    {3, "Center", 11004},
};

constexpr EnumEntry kVerticalAdjustments[] = {
    {1, "Top", 10354},
    {2, "Center", 10355},
    {3, "Bottom", 10356},
};

} // namespace

// The last arguments are the starting values: 2 is Left in the first table, 1 is Top in the
// second.
DTextStrip::DTextStrip() : m_adjust("Adjust", kAdjustments, 2), m_vertAdjust("VertAdjust", kVerticalAdjustments, 1)
{
    m_colorBg.SetText(kWhite);
}

bool DTextStrip::EnumFields(DBase& object, int index, FieldRef& ref)
{
    // Ending the list at the first index makes it empty.
    if (GetVerifyMode())
        return false;
    auto& s = static_cast<DTextStrip&>(object);
    return FieldTable()
        .Add(s.m_no)
        .Add(s.m_adjust)
        .Add(s.m_textLogFont)
        .Add(s.m_colorText)
        .Add(s.m_colorBg)
        .Add(s.m_text)
        .Add(s.m_vertAdjust)
        .Select(index, ref);
}
