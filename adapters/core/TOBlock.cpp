/*
 * Holds what block adapters share: variant rows, field rules, the header record and the function
 * key ranges. An adapter without the J900 header passes the header on to another adapter, and
 * sizes and record counts are likewise asked of the adapter for the block's own kind. A block's
 * record is opened with BeginBlockRecord, which writes the header, and closed with EndBlockRecord.
 * Header fields are recognised by position alone, so each write method and its read counterpart
 * must keep the same order and the same conditions for optional fields.
 */
#include "adapters/core/TOBlock.h"

#include "adapters/core/ItemAdapters.h"
#include "adapters/core/TOKey.h"
#include "core/CCommaList.h"
#include "core/DIOValue.h"
#include "core/DNumericFields.h"
#include "core/Validation.h"
#include "model/DBlock.h"
#include "model/DKey.h"
#include "model/DKeyContainer.h"
#include "model/DSetupNetServices.h"
#include "model/DSetupOnline.h"
#include "model/DTextBlock.h"
#include "model/ProjectAccessors.h"
#include "model/TransferValues.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

using O = TOBlock::Option8;
using V = TOBlock::Variant;

//                          password named  mail   bg  fg  option 8          no 3/4 name   J900
constexpr V kBlock{         false, false, false, 15, 0, O::Never,        false, false, false};
// This row alone offers the password through the variant. It and kBlock are the two unnamed rows,
// so their blocks offer neither name nor colours.
constexpr V kBlock50_3{     true,  false, false, 15, 0, O::Never,        false, false, false};
constexpr V kBlockJ700{     false, true,  false, 15, 0, O::Never,        false, false, false};
constexpr V kBlockJ700_110{ false, true,  false, 1, 15, O::Never,        false, false, false};
constexpr V kBlockJ700_120{ false, true,  false, 1, 15, O::WithoutTouch, false, false, false};
constexpr V kBlockJ300{     false, true,  false, 15, 0, O::WithoutTouch, false, false, false};
constexpr V kBlockJ200{     false, true,  false, 15, 0, O::Never,        false, true,  false};
// Alarm key options 3 and 4 are refused here even on a display without touch keys. Like J200, the
// longest name comes from the display's columns.
constexpr V kBlockJ100{     false, true,  false, 15, 0, O::Never,        true,  true,  false};
constexpr V kBlockJ700_500{ false, true,  true,  1, 15, O::WithoutTouch, false, false, false};
constexpr V kBlockJ610_600{ false, true,  true,  0, 0,  O::WithoutTouch, false, false, false};
constexpr V kBlockTarvik41{ false, true,  true,  15, 0, O::WithoutTouch, false, false, false};
// This row and the next write and read the header themselves instead of passing it on.
constexpr V kBlockJ900{     false, true,  false, 1, 15, O::WithoutTouch, false, false, true};
constexpr V kBlockJ900_500{ false, true,  true,  1, 15, O::WithoutTouch, false, false, true};

// The cast is unchecked, here and in the two helpers below: the caller must name a field that
// really has this type.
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

} // namespace

// False means that no field could be read. True with empty set means the field is there but holds
// nothing, which callers use to keep the block's present value.
bool TOBlock::NextField(TransferMessage& message, std::string& text, bool& empty)
{
    if (!message.GetField(text))
        return false;
    empty = message.WasFieldEmpty();
    return true;
}

// Takes the leading digits and stops at the first other character: "12A" gives 12, while "A", "-5"
// and an empty text give 0. There is no error result, and a value past 32 bits wraps, so
// 4294967297 gives 1.
std::uint32_t TOBlock::ToNumber(std::string_view text)
{
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + std::uint32_t(c - '0');
    }
    return value;
}

// An empty field counts as success and leaves the number as it was.
bool TOBlock::ReadNumber(TransferMessage& message, DUnsigned& field)
{
    std::string text;
    bool empty = true;
    if (!NextField(message, text, empty))
        return false;
    if (!empty)
        field.SetValue(ToNumber(text));
    return true;
}

