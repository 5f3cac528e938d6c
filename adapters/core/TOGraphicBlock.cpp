/*
 * Turns a graphic block into a transfer record and back for several terminal families, and answers
 * the model's questions about its size, fields, options and defaults. A constant variant row
 * chooses the header form, option set and colours, so one class serves the families. Writing opens
 * the record, which brings in the header, then sends the objects with fills last, and closes the
 * record. Reading creates objects from their tags and appends them in the order they arrive, which
 * keeps the drawing order. The header announces a record count, so CountBlockRecords has to agree
 * with what the objects send.
 */
#include "adapters/core/TOGraphicBlock.h"

#include "adapters/core/BlockMemory.h"
#include "adapters/core/ItemAdapters.h"
#include "core/DFuncContainer.h"
#include "core/DNumericFields.h"
#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DGrObject.h"
#include "model/DGrTerminalKinds.h"
#include "model/DGraphicBlock.h"
#include "model/DKeyField.h"
#include "model/DTextBlock.h"
#include "model/ProjectAccessors.h"
#include "model/TaggedObjects.h"
#include "model/TransferValues.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using O = TOBlock::Option8;
using H = TOGraphicBlock::Header;
using P = TOGraphicBlock::Options;
using G = TOGraphicBlock::GraphicVariant;

// The header fields of the two generations: the password, or the name with the block colours.
//                                 password named  mail   bg  fg  option 8   no 3/4 name   J900
constexpr TOBlock::Variant kFields{ true,  false, false, 15, 0, O::Never, false, false, false};
constexpr TOBlock::Variant kJFields{false, true,  false, 15, 0, O::Never, false, false, false};

//                     fields    header        options       cursor family bg  fg  cursor defaults
constexpr G kBlock{     kFields,  H::Base,     P::Base,     false, false, 15, 0,  false};
constexpr G kBlock90_11{kFields,  H::Base,     P::G90_11,   false, false, 15, 0,  false};
// The one row with cursorDefaults set, which sends new blocks down the other branch of
// SetGraphicBlockDefaults.
constexpr G kJ700{      kJFields, H::J700,     P::J700,     false, true,  15, 0,  true};
constexpr G kJ700_110{  kJFields, H::J700,     P::J700,     false, true,  1,  15, false};
constexpr G kJ700_120{  kJFields, H::J700,     P::J700_120, false, true,  1,  15, false};
constexpr G kJ700_200{  kJFields, H::J700_200, P::J700_120, true,  true,  1,  15, false};
constexpr G kJ300{      kJFields, H::J300,     P::J700_120, false, true,  15, 0,  false};
constexpr G kJ900{      kJFields, H::J900,     P::J700_120, true,  true,  1,  15, false};

// The size of a block of the older families, counted or not.
constexpr std::uint32_t kOldBlockSize = 51;
constexpr std::uint32_t kNoSizeLimit = 4294967295u;

// The cast is unchecked, so pass only fields that DBlock holds as a DIOValue, such as kIODisplay.
// Flag has the same rule for DBoolean fields.
const DIOValue& IO(const DBlock& block, DBlock::Field field)
{
    return static_cast<const DIOValue&>(block.GetHeaderField(field));
}
const DBoolean& Flag(const DBlock& block, DBlock::Field field)
{
    return static_cast<const DBoolean&>(block.GetHeaderField(field));
}

bool IsFill(const DGrObject& object)
{
    return object.GetType() == kTypeGrAnaFill || object.GetType() == kTypeGrDigFill;
}

} // namespace

// TOBlock keeps a reference to variant.fields, so the row must outlive the adapter, as the
// constants above do.
TOGraphicBlock::TOGraphicBlock(Terminal& owner, const GraphicVariant& variant)
    : TOBlock(owner, variant.fields), m_graphic(variant)
{
}

int TOGraphicBlock::WriteObject(TransferMessage& message, DBase& object)
{
    auto* block = dynamic_cast<DGraphicBlock*>(&object);
    return block ? WriteBlock(message, *block) : 0;
}

