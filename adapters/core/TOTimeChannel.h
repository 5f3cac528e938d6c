#pragma once

#include "adapters/core/TObject.h"

#include <cstddef>
#include <string_view>

class DTimeChannel;

// The time channel adapter: the checks of a channel (its text, its bit signal and its four weekly
// intervals), the defaults of a new one and the longest text. The variants differ only in data.
class TOTimeChannel : public TObject
{
public:
    struct Variant
    {
        std::string_view name;
        std::size_t maxTextLength;
        bool refusesControlCharacters;  // codes below 32 in the text give 1043
        bool endTimeMay2400;            // an interval may end at 24:00
    };

    TOTimeChannel(Terminal& owner, const Variant& variant) : TObject(owner), m_variant(variant) {}

    // The channel record belongs to the family's record writer; this adapter reads none.
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 0; }

    int ValidateField(DDataField& field) override;

    // The text, the signal, then each interval: the first code other than 0, with its field.
    int ValidateTimeChannel(DTimeChannel& channel, DDataField*& failing) const;
    // An empty interval passes; otherwise a start day and both times, each at most 2359 (the end
    // 2400 where the variant allows it), else 1047.
    int ValidateInterval(const DDataField& interval) const;
    // 1015 when longer than the variant's text, 1039 when empty, 1043 for a control character.
    int ValidateText(std::string_view text) const;
    // A blank address or one the driver calls a bit (1009, 1010).
    static int ValidateIO(DDataField& field) { return CheckBitIO(field); }
    static void SetDefaults(DTimeChannel& channel);
    std::size_t GetMaxTextLength() const { return m_variant.maxTextLength; }

    // The variant of that class name; null for a name no model uses.
    static const Variant* FindVariant(std::string_view name);

private:
    const Variant& m_variant;
};