// The system test comes before the graphic one, and whatever is neither counts as text. Null is
// returned when the lookup ends at this very adapter; callers pass their call on to the result, so
// returning this would make them call themselves without end.
TOBlock* TOBlock::KindAdapter(const DBlock& block) const
{
    AdapterKind kind = AdapterKind::TextBlock;
    if (block.IsSystemBlock())
        kind = AdapterKind::SystemBlock;
    else if (block.IsGraphicBlock())
        kind = AdapterKind::GraphicBlock;
    auto* adapter = dynamic_cast<TOBlock*>(GetTerminal().GetAdapter(kind));
    return adapter != this ? adapter : nullptr;
}

// An object that is no block, or a block whose kind has no other adapter, counts 0 bytes.
std::uint32_t TOBlock::GetMemorySize(const DBase& object)
{
    const auto* block = dynamic_cast<const DBlock*>(&object);
    TOBlock* kind = block ? KindAdapter(*block) : nullptr;
    return kind ? kind->GetMemorySize(object) : 0;
}

// Colours need both a named row and a colour display. The five mail fields are offered or withheld
// together, which also decides whether WriteHeaderExtension and ReadHeaderExtension handle them.
bool TOBlock::IsFieldOffered(const DBlock& block, int field) const
{
    switch (field) {
    case DBlock::kPassword: return m_variant.password;
    case DBlock::kName: return m_variant.named;
    case DBlock::kBgColor:
    case DBlock::kFgColor: return m_variant.named && GetTerminal().HasColors();
    case DBlock::kMailToSignal:
    case DBlock::kIOMailCompl:
    case DBlock::kMailComplIOReset:
    case DBlock::kMailTo:
    case DBlock::kMailAttach: return m_variant.mail;
    default: return TBlockRules::IsFieldOffered(block, field);
    }
}

// A named row accepts any password without a message. On an unnamed row, passwords and colours
// fall through to the base rules.
int TOBlock::ValidateField(const DBlock& block, int field, const DDataField& candidate) const
{
    switch (field) {
    case DBlock::kBgColor:
    case DBlock::kFgColor:
        if (!m_variant.named)
            break;
        return GetTerminal().ValidateColor(int(static_cast<const DUnsigned&>(candidate).GetValue()));
    case DBlock::kPassword:
        if (m_variant.named)
            return kValidNoMessage;
        break;
    case DBlock::kMailTo: return ValidateMailTo(block, candidate);
    default: break;
    }
    return TBlockRules::ValidateField(block, field, candidate);
}

// Strikes known recipients off the list and fails if an entry remains. With recipients 1 and 2,
// the list 1,3 keeps the 3 and gives kErrUndefinedEmail; an empty list passes even without a mail
// client.
int TOBlock::ValidateMailTo(const DBlock& block, const DDataField& candidate) const
{
    if (!IsFieldOffered(block, DBlock::kMailTo))
        return kValidNoMessage;
    CCommaList entries(candidate.GetText());
    if (entries.empty())
        return kValid;
    // Each recipient of the mail client takes one entry of its number; without a client none does.
    const DSetupNetServices* services = GetSetupNetServices();
    auto* client = services ? dynamic_cast<DSetupNetServiceSMTPClient*>(services->FindService(kTypeNetServiceSMTPClnt))
                            : nullptr;
    DString* address = nullptr;
    int n = 0;
    for (bool more = client && client->GetFirstAddress(address, n); more; more = client->GetNextAddress(address, n))
        entries.Remove(std::to_string(n));
    return entries.empty() ? kValid : kErrUndefinedEmail;
}

