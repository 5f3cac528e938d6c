#pragma once

#include "core/DContainer.h"
#include "model/items/DItemClass.h"

// The project's own list of I/O names of one controller (1, 2 or 8). The controller number is
// part of the text form but not of the project file: a list read from a file is for controller 1.
class DIONamingContainer final : public DFieldItem<DIONamingContainer, DContainer, kTypeIONamingContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    explicit DIONamingContainer(std::int32_t controller = 1) { m_driverIndex.SetValue(controller); }

    DInteger m_driverIndex{"DriverIndex"};

    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeIONaming; }
    // A project read back from the terminal has no names: in verify mode the lists never differ.
    bool IsEquivalent(const DBase& other) const override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};
