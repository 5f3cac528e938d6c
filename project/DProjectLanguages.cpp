/*
 * Keeps a project's texts in several languages and converts between plain texts and language
 * tables. A field holds either its own text or a number looked up in the current table, depending
 * on the enable flag in the setup. Adding the first user table turns the fields' texts into
 * numbers and removing the last turns them back; both rely on one walk gathering the project's
 * text fields. Changes are noted in m_langChange, which UpdateLanguageTexts tests before it lays
 * out blocks and alarms. A system table is created under the index of the user table with the same
 * name.
 */
#include "project/DProject.h"

#include "core/DMultiLangString.h"
#include "core/StringTable.h"
#include "model/CLangChange.h"
#include "model/CLangTool.h"
#include "model/DAlarm.h"
#include "model/DAlarmGroup.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DSetup.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DTextBlock.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "model/DUnicodeCharacters.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"

#include <algorithm>
#include <set>

namespace {

constexpr int kMaxLanguages = ProjectTextIndex::kMaxLanguages;
constexpr int kTooMany = -2, kNoUserLanguage = -3, kNoSource = -4, kEmptyName = -5,
              kNameTooLong = -6;

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Table names are stored in OEM and compared here in ANSI. AddTextTable and AddLanguage convert
// the other way when they store one.
std::string NameOf(const DTextLibraryTable* table)
{
    return table ? OemToAnsi(table->m_descr.GetText()) : std::string();
}

bool ShowsIndex()
{
    const DMain* main = GetMain();
    return main && main->showIndex;
}

// Every multi-language text of an object and of everything it holds, a block's key field's
// included (see ForEachMultiLangText).
void CollectFrom(DBase& object, std::vector<DMultiLangString*>& fields, std::vector<DBase*>* owners)
{
    ForEachMultiLangText(object, [&](DBase& owner, DMultiLangString& text) {
        // When asked for, owners grows in step with fields, so owners[i] is the holder of
        // fields[i]; IsTextReferredElsewhere depends on that.
        fields.push_back(&text);
        if (owners)
            owners->push_back(&owner);
    });
}

DProject::UndoBlockSource& UndoBlocks()
{
    // One source is shared by the projects of the program, which is why CollectMultiLanguageTexts
    // passes the project along. Being a local static it exists from the first use on.
    static DProject::UndoBlockSource source;
    return source;
}

} // namespace

int DProject::RefuseName(const char* message, int code)
{
    ShowMessage(message, {}, MessageIcon::Exclamation);
    return code;
}

void DProject::SetMultiLanguageEnable(bool enable)
{
    if (auto* setup = Get<DSetup>(kSetup))
        setup->GetMultiLanguage().m_enable.SetValue(enable);
}

DTextLibraryTable* DProject::FindTextTable(int index)
{
    return BuiltTextIndex().FindTextTable(index);
}

DTextLibraryTable* DProject::GetTextTableName(int index, std::string& name)
{
    DTextLibraryTable* table = FindTextTable(index);
    name = NameOf(table);
    return table;
}

// Returns the index it was given, whether or not there is such a table. Typing in text blocks is
// ended before the current table changes.
int DProject::SelectTextTable(int index, bool notify)
{
    EndTextBlockTyping();
    ProjectTextIndex& textIndex = BuiltTextIndex();
    if (DTextLibraryTable* table = textIndex.FindTextTable(index)) {
        textIndex.SetCurrentTextTable(table);
        if (notify) {
            // The change has to be noted before UpdateLanguageTexts, which does nothing without a
            // pending one.
            if (m_langChange)
                m_langChange->SetChanged(CLangChange::kBoth);
            UpdateLanguageTexts();
        }
    }
    return index;
}

DTextLibraryTable* DProject::FindLanguageTable(int index)
{
    return BuiltTextIndex().FindLanguageTable(index);
}

