#include "adapters/core/TOTextLibrary.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextConversion.h"
#include "core/TextPrintDevice.h"
#include "core/Validation.h"
#include "drivers/DriverSelection.h"
#include "model/items/DTextLibrary.h"
#include "model/items/DTextLibraryText.h"
#include "platform/RecordingUserInteraction.h"
#include "project/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/SimulatedTerminal.h"
#include "tests/support/SteppedClock.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kTarvik30_200 = 92;  // no multi-language texts, 16384-byte tables
constexpr std::uint32_t kTarvik30_400 = 111; // multi-language texts, 65536-byte tables
constexpr std::uint32_t kTarvik30_420 = 129; // 16-bit language tables
constexpr std::uint32_t kTarvik10_200 = 88;  // descriptions as long as a display row
constexpr std::uint32_t kTarvik5_100 = 87;   // no message library

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::unique_ptr<DTextLibraryTable> Table(std::uint32_t number, bool lang = false, const std::string& descr = {})
{
    auto table = std::make_unique<DTextLibraryTable>(lang);
    table->SetNumber(number);
    table->m_descr.SetText(descr);
    return table;
}

std::unique_ptr<DTextLibraryTextLang> LangText(std::uint32_t number, const std::string& text)
{
    auto entry = std::make_unique<DTextLibraryTextLang>();
    entry->SetNumber(number);
    entry->m_text.SetText(text);
    return entry;
}

std::string TextOf(DTextLibraryTable& table, std::uint32_t number)
{
    auto* entry = dynamic_cast<DTextLibraryTextLang*>(table.GetText(number));
    return entry ? entry->m_text.GetString() : "<none>";
}

std::vector<std::uint32_t> Numbers(const DTextLibrary& library)
{
    std::vector<std::uint32_t> numbers;
    for (const auto& child : library.Children())
        numbers.push_back(static_cast<const DTextLibraryTable&>(*child).GetNumber());
    return numbers;
}

class MessageLibrary : public testing::Test
{
protected:
    void Use(std::uint32_t modelId)
    {
        m_current.reset();
        m_model = CreateTerminal(modelId);
        ASSERT_NE(m_model, nullptr);
        m_current = std::make_unique<ScopedCurrentTerminal>(m_model.get());
    }

    std::unique_ptr<Terminal> m_model;
    std::unique_ptr<ScopedCurrentTerminal> m_current;
};

TEST_F(MessageLibrary, TablesKeepTheirOrderAndBuiltInTablesStayOutOfTheSize)
{
    Use(kTarvik30_400);
    DTextLibrary library;
    for (std::uint32_t number : {5u, 1102u, 2u})
        ASSERT_NE(library.AddTable(*Table(number, number >= 1000, "T" + std::to_string(number))), nullptr);
    EXPECT_EQ(Numbers(library), (std::vector<std::uint32_t>{2, 5, 1102}));

    DTextLibraryTable& two = *library.GetTableAt(0);
    DTextLibraryTable& five = *library.GetTableAt(1);
    DTextLibraryTable& builtIn = *library.GetTableAt(2);
    ASSERT_NE(builtIn.AddText(*LangText(1, "built in")), nullptr);
    // A table's memory: the headers and overheads of the model (28 + 16 + 10, 2 + 2), 6, the
    // description and its end.
    EXPECT_EQ(two.GetSize(), 65u + 2);
    EXPECT_GT(builtIn.GetSize(), 0u);
    const auto counted = [&] { return library.GetSize() - library.GetOwnSize(); };
    EXPECT_EQ(counted(), two.GetSize() + five.GetSize());
    library.RecalcSize();
    EXPECT_EQ(counted(), two.GetSize() + five.GetSize());
    DTextLibrary copy;
    copy.CopyFrom(library);
    EXPECT_EQ(copy.GetSize() - copy.GetOwnSize(), two.GetSize() + five.GetSize());

    // An existing number is found again, its contents untouched, for tables and texts alike.
    ASSERT_NE(five.AddText(*LangText(7, "seven")), nullptr);
    const auto other = Table(5, false, "other");
    ASSERT_NE(other->AddText(*LangText(7, "replaced")), nullptr);
    EXPECT_EQ(library.AddTable(*other), &five);
    EXPECT_EQ(five.m_descr.GetString(), "T5");
    EXPECT_EQ(five.AddText(*LangText(7, "replaced")), five.GetText(7));
    EXPECT_EQ(TextOf(five, 7), "seven");
    // An update takes the new contents and the size follows.
    const std::uint32_t before = five.GetSize();
    ASSERT_NE(five.UpdateText(*LangText(7, "seven more")), nullptr);
    EXPECT_EQ(TextOf(five, 7), "seven more");
    EXPECT_EQ(five.GetSize(), before + 5);
    EXPECT_EQ(five.UpdateText(*LangText(8, "none")), nullptr);
    EXPECT_EQ(five.GetMaxTextLength(), 10u);

    library.RemoveBuiltInTables();
    EXPECT_EQ(Numbers(library), (std::vector<std::uint32_t>{2, 5}));
}

