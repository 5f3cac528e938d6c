/*
 * Pins the codes and characters that setup fields travel as, apart from whole records. A case
 * converts a value to its code and that code back; the two ends need not agree, since values can
 * share a code and an unknown code may fall back to a default, so the tables also give the value
 * read back. Country codes depend on the model and printer options on the generation, so those
 * tests go through an adapter object, while the shared codes are checked through static functions.
 * The last test covers a limit that the setup check enforces.
 */
#include "adapters/setup/TOPorts.h"
#include "adapters/setup/TOSetup.h"
#include "adapters/setup/TOSetupAlarm.h"
#include "adapters/setup/TOSetupCountry.h"
#include "adapters/setup/TOSetupModem.h"
#include "adapters/setup/TOSetupPrinter.h"
#include "adapters/setup/TOSetupUI.h"
#include "core/DEnumerated.h"
#include "core/Validation.h"
#include "model/DCommPort.h"
#include "model/DSetup.h"
#include "model/DSetupUI.h"
#include "tests/model/SetupTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Country codes by the model's own table: what a value is sent as, and what that code reads back as.
struct CountryCase
{
    const char* model;
    // Chooses which of the adapter's two conversions the case tests: character set when true,
    // language when false.
    bool characterSet;
    std::uint32_t value;
    int code;
    // Differs from the value where the model has no code for it: on the ZAVJ300_110 character set
    // 5 goes out as 0, and 0 reads back as 1.
    std::uint32_t readBack;
};

TEST(SetupValueCodes, CountryCodesFollowTheModelsTables)
{
    const CountryCase cases[] = {
        {"ZAV90_100", false, 4, 3, 4},     // RAM
        {"ZAVJ700_100", false, 4, 0, 1},   // no RAM on the J-series: sent as English
        {"ZAVJ700_100", false, 5, 3, 5},   // code 3 is American English there
        {"ZAVJ300_110", false, 7, 5, 7},   // French
        {"ZAV90_100", true, 5, 4, 5},      // Italian in table 1
        {"ZAVJ700_100", true, 11, 8, 11},  // Hebrew
        {"ZAVJ300_110", true, 10, 4, 10},  // code 4 is Slavic in table 2
        {"ZAVJ300_110", true, 5, 0, 1},    // Italian is not in table 2: sent and read back as Swedish
        {"ZAVJ300_110", true, 13, 8, 13},  // Unicode
    };
    for (const CountryCase& c : cases) {
        SCOPED_TRACE(std::string(c.model) + (c.characterSet ? " set " : " language ") + std::to_string(c.value));
        const auto terminal = MakeModel(c.model);
        const auto* country = dynamic_cast<const TOSetupCountry*>(terminal->GetAdapter(AdapterKind::SetupCountry));
        ASSERT_NE(country, nullptr);
        EXPECT_EQ(c.characterSet ? country->CharacterSetToCode(c.value) : country->LanguageToCode(c.value), c.code);
        EXPECT_EQ(c.characterSet ? country->CodeToCharacterSet(c.code) : country->CodeToLanguage(c.code), c.readBack);
    }
    const auto terminal = MakeModel("ZAV90_100");
    const auto* country = dynamic_cast<const TOSetupCountry*>(terminal->GetAdapter(AdapterKind::SetupCountry));
    // Codes outside the tables, too high or negative, read back as the first value.
    EXPECT_EQ(country->CodeToLanguage(9), 1u);
    EXPECT_EQ(country->CodeToCharacterSet(-1), 1u);
}

