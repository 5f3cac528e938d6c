/*
 * Builds and drives the fields of value-showing graphic objects from a table per kind instead of
 * code per kind. GrValueFields turns each table row into a field that keeps its row index as id
 * and sends questions about its value and availability back to its owner, which answers from the
 * adapter rules for the kind. DGrValueObject lays this over a graphic base and hands one
 * enumerator to the archive, copy, compare and purge helpers. Row order, member index and field id
 * must therefore stay in step. Without rules for the kind, the object counts as unsupported and no
 * field value is accepted.
 */
#include "model/DGrValueObject.h"

#include "core/DIOValue.h"
#include "core/DMultiLangString.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeIds.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "model/DBlockObject.h"
#include "model/TxFieldKinds.h"
#include "model/DGrDynFontFreeSize.h"
#include "model/DGrDynText.h"
#include "model/DGrDynTextFixedFont.h"
#include "model/GraphicFieldKinds.h"
#include "model/TGrValueRules.h"

#include <type_traits>

namespace {

using T = GrFieldType;

// Address fields of the value displays answer the I/O use flags.
template <class Base, bool Analog>
class ValueIO : public Base
{
public:
    using Base::Base;
    bool IsValueDisplayIO() const override { return true; }
    // A text address passes Analog as false and then answers whatever its base class does.
    bool IsAnalogValueIO() const override { return Analog || Base::IsAnalogValueIO(); }
};

// A choice field whose offered choices are those its owner accepts.
template <class Kind>
class RuledChoice : public RuledField<Kind>
{
public:
    using RuledField<Kind>::RuledField;
    // Tries the choice on a copy, so the field keeps its own value while the owner judges the
    // candidate. With GrTest::None and rules present, each choice passes.
    bool IsChoiceAvailable(std::uint32_t n) const override
    {
        RuledChoice candidate(*this);
        candidate.SetValue(n);
        return this->m_judge->CheckFieldValue(this->m_fieldId, candidate);
    }
};

// The id must be the row's index in the kind's table, because the judge uses it to look the row up
// again. Types built without a key, such as MinValue, ignore spec.key here; FindField later goes
// by the key the field itself reports.
std::unique_ptr<DDataField> MakeField(const FieldJudge& judge, int id, const GrFieldSpec& spec)
{
    const char* key = spec.key;
    switch (spec.type) {
    case T::IO: return std::make_unique<RuledField<ValueIO<DIOValue, true>>>(judge, id, key);
    case T::IOAnaNum: return std::make_unique<RuledField<ValueIO<DIOValueAnaNum, true>>>(judge, id, key);
    case T::IOText: return std::make_unique<RuledField<ValueIO<DIOValue, false>>>(judge, id, key);
    case T::IONumTable: return std::make_unique<RuledField<ValueIO<DIOValueNumTable, true>>>(judge, id, key);
    case T::MinValue: return std::make_unique<RuledField<DFMinValue>>(judge, id);
    case T::MaxValue: return std::make_unique<RuledField<DFMaxValue>>(judge, id);
    case T::Offset: return std::make_unique<RuledField<DFOffset>>(judge, id);
    case T::Gain: return std::make_unique<RuledField<DFGain>>(judge, id);
    case T::Number: return std::make_unique<RuledField<DDouble>>(judge, id, key);
    case T::ScaleDiv: return std::make_unique<RuledField<DFScaleDiv>>(judge, id, key);
    case T::ScaleTic: return std::make_unique<RuledField<DFScaleTic>>(judge, id, key);
    case T::Direction: return std::make_unique<RuledChoice<DFDirection>>(judge, id, spec.choices);
    case T::Choice: return std::make_unique<RuledChoice<DEnumerated>>(judge, id, key, spec.choices);
    case T::Switch: return std::make_unique<RuledField<DBoolean>>(judge, id, key);
    case T::Man: return std::make_unique<RuledField<DFMan>>(judge, id);
    case T::Weekday: return std::make_unique<RuledField<DFWeekday>>(judge, id);
    case T::Time: return std::make_unique<RuledField<DFTime>>(judge, id);
    case T::Date: return std::make_unique<RuledField<DFDate>>(judge, id);
    case T::Pattern: return std::make_unique<RuledChoice<DFPattern>>(judge, id);
    case T::Frame: return std::make_unique<RuledChoice<DFFrame>>(judge, id, key);
    case T::ValueForm: return std::make_unique<RuledChoice<DFValueForm>>(judge, id, key);
    case T::Adjust: return std::make_unique<RuledChoice<DFTextAdjust>>(judge, id, key);
    case T::BgColor: return std::make_unique<RuledField<DFBgColor>>(judge, id);
    case T::ScaleColor: return std::make_unique<RuledField<DFScaleColor>>(judge, id, key);
    case T::NeedleColor: return std::make_unique<RuledField<DFNeedleColor>>(judge, id, key);
    case T::TextColor: return std::make_unique<RuledField<DFTextColor>>(judge, id);
    case T::Color: return std::make_unique<RuledField<DFColor>>(judge, id, key);
    case T::Angle:
    case T::Count: return std::make_unique<RuledField<DUnsigned>>(judge, id, key);
    case T::Positions: return std::make_unique<RuledField<DFPosition>>(judge, id, key);
    case T::Decimals: return std::make_unique<RuledField<DFDecimal>>(judge, id);
    case T::SecurityLevel: return std::make_unique<RuledField<DUnsigned, kKindSecurityLevel>>(judge, id, key);
    case T::GroupName: return std::make_unique<RuledField<DFGroupName>>(judge, id, key);
    case T::Text: return std::make_unique<RuledField<DString>>(judge, id, key);
    }
    // Every GrFieldType returns above. A new type needs its own case, since FindField dereferences
    // each stored pointer without a null test.
    return nullptr;
}

// The field's class decides how it is read. A field of none of these classes counts as 0, which
// callers can't tell from a real zero.
double NumberOf(const DDataField& field)
{
    if (const auto* number = dynamic_cast<const DDouble*>(&field))
        return number->GetValue();
    if (const auto* number = dynamic_cast<const DRangedField<std::uint32_t>*>(&field))
        return number->GetValue();
    if (const auto* choice = dynamic_cast<const DEnumerated*>(&field))
        return choice->GetValue();
    if (const auto* flag = dynamic_cast<const DBoolean*>(&field))
        return flag->GetValue() ? 1 : 0;
    return 0;
}

// Counterpart of NumberOf. For counts and choices a negative value becomes 0 before the cast,
// because converting a negative double to unsigned is undefined; fractions are cut, so 2.9 is
// stored as 2. Fields of other classes are left alone.
void SetNumberOf(DDataField& field, double value)
{
    if (auto* number = dynamic_cast<DDouble*>(&field))
        number->SetValue(value);
    else if (auto* count = dynamic_cast<DRangedField<std::uint32_t>*>(&field))
        count->SetValue(std::uint32_t(value < 0 ? 0 : value));
    else if (auto* choice = dynamic_cast<DEnumerated*>(&field))
        choice->SetValue(std::uint32_t(value < 0 ? 0 : value));
    else if (auto* flag = dynamic_cast<DBoolean*>(&field))
        flag->SetValue(value != 0 ? 1 : 0);
}

// On false the caller's colour is untouched, whether the kind names no such colour or has no field
// under the key.
bool TakeColor(const GrValueFields& object, const char* key, DFColor& colour)
{
    const DDataField* field = key ? object.FindField(key) : nullptr;
    if (!field)
        return false;
    // The detour through double loses nothing: a double holds every 32-bit unsigned value exactly.
    colour.SetValue(std::uint32_t(NumberOf(*field)));
    return true;
}

bool StoreColor(GrValueFields& object, const char* key, const DFColor& colour)
{
    if (!key)
        return false;
    object.SetNumber(key, colour.GetValue());
    return true;
}

} // namespace

