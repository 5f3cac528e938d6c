// The download of a whole project to a (simulated) terminal, and the driver steps inside it.
#include "core/Validation.h"
#include "drivers/DriverDll.h"
#include "model/CLangTool.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "model/DUnicodeCharacters.h"
#include "model/ProjectTextIndex.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/TransferControl.h"
#include "raster/fonts/UnicodeGlyphs.h"
#include "terminals/AdapterCreators.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAVJ700_110.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/FrameData.h"
#include "tests/support/PtyTerminal.h"
#include "tests/support/ScopedPumpHook.h"
#include "tests/support/ScriptedMessage.h"
#include "transfer/TransferOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kTarvik30_400 = 111;  // driver download, two controllers, modem transfer
// The factory makes no model without driver download: a ZAVJ700_110 stands in for this id. It checks
// the terminal's identity and sends alarms and symbols partly.
constexpr std::uint32_t kJ700 = 100;

// The road of a transfer: record letters, "*" for a driver image block, "EOT"; repeats folded.
std::vector<std::string> Road(const SimulatedTerminal& terminal, int sequenceDigits)
{
    std::vector<std::string> road;
    for (const Bytes& frame : terminal.Frames()) {
        // A frame of no known shape leaves the step empty and is dropped below. The length is
        // tested before the letters are read: with three sequence digits a record needs at least 9
        // bytes, and its letters are bytes 6 and 7.
        std::string step;
        if (!frame.empty() && frame[0] == 0x04)
            step = "EOT";
        else if (frame.size() > std::size_t(5 + sequenceDigits) && frame[0] == 0x02 && frame[1] == '0')
            step = std::string(frame.begin() + 3 + sequenceDigits, frame.begin() + 5 + sequenceDigits);
        else if (!frame.empty() && frame[0] == 0x02)
            step = "*";
        // Comparing with the last step alone folds runs: TX TX AG becomes TX AG, while a TX that
        // comes again after AG is listed again.
        if (!step.empty() && (road.empty() || road.back() != step))
            road.push_back(step);
    }
    return road;
}

// A blank goes in front of a step once the text holds something, so {"VQ", "EOT"} gives "VQ EOT"
// and an empty road gives an empty string.
std::string Joined(const std::vector<std::string>& road)
{
    std::string text;
    for (const std::string& step : road)
        text += (text.empty() ? "" : " ") + step;
    return text;
}

// Options not named here keep their defaults. The result is returned by value, so a test can set
// further flags on it without touching another case.
TransferOptions Complete(std::uint32_t driverDownload = 0)
{
    TransferOptions options;
    options.CompleteProject = 1;
    options.DriverDownload = driverDownload;
    return options;
}

// The version is packed into one number, with the major part in bits 16 to 23 and the two further
// parts in the bytes below: 0x020A01 gives 2, 10 and 1. The masks drop anything above bit 23.
TerminalDriverEntry EntryOf(DriverDll& driver)
{
    std::string name;
    std::uint32_t version = 0, code = 0;
    driver.GetDriverInfo(name, version, code);
    return {code, name, (version >> 16) & 0xFF, (version >> 8) & 0xFF, version & 0xFF};
}

// Pairs a new project with a scripted link whose far end behaves like the project's own terminal.
// Start must run before Message, Terminal or RoadText, since these go through m_link, which is
// null until then. Calling Start again replaces the link, so a table-driven test begins each case
// with no frames, no changed answers and no old transfer state.
class ProjectDownload : public ShippedDriverProjects
{
protected:
    // A project made as File/New makes it, and a terminal of its model answering it.
    DProject& Start(std::uint32_t modelId)
    {
        // The project comes first because the link takes its frame variant and its behaviour from
        // the project's terminal.
        DProject& project = NewProject(modelId);
        m_link.reset();  // its clock goes first, so that the new one stays installed
        m_link = std::make_unique<ScriptedMessage>(VariantOf(*project.GetTerminal()));
        m_link->ActAs(*project.GetTerminal());
        return project;
    }
    // The digit count is asked of the message because the record letters stand behind the sequence
    // number, and their place moves with its width.
    std::string RoadText() const { return Joined(Road(m_link->terminal, int(m_link->message.GetSequenceDigits()))); }
    TransferMessage& Message() { return m_link->message; }
    SimulatedTerminal& Terminal() { return m_link->terminal; }

