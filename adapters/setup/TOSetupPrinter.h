#pragma once

#include "adapters/core/TOSetupObject.h"

#include <cstdint>

class DEnumerated;

// The printer setup adapter: which printer options a model offers, their checks and defaults.
class TOSetupPrinter : public TOSetupObject
{
public:
    // The generations of the printer: the root (handshake, line end, page length), the ZAV90_110
    // one with graphic dumps, and the J900 one that adds printer type, port, paper and text
    // orientation. The J700_400 defaults differ from the J900 ones in the graphic dump only.
    enum class Generation : std::uint8_t { Root, Series90_11, J900, J700_400 };

    struct Variant
    {
        bool ioPrinterDisable;
        bool grSize;
        bool grOrientation;
        Generation generation;
    };

    TOSetupPrinter(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;

    // The setup records' codes: new line CR/LF 0, CR 1, LF 2, None 3; handshake XON/XOFF 0, else 1;
    // graphic size Single 0, Quadrouple 2, else 1. A code read back that none stands for gives CR/LF,
    // RTS/CTS and Double.
    static int NewLineToCode(std::uint32_t newLine);
    static std::uint32_t NewLineFromCode(int code);
    static int HandshakeToCode(std::uint32_t handshake);
    static std::uint32_t HandshakeFromCode(int code);
    static int GrSizeToCode(std::uint32_t size);
    static std::uint32_t GrSizeFromCode(int code);

    // The options the later records carry, each converted from the generation that has it on; below
    // it the code is 0 and a code read back leaves the field as it is.
    enum class Option : std::uint8_t { TextOrientation, PrinterType, PrinterPort, PaperType, ScreenDump };
    int OptionToCode(Option option, const DDataField& field) const;
    void CodeToOption(Option option, int code, DEnumerated& field) const;

private:
    bool IsAtLeast(Generation generation) const { return m_variant.generation >= generation; }
    // Printer type 3 (a PCL printer) needs the parallel interface card.
    bool AcceptsParallelCard() const;

    const Variant& m_variant;
};
