#pragma once

// The table of the project's parts and the order of their sections in the text form, shared by the
// files that define DProject.
#include "project/DProject.h"

#include <cstdint>

namespace DProjectParts {

using Part = DProject::Part;

struct PartRow
{
    std::uint32_t type;
    int slot;  // the controller slot of a per-slot part; 0 for the others
};

// The type of each sub-object, in the order of DProject::Part (which is the order of creation).
constexpr PartRow kPartRows[DProject::kPartCount] = {
    {kTypeSetup, 0},         {kTypePassword, 0},        {kTypeBlockContainer, 0},
    {kTypeAlarmContainer, 0}, {kTypeTimeChContainer, 0}, {kTypeKeyContainer, 0},
    {kTypeLEDContainer, 0},  {kTypeSymbolContainer, 0}, {kTypeAlarmGroupContainer, 0},
    {kTypeTextLibrary, 0},   {kTypeDocHeader, 0},       {kTypeOstPrinterSetup, 0},
    {kTypeBlockDiagramSettings, 0}, {kTypeTextStripContainer, 0},
    {kTypeIONamingContainer, 1}, {kTypeIONamingContainer, 2}, {kTypeIONamingContainer, 8},
    {kTypeDriver, 1},        {kTypeDriver, 2},          {kTypeDriver, 8},
    {kTypeMacrosContainer, 0}, {kTypeSetupRecipeSignals, 0}, {kTypeDriverDataExchangeContainer, 0},
    {kTypeLoggerContainer, 0},
};

// The children of the project's section in the text form.
constexpr Part kTextOrder[] = {
    DProject::kSetup,         DProject::kDriverConfig1, DProject::kDriverConfig2, DProject::kDriverConfig8,
    DProject::kTextLibrary,   DProject::kPasswords,     DProject::kBlockList,     DProject::kTimeChannels,
    DProject::kAlarms,        DProject::kKeys,          DProject::kLeds,          DProject::kSymbols,
    DProject::kAlarmGroups,   DProject::kDocHeader,     DProject::kPrintSettings, DProject::kBlockDiagramSettings,
    DProject::kTextStrips,    DProject::kIONames1,      DProject::kIONames2,      DProject::kIONames8,
    DProject::kMacros,        DProject::kRecipeSignals, DProject::kDataExchange,  DProject::kLoggers,
};

} // namespace DProjectParts
