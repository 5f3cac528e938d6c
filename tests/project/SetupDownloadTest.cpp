/*
 * Sends setups made in one project to a simulated terminal and reads the captured frames back into
 * a second project of the same model. WriteToTerminal passes frames through the message's link
 * into terminal; a separate TransferMessage, bound to the second project, parses a frame before
 * ReadFromTerminal takes the fields from it. Equality is judged on the text form, which is also
 * taken before and after sending to show that a download leaves the project alone.
 */
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "drivers/DriverDll.h"
#include "drivers/DriverSelection.h"
#include "model/DCommPort.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupClock.h"
#include "model/DSetupCountry.h"
#include "model/DSetupExpansionPorts.h"
#include "model/DSetupModem.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DSetupNetServices.h"
#include "model/DSetupSystemSignals.h"
#include "model/DSetupUI.h"
#include "model/TransferValues.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/AdapterCreators.h"
#include "terminals/TARVIK20_200.h"
#include "terminals/TARVIK30_420.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV50_230.h"
#include "terminals/ZAV90_110.h"
#include "terminals/ZAVJ50_100.h"
#include "terminals/ZAVJ700_110.h"
#include "terminals/ZAVJ700_200.h"
#include "terminals/ZAVJ700_400.h"
#include "terminals/ZAVJ900_100.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/ScriptedMessage.h"
#include "tests/support/SimulatedTerminal.h"
#include "tests/support/SteppedClock.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The factory never makes the root line or the J700 line: the ZAV90_110 and the ZAVJ700_110 stand in
// for the models of these ids.
constexpr std::uint32_t kZav90_110 = 99;
constexpr std::uint32_t kTarvik30_400 = 111;
constexpr std::uint32_t kZavJ700_110 = 100;
constexpr std::uint32_t kTarvik5_100 = 87;
constexpr std::uint32_t kTarvik69Portrait_420 = 136;

// Gives an object's text form as one string, so that a single comparison covers all the fields it
// writes. A failed write is reported, but the test goes on with whatever text there is.
std::string TextForm(DBase& object)
{
    TextFormFile file;
    file.OpenMemory();
    EXPECT_TRUE(object.WriteText(file));
    return file.Text();
}

// Projects made as File/New makes them, with the shipped drivers, sent to a scripted terminal.
class SetupDownload : public ShippedDriverProjects
{
protected:
    void SetUp() override
    {
        ShippedDriverProjects::SetUp();
        // Frames sent through message end up in terminal, where the tests count and read them.
        message.AttachLink(std::make_unique<ScriptedTerminalLink>(terminal));
    }

    // Binds the shared message to the newest project. Send the first project's setup before making
    // a second one, because from then on message belongs to the second.
    DProject& NewProject(std::uint32_t modelId, const DriverSelection& driver = FxDriver())
    {
        DProject& project = ShippedDriverProjects::NewProject(modelId, driver);
        message.SetProject(&project);
        return project;
    }
    static DSetup& Setup(DProject& project) { return *project.Get<DSetup>(DProject::kSetup); }
    // Returned by value, so a selection taken before an upload can be compared with the one after
    // it.
    static DriverSelection Controller1(DProject& project)
    {
        std::uint32_t modelId = 0;
        DriverSelection driver;
        EXPECT_TRUE(project.GetModelAndDriverInfo(modelId, driver, 1));
        return driver;
    }
    // The call to at() throws for a frame that was not sent, which fails the test instead of
    // reading past the end.
    std::string FrameText(std::size_t index) const
    {
        const Bytes& frame = terminal.Frames().at(index);
        return std::string(frame.begin(), frame.end());
    }

    ScopedCreator<TerminalCreator> m_oldModel{TerminalModelClasses(), GetTerminalClassName(kZav90_110),
                                              &CreateModel<ZAV90_110>};
    ScopedCreator<TerminalCreator> m_jModel{TerminalModelClasses(), GetTerminalClassName(kZavJ700_110),
                                            &CreateModel<ZAVJ700_110>};
    SteppedClock clock;
    SimulatedTerminal terminal;
    // Declared after terminal and therefore destroyed before it, together with the link it was
    // given.
    TransferMessage message;
};

