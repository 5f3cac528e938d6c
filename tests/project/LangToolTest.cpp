/*
 * Tests a project's language tool: looking up texts and settings, filling choice lists, and
 * exporting and importing text tables as separated files. The fixture builds two user languages
 * with a system language each and answers the tool's questions from a queue, so a test must queue
 * its answers, in the order of the questions, before the call. Texts go into 8-bit tables as OEM
 * and into 16-bit ones as UTF-16, and helpers convert them for comparison. Import tests check the
 * messages as well as the stored texts, since a stopped import still returns true. A parameterized
 * fixture repeats export and import for three kinds of project.
 */
#include "core/TestList.h"
#include "drivers/DriverSelection.h"
#include "model/CLangTool.h"
#include "model/DAlarm.h"
#include "model/DBlockContainer.h"
#include "model/DSetup.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DTextBlock.h"
#include "model/DTextLibraryTable.h"
#include "model/ProjectTextIndex.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// TARVIK 30 V4.10: a multi-language setup and Unicode language tables.
constexpr std::uint32_t kModelWithLanguages = 117;
using Choices = TextTransferChoices;
// Closes the messages of an import that stopped on its rows or languages. A file turned down for
// its encoding, or one that cannot be opened, does not lead to it.
constexpr const char* kNothingImported = "The import stopped: no language was created and no text was changed.";

// Binary mode keeps CR LF and a byte order mark as they are in the file. A file that cannot be
// opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and an
// import can open it at once. Earlier content is replaced.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A project with two languages: "English" (8-bit) and "Svenska" (16-bit once made so), each with
// texts 1 to 3, and a user-defined system language for each.
class LangToolTest : public testing::Test
{
protected:
    // The order matters: drivers first, then the project, then its user tables, then the system
    // languages, which are added with a user table as argument. The asserted indexes 0 and 1 are
    // what the tests rely on when they call User and System.
    void SetUp() override
    {
        UseShippedDrivers();
        DriverSelectionTexts driver = CreateTerminal(kModelWithLanguages)->GetDefaultDriver();
        ASSERT_TRUE(m_main.NewProjectFor(kModelWithLanguages,
                                         DriverSelection(driver.driverId, driver.protocol, driver.model)));
        m_project = m_main.GetCurrentProject();
        ASSERT_EQ(m_project->AddTextTable(nullptr, "English"), 0);
        // Only the texts set here: the project's own go.
        std::vector<std::uint32_t> own;
        // The numbers are collected first, because removing an entry during the walk would change
        // the container the walk steps through.
        for (DBase* entry = User(0)->FirstByKey(); entry; entry = User(0)->NextByKey())
            own.push_back(std::uint32_t(User(0)->GetChildKey(*entry)));
        for (std::uint32_t number : own)
            User(0)->RemoveText(number);
        // The literals are in the ANSI code page and an 8-bit table holds OEM, so a text is
        // converted on its way in.
        for (auto [number, text] : {std::pair{1u, "Pump"}, {2u, "Valve \"A\""}, {3u, "Tank\xe5"}})
            ProjectTextIndex::StoreText(*User(0), number, AnsiToOem(text));
        ASSERT_EQ(m_project->AddTextTable(User(0), "Svenska"), 1);
        // Text 2 holds characters that a separated file uses itself: quotes in English, a
        // semicolon and a tab here.
        for (auto [number, text] : {std::pair{1u, "Pumpe"}, {2u, "Ventil;1\tB"}, {3u, "Tank"}})
            ProjectTextIndex::StoreText(*User(1), number, AnsiToOem(text));
        ASSERT_EQ(m_project->AddLanguage(User(0), "English"), 0);
        ASSERT_EQ(m_project->AddLanguage(User(1), "Svenska"), 1);
        // Tests that ask for the current language count on English being selected here.
        m_project->SelectTextTable(0, false);
    }