DTextLibraryTable* DProject::GetLanguageTableName(int index, std::string& name)
{
    ProjectTextIndex& textIndex = BuiltTextIndex();
    DTextLibraryTable* table = textIndex.FindLanguageTable(index);
    // Besides looking up the name this makes the table the current language table; an index with
    // no table leaves none current.
    textIndex.SetCurrentLanguageTable(table);
    name = NameOf(table);
    return table;
}

DTextLibraryTable* DProject::GetBuiltInLanguageTable(int index, std::string& name)
{
    DTextLibraryTable* table = Get<DTextLibrary>(kTextLibrary) ? BuiltTextIndex().FindBuiltInTable(index) : nullptr;
    name = NameOf(table);
    return table;
}

DTextLibraryTable* DProject::GetCurrentLanguageTable()
{
    return m_textIndex.GetCurrentLanguageTable();
}

int DProject::GetTextTableCount()
{
    return m_textIndex.GetTextTableCount();
}

int DProject::GetLanguageTableCount()
{
    return m_textIndex.GetLanguageTableCount();
}

int DProject::ValidateTextTableName(const std::string& name)
{
    const std::string trimmed = Trimmed(name);
    // The limit is that of a text entry, taken from a temporary one; 0 means no limit.
    const std::size_t limit = DTextLibraryText().m_text.GetMaxLength();
    if (limit > 0 && trimmed.size() > limit)
        return RefuseName("Name too long", kNameTooLong);
    if (trimmed.empty())
        return RefuseName("Name cannot be empty.", kEmptyName);
    ProjectTextIndex& textIndex = BuiltTextIndex();
    if (textIndex.GetTextTableCount() >= kMaxLanguages)
        return RefuseName("Maximum number of languages reached", kTooMany);
    // A name in use is returned without a message, unlike the refusals above. The comparison is
    // exact, so names that differ in case alone are two names.
    for (const auto& [index, table] : textIndex.UserTables())
        if (NameOf(table) == trimmed)
            return kNameInUse;
    return 0;
}

int DProject::AddTextTable(const DTextLibraryTable* source, const std::string& name)
{
    auto* library = Get<DTextLibrary>(kTextLibrary);
    if (!library)
        return 0;
    const int check = ValidateTextTableName(name);
    if (check < 0)
        return check;
    EndTextBlockTyping();
    ProjectTextIndex& textIndex = BuiltTextIndex();
    // Taken before the new table is entered, as the count would no longer be 0 afterwards.
    const bool first = textIndex.GetTextTableCount() == 0;
    const int index = textIndex.FreeUserIndex();
    DTextLibraryTable fresh(true);
    // Starts from the given table, else from the current one, else empty. The flag, number and
    // name are set after the copy so that they replace whatever came from the original.
    if (const DTextLibraryTable* original = source ? source : textIndex.GetCurrentTextTable())
        fresh.CopyFrom(*original);
    fresh.m_lang.SetValue(true);
    // The number encodes the index: index 2 is stored as kFirstUserLanguage + 2, and
    // RebuildTextIndex subtracts the base again.
    fresh.SetNumber(DTextLibraryTable::kFirstUserLanguage + std::uint32_t(index));
    fresh.m_descr.SetText(AnsiToOem(Trimmed(name)));
    DTextLibraryTable* table = library->AddTable(fresh);
    if (!table)
        return 0;
    // The library's own table goes into the index, not fresh, which ends with this method. It must
    // be entered and current before ConvertToMultiLanguage, which stores the texts there.
    textIndex.EnterUserTable(index, table);
    textIndex.SetCurrentTextTable(table);
    library->SetModified(true);
    SetModified(true);
    if (first)
        ConvertToMultiLanguage();
    return index;
}

