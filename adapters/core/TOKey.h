#pragma once

#include "adapters/core/TObject.h"
#include "model/TKeyRules.h"
#include "project/NewProjectDefaults.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class DKey;
class Terminal;
class TransferMessage;

// The function key adapter: which key functions and key fields a model offers, the checks of a key
// and the defaults of a new one. The variants of the families form one tree; each variant is a row
// of data (its base, its own decisions on key functions, the generation of its fields).
class TOKey : public TObject, public KeyDefaults, public TKeyRules
{
public:
    // The field generations: the block jump from the 90_11 keys on; value and I/O event from the
    // J700_200 keys on; the event value (and analog I/O) from the J900_410 keys on.
    enum class Generation : std::uint8_t { Root, Series90_11, J700, J700_200, J900_410 };

    // How a variant decides one key function; anything it does not decide goes to its base.
    enum class Rule : std::uint8_t {
        Allow,
        Refuse,
        AllowWithoutTouch,       // refused on a model with touch keys
        RefuseWithTouch,         // with touch keys refused, else the base decides
        RefuseForFamily,         // refused on the TARVIK models, else the base decides
        AllowWithAppendRecipe,   // the user setting "General"/"AppendRecipe" is "Yes", else the base
        AllowWithDirectories,    // the project's recipe directories are on, else the base
        AllowWithAlarms,         // the model has alarms, else refused
    };
    struct TypeRule
    {
        std::uint32_t first;
        std::uint32_t last;
        Rule rule;
    };
    // The key record layouts of the families, one row of fields each.
    enum class Layout : std::uint8_t { Old, J700, J700_200, J900_410, J200, J900_600, J200_600 };
    struct Variant
    {
        const Variant* base;              // null for the root: what it does not allow is refused
        std::span<const TypeRule> rules;
        Generation generation;
        bool presetsKeys;                 // a new key 14 to 18 gets an alarm, info or jump function
        Layout layout;
    };

    TOKey(Terminal& owner, const Variant& variant) : TObject(owner), m_variant(variant) {}

    // One key's part of the key record the key container frames; 1 when every field fitted.
    int WriteObject(TransferMessage& message, DBase& object) override;
    // The next key of the received record; 0 when no field is left.
    int ReadObject(TransferMessage& message, DBase& object) override;
    int WriteFields(TransferMessage& message, const DKey& key) const;
    int ReadFields(TransferMessage& message, DKey& key) const;

    // The text of a key function in the record: the mnemonic, for Increment, Decrement and Set
    // followed by the value where the model's keys have one, for Macro in the newest records.
    std::string GetMnemonic(std::uint32_t function, std::uint32_t value) const;
    // The function a record's function text stands for (1, an I/O reference, when it matches no
    // mnemonic); argument is what follows a mnemonic that carries a number ("BL12": "12"), else
    // the part before the first ";".
    static std::uint32_t FunctionOfText(std::string_view text, std::string_view* argument = nullptr);
    // Stores the function of a record's text into the key: type, and the value of Increment,
    // Decrement and Set where the model's keys have one.
    void ParseFunction(std::string_view text, DKey& key) const;
    // An event kind on the wire is its value less one; codes outside 1 to 7 read as Momentary.
    static std::int32_t GetEventCode(std::uint32_t event) { return event >= 1 && event <= 8 ? std::int32_t(event) - 1 : 0; }
    static std::uint32_t EventFromCode(std::int32_t code) { return code >= 1 && code <= 7 ? std::uint32_t(code) + 1 : 1; }

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;

    // The key as a whole: number, function, security level, block, I/O and its event kind; the first
    // code other than 0 with its field in failing.
    int ValidateKey(DKey& key, DDataField*& failing) override;
    int ValidateType(std::uint32_t type) const override;
    int ValidateIO(DDataField& field) const;
    int ValidateIOEventType(std::uint32_t event) const;
    void SetDefaults(DKey& key) const override;
    void InitNewKey(std::uint32_t number, DKey& key) const override;
    // A defined key keeps its number.
    void ApplyKeyDefaults(std::uint32_t number, DKey& key) override;

    // A number of one of the model's key groups (function keys, extended keys, block keys) or of
    // its expansion keyboard's range; else 1002.
    static int ValidateKeyNo(const Terminal& terminal, std::int64_t number);

private:
    bool IsAtLeast(Generation generation) const { return m_variant.generation >= generation; }
    int Decide(const Variant& variant, std::uint32_t type) const;
    std::string FunctionText(const DKey& key) const;
    // Inside an extended-key record (code 18) keys are numbered from 1 at the range's first key.
    std::uint32_t FirstExtendedKey() const;

    const Variant& m_variant;
};

// The key adapter of the expansion keyboard stations: the newest family's rules.
const TOKey::Variant& KeyboardKeyVariant();
