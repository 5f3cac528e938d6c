/*
 * Tests how a project is received from a terminal and compared with one. In some tests the frames
 * a terminal would send are written by the project's own adapters and played back from a script;
 * in others the terminal's side accepts a real download and returns it, in process, over a
 * pseudo-terminal or over TCP/IP. The result is checked by comparing projects, with the
 * differences read from the global verify list, which is deleted after each test. Further tests
 * cover texts in several languages, a refused upload, the transfer of the text library alone,
 * driver configurations spread over frames and the return of dynamics to their objects.
 */
#include "core/DFuncContainer.h"
#include "core/VerifyList.h"
#include "drivers/DriverDll.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DTextBlock.h"
#include "model/DFunc.h"
#include "model/DGrTextKinds.h"
#include "model/DDriverConfig.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DKey.h"
#include "model/DLED.h"
#include "model/DLEDContainer.h"
#include "model/DTxStaticText.h"
#include "model/DGrStaticText.h"
#include "model/DTimeChContainer.h"
#include "model/DTimeChannel.h"
#include "model/ProjectTextIndex.h"
#include "model/DKeyContainer.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "model/DJkey.h"
#include "model/DSetup.h"
#include "model/DSetupModem.h"
#include "model/DSetupNetServices.h"
#include "model/DSetupOnline.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/NewProjectDefaults.h"
#include "project/ProjectTransfer.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "tests/project/EveryKindBlocks.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/PtyTerminal.h"
#include "tests/support/ScopedPumpHook.h"
#include "platform/Profile.h"
#include "tests/support/ScriptedMessage.h"
#include "tests/support/TcpTerminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferOptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kTarvik30_400 = 111;

// A record the terminal sends, in the frame of the model's transfers.
Bytes TerminalRecord(TransferVariant variant, std::int32_t code, const std::vector<std::string>& fields,
                     bool enqFirst = false)
{
    // The record is built by the same message class the program sends with, so its framing follows
    // the variant of the model under test.
    TransferMessage message(variant);
    message.BeginMessage(code);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The ENQ goes between the first and the second field: {"1", "7", "X"} becomes "1", ENQ,
        // "7", "X". A record of one field gets none.
        if (enqFirst && i == 1)
            message.PutEnq();
        message.PutString(fields[i]);
    }
    message.BuildFrame();
    const auto bytes = message.GetSendBytes();
    // Copied into a container of its own, since the message that built the bytes ends with this
    // function.
    return Bytes(bytes.begin(), bytes.end());
}

// A message library table with one text, of language texts or plain ones.
std::unique_ptr<DTextLibraryTable> LibraryTable(std::uint32_t number, const std::string& text, bool lang = true)
{
    // The flag chooses the class of the table and of its entry together. Readers cast the entry
    // back by that choice, so the two have to agree.
    auto made = std::make_unique<DTextLibraryTable>(lang);
    made->SetNumber(number);
    std::unique_ptr<DTextLibraryTextBase> entry;
    if (lang) {
        auto language = std::make_unique<DTextLibraryTextLang>();
        language->m_text.SetText(text);
        entry = std::move(language);
    } else {
        auto plain = std::make_unique<DTextLibraryText>();
        plain->m_text.SetText(text);
        entry = std::move(plain);
    }
    // The entry is number 1 in every table made here; the language transfer test reads it back
    // under that number.
    entry->SetNumber(1);
    made->AddText(*entry);
    return made;
}

