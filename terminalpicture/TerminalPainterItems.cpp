/*
 * Turns a point on the terminal picture into a tip text or an opened editor. Both paths start from
 * the same hit tests, where 0 means nothing hit, and go on by item number. A bound keyboard
 * (m_keyboard) supplies the LEDs and keys itself; otherwise the project's containers serve, with
 * the given block's keys searched before the global ones. The tip path only reads records, while
 * the edit path hands over to callbacks from GetPictureItemEditors, each of which may be unset.
 */
#include "terminalpicture/TerminalPainter.h"

#include "core/StringTable.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DJkey.h"
#include "model/DKey.h"
#include "model/DKeyContainer.h"
#include "model/DLED.h"
#include "model/DLEDContainer.h"
#include "model/DTextStrip.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "terminalpicture/PictureItemEditors.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"

#include <string>

// Hovering over a key, LED or strip of the picture tells what the project put there; a double click
// opens its editor. An LED wins over a key and a strip, a key over a strip.

namespace {

enum : unsigned {
    kIdsLed = 590, kIdsUnknownBlock = 601, kIdsGraphicBlock = 632, kIdsSystemBlock = 633, kIdsStripTip = 640,
    kIdsDoubleClickToEdit = 641, kIdsNonexistingBlock = 642, kIdsTo = 643, kIdsNotInUse = 644,
    kIdsLocalKey = 645, kIdsGlobalKey = 646, kIdsTextBlock = 647, kIdsFunctionKey = 17144,
};
// A strip that was hit has an id of at least 1, so its token starts at 101: strip 3 gives 103,
// while key 3 without a record gives plain 3. The two stay apart only while key numbers do not
// exceed 100.
constexpr std::uintptr_t kStripTokenBase = 100;

DKey* FindKeyIn(DBase* container, std::uint32_t number)
{
    auto* keys = dynamic_cast<DKeyContainer*>(container);
    return keys ? keys->FindKey(number) : nullptr;
}

DKey* FindLocalKey(DBlock* block, std::uint32_t number)
{
    return block ? FindKeyIn(block->GetKeyContainer(), number) : nullptr;
}

unsigned BlockKindText(const DBlock& block)
{
    if (block.IsSystemBlock())
        return kIdsSystemBlock;
    if (block.IsGraphicBlock())
        return kIdsGraphicBlock;
    return block.IsTextBlock() ? kIdsTextBlock : kIdsUnknownBlock;
}

// " to <kind> <number> - <name>", or " to nonexisting block".
std::string JumpTarget(const DKey& key)
{
    std::string text(" ");
    text += LoadResString(kIdsTo);
    text += ' ';
    const std::uint32_t number = key.m_blockNo.GetValue();
    DBlockContainer* blocks = GetBlockContainer();
    DBlock* block = blocks ? blocks->FindBlock(number) : nullptr;
    if (!block)
        return text + LoadResString(kIdsNonexistingBlock);
    text += LoadResString(BlockKindText(*block));
    text += ' ';
    text += std::to_string(number);
    text += " - ";
    return text + OemToAnsi(block->GetNameField().GetText());
}

// The range ends before GetFirst() + GetCount(): first 1 and count 8 accept 1 to 8 and refuse 9.
// Without a terminal or block function keys no number is local.
bool IsLocalKeyNumber(std::uint32_t number)
{
    const Terminal* terminal = GetCurrentTerminal();
    const TFKey* keys = terminal ? terminal->GetBlockFunctionKeys() : nullptr;
    return keys && int(number) >= keys->GetFirst() && int(number) < keys->GetFirst() + keys->GetCount();
}

} // namespace

