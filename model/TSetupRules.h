#pragma once

#include "terminals/AdapterQueries.h"

#include <cstddef>
#include <cstdint>
#include <string>

class DBase;
class DDataField;

// What the setup objects of the model ask of their terminal adapters. Every setup adapter derives
// from TObject and from TSetupObjectRules; an adapter that answers one of the kind questions below
// also derives from the matching interface. The model finds them with dynamic_cast from the adapter
// the terminal hands out.

// Every setup adapter: the model's defaults of a new object and the check of a whole object.
class TSetupObjectRules
{
public:
    virtual ~TSetupObjectRules() = default;

    virtual void SetDefaults(DBase& object) = 0;
    // The first code other than 0 of the object's checks, with its field in failing (null when the
    // object passes); 0 when it passes.
    virtual int ValidateObject(DBase& object, DDataField*& failing) = 0;
};

// The alarm setup adapter: what the alarm list length counts and the font of a new alarm setup.
class TSetupAlarmRules
{
public:
    virtual ~TSetupAlarmRules() = default;

    virtual bool IsListSizeInKilobytes() const = 0;
    virtual std::string GetDefaultFontName() const = 0;
};

// The clock setup adapter: the longest date and time format.
class TSetupClockRules
{
public:
    virtual ~TSetupClockRules() = default;

    virtual std::size_t GetFormatMaxLength() const = 0;
};

// The system signal setup adapter: the longest command text.
class TSystemSignalsRules
{
public:
    virtual ~TSystemSignalsRules() = default;

    virtual std::size_t GetCommandsMaxLength() const = 0;
};

// The recipe signal setup adapter: the recipe directories the model has.
class TRecipeSignalsRules
{
public:
    virtual ~TRecipeSignalsRules() = default;

    virtual int GetDirectoryCount() const = 0;
};

// The expansion port setup adapter: its slots and the check of one slot.
class TExpansionPortsRules : public TExpansionSlots
{
public:
    // The card type of slot 1 or 2 and the rule for the pair; the first failing code, with its
    // field in failing.
    virtual int ValidateSlot(DBase& object, DDataField*& failing, int slot) const = 0;
};

// The multi-language setup adapter: the font of a new language.
class TMultiLanguageRules
{
public:
    virtual ~TMultiLanguageRules() = default;

    virtual std::string GetDefaultFontName() const = 0;
};

// The port configuration adapters: the defaults of a port's configuration for a controller.
class TPortConfigRules
{
public:
    virtual ~TPortConfigRules() = default;

    virtual void SetDefaults(DBase& object, int controller) = 0;
};

// The network service adapter: which services the model offers and its most clients.
class TNetServiceRules
{
public:
    virtual ~TNetServiceRules() = default;

    virtual bool SupportsService(std::uint32_t type) const = 0;
    virtual std::uint32_t GetMaxClients() const = 0;
};

// The network connection adapter: the longest login text.
class TNetConnectionRules
{
public:
    virtual ~TNetConnectionRules() = default;

    virtual std::size_t GetMaxTextLength() const = 0;
};

// The network account adapter: the access rights the model uses and the longest login text.
class TNetAccountRules
{
public:
    virtual ~TNetAccountRules() = default;

    virtual bool IsAccessRightUsed(int index) const = 0;
    virtual std::size_t GetMaxTextLength() const = 0;
};
