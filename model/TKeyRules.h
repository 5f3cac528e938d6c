#pragma once

#include <cstdint>

class DDataField;
class DKey;
class DLED;
class TerminalPainter;

// What the function keys, LEDs and expansion keyboards of the model ask of their terminal
// adapters. A key, LED or keyboard adapter derives from TObject and from the matching interface;
// the model finds it with dynamic_cast from the adapter the terminal hands out and reaches the
// adapter's records through its ObjectAdapter side the same way.

// The function key adapter: the defaults of a new key and the checks of a key and of its function.
class TKeyRules
{
public:
    virtual ~TKeyRules() = default;

    // The key as a whole: the first code other than 0, with its field in failing.
    virtual int ValidateKey(DKey& key, DDataField*& failing) = 0;
    // Whether the model's keys may have that function (0) or not.
    virtual int ValidateType(std::uint32_t type) const = 0;
    virtual void SetDefaults(DKey& key) const = 0;
    // The defaults of the key of that number, which may preset its function.
    virtual void InitNewKey(std::uint32_t number, DKey& key) const = 0;
};

// The LED adapter: the checks of an LED definition.
class TLEDRules
{
public:
    virtual ~TLEDRules() = default;

    // The first code other than 0, with its field in failing.
    virtual int ValidateLED(DLED& led, DDataField*& failing) = 0;
    // Whether the number names one of the LEDs the adapter judges (0) or not.
    virtual int ValidateNumber(std::int64_t number) const = 0;
};

// The expansion keyboard adapter: the key and LED adapters its keys and LEDs are judged by when
// the model has none of its own, and the painter of its keyboard.
class TKeyboardRules
{
public:
    virtual ~TKeyboardRules() = default;

    virtual TKeyRules& GetKeyAdapter() = 0;
    virtual TLEDRules& GetLEDAdapter() = 0;
    virtual TerminalPainter& GetKeyboardPainter() = 0;
};
