#pragma once

#include "terminals/ModelTables.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What the models of one line share in each firmware generation: their adapter variants, record
// tags and fonts. A line is the TARVIK 30 and 60 text models, or one family of graphic models.

// The adapter variants a generation gives a line, asked table by table: the first table that
// lists a kind decides; a kind no table lists is the parent model's.
struct FirmwareAdapters
{
    std::array<std::span<const AdapterVariantRow>, 4> tables;
};

std::optional<const char*> FindFirmwareVariant(const FirmwareAdapters& adapters, AdapterKind kind);

struct FirmwareLine
{
    FirmwareAdapters v300;  // modem and network services of the J900 line, the reserved block 993
    FirmwareAdapters v400;  // macros, events, properties, languages and data exchange
    FirmwareAdapters v410;  // the expansion keyboard and the 4.10 graphic text objects
    FirmwareAdapters v420;  // the 4.20 alarm banner and symbols
    std::span<const FontCell> fonts400;  // the fixed font sizes beside the resizable font
    std::span<const FontCell> fonts410;
    int resizableFontIndex;              // the font index of the resizable font
};

// The TARVIK 30 and TARVIK 60.
extern const FirmwareLine kGraphicTextLine;

// The adapter rows of firmware 3.00 and 4.00 that the text and the graphic lines share.
std::span<const AdapterVariantRow> GetVersion300Adapters();
std::span<const AdapterVariantRow> GetVersion400ItemAdapters();
// Firmware 4.00's record tags (compared exactly).
std::span<const TagRow> GetVersion400Tags();

// The CFET card port of firmware 4.20, where the build offers it.
bool IsCfetPortOffered();

// The reserved blocks of a model with one more number.
std::vector<int> WithBlock(std::span<const int> blocks, int number);

// Fonts of firmware 4: the fixed sizes of a cell table and the resizable font, which a font
// field holds when its size text is the "Resizable" text.
int ValidateResizableFontSize(std::span<const FontCell> cells, const FontSize& font);
int GetResizableFontIndex(std::span<const FontCell> cells, int resizableIndex, const FontSize& font);
std::string GetResizableFontName(std::span<const FontCell> cells, int resizableIndex, int index);