TEST_F(SetupDownload, TheProjectsSetupGoesWithItsDriverAndComesBackUnchanged)
{
    DProject& project = NewProject(kZav90_110);
    DSetup& setup = Setup(project);
    setup.GetCountry().m_language.SetValue(2);
    setup.GetPTNPort().m_baudrate.SetValue(57600);
    setup.GetDisk().m_extension.SetText("LOG");
    const std::string before = TextForm(project);

    ASSERT_TRUE(setup.Verify(0));
    ASSERT_TRUE(setup.WriteToTerminal(message));
    EXPECT_EQ(TextForm(project), before);  // a download never changes the project
    // This model sends its setup as two identical frames, so reading back the first is enough.
    ASSERT_EQ(terminal.Frames().size(), 2u);
    EXPECT_EQ(FrameText(0), FrameText(1));
    // The line breaks on both sides make the search match a whole field; the bare digits could
    // also turn up inside a number such as 57600.
    const std::string driverCode = "\n" + std::to_string(DriverCodeFromName("FXCPU32")) + "\n";
    // A code of 0 would make the next search worthless, since it could match some other field that
    // holds zero.
    EXPECT_NE(driverCode, "\n0\n");
    EXPECT_NE(FrameText(0).find(driverCode), std::string::npos);
    EXPECT_NE(FrameText(0).find("\n57600\n"), std::string::npos);

    // Uploaded into another project of the model, the setup reads back as it was.
    DProject& other = NewProject(kZav90_110);
    TransferMessage reply;
    reply.SetProject(&other);
    ASSERT_TRUE(reply.ParseFrame(terminal.Frames()[0]));
    ASSERT_TRUE(Setup(other).ReadFromTerminal(reply));
    EXPECT_EQ(TextForm(Setup(other)), TextForm(setup));
}

// The J-series record goes once, its first field the driver's code less one.
TEST_F(SetupDownload, AJSeriesSetupGoesOnceWithItsDriverAndComesBackUnchanged)
{
    DProject& project = NewProject(kZavJ700_110);
    DSetup& setup = Setup(project);
    // A fraction, to show that the value travels as "0.5" and is not rounded to a whole number.
    setup.GetClock().m_startAdjust.SetValue(0.5);
    const std::string before = TextForm(project);

    ASSERT_TRUE(setup.Verify(0));
    ASSERT_TRUE(setup.WriteToTerminal(message));
    EXPECT_EQ(TextForm(project), before);
    ASSERT_EQ(terminal.Frames().size(), 1u);
    const int driverCode = DriverCodeFromName("FXCPU32");
    // A code of 0 would make the expected first field "-1".
    EXPECT_NE(driverCode, 0);
    EXPECT_NE(FrameText(0).find("SU"), std::string::npos);
    // The first field begins five characters after the start of "SU" and runs to the next line
    // break. A driver code of 7, for instance, would have to appear there as "6".
    const std::size_t data = FrameText(0).find("SU") + 5;
    EXPECT_EQ(FrameText(0).substr(data, FrameText(0).find('\n', data) - data), std::to_string(driverCode - 1));
    EXPECT_NE(FrameText(0).find("\n0.5\n"), std::string::npos) << FrameText(0);

    DProject& other = NewProject(kZavJ700_110);
    TransferMessage reply;
    reply.SetProject(&other);
    ASSERT_TRUE(reply.ParseFrame(terminal.Frames()[0]));
    ASSERT_TRUE(Setup(other).ReadFromTerminal(reply));
    EXPECT_EQ(TextForm(Setup(other)), TextForm(setup));
}

