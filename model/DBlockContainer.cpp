/*
 * Holds a project's blocks as one list in which the block number, not the list position,
 * identifies a block. Creation runs through CreateBlock: the constructor, the filling in of
 * reserved numbers and the terminal read all use it, and it asks MakeBlock for the kind the
 * current terminal wants at that number. Reading from text appends blocks itself, first come first
 * kept. A change of model detaches the unsupported blocks, refills the reserved numbers and then
 * carries the old headers over. Printing relies on an earlier pagination pass, whose page records
 * supply the page numbers of the block list.
 */
#include "model/DBlockContainer.h"

#include "core/ObjectAdapter.h"
#include "core/ObjectTextForm.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/TestList.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "core/VerifyList.h"
#include "model/DGrObject.h"
#include "model/DGraphicBlock.h"
#include "model/DSystemBlock.h"
#include "model/DTextBlock.h"
#include "model/ProjectAccessors.h"
#include "model/ReservedBlockFill.h"
#include "model/TBlockRules.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr unsigned kIdsBlockLimitExceeded = 518;
constexpr unsigned kIdsDifferentNumberOfBlocks = 519;
constexpr unsigned kIdsUnicodeTextBlock = 913;
constexpr unsigned kIdsBlock0Missing = 17000;
constexpr unsigned kIdsPage = 517;
constexpr unsigned kIdsBlockNo = 14401;
constexpr unsigned kIdsNumberRange = 60850;  // "%1 to %2"
constexpr unsigned kIdsBlockName = 14402;
constexpr unsigned kIdsType = 14415;
constexpr unsigned kIdsGraphic = 14417;
constexpr unsigned kIdsText = 14419;
constexpr unsigned kIdsSystem = 14422;
constexpr unsigned kIdsBlockList = 17102;
constexpr unsigned kIdsMain = 17101;
// Inclusive upper end of the scan for reserved numbers in EnsureSpecialBlocks.
constexpr int kLastReservedNumber = 999;

const DBlock& AsBlock(const DBase& object)
{
    return static_cast<const DBlock&>(object);
}

// The blocks of a list in ascending number, whatever order the list holds them in.
std::vector<const DBlock*> InNumberOrder(const DContainer& list)
{
    std::vector<const DBlock*> blocks;
    for (const auto& child : list.Children())
        blocks.push_back(&AsBlock(*child));
    // Stable, so blocks that share a number keep their list order. The pointers are borrowed from
    // the list and hold only while it is unchanged.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const DBlock* a, const DBlock* b) { return a->GetNumber() < b->GetNumber(); });
    return blocks;
}

// Whether two models give a fresh reserved block of that number the same contents.
bool FillsAgree(Terminal& current, Terminal& previous, std::uint32_t number)
{
    // The class is chosen once, from the current model, and used for both trial blocks, so the
    // comparison turns on their contents and not on their types.
    const bool graphic = current.IsGraphicSpecialBlock(int(number)) || int(number) == Terminal::GetBlockNo992();
    auto make = [&](Terminal& model) -> std::unique_ptr<DBlock> {
        // Construction and filling consult the current terminal, so each trial block is made with
        // its own model installed. The scope ends with the lambda, before the two blocks are
        // compared.
        ScopedCurrentTerminal scope(&model);
        std::unique_ptr<DBlock> block;
        if (graphic)
            block = std::make_unique<DGraphicBlock>(number);
        else
            block = std::make_unique<DSystemBlock>(number);
        FillReservedBlock(model, *block);
        return block;
    };
    const std::unique_ptr<DBlock> before = make(previous);
    const std::unique_ptr<DBlock> after = make(current);
    return after->IsEquivalent(*before);
}

// The value of an entry line ("key=value"): the text after its '=' and the tabs right after it.
std::string_view EntryValue(std::string_view entry)
{
    // Without a '=' find answers npos, and npos + 1 wraps to 0, so nothing is cut and the whole
    // entry counts as the value. For "No=", a tab and "12", three characters go here and the tab
    // goes on the next line, leaving "12"; an entry with only tabs after the '=' gives an empty
    // value.
    entry.remove_prefix(std::min(entry.find('=') + 1, entry.size()));
    return entry.substr(std::min(entry.find_first_not_of('\t'), entry.size()));
}

