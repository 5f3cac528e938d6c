#pragma once

#include <cstdint>

class Printable;

// Which parts of the project the print command prints, kept in the profile's "Settings" section.
class PrintSelection
{
public:
    // Clears every selection except the compact listing.
    void Reset();
    // Reads every value from the profile, with the defaults of a fresh installation.
    void LoadFromProfile();
    void SaveToProfile() const;
    void Assign(const PrintSelection& other) { *this = other; }

    std::int32_t printAll = 0;
    std::int32_t printFrom = 0;
    std::int32_t printTo = 999;
    std::int32_t blockList = 1;
    std::int32_t alarms = 1;
    std::int32_t timeChannels = 1;
    std::int32_t functionKeys = 1;
    std::int32_t leds = 1;
    std::int32_t symbols = 1;
    std::int32_t setup = 1;
    std::int32_t textLibrary = 1;
    std::int32_t blockDiagram = 1;
    std::int32_t blockDiagramScale = 0;
    std::int32_t textStrips = 1;
    std::int32_t xref = 1;
    std::int32_t xrefAsView = 0;
    std::int32_t blockDiagramAsView = 0;
    std::int32_t ioNameList = 1;
    std::int32_t ioNameList2 = 1;
    std::int32_t ioNameListIntern = 1;
    std::int32_t passwords = 1;
    std::int32_t contents = 1;
    std::int32_t flyLeaf = 1;
    std::int32_t docHeader = 1;
    std::int32_t dates = 1;
    std::int32_t testList = 1;
    std::int32_t fillTextStripPage = 0;
    std::int32_t drawTerminal = 0;
    std::int32_t compact = 0;
    std::int32_t macros = 0;
    std::int32_t dataExchange = 0;
    std::int32_t loggers = 0;
    // Set by a view that prints only its own contents; not kept in the profile.
    bool choicesLocked = false;
    // What the view a print job starts from may supply for one job, borrowed and never kept in the
    // profile: its cross reference for "PrintXRefAsView" and its block diagram for "PrintBDiaAsView".
    Printable* xrefView = nullptr;
    Printable* blockDiagramView = nullptr;

    // The I/O name list selection of controller slot 1, 2 or 8; false for any other slot.
    bool IsIONameListSelected(int slot) const;
};
