/*
 * Gives the reserved alarm block its name, its key-field texts and its key functions from constant
 * tables with one row per variant. FillAlarmBlock finds the row, compares the block's number with
 * the terminal's, then writes the name, the field texts and the key definitions in turn. The rows
 * hold spans onto static arrays, so a row owns nothing and one array can serve several variants.
 * The key field and the key container are optional: a missing one skips its part and the result is
 * still 1.
 */
#include "model/AlarmBlockFill.h"

#include "core/StringTable.h"
#include "model/DBlock.h"
#include "model/DKeyContainer.h"
#include "model/DKeyField.h"
#include "platform/TextConversion.h"
#include "terminals/Terminal.h"

#include <array>
#include <span>

namespace {

constexpr unsigned kIdsAlarms = 14423;

// An entry is a position in the key field's lower row. An empty text overwrites what is there,
// while a position that is not listed is left untouched, such as 0 in kLowerTarvik20.
struct EntryText
{
    int entry;
    const char* text;
};

// Key functions of the alarm block's keys; kRemoved leaves the key without definition.
enum KeyFunction : std::uint32_t {
    kRemoved = 0, kReturn = 2, kAlarmAck = 5, kInfo = 7, kZoomUp = 19, kZoomDown = 20, kList = 23, kAlarmInfo = 25
};

struct KeyAction
{
    std::uint32_t key;
    KeyFunction function;
};

struct AlarmBlockContents
{
    AlarmBlockVariant variant;
    bool nameFromStringTable;  // the user-interface text, else the fixed English name
    std::span<const int> clearedUpper;
    std::span<const EntryText> lower;
    std::span<const KeyAction> keys;
};

constexpr std::array kUpperOfSix = {0, 1, 2, 3, 4, 5};
constexpr std::array kUpperOfThree = {0, 1, 2};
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

constexpr std::array kKeysJ300 = std::to_array<KeyAction>(
    {{2, kList}, {3, kAlarmAck}, {4, kZoomDown}, {5, kZoomUp}, {6, kInfo}, {7, kReturn}});
constexpr std::array kKeysJ300_110 = std::to_array<KeyAction>(
    {{2, kList}, {3, kAlarmAck}, {4, kAlarmInfo}, {5, kZoomUp}, {6, kInfo}, {7, kReturn}});
constexpr std::array kKeysTarvik30 = std::to_array<KeyAction>(
    {{2, kList}, {3, kAlarmInfo}, {4, kZoomDown}, {5, kZoomUp}, {6, kInfo}, {7, kReturn}});
// The same functions in the same order as kKeysJ300_110, with key numbers 8 higher: 2 to 7 become
// 10 to 15.
constexpr std::array kKeysJ600 = std::to_array<KeyAction>(
    {{10, kList}, {11, kAlarmAck}, {12, kAlarmInfo}, {13, kZoomUp}, {14, kInfo}, {15, kReturn}});
constexpr std::array kKeysJ200 = std::to_array<KeyAction>({{2, kAlarmAck}, {3, kInfo}, {4, kReturn}});
// Key 2 is listed so that it is taken away; leaving it out would keep an earlier definition.
constexpr std::array kKeysTarvik20 = std::to_array<KeyAction>({{2, kRemoved}, {3, kInfo}, {4, kReturn}});
constexpr std::array kKeysTarvik10 = std::to_array<KeyAction>({{1, kAlarmAck}, {2, kInfo}, {3, kReturn}});

constexpr std::array kContents = std::to_array<AlarmBlockContents>({
    {AlarmBlockVariant::J300, true, kUpperOfSix, kLowerJ300, kKeysJ300},
    {AlarmBlockVariant::J300_110, true, kUpperOfSix, kLowerJ300_110, kKeysJ300_110},
    {AlarmBlockVariant::Tarvik30, true, kUpperOfSix, kLowerTarvik30, kKeysTarvik30},
    {AlarmBlockVariant::J600, true, kUpperOfSix, kLowerJ300_110, kKeysJ600},
    {AlarmBlockVariant::J200, false, kUpperOfThree, kLowerJ200, kKeysJ200},
    {AlarmBlockVariant::Tarvik20, false, kUpperOfTarvik20, kLowerTarvik20, kKeysTarvik20},
    {AlarmBlockVariant::J100, false, kNoUpper, kLowerJ100, kKeysJ200},
    {AlarmBlockVariant::Tarvik10, false, kNoUpper, kLowerTarvik10, kKeysTarvik10},
});

// The result points into the static table and stays valid. Null stands for a variant without a
// row.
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
    const AlarmBlockContents* contents = FindContents(variant);
    // Both tests come before the first write, so a result of 0 leaves the block as it was.
    if (!contents || int(block.GetNumber()) != Terminal::GetBlockNo990())
        return 0;
    // The string table's text is ANSI and has to become OEM; the fixed name is plain ASCII, which
    // reads the same in both.
    block.GetNameField().ReformatText(contents->nameFromStringTable ? AnsiToOem(LoadResString(kIdsAlarms)) : "Alarms");
    if (DKeyField* keyField = block.GetKeyField()) {
        keyField->SetRowCount(1);
        for (int entry : contents->clearedUpper)
            keyField->ReformatUpperText(entry, "");
        for (const EntryText& lower : contents->lower)
            keyField->ReformatLowerText(lower.entry, lower.text);
    }
    // Each listed key gets a fresh definition (or none), whatever the block held before.
    if (auto* keys = dynamic_cast<DKeyContainer*>(block.GetKeyContainer()))
        for (const KeyAction& action : contents->keys) {
            // Removal comes before the test for kRemoved, so that value deletes the key instead of
            // leaving it alone.
            keys->RemoveByNumber(action.key);
            if (action.function == kRemoved)
                continue;
            if (DKey* key = keys->AddKey(action.key))
                key->m_type.SetValue(action.function);
        }
    return 1;
}