unsigned BlockTypeTextId(const DBlock& block)
{
    return block.IsGraphicBlock() ? kIdsGraphic : block.IsTextBlock() ? kIdsText : kIdsSystem;
}

} // namespace

const RuntimeClass DBlockContainer::kRuntimeClass = {"DBlockContainer", 0, &DContainer::kRuntimeClass,
                                                      [] { return std::unique_ptr<DBase>(new DBlockContainer); }};

// Reserved blocks come first, so the FindBlock(0) test also sees a block 0 made by that step.
// Block 0 is then added unless the caller declined it, no terminal is current or it is already
// there.
DBlockContainer::DBlockContainer(bool noDefaultBlock)
{
    EnsureSpecialBlocks();
    const Terminal* terminal = GetCurrentTerminal();
    if (noDefaultBlock || !terminal || FindBlock(0))
        return;
    const TDisplay* display = terminal->GetDisplay();
    // Display kind 2 asks for a graphic block 0; another kind, or no display, asks for a text
    // block. The result can be null, since MakeBlock lets the user decline a text block.
    DBlock* main = CreateBlock(0, display && display->GetDisplayKind() == 2);
    if (!main)
        return;
    // Block names are held in the OEM character set while resource strings are ANSI;
    // PrintBlockList converts the other way.
    main->GetNameField().ReformatText(AnsiToOem(LoadResString(kIdsMain)));
    // Where the model does not offer the screen size field, the width is taken from the display's
    // text columns instead.
    if (auto* text = dynamic_cast<DTextBlock*>(main); text && display && !text->GetScreenSizeField().IsAvailable())
        text->SetBlockWidth(std::uint32_t(display->GetTextCols()));
}

bool DBlockContainer::AcceptsChildType(std::uint32_t type) const
{
    return type == kTypeTextBlock || type == kTypeGraphicBlock || type == kTypeSystemBlock;
}

// Reads the block sections in file order. The callback takes a block into the list or refuses it
// by answering false; refusals are gathered and put into the load report once the reading is over.
bool DBlockContainer::ReadChildrenText(TextFormFile& file)
{
    using Change = TextFormLoadReport::Change;
    struct Refused
    {
        Change reason;
        std::size_t line;
        std::string text;
    };
    // Noted once the list is read: what is noted inside a section that is kept whole is forgotten.
    std::vector<Refused> refused;  // blocks whose number is out of range or given again
    const bool read = ReadChildObjects(
        file, *this, [this](std::uint32_t type) { return AcceptsChildType(type); },
        [&](std::unique_ptr<DBase> child, const SectionPlace& place) {
            // The cast holds because the type filter passes just the three block kinds.
            DBlock& block = static_cast<DBlock&>(*child);
            // When the answered line is the section's own line, there is no number entry to check,
            // and the block keeps the number it already has.
            const auto [line, text] = SectionEntryLine(file.Text(), place, block.GetNoField().GetKeyName());
            // A number the field cannot hold would read as block 0: such a block is not read.
            if (line != place.line && !DUnsigned::KeepsTextFormValue(EntryValue(text))) {
                refused.push_back({Change::BlockNumberOutOfRange, line, std::string(text)});
                return false;
            }
            // The first block with a number wins; a later one is reported and dropped, so lookups
            // by number stay unambiguous.
            if (FindBlock(block.GetNumber())) {
                refused.push_back({Change::RepeatedBlockNumber, line, std::string(text)});
                return false;
            }
            AddTail(std::move(child));
            return true;
        });
    std::string range = LoadResString(kIdsNumberRange);
    // Turns "%1 to %2" into the permitted range, from 0 to the largest value the text form keeps.
    // Both placeholders are two characters long, hence the fixed replace length; one missing from
    // a translation is passed over.
    for (const auto& [placeholder, number] : {std::pair{"%1", 0u}, std::pair{"%2", DUnsigned::kTextFormMax}})
        if (const std::size_t at = range.find(placeholder); at != std::string::npos)
            range.replace(at, 2, std::to_string(number));
    // The range text goes just with out-of-range numbers; a repeated number is noted with an empty
    // detail.
    for (const Refused& block : refused)
        file.Report().NoteChanged(block.reason, block.line, block.text,
                                  block.reason == Change::BlockNumberOutOfRange ? range : std::string());
    return read;
}

