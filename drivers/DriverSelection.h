#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class DriverDll;

// The driver of one controller: driver id (the library's file name without extension), protocol
// name and PLC model name as the driver reports them. Driver ids of older projects are converted to
// the present ones whenever a selection is made or assigned.
class DriverSelection
{
public:
    DriverSelection() = default;
    DriverSelection(std::string driver, std::string protocol, std::string model);
    DriverSelection(const DriverSelection& other);
    DriverSelection& operator=(const DriverSelection& other);
    ~DriverSelection() = default;

    // Equal when all three texts are equal, letter case included.
    bool operator==(const DriverSelection& other) const;
    bool operator!=(const DriverSelection& other) const { return !(*this == other); }

    const std::string& GetDriver() const { return m_driver; }
    const std::string& GetProtocol() const { return m_protocol; }
    const std::string& GetModel() const { return m_model; }
    bool IsEmpty() const { return m_driver.empty() && m_protocol.empty() && m_model.empty(); }

    // The user's default selection of new projects, in the profile section "General".
    void LoadDefault();
    void SaveAsDefault() const;
    // Whether all three texts are set and the driver opens with them.
    bool IsAvailable() const;

    // The controller of an older project file or terminal, looked up in the legacy controller
    // table; empty when no row matches.
    void FromLegacyCode(std::uint32_t code, std::uint16_t variant, std::uint32_t computerLink, std::uint32_t fieldbus);
    void FromLegacyVariant(std::uint32_t code, std::string_view variantText, std::uint32_t computerLink,
                           std::uint32_t fieldbus);

    // This selection's row of the legacy controller table; 0 or empty when it has none.
    std::uint32_t GetLegacyModelCode() const;
    std::uint16_t GetLegacyVariantNumber() const;
    std::string GetLegacyVariantText() const;
    std::string GetLegacyModelName() const;
    std::uint32_t IsLegacyComputerLink() const;
    std::uint32_t IsLegacyFieldbus() const;

private:
    friend void ConvertLegacyDriverName(DriverSelection& selection);

    std::string m_driver;
    std::string m_protocol;
    std::string m_model;
};

// Replaces a combined driver id of older projects by the present one, chosen by the protocol.
void ConvertLegacyDriverName(DriverSelection& selection);
// The legacy model code of the first model row that has name as an alias (letter case ignored).
std::uint32_t FindLegacyModelCode(std::string_view name);

// Scans the drivers (for the terminal model's family) and opens the first whose id equals the
// selection's driver and which accepts its protocol and model; null when none does.
std::unique_ptr<DriverDll> OpenDriverForSelection(const DriverSelection& selection, int terminalModelId);
std::unique_ptr<DriverDll> OpenDriverForLegacyCode(std::uint32_t code, std::uint16_t variant,
                                                   std::uint32_t computerLink, std::uint32_t fieldbus,
                                                   int terminalModelId);
std::unique_ptr<DriverDll> OpenDriverForLegacyAlias(std::string_view name, std::uint16_t variant,
                                                    std::uint32_t computerLink, std::uint32_t fieldbus,
                                                    int terminalModelId);
std::unique_ptr<DriverDll> OpenDriverForLegacyVariant(std::uint32_t code, std::string_view variantText,
                                                      std::uint32_t computerLink, std::uint32_t fieldbus,
                                                      int terminalModelId);
std::unique_ptr<DriverDll> OpenDriverForLegacyAliasVariant(std::string_view name, std::string_view variantText,
                                                           std::uint32_t computerLink, std::uint32_t fieldbus,
                                                           int terminalModelId);
