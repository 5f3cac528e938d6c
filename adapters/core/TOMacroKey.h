#pragma once

#include "adapters/core/TObject.h"
#include "core/FieldChecks.h"
#include "model/TItemRules.h"

#include <cstdint>
#include <string>
#include <string_view>

class DMacroKey;

// The macro step adapter: a step's fields in the macro record, the checks of a step (an I/O step
// with its event kind, or a block jump), the defaults of a new one and its memory size. Every step
// field exists. Its two variants differ only in the record layout of a step.
class TOMacroKey : public TObject, public TMacroKeyRules
{
public:
    struct Variant
    {
        std::string_view name;
        // The event code and value as fields of their own behind the security level, instead of
        // ";"-parts of the function text.
        bool separateEvent;
    };

    TOMacroKey(Terminal& owner, const Variant& variant) : TObject(owner), m_variant(variant) {}

    // The step's fields behind its slot number; 1 when every field fitted.
    int WriteObject(TransferMessage& message, DBase& object) override;
    // The slot number, the function text, the security level (and the event); 0 when no field is left.
    int ReadObject(TransferMessage& message, DBase& object) override;
    // An I/O reference, 8 bytes, 3 more with digital dynamics, and the object overheads.
    std::uint32_t GetMemorySize(const DBase& object) override;

    int ValidateField(DDataField& field) override;

    // Function, security level, then by function the event kind and the address against it: the
    // first code other than 0, with its field.
    int ValidateMacroKey(DMacroKey& step, DDataField*& failing) const override;
    static int ValidateIO(DDataField& field) { return CheckIO(field); }
    // A value that is negative as a signed 32-bit number gives 1003.
    static int ValidateValue(std::int64_t value);

    // Kinds 2 to 8 give kind - 1, anything else 0; back, codes 1 to 7 give code + 1, others 1.
    static std::uint32_t GetEventCode(std::uint32_t kind);
    static std::uint32_t SetEventFromCode(std::uint32_t code, DDataField& kindField);
    // "BL" and the block for a block jump; for an I/O step the reference (in the first layout with
    // ";" and the event code, and for the kinds 5 to 8 ";" and the event value).
    std::string GetFunctionText(const DMacroKey& step) const;
    // A text beginning with "BL" is a block jump, anything else an I/O step.
    static void ParseFunction(std::string_view text, DMacroKey& step, bool separateEvent);

    // The variant of that class name; null for a name no model uses.
    static const Variant* FindVariant(std::string_view name);

private:
    const Variant& m_variant;
};

// The macro adapter: a whole macro into the frame the macro list began: the tag, the number, the
// name and eight step slots, default steps filling the slots past the macro's steps.
class TOMacroEventContainer : public TObject
{
public:
    using TObject::TObject;
    // 1 when everything fitted.
    int WriteObject(TransferMessage& message, DBase& object) override;
    // Keeps the steps that do something; an unnamed macro with steps is called "Macro <number>".
    // 0 when the record holds no field.
    int ReadObject(TransferMessage& message, DBase& object) override;
    std::string GetKindTag() const override { return "MC"; }

    static constexpr int kSlotCount = 8;
};
