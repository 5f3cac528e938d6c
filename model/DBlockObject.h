#pragma once

#include "core/DBase.h"

#include <string>
#include <string_view>

// The base of every object placed on a block: text-block objects and graphic objects. It stores
// nothing of its own; the block that holds it is its parent.
class DBlockObject : public DBase
{
public:
    static const RuntimeClass kRuntimeClass;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    bool IsEquivalent(const DBase& other) const override { return IsSameType(other); }

    // An object's printed listing is never split across pages.
    bool KeepTogether(PrintContext&, const PrintSelection&) override { return true; }
    // Recomputes an extent that follows from other settings (texts, formats); nothing here.
    virtual void RecomputeSize() {}
    // The type's name, then " IO: " and the short forms of the object's set I/O addresses, most
    // derived class level first (the editor's hover text).
    virtual std::string GetDescription() const;

protected:
    DBlockObject() = default;
};

// "<offset>+<gain>*X" with "%G" numbers; a zero offset or gain leaves its part out.
std::string FormatScalingText(double offset, double gain);
// "0[% 8s] 1[% 8s]" with the text of state 0 first: the two texts in the OEM set, as the fields hold
// them, the result in ANSI, as the listing prints it.
std::string FormatStateTexts(std::string_view textOn, std::string_view textOff);
// The same for texts of any letters (a 16-bit language's): each letter counts as one.
std::u16string FormatStateTexts(std::u16string_view textOn, std::u16string_view textOff);