// ---- the fields

GrValueFields::GrValueFields(const GrValueKind& kind) : m_kind(kind)
{
    // m_kind is kept as a reference, so the kind's table must outlive the object.
    m_fields.reserve(kind.fields.size());
    for (const GrFieldSpec& spec : kind.fields) {
        // The size before the push is the new field's index, which makes id, m_fields position and
        // table row the same number. The field also receives this object as its judge, so it can't
        // be handed over to another owner.
        m_fields.push_back(MakeField(*this, int(m_fields.size()), spec));
        // A 0 in the table means no default: the field keeps what its own constructor set. A row
        // therefore can't force 0 onto a field class that starts at something else.
        if (spec.value != 0)
            SetNumberOf(*m_fields.back(), spec.value);
    }
}

GrValueFields::~GrValueFields() = default;

// Negative indexes give null too. The const covers the list only; the field returned can be
// changed.
DDataField* GrValueFields::GetField(int index) const
{
    return index >= 0 && index < int(m_fields.size()) ? m_fields[std::size_t(index)].get() : nullptr;
}

// The first match in member order wins, so of several fields that report the same key only the
// first can be reached this way.
DDataField* GrValueFields::FindField(std::string_view key) const
{
    for (const auto& field : m_fields)
        if (field->GetKeyView() == key)
            return field.get();
    return nullptr;
}

