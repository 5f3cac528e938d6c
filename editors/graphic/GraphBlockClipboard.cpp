// The graphic editor's clipboard: the selection with the library symbols it names goes out in the
// program's private format with a picture; pasted objects come in with their symbols, and pictures
// and areas of the block become new library symbols.
#include "editors/graphic/GraphBlockEditor.h"

#include "adapters/graphics/TOGrSymbols.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeIds.h"
#include "core/ObjectTypeTable.h"
#include "core/StringTable.h"
#include "editors/CarriedSymbols.h"
#include "editors/graphic/GraphClipboardBlock.h"
#include "model/CopyModeGuard.h"
#include "model/DGrGroup.h"
#include "model/DGrSymbolKinds.h"
#include "model/DGrTouchKey.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/ProjectClipboard.h"

#include <QByteArray>

#include <exception>

namespace {

enum : unsigned {
    kStringClipboardUnreadable = 33600,
    kStringClipboardCaption = 33601,
};

// Written to a new symbol's m_source to record whether its picture came from the clipboard or from
// an area of a block.
constexpr std::uint32_t kSourceClipBoard = 5;
constexpr std::uint32_t kSourceGraphBlock = 6;
// The shift in pixels for objects that would otherwise land exactly on existing ones.
constexpr std::int32_t kPasteOffset = 3;

std::unique_ptr<DGrObject> CopyOf(const DGrObject& object)
{
    std::unique_ptr<DBase> made = object.CreateNew();
    // Tested before release, so an object of another type is still freed by made.
    if (!dynamic_cast<DGrObject*>(made.get()))
        return nullptr;
    std::unique_ptr<DGrObject> copy(static_cast<DGrObject*>(made.release()));
    copy->CopyFrom(object);
    return copy;
}

// Only the block's direct children: a group counts as one object here, unlike in LeafObjectsOf.
std::vector<DGrObject*> ObjectsOf(DGraphicBlock& block)
{
    std::vector<DGrObject*> objects;
    for (const auto& child : block.Children())
        if (auto* object = dynamic_cast<DGrObject*>(child.get()))
            objects.push_back(object);
    return objects;
}

void DisplaySize(std::int32_t& width, std::int32_t& height)
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    width = display ? std::max(display->GetPixelWidth(), 1) : 1;
    // At least 1 in each direction, also when the display reports less.
    height = display ? std::max(display->GetPixelHeight(), 1) : 1;
}

// Moves every object of the block by (dx, dy); a line by its two end points.
void Offset(DGraphicBlock& block, std::int32_t dx, std::int32_t dy)
{
    for (DGrObject* object : ObjectsOf(block)) {
        if (object->GetType() == kTypeGrLine) {
            GrPoint first, second;
            object->GetCorners(first, second);
            first.Offset({dx, dy});
            second.Offset({dx, dy});
            object->SetCorners(first, second);
        } else {
            // The sum is formed in 64 bits and clamped, so a position near the 32-bit limit cannot
            // wrap round.
            object->SetX(GrClamp(std::int64_t(object->GetX()) + dx));
            object->SetY(GrClamp(std::int64_t(object->GetY()) + dy));
        }
    }
}

// The block's objects pasted onto themselves would hide them: each has an object of the same
// rectangle in the edited block.
bool Coincide(DGraphicBlock& pasted, DGraphicBlock& edited)
{
    const std::vector<DGrObject*> there = ObjectsOf(edited);
    for (const DGrObject* object : ObjectsOf(pasted)) {
        // Only rectangles are compared, not kinds or contents, and a single object without a
        // counterpart ends the search.
        const GrRect rect = object->GetRect();
        if (std::none_of(there.begin(), there.end(), [&](const DGrObject* o) { return o->GetRect() == rect; }))
            return false;
    }
    return true;
}

void ReportUnreadableClipboard(const std::exception& error)
{
    ShowMessage(LoadResString(kStringClipboardUnreadable) + "\n" + error.what(),
                LoadResString(kStringClipboardCaption), MessageIcon::Stop, MessageButtons::Ok, MessageResult::Ok);
}

} // namespace

