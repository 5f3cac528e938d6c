#pragma once

#include "core/DIOValue.h"
#include "core/ModelQueries.h"
#include "core/ObjectTypeIds.h"
#include "model/RuledField.h"
#include "model/DGrDynamic.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DBoolean;
class DString;
class PrintContext;
class PrintSelection;
class TGrKindRules;

// What a field of the adapter-ruled graphic kinds (digital fill, digital and multiple symbol,
// digital text, jump, OPC object, static symbol, multiple choice, library text) stands for. The kind's adapter rules answer for a
// field by its role; the sixteen symbols of a multiple symbol share one.
enum class GrRole : int {
    IO, CommandIO, IOMove, IOMoveY, Pattern, Man, OffColor, OnColor, TextColor, BgColor, SecurityLevel,
    SymbolOff, SymbolOn, Symbol, TextOff, TextOn, Text, Frame, Adjust, BlockNo, Positions, Mask, CodeOff, CodeOn,
    LibraryNo, StartIndex, EndIndex,
};

// A field that tells its role.
class GrRoled
{
public:
    virtual ~GrRoled() = default;
    virtual GrRole GetRole() const = 0;
};

// A field of a ruled graphic kind: its owner answers availability and checks through the kind's
// adapter rules.
template <class Kind, int ExtraKind = 0>
class GrField : public RuledField<Kind, ExtraKind>, public GrRoled
{
public:
    template <class... Args>
    GrField(const FieldJudge& judge, GrRole role, Args&&... args)
        : RuledField<Kind, ExtraKind>(judge, int(role), std::forward<Args>(args)...)
    {
    }
    GrRole GetRole() const override { return GrRole(this->m_fieldId); }
};

// A text whose longest length the adapter gives.
template <class Kind, int ExtraKind = 0>
class GrText : public GrField<Kind, ExtraKind>
{
public:
    using GrField<Kind, ExtraKind>::GrField;
    std::size_t GetMaxLength() const override { return this->m_judge->GetFieldMaxLength(this->m_fieldId); }
};

// A choice of which only the values the adapter accepts are offered.
template <class Kind>
class GrChoice : public GrField<Kind>
{
public:
    using GrField<Kind>::GrField;
    bool IsChoiceAvailable(std::uint32_t n) const override
    {
        GrChoice candidate(*this);
        candidate.SetValue(n);
        return this->m_judge->CheckFieldValue(this->m_fieldId, candidate);
    }
};

// The signal of an object that shows a controller value.
template <class Kind = DIOValue>
class GrSignal : public GrField<Kind>
{
public:
    using GrField<Kind>::GrField;
    bool IsValueDisplayIO() const override { return true; }
};

// What distinguishes one ruled kind from another beyond its fields.
struct GrKindInfo
{
    enum Dynamics : std::uint8_t { kDigital = 1, kAnalog = 2, kEvents = 4, kSize = 8, kMove = 16, kAll = 31 };

    std::uint32_t type;
    unsigned kindNameId;
    std::uint8_t dynamics;
    bool ioRequired;      // the project test reports an object without "IO"
    bool hasSymbolNames;  // the symbol-name case rule applies to its symbol fields
};

// Shared work of the ruled kinds, written once for all of them.
namespace GrKind {

// The own field of an object with that role (the entry-th of a repeated one); null when none.
DDataField* FindField(const DBase& object, GrRole role, int entry = 0);
// The kind's rules on the current model; null when the model lacks the kind.
const TGrKindRules* Rules(std::uint32_t type);
bool IsFieldOffered(const DGrObject& object, std::uint32_t type, int role);
bool CheckFieldValue(const DGrObject& object, std::uint32_t type, int role, const DDataField& candidate);
std::size_t GetFieldMaxLength(std::uint32_t type);
// The adapter's object check, reported; then, where the kind asks it, the signal must be set.
bool Verify(DGrObject& object, const GrKindInfo& info);
bool SupportsDynamics(const GrKindInfo& info, GrKindInfo::Dynamics dynamics);
// Reading the text form: with case-free names every symbol name of the object is upper case.
void FoldSymbolNames(DBase& object);
// After a model change (apply only): the symbol-name case rule on every symbol name of the
// object. Re-casing does not count as a change.
void RecaseSymbolNames(DBase& object, bool apply);
// The case rule on one name.
std::string RecaseSymbolName(std::string_view name);
// Whether the current symbol adapter has case-free names (its base answer: no).
bool HasCaseFreeSymbolNames();
// Whether one of the object's own symbol-name fields names the symbol.
bool UsesSymbolName(DBase& object, std::string_view name);

// The size of an object showing the named symbols: the stored size where the terminal scales
// symbols and both stored sides are set; else the largest width and height of the symbols, at
// least start.
void GetSymbolExtent(const DGrDynResize& object, const std::vector<std::string>& names, std::uint32_t start,
                     std::uint32_t& width, std::uint32_t& height);
// Draws the first of the names that is not empty (the empty name when all are) at the object's
// corner: scaled into the stored size where the terminal scales symbols and both stored sides are
// set, else at the symbol's own size.
void DrawSymbolObject(const DGrDynResize& object, const std::vector<std::string>& names);
// Whether the terminal scales symbols and the object has both stored sides.
bool HasScaledSymbolSize(const DGrDynResize& object);
// Moves a symbol object to the rectangle; it takes the rectangle's size only when it already has a
// stored size.
void SetSymbolRect(DGrDynResize& object, const GrRect& rect);

// The longest text the "TEXT"-like property functions of the object's dynamics can show: the
// digital properties' texts, the analog properties' lengths of string-typed word signals.
std::uint32_t GetDynamicTextLength(const DBase& object, std::initializer_list<std::string_view> propertyNames);

// Printing: whether the listing is compact, a signal's listing text, "MAN" for a set switch, and a
// "YES"/"NO" line of a switch the model offers.
bool IsCompactListing(const PrintSelection& selection);
std::string SignalListing(PrintContext& context, DIOValue& signal);
std::string ManText(const DBoolean& man);
bool PrintYesNoLine(PrintContext& context, unsigned labelId, const DBoolean& flag);

} // namespace GrKind

