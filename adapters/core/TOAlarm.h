#pragma once

#include "adapters/core/TObject.h"
#include "core/FieldChecks.h"
#include "model/TAlarmRules.h"

#include <cstdint>
#include <memory>
#include <string_view>

class DAlarm;

// The alarm adapter's rules: which alarm fields a model offers, the longest alarm text, which
// dynamic objects an alarm text may embed, the defaults of a new alarm and the checks of an alarm
// and of each of its fields. Each variant of the families is a row of data.
class TOAlarm : public TObject, public TAlarmRules
{
public:
    // The alarm record's field list.
    enum class Layout : std::uint8_t
    {
        Old,       // letters for the switches, the text as stored
        J700,      // numbers, the acknowledge reset as 4 or 0, the terminal text
        J700_200,  // J700 and the block number
        Tarvik20,  // the acknowledge signal with its reset flag, the remote acknowledge signal
        J700_400,  // Tarvik20 with the block number, then mail, repeat and condition where offered
    };

    struct Variant
    {
        bool condition;        // Condition, ConditionValue and Repeat
        bool mailTo;
        bool alarmOnFalling;
        bool remoteAck;
        bool embeddedTypes;    // analog numbers and digital texts are embeddable kinds
        bool blockNo;
        bool groupName;
        bool embeddedObjects;  // the alarm text carries its dynamic objects
        int maxText;           // longest text; 0: the display's text columns less 2
        bool groupMustExist;   // a group name must name a group of the project (else not checked)
        bool analogSignal;     // the alarm's signal may be a word too (with a condition)
        Layout layout;
        std::uint32_t fixedSize;  // bytes of every alarm in terminal memory; 0: counted
    };

    TOAlarm(Terminal& owner, const Variant& variant) : TObject(owner), m_variant(variant) {}

    // One "AO" record; where the text embeds objects they follow it, over as many frames as they
    // need. 0 when a send failed (the message's state tells why).
    int WriteObject(TransferMessage& message, DBase& object) override;
    // A record's fields and the text objects rebuilt from its text, or (a later frame of the same
    // alarm) the embedded objects in place of their placeholders. 0 with state 41 on failure.
    int ReadObject(TransferMessage& message, DBase& object) override;
    std::uint32_t GetMemorySize(const DBase& object) override;
    // Null: the bytes every alarm takes.
    std::uint32_t MemorySize(DAlarm* alarm);
    std::string GetKindTag() const override { return {}; }

    bool WriteFields(TransferMessage& message, DAlarm& alarm);
    bool ReadFields(TransferMessage& message, DAlarm& alarm);
    // The text of the record: as stored, or composed from the text objects.
    std::string TerminalText(DAlarm& alarm);
    // Static strings of the text's letters, one placeholder string per "#" run, and (with text
    // libraries) one string of the rest of the text from an "@".
    void RebuildObjects(DAlarm& alarm) const;

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;

    bool SupportsConditionValue() const { return m_variant.condition; }
    bool SupportsCondition() const { return m_variant.condition; }
    bool SupportsRepeat() const { return m_variant.condition; }
    bool SupportsMailTo() const { return m_variant.mailTo; }
    bool SupportsAlarmOnFalling() const { return m_variant.alarmOnFalling; }
    bool SupportsIORemoteAck() const { return m_variant.remoteAck; }
    bool SupportsBlockNo() const { return m_variant.blockNo; }
    bool SupportsGroupName() const { return m_variant.groupName; }
    bool SupportsEmbeddedObjects() const override { return m_variant.embeddedObjects; }
    // Analog numbers (62) and digital texts (65) on the J families.
    bool AcceptsEmbeddedType(std::uint32_t type) const override;
    std::size_t GetMaxTextLength() const override;

    // The whole alarm, in the terminal's order; the first code that fails (0 and 1001 pass), with
    // its field in failing.
    int ValidateAlarm(DAlarm& alarm, DDataField*& failing) override;

    // A blank address, one the driver accepts (1009) and a bit (1010); on the newest generation
    // the alarm's signal may be a word as well.
    int ValidateIOActive(DDataField& field) const;
    static int ValidateIOAck(DDataField& field) { return CheckBitIO(field); }
    int ValidateIORemoteAck(DDataField& field) const;
    // Not longer than the maximum (1015), not empty (1039), no control character (1043).
    int ValidateText(std::string_view text) const override;
    // 1065 when a non-empty name names no group of the project; 1001 where not checked.
    int ValidateGroupName(const DDataField& field) const;
    int ValidateBlockNo() const;
    // Every number must be a recipient in use of the project's mail client (1075).
    int ValidateMailTo(std::string_view list) const;
    // A digital signal takes no condition (1005), an analog one needs one (1039).
    static int ValidateCondition(std::uint32_t condition, const DDataField& ioActive);
    static int ValidateConditionValue(std::string_view value, const DDataField& ioActive);

    void SetDefaults(DAlarm& alarm) const override;

    // Conditions 1 to 4 compare the signal with the value; any other value is no condition.
    static bool IsComparison(std::uint32_t condition) { return condition >= 1 && condition <= 4; }

private:
    bool HasTextLibrary() const;
    int WriteOld(TransferMessage& message, DAlarm& alarm);
    int WriteJ(TransferMessage& message, DAlarm& alarm);
    bool WriteEmbedded(TransferMessage& message, DBase& child);
    int ReadEmbedded(TransferMessage& message, DAlarm& alarm);
    // A read object takes the place of the first placeholder.
    void PlaceEmbedded(TransferMessage& message, DAlarm& alarm, std::unique_ptr<DBase> object);

    const Variant& m_variant;
};
