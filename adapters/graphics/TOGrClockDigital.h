#pragma once

#include "adapters/core/TOGrObject.h"
#include "adapters/graphics/GrFamily.h"
#include "model/TGrValueRules.h"
#include "terminals/AdapterCreators.h"

#include <cstdint>

// The digital-clock adapter of a terminal family: the clock's checks, defaults, character count,
// record "DC" and memory size.
class TOGrClockDigital : public TOGrObject, public TGrValueRules
{
public:

    TOGrClockDigital(Terminal& owner, const GrFamily& family) : TOGrObject(owner), m_family(family) {}

    int WriteObject(TransferMessage& message, DBase& object) override;
    // The oldest family stores every field as read; the J-series start from the defaults.
    int ReadObject(TransferMessage& message, DBase& object) override;
    // 9 in the oldest family; else the fields that differ from a new clock.
    std::uint32_t GetMemorySize(const DBase& object) override;
    std::string GetKindTag() const override { return "DC"; }
    // Each family draws it with its own kit.
    void Paint(DGrObject& object) override;

    // AM/PM on the J-series; the colours where the J-series model has colours.
    bool IsFieldOffered(std::uint32_t kind, const DDataField& field) const override;
    int ValidateField(std::uint32_t kind, const DDataField& candidate) const override;
    // The frame, the colours that apply, the security level where the model has levels.
    int ValidateObject(GrValueFields& object, DDataField*& badField) const override;
    void SetDefaults(GrValueFields& object) const override;
    // The length of the text the clock shows now, at least 1.
    std::uint32_t GetClockCharCount(const GrValueFields& clock) const override;

private:
    bool IsJSeries() const { return m_family != GrFamily::ZAV90; }
    bool UsesColours() const;

    const GrFamily& m_family;
};

void InstallClockDigitalAdapters(NamedCreators<AdapterCreator>& creators);
