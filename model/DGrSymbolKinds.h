#pragma once

#include "model/TxFieldKinds.h"
#include "model/DGrKind.h"
#include "model/GraphicFieldKinds.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

// The objects that show symbols of the project's library or the terminal's built-in symbols. Their
// size comes from the symbols they show or, where the terminal scales symbols, from a stored size.
template <class Derived>
class DGrSymbolKind : public DGrKind<Derived, DGrDynResize>
{
public:
    std::int32_t GetWidth() const override { return std::int32_t(Extent().first); }
    std::int32_t GetHeight() const override { return std::int32_t(Extent().second); }
    // Moves the object; it takes the rectangle's size only when it has a stored size.
    void SetRect(const GrRect& rect) override { GrKind::SetSymbolRect(*this, rect); }
    void GetSymbolExtent(std::uint32_t& width, std::uint32_t& height) const
    {
        GrKind::GetSymbolExtent(*this, static_cast<const Derived&>(*this).GetSymbolNames(), 1, width, height);
    }
    // Draws the first symbol that has a name.
    void Draw() override { GrKind::DrawSymbolObject(*this, static_cast<const Derived&>(*this).GetSymbolNames()); }

protected:
    using DGrKind<Derived, DGrDynResize>::DGrKind;

private:
    std::pair<std::uint32_t, std::uint32_t> Extent() const
    {
        std::pair<std::uint32_t, std::uint32_t> size;
        static_cast<const Derived&>(*this).GetSymbolExtent(size.first, size.second);
        return size;
    }
};

using DFSecurityLevelField = GrField<DUnsigned, kKindSecurityLevel>;

// One of two symbols, chosen by a digital signal.
class DGrDigSymbol final : public DGrSymbolKind<DGrDigSymbol>
{
public:
    using IOField = GrSignal<>;
    using SymbolOffField = GrField<DFSymbolOff>;
    using SymbolOnField = GrField<DFSymbolOn>;
    using ManField = GrField<DFMan>;

    static const RuntimeClass kRuntimeClass;
    static constexpr GrKindInfo kInfo{kTypeGrDigSymbol, 14780, GrKindInfo::kAll, true, true};

    DGrDigSymbol();
    // One listing line in a compact listing; else a title and labelled lines.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    std::vector<std::string> GetSymbolNames() const { return {m_symbolOff.GetText(), m_symbolOn.GetText()}; }

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    IOField m_io{*this, GrRole::IO, "IO"};
    SymbolOffField m_symbolOff{*this, GrRole::SymbolOff};
    SymbolOnField m_symbolOn{*this, GrRole::SymbolOn};
    ManField m_man{*this, GrRole::Man};
    DFSecurityLevelField m_securityLevel{*this, GrRole::SecurityLevel, "SecurityLevel"};
};

// One of sixteen symbols, chosen by an analog signal, with two signals that move it.
class DGrMultiSymbol final : public DGrSymbolKind<DGrMultiSymbol>
{
public:
    using IOField = GrSignal<DIOValueSystem>;
    using IOMoveField = GrField<DIOValueSystem>;
    using IOMoveYField = GrField<DIOValueSystem>;
    using SymbolField = GrField<DFSymbol>;
    static constexpr int kSymbolCount = 16;

    static const RuntimeClass kRuntimeClass;
    static constexpr GrKindInfo kInfo{kTypeGrMultiSymbol, 14800,
                                      GrKindInfo::kAll & ~GrKindInfo::kEvents, true, true};

    DGrMultiSymbol();
    // One listing line in a compact listing; else a title and labelled lines.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    // The case rule, the graphic object's purge, the move signals turned into a move function where
    // the new model has move dynamics, then the field defaults.
    bool PurgeUnsupported(bool apply) override;
    std::vector<std::string> GetSymbolNames() const;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    IOField m_io{*this, GrRole::IO, "IO"};
    IOMoveField m_ioMove{*this, GrRole::IOMove, "IOMove"};
    IOMoveYField m_ioMoveY{*this, GrRole::IOMoveY, "IOMoveY"};
    std::array<SymbolField, kSymbolCount> m_symbols = MakeSymbols(*this, std::make_index_sequence<kSymbolCount>());

private:
    template <std::size_t... I>
    static std::array<SymbolField, kSymbolCount> MakeSymbols(const FieldJudge& judge, std::index_sequence<I...>)
    {
        return {{SymbolField((void(I), judge), GrRole::Symbol, "Symbol")...}};
    }