    // As a member it is in place before a test body runs, so NewProject(kJ700) inside Start
    // already finds this creator.
    ScopedCreator<TerminalCreator> m_j700{TerminalModelClasses(), GetTerminalClassName(kJ700),
                                          &CreateModel<ZAVJ700_110>};
    // Declared last and therefore destroyed first, ahead of the creator above.
    std::unique_ptr<ScriptedMessage> m_link;
};

// Each road is compared as one string, so a section that is missing, added or out of place fails
// the case, as does a closing EOT that does not come.
TEST_F(ProjectDownload, DownloadsWalkTheSectionsInOrderAndEndReady)
{
    // CompleteProject is left at its default here: the flags for alarms and symbols alone name
    // what goes.
    TransferOptions alarmsAndSymbols;
    alarmsAndSymbols.BlockRange = 0;
    alarmsAndSymbols.WithAlarms = alarmsAndSymbols.WithSymbols = 1;
    struct Case
    {
        std::uint32_t model;
        TransferOptions options;
        const char* road;
    };
    // Both models are asked for a driver download with the complete project, but the road of kJ700
    // has no DD, DS or DL step. The model decides which sections exist, not the options alone.
    const Case cases[] = {
        {kTarvik30_400, Complete(1), "VQ VS DD DS DL * PM DS DC SN EX NC NS TX AG FK LD PW MO RS EOT"},
        {kJ700, Complete(1), "VQ VS PM SU TX AG FK LD PW EOT"},
        {kJ700, alarmsAndSymbols, "VQ VS AD AG SD EOT"},  // partial: erased first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        DProject& project = Start(c.model);
        Message().SetState(kStateReady);  // a finished transfer does not block the next
        EXPECT_TRUE(project.SendToTerminal(Message(), c.options));
        EXPECT_EQ(Message().GetState(), kStateReady);
        EXPECT_EQ(RoadText(), c.road);
    }
}

// A download fills the simulated terminal's store, and the upload then reads it back record by
// record. The upload frames the stored records with a PR in front and an EOT behind, so 20 kept
// records come back as 22 codes.
TEST_F(ProjectDownload, TheTerminalSendsTheLastDownloadBack)
{
    DProject& project = Start(kJ700);
    TransferOptions options = Complete();
    options.WithMessageLibrary = 1;
    ASSERT_TRUE(project.SendToTerminal(Message(), options));
    const std::size_t kept = Terminal().Project().size();
    // Guards the comparison below: a store that stayed almost empty would make the count of
    // returned codes say little.
    ASSERT_GT(kept, 3u);

    ASSERT_TRUE(project.TransferStep7(Message()));
    std::vector<std::int32_t> codes;
    // The size test lets one code more than expected through, so an answer that runs too long ends
    // the loop and then fails the count below instead of being cut to the right length.
    while (Message().ReceiveFrame() == kResultOk && codes.size() <= kept + 2) {
        codes.push_back(Message().GetReceivedCode());
        if (codes.back() == kCodeEot)
            break;
    }
    ASSERT_EQ(codes.size(), kept + 2);
    EXPECT_EQ(codes.front(), kCodePR);
    EXPECT_EQ(codes[1], kCodeSetup);
    EXPECT_EQ(codes.back(), kCodeEot);
}

// Runs the complete download through a real serial device instead of the scripted link and expects
// the same road as the scripted run of this model.
TEST_F(ProjectDownload, OverAPseudoTerminal)
{
    DProject& project = Start(kTarvik30_400);
    PtyTerminal pty;
    // Points the port name COM3 at the pseudo terminal's device. This has to be written before the
    // link is opened.
    Profile::WriteString("Serial ports", "COM3", pty.DevicePath());
    // The behaviour is taken over from the scripted terminal while m_link still exists, as
    // Terminal() cannot be used after the reset below.
    pty.Terminal().BehaveAsTerminal(Terminal().Profile());
    m_link.reset();  // the serial line runs on the real clock
    // The far end is served from the pump, so it can answer while SendToTerminal waits for it in
    // this same test. The hook is declared after pty and goes before it, which keeps the captured
    // reference valid.
    ScopedPumpHook hook([&] { pty.Service(); });
    TransferMessage message(VariantOf(*project.GetTerminal()));
    // The port index counts from zero: 2 opens COM3, the name set above.
    ASSERT_TRUE(message.OpenSerialLink(2, 115200, 'N', 8, 1));
    EXPECT_TRUE(project.SendToTerminal(message, Complete(1))) << message.GetState();
    EXPECT_EQ(Joined(Road(pty.Terminal(), int(message.GetSequenceDigits()))),
              "VQ VS DD DS DL * PM DS DC SN EX NC NS TX AG FK LD PW MO RS EOT");
    EXPECT_FALSE(pty.Terminal().Project().empty());
}