    DTextLibraryTable* User(int index) { return m_project->FindTextTable(index); }
    // Gives null for an index without a system table. The count is checked first because at()
    // throws on a missing index.
    DTextLibraryTable* System(int index)
    {
        const auto& tables = m_project->BuiltTextIndex().SystemTables();
        return tables.count(index) ? tables.at(index) : nullptr;
    }
    CLangTool& Tool() { return *m_project->GetLangTool(); }
    // Text 3 gets a Chinese character that the 8-bit export files cannot hold, while texts 1 and 2
    // keep to letters they can. The table is switched first, since the wide text belongs in a
    // 16-bit table.
    void MakeSecondUnicode()
    {
        User(1)->SetUniCode(true);
        ProjectTextIndex::StoreWideText(*User(1), 3, u"\u4E00\u00E5");
    }
    // GetEntryText fills the narrow or the wide string according to the table, and both end up as
    // ANSI here. A character outside that code page is lost, so tests about such letters compare
    // the wide text instead.
    std::string TextOf(DTextLibraryTable* table, std::uint32_t number)
    {
        std::string text;
        std::u16string wide;
        ProjectTextIndex::GetEntryText(*table, number, text, wide);
        return table->IsUniCode() ? Utf16ToAnsi(wide) : OemToAnsi(text);
    }
    // Message texts in the order they were shown since the last Clear, questions and plain notices
    // alike.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        for (const MessageRequest& message : m_user.Messages())
            texts.push_back(message.text);
        return texts;
    }

    // Declared before m_main, so it is built earlier and destroyed later and can take messages for
    // as long as the project exists.
    RecordingUserInteraction m_user;
    DMain m_main;
    // Borrowed from m_main, so the fixture does not delete it.
    DProject* m_project = nullptr;
    ScopedTempFolder m_folder{"langtool"};
};

// Index -1 stands for the current language, and other values read a table without selecting it. A
// missing number (9) and a missing language (5) both give false.
TEST_F(LangToolTest, GetTextReadsAnyLanguageAndKeepsTheCurrentOne)
{
    MakeSecondUnicode();
    ProjectTextIndex::StoreText(*System(1), 1, "Start");
    m_project->SelectTextTable(0, false);
    std::string text;
    std::u16string wide;
    // Starts as true, so the false expected after the first call must have been written by it.
    bool unicode = true;

    ASSERT_TRUE(Tool().GetText(1, text, wide, unicode, -1));
    EXPECT_EQ(text, "Pump");
    EXPECT_FALSE(unicode);
    ASSERT_TRUE(Tool().GetText(3, text, wide, unicode, 1));
    EXPECT_EQ(wide, u"\u4E00\u00E5");
    EXPECT_TRUE(unicode);
    EXPECT_EQ(m_project->BuiltTextIndex().GetCurrentTextTable(), User(0));
    EXPECT_FALSE(Tool().GetText(9, text, wide, unicode, 0));
    EXPECT_FALSE(Tool().GetText(1, text, wide, unicode, 5));

    // From here the same indexes mean the system tables: text 1 of language 1 is now "Start" and
    // no longer "Pumpe".
    Tool().SetUserTexts(false);
    ASSERT_TRUE(Tool().GetText(1, text, wide, unicode, 1));
    EXPECT_EQ(text, "Start");
    EXPECT_FALSE(unicode);
    EXPECT_EQ(m_project->BuiltTextIndex().GetCurrentTextTable(), User(0));
}

// An 8-bit current language beside a 16-bit one: the project uses Unicode. Finding it out deletes
// no text block and keeps the alarm mail; the characters of the 16-bit texts go into the size and
// the "UC" record, whatever "Show index" says.
TEST_F(LangToolTest, IsUnicodeFindsASecondUnicodeLanguageAndRemovesNothing)
{
    auto* blocks = m_project->Get<DBlockContainer>(DProject::kBlockList);
    blocks->AddTail(std::make_unique<DTextBlock>(7));
    auto alarm = std::make_unique<DAlarm>();
    alarm->m_mailTo.SetText("ops@example.com");
    // The reference stays good after the move below, as only the pointer changes hands and the
    // alarm stays where it is.
    DAlarm& kept = *alarm;
    m_project->Get<DContainer>(DProject::kAlarms)->AddTail(std::move(alarm));

    EXPECT_FALSE(Tool().IsUnicode());
    // Stands between the two questions, so that the second answer does not rest on the first.
    Tool().Reset();
    MakeSecondUnicode();
    // The project itself still says no at this point, so the yes that follows comes from the
    // tool's look at the language that is not current.
    ASSERT_FALSE(m_project->IsUnicodeCharacterSet());
    EXPECT_TRUE(Tool().IsUnicode());
    EXPECT_NE(blocks->FindBlock(7), nullptr);
    EXPECT_EQ(kept.m_mailTo.GetText(), "ops@example.com");
    EXPECT_TRUE(m_user.Messages().empty());
}

