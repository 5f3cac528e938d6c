/*
 * Holds the numbered texts of one library table and carries out adding, updating, converting,
 * comparing and printing them. Entries sit in the base container under the key GetChildKey takes
 * from their number, and GetText is the lookup that adding, updating and removing go through.
 * Limits, the table's own check and the terminal format come from the model's table adapter, so
 * each use of it has a result for when there is none. The number's range decides the display name
 * and whether the table's size reaches its parent.
 */
#include "model/DTextLibraryTable.h"

#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "model/DTextLibraryText.h"
#include "model/TTextLibraryRules.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <cstdio>
#include <map>

const RuntimeClass DTextLibraryTable::kRuntimeClass = {"DTextLibraryTable", 0, &DMapContainer::kRuntimeClass,
                                                       &DTextLibraryTable::Create};

namespace {

constexpr unsigned kIdsUserLanguage = 941;
constexpr unsigned kIdsSystemLanguage = 942;
constexpr unsigned kIdsBuiltIn = 944;
constexpr unsigned kIdsLibrary = 15273;

TTextLibraryTableRules* TableAdapter(const DBase& table)
{
    return dynamic_cast<TTextLibraryTableRules*>(table.GetAdapter());
}

} // namespace

std::size_t DTextLibraryTable::DescrField::GetMaxLength() const
{
    const auto* adapter = dynamic_cast<const TTextLibraryTableRules*>(FindCurrentAdapter(kTypeTextLibraryTable));
    return adapter ? adapter->GetMaxDescrLength() : Field<DString>::GetMaxLength();
}

bool DTextLibraryTable::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& t = static_cast<DTextLibraryTable&>(object);
    return FieldTable().Add(t.m_no).Add(t.m_descr).Add(t.m_lang).Add(t.m_uniCode).Select(index, ref);
}

// A built-in table is detached from its parent while the base adjusts the size, so the delta finds
// no parent to go on to. With table 1150 and a delta of 20, the table grows by 20 and the library
// stays as it was. The parent must be put back afterwards, or the table would drop out of its
// library.
void DTextLibraryTable::AdjustChildrenSize(int delta)
{
    if (!IsBuiltInLanguage() || !GetParent()) {
        DFieldItem::AdjustChildrenSize(delta);
        return;
    }
    DBase* parent = GetParent();
    SetParent(nullptr);
    DFieldItem::AdjustChildrenSize(delta);
    SetParent(parent);
}

bool DTextLibraryTable::AcceptsChildType(std::uint32_t type) const
{
    return type == kTypeTextLibraryText || type == kTypeTextLanguageLibraryText;
}

// -1 marks a child of a refused type. The type test must come before the cast, which holds only
// because both accepted types derive from DTextLibraryTextBase.
std::int32_t DTextLibraryTable::GetChildKey(const DBase& child) const
{
    if (!AcceptsChildType(child.GetType()))
        return -1;
    return std::int32_t(static_cast<const DTextLibraryTextBase&>(child).GetNumber());
}

DTextLibraryTextBase* DTextLibraryTable::GetText(std::uint32_t number)
{
    return static_cast<DTextLibraryTextBase*>(Lookup(std::int32_t(number)));
}

// An entry already under that number wins: it is returned as it is, even when its type or text
// differs from the template's.
DTextLibraryTextBase* DTextLibraryTable::AddText(const DTextLibraryTextBase& entry)
{
    if (DTextLibraryTextBase* existing = GetText(entry.GetNumber()))
        return existing;
    std::unique_ptr<DBase> copy = entry.CreateNew();
    if (!copy || !AcceptsChildType(copy->GetType()))
        return nullptr;
    copy->CopyFrom(entry);
    // The plain pointer is taken before AddChild, since copy may no longer own the object
    // afterwards.
    auto* added = static_cast<DTextLibraryTextBase*>(copy.get());
    if (!AddChild(copy))
        return nullptr;
    SetModified(true);
    return added;
}

DTextLibraryTextBase* DTextLibraryTable::UpdateText(const DTextLibraryTextBase& source)
{
    DTextLibraryTextBase* entry = GetText(source.GetNumber());
    // A message text and a language text have different fields, so contents are copied only
    // between entries of the same type.
    if (!entry || entry->GetType() != source.GetType())
        return nullptr;
    entry->CopyFrom(source);
    return entry;
}

std::size_t DTextLibraryTable::GetMaxTextLength() const
{
    std::size_t longest = 0;
    for (const auto& [key, entry] : EntriesInHashOrder()) {
        std::size_t length = 0;
        if (const auto* lang = dynamic_cast<const DTextLibraryTextLang*>(entry))
            length = lang->m_text.GetString().size();
        else if (const auto* text = dynamic_cast<const DTextLibraryText*>(entry))
            length = text->m_text.GetValue().GetTextLength();
        longest = std::max(longest, length);
    }
    return longest;
}

// Which text is the source depends on the argument alone, not on the entry's present flag, so a
// call should be a real change of state. Both directions pass through the ANSI page, because the
// 8-bit texts are OEM and the 16-bit conversion works from ANSI. Entries that are not language
// texts are skipped.
void DTextLibraryTable::SetUniCode(bool on)
{
    m_uniCode.SetValue(on);
    const std::uint32_t before = GetSize();
    for (const auto& [key, entry] : EntriesInHashOrder()) {
        auto* lang = dynamic_cast<DTextLibraryTextLang*>(entry);
        if (!lang)
            continue;
        if (on)
            lang->m_textW.SetWideText(AnsiToUtf16(OemToAnsi(lang->m_text.GetString())));
        else
            lang->m_text.SetText(AnsiToOem(Utf16ToAnsi(lang->GetWideText())));
        lang->m_uniCode.SetValue(on);
    }
    RecalcSize();
    // The parent receives only the difference: 300 before and 360 after passes 60, the reverse
    // passes -60. That is why the old size is read before the loop. A built-in table passes
    // nothing, as in AdjustChildrenSize.
    if (DBase* parent = GetParent(); parent && !IsBuiltInLanguage())
        parent->AdjustChildrenSize(int(GetSize()) - int(before));
    SetModified(true);
}