// A stopped download returns false and leaves the aborted state, yet it still closes the line with
// EOT so that the terminal is not left in the middle of a transfer.
TEST_F(ProjectDownload, StopEndsWithEotAndState37)
{
    DProject& project = Start(kJ700);
    // The stop hangs on the state and not on a number of pump calls, so it falls into the sending
    // of blocks however often the pump runs. That is why TX is the last record before the EOT.
    ScopedPumpHook stop([&] {
        if (Message().GetState() == kStateBlock)
            DProject::AbortTransfer(Message());
    });
    EXPECT_FALSE(project.SendToTerminal(Message(), Complete()));
    EXPECT_EQ(Message().GetState(), kStateAborted);
    const std::vector<std::string> road = Road(Terminal(), int(Message().GetSequenceDigits()));
    ASSERT_GE(road.size(), 2u);
    EXPECT_EQ(road.back(), "EOT");
    EXPECT_EQ(road[road.size() - 2], "TX");
}

// A refusal by the terminal ends differently from a stop by the user: the state is an error, and
// the refused ET is the last thing on the road, with no EOT after it.
TEST_F(ProjectDownload, RefusedTrendEraseEndsWithErrorAndSendsNothingMore)
{
    DProject& project = Start(kJ700);
    Terminal().Profile().refused = {"ET"};
    TransferOptions options = Complete();
    options.EraseTrends = 1;
    EXPECT_FALSE(project.SendToTerminal(Message(), options));
    EXPECT_EQ(Message().GetState(), kStateError);
    EXPECT_EQ(Road(Terminal(), int(Message().GetSequenceDigits())).back(), "ET");
}

// Setting the clock and closing the transfer both need an answer. A NAK gives the error state and
// silence gives the time-out state, and either makes SendToTerminal return false.
TEST_F(ProjectDownload, ClockAndEndWithoutAckFail)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> refused, unanswered;
        // When false the terminal stays silent on the closing EOT, which this model's transfer
        // waits for.
        bool answersEot;
        std::int32_t state;
    };
    const Case cases[] = {
        {"clock refused", {"SC"}, {}, true, kStateError},
        {"clock unanswered", {}, {"SC"}, true, kStateTimeOut},
        {"EOT unanswered", {}, {}, false, kStateTimeOut},
        {"all answered", {}, {}, true, kStateReady},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DProject& project = Start(kTarvik30_400);  // a modem-transfer model: the terminal answers EOT
        Terminal().Profile().refused = c.refused;
        Terminal().Profile().unanswered = c.unanswered;
        Terminal().Profile().answersEot = c.answersEot;
        TransferOptions options;
        options.BlockRange = 0;
        options.SetClock = 1;
        EXPECT_EQ(project.SendToTerminal(Message(), options), c.state == kStateReady);
        EXPECT_EQ(Message().GetState(), c.state);
        const std::string road = RoadText();
        // The last two letters tell how far the transfer came: "OT" is the tail of EOT, "SC" the
        // clock record. An EOT that got no answer was still sent, so that case ends in "OT" as
        // well.
        EXPECT_EQ(road.substr(road.size() - 2), c.state == kStateReady || !c.answersEot ? "OT" : "SC") << road;
    }
}

