#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class Archive;
class TextFormFile;

// Kind codes: IsKindOf(code) is true for the code of a field's class and of every class it derives
// from. Generic code finds the fields of a kind in an object by them (I/O addresses, colours ...).
enum FieldKind : int {
    kKindString = 1,
    kKindWString = 2,
    kKindUnsigned = 4,
    kKindUnsignedLong = 5,
    kKindEnumerated = 6,
    kKindBoolean = 7,
    kKindDouble = 8,
    kKindInteger = 9,
    kKindFixedFont = 10,
    kKindFont = 11,
    kKindIOValue = 12,
    kKindBaudrate = 13,
    kKindBgColor = 14,
    kKindBlockNo = 15,
    kKindColor = 16,
    kKindDateSwitch = 17,
    kKindDecimal = 18,
    kKindDirection = 19,
    kKindFgColor = 20,
    kKindFrame = 21,
    kKindGain = 22,
    kKindGridSwitch = 23,
    kKindGridColor = 24,
    kKindGroupName = 25,
    kKindIOActive = 26,
    kKindIODisplay = 27,
    kKindIOPrinter = 28,
    kKindIOUnAck = 29,
    kKindLineWidth = 30,
    kKindMan = 31,
    kKindMaxValue = 32,
    kKindMinValue = 33,
    kKindName = 34,
    kKindNeedleColor = 35,
    kKindObjectNo = 36,
    kKindOffset = 37,
    kKindParity = 38,
    kKindPassword = 39,
    kKindPattern = 40,
    kKindPosition = 41,
    kKindReverse = 42,
    kKindScaleColor = 43,
    kKindScaleDiv = 44,
    kKindScaleTic = 45,
    kKindSecurityLevel = 46,
    kKindSize = 47,
    kKindStation = 48,
    kKindSymbol = 49,
    kKindSymbolOff = 50,
    kKindSymbolOn = 51,
    kKindText = 52,
    kKindTextW = 53,
    kKindTextAdjust = 54,
    kKindTextColor = 55,
    kKindTimeSwitch = 58,
    kKindKeyType = 59,
    kKindValueForm = 60,
    kKindWeekdaySwitch = 61,
    kKindScreenSize = 62,
    kKindRgb = 63,
    kKindLogFont = 64,
    kKindMultiLangString = 65,
    kKindTextOn = 66,
    kKindTextOff = 67,
};

// A typed property of a data object, declared as a member of its owner. The kind (DUnsigned,
// DString ...) holds the value and its conversions; a nested class of the owner derives from a kind
// where the field needs behaviour of its own (a terminal-dependent range, a check by the adapter).
// The owner's field table hands its fields to the generic operations: archive, text form, copy,
// compare, validation.
class DDataField
{
public:
    explicit DDataField(const char* keyName)
        : m_keyName(keyName), m_keyLength(std::uint16_t(keyName ? std::char_traits<char>::length(keyName) : 0))
    {
    }
    virtual ~DDataField() = default;

    // The key in the text form.
    const char* GetKeyName() const { return m_keyName; }
    // The same with its length, known from construction: the text form writes and matches keys
    // without measuring them again.
    std::string_view GetKeyView() const { return {m_keyName, m_keyLength}; }
    // An older key that reading accepts as well (never written); null when none.
    virtual const char* GetLegacyKeyName() const { return nullptr; }

    // Value equality and copy with a field of the same kind.
    virtual bool IsEqual(const DDataField& other) const;
    virtual void CopyFrom(const DDataField& other);
    // Whether the field exists on the current terminal model.
    virtual bool IsAvailable() const { return true; }

    // The value as display text, and set from display text.
    virtual std::string GetText() const = 0;
    virtual void SetText(std::string_view text) = 0;
    virtual void Serialize(Archive& archive) = 0;
    // Whether a text / the current value would be acceptable.
    virtual bool IsValidText(std::string_view text) const;
    virtual bool IsValid() const { return true; }

    // The value as the text form writes it after "key="; nullopt when no line is to be written.
    virtual std::optional<std::string> GetTextFormValue() const { return GetText(); }
    // Takes the value of a text-form line that carries the field's key; false when the line is not
    // taken (the value stays).
    virtual bool SetFromTextFormValue(std::string_view value);
    // Writes the field's entry ("key=value", or "key_N=value" for a repeat index N >= 0).
    virtual bool WriteText(TextFormFile& file, int repeatIndex) const;
    // Takes the file's current line when its key is the field's (or its legacy key) and the value
    // is accepted; false leaves the line to other fields.
    virtual bool ReadText(const TextFormFile& file, int repeatIndex);

    // The choices a dialog offers; none for most kinds.
    virtual std::optional<std::string> GetChoiceText(int index) const;
    virtual int GetChoiceCount() const { return 0; }

    virtual bool IsKindOf(int kind) const;
    // A new field with the same value; null where the kind offers no copy.
    virtual std::unique_ptr<DDataField> Clone() const { return nullptr; }

    // Sets the text and answers it as the field shows it after conversion.
    std::string SetTextNormalized(std::string_view text);
    bool TextEquals(std::string_view text) const { return GetText() == text; }

    // Helpers for nested fields that the terminal judges: asks the current terminal's adapter of
    // the owning object kind to validate a candidate field (the code goes to the validation
    // message; true only for valid codes), or whether the model uses the field. A model without the
    // kind refuses the candidate and does not use the field; a model whose adapter of the kind is not
    // built into this program answers as the kind's base adapter (ModelQueries::FindFieldAdapter).
    static bool ValidateWithAdapter(std::uint32_t ownerType, DDataField& candidate);
    static bool IsUsedByAdapter(std::uint32_t ownerType, const DDataField& field);

protected:
    DDataField(const DDataField&) = default;
    DDataField& operator=(const DDataField&) = default;

private:
    const char* m_keyName;  // a string literal
    std::uint16_t m_keyLength;
};