// Index 0 of the setup arrays belongs to English and index 1 to Svenska, and the tool finds the
// index from the table it is given. System language 3 gives a built-in command, so English has no
// user table; 11 gives a user-defined one and leads to System(1).
TEST_F(LangToolTest, LookupsNameTheLanguagesSettings)
{
    auto& languages = m_project->Get<DSetup>(DProject::kSetup)->GetMultiLanguage();
    languages.m_sysLangs[0].SetValue(3);
    languages.m_sysLangs[1].SetValue(11);
    // A plain "Unicode" is completed with the name of the subset: with the value 2 set below it
    // becomes "Unicode Chinese".
    languages.m_charSets[1].SetText("Unicode");
    languages.m_unicodeLangs[1].SetValue(2);
    languages.m_fonts[1].SetText("16x16");

    bool builtIn = false;
    EXPECT_EQ(Tool().GetSystemLanguageCommand(User(0), builtIn), 30231);
    EXPECT_TRUE(builtIn);
    EXPECT_EQ(Tool().GetSystemLanguageCommand(User(1), builtIn), 30248);
    EXPECT_FALSE(builtIn);
    EXPECT_EQ(Tool().GetUserSystemLanguageTable(User(0)), nullptr);
    EXPECT_EQ(Tool().GetUserSystemLanguageTable(User(1)), System(1));
    EXPECT_EQ(Tool().GetCharSetName(User(1)), "Unicode Chinese");
    EXPECT_EQ(Tool().GetCharSetName(User(0)), languages.m_charSets[0].GetText());
    EXPECT_EQ(Tool().GetFontField(User(1)), "16x16");
    // With true the names carry the word Unicode in front, like the long forms in the choice list.
    // There are 13 names, so 12 is the last valid index.
    EXPECT_EQ(CLangTool::GetUnicodeSubsetNames(false).at(8), "Western European (Latin)");
    EXPECT_EQ(CLangTool::GetUnicodeSubsetNames(true).at(12), "Unicode Others");
    EXPECT_EQ(CLangTool::GetUnicodeSubsetNames(true).size(), 13u);

    // The font question asks only about a current Unicode language.
    EXPECT_EQ(Tool().IsUnicodeFontSupported(), -1);
    User(1)->SetUniCode(true);
    m_project->SelectTextTable(1, false);
    // Any answer from 0 up will do: the point is that the question now applies, where -1 said it
    // did not.
    EXPECT_GE(Tool().IsUnicodeFontSupported(), 0);
    EXPECT_TRUE(Tool().IsUnicodeAvailable());
}

// The commands checked here are a base plus a position, so a change in the order of a list also
// changes its commands. Svenska has index 1 and gets 1200 + 1 among the user-defined system
// languages and 1000 + 1 among the languages.
TEST_F(LangToolTest, FillersListTheChoicesWithTheirCommands)
{
    const ChoiceList sets = Tool().FillCharSetCombo("Unicode Korean");
    ASSERT_FALSE(sets.entries.empty());
    EXPECT_EQ(sets.entries.front().data, 30213);
    const auto unicode = std::find_if(sets.entries.begin(), sets.entries.end(),
                                      [](const auto& entry) { return entry.text == "Unicode Arabic"; });
    // The long forms follow the plain choices, 30256 + k each.
    ASSERT_NE(unicode, sets.entries.end());
    EXPECT_EQ(unicode->data, 30256);
    // The 13 long forms are the tail of the list. Korean is the eighth of them and so gets 30256 +
    // 7 = 30263.
    EXPECT_EQ(sets.entries.end() - unicode, 13);
    EXPECT_EQ(sets.entries[std::size_t(sets.selected)].text, "Unicode Korean");
    EXPECT_EQ(sets.entries[std::size_t(sets.selected)].data, 30256 + 7);
    // The entry just before the long forms. With n plain choices numbered without a gap from
    // 30213, its command is 30213 + n - 1.
    EXPECT_EQ(unicode[-1].data, 30213 + int(unicode - sets.entries.begin()) - 1);
    for (const auto& entry : sets.entries)
        EXPECT_NE(entry.text, "Unicode");
    // An unknown name falls back to the first entry, whereas a null table in the list of user
    // system languages further down selects nothing, -1.
    EXPECT_EQ(Tool().FillCharSetCombo("no such set").selected, 0);

    const ChoiceList systems = Tool().FillBuiltInSystemLanguageCombo(30229);
    ASSERT_GT(systems.entries.size(), 1u);
    EXPECT_EQ(systems.selected, 1);
    EXPECT_EQ(systems.entries[1].data, 30229);

    const ChoiceList users = Tool().FillUserSystemLanguageCombo(System(1));
    ASSERT_GE(users.entries.size(), 2u);
    EXPECT_EQ(users.entries[std::size_t(users.selected)].text, "User defined Svenska");
    EXPECT_EQ(users.entries[std::size_t(users.selected)].data, 1201);
    EXPECT_EQ(Tool().FillUserSystemLanguageCombo(nullptr).selected, -1);

    const ChoiceList languages = Tool().FillLanguageCombo();
    ASSERT_EQ(languages.entries.size(), 2u);
    EXPECT_EQ(languages.entries[1].text, "Svenska");
    EXPECT_EQ(languages.entries[1].data, 1001);
    EXPECT_EQ(languages.selected, 0);
}

