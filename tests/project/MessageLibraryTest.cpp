#include "adapters/core/TOTextLibrary.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextPrintDevice.h"
#include "core/Validation.h"
#include "drivers/DriverSelection.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryText.h"
#include "model/DUnicodeCharacters.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "raster/fonts/UnicodeGlyphs.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/FrameData.h"
#include "tests/support/ScriptedMessage.h"
#include "tests/support/SimulatedTerminal.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TestFiles.h"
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
    if (auto* lang = dynamic_cast<DTextLibraryTextLang*>(table.GetText(number)))
        return lang->m_text.GetString();
    auto* message = dynamic_cast<DTextLibraryText*>(table.GetText(number));
    return message ? message->m_text.GetText() : "<none>";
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

std::unique_ptr<DTextLibraryText> MessageText(std::uint32_t number, const std::string& text)
{
    auto entry = std::make_unique<DTextLibraryText>();
    entry->SetNumber(number);
    entry->m_text.AssignIndexText(text);
    return entry;
}

// Sends the library to a terminal that acknowledges every frame; the frames it received.
std::vector<Bytes> Download(DTextLibrary& library, TransferVariant variant, std::uint32_t* bytesDone = nullptr)
{
    SimulatedTerminal terminal;
    TransferMessage message(variant);
    message.AttachLink(std::make_unique<ScriptedTerminalLink>(terminal));
    EXPECT_TRUE(library.WriteToTerminal(message));
    EXPECT_EQ(message.GetState(), kStateMessageLibrary);
    if (bytesDone)
        *bytesDone = message.GetBytesDone();
    return terminal.Frames();
}

// Reads received frames into the library one after the other, as an upload does.
void Upload(const std::vector<Bytes>& frames, DTextLibrary& library, TransferVariant variant)
{
    TransferMessage upload(variant);
    for (const Bytes& frame : frames) {
        ASSERT_TRUE(upload.ParseFrame(frame));
        EXPECT_TRUE(library.ReadFromTerminal(upload));
    }
}

// Frames of the 100-byte variant: four sequence digits.
std::vector<Bytes> SmallFrames(std::initializer_list<std::string> data)
{
    std::vector<Bytes> frames;
    for (const std::string& d : data)
        frames.push_back(RecordFrame("TL", d, unsigned(frames.size()), 4));
    return frames;
}

// Entries added out of number order; the longest text has 26 characters.
void AddPumpTexts(DTextLibraryTable& table)
{
    const std::pair<std::uint32_t, const char*> texts[] = {
        {12, "Tank full"},   {1, "Pump 1 on"},  {5, "Pump 3 tripped by overload"}, {2, "Pump 1 off"},
        {8, "Valve stuck - call service"}, {3, "Pump 2 on"}, {6, "Valve open"}, {4, "Pump 2 off"},
        {7, "Valve closed"}};
    for (const auto& [number, text] : texts)
        ASSERT_NE(table.IsLang() ? table.AddText(*LangText(number, text)) : table.AddText(*MessageText(number, text)),
                  nullptr);
}

// A message table on a model without multi-language texts and a language table on one with them:
// the header in the first frame, each entry whole in one frame, the BEL last; each reads back equal.
TEST_F(MessageLibrary, TablesSpanFramesAndReadBackEqual)
{
    const std::string entries[] = {"1\nPump 1 on\n2\nPump 1 off\n3\nPump 2 on\n4\nPump 2 off\n",
                                   "5\nPump 3 tripped by overload\n6\nValve open\n7\nValve closed\n",
                                   "8\nValve stuck - call service\n12\nTank full\n\x07"};
    struct Case
    {
        std::uint32_t model;
        std::uint32_t number;
        const char* header;
        std::uint32_t bytesDone;  // the entries' sizes
    };
    const Case cases[] = {
        {kTarvik30_200, 7, "LIB.007\n\x05" "26\nPumps\n", 9 * 21 + 121},
        {kTarvik30_400, 1000, "LIB1000\n\x05" "26\nPumps\n", 9 * 8 + 121},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        Use(c.model);
        DTextLibrary library;
        DTextLibraryTable& table = *library.AddTable(*Table(c.number, c.number >= 1000, "Pumps"));
        AddPumpTexts(table);
        std::uint32_t bytesDone = 0;
        const std::vector<Bytes> frames = Download(library, TransferVariant::J50, &bytesDone);
        EXPECT_EQ(frames, SmallFrames({c.header + entries[0], entries[1], entries[2]}));
        EXPECT_EQ(bytesDone, c.bytesDone);

        DTextLibrary back;
        Upload(frames, back, TransferVariant::J50);
        EXPECT_TRUE(back.IsEquivalent(library));
        ASSERT_NE(back.GetTableAt(0), nullptr);
        EXPECT_EQ(back.GetTableAt(0)->IsLang(), c.number >= 1000);
    }
}