// Returns a separate block with copies of the selected objects, or null without an edited block.
// If copied is given, it receives the originals whose copies succeeded, which is what Cut relies
// on.
std::unique_ptr<DGraphicBlock> GraphBlockEditor::CopySelectionToBlock(std::vector<DGrObject*>* copied) const
{
    if (!m_block)
        return nullptr;
    auto clip = std::make_unique<GraphClipboardBlock>();
    // The clip's own number is read before the header parts are copied and written back
    // afterwards, so it does not end up with the edited block's number.
    const std::uint32_t number = clip->GetNumber();
    clip->CopyHeaderParts(*m_block);
    clip->GetNoField().SetValue(number);
    // The clipboard's copies refer to the objects' entries: copying makes none.
    CopyModeGuard shared(GetProjectLangTool());
    // Walks the block and not m_selection, so the copies keep the block's order whatever the order
    // of selection.
    for (const auto& child : m_block->Children()) {
        auto* object = dynamic_cast<DGrObject*>(child.get());
        if (!object || !IsSelected(object))
            continue;
        std::unique_ptr<DGrObject> copy = CopyOf(*object);
        if (!copy)
            continue;
        clip->AddTail(std::move(copy));
        if (copied)
            copied->push_back(object);
    }
    return clip;
}

bool GraphBlockEditor::CopyToClipboard(std::vector<DGrObject*>& copied)
{
    std::unique_ptr<DGraphicBlock> clip = CopySelectionToBlock(&copied);
    if (!clip || !m_host)
        return false;
    // Symbol names are taken from the leaves, so those used inside selected groups are carried
    // too. AddSymbolCopyToBlock skips the ones already in the clip.
    std::vector<DGrObject*> leaves;
    CollectSelectedLeaves(leaves);
    for (DGrObject* leaf : leaves)
        for (const DDataField* field : SymbolNameFields(*leaf))
            AddSymbolCopyToBlock(*clip, field->GetText());
    QByteArray data;
    try {
        data = WriteProjectClipboardData(*clip);
    } catch (const std::exception& error) {
        ReportUnreadableClipboard(error);
        return false;
    }
    // The picture is optional: without a drawing context or a selection rectangle it stays empty
    // and the objects still go out.
    std::vector<std::uint8_t> picture;
    if (GrRect area; m_drawingContext && GetSelectionRect(area))
        picture = m_drawingContext->RenderToDib(area.Left(), area.Top(), area.Width(), area.Height(), true);
    return m_host->PutOnClipboard(data, picture);
}

bool GraphBlockEditor::Copy()
{
    std::vector<DGrObject*> copied;
    return CopyToClipboard(copied);
}

bool GraphBlockEditor::Cut()
{
    // Only what reached the clipboard is deleted.
    std::vector<DGrObject*> copied;
    if (!CopyToClipboard(copied))
        return false;
    // Objects that are selected but were not copied are set aside, deselected during the deletion
    // and selected again. They are collected first because Deselect would change the list being
    // walked.
    std::vector<DGrObject*> kept;
    for (DGrObject* object : m_selection)
        if (std::find(copied.begin(), copied.end(), object) == copied.end())
            kept.push_back(object);
    for (DGrObject* object : kept)
        Deselect(object);
    DeleteSelection();
    for (DGrObject* object : kept)
        Select(object);
    return true;
}

bool GraphBlockEditor::Paste()
{
    if (!m_block || !m_block->IsOrdinaryBlockMember())
        return false;
    auto clip = std::make_unique<GraphClipboardBlock>();
    EndInteraction();
    // Pushed before anything is inserted. The selection is cleared next, so that afterwards just
    // the pasted objects are selected.
    PushUndo();
    ClearSelection();
    bool ok = false;
    QByteArray data;
    if (m_host && m_host->GetClipboardObjects(data)) {
        try {
            ok = ReadProjectClipboardData(data, *clip);
        } catch (const std::exception& error) {
            // Nothing of a damaged clipboard is pasted.
            ReportUnreadableClipboard(error);
            ok = false;
        }
    }
    // The result tells that the data was read; InsertPastedBlock can still add nothing, for
    // example when the growth is not confirmed.
    if (ok)
        InsertPastedBlock(*clip);
    // The edited block received copies of its own, so the clip can be freed here.
    clip.reset();
    InvalidateAll();
    UpdateStyleBar();
    return ok;
}

