#pragma once

#include "model/items/DItemClass.h"
#include "model/items/DLED.h"
#include "model/items/DNumberedContainer.h"

// LED definitions in ascending LED-number order, one per number: the terminal's or an expansion
// keyboard's.
class DLEDContainer final : public DItemClass<DLEDContainer, DNumberedContainer<DLED>, kTypeLEDContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    DLED* FindLED(std::uint32_t number) { return FindNumber(number); }
    DLED* AddLED(std::uint32_t number) { return AddNumber(number); }
    bool RemoveLED(std::uint32_t number) { return RemoveNumber(number); }
    void GetLED(std::uint32_t number, DLED& out) { GetNumbered(number, out); }
    bool SetLED(std::uint32_t number, const DLED& led) { return SetNumbered(number, led); }
};
