#pragma once

#include "adapters/core/TOSetupObject.h"

#include <cstdint>
#include <string>

// The alarm setup adapter: which alarm list options a model offers, their checks and defaults,
// and the terminal memory the alarm list takes.
class TOSetupAlarm : public TOSetupObject, public TSetupAlarmRules
{
public:
    enum class ListUnit { Unused, Alarms, Kilobytes };  // what "ListLength" counts in memory

    struct Variant
    {
        bool listClear;        // "IOListClear" and "ListClearReset"
        bool backlight;
        bool cursorColor;
        bool mailFontEnable;   // "IOEnableAlarms", "DefaultFont" and "SendEmail"
        std::uint32_t listMax; // 0: any length; else 1 to listMax
        ListUnit unit;
        bool font32;           // "32x32" is a default font
    };

    TOSetupAlarm(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;
    std::uint32_t GetMemorySize(const DBase& object) override;

    bool IsListSizeInKilobytes() const override { return m_variant.unit == ListUnit::Kilobytes; }
    std::string GetDefaultFontName() const override { return "8x16"; }

    // The symbol choice as the setup records carry it, and back.
    static int GetSymbolCode(std::uint32_t symbol);
    static std::uint32_t SymbolFromCode(int code);

private:
    const Variant& m_variant;
};