// Joins two frames into one answer, as needed when an acknowledgement and a record arrive
// together.
Bytes Concat(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Fixture and AddEveryKind supply the contents, Records turns a project into the frames a terminal
// would send, Replay scripts those frames on a link, and Differences reads what a comparison
// found.
class ProjectUpload : public ShippedDriverProjects
{
protected:
    // The fixture: setup, a text block, a graphic block with a jump and a function key.
    DProject& Fixture()
    {
        // The checks in this helper are EXPECT ones because gtest allows ASSERT only in functions
        // returning void.
        DProject& project = NewProject(kTarvik30_400);
        auto* blocks = project.Get<DBlockContainer>(DProject::kBlockList);
        auto* text = dynamic_cast<DTextBlock*>(blocks->CreateBlock(1, false));
        EXPECT_NE(text, nullptr);
        TxCell cell{0, 2};
        EXPECT_TRUE(text->InsertString(cell, "Pump"));
        // Created without a number of its own; the tests look this block up as number 12.
        DGraphicBlock* graphic = NewGraphicBlock(project);
        auto jump = std::make_unique<DGrJump>(20, 30);
        // The jump leads to text block 1. Tests later set it to 0 to have exactly one changed
        // object, reported under "BlockNo".
        jump->m_blockNo.SetValue(1);
        // One property on the jump gives the transfer dynamics to carry, so a test can check that
        // they return to the object they belong to.
        auto functions = std::make_unique<DFuncContainer>();
        auto property = std::make_unique<DDigProp>();
        property->GetPropertyName().SetText("VISIBLE");
        functions->AddTail(std::move(property));
        jump->SetFuncContainer(std::move(functions));
        jump->RecalcSize();
        EXPECT_TRUE(graphic->AddTail(std::move(jump)));
        auto& keys = *project.Get<DKeyContainer>(DProject::kKeys);
        // The key is the first of the terminal's own function key range, so it exists whatever
        // model the project is made for.
        keys.AddKey(std::uint32_t(project.GetTerminal()->GetFunctionKeys()->GetFirst()))->m_io.SetText("M7");
        return project;
    }

    // A graphic and a text block of every kind, an alarm, a LED and a message library table.
    static void AddEveryKind(DProject& project)
    {
        // The terminal keeps half sizes of at least 1 for ellipses (odd sizes) and arcs (even
        // sizes), and a line by its two ends, where the extents 0 and 1 are the same end: the
        // smallest new shapes are given a size the terminal holds.
        auto* blocks = project.Get<DBlockContainer>(DProject::kBlockList);
        DBlock& every = *blocks->CreateBlock(20, true);
        FillGraphicBlock(every);
        struct HeldSize
        {
            std::uint32_t type;
            std::int32_t size;
        };
        // An odd size for the ellipse, an even one for the arc, and for the line an extent above
        // 1, where its two ends differ. Objects of other types keep the size they were filled
        // with.
        constexpr HeldSize kHeld[] = {{kTypeGrEllipse, 5}, {kTypeGrArc, 4}, {kTypeGrLine, 5}};
        for (const auto& child : every.Children())
            for (const HeldSize& held : kHeld)
                if (child->GetType() == held.type) {
                    // The cast relies on the comparison above it: the three listed types are
                    // graphic objects with a width and a height.
                    auto& shape = static_cast<DGrObject&>(*child);
                    shape.SetWidth(held.size);
                    shape.SetHeight(held.size);
                    shape.RecalcSize();
                }
        FillTextBlock(*dynamic_cast<DTextBlock*>(blocks->CreateBlock(21, false)));
        // Done after both blocks have been filled, so that their texts are taken in as well.
        EXPECT_TRUE(project.RefreshAllBlockTexts());
        auto alarm = std::make_unique<DAlarm>();
        alarm->m_ioActive.SetText("M5");
        alarm->m_text.SetText("Pump overheated");
        alarm->AddTail(std::make_unique<DTxStaticString>("Pump overheated", 0, 0));
        alarm->m_groupName.SetText("DEFAULT");
        project.Get<DAlarmContainer>(DProject::kAlarms)->AddTail(std::move(alarm));
        project.Get<DLEDContainer>(DProject::kLeds)->AddLED(3)->m_io.SetText("M6");
        // The table holds plain texts, not language texts, and its number 4 lies outside the range
        // 1100 to 1199 that a language transfer replaces.
        project.Get<DTextLibrary>(DProject::kTextLibrary)->AddTable(*LibraryTable(4, "Tank full", false));
    }

    // What the project's own adapters write of its setup, blocks and keys: what a terminal that
    // received them sends back.
    static std::vector<Bytes> Records(DProject& project)
    {
        // The project is current while its parts are written, and the scripted link collects the
        // frames.
        ScopedCurrentProject current(&project);
        ScriptedMessage out(VariantOf(*project.GetTerminal()));
        out.message.SetProject(&project);
        auto& setup = *project.Get<DSetup>(DProject::kSetup);
        // Parts the model doesn't support are skipped, so the records hold nothing that this
        // terminal could not send.
        const auto write = [&](DBase& part) {
            if (part.IsSupportedByTerminal()) {
                EXPECT_TRUE(part.WriteToTerminal(out.message)) << part.GetTypeDisplayName();
            }
        };
        // The order of these writes is the order of the frames, and Replay plays them unchanged.
        // Moving a part here moves it in the simulated upload too.
        write(setup);
        for (DBase* part : {static_cast<DBase*>(&setup.GetNetConnections()), static_cast<DBase*>(&setup.GetNetServices()),
                            static_cast<DBase*>(&setup.GetNetAccounts()), static_cast<DBase*>(&setup.GetJkeys())})
            write(*part);
        EXPECT_TRUE(project.Get<DBlockContainer>(DProject::kBlockList)->WriteBlocksToTerminal(out.message, {}));
        for (DProject::Part part : {DProject::kAlarmGroups, DProject::kTimeChannels, DProject::kKeys, DProject::kLeds,
                                    DProject::kPasswords, DProject::kTextLibrary, DProject::kSymbols})
            write(*project.GetPart(part));
        write(setup.GetModem());
        write(setup.GetDataBuffert());
        for (DProject::Part part : {DProject::kMacros, DProject::kDataExchange, DProject::kRecipeSignals})
            write(*project.GetPart(part));
        return out.terminal.Frames();
    }

    // The terminal's side of an upload: its identity, its driver, then the records and EOT.
    void Replay(ScriptedMessage& link, const DProject& project, std::vector<Bytes> records, std::int32_t request)
    {
        // The caller passes the request the upload will make, because the opening exchange
        // differs: a full upload from a model with driver download begins with the driver's reply,
        // while a text library transfer has none.
        const TransferVariant variant = link.message.GetVariant();
        std::vector<TerminalAnswer> answers;
        if (request == kCodeEraseProjectAlt && project.GetTerminal()->SupportsDriverDownload()) {
            std::string name;
            std::uint32_t version = 0, code = 0;
            // The reply names the driver the project already has in its first slot, so the
            // terminal and the project agree about it.
            ASSERT_TRUE(project.GetSlotDriver(1)->GetDriverInfo(name, version, code));
            answers.push_back(TerminalAnswer::Sending(
                TerminalRecord(variant, kCodeDriverReply, {"1", std::to_string(code), name, "1", "0", "0"}, true)));
        }
        answers.push_back(TerminalAnswer::Sending(TerminalRecord(variant, kCodeVersion, {"T30", "V4.00"})));
        answers.push_back(TerminalAnswer::Ack);
        // 0x06 is ACK: the request is acknowledged and the first record arrives in the same
        // answer, so there must be at least one record. The others are handed over separately
        // below.
        answers.push_back(TerminalAnswer::Sending(Concat(ReplyFrame(0x06), records.front())));
        link.terminal.Script(answers);
        // The records were passed by value, so the caller's list stays whole and can be replayed.
        // The first one has been sent already; EOT, 0x04, is put behind the rest to end the
        // upload.
        records.erase(records.begin());
        records.push_back(ReplyFrame(0x04));
        link.terminal.Upload(records);
    }

    // One line for each difference, or an empty text when there is no list or nothing in it. It
    // serves as the failure message and for finding the name of a changed field.
    static std::string Differences()
    {
        std::string text;
        if (const CVerifyPointList* list = GetVerifyList())
            for (std::size_t i = 0; i < list->GetCount(); ++i)
                text += list->GetAt(i)->objectText + ": " + list->GetAt(i)->message + "\n";
        return text;
    }

    // The verify list is global and would otherwise still be there for the next test.
    void TearDown() override
    {
        DeleteVerifyList();
        ShippedDriverProjects::TearDown();
    }
};

// The fixture goes to a terminal and comes back into an empty project of the model equal to it;
// compared with the terminal it shows no difference, and one object changed on the terminal is
// reported.
TEST_F(ProjectUpload, AProjectComesBackEqualAndComparesWithTheTerminal)
{
    // Both projects are used side by side from here on: the one sent stays in use after NewProject
    // has made the one that receives.
    DProject& sent = Fixture();
    const std::vector<Bytes> records = Records(sent);
    DProject& project = NewProject(kTarvik30_400);
    project.m_uid.SetText("operator");

    ScriptedMessage link(VariantOf(*project.GetTerminal()));
    Replay(link, project, records, kCodeEraseProjectAlt);
    ASSERT_TRUE(project.ReceiveFromTerminal(link.message, TransferOptions{}, false)) << link.message.GetState();
    EXPECT_EQ(link.message.GetState(), kStateReady);
    EXPECT_EQ(project.m_uid.GetText(), "operator");
    const DBlock* block = project.Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetCount(), 1u);  // the jump, its dynamics back on it
    ASSERT_NE(block->Children().front()->GetFuncContainer(), nullptr);
    EXPECT_EQ(block->Children().front()->GetFuncContainer()->GetCount(), 1u);
    // The receiving project keeps its own m_uid through the upload, as checked above. The other is
    // given the same value so that this field doesn't count as a difference.
    sent.m_uid.SetText("operator");
    EXPECT_TRUE(CompareReportingDifferences(sent, project)) << Differences();

    // Each transfer gets a link of its own with a new script, because the answers are played in
    // sequence.
    ScriptedMessage same(VariantOf(*project.GetTerminal()));
    Replay(same, project, records, kCodeEraseProjectAlt);
    EXPECT_TRUE(project.CompareWithTerminal(same.message, TransferOptions{})) << Differences();
    // A comparison without differences still leaves a list, with nothing in it. No list at all
    // would mean that no comparison took place.
    ASSERT_NE(GetVerifyList(), nullptr);
    EXPECT_EQ(GetVerifyList()->GetCount(), 0u);

    // The change is made in the project whose records stand for the terminal's contents. The open
    // project still jumps to block 1 while the terminal now says 0.
    auto* jump = dynamic_cast<DGrJump*>(sent.Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12)->Children().front().get());
    ASSERT_NE(jump, nullptr);
    jump->m_blockNo.SetValue(0);
    ScriptedMessage changed(VariantOf(*project.GetTerminal()));
    Replay(changed, project, Records(sent), kCodeEraseProjectAlt);
    EXPECT_FALSE(project.CompareWithTerminal(changed.message, TransferOptions{}));
    ASSERT_NE(GetVerifyList(), nullptr);
    ASSERT_GT(GetVerifyList()->GetCount(), 0u);
    EXPECT_NE(Differences().find("BlockNo"), std::string::npos) << Differences();
}