// Options without a case, such as 7, are refused. Options 3, 4 and 8 all need a display without
// touch keys, and 8 also needs a row that says WithoutTouch.
bool TOBlock::IsOptionAllowed(int option, std::uint32_t blockNumber) const
{
    const Terminal& terminal = GetTerminal();
    const int n = int(blockNumber);
    switch (option) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6: return true;
    case 3: return !m_variant.noAlarmKeyOptions && !terminal.HasTouchKeys();
    case 4:
        // Not on the contrast, mail and time-channel blocks.
        return !m_variant.noAlarmKeyOptions && !terminal.HasTouchKeys() && n != Terminal::GetBlockNo997()
               && n != Terminal::GetBlockNo993() && n != Terminal::GetBlockNo991();
    case 8: return m_variant.option8 == Option8::WithoutTouch && !terminal.HasTouchKeys();
    // Special block numbers are refused, with 992 as the one exception.
    case 9:
        return terminal.HasAdapterKind(AdapterKind::SetupMultiLanguage)
               && (!terminal.IsSpecialBlockNumber(n) || n == Terminal::GetBlockNo992());
    default: return false;
    }
}

// The row's colours are set after the base defaults so that they win over whatever those put
// there.
void TOBlock::SetDefaults(DBlock& block) const
{
    TBlockRules::SetDefaults(block);
    Number(block, DBlock::kBgColor).SetValue(m_variant.bgColor);
    Number(block, DBlock::kFgColor).SetValue(m_variant.fgColor);
}

std::size_t TOBlock::GetMaxNameLength() const
{
    const TDisplay* display = m_variant.nameFromDisplay ? GetTerminal().GetDisplay() : nullptr;
    return display ? std::size_t(display->GetTextCols()) : TBlockRules::GetMaxNameLength();
}

// The header and its ENQ are written as one group, and the block's bytes are counted as done once
// that has succeeded. EndBlockRecord must follow to close the record.
bool TOBlock::BeginBlockRecord(TransferMessage& message, DBlock& block)
{
    message.BeginMessage(kCodeBlock);
    // A header larger than an empty frame fails the record with state 38.
    if (!message.WriteGroup([&] { return WriteBlockHeader(message, block) && message.PutEnq(); }))
        return false;
    message.AddBytesDone(GetMemorySize(block));
    return true;
}

// The record ends with a BEL, except on a graphic display without option 179. A BEL that finds no
// room goes out after the current frame has been sent. Both sends pass 0 bytes because
// BeginBlockRecord has already counted the block.
bool TOBlock::EndBlockRecord(TransferMessage& message, DBlock&)
{
    const TDisplay* display = GetTerminal().GetDisplay();
    const bool noBel = display && display->GetDisplayKind() == TDisplay::kGraphicDisplay && !GetTerminal().IsOption179();
    if (!noBel && !message.PutBel()) {
        if (!message.SendAndConfirm(0, true) || !message.PutBel())
            return false;
    }
    return message.SendAndConfirm(0, false);
}

int TOBlock::WriteBlockHeader(TransferMessage& message, DBlock& block)
{
    if (!m_variant.j900Header) {
        // Without another adapter for the kind nothing is written, and that counts as success.
        TOBlock* kind = KindAdapter(block);
        return kind ? kind->WriteBlockHeader(message, block) : 1;
    }
    const Terminal& terminal = GetTerminal();
    // The order of these calls is the order of the record, and the first value that does not fit
    // stops the chain. The field after the security level is 1 for graphic and system blocks and 0
    // for text blocks; ReadBlockHeader gets blockKind from it.
    const bool fitted =
        message.PutShort(std::int32_t(block.GetNumber())) && message.PutString(block.GetHeaderField(DBlock::kName).GetText())
        && message.PutUShort(NumberOf(block, DBlock::kBgColor)) && message.PutUShort(NumberOf(block, DBlock::kFgColor))
        && message.PutString(IOToTransferText(terminal, IO(block, DBlock::kIODisplay)))
        && message.PutString(IOToTransferText(terminal, IO(block, DBlock::kIOPrinter)))
        && WriteIOField(message, terminal, IO(block, DBlock::kIOPrCompl), Flag(block, DBlock::kPrComplIOReset))
        && message.PutString(block.GetHeaderField(DBlock::kStatusWord).GetText())
        && message.PutUShort(NumberOf(block, DBlock::kSecurityLevel))
        && message.PutShort(block.IsGraphicBlock() || block.IsSystemBlock() ? 1 : 0)
        && message.PutUShort(CountBlockRecords(block)) && message.PutUShort(NumberOf(block, DBlock::kCursorColor))
        && message.PutUShort(NumberOf(block, DBlock::kCursorThickness))
        && message.PutUShort(NumberOf(block, DBlock::kPreloadBlockNo)) && WriteBlockKeys(message, block)
        && WriteHeaderExtension(message, block);
    return fitted ? 1 : 0;
}

