/*
 * Transfers text blocks, checks their header fields and works out their memory size for all
 * terminal generations, each described by one constant row. The row's header value picks the
 * header writer and reader, and its content value picks how the text travels: as a character
 * stream with objects embedded in it, as records in two passes, or as records in block order. Each
 * header writer has a reader that asks the terminal the same questions in the same order, so the
 * two must change together. Stream transfers keep a text cursor, since plain characters carry no
 * position; records are read back and appended in cell order.
 */
#include "adapters/core/TOTextBlock.h"

#include "adapters/core/BlockMemory.h"
#include "adapters/core/ItemAdapters.h"
#include "adapters/core/TSetupSeries.h"
#include "core/DIOValue.h"
#include "core/DNumericFields.h"
#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "model/DKeyField.h"
#include "model/DSetupOnline.h"
#include "model/DTextBlock.h"
#include "model/DTxStaticText.h"
#include "model/ProjectAccessors.h"
#include "model/TaggedObjects.h"
#include "model/TransferValues.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using O = TOBlock::Option8;
using H = TOTextBlock::Header;
using C = TOTextBlock::Content;
using P = TOTextBlock::Options;
using T = TOTextBlock::TextVariant;

// The header fields of the generations: none of their own, the password, or the name with the
// block colours. Options are the text block's own (Options).
//                                 password named  mail   bg  fg  option 8   no 3/4 name   J900
constexpr TOBlock::Variant kFields{  false, false, false, 15, 0, O::Never, false, false, false};
constexpr TOBlock::Variant kPassword{true,  false, false, 15, 0, O::Never, false, false, false};
constexpr TOBlock::Variant kJFields{ false, true,  false, 15, 0, O::Never, false, false, false};

// SetTextDefaults treats the first two as instructions, to leave the screen size alone or to take
// it from the display, and stores the other three as they are.
constexpr std::uint8_t kKept = TOTextBlock::kScreenKept;
constexpr std::uint8_t kDisplay = TOTextBlock::kScreenOfDisplay;
constexpr std::uint8_t kScreen4x20 = 4;
constexpr std::uint8_t kScreen2x20 = 5;
constexpr std::uint8_t kScreen2x16 = 6;

// clang-format off
//                      fields      header       content      options      size max    signals width  needed colours bg  fg  screen       line rows  cursor scroll
constexpr T kText{      kFields,    H::Base,     C::Stream,   P::Base,     19,  65535, true,  true,  false, false, 15, 0,  kDisplay,    0,   0,     2047, true};
constexpr T kText50_3{  kPassword,  H::F50_3,    C::Stream,   P::Base,     44,  65535, true,  true,  false, false, 15, 0,  kDisplay,    0,   0,     2047, true};
constexpr T kText90{    kPassword,  H::F90,      C::TwoPass,  P::Base,     51,  65535, true,  true,  false, false, 15, 0,  kDisplay,    150, 65535, 2047, true};
constexpr T kJ700{      kJFields,   H::J700,     C::JChars,   P::J700,     0,   32000, true,  false, false, true,  15, 0,  kKept,       150, 65535, 2047, true};
constexpr T kJ700_110{  kJFields,   H::J700,     C::JStrings, P::J700,     0,   32000, true,  false, false, true,  1,  15, kKept,       150, 65535, 2047, true};
constexpr T kJ700_120{  kJFields,   H::J700,     C::JStrings, P::J700_120, 0,   32000, true,  false, false, true,  1,  15, kKept,       150, 65535, 2047, true};
constexpr T kJ300{      kJFields,   H::J300,     C::JStrings, P::J700_120, 0,   32000, true,  false, false, true,  1,  15, kDisplay,    150, 65535, 2047, true};
// Rows without colour defaults hold 0, 0 as colours; SetTextDefaults looks at the pair only when
// the flag before it is set.
constexpr T kJ200{      kJFields,   H::J300,     C::JStrings, P::J200,     0,   10000, true,  false, false, false, 0,  0,  kScreen4x20, 150, 65535, 2047, true};
constexpr T kJ100{      kJFields,   H::J300,     C::JStrings, P::J100,     0,   10000, true,  false, false, false, 0,  0,  kScreen2x20, 150, 65535, 2047, true};
// The one row with the signals off and a width needed: IsFieldOffered hides the display, printer
// and status fields, and ValidateWidth refuses a width of 0.
constexpr T kJ50{       kJFields,   H::J50,      C::JStrings, P::J50,      0,   10000, false, true,  true,  false, 0,  0,  kScreen2x16, 16,  1,     1,    false};
constexpr T kTarvik10{  kJFields,   H::J300,     C::JStrings, P::Tarvik10, 0,   10000, true,  false, false, false, 0,  0,  kScreen2x20, 150, 65535, 2047, true};
constexpr T kTarvik20{  kJFields,   H::J300,     C::JStrings, P::Tarvik20, 0,   10000, true,  false, false, false, 0,  0,  kScreen4x20, 150, 65535, 2047, true};
constexpr T kJ700_200{  kJFields,   H::J700_200, C::JStrings, P::J700_120, 0,   32000, true,  false, false, true,  1,  15, kKept,       150, 65535, 2047, true};
constexpr T kJ610_600{  kJFields,   H::J700_200, C::JStrings, P::J700_120, 0,   32000, true,  false, false, true,  0,  15, kKept,       150, 65535, 2047, true};
constexpr T kTarvik41{  kJFields,   H::J700_200, C::JStrings, P::J700_120, 0,   32000, true,  false, false, true,  15, 0,  kKept,       150, 65535, 2047, true};
constexpr T kJ900{      kJFields,   H::J900,     C::JStrings, P::J700_120, 0,   32000, true,  false, false, true,  1,  15, kKept,       150, 65535, 2047, true};
// clang-format on

// The size of every text block on a model that counts no memory.
constexpr std::uint32_t kUncountedSize = 300;
constexpr std::size_t kMaxTagLength = 80;
constexpr char kLineEnd = '\r';

// This cast and the two below are unchecked: the caller must name a header field that really has
// the type, or the behaviour is undefined.
DUnsigned& Number(DBlock& block, DBlock::Field field)
{
    return static_cast<DUnsigned&>(block.GetHeaderField(field));
}
DIOValue& IO(DBlock& block, DBlock::Field field)
{
    return static_cast<DIOValue&>(block.GetHeaderField(field));
}
DBoolean& Flag(DBlock& block, DBlock::Field field)
{
    return static_cast<DBoolean&>(block.GetHeaderField(field));
}