// A message in the middle of another transfer is turned down before anything goes on the line, and
// its state is left as it was, so the running transfer is not disturbed. The ready state, in
// contrast, is accepted as free.
TEST_F(ProjectDownload, BusyMessageRefusesWithoutSending)
{
    DProject& project = Start(kJ700);
    Message().SetState(kStateProjectInformation);
    EXPECT_FALSE(project.SendToTerminal(Message(), Complete()));
    EXPECT_EQ(Message().GetState(), kStateProjectInformation);
    EXPECT_TRUE(Terminal().Frames().empty());
}

// The terminal's answer to VQ is compared with the selected model. A newer version is a question,
// and because it asks about aborting, Yes stops and No goes on. Another model is only announced,
// and the transfer then stops. With the check switched off, or with equal identities, no message
// appears.
TEST_F(ProjectDownload, IdentityMismatchIsPutToTheUser)
{
    struct Case
    {
        const char* field2;
        const char* field1;
        std::uint32_t check;
        MessageResult answer;
        bool sent;
        std::size_t messages;
    };
    const Case cases[] = {
        {"J700", "V1.20", 1, MessageResult::Yes, false, 1},      // newer: Yes aborts
        {"J700", "V1.20", 1, MessageResult::No, true, 1},        // No goes on
        {"TARVIK 30", "V4.00", 1, MessageResult::Ok, false, 1},  // another model: OK, then abort
        {"TARVIK 30", "V4.00", 0, MessageResult::Ok, true, 0},   // not checked
        {"J700", "V1.10", 1, MessageResult::Ok, true, 0},        // the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field2) + " " + c.field1);
        // Messages are counted per case, so those of the case before have to go first.
        m_user.Clear();
        DProject& project = Start(kJ700);
        Terminal().Profile().versionField1 = c.field1;
        Terminal().Profile().versionField2 = c.field2;
        // Queued in the cases without a message as well: there the empty message list proves that
        // nobody was asked.
        m_user.QueueAnswer(c.answer);
        TransferOptions options = Complete();
        options.CheckTerminalVersion = c.check;
        EXPECT_EQ(project.SendToTerminal(Message(), options), c.sent);
        ASSERT_EQ(m_user.Messages().size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(m_user.Messages()[0].text,
                      "The connected terminal (" + std::string(c.field2) + " " + c.field1 +
                          ") doesn't match the selected terminaltype (J700 V1.10). Abort transfer!");
        }
        // The check stands before the other records, so a transfer stopped here has sent the VQ
        // and nothing else, not even an EOT.
        if (!c.sent) {
            EXPECT_EQ(Message().GetState(), kStateError);
            EXPECT_EQ(RoadText(), "VQ");
        }
    }
}

// Mode 0 asks when the terminal has no driver or another one, and leaves the same or an older one
// alone. Mode 1 loads into an empty terminal unasked and asks before it overwrites. Mode 2 also
// loads unasked into an empty terminal, skips the same or a newer driver, and asks for another or
// an older one.
TEST_F(ProjectDownload, DriverDecisions)
{
    // What the terminal says it holds, seen from the project's driver: Older means that the
    // terminal's version is the lower one.
    enum Reported { None, Same, Other, Older, Newer };
    struct Case
    {
        int mode;
        Reported reported;
        MessageResult answer;
        bool download;
        std::size_t questions;
    };
    const Case cases[] = {
        {0, None, MessageResult::No, false, 1},   {0, None, MessageResult::Yes, true, 1},
        {0, Same, MessageResult::Yes, false, 0},  {0, Other, MessageResult::Yes, true, 1},
        {0, Other, MessageResult::No, false, 1},  {0, Older, MessageResult::Yes, false, 0},
        {1, None, MessageResult::Yes, true, 0},   {1, Same, MessageResult::Yes, true, 1},
        {1, Other, MessageResult::Yes, true, 1},  {1, Older, MessageResult::No, false, 1},
        {2, None, MessageResult::Yes, true, 0},   {2, Same, MessageResult::Yes, false, 0},
        {2, Other, MessageResult::Yes, true, 1},  {2, Older, MessageResult::Yes, true, 1},
        {2, Newer, MessageResult::Yes, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.reported));
        m_user.Clear();
        DProject& project = Start(kTarvik30_400);
        DriverDll& driver = *project.GetSlotDriver(1);
        TerminalDriverEntry entry = EntryOf(driver);
        // The entry starts as an exact match and is changed in one respect: another code makes
        // another driver, another major number another version. Setting major to 0 makes it older
        // because the driver of this model has version 2.10.1. None leaves the list of the new
        // terminal untouched.
        switch (c.reported) {
        case None: break;
        case Same: Terminal().Profile().drivers = {entry}; break;
        case Other: ++entry.code; Terminal().Profile().drivers = {entry}; break;
        case Older: entry.major = 0; Terminal().Profile().drivers = {entry}; break;
        case Newer: ++entry.major; Terminal().Profile().drivers = {entry}; break;
        }
        m_user.QueueAnswer(c.answer);
        EXPECT_EQ(project.DecideDriverDownload(Message(), &driver, c.mode, 1), c.download);
        EXPECT_EQ(m_user.Messages().size(), c.questions);
        // Declining the driver skips the driver only. It must not raise the abort flag, or the
        // rest of the project would not be sent.
        EXPECT_FALSE(Message().GetAbortFlag());
        EXPECT_EQ(Message().GetState(), kStateCheckingDriverVersion);
    }
}