// Success is the index of the user table with this name, under which the system table will be
// created; without such a user table the name is refused. It is also refused if a system or
// built-in table already has it.
int DProject::ValidateLanguageName(const std::string& name)
{
    const std::string trimmed = Trimmed(name);
    const std::size_t limit = DTextLibraryText().m_text.GetMaxLength();
    if (limit > 0 && trimmed.size() > limit)
        return RefuseName("Name too long", kNameTooLong);
    if (trimmed.empty())
        return RefuseName("Name cannot be empty.", kEmptyName);
    ProjectTextIndex& textIndex = BuiltTextIndex();
    if (textIndex.GetLanguageTableCount() >= kMaxLanguages)
        return RefuseName("Maximum number of languages reached", kTooMany);
    for (const auto* tables : {&textIndex.SystemTables(), &textIndex.BuiltInTables()})
        for (const auto& [index, table] : *tables)
            if (NameOf(table) == trimmed)
                return RefuseName("Name already used", kNameInUse);
    for (const auto& [index, table] : textIndex.UserTables())
        if (NameOf(table) == trimmed)
            return index;
    ShowMessage("Cannot create system language " + trimmed + " without corresponding user language.", {},
                MessageIcon::Exclamation);
    return kNoUserLanguage;
}

int DProject::AddLanguage(const DTextLibraryTable* source, const std::string& name)
{
    auto* library = Get<DTextLibrary>(kTextLibrary);
    if (!library)
        return 0;
    if (!source)
        return RefuseName("No language to copy from", kNoSource);
    const int index = ValidateLanguageName(name);
    if (index < 0)
        return index;
    if (m_langChange)
        m_langChange->SetChanged(CLangChange::kUserTexts);
    DTextLibraryTable fresh(true);
    fresh.CopyFrom(*source);
    fresh.m_lang.SetValue(true);
    fresh.SetNumber(DTextLibraryTable::kFirstSystemLanguage + std::uint32_t(index));
    fresh.m_descr.SetText(AnsiToOem(Trimmed(name)));
    DTextLibraryTable* table = library->AddTable(fresh);
    if (!table)
        return 0;
    library->SetModified(true);
    SetModified(true);
    ProjectTextIndex& textIndex = BuiltTextIndex();
    textIndex.EnterSystemTable(index, table);
    // The tables of a pair are to use the same encoding: a new table that differs from the user
    // table of its index is converted to match.
    if (const DTextLibraryTable* user = textIndex.FindTextTable(index); user && user->IsUniCode() != table->IsUniCode())
        ProjectTextIndex::ConvertTableEncoding(*table, user->IsUniCode());
    textIndex.SetCurrentLanguageTable(table);
    return index;
}

bool DProject::RemoveTextTable(int index)
{
    auto* library = Get<DTextLibrary>(kTextLibrary);
    ProjectTextIndex& textIndex = BuiltTextIndex();
    if (!library || !textIndex.UserTables().count(index))
        return false;
    EndTextBlockTyping();
    if (m_langChange)
        m_langChange->SetChanged(CLangChange::kUserTexts);
    const bool wasCurrent = textIndex.GetCurrentTextTable() == textIndex.UserTables().at(index);
    // With the last table the fields must get their plain texts back first, because these are read
    // from the library before the table is removed.
    if (textIndex.GetTextTableCount() == 1)
        ConvertFromMultiLanguage();
    textIndex.ForgetUserTable(index);
    library->RemoveNumber(DTextLibraryTable::kFirstUserLanguage + std::uint32_t(index));
    library->SetModified(true);
    SetModified(true);
    // ConvertFromMultiLanguage leaves the flag alone when there is no current table, so it is
    // cleared here too. If other tables remain and the current one is gone, the first in
    // UserTables takes over and the texts are laid out anew.
    if (textIndex.GetTextTableCount() == 0) {
        SetMultiLanguageEnable(false);
        textIndex.SetCurrentTextTable(nullptr);
    } else if (wasCurrent) {
        SelectTextTable(textIndex.UserTables().begin()->first, true);
    }
    if (m_langTool)
        m_langTool->Reset();
    return true;
}

