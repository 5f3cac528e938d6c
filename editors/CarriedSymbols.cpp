/*
 * Finds the symbol names that graphic objects hold and keeps copies of the matching symbols in the
 * same block as the objects. On the way out, CollectBlockSymbols walks the leaf objects and has
 * AddSymbolCopyToBlock append one copy per name. On the way in, MergeCarriedSymbols takes these
 * copies out again, adds them to a library and renames references where two pictures claim one
 * name. Both directions rest on LeafObjectsOf and SymbolNameFields, so a new object kind that
 * names symbols has to be added to SymbolNameFields.
 */
#include "editors/CarriedSymbols.h"

#include "adapters/graphics/TOGrSymbols.h"
#include "core/ObjectTypeIds.h"
#include "model/DGrGroup.h"
#include "model/DGrSymbolKinds.h"
#include "model/DGrTouchKey.h"
#include "model/DGraphicBlock.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectAccessors.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <algorithm>

namespace {

// Stands in when there is no current terminal or its handler is not a TOGrSymbolObject.
constexpr int kDefaultMultiSymbolCount = 8;

int MultiSymbolCount()
{
    Terminal* terminal = GetCurrentTerminal();
    const auto* adapter =
        terminal ? dynamic_cast<const TOGrSymbolObject*>(terminal->GetObjectHandler(kTypeGrMultiSymbol)) : nullptr;
    return adapter ? adapter->GetSymbolCount() : kDefaultMultiSymbolCount;
}

void RenameSymbolReferences(DGraphicBlock& block, const std::string& from, const std::string& to)
{
    // Only text equal to the old name is replaced, and only in this block, so objects elsewhere
    // that use the name keep the library's own symbol.
    for (DGrObject* leaf : LeafObjectsOf(block))
        for (DDataField* field : SymbolNameFields(*leaf))
            if (field->GetText() == from)
                field->SetText(to);
}

} // namespace

// The pointers lead into the object itself: writing through them changes the object, and they are
// valid only while it lives. An object of another kind gives an empty list.
std::vector<DDataField*> SymbolNameFields(DGrObject& object)
{
    if (auto* symbol = dynamic_cast<DGrStaticSymbol*>(&object))
        return {&symbol->m_symbol};
    if (auto* digital = dynamic_cast<DGrDigSymbol*>(&object))
        return {&digital->m_symbolOff, &digital->m_symbolOn};
    if (auto* key = dynamic_cast<DGrTouchKey*>(&object))
        return {&key->GetSymbolField()};
    std::vector<DDataField*> fields;
    if (auto* multi = dynamic_cast<DGrMultiSymbol*>(&object)) {
        // The adapter's count is held to the array's bounds, so a larger one cannot index past
        // m_symbols and a negative one gives no fields.
        const auto count = std::size_t(std::clamp(MultiSymbolCount(), 0, DGrMultiSymbol::kSymbolCount));
        for (std::size_t i = 0; i < count; ++i)
            fields.push_back(&multi->m_symbols[i]);
    }
    return fields;
}

std::vector<DGrObject*> LeafObjectsOf(DGraphicBlock& block)
{
    std::vector<DGrObject*> leaves;
    for (const auto& child : block.Children()) {
        // Children that are no graphic objects, such as carried symbols, drop out here.
        auto* object = dynamic_cast<DGrObject*>(child.get());
        if (!object)
            continue;
        if (object->IsGroup())
            static_cast<DGrGroup*>(object)->CollectObjects(leaves);
        else
            leaves.push_back(object);
    }
    return leaves;
}

void AddSymbolCopyToBlock(DGraphicBlock& block, const std::string& name)
{
    if (name.empty())
        return;
    // The cheap refusals come first; the search through the block then keeps a name used by
    // several objects from being carried twice.
    if (const Terminal* terminal = GetCurrentTerminal(); terminal && terminal->FindSymbolByName(name))
        return;
    for (const auto& child : block.Children())
        if (const auto* symbol = dynamic_cast<const DSymbol*>(child.get()); symbol && symbol->m_name.GetText() == name)
            return;
    const DSymbolContainer* library = GetSymbolContainer();
    const DSymbol* symbol = library ? library->FindByName(name) : nullptr;
    if (!symbol)
        return;
    std::unique_ptr<DBase> copy = symbol->CreateNew();
    copy->CopyFrom(*symbol);
    block.AddTail(std::move(copy));
}

int CollectBlockSymbols(DGraphicBlock& block)
{
    // The leaves are gathered before the loop starts, so appending symbols to the block does not
    // disturb the walk.
    for (DGrObject* leaf : LeafObjectsOf(block))
        for (const DDataField* field : SymbolNameFields(*leaf))
            AddSymbolCopyToBlock(block, field->GetText());
    return 0;
}

int MergeCarriedSymbols(DGraphicBlock& block, DSymbolContainer* library, const std::function<void(DSymbol&)>& added)
{
    // The symbols are listed first because the loop below deletes them from the block it would
    // otherwise be walking.
    std::vector<DSymbol*> carried;
    for (const auto& child : block.Children())
        if (auto* symbol = dynamic_cast<DSymbol*>(child.get()))
            carried.push_back(symbol);
    for (DSymbol* symbol : carried) {
        if (library) {
            const std::string name = symbol->m_name.GetText();
            const DSymbol* own = library->FindByName(name);
            // A library symbol with the same name and an equal picture serves as it is: nothing is
            // added and the references stay.
            if (own && own->GetBitmap() != symbol->GetBitmap()) {
                // Another picture under a name the library uses: it comes in under a name of its own.
                const std::string unique = symbol->MakeUniqueName(name);
                // The old name was copied to a string beforehand, since the references are still
                // looked up by it after the symbol has the new one.
                symbol->m_name.SetText(unique);
                RenameSymbolReferences(block, name, unique);
                own = nullptr;
            }
            // The callback gets the library's copy and not the carried symbol, which is deleted
            // just below.
            if (!own)
                if (DSymbol* copy = library->AddSymbolCopy(*symbol); copy && added)
                    added(*copy);
        }
        DContainer::Position position = block.Find(symbol);
        block.DeleteAt(position);
    }
    return 0;
}