// The driver text joins the driver's names with its unpacked version. Slot 2 holds no driver in a
// new project: the call answers false and clears the text, so the one from slot 1 does not linger.
TEST_F(ProjectDownload, DriverVersionText)
{
    DProject& project = Start(kTarvik30_400);
    std::string model, driver;
    EXPECT_TRUE(project.GetDriverVersionText(model, driver, 1));
    EXPECT_EQ(model + "|" + driver, "TARVIK 30 V4.00|Orlan FX CPU port/FX2N 2.10.1");
    EXPECT_FALSE(project.GetDriverVersionText(model, driver, 2));
    EXPECT_EQ(driver, "");
}

// Cancel is stronger than No: it ends the whole transfer. The road stops after the DD query and
// closes with EOT, before any DS or DL.
TEST_F(ProjectDownload, CancelOfTheDriverConfirmationStopsTheTransfer)
{
    DProject& project = Start(kTarvik30_400);
    // Reporting the very driver that the project has makes the download ask, since option 1
    // confirms an overwrite even with the same version.
    Terminal().Profile().drivers = {EntryOf(*project.GetSlotDriver(1))};
    m_user.QueueAnswer(MessageResult::Cancel);
    EXPECT_FALSE(project.SendToTerminal(Message(), Complete(1)));
    EXPECT_EQ(Message().GetState(), kStateAborted);
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages()[0].caption, "Driver for controller 1");
    EXPECT_EQ(m_user.Messages()[0].text.rfind("Confirm overwrite of driver in terminal.\nOld driver: ", 0), 0u);
    EXPECT_EQ(RoadText(), "VQ VS DD EOT");
}

// The 600 bytes are cut into 248, 248 and 104, and each address is the one before plus the bytes
// sent: 0x70000 + 248 = 0x700F8, and another 248 gives 0x701F0.
TEST_F(ProjectDownload, ImageOf600BytesGoesInThreeBlocksCheckedByCrc)
{
    DProject& project = Start(kTarvik30_400);
    DriverDll driver(HMI_TEST_PLUGIN_DIR "/TestImage600.so");
    ASSERT_TRUE(driver.IsOk());
    EXPECT_TRUE(project.DownloadDrivers(Message(), &driver, 1)) << Message().GetState();
    std::vector<std::pair<std::uint32_t, std::size_t>> blocks;
    for (const DriverBlock& block : Terminal().DriverImage())
        blocks.emplace_back(block.address, block.bytes.size());
    EXPECT_EQ(blocks, (std::vector<std::pair<std::uint32_t, std::size_t>>{
                          {0x70000, 248}, {0x700F8, 248}, {0x701F0, 104}}));
    // The terminal lists the driver once the image is complete, so the entry shows that the
    // download was closed and not only that its blocks arrived.
    ASSERT_EQ(Terminal().Profile().drivers.size(), 1u);
    EXPECT_EQ(Terminal().Profile().drivers[0].name, EntryOf(driver).name);
    EXPECT_EQ(RoadText(), "DS DL *");
    EXPECT_EQ(Message().GetDriverProgress(), 100u);

    // The same download again, with nothing changed but the checksum the terminal reports. The
    // mismatch alone has to turn it into an error.
    Terminal().Profile().wrongImageCrc = true;
    EXPECT_FALSE(project.DownloadDrivers(Message(), &driver, 1));
    EXPECT_EQ(Message().GetState(), kStateError);
}

