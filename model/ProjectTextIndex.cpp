/*
 * Sorts the language tables of a text library into user, built-in and system maps and keeps the
 * texts of the user tables in step under shared numbers. Build fills the maps and has to run again
 * when the library's tables change, except for removals told through the Forget methods, because
 * the maps hold bare pointers. Adding a text takes a number unused in the current user table and
 * stores the text in the user tables under it. Each text is handled in an 8-bit OEM and a 16-bit
 * form, and the table's flag decides which one is read.
 */
#include "model/ProjectTextIndex.h"

#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "platform/TextConversion.h"

namespace {

// Null also when the table's object under that number is not a DTextLibraryTextLang.
DTextLibraryTextLang* LanguageEntry(DTextLibraryTable& table, std::uint32_t number)
{
    return dynamic_cast<DTextLibraryTextLang*>(table.GetText(number));
}

// Puts a text into a language table's entry of number, adding the entry when absent; the
// entry holds the 16-bit or the 8-bit form as the table does.
bool StoreEntry(DTextLibraryTable& table, std::uint32_t number, const std::string& text,
                const std::u16string& wideText)
{
    DTextLibraryTextLang* entry = LanguageEntry(table, number);
    if (!entry) {
        DTextLibraryTextLang fresh;
        fresh.SetNumber(number);
        // Work goes on with the entry that AddText returns, not with the local one, which ends
        // with this block.
        entry = dynamic_cast<DTextLibraryTextLang*>(table.AddText(fresh));
        if (!entry)
            return false;
    }
    entry->m_uniCode.SetValue(table.IsUniCode());
    // Both forms are handed to the entry; which one is read back depends on the table's flag.
    entry->m_text.SetText(text);
    entry->m_textW.SetWideText(wideText);
    table.RecalcSize();
    return true;
}

// Counts UTF-16 code units in a 16-bit table and bytes in an 8-bit one.
std::size_t EntryLength(const DTextLibraryTable& table, DTextLibraryTextLang& entry)
{
    return table.IsUniCode() ? entry.GetWideText().size() : entry.m_text.GetText().size();
}

} // namespace

void ProjectTextIndex::Build(DTextLibrary* library)
{
    m_userTables.clear();
    m_builtInTables.clear();
    m_systemTables.clear();
    m_currentTextTable = nullptr;
    m_currentLanguageTable = nullptr;
    // Set before the null check, so an index without a library counts as built and is empty.
    m_built = true;
    if (!library)
        return;
    for (std::size_t i = 0; DTextLibraryTable* table = library->GetTableAt(i); ++i) {
        if (!table->IsLang())
            continue;
        const std::uint32_t number = table->GetNumber();
        // The ranges are tested from the highest start down, since a system number also passes the
        // lower bounds. The map index is the offset in the range: kFirstSystemLanguage + 2 becomes
        // index 2. Numbers below the user range are left out.
        if (number >= DTextLibraryTable::kFirstSystemLanguage)
            m_systemTables[int(number - DTextLibraryTable::kFirstSystemLanguage)] = table;
        else if (number >= DTextLibraryTable::kFirstBuiltInLanguage)
            m_builtInTables[int(number - DTextLibraryTable::kFirstBuiltInLanguage)] = table;
        else if (number >= DTextLibraryTable::kFirstUserLanguage) {
            m_userTables[int(number - DTextLibraryTable::kFirstUserLanguage)] = table;
            // The first user table in library order becomes current, not the lowest index: with
            // index 1 stored before index 0, it is 1.
            if (!m_currentTextTable)
                m_currentTextTable = table;
        }
    }
}

DTextLibraryTable* ProjectTextIndex::FindTextTable(int index)
{
    auto found = m_userTables.find(index);
    DTextLibraryTable* table = found == m_userTables.end() ? nullptr : found->second;
    // A lookup makes the table current only when there is none, whereas FindLanguageTable switches
    // the current system table on every hit.
    if (table && !m_currentTextTable)
        m_currentTextTable = table;
    return table;
}

