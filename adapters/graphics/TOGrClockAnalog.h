#pragma once

#include "adapters/core/TOGrObject.h"
#include "adapters/graphics/GrFamily.h"
#include "model/TGrValueRules.h"
#include "terminals/AdapterCreators.h"

#include <cstdint>

// The analog-clock adapter of a terminal family: the clock's checks, defaults, square fitting,
// record "AC" and memory size.
class TOGrClockAnalog : public TOGrObject, public TGrValueRules
{
public:

    TOGrClockAnalog(Terminal& owner, const GrFamily& family) : TOGrObject(owner), m_family(family) {}

    // The radius, half the width, travels; a read radius r makes a clock 2r + 1 wide.
    int WriteObject(TransferMessage& message, DBase& object) override;
    // The oldest family stores every field as read; the J-series start from the defaults.
    int ReadObject(TransferMessage& message, DBase& object) override;
    // 6 in the oldest family; else the fields that differ from a new clock.
    std::uint32_t GetMemorySize(const DBase& object) override;
    std::string GetKindTag() const override { return "AC"; }
    // Each family draws it with its own kit.
    void Paint(DGrObject& object) override;
    // A placed clock starts 64 pixels square.
    void InitNewObject(DGrObject& object) override;

    // The colours where the J-series model has colours.
    bool IsFieldOffered(std::uint32_t kind, const DDataField& field) const override;
    int ValidateField(std::uint32_t kind, const DDataField& candidate) const override;
    // The frame, then each colour that applies.
    int ValidateObject(GrValueFields& object, DDataField*& badField) const override;
    void SetDefaults(GrValueFields& object) const override;
    // An odd square of at least 16 (J-series 24) pixels that stays on the display.
    GrRect FitRect(const GrValueFields& object, const GrRect& rect) const override;

private:
    bool IsJSeries() const { return m_family != GrFamily::ZAV90; }
    bool UsesColours() const;

    const GrFamily& m_family;
};

void InstallClockAnalogAdapters(NamedCreators<AdapterCreator>& creators);