// A portrait panel of firmware 4.20 sends the later record: its size counts as the setup's memory,
// controller 8's configuration strings come from the project's internal driver and go back into
// the other project's, and the portrait flag reaches the project.
TEST_F(SetupDownload, TheLaterRecordCarriesController8sStringsAndThePortraitFlag)
{
    DProject& project = NewProject(kTarvik69Portrait_420);
    DriverDll* internal = project.GetSlotDriver(8);
    ASSERT_NE(internal, nullptr);
    // Set on the driver in slot 8 and not on the setup: the record has to collect it from there.
    internal->SetConfigurationString("Retain", "100");
    DSetup& setup = Setup(project);
    setup.GetClock().m_interval2.SetValue(30);
    setup.GetMultiLanguage().m_fonts[2].SetText("16x16");
    // Brings the sizes up to date after the edits, because the bytes counted while sending are
    // compared with GetSize below.
    project.RecalcSize();
    const std::string before = TextForm(project);
    // The model's frames hold 4 KB.
    ASSERT_EQ(project.GetTerminal()->GetTransferMessageKind(), TransferMessageKind::FourK);
    // The fixture's message was built without a variant, so this model gets its own message and
    // link with 4 KB frames.
    TransferMessage out(TransferVariant::Size4k);
    out.AttachLink(std::make_unique<ScriptedTerminalLink>(terminal));
    out.SetProject(&project);

    ASSERT_TRUE(setup.WriteToTerminal(out)) << out.GetInfoText();
    EXPECT_EQ(TextForm(project), before);
    ASSERT_EQ(terminal.Frames().size(), 1u);
    EXPECT_NE(FrameText(0).find("SN"), std::string::npos);
    // The 100 is the string given to the driver above; the empty fields after it are sent as bare
    // line breaks, so the later fields keep their places.
    EXPECT_NE(FrameText(0).find("\n60\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n100\n\n\n\n"), std::string::npos)
        << FrameText(0);
    // Only one frame of at most 4 KB went out, yet the count must reach the setup's size of more
    // than 30720. Progress therefore follows the memory the setup takes, not the bytes on the
    // line.
    EXPECT_GT(setup.GetSize(), 30720u);
    EXPECT_EQ(out.GetBytesDone(), setup.GetSize());

    DProject& other = NewProject(kTarvik69Portrait_420);
    std::string name;
    std::string value;
    ASSERT_TRUE(other.GetSlotDriver(8)->GetConfigurationString(0, name, value));
    // The fresh project starts with "0", so the "100" found after the upload can only have come
    // from the record.
    EXPECT_EQ(value, "0");
    // The reader is built with the same 4 KB variant as the sender.
    TransferMessage reply(TransferVariant::Size4k);
    reply.SetProject(&other);
    ASSERT_TRUE(reply.ParseFrame(terminal.Frames()[0]));
    ASSERT_TRUE(Setup(other).ReadFromTerminal(reply));
    EXPECT_EQ(TextForm(Setup(other)), TextForm(setup));
    ASSERT_TRUE(other.GetSlotDriver(8)->GetConfigurationString(0, name, value));
    EXPECT_EQ(name, "Retain");
    EXPECT_EQ(value, "100");
    EXPECT_EQ(other.GetUploadedOrientation(), 1);
}

// The TARVIK5_100 sends the J50's short record with its port configurations and selection.
TEST_F(SetupDownload, TheJ50RecordGoesFromTheProjectsSetupAndComesBackUnchanged)
{
    DProject& project = NewProject(kTarvik5_100, DefaultDriverOf(kTarvik5_100));
    DSetup& setup = Setup(project);
    // Changed so that the frame holds a value to search for, which shows that the port
    // configuration is part of the record.
    setup.GetRS232Config().m_baudrate.SetValue(19200);
    const std::string before = TextForm(project);

    ASSERT_TRUE(setup.WriteToTerminal(message));
    EXPECT_EQ(TextForm(project), before);
    ASSERT_EQ(terminal.Frames().size(), 1u);
    EXPECT_NE(FrameText(0).find("\n19200\n"), std::string::npos);

    DProject& other = NewProject(kTarvik5_100, DefaultDriverOf(kTarvik5_100));
    TransferMessage reply;
    reply.SetProject(&other);
    ASSERT_TRUE(reply.ParseFrame(terminal.Frames()[0]));
    ASSERT_TRUE(Setup(other).ReadFromTerminal(reply));
    EXPECT_EQ(TextForm(Setup(other)), TextForm(setup));
}

