#pragma once

#include "adapters/core/TObject.h"
#include "model/TItemRules.h"

#include <cstdint>
#include <string>
#include <string_view>

class DLogger;

// The data logger adapter: the checks of a logger (its name by the trends' name rule, the sample
// count and interval, its signals and its 16 word channels) and the defaults of a new one.
class TOLogger : public TObject, public TLoggerRules
{
public:
    using TObject::TObject;

    // One logger into the frame the container began; 1 when every field fitted.
    int WriteObject(TransferMessage& message, DBase& object) override { return WriteFields(message, object); }
    int ReadObject(TransferMessage& message, DBase& object) override { return ReadFields(message, object); }
    // What differs from a new logger, plus the memory of its samples.
    std::uint32_t GetMemorySize(const DBase& object) override;

    int ValidateField(DDataField& field) override;

    // Name, sample count and interval, the signals, then the channels: the first code other than
    // 0, with its field. The interval is rewritten in its fixed form on the way.
    int ValidateLogger(DLogger& logger, DDataField*& failing) const override;
    // The model's trend name rule.
    static int ValidateName(std::string_view name);
    // 0 gives 1021, 65535 and more 1004.
    static int ValidateSampleCount(std::int64_t count);
    // Normalises the interval text in the field (hours at most 99, minutes and seconds at most 59,
    // written "hh:mm:ss"); unreadable or zero gives 1046.
    static int ValidateSampleInt(DDataField& field);
    // Name, sample count, the interval in seconds, the signals, "StoreAll" as Y/N, the full
    // limit and signal, then the 16 channels.
    int WriteFields(TransferMessage& message, const DBase& object) const;
    // The name, then the defaults, then every field that is not empty; 0 when the data holds no
    // field at all.
    int ReadFields(TransferMessage& message, DBase& object) const;

    // Hours, minutes and seconds of "h:m:s" (one to three numbers, blanks around them), each cut
    // to its limit; false when the text cannot be read.
    static bool NormalizeTimeText(std::string_view text, std::string& normalized, int& seconds);
};
