/*
 * Keeps the texts of one table under their text number, which serves as the child key in the
 * container. Adding an entry looks for its number first and otherwise stores a copy, so the
 * caller's object does not become part of the table. Comparison goes by number and not by hash
 * order, and the display name follows from the range the table number falls in.
 */
#include "model/items/DTextLibraryTable.h"

#include "core/StringTable.h"
#include "core/TextConversion.h"
#include "model/items/DTextLibraryText.h"

#include <map>

const RuntimeClass DTextLibraryTable::kRuntimeClass = {"DTextLibraryTable", 0, &DMapContainer::kRuntimeClass,
                                                       &DTextLibraryTable::Create};

namespace {

constexpr unsigned kIdsUserLanguage = 941;
constexpr unsigned kIdsSystemLanguage = 942;
constexpr unsigned kIdsBuiltIn = 944;

} // namespace

bool DTextLibraryTable::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& t = static_cast<DTextLibraryTable&>(object);
    return FieldTable().Add(t.m_no).Add(t.m_descr).Add(t.m_lang).Add(t.m_uniCode).Select(index, ref);
}

bool DTextLibraryTable::AcceptsChildType(std::uint32_t type) const
{
    return type == kTypeTextLibraryText || type == kTypeTextLanguageLibraryText;
}

std::int32_t DTextLibraryTable::GetChildKey(const DBase& child) const
{
    // The type test has to come first because the cast below is unchecked; -1 marks a child that
    // has no text number.
    if (!AcceptsChildType(child.GetType()))
        return -1;
    return std::int32_t(static_cast<const DTextLibraryTextBase&>(child).GetNumber());
}

DTextLibraryTextBase* DTextLibraryTable::GetText(std::uint32_t number)
{
    return static_cast<DTextLibraryTextBase*>(Lookup(std::int32_t(number)));
}

DTextLibraryTextBase* DTextLibraryTable::AddText(const DTextLibraryTextBase& entry)
{
    if (DTextLibraryTextBase* existing = GetText(entry.GetNumber()))
        return existing;
    // The copy has the entry's own class, so its type is tested before it is filled or added.
    std::unique_ptr<DBase> copy = entry.CreateNew();
    if (!copy || !AcceptsChildType(copy->GetType()))
        return nullptr;
    copy->CopyFrom(entry);
    // Taken while copy still holds the object, since AddChild is handed the owning pointer itself.
    auto* added = static_cast<DTextLibraryTextBase*>(copy.get());
    if (!AddChild(copy))
        return nullptr;
    SetModified(true);
    return added;
}

bool DTextLibraryTable::RemoveText(std::uint32_t number)
{
    DTextLibraryTextBase* entry = GetText(number);
    return entry && DeleteChild(*entry);
}

bool DTextLibraryTable::IsEquivalent(const DBase& other) const
{
    const auto* table = dynamic_cast<const DTextLibraryTable*>(&other);
    if (!table || !IsSameType(other))
        return ReportIfFailed(false, {});
    // In verify mode a field difference does not end the comparison, so the entries are still
    // compared below.
    bool equal = CompareFields(other, &EnumFields);
    if (!equal && !GetVerifyMode())
        return false;
    std::map<std::int32_t, const DBase*> theirs;
    for (const auto& [key, entry] : table->EntriesInHashOrder())
        theirs.emplace(key, entry);
    auto mine = EntriesInHashOrder();
    // With equal counts and one entry per number, finding each of mine in theirs also shows that
    // theirs has nothing extra.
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
    // The name shows the number relative to the start of its range: 1012 becomes 12, 1100 becomes
    // 0 and 1234 becomes 34. Numbers below 1000 stay as they are.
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
