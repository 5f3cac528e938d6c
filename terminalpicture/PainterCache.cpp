/*
 * Shares painters by model name and counts their uses in a list searched from front to back.
 * GetCachedPainter finds or makes an entry, and ReleaseCachedPainter lowers its count. The count
 * decides nothing about lifetime: a painter with 0 uses stays and is handed out again.
 */
#include "terminalpicture/PainterCache.h"

#include "terminalpicture/TerminalPainter.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct CachedTerminalPainter
{
    std::string modelName;
    std::unique_ptr<TerminalPainter> painter;
    int uses = 0;
};

// Emptied when the program ends, which deletes every painter. The list itself stays, so that a
// terminal destroyed later still finds it (empty) when it gives its painter back.
std::vector<CachedTerminalPainter>& Entries()
{
    static auto* const entries = [] {
        auto* list = new std::vector<CachedTerminalPainter>;
        std::atexit([] { Entries().clear(); });
        return list;
    }();
    return *entries;
}

CachedTerminalPainter* FindEntry(const TerminalPainter* painter)
{
    // The entry found may move when the list grows, so don't keep its address across a
    // GetCachedPainter call.
    for (CachedTerminalPainter& entry : Entries())
        if (entry.painter.get() == painter)
            return &entry;
    return nullptr;
}

} // namespace

TerminalPainter* GetCachedPainter(std::string_view modelName, PainterCreator creator, const Terminal* terminal)
{
    for (CachedTerminalPainter& entry : Entries())
        if (entry.modelName == modelName) {
            ++entry.uses;
            return entry.painter.get();
        }
    std::unique_ptr<TerminalPainter> painter = creator ? creator(modelName, terminal) : nullptr;
    if (!painter)
        return nullptr;
    // The painter itself lies on the heap, so the pointer handed out stays valid when later
    // entries make the list move.
    return Entries().emplace_back(CachedTerminalPainter{std::string(modelName), std::move(painter), 1}).painter.get();
}

bool ReleaseCachedPainter(const TerminalPainter* painter)
{
    CachedTerminalPainter* entry = painter ? FindEntry(painter) : nullptr;
    if (!entry)
        return false;
    if (entry->uses > 0)
        --entry->uses;
    return true;
}

int GetCachedPainterUses(const TerminalPainter* painter)
{
    const CachedTerminalPainter* entry = painter ? FindEntry(painter) : nullptr;
    // 0 means cached but not in use, which is why an unknown painter gets -1.
    return entry ? entry->uses : -1;
}