// The whole road through the program's own transfer: the fixture goes into a terminal, comes back
// into a new project of its model equal to what was sent, and compares with the terminal without a
// difference; once another project is in the terminal, the changed object is reported. The same road
// once over a pseudo-terminal and once over TCP/IP with the login that switches the terminal.
TEST_F(ProjectUpload, DownloadedProjectsComeBackAndCompareWithTheTerminal)
{
    TransferOptions options;
    options.CompleteProject = 1;
    options.DriverDownload = 1;
    enum class Road { InProcess, Pty, Tcp };
    for (const Road road : {Road::InProcess, Road::Pty, Road::Tcp}) {
        SCOPED_TRACE(road == Road::Pty ? "pseudo-terminal" : road == Road::Tcp ? "TCP/IP" : "in-process");
        // Each road starts from a new fixture, because the received copy is changed and sent to
        // the terminal at the end of the round.
        DProject& sent = Fixture();
        if (road == Road::InProcess)
            AddEveryKind(sent);
        // Made as File/New makes it: its driver configurations are its drivers' own, as the terminal
        // gives them back.
        InitializeNewProject(sent);
        // Destroyed in reverse order: the link goes first, then the pump hook, then the terminal
        // that the hook's function calls. Declaring them in another order could leave the hook
        // calling a terminal that is gone.
        std::unique_ptr<ScriptedMessage> scripted;
        std::unique_ptr<PtyTerminal> pty;
        std::unique_ptr<TcpTerminal> tcp;
        std::unique_ptr<ScopedPumpHook> hook;
        std::unique_ptr<TransferMessage> linked;
        TransferMessage* message = nullptr;
        if (road == Road::Pty) {
            pty = std::make_unique<PtyTerminal>();
            // The pseudo-terminal's path is entered as COM3, and the link is then opened with
            // index 2, which counts the ports from COM1 as 0.
            Profile::WriteString("Serial ports", "COM3", pty->DevicePath());
            linked = std::make_unique<TransferMessage>(VariantOf(*sent.GetTerminal()));
            pty->Terminal().BehaveAsTerminal(ProfileOf(*linked, *sent.GetTerminal()));
            // The hook gives the terminal's side its turns while the program waits for an answer;
            // it has to be in place before the link is opened.
            hook = std::make_unique<ScopedPumpHook>([&] { pty->Service(); });
            ASSERT_TRUE(linked->OpenSerialLink(2, 115200, 'N', 8, 1));
            message = linked.get();
        } else if (road == Road::Tcp) {
            tcp = std::make_unique<TcpTerminal>();
            linked = std::make_unique<TransferMessage>(VariantOf(*sent.GetTerminal()));
            tcp->Terminal().BehaveAsTerminal(ProfileOf(*linked, *sent.GetTerminal()));
            hook = std::make_unique<ScopedPumpHook>([&] { tcp->Service(); });
            // The link returns 0 on success. The user name given here reappears in the logins
            // checked at the end of the round.
            ASSERT_EQ(linked->OpenTcpLink("127.0.0.1", tcp->TransferPort(), tcp->ControlPort(), true, "operator",
                                          "secret"),
                      0)
                << linked->GetLinkErrorText();
            message = linked.get();
        } else {
            scripted = std::make_unique<ScriptedMessage>(VariantOf(*sent.GetTerminal()));
            // From here on the scripted terminal keeps what it receives and returns it on request,
            // as the other two roads do, so the steps below are the same for all three.
            scripted->ActAs(*sent.GetTerminal());
            message = &scripted->message;
        }
        ASSERT_TRUE(sent.SendToTerminal(*message, options)) << message->GetState();

        DProject& received = NewProject(kTarvik30_400);
        ASSERT_TRUE(received.ReceiveFromTerminal(*message, TransferOptions{}, false)) << message->GetState();
        EXPECT_EQ(message->GetState(), kStateReady);
        EXPECT_TRUE(CompareReportingDifferences(sent, received)) << Differences();

        // Now the open project is compared with the terminal itself, over the same link and
        // without another download.
        EXPECT_TRUE(sent.CompareWithTerminal(*message, TransferOptions{})) << Differences();
        ASSERT_NE(GetVerifyList(), nullptr);
        EXPECT_EQ(GetVerifyList()->GetCount(), 0u) << Differences();

        auto* jump = dynamic_cast<DGrJump*>(
            received.Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12)->Children().front().get());
        ASSERT_NE(jump, nullptr);
        // The received copy is altered and sent, so the terminal holds a jump to 0 while the
        // project first sent still has 1.
        jump->m_blockNo.SetValue(0);
        ASSERT_TRUE(received.SendToTerminal(*message, options)) << message->GetState();
        EXPECT_FALSE(sent.CompareWithTerminal(*message, TransferOptions{}));
        ASSERT_NE(GetVerifyList(), nullptr);
        EXPECT_NE(Differences().find("BlockNo"), std::string::npos) << Differences();
        // Deleted before the next road, whose check that a list exists could otherwise be met by
        // this one.
        DeleteVerifyList();
        if (tcp) {
            // Closing the link makes the second login, which returns the terminal to running;
            // before this call only the switch to transfer has been made.
            EXPECT_EQ(message->CloseTcpLink(), 1);
            EXPECT_EQ(tcp->Logins(), (std::vector<std::string>{"SWITCH_TO_TR operator", "SWITCH_TO_RUN operator"}));
        }
    }
}

