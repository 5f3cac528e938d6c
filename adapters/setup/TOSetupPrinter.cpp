/*
 * Decides which printer options a model offers, checks and defaults them, and converts them to and
 * from record codes. Almost everything depends on the variant's generation, compared by order
 * through IsAtLeast, so a later generation gets what the earlier ones have. Conversion of the
 * later options runs through one table indexed by Option; new line, handshake and graphic size
 * have static converters that ignore the generation. Printer type 3 also depends on another
 * adapter of the same terminal, the one for the expansion ports.
 */
#include "adapters/setup/TOSetupPrinter.h"

#include "adapters/setup/TOSetupExpansionPorts.h"
#include "core/DEnumerated.h"
#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DSetupUI.h"
#include "terminals/Terminal.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

// The options of the J900 printer generation.
constexpr std::array<std::string_view, 5> kJ900Keys = {"TextOrientation", "PrinterType", "PrinterPort",
                                                       "PaperType", "ScreenDump"};

bool IsJ900Key(std::string_view key)
{
    for (std::string_view k : kJ900Keys)
        if (k == key)
            return true;
    return false;
}

// One option's codes: the values with their codes, and the value of any other code read back.
struct OptionCodes
{
    TOSetupPrinter::Generation from;
    // The list has room for 14 pairs; shorter lists are padded with zeros, so 0 can't be a real
    // value here.
    std::array<std::pair<std::uint32_t, int>, 14> codes;  // value, code; value 0 ends the list
    std::uint32_t otherValue;
};

using G = TOSetupPrinter::Generation;
// Rows are picked by the number of the Option, so they must stay in the order of that enum. The
// paper type fills all 14 places; a fifteenth value needs a larger array.
constexpr OptionCodes kOptionCodes[] = {
    {G::Series90_11, {{{1, 0}, {2, 1}}}, 1},                  // text orientation
    {G::J900, {{{1, 0}, {2, 1}, {3, 2}}}, 1},                 // printer type
    {G::J900, {{{1, 0}, {2, 4}}}, 1},                         // printer port: the parallel card is 4
    {G::J900, {{{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}, {10, 9}, {11, 10},
               {12, 11}, {13, 12}, {14, 13}}}, 1},            // paper type: A4 0 to Ofuku-hagaki 13
    {G::J900, {{{1, 0}, {2, 1}}}, 1},                         // screen dump
};

} // namespace

// Looks the field's value up in the option's row. Printer port 2 gives code 4; a value that the
// row lacks gives 0, the same code as value 1.
int TOSetupPrinter::OptionToCode(Option option, const DDataField& field) const
{
    const OptionCodes& codes = kOptionCodes[std::size_t(option)];
    if (!IsAtLeast(codes.from))
        return 0;
    const auto value = std::uint32_t(FieldValue(field));
    for (const auto& [known, code] : codes.codes)
        if (known != 0 && known == value)
            return code;
    return 0;
}

// The reverse lookup: printer port code 4 sets value 2, while code 1, absent from that row, sets
// otherValue, here 1. Below the row's generation the field is not touched.
void TOSetupPrinter::CodeToOption(Option option, int code, DEnumerated& field) const
{
    const OptionCodes& codes = kOptionCodes[std::size_t(option)];
    if (!IsAtLeast(codes.from))
        return;
    // Padding pairs hold code 0 as well, so the test for value 0 keeps them from matching a real
    // code 0.
    for (const auto& [value, known] : codes.codes)
        if (value != 0 && known == code) {
            field.SetValue(value);
            return;
        }
    field.SetValue(codes.otherValue);
}

// Three options have their own switches in the variant, independent of the generation; the J900
// keys follow the generation alone. Other keys count as used.
bool TOSetupPrinter::IsFieldUsed(const DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "IOPrinterDisable")
        return m_variant.ioPrinterDisable;
    if (key == "GrSize")
        return m_variant.grSize;
    if (key == "GrOrientation")
        return m_variant.grOrientation;
    if (IsJ900Key(key))
        return IsAtLeast(Generation::J900);
    return true;
}

bool TOSetupPrinter::AcceptsParallelCard() const
{
    // The cast gives null when the terminal has no such adapter or one of another type; both mean
    // that the card is not accepted.
    const auto* slots = dynamic_cast<const TOSetupExpansionPorts*>(GetTerminal().GetAdapter(AdapterKind::SetupExpansionPorts));
    return slots && slots->ValidateCardType(TOSetupExpansionPorts::kCardParallel) == kValid;
}