bool DProject::RemoveLanguage(int index)
{
    auto* library = Get<DTextLibrary>(kTextLibrary);
    ProjectTextIndex& textIndex = BuiltTextIndex();
    if (!library || !textIndex.SystemTables().count(index))
        return false;
    textIndex.ForgetSystemTable(index);
    library->RemoveNumber(DTextLibraryTable::kFirstSystemLanguage + std::uint32_t(index));
    library->SetModified(true);
    SetModified(true);
    return true;
}

bool DProject::GetTableText(std::uint32_t number, std::string& text, std::u16string& wideText, bool& isUnicode,
                            int index)
{
    ProjectTextIndex& textIndex = BuiltTextIndex();
    DTextLibraryTable* table = textIndex.GetCurrentTextTable();
    if (index >= 0) {
        DTextLibraryTable* previous = table;
        table = textIndex.FindTextTable(index);
        // The current table is set again after the lookup, so reading another language does not
        // switch to it.
        if (previous)
            textIndex.SetCurrentTextTable(previous);
    }
    if (!table)
        return false;
    // Tells the caller which of the two results to use: wideText for a Unicode table, text
    // otherwise.
    isUnicode = table->IsUniCode();
    return ProjectTextIndex::GetEntryText(*table, number, text, wideText);
}

bool DProject::GetLanguageText(std::uint32_t number, std::string& text, std::u16string& wideText, bool& isUnicode,
                               int index)
{
    ProjectTextIndex& textIndex = BuiltTextIndex();
    DTextLibraryTable* table = index >= 0 ? textIndex.FindLanguageTable(index) : textIndex.GetCurrentLanguageTable();
    if (!table)
        return false;
    isUnicode = table->IsUniCode();
    return ProjectTextIndex::GetEntryText(*table, number, text, wideText);
}

bool DProject::AddTableTextTo(std::uint32_t number, const std::string& text, int index)
{
    ProjectTextIndex& textIndex = BuiltTextIndex();
    // A negative index means the current table. Others are looked up in UserTables directly, and
    // an unknown one makes the method fail before a change is recorded.
    DTextLibraryTable* table = index >= 0 ? textIndex.UserTables().count(index) ? textIndex.UserTables().at(index)
                                                                                : nullptr
                                          : textIndex.GetCurrentTextTable();
    if (!table)
        return false;
    RecordTextChange(CLangChange::kBoth);
    return ProjectTextIndex::StoreText(*table, number, text);
}

bool DProject::AddLanguageText(std::uint32_t number, const std::string& text, int index)
{
    DTextLibraryTable* table = index >= 0 ? FindLanguageTable(index) : GetCurrentLanguageTable();
    if (!table)
        return false;
    RecordTextChange(CLangChange::kUserTexts);
    return ProjectTextIndex::StoreText(*table, number, text);
}

bool DProject::AddLanguageTextW(std::uint32_t number, const std::u16string& wideText, int index)
{
    DTextLibraryTable* table = index >= 0 ? FindLanguageTable(index) : GetCurrentLanguageTable();
    if (!table)
        return false;
    RecordTextChange(CLangChange::kUserTexts);
    return ProjectTextIndex::StoreWideText(*table, number, wideText);
}

bool DProject::RemoveTextFromAllTables(std::uint32_t number, bool notify)
{
    RecordTextChange(CLangChange::kUserTexts);
    BuiltTextIndex().RemoveFromAllTables(number);
    if (notify)
        UpdateLanguageTexts();
    return true;
}