TEST_F(ProjectDownload, TextImagesGoLineByLine)
{
    constexpr std::uint32_t kJ50 = 87;  // driver images as text lines
    DProject& project = Start(kJ50);
    DriverDll driver(HMI_TEST_PLUGIN_DIR "/TestImage600.so");
    ASSERT_TRUE(driver.IsOk());
    const std::string series = project.GetTerminal()->GetSeriesName();
    // The driver keeps an image per terminal series, so the size is asked for this series first
    // and the buffer is made to fit before the bytes are fetched.
    Bytes image(driver.GetDriverBinarySizeForTerminal(series));
    ASSERT_TRUE(driver.GetDriverBinaryForTerminal(series, image.data(), 0, std::uint32_t(image.size())));

    EXPECT_TRUE(project.DownloadDrivers(Message(), &driver, 1)) << Message().GetState();
    Bytes lines;
    for (const DriverBlock& line : Terminal().DriverImage())
        lines.insert(lines.end(), line.bytes.begin(), line.bytes.end());
    // The terminal keeps the lines without their ends, so the line breaks are taken out of the
    // image before the two are compared.
    std::erase_if(image, [](std::uint8_t b) { return b == '\r' || b == '\n'; });
    EXPECT_EQ(lines, image);
    ASSERT_EQ(Terminal().Profile().drivers.size(), 1u);  // the "Q" line ended the image
    EXPECT_EQ(Terminal().Profile().drivers[0].code, EntryOf(driver).code);
}

// Sends a long driver configuration in small frames, puts it together again by hand, and also
// feeds the same frames to a second project. Both ways must give the original text.
TEST_F(ProjectDownload, ConfigurationGoesInPiecesOfTenAndComesBack)
{
    DProject& project = Start(kTarvik30_400);
    auto driver = std::make_unique<DriverDll>(HMI_TEST_PLUGIN_DIR "/TestNodes.so");
    ASSERT_TRUE(driver->IsOk());
    driver->StartConfigurationStrings();
    // Two strings of 254 characters make a text longer than two frames can hold, which forces a
    // first, a middle and a last frame.
    driver->SetConfigurationString("P1_N", std::string(254, 'n'));
    driver->SetConfigurationString("P1_C", std::string(254, 'c'));
    driver->EndConfigurationStrings();
    std::string text;
    driver->GetConfigurationTransactionString(text);
    // The driver moves into the project here, so its text has been fetched beforehand and the
    // pointer is not used again.
    project.SetControllerDriver(std::move(driver), true, 1);
    ScriptedMessage small;  // frames of 256 bytes
    small.message.SetProject(&project);
    ASSERT_GT(text.size(), 2 * small.message.GetMaxDataLength());
    ASSERT_TRUE(SendDriverConfiguration(small.message, 1));

    const std::uint32_t room = small.message.GetMaxDataLength() - 4;  // four bytes stay for the closing markers
    std::string sent;
    DProject& copy = NewProject(kTarvik30_400);
    copy.SetControllerDriver(std::make_unique<DriverDll>(HMI_TEST_PLUGIN_DIR "/TestNodes.so"), true, 1);
    for (const Bytes& frame : small.terminal.Frames()) {
        TransferMessage in;
        ASSERT_TRUE(in.ParseFrame(frame));
        std::string data(in.GetReceivedFrame().buffer.begin() + std::ptrdiff_t(in.GetReceivedFrame().dataStart),
                         in.GetReceivedFrame().buffer.begin() +
                             std::ptrdiff_t(in.GetReceivedFrame().dataStart + in.GetReceivedFrame().dataLength));
        // Sequence number 0 carries a header that ends with ENQ (0x05), and the text begins behind
        // it. Later frames are text from their first byte.
        const std::size_t start = in.GetReceivedFrame().sequenceNumber == 0 ? data.find('\x05') + 1 : 0;
        const bool last = data.back() == '\x07';
        // The closing BEL (0x07) of the last frame is no part of the text, hence one character
        // less.
        const std::string piece = data.substr(start, last ? data.size() - start - 1 : std::string::npos);
        if (!last) {
            EXPECT_EQ(piece.size() % 10, 0u);
            EXPECT_GT(data.size() + 10, room);  // the next piece did not fit
        }
        sent += piece;
        EXPECT_TRUE(copy.ReceiveDriverConfiguration(in));
    }
    EXPECT_EQ(small.terminal.Frames().size(), 3u);
    EXPECT_EQ(sent, text);
    std::string received;
    copy.GetSlotDriver(1)->GetConfigurationTransactionString(received);
    EXPECT_EQ(received, text);
}

