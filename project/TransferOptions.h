#pragma once

#include <cstdint>

// What the transfer dialog asks a transfer to do, in the order of its check boxes.
struct TransferOptions
{
    std::uint32_t BlockRange = 1;  // 0 none, 1 all, 2 FromBlock..ToBlock
    std::uint32_t FromBlock = 0;
    std::uint32_t ToBlock = 0;
    std::uint32_t AutoRunSwitch = 0;
    std::uint32_t WithAlarms = 0;
    std::uint32_t WithSymbols = 0;
    std::uint32_t EraseRecipes = 0;
    std::uint32_t EraseTrends = 0;
    std::uint32_t CompleteProject = 0;
    std::uint32_t WithMessageLibrary = 0;
    std::uint32_t WithSetup = 0;
    std::uint32_t WithTimeChannels = 0;
    std::uint32_t WithFunctionKeys = 0;
    std::uint32_t WithLEDs = 0;
    std::uint32_t WithPasswords = 0;
    std::uint32_t CheckTerminalVersion = 0;
    std::uint32_t DriverDownload = 0;  // 0 never, 1 always, 2 automatic
    std::uint32_t SetClock = 0;
    std::uint32_t TextLibraryOnly = 0;  // upload: the message library alone
    std::uint32_t WithMacros = 0;
    std::uint32_t WithDataExchange = 0;
    std::uint32_t WithDataLoggers = 0;
};
