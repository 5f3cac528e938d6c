#pragma once

#include "model/items/DItemClass.h"
#include "model/items/ItemFields.h"

// One symbolic I/O name of the project's own list: an address of a controller with its name,
// comment and tag-server identity.
class DIONaming final : public DFieldItem<DIONaming, DBase, kTypeIONaming>
{
public:
    static const RuntimeClass kRuntimeClass;

    explicit DIONaming(std::uint32_t controller = 1) : m_controller(controller) {}

    DString m_address{"IONamingAddress"};
    DString m_name{"IONamingName"};
    DString m_comment{"IONamingComment"};
    DString m_tagBridgeName{"TagBridgeName"};
    DUnsignedLong m_datatype{"Datatype"};
    DUnsignedLong m_tagID{"TagID"};
    DUnsigned m_index{"Index"};

    // The controller (1, 2 or 8) whose address this is; not stored.
    std::uint32_t GetController() const { return m_controller; }

    bool IsSupportedByTerminal() const override { return true; }

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

private:
    std::uint32_t m_controller;
};