void DProject::PurgeUnusedTexts()
{
    EndTextBlockTyping();
    DTextLibraryTable* current = BuiltTextIndex().GetCurrentTextTable();
    if (!current)
        return;
    // The walk without owners also covers the blocks kept for undo, so a text that just an undo
    // step refers to is not purged.
    std::vector<DMultiLangString*> fields;
    CollectMultiLanguageTexts(fields);
    std::set<std::uint32_t> used;
    // A field without a number puts 0 into the set, which keeps entry 0 as well.
    for (const DMultiLangString* field : fields)
        used.insert(field->GetValue().GetTextNumber());
    // Collected first and removed afterwards, because removing changes the table being walked. The
    // current table decides what is unused; the removal covers the other tables too.
    std::vector<std::uint32_t> unused;
    for (auto [key, entry] : current->EntriesInHashOrder())
        if (auto* text = dynamic_cast<DTextLibraryTextBase*>(entry); text && !used.count(text->GetNumber()))
            unused.push_back(text->GetNumber());
    for (std::uint32_t number : unused)
        m_textIndex.RemoveFromAllTables(number);
    SetModified(true);
}

// The order matters: layout, then collecting and numbering with the library off, then the flag. If
// the flag were on earlier, GetText could look for entries that the fields do not have yet.
void DProject::ConvertToMultiLanguage()
{
    ProjectTextIndex& textIndex = BuiltTextIndex();
    // The empty entry takes the first free number (0 in a new table), so no text gets it.
    if (DTextLibraryTable* current = textIndex.GetCurrentTextTable())
        if (const std::int32_t key = current->FindUnusedKey(); key >= 0)
            ProjectTextIndex::StoreText(*current, std::uint32_t(key), "");
    m_converting = true;
    RelayoutTextBlocks();
    std::vector<DMultiLangString*> fields;
    CollectMultiLanguageTexts(fields);
    // Still outside library mode: every field answers its own plain text.
    for (DMultiLangString* field : fields)
        field->SetTextNumber(textIndex.AddTextToAllTables(field->GetText(), true));
    m_converting = false;
    SetMultiLanguageEnable(true);
    if (m_langChange)
        m_langChange->SetChanged(CLangChange::kBoth);
    UpdateLanguageTexts();
    SetModified(true);
}

void DProject::ConvertFromMultiLanguage()
{
    DTextLibraryTable* current = BuiltTextIndex().GetCurrentTextTable();
    if (!current)
        return;
    std::vector<DMultiLangString*> fields;
    CollectMultiLanguageTexts(fields);
    // Each field's text of the current language, read while the library still holds it.
    std::vector<std::string> texts;
    texts.reserve(fields.size());
    for (DMultiLangString* field : fields) {
        std::string text;
        std::u16string wideText;
        // Three cases: number 0 gives the field's own text, a number with no entry in the current
        // table an empty one, and a found entry its text, brought from UTF-16 to OEM if the table
        // is Unicode.
        const std::uint32_t number = field->GetValue().GetTextNumber();
        if (number == 0 || !ProjectTextIndex::GetEntryText(*current, number, text, wideText))
            text = field->GetValue().GetTextNumber() == 0 ? field->GetText() : std::string();
        else if (current->IsUniCode())
            text = AnsiToOem(Utf16ToAnsi(wideText));
        texts.push_back(text);
    }
    // Outside library mode a field keeps a plain text of its own.
    SetMultiLanguageEnable(false);
    // Runs after the texts have been read, since the number needed to find them is cleared here.
    // The number goes before the plain text is set.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i]->SetTextNumber(0);
        fields[i]->SetTextEx(texts[i], false);
    }
    SetModified(true);
}

std::map<std::uint32_t, std::size_t> DProject::CountTextReferences()
{
    std::vector<DMultiLangString*> fields;
    CollectMultiLanguageTexts(fields);
    std::map<std::uint32_t, std::size_t> counts;
    // Fields without a number are counted under 0, and the copies in undo steps count too, as no
    // owners are asked for.
    for (const DMultiLangString* field : fields)
        ++counts[field->GetValue().GetTextNumber()];
    return counts;
}

void DProject::EndTextBlockTyping()
{
    if (auto* blocks = Get<DBlockContainer>(kBlockList))
        for (const auto& child : blocks->Children())
            if (auto* block = dynamic_cast<DTextBlock*>(child.get()))
                block->EndTyping();
}