// A new project of one model of every setup record class, with a few values changed, sends its setup
// in the model's frames; uploaded into a fresh project of the model it comes back equal and counts
// the same memory.
TEST_F(SetupDownload, EverySetupRecordClassComesBackEqualWithItsMemory)
{
    struct Case
    {
        const char* record;
        std::uint32_t id;  // a model id the model class stands in for
        TerminalCreator creator;
    };
    const Case cases[] = {
        {"TOSetup", 88, &CreateModel<ZAV50_230>},
        {"TOSetup_90_110", kZav90_110, &CreateModel<ZAV90_110>},
        {"TOSetup_J700_200", 92, &CreateModel<ZAVJ700_200>},
        {"TOSetup_J50_100", 93, &CreateModel<ZAVJ50_100>},
        {"TOSetup_TARVIK20", 90, &CreateModel<TARVIK20_200>},
        {"TOSetup_TARVIK30", 129, &CreateModel<TARVIK30_420>},
        {"TOSetup_J700_400", 94, &CreateModel<ZAVJ700_400>},
        {"TOSetup_J900", 95, &CreateModel<ZAVJ900_100>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Lives for one pass and must stand before NewProject, which builds the terminal through
        // the registered creator. For id 99 it registers the same class the fixture already did.
        ScopedCreator<TerminalCreator> model(TerminalModelClasses(), GetTerminalClassName(c.id), c.creator);
        DProject& project = NewProject(c.id);
        ASSERT_STREQ(project.GetTerminal()->GetAdapterVariantName(AdapterKind::Setup), c.record);
        DSetup& setup = Setup(project);
        setup.GetCountry().m_language.SetValue(2);
        setup.GetClock().m_dateFormat.SetText("DD.MM.YY");
        setup.GetSystemSignals().m_commands.SetText("ABC");
        // Needed after the edits, since the memory counted by sender and reader is compared at the
        // end of the pass.
        project.RecalcSize();
        // The frame variant depends on the model, so sender and reader both take it from their
        // project's terminal.
        ScriptedMessage out(VariantOf(*project.GetTerminal()));
        out.message.SetProject(&project);
        ASSERT_TRUE(setup.WriteToTerminal(out.message)) << out.message.GetInfoText();
        // Fatal, because the first frame is taken by index below.
        ASSERT_FALSE(out.terminal.Frames().empty());

        DProject& other = NewProject(c.id);
        // Taken before the upload, which may set controller 1's driver from the record.
        const DriverSelection driver = Controller1(other);
        TransferMessage reply(VariantOf(*other.GetTerminal()));
        reply.SetProject(&other);
        ASSERT_TRUE(reply.ParseFrame(out.terminal.Frames()[0]));
        ASSERT_TRUE(Setup(other).ReadFromTerminal(reply));
        EXPECT_EQ(TextForm(Setup(other)), TextForm(setup));
        EXPECT_EQ(reply.GetBytesDone(), out.message.GetBytesDone());
        EXPECT_TRUE(Controller1(other) == driver);  // the same driver keeps its model and settings
    }
}

// A J900 record naming another controller driver leaves the project's controller as it is.
TEST_F(SetupDownload, AJ900UploadKeepsTheProjectsController)
{
    ScopedCreator<TerminalCreator> model(TerminalModelClasses(), GetTerminalClassName(95), &CreateModel<ZAVJ900_100>);
    DProject& project = NewProject(95);
    const DriverSelection driver = Controller1(project);
    // The record below has "1" as its first field, which stands for driver code 2, the field being
    // the code less one. If the project already used that driver, an unchanged controller would
    // prove nothing.
    ASSERT_NE(DriverCodeFromName(driver.GetDriver()), 2);
    TransferMessage reply(VariantOf(*project.GetTerminal()));
    reply.SetProject(&project);
    // The record stops after its first field and must still be read without an error. The number
    // of sequence digits comes from the reader, so that the frame matches its variant.
    ASSERT_TRUE(reply.ParseFrame(RecordFrame("SU", "1\n", 0, int(reply.GetSequenceDigits()))));
    ASSERT_TRUE(Setup(project).ReadFromTerminal(reply));
    EXPECT_TRUE(Controller1(project) == driver);
}

TEST_F(SetupDownload, TheModemRecordGoesFromTheProjectsSetup)
{
    DProject& project = NewProject(kTarvik30_400);
    DSetupModem& modem = Setup(project).GetModem();
    modem.m_phoneNumbers[0].SetText("0123");
    const std::string before = TextForm(project);

    // The modem part is sent by itself, so no other setup record is among the frames.
    ASSERT_TRUE(modem.WriteToTerminal(message));
    EXPECT_EQ(message.GetState(), kStateModem);
    EXPECT_EQ(TextForm(project), before);
    ASSERT_EQ(terminal.Frames().size(), 1u);
    // Each phone number follows its position, counted from 1: m_phoneNumbers[0] goes out as "1"
    // and "0123". Unused positions up to 10 are sent too, with an empty field.
    const Bytes expected = RecordFrame("MO", "\n0\n\n1\n0123\n2\n\n3\n\n4\n\n5\n\n6\n\n7\n\n8\n\n9\n\n10\n\n30\n");
    EXPECT_EQ(FrameText(0), std::string(expected.begin(), expected.end()));
}

// The network services, connections, accounts and expansion slots of a project go as their own
// records and read back into another project of the model as they were.
TEST_F(SetupDownload, TheNetworkRecordsGoFromTheProjectsSetupAndComeBack)
{
    DProject& project = NewProject(kTarvik30_400);
    DSetup& setup = Setup(project);
    // The web server class has fields the general service lacks; the cast to a reference throws if
    // the service found is of another class.
    auto& web = dynamic_cast<DSetupNetServiceWWWServer&>(*setup.GetNetServices().FindService(kTypeNetServiceWWWSvr));
    web.m_enabled.SetValue(true);
    web.m_userName.SetText("admin");
    setup.GetNetConnections().FindConnection(2)->m_connectionName.SetText("Plant");
    auto account = std::make_unique<DSetupNetAccount>();
    account->m_username.SetText("Operator");
    account->m_password.SetText("pass");
    // The list takes ownership, and account is null afterwards.
    setup.GetNetAccounts().AddTail(std::move(account));
    setup.GetExpansionPorts().m_card1Type.SetValue(8);
    const std::string before = TextForm(project);
    // The model's adapters size them: the web server by its user name, the account by its texts.
    web.RecalcSize();
    // The sum is 14, in which one 5 is the length of "admin".
    EXPECT_EQ(web.GetSize(), 5u + 5 + 4);
    setup.GetNetAccounts().RecalcSize();
    // The sum is 23, in which the 8 is the length of "Operator" and one 4 that of the other text.
    EXPECT_EQ(setup.GetNetAccounts().GetSize(), 7u + 8 + 4 + 4);

    // The keys are the record letters. A map is walked in key order, so the parts are sent as EX,
    // NA, NC, NS, not as listed here.
    const std::map<std::string, DBase*> sent = {{"NS", &setup.GetNetServices()},
                                                {"NC", &setup.GetNetConnections()},
                                                {"NA", &setup.GetNetAccounts()},
                                                {"EX", &setup.GetExpansionPorts()}};
    for (const auto& [letters, part] : sent)
        ASSERT_TRUE(part->WriteToTerminal(message)) << letters;
    EXPECT_EQ(TextForm(project), before);
    std::map<std::string, std::size_t> counts;
    // The record letters stand at offset 5 of the frame.
    for (std::size_t i = 0; i < terminal.Frames().size(); ++i)
        ++counts[FrameText(i).substr(5, 2)];
    // Comparing whole maps also catches a record of an unexpected kind. With 24 service records
    // the total is 28 frames.
    EXPECT_EQ(counts, (std::map<std::string, std::size_t>{{"NS", 8 + 16}, {"NC", 2}, {"NA", 1}, {"EX", 1}}));

    DProject& other = NewProject(kTarvik30_400);
    DSetup& otherSetup = Setup(other);
    const std::map<std::string, DBase*> received = {{"NS", &otherSetup.GetNetServices()},
                                                    {"NC", &otherSetup.GetNetConnections()},
                                                    {"NA", &otherSetup.GetNetAccounts()},
                                                    {"EX", &otherSetup.GetExpansionPorts()}};
    TransferMessage upload;
    upload.SetProject(&other);
    // Frames are read one at a time in the order sent, and the letters pick the part that takes
    // each. The 24 service frames all go to the same object, so reading one must not undo those
    // before it.
    for (std::size_t i = 0; i < terminal.Frames().size(); ++i) {
        ASSERT_TRUE(upload.ParseFrame(terminal.Frames()[i]));
        EXPECT_TRUE(received.at(FrameText(i).substr(5, 2))->ReadFromTerminal(upload)) << i;
    }
    // Compares the whole setup although just four parts were sent; the rest agrees because both
    // projects start from the same model and driver.
    EXPECT_EQ(TextForm(otherSetup), TextForm(setup));
}

} // namespace