// The operations every ruled kind shares: its field table (the kind's EnumFields) after the base's,
// support and dynamics from the model, the adapter's field and object checks, and the terminal
// change (base, then the fields' defaults).
template <class Derived, class Base>
class DGrKind : public Base, protected FieldJudge
{
public:
    const RuntimeClass& GetRuntimeClass() const override { return Derived::kRuntimeClass; }
    std::uint32_t GetType() const override { return Derived::kInfo.type; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<Derived>(); }
    void Serialize(Archive& archive) override
    {
        Base::Serialize(archive);
        this->SerializeFields(archive, &Derived::EnumFields);
    }
    // Copies, then recalculates the size in terminal memory.
    void CopyFrom(const DBase& source) override
    {
        Base::CopyFrom(source);
        this->CopyFields(source, &Derived::EnumFields);
        this->RecalcSize();
    }
    bool IsEquivalent(const DBase& other) const override
    {
        return Base::IsEquivalent(other) && this->IsSameType(other) && this->CompareFields(other, &Derived::EnumFields);
    }
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        if (level < 0)
            return nullptr;
        return level == 0 ? &Derived::EnumFields : Base::GetFieldEnumerator(level - 1);
    }
    bool ReadFieldText(TextFormFile& file) override
    {
        const bool taken = Base::ReadFieldText(file);
        if (Derived::kInfo.hasSymbolNames)
            GrKind::FoldSymbolNames(*this);
        return taken;
    }
    bool IsSupportedByTerminal() const override { return CurrentModelHasKind(GetType()); }
    bool SupportsDigitalDynamics() const override { return Supports(GrKindInfo::kDigital); }
    bool SupportsAnalogDynamics() const override { return Supports(GrKindInfo::kAnalog); }
    bool SupportsEvents() const override { return Supports(GrKindInfo::kEvents); }
    bool SupportsSizeDynamics() const override { return Supports(GrKindInfo::kSize); }
    bool SupportsMoveDynamics() const override { return Supports(GrKindInfo::kMove); }
    bool Verify(std::uint32_t) override { return GrKind::Verify(*this, Derived::kInfo); }
    // The symbol-name case rule where the kind has symbol names, the graphic object's purge, then the
    // fields the new model lacks or gains reset.
    bool PurgeUnsupported(bool apply) override
    {
        if (Derived::kInfo.hasSymbolNames)
            GrKind::RecaseSymbolNames(*this, apply);
        const bool purged = Base::PurgeUnsupported(apply);
        return this->ApplyTerminalDefaults(apply, &Derived::EnumFields) || purged;
    }
    unsigned GetKindNameId() const override { return Derived::kInfo.kindNameId; }

    const TGrKindRules* GetRules() const { return GrKind::Rules(GetType()); }

protected:
    using Base::Base;

    bool IsFieldOffered(int role) const override { return GrKind::IsFieldOffered(*this, GetType(), role); }
    bool CheckFieldValue(int role, const DDataField& candidate) const override
    {
        return GrKind::CheckFieldValue(*this, GetType(), role, candidate);
    }
    std::size_t GetFieldMaxLength(int) const override { return GrKind::GetFieldMaxLength(GetType()); }

private:
    bool Supports(GrKindInfo::Dynamics dynamics) const { return GrKind::SupportsDynamics(Derived::kInfo, dynamics); }
};