// A project's texts in two languages: each object's text number and its text in each language.
struct LanguageTexts
{
    // In the order of the language index, so the same position in each object's texts belongs to
    // the same language.
    std::vector<std::string> tableNames;
    std::vector<std::vector<std::u16string>> objects;  // per object: its text in each language

    bool operator==(const LanguageTexts&) const = default;
};

// Found by gtest through the namespace of its argument, so a failed comparison shows readable
// names and texts.
void PrintTo(const LanguageTexts& texts, std::ostream* out)
{
    for (const std::string& name : texts.tableNames)
        *out << name << "; ";
    for (const auto& object : texts.objects)
        for (const std::u16string& text : object)
            *out << "\"" << Utf16ToAnsi(text) << "\" ";
}

// The texts of the static text of block 12, the alarm's string and the time channel, by language.
LanguageTexts TextsOf(DProject& project)
{
    // Works in two steps: it collects the text numbers of the objects first, then looks each
    // number up in every language table. Object order is static texts, alarm strings, time
    // channels, which Expected follows.
    LanguageTexts texts;
    std::vector<std::uint32_t> numbers;
    if (const DBlock* block = project.Get<DBlockContainer>(DProject::kBlockList)->FindBlock(12))
        for (const auto& child : block->Children())
            if (const auto* text = dynamic_cast<const DGrStaticText*>(child.get()))
                numbers.push_back(text->GetTextField().GetValue().GetTextNumber());
    for (const auto& alarm : project.Get<DAlarmContainer>(DProject::kAlarms)->Children())
        for (const auto& child : static_cast<const DAlarm&>(*alarm).Children())
            if (const auto* string = dynamic_cast<const DTxStaticString*>(child.get()))
                numbers.push_back(string->GetTextField().GetValue().GetTextNumber());
    for (const auto& channel : project.Get<DTimeChContainer>(DProject::kTimeChannels)->Children())
        numbers.push_back(static_cast<const DTimeChannel&>(*channel).m_text.GetValue().GetTextNumber());
    // Languages are numbered from 0 without gaps, and the first index without a table ends the
    // loop.
    for (int language = 0; DTextLibraryTable* table = project.FindTextTable(language); ++language)
        texts.tableNames.push_back(table->m_descr.GetString());
    for (std::uint32_t number : numbers) {
        std::vector<std::u16string> byLanguage;
        for (int language = 0; DTextLibraryTable* table = project.FindTextTable(language); ++language) {
            std::string text;
            std::u16string wide;
            if (!ProjectTextIndex::GetEntryText(*table, number, text, wide))
                byLanguage.push_back(u"<none>");
            else
                byLanguage.push_back(table->IsUniCode() ? wide : OemToUtf16(text));
        }
        texts.objects.push_back(byLanguage);
    }
    return texts;
}

