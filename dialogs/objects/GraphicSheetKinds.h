#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The tabs a graphic object's sheet can show.
enum class SheetPageRole { General, Curves, Text, Symbol, Font, Access, Dynamics };

// When a page of a sheet is added.
enum class SheetPageCondition {
    Always,
    Font,           // the working copy's "Font" is available
    Dynamics,       // the copy supports analog or digital dynamics or events
    Available,      // one of the keys is available
    NoDynamics,     // the copy supports no dynamics, and one of the keys is available
};

struct SheetPageEntry
{
    SheetPageRole role;
    const char* pageClass;  // null ends the list
    SheetPageCondition condition = SheetPageCondition::Always;
    const char* key1 = nullptr;
    const char* key2 = nullptr;
};

// A signal field a sheet keeps an I/O binder for: the key and the entry of a repeated key.
struct SheetBinderEntry
{
    const char* key;  // null ends the list
    int entry = 0;
    // The binder is used only when this page class is in the sheet.
    const char* onlyWithPage = nullptr;
};

// The sheet of one graphic object kind.
struct GraphicSheetKind
{
    std::uint32_t typeId;
    const char* sheetClass;
    unsigned captionId;
    bool copiesLanguageTexts;  // the copies share library texts (language tool copy mode)
    bool preparesNewObject;    // a new object is set up by the terminal's adapter
    bool ioBinderIsSheets;     // the "IO" binder is the sheet's own (validated with the sheet)
    bool storesOwnBindings;    // false: the General page exchanges its values itself
    SheetPageEntry pages[8];
    SheetBinderEntry binders[16];
};

// What decides the page conditions of one object on the current terminal.
class SheetPageFacts
{
public:
    virtual ~SheetPageFacts() = default;
    virtual bool IsFieldAvailable(std::string_view key) const = 0;
    virtual bool SupportsDynamics() const = 0;
};

// The kind of an object type in a table of kinds; null when the table has none.
const GraphicSheetKind* FindKindIn(std::span<const GraphicSheetKind> table, std::uint32_t typeId);
// Every kind of a table, in table order.
std::vector<const GraphicSheetKind*> KindsOf(std::span<const GraphicSheetKind> table);

// The sheet's kind of an object type; null for types without a sheet of their own.
const GraphicSheetKind* FindGraphicSheetKind(std::uint32_t typeId);
// Every kind, in the order of the object kinds.
const std::vector<const GraphicSheetKind*>& GraphicSheetKinds();
// The pages the sheet of the kind shows, in order.
std::vector<const SheetPageEntry*> SelectSheetPages(const GraphicSheetKind& kind, const SheetPageFacts& facts);
