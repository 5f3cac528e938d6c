#pragma once

#include "adapters/core/TOSetupObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DEnumerated;

// The user-interface setup adapter: which terminal options a model offers, their checks and the
// model's defaults.
class TOSetupUI : public TOSetupObject
{
public:
    // When an option that not every model of a variant has is offered.
    enum class Offer : std::uint8_t {
        No,
        Yes,
        ColorDisplay,  // the model's display has more than two colours
        Profile,       // the profile switch "General"/"J300HistoricalTrend" is "Yes"
        NetServices,   // the model has a network-service setup
    };
    // How the values are judged: the ZAV50 root checks luminance and speed, the ZAV90 the screen
    // saver time, the J-series the screen saver time and the colours.
    enum class Checks : std::uint8_t { Root, Series90, JSeries };

    struct Defaults
    {
        std::uint32_t screenSaveTime;
        std::optional<std::uint32_t> keyDelayTime;
        std::uint32_t bgColor;
        std::uint32_t fgColor;
        std::uint32_t windowColor;
        std::optional<std::uint32_t> trendStorage;
    };

    struct Variant
    {
        bool beep;
        bool luminanceSpeed;
        bool reverse;
        bool screenSaveTime;
        Offer colors;
        bool keyDelayTime;
        Offer trendStorage;
        Offer delimiter;
        Checks checks;
        Defaults defaults;
    };

    TOSetupUI(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;

    // The records' trend-storage code: changed values 0, all values 1; back, 0 gives changed values
    // and any other code all values.
    static int GetTrendStorageCode(std::uint32_t storage);
    static int SetTrendStorageFromCode(int code, DEnumerated& field);
    // The records' delimiter: ";", "," or a tab. Back, only those three texts set the field; any
    // other keeps it and answers false.
    static std::string GetDelimiterText(std::uint32_t delimiter);
    static bool SetDelimiterFromText(std::string_view text, DEnumerated& field);

private:
    bool IsOffered(Offer offer) const;

    const Variant& m_variant;
};