// One case of the language test. The three translations must stand in the order in which
// Translated collects its fields, since they are matched by position.
struct TranslatedProject
{
    const char* name;
    bool sixteenBit;  // the second language holds 16-bit texts
    std::vector<std::u16string> second;  // the translations of the static text, the alarm and the channel
};

void PrintTo(const TranslatedProject& project, std::ostream* out)
{
    *out << project.name;
}

// Translated builds the project for the current case and Expected states what TextsOf must find in
// it, before the transfer as well as after it.
class ProjectUploadWithLanguages : public ProjectUpload, public testing::WithParamInterface<TranslatedProject>
{
protected:
    static constexpr std::uint32_t kTarvik30_420 = 129;  // its terminals keep 16-bit language tables

    // A static text, an alarm and a time channel typed in Deutsch, then translated in the second
    // language, which stays current.
    DProject& Translated()
    {
        DProject& project = NewProject(kTarvik30_420);
        InitializeNewProject(project);
        EXPECT_EQ(project.AddTextTable(nullptr, "Deutsch"), 0);
        EXPECT_EQ(project.AddTextTable(nullptr, GetParam().sixteenBit ? "Russian" : "English"), 1);
        // The table is switched to 16-bit texts before any translation is written, because those
        // of this case are set as wide texts.
        if (GetParam().sixteenBit)
            ProjectTextIndex::ConvertTableEncoding(*project.FindTextTable(1), true);
        // The first language is made current so that the texts typed next are its own.
        project.SelectTextTable(0, true);
        auto text = std::make_unique<DGrStaticText>();
        text->SetX(10);
        text->SetY(10);
        // The reference is taken before the object moves into the block. Only the owning pointer
        // moves, so it still refers to the same field when the translation is set below.
        DMultiLangString& shown = text->GetTextField();
        shown.SetTextEx(Utf16ToOem(u"Pumpe ÄÖÜß"), false);
        EXPECT_TRUE(NewGraphicBlock(project)->AddTail(std::move(text)));
        auto alarm = std::make_unique<DAlarm>();
        alarm->m_ioActive.SetText("M5");
        alarm->m_groupName.SetText("DEFAULT");
        DTxStaticString* string = alarm->AddStaticText(std::string_view(Utf16ToOem(u"Störung Ö")), 0, 0);
        EXPECT_NE(string, nullptr);
        alarm->UpdateTextLength();
        // The translation has to go to the copy held by the project, so the returned alarm is kept
        // and the local one is not used again. The time channel is handled in the same way.
        DAlarm& added = *project.Get<DAlarmContainer>(DProject::kAlarms)->AppendCopy(*alarm);
        DTimeChannel channel;
        channel.m_io.SetText("M30");
        channel.m_text.SetTextEx(Utf16ToOem(u"Zeit ÄÖ"), false);
        DTimeChannel& time = *project.Get<DTimeChContainer>(DProject::kTimeChannels)->Append(channel);

        project.SelectTextTable(1, true);
        // Static text, alarm strings, time channel: the order of the translations in the test
        // case.
        std::vector<DMultiLangString*> fields = {&shown};
        for (const auto& child : added.Children())
            if (auto* piece = dynamic_cast<DTxStaticString*>(child.get()))
                fields.push_back(&piece->GetTextField());
        fields.push_back(&time.m_text);
        EXPECT_EQ(fields.size(), GetParam().second.size());
        // A differing number of fields has been reported above, but EXPECT lets the function go
        // on, so the loop is bounded by both lists.
        for (std::size_t i = 0; i < fields.size() && i < GetParam().second.size(); ++i) {
            if (GetParam().sixteenBit)
                fields[i]->SetWideTextEx(GetParam().second[i], true);
            else
                fields[i]->SetTextEx(Utf16ToOem(GetParam().second[i]), true);
        }
        return project;
    }