bool GraphBlockEditor::PasteFromClipboard()
{
    if (!m_host || !m_block)
        return false;
    QByteArray data;
    // The first two bytes hold the type, low byte first: 34 12 in hex reads as 0x1234. The casts
    // to unsigned keep a byte of 0x80 or more from being sign-extended, and the size test keeps
    // both reads inside the data.
    if (m_host->GetClipboardObjects(data) && data.size() >= 2 &&
        (std::uint8_t(data[0]) | std::uint32_t(std::uint8_t(data[1])) << 8) == kTypeGraphicBlock) {
        const bool ok = Paste();
        SendHint(m_host->GetViewWidget(), kHintPasted, nullptr);
        return ok;
    }
    // Only tried when the clipboard holds no graphic block.
    std::vector<std::uint8_t> picture;
    return m_host->GetClipboardPicture(picture) && !picture.empty() && PastePicture(picture);
}

bool GraphBlockEditor::PastePicture(const std::vector<std::uint8_t>& picture)
{
    DProject* project = GetProject();
    if (!m_block || !project)
        return false;
    // The new symbol already belongs to the library when this returns, so the pointer does not own
    // it.
    DSymbol* symbol = CreateSymbolFromDib(picture);
    std::unique_ptr<DBase> made = symbol ? CreateObjectOfType(kTypeGrStaticSymbol) : nullptr;
    // The cast of a null pointer is null, so the one test below covers a missing symbol, a failed
    // creation and a wrong type.
    auto* object = dynamic_cast<DGrStaticSymbol*>(made.get());
    if (!object)
        return false;
    symbol->m_source.SetValue(kSourceClipBoard);
    symbol->m_blockNo.SetValue(0);
    symbol->m_x.SetValue(0);
    symbol->m_y.SetValue(0);
    // The growth question needs a size, and the size is computed again below once the name is in.
    object->RecalcSize();
    if (!ConfirmProjectGrowth(*project, object->GetSize()))
        return false;
    object->m_symbol.SetText(symbol->m_name.GetText());
    object->RecalcSize();
    m_block->AddTail(std::move(made));
    MarkModified(object);
    InvalidateTerminalRect(object->GetBoundingRect());
    SendHint(nullptr, kHintBroadChange, nullptr);
    return true;
}

// Runs the free function of the same name on the project's library and announces each symbol it
// adds.
void GraphBlockEditor::MergeCarriedSymbols(DGraphicBlock& clip)
{
    ::MergeCarriedSymbols(clip, GetSymbolContainer(), [this](DSymbol& added) { SendHint(nullptr, kHintSymbolAdded, &added); });
}

void GraphBlockEditor::InsertPastedBlock(DGraphicBlock& clip)
{
    if (!m_block || clip.GetCount() == 0)
        return;
    MergeCarriedSymbols(clip);
    // Checked again because a clip that carried nothing but symbols is empty after the merge.
    if (clip.GetCount() == 0)
        return;
    if (Coincide(clip, *m_block)) {
        std::int32_t width, height;
        DisplaySize(width, height);
        GrRect extent;
        bool first = true;
        for (const DGrObject* object : ObjectsOf(clip)) {
            // The first rectangle starts the extent, as a union with the default one could stretch
            // it.
            first ? void(extent = object->GetRect()) : extent.Union(object->GetRect());
            first = false;
        }
        // On a display 320 wide, an extent of 100 to 150 moves by 3. One of 250 to 318 would reach
        // 321 and moves by -3 instead. One of 0 to 319 has no room on either side and stays.
        const auto step = [](std::int64_t low, std::int64_t high, std::int64_t size) -> std::int32_t {
            return high + kPasteOffset < size ? kPasteOffset : low - kPasteOffset >= 0 ? -kPasteOffset : 0;
        };
        Offset(clip, step(extent.Left(), extent.Right(), width), step(extent.Top(), extent.Bottom(), height));
    }
    // Comes before the insertion, so the size question and the copies deal only with what is left
    // in the clip.
    clip.PurgeUnsupported(true);
    InsertObjectsOf(clip, true);
}

