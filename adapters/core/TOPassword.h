#pragma once

#include "adapters/core/TObject.h"
#include "model/TItemRules.h"

#include <cstdint>
#include <string>
#include <string_view>

class DPassword;

// The password adapter: which login fields a model has, their checks, the defaults of the
// project's password object and its limits. The variants differ only in data: which of the later
// fields they have and whether passwords are digits only.
class TOPassword : public TObject, public TPasswordRules
{
public:
    // The order of the fields in the password record.
    enum class Layout : std::uint8_t {
        Base,      // signals, time-out, per level: number, password
        J300,      // ... per level: number, password, confirmation text
        J300_110,  // the J300 fields, group end, current level, RUN->DIVA password
        J700_200,  // passwords and confirmation texts in two groups of eight, then as J300_110
        J200,      // current level and RUN->DIVA password before the levels
    };

    struct Variant
    {
        std::string_view name;
        Layout layout;
        bool confirmText;           // a confirmation text per level
        bool currentLevel;          // the current-level register and the RUN->DIVA password
        bool loginLevel;            // the login-level signal and the automatic login
        bool digitsOnly;            // passwords hold digits and blanks only (1043)
        std::uint32_t memorySize;
    };

    TOPassword(Terminal& owner, const Variant& variant) : TObject(owner), m_variant(variant) {}

    // The password record (code 28) in one frame: 1 when the terminal acknowledged it. A record
    // whose fields do not all fit is not sent (state 38 and a message naming it).
    int WriteObject(TransferMessage& message, DBase& object) override;
    // Reads the record and counts the memory size as done; 1.
    int ReadObject(TransferMessage& message, DBase& object) override;
    std::string GetKindTag() const override { return "PW"; }
    std::uint32_t GetMemorySize(const DBase&) override { return m_variant.memorySize; }

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;

    // The signals, the time-out, every level's password (and confirmation text), then the
    // current-level register and the RUN->DIVA password: the first code other than 0, with its field.
    int ValidatePasswords(DPassword& password, DDataField*& failing) const override;
    // Longer than the password length gives 1015; in the digit-only variants any other character
    // than a digit or a blank 1043.
    int ValidatePassword(std::string_view text) const;
    // 1001 where the variant has no confirmation texts; else longer than 20 gives 1015.
    int ValidateConfirmText(std::string_view text) const;
    // The record's fields in the variant's layout; 1 when every field fitted.
    int WriteFields(TransferMessage& message, const DPassword& password) const;
    // Each level's texts go to the entry its number names; numbers outside 1 to 8 are skipped
    // with their texts. The base and J700_200 layouts start from the defaults. Returns 1.
    int ReadFields(TransferMessage& message, DPassword& password) const;

    static constexpr std::size_t GetMaxPasswordLength() { return 8; }
    static constexpr std::size_t GetMaxConfirmTextLength() { return 20; }
    static constexpr int GetLevelCount() { return 8; }

    // The variant of that class name; null for a name no model uses.
    static const Variant* FindVariant(std::string_view name);

private:
    const Variant& m_variant;
};