// The objects of a block before its end-of-block marker.
std::vector<DTxObject*> ObjectsOf(const DBlock& block)
{
    // The walk ends at the end-of-block marker or at the first child that is not a text object, so
    // nothing behind either is sent. The pointers still belong to the block and hold only while
    // its children stay.
    std::vector<DTxObject*> objects;
    for (const auto& child : block.Children()) {
        auto* object = dynamic_cast<DTxObject*>(child.get());
        if (!object || object->IsEndOfBlock())
            break;
        objects.push_back(object);
    }
    return objects;
}

// CharOf and TextOf cast without a check. Ask IsStaticChar or IsStaticString first, as the callers
// here do.
char CharOf(const DTxObject& object)
{
    return static_cast<const DTxStaticChar&>(object).GetChar();
}

std::string TextOf(const DTxObject& object)
{
    return static_cast<const DTxStaticString&>(object).GetTextString();
}

// Items 1 to 7 of the J700 header.
int WriteJ700Fields(TransferMessage& message, const Terminal& terminal, DBlock& block)
{
    // The chain stops at the first field that does not fit. Colours are written only for a
    // terminal that has them, and ReadJHeader asks the same question, so an extra field on one
    // side would shift all that follow.
    bool fitted = message.PutShort(std::int32_t(block.GetNumber()))
                  && message.PutString(block.GetHeaderField(DBlock::kName).GetText());
    if (fitted && terminal.HasColors())
        fitted = message.PutUShort(NumberOf(block, DBlock::kBgColor)) && message.PutUShort(NumberOf(block, DBlock::kFgColor));
    return fitted && message.PutString(IOToTransferText(terminal, IO(block, DBlock::kIODisplay)))
           && message.PutString(IOToTransferText(terminal, IO(block, DBlock::kIOPrinter)))
           && WriteIOField(message, terminal, IO(block, DBlock::kIOPrCompl), Flag(block, DBlock::kPrComplIOReset))
           && message.PutString(block.GetHeaderField(DBlock::kStatusWord).GetText())
           && message.PutUShort(NumberOf(block, DBlock::kSecurityLevel));
}

// A byte of the character stream; a full frame goes out first.
bool PutStreamByte(TransferMessage& message, char byte)
{
    if (message.PutByte(std::uint8_t(byte), false))
        return true;
    // There is one retry, into the frame that follows a confirmed one. A refused confirmation or a
    // second failure to fit ends the transfer of the block.
    return message.SendAndConfirm(0, true) && message.PutByte(std::uint8_t(byte), false);
}

} // namespace

TOTextBlock::TOTextBlock(Terminal& owner, const TextVariant& variant) : TOBlock(owner, variant.fields), m_text(variant)
{
}

// Gives null when the model has no block adapter or one of another class. The header code tests
// for that: a missing header extension is fine, a missing J900 header is a failure.
TOBlock* TOTextBlock::ModelBlockAdapter() const
{
    return dynamic_cast<TOBlock*>(GetTerminal().GetAdapter(AdapterKind::Block));
}

// ---- Fields, checks and defaults ----------------------------------------------------------------

bool TOTextBlock::IsFieldOffered(const DBlock& block, int field) const
{
    // These five fields stand or fall together with the variant's signals flag; the rest is left
    // to the base class.
    switch (field) {
    case DBlock::kIODisplay:
    case DBlock::kIOPrinter:
    case DBlock::kIOPrCompl:
    case DBlock::kPrComplIOReset:
    case DBlock::kStatusWord: return m_text.signals;
    default: return TOBlock::IsFieldOffered(block, field);
    }
}

int TOTextBlock::ValidateField(const DBlock& block, int field, const DDataField& candidate) const
{
    if (field != DBlock::kNo)
        return TOBlock::ValidateField(block, field, candidate);
    // A text block has an ordinary number; the reserved numbers are not text blocks.
    const Terminal& terminal = GetTerminal();
    const auto* number = dynamic_cast<const DUnsigned*>(&candidate);
    // A candidate of another type counts as number 0. With limits of 1 and 500, for example, 501
    // gives kErrTooLarge, 0 gives kErrTooSmall, and both limits themselves pass.
    const int n = number ? int(number->GetValue()) : 0;
    if (n > terminal.GetLastBlockNumber())
        return kErrTooLarge;
    return n < terminal.GetFirstBlockNumber() ? kErrTooSmall : kValid;
}

int TOTextBlock::ValidateWidth(const DDataField& candidate) const
{
    // Width 0 stands for rows of free length, which is legal unless the variant requires a width.
    // A candidate that is not an unsigned field passes.
    const auto* width = dynamic_cast<const DUnsigned*>(&candidate);
    return m_text.widthRequired && width && width->GetValue() == 0 ? kErrNotValid : kValid;
}

int TOTextBlock::ValidateTextBlock(const DTextBlock& block, int& badField) const
{
    // The general rules go first, and the J header is looked at only once they pass, so badField
    // names the first failure and is not overwritten by a later one.
    if (const int code = TTextBlockRules::ValidateTextBlock(block, badField); code != kValid || !IsJFamily())
        return code;
    return ValidateJHeader(block, badField);
}

bool TOTextBlock::IsOptionAllowed(int option, std::uint32_t blockNumber) const
{
    // The tests depend on their order. For Tarvik10, options 3 and 8 are granted in the switch,
    // before the later tests that would refuse them, while option 4 falls through and is refused.
    // For Tarvik20, option 4 gets as far as the base class, which decides.
    const bool touch = GetTerminal().HasTouchKeys();
    switch (m_text.options) {
    case Options::J50: return false;
    case Options::Tarvik10:
    case Options::Tarvik20:
        if (option == 3 || option == 8)
            return true;
        break;
    default: break;
    }
    const bool j = m_text.options != Options::Base;
    if (option == 6 && j && touch)
        return false;
    // Option 8 is settled here for the remaining variants and does not reach the base class: it
    // takes the J700_120 options and a terminal without touch keys.
    if (option == 8)
        return m_text.options == Options::J700_120 && !touch;
    if ((option == 3 || option == 4) && (m_text.options == Options::J100 || m_text.options == Options::Tarvik10))
        return false;
    return TOBlock::IsOptionAllowed(option, blockNumber);
}

