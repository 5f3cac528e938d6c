#include "drivers/CStdioFileEx.h"
#include "drivers/DriverDll.h"
#include "model/CTextTableFile.h"
#include "model/DIONamingContainer.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "platform/TextConversion.h"
#include "tests/core/FakeProject.h"
#include "tests/drivers/DriverTestSupport.h"
#include "tests/drivers/NameListSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& name)
{
    return (std::filesystem::path(HMI_TEST_DATA_DIR) / "texttables" / name).string();
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A scratch folder inside the test's settings folder.
class TextTableTest : public NameListTest
{
protected:
    void SetUp() override
    {
        NameListTest::SetUp();
        m_folder = TestSettingsDir() / "tables";
        fs::create_directories(m_folder);
    }
    std::string Path(const std::string& name) const { return (m_folder / name).string(); }

    fs::path m_folder;
};

// The names a project of the node driver's slot 1 sees: the test plug-in that takes the strings of
// node P1.
class NodeDriverProject : public FakeProject
{
public:
    NodeDriverProject() : m_driver(TestPlugin("TestNodes")) {}
    ControllerAddressing* GetControllerDriver(unsigned slot) override { return slot == 1 ? &m_driver : nullptr; }
    DriverDll m_driver;
};

} // namespace

// The project's list written with the default columns and with unusual ones, byte for byte.
TEST_F(TextTableTest, NameFileExportWritesTheColumnsTheCallerChose)
{
    DProject& project = NewProject();
    auto& list = *project.Get<DIONamingContainer>(DProject::kIONames1);
    Add(list, "M0", "Start", "Start button");
    Add(list, "D10:FLOAT", "Pressure", "Pressure, bar");
    struct Row { const char* golden; int name, address, comment; };
    for (const Row& row : {Row{"export-default-columns.txt", 1, 2, 3}, Row{"export-unusual-columns.txt", 3, 1, 0}}) {
        SCOPED_TRACE(row.golden);
        CTextTableFile file;
        file.SetColumns(row.name, row.address, row.comment);
        ASSERT_TRUE(file.OpenWrite(Path(row.golden)));
        EXPECT_TRUE(file.ExportNameFile("TARVIK DIVA", "1.0", &list));
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(ReadBytes(Path(row.golden)), ReadBytes(Fixture(row.golden)));
    }
    CTextTableFile notOpen;
    EXPECT_FALSE(notOpen.ExportNameFile("TARVIK DIVA", "1.0", &list));
}

// A column list: blanks round addresses go, lines without name or address and addresses longer
// than the driver takes are refused whole, and the last line needs no line end.
TEST_F(TextTableTest, ColumnListImportTakesTheGoodLinesAndCountsTheRest)
{
    DProject& project = NewProject();
    auto& list = *project.Get<DIONamingContainer>(DProject::kIONames1);
    CTextTableFile file;
    file.SetSeparator(';');
    file.SetOemConversion();
    ASSERT_TRUE(file.OpenRead(Fixture("import-columns.txt")));
    EXPECT_TRUE(file.ImportNameFile(&list, CTextTableFile::kColumnList));
    EXPECT_EQ(file.GetLineCount(), 7u);
    EXPECT_EQ(file.GetRejectedCount(), 3u);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"M0 Start", "D0   Speed ", "D1 " + AnsiToOem("Temp\xe9rature"),
                                                       "D2 Last"}));
    std::string comment;
    ASSERT_TRUE(list.IOToComment("D2", comment));
    EXPECT_EQ(comment, "without line end");
}

TEST_F(TextTableTest, DeclarationListImportTakesOnlyGlobalDeclarations)
{
    DProject& project = NewProject();
    auto& list = *project.Get<DIONamingContainer>(DProject::kIONames1);
    CTextTableFile file;
    file.SetColumns(2, 3, 4);
    ASSERT_TRUE(file.OpenRead(Fixture("import-declarations.txt")));
    EXPECT_TRUE(file.ImportNameFile(&list, CTextTableFile::kDeclarationList));
    EXPECT_EQ(file.GetLineCount(), 4u);
    EXPECT_EQ(file.GetRejectedCount(), 2u);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"M0 Start", "M1 Stop"}));
}

