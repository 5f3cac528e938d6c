/*
 * Defines the runtime class records, choice tables and field enumerators of four setup objects.
 * Each EnumFields casts the object to its own class unchecked, so it must be given an object of
 * that class, and it reports the field through ref. Three of them pass a pointer array to
 * ref.Select; the recipe one works out the position itself, as its directories are already an
 * array.
 */
#include "model/setup/DSetupOnline.h"

#include <utility>

// Only the address of the base record is stored, so the order in which source files initialise
// their statics does not matter here.
const RuntimeClass DSetupOnline::kRuntimeClass = {"DSetupOnline", 0, &DSetupObject::kRuntimeClass, &DSetupOnline::Create};
const RuntimeClass DSetupDataBuffert::kRuntimeClass = {"DSetupDataBuffert", 0, &DSetupObject::kRuntimeClass,
                                                       &DSetupDataBuffert::Create};
const RuntimeClass DSetupTranspCfg::kRuntimeClass = {"DSetupTranspCfg", 0, &DSetupObject::kRuntimeClass,
                                                     &DSetupTranspCfg::Create};
const RuntimeClass DSetupRecipeSignals::kRuntimeClass = {"DSetupRecipeSignals", 0, &DSetupObject::kRuntimeClass,
                                                         &DSetupRecipeSignals::Create};

const EnumEntry DSetupTranspCfg::kModes[2] = {{1, "Transparent", 21178}, {2, "Passthrough", 21179}};
const EnumEntry DSetupTranspCfg::kControllers[2] = {{1, "Controller1", 21176}, {2, "Controller2", 21177}};

bool DSetupOnline::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupOnline&>(object);
    DDataField* const fields[] = {&o.m_timeChannels, &o.m_functionKeys, &o.m_objects, &o.m_leds};
    return ref.Select(fields, index);
}

bool DSetupDataBuffert::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupDataBuffert&>(object);
    DDataField* const fields[] = {&o.m_ioControl, &o.m_size, &o.m_ioRead};
    return ref.Select(fields, index);
}

bool DSetupTranspCfg::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupTranspCfg&>(object);
    DDataField* const fields[] = {&o.m_mode, &o.m_controller, &o.m_timeOut};
    return ref.Select(fields, index);
}

std::array<SetupTextField<kTypeSetupRecipeSignals>, DSetupRecipeSignals::kDirectoryCount> DSetupRecipeSignals::MakeDirectories()
{
    return [&]<std::size_t... i>(std::index_sequence<i...>) {
        // The array length is deduced from the pack and has to match the kDirectoryCount of the
        // return type; every field gets the same key.
        return std::array{((void)i, SetupTextField<kType>("Directory"))...};
    }(std::make_index_sequence<kDirectoryCount>());
}

bool DSetupRecipeSignals::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupRecipeSignals&>(object);
    if (index == 0) {
        ref.field = &o.m_enableDirectories;
        return true;
    }
    // Tested before the cast below, where a negative index would wrap to a huge std::size_t. Index
    // 1 gives m_directories[0], index kDirectoryCount the last entry.
    if (index < 1 || index > kDirectoryCount)
        return false;
    ref.field = &o.m_directories[std::size_t(index - 1)];
    return true;
}