// A new block has the block adapter's defaults already; a header read starts from them too.
void TOTextBlock::SetReadDefaults(DBlock& block) const
{
    const Terminal& terminal = GetTerminal();
    // The block adapter's defaults come first and the text defaults second, because the latter
    // replace the colours and the security level for variants with colour defaults.
    if (const TBlockRules* rules = DBlock::RulesOf(terminal.GetAdapter(AdapterKind::Block),
                                                   terminal.HasAdapterKind(AdapterKind::Block)))
        rules->SetDefaults(block);
    SetTextDefaults(block);
}

void TOTextBlock::SetTextBlockDefaults(DTextBlock& block) const
{
    SetTextDefaults(block);
}

void TOTextBlock::SetTextDefaults(DBlock& block) const
{
    const Terminal& terminal = GetTerminal();
    if (m_text.colorDefaults) {
        Number(block, DBlock::kBgColor).SetValue(m_text.bgColor);
        Number(block, DBlock::kFgColor).SetValue(m_text.fgColor);
        Number(block, DBlock::kSecurityLevel).SetValue(0);
    }
    // Blocks of other kinds pass through here too when their header is read; they get the colours
    // but have no width or screen size to set.
    auto* text = dynamic_cast<DTextBlock*>(&block);
    if (!text)
        return;
    text->GetBlockWidthField().SetValue(0);
    const TDisplay* display = terminal.GetDisplay();
    // A variant that follows the display leaves the screen size untouched when the terminal has no
    // display object.
    if (m_text.screenSize == kScreenOfDisplay && display)
        text->GetScreenSizeField().SetRowsColumns(std::uint32_t(display->GetTextRows()),
                                                  std::uint32_t(display->GetTextCols()));
    else if (m_text.screenSize != kScreenOfDisplay && m_text.screenSize != kScreenKept)
        text->GetScreenSizeField().SetValue(m_text.screenSize);
}

// ---- Block kind and record counts -------------------------------------------------------------

int TOTextBlock::GetBlockKindCode(DBlock& block) const
{
    // Two opposite codings are in use. Most headers send 0 for a text block and 1 for a graphic or
    // system block. J300 and J50 send 0 for those others, 1 for a text block and 2 for one on the
    // large grid.
    const bool other = block.IsGraphicBlock() || block.IsSystemBlock();
    const bool j300 = m_text.header == Header::J300 || m_text.header == Header::J50;
    if (!j300)
        return other ? 1 : 0;
    auto* text = dynamic_cast<DTextBlock*>(&block);
    if (other || !text)
        return 0;
    // 2 for a block on the large text grid.
    const TDisplay* display = GetTerminal().GetDisplay();
    if (!display)
        return 1;
    // The rows and columns go through a screen size field so that both sides of the comparison are
    // in the same encoding.
    DFScreenSize large;
    large.SetRowsColumns(std::uint32_t(display->GetLargeTextRows()), std::uint32_t(display->GetLargeTextCols()));
    return text->GetScreenSizeField().GetValue() == large.GetValue() ? 2 : 1;
}

void TOTextBlock::ApplyBlockKindCode(std::uint32_t code, DBlock& block, int& blockKind) const
{
    // Undoes GetBlockKindCode. Under J300 a code of 2 gives block kind 0 and the large text grid,
    // and 0 gives block kind 1; under J700 a code of 1 gives block kind 1.
    auto* text = dynamic_cast<DTextBlock*>(&block);
    // The old screen size is cleared first, so it stays 0 whenever the code says nothing about a
    // grid, as with all headers other than J300 and J50.
    if (text)
        text->GetScreenSizeField().SetValue(0);
    const bool j300 = m_text.header == Header::J300 || m_text.header == Header::J50;
    if (!j300) {
        blockKind = code != 0 ? 1 : 0;
        return;
    }
    blockKind = code == 0 ? 1 : 0;
    const TDisplay* display = GetTerminal().GetDisplay();
    if (code == 0 || !text || !display)
        return;
    // Under the J300 coding any code other than 0 and 2 means the ordinary text grid.
    if (code == 2)
        text->GetScreenSizeField().SetRowsColumns(std::uint32_t(display->GetLargeTextRows()),
                                                  std::uint32_t(display->GetLargeTextCols()));
    else
        text->GetScreenSizeField().SetRowsColumns(std::uint32_t(display->GetTextRows()),
                                                  std::uint32_t(display->GetTextCols()));
}

std::uint32_t TOTextBlock::CountBlockRecords(const DBlock& block)
{
    return CountTextBlockRecords(block);
}

std::uint32_t TOTextBlock::CountTextBlockRecords(const DBlock& block) const
{
    // Stream and two-pass contents have no record count and give 0.
    if (m_text.content != Content::JChars && m_text.content != Content::JStrings)
        return 0;
    // Starts from the block's own count and corrects it for objects that become no record or
    // several. The sum is signed and wide, since the corrections can take it below zero; the
    // return clamps it at 0.
    std::int64_t count = std::int64_t(block.GetCount());
    for (const DTxObject* object : ObjectsOf(block)) {
        if (object->IsStaticChar() && CharOf(*object) == kLineEnd) {
            --count;
        } else if (object->IsStaticString() && m_text.content == Content::JChars) {
            const std::string text = TextOf(*object);
            // The string is already counted once, hence the minus 1. "AB C" shows three characters
            // and adds 2, for three records in all; a string of blanks adds -1 and so vanishes
            // from the count.
            count += std::count_if(text.begin(), text.end(), [](char c) { return c != ' ' && c != kLineEnd; }) - 1;
        } else if (object->IsStaticString()) {
            std::vector<std::unique_ptr<DTxStaticString>> lines;
            static_cast<const DTxStaticString&>(*object).SplitLines(lines);
            // Here a string becomes one record per line, so a text of three lines adds 2.
            count += std::int64_t(lines.size()) - 1;
        }
    }
    return std::uint32_t(std::max<std::int64_t>(count, 0));
}

// ---- Memory -----------------------------------------------------------------------------------

