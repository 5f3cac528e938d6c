#pragma once

#include "adapters/setup/TOSetupObject.h"
#include "terminals/AdapterCreators.h"

#include <cstdint>
#include <span>
#include <string>

class DSetup;
class TOSetupCountry;

// The setup adapter: sends the project's whole setup as one record and reads it back. The framing
// is shared by every family; a variant names its record code and the record's field list.
class TOSetup : public TOSetupObject
{
public:
    // How one record field is written and read.
    enum class Encoding : std::uint8_t {
        IO, Short, UShort, ULong, Text, OemText, YN, Language, CharacterSet, Parity, AlarmSymbol, NewLine,
        ClockMode, DriverCode, Port, Station, Handshake,
        YNWhenOffered,    // Y/N, written and read only where the model offers the field
        GrSizeWhenOffered,  // the graphic-size code, always written, read back only where offered
        BaudWrapped16,    // an unsigned rate; one above 115200 read back is cut to its low 16 bits
        SignedBaudWrapped16,  // an unsigned rate; a negative one read back wrapped through 16 bits
    };
    // The families whose records hold an item.
    static constexpr std::uint8_t kFamily50_230 = 1, kFamily50_300 = 2, kFamily90 = 4, kFamily90_110 = 8,
                                  kAllFamilies = 0xFF;
    struct Item
    {
        DDataField& (*field)(DSetup&);  // null for the controller driver
        Encoding encoding;
        std::uint8_t families = kAllFamilies;
    };
    struct Variant
    {
        const char* recordName;        // names the record in the transfer's messages
        std::int32_t recordCode;       // 11 "SU" or 12 "SN"
        bool jSeries;                  // the frame goes once; the old families send it twice
        std::span<const Item> record;
        std::uint8_t family = kAllFamilies;  // the record's items of this family
        bool countsDataBuffer = false;  // the setup takes the data buffer's memory
    };

    TOSetup(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    // State 6; the record in one frame, sent and acknowledged (twice on the old families), then the
    // setup's stored size added to bytes done. A record that does not fit whole into the frame is
    // not sent: state 38 and an info text naming the record.
    int WriteObject(TransferMessage& message, DBase& object) override;
    // State 6; the record's fields into the setup, then this adapter's memory size to bytes done.
    int ReadObject(TransferMessage& message, DBase& object) override;
    // The record carries every value: a number sent as a short keeps five digits, so a larger one
    // (115200 baud on the ZAV50_230) gives 1004 on its field.
    int ValidateObject(DBase& object, DDataField*& failing) override;
    // The data buffer's memory on the models that count it, else 0.
    std::uint32_t GetMemorySize(const DBase& object) override;

    bool IsJSeries() const { return m_variant.jSeries; }
    // Baud rates from 115200 on travel as "115".
    static std::string BaudToText(std::uint32_t baud);
    static std::uint32_t BaudFromValue(std::uint32_t value);

    // The clock mode's text: "M", "P", and "2" where the model has a second controller.
    std::string ClockModeText(std::uint32_t mode) const;

protected:
    // Nonzero when every field fitted.
    virtual int WriteFields(TransferMessage& message, DSetup& setup);
    virtual int ReadFields(TransferMessage& message, DSetup& setup);

private:
    int WriteItem(TransferMessage& message, DSetup& setup, const Item& item);
    void ReadItem(TransferMessage& message, DSetup& setup, const Item& item);
    bool Holds(const Item& item) const { return (item.families & m_variant.family) != 0; }
    // The model's adapter of the kind offers the field.
    bool Offers(AdapterKind kind, const DDataField& field) const;
    // The model's country adapter, whose codes the record carries; null without one.
    const TOSetupCountry* Country() const;

    const Variant& m_variant;
};

// The setup record variants' creators.
void AddSetupRecordCreators(NamedCreators<AdapterCreator>& creators);
