/*
 * Holds the labels of a terminal's keys, an upper and a lower text per entry, together with the
 * row count and the show-empty setting. What is offered, valid or preset comes from the rules
 * returned by GetKeyFieldAdapter(); null there means the terminal has no key field. EnumFields
 * gives the fields their order, and storing, copying, comparing and purging all work through it.
 * Entries are positions in the terminal's key group, not key numbers, so printing and purging
 * relate them to the group from GetKeyFieldKeys().
 */
#include "model/DKeyField.h"

#include "core/LanguageText.h"
#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "core/VerifyList.h"
#include "model/TKeyFieldRules.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <utility>

namespace {

constexpr unsigned kIdsKeyField = 17182;

template <std::size_t... I>
std::array<DKeyField::TextField, sizeof...(I)> MakeTextArray(const FieldJudge& judge, int part, const char* key,
                                                            std::index_sequence<I...>)
{
    // The pack expands to one TextField per index, each built from the same arguments; the index
    // itself is discarded. The elements therefore need no default constructor.
    return {((void)I, DKeyField::TextField{judge, part, key})...};
}

} // namespace

const RuntimeClass DKeyField::kRuntimeClass = {"DKeyField", 0, &DBase::kRuntimeClass,
                                                [] { return std::unique_ptr<DBase>(new DKeyField); }};

const TKeyFieldRules& TKeyFieldRules::Base()
{
    // Built on the first call and shared from then on, so callers may keep the reference.
    static const TKeyFieldRules rules;
    return rules;
}

void TKeyFieldRules::SetDefaults(DKeyField& keyField) const
{
    keyField.SetRowCount(1);
    keyField.SetShowEmpty(false);
}

int TKeyFieldRules::ValidateObject(const DKeyField& keyField, const DDataField*& badField) const
{
    auto& object = const_cast<DKeyField&>(keyField);
    // Turns both passing codes into kValid and notes the field of the first real failure. The
    // callers below treat any nonzero result as a failure, which relies on kValid being zero. On
    // success badField is not touched, so the caller presets it.
    auto check = [&](int part, const DDataField& field) {
        const int code = ValidateField(keyField, part, field);
        if (code != kValid && code != kValidNoMessage) {
            badField = &field;
            return code;
        }
        return int(kValid);
    };
    FieldRef ref;
    // Index 0 of EnumFields is the size field, which is checked only where the rules offer it.
    if (IsFieldOffered(keyField, DKeyField::kSize) && DBase::GetFieldRef(object, &DKeyField::EnumFields, 0, ref))
        if (const int code = check(DKeyField::kSize, *ref.field))
            return code;
    // All upper texts come before the lower ones, so a bad upper text is reported first even if a
    // lower text of an earlier entry is bad too.
    for (int part : {DKeyField::kUpper, DKeyField::kLower})
        for (int entry = 0; entry < DKeyField::kEntryCount; ++entry) {
            const DDataField* text = part == DKeyField::kUpper ? object.GetUpper(entry) : object.GetLower(entry);
            if (const int code = check(part, *text))
                return code;
        }
    return kValid;
}

std::array<DKeyField::TextField, DKeyField::kEntryCount> DKeyField::MakeTexts(const FieldJudge& judge, Part part,
                                                                              const char* key)
{
    return MakeTextArray(judge, part, key, std::make_index_sequence<kEntryCount>{});
}

DKeyField::DKeyField()
{
    SetAdapterDefaults();
}

DKeyField::~DKeyField() = default;

void DKeyField::Initialize()
{
    DBase::Initialize();
    SetAdapterDefaults();
}

void DKeyField::SetAdapterDefaults()
{
    if (const TKeyFieldRules* rules = GetKeyFieldAdapter())
        rules->SetDefaults(*this);
}

void DKeyField::Paint()
{
    if (const TKeyFieldRules* rules = GetKeyFieldAdapter())
        rules->Paint(*this);
}

const TKeyFieldRules* DKeyField::GetKeyFieldAdapter()
{
    const Terminal* terminal = GetCurrentTerminal();
    const ObjectAdapter* adapter = terminal ? terminal->GetAdapter(AdapterKind::KeyField) : nullptr;
    // Without a terminal, or on one that lacks the key field kind, the result is null. A terminal
    // that has the kind but no adapter object gets the base rules, as does one whose adapter is of
    // another class.
    if (!adapter)
        return terminal && terminal->HasAdapterKind(AdapterKind::KeyField) ? &TKeyFieldRules::Base() : nullptr;
    const auto* rules = dynamic_cast<const TKeyFieldRules*>(adapter);
    return rules ? rules : &TKeyFieldRules::Base();
}

// Size, ShowEmpty, then Upper and Lower of each entry in turn, each text with its entry index.
bool DKeyField::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& keyField = static_cast<DKeyField&>(object);
    if (index == 0 || index == 1) {
        ref.field = index == 0 ? static_cast<DDataField*>(&keyField.m_size) : &keyField.m_showEmpty;
        return true;
    }
    // From index 2 on, even indexes are upper texts and odd ones lower. Index 7 gives entry (7 -
    // 2) / 2 = 2 and its lower text. Negative indexes need their own test, because their entry
    // would still be below kEntryCount.
    const int entry = (index - 2) / 2;
    if (index < 0 || entry >= kEntryCount)
        return false;
    ref.field = index % 2 == 0 ? &keyField.m_upper[entry] : &keyField.m_lower[entry];
    ref.repeatIndex = entry;
    return true;
}

FieldEnumerator DKeyField::GetFieldEnumerator(int level) const
{
    // Level 0 is this class's own list; higher levels go to the base, counted from 0 again there.
    return level == 0 ? &EnumFields : DBase::GetFieldEnumerator(level - 1);
}

