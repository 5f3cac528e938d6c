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
#include <set>
#include <vector>

namespace {

constexpr unsigned kIdsUnicodeToAnsiWarning = 904;
constexpr unsigned kIdsImportCaption = 31327;
constexpr unsigned kIdsFileIsUnicode = 35350;
constexpr unsigned kIdsFileIsNotUnicode = 35351;
constexpr unsigned kIdsUpdateLanguage = 35352;
constexpr unsigned kIdsCreateLanguage = 35353;
constexpr unsigned kIdsRowCountDiffers = 35354;
constexpr unsigned kIdsChosen = 35355;
constexpr unsigned kIdsLanguageContains = 35356;
constexpr unsigned kIdsImported = 35357;
constexpr unsigned kIdsRowGivenTwice = 60200;
constexpr unsigned kIdsRowNotANumber = 60201;
constexpr unsigned kIdsNothingImported = 60202;
constexpr unsigned kIdsNameTaken = 60203;
constexpr unsigned kIdsLettersLacking = 60225;
constexpr unsigned kIdsLanguageTexts = 60226;
constexpr unsigned kIdsWriteUnicode = 60227;
constexpr int kHintProjectChanged = 4;

using Tables = std::map<int, DTextLibraryTable*>;

const Tables& LanguagesOf(ProjectTextIndex& index, bool userTexts)
{
    return userTexts ? index.UserTables() : index.SystemTables();
}

// The text with its first "%s" replaced by value.
std::string FillIn(std::string text, const std::string& value)
{
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

std::string Format(unsigned id, const std::string& name)
{
    return FillIn(LoadResFormat(id), name);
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

// A 16-bit text as an 8-bit file of that encoding holds it: converted to ANSI, then to OEM, and for
// an ANSI file back to ANSI.
std::string EightBitForm(const std::u16string& wideText, TextTransferChoices::Encoding encoding)
{
    const std::string oem = AnsiToOem(Utf16ToAnsi(wideText));
    return encoding == TextTransferChoices::kOem ? oem : OemToAnsi(oem);
}

// Whether an 8-bit file of that encoding loses a letter of the 16-bit text.
bool LosesLetters(const std::u16string& wideText, TextTransferChoices::Encoding encoding)
{
    const std::string written = EightBitForm(wideText, encoding);
    return (encoding == TextTransferChoices::kOem ? OemToUtf16(written) : AnsiToUtf16(written)) != wideText;
}

// Each language's texts by number, in column order.
using Columns = std::vector<std::pair<const DTextLibraryTable*, std::map<std::uint32_t, LanguageText>>>;

// When an 8-bit file would lose letters of 16-bit languages' texts of the rows, asks whether to
// write it in Unicode instead, naming each such language with the number of its texts concerned:
// Yes writes Unicode, No the file as chosen, Cancel nothing. Ok when no letter is lost.
MessageResult AskForUnicode(const Columns& columns, const std::map<std::uint32_t, LanguageText>& rows,
                            TextTransferChoices::Encoding encoding)
{
    std::string lacking;
    for (const auto& [table, texts] : columns) {
        if (!table->IsUniCode())
            continue;
        std::size_t count = 0;
        for (const auto& row : rows)
            if (const auto found = texts.find(row.first);
                found != texts.end() && LosesLetters(found->second.wideText, encoding))
                ++count;
        if (count > 0)
            lacking.append(1, '\n')
                .append(FillIn(Format(kIdsLanguageTexts, OemToAnsi(table->m_descr.GetText())), std::to_string(count)));
    }
    if (lacking.empty())
        return MessageResult::Ok;
    const std::string codePage = encoding == TextTransferChoices::kOem ? "OEM" : "ANSI";
    return ShowMessage(Format(kIdsLettersLacking, codePage) + lacking + "\n" + LoadResString(kIdsWriteUnicode), {},
                       MessageIcon::Question, MessageButtons::YesNoCancel, MessageResult::Yes);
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

// One import of a text table file. Every column is read and checked before anything is stored:
// an import that stops (a row number given twice or not a number, a language that cannot be made,
// a column whose rows differ from its language's) stores no text and takes back the languages it
// made, so the project stays as it was.
class ImportRun
{
public:
    ImportRun(ProjectContents& project, CTextTableFile& file, const TextTransferChoices& choices)
        : m_project(project), m_textIndex(project.BuiltTextIndex()), m_file(file), m_choices(choices),
          m_wideFile(file.File().IsUnicode())
    {
    }

    void Run()
    {
        TextRows rows(m_file);
        std::string heading;
        std::u16string wideHeading;
        rows.ReadHeading(heading, wideHeading);
        m_previousCurrent = m_textIndex.GetCurrentTextTable();
        if (!ReadRows(rows) || !ReadColumns(heading, wideHeading)) {
            TakeBackLanguages();
            ShowMessage(LoadResString(kIdsNothingImported), LoadResString(kIdsImportCaption), MessageIcon::Exclamation);
            return;
        }
        for (const Column& column : m_columns)
            for (const auto& [number, entry] : column.texts)
                if (column.target->IsUniCode())
                    ProjectTextIndex::StoreWideText(*column.target, number, entry.wideText);
                else
                    ProjectTextIndex::StoreText(*column.target, number, entry.text);
        if (!m_columns.empty())
            m_project.MarkModified();
    }

private:
    struct Row
    {
        std::uint32_t number = 0;
        std::string line;
        std::u16string wideLine;
    };
    struct Column
    {
        DTextLibraryTable* target = nullptr;
        std::map<std::uint32_t, LanguageText> texts;
    };

    // The rows after the heading, each with a number no other row has.
    bool ReadRows(TextRows& rows)
    {
        std::set<std::uint32_t> seen;
        Row row;
        while (rows.Next(row.line, row.wideLine)) {
            std::string key;
            std::u16string wideKey;
            m_file.GetTextField(row.line, row.wideLine, key, wideKey, 1);
            if (m_wideFile)
                key = Utf16ToAnsi(wideKey);
            if (!ParseNumber(key, row.number)) {
                ShowMessage(Format(kIdsRowNotANumber, key), LoadResString(kIdsImportCaption), MessageIcon::Exclamation);
                return false;
            }
            if (!seen.insert(row.number).second) {
                ShowMessage(Format(kIdsRowGivenTwice, key), LoadResString(kIdsImportCaption), MessageIcon::Exclamation);
                return false;
            }
            m_rows.push_back(row);
        }
        return true;
    }

    // Asks for each heading's language and reads its column; false when the import stops.
    bool ReadColumns(const std::string& heading, const std::u16string& wideHeading)
    {
        bool updateAll = false;
        bool createAll = false;
        for (int column = 2;; ++column) {
            std::string field;
            std::u16string wideField;
            if (!m_file.GetTextField(heading, wideHeading, field, wideField, column))
                return true;
            const std::string name = m_wideFile ? Utf16ToAnsi(wideField)
                                     : m_choices.encoding == TextTransferChoices::kOem ? OemToAnsi(field)
                                                                                       : field;
            DTextLibraryTable* target = FindTarget(name);
            if (target) {
                if (!Confirm(Format(kIdsUpdateLanguage, name), updateAll))
                    continue;
            } else {
                if (!Confirm(Format(kIdsCreateLanguage, name), createAll))
                    continue;
                const int made = m_choices.userTexts ? m_project.AddTextTable(nullptr, name)
                                                     : m_project.AddLanguage(nullptr, name);
                // A heading whose name a language has once its blanks are trimmed: the column is skipped,
                // and said so.
                if (made == ProjectContents::kNameInUse) {
                    ShowMessage(Format(kIdsNameTaken, name), {}, MessageIcon::Exclamation);
                    continue;
                }
                if (made < 0)
                    return false;
                m_made.push_back(made);
                const Tables& languages = LanguagesOf(m_textIndex, m_choices.userTexts);
                target = languages.count(made) ? languages.at(made) : nullptr;
                if (!target)
                    return false;
            }
            if (!ReadColumn(column, *target))
                return false;
        }
    }

    // The first user language of that name; for the system texts its user-defined system language.
    DTextLibraryTable* FindTarget(const std::string& name)
    {
        for (const auto& [index, table] : m_textIndex.UserTables())
            if (table && OemToAnsi(table->m_descr.GetText()) == name) {
                const Tables& languages = LanguagesOf(m_textIndex, m_choices.userTexts);
                return languages.count(index) ? languages.at(index) : nullptr;
            }
        return nullptr;
    }

    // The column's texts, kept until every column passed; false when its numbers differ from the
    // language's.
    bool ReadColumn(int column, DTextLibraryTable& target)
    {
        const std::map<std::uint32_t, LanguageText> present = TextsOf(target);
        if (m_wideFile && !target.IsUniCode())
            ShowMessage(LoadResString(kIdsUnicodeToAnsiWarning), {}, MessageIcon::Information,
                        MessageButtons::OkCancel);
        // 8-bit fields of an ANSI file become OEM texts, as the languages keep them.
        const auto toOem = [this](const std::string& text) {
            return m_choices.encoding == TextTransferChoices::kOem ? text : AnsiToOem(text);
        };
        Column read{&target, {}};
        for (const Row& row : m_rows) {
            std::string text;
            std::u16string wideText;
            m_file.GetTextField(row.line, row.wideLine, text, wideText, column);
            // An empty field stands for a number the language lacks.
            if (text.empty() && wideText.empty() && !present.count(row.number))
                continue;
            LanguageText& entry = read.texts[row.number];
            if (target.IsUniCode())
                entry.wideText = m_wideFile ? wideText : OemToUtf16(toOem(text));
            else
                entry.text = m_wideFile ? AnsiToOem(Utf16ToAnsi(wideText)) : toOem(text);
        }
        const bool sameNumbers =
            read.texts.size() == present.size() &&
            std::equal(read.texts.begin(), read.texts.end(), present.begin(),
                       [](const auto& a, const auto& b) { return a.first == b.first; });
        if (!sameNumbers) {
            ShowMessage(LoadResString(kIdsRowCountDiffers) + ".\n" + LoadResString(kIdsChosen) +
                            LoadResString(kIdsLanguageContains) + "\t" + std::to_string(present.size()) + "\n" +
                            LoadResString(kIdsImported) + LoadResString(kIdsLanguageContains) + "\t" +
                            std::to_string(read.texts.size()),
                        {}, MessageIcon::Exclamation);
            return false;
        }
        m_columns.push_back(std::move(read));
        return true;
    }

    // Removes the languages this import made, last first, and makes the language current again that
    // was current before.
    void TakeBackLanguages()
    {
        for (auto made = m_made.rbegin(); made != m_made.rend(); ++made)
            if (m_choices.userTexts)
                m_project.RemoveTextTable(*made);
            else
                m_project.RemoveLanguage(*made);
        if (!m_made.empty() && m_previousCurrent)
            m_textIndex.SetCurrentTextTable(m_previousCurrent);
        m_columns.clear();
    }

    ProjectContents& m_project;
    ProjectTextIndex& m_textIndex;
    CTextTableFile& m_file;
    const TextTransferChoices& m_choices;
    const bool m_wideFile;
    DTextLibraryTable* m_previousCurrent = nullptr;
    std::vector<Row> m_rows;
    std::vector<Column> m_columns;
    std::vector<int> m_made;  // the languages made by this import
};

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

    // Each language's texts, in column order, and the rows: the reference language's numbers.
    Columns columns;
    for (const auto& [index, table] : languages)
        columns.emplace_back(table, TextsOf(*table));
    const std::map<std::uint32_t, LanguageText> rows = reference ? TextsOf(*reference) : decltype(rows)();

    TextTransferChoices::Encoding encoding = choices.encoding;
    if (encoding != TextTransferChoices::kUnicode)
        switch (AskForUnicode(columns, rows, encoding)) {
        case MessageResult::Yes: encoding = TextTransferChoices::kUnicode; break;
        case MessageResult::Cancel: return true;
        default: break;
        }
    const bool wideFile = encoding == TextTransferChoices::kUnicode;

    CTextTableFile file;
    file.File().SetUnicode(wideFile);
    if (!file.OpenWrite(choices.path)) {
        ShowMessage(file.WriteFailureText(), {}, MessageIcon::Exclamation);
        return false;
    }
    file.SetSeparator(choices.separator);
    if (encoding != TextTransferChoices::kOem)
        file.SetOemConversion();

    bool written = file.WriteQuotedField("Index");
    for (const auto& [index, table] : languages)
        written = file.WriteQuotedField(table->m_descr.GetText()) && written;
    written = file.WriteLineEnd() && written;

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
                written = file.WriteQuotedField(EightBitForm(text.wideText, TextTransferChoices::kOem)) && written;
        }
        written = file.WriteLineEnd() && written;
    }
    if (!file.Close() || !written) {
        ShowMessage(file.WriteFailureText(), {}, MessageIcon::Exclamation);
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
    ImportRun run(*m_project, file, choices);
    run.Run();
    file.Close();
    m_project->UpdateLanguageTexts();
    if (CLangChange* change = m_project->GetLangChange())
        change->SetChanged(CLangChange::kUserTexts);
    NotifyViewsOf(kHintProjectChanged);
    return true;
}