// Gathers the texts of both tables into one string, so a letter found in several entries is looked
// at together. The second search runs on the texts after a round trip through ANSI: a letter lost
// there has already become a question mark and is not reported again for the OEM page.
std::u16string DTextLibraryTable::LettersLostIn8Bit(const DTextLibraryTable* along) const
{
    std::u16string texts;
    for (const DTextLibraryTable* table : {this, along}) {
        if (!table)
            continue;
        for (const auto& [key, entry] : table->EntriesInHashOrder())
            if (const auto* lang = dynamic_cast<const DTextLibraryTextLang*>(entry))
                texts += lang->GetWideText() + u' ';
    }
    // As SetUniCode converts: the letters the ANSI page lacks, then those it holds and the OEM page lacks.
    return LettersOutside(texts, CodePage::Ansi) + LettersOutside(AnsiToUtf16(Utf16ToAnsi(texts)), CodePage::Oem);
}

std::uint32_t DTextLibraryTable::GetLibraryCapacity() const
{
    const TTextLibraryTableRules* adapter = TableAdapter(*this);
    return adapter ? adapter->GetMaxTableSize() : 0;
}

std::uint32_t DTextLibraryTable::GetMaxTextCount() const
{
    const TTextLibraryTableRules* adapter = TableAdapter(*this);
    return adapter ? adapter->GetMaxTextCount() : 0;
}

bool DTextLibraryTable::Verify(std::uint32_t context)
{
    bool passed = DMapContainer::Verify(context);
    if (TTextLibraryTableRules* adapter = TableAdapter(*this)) {
        DDataField* failing = nullptr;
        const int code = adapter->ValidateObject(*this, failing);
        // GetValidationText stands left of the && so that it still runs for the table's code when
        // an entry has already failed.
        passed = GetValidationText(code) && passed;
    }
    return passed;
}

bool DTextLibraryTable::WriteToTerminal(TransferMessage& message)
{
    ObjectAdapter* adapter = GetAdapter();
    return adapter && adapter->WriteObject(message, *this) != 0;
}

bool DTextLibraryTable::ReadFromTerminal(TransferMessage& message)
{
    ObjectAdapter* adapter = GetAdapter();
    return adapter && adapter->ReadObject(message, *this) != 0;
}

bool DTextLibraryTable::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    char number[16];
    std::snprintf(number, sizeof number, "%3d", int(GetNumber()));
    const std::string label = LoadResString(kIdsLibrary) + number + " - " + OemToAnsi(m_descr.GetString());
    // When the title line does not print, the entries are skipped and the context decides whether
    // printing goes on.
    if (!context.PrintLabelValueLine(label, {}))
        return context.ShouldContinue();
    return DMapContainer::PrintBody(context, pageData, selection);
}

bool DTextLibraryTable::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DTextLibraryTable::RemoveText(std::uint32_t number)
{
    DTextLibraryTextBase* entry = GetText(number);
    return entry && DeleteChild(*entry);
}

// In verify mode the comparison carries on after a difference, so later pairs are compared too;
// otherwise the first one ends it. Different entry counts end it in both modes.
bool DTextLibraryTable::IsEquivalent(const DBase& other) const
{
    const auto* table = dynamic_cast<const DTextLibraryTable*>(&other);
    if (!table || !IsSameType(other))
        return ReportIfFailed(false, {});
    bool equal = CompareFields(other, &EnumFields);
    if (!equal && !GetVerifyMode())
        return false;
    // The other table's entries are indexed by key because hash order need not agree between two
    // tables. With equal counts and unique keys, finding each of my keys there proves the key sets
    // are the same: 1, 2, 3 against 1, 2, 4 fails at 3.
    std::map<std::int32_t, const DBase*> theirs;
    for (const auto& [key, entry] : table->EntriesInHashOrder())
        theirs.emplace(key, entry);
    auto mine = EntriesInHashOrder();
    if (mine.size() != theirs.size())
        return ReportIfFailed(false, {});
    for (const auto& [key, entry] : mine) {
        auto found = theirs.find(key);
        if (found == theirs.end() || !entry->IsEquivalent(*found->second)) {
            equal = false;
            if (!GetVerifyMode())
                break;
        }
    }
    return ReportIfFailed(equal, {});
}

std::string DTextLibraryTable::GetTypeDisplayName() const
{
    // The ranges are tested in ascending order, each branch relying on the ones before it. The
    // range's start is subtracted for display, so 1205 shows as 5. Resource words are turned into
    // OEM to match the description they are joined to.
    std::uint32_t number = GetNumber();
    std::string words;
    if (number < kFirstUserLanguage) {
        words = DBase::GetTypeDisplayName();
    } else if (number < kFirstBuiltInLanguage) {
        words = AnsiToOem(LoadResString(kIdsUserLanguage));
        number -= kFirstUserLanguage;
    } else if (number < kFirstSystemLanguage) {
        words = AnsiToOem(LoadResString(kIdsBuiltIn) + " " + LoadResString(kIdsSystemLanguage));
        number -= kFirstBuiltInLanguage;
    } else {
        words = AnsiToOem(LoadResString(kIdsSystemLanguage));
        number -= kFirstSystemLanguage;
    }
    return words + " " + std::to_string(number) + ", " + m_descr.GetString();
}