// A 16-bit table carries its flag where the model offers it; each unit goes as four upper-case
// hexadecimal digits.
TEST_F(MessageLibrary, SixteenBitTablesGoAsHexadecimalUnitsWithTheirFlag)
{
    Use(kTarvik30_420);
    DTextLibrary library;
    DTextLibraryTable& table = *library.AddTable(*Table(1201, true, "Svenska"));
    table.AddText(*LangText(1, "AB"));
    table.AddText(*LangText(2, AnsiToOem("\xC5sa")));
    table.SetUniCode(true);
    const std::vector<Bytes> frames = Download(library, TransferVariant::J50);
    EXPECT_EQ(frames, SmallFrames({"LIB1201\n\x05" "3\nSvenska\nY\n1\n00410042\n2\n00C500730061\n\x07"}));
    DTextLibrary back;
    Upload(frames, back, TransferVariant::J50);
    EXPECT_TRUE(back.IsEquivalent(library));
    ASSERT_NE(back.GetTableAt(0), nullptr);
    EXPECT_EQ(static_cast<DTextLibraryTextLang&>(*back.GetTableAt(0)->GetText(2)).GetWideText(), u"\u00C5sa");

    // Without the model's 16-bit tables the header has no flag, and none is read.
    Use(kTarvik30_400);
    DTextLibrary plain;
    plain.AddTable(*Table(1201, true, "Svenska"));
    EXPECT_EQ(Download(plain, TransferVariant::J50), SmallFrames({"LIB1201\n\x05" "0\nSvenska\n\x07"}));
}

// The characters of 16-bit tables go to the terminal with their glyphs ("UC"): a code (from 32768 up
// a negative number) and 64 hexadecimal digits each, a character without a glyph as a lit square,
// no character split between frames. A model without 16-bit tables gets nothing.
TEST_F(MessageLibrary, UnicodeCharactersGoWithTheirGlyphs)
{
    Bytes glyphRecord = {0x00, 0x4E};
    glyphRecord.resize(34, 0x11);
    SetUnicodeGlyphRecords(glyphRecord);
    DTextLibrary library;
    DTextLibraryTable& table = *library.AddTable(*Table(DTextLibraryTable::kFirstUserLanguage, true, "English"));
    table.AddText(*LangText(1, "x"));
    table.SetUniCode(true);
    static_cast<DTextLibraryTextLang&>(*table.GetText(1)).m_textW.SetWideText(u"\u4E00\uFF01");

    Use(kTarvik30_400);
    ScriptedMessage none;
    EXPECT_TRUE(DUnicodeCharacters::WriteToTerminal(none.message, library, true));
    EXPECT_TRUE(none.terminal.Frames().empty());

    Use(kTarvik30_420);
    ScriptedMessage out(TransferVariant::J50);
    ASSERT_TRUE(DUnicodeCharacters::WriteToTerminal(out.message, library, true));
    EXPECT_EQ(out.message.GetState(), kStateUnicodeCharacters);
    std::string data;
    for (const Bytes& frame : out.terminal.Frames()) {
        EXPECT_EQ(std::string(frame.begin() + 7, frame.begin() + 9), "UC");
        const std::string part(frame.begin() + 12, frame.end() - 3);  // four sequence digits
        EXPECT_EQ(std::count(part.begin(), part.end(), '\n') % 2, 0) << part;
        data += part;
    }
    EXPECT_GT(out.terminal.Frames().size(), 20u);
    ASSERT_EQ(data.front(), '\x05');
    ASSERT_EQ(data.back(), '\x07');
    EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 2 * (2 + 223 + 1));
    EXPECT_NE(data.find("\n19968\n" + std::string(64, '1') + "\n"), std::string::npos);
    EXPECT_NE(data.find("\n-255\n" + std::string(64, 'F') + "\n"), std::string::npos);
    ResetUnicodeGlyphTable();
}

// A received 16-bit text is read from hexadecimal digits only: the text ends at the first group
// holding anything else; a short last group counts as far as it goes.
TEST_F(MessageLibrary, SixteenBitEntriesReadOnlyHexadecimalGroups)
{
    Use(kTarvik30_420);
    ObjectAdapter* adapter = m_model->GetAdapter(AdapterKind::TextLibraryText);
    ASSERT_NE(adapter, nullptr);
    const std::pair<const char*, std::u16string> cases[] = {
        {"00410042", u"AB"}, {"03a9", u"\u03A9"}, {"0041004", u"A\u0004"}, {"00410G42", u"A"},
        {"0041+042", u"A"},  {"0041 042", u"A"}, {"0x41", u""},            {"", u""}};
    for (const auto& [hex, text] : cases) {
        Received received(std::string("5\n") + hex + "\n");
        DTextLibraryTextLang entry;
        entry.m_uniCode.SetValue(true);
        EXPECT_EQ(adapter->ReadObject(received.message, entry), 1) << hex;
        EXPECT_EQ(entry.GetNumber(), 5u) << hex;
        EXPECT_EQ(entry.GetWideText(), text) << hex;
    }
    // Without a number there is no entry.
    Received empty("\x07");
    DTextLibraryTextLang entry;
    EXPECT_EQ(adapter->ReadObject(empty.message, entry), 0);
}