// Reading a name file gathers the names an import adds and leaves the list as it was; appended
// afterwards, they give the list the import gives. The separator detection before it, as the name
// list runs it, changes nothing: it stops at the first empty line of the column list, and the
// import still reads the lines before it and after it.
TEST_F(TextTableTest, ReadingANameFileChangesTheListOnlyWhenItsNamesAreAppended)
{
    DProject& project = NewProject();
    auto& list = *project.Get<DIONamingContainer>(DProject::kIONames1);
    struct Case
    {
        const char* fixture;
        char separator;
        int nameColumn;
        int layout;
        std::vector<std::string> added;
    };
    const Case cases[] = {
        {"import-columns.txt", ';', 1, CTextTableFile::kColumnList,
         {"M0 Start", "D0   Speed ", "D1 " + AnsiToOem("Temp\xe9rature"), "D2 Last"}},
        {"import-declarations.txt", '\t', 2, CTextTableFile::kDeclarationList, {"M0 Start", "M1 Stop"}},
    };
    for (const Case& c : cases)
    for (bool detectFirst : {false, true}) {
        SCOPED_TRACE(std::string(c.fixture) + (detectFirst ? " after the separator detection" : ""));
        list.DeleteAll();
        Add(list, "M9", "Before");
        CTextTableFile file;
        file.SetSeparator(c.separator);
        file.SetColumns(c.nameColumn, c.nameColumn + 1, c.nameColumn + 2);
        file.SetOemConversion();
        IONameTexts texts;
        EXPECT_FALSE(file.ReadNameFile(&list, c.layout, texts));  // not open yet
        ASSERT_TRUE(file.OpenRead(Fixture(c.fixture)));
        char separator = 0;
        if (detectFirst) {
            EXPECT_TRUE(file.DetectSeparator(separator));
        }
        EXPECT_TRUE(file.ReadNameFile(&list, c.layout, texts));
        EXPECT_EQ(Entries(list), std::vector<std::string>{"M9 Before"});
        EXPECT_EQ(texts.GetCount(), c.added.size());
        list.AppendNew(texts);
        std::vector<std::string> expected{"M9 Before"};
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(Entries(list), expected);
    }
}