// A linear search that does not depend on the order of the list; null when the number is absent.
// The cast lets a const list hand out a block the caller may change, and the list keeps ownership.
DBlock* DBlockContainer::FindBlock(std::uint32_t number) const
{
    for (const auto& child : Children())
        if (AsBlock(*child).GetNumber() == number)
            return const_cast<DBlock*>(&AsBlock(*child));
    return nullptr;
}

// The zero-based place in list order, not the number: with blocks 0, 5 and 12, number 12 answers
// 2. An absent number answers -1.
int DBlockContainer::IndexOfBlock(std::uint32_t number) const
{
    int index = 0;
    for (const auto& child : Children()) {
        if (AsBlock(*child).GetNumber() == number)
            return index;
        ++index;
    }
    return -1;
}

// An absent number answers false and leaves the modified mark alone. Pointers to the block from
// FindBlock or CreateBlock are dead after a successful removal.
bool DBlockContainer::RemoveBlock(std::uint32_t number)
{
    DBlock* block = FindBlock(number);
    if (!block)
        return false;
    SetModified(true);
    Position position = Find(block);
    return DeleteAt(position);
}

// Makes a block without putting it in the list; the caller owns it. For a reserved number the
// terminal decides between graphic and system, and the graphic argument is ignored. Null means the
// user declined a text block.
std::unique_ptr<DBlock> DBlockContainer::MakeBlock(std::uint32_t number, bool graphic)
{
    Terminal* terminal = GetCurrentTerminal();
    if (terminal && terminal->IsSpecialBlockNumber(int(number))) {
        std::unique_ptr<DBlock> block;
        if (terminal->IsGraphicSpecialBlock(int(number)))
            block = std::make_unique<DGraphicBlock>(number);
        else
            block = std::make_unique<DSystemBlock>(number);
        FillReservedBlock(*terminal, *block);
        return block;
    }
    if (graphic)
        return std::make_unique<DGraphicBlock>(number);
    // A project with 16-bit language texts has no text blocks; the user may go on all the same.
    if (ProjectHasUnicodeTexts() &&
        ShowMessage(LoadResString(kIdsUnicodeTextBlock), {}, MessageIcon::Exclamation, MessageButtons::OkCancel,
                    MessageResult::Cancel) != MessageResult::Ok)
        return nullptr;
    return std::make_unique<DTextBlock>(number);
}

// Answers the block of that number, making it if needed. Null means that an ordinary block of the
// other kind holds the number, that the user declined, or that the insertion failed.
DBlock* DBlockContainer::CreateBlock(std::uint32_t number, bool graphic)
{
    Position before;
    // Stops at the first block whose number is not below the wanted one. With 0, 5, 12 and a
    // wanted 7 it stops at 12, and the new block goes before it; with a wanted 20 it runs off the
    // end, and the block is appended.
    for (DBase* child = GetFirst(before); child; child = GetNext(before))
        if (AsBlock(*child).GetNumber() >= number)
            break;
    if (DBase* existing = GetAt(before); existing && AsBlock(*existing).GetNumber() == number) {
        auto* block = static_cast<DBlock*>(existing);
        const Terminal* terminal = GetCurrentTerminal();
        // A reserved block is answered whatever kind was asked for, as MakeBlock would have
        // ignored the kind too.
        if (terminal && terminal->IsSpecialBlockNumber(int(number)))
            return block;
        return (graphic ? block->IsGraphicBlock() : block->IsTextBlock()) ? block : nullptr;
    }

    std::unique_ptr<DBlock> block = MakeBlock(number, graphic);
    if (!block)
        return nullptr;
    block->SetModified(true);
    block->RecalcSize();  // before insertion, so that the list counts the size
    // Taken before ownership moves to the list, because the unique_ptr is empty afterwards.
    DBlock* created = block.get();
    std::unique_ptr<DBase> child = std::move(block);
    const bool inserted = before ? InsertBefore(before, child) : AddTail(std::move(child));
    if (!inserted)
        return nullptr;
    SetModified(true);
    return created;
}

