#pragma once

#include "drivers/ConfigStringList.h"
#include "model/DItemClass.h"

class DriverDll;

// The configuration strings of one controller's driver (1, 2 or 8), kept with the project so the
// driver is configured the same way when the project opens again. The controller number is part
// of the text form but not of the project file: a configuration read from a file is for
// controller 1.
class DDriverConfig final : public DFieldItem<DDriverConfig, DBase, kTypeDriver>
{
public:
    static const RuntimeClass kRuntimeClass;

    explicit DDriverConfig(std::int32_t controller = 1) { m_driverIndex.SetValue(controller); }

    DInteger m_driverIndex{"DriverIndex"};

    ConfigStringList& GetStrings() { return m_strings; }
    const ConfigStringList& GetStrings() const { return m_strings; }
    std::uint16_t GetCount() const { return m_strings.GetCount(); }
    bool ReadFromDriver(DriverDll* driver) { return m_strings.ReadFromDriver(driver); }
    bool ApplyToDriver(DriverDll* driver) const { return m_strings.ApplyToDriver(driver); }

    // The base part, then a 16-bit count and the strings in order.
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    bool IsSupportedByTerminal() const override { return true; }
    // Same type and controller, then the strings as ConfigStringList compares them; in verify mode
    // every difference is reported.
    bool IsEquivalent(const DBase& other) const override;
    bool IsDifferent(const DBase& other) const { return !IsEquivalent(other); }
    bool PurgeUnsupported(bool) override { return false; }
    // After the fields, one "name=value" line per string.
    bool WriteFieldsText(TextFormFile& file) override;
    // Starts with no strings; lines no field takes become strings.
    bool ReadText(TextFormFile& file) override;
    bool ReadFieldText(TextFormFile& file) override;
    // The strings the controller's driver reports now, not the stored ones; nothing when the
    // controller has no driver.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

private:
    ConfigStringList m_strings;
};