TEST_F(MessageLibrary, SixteenBitTextsGoBackToTheSameAnsiTexts)
{
    Use(kTarvik30_420);
    DTextLibrary library;
    DTextLibraryTable& table = *library.AddTable(*Table(1000, true));
    const std::vector<std::string> texts = {"plain", "\xC5sa \xC4pple \xF6l", "\xA3 5", ""};
    for (std::uint32_t i = 0; i < texts.size(); ++i)
        table.AddText(*LangText(i + 1, AnsiToOem(texts[i])));
    const std::uint32_t size8 = table.GetSize();

    table.SetUniCode(true);
    EXPECT_TRUE(table.IsUniCode());
    for (std::uint32_t i = 0; i < texts.size(); ++i) {
        auto& entry = static_cast<DTextLibraryTextLang&>(*table.GetText(i + 1));
        EXPECT_TRUE(entry.m_uniCode.GetValue());
        EXPECT_EQ(entry.GetWideText(), AnsiToUtf16(texts[i]));
        entry.m_text.SetText("stale");
    }
    EXPECT_GT(table.GetSize(), size8);
    EXPECT_EQ(library.GetSize() - library.GetOwnSize(), table.GetSize());

    table.SetUniCode(false);
    for (std::uint32_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(TextOf(table, i + 1), AnsiToOem(texts[i]));
        EXPECT_FALSE(static_cast<DTextLibraryTextLang&>(*table.GetText(i + 1)).m_uniCode.GetValue());
    }
    EXPECT_EQ(table.GetSize(), size8);
}

TEST_F(MessageLibrary, TableChecksFollowTheModel)
{
    struct Case
    {
        const char* what;
        std::uint32_t model;
        std::unique_ptr<DTextLibraryTable> table;
        std::size_t entries;  // language texts of 100 characters
        int code;
        const char* failing;
    };
    const std::string descr41(41, 'd');
    std::vector<Case> cases;
    cases.push_back({"a message table numbered 1000", kTarvik30_200, Table(1000), 0, kErrOutOfRange, "No"});
    cases.push_back({"a language table numbered 1000", kTarvik30_200, Table(1000, true), 0, kValid, nullptr});
    cases.push_back({"41 characters without multi-language texts", kTarvik30_200, Table(1, false, descr41), 0,
                     kErrStringTooLong, "Descr"});
    cases.push_back({"41 characters with multi-language texts", kTarvik30_400, Table(1, false, descr41), 0, kValid,
                     nullptr});
    cases.push_back({"a control character", kTarvik30_400, Table(1, false, "a\tb"), 0, kErrInvalidCharacter, "Descr"});
    cases.push_back({"a language table of 21,600 bytes on 16384", kTarvik30_200, Table(1001, true), 200,
                     kErrLanguageTableTooLarge, "Descr"});
    cases.push_back({"the same table on 65536", kTarvik30_400, Table(1001, true), 200, kValid, nullptr});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use(c.model);
        for (std::uint32_t n = 1; n <= c.entries; ++n)
            c.table->AddText(*LangText(n, std::string(100, 'x')));
        auto* adapter = dynamic_cast<TOTextLibraryTable*>(m_model->GetAdapter(AdapterKind::TextLibraryTable));
        ASSERT_NE(adapter, nullptr);
        DDataField* failing = nullptr;
        EXPECT_EQ(adapter->ValidateObject(*c.table, failing), c.code);
        EXPECT_EQ(failing ? std::string(failing->GetKeyName()) : "", c.failing ? c.failing : "");
        ClearPendingMessage();
        EXPECT_EQ(c.table->Verify(0), c.code == kValid);
        EXPECT_EQ(GetLastValidationCode(), c.code);
        // The description field takes the same limit.
        EXPECT_EQ(c.table->m_descr.IsValidText(descr41), m_model->HasAdapterKind(AdapterKind::SetupMultiLanguage));
    }

    // The J200 family's description fills a display row; without the adapter there are no limits.
    Use(kTarvik10_200);
    auto* j200 = dynamic_cast<TOTextLibraryTable*>(m_model->GetAdapter(AdapterKind::TextLibraryTable));
    ASSERT_NE(j200, nullptr);
    EXPECT_EQ(j200->GetMaxDescrLength(), std::size_t(m_model->GetDisplay()->GetTextCols()));
    DTextLibraryTable table;
    EXPECT_EQ(table.GetLibraryCapacity(), 16384u);
    EXPECT_EQ(table.GetMaxTextCount(), 512u);
    Use(kTarvik5_100);
    EXPECT_EQ(table.GetLibraryCapacity(), 0u);
    EXPECT_EQ(table.GetMaxTextCount(), 0u);
    for (const auto& [model, unicode] : {std::pair{kTarvik30_400, false}, std::pair{kTarvik30_420, true}}) {
        Use(model);
        EXPECT_EQ(SupportsUnicodeTexts(*m_model), unicode) << model;
    }
}