// The source's header is also copied when the number already had a fitting block, so that block's
// header is overwritten.
DBlock* DBlockContainer::CreateBlockFrom(std::uint32_t number, bool graphic, const DBlock& source)
{
    DBlock* block = CreateBlock(number, graphic);
    if (block)
        block->CopyBlock(source);
    return block;
}

// Adds the reserved blocks that are missing and leaves present ones untouched, so it can be called
// repeatedly. Does nothing without a terminal.
void DBlockContainer::EnsureSpecialBlocks()
{
    const Terminal* terminal = GetCurrentTerminal();
    if (!terminal)
        return;
    // Starts at the terminal's last block number and includes 999. The test for a negative number
    // comes before the cast to unsigned, which would turn it into a huge block number. The false
    // passed as the kind has no effect, since these numbers are reserved.
    for (int number = terminal->GetLastBlockNumber(); number <= kLastReservedNumber; ++number)
        if (number >= 0 && terminal->IsSpecialBlockNumber(number) && !FindBlock(std::uint32_t(number)))
            CreateBlock(std::uint32_t(number), false);
}

// The source may lack blocks that the current terminal reserves, so they are filled in after the
// copy.
void DBlockContainer::CopyFrom(const DBase& source)
{
    DContainer::CopyFrom(source);
    EnsureSpecialBlocks();
}

// Answers whether the list would be too long with that many more blocks. A negative limit, also
// used when there is no terminal, means no limit. With a limit of 100 and 99 blocks, adding 1 is
// allowed and adding 2 is not.
bool DBlockContainer::ExceedsBlockLimit(int added) const
{
    const Terminal* terminal = GetCurrentTerminal();
    const int limit = terminal ? terminal->GetMaxBlockCount() : -1;
    return limit >= 0 && std::int64_t(GetCount()) + added > limit;
}

bool DBlockContainer::Verify(std::uint32_t context)
{
    bool result = true;
    if (IsProjectTestActive()) {
        // Block 0 is demanded just on models that have text blocks.
        if (CurrentModelHasKind(kTypeTextBlock) && !FindBlock(0)) {
            SetPendingMessage(LoadResString(kIdsBlock0Missing));
            // The call stands left of the && so that the report is made even when result is
            // already false.
            result = ReportCheckResult(false) && result;
        }
        if (ExceedsBlockLimit(0)) {
            SetPendingMessage(LoadResString(kIdsBlockLimitExceeded));
            result = ReportCheckResult(false) && result;
        }
    }
    // The base check comes first for the same reason: the blocks are verified even after a failed
    // list check.
    return DContainer::Verify(context) && result;
}

bool DBlockContainer::IsEquivalent(const DBase& other) const
{
    const auto* list = dynamic_cast<const DBlockContainer*>(&other);
    if (!list || !IsSameType(other))
        return ReportIfFailed(false, {});
    // Outside verify mode a differing count or a differing pair of blocks ends the comparison. In
    // verify mode the walk goes on, so that further differing blocks are reported too.
    const bool verify = GetVerifyMode();
    bool equal = true;
    if (GetCount() != list->GetCount()) {
        ReportIfFailed(false, LoadResString(kIdsDifferentNumberOfBlocks));
        equal = false;
        if (!verify)
            return false;
    }
    // The lists may hold the same blocks in different orders, so both are walked by number.
    const std::vector<const DBlock*> mine = InNumberOrder(*this);
    const std::vector<const DBlock*> theirs = InNumberOrder(*list);
    auto a = mine.begin();
    auto b = theirs.begin();
    while (a != mine.end() && b != theirs.end()) {
        if ((*a)->GetNumber() == (*b)->GetNumber()) {
            if (!(*a)->IsEquivalent(**b)) {
                equal = false;
                if (!verify)
                    break;
            }
            ++a, ++b;
        } else if ((*a)->GetNumber() < (*b)->GetNumber()) {
            ++a;
        } else {
            ++b;
        }
    }
    equal = equal && a == mine.end() && b == theirs.end();
    return ReportIfFailed(equal, {});
}