void GraphBlockEditor::InsertObjectsOf(DGraphicBlock& clip, bool select)
{
    if (!m_block)
        return;
    Terminal* terminal = GetCurrentTerminal();
    ObjectAdapter* adapter = terminal ? terminal->GetObjectHandler(kTypeGraphicBlock) : nullptr;
    // The clip's size includes what the adapter counts for the block itself. Only the rest is
    // growth, and the comparison below keeps the unsigned difference from wrapping: size 40 and
    // own 60 give 0.
    const std::uint32_t own = adapter ? adapter->GetMemorySize(clip) : 0;
    const std::uint32_t size = clip.GetSize();
    if (!ConfirmBlockGrowth(size > own ? size - own : 0))
        return;
    const std::vector<DGrObject*> objects = ObjectsOf(clip);
    // Backwards, because each copy goes in at the head: for A B C, C goes in first and A last, so
    // they stand as A B C before the older objects.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        std::unique_ptr<DGrObject> copy = CopyOf(**it);
        if (!copy)
            continue;
        // Taken before the move, which leaves copy empty; from then on the block owns the object.
        DGrObject* added = copy.get();
        m_block->AddHead(std::move(copy));
        MarkModified(added);
        NotifyBlockChanged();
        NotifyObject(added, kHintCreated);
        if (select)
            Select(added);
    }
}

DSymbol* GraphBlockEditor::CreateSymbolFromDib(const std::vector<std::uint8_t>& dib)
{
    DSymbolContainer* library = GetSymbolContainer();
    DProject* project = GetProject();
    std::string typed;
    // The name is asked for last, so the user sees no question when there is no library or project
    // to take the symbol.
    if (!library || !project || !m_host || !m_host->AskSymbolName(typed))
        return nullptr;
    // Always a new symbol: a picture never replaces the picture of a symbol in use.
    std::unique_ptr<DSymbol> symbol = library->CreateSymbol();
    // Until AddTail the symbol is held only here, so each early return frees it and leaves the
    // library as it was.
    if (!symbol || symbol->SetBitmap(dib) != 1)
        return nullptr;
    // The long name keeps what was typed, while the name that objects refer to is the unique one.
    const std::string unique = symbol->MakeUniqueName(typed);
    if (symbol->m_longName.IsAvailable())
        symbol->m_longName.SetText(typed);
    symbol->m_name.SetText(unique);
    symbol->RecalcSize();
    if (!ConfirmProjectGrowth(*project, symbol->GetSize()))
        return nullptr;
    DSymbol* added = symbol.get();
    library->AddTail(std::move(symbol));
    SendHint(m_host->GetViewWidget(), kHintSymbolAdded, added);
    return added;
}

void GraphBlockEditor::CreateSymbolFromArea(const GrRect& area)
{
    if (!m_drawingContext || !m_block)
        return;
    const std::vector<std::uint8_t> dib =
        m_drawingContext->RenderToDib(area.Left(), area.Top(), area.Width(), area.Height(), false);
    if (dib.empty())
        return;
    // The origin is filled in by the caller, since CreateSymbolFromDib serves both pasted pictures
    // and areas. Here it is the block's number and the area's top left corner.
    if (DSymbol* symbol = CreateSymbolFromDib(dib)) {
        symbol->m_source.SetValue(kSourceGraphBlock);
        symbol->m_blockNo.SetValue(m_block->GetNumber());
        symbol->m_x.SetValue(std::uint32_t(area.Left()));
        symbol->m_y.SetValue(std::uint32_t(area.Top()));
    }
}