DTextLibraryTable* ProjectTextIndex::FindLanguageTable(int index)
{
    auto found = m_systemTables.find(index);
    DTextLibraryTable* table = found == m_systemTables.end() ? nullptr : found->second;
    if (table)
        m_currentLanguageTable = table;
    return table;
}

DTextLibraryTable* ProjectTextIndex::FindBuiltInTable(int index) const
{
    auto found = m_builtInTables.find(index);
    return found == m_builtInTables.end() ? nullptr : found->second;
}

DTextLibraryTable* ProjectTextIndex::GetCurrentLanguageTable()
{
    if (!m_currentLanguageTable && !m_systemTables.empty())
        m_currentLanguageTable = m_systemTables.begin()->second;
    return m_currentLanguageTable;
}

void ProjectTextIndex::ForgetUserTable(int index)
{
    auto found = m_userTables.find(index);
    if (found == m_userTables.end())
        return;
    // The current pointer must not outlive the map entry. Until a lookup or a new build sets it
    // again, AddToAllTables and DuplicateText answer 0.
    if (m_currentTextTable == found->second)
        m_currentTextTable = nullptr;
    m_userTables.erase(found);
}

void ProjectTextIndex::ForgetSystemTable(int index)
{
    auto found = m_systemTables.find(index);
    if (found == m_systemTables.end())
        return;
    if (m_currentLanguageTable == found->second)
        m_currentLanguageTable = nullptr;
    m_systemTables.erase(found);
}

int ProjectTextIndex::FreeUserIndex() const
{
    // Gives the lowest gap: with 0, 1 and 3 taken the result is 2.
    int index = 0;
    while (m_userTables.count(index))
        ++index;
    return index;
}

bool ProjectTextIndex::GetEntryText(DTextLibraryTable& table, std::uint32_t number, std::string& text,
                                    std::u16string& wideText)
{
    DTextLibraryTextLang* entry = LanguageEntry(table, number);
    if (!entry)
        return false;
    ReadEntryText(table, *entry, text, wideText);
    return true;
}

// Writes only the output that matches the table's encoding; the other keeps what the caller had in
// it.
void ProjectTextIndex::ReadEntryText(DTextLibraryTable& table, DTextLibraryTextLang& entry, std::string& text,
                                     std::u16string& wideText)
{
    if (table.IsUniCode())
        wideText = entry.GetWideText();
    else
        text = entry.m_text.GetText();
}

bool ProjectTextIndex::StoreText(DTextLibraryTable& table, std::uint32_t number, const std::string& text)
{
    return StoreEntry(table, number, text, AnsiToUtf16(OemToAnsi(text)));
}

bool ProjectTextIndex::StoreWideText(DTextLibraryTable& table, std::uint32_t number, const std::u16string& wideText)
{
    // The 8-bit form is made by way of ANSI, so it can carry only characters that code page has.
    return StoreEntry(table, number, AnsiToOem(Utf16ToAnsi(wideText)), wideText);
}

// Fills the target form of each entry from its other form and leaves the source form in place. It
// does not ask whether the table already has the wanted encoding, so a repeated call overwrites
// the target form again.
void ProjectTextIndex::ConvertTableEncoding(DTextLibraryTable& table, bool uniCode)
{
    table.m_uniCode.SetValue(uniCode);
    for (auto [key, child] : table.EntriesInHashOrder())
        if (auto* entry = dynamic_cast<DTextLibraryTextLang*>(child)) {
            entry->m_uniCode.SetValue(uniCode);
            if (uniCode)
                entry->m_textW.SetWideText(AnsiToUtf16(OemToAnsi(entry->m_text.GetText())));
            else
                entry->m_text.SetText(AnsiToOem(Utf16ToAnsi(entry->GetWideText())));
        }
    table.RecalcSize();
}

void ProjectTextIndex::RemoveFromAllTables(std::uint32_t number)
{
    for (const auto& [index, table] : m_userTables)
        if (table->RemoveText(number))
            table->RecalcSize();
}

bool ProjectTextIndex::GetTableText(std::uint32_t number, std::string& text, std::u16string& wideText) const
{
    return m_currentTextTable && GetEntryText(*m_currentTextTable, number, text, wideText);
}