// The exported files, byte for byte: an 8-bit and a 16-bit language in every encoding, for the user
// and the system texts. An 8-bit file that lacks letters of the 16-bit language is written as chosen
// only when the user, asked, keeps the encoding.
TEST_F(LangToolTest, ExportWritesTheGoldenFiles)
{
    MakeSecondUnicode();
    ProjectTextIndex::StoreText(*System(0), 1, AnsiToOem("F\xfchler"));
    struct Case
    {
        const char* golden;
        bool userTexts;
        Choices::Encoding encoding;
        char separator;
        // Whether the tool asks because letters would be lost. That takes a 16-bit language going
        // into an 8-bit file, so the Unicode file and the system texts pass without a question.
        bool asked;
    };
    for (const Case& c : {Case{"user-oem.txt", true, Choices::kOem, '\t', true},
                          Case{"user-ansi.txt", true, Choices::kAnsi, ';', true},
                          Case{"user-unicode.txt", true, Choices::kUnicode, '\t', false},
                          Case{"system-ansi.txt", false, Choices::kAnsi, ',', false}}) {
        SCOPED_TRACE(c.golden);
        m_user.Clear();
        // No keeps the chosen 8-bit encoding, and the export goes on.
        if (c.asked)
            m_user.QueueAnswer(MessageResult::No);
        const std::filesystem::path path = m_folder.Path() / c.golden;
        ASSERT_TRUE(Tool().ExportTexts({c.userTexts, path.string(), c.encoding, c.separator}));
        EXPECT_EQ(ReadBytes(path), ReadData(std::string("langtexts/") + c.golden));
        ASSERT_EQ(m_user.Messages().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            // One text, because number 3 alone holds a character the file cannot take.
            EXPECT_NE(m_user.Messages()[0].text.find("Language \"Svenska\": 1 texts"), std::string::npos)
                << m_user.Messages()[0].text;
        }
    }
}

// Export then import gives every text back: quotes, separators and line breaks in any encoding.
TEST_F(LangToolTest, ExportThenImportGivesEveryTextBack)
{
    // One text with line breaks, quotes and separators, and another that is nothing but a quote:
    // both would come back wrong from a reader that splits at separators or line ends without
    // regard to quoting.
    ProjectTextIndex::StoreText(*User(0), 2, AnsiToOem("two\nlines, \"quoted\"\n;\t"));
    ProjectTextIndex::StoreText(*User(1), 1, "\"");
    // Three encodings times four separators make 12 rounds with one question each. The 4 Unicode
    // rounds add a warning for both languages, so 12 + 8 = 20 messages are expected at the end.
    for (Choices::Encoding encoding : {Choices::kOem, Choices::kAnsi, Choices::kUnicode})
        for (char separator : {'\t', ';', ',', ' '}) {
            SCOPED_TRACE(std::to_string(encoding) + separator);
            const std::string path = (m_folder.Path() / "round.txt").string();
            ASSERT_TRUE(Tool().ExportTexts({true, path, encoding, separator}));
            std::map<std::pair<int, std::uint32_t>, std::string> before;
            for (int index : {0, 1})
                for (std::uint32_t number : {1u, 2u, 3u})
                    before[{index, number}] = TextOf(User(index), number);
            // Without this overwrite an import that did nothing would pass as well.
            for (int index : {0, 1})
                for (std::uint32_t number : {1u, 2u, 3u})
                    ProjectTextIndex::StoreText(*User(index), number, "changed");
            m_user.QueueAnswer(MessageResult::All);
            ASSERT_TRUE(Tool().ImportTexts({true, path, encoding, separator}));
            for (int index : {0, 1})
                for (std::uint32_t number : {1u, 2u, 3u})
                    EXPECT_EQ(TextOf(User(index), number), (before[{index, number}])) << index << " " << number;
        }
    // One "Update" question each, answered "&All", and for a Unicode file the warning of each
    // 8-bit language.
    EXPECT_EQ(m_user.Messages().size(), 12u + 4u * 2u);
}