// Checks one field by its key. Two kinds of refusal are kept apart: kErrNotValid, and
// kValidNoMessage for options below their generation and for most J900 values out of range. The
// generation is tested before the value, so an option that the model lacks gives the same code
// whatever it holds.
int TOSetupPrinter::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    // Read before the key is known; for an I/O address it is 0 and goes unused, since CheckBitIO
    // reads the field itself.
    const std::int64_t value = FieldValue(field);
    const auto between = [value](std::int64_t low, std::int64_t high) { return value >= low && value <= high; };
    if (key == "Handshake")
        return between(1, 2) ? kValid : kErrNotValid;
    if (key == "NewLine")
        return between(0, 3) ? kValid : kErrNotValid;
    if (key == "PageLength")
        return CheckNumberRange(value, {0, 999}, kErrTooLarge);
    if (key == "IOPrinterDisable")
        return CheckBitIO(field);
    if (key == "GrSize" || key == "GrOrientation") {
        if (!IsAtLeast(Generation::Series90_11))
            return kValidNoMessage;
        // Sizes are 1, 2 and 4, not a run: 3 is refused.
        if (key == "GrSize")
            return value == 1 || value == 2 || value == 4 ? kValid : kErrNotValid;
        return between(1, 2) ? kValid : kErrNotValid;
    }
    if (!IsJ900Key(key))
        return TOSetupObject::ValidateField(field);
    if (!IsAtLeast(Generation::J900))
        return kValidNoMessage;
    if (key == "TextOrientation")
        return kValid;
    if (key == "PrinterType") {
        // Type 3 is handled before the range test because it depends on the card: without it the
        // code is kErrNotValid, while type 4 gives kValidNoMessage.
        if (value == 3)
            return AcceptsParallelCard() ? kValid : kErrNotValid;
        return between(1, 2) ? kValid : kValidNoMessage;
    }
    if (key == "PaperType")
        return between(1, 14) ? kValid : kValidNoMessage;
    return between(1, 2) ? kValid : kValidNoMessage;  // printer port and screen dump
}

// Each block overwrites what the earlier ones set, so they must stay in rising order of
// generation. Graphic size and orientation end as 2 and 1 for Series90_11, 2 and 2 for J900, and 1
// and 1 for J700_400. The printer disable address is left as it is.
void TOSetupPrinter::SetDefaults(DBase& object)
{
    auto& printer = static_cast<DSetupPrinter&>(object);
    printer.m_newLine.SetValue(0);
    printer.m_pageLength.SetValue(60);
    printer.m_handshake.SetValue(1);
    if (IsAtLeast(Generation::Series90_11)) {
        printer.m_grSize.SetValue(2);
        printer.m_grOrientation.SetValue(1);
    }
    if (IsAtLeast(Generation::J900)) {
        printer.m_printerType.SetValue(2);
        printer.m_printerPort.SetValue(1);
        printer.m_paperType.SetValue(1);
        printer.m_grOrientation.SetValue(2);
        printer.m_textOrientation.SetValue(1);
        printer.m_screenDump.SetValue(1);
    }
    if (IsAtLeast(Generation::J700_400)) {
        printer.m_grSize.SetValue(1);
        printer.m_grOrientation.SetValue(1);
    }
}

// The first three fields carry no flag because IsFieldUsed holds for them in every generation; the
// flagged ones depend on the variant.
int TOSetupPrinter::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& p = static_cast<DSetupPrinter&>(object);
    // The J900 options are offered exactly in the J900 generations, so "when offered" walks them
    // there only.
    const Step steps[] = {
        {&p.m_newLine},           {&p.m_handshake},          {&p.m_pageLength},
        {&p.m_grSize, true},      {&p.m_grOrientation, true}, {&p.m_ioPrinterDisable, true},
        {&p.m_printerType, true}, {&p.m_printerPort, true},  {&p.m_paperType, true},
        {&p.m_textOrientation, true}, {&p.m_screenDump, true},
    };
    return ValidateSteps(steps, failing);
}

// Values 0 to 3 are their own codes; a larger one, such as 5, becomes 0.
int TOSetupPrinter::NewLineToCode(std::uint32_t newLine)
{
    return newLine <= 3 ? int(newLine) : 0;
}

std::uint32_t TOSetupPrinter::NewLineFromCode(int code)
{
    return code >= 1 && code <= 3 ? std::uint32_t(code) : 0;
}

// Value 1 gives 0 and every other value 1, so only 1 and 2 survive a round trip through
// HandshakeFromCode.
int TOSetupPrinter::HandshakeToCode(std::uint32_t handshake)
{
    return handshake == 1 ? 0 : 1;
}

std::uint32_t TOSetupPrinter::HandshakeFromCode(int code)
{
    return code == 0 ? 1 : 2;
}

// Sizes 1, 2 and 4 give codes 0, 1 and 2. Any other size shares code 1 and so reads back as 2.
int TOSetupPrinter::GrSizeToCode(std::uint32_t size)
{
    return size == 1 ? 0 : size == 4 ? 2 : 1;
}

std::uint32_t TOSetupPrinter::GrSizeFromCode(int code)
{
    return code == 0 ? 1 : code == 2 ? 4 : 2;
}
