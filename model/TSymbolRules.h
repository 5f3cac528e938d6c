#pragma once

#include <cstddef>

class DDataField;
class DSymbol;

// What the symbol library of the model asks of the symbol adapter: the name rules (lengths, case),
// the defaults of a new symbol and the check of a symbol. The symbol adapter derives from TObject and
// from this interface; the model finds it with dynamic_cast from the adapter the terminal hands out.
class TSymbolRules
{
public:
    virtual ~TSymbolRules() = default;

    // The first failing code of the symbol's checks, with its field in failing.
    virtual int ValidateObject(DSymbol& symbol, DDataField*& failing) = 0;
    virtual void SetDefaults(DSymbol& symbol) const = 0;
    // The normal or extended name length; 0 long-name length: no long names.
    virtual std::size_t GetMaxNameLength(bool extended) const = 0;
    virtual std::size_t GetMaxLongNameLength(bool extended) const = 0;
    // Names compare without case and are folded to upper case.
    virtual bool HasCaseFreeNames() const = 0;
    virtual bool FoldsNamesToUpper() const = 0;
    // The names of the model's built-in symbols are upper case.
    virtual bool HasUpperCaseBuiltInNames() const = 0;
};