// Searches by class, not by key, so it works whether a kind calls its address "IO" or "StartIO".
DIOValue* GrValueFields::GetIO() const
{
    for (const auto& field : m_fields)
        if (auto* io = dynamic_cast<DIOValue*>(field.get()))
            return io;
    return nullptr;
}

double GrValueFields::GetNumber(std::string_view key) const
{
    const DDataField* field = FindField(key);
    return field ? NumberOf(*field) : 0;
}

void GrValueFields::SetNumber(std::string_view key, double value)
{
    if (DDataField* field = FindField(key))
        SetNumberOf(*field, value);
}

// Maps a position to a member through the order table. For example, with ten positions,
// conditionalFrom 8 and the switch off, positions 0 to 7 are delivered and 8 and 9 return false.
// The switch is read anew on each call, so when fields are being loaded it must stand before the
// positions that depend on it.
bool GrValueFields::SelectField(int index, FieldRef& ref) const
{
    if (index < 0 || index >= int(m_kind.order.size()))
        return false;
    // The conditional positions close the table.
    if (m_kind.conditionalFrom >= 0 && index >= m_kind.conditionalFrom &&
        NumberOf(*m_fields[std::size_t(m_kind.conditionField)]) == 0)
        return false;
    // The order table holds member indexes, as does conditionField, while conditionalFrom is a
    // position; the two numberings differ as soon as the order departs from member order or
    // repeats a field.
    const auto member = std::size_t(m_kind.order[std::size_t(index)]);
    ref.field = m_fields[member].get();
    ref.repeatIndex = m_kind.fields[member].repeat;
    return true;
}

// The id is used without a range test and must come from MakeField. With no rules or no adapter to
// ask, the field is not offered.
bool GrValueFields::IsFieldOffered(int fieldId) const
{
    const DDataField& field = *m_fields[std::size_t(fieldId)];
    if (m_kind.fields[std::size_t(fieldId)].ask == GrAsk::Own) {
        const TGrValueRules* rules = TGrValueRules::Of(m_kind.type);
        return rules && rules->IsFieldOffered(m_kind.type, field);
    }
    ObjectAdapter* adapter = FindCurrentFieldAdapter(m_kind.type);
    return adapter && adapter->IsFieldUsed(field);
}

// The rules are needed even for rows marked GrTest::None: without them each candidate is rejected
// before the row's test is looked at.
bool GrValueFields::CheckFieldValue(int fieldId, const DDataField& candidate) const
{
    const TGrValueRules* rules = TGrValueRules::Of(m_kind.type);
    if (!rules)
        return false;
    switch (m_kind.fields[std::size_t(fieldId)].test) {
    case GrTest::None:
        return true;
    case GrTest::Adapter:
        return GetValidationText(rules->ValidateField(m_kind.type, candidate));
    case GrTest::Hook:
        // The hook takes a non-const field, hence the cast.
        if (ObjectAdapter* adapter = FindCurrentFieldAdapter(m_kind.type))
            return GetValidationText(adapter->ValidateField(const_cast<DDataField&>(candidate)));
        return false;
    }
    return false;
}