// The name file is read whole and split into lines in memory: every line end, a file of no bytes
// and a last line without line end give the lines the file's ReadString gives, and a direct read
// after the separator detection goes on after the line the detection stopped at.
TEST_F(TextTableTest, NameFileLinesSplitInMemoryAsReadStringSplitsThem)
{
    DProject& project = NewProject();
    auto& list = *project.Get<DIONamingContainer>(DProject::kIONames1);
    struct Case
    {
        const char* label;
        std::string bytes;
        std::vector<std::string> comments;
    };
    const Case cases[] = {
        {"no bytes", "", {}},
        {"no line end", "N1;D1;c1", {"c1"}},
        {"CR LF", "N1;D1;c1\r\nN2;D2;c2\r\n", {"c1", "c2"}},
        {"LF, then a last CR", "N1;D1;c1\nN2;D2;c2\r", {"c1", "c2"}},
        {"a CR inside a line", "N1;D1;a\rb\n", {"a\rb"}},
        {"blank lines first", "\r\n\nN1;D1;c1", {"c1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = Path("lines.txt");
        std::ofstream(path, std::ios::binary) << c.bytes;
        CTextTableFile file;
        file.SetSeparator(';');
        ASSERT_TRUE(file.OpenRead(path));
        IONameTexts texts;
        EXPECT_TRUE(file.ReadNameFile(&list, CTextTableFile::kColumnList, texts));
        std::vector<std::string> comments;
        for (std::size_t n = 0; n < texts.GetCount(); ++n)
            comments.emplace_back(texts.Get(n, 2));
        EXPECT_EQ(comments, c.comments);
        EXPECT_EQ(file.GetLineCount(), c.comments.size());
    }

    const std::string path = Path("stop.txt");
    std::ofstream(path, std::ios::binary) << "N1;D1;c1\r\n\r\nN2;D2;c2\r\n";
    CTextTableFile file;
    ASSERT_TRUE(file.OpenRead(path));
    char separator = 0;
    EXPECT_TRUE(file.DetectSeparator(separator));
    EXPECT_EQ(separator, ';');
    std::string line;
    ASSERT_TRUE(file.File().ReadString(line));
    EXPECT_EQ(line, "N2;D2;c2");
}

// The fields are converted where they stand in the file's text: a field two columns name is
// converted once, and a second read of the file converts its own text again.
TEST_F(TextTableTest, NameFileFieldsAreConvertedOnceWhereTheyStand)
{
    DProject& project = NewProject();
    auto& list = *project.Get<DIONamingContainer>(DProject::kIONames1);
    const std::string path = Path("accents.txt");
    std::ofstream(path, std::ios::binary) << "Temp\xe9rature;D1\r\n";
    CTextTableFile file;
    file.SetSeparator(';');
    file.SetColumns(1, 2, 1);
    file.SetOemConversion();
    ASSERT_TRUE(file.OpenRead(path));
    for (int read = 1; read <= 2; ++read) {
        SCOPED_TRACE(read);
        IONameTexts texts;
        EXPECT_TRUE(file.ReadNameFile(&list, CTextTableFile::kColumnList, texts));
        ASSERT_EQ(texts.GetCount(), 1u);
        EXPECT_EQ(texts.Get(0, 0), AnsiToOem("Temp\xe9rature"));
        EXPECT_EQ(texts.Get(0, 2), AnsiToOem("Temp\xe9rature"));
    }
}

// A node list: the names of node P1 replace the list's old names of that node only, and the
// driver receives the node's configuration strings.
TEST_F(TextTableTest, NodeListImportReplacesOnlyThatNodesNames)
{
    NodeDriverProject project;
    ScopedProjectServices current(&project);
    ASSERT_TRUE(project.m_driver.IsOk());
    DIONamingContainer list;
    Add(list, "P1:X 1 1", "P1:Old");
    Add(list, "P2:X 1 1", "P2:Other");
    Add(list, "M1", "NotP1:Kept");
    CTextTableFile file;
    file.SetSeparator(' ');
    ASSERT_TRUE(file.OpenRead(Fixture("import-node.txt")));
    EXPECT_TRUE(file.ImportNameFile(&list, CTextTableFile::kNodeList));
    EXPECT_EQ(file.GetRejectedCount(), 1u);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"P2:X 1 1 P2:Other", "M1 NotP1:Kept", "P1:X 10 2 P1:N1",
                                                       "P1:Y 11 3 P1:N2"}));
    std::string comment;
    ASSERT_TRUE(list.IOToComment("P1:X 10 2", comment));
    EXPECT_EQ(comment, "Pump");
    std::string name, value;
    ASSERT_TRUE(project.m_driver.GetConfigurationString(1, name, value));
    EXPECT_EQ(name + "=" + value, "P1_N=P1");
    ASSERT_TRUE(project.m_driver.GetConfigurationString(2, name, value));
    EXPECT_EQ(name + "=" + value, "P1_C=4711");
}

TEST_F(TextTableTest, SeparatorIsTheCharacterTheFirstLinesUseMost)
{
    struct Row { const char* file; char separator; };
    for (const Row& row : {Row{"separator-semicolon.txt", ';'}, Row{"separator-blank.txt", ' '},
                           Row{"separator-tab.txt", '\t'}, Row{"separator-empty-first.txt", 0},
                           Row{"texts-utf16.txt", '\t'}}) {
        SCOPED_TRACE(row.file);
        CTextTableFile file;
        ASSERT_TRUE(file.OpenRead(Fixture(row.file)));
        char separator = 'x';
        EXPECT_TRUE(file.DetectSeparator(separator));
        EXPECT_EQ(separator, row.separator);
    }
    for (const std::string& path : {Fixture("no-such-file.txt"), m_folder.string()}) {
        CTextTableFile missing;
        EXPECT_FALSE(missing.OpenRead(path));
        EXPECT_FALSE(missing.IsOpen());
    }
    ASSERT_EQ(m_user.Messages().size(), 2u);
    EXPECT_EQ(m_user.Messages()[1].text, "Could not open file.");
}

