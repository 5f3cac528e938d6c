#pragma once

#include <cstdint>

// What the transfer dialog asks a transfer to do, filled from its check boxes; a flag is 0 or 1.
struct TransferOptions
{
    std::uint32_t BlockRange = 1;            // blocks: 0 none, 1 all, 2 FromBlock..ToBlock
    std::uint32_t FromBlock = 0;
    std::uint32_t ToBlock = 0;
    std::uint32_t AutoRunSwitch = 0;         // used by the dialog only
    std::uint32_t WithAlarms = 0;
    std::uint32_t WithSymbols = 0;
    std::uint32_t EraseRecipes = 0;          // erase the terminal's recipe data
    std::uint32_t EraseTrends = 0;           // erase the terminal's trend data
    std::uint32_t CompleteProject = 0;       // every section, the terminal's memory erased first
    std::uint32_t WithMessageLibrary = 0;
    std::uint32_t WithSetup = 0;
    std::uint32_t WithTimeChannels = 0;
    std::uint32_t WithFunctionKeys = 0;
    std::uint32_t WithLEDs = 0;
    std::uint32_t WithPasswords = 0;
    std::uint32_t CheckTerminalVersion = 0;
    std::uint32_t DriverDownload = 0;        // 0 never, 1 always, 2 automatic
    std::uint32_t SetClock = 0;
    std::uint32_t TextLibraryOnly = 0;       // upload of the message library alone
    std::uint32_t WithMacros = 0;
    std::uint32_t WithDataExchange = 0;
    std::uint32_t WithDataLoggers = 0;
};

// The direction of a transfer.
enum TransferDirection : std::int32_t { kDirectionIdle = 0, kDirectionSend = 1, kDirectionReceive = 2 };