TEST_F(ProjectDownload, ControlRecords)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table capture nothing and write their
        // extra arguments out as constants.
        bool (*send)(TransferMessage&);
        const char* data;  // of the frame sent
        std::int32_t state;
        std::int32_t refusedState;  // after a NAK
    };
    // The data of DS is written as two adjoining literals because a hex escape takes all hex
    // digits that follow: in one piece, \x05 and the 2 would be read as a single escape. DS is
    // also the record that leaves the state idle when it is refused.
    const Case cases[] = {
        {"TF", [](TransferMessage& m) { return SwitchToTransferMode(m, 0); }, "", kStateSwitchingToTransfer,
         kStateError},
        {"RU", [](TransferMessage& m) { return SwitchToRunMode(m, 0); }, "", kStateSwitchingToRun, kStateError},
        {"QS", [](TransferMessage& m) { return SetTransferSpeed(m, 115200, 0); }, "115200\n", kStateSettingSpeed,
         kStateError},
        {"DS", [](TransferMessage& m) { return SendDriverSlot(m, 2); }, "1\n\x05" "2\n0\n\x01\x07", kStateIdle,
         kStateIdle},
        {"AD", &EraseAlarms, "", kStateIdle, kStateError},
        {"ER", &EraseRecipeData, "", kStateIdle, kStateError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DProject& project = NewProject(kJ700);
        // A new link per case, so that exactly one frame and the state of this one call are seen.
        ScriptedMessage link;  // frames of the base layout
        link.terminal.BehaveAsTerminal({});
        link.message.SetProject(&project);
        ASSERT_TRUE(c.send(link.message));
        EXPECT_EQ(link.message.GetState(), c.state);
        ASSERT_EQ(link.terminal.Frames().size(), 1u);
        EXPECT_EQ(FrameLetters(link.terminal.Frames()[0]), c.name);
        EXPECT_EQ(FrameData(link.terminal.Frames()[0]), c.data);

        // The name doubles as the record's letters, so the second call of the same function meets
        // a NAK.
        link.terminal.Profile().refused = {c.name};
        EXPECT_FALSE(c.send(link.message));
        EXPECT_EQ(link.message.GetState(), c.refusedState);
    }
    // The record has 9 bytes, and skipping it consumes the slot count, the ENQ and the two fields
    // behind it, 7 bytes in all.
    Received slot("1\n\x05" "2\n0\n\x01\x07");
    EXPECT_TRUE(SkipDriverSlotRecord(slot.message));
    EXPECT_EQ(slot.message.GetBytesLeft(), 2u);  // the 0x01 and the BEL
}

// The run/transfer switching records go after as many line breaks as the line asks for.
TEST_F(ProjectDownload, SwitchRecordsFollowTheirLineBreaks)
{
    DProject& project = NewProject(kJ700);
    for (int breaks : {0, 1, 3, 6}) {
        SCOPED_TRACE(breaks);
        ScriptedMessage link;
        link.terminal.BehaveAsTerminal({});
        link.message.SetProject(&project);
        ASSERT_TRUE(SwitchToRunMode(link.message, breaks));
        ASSERT_TRUE(SetTransferSpeed(link.message, 57600, breaks));
        // The cast to a reference throws if the message has another kind of link, so the test
        // cannot go on with a wrong one.
        const auto& events = dynamic_cast<ScriptedTerminalLink&>(*link.message.GetLink()).Events();
        // Two records are sent and each asks for its own breaks: 3 gives 6 events, and 0 gives
        // none.
        EXPECT_EQ(std::count(events.begin(), events.end(), "break"), 2 * breaks);
    }
}