// The compact form gathers its texts and prints one line; the full form prints line by line and
// stops at the first that fails.
bool GrValueFields::PrintDocumentation(PrintContext& context, bool compact)
{
    constexpr unsigned kIdsMan = 14428;
    constexpr unsigned kIdsAnalogSignal = 15321;
    const DGrObject& object = GetObject();
    DIOValue* io = GetIO();
    // Kinds without a "Man" field read as 0 and so get an empty text, with no test per kind.
    const std::string man = GetNumber("Man") != 0 ? LoadResString(kIdsMan) : std::string();
    if (compact) {
        const std::string ioText = io ? DBase::FormatFieldListing(context, *io, "", 0) : std::string();
        // Dereferences the field unchecked, so a kind may only choose a listing whose keys it has.
        // Table, for instance, needs Rows, Columns, Positions, Decimals, MinValue and MaxValue.
        const auto text = [this](const char* key) { return FindField(key)->GetText(); };
        std::string second;
        std::string third;
        // The cases fall through from the longest listing to the shortest, so their order matters.
        // With the texts 4, 3, 5, 1, 0 and 100, Table builds "4,3,", adds "5,1 ", then "0 - 100 "
        // and the scaling.
        switch (m_kind.listing) {
        case GrListing::None:
            break;
        case GrListing::Table:
            second = text("Rows") + "," + text("Columns") + ",";
            [[fallthrough]];
        case GrListing::Numeric:
            second += text("Positions") + "," + text("Decimals") + " ";
            [[fallthrough]];
        case GrListing::Range:
        case GrListing::RangeMan:
            second += text("MinValue") + " - " + text("MaxValue") + " " +
                      FormatScalingText(GetNumber("Offset"), GetNumber("Gain"));
            // The blank is added even when man is empty, so these lines then end in a blank.
            if (m_kind.listing != GrListing::Range)
                second += " " + man;
            break;
        case GrListing::Man:
            second = man;
            break;
        case GrListing::ManLast:
            third = man;
            break;
        case GrListing::Fields:
            for (const char* key : m_kind.listed) {
                // The blank depends on what has been gathered, not on the position: an empty first
                // text leaves no leading blank, but an empty middle one leaves two in a row.
                if (!second.empty())
                    second.push_back(' ');
                second.append(FindField(key)->GetText());
            }
            break;
        }
        return object.PrintListingLineById(context, m_kind.kindNameId, ioText, second, third);
    }
    if (!object.PrintTitleLineById(context, m_kind.kindNameId))
        return false;
    if (io && !DBase::PrintListingLineId(context, m_kind.ioLabelId ? m_kind.ioLabelId : kIdsAnalogSignal, *io, ""))
        return false;
    for (const GrPrintRow& row : m_kind.print) {
        // A Font row takes the base's font and ignores its key. Rows whose field doesn't exist are
        // skipped without ending the printout.
        const DDataField* field = row.how == GrPrint::Font ? GetBaseFontField() : FindField(row.key);
        if (!field || (row.how == GrPrint::Offered && !field->IsAvailable()))
            continue;
        bool printed = true;
        switch (row.how) {
        case GrPrint::Offered:
        case GrPrint::Field:
        case GrPrint::Choice:
        case GrPrint::Font:
            printed = context.PrintFieldById(row.labelId, *field);
            break;
        case GrPrint::YesNo:
            printed = context.PrintLabelValueById(row.labelId, DBase::FormatYesNoText(NumberOf(*field) != 0));
            break;
        case GrPrint::Frame:
            // The cast is unchecked, so a Frame row must name a field derived from DEnumerated.
            printed = DGrObject::PrintFrameLineById(context, row.labelId, static_cast<const DEnumerated&>(*field));
            break;
        }
        if (!printed)
            return false;
    }
    return true;
}

// ---- the object

template <class Base>
DGrValueObject<Base>::DGrValueObject(const GrValueKind& kind) : GrValueFields(kind)
{
    // Runs after GrValueFields has set the table's values, so the adapter's defaults win. The
    // kind's own class isn't constructed yet: virtual calls made from SetDefaults, such as
    // SetDefaultSize, end at this level and don't reach overrides further down.
    if (const TGrValueRules* rules = TGrValueRules::Of(kind.type))
        rules->SetDefaults(*this);
}

template <class Base>
void DGrValueObject<Base>::SetDefaultSize(std::int32_t width, std::int32_t height)
{
    // Decided at compile time, since a base without a stored size need not have StoreSize at all.
    if constexpr (std::is_base_of_v<DGrStoredSize, Base>)
        this->StoreSize(width, height);
}

// Static so that it can be passed as a FieldEnumerator. The cast is unchecked: the object must be
// a DGrValueObject over this same Base.
template <class Base>
bool DGrValueObject<Base>::EnumKindFields(DBase& object, int index, FieldRef& ref)
{
    return static_cast<DGrValueObject&>(object).SelectField(index, ref);
}

template <class Base>
FieldEnumerator DGrValueObject<Base>::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    // Level 0 is the kind's own fields; each higher level is passed down less one, so level 2 here
    // is level 1 of Base.
    return level == 0 ? &EnumKindFields : Base::GetFieldEnumerator(level - 1);
}

template <class Base>
void DGrValueObject<Base>::Serialize(Archive& archive)
{
    // The base's data comes first in the archive; swapping the two calls would change the stored
    // layout. Copy, compare and purge use the same enumerator, so a field added to the kind's
    // order table is covered by them all.
    Base::Serialize(archive);
    this->SerializeFields(archive, &EnumKindFields);
}

template <class Base>
void DGrValueObject<Base>::CopyFrom(const DBase& source)
{
    Base::CopyFrom(source);
    this->CopyFields(source, &EnumKindFields);
}

template <class Base>
bool DGrValueObject<Base>::IsEquivalent(const DBase& other) const
{
    // The type test must come before CompareFields, because EnumKindFields casts the other object
    // without checking it.
    return Base::IsEquivalent(other) && this->IsSameType(other) && this->CompareFields(other, &EnumKindFields);
}