bool TerminalPainter::GetItemTipText(DBlock* block, int x, int y, std::string& tip, std::uintptr_t& token) const
{
    // Cleared first because the key branch appends to tip. On a miss token keeps its old value.
    tip.clear();
    const std::uint32_t key = HitKey(x, y);
    const std::uint32_t led = HitLed(x, y);
    const std::uint32_t strip = HitStrip(x, y);
    if (led != 0) {
        DLEDContainer* leds = m_keyboard ? &m_keyboard->GetLEDs() : GetLEDContainer();
        DLED* record = leds ? leds->FindLED(led) : nullptr;
        tip = LoadResString(kIdsLed) + " " + std::to_string(led) + ": "
              + (record ? record->m_io.GetText() : LoadResString(kIdsNotInUse)) + LoadResString(kIdsDoubleClickToEdit);
        token = reinterpret_cast<std::uintptr_t>(record);
        return true;
    }
    if (key != 0) {
        DKey* record = nullptr;
        unsigned owner = kIdsFunctionKey;
        // Keyboard keys are not sorted into local and global, so they keep the function key
        // wording. Otherwise a record in the block hides the global key of the same number.
        if (m_keyboard) {
            record = m_keyboard->GetKeys().FindKey(key);
        } else if ((record = FindLocalKey(block, key))) {
            owner = kIdsLocalKey;
        } else {
            record = FindKeyIn(GetKeyContainer(), key);
            owner = kIdsGlobalKey;
        }
        // Only a key with a record gets the owner word; key 5 without one starts directly with F5.
        if (record)
            tip = LoadResString(owner) + " ";
        tip += 'F';
        tip += std::to_string(key);
        tip += ' ';
        if (!record) {
            tip += LoadResString(kIdsNotInUse);
        } else {
            tip += record->m_type.GetText();
            if (record->m_type.GetValue() == kKeyFunctionIO) {
                tip += ' ';
                tip += record->m_io.GetText();
            } else if (record->m_type.GetValue() == kKeyFunctionBlockJump) {
                tip += JumpTarget(*record);
            }
        }
        tip += LoadResString(kIdsDoubleClickToEdit);
        token = record ? reinterpret_cast<std::uintptr_t>(record) : key;
        return true;
    }
    if (strip != 0) {
        tip = LoadResString(kIdsStripTip);
        // The label whole, line by line: a strip too small for it shows only part of it.
        const TermObject* item = FindStripItem(strip);
        const DTextStrip* record = item ? FindStripRecord(*item) : nullptr;
        if (record && !record->m_text.GetString().empty())
            for (int i = 0; i < record->m_text.GetLineCount(); ++i)
                tip += '\n' + record->m_text.GetLine(i);
        token = strip + kStripTokenBase;
        return true;
    }
    return false;
}

bool TerminalPainter::EditItemAt(DBlock* block, int x, int y)
{
    const std::uint32_t key = HitKey(x, y);
    const std::uint32_t led = HitLed(x, y);
    const std::uint32_t strip = HitStrip(x, y);
    if (key == 0 && led == 0 && strip == 0)
        return false;
    const PictureItemEditors& editors = GetPictureItemEditors();
    if (led != 0) {
        // Item numbers start at 1 and the editors take indexes from 0: LED 3 opens index 2.
        if (m_keyboard && editors.runLedDialog)
            editors.runLedDialog(*m_keyboard, int(led) - 1);
        else if (!m_keyboard && editors.openLedView)
            editors.openLedView(int(led) - 1);
        return true;
    }
    // On a keyboard the key wins outright: a strip under the same point is not offered.
    if (m_keyboard && key != 0) {
        if (editors.runKeyboardKeyDialog)
            editors.runKeyboardKeyDialog(block, *m_keyboard, int(key) - 1);
        return true;
    }
    // For the project the result is true whatever the dialog answers; for a keyboard it is true
    // only on confirmation, and an unset callback counts as not confirmed.
    auto editStrip = [&] {
        const bool confirmed = editors.runTextStripDialog && editors.runTextStripDialog(strip, m_keyboard);
        return confirmed || !m_keyboard;
    };
    if (key == 0)
        return editStrip();

    const bool local = IsLocalKeyNumber(key);
    DKey* blockKey = FindLocalKey(block, key);
    auto editGlobal = [&] {
        if (editors.openFunctionKeyView)
            editors.openFunctionKeyView(int(key) - 1);
        return true;
    };
    auto editLocal = [&] {
        if (block && editors.runLocalKeyDialog)
            editors.runLocalKeyDialog(*block, int(key) - 1);
        return true;
    };
    // Without a strip the choice may be clear: a record in the block means local, a number outside
    // the terminal's block key range means global. A number inside the range but without a record
    // could become either, so it goes on to the question below.
    if (strip == 0) {
        if (blockKey)
            return editLocal();
        if (!local)
            return editGlobal();
    }
    // Without the question callback the answer is Cancel, which opens nothing yet still returns
    // true, because the point did hit an item.
    const PictureItemEditors::Choice choice =
        editors.askStripOrKey ? editors.askStripOrKey(true, local, strip != 0) : PictureItemEditors::Choice::Cancel;
    switch (choice) {
    case PictureItemEditors::Choice::LocalKey: return editLocal();
    case PictureItemEditors::Choice::GlobalKey: return editGlobal();
    case PictureItemEditors::Choice::TextStrip: return editStrip();
    case PictureItemEditors::Choice::Cancel: break;
    }
    return true;
}