// Entry texts take the model's limit (150 with multi-language texts, else 40 or a display row)
// and its checks; a line end is a valid character, other control characters are not.
TEST_F(MessageLibrary, EntryTextsTakeTheModelsLimitAndChecks)
{
    for (const std::uint32_t model : {kTarvik30_400, kTarvik30_200, kTarvik10_200}) {
        Use(model);
        const std::size_t limit = model == kTarvik30_400   ? 150
                                  : model == kTarvik30_200 ? 40
                                                           : std::size_t(m_model->GetDisplay()->GetTextCols());
        DTextLibraryText message;
        DTextLibraryTextLang lang;
        EXPECT_TRUE(message.IsSupportedByTerminal()) << model;
        EXPECT_EQ(message.m_text.GetMaxLength(), limit) << model;
        EXPECT_EQ(lang.m_text.GetMaxLength(), limit) << model;
        EXPECT_TRUE(message.m_text.IsValidText(std::string(limit, 'a'))) << model;
        EXPECT_FALSE(message.m_text.IsValidText(std::string(limit + 1, 'a'))) << model;
        EXPECT_TRUE(lang.m_text.IsValidText("Pump\ron")) << model;
        EXPECT_FALSE(lang.m_text.IsValidText("Pump\x01")) << model;
        message.m_text.SetText("Pump\x02");
        EXPECT_FALSE(message.Verify(0)) << model;
        message.m_text.SetText("Pump on");
        EXPECT_TRUE(message.Verify(0)) << model;
    }
    Use(kTarvik5_100);
    DTextLibraryText message;
    EXPECT_FALSE(message.IsSupportedByTerminal());
    EXPECT_EQ(message.m_text.GetMaxLength(), 0u);
}

// Initialize gives both entry kinds the entry adapter's defaults; without the adapter they stay.
TEST_F(MessageLibrary, InitializeTakesTheEntryAdaptersDefaults)
{
    for (const auto& [model, reset] : {std::pair{kTarvik30_400, true}, {kTarvik5_100, false}}) {
        Use(model);
        DTextLibraryText message;
        DTextLibraryTextLang lang;
        message.SetNumber(12);
        message.m_text.SetText("Pump");
        lang.SetNumber(7);
        lang.m_text.SetText("Fan");
        message.Initialize();
        lang.Initialize();
        EXPECT_EQ(message.GetNumber(), reset ? 0u : 12u) << model;
        EXPECT_EQ(message.m_text.GetText(), reset ? "" : "Pump") << model;
        EXPECT_EQ(lang.GetNumber(), reset ? 0u : 7u) << model;
        EXPECT_EQ(lang.m_text.GetString(), reset ? "" : "Fan") << model;
    }
}

