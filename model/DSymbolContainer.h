#pragma once

#include "core/DContainer.h"
#include "model/DItemClass.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DSymbol;

// The project's symbol library in insertion order; graphic objects refer to symbols by name. Names
// compare under the current model's case rule (exactly without a model or symbol adapter). Only
// the symbols that the project uses are sent to the terminal and compared.
class DSymbolContainer final : public DItemClass<DSymbolContainer, DContainer, kTypeSymbolContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeSymbol; }

    // The first symbol of that name; null when none.
    DSymbol* FindByName(std::string_view name) const;
    // The first symbol of that long name; null when none or when the model offers no long names.
    DSymbol* FindByLongName(std::string_view text) const;
    DSymbol* GetAt(std::size_t index) const;
    bool RemoveAt(std::size_t index);
    bool RemoveSymbol(const DSymbol& symbol);
    // A copy of the source appended; null when a symbol of its name exists or the list refuses it.
    DSymbol* AddSymbolCopy(const DSymbol& source);
    // A built-in symbol of the model or a symbol of the library.
    bool IsKnownSymbolName(std::string_view name) const;
    // A new empty symbol with the model's defaults, not added.
    std::unique_ptr<DSymbol> CreateSymbol() const;
    // A built-in symbol's name, else the long name of the library's symbol of that name; else empty.
    std::string GetLongName(std::string_view name) const;
    // A built-in symbol's name, else the name of the symbol with that long name (with that name when
    // the model has no long names); else empty.
    std::string GetShortName(std::string_view text) const;

    // The symbol-name fields of the project's symbol objects (digital, multiple and static symbols,
    // touch keys) and of their "SYMBOL" digital properties, with, when objects is given, the object
    // of each field. An analog "SYMBOL" property selects its symbol at run time: every symbol then
    // counts as used.
    void CollectSymbolReferences(std::vector<const DDataField*>& fields, std::vector<DBase*>* objects = nullptr);
    // Marks the symbols in use; the number marked.
    int MarkUsedSymbols();

    // Every symbol, then the result reported.
    bool Verify(std::uint32_t context) override;
    // The used symbols of both, by name ("Symbol count differs" when their numbers differ).
    bool IsEquivalent(const DBase& other) const override;
    // The used symbols, last first, each in as many frames of record 22 as it needs (state 15).
    bool WriteToTerminal(TransferMessage& message) override;
    // One received symbol frame: sequence 0 starts a symbol (added to the library), the later
    // frames go on with it; a symbol that cannot be added gives state 41, a damaged one state 38.
    bool ReadFromTerminal(TransferMessage& message) override;
    // On a change to a model whose names ignore case (apply), names become upper case and stay
    // unique through numbered suffixes.
    bool PurgeUnsupported(bool apply) override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext&, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext&, const PrintSelection& selection) override;

private:
    bool m_allSymbolsInUse = false;
    std::optional<std::string> m_receivingSymbol;  // the name of the symbol the upload's record continues
};