// Translation tables: quoted texts keep their separators and quotes, a lone opening quote stays,
// a bad number is refused, existing numbers keep their text, and a last line needs no line end.
TEST_F(TextTableTest, TextImportReadsQuotedTextsOfEightAndSixteenBitTables)
{
    const auto textOf = [](DTextLibraryTable& table, std::uint32_t number) {
        auto* entry = dynamic_cast<DTextLibraryTextLang*>(table.GetText(number));
        return entry ? entry->m_text.GetText() : std::string("<none>");
    };
    DTextLibraryTable ansi(true);
    ansi.SetNumber(1000);
    DTextLibraryTextLang existing;
    existing.SetNumber(4);
    existing.m_text.SetText("mine");
    ansi.AddText(existing);
    {
        CTextTableFile file;
        file.SetSeparator(';');
        file.SetOemConversion();
        ASSERT_TRUE(file.OpenRead(Fixture("texts-quoted.txt")));
        EXPECT_TRUE(file.ImportTexts(&ansi, 3));
        EXPECT_EQ(file.GetLineCount(), 5u);
        EXPECT_EQ(file.GetRejectedCount(), 1u);
    }
    EXPECT_EQ(textOf(ansi, 1), "Pumpe; Haupt");
    EXPECT_EQ(textOf(ansi, 2), AnsiToOem("\xd6" "ffnen"));
    EXPECT_EQ(textOf(ansi, 3), "x");
    EXPECT_EQ(textOf(ansi, 4), "mine");
    {
        DTextLibraryTable english(true);
        CTextTableFile file;
        file.SetSeparator(';');
        ASSERT_TRUE(file.OpenRead(Fixture("texts-quoted.txt")));
        EXPECT_TRUE(file.ImportTexts(&english, 2));
        EXPECT_EQ(textOf(english, 2), "Open;\"now\"");
        EXPECT_EQ(textOf(english, 3), "\"only opening");
        EXPECT_EQ(textOf(english, 4), "plain");
    }

    DTextLibraryTable wide(true);
    wide.m_uniCode.SetValue(true);
    {
        CTextTableFile file;
        ASSERT_TRUE(file.OpenRead(Fixture("texts-utf16.txt")));
        EXPECT_TRUE(file.ImportTexts(&wide, 3));
        EXPECT_EQ(file.GetLineCount(), 3u);
    }
    auto* arrow = dynamic_cast<DTextLibraryTextLang*>(wide.GetText(2));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetWideText(), u"Ventil \u2192 zu");
    EXPECT_TRUE(arrow->m_uniCode.GetValue());
    auto* quoted = dynamic_cast<DTextLibraryTextLang*>(wide.GetText(3));
    ASSERT_NE(quoted, nullptr);
    EXPECT_EQ(quoted->GetWideText(), u"Sag \"hallo\"");
    EXPECT_TRUE(m_user.Messages().empty());

    // Into an 8-bit table a 16-bit file warns first; characters ANSI lacks become '?'.
    DTextLibraryTable narrow(true);
    CTextTableFile file;
    ASSERT_TRUE(file.OpenRead(Fixture("texts-utf16.txt")));
    EXPECT_TRUE(file.ImportTexts(&narrow, 3));
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages()[0].text.substr(0, 9), "WARNING! ");
    EXPECT_EQ(textOf(narrow, 2), "Ventil ? zu");
}

