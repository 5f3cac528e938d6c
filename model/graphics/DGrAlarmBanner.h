#pragma once

#include "model/graphics/DGrValueKinds.h"

class DFGroupName;

// One line of the terminal's alarm list, "Positions" characters wide, optionally limited to one
// alarm group.
class DGrAlarmBanner final : public DGrValueKind<DGrAlarmBanner, DGrDynText>
{
public:
    static const GrValueKind kKind;
    static const RuntimeClass kRuntimeClass;

    std::uint32_t GetCharCount() const override;
    std::uint32_t GetFrame() const override;
    // Every line read leaves the group name in upper case.
    bool ReadFieldText(TextFormFile& file) override;
    // Applying a model change clears the group name "ALL" (every group) and counts as a change;
    // the check-only call leaves it.
    bool PurgeUnsupported(bool apply) override;

    DFGroupName& GetGroupName() const;
};

// An area the terminal draws itself; only its colours are configured.
class DGrSysMonitor final : public DGrValueKind<DGrSysMonitor, DGrDynFixSize>
{
public:
    static const GrValueKind kKind;
    static const RuntimeClass kRuntimeClass;
};