// The configuration is gathered over many frames, and the upload must fail as soon as the total
// passes 65536 bytes. With 200 bytes a frame, 327 frames make 65400, which fits, and the 328th
// makes 65600.
TEST_F(ProjectDownload, ConfigurationBeyond64KiBFailsTheUpload)
{
    DProject& project = Start(kTarvik30_400);
    Received first("0\n77\n\x05" + std::string(200, 'c'));
    ASSERT_TRUE(project.ReceiveDriverConfiguration(first.message));
    TransferMessage more(TransferVariant::ZAV90), in(TransferVariant::ZAV90);
    bool ok = true;
    int frames = 1;
    // The count starts at 1 for the frame already taken and is raised once more after the failing
    // pass, so it ends as the number of frames received: 65536 / 200 + 1 = 328. The bound of 400
    // ends the loop if no limit is met.
    for (; ok && frames < 400; ++frames) {
        more.BeginMessage(kCodeDriverConfig);
        // The sequence goes on from the first frame's 0, which marks these frames as continuations
        // without a header.
        more.SetSendSequence(std::uint32_t(frames));
        more.PutRaw(Bytes(200, 'c'));
        more.BuildFrame();
        ASSERT_TRUE(in.ParseFrame(more.GetSendBytes()));
        ok = project.ReceiveDriverConfiguration(in);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(frames, 65536 / 200 + 1);
    EXPECT_EQ(in.GetState(), kStateError);
}

// A project whose current language is 8-bit and whose second is 16-bit uses Unicode texts: their
// characters count in its size and go in the "UC" record, whatever "Show index" says.
TEST_F(ProjectDownload, AMixedLanguageProjectSendsTheGlyphsOfItsUnicodeTexts)
{
    constexpr std::uint32_t kTarvik30_420 = 129;  // 16-bit language tables
    DProject& project = Start(kTarvik30_420);
    ASSERT_EQ(project.AddTextTable(nullptr, "English"), 0);
    ASSERT_EQ(project.AddTextTable(nullptr, "Nihongo"), 1);
    DTextLibraryTable& second = *project.FindTextTable(1);
    second.SetUniCode(true);
    ProjectTextIndex::StoreWideText(second, 1, u"\u4E00\u4E8C\u4E09");
    project.SelectTextTable(0, false);
    // The case needs an 8-bit current language: it is the second table alone that brings Unicode
    // into the project.
    ASSERT_FALSE(project.IsUnicodeCharacterSet());
    project.GetLangTool()->Reset();  // as the project comes from its file
    // An empty glyph table, so none of the three characters has a glyph.
    SetUnicodeGlyphRecords({});

    // The size must be the same both ways: (3 + 223 + 1) * 38 = 8626, where the 3 are the
    // characters of the stored text.
    for (bool showIndex : {false, true}) {
        GetMain()->showIndex = showIndex;
        project.RecalcSize();
        EXPECT_EQ(project.GetUnicodeCharacters()->GetSize(), (3u + 223u + 1u) * 38u) << showIndex;
    }
    // The setting belongs to the main object and not to the project, so it is put back before the
    // transfer.
    GetMain()->showIndex = false;

    // The project test names a character the table has no glyph for.
    ClearPendingMessage();
    EXPECT_FALSE(second.GetText(1)->Verify(0));
    EXPECT_EQ(GetPendingMessage(), "Character no 1 with Unicode index 0x4E00 doesn't exist in terminal font.");
    ClearPendingMessage();

    TransferOptions options;
    options.WithMessageLibrary = 1;
    ASSERT_TRUE(project.SendToTerminal(Message(), options));
    std::string sent;
    // The frames are strung together as they stand, so the search below need not know which one
    // holds the record.
    for (const Bytes& frame : Terminal().Frames())
        sent.append(frame.begin(), frame.end());
    // 19968 is 0x4E00, the first character of the text, in decimal. With no glyph in the table, a
    // pattern of 64 letters F goes in its place.
    EXPECT_NE(sent.find("\n19968\n" + std::string(64, 'F') + "\n"), std::string::npos) << RoadText();
    // The glyph table is not part of the project, so the emptied one is replaced here for the
    // tests that follow.
    ResetUnicodeGlyphTable();
}

} // namespace