// A line end is the one control character an entry text may hold (the text form keeps it): the
// checks of the whole entry agree with the field checks.
TEST_F(MessageLibrary, EntryChecksAcceptTheLineEndTheTextFormKeeps)
{
    Use(kTarvik30_400);
    for (const auto& [text, valid] : {std::pair{"Pump\ron", true}, {"Pump\x01", false}}) {
        DTextLibraryText message;
        DTextLibraryTextLang lang;
        message.m_text.SetText(text);
        lang.m_text.SetText(text);
        EXPECT_EQ(lang.m_text.IsValid(), valid) << text;
        EXPECT_EQ(lang.Verify(0), valid) << text;
        EXPECT_EQ(message.Verify(0), valid) << text;
    }
}

// The stand-in table record: "LIB<number>", then number and text of each entry in number order;
// reading takes the header from a record's first frame and entries from every frame.
class TableRecords final : public TObject
{
public:
    using TObject::TObject;
    int WriteObject(TransferMessage& message, DBase& object) override
    {
        auto& table = static_cast<DTextLibraryTable&>(object);
        message.BeginMessage(kCodeTextLibrary);
        message.PutString("LIB" + std::to_string(table.GetNumber()));
        for (DBase* entry = table.FirstByKey(); entry; entry = table.NextByKey()) {
            auto& text = static_cast<DTextLibraryTextLang&>(*entry);
            message.PutUShort(text.GetNumber());
            message.PutString(text.m_text.GetString());
        }
        return message.SendAndConfirm(0, false) ? 1 : 0;
    }
    int ReadObject(TransferMessage& message, DBase& object) override
    {
        auto& table = static_cast<DTextLibraryTable&>(object);
        std::string text;
        if (message.GetReceivedFrame().sequenceNumber == 0) {
            message.GetString(text);
            table.SetNumber(std::uint32_t(std::stoul(text.substr(3))));
            table.m_lang.SetValue(true);
        }
        std::uint32_t number = 0;
        while (message.GetULong(number) && message.GetString(text))
            table.AddText(*LangText(number, text));
        return 1;
    }
};

TEST_F(MessageLibrary, TablesGoToTheTerminalInOrderAndComeBackFrameByFrame)
{
    SteppedClock clock;
    const std::unique_ptr<Terminal> probe = CreateTerminal(kTarvik30_400);
    ScopedCreator<AdapterCreator> records(AdapterCreators(),
                                          probe->GetAdapterVariantName(AdapterKind::TextLibraryTable),
                                          &CreateAdapter<TableRecords>);
    Use(kTarvik30_400);
    DTextLibrary library;
    for (std::uint32_t number : {1205u, 1100u, 1150u, 3u})
        library.AddTable(*Table(number, number >= 1000))->AddText(*LangText(1, "t" + std::to_string(number)));

    SimulatedTerminal terminal;
    TransferMessage message;
    message.AttachLink(std::make_unique<ScriptedTerminalLink>(terminal));
    ASSERT_TRUE(library.WriteToTerminal(message));
    EXPECT_EQ(message.GetState(), kStateMessageLibrary);
    // Table 1100 goes, the other built-in tables never reach the terminal.
    const std::vector<Bytes> expected = {RecordFrame("TL", "LIB3\n1\nt3\n"), RecordFrame("TL", "LIB1100\n1\nt1100\n"),
                                         RecordFrame("TL", "LIB1205\n1\nt1205\n")};
    EXPECT_EQ(terminal.Frames(), expected);

    // A refused frame stops the download.
    SimulatedTerminal refusing;
    refusing.Script(std::vector<TerminalAnswer>(8, TerminalAnswer::Nak));
    TransferMessage failing;
    failing.AttachLink(std::make_unique<ScriptedTerminalLink>(refusing));
    EXPECT_FALSE(library.WriteToTerminal(failing));
    EXPECT_EQ(failing.GetState(), kStateError);

    // Upload: a record's first frame makes the table, a later frame goes on with it, and a new
    // record of an existing number continues that table.
    DTextLibrary received;
    TransferMessage upload;
    const std::pair<unsigned, const char*> frames[] = {
        {0, "LIB1003\n1\none\n"}, {1, "2\ntwo\n"}, {0, "LIB7\n5\nfive\n"}, {0, "LIB1003\n3\nthree\n"}};
    for (const auto& [sequence, data] : frames) {
        ASSERT_TRUE(upload.ParseFrame(RecordFrame("TL", data, sequence)));
        EXPECT_TRUE(received.ReadFromTerminal(upload)) << data;
        EXPECT_EQ(upload.GetState(), kStateMessageLibrary);
    }
    EXPECT_EQ(Numbers(received), (std::vector<std::uint32_t>{7, 1003}));
    DTextLibraryTable& language = *received.GetTableAt(1);
    EXPECT_EQ(TextOf(language, 1) + TextOf(language, 2) + TextOf(language, 3), "onetwothree");
    EXPECT_EQ(TextOf(*received.GetTableAt(0), 5), "five");

    // Without the model's table adapter a table neither goes nor comes.
    Use(kTarvik5_100);
    EXPECT_FALSE(library.GetTableAt(0)->WriteToTerminal(message));
    EXPECT_FALSE(library.GetTableAt(0)->ReadFromTerminal(upload));
}

