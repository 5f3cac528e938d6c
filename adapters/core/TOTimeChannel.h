#pragma once

#include "adapters/core/TObject.h"
#include "core/FieldChecks.h"
#include "model/DTimeChannel.h"
#include "model/TItemRules.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class DTimeChannel;

// The time channel adapter: the checks of a channel (its text, its bit signal and its four weekly
// intervals), the defaults of a new one and the longest text. The variants differ only in data.
class TOTimeChannel : public TObject, public TTimeChannelRules
{
public:
    struct Variant
    {
        std::string_view name;
        std::size_t maxTextLength;
        bool refusesControlCharacters;  // codes below 32 in the text give 1043
        bool endTimeMay2400;            // an interval may end at 24:00
        bool terminalText;              // the text goes as its library reference in library mode
        std::uint32_t memorySize;       // bytes of every channel; 0: counted from its fields
    };

    TOTimeChannel(Terminal& owner, const Variant& variant) : TObject(owner), m_variant(variant) {}

    // The channel record (code 16) in a frame of its own, its memory size counted as done. A
    // record that does not fit is not sent (state 38 and a message naming it).
    int WriteObject(TransferMessage& message, DBase& object) override;
    // 0 with state 41 when the record holds no field.
    int ReadObject(TransferMessage& message, DBase& object) override;
    // A fixed size in the older families; else what differs from a new channel costs.
    std::uint32_t GetMemorySize(const DBase& object) override;

    int ValidateField(DDataField& field) override;

    // The text, the signal, then each interval: the first code other than 0, with its field.
    int ValidateTimeChannel(DTimeChannel& channel, DDataField*& failing) const override;
    // An empty interval passes; otherwise a start day and both times, each at most 2359 (the end
    // 2400 where the variant allows it), else 1047 with the part at fault: the first of the start
    // day and the times that is missing, else the time past the day's end.
    int ValidateInterval(DTimeChannel::IntervalField& interval, DDataField*& part) const;
    // 1015 when longer than the variant's text, 1039 when empty, 1043 for a control character.
    int ValidateText(std::string_view text) const;
    // A blank address or one the driver calls a bit (1009, 1010).
    static int ValidateIO(DDataField& field) { return CheckBitIO(field); }
    std::size_t GetMaxTextLength() const override { return m_variant.maxTextLength; }
    // The signal, the text, then per interval the two days (Sunday is 0 on the wire) and the
    // hours and minutes of both times; 1 when every field fitted.
    int WriteFields(TransferMessage& message, const DTimeChannel& channel) const;
    int ReadFields(TransferMessage& message, DTimeChannel& channel) const;
    // The intervals of the model's time channel descriptor (at most four).
    int GetIntervalCount() const;

    // The variant of that class name; null for a name no model uses.
    static const Variant* FindVariant(std::string_view name);

private:
    const Variant& m_variant;
};