    // Puts each German text beside its translation: in the 8-bit case the first object is {"Pumpe
    // ÄÖÜß", "Pump É"}. Only three German texts exist, so a case may not have more than three
    // translations.
    LanguageTexts Expected() const
    {
        LanguageTexts texts;
        texts.tableNames = {"Deutsch", GetParam().sixteenBit ? "Russian" : "English"};
        const std::u16string first[] = {u"Pumpe ÄÖÜß", u"Störung Ö", u"Zeit ÄÖ"};
        for (std::size_t i = 0; i < GetParam().second.size(); ++i)
            texts.objects.push_back({first[i], GetParam().second[i]});
        return texts;
    }
};

// The project goes to the terminal and comes back into a new project with both languages and
// each object's text in each of them; the comparison with the terminal finds no difference and
// leaves the open project's languages, its current one and every text as they were.
TEST_P(ProjectUploadWithLanguages, UploadBringsEveryLanguageBackAndVerifyLeavesThem)
{
    DProject& sent = Translated();
    // Checks the starting point first, so that a later mismatch can be put down to the transfer
    // and not to the way the project was built.
    ASSERT_EQ(TextsOf(sent), Expected());
    TransferOptions options;
    options.CompleteProject = 1;
    options.DriverDownload = 1;
    ScriptedMessage link(VariantOf(*sent.GetTerminal()));
    link.ActAs(*sent.GetTerminal());
    ASSERT_TRUE(sent.SendToTerminal(link.message, options)) << link.message.GetState();

    DProject& received = NewProject(kTarvik30_420);
    ASSERT_TRUE(received.ReceiveFromTerminal(link.message, TransferOptions{}, false)) << link.message.GetState();
    EXPECT_EQ(TextsOf(received), Expected());

    // Another project has been made since, so the one sent is set as the open project again before
    // it is compared.
    SetProject(&sent);
    // The table's address is kept: after the comparison the very same table must be current, not
    // an equal one built in its place.
    const DTextLibraryTable* current = sent.BuiltTextIndex().GetCurrentTextTable();
    EXPECT_TRUE(sent.CompareWithTerminal(link.message, TransferOptions{})) << Differences();
    ASSERT_NE(GetVerifyList(), nullptr);
    EXPECT_EQ(GetVerifyList()->GetCount(), 0u) << Differences();
    EXPECT_TRUE(sent.IsMultiLanguageEnabled());
    EXPECT_EQ(sent.BuiltTextIndex().GetCurrentTextTable(), current);
    EXPECT_EQ(TextsOf(sent), Expected());
}