// The import's answers and refusals.
TEST_F(LangToolTest, ImportAsksRefusesAndStops)
{
    const std::filesystem::path file = m_folder.Path() / "in.txt";
    const std::string path = file.string();
    // The heading names the language of each column. Dansk is not in the project, so its column
    // leads to a question about creating it.
    const std::string head = "\"Index\"\t\"English\"\t\"Svenska\"\t\"Dansk\"\t\r\n";

    // The encodings must agree.
    WriteBytes(file, head);
    // This call and the two after it give false, because the file is turned down before a question
    // about a language is asked.
    EXPECT_FALSE(Tool().ImportTexts({true, path, Choices::kUnicode, '\t'}));
    // A file with nothing but the little-endian UTF-16 byte order mark is enough to be taken as
    // Unicode.
    WriteBytes(file, std::string("\xFF\xFE", 2));
    EXPECT_FALSE(Tool().ImportTexts({true, path, Choices::kAnsi, '\t'}));
    EXPECT_FALSE(Tool().ImportTexts({true, (m_folder.Path() / "none.txt").string(), Choices::kAnsi, '\t'}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"File is in OEM/ANSI but you selected unicode.",
                                                 "File is in unicode but you selected OEM/ANSI.",
                                                 "Could not open file."}));
    m_user.Clear();

    // "&No" skips English; Svenska is updated; Dansk, declined, is not made.
    WriteBytes(file, head + "1\t\"a\"\t\"b\"\t\"c\"\t\r\n2\t\"a\"\t\"b\"\t\"c\"\t\r\n3\t\"a\"\t\"b\"\t\"c\"\t\r\n");
    // Answers are used up in column order, so these go to English, Svenska and Dansk.
    m_user.QueueAnswer(MessageResult::No);
    m_user.QueueAnswer(MessageResult::Yes);
    m_user.QueueAnswer(MessageResult::No);
    EXPECT_TRUE(Tool().ImportTexts({true, path, Choices::kAnsi, '\t'}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Update language \"English\" ?", "Update language \"Svenska\" ?",
                                                 "Create new language \"Dansk\" ?"}));
    EXPECT_EQ(m_user.Messages()[0].caption, "Import");
    EXPECT_EQ(m_user.Messages()[0].buttons, MessageButtons::YesAllNo);
    EXPECT_EQ(TextOf(User(0), 1), "Pump");
    EXPECT_EQ(TextOf(User(1), 1), "b");
    EXPECT_EQ(m_project->GetTextTableCount(), 2);
    m_user.Clear();

    // "&All" for updates asks no more of them; a creation is asked once and makes the language.
    m_user.QueueAnswer(MessageResult::All);
    m_user.QueueAnswer(MessageResult::Yes);
    EXPECT_TRUE(Tool().ImportTexts({true, path, Choices::kAnsi, '\t'}));
    // Svenska does not appear because All covered it, but that answer is not taken as leave to
    // create a language.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Update language \"English\" ?", "Create new language \"Dansk\" ?"}));
    ASSERT_EQ(m_project->GetTextTableCount(), 3);
    EXPECT_EQ(TextOf(User(0), 2), "a");
    // The new language comes after the existing ones, at index 2.
    EXPECT_EQ(TextOf(User(2), 3), "c");
    m_user.Clear();

    // A row more than the language has stops the import, naming both counts; so do other numbers.
    const std::string rowCount = "Import interrupted due too different number of rows.\nChoosen language "
                                 "contains:\t3\nImported language contains:\t";
    // The second file has three rows like the language, but number 7 in place of 3, so its message
    // names 3 for both counts.
    for (const auto& [rows, imported] : {std::pair{std::string("1\t\"x\"\r\n2\t\"x\"\r\n3\t\"x\"\r\n4\t\"x\"\r\n"), "4"},
                                         std::pair{std::string("1\t\"x\"\r\n2\t\"x\"\r\n7\t\"x\"\r\n"), "3"}}) {
        WriteBytes(file, "\"Index\"\t\"English\"\t\r\n" + rows);
        m_user.QueueAnswer(MessageResult::Yes);
        // The call returns true although the import stopped, so the outcome has to be read from
        // the messages and the texts.
        EXPECT_TRUE(Tool().ImportTexts({true, path, Choices::kAnsi, '\t'}));
        // Guards the index below, which would wrap around with fewer than two messages.
        ASSERT_GE(Shown().size(), 2u);
        EXPECT_EQ(Shown()[Shown().size() - 2], rowCount + imported);
        EXPECT_EQ(Shown().back(), kNothingImported);
        EXPECT_EQ(TextOf(User(0), 1), "a");
        m_user.Clear();
    }

    // System texts: a name without a user-defined system language cannot be made.
    WriteBytes(file, "\"Index\"\t\"Dansk\"\t\"English\"\t\r\n1\t\"s\"\t\"s\"\t\r\n");
    m_user.QueueAnswer(MessageResult::Yes);
    // Dansk exists by now as a user language but has no system table, hence nothing to copy from.
    // The stop comes before the English column is asked about.
    EXPECT_TRUE(Tool().ImportTexts({false, path, Choices::kAnsi, '\t'}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Create new language \"Dansk\" ?", "No language to copy from",
                                                 kNothingImported}));
    EXPECT_EQ(m_project->GetLanguageTableCount(), 2);
    m_user.Clear();

    // A Unicode file into an 8-bit language warns first.
    std::u16string wide = u"\uFEFF\"Index\"\t\"English\"\t\r\n1\t\"\u00E9\"\t\r\n2\t\"b\"\t\r\n3\t\"c\"\t\r\n";
    // Low byte first: U+FEFF becomes FF FE, the mark by which the import recognises the encoding.
    std::string bytes;
    for (char16_t c : wide)
        bytes += {char(c & 0xFF), char(c >> 8)};
    WriteBytes(file, bytes);
    m_user.QueueAnswer(MessageResult::Yes);
    EXPECT_TRUE(Tool().ImportTexts({true, path, Choices::kUnicode, '\t'}));
    ASSERT_EQ(m_user.Messages().size(), 2u);
    EXPECT_EQ(m_user.Messages()[1].text, "WARNING! If language contains characters that do not exist in ANSI code "
                                         "page they will be converted to system default.");
    // U+00E9 is in the ANSI code page, so it comes through as E9 in spite of the warning.
    EXPECT_EQ(TextOf(User(0), 1), "\xe9");
}

