#pragma once

#include "core/DNumericFields.h"

// A colour index of the terminal's palette.
class DFColor : public DUnsigned
{
public:
    explicit DFColor(const char* keyName = "Color", std::uint32_t value = 0) : DUnsigned(keyName, 0, 65535, value) {}

    // The largest index the current model's display shows; -1 without a model or display.
    int GetMaxColor() const;
    // A DFColor holding the same index, also for the derived colour fields.
    std::unique_ptr<DDataField> Clone() const override;
    bool IsKindOf(int kind) const override { return kind == kKindColor || DUnsigned::IsKindOf(kind); }
};

class DFBgColor : public DFColor
{
public:
    explicit DFBgColor(std::uint32_t value = 0) : DFColor("BgColor", value) {}
    bool IsKindOf(int kind) const override { return kind == kKindBgColor || DFColor::IsKindOf(kind); }
};

class DFFgColor : public DFColor
{
public:
    explicit DFFgColor(std::uint32_t value = 0) : DFColor("FgColor", value) {}
    bool IsKindOf(int kind) const override { return kind == kKindFgColor || DFColor::IsKindOf(kind); }
};

class DFLineWidth : public DUnsigned
{
public:
    explicit DFLineWidth(std::uint32_t value = 0) : DUnsigned("LineWidth", 0, 65535, value) {}
    bool IsKindOf(int kind) const override { return kind == kKindLineWidth || DUnsigned::IsKindOf(kind); }
};