std::size_t ProjectTextIndex::GetMaxTextLength(std::uint32_t number) const
{
    std::size_t longest = 0;
    for (const auto& [index, table] : m_userTables) {
        DTextLibraryTextLang* entry = LanguageEntry(*table, number);
        // One user table without the entry makes the whole answer 0, whatever was measured before.
        // Lengths 5 and 8 give 8, but with a third table lacking the number they give 0.
        if (!entry)
            return 0;
        longest = std::max(longest, EntryLength(*table, *entry));
    }
    return longest;
}

bool ProjectTextIndex::AddTableText(std::uint32_t number, const std::string& text)
{
    return m_currentTextTable && StoreText(*m_currentTextTable, number, text);
}

bool ProjectTextIndex::AddTableTextW(std::uint32_t number, const std::u16string& wideText)
{
    return m_currentTextTable && StoreWideText(*m_currentTextTable, number, wideText);
}

std::uint32_t ProjectTextIndex::AddTextToAllTables(const std::string& text, bool reuse)
{
    return AddToAllTables(text, AnsiToUtf16(OemToAnsi(text)), reuse, false);
}

std::uint32_t ProjectTextIndex::AddWideTextToAllTables(const std::u16string& wideText, bool reuse)
{
    return AddToAllTables(AnsiToOem(Utf16ToAnsi(wideText)), wideText, reuse, true);
}

std::uint32_t ProjectTextIndex::AddToAllTables(const std::string& text, const std::u16string& wideText, bool reuse,
                                               bool wide)
{
    if (!m_currentTextTable)
        return 0;
    // Only the current user table is searched, in the form the caller supplied. A match returns
    // its number with nothing stored, so the other languages keep their own texts under it.
    if (reuse) {
        for (auto [key, child] : m_currentTextTable->EntriesInHashOrder()) {
            auto* entry = dynamic_cast<DTextLibraryTextLang*>(child);
            if (entry && (wide ? entry->GetWideText() == wideText : entry->m_text.GetText() == text))
                return entry->GetNumber();
        }
    }
    const std::uint32_t number = NextUnusedNumber();
    // The number is unused in the current table only; another table that already has an entry
    // there keeps it.
    for (const auto& [index, table] : m_userTables)
        if (!LanguageEntry(*table, number))
            StoreEntry(*table, number, text, wideText);
    return number;
}

std::uint32_t ProjectTextIndex::DuplicateText(std::uint32_t number)
{
    if (number == 0 || !m_currentTextTable)
        return 0;
    const std::uint32_t copy = NextUnusedNumber();
    // Each language gets a copy of its own text, and a table without the original gets no entry.
    for (const auto& [index, table] : m_userTables)
        if (DTextLibraryTextLang* entry = LanguageEntry(*table, number))
            StoreEntry(*table, copy, entry->m_text.GetText(), entry->GetWideText());
    return copy;
}

bool ProjectTextIndex::UpperCaseInAllTables(std::uint32_t number)
{
    bool changed = false;
    for (const auto& [index, table] : m_userTables) {
        DTextLibraryTextLang* entry = LanguageEntry(*table, number);
        if (!entry)
            continue;
        std::string text;
        std::u16string wideText;
        ReadEntryText(*table, *entry, text, wideText);
        if (table->IsUniCode()) {
            const std::u16string upper = Utf16ToUpper(wideText);
            // The store stands before "|| changed" so that it still runs once an earlier table has
            // changed; the other way round it would be skipped. Texts already in upper case are
            // not written.
            if (upper != wideText)
                changed = StoreWideText(*table, number, upper) || changed;
        } else {
            const std::string upper = OemToUpper(text);
            if (upper != text)
                changed = StoreText(*table, number, upper) || changed;
        }
    }
    return changed;
}

// Needs a current user table, which both callers check first. A negative key means no unused one
// was found, and the count plus one is taken: 12 entries give 13.
std::uint32_t ProjectTextIndex::NextUnusedNumber() const
{
    const std::int32_t key = m_currentTextTable->FindUnusedKey();
    return key < 0 ? std::uint32_t(m_currentTextTable->GetCount() + 1) : std::uint32_t(key);
}