std::uint32_t TOTextBlock::GetMemorySize(const DBase& object)
{
    return GetBlockMemorySize(dynamic_cast<const DBlock*>(&object));
}

std::uint32_t TOTextBlock::GetBlockMemorySize(const DBlock* block) const
{
    // There are three ways to a size: the fixed one of the variant's row (19 for kText, whatever
    // the block holds), the flat 300 on a model that counts no memory, or the sum built up below.
    if (!IsJFamily())
        return m_text.size;
    const Terminal& terminal = GetTerminal();
    if (!terminal.CountsMemorySize())
        return kUncountedSize;
    std::uint32_t size = BlockHeadSize(terminal);
    if (block) {
        // A field is charged only where it differs from that of a new block, so a block left at
        // its defaults costs little more than its head and tail. Without a block just those two
        // are counted.
        const DTextBlock fresh;
        const auto differs = [&](DBlock::Field field) {
            return block->GetHeaderField(field).GetText() != fresh.GetHeaderField(field).GetText();
        };
        const auto offeredAndDiffers = [&](DBlock::Field field) {
            return block->GetHeaderField(field).IsAvailable() && differs(field);
        };
        size += CountHeaderTerms(terminal, *block, fresh, {3, 8});
        if (terminal.HasAdapterKind(AdapterKind::GraphicBlock))
            size += 2;
        if (!block->Children().empty())
            size += 3;
        const DSetupRecipeSignals* recipes = GetSetupRecipeSignals();
        if (recipes && recipes->m_directories[0].IsAvailable())
            size += 3;
        if (offeredAndDiffers(DBlock::kCursorColor))
            size += 1 + std::uint32_t(terminal.GetColorSize());
        // The terminal counts a cursor thickness twice.
        if (offeredAndDiffers(DBlock::kCursorThickness))
            size += 2 + 2;
        // The mail terms count only where the mail address is available. An attachment text of 3
        // characters costs 3 + 3 = 6 and an address 9 regardless of its length, so 15 together.
        if (block->GetHeaderField(DBlock::kMailTo).IsAvailable()) {
            if (differs(DBlock::kMailAttach))
                size += 3 + std::uint32_t(block->GetHeaderField(DBlock::kMailAttach).GetText().size());
            if (differs(DBlock::kMailTo))
                size += 9;
            if (differs(DBlock::kMailToSignal))
                size += 1 + std::uint32_t(terminal.GetIOReferenceSize());
        }
        // Only these two headers carry the preload block number, so it costs nothing in the
        // others.
        if (m_text.header == Header::J700_200 || m_text.header == Header::J900)
            if (NumberOf(*block, DBlock::kPreloadBlockNo) != NumberOf(fresh, DBlock::kPreloadBlockNo))
                size += 3;
    }
    return size + BlockTailSize(terminal);
}

// ---- Headers ----------------------------------------------------------------------------------

int TOTextBlock::WriteBlockHeader(TransferMessage& message, DBlock& block)
{
    // J700_200 is the J700 header with a tail behind it; the tail is not tried when the header did
    // not fit.
    switch (m_text.header) {
    case Header::Base:
    case Header::F50_3:
    case Header::F90: return WriteBaseHeader(message, block);
    case Header::J700: return WriteJ700Header(message, block);
    case Header::J300: return WriteJ300Header(message, block);
    case Header::J50: return WriteJ50Header(message, block);
    case Header::J700_200: return WriteJ700Header(message, block) && WriteJ700_200Tail(message, block) ? 1 : 0;
    case Header::J900: {
        // The J900 header is the model's block adapter's; a model without it writes nothing.
        TOBlock* model = ModelBlockAdapter();
        return model && model->WritesJ900Header() ? model->WriteBlockHeader(message, block) : 0;
    }
    }
    return 0;
}

int TOTextBlock::WriteBaseHeader(TransferMessage& message, DBlock& block) const
{
    const Terminal& terminal = GetTerminal();
    const auto* text = dynamic_cast<const DTextBlock*>(&block);
    // A block that is not a text block has no width and is sent as 0, which travels as the word
    // "EOL" in place of a number.
    const std::uint32_t width = text ? text->GetBlockWidth() : 0;
    bool fitted = message.PutShort(std::int32_t(block.GetNumber()))
                  && message.PutString(IOToTransferText(terminal, IO(block, DBlock::kIODisplay)))
                  && message.PutString(IOToTransferText(terminal, IO(block, DBlock::kIOPrinter)))
                  && (width != 0 ? message.PutShort(std::int32_t(width)) : message.PutString("EOL"))
                  && message.PutString(IOToTransferText(terminal, IO(block, DBlock::kIOPrCompl)))
                  && message.PutString(BoolFieldToYN(Flag(block, DBlock::kPrComplIOReset)))
                  && message.PutString(block.GetHeaderField(DBlock::kStatusWord).GetText());
    // The base header ends here. The other two go on with the password, if the model has it, and
    // the function keys.
    if (m_text.header == Header::Base || !fitted)
        return fitted ? 1 : 0;
    const DDataField& password = block.GetHeaderField(DBlock::kPassword);
    if (password.IsAvailable() && !message.PutString(password.GetText()))
        return 0;
    if (const TFKey* range = terminal.GetBlockFunctionKeys(); range && !WriteKeyRange(message, block, range->GetFirst(), range->GetLast()))
        return 0;
    if (m_text.header == Header::F50_3)
        return 1;
    // F90 alone closes with two more numbers; ReadBaseHeader takes the first of them as the block
    // kind.
    return message.PutShort(block.IsGraphicBlock() ? 1 : 0) && message.PutShort(1) ? 1 : 0;
}

int TOTextBlock::WriteJ700Header(TransferMessage& message, DBlock& block) const
{
    const Terminal& terminal = GetTerminal();
    bool fitted = WriteJ700Fields(message, terminal, block);
    // The first eight block keys; the J700_200 tail sends the rest.
    if (const TFKey* range = terminal.GetBlockFunctionKeys(); fitted && range)
        fitted = WriteKeyRange(message, block, range->GetFirst(), std::min(range->GetLast(), range->GetFirst() + 7));
    if (fitted && terminal.IsOption206())
        fitted = message.PutShort(GetBlockKindCode(block));
    // The record count goes out ahead of the contents, so it is worked out from the block and not
    // from what was sent.
    return fitted && message.PutUShort(CountTextBlockRecords(block)) ? 1 : 0;
}

