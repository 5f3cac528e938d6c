#pragma once

#include "adapters/core/TOSetupObject.h"

#include <string_view>

// The system-signal adapter. A variant is two rows over the seventeen signals (in kSignalKeys
// order): which signals it offers ('1', '0', or 'T' for models without touch keys) and how it
// checks each ('W' word register, 'B' bit, 'L' word while offered, 'C' the command text length,
// '-' no check).
class TOSetupSystemSignals : public TOSetupObject, public TSystemSignalsRules
{
public:
    struct Variant
    {
        std::string_view offered;
        std::string_view checks;
    };

    static constexpr std::string_view kSignalKeys[17] = {
        "IODisplay", "IONewDisplay", "IOPrinter", "IOBeep", "IOVFLum", "IONoProtCtrl", "IOReverse",
        "IOBacklight", "IOCursorCtrl", "IOCursorMove", "IORecipeCtrl", "IOCurrentRecipe",
        "IOLibraryIndex", "Commands", "IOCurrentRecipeDiretory", "IOPrinterStatus", "IODimBackLight",
    };

    TOSetupSystemSignals(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;
    // Every signal blank and the command text empty, but for the printer status and the dimmed
    // backlight.
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;

    // The longest command text: the display's text columns.
    std::size_t GetCommandsMaxLength() const override;

private:
    // The signal's column; -1 for other keys.
    static int SignalIndex(std::string_view key);

    const Variant& m_variant;
};
