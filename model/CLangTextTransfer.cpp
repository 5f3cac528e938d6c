// The export of the languages' texts to a text table file for translation and their import back.

#include "model/CLangTool.h"

#include "core/DBase.h"
#include "core/StringTable.h"
#include "model/CLangChange.h"
#include "model/CTextTableFile.h"
#include "model/DTextLibraryTable.h"
#include "model/ProjectContents.h"
#include "model/ProjectTextIndex.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

namespace {

constexpr unsigned kIdsUnicodeToAnsiWarning = 904;
constexpr unsigned kIdsCouldNotOpenFile = 21304;
constexpr unsigned kIdsImportCaption = 31327;
constexpr unsigned kIdsFileIsUnicode = 35350;
constexpr unsigned kIdsFileIsNotUnicode = 35351;
constexpr unsigned kIdsUpdateLanguage = 35352;
constexpr unsigned kIdsCreateLanguage = 35353;
constexpr unsigned kIdsRowCountDiffers = 35354;
constexpr unsigned kIdsChosen = 35355;
constexpr unsigned kIdsLanguageContains = 35356;
constexpr unsigned kIdsImported = 35357;
constexpr int kHintProjectChanged = 4;
// Creating a language under a name that another language has: that column is skipped silently.
constexpr int kNameTaken = -3;

using Tables = std::map<int, DTextLibraryTable*>;

const Tables& LanguagesOf(ProjectTextIndex& index, bool userTexts)
{
    return userTexts ? index.UserTables() : index.SystemTables();
}

std::string Format(unsigned id, const std::string& name)
{
    std::string text = LoadResFormat(id);
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

// One text of a language, 8-bit (OEM) or 16-bit.
struct LanguageText
{
    std::string text;
    std::u16string wideText;
};

// The texts of a table by number.
std::map<std::uint32_t, LanguageText> TextsOf(DTextLibraryTable& table)
{
    std::map<std::uint32_t, LanguageText> texts;
    for (DBase* entry = table.FirstByKey(); entry; entry = table.NextByKey()) {
        const auto number = std::uint32_t(table.GetChildKey(*entry));
        LanguageText& text = texts[number];
        ProjectTextIndex::GetEntryText(table, number, text.text, text.wideText);
    }
    return texts;
}

// The logical rows of a text table file: a quoted field may hold line breaks, so a line whose
// quotes are not closed goes on in the next one.
class TextRows
{
public:
    explicit TextRows(CTextTableFile& file) : m_file(file) {}

    // The heading: the first line that is neither empty nor a comment; the rows follow it.
    bool ReadHeading(std::string& line, std::u16string& wideLine) { return m_file.ReadFirstDataLine(line, wideLine); }

    // The next row that is neither empty nor a comment.
    bool Next(std::string& line, std::u16string& wideLine)
    {
        return m_file.File().IsUnicode() ? NextRow(line, wideLine, true) : NextRow(line, wideLine, false);
    }

private:
    template <class Text>
    static bool IsSkipped(const Text& line)
    {
        using Char = typename Text::value_type;
        if (line.empty() || (line.size() == 1 && line[0] == Char('\n')))
            return true;
        return line.size() >= 2 && line[0] == Char('/') && line[1] == Char('/');
    }

    template <class Text>
    static bool OddQuotes(const Text& piece)
    {
        return std::count(piece.begin(), piece.end(), typename Text::value_type('"')) % 2 != 0;
    }

    bool NextRow(std::string& line, std::u16string& wideLine, bool wide)
    {
        CStdioFileEx& file = m_file.File();
        for (;;) {
            if (!(wide ? file.ReadStringW(wideLine) : file.ReadString(line)))
                return false;
            if (wide ? IsSkipped(wideLine) : IsSkipped(line))
                continue;
            std::string more;
            std::u16string wideMore;
            // A 16-bit line keeps its LF; an 8-bit one gets it back where the text goes on. Each piece
            // is counted once, so that a quote left open costs no more than the lines it takes.
            for (bool open = wide ? OddQuotes(wideLine) : OddQuotes(line);
                 open && (wide ? file.ReadStringW(wideMore) : file.ReadString(more));) {
                if (wide)
                    wideLine += wideMore;
                else
                    line += '\n' + more;
                open = open != (wide ? OddQuotes(wideMore) : OddQuotes(more));
            }
            return true;
        }
    }

    CTextTableFile& m_file;
};

bool ParseNumber(const std::string& text, std::uint32_t& number)
{
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && at == end && !text.empty();
}

// Answers a question of the import: yes, or no; All makes every later question of its kind yes.
bool Confirm(const std::string& question, bool& all)
{
    if (all)
        return true;
    const MessageResult answer = ShowMessage(question, LoadResString(kIdsImportCaption), MessageIcon::Question,
                                             MessageButtons::YesAllNo, MessageResult::Yes);
    all = answer == MessageResult::All;
    return answer == MessageResult::Yes || all;
}

} // namespace

bool CLangTool::ExportTexts(const TextTransferChoices& choices)
{
    if (!m_project)
        return false;
    m_userTexts = choices.userTexts;
    ProjectTextIndex& textIndex = m_project->BuiltTextIndex();
    const Tables& languages = LanguagesOf(textIndex, choices.userTexts);
    DTextLibraryTable* reference = nullptr;
    if (choices.userTexts)
        reference = languages.count(0) ? languages.at(0) : textIndex.GetCurrentTextTable();
    else
        reference = textIndex.GetCurrentLanguageTable();

    CTextTableFile file;
    const bool wideFile = choices.encoding == TextTransferChoices::kUnicode;
    file.File().SetUnicode(wideFile);
    if (!file.OpenWrite(choices.path)) {
        ShowMessage(LoadResString(kIdsCouldNotOpenFile), {}, MessageIcon::Exclamation);
        return false;
    }
    file.SetSeparator(choices.separator);
    if (choices.encoding != TextTransferChoices::kOem)
        file.SetOemConversion();

    bool written = file.WriteQuotedField("Index");
    for (const auto& [index, table] : languages)
        written = file.WriteQuotedField(table->m_descr.GetText()) && written;
    written = file.WriteLineEnd() && written;

    // Each language's texts, in column order.
    std::vector<std::pair<const DTextLibraryTable*, std::map<std::uint32_t, LanguageText>>> columns;
    for (const auto& [index, table] : languages)
        columns.emplace_back(table, TextsOf(*table));
    const std::map<std::uint32_t, LanguageText> rows = reference ? TextsOf(*reference) : decltype(rows)();
    for (const auto& row : rows) {
        const std::uint32_t number = row.first;
        written = file.WriteField(std::to_string(number)) && written;
        for (const auto& [table, texts] : columns) {
            const auto found = texts.find(number);
            // A language without the number gets an empty field, so that the columns stay in place.
            const LanguageText text = found == texts.end() ? LanguageText() : found->second;
            if (!table->IsUniCode())
                written = file.WriteQuotedField(text.text) && written;
            else if (wideFile)
                written = file.WriteQuotedFieldW(text.wideText) && written;
            else
                written = file.WriteQuotedField(AnsiToOem(Utf16ToAnsi(text.wideText))) && written;
        }
        written = file.WriteLineEnd() && written;
    }
    if (!file.Close() || !written) {
        ShowMessage(LoadResString(kIdsCouldNotOpenFile), {}, MessageIcon::Exclamation);
        return false;
    }
    return true;
}

bool CLangTool::ImportTexts(const TextTransferChoices& choices)
{
    if (!m_project)
        return false;
    m_userTexts = choices.userTexts;
    CTextTableFile file;
    if (!file.OpenRead(choices.path))
        return false;
    const bool wideFile = file.File().IsUnicode();
    const bool wideChosen = choices.encoding == TextTransferChoices::kUnicode;
    if (wideFile != wideChosen) {
        ShowMessage(LoadResString(wideFile ? kIdsFileIsUnicode : kIdsFileIsNotUnicode), {}, MessageIcon::Exclamation);
        return false;
    }
    file.SetSeparator(choices.separator);
    // 8-bit fields of an ANSI file become OEM texts, as the languages keep them.
    const auto toOem = [&](const std::string& text) {
        return choices.encoding == TextTransferChoices::kOem ? text : AnsiToOem(text);
    };

    TextRows rows(file);
    std::string heading;
    std::u16string wideHeading;
    rows.ReadHeading(heading, wideHeading);
    ProjectTextIndex& textIndex = m_project->BuiltTextIndex();
    bool updateAll = false;
    bool createAll = false;
    for (int column = 2;; ++column) {
        std::string field;
        std::u16string wideField;
        if (!file.GetTextField(heading, wideHeading, field, wideField, column))
            break;
        const std::string name = wideFile ? Utf16ToAnsi(wideField)
                                 : choices.encoding == TextTransferChoices::kOem ? OemToAnsi(field)
                                                                                 : field;
        // The first user language of that name; for the system texts its user-defined system language.
        DTextLibraryTable* target = nullptr;
        for (const auto& [index, table] : textIndex.UserTables())
            if (table && OemToAnsi(table->m_descr.GetText()) == name) {
                const Tables& languages = LanguagesOf(textIndex, choices.userTexts);
                target = languages.count(index) ? languages.at(index) : nullptr;
                break;
            }
        if (target) {
            if (!Confirm(Format(kIdsUpdateLanguage, name), updateAll))
                continue;
        } else {
            if (!Confirm(Format(kIdsCreateLanguage, name), createAll))
                continue;
            const int made = choices.userTexts ? m_project->AddTextTable(nullptr, name)
                                               : m_project->AddLanguage(nullptr, name);
            if (made == kNameTaken)
                continue;
            if (made < 0)
                break;
            const Tables& languages = LanguagesOf(textIndex, choices.userTexts);
            target = languages.count(made) ? languages.at(made) : nullptr;
            if (!target)
                break;
        }

        // The column's texts by number; the first row of a number counts.
        const std::map<std::uint32_t, LanguageText> present = TextsOf(*target);
        std::map<std::uint32_t, LanguageText> read;
        if (wideFile && !target->IsUniCode())
            ShowMessage(LoadResString(kIdsUnicodeToAnsiWarning), {}, MessageIcon::Information,
                        MessageButtons::OkCancel);
        rows.ReadHeading(heading, wideHeading);
        std::string line;
        std::u16string wideLine;
        while (rows.Next(line, wideLine)) {
            std::string key, text;
            std::u16string wideKey, wideText;
            file.GetTextField(line, wideLine, key, wideKey, 1);
            file.GetTextField(line, wideLine, text, wideText, column);
            std::uint32_t number = 0;
            if (!ParseNumber(wideFile ? Utf16ToAnsi(wideKey) : key, number) || read.count(number))
                continue;
            // An empty field stands for a number the language lacks.
            if (text.empty() && wideText.empty() && !present.count(number))
                continue;
            LanguageText& entry = read[number];
            if (target->IsUniCode())
                entry.wideText = wideFile ? wideText : OemToUtf16(toOem(text));
            else
                entry.text = wideFile ? AnsiToOem(Utf16ToAnsi(wideText)) : toOem(text);
        }
        const bool sameNumbers =
            read.size() == present.size() &&
            std::equal(read.begin(), read.end(), present.begin(),
                       [](const auto& a, const auto& b) { return a.first == b.first; });
        if (!sameNumbers) {
            ShowMessage(LoadResString(kIdsRowCountDiffers) + ".\n" + LoadResString(kIdsChosen) +
                            LoadResString(kIdsLanguageContains) + "\t" + std::to_string(present.size()) + "\n" +
                            LoadResString(kIdsImported) + LoadResString(kIdsLanguageContains) + "\t" +
                            std::to_string(read.size()),
                        {}, MessageIcon::Exclamation);
            break;
        }
        for (const auto& [number, entry] : read)
            if (target->IsUniCode())
                ProjectTextIndex::StoreWideText(*target, number, entry.wideText);
            else
                ProjectTextIndex::StoreText(*target, number, entry.text);
        m_project->MarkModified();
        rows.ReadHeading(heading, wideHeading);
    }

    file.Close();
    m_project->UpdateLanguageTexts();
    if (CLangChange* change = m_project->GetLangChange())
        change->SetChanged(CLangChange::kUserTexts);
    NotifyViewsOf(kHintProjectChanged);
    return true;
}
