/*
 * Keeps the print choices in the profile through one table that ties each key to a field and its
 * default. Loading, saving and resetting all loop over that table, so a new choice needs a row
 * there to be stored. Fields without a row, such as the lock flag and the borrowed views, are left
 * alone by all three.
 */
#include "core/PrintSelection.h"

#include "platform/Profile.h"

#include <array>

namespace {

constexpr const char* kSection = "Settings";

// The member pointer lets one loop read or write any field. The array size must match the number
// of rows, as a missing row would leave an entry with a null key and member.
struct Entry
{
    const char* key;
    std::int32_t PrintSelection::*member;
    std::int32_t defaultValue;
};

// In the order the profile is read and written.
constexpr std::array<Entry, 32> kEntries = {{
    {"PrintBlockList", &PrintSelection::blockList, 1},
    {"PrintAlarms", &PrintSelection::alarms, 1},
    {"PrintTimeChannels", &PrintSelection::timeChannels, 1},
    {"PrintFunctionKeys", &PrintSelection::functionKeys, 1},
    {"PrintLeds", &PrintSelection::leds, 1},
    {"PrintSetup", &PrintSelection::setup, 1},
    {"PrintSymbol", &PrintSelection::symbols, 1},
    {"PrintTextLibrary", &PrintSelection::textLibrary, 1},
    {"PrintBlockDiagram", &PrintSelection::blockDiagram, 1},
    {"BlockDiagramScale", &PrintSelection::blockDiagramScale, 0},
    {"PrintTextStrips", &PrintSelection::textStrips, 1},
    {"PrintCompact", &PrintSelection::compact, 0},
    {"PrintAll", &PrintSelection::printAll, 0},
    {"PrintFrom", &PrintSelection::printFrom, 0},
    {"PrintTo", &PrintSelection::printTo, 999},
    {"PrintXRef", &PrintSelection::xref, 1},
    {"PrintXRefAsView", &PrintSelection::xrefAsView, 0},
    {"PrintBDiaAsView", &PrintSelection::blockDiagramAsView, 0},
    {"PrintIONameList", &PrintSelection::ioNameList, 1},
    {"PrintIONameList2", &PrintSelection::ioNameList2, 1},
    {"PrintIONameListIntern", &PrintSelection::ioNameListIntern, 1},
    {"PrintPasswords", &PrintSelection::passwords, 1},
    {"PrintContents", &PrintSelection::contents, 1},
    {"PrintFlyLeaf", &PrintSelection::flyLeaf, 1},
    {"PrintDoc", &PrintSelection::docHeader, 1},
    {"PrintDates", &PrintSelection::dates, 1},
    {"PrintTestList", &PrintSelection::testList, 1},
    {"FillTextstripPage", &PrintSelection::fillTextStripPage, 0},
    {"DrawTerminal", &PrintSelection::drawTerminal, 0},
    {"Macros", &PrintSelection::macros, 0},
    {"DDX", &PrintSelection::dataExchange, 0},
    {"Loggers", &PrintSelection::loggers, 0},
}};

} // namespace

// This does not restore the defaults: printTo, for example, becomes 0 and not 999.
void PrintSelection::Reset()
{
    for (const Entry& entry : kEntries)
        if (entry.member != &PrintSelection::compact)
            this->*entry.member = 0;
}

// A key the profile lacks gets the table's default, which has to be kept equal to the initializer
// in the class.
void PrintSelection::LoadFromProfile()
{
    for (const Entry& entry : kEntries)
        this->*entry.member = Profile::GetInt(kSection, entry.key, entry.defaultValue);
}

void PrintSelection::SaveToProfile() const
{
    for (const Entry& entry : kEntries)
        Profile::WriteInt(kSection, entry.key, this->*entry.member);
}

bool PrintSelection::IsIONameListSelected(int slot) const
{
    // Slots are not consecutive: 8 stands for the internal list, and 3 to 7 give false.
    switch (slot) {
    case 1: return ioNameList != 0;
    case 2: return ioNameList2 != 0;
    case 8: return ioNameListIntern != 0;
    default: return false;
    }
}