// Unlike J700, all function keys go in one run, and the key field and the block adapter's
// extension follow the record count. ReadJHeader takes them in this same order.
int TOTextBlock::WriteJ300Header(TransferMessage& message, DBlock& block) const
{
    const Terminal& terminal = GetTerminal();
    bool fitted = WriteJ700Fields(message, terminal, block);
    if (const TFKey* range = terminal.GetBlockFunctionKeys(); fitted && range)
        fitted = WriteKeyRange(message, block, range->GetFirst(), range->GetLast());
    if (fitted && terminal.IsOption206())
        fitted = message.PutShort(GetBlockKindCode(block));
    if (!fitted || !message.PutUShort(CountTextBlockRecords(block)))
        return 0;
    if (terminal.GetKeyFieldKeys() && block.GetKeyField() && !block.GetKeyField()->WriteToTerminal(message))
        return 0;
    TOBlock* model = ModelBlockAdapter();
    return !model || model->WriteHeaderExtension(message, block) ? 1 : 0;
}

int TOTextBlock::WriteJ50Header(TransferMessage& message, DBlock& block) const
{
    const Terminal& terminal = GetTerminal();
    // The shortest of the J headers: number, keys, kind and record count. ReadJHeader leaves out
    // the name, colours and signals for it accordingly.
    bool fitted = message.PutShort(std::int32_t(block.GetNumber()));
    if (const TFKey* range = terminal.GetBlockFunctionKeys(); fitted && range)
        fitted = WriteKeyRange(message, block, range->GetFirst(), range->GetLast());
    if (fitted && terminal.IsOption206())
        fitted = message.PutShort(GetBlockKindCode(block));
    return fitted && message.PutUShort(CountTextBlockRecords(block)) ? 1 : 0;
}

int TOTextBlock::WriteJ700_200Tail(TransferMessage& message, DBlock& block) const
{
    // Starts at the ninth key, where WriteJ700Header stopped; the offsets 7 there and 8 here
    // belong together.
    const TFKey* range = GetTerminal().GetBlockFunctionKeys();
    const bool fitted = message.PutUShort(NumberOf(block, DBlock::kCursorColor))
                        && message.PutUShort(NumberOf(block, DBlock::kCursorThickness))
                        && message.PutShort(std::int32_t(NumberOf(block, DBlock::kPreloadBlockNo)))
                        && (!range || WriteKeyRange(message, block, range->GetFirst() + 8, range->GetLast()));
    if (!fitted)
        return 0;
    TOBlock* model = ModelBlockAdapter();
    return !model || model->WriteHeaderExtension(message, block) ? 1 : 0;
}

int TOTextBlock::ReadBlockHeader(TransferMessage& message, DBlock& block, int& blockKind)
{
    // Besides filling the block, the readers report in blockKind whether the record was a text
    // block (0) or another kind.
    switch (m_text.header) {
    case Header::Base:
    case Header::F50_3:
    case Header::F90: return ReadBaseHeader(message, block, blockKind);
    case Header::J700:
    case Header::J300:
    case Header::J50: return ReadJHeader(message, block, blockKind);
    case Header::J700_200: return ReadJHeader(message, block, blockKind) && ReadJ700_200Tail(message, block) ? 1 : 0;
    case Header::J900: {
        TOBlock* model = ModelBlockAdapter();
        return model && model->WritesJ900Header() ? model->ReadBlockHeader(message, block, blockKind) : 0;
    }
    }
    return 0;
}

int TOTextBlock::ReadBaseHeader(TransferMessage& message, DBlock& block, int& blockKind) const
{
    blockKind = 0;
    std::uint32_t number = 0;
    // Without a number there is no block to fill. It is the one field of this header whose absence
    // is a failure before the keys are reached.
    if (!message.GetUInt(number))
        return 0;
    block.SetNumber(number);
    // The fields after the number, each stored only when it came.
    std::string text;
    // Fields are told apart by position alone. The loop ends at the first one that does not come,
    // and the fields behind it keep the values they had.
    for (int item = 0; item < 7 && message.GetString(text); ++item) {
        switch (item) {
        case 0: IO(block, DBlock::kIODisplay).SetText(text); break;
        case 1: IO(block, DBlock::kIOPrinter).SetText(text); break;
        case 2:
            if (auto* textBlock = dynamic_cast<DTextBlock*>(&block))
                textBlock->SetBlockWidth(ToNumber(text));  // "EOL": rows of free length
            break;
        case 3: IO(block, DBlock::kIOPrCompl).SetText(text); break;
        case 4: Flag(block, DBlock::kPrComplIOReset).SetValue(YNToBool(text)); break;
        case 5: block.GetHeaderField(DBlock::kStatusWord).SetText(text); break;
        default: DBlock::ReformatFieldText(block.GetHeaderField(DBlock::kPassword), text); break;
        }
    }
    if (m_text.header == Header::Base)
        return 1;
    if (const TFKey* range = GetTerminal().GetBlockFunctionKeys();
        range && !ReadKeyRange(message, block, range->GetFirst(), range->GetLast(), true))
        return 0;
    std::uint32_t kind = 0;
    // If the kind does not arrive, the block stays the text block assumed at the start.
    if (m_text.header == Header::F90 && message.GetUInt(kind))
        blockKind = int(kind);
    return 1;
}