template <class Base>
bool DGrValueObject<Base>::IsSupportedByTerminal() const
{
    return TGrValueRules::Of(GetKind().type) != nullptr;
}

template <class Base>
bool DGrValueObject<Base>::SupportsDigitalDynamics() const
{
    // Needs both the kind's bit and a current model that has the property type; the four queries
    // below work alike. With dynamics 9 (1 + 8), the digital and size bits are set and the others
    // fail here.
    return (GetKind().dynamics & kGrDigital) && CurrentModelHasKind(kTypeDigitalProperty);
}

template <class Base>
bool DGrValueObject<Base>::SupportsAnalogDynamics() const
{
    return (GetKind().dynamics & kGrAnalog) && CurrentModelHasKind(kTypeAnalogProperty);
}

template <class Base>
bool DGrValueObject<Base>::SupportsEvents() const
{
    return (GetKind().dynamics & kGrEvents) && CurrentModelHasKind(kTypeEvent);
}

template <class Base>
bool DGrValueObject<Base>::SupportsSizeDynamics() const
{
    return (GetKind().dynamics & kGrSize) && CurrentModelHasKind(kTypeSizeFunc);
}

template <class Base>
bool DGrValueObject<Base>::SupportsMoveDynamics() const
{
    return (GetKind().dynamics & kGrMove) && CurrentModelHasKind(kTypeMoveFunc);
}

template <class Base>
bool DGrValueObject<Base>::Verify(std::uint32_t)
{
    const TGrValueRules* rules = TGrValueRules::Of(GetKind().type);
    DDataField* badField = nullptr;
    // A model without the kind fails it with a code of its own, so the report never repeats the
    // message an earlier failed check left pending.
    const int code = rules ? rules->ValidateObject(*this, badField) : kErrNotValid;
    // A failed object check ends here, so a missing address is reported only once the rest is in
    // order.
    if (!this->ReportCheckResult(GetValidationText(code)))
        return false;
    DIOValue* io = GetIO();
    // A kind that requires an address but has no address field passes.
    return !GetKind().needsIO || !io || this->CheckFieldNotEmpty(*io);
}

template <class Base>
bool DGrValueObject<Base>::PurgeUnsupported(bool apply)
{
    const bool purged = Base::PurgeUnsupported(apply);
    // ApplyTerminalDefaults must stay on the left of the "or". With purged first, a change in the
    // base would short-circuit the expression and leave the kind's own fields unpurged.
    return this->ApplyTerminalDefaults(apply, &EnumKindFields) || purged;
}

template <class Base>
bool DGrValueObject<Base>::GetBgColor(DFColor& colour) const
{
    return TakeColor(*this, GetKind().bgColor, colour);
}

template <class Base>
bool DGrValueObject<Base>::SetBgColor(const DFColor& colour)
{
    return StoreColor(*this, GetKind().bgColor, colour);
}

template <class Base>
bool DGrValueObject<Base>::GetFgColor(DFColor& colour) const
{
    return TakeColor(*this, GetKind().fgColor, colour);
}

template <class Base>
bool DGrValueObject<Base>::SetFgColor(const DFColor& colour)
{
    return StoreColor(*this, GetKind().fgColor, colour);
}

template <class Base>
bool DGrValueObject<Base>::GetPattern(DFPattern& pattern) const
{
    if (!GetKind().pattern)
        return false;
    // Travels as a number, like the colours; on false above, the caller's pattern is unchanged.
    pattern.SetValue(std::uint32_t(GetNumber(GetKind().pattern)));
    return true;
}

template <class Base>
bool DGrValueObject<Base>::SetPattern(const DFPattern& pattern)
{
    if (!GetKind().pattern)
        return false;
    SetNumber(GetKind().pattern, pattern.GetValue());
    this->SetModified(true);
    return true;
}

template <class Base>
bool DGrValueObject<Base>::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    return PrintDocumentation(context, selection.compact != 0);
}

template <class Base>
const DDataField* DGrValueObject<Base>::GetBaseFontField() const
{
    // Tests whether the base has a font at all. The "&" takes the address of the field the call
    // returns, not of the method, so the pointer is into this object and lasts no longer than it.
    if constexpr (requires(const Base& base) { base.GetFontField(); })
        return &Base::GetFontField();
    else
        return nullptr;
}

// The member bodies are visible only in this source file, so a kind over a further base needs its
// own line here or it won't link.
template class DGrValueObject<DGrDynFontFreeSize>;
template class DGrValueObject<DGrDynFixSize>;
template class DGrValueObject<DGrDynText>;
template class DGrValueObject<DGrSquareSize>;
template class DGrValueObject<DGrDynTextFixedFont>;