// The codes every record shares, value to code and back.
TEST(SetupValueCodes, SharedCodesBothWays)
{
    struct Case
    {
        const char* name;
        int (*toCode)(std::uint32_t);
        // Null where the loop calls the way back itself, chosen by the case's name. A new case
        // without this pointer must have a name starting with "trend", or it is taken for a dial
        // mode.
        std::uint32_t (*fromCode)(int);
        std::uint32_t value;
        int code;
        std::uint32_t readBack;
    };
    const Case cases[] = {
        {"new line LF", &TOSetupPrinter::NewLineToCode, &TOSetupPrinter::NewLineFromCode, 2, 2, 2},
        {"new line unknown", &TOSetupPrinter::NewLineToCode, &TOSetupPrinter::NewLineFromCode, 7, 0, 0},
        {"handshake XON/XOFF", &TOSetupPrinter::HandshakeToCode, &TOSetupPrinter::HandshakeFromCode, 1, 0, 1},
        {"handshake RTS/CTS", &TOSetupPrinter::HandshakeToCode, &TOSetupPrinter::HandshakeFromCode, 2, 1, 2},
        {"graphic size single", &TOSetupPrinter::GrSizeToCode, &TOSetupPrinter::GrSizeFromCode, 1, 0, 1},
        {"graphic size triple", &TOSetupPrinter::GrSizeToCode, &TOSetupPrinter::GrSizeFromCode, 3, 1, 2},
        {"graphic size quadruple", &TOSetupPrinter::GrSizeToCode, &TOSetupPrinter::GrSizeFromCode, 4, 2, 4},
        {"station master", &TONetPort::StationToCode, &TONetPort::CodeToStation, 2, 1, 2},
        {"station slave 7", &TONetPort::StationToCode, &TONetPort::CodeToStation, 9, 8, 9},
        {"station none", &TONetPort::StationToCode, &TONetPort::CodeToStation, 1, 0, 1},
        {"alarm symbol both", &TOSetupAlarm::GetSymbolCode, &TOSetupAlarm::SymbolFromCode, 4, 3, 4},
        {"alarm symbol none", &TOSetupAlarm::GetSymbolCode, &TOSetupAlarm::SymbolFromCode, 1, 0, 1},
        {"trend storage changed", &TOSetupUI::GetTrendStorageCode, nullptr, 1, 0, 1},
        {"trend storage all", &TOSetupUI::GetTrendStorageCode, nullptr, 2, 1, 2},
        {"dial mode tone", &TOSetupModem::GetDialModeCode, nullptr, 2, 0, 2},
        {"dial mode pulse", &TOSetupModem::GetDialModeCode, nullptr, 1, 1, 1},
        {"dial mode 0", &TOSetupModem::GetDialModeCode, nullptr, 0, 1, 1},
    };
    DSetupUI ui;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.toCode(c.value), c.code);
        if (c.fromCode) {
            EXPECT_EQ(c.fromCode(c.code), c.readBack);
        } else if (std::string(c.name).starts_with("trend")) {
            EXPECT_EQ(TOSetupUI::SetTrendStorageFromCode(c.code, ui.m_trendStorage), 1);
            EXPECT_EQ(ui.m_trendStorage.GetValue(), c.readBack);
        } else {
            EXPECT_EQ(TOSetupModem::DialModeFromCode(c.code), c.readBack);
        }
    }
    // Code 5 is neither of the storage codes above, yet the call returns 1 and the field holds 2.
    // Station code 9, one above that of slave 7, reads as 1, none.
    EXPECT_EQ(TOSetupUI::SetTrendStorageFromCode(5, ui.m_trendStorage), 1);
    EXPECT_EQ(ui.m_trendStorage.GetValue(), 2u);
    EXPECT_EQ(TONetPort::CodeToStation(9), 1u);
}

TEST(SetupValueCodes, DelimitersTravelAsOneCharacter)
{
    DSetupUI ui;
    for (const auto& [value, text] : {std::pair{1u, "\t"}, {2u, ";"}, {3u, ","}}) {
        EXPECT_EQ(TOSetupUI::GetDelimiterText(value), text);
        // Moves the field off the expected value first, so that the setter has to change it.
        ui.m_delimiter.SetValue(value == 1 ? 2 : 1);
        EXPECT_TRUE(TOSetupUI::SetDelimiterFromText(text, ui.m_delimiter));
        EXPECT_EQ(ui.m_delimiter.GetValue(), value);
    }
    // A character that is no delimiter is refused and leaves the 3 from the loop's last round.
    EXPECT_FALSE(TOSetupUI::SetDelimiterFromText("|", ui.m_delimiter));
    EXPECT_EQ(ui.m_delimiter.GetValue(), 3u);
}