// The third argument turns each case's name into part of the test name, where gtest accepts
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ProjectUploadWithLanguages,
    testing::Values(TranslatedProject{"TwoEightBitLanguages", false, {u"Pump É", u"Fault é", u"Time Ü"}},
                    TranslatedProject{"EightAndSixteenBitLanguages", true, {u"Насос", u"Авария Ж", u"Время"}}),
    [](const testing::TestParamInfo<TranslatedProject>& info) { return std::string(info.param.name); });

// Yes to the question about a terminal of the other orientation stops the upload before anything
// is copied.
TEST_F(ProjectUpload, YesToTheOrientationQuestionLeavesTheProjectUntouched)
{
    constexpr std::uint32_t kTarvik69_420 = 135;
    constexpr std::uint32_t kTarvik69Portrait_420 = 136;
    // The records come from the landscape model while the receiving project is for the portrait
    // one; that mismatch raises the question.
    const std::vector<Bytes> records = Records(NewProject(kTarvik69_420));
    DProject& project = NewProject(kTarvik69Portrait_420);
    NewGraphicBlock(project, 7);
    const std::size_t blocksBefore = project.Get<DBlockContainer>(DProject::kBlockList)->GetCount();

    ScriptedMessage link(VariantOf(*project.GetTerminal()));
    Replay(link, project, records, kCodeEraseProjectAlt);
    // The answer is queued beforehand because the question comes up in the middle of the receive
    // call.
    m_user.QueueAnswer(MessageResult::Yes);
    EXPECT_FALSE(project.ReceiveFromTerminal(link.message, TransferOptions{}, false));
    EXPECT_EQ(link.message.GetState(), kStateError);
    ASSERT_FALSE(m_user.Messages().empty());
    EXPECT_NE(m_user.Messages().back().text.find("Landscape) doesn't match"), std::string::npos)
        << m_user.Messages().back().text;
    EXPECT_EQ(project.Get<DBlockContainer>(DProject::kBlockList)->GetCount(), blocksBefore);
    EXPECT_NE(project.Get<DBlockContainer>(DProject::kBlockList)->FindBlock(7), nullptr);
    // The stopped upload must also clear the receiving state, not just leave the blocks alone.
    EXPECT_FALSE(project.IsReceiving());
}

// A language transfer replaces the tables 1100 to 1199 by the terminal's and keeps every other.
TEST_F(ProjectUpload, ALanguageTransferReplacesOnlyTheBuiltInTables)
{
    DProject& terminal = NewProject(kTarvik30_400);
    auto& sent = *terminal.Get<DTextLibrary>(DProject::kTextLibrary);
    // The texts name the side they come from, so the final list shows whose table survived under
    // each number.
    sent.AddTable(*LibraryTable(1100, "terminal"));
    sent.AddTable(*LibraryTable(4, "terminal"));
    // Only the text library is written here, and its frames serve as everything the terminal
    // sends.
    ScriptedMessage out(VariantOf(*terminal.GetTerminal()));
    out.message.SetProject(&terminal);
    ASSERT_TRUE(sent.WriteToTerminal(out.message));

    DProject& project = NewProject(kTarvik30_400);
    auto& library = *project.Get<DTextLibrary>(DProject::kTextLibrary);
    // Table 1100 exists on both sides and is replaced; 1150 is in the range but unknown to the
    // terminal, so it goes; 4 lies outside the range and keeps its own text although the terminal
    // sends one as well.
    library.AddTable(*LibraryTable(1100, "open"));
    library.AddTable(*LibraryTable(1150, "open"));
    library.AddTable(*LibraryTable(4, "open"));
    ScriptedMessage link(VariantOf(*project.GetTerminal()));
    Replay(link, project, out.terminal.Frames(), kCodeML);
    TransferOptions options;
    options.TextLibraryOnly = 1;
    ASSERT_TRUE(project.ReceiveFromTerminal(link.message, options, false)) << link.message.GetState();
    EXPECT_EQ(link.message.GetState(), kStateReady);

    std::vector<std::string> tables;
    for (const auto& child : library.Children()) {
        auto& got = static_cast<DTextLibraryTable&>(*child);
        tables.push_back(std::to_string(got.GetNumber()) + " "
                         + static_cast<DTextLibraryTextLang*>(got.GetText(1))->m_text.GetString());
    }
    EXPECT_EQ(tables, (std::vector<std::string>{"4 open", "1100 terminal"}));
}