    // Without apply only tells whether a move signal is set.
    bool ConvertMoveSignals(bool apply);
};

// The OPC object ("OBC"): a two-state symbol driven by a masked status word, with a command signal
// and the codes it writes.
class DGrOPC final : public DGrSymbolKind<DGrOPC>
{
public:
    using IOField = GrSignal<>;
    using MaskField = GrField<DString>;
    using SymbolOffField = GrField<DFSymbolOff>;
    using SymbolOnField = GrField<DFSymbolOn>;
    using ManField = GrField<DFMan>;
    using CommandIOField = GrField<DIOValue>;
    using CodeOffField = GrField<DUnsigned>;
    using CodeOnField = GrField<DUnsigned>;

    static const RuntimeClass kRuntimeClass;
    static constexpr GrKindInfo kInfo{kTypeGrOPC, 14624, GrKindInfo::kAll, true, true};

    DGrOPC();
    // One listing line in a compact listing; else a title and labelled lines.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    std::vector<std::string> GetSymbolNames() const { return {m_symbolOff.GetText(), m_symbolOn.GetText()}; }
    // The mask: the value of the text's leading hexadecimal digits (at most 4, either case).
    std::uint32_t GetCodeValue() const;
    // Writes the value as 4 upper-case hexadecimal digits.
    void SetCodeValue(std::uint32_t value);

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    IOField m_io{*this, GrRole::IO, "IO"};
    CommandIOField m_commandIO{*this, GrRole::CommandIO, "CommandIO"};
    MaskField m_mask{*this, GrRole::Mask, "Mask"};
    SymbolOffField m_symbolOff{*this, GrRole::SymbolOff};
    SymbolOnField m_symbolOn{*this, GrRole::SymbolOn};
    DFSecurityLevelField m_securityLevel{*this, GrRole::SecurityLevel, "SecurityLevel"};
    ManField m_man{*this, GrRole::Man};
    CodeOffField m_codeOff{*this, GrRole::CodeOff, "CodeOff"};
    CodeOnField m_codeOn{*this, GrRole::CodeOn, "CodeOn"};
};

// One fixed symbol, or on terminals that scale symbols a dynamic bitmap named "<name>.BMP". The
// terminal models build parts of their system blocks from static symbols.
class DGrStaticSymbol final : public DGrSymbolKind<DGrStaticSymbol>
{
public:
    using SymbolField = GrField<DFSymbol>;

    static const RuntimeClass kRuntimeClass;
    static constexpr GrKindInfo kInfo{kTypeGrStaticSymbol, 14760,
                                      GrKindInfo::kAll & ~GrKindInfo::kEvents, false, true};

    DGrStaticSymbol();
    DGrStaticSymbol(std::int32_t x, std::int32_t y);
    // One listing line in a compact listing; else a title and labelled lines.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    bool IsStatic() const override { return true; }
    // On a terminal that scales symbols, a dynamic bitmap's name (ending in ".BMP") is drawn as a
    // bevelled box of the stored size with the name inside; a symbol the library no longer has as a
    // framed placeholder naming it; any other name as its symbol.
    void Draw() override;
    // The graphic object's placement on the display, then the rectangle's size where a size is stored.
    void SetRect(const GrRect& rect) override;
    // On a model change: case-free names upper case; a "KEYFLD" symbol (an "ONEKEY" one where the
    // model has key boxes) then gives its place to a key box and is deleted; any other name gets
    // the built-in symbol case rule, the graphic object's purge and the field defaults.
    bool PurgeUnsupported(bool apply) override;
    std::vector<std::string> GetSymbolNames() const { return {m_symbol.GetText()}; }
    // The stored size where the terminal scales symbols and both sides are stored, else the symbol's,
    // or the placeholder's of a symbol the library no longer has.
    void GetSymbolExtent(std::uint32_t& width, std::uint32_t& height) const;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    SymbolField m_symbol{*this, GrRole::Symbol};

private:
    std::string DynamicBitmapName() const;
    bool ShowsMissingSymbol() const;
};
