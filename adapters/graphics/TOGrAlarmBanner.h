#pragma once

#include "adapters/core/TOGrObject.h"
#include "model/TGrValueRules.h"
#include "terminals/AdapterCreators.h"

#include <cstdint>

class DGrAlarmBanner;

// How an alarm-banner family writes its record "AB" and what it offers.
struct AlarmBannerVariant
{
    enum class Record : std::uint8_t {
        ZAV90,  // eleven fields, index codes 32, 64 and 96
        J700,   // frame, background colour, alarm group, security level, font block, object number
        J300,   // the J700 record without the colour; "ShowActiveOnly" before the font block
    };
    Record record;
    std::int32_t mostPositions;
    bool showActiveOnly = false;
    bool showRepeatCount = false;
    bool sortDescending = false;
};

// The alarm-banner adapter of a terminal family: the banner's field rules, check, defaults, record
// and counted memory size.
class TOGrAlarmBanner : public TOGrObject, public TGrValueRules
{
public:
    TOGrAlarmBanner(Terminal& owner, const AlarmBannerVariant& variant) : TOGrObject(owner), m_variant(variant) {}

    int WriteObject(TransferMessage& message, DBase& object) override;
    // The oldest family stores every field as read (empty as 0); the J-series start from the
    // defaults, keep them for empty fields and keep the alarm group's number for the block reader.
    int ReadObject(TransferMessage& message, DBase& object) override;
    // 13 in the oldest family; else the fields that differ from a new banner.
    std::uint32_t GetMemorySize(const DBase& object) override;
    std::string GetKindTag() const override { return "AB"; }
    // Each family of records draws it with its own kit.
    void Paint(DGrObject& object) override;

    bool IsFieldOffered(std::uint32_t kind, const DDataField& field) const override;
    int ValidateField(std::uint32_t kind, const DDataField& candidate) const override;
    // List line, positions, font, colour, security level, frame and group, each where it applies;
    // a field that does not apply (1001) is skipped.
    int ValidateObject(GrValueFields& object, DDataField*& badField) const override;
    void SetDefaults(GrValueFields& object) const override;

    bool IsJSeries() const { return m_variant.record != AlarmBannerVariant::Record::ZAV90; }
    int IndexToCode(std::int64_t index) const;
    int IndexFromCode(std::int64_t code) const;
    // The number the record carries for the banner's alarm group: its 1-based place among the
    // project's groups, 0 for none (an empty name; "ALL" on the J300 family).
    int GetGroupNumber(const DGrAlarmBanner& banner) const;

private:
    bool UsesBgColor() const;
    int CheckGroupName(const DDataField& name) const;

    const AlarmBannerVariant& m_variant;
};

void InstallAlarmBannerAdapters(NamedCreators<AdapterCreator>& creators);