int TOGraphicBlock::ReadObject(TransferMessage& message, DBase& object)
{
    auto* block = dynamic_cast<DGraphicBlock*>(&object);
    return block ? ReadBlock(message, *block) : 0;
}

// An object that is not a block becomes null here, which the count accepts: older families answer
// their fixed size, the others the head and tail alone.
std::uint32_t TOGraphicBlock::GetMemorySize(const DBase& object)
{
    return GetBlockMemorySize(dynamic_cast<const DBlock*>(&object));
}

std::uint32_t TOGraphicBlock::GetBlockMemorySize(const DBlock* block) const
{
    return m_graphic.family ? CountFamilySize(block) : kOldBlockSize;
}

// Adds up what the block takes in the terminal: a fixed head and tail, plus a term for each header
// setting that differs from a new block's. Settings left at their defaults add nothing in these
// terms. The children are not counted here beyond the flat 3 for having some.
std::uint32_t TOGraphicBlock::CountFamilySize(const DBlock* block) const
{
    const Terminal& terminal = GetTerminal();
    std::uint32_t size = BlockHeadSize(terminal);
    if (block) {
        // The baseline for the comparisons, made on their texts, so a changed default in
        // DGraphicBlock also changes the sizes counted here.
        const DGraphicBlock fresh;
        const auto differs = [&](DBlock::Field field) {
            return block->GetHeaderField(field).GetText() != fresh.GetHeaderField(field).GetText();
        };
        const auto offeredAndDiffers = [&](DBlock::Field field) {
            return block->GetHeaderField(field).IsAvailable() && differs(field);
        };
        const auto ioRef = std::uint32_t(terminal.GetIOReferenceSize());
        size += CountHeaderTerms(terminal, *block, fresh, {3, 8});
        size += 2;
        if (!block->Children().empty())
            size += 3;
        if (GetSetupRecipeSignals() && NumberOf(*block, DBlock::kRecipeDirectory) != 0)
            size += 3;
        if (offeredAndDiffers(DBlock::kCursorColor))
            size += 1 + std::uint32_t(terminal.GetColorSize());
        // The terminal counts a cursor thickness twice.
        if (offeredAndDiffers(DBlock::kCursorThickness))
            size += 2 + 2;
        // The availability of the recipient field stands for all three mail fields. A changed
        // attachment text of 5 characters adds 3 + 5 = 8, and a changed recipient list adds 9
        // whatever its length.
        if (block->GetHeaderField(DBlock::kMailTo).IsAvailable()) {
            if (differs(DBlock::kMailAttach))
                size += 3 + std::uint32_t(block->GetHeaderField(DBlock::kMailAttach).GetText().size());
            if (differs(DBlock::kMailTo))
                size += 9;
            if (differs(DBlock::kMailToSignal))
                size += 1 + ioRef;
        }
    }
    size += BlockTailSize(terminal);
    if (block && m_graphic.cursorAndPreload) {
        // The preload number is compared with a new text block's, not with the graphic baseline
        // above.
        const DTextBlock text;
        if (NumberOf(*block, DBlock::kPreloadBlockNo) != NumberOf(text, DBlock::kPreloadBlockNo))
            size += 3;
    }
    return size;
}

// On a touch terminal the cursor fields disappear but the preload fields stay.
bool TOGraphicBlock::IsKindFieldOffered(const DBlock&, int field) const
{
    switch (field) {
    case DBlock::kCursorColor:
    case DBlock::kCursorThickness: return m_graphic.cursorAndPreload && !GetTerminal().HasTouchKeys();
    case DBlock::kPreloadBlock:
    case DBlock::kPreloadBlockNo: return m_graphic.cursorAndPreload;
    default: return false;
    }
}