// A heading whose name a language has once its blanks are trimmed makes no language: its column
// is skipped with a word, and the import goes on with the next one.
TEST_F(LangToolTest, AColumnWhoseNewLanguageNameIsTakenIsSkippedAndSaid)
{
    const std::filesystem::path file = m_folder.Path() / "in.txt";
    WriteBytes(file, "\"Index\"\t\" Svenska \"\t\"English\"\t\r\n1\t\"x\"\t\"\xc4\xd6\"\t\r\n2\t\"x\"\t\"b\"\t\r\n"
                     "3\t\"x\"\t\"\xdc\xdf\"\t\r\n");
    // The first Yes agrees to the creation, the second to the update of English. The blanks keep
    // the heading from matching Svenska at first, so the clash comes up after the user has agreed
    // to a new language.
    m_user.QueueAnswer(MessageResult::Yes);
    m_user.QueueAnswer(MessageResult::Yes);
    EXPECT_TRUE(Tool().ImportTexts({true, file.string(), Choices::kAnsi, '\t'}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{
                           "Create new language \" Svenska \" ?",
                           "The column \" Svenska \" is not imported: a language of that name exists already.",
                           "Update language \"English\" ?"}));
    // Skipping differs from stopping: Svenska keeps its texts, yet English is updated and the
    // message that nothing was changed does not appear.
    EXPECT_EQ(m_project->GetTextTableCount(), 2);
    EXPECT_EQ(TextOf(User(1), 1), "Pumpe");
    EXPECT_EQ(TextOf(User(0), 1), "\xc4\xd6");
    EXPECT_EQ(TextOf(User(0), 3), "\xdc\xdf");
}

// A project test of a project with 16-bit texts names every text block and every alarm that still
// has mail recipients, each with what becomes of it.
TEST_F(LangToolTest, AProjectTestNamesTextBlocksAndAlarmMailOfASixteenBitProject)
{
    m_project->Get<DBlockContainer>(DProject::kBlockList)->AddTail(std::make_unique<DTextBlock>(7));
    auto alarm = std::make_unique<DAlarm>();
    alarm->m_mailTo.SetText("1,2");
    const DAlarm* mailed = alarm.get();
    m_project->Get<DContainer>(DProject::kAlarms)->AddTail(std::move(alarm));
    // An alarm without recipients must not be reported, so two entries are expected and not three.
    m_project->Get<DContainer>(DProject::kAlarms)->AddTail(std::make_unique<DAlarm>());
    MakeSecondUnicode();

    // Verify's findings are collected while a project test is active. The report is read after the
    // test has ended and before DeleteTestList removes it.
    SetProjectTestActive(true, false);
    EXPECT_FALSE(m_project->Verify(0));
    SetProjectTestActive(false, true);
    ASSERT_NE(GetCheckReport(), nullptr);
    // Texts are copied out because the list is deleted before they are compared. The object
    // pointers refer to the project's own block and alarm, which stay.
    std::vector<std::pair<std::u16string, const DBase*>> unicodeEntries;
    // GetAt gives null past the last entry, which ends the loop.
    for (std::size_t i = 0; const CTestPoint* point = GetCheckReport()->GetAt(i); ++i)
        if (point->text.find(u"not supported when using Unicode") != std::u16string::npos)
            unicodeEntries.emplace_back(point->text, point->object);
    DeleteTestList();
    const DBlock* textBlock = m_project->Get<DBlockContainer>(DProject::kBlockList)->FindBlock(7);
    ASSERT_EQ(unicodeEntries.size(), 2u);
    EXPECT_EQ(unicodeEntries[0].first, textBlock->GetShownName() +
                                           u" - Text blocks are not supported when using Unicode. All text blocks "
                                           "will be deleted!");
    EXPECT_EQ(unicodeEntries[0].second, textBlock);
    EXPECT_EQ(unicodeEntries[1].first, mailed->GetShownName() +
                                           u" - Alarm notification via e-mail are not supported when using Unicode."
                                           u"\nThe alarm mail recipients will be cleared.");
    EXPECT_EQ(unicodeEntries[1].second, mailed);
}