int TOTextBlock::ReadJHeader(TransferMessage& message, DBlock& block, int& blockKind) const
{
    const Terminal& terminal = GetTerminal();
    const bool j300 = m_text.header == Header::J300 || m_text.header == Header::J50;
    // The starting value holds until a kind code arrives, and a terminal without option 206 sends
    // none.
    blockKind = j300 ? 0 : 1;
    // Must run before the first field is read: a field that comes empty leaves the default in
    // place, and running it later would overwrite what was received.
    SetReadDefaults(block);
    if (!ReadNumber(message, Number(block, DBlock::kNo)))
        return 0;
    std::string text;
    bool empty = true;
    if (m_text.header != Header::J50) {
        if (NextField(message, text, empty) && !empty)
            DBlock::ReformatFieldText(block.GetHeaderField(DBlock::kName), text);
        if (terminal.HasColors()) {
            ReadNumber(message, Number(block, DBlock::kBgColor));
            ReadNumber(message, Number(block, DBlock::kFgColor));
        }
        for (const DBlock::Field field : {DBlock::kIODisplay, DBlock::kIOPrinter})
            if (NextField(message, text, empty) && !empty)
                IO(block, field).SetText(text);
        ReadIOField(message, terminal, IO(block, DBlock::kIOPrCompl), Flag(block, DBlock::kPrComplIOReset));
        if (NextField(message, text, empty) && !empty)
            block.GetHeaderField(DBlock::kStatusWord).SetText(text);
        ReadNumber(message, Number(block, DBlock::kSecurityLevel));
    }
    if (const TFKey* range = terminal.GetBlockFunctionKeys()) {
        // Has to match the key ranges of the writers: all keys for J300 and J50, the first eight
        // for the J700 headers.
        const int last = j300 ? range->GetLast() : std::min(range->GetLast(), range->GetFirst() + 7);
        if (!ReadKeyRange(message, block, range->GetFirst(), last, false))
            return 0;
    }
    std::uint32_t code = 0;
    // An empty kind field is not a 0. Taking it for one would turn a J300 text block into another
    // kind, so the starting value stands.
    if (terminal.IsOption206() && message.GetUInt(code) && !message.WasFieldEmpty())
        ApplyBlockKindCode(code, block, blockKind);
    // The count is read just to get past it. ReadObjectRecords goes on until no further tag comes
    // and does not rely on it.
    std::uint32_t records = 0;
    message.GetUInt(records);
    // For J700_200 the extension stands behind the tail, so it is read there and not here.
    if (m_text.header != Header::J300)
        return 1;
    if (terminal.GetKeyFieldKeys() && block.GetKeyField())
        block.GetKeyField()->ReadFromTerminal(message);
    if (TOBlock* model = ModelBlockAdapter())
        model->ReadHeaderExtension(message, block);
    return 1;
}

int TOTextBlock::ReadJ700_200Tail(TransferMessage& message, DBlock& block) const
{
    // Cursor colour, cursor thickness and preload number come in the order in which
    // WriteJ700_200Tail put them. Missing values are not failures; a failed key range is.
    ReadNumber(message, Number(block, DBlock::kCursorColor));
    ReadNumber(message, Number(block, DBlock::kCursorThickness));
    std::string text;
    bool empty = true;
    if (NextField(message, text, empty) && !empty) {
        // A background block number read back switches the background block on; 0, the number a
        // block without one sends, leaves it off, since the block's own check refuses block 0.
        Number(block, DBlock::kPreloadBlockNo).SetValue(ToNumber(text));
        Flag(block, DBlock::kPreloadBlock).SetValue(NumberOf(block, DBlock::kPreloadBlockNo) > 0);
    }
    if (const TFKey* range = GetTerminal().GetBlockFunctionKeys();
        range && !ReadKeyRange(message, block, range->GetFirst() + 8, range->GetLast(), false))
        return 0;
    if (TOBlock* model = ModelBlockAdapter())
        model->ReadHeaderExtension(message, block);
    return 1;
}

// ---- Contents ---------------------------------------------------------------------------------

int TOTextBlock::WriteObject(TransferMessage& message, DBase& object)
{
    // A block of another class is a failure when writing, whereas ReadObject lets it pass with 1
    // and reads nothing.
    auto* block = dynamic_cast<DTextBlock*>(&object);
    if (!block)
        return 0;
    switch (m_text.content) {
    case Content::Stream: return WriteStream(message, *block);
    case Content::TwoPass: return WriteTwoPass(message, *block);
    case Content::JChars:
    case Content::JStrings: return WriteOnePass(message, *block);
    }
    return 0;
}

std::uint32_t TOTextBlock::AdapterSize(const DBase& object) const
{
    // An object whose type the terminal cannot handle counts 0 bytes, in line with
    // WriteObjectRecord, which leaves it out.
    ObjectAdapter* adapter = GetTerminal().GetObjectHandler(object.GetType());
    return adapter ? adapter->GetMemorySize(object) : 0;
}

bool TOTextBlock::SendsChar(char character) const
{
    // A blank needs no record, because each character record names its own cell and a gap between
    // two cells already shows as blank.
    if (character == ' ')
        return false;
    return character != kLineEnd || !TSetupSeries::LeavesLineEndsOut(GetTerminal());
}

bool TOTextBlock::WriteObjectRecord(TransferMessage& message, DBase& object, bool groupFirst, std::uint32_t bytes)
{
    // Reports success for a kind the model lacks, so that one foreign object does not end the
    // whole block.
    auto* adapter = dynamic_cast<TObject*>(GetTerminal().GetObjectHandler(object.GetType()));
    if (!adapter)
        return true;  // a kind the model lacks is left out
    const std::string tag = adapter->GetRecordTag(object);
    // The flag lives outside the lambda because WriteGroup can run it again for the next frame.
    // Inside, it would start as false each time and the object would be numbered twice.
    bool numbered = false;
    const bool written = message.WriteGroup([&] {
        // In a stream the leading group end is what tells a record from plain text: ReadStream
        // looks for that very byte. Record layouts do without it.
        if ((groupFirst && !message.PutGroupEnd()) || !message.PutRecordTag(tag))
            return false;
        // Written again into the next frame, the object keeps the number it was given.
        const bool fields = numbered ? object.WriteAgainToTerminal(message) : object.WriteToTerminal(message);
        numbered = true;
        return fields && message.PutGroupEnd() != 0;
    });
    // Bytes are counted once, after the group is complete, so a repeated attempt does not add to
    // the progress twice.
    if (written)
        message.AddBytesDone(bytes);
    return written;
}