// The later printer options are converted from the generation that has them on.
TEST(SetupValueCodes, PrinterOptionsByGeneration)
{
    using Option = TOSetupPrinter::Option;
    using G = TOSetupPrinter::Generation;
    struct Case
    {
        G generation;
        Option option;
        std::uint32_t value;
        int code;
        std::uint32_t readBack;  // of the code; 0: the field stays as it was
    };
    // An option the generation lacks is sent as 0 and ignored on reading: Root sends text
    // orientation 2 as 0, Series90_11 sends it as 1. The codes of options that are on are the
    // value minus one, except the printer port, whose 2 is sent as 4.
    const Case cases[] = {
        {G::Root, Option::TextOrientation, 2, 0, 0},
        {G::Series90_11, Option::TextOrientation, 2, 1, 2},
        {G::Series90_11, Option::PrinterType, 3, 0, 0},
        {G::J900, Option::PrinterType, 3, 2, 3},
        {G::J900, Option::PrinterPort, 2, 4, 2},
        {G::J900, Option::PaperType, 14, 13, 14},
        {G::J900, Option::PaperType, 1, 0, 1},
        {G::J700_400, Option::ScreenDump, 2, 1, 2},
    };
    CurrentModel model("ZAV90_110");
    DSetupPrinter printer;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.option));
        const TOSetupPrinter::Variant variant{false, false, false, c.generation};
        const TOSetupPrinter adapter(*model.Get(), variant);
        // Indexed by the option's number, so the order must follow TOSetupPrinter::Option.
        DEnumerated* const fields[] = {&printer.m_textOrientation, &printer.m_printerType, &printer.m_printerPort,
                                       &printer.m_paperType, &printer.m_screenDump};
        DEnumerated& field = *fields[std::size_t(c.option)];
        field.SetValue(c.value);
        EXPECT_EQ(adapter.OptionToCode(c.option, field), c.code);
        // Moves the field off the case's value before reading. For Root the 2 becomes 1 and code 0
        // leaves that 1 in place; for paper type 14 the field becomes 1 and code 13 must bring
        // back 14.
        field.SetValue(c.value == 1 ? 2 : 1);
        const std::uint32_t before = field.GetValue();
        adapter.CodeToOption(c.option, c.code, field);
        EXPECT_EQ(field.GetValue(), c.readBack ? c.readBack : before);
    }
    // An unknown code reads back as the first value; the parallel port only from code 4.
    const TOSetupPrinter::Variant j900{false, false, true, G::J900};
    const TOSetupPrinter adapter(*model.Get(), j900);
    adapter.CodeToOption(Option::PaperType, 20, printer.m_paperType);
    EXPECT_EQ(printer.m_paperType.GetValue(), 1u);
    // The table left the port at 2, so code 1 has to set it back to 1.
    adapter.CodeToOption(Option::PrinterPort, 1, printer.m_printerPort);
    EXPECT_EQ(printer.m_printerPort.GetValue(), 1u);
}

// The ZAV50_230 sends its baud rates with five digits: its setup check refuses a rate beyond them.
TEST(SetupValueCodes, FiveDigitBaudFieldRefusesLargerRates)
{
    // Each model is paired with the result its check must give for 115200, a rate of six digits.
    for (const auto& [name, code] : {std::pair{"ZAV50_230", kErrTooLarge}, {"ZAV50_300", kValid}}) {
        SCOPED_TRACE(name);
        CurrentModel model(name);
        DSetup setup;
        setup.GetPTNPort().m_baudrate.SetValue(115200);
        auto* adapter = dynamic_cast<TOSetup*>(model.Get()->GetAdapter(AdapterKind::Setup));
        ASSERT_NE(adapter, nullptr);
        DDataField* failing = nullptr;
        EXPECT_EQ(adapter->ValidateObject(setup, failing), code);
        // Relies on kValid being 0: with an error the check must point at the offending field, and
        // without one the pointer stays null.
        EXPECT_EQ(failing, code ? &setup.GetPTNPort().m_baudrate : nullptr);
        // The largest five-digit number still passes on both models.
        setup.GetPTNPort().m_baudrate.SetValue(99999);
        EXPECT_EQ(adapter->ValidateObject(setup, failing), kValid);
    }
}

} // namespace