// An import that stops changes nothing: not the columns before the one that stopped it, and no
// language it made on the way. Rows whose number is given twice or is no number stop it at once.
TEST_F(LangToolTest, AnImportThatStopsChangesNothing)
{
    const std::filesystem::path file = m_folder.Path() / "stops.txt";
    const std::string head = "\"Index\"\t\"English\"\t\"Svenska\"\t\"Dansk\"\t\r\n";
    const std::string good = "1\t\"a\"\t\"b\"\t\"c\"\t\r\n2\t\"a\"\t\"b\"\t\"c\"\t\r\n3\t\"a\"\t\"b\"\t\"c\"\t\r\n";
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<MessageResult> answers;
        std::vector<std::string> shown;
    };
    // The cases without answers expect no question at all, as the row numbers are checked before
    // the columns. In the last case row 4 is empty for English and Svenska and does not count for
    // them, so they pass with 3 rows; Dansk has a text there and comes to 4.
    const Case cases[] = {
        {"a number given twice", head + good + "2\t\"x\"\t\"y\"\t\"z\"\t\r\n", {},
         {"The text number 2 is given in more than one row.", kNothingImported}},
        {"a number that is not one", head + "1\t\"a\"\t\"b\"\t\"c\"\t\r\nzwei\t\"a\"\t\"b\"\t\"c\"\t\r\n", {},
         {"\"zwei\" in the first column is not a text number.", kNothingImported}},
        {"an empty number", head + good + "\t\"a\"\t\"b\"\t\"c\"\t\r\n", {},
         {"\"\" in the first column is not a text number.", kNothingImported}},
        // English and Svenska pass; the new Dansk lacks a row and is not kept.
        {"a new language whose rows differ", head + good + "4\t\"\"\t\"\"\t\"d\"\t\r\n",
         {MessageResult::All, MessageResult::Yes},
         {"Update language \"English\" ?", "Create new language \"Dansk\" ?",
          "Import interrupted due too different number of rows.\nChoosen language contains:\t3\n"
          "Imported language contains:\t4",
          kNothingImported}},
    };
    // The cases share one project, so a case relies on the ones before it having left the project
    // unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_user.Clear();
        WriteBytes(file, c.bytes);
        for (MessageResult answer : c.answers)
            m_user.QueueAnswer(answer);
        EXPECT_TRUE(Tool().ImportTexts({true, file.string(), Choices::kAnsi, '\t'}));
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(m_project->GetTextTableCount(), 2);
        // A language made on the way must not leave the selection changed either.
        EXPECT_EQ(m_project->BuiltTextIndex().GetCurrentTextTable(), User(0));
        EXPECT_EQ(TextOf(User(0), 1), "Pump");
        EXPECT_EQ(TextOf(User(1), 1), "Pumpe");
    }
}

// The kinds of multi-language project whose texts go out for translation and come back.
struct ProjectKind
{
    const char* name;
    bool secondLanguage;
    // Must be false without a second language: the test would otherwise queue an answer to a
    // question the export does not ask, and the import would use it up.
    bool secondWide;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ProjectKind. Without it a failure would show the bytes of the parameter.
void PrintTo(const ProjectKind& kind, std::ostream* out)
{
    *out << kind.name;
}

class LangToolRoundTrip : public LangToolTest, public testing::WithParamInterface<ProjectKind>
{
protected:
    // The base sets up both languages first; this then removes the second or gives it new texts,
    // as the parameter says. The system language and the user table at index 1 both go, so the
    // one-language project has no remains of Svenska.
    void SetUp() override
    {
        LangToolTest::SetUp();
        if (!GetParam().secondLanguage) {
            ASSERT_TRUE(m_project->RemoveLanguage(1));
            ASSERT_TRUE(m_project->RemoveTextTable(1));
        }
        // Letters of both code pages, and line breaks as the alarm editor (CR LF) and a plain
        // text edit (LF) make them.
        for (auto [number, text] : {std::pair{1u, "\xC4\xD6\xDC\xDF"}, {2u, "\xE9t\xE9\r\nzweite Zeile"}, {3u, "a\nb\r\n"}})
            ProjectTextIndex::StoreText(*User(0), number, AnsiToOem(text));
        // Index 1 no longer exists in this case, so the code below must not be reached.
        if (!GetParam().secondLanguage)
            return;
        if (GetParam().secondWide) {
            // The Cyrillic letters show what an 8-bit file loses, and the umlauts of text 3 what a
            // Western code page can hold.
            User(1)->SetUniCode(true);
            for (auto [number, text] : {std::pair{1u, u"\u041F\u0440\u0438\u0432\u0435\u0442"},
                                        {2u, u"\u0421\u0442\u0440\u043E\u043A\u0430\r\n\u00E9"}, {3u, u"\u00C4\u00D6\u00DC\u00DF\n"}})
                ProjectTextIndex::StoreWideText(*User(1), number, text);
        } else {
            // Text 3 is a bare line break, which must come back as such and not as an empty text.
            for (auto [number, text] : {std::pair{1u, "\xC4rger"}, {2u, "caf\xE9\r\n\xDF"}, {3u, "\r\n"}})
                ProjectTextIndex::StoreText(*User(1), number, AnsiToOem(text));
        }
    }