// Decides whether a block has to leave the list under the current model. The first two tests need
// just that model; the later ones compare it with the previous model and are skipped when there is
// none.
bool DBlockContainer::MustGo(const DBlock& block, const Terminal& current, const Terminal* previous, bool apply)
{
    const int n = int(block.GetNumber());
    const bool reserved = current.IsSpecialBlockNumber(n);
    const bool graphicReserved = current.IsGraphicSpecialBlock(n);
    // A system block stays just where the number is reserved and not reserved for a graphic block.
    if (block.IsSystemBlock() && (!reserved || graphicReserved))
        return true;
    // A text or graphic block stays on an ordinary number or on one reserved for a graphic block.
    if (!block.IsSystemBlock() && !current.IsOrdinaryBlockNumber(n) && !graphicReserved)
        return true;
    if (!previous)
        return false;
    // A graphic block that was reserved under the previous model goes even though its number is
    // now an ordinary one.
    if (block.IsGraphicBlock() && previous->IsGraphicSpecialBlock(n) && !graphicReserved)
        return true;
    if (graphicReserved) {
        if (previous->GetFamilyName() != current.GetFamilyName())
            return true;
        // Another model of the same family replaces the block when the change is applied, but a
        // trial run does not count this as a loss.
        if (apply && previous->GetModelName() != current.GetModelName())
            return true;
    }
    return false;
}

// With apply false this is a question: it answers true at the first thing that would change and
// removes no block. With apply true it makes the changes and answers whether there were any.
bool DBlockContainer::PurgeUnsupported(bool apply)
{
    bool result = DContainer::PurgeUnsupported(apply);
    if (result && !apply)
        return result;
    Terminal* current = GetCurrentTerminal();
    if (!current)
        return result;
    Terminal* previous = GetPreviousTerminal();
    const TDisplay* display = current->GetDisplay();
    const bool resetFields = display && display->GetModelFlag();

    std::vector<std::unique_ptr<DBase>> removed;
    Position position;
    DBase* child = GetFirst(position);
    while (child) {
        auto& block = static_cast<DBlock&>(*child);
        const std::uint32_t n = block.GetNumber();
        bool goes = MustGo(block, *current, previous, apply);
        // Within one family, blocks 990 and 992 are spared when both models would fill a fresh one
        // alike, as replacing them would gain nothing.
        if (goes && previous && AnsiEqualsNoCase(previous->GetFamilyName(), current->GetFamilyName()) &&
            (int(n) == Terminal::GetBlockNo990() || int(n) == Terminal::GetBlockNo992()))
            goes = !FillsAgree(*current, *previous, n);
        if (resetFields && block.ApplyTerminalDefaults(apply, &DBlock::EnumFields)) {
            if (!apply)
                return true;
            result = true;
        }
        if (!goes) {
            child = GetNext(position);
            continue;
        }
        if (!apply)
            return true;
        // The position is copied and moved on before the detach, because the walk cannot continue
        // from an element that has left the list.
        Position doomed = position;
        child = GetNext(position);
        // The detached blocks are kept alive here, since their headers are copied to their
        // successors below.
        removed.push_back(DetachAt(doomed));
        result = true;
    }
    if (!apply)
        return result;

    // Has to follow the removal: a number still occupied would be skipped and get no new block.
    EnsureSpecialBlocks();
    for (const auto& old : removed) {
        const auto& gone = AsBlock(*old);
        // A removed block whose number has no block after the refill has no successor, and its
        // header is dropped with it.
        DBlock* successor = FindBlock(gone.GetNumber());
        if (!successor || !previous)
            continue;
        if (previous->GetFamilyName() == current->GetFamilyName()) {
            successor->CopyBlock(gone);
        } else {
            // Copying the fields can change the successor's size after the list has counted it, so
            // the difference is passed on. Each size becomes an int first, so a shrink from 150 to
            // 120 gives -30 and not a huge unsigned number.
            const std::uint32_t before = successor->GetSize();
            successor->CopyHeaderFields(gone);
            successor->SetNumber(gone.GetNumber());
            AdjustChildrenSize(int(successor->GetSize()) - int(before));
        }
    }
    return result;
}