class MessageLibraryProjects : public testing::Test
{
protected:
    void SetUp() override
    {
        UseShippedDrivers();
        const DriverSelectionTexts driver = CreateTerminal(kTarvik30_400)->GetDefaultDriver();
        const DriverSelection selection(driver.driverId, driver.protocol, driver.model);
        for (DProject*& project : m_projects) {
            ASSERT_TRUE(m_main.NewProjectFor(kTarvik30_400, selection));
            project = m_main.GetCurrentProject();
        }
    }
    DTextLibrary& Library(int side) { return *m_projects[side]->Get<DTextLibrary>(DProject::kTextLibrary); }

    RecordingUserInteraction m_user;
    DMain m_main;
    DProject* m_projects[2] = {};
};

TEST_F(MessageLibraryProjects, ProjectsDifferingInAMessageTextCompareAsDifferent)
{
    for (int side = 0; side < 2; ++side) {
        DTextLibraryTable* table = Library(side).AddTable(*Table(4, true, "Messages"));
        ASSERT_NE(table, nullptr);
        table->AddText(*LangText(1, "Pump on"));
    }
    EXPECT_TRUE(m_projects[0]->IsEquivalent(*m_projects[1]));

    Library(1).GetTableAt(0)->UpdateText(*LangText(1, "Pump off"));
    EXPECT_FALSE(m_projects[0]->IsEquivalent(*m_projects[1]));
    EXPECT_FALSE(Library(0).IsEquivalent(Library(1)));
    Library(1).GetTableAt(0)->UpdateText(*LangText(1, "Pump on"));
    EXPECT_TRUE(Library(0).IsEquivalent(Library(1)));

    // Built-in tables never reach the terminal: they make no difference. A table on one side only
    // does, on either side.
    Library(0).AddTable(*Table(1105, true, "built in"));
    EXPECT_TRUE(Library(0).IsEquivalent(Library(1)));
    Library(1).AddTable(*Table(9, true));
    EXPECT_FALSE(Library(0).IsEquivalent(Library(1)));
    EXPECT_FALSE(Library(1).IsEquivalent(Library(0)));
}

TEST_F(MessageLibraryProjects, ListingMatchesTheGoldenText)
{
    PrintSelection selection;
    selection.printAll = 1;
    {
        TextPrintDevice device;
        PrintDocument(device, Library(0), selection, 240, 64);
        EXPECT_EQ(device.GetText(), "") << "a library without tables prints nothing";
    }
    DTextLibraryTable* messages = Library(0).AddTable(*Table(4, true, "Messages"));
    messages->AddText(*LangText(2, "Pump off"));
    messages->AddText(*LangText(1, "Pump on"));
    DTextLibraryTable* language = Library(0).AddTable(*Table(1000, true, "English"));
    language->AddText(*LangText(10, AnsiToOem("Caf\xE9")));
    TextPrintDevice device;
    PrintDocument(device, Library(0), selection, 240, 64);
    EXPECT_EQ(device.GetText(), ReadFile(fs::path(HMI_TEST_DATA_DIR) / "messagelibrary.listing.txt"));
}

} // namespace