    // The stored text as it is, 8-bit OEM or 16-bit.
    std::u16string Stored(DTextLibraryTable* table, std::uint32_t number)
    {
        std::string text;
        std::u16string wide;
        ProjectTextIndex::GetEntryText(*table, number, text, wide);
        // Widened to UTF-16, which holds the letters of both kinds of table, so the comparison
        // itself loses nothing as a conversion to ANSI would.
        return table->IsUniCode() ? wide : OemToUtf16(text);
    }
};

// Export, change every text, import: every text comes back, line breaks included. A 16-bit text in
// an 8-bit file comes back as the code pages hold it.
TEST_P(LangToolRoundTrip, EveryTextComesBackInEveryEncoding)
{
    const int languages = GetParam().secondLanguage ? 2 : 1;
    std::map<std::pair<int, std::uint32_t>, std::u16string> before;
    for (int index = 0; index < languages; ++index)
        for (std::uint32_t number : {1u, 2u, 3u})
            before[{index, number}] = Stored(User(index), number);
    // Every text as it was, or "changed".
    const auto store = [&](bool changed) {
        for (int index = 0; index < languages; ++index)
            for (std::uint32_t number : {1u, 2u, 3u}) {
                const std::u16string text = changed ? u"changed" : before[{index, number}];
                // A table gets the text in its own form, so an 8-bit one receives OEM.
                if (User(index)->IsUniCode())
                    ProjectTextIndex::StoreWideText(*User(index), number, text);
                else
                    ProjectTextIndex::StoreText(*User(index), number, Utf16ToOem(text));
            }
    };
    for (Choices::Encoding encoding : {Choices::kOem, Choices::kAnsi, Choices::kUnicode}) {
        SCOPED_TRACE(encoding);
        // Puts the originals back before a pass. After an 8-bit file the 16-bit texts have lost
        // letters, and the next export would start from those.
        store(false);
        const std::string path = (m_folder.Path() / "round.txt").string();
        // An 8-bit file lacks letters of the 16-bit language: written as chosen when the user keeps it.
        if (GetParam().secondWide && encoding != Choices::kUnicode)
            m_user.QueueAnswer(MessageResult::No);
        ASSERT_TRUE(Tool().ExportTexts({true, path, encoding, '\t'}));
        store(true);
        // Queued after the export, so that the export's own answer is used up first. All covers
        // the second language as well.
        m_user.QueueAnswer(MessageResult::All);
        ASSERT_TRUE(Tool().ImportTexts({true, path, encoding, '\t'}));
        // A heading that failed to match its language would lead to a new one; the unchanged count
        // rules that out.
        EXPECT_EQ(m_project->GetTextTableCount(), languages);
        for (int index = 0; index < languages; ++index)
            for (std::uint32_t number : {1u, 2u, 3u}) {
                std::u16string expected = before[{index, number}];
                // A 16-bit table filled from an 8-bit file is held to what OEM can carry, so the
                // expected text makes the same trip to OEM and back.
                if (User(index)->IsUniCode() && encoding != Choices::kUnicode)
                    expected = OemToUtf16(Utf16ToOem(expected));
                EXPECT_EQ(Stored(User(index), number), expected) << index << " " << number;
            }
    }
}

// The lambda names a run after its kind. GoogleTest accepts letters, digits and underscores in
// these names and needs them to differ.
INSTANTIATE_TEST_SUITE_P(Kinds, LangToolRoundTrip,
                         testing::Values(ProjectKind{"OneLanguage", false, false},
                                         ProjectKind{"TwoEightBitLanguages", true, false},
                                         ProjectKind{"EightAndSixteenBit", true, true}),
                         [](const testing::TestParamInfo<ProjectKind>& info) { return std::string(info.param.name); });

} // namespace
