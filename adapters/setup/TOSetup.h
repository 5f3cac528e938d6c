#pragma once

#include "adapters/setup/TOSetupObject.h"
#include "terminals/AdapterCreators.h"

#include <cstdint>
#include <span>
#include <string>

class DSetup;

// The setup adapter: sends the project's whole setup as one record and reads it back. The framing
// is shared by every family; a variant names its record code and the record's field list.
class TOSetup : public TOSetupObject
{
public:
    // How one record field is written and read.
    enum class Encoding : std::uint8_t {
        IO, Short, ULong, Text, OemText, YN, Language, CharacterSet, Parity, AlarmSymbol, NewLine, ClockMode,
        DriverCode,
    };
    struct Item
    {
        DDataField& (*field)(DSetup&);  // null for the controller driver
        Encoding encoding;
    };
    struct Variant
    {
        const char* recordName;        // names the record in the transfer's messages
        std::int32_t recordCode;       // 11 "SU" or 12 "SN"
        bool jSeries;                  // the frame goes once; the old families send it twice
        std::span<const Item> record;
    };

    TOSetup(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    // State 6; the record in one frame, sent and acknowledged (twice on the old families), then the
    // setup's stored size added to bytes done. A record that does not fit whole into the frame is
    // not sent: state 38 and an info text naming the record.
    int WriteObject(TransferMessage& message, DBase& object) override;
    // State 6; the record's fields into the setup, then this adapter's memory size to bytes done.
    int ReadObject(TransferMessage& message, DBase& object) override;

    bool IsJSeries() const { return m_variant.jSeries; }
    // Baud rates from 115200 on travel as "115".
    static std::string BaudToText(std::uint32_t baud);
    static std::uint32_t BaudFromValue(std::uint32_t value);

    // Value codes of the old families' records.
    static int GetLanguageCode(std::uint32_t language);
    static std::uint32_t LanguageFromCode(int code);
    static int GetCharacterSetCode(std::uint32_t characterSet);
    static std::uint32_t CharacterSetFromCode(int code);
    static int GetNewLineCode(std::uint32_t newLine);
    static std::uint32_t NewLineFromCode(int code);
    std::string ClockModeText(std::uint32_t mode) const;

protected:
    // Nonzero when every field fitted.
    virtual int WriteFields(TransferMessage& message, DSetup& setup);
    virtual int ReadFields(TransferMessage& message, DSetup& setup);

private:
    int WriteItem(TransferMessage& message, DSetup& setup, const Item& item);
    void ReadItem(TransferMessage& message, DSetup& setup, const Item& item);

    const Variant& m_variant;
};

// The setup record variants' creators.
void AddSetupRecordCreators(NamedCreators<AdapterCreator>& creators);