// Texts with separators and quotes written through the row writers come back as they went in, in
// 8-bit and in 16-bit files.
TEST_F(TextTableTest, QuotedTextsRoundTripThroughBothEncodings)
{
    const std::string texts[] = {"a;b", "say \"hi\"; twice", "\"", ""};
    for (bool unicode : {false, true}) {
        SCOPED_TRACE(unicode);
        const std::string path = Path(unicode ? "wide.txt" : "narrow.txt");
        {
            CTextTableFile file;
            file.SetSeparator(';');
            file.File().SetUnicode(unicode);
            ASSERT_TRUE(file.OpenWrite(path));
            EXPECT_TRUE(file.WriteRow("No", "Text", ""));
            for (std::size_t i = 0; i < std::size(texts); ++i) {
                EXPECT_TRUE(file.WriteField(std::to_string(i + 1)));
                EXPECT_TRUE(unicode ? file.WriteQuotedFieldW(AnsiToUtf16(texts[i])) : file.WriteQuotedField(texts[i]));
                EXPECT_TRUE(file.WriteLineEnd());
            }
            EXPECT_TRUE(file.Close());
        }
        const std::string bytes = ReadBytes(path);
        EXPECT_EQ(bytes.substr(0, 2) == "\xFF\xFE", unicode);
        EXPECT_NE(bytes.find(unicode ? std::string("\r\0\n\0", 4) : std::string("\r\n")), std::string::npos);

        CTextTableFile file;
        file.SetSeparator(';');
        ASSERT_TRUE(file.OpenRead(path));
        std::string line;
        std::u16string wideLine;
        ASSERT_TRUE(file.ReadFirstDataLine(line, wideLine));
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            ASSERT_TRUE(unicode ? file.File().ReadStringW(wideLine) : file.File().ReadString(line));
            std::string text;
            std::u16string wideText;
            EXPECT_EQ(file.GetTextField(line, wideLine, text, wideText, 2), !texts[i].empty());
            EXPECT_EQ(unicode ? Utf16ToAnsi(wideText) : text, texts[i]);
        }
    }
}

// A 16-bit file is read by its byte-order mark: UTF-16 little- or big-endian, or UTF-8, whose
// characters beyond 16 bits become two units and whose broken sequences become U+FFFD.
TEST_F(TextTableTest, SixteenBitFilesAreReadInTheFormTheirMarkNames)
{
    struct FormCase
    {
        const char* name;
        std::string bytes;
        std::u16string first;
        std::u16string second;
    };
    const std::u16string line = u"\"\u00c4\u00d6\u00dc\u00df\";\"\u041d\u0430\u0441\u043e\u0441\";\"\U0001D11E\"";
    const auto utf16 = [](std::u16string_view text, bool bigEndian) {
        std::string bytes;
        for (char16_t unit : text) {
            const char low = char(unit & 0xFF), high = char(unit >> 8);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        return bytes;
    };
    const std::u16string lines = line + u"\r\nz\r\n";
    const std::string utf8 = "\"\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F\";\"\xD0\x9D\xD0\xB0\xD1\x81\xD0\xBE\xD1\x81\";"
                             "\"\xF0\x9D\x84\x9E\"\r\nz\r\n";
    const FormCase cases[] = {
        {"little-endian", utf16(u"\uFEFF" + lines, false), line + u"\n", u"z\n"},
        {"big-endian", utf16(u"\uFEFF" + lines, true), line + u"\n", u"z\n"},
        {"utf-8", "\xEF\xBB\xBF" + utf8, line + u"\n", u"z\n"},
        // A lone continuation byte, a sequence cut short, an overlong form and a surrogate.
        {"utf-8 broken", "\xEF\xBB\xBF" "a\x80" "b\xC3" "c\xC0\xAF" "d\xED\xA0\x80\r\n", u"a\uFFFDb\uFFFDc\uFFFDd\uFFFD\n", u""},
    };
    for (const FormCase& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string path = Path("form.txt");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << row.bytes;
        EXPECT_TRUE(CStdioFileEx::StartsWithUnicodeMark(path));
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(path, CStdioFileEx::Mode::Read));
        ASSERT_TRUE(file.IsUnicode());
        std::u16string read;
        ASSERT_TRUE(file.ReadStringW(read));
        EXPECT_EQ(read, row.first);
        EXPECT_EQ(file.ReadStringW(read), !row.second.empty());
        if (!row.second.empty())
            EXPECT_EQ(read, row.second);
    }
    const std::string plain = Path("plain.txt");
    std::ofstream(plain, std::ios::binary) << "\xEF\xBB" "x\r\n";
    EXPECT_FALSE(CStdioFileEx::StartsWithUnicodeMark(plain));
}
