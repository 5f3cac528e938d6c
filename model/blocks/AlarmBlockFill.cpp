/*
 * Fills the alarm block with the name and key texts that suit a terminal variant. FillAlarmBlock
 * looks the variant up in a constant table, sets the block's name, then clears the listed upper
 * key texts and writes the lower ones. The variants differ only in table data, so a new one needs
 * a row and, where no present list fits, its own arrays.
 */
#include "model/blocks/AlarmBlockFill.h"

#include "core/StringTable.h"
#include "core/TextConversion.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DKeyField.h"
#include "terminals/Terminal.h"

#include <array>
#include <span>

namespace {

constexpr unsigned kIdsAlarms = 14423;

// One lower key text and the entry it belongs to.
struct EntryText
{
    int entry;
    const char* text;
};

// The spans only refer to their arrays, which therefore need the static storage that namespace
// scope gives them.
struct AlarmBlockContents
{
    AlarmBlockVariant variant;
    bool nameFromStringTable;  // the user-interface text, else the fixed English name
    std::span<const int> clearedUpper;
    std::span<const EntryText> lower;
};

constexpr std::array kUpperOfSix = {0, 1, 2, 3, 4, 5};
constexpr std::array kUpperOfThree = {0, 1, 2};
// Entry 0 is in neither list of this variant, so its texts stay as they are.
constexpr std::array kUpperOfTarvik20 = {1, 2};
constexpr std::span<const int> kNoUpper;

constexpr std::array kLowerJ300 = std::to_array<EntryText>(
    {{0, ""}, {1, "ACK"}, {2, "-"}, {3, "+"}, {4, "TIME"}, {5, "EXIT"}});
constexpr std::array kLowerJ300_110 = std::to_array<EntryText>(
    {{0, ""}, {1, "ACK"}, {2, "INFO"}, {3, "+"}, {4, "TIME"}, {5, "EXIT"}});
constexpr std::array kLowerTarvik30 = std::to_array<EntryText>(
    {{0, ""}, {1, "INFO"}, {2, "-"}, {3, "+"}, {4, "TIME"}, {5, "EXIT"}});
constexpr std::array kLowerJ200 = std::to_array<EntryText>({{0, "ACK"}, {1, "TIME"}, {2, "EXIT"}});
constexpr std::array kLowerTarvik20 = std::to_array<EntryText>({{1, "TIME"}, {2, "EXIT"}});
constexpr std::array kLowerJ100 = std::to_array<EntryText>({{1, "ACK"}, {2, "INFO"}, {3, "EXIT"}});
constexpr std::array kLowerTarvik10 = std::to_array<EntryText>({{0, "ACK"}, {1, "INFO"}, {2, "EXIT"}});

constexpr std::array kContents = std::to_array<AlarmBlockContents>({
    {AlarmBlockVariant::J300, true, kUpperOfSix, kLowerJ300},
    {AlarmBlockVariant::J300_110, true, kUpperOfSix, kLowerJ300_110},
    {AlarmBlockVariant::Tarvik30, true, kUpperOfSix, kLowerTarvik30},
    {AlarmBlockVariant::J600, true, kUpperOfSix, kLowerJ300_110},
    {AlarmBlockVariant::J200, false, kUpperOfThree, kLowerJ200},
    {AlarmBlockVariant::Tarvik20, false, kUpperOfTarvik20, kLowerTarvik20},
    {AlarmBlockVariant::J100, false, kNoUpper, kLowerJ100},
    {AlarmBlockVariant::Tarvik10, false, kNoUpper, kLowerTarvik10},
});

const AlarmBlockContents* FindContents(AlarmBlockVariant variant)
{
    for (const AlarmBlockContents& contents : kContents)
        if (contents.variant == variant)
            return &contents;
    return nullptr;
}

} // namespace

int FillAlarmBlock(DBlock& block, AlarmBlockVariant variant)
{
    // An unknown variant or a block with another number returns 0 before anything is changed.
    const AlarmBlockContents* contents = FindContents(variant);
    if (!contents || int(block.GetNumber()) != Terminal::GetBlockNo990())
        return 0;
    // The string table text is converted to the OEM character set; the fixed name is plain ASCII
    // and needs no conversion.
    block.GetNameField().ReformatText(contents->nameFromStringTable ? AnsiToOem(LoadResString(kIdsAlarms)) : "Alarms");
    // Without a key field the name is still set and the result is still 1.
    if (DKeyField* keyField = block.GetKeyField()) {
        keyField->SetSize(1);
        // Entries not listed keep their text; an empty list, as for J100, clears none.
        for (int entry : contents->clearedUpper)
            keyField->ReformatUpperText(entry, "");
        for (const EntryText& lower : contents->lower)
            keyField->ReformatLowerText(lower.entry, lower.text);
    }
    return 1;
}
