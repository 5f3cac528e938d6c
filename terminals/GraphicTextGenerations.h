#pragma once

#include "terminals/ModelTables.h"

#include <span>
#include <string>

// What the TARVIK 30 and TARVIK 60 models of one firmware generation share: their adapter
// variants, record tags, reserved blocks and the resizable font of firmware 4.

// Firmware 3.00: modem and network services of the J900 line, the reserved block 993.
std::span<const AdapterVariantRow> GetVersion300Adapters();
std::span<const int> GetVersion300SpecialBlocks();

// Firmware 4.00: macros, events, properties, languages and data exchange.
std::span<const AdapterVariantRow> GetVersion400Adapters();
std::span<const TagRow> GetVersion400Tags();

// Firmware 4.10: the expansion keyboard and the 4.10 graphic text objects.
std::span<const AdapterVariantRow> GetVersion410Adapters();

// Firmware 4.20: the 4.20 alarm banner and symbols; the CFET card port where the build offers it.
std::span<const AdapterVariantRow> GetVersion420Adapters();
bool IsCfetPortOffered();

// Fonts of firmware 4: the fixed sizes of a cell table and the resizable font, which a font
// field holds when its size text is the "Resizable" text and which has font index 32.
inline constexpr int kResizableFontIndex = 32;
int ValidateResizableFontSize(std::span<const FontCell> cells, const FontSize& font);
int GetResizableFontIndex(std::span<const FontCell> cells, const FontSize& font);
std::string GetResizableFontName(std::span<const FontCell> cells, int index);