// The frame with sequence number 0 carries the block header, which sets up the block and stores
// its number in the message. Later frames find the block by that number and go straight to its
// objects.
bool DBlockContainer::ReadFromTerminal(TransferMessage& message)
{
    message.SetState(kStateBlock);
    Terminal* model = GetCurrentTerminal();
    if (message.GetReceivedFrame().sequenceNumber == 0) {
        // The text block adapter reads the header whatever the kind of block, into a temporary
        // text block. A reader exists only with a terminal, so model is not null after the check
        // below.
        auto* reader = model ? dynamic_cast<TBlockHeaderReader*>(model->GetAdapter(AdapterKind::TextBlock)) : nullptr;
        DTextBlock header;
        int kind = 0;
        if (!reader || !reader->ReadBlockHeader(message, header, kind))
            return false;
        const std::uint32_t number = header.GetNumber();
        message.SetBlockNumber(number);
        DBlock* block = nullptr;
        // The alarm block and block 992 are not created here: an existing one is emptied and
        // filled again. If it is absent, the lookup after this branch fails and the read ends with
        // an error state.
        if (int(number) == model->GetAlarmBlockNumber() || int(number) == Terminal::GetBlockNo992()) {
            block = FindBlock(number);
            if (block)
                block->DeleteAll();
        } else {
            block = CreateBlock(number, kind != 0);
        }
        if (block) {
            block->CopyBlock(header);
            if (auto* text = dynamic_cast<DTextBlock*>(block))
                text->SetBlockWidth(header.GetBlockWidth());
        }
        message.SkipPastEnq();
        message.SetTextCursor(0, 0);
    }
    // The block of the record's first frame reads this frame's objects.
    DBlock* block = FindBlock(message.GetBlockNumber());
    if (!block) {
        message.SetState(kStateMemoryAllocFailed);
        return false;
    }
    return block->ReadFromTerminal(message);
}

// Mode 1 writes all blocks, mode 2 those from first to last with both ends included; another mode
// writes nothing and counts as success. The first failing block ends the run, with the blocks
// before it already written.
bool DBlockContainer::WriteBlocksToTerminal(TransferMessage& message, const BlockSelection& selection)
{
    message.SetState(kStateBlock);
    if (selection.mode != 1 && selection.mode != 2)
        return true;
    for (const auto& child : Children()) {
        auto& block = static_cast<DBlock&>(*child);
        const std::uint32_t n = block.GetNumber();
        if (selection.mode == 2 && (n < selection.first || n > selection.last))
            continue;
        message.SetBlockNumber(n);
        if (!block.WriteToTerminal(message))
            return false;
    }
    return true;
}

