#pragma once

class DBlock;

// The text-line models' contents of their reserved alarm block 990: its name, its key-field texts
// and its function keys. One row per model variant that defines them.
enum class AlarmBlockVariant {
    J300,      // ZAVJ300_100
    J300_110,  // ZAVJ300_110, ZAVJ300_400
    Tarvik30,  // TARVIK30_100 and the TARVIK 30 models
    J600,      // ZAVJ600_400 and the TARVIK 60 models
    J200,      // ZAVJ200_100, ZAVJ200_400
    Tarvik20,  // TARVIK20_100 and the TARVIK 20 models
    J100,      // ZAVJ100_400
    Tarvik10,  // TARVIK10_200 and the TARVIK 10 and 12 models
};

// Fills a new block numbered 990 with the variant's contents; 1 when it did, 0 for another number.
int FillAlarmBlock(DBlock& block, AlarmBlockVariant variant);