void DProject::RelayoutTextBlocks()
{
    auto* blocks = Get<DBlockContainer>(kBlockList);
    if (!blocks)
        return;
    auto* setup = Get<DSetup>(kSetup);
    // The layout runs with the library switched on whatever the setting; the old value is put back
    // at the end, which ConvertToMultiLanguage relies on.
    const bool enabled = setup && setup->GetMultiLanguage().m_enable.GetValue();
    SetMultiLanguageEnable(true);
    constexpr unsigned kStringReading = 650;
    std::unique_ptr<Progress> progress = User().OpenProgress(LoadResString(kStringReading) + "...");
    if (progress)
        progress->SetRange(0, int(blocks->GetCount()));
    int step = 0;
    for (const auto& child : blocks->Children()) {
        if (auto* block = dynamic_cast<DBlock*>(child.get()); block && block->IsTextBlock())
            block->RelayoutTexts(m_converting);
        if (progress)
            progress->SetPosition(++step);
    }
    SetMultiLanguageEnable(enabled);
}

DProject::UndoBlockSource DProject::SetUndoBlockSource(UndoBlockSource source)
{
    // The swap leaves the former source in the parameter, so a caller can put it back later.
    std::swap(source, UndoBlocks());
    return source;
}

void DProject::CollectMultiLanguageTexts(std::vector<DMultiLangString*>& fields, std::vector<DBase*>* owners)
{
    if (auto* blocks = Get<DContainer>(kBlockList))
        for (const auto& block : blocks->Children())
            CollectFrom(*block, fields, owners);
    // Added just when no owners are asked for. The conversions need these copies, since an undone
    // block would otherwise come back with a text or number of the other mode.
    if (!owners && UndoBlocks()) {
        std::vector<DBase*> kept;
        UndoBlocks()(*this, kept);
        for (DBase* block : kept)
            CollectFrom(*block, fields, nullptr);
    }
    if (auto* alarms = Get<DContainer>(kAlarms))
        for (const auto& alarm : alarms->Children())
            CollectFrom(*alarm, fields, owners);
    // A null table marks the end of the list. Language tables are passed over: they hold the texts
    // that the numbers refer to, not fields that refer to them.
    if (auto* library = Get<DTextLibrary>(kTextLibrary))
        for (std::size_t i = 0; DTextLibraryTable* table = library->GetTableAt(i); ++i)
            if (!table->IsLang())
                CollectFrom(*table, fields, owners);
    for (Part part : {kAlarmGroups, kTimeChannels})
        if (auto* items = Get<DContainer>(part))
            for (const auto& item : items->Children())
                CollectFrom(*item, fields, owners);
}

void DProject::RebuildTextIndex()
{
    // An index invalidated since it was built may point at tables a copy replaced.
    const DTextLibraryTable* current = m_textIndex.IsBuilt() ? m_textIndex.GetCurrentTextTable() : nullptr;
    // The number outlives the index, whereas the pointer may not; with it the same language
    // becomes current again after the rebuild.
    const std::uint32_t number = current ? current->GetNumber() : 0;
    m_textIndex.Invalidate();
    ProjectTextIndex& textIndex = BuiltTextIndex();
    // Keeps the unsigned subtraction from wrapping when there was no current table and number is
    // 0.
    if (number >= DTextLibraryTable::kFirstUserLanguage)
        if (DTextLibraryTable* table = textIndex.FindTextTable(int(number - DTextLibraryTable::kFirstUserLanguage)))
            textIndex.SetCurrentTextTable(table);
}

void DProject::ShowTextsAsReferences()
{
    ScopedCurrentProject current(this);
    RebuildTextIndex();
    if (!UsesTextLibrary())
        return;
    std::vector<DMultiLangString*> fields;
    std::vector<DBase*> owners;  // asked for owners, the walk leaves the undo steps' copies out
    CollectMultiLanguageTexts(fields, &owners);
    // A field with number 25 shows @25; one with number 0 keeps its text.
    for (DMultiLangString* field : fields)
        if (const std::uint32_t number = field->GetValue().GetTextNumber(); number != 0)
            field->AssignIndexText('@' + std::to_string(number));
}

