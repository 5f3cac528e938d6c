#pragma once

#include "core/DContainer.h"
#include "model/DItemClass.h"
#include "model/ItemFields.h"

// One project of a controller's tag server whose alarms were imported, and how. No tag server
// exists here: these objects are read from project files that carry one, and kept no further.
class DAlarmImportProject final : public DFieldItem<DAlarmImportProject, DBase, kTypeAlarmImportProject>
{
public:
    static const RuntimeClass kRuntimeClass;

    DString m_projectName{"ProjectName"};
    DBoolean m_autoImport{"AutoImport"};
    DInteger m_stationNo{"StationNo", -32768, 32767, -2};
    DInteger m_qlnpServer{"QLNPServer"};

    void Initialize() override;
    bool IsSupportedByTerminal() const override { return true; }
    // "Alarm import project" directly followed by the project name.
    std::string GetTypeDisplayName() const override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};

// The alarm import projects of a tag server's I/O naming.
class DAlarmImportProjectContainer final
    : public DItemClass<DAlarmImportProjectContainer, DContainer, kTypeAlarmImportProjectContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeAlarmImportProject; }
    // The same projects in the same order.
    bool Differs(const DAlarmImportProjectContainer& other) const { return !IsEquivalent(other); }
};