int TOGraphicBlock::ValidateField(const DBlock& block, int field, const DDataField& candidate) const
{
    const Terminal& terminal = GetTerminal();
    // A candidate that is not a DUnsigned counts as 0, so it fails as too small wherever the first
    // block number is above 0.
    const auto* number = dynamic_cast<const DUnsigned*>(&candidate);
    const int n = number ? int(number->GetValue()) : 0;
    // Above the last ordinary number, only the terminal's special graphic blocks are accepted.
    if (field == DBlock::kNo) {
        if (n > terminal.GetLastBlockNumber())
            return terminal.IsGraphicSpecialBlock(n) ? kValid : kErrTooLarge;
        return n < terminal.GetFirstBlockNumber() ? kErrTooSmall : kValid;
    }
    if (field == DBlock::kPreloadBlockNo && m_graphic.cursorAndPreload) {
        // Unlike the block's own number, a preload number may not name a special block, even one
        // within the ordinary range.
        if (n > terminal.GetLastBlockNumber() || terminal.IsSpecialBlockNumber(n))
            return kErrTooLarge;
        return n < terminal.GetFirstBlockNumber() ? kErrTooSmall : kValid;
    }
    return TOBlock::ValidateField(block, field, candidate);
}

// The base rules go first and their code wins; the older families stop there, the others go on to
// colours and security level.
int TOGraphicBlock::ValidateBlock(const DBlock& block, int& badField) const
{
    if (const int code = TBlockRules::ValidateBlock(block, badField); code != kValid || !m_graphic.family)
        return code;
    return ValidateJHeader(block, badField);
}

bool TOGraphicBlock::IsOptionAllowed(int option, std::uint32_t blockNumber) const
{
    const Terminal& terminal = GetTerminal();
    const bool touch = terminal.HasTouchKeys();
    const int n = int(blockNumber);
    switch (option) {
    case 0: return true;
    case 3: return !touch;
    case 4:
        // Not on the contrast, mail and time-channel blocks.
        return !touch && n != Terminal::GetBlockNo997() && n != Terminal::GetBlockNo993() && n != Terminal::GetBlockNo991();
    // The >= test depends on the order in which Options lists its values, so the place given to a
    // new value decides whether it gets option 6. The G90_11 set has the option with touch keys
    // too.
    case 6: return m_graphic.options == Options::G90_11 || (m_graphic.options >= Options::J700 && !touch);
    case 8: return m_graphic.options == Options::J700_120 && !touch;
    case 9:
        // Block 992 is the one special block that may have this option, and only where the model
        // has a multi-language setup.
        return terminal.HasAdapterKind(AdapterKind::SetupMultiLanguage)
               && (!terminal.IsSpecialBlockNumber(n) || n == Terminal::GetBlockNo992());
    default: return false;
    }
}

std::uint32_t TOGraphicBlock::GetMaxBlockSize() const
{
    // The largest 32-bit number, so no count can exceed it.
    return m_graphic.family ? kNoSizeLimit : TBlockRules::GetMaxBlockSize();
}

void TOGraphicBlock::SetGraphicBlockDefaults(DBlock& block) const
{
    if (m_graphic.cursorDefaults) {
        TBlockRules::SetDefaults(block);
        static_cast<DUnsigned&>(block.GetHeaderField(DBlock::kSecurityLevel)).SetValue(0);
    } else {
        TGraphicBlockRules::SetGraphicBlockDefaults(block);
    }
    // Set after either branch, so the family's colours replace whatever the shared defaults put
    // there: 15 on 0 or 1 on 15, depending on the row.
    static_cast<DUnsigned&>(block.GetHeaderField(DBlock::kBgColor)).SetValue(m_graphic.bgColor);
    static_cast<DUnsigned&>(block.GetHeaderField(DBlock::kFgColor)).SetValue(m_graphic.fgColor);
}