DKeyField::TextField* DKeyField::GetUpper(int entry)
{
    return entry >= 0 && entry < kEntryCount ? &m_upper[entry] : nullptr;
}

DKeyField::TextField* DKeyField::GetLower(int entry)
{
    return entry >= 0 && entry < kEntryCount ? &m_lower[entry] : nullptr;
}

std::string DKeyField::ReformatUpperText(int entry, std::string_view text)
{
    TextField* field = GetUpper(entry);
    // An entry out of range changes nothing and gives an empty string.
    return field ? field->SetTextNormalized(text) : std::string();
}

std::string DKeyField::ReformatLowerText(int entry, std::string_view text)
{
    TextField* field = GetLower(entry);
    return field ? field->SetTextNormalized(text) : std::string();
}

bool DKeyField::IsFieldOffered(int part) const
{
    const TKeyFieldRules* rules = GetKeyFieldAdapter();
    return rules && rules->IsFieldOffered(*this, part);
}

bool DKeyField::CheckFieldValue(int part, const DDataField& candidate) const
{
    const TKeyFieldRules* rules = GetKeyFieldAdapter();
    // The candidate is judged without being stored, so a value can be tried before it is set.
    return rules && GetValidationText(rules->ValidateField(*this, part, candidate));
}

std::size_t DKeyField::GetFieldMaxLength(int) const
{
    const TKeyFieldRules* rules = GetKeyFieldAdapter();
    return rules ? rules->GetMaxTextLength() : 0;
}

bool DKeyField::IsSupportedByTerminal() const
{
    return GetKeyFieldAdapter() != nullptr;
}

void DKeyField::Serialize(Archive& archive)
{
    DBase::Serialize(archive);
    SerializeFields(archive, &EnumFields);
}

void DKeyField::CopyFrom(const DBase& source)
{
    DBase::CopyFrom(source);
    CopyFields(source, &EnumFields);
    // Comes last, when the copied fields are in place.
    RecalcSize();
}

bool DKeyField::IsEquivalent(const DBase& other) const
{
    const bool base = DBase::IsEquivalent(other);
    bool result = base;
    // In verify mode the fields are compared even if the base part differs, so that their
    // differences are found too. CompareFields stands before the && for that reason, and a
    // differing base still makes the result false.
    if (IsSameType(other) && (base || GetVerifyMode()))
        result = CompareFields(other, &EnumFields) && base;
    return ReportIfFailed(result, {});
}

std::string DKeyField::GetTypeDisplayName() const
{
    std::string name = LoadResString(kIdsKeyField);
    if (const DBase* owner = GetParent())
        name.append(", ").append(owner->GetTypeDisplayName());
    return name;
}

// Texts of keys the new terminal lacks are emptied only when the change is applied, so a model
// change that the user declines loses nothing.
bool DKeyField::PurgeUnsupported(bool apply)
{
    // On a terminal with 8 keys the entries from 8 upward are cleared. A negative key count is
    // taken as 0, which keeps the entry index from running below the arrays.
    bool changes = false;
    if (const Terminal* terminal = GetCurrentTerminal())
        if (const TFKey* keys = terminal->GetKeyFieldKeys())
            for (int entry = kEntryCount - 1; entry >= std::max(keys->GetCount(), 0); --entry) {
                // Must come before the texts are cleared, or an applied change would go unnoticed.
                changes = changes || !m_upper[entry].GetText().empty() || !m_lower[entry].GetText().empty();
                if (apply) {
                    m_upper[entry].SetText("");
                    m_lower[entry].SetText("");
                }
            }
    // ApplyTerminalDefaults stands first so that it runs even when texts were already found to
    // change.
    return ApplyTerminalDefaults(apply, &EnumFields) || changes;
}

bool DKeyField::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    const Terminal* terminal = GetCurrentTerminal();
    const TFKey* keys = terminal ? terminal->GetKeyFieldKeys() : nullptr;
    const std::uint32_t rows = GetRowCount();
    if (!keys || rows == 0)
        return true;
    PrintTabStops stops{9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    ScopedTabStops installed(context, stops);
    std::string numbers = "\t";
    std::u16string upper = u"\t";
    std::u16string lower = u"\t";
    for (int key = keys->GetFirst(); key <= keys->GetLast(); ++key) {
        // Labels are stored by position: if the group starts at F5, F7 takes entry 2. A key beyond
        // the last entry still gets its number and its tabs, which keeps the columns aligned.
        const int entry = key - keys->GetFirst();
        numbers += 'F';
        numbers += std::to_string(key);
        numbers += '\t';
        // The labels as the current language reads them, 8-bit or 16-bit.
        if (entry < kEntryCount) {
            upper += LanguageText(m_upper[entry]);
            lower += LanguageText(m_lower[entry]);
        }
        upper += u'\t';
        lower += u'\t';
    }
    // The upper labels are printed only with two rows; a single row shows the lower ones.
    return context.PrintText(numbers, PrintContext::kWrap) &&
           (rows != 2 || context.PrintWideText(upper, PrintContext::kWrap)) &&
           context.PrintWideText(lower, PrintContext::kWrap);
}

bool DKeyField::Verify(std::uint32_t)
{
    const TKeyFieldRules* rules = GetKeyFieldAdapter();
    const DDataField* badField = nullptr;
    // Without rules the check fails. badField is needed for the call, but the field it names is
    // not passed on.
    const bool valid = rules && GetValidationText(rules->ValidateObject(*this, badField));
    return ReportCheckResult(valid);
}