int TOBlock::ReadBlockHeader(TransferMessage& message, DBlock& block, int& blockKind)
{
    if (!m_variant.j900Header) {
        // Unlike the writing side, reading turns to the text block adapter for every kind of
        // block. blockKind is preset from the block itself, so it has a value even when there is
        // no other adapter to ask.
        auto* text = dynamic_cast<TOBlock*>(GetTerminal().GetAdapter(AdapterKind::TextBlock));
        blockKind = block.IsTextBlock() ? 0 : 1;
        if (!text || text == this)
            return 1;
        const int result = text->ReadBlockHeader(message, block, blockKind);
        message.AddBytesDone(text->GetMemorySize(block));
        return result;
    }
    std::string text;
    bool empty = true;
    const auto next = [&]() { return NextField(message, text, empty); };
    if (!ReadNumber(message, Number(block, DBlock::kNo)) || !next())
        return 0;
    if (!empty)
        block.GetHeaderField(DBlock::kName).SetText(text);
    if (!ReadNumber(message, Number(block, DBlock::kBgColor)) || !ReadNumber(message, Number(block, DBlock::kFgColor)))
        return 0;
    for (const DBlock::Field field : {DBlock::kIODisplay, DBlock::kIOPrinter}) {
        if (!next())
            return 0;
        if (!empty)
            IO(block, field).SetText(TransferTextToIO(text));
    }
    ReadIOField(message, GetTerminal(), IO(block, DBlock::kIOPrCompl), Flag(block, DBlock::kPrComplIOReset));
    if (!ReadNumber(message, Number(block, DBlock::kStatusWord))
        || !ReadNumber(message, Number(block, DBlock::kSecurityLevel)) || !next())
        return 0;
    // Kind 0 needs a field made up wholly of zeros, such as "0" or "00". ToNumber alone would also
    // give 0 for "A", hence the second test; that text, an empty field and "1" all stay kind 1.
    blockKind = 1;
    if (!empty && ToNumber(text) == 0 && text.find_first_not_of("0") == std::string::npos) {
        blockKind = 0;
        if (auto* textBlock = dynamic_cast<DTextBlock*>(&block))
            textBlock->GetScreenSizeField().SetValue(0);
    }
    if (!next())  // the record count, not kept
        return 0;
    if (!ReadNumber(message, Number(block, DBlock::kCursorColor))
        || !ReadNumber(message, Number(block, DBlock::kCursorThickness)) || !next())
        return 0;
    // Without a number read back the flag follows the number the block has.
    if (!empty)
        Number(block, DBlock::kPreloadBlockNo).SetValue(ToNumber(text));
    // The record has no field for this flag, so it is derived: block number 7 sets it and 0 clears
    // it.
    Flag(block, DBlock::kPreloadBlock).SetValue(NumberOf(block, DBlock::kPreloadBlockNo) > 0);
    return ReadBlockKeys(message, block) && ReadHeaderExtension(message, block) ? 1 : 0;
}