// Returns 1 when the whole header fitted, otherwise 0. For J700_200 the && keeps the tail from
// being written after a header that did not fit.
int TOGraphicBlock::WriteBlockHeader(TransferMessage& message, DBlock& block)
{
    switch (m_graphic.header) {
    case Header::Base: return WriteBaseHeader(message, block);
    case Header::J700: return WriteJ700Header(message, block, false);
    case Header::J700_200: return WriteJ700Header(message, block, false) && WriteJ700_200Tail(message, block) ? 1 : 0;
    case Header::J300: return WriteJ700Header(message, block, true);
    case Header::J900: {
        // The J900 header is the model's block adapter's; a model without it writes nothing.
        auto* model = dynamic_cast<TOBlock*>(GetTerminal().GetAdapter(AdapterKind::Block));
        // The WritesJ900Header test also prevents a loop: a model without that header passes the
        // call to the kind adapter, which can be this one.
        return model && model->WritesJ900Header() ? model->WriteBlockHeader(message, block) : 0;
    }
    }
    return 0;
}

int TOGraphicBlock::WriteBaseHeader(TransferMessage& message, DBlock& block)
{
    const Terminal& terminal = GetTerminal();
    const TFKey* range = terminal.GetBlockFunctionKeys();
    // The && chain runs left to right, so the order of the terms is the order of the fields in the
    // header, and writing stops at the first that does not fit. A terminal without block function
    // keys sends no key records at all, rather than blank ones.
    const bool fitted =
        message.PutShort(std::int32_t(block.GetNumber()))
        && message.PutString(IOToTransferText(terminal, IO(block, DBlock::kIODisplay)))
        && message.PutString(IOToTransferText(terminal, IO(block, DBlock::kIOPrinter))) && message.PutString("EOL")
        && message.PutString(IOToTransferText(terminal, IO(block, DBlock::kIOPrCompl)))
        && message.PutString(BoolFieldToYN(Flag(block, DBlock::kPrComplIOReset)))
        && message.PutString(block.GetHeaderField(DBlock::kStatusWord).GetText())
        && message.PutString(block.GetHeaderField(DBlock::kPassword).GetText())
        && (!range || WriteKeyRange(message, block, range->GetFirst(), range->GetLast()))
        && message.PutShort(block.IsGraphicBlock() ? 1 : 0) && message.PutShort(1);
    return fitted ? 1 : 0;
}

// With j300 this is the complete header: every block key, then the key field, the extension and
// the directory. Without it the header ends at the record count, and J700_200 continues in its own
// tail.
int TOGraphicBlock::WriteJ700Header(TransferMessage& message, DBlock& block, bool j300)
{
    const Terminal& terminal = GetTerminal();
    const TFKey* range = terminal.GetBlockFunctionKeys();
    const TDisplay* display = terminal.GetDisplay();
    bool fitted = message.PutShort(std::int32_t(block.GetNumber()))
                  && message.PutString(block.GetHeaderField(DBlock::kName).GetText());
    // The colours are left out entirely on a terminal without colours, so the fields after them
    // move up.
    if (fitted && terminal.HasColors())
        fitted = message.PutUShort(NumberOf(block, DBlock::kBgColor)) && message.PutUShort(NumberOf(block, DBlock::kFgColor));
    fitted = fitted && message.PutString(IOToTransferText(terminal, IO(block, DBlock::kIODisplay)))
             && message.PutString(IOToTransferText(terminal, IO(block, DBlock::kIOPrinter)))
             && WriteIOField(message, terminal, IO(block, DBlock::kIOPrCompl), Flag(block, DBlock::kPrComplIOReset))
             && message.PutString(block.GetHeaderField(DBlock::kStatusWord).GetText())
             && message.PutUShort(NumberOf(block, DBlock::kSecurityLevel));
    // The J700 form sends the first eight keys here; the J700_200 tail the rest.
    if (fitted && range)
        fitted = WriteKeyRange(message, block, range->GetFirst(), j300 ? range->GetLast() : std::min(range->GetLast(), range->GetFirst() + 7));
    // Sends 0 for a display with large text and 1 otherwise, also when the terminal has no
    // display.
    if (fitted && terminal.IsOption206())
        fitted = message.PutShort(display && display->HasLargeText() ? 0 : 1);
    // Counted through the virtual method, so functions attached to objects are included.
    fitted = fitted && message.PutUShort(CountBlockRecords(block));
    if (!j300 || !fitted)
        return fitted ? 1 : 0;
    // Nothing marks a missing key field in the header; the extension simply follows. Only a key
    // field that fails to write ends the header with 0.
    if (terminal.GetKeyFieldKeys() && block.GetKeyField() && !block.GetKeyField()->WriteToTerminal(message))
        return 0;
    return WriteExtensionAndDirectory(message, block);
}

