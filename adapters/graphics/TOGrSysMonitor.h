#pragma once

#include "adapters/core/TOGrObject.h"
#include "model/TGrValueRules.h"
#include "terminals/AdapterCreators.h"

#include <cstdint>

// One family variant of the system monitor: the strip it leaves free at the right of the display
// and whether it leaves the last row free.
struct SysMonitorVariant
{
    std::int32_t margin;
    std::int32_t heightLess;
    std::uint8_t font;  // of the monitor's caption
};

// The system-monitor adapter of a terminal family: the value rules with the family's size of a new
// monitor, and its record "SN", sent against a default monitor.
class TOGrSysMonitor : public TOGrObject, public TGrValueRules
{
public:
    TOGrSysMonitor(Terminal& owner, const SysMonitorVariant& variant) : TOGrObject(owner), m_variant(variant) {}

    // Fifteen fields; those equal to a default monitor's go empty.
    int WriteObject(TransferMessage& message, DBase& object) override;
    // The defaults, then the two colours of the first ten fields; position and size stay default.
    int ReadObject(TransferMessage& message, DBase& object) override;
    // 6 bytes, 2 more for each colour that differs from a default monitor's.
    std::uint32_t GetMemorySize(const DBase& object) override;
    std::string GetKindTag() const override { return "SN"; }
    // Every monitor variant draws the monitor screen of the J700 family.
    void Paint(DGrObject& object) override;

    // Both colours are always offered.
    bool IsFieldOffered(std::uint32_t kind, const DDataField& field) const override;
    void SetDefaults(GrValueFields& object) const override;

private:
    // A new monitor with this family's defaults.
    std::unique_ptr<DBase> MakeDefault(const DBase& object) const;

    const SysMonitorVariant& m_variant;
};

void InstallSysMonitorAdapters(NamedCreators<AdapterCreator>& creators);
