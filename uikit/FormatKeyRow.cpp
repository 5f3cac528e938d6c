/*
 * Builds the tab-separated text that describes a function key: FormatKeyRow puts the key's number
 * in front of what FormatKeyFunction returns. Block names, addresses and I/O names are converted
 * from OEM to ANSI on the way.
 */
#include "uikit/FormatKeyRow.h"

#include "core/StringTable.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DKey.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "uikit/UikitStrings.h"

std::string FormatKeyRow(const DKey& key)
{
    // A blank key 3 still gives "F3" and the tab, with nothing after it.
    std::string row = "F";
    row += std::to_string(key.GetNumber());
    row += '\t';
    row += FormatKeyFunction(key);
    return row;
}

std::string FormatKeyFunction(const DKey& key)
{
    if (key.IsBlank())
        return {};
    const std::uint32_t type = key.m_type.GetValue();
    std::string text = key.m_type.GetText();
    const bool showsValue =
        type == kKeyFunctionIncrement || type == kKeyFunctionDecrement || type == kKeyFunctionSet;
    // The value follows the function's text directly, without a separator.
    if (showsValue && key.m_value.IsAvailable())
        text += std::to_string(key.m_value.GetValue());
    text += "\t";
    if (type == kKeyFunctionBlockJump) {
        const std::uint32_t number = key.m_blockNo.GetValue();
        const DBlockContainer* blocks = GetBlockContainer();
        // A project without a block container reads like one that lacks the block.
        DBlock* block = blocks ? blocks->FindBlock(number) : nullptr;
        return text + std::to_string(number) + "\t"
               + (block ? OemToAnsi(block->GetNameField().GetText()) : LoadResString(kStringMissingBlock));
    }
    std::string base;
    std::string name;
    std::uint32_t dataType = 0;
    std::uint16_t indexRegister = 0;
    key.m_io.SplitAddress(base, dataType, indexRegister, name);
    return text + OemToAnsi(base) + "\t" + OemToAnsi(name);
}