int TOGraphicBlock::WriteJ700_200Tail(TransferMessage& message, DBlock& block)
{
    // Continues the key range where the J700 header stopped: for keys 1 to 16 that header sent 1
    // to 8 and this tail sends 9 to 16. Change the 7 there and the 8 here together.
    const TFKey* range = GetTerminal().GetBlockFunctionKeys();
    const bool fitted = message.PutUShort(NumberOf(block, DBlock::kCursorColor))
                        && message.PutUShort(NumberOf(block, DBlock::kCursorThickness))
                        && message.PutShort(std::int32_t(NumberOf(block, DBlock::kPreloadBlockNo)))
                        && (!range || WriteKeyRange(message, block, range->GetFirst() + 8, range->GetLast()));
    return fitted ? WriteExtensionAndDirectory(message, block) : 0;
}

// The model's block header extension, then the recipe directory once more where the recipe setup
// offers it.
int TOGraphicBlock::WriteExtensionAndDirectory(TransferMessage& message, DBlock& block)
{
    // A model without a block adapter has no extension to send, which is not a failure.
    auto* model = dynamic_cast<TOBlock*>(GetTerminal().GetAdapter(AdapterKind::Block));
    if (model && !model->WriteHeaderExtension(message, block))
        return 0;
    const DDataField& directory = block.GetHeaderField(DBlock::kRecipeDirectory);
    // The || binds tighter than the ?:, so the result is 1 when the directory is not offered or
    // when its number fitted.
    return !directory.IsAvailable() || message.PutShort(std::int32_t(NumberOf(block, DBlock::kRecipeDirectory))) ? 1 : 0;
}

int TOGraphicBlock::WriteBlock(TransferMessage& message, DGraphicBlock& block)
{
    if (!BeginBlockRecord(message, block))
        return 0;
    std::vector<DGrObject*> objects;
    block.AppendChildrenTo(objects);
    const bool fills = std::ranges::any_of(objects, [](const DGrObject* object) { return IsFill(*object); });
    // Two passes over the same list put the fills last while keeping the order within each group:
    // A, fill F, B goes out as A, B, F. The second pass is skipped when there are no fills.
    for (const bool fillPass : {false, true}) {
        if (fillPass && !fills)
            break;
        for (DGrObject* object : objects)
            if (IsFill(*object) == fillPass && !WriteObjectRecord(message, *object))
                return 0;
    }
    return EndBlockRecord(message, block) ? 1 : 0;
}

bool TOGraphicBlock::WriteObjectRecord(TransferMessage& message, DGrObject& object)
{
    auto* adapter = dynamic_cast<TObject*>(GetTerminal().GetObjectHandler(object.GetType()));
    if (!adapter)
        return true;  // a kind the model lacks is left out
    // Declared outside the lambda so that it survives a repeat. WriteGroup can run the lambda
    // again for the next frame, and a second plain WriteToTerminal would give the object another
    // number.
    bool numbered = false;
    const bool written = message.WriteGroup([&] {
        if (!message.PutRecordTag(adapter->GetRecordTag(object)))
            return false;
        // Written again into the next frame, the object keeps the number it was given.
        const bool fields = numbered ? object.WriteAgainToTerminal(message) : object.WriteToTerminal(message);
        numbered = true;
        return fields && message.PutGroupEnd() != 0;
    });
    // Progress is counted once the whole group is in, so a repeated attempt does not count twice.
    if (written)
        message.AddBytesDone(adapter->GetMemorySize(object));
    return written;
}

