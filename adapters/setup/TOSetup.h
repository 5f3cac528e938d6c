#pragma once

#include "adapters/core/TOSetupObject.h"
#include "adapters/core/TSetupSeries.h"
#include "terminals/AdapterCreators.h"

#include <cstdint>
#include <span>
#include <string>

class DSetup;
class TOSetupCountry;
class TOSetupPrinter;

// The setup adapter: sends the project's whole setup as one record and reads it back. The framing
// is shared by every family; a variant names its record code and the record's field list.
class TOSetup : public TOSetupObject, public TSetupSeries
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
        // The J-series and later records.
        DriverCodeLess1,  // the driver's code minus 1; read back plus 1, 2 when empty
        IOAlways,         // I/O, read back even when empty (an empty field clears it)
        BaudText,         // "115" from 115200 on
        Flag4,            // 4 when on, 0 when off; back, any number but 0 is on
        EnumMinus1,       // the enumeration value minus 1
        Double,
        DiskShort,        // a number of the disk group; 0 on a model without a disk setup
        DiskUShort,
        DiskText,         // a text of the disk group; empty on a model without a disk setup
        CardType,         // the class's card-type code
        CardSubCode,      // always 0; the card type already follows from the card-type code
        Backlight,        // On 0, Off 1, Timer 2
        PortCfg232, PortCfg422,  // the port configurations' own fields
        PortSelection,    // the port roles' terminal codes
        // The TARVIK and J700_400 records.
        ListClearIO,      // the register with the list-clear reset flag, as an I/O field with its flag
        GrSize,           // the graphic-size code, written and read back
        PrinterType, PaperType, TextOrientation, ScreenDump,  // the model's printer codes
        TrendStorage,     // the user interface's trend-storage code
        Delimiter,        // ";", "," or a tab
        AlarmFont,        // the alarm list's default font as its terminal code
        SendEmail,        // when alarms are mailed, as its terminal code
        Orientation,      // 1 on a portrait model, else 0; read back into the project
        LanguagePart, FontPart,  // the multi-language setup's two parts
        SecondControllerPort,    // controller 2's port
        TranspMode,       // the transparent-mode configuration
        PadlixPort,       // the keyboard network's port where the model has that role
        Controller8,      // fourteen fixed numbers and controller 8's four configuration strings
        // The J900 record.
        DriverCodeNotRead,  // the driver's code minus 1; an upload never changes the controller
        Zero,             // a 0, read back and ignored
        PrinterPort,      // the model's printer-port code
        KeyboardCard,     // the expansion keyboard card, written and read by its adapter
        MemoryCard,       // the memory card, written and read by its adapter
    };
    // Conditions under which a record holds an item; all that an item names must hold.
    static constexpr std::uint16_t kWhenAvailable = 1,  // the field is available on the model
        kWhenColors = 2,                               // the model has colours
        kWhenNetPort = 4,                              // the model has a station network port
        kWhenDiskGroup = 8,                            // a disk setup, or the record keeps its group
        kWhenExpansion = 16,                           // the model has expansion slots
        kWhenKeyboardCard = 32,                        // the model has the expansion keyboard card
        kWhenBacklight = 64,                           // the alarm setup offers the backlight
        kWhenSecondController = 128,                   // the model has a second controller
        kWhenMultiLanguage = 256,                      // the model has a multi-language setup
        kWhenUnicode = 512,                            // the language tables may hold 16-bit texts
        kWhenController8 = 1024,                       // the model has the internal controller 8
        kWhenPortraitFlag = 2048,                      // the record carries the portrait flag
        kWhenIndexCounted = 4096;                      // an index register the model's index setup counts
    // The families whose records hold an item.
    static constexpr std::uint8_t kFamily50_230 = 1, kFamily50_300 = 2, kFamily90 = 4, kFamily90_110 = 8,
                                  kAllFamilies = 0xFF;
    // The two classes of the TARVIK record.
    static constexpr std::uint8_t kFamilyTarvik20 = 1, kFamilyTarvik30 = 2;
    struct Item
    {
        DDataField& (*field)(DSetup&);  // null for the controller driver
        Encoding encoding;
        std::uint8_t families = kAllFamilies;
        std::uint16_t when = 0;  // the conditions
    };
    // A card type and its code in a class's record.
    struct CardCode
    {
        std::uint32_t cardType;
        int code;
    };
    struct Variant
    {
        const char* recordName;        // names the record in the transfer's messages
        std::int32_t recordCode;       // 11 "SU" or 12 "SN"
        bool jSeries;                  // the frame goes once; the old families send it twice
        std::span<const Item> record;
        std::uint8_t family = kAllFamilies;  // the record's items of this family
        bool countsDataBuffer = false;  // the setup takes the data buffer's memory
        // The groups of items that follow the record's own, in order: the fields shared with other records
        // and, in the J-series chain, each class's items appended to its parent's.
        std::span<const std::span<const Item>> groups = {};
        std::span<const CardCode> cardCodes = {};
        bool keepsOnEmpty = false;  // an empty field leaves its value (the J-series readers)
        bool storedIO = false;      // I/O fields go as their text stands, without the transfer form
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
    // The J-series records: GetSetupMemorySize of the setup. The older families: the data buffer's
    // memory on the models that count it, else 0.
    std::uint32_t GetMemorySize(const DBase& object) override;
    // Bytes a J-series setup takes in terminal memory: the model's fixed part, the drivers'
    // configuration strings and a few bytes for every setting that differs from the model's
    // default. Without a setup, the fixed part alone.
    std::uint32_t GetSetupMemorySize(const DSetup* setup) const;

    bool IsJSeries() const override { return m_variant.jSeries; }

    // The class's card-type code of a card type (0 for one the class does not know), and back
    // ("Not used" for an unknown code).
    int CardTypeToCode(std::uint32_t cardType) const;
    std::uint32_t CodeToCardType(int code) const;
    static int BacklightToCode(std::uint32_t backlight);
    static std::uint32_t CodeToBacklight(int code);

    // The clock mode's text: "M", "P", and "2" where the model has a second controller.
    std::string ClockModeText(std::uint32_t mode) const;

protected:
    // Nonzero when every field fitted.
    virtual int WriteFields(TransferMessage& message, DSetup& setup);
    virtual int ReadFields(TransferMessage& message, DSetup& setup);

private:
    int WriteItem(TransferMessage& message, DSetup& setup, const Item& item);
    int WriteBlock(TransferMessage& message, DSetup& setup, Encoding encoding);
    void ReadBlock(TransferMessage& message, DSetup& setup, Encoding encoding);
    // Controller 8's block: the fixed numbers and the driver's configuration strings. Without a
    // driver in the project the strings go empty and come back unused.
    static int WriteController8(TransferMessage& message);
    static void ReadController8(TransferMessage& message);
    // Switches the project's controller 1 to the driver of a record's driver code, unless its driver
    // already has that code.
    static void SelectController1Driver(TransferMessage& message, int code);
    // Calls the visitor on the record's items and then the appended groups' until it answers false;
    // true when it never did.
    template <class Visitor>
    bool ForEachItem(Visitor&& visit) const
    {
        for (const Item& item : m_variant.record)
            if (!visit(item))
                return false;
        for (const std::span<const Item> group : m_variant.groups)
            for (const Item& item : group)
                if (!visit(item))
                    return false;
        return true;
    }
    void ReadItem(TransferMessage& message, DSetup& setup, const Item& item);
    bool Holds(const Item& item, DSetup& setup) const;
    // The model's adapter of the kind offers the field.
    bool Offers(AdapterKind kind, const DDataField& field) const;
    // The model's country adapter, whose codes the record carries; null without one.
    const TOSetupCountry* Country() const;
    // The model's printer adapter, whose option codes the later records carry; null without one.
    const TOSetupPrinter* Printer() const;

    const Variant& m_variant;
};

// The setup record variants' creators.
void AddSetupRecordCreators(NamedCreators<AdapterCreator>& creators);
void AddJSeriesSetupCreators(NamedCreators<AdapterCreator>& creators);
void AddTarvikSetupCreators(NamedCreators<AdapterCreator>& creators);