// A table that cannot go whole fails the library's download with state 38: a header larger than a
// frame (nothing is sent), an entry larger than an empty frame, a refused frame.
TEST_F(MessageLibrary, TablesThatCannotGoFailWithState38)
{
    struct Case
    {
        const char* what;
        std::uint32_t model;
        std::unique_ptr<DTextLibraryTable> table;
        std::vector<TerminalAnswer> answers;
        std::size_t framesSent;
        const char* info;
    };
    std::vector<Case> cases;
    cases.push_back({"a long description", kTarvik30_400, Table(1, false, std::string(150, 'd')), {}, 0,
                     "The LIB0001 record does not fit into one transfer frame"});
    cases.push_back({"a long 16-bit text", kTarvik30_420, Table(1000, true), {}, 1, nullptr});
    cases.back().table->AddText(*LangText(1, std::string(30, 'x')));
    cases.back().table->SetUniCode(true);
    cases.push_back({"a refused frame", kTarvik30_400, Table(2), std::vector<TerminalAnswer>(8, TerminalAnswer::Nak),
                     4, nullptr});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use(c.model);
        DTextLibrary library;
        library.AddTable(*c.table);
        SimulatedTerminal terminal;
        terminal.Script(c.answers);
        TransferMessage message(TransferVariant::J50);
        message.AttachLink(std::make_unique<ScriptedTerminalLink>(terminal));
        EXPECT_FALSE(library.WriteToTerminal(message));
        EXPECT_EQ(message.GetState(), kStateError);
        EXPECT_EQ(terminal.Frames().size(), c.framesSent);
        if (c.info) {
            EXPECT_EQ(message.GetInfoText(), c.info);
        }
    }
}

TEST_F(MessageLibrary, TablesGoToTheTerminalInOrderAndComeBackFrameByFrame)
{
    SteppedClock clock;
    Use(kTarvik30_400);
    DTextLibrary library;
    for (std::uint32_t number : {1205u, 1100u, 1150u, 3u})
        library.AddTable(*Table(number, number >= 1000))->AddText(*LangText(1, "t" + std::to_string(number)));

    // Table 1100 goes, the other built-in tables never reach the terminal.
    const std::vector<Bytes> expected = {RecordFrame("TL", "LIB0003\n\x05" "2\n\n1\nt3\n\x07"),
                                         RecordFrame("TL", "LIB1100\n\x05" "5\n\n1\nt1100\n\x07"),
                                         RecordFrame("TL", "LIB1205\n\x05" "5\n\n1\nt1205\n\x07")};
    EXPECT_EQ(Download(library, TransferVariant::Base), expected);

    // Upload: a record's first frame makes the table, a later frame goes on with it, and a new
    // record of an existing number continues that table.
    DTextLibrary received;
    TransferMessage upload;
    const std::pair<unsigned, const char*> frames[] = {{0, "LIB1003\n\x05" "3\nNames\n1\none\n"},
                                                       {1, "2\ntwo\n\x07"},
                                                       {0, "LIB0007\n\x05" "4\n\n5\nfive\n\x07"},
                                                       {0, "LIB1003\n\x05" "5\n\n3\nthree\n\x07"},
                                                       {0, "LIBRARY\n\x05" "0\n\n\x07"}};
    for (const auto& [sequence, data] : frames) {
        ASSERT_TRUE(upload.ParseFrame(RecordFrame("TL", data, sequence)));
        EXPECT_TRUE(received.ReadFromTerminal(upload)) << data;
        EXPECT_EQ(upload.GetState(), kStateMessageLibrary);
    }
    // A name of another form gives table 0.
    EXPECT_EQ(Numbers(received), (std::vector<std::uint32_t>{0, 7, 1003}));
    DTextLibraryTable& language = *received.GetTableAt(2);
    EXPECT_TRUE(language.IsLang());
    EXPECT_EQ(language.m_descr.GetString(), "Names");
    EXPECT_EQ(TextOf(language, 1) + TextOf(language, 2) + TextOf(language, 3), "onetwothree");
    EXPECT_FALSE(received.GetTableAt(1)->IsLang());
    EXPECT_EQ(TextOf(*received.GetTableAt(1), 5), "five");

    // Without the model's table adapter a table neither goes nor comes.
    Use(kTarvik5_100);
    TransferMessage message;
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

// A project's message and language tables go out through its model's adapters and come back into
// another project equal.
TEST_F(MessageLibraryProjects, LibraryGoesToTheTerminalAndComesBackIntoAnotherProject)
{
    DTextLibraryTable* messages = Library(0).AddTable(*Table(4, false, "Messages"));
    messages->AddText(*MessageText(2, "Pump off"));
    messages->AddText(*MessageText(1, "Pump on"));
    Library(0).AddTable(*Table(1000, true, "English"))->AddText(*LangText(10, AnsiToOem("Caf\xE9")));
    EXPECT_FALSE(m_projects[0]->IsEquivalent(*m_projects[1]));

    Upload(Download(Library(0), TransferVariant::Base), Library(1), TransferVariant::Base);
    EXPECT_EQ(Numbers(Library(1)), (std::vector<std::uint32_t>{4, 1000}));
    EXPECT_TRUE(m_projects[0]->IsEquivalent(*m_projects[1]));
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