namespace {

// A banner's uploaded alarm group number names the project's group at that place; a number past
// the groups leaves the name as it is.
void NameUploadedGroup(DGrAlarmBanner& banner)
{
    // The uploaded number starts at 1 and FindGroup's at 0, so 3 looks up place 2. Zero must be
    // ruled out before the subtraction, which would wrap round to 4294967295.
    const std::uint32_t number = banner.GetUploadedGroupNumber();
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    DAlarmGroup* group = number != 0 && groups ? groups->FindGroup(number - 1) : nullptr;
    if (group)
        banner.GetGroupName().AssignFrom(group->m_groupName, false);
}

} // namespace

// Each turn of the loop takes one record: its tag, then its fields, then whatever is left up to
// the group end. The loop ends when no tag can be read, so a block without objects also returns 1.
int TOGraphicBlock::ReadBlock(TransferMessage& message, DGraphicBlock& block)
{
    Terminal& terminal = GetTerminal();
    constexpr std::size_t kMaxTagLength = 80;
    std::string tag;
    while (message.GetField(tag, kMaxTagLength)) {
        std::unique_ptr<DBase> object = CreateObjectForTag(terminal, tag);
        if (object && m_graphic.family && !object->IsSupportedByTerminal())
            object.reset();
        if (!object) {
            if (terminal.GetTypeForTag(tag) != 0) {
                message.SetState(kStateMemoryAllocFailed);
                return 0;
            }
            message.AddSkippedObject();
        } else if (object->ReadFromTerminal(message)) {
            // Done while the object is still held here, before it is moved into the block.
            if (auto* banner = dynamic_cast<DGrAlarmBanner*>(object.get()))
                NameUploadedGroup(*banner);
            ObjectAdapter* adapter = terminal.GetObjectHandler(object->GetType());
            // The size is taken before the move below, since the pointer is empty afterwards. It
            // counts as done only if the block accepts the object.
            const std::uint32_t size = adapter ? adapter->GetMemorySize(*object) : 0;
            // Appended: the records come in drawing order, fills last.
            if (block.AddTailNoSize(std::move(object)))
                message.AddBytesDone(size);
            else
                message.AddSkippedObject();
        }
        // Runs after every record that did not end the read, so the fields of an unknown tag and
        // any left unread are passed over and the next GetField starts at a tag.
        message.SkipPastGroupEnd();
    }
    return 1;
}

// Each object counts once, plus once for each function it carries: three objects, one of them with
// two functions, give 5. A block that is not graphic gets the base class's count.
std::uint32_t TOGraphicBlock::CountBlockRecords(const DBlock& block)
{
    const auto* graphic = dynamic_cast<const DGraphicBlock*>(&block);
    if (!graphic)
        return TOBlock::CountBlockRecords(block);
    std::vector<DGrObject*> objects;
    graphic->AppendChildrenTo(objects);
    std::uint32_t count = std::uint32_t(objects.size());
    for (const DGrObject* object : objects)
        if (const DFuncContainer* functions = object->GetFuncContainer())
            count += std::uint32_t(functions->GetCount());
    return count;
}

void AddGraphicBlockAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    // Each name is tied to one variant row, so a new family needs a row above and an entry here.
    const AdapterCreatorRow rows[] = {
        {"TOGraphicBlock", &CreateVariantAdapter<TOGraphicBlock, kBlock>},
        {"TOGraphicBlock_90_11", &CreateVariantAdapter<TOGraphicBlock, kBlock90_11>},
        {"TOGraphicBlock_J700", &CreateVariantAdapter<TOGraphicBlock, kJ700>},
        {"TOGraphicBlock_J700_110", &CreateVariantAdapter<TOGraphicBlock, kJ700_110>},
        {"TOGraphicBlock_J700_120", &CreateVariantAdapter<TOGraphicBlock, kJ700_120>},
        {"TOGraphicBlock_J700_200", &CreateVariantAdapter<TOGraphicBlock, kJ700_200>},
        {"TOGraphicBlock_J300", &CreateVariantAdapter<TOGraphicBlock, kJ300>},
        {"TOGraphicBlock_J900", &CreateVariantAdapter<TOGraphicBlock, kJ900>},
    };
    AddAdapterCreators(creators, rows);
}