// Writes the optional end of the header. A field that is not offered leaves no gap, so the reader
// must get the same answers from IsFieldOffered and go through the fields in this order.
int TOBlock::WriteHeaderExtension(TransferMessage& message, DBlock& block) const
{
    const Terminal& terminal = GetTerminal();
    const auto offered = [&](DBlock::Field field) { return IsFieldOffered(block, field); };
    if (offered(DBlock::kMailAttach) && !message.PutString(block.GetHeaderField(DBlock::kMailAttach).GetText()))
        return 0;
    if (offered(DBlock::kMailToSignal) && !message.PutString(IOToTransferText(terminal, IO(block, DBlock::kMailToSignal))))
        return 0;
    if (offered(DBlock::kIOMailCompl)
        && !WriteIOFieldWithEdge(message, terminal, IO(block, DBlock::kIOMailCompl), Flag(block, DBlock::kMailComplIOReset)))
        return 0;
    if (offered(DBlock::kMailTo) && !message.PutString(block.GetHeaderField(DBlock::kMailTo).GetText()))
        return 0;
    // This last field depends on the project's setup rather than the variant: it is present when
    // the first recipe directory is available, and the reader repeats the test.
    const DSetupRecipeSignals* recipes = GetSetupRecipeSignals();
    if (recipes && recipes->m_directories[0].IsAvailable()
        && !message.PutShort(std::int32_t(NumberOf(block, DBlock::kRecipeDirectory))))
        return 0;
    return 1;
}

// A missing or empty field keeps the block's value and is no failure, so a header that ends early
// is still accepted.
int TOBlock::ReadHeaderExtension(TransferMessage& message, DBlock& block) const
{
    const auto offered = [&](DBlock::Field field) { return IsFieldOffered(block, field); };
    std::string text;
    bool empty = true;
    for (const DBlock::Field field : {DBlock::kMailAttach, DBlock::kMailToSignal, DBlock::kIOMailCompl, DBlock::kMailTo}) {
        if (!offered(field))
            continue;
        // This signal is read together with its reset flag, so it cannot go through NextField like
        // the others.
        if (field == DBlock::kIOMailCompl) {
            ReadIOFieldWithEdge(message, IO(block, field), Flag(block, DBlock::kMailComplIOReset));
            continue;
        }
        if (!NextField(message, text, empty) || empty)
            continue;
        if (field == DBlock::kMailToSignal)
            IO(block, field).SetText(TransferTextToIO(text));
        else
            block.GetHeaderField(field).SetText(text);
    }
    const DSetupRecipeSignals* recipes = GetSetupRecipeSignals();
    if (recipes && recipes->m_directories[0].IsAvailable())
        ReadNumber(message, Number(block, DBlock::kRecipeDirectory));
    return 1;
}

int TOBlock::WriteBlockKeys(TransferMessage& message, DBlock& block) const
{
    const TFKey* range = GetTerminal().GetBlockFunctionKeys();
    return range ? WriteKeyRange(message, block, range->GetFirst(), range->GetLast()) : 1;
}

int TOBlock::ReadBlockKeys(TransferMessage& message, DBlock& block) const
{
    const TFKey* range = GetTerminal().GetBlockFunctionKeys();
    return range ? ReadKeyRange(message, block, range->GetFirst(), range->GetLast(), false) : 1;
}

// Writes one key for each number from first to last, both included, with a blank one where the
// block has none. The reader counts on that fixed number: for the range 1 to 3 and a block with
// key 2 alone, blank 1, key 2 and blank 3 go out.
int TOBlock::WriteKeyRange(TransferMessage& message, const DBlock& block, int first, int last) const
{
    const auto* adapter = dynamic_cast<const TOKey*>(DKey::GetKeyAdapter());
    if (!adapter)
        return 1;
    auto* keys = dynamic_cast<DKeyContainer*>(block.GetKeyContainer());
    for (int n = first; n <= last; ++n) {
        const DKey* key = keys ? keys->FindKey(std::uint32_t(n)) : nullptr;
        DKey blank;
        if (!key) {
            blank.SetNumber(std::uint32_t(n));
            key = &blank;
        }
        if (!adapter->WriteFields(message, *key))
            return 0;
    }
    return 1;
}