bool DProject::IsTextReferredElsewhere(std::uint32_t number, const MultiLangText& text)
{
    std::vector<DMultiLangString*> fields;
    std::vector<DBase*> owners;  // asked for owners, the walk leaves the undo steps' copies out
    CollectMultiLanguageTexts(fields, &owners);
    const auto isGroupsOwnName = [&](std::size_t i) {
        return fields[i]->IsKindOf(kKindGroupName) && dynamic_cast<const DAlarmGroup*>(owners[i]);
    };
    // Which references count depends on the text that asks. A group's own name is the entry its
    // alarms and banners name it by: a rename of the group changes it for all of them. Any other
    // text of the project shares its entry with every text, group names included, and an edit of
    // it takes an entry of its own. A text outside the project (a copy being made, an editor's
    // copy) is not told apart from a group's name: group names do not count, so that a copy of a
    // group's name keeps naming the group.
    enum class Asking { Outside, GroupsOwnName, OtherText } asking = Asking::Outside;
    // Finds the asking text by its address, not its content or number, so an equal text elsewhere
    // is not taken for it.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (&fields[i]->GetValue() == &text)
            asking = isGroupsOwnName(i) ? Asking::GroupsOwnName : Asking::OtherText;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i]->GetValue().GetTextNumber() != number || &fields[i]->GetValue() == &text)
            continue;
        const bool groupName = fields[i]->IsKindOf(kKindGroupName);
        // Say entry 12 names a group and an alarm holds it as its group name. Asked by the group's
        // own name, the alarm's reference does not count and the result is false; if a second
        // group's own name or an ordinary text also uses 12, it is true.
        if (!groupName || asking == Asking::OtherText || (asking == Asking::GroupsOwnName && isGroupsOwnName(i)))
            return true;
    }
    return false;
}

void DProject::UpdateLanguageTexts()
{
    auto* setup = Get<DSetup>(kSetup);
    // TestAndClear stands last so that the pending change is cleared only if the update goes
    // ahead; with the index shown or the library off it stays for a later call.
    if (ShowsIndex() || !setup || !setup->GetMultiLanguage().m_enable.GetValue() || !m_langChange ||
        !m_langChange->TestAndClear(CLangChange::kSystemTexts))
        return;
    auto* blocks = Get<DContainer>(kBlockList);
    auto* alarms = Get<DContainer>(kAlarms);
    std::unique_ptr<Progress> progress = User().OpenProgress("Adjusting multi language texts...");
    if (progress)
        progress->SetRange(0, int((blocks ? blocks->GetCount() : 0) + (alarms ? alarms->GetCount() : 0)));
    int step = 0;
    if (blocks)
        for (const auto& child : blocks->Children()) {
            if (auto* block = dynamic_cast<DBlock*>(child.get()))
                block->AdjustLanguageTexts();
            if (progress)
                progress->SetPosition(++step);
        }
    if (alarms)
        for (const auto& child : alarms->Children()) {
            if (auto* alarm = dynamic_cast<DAlarm*>(child.get()))
                alarm->RelayoutTexts();
            if (progress)
                progress->SetPosition(++step);
        }
    auto* library = Get<DTextLibrary>(kTextLibrary);
    if (m_unicode && library)
        m_unicode->RecalcSize(*library, m_langTool && m_langTool->IsUnicode());
}

bool DProject::RefreshAllBlockTexts()
{
    // RefreshTexts stands before the or below, so it runs for each block; the other way round the
    // blocks after the first change would be skipped.
    bool changed = false;
    if (auto* blocks = Get<DContainer>(kBlockList))
        for (const auto& child : blocks->Children())
            if (auto* block = dynamic_cast<DBlock*>(child.get()))
                changed = block->RefreshTexts() || changed;
    return changed;
}