int TOTextBlock::WriteStream(TransferMessage& message, DTextBlock& block)
{
    if (!BeginBlockRecord(message, block))
        return 0;
    const std::uint32_t width = block.GetBlockWidth();
    // The cursor follows the place the terminal has reached in the text. An object in the stream
    // carries no position, so it lands wherever the filler characters have brought the cursor.
    TxCell cursor;
    const auto put = [&](char byte) {
        if (!PutStreamByte(message, byte))
            return false;
        cursor = block.GetNextCell(cursor, byte);
        message.AddBytesDone(1);
        return true;
    };
    for (DTxObject* object : ObjectsOf(block)) {
        // Blanks up to the object; with rows of free length a later row is reached by row ends.
        const TxCell at = object->GetCell();
        // With free rows, an object two rows further down is reached by two line ends and then
        // blanks up to its column. With a fixed width blanks alone are used, and GetNextCell moves
        // the cursor over the row's end.
        while (cursor < at)
            if (!put(width == 0 && cursor.row < at.row ? kLineEnd : ' '))
                return 0;
        if (!object->IsStaticText()) {
            if (!WriteObjectRecord(message, *object, true, AdapterSize(*object)))
                return 0;
        } else {
            const std::string text = object->IsStaticChar() ? std::string(1, CharOf(*object)) : TextOf(*object);
            // The text bypasses put, since the cursor is set from the object's end afterwards and
            // the bytes are added in one sum; using put would count them twice.
            for (const char c : text)
                if (!PutStreamByte(message, c))
                    return 0;
            message.AddBytesDone(std::uint32_t(text.size()));
        }
        // ReadStream moves its cursor by the same call with the same width, which keeps both ends
        // in step behind an object.
        cursor = object->GetEndForWidth(width);
    }
    return EndBlockRecord(message, block) ? 1 : 0;
}

int TOTextBlock::WriteTwoPass(TransferMessage& message, DTextBlock& block)
{
    if (!BeginBlockRecord(message, block))
        return 0;
    const std::vector<DTxObject*> objects = ObjectsOf(block);
    // First pass: everything that is not static text. The characters follow in a second pass, so
    // the records leave in a different order from the block's, and Append sorts them again when
    // they are read.
    for (DTxObject* object : objects)
        if (!object->IsStaticText() && !WriteObjectRecord(message, *object, false, AdapterSize(*object)))
            return 0;
    for (DTxObject* object : objects) {
        if (object->IsStaticChar()) {
            if (SendsChar(CharOf(*object)) && !WriteObjectRecord(message, *object, false, object->GetSize()))
                return 0;
        } else if (object->IsStaticString()) {
            // One character record per character, at the cells the string covers.
            DTxStaticChar scratch;
            TxCell cell = object->GetCell();
            for (const char c : TextOf(*object)) {
                if (SendsChar(c)) {
                    scratch.SetChar(c);
                    scratch.SetCell(cell);
                    if (!WriteObjectRecord(message, scratch, false, object->GetSize()))
                        return 0;
                }
                // The cell moves on for characters that are not sent as well. "A B" starting in
                // column 5 gives records for columns 5 and 7, and the gap between them is the
                // blank.
                cell = block.GetNextCell(cell, c);
            }
        }
    }
    return EndBlockRecord(message, block) ? 1 : 0;
}

int TOTextBlock::WriteOnePass(TransferMessage& message, DTextBlock& block)
{
    if (!BeginBlockRecord(message, block))
        return 0;
    const bool strings = m_text.content == Content::JStrings;
    // Objects go out in block order, static text between the others, so one walk is enough.
    for (DTxObject* object : ObjectsOf(block)) {
        bool written = true;
        if (!object->IsStaticText()) {
            written = WriteObjectRecord(message, *object, false, AdapterSize(*object));
        } else if (object->IsStaticChar() && !SendsChar(CharOf(*object))) {
            // A blank or a suppressed line end is left out without being a failure.
            continue;
        } else if (object->IsStaticChar() && strings) {
            // A variant that sends strings has no character records, so a lone character travels
            // as a string of one. The size is recalculated because the text was put in after
            // construction.
            DTxStaticString scratch;
            scratch.GetTextField().CopyFrom(static_cast<DTxStaticChar&>(*object).GetTextField());
            scratch.SetCell(object->GetCell());
            scratch.RecalcSize();
            written = WriteObjectRecord(message, scratch, false, scratch.GetSize());
        } else if (object->IsStaticChar()) {
            written = WriteObjectRecord(message, *object, false, object->GetSize());
        } else if (strings && DTextBlock::IsUnicodeProject()) {
            // In a Unicode project the string goes out whole and is not split into lines.
            written = WriteObjectRecord(message, *object, false, AdapterSize(*object));
        } else if (strings) {
            // The line objects are temporary and belong to this vector; each is sent as a record
            // of its own with the cell SplitLines gave it.
            std::vector<std::unique_ptr<DTxStaticString>> lines;
            static_cast<const DTxStaticString&>(*object).SplitLines(lines);
            for (const auto& line : lines)
                if (!(written = WriteObjectRecord(message, *line, false, AdapterSize(*line))))
                    break;
        } else {
            // One character record per character that shows.
            DTxStaticChar scratch;
            TxCell cell = object->GetCell();
            for (const char c : TextOf(*object)) {
                if (SendsChar(c)) {
                    scratch.SetChar(c);
                    scratch.SetCell(cell);
                    if (!(written = WriteObjectRecord(message, scratch, false, AdapterSize(scratch))))
                        break;
                }
                cell = block.GetNextCell(cell, c);
            }
        }
        // The breaks above leave just the inner loops, so a failed write is caught here for every
        // branch.
        if (!written)
            return 0;
    }
    return EndBlockRecord(message, block) ? 1 : 0;
}

int TOTextBlock::ReadObject(TransferMessage& message, DBase& object)
{
    auto* block = dynamic_cast<DTextBlock*>(&object);
    if (!block)
        return 1;
    // The two-pass and both J contents differ in writing alone; they share one reader, since each
    // record brings its own tag.
    return m_text.content == Content::Stream ? ReadStream(message, *block) : ReadObjectRecords(message, *block);
}

void TOTextBlock::Append(TransferMessage& message, DTextBlock& block, std::unique_ptr<DBase> object)
{
    const auto* tx = dynamic_cast<const DTxObject*>(object.get());
    // A blank is what an empty cell shows anyway, so it is counted as skipped and not stored.
    if (tx && tx->IsStaticChar() && CharOf(*tx) == ' ') {
        message.AddSkippedObject();
        return;
    }
    // The size, the cell and the previous last object must be taken before the move below, after
    // which object is empty and the block's last child is a different one.
    const std::uint32_t size = AdapterSize(*object);
    const TxCell cell = tx ? tx->GetCell() : TxCell{};
    const auto* last = block.Children().empty() ? nullptr : dynamic_cast<const DTxObject*>(block.Children().back().get());
    // A refused object is counted as skipped, and its bytes are not added.
    if (!block.AddTailNoSize(std::move(object))) {
        message.AddSkippedObject();
        return;
    }
    message.AddBytesDone(size);
    // A block keeps its objects in cell order; the records of the two-pass layout come
    // dynamic objects first.
    if (last && cell < last->GetCell())
        block.SortObjects();
}