// A driver configuration comes over as many frames as it takes and reaches the controller's driver
// at its BEL; one larger than the bound fails the upload with state 38.
TEST_F(ProjectUpload, DriverConfigurationsSpanFramesUpToTheirBound)
{
    DProject& project = NewProject(kTarvik30_400);
    DriverDll& driver = *project.GetSlotDriver(1);
    std::string text;
    ASSERT_TRUE(driver.GetConfigurationTransactionString(text));
    // Ensures that cutting the text after two characters leaves two pieces that both hold
    // something.
    ASSERT_GT(text.size(), 2u);
    // Frames of a "DC" record: controller index 0, then the text in the given pieces, BEL last.
    const auto receive = [&](const std::vector<std::string>& pieces) {
        bool read = true;
        for (std::size_t i = 0; i < pieces.size() && read; ++i) {
            TransferMessage sender(TransferVariant::Size4k);
            sender.BeginMessage(kCodeDriverConfig);
            // The frames of one record are numbered from 0 in the order they are sent.
            sender.SetSendSequence(std::uint32_t(i));
            // The controller index and the ENQ appear in the first frame alone; later frames
            // continue the text directly.
            if (i == 0) {
                sender.PutShort(0);
                sender.PutULong(7);
                sender.PutEnq();
            }
            EXPECT_EQ(sender.PutRaw({reinterpret_cast<const std::uint8_t*>(pieces[i].data()), pieces[i].size()}), 1);
            // BEL marks the end of the text, so it is put into the last frame only. Until then the
            // received text is incomplete.
            if (i + 1 == pieces.size())
                sender.PutBel();
            sender.BuildFrame();
            // Each frame is parsed and given straight to the project, without a link. The first
            // one refused ends the sequence, and its state becomes the result.
            TransferMessage reply(TransferVariant::Size4k);
            EXPECT_TRUE(reply.ParseFrame(sender.GetSendBytes()));
            read = project.ReceiveDriverConfiguration(reply);
            if (!read)
                return reply.GetState();
        }
        return std::int32_t(kStateDriverConfiguration);
    };

    auto& config = *project.Get<DDriverConfig>(DProject::kDriverConfig1);
    // The configuration is emptied first, so that the strings found in it afterwards must have
    // come from the frames.
    config.CopyFrom(DDriverConfig(1));
    ASSERT_EQ(config.GetCount(), 0u);
    EXPECT_EQ(receive({text.substr(0, 2), text.substr(2)}), kStateDriverConfiguration);
    std::string received;
    ASSERT_TRUE(driver.GetConfigurationTransactionString(received));
    EXPECT_EQ(received, text);
    EXPECT_GT(config.GetCount(), 0u);

    const std::string piece(900, 'x');
    // One piece more than fits: a bound of 4000, for example, would give 4000 / 900 + 1 = 5
    // pieces, 4500 characters. The result exceeds the bound whatever its value.
    std::vector<std::string> pieces(DProject::kMaxReceivedConfiguration / piece.size() + 1, piece);
    EXPECT_EQ(receive(pieces), kStateError);
}

// Dynamics come after the objects of their block, each with its owner's ObjectId; a second object
// of the same number gets none (and the user hears of it once), and dynamics without an owner go.
TEST_F(ProjectUpload, ReceivedDynamicsGoBackToTheObjectsOfTheirNumber)
{
    DProject& project = NewProject(kTarvik30_400);
    DGraphicBlock& block = *NewGraphicBlock(project);
    // Puts objects and dynamics into the block alike, as children carrying a number, which is the
    // state AttachReceivedDynamics starts from.
    const auto add = [&](std::unique_ptr<DBase> object, std::uint32_t id) {
        object->GetObjectId().SetValue(id);
        EXPECT_TRUE(block.AddTailNoSize(std::move(object)));
    };
    for (const std::uint32_t id : {5u, 5u, 0u})
        add(std::make_unique<DGrJump>(10, 10), id);
    // 5 occurs twice among the jumps and among the dynamics, 9 matches no jump, and 0 is carried
    // by one of each.
    for (const std::uint32_t id : {5u, 9u, 5u, 0u})
        add(std::make_unique<DDigProp>(), id);

    AttachReceivedDynamics(block);
    // The three jumps remain; the four dynamics are no longer children of the block, whether they
    // found an owner or not.
    ASSERT_EQ(block.GetCount(), 3u);
    std::vector<std::size_t> counts;
    for (const auto& child : block.Children())
        counts.push_back(child->GetFuncContainer() ? child->GetFuncContainer()->GetCount() : 0);
    // The first jump has one function although two dynamics carried its number. The second jump
    // with 5 has none, and neither has the one with 0, although a property with 0 was received.
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 0, 0}));
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages()[0].text, "Error receiving dynamics");
}

} // namespace