// Passes the objects of graphic blocks that reach beyond the screen through SetRect again. Answers
// whether there were such objects, whether or not their rectangles changed.
bool DBlockContainer::FitObjectsToScreen()
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    // Without a display the screen counts as one pixel by one.
    const int width = display ? display->GetPixelWidth() : 1;
    const int height = display ? display->GetPixelHeight() : 1;
    bool touched = false;
    for (const auto& child : Children()) {
        if (!AsBlock(*child).IsGraphicBlock())
            continue;
        for (const auto& object : static_cast<const DContainer&>(*child).Children()) {
            auto* graphic = dynamic_cast<DGrObject*>(object.get());
            if (!graphic)
                continue;
            const GrRect rect = graphic->GetRect();
            // An edge equal to the screen size still fits: on a width of 320, a right edge of 320
            // is left alone and 321 is not.
            if (rect.Left() >= 0 && rect.Top() >= 0 && rect.Right() <= width && rect.Bottom() <= height)
                continue;
            // The object gets its own rectangle back; any fitting is left to SetRect.
            graphic->SetRect(rect);
            touched = true;
        }
    }
    if (touched)
        SetModified(true);
    return touched;
}

namespace {

// A page drawn after the one where the first block begins shows nothing of the block list: the
// list is not laid out again there, and the first block's record moves the position to its start.
bool BlockListLiesBefore(const PrintContext& context, CPageData& pageData)
{
    // While paginating, or before there are page records, the list has to be laid out.
    if (context.IsPaginating() || pageData.GetChildCount() == 0)
        return false;
    const std::int32_t firstBlockPage = pageData.GetChild(0)->GetStartPage();
    // Start page 0 counts as unknown. If the first block starts on page 3, the list is still laid
    // out for page 3, which it may share with that block, and is left out from page 4 on.
    return firstBlockPage != 0 && context.GetTargetPage() > firstBlockPage;
}

} // namespace

bool DBlockContainer::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    if (GetCount() == 0)
        return true;
    bool listed = true;
    if (selection.blockList != 0 && !BlockListLiesBefore(context, pageData)) {
        // The list's tab stops live just in this inner scope, so they are gone before the stops
        // for the blocks are installed.
        PrintTabStops stops{8, 16, 16, 30};
        ScopedTabStops installed(context, stops);
        listed = PrintBlockList(context, pageData, selection);
    }
    if (!listed)
        return false;
    if (selection.printAll == 0)
        return true;
    PrintTabStops stops{9, 39, 26, 39, 20};
    ScopedTabStops installed(context, stops);
    return DContainer::PrintBody(context, pageData, selection);
}

bool DBlockContainer::PrintBlockList(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    // The page column needs both a contents listing and printed blocks; a nonzero printAll covers
    // a number range as well as all blocks.
    const bool pages = selection.contents != 0 && selection.printAll != 0;
    std::string heading;
    for (const unsigned id : {kIdsBlockNo, kIdsType, kIdsBlockName})
        heading.append("\t").append(LoadResString(id));
    heading += '\t';
    if (pages)
        heading += LoadResString(kIdsPage);
    if (!context.PrintDoubleRule() || !context.PrintHeadingById(kIdsBlockList) ||
        !context.PrintColumnHeadings(heading + '\t', PrintContext::kOneLine, PrintContext::kBold) ||
        !context.PrintRule(false))
        return false;
    // The blocks that print take the container's records in order, as DContainer::PrintBody gives them.
    std::size_t printed = 0;
    for (const auto& child : Children()) {
        auto& block = static_cast<DBlock&>(*child);
        char number[16];
        std::snprintf(number, sizeof number, "\t%3d\t", int(block.GetNumber()));
        std::string line(number);
        line.append(LoadResString(BlockTypeTextId(block))).append("\t");
        line.append(OemToAnsi(block.GetNameField().GetText()));
        // A block that will not print still gets its line in the list, but no page number, and it
        // does not advance the record index.
        const bool listed = block.IsSupportedByTerminal() && block.IsSelectedForPrint(context, selection);
        // Page numbers are filled in after pagination, when the start pages are known.
        if (pages && listed && !context.IsPaginating())
            if (const CPageData* record = pageData.GetChild(printed))
                line.append("\t").append(LongToText(record->GetStartPage()));
        if (listed)
            ++printed;
        if (!context.PrintText(line))
            return false;
    }
    return true;
}

bool DBlockContainer::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

// Either part is reason enough to print the container; PrintBody then tests the two settings
// separately.
bool DBlockContainer::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.blockList != 0 || selection.printAll != 0;
}