int TOTextBlock::ReadStream(TransferMessage& message, DTextBlock& block)
{
    Terminal& terminal = GetTerminal();
    const std::uint32_t width = block.GetBlockWidth();
    // The cursor is kept in the message between calls, so a block that arrives in several pieces
    // goes on at the cell where the last piece ended. Each way out therefore stores it again.
    TxCell cursor{message.GetTextCursorRow(), message.GetTextCursorColumn()};
    const auto keepCursor = [&] { message.SetTextCursor(cursor.row, cursor.col); };
    for (;;) {
        // The byte is only looked at here, so the closing kBel stays in the message for whoever
        // reads on.
        const std::uint8_t next = message.PeekByte();
        if (message.GetBytesLeft() == 0 || next == kBel)
            break;
        std::uint8_t byte = 0;
        message.GetByte(byte);
        if (byte == message.GetGroupEnd()) {
            std::string tag;
            if (!message.GetField(tag, kMaxTagLength))
                continue;
            // No object has two meanings. If the terminal knows the tag's type, creation failed
            // and the read ends with a state; if it does not, the record is foreign and is skipped
            // further down.
            std::unique_ptr<DBase> object = CreateObjectForTag(terminal, tag);
            if (!object && terminal.GetTypeForTag(tag) != 0) {
                keepCursor();
                message.SetState(kStateMemoryAllocFailed);
                return 0;
            }
            auto* tx = dynamic_cast<DTxObject*>(object.get());
            if (!tx || !terminal.GetObjectHandler(tx->GetType())) {
                message.AddSkippedObject();
            } else if (tx->ReadFromTerminal(message)) {
                // The object stands where the stream has come to.
                tx->SetCell(cursor);
                // The cursor has to pass the object, or the characters behind it would be placed
                // on top of it.
                cursor = tx->GetEndForWidth(width);
                Append(message, block, std::move(object));
            }
            // Runs for stored and skipped records alike. It drops what is left of the record, so
            // that the next byte is stream text again and not a field.
            message.SkipPastGroupEnd();
            continue;
        }
        const char c = char(byte);
        // A blank moves the cursor and leaves no object behind. Other characters, line ends
        // included, become one static character each.
        if (c != ' ' && !block.AddTailNoSize(std::make_unique<DTxStaticChar>(c, cursor.row, cursor.col)))
            message.AddSkippedObject();
        // The cursor moves even when the block refused the character, or all later text would
        // shift by one cell.
        cursor = block.GetNextCell(cursor, c);
        message.AddBytesDone(1);
    }
    keepCursor();
    return 1;
}

int TOTextBlock::ReadObjectRecords(TransferMessage& message, DTextBlock& block)
{
    Terminal& terminal = GetTerminal();
    std::string tag;
    // The records end where no further tag can be read, and an empty content is a success with
    // nothing added.
    while (message.GetField(tag, kMaxTagLength)) {
        std::unique_ptr<DBase> object = CreateObjectForTag(terminal, tag);
        // As in ReadStream, a known tag without an object is a failed creation and ends the read,
        // while an unknown tag costs just its own record.
        if (!object && terminal.GetTypeForTag(tag) != 0) {
            message.SetState(kStateMemoryAllocFailed);
            return 0;
        }
        // Only text objects belong in a text block: a record with another object's tag is skipped.
        if (!dynamic_cast<DTxObject*>(object.get()) || !terminal.GetObjectHandler(object->GetType()))
            message.AddSkippedObject();
        else if (object->ReadFromTerminal(message))
            Append(message, block, std::move(object));
        // Needed after each record, read or not: an object may leave fields unread, and the next
        // GetField must start at a tag.
        message.SkipPastGroupEnd();
    }
    return 1;
}

void AddTextBlockAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    // Ties each class name to its constant row. TOTextBlock_90 and TOTextBlock_90_11 share
    // kText90, so a change to that row reaches both.
    const AdapterCreatorRow rows[] = {
        {"TOTextBlock", &CreateVariantAdapter<TOTextBlock, kText>},
        {"TOTextBlock_50_3", &CreateVariantAdapter<TOTextBlock, kText50_3>},
        {"TOTextBlock_90", &CreateVariantAdapter<TOTextBlock, kText90>},
        {"TOTextBlock_90_11", &CreateVariantAdapter<TOTextBlock, kText90>},
        {"TOTextBlock_J700", &CreateVariantAdapter<TOTextBlock, kJ700>},
        {"TOTextBlock_J700_110", &CreateVariantAdapter<TOTextBlock, kJ700_110>},
        {"TOTextBlock_J700_120", &CreateVariantAdapter<TOTextBlock, kJ700_120>},
        {"TOTextBlock_J300", &CreateVariantAdapter<TOTextBlock, kJ300>},
        {"TOTextBlock_J200", &CreateVariantAdapter<TOTextBlock, kJ200>},
        {"TOTextBlock_J100", &CreateVariantAdapter<TOTextBlock, kJ100>},
        {"TOTextBlock_J50", &CreateVariantAdapter<TOTextBlock, kJ50>},
        {"TOTextBlock_TARVIK10", &CreateVariantAdapter<TOTextBlock, kTarvik10>},
        {"TOTextBlock_TARVIK20", &CreateVariantAdapter<TOTextBlock, kTarvik20>},
        {"TOTextBlock_J700_200", &CreateVariantAdapter<TOTextBlock, kJ700_200>},
        {"TOTextBlock_J610_600", &CreateVariantAdapter<TOTextBlock, kJ610_600>},
        {"TOTextBlock_TARVIK41_420", &CreateVariantAdapter<TOTextBlock, kTarvik41>},
        {"TOTextBlock_J900", &CreateVariantAdapter<TOTextBlock, kJ900>},
    };
    AddAdapterCreators(creators, rows);
}
