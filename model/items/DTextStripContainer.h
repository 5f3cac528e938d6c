#pragma once

#include "model/items/DItemClass.h"
#include "model/items/DNumberedContainer.h"
#include "model/items/DTextStrip.h"

// Text strips in ascending strip number, one per number: the terminal's or an expansion
// keyboard's.
class DTextStripContainer final
    : public DItemClass<DTextStripContainer, DNumberedContainer<DTextStrip>, kTypeTextStripContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    DTextStrip* FindStrip(std::uint32_t number) { return FindNumber(number); }
    DTextStrip* CreateStrip(std::uint32_t number) { return AddNumber(number); }
    bool RemoveStrip(std::uint32_t number) { return RemoveNumber(number); }
    bool SetStrip(std::uint32_t number, const DTextStrip& source) { return SetNumbered(number, source); }
};