// Reads as many keys as the range has numbers, but files each under the number it carries, not
// under the loop's. Blank or unreadable keys are skipped; a filled one fails the read when the
// block has no key container or the key cannot be added.
int TOBlock::ReadKeyRange(TransferMessage& message, DBlock& block, int first, int last, bool keepEmptyLast) const
{
    const auto* adapter = dynamic_cast<const TOKey*>(DKey::GetKeyAdapter());
    if (!adapter)
        return 1;
    auto* keys = dynamic_cast<DKeyContainer*>(block.GetKeyContainer());
    DKey scratch;
    for (int n = first; n <= last; ++n) {
        if (!adapter->ReadFields(message, scratch) || scratch.IsBlank())
            continue;
        if (!keys || !keys->AddKey(scratch.GetNumber()))
            return 0;
        // Unless keepEmptyLast is set, a key whose last field came empty is added but not filled
        // from the record.
        if (keepEmptyLast || !message.WasFieldEmpty())
            keys->SetKey(scratch.GetNumber(), scratch);
    }
    return 1;
}

// System blocks are counted directly by their children. The same count serves when KindAdapter
// finds no other adapter, which ends the passing on.
std::uint32_t TOBlock::CountBlockRecords(const DBlock& block)
{
    TOBlock* kind = block.IsSystemBlock() ? nullptr : KindAdapter(block);
    return kind ? kind->CountBlockRecords(block) : std::uint32_t(block.GetCount());
}

// A new variant needs both a row above and a name here, as the name is what ties it to its
// creator.
void AddBlockAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    const AdapterCreatorRow rows[] = {
        {"TOBlock", &CreateVariantAdapter<TOBlock, kBlock>},
        {"TOBlock_50_3", &CreateVariantAdapter<TOBlock, kBlock50_3>},
        {"TOBlock_J700", &CreateVariantAdapter<TOBlock, kBlockJ700>},
        {"TOBlock_J700_110", &CreateVariantAdapter<TOBlock, kBlockJ700_110>},
        {"TOBlock_J700_120", &CreateVariantAdapter<TOBlock, kBlockJ700_120>},
        {"TOBlock_J300", &CreateVariantAdapter<TOBlock, kBlockJ300>},
        {"TOBlock_J200", &CreateVariantAdapter<TOBlock, kBlockJ200>},
        {"TOBlock_J100", &CreateVariantAdapter<TOBlock, kBlockJ100>},
        {"TOBlock_J700_500", &CreateVariantAdapter<TOBlock, kBlockJ700_500>},
        {"TOBlock_J610_600", &CreateVariantAdapter<TOBlock, kBlockJ610_600>},
        {"TOBlock_TARVIK41_420", &CreateVariantAdapter<TOBlock, kBlockTarvik41>},
        {"TOBlock_J900", &CreateVariantAdapter<TOBlock, kBlockJ900>},
        {"TOBlock_J900_500", &CreateVariantAdapter<TOBlock, kBlockJ900_500>},
    };
    AddAdapterCreators(creators, rows);
}

// The field must be a DUnsigned, since the cast is not checked.
std::uint32_t NumberOf(const DBlock& block, DBlock::Field field)
{
    return static_cast<const DUnsigned&>(block.GetHeaderField(field)).GetValue();
}

// Checks the two colours, then the security level where the terminal has one, and stops at the
// first failure. badField is set on failure alone, so the caller must not read it after kValid.
int TOBlock::ValidateJHeader(const DBlock& block, int& badField) const
{
    for (const DBlock::Field color : {DBlock::kBgColor, DBlock::kFgColor}) {
        const int code = ValidateField(block, color, block.GetHeaderField(color));
        if (code != kValid && code != kValidNoMessage) {
            badField = color;
            return code;
        }
    }
    const Terminal& terminal = GetTerminal();
    if (terminal.GetTFSecurityLevel())
        if (const int code = terminal.ValidateSecurityLevel(int(NumberOf(block, DBlock::kSecurityLevel)))) {
            badField = DBlock::kSecurityLevel;
            return code;
        }
    return kValid;
}
