/*
 * Checks how four kinds of network setup (services, TCP/IP connections, accounts and expansion
 * ports) travel as numbered records between the project model and a terminal. A fixture makes a
 * named model current and asks it for the adapter under test, so which records and rights are sent
 * depends on that model. The adapter writes a filled object through a transfer message to a
 * simulated terminal, and the collected frames are compared byte for byte with golden texts. The
 * same frames are then parsed and read into a new object, whose text form must match the source.
 * Other tests feed hand-made records or scripted refusals to fix what short, unknown, oversized or
 * refused records do.
 */
#include "adapters/setup/TOSetupExpansionPorts.h"
#include "adapters/setup/TOSetupNet.h"

#include "core/DataClassRegistry.h"
#include "core/Validation.h"
#include "model/DSetupExpansionPorts.h"
#include "model/DSetupNetServices.h"
#include "project/DataClasses.h"
#include "tests/adapters/TableDriver.h"
#include "tests/model/SetupTestSupport.h"
#include "tests/support/SimulatedTerminal.h"
#include "tests/support/SteppedClock.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Copies the bytes one for one, so control bytes and terminal code page bytes stay comparable.
std::string AsText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Builds an expected frame. The sequence number is part of the frame, so a comparison also checks
// the numbering.
std::string RecordText(const char* letters, const std::string& data, unsigned sequence)
{
    return AsText(RecordFrame(letters, data, sequence));
}

// The program's data classes for a test's scope: the services container makes its services by type.
class ScopedDataClasses
{
public:
    // The order matters: the old registration must be taken, and the registry emptied, before the
    // program's own classes are registered.
    ScopedDataClasses() : m_previous(InstallDataClasses({})) { RegisterDataClasses(); }
    ~ScopedDataClasses() { InstallDataClasses(m_previous); }

private:
    // Only a view of the earlier registration; its storage must outlive this object, because the
    // destructor installs it again.
    std::span<const DataClass> m_previous;
};

// A model made current, with the table driver behind controllers 1 and 2, and a scripted terminal.
class NetworkRecordsOn : public TableDriverTest
{
protected:
    explicit NetworkRecordsOn(const std::string& modelName) : model(modelName)
    {
        // The link works on the fixture's own terminal, so the frames a test sends can be read
        // from it afterwards.
        message.AttachLink(std::make_unique<ScriptedTerminalLink>(terminal), false);
    }

    // Adapters come from the fixture's model, not from whichever model is current. A test that
    // switches models must ask the other model itself.
    ObjectAdapter& Adapter(AdapterKind kind)
    {
        ObjectAdapter* adapter = model.Get()->GetAdapter(kind);
        EXPECT_NE(adapter, nullptr);
        return *adapter;
    }
    std::vector<std::string> FrameTexts() const
    {
        std::vector<std::string> texts;
        for (const Bytes& frame : terminal.Frames())
            texts.push_back(AsText(frame));
        return texts;
    }
    // Reads every frame the terminal received, in order, through one upload's message.
    void ReadBack(ObjectAdapter& adapter, DBase& into)
    {
        // One message serves all frames because reading can depend on earlier records of the same
        // upload: mail recipients count only after the mail record.
        TransferMessage reply;
        for (const Bytes& frame : terminal.Frames()) {
            // A failed ASSERT leaves only this helper; the calling test goes on to its own
            // comparisons.
            ASSERT_TRUE(reply.ParseFrame(frame));
            EXPECT_EQ(adapter.ReadObject(reply, into), 1);
        }
    }

    // Members are built in this order and destroyed in reverse. The data classes come first so
    // that they are registered before a test makes a services container, and the message comes
    // last so that its link is gone before the terminal it uses.
    ScopedDataClasses dataClasses;
    CurrentModel model;
    SteppedClock clock;
    SimulatedTerminal terminal;
    TransferMessage message;
};

// Network services.

template <class Service>
Service& Find(const DSetupNetServices& services)
{
    // A cast to a reference throws std::bad_cast when the service found is of another class, so a
    // wrong type stops the test at once.
    return dynamic_cast<Service&>(*services.FindService(Service::kType));
}

// Gives the services the values that the golden records spell out. Servers 1 and 3 are set and 2
// is left empty, to show that a gap keeps its place. Two choices go out one below their stored
// value: protocol 1 is sent as 0 and mail connection 2 as 1.
void FillServices(DSetupNetServices& services)
{
    auto& server = Find<DSetupNetServiceQLNPServer>(services);
    server.m_enabled.SetValue(true);
    server.m_dataReg.SetText("D100");
    server.m_maxClients.SetValue(5);
    auto& client = Find<DSetupNetServiceQLNPClient>(services);
    client.GetServer(1)->SetText("10.0.0.1");
    client.GetServer(3)->SetText("10.0.0.3");
    client.m_ctrlReg.SetText("D20");
    client.m_clockServer.SetValue(3);
    Find<DSetupNetServiceTermCtrl>(services).m_requestAuthentication.SetValue(true);
    Find<DSetupNetServiceTranspMode>(services).m_protocol.SetValue(1);
    auto& ftp = Find<DSetupNetServiceFTPServer>(services);
    ftp.m_preLoginText.SetText("Hello");
    ftp.m_requestLogin.SetValue(true);
    auto& mail = Find<DSetupNetServiceSMTPClient>(services);
    mail.m_mailServer.SetText("mail.example");
    mail.m_myDomainName.SetText("example");
    mail.m_myEmailAddress.SetText("panel@example");
    mail.m_connection.SetValue(2);
    mail.GetAddress(1)->SetText("a@x");
    // The model's byte F6 is sent as 94, so this address shows that text is converted on the way
    // out and back. The hex escape ends at the r, which is not a hex digit.
    mail.GetAddress(2)->SetText("J\xF6rg@x");
    Find<DSetupNetServiceWWWServer>(services).m_userName.SetText("admin");
}

// The fixture's service records, by type.
const std::map<std::uint32_t, std::string> kServiceRecords = {
    {119, "AT\n1\n6000\n"},
    {121, "QS\n1\n6002\nD100\n1\n5\n"},
    {122, "QC\n0\n6002\n10.0.0.1\n\n10.0.0.3\n" + std::string(13, '\n') + "\nD20\n1\n3\n"},
    {123, "TC\n1\n6001\n1\n"},
    {124, "TW\n0\n6004\n0\n"},
    {125, "FT\n0\n21\n20\nHello\n\n1\n10\n"},
    {127, "SC\n0\n25\nmail.example\nexample\npanel@example\n1\n\x05"},
    {129, "WE\n0\n80\nadmin\n"},
};

// The mail client's recipients in the terminal's code page, the last closing the series.
std::vector<std::string> RecipientRecords()
{
    // Two addresses are followed by empty records up to sixteen, since unused places are sent too.
    // The closing byte is added after the newline of the sixteenth.
    std::vector<std::string> records{"a@x\n", "J\x94rg@x\n"};
    records.resize(16, "\n");
    records.back() += '\x07';
    return records;
}

class NetServiceRecords : public NetworkRecordsOn
{
protected:
    // This model's family has all eight kinds of service.
    NetServiceRecords() : NetworkRecordsOn("TARVIK30_400") {}
    ObjectAdapter& Services() { return Adapter(AdapterKind::SetupNetService); }
};

// The expected list is built by walking the container in its own order. The numbering runs on
// through the recipients, so a service after the mail client gets a number sixteen higher than its
// place among the services.
TEST_F(NetServiceRecords, GoAsGoldenRecordsNumberedOnAndReadBackEqual)
{
    DSetupNetServices services;
    FillServices(services);
    const std::string before = TextForm(services);

    ASSERT_EQ(Services().WriteObject(message, services), 1);
    EXPECT_EQ(message.GetState(), kStateNetServices);
    // Writing converts texts and choices for the terminal, but must leave the model object as it
    // was.
    EXPECT_EQ(TextForm(services), before);
    std::vector<std::string> expected;
    for (const auto& child : services.Children()) {
        // The size is taken before the record is added, so it is the number of records so far: the
        // first gets 0, the second 1.
        expected.push_back(RecordText("NS", kServiceRecords.at(child->GetType()), unsigned(expected.size())));
        if (child->GetType() == kTypeNetServiceSMTPClnt)
            for (const std::string& recipient : RecipientRecords())
                expected.push_back(RecordText("NS", recipient, unsigned(expected.size())));
    }
    // Eight services and sixteen recipients give 24 records. The fixed count keeps an empty
    // container from matching an empty list of frames.
    EXPECT_EQ(expected.size(), 8u + 16u);
    EXPECT_EQ(FrameTexts(), expected);

    DSetupNetServices back;
    ReadBack(Services(), back);
    EXPECT_EQ(TextForm(back), before);
}

TEST_F(NetServiceRecords, TheBaseFamilySendsOnlyItsFourKinds)
{
    // The order matters: the container is filled while the full model is current, so it holds
    // kinds that the base family must leave out when writing.
    DSetupNetServices services;  // every kind, made on the full family
    FillServices(services);
    CurrentModel base("TARVIK30_200");
    // The adapter is taken from the base model directly, because the fixture's helper would return
    // the one of the full model.
    ASSERT_EQ(base.Get()->GetAdapter(AdapterKind::SetupNetService)->WriteObject(message, services), 1);
    std::vector<std::string> letters;
    // The frame's header takes ten characters, so the two letters at offset 10 name the kind of
    // service.
    for (const std::string& frame : FrameTexts())
        letters.push_back(frame.substr(10, 2));  // the data's first field
    // A multiset ignores the order of sending but still shows a kind that is sent twice.
    EXPECT_EQ(std::multiset<std::string>(letters.begin(), letters.end()),
              (std::multiset<std::string>{"AT", "QS", "QC", "TC"}));
}

// An empty field normally leaves the stored value alone, but for two kinds an empty switch field
// means on. Kinds that get no record here must also stay as they were.
TEST_F(NetServiceRecords, EmptyFieldsKeepValuesButAnEmptySwitchStartsTheServerAndTheController)
{
    DSetupNetServices services;
    FillServices(services);
    // Everything is switched off first, so a service found on afterwards can only have been
    // started by its record.
    for (const auto& child : services.Children())
        static_cast<DSetupNetService&>(*child).m_enabled.SetValue(false);
    // The records differ in length on purpose: FT ends right after its letters, while the others
    // carry empty fields.
    const char* const records[] = {"AT\n\n\n", "TC\n\n\n", "QS\n\n\n\n\n", "FT\n", "WE\n\n\n\n"};
    TransferMessage reply;
    for (const char* record : records) {
        ASSERT_TRUE(reply.ParseFrame(RecordFrame("NS", record)));
        EXPECT_EQ(Services().ReadObject(reply, services), 1);
    }
    for (const auto& child : services.Children()) {
        const auto& service = static_cast<DSetupNetService&>(*child);
        const std::uint32_t type = service.GetType();
        const bool started = type == kTypeNetServiceAPLTR || type == kTypeNetServiceTerminalCtl;
        EXPECT_EQ(service.m_enabled.GetValue(), started) << service.GetType();
    }
    auto& server = Find<DSetupNetServiceQLNPServer>(services);
    // The 5 comes from the filled object and the port is its default; the empty fields of the QS
    // record replaced neither.
    EXPECT_EQ(server.m_maxClients.GetValue(), 5u);
    EXPECT_EQ(server.m_port.GetValue(), 6002u);
    EXPECT_EQ(Find<DSetupNetServiceWWWServer>(services).m_userName.GetText(), "admin");
}

// Recipient records count only after the mail client's record of the same upload, and only 16.
TEST_F(NetServiceRecords, RecipientsBelongToTheMailRecordBeforeThemInTheSameUpload)
{
    DSetupNetServices services;
    auto& mail = Find<DSetupNetServiceSMTPClient>(services);
    // Reads one record through the given message and expects it to be accepted. Ignored records
    // count as accepted too, so only the addresses show whether a recipient was stored.
    const auto read = [this, &services](TransferMessage& reply, const std::string& data) {
        ASSERT_TRUE(reply.ParseFrame(RecordFrame("NS", data)));
        EXPECT_EQ(Services().ReadObject(reply, services), 1);
    };
    // Each message stands for one upload, and the recipient series is tied to it. Three messages
    // are therefore used on the same services.
    TransferMessage stray;
    read(stray, "x@y\n");  // no mail record came first
    EXPECT_EQ(mail.GetAddress(1)->GetText(), "");

    TransferMessage upload;
    read(upload, "SC\n1\n25\nm\nd\ne\n0\n\x05");
    // Record 2 is empty but still takes the second place, so r3@x goes to address 3. Record 17
    // comes after the last place and must be dropped.
    for (int n = 1; n <= 17; ++n)
        read(upload, n == 2 ? std::string("\n") : "r" + std::to_string(n) + "@x\n");
    EXPECT_EQ(mail.GetAddress(1)->GetText(), "r1@x");
    EXPECT_EQ(mail.GetAddress(2)->GetText(), "");
    EXPECT_EQ(mail.GetAddress(16)->GetText(), "r16@x");
    // The seventeenth must not land in an earlier place either, as it would if the position
    // wrapped round.
    for (int n = 1; n <= 16; ++n)
        EXPECT_NE(mail.GetAddress(n)->GetText(), "r17@x");

    // Another upload starts without the series of the first.
    TransferMessage next;
    read(next, "late@x\n");
    EXPECT_EQ(mail.GetAddress(1)->GetText(), "r1@x");
    // A known service's record ends the series.
    read(upload, "WE\n1\n80\nadmin\n");
    mail.GetAddress(3)->SetText("kept");
    read(upload, "other@x\n");
    EXPECT_EQ(mail.GetAddress(3)->GetText(), "kept");
}

TEST_F(NetServiceRecords, ARecordThatDoesNotFitOrIsRefusedEndsTheStep)
{
    DSetupNetServices services;
    FillServices(services);
    // A text of 2000 characters does not fit a record. Services before this one may already have
    // been sent, so the test looks for pieces of the text in the frames and not for an empty list.
    Find<DSetupNetServiceFTPServer>(services).m_preLoginText.SetText(std::string(2000, 'x'));
    EXPECT_EQ(Services().WriteObject(message, services), 0);
    EXPECT_EQ(message.GetState(), kStateError);
    // The error text names the record by its letters.
    EXPECT_NE(message.GetInfoText().find("NS"), std::string::npos);
    for (const std::string& frame : FrameTexts())
        EXPECT_EQ(frame.find("xxxx"), std::string::npos);

    // The first refused record stops the services after it.
    SimulatedTerminal refusing;
    // The first record is accepted and the second refused on every try, so the repeats use up the
    // refusals.
    refusing.Script({{TerminalAnswer::Ack}, {TerminalAnswer::Nak}, {TerminalAnswer::Nak}, {TerminalAnswer::Nak},
                     {TerminalAnswer::Nak}});
    TransferMessage second;
    second.AttachLink(std::make_unique<ScriptedTerminalLink>(refusing), false);
    DSetupNetServices fitting;
    EXPECT_EQ(Services().WriteObject(second, fitting), 0);
    EXPECT_EQ(second.GetState(), kStateError);
    // A set folds repeated frames into one, so the test does not depend on how often a refused
    // record is sent again.
    std::set<std::string> distinct;
    for (const Bytes& frame : refusing.Frames())
        distinct.insert(AsText(frame));
    EXPECT_EQ(distinct.size(), 2u);  // the first record and the refused second one, sent again
}

struct ServiceSizeCase
{
    std::uint32_t type;
    std::uint32_t size;  // of the fixture's service on the TARVIK30_400, overheads included
};

TEST_F(NetServiceRecords, MemorySizesFollowTheTextsOfEachKind)
{
    DSetupNetServices services;
    FillServices(services);
    const std::uint32_t io = std::uint32_t(model.Get()->GetIOReferenceSize());
    // Each sum ends in the same 4 bytes. For type 122, 2 * 8 is the length of the two addresses,
    // 16 * 2 is two bytes for each server place and 2 * io is two register references. For type
    // 127, 7, 13, 3 and 6 are the lengths of the domain name, the sender's address and the two
    // recipients.
    const ServiceSizeCase cases[] = {
        {119, 4 + 4},
        {121, io + 4 + 4},
        {122, 4 + 2 * 8 + 16 * 2 + 2 * io + 4},
        {123, 5 + 4},
        {124, 5 + 4},
        {125, 5 + 11 + 4},
        {127, 2 * 12 + 7 + 13 + 9 + 3 + 6 + 16 + 4},
        {129, 5 + 5 + 4},
    };
    for (const ServiceSizeCase& c : cases)
        EXPECT_EQ(Services().GetMemorySize(*services.FindService(c.type)), c.size) << c.type;
}

TEST_F(NetServiceRecords, ChecksOfTheServices)
{
    DSetupNetServices services;
    auto& ftp = Find<DSetupNetServiceFTPServer>(services);
    EXPECT_EQ(Find<DSetupNetServiceQLNPServer>(services).m_maxClients.GetValue(), 8u);
    auto& adapter = static_cast<TOSetupNetService&>(Services());
    ftp.m_enabled.SetValue(true);
    struct Case
    {
        std::size_t length;
        int code;
    };
    // Forty characters are the longest text that passes, and 41 fail.
    for (const Case& c : {Case{40, kValid}, Case{41, kErrStringTooLong}}) {
        ftp.m_postLoginText.SetText(std::string(c.length, 'p'));
        DDataField* failing = nullptr;
        EXPECT_EQ(adapter.ValidateObject(ftp, failing), c.code) << c.length;
    }
    // A disabled service passes whatever it holds.
    ftp.m_enabled.SetValue(false);
    // Port 0 is out of range. The same value passes while the service is off and fails once it is
    // on, and the failing field is then reported.
    ftp.m_port.SetValue(0);
    DDataField* failing = nullptr;
    EXPECT_EQ(adapter.ValidateObject(ftp, failing), kValid);
    ftp.m_enabled.SetValue(true);
    EXPECT_EQ(adapter.ValidateObject(ftp, failing), kErrTooSmall);
    EXPECT_EQ(failing, &ftp.m_port);
}

// TCP/IP connections.

class NetConnectionRecords : public NetworkRecordsOn
{
protected:
    NetConnectionRecords() : NetworkRecordsOn("TARVIK30_400") {}
    ObjectAdapter& Connections() { return Adapter(AdapterKind::SetupNetConnection); }
};

void FillConnection(DSetupNetConn& c)
{
    c.m_connectionName.SetText("Plant");
    c.m_terminalAddress.SetText("10.0.0.9");
    c.m_gateway.SetText("10.0.0.254");
    c.m_configuration.SetValue(3);
    c.m_actAsServer.SetValue(2);
    c.m_userName.SetText("ppp");
    c.m_password.SetText("secret");
    c.m_useLogonScript.SetValue(true);
    c.m_logonScript[0].SetText("A");
    c.m_logonScript[2].SetText("B");
    c.m_modemEnabled.SetValue(true);
    c.m_modemSetupString.SetText("ATZ");
    c.m_modemTelephoneNumber.SetText("0123");
    c.m_requestLocalAddress.SetValue(false);
    c.m_requestedLocalAddress.SetText("10.0.0.7");
    c.m_requestedRemoteAddress.SetText("10.0.0.1");
    c.m_security.SetValue(2);
    c.m_modemDisconnectIdle.SetValue(30);
    c.m_connectSignal.SetText("M5");
    c.m_connectedSignal.SetText("D7");
    c.m_useRemoteAsGW.SetValue(true);
}

const char* const kFilledConnection =
    "Plant\n10.0.0.9\n255.255.255.0\n0.0.0.0\n0.0.0.0\n10.0.0.254\n3\n2\nppp\nsecret\n1\nA\r\rB\r\r\r\r\r\r\r\n1\nATZ\n"
    "0123\n0\n1\n0\n2\n1\n\n10.0.0.1\n30\n1\nM5\nD7\n1\n";
// With all ten lines empty the script field is empty too, without carriage returns. The local
// address is requested by default, so it is sent as 0.0.0.0.
const char* const kDefaultConnection =
    "\n192.168.1.1\n255.255.255.0\n0.0.0.0\n0.0.0.0\n0.0.0.0\n0\n0\n\n\n0\n\n0\n\n\n0\n1\n1\n1\n1\n"
    "0.0.0.0\n0.0.0.0\n0\n1\n\n\n0\n";

// The sequence number says which connection a record is for: connection 1 goes as 0 and connection
// 2 as 1.
TEST_F(NetConnectionRecords, GoAsGoldenRecordsNumberedByPlaceAndReadBackEqual)
{
    DSetupNetConnections connections;
    ASSERT_EQ(connections.GetCount(), 2u);
    FillConnection(*connections.FindConnection(1));
    const std::string before = TextForm(connections);

    ASSERT_EQ(Connections().WriteObject(message, connections), 1);
    EXPECT_EQ(message.GetState(), kStateNetConnections);
    EXPECT_EQ(TextForm(connections), before);
    EXPECT_EQ(FrameTexts(), (std::vector<std::string>{RecordText("NC", kFilledConnection, 0),
                                                      RecordText("NC", kDefaultConnection, 1)}));

    DSetupNetConnections back;
    ReadBack(Connections(), back);
    // The requested local address is not sent while it is not requested.
    back.FindConnection(1)->m_requestedLocalAddress.SetText("10.0.0.7");
    EXPECT_EQ(TextForm(back), before);
}

// The last case sends eleven parts, and the eleventh is dropped because the script has ten lines.
TEST_F(NetConnectionRecords, TheScriptIsSplitAtCarriageReturnsIntoTenLines)
{
    struct Case
    {
        const char* sent;
        std::vector<std::string> lines;  // the first lines; the rest are empty
    };
    const Case cases[] = {
        {"A\rB", {"A", "B"}},
        {"C\r\r\r\r\r\r\r", {"C"}},
        {"1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    };
    DSetupNetConnections connections;
    DSetupNetConn& first = *connections.FindConnection(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        // Old text in each line shows that lines the record does not fill are cleared, not kept.
        for (DString& line : first.m_logonScript)
            line.SetText("old");
        // Eleven empty fields come before the script, which is the twelfth. They leave their own
        // values unchanged.
        std::string data = std::string(11, '\n') + c.sent + "\n";
        TransferMessage reply;
        ASSERT_TRUE(reply.ParseFrame(RecordFrame("NC", data)));
        ASSERT_EQ(Connections().ReadObject(reply, connections), 1);
        for (std::size_t i = 0; i < first.m_logonScript.size(); ++i)
            EXPECT_EQ(first.m_logonScript[i].GetText(), i < c.lines.size() ? c.lines[i] : "") << i;
    }
    // Lines empty, empty, C go as C and seven breaks, so C comes back as the first line.
    for (DString& line : first.m_logonScript)
        line.SetText("");
    first.m_logonScript[2].SetText("C");
    ASSERT_EQ(Connections().WriteObject(message, connections), 1);
    // The 0 before the script is its switch: the script is sent even when it is not in use. Breaks
    // before the first filled line are left out, those after it are kept.
    EXPECT_NE(FrameTexts().at(0).find("\n0\nC\r\r\r\r\r\r\r\n"), std::string::npos);
}

TEST_F(NetConnectionRecords, ARecordForAConnectionTheProjectLacksOrAShortRecordChangesOnlyWhatCame)
{
    DSetupNetConnections connections;
    FillConnection(*connections.FindConnection(1));
    const std::string before = TextForm(connections);
    TransferMessage reply;
    // Number 5 would be the sixth connection, but the project has two. The record is accepted and
    // ignored, so an upload can go on.
    ASSERT_TRUE(reply.ParseFrame(RecordFrame("NC", kDefaultConnection, 5)));
    EXPECT_EQ(Connections().ReadObject(reply, connections), 1);
    EXPECT_EQ(TextForm(connections), before);

    ASSERT_TRUE(reply.ParseFrame(RecordFrame("NC", "Hall\n\n\n", 0)));
    EXPECT_EQ(Connections().ReadObject(reply, connections), 1);
    DSetupNetConn& first = *connections.FindConnection(1);
    EXPECT_EQ(first.m_connectionName.GetText(), "Hall");
    // Putting the old name back makes the whole text form comparable, which shows that the name
    // was the only change.
    first.m_connectionName.SetText("Plant");
    EXPECT_EQ(TextForm(connections), before);
}

TEST_F(NetConnectionRecords, AConnectionThatDoesNotFitIsNotSentAndItsPasswordIsNotShown)
{
    DSetupNetConnections connections;
    DSetupNetConn& first = *connections.FindConnection(1);
    FillConnection(first);
    // The start of the password is a marker that the error text can be searched for.
    first.m_password.SetText("Secret-" + std::string(40, 'p'));
    first.m_modemSetupString.SetText(std::string(1200, 'z'));
    EXPECT_EQ(Connections().WriteObject(message, connections), 0);
    EXPECT_EQ(message.GetState(), kStateError);
    EXPECT_NE(message.GetInfoText().find("NC"), std::string::npos);
    EXPECT_EQ(message.GetInfoText().find("Secret"), std::string::npos);
    // The first connection already fails, so neither it nor the one after it reaches the terminal.
    EXPECT_TRUE(terminal.Frames().empty());
}

TEST_F(NetConnectionRecords, ChecksAndSizes)
{
    DSetupNetConnections connections;
    DSetupNetConn& c = *connections.FindConnection(1);
    auto& adapter = static_cast<TOSetupNetConnection&>(Connections());
    EXPECT_EQ(adapter.GetMemorySize(c), 6u);
    DDataField* failing = nullptr;
    // Ten lines of 20 characters pass, 200 in all. One more in the last line fails, and the first
    // line is reported, so this is a limit on the script as a whole.
    for (DString& line : c.m_logonScript)
        line.SetText(std::string(20, 's'));
    EXPECT_EQ(adapter.ValidateObject(c, failing), kValid);
    c.m_logonScript[9].SetText(std::string(21, 's'));
    EXPECT_EQ(adapter.ValidateObject(c, failing), kErrStringTooLong);
    EXPECT_EQ(failing, &c.m_logonScript[0]);
    for (DString& line : c.m_logonScript)
        line.SetText("");
    // A single line of 32 characters is far below that total and still fails, so each line has a
    // limit of its own.
    c.m_logonScript[4].SetText(std::string(32, 's'));
    EXPECT_EQ(adapter.ValidateObject(c, failing), kErrStringTooLong);
    c.m_logonScript[4].SetText("");
    // The connect signal must be a bit, and a D register is not one. M5 is a valid choice further
    // down.
    c.m_connectSignal.SetText("D5");
    EXPECT_EQ(adapter.ValidateObject(c, failing), kErrIONotBit);
    EXPECT_EQ(failing, &c.m_connectSignal);

    // Name, the script of one line and an address differ from the defaults.
    c.m_connectSignal.SetText("");
    c.m_connectionName.SetText("Plant");
    c.m_logonScript[0].SetText("go");
    c.m_gateway.SetText("10.0.0.254");
    // Only what differs from the defaults adds to the base of 6: the name takes 3 + 5 for Plant,
    // the script 3 + 2 for go plus 9 for the breaks between ten lines, and the gateway 5. That
    // makes 33.
    EXPECT_EQ(adapter.GetMemorySize(c), 6u + (3 + 5) + (3 + 2 + 9) + 5);
    c.m_connectSignal.SetText("M5");
    const auto io = std::uint32_t(model.Get()->GetIOReferenceSize());
    // A signal that is set adds one byte and an I/O reference, whose size depends on the model.
    EXPECT_EQ(adapter.GetMemorySize(c), 6u + (3 + 5) + (3 + 2 + 9) + 5 + 1 + io);
}

// Accounts.

struct AccountCase
{
    const char* model;
    const char* record;  // of an account with every right on
    // Whether the model has the third and fourth right; without them those bits are neither sent
    // nor read.
    bool ftpRights;
};

// The last field is a mask with one bit for each right: two rights give 1 + 2 = 3, four give 1 + 2
// + 4 + 8 = 15.
const AccountCase kAccountCases[] = {
    {"TARVIK30_200", "Operator\npass\n3\n", false},
    {"TARVIK30_400", "Operator\npass\n15\n", true},
};

class NetAccountRecords : public NetworkRecordsOn, public testing::WithParamInterface<AccountCase>
{
protected:
    NetAccountRecords() : NetworkRecordsOn(GetParam().model) {}
    ObjectAdapter& Accounts() { return Adapter(AdapterKind::SetupNetAccount); }
};

// Accounts have no fixed places: reading a record appends a new account, so three frames must give
// three accounts in an empty list.
TEST_P(NetAccountRecords, GoAsGoldenRecordsAndEachReadAddsAnAccount)
{
    DSetupNetAccounts accounts;
    for (const char* name : {"Operator", "Service", "Guest"}) {
        auto account = std::make_unique<DSetupNetAccount>();
        account->m_username.SetText(name);
        account->m_password.SetText("pass");
        // All four rights are switched on for both models, so the base model has to leave two of
        // them out by itself.
        for (auto& right : account->m_rights)
            right.SetValue(true);
        accounts.AddTail(std::move(account));
    }
    ASSERT_EQ(Accounts().WriteObject(message, accounts), 1);
    EXPECT_EQ(message.GetState(), kStateNetAccounts);
    ASSERT_EQ(terminal.Frames().size(), 3u);
    EXPECT_EQ(FrameTexts()[0], RecordText("NA", GetParam().record, 0));
    // The frame carries its number as two digits before the record letters, so the third account
    // goes as 02.
    EXPECT_EQ(FrameTexts()[2].substr(3, 4), "02NA");

    DSetupNetAccounts back;
    ReadBack(Accounts(), back);
    ASSERT_EQ(back.GetCount(), 3u);
    DSetupNetAccount& first = *back.FindAccount("Operator");
    EXPECT_EQ(first.m_password.GetText(), "pass");
    EXPECT_EQ(first.m_rights[3].GetValue(), GetParam().ftpRights);
    // The 8 and 4 are the lengths of Operator and pass. The sum is 23 on both models, whether or
    // not the extra rights exist.
    EXPECT_EQ(Accounts().GetMemorySize(first), 7u + 8 + 4 + 2 + 2);
}

TEST_P(NetAccountRecords, TheMaskSetsOnlyTheRightsOfTheModelAndAShortRecordKeepsTheDefaults)
{
    DSetupNetAccounts accounts;
    TransferMessage reply;
    // Mask 4 has only the third bit set. It must also clear the first two rights, which are on by
    // default, and a model without the third right ignores the bit.
    ASSERT_TRUE(reply.ParseFrame(RecordFrame("NA", "Op\nx\n4\n")));
    ASSERT_EQ(Accounts().ReadObject(reply, accounts), 1);
    ASSERT_TRUE(reply.ParseFrame(RecordFrame("NA", "Short\n")));
    ASSERT_EQ(Accounts().ReadObject(reply, accounts), 1);
    ASSERT_EQ(accounts.GetCount(), 2u);
    const DSetupNetAccount& masked = *accounts.FindAccount("Op");
    EXPECT_FALSE(masked.m_rights[0].GetValue());
    EXPECT_FALSE(masked.m_rights[1].GetValue());
    EXPECT_EQ(masked.m_rights[2].GetValue(), GetParam().ftpRights);
    EXPECT_FALSE(masked.m_rights[3].GetValue());
    const DSetupNetAccount& shortOne = *accounts.FindAccount("Short");
    EXPECT_EQ(shortOne.m_password.GetText(), "");
    EXPECT_TRUE(shortOne.m_rights[0].GetValue());
    EXPECT_TRUE(shortOne.m_rights[1].GetValue());
}

TEST_P(NetAccountRecords, AnAccountThatDoesNotFitFailsTheStepWithoutShowingItsPassword)
{
    DSetupNetAccounts accounts;
    auto account = std::make_unique<DSetupNetAccount>();
    account->m_username.SetText("Operator");
    // The long password makes the record too large, so the failure concerns the very field that
    // the error text must not show.
    account->m_password.SetText("Secret" + std::string(1200, 'p'));
    accounts.AddTail(std::move(account));
    EXPECT_EQ(Accounts().WriteObject(message, accounts), 0);
    EXPECT_EQ(message.GetState(), kStateError);
    EXPECT_EQ(message.GetInfoText().find("Secret"), std::string::npos);
    EXPECT_TRUE(terminal.Frames().empty());
}

// The model name becomes part of the test name. Such names may hold only letters, digits and
// underscores and must be unique in the suite.
INSTANTIATE_TEST_SUITE_P(Models, NetAccountRecords, testing::ValuesIn(kAccountCases),
                         [](const testing::TestParamInfo<AccountCase>& info) { return std::string(info.param.model); });

// Expansion ports.

struct SlotCase
{
    const char* model;
    std::uint32_t card1;
    std::uint32_t card2;
    std::vector<std::string> records;
};

// A record holds the slot index, counted from 0, and the code of its card: card 8 goes as 6, card
// 9 as 7 and card 1 as 0. The first and last models have one slot, so their second card is not
// sent.
const SlotCase kSlotCases[] = {
    {"TARVIK30_200", 8, 8, {"0\n6\n\x05\x07"}},
    {"ZAVJ700_110", 1, 1, {"0\n0\n\x05\x07", "1\n0\n\x05\x07"}},
    {"TARVIK60_420", 9, 1, {"0\n7\n\x05\x07"}},
};

class ExpansionPortRecords : public NetworkRecordsOn, public testing::WithParamInterface<SlotCase>
{
protected:
    ExpansionPortRecords() : NetworkRecordsOn(GetParam().model) {}
    ObjectAdapter& Slots() { return Adapter(AdapterKind::SetupExpansionPorts); }
};

TEST_P(ExpansionPortRecords, OneGoldenRecordPerSlotReadsBackEqual)
{
    DSetupExpansionPorts ports;
    ports.m_card1Type.SetValue(GetParam().card1);
    ports.m_card2Type.SetValue(GetParam().card2);
    ASSERT_EQ(Slots().WriteObject(message, ports), 1);
    EXPECT_EQ(message.GetState(), kStateExpansionPorts);
    std::vector<std::string> expected;
    for (const std::string& record : GetParam().records)
        expected.push_back(RecordText("EX", record, 0));
    EXPECT_EQ(FrameTexts(), expected);

    DSetupExpansionPorts back;
    // A model with one slot sends nothing about the second card, so it is set by hand to make the
    // text forms comparable.
    back.m_card2Type.SetValue(GetParam().card2);
    ReadBack(Slots(), back);
    EXPECT_EQ(TextForm(back), TextForm(ports));
}

INSTANTIATE_TEST_SUITE_P(Models, ExpansionPortRecords, testing::ValuesIn(kSlotCases),
                         [](const testing::TestParamInfo<SlotCase>& info) { return std::string(info.param.model); });

class ExpansionPortTwoSlots : public NetworkRecordsOn
{
protected:
    ExpansionPortTwoSlots() : NetworkRecordsOn("ZAVJ700_110") {}
    ObjectAdapter& Slots() { return Adapter(AdapterKind::SetupExpansionPorts); }
};

TEST_F(ExpansionPortTwoSlots, CodesReadBackAsTheirCards)
{
    struct Case
    {
        const char* code;
        std::uint32_t card;
    };
    // Codes do not follow the card numbers evenly: card 4 is code 3, card 5 is code 9 and card 6
    // is code 4. The last row is a code without a card, which reads as card 1.
    const Case cases[] = {{"0", 1}, {"1", 2}, {"2", 3}, {"3", 4}, {"9", 5}, {"4", 6},
                          {"5", 7}, {"6", 8}, {"7", 9}, {"8", 10}, {"10", 11}, {"11", 1}};
    for (const Case& c : cases) {
        DSetupExpansionPorts ports;
        ports.m_card2Type.SetValue(4);
        TransferMessage reply;
        ASSERT_TRUE(reply.ParseFrame(RecordFrame("EX", std::string("1\n") + c.code + "\n\x05\x07")));
        EXPECT_EQ(Slots().ReadObject(reply, ports), 1);
        EXPECT_EQ(ports.m_card2Type.GetValue(), c.card) << c.code;
        // The way back is checked too. Card 1 gives 0 even for the row with code 11, because an
        // unknown code is not kept.
        EXPECT_EQ(TOSetupExpansionPorts::GetCardTypeCode(c.card), c.card == 1 ? 0 : std::stoi(c.code)) << c.code;
    }
}

TEST_F(ExpansionPortTwoSlots, SlotIndicesTheModelLacksAndShortRecordsChangeNothing)
{
    // The valid indices are 0 and 1, so 2 and -1 are refused, as are an empty index and an empty
    // record. The result here is 0, unlike a connection record for a missing place, which is
    // accepted.
    const char* const records[] = {"2\n3\n\x05\x07", "-1\n3\n\x05\x07", "\n3\n\x05\x07", ""};
    for (const char* record : records) {
        DSetupExpansionPorts ports;
        ports.m_card1Type.SetValue(2);
        ports.m_card2Type.SetValue(4);
        const std::string before = TextForm(ports);
        TransferMessage reply;
        ASSERT_TRUE(reply.ParseFrame(RecordFrame("EX", record)));
        EXPECT_EQ(Slots().ReadObject(reply, ports), 0) << record;
        EXPECT_EQ(TextForm(ports), before) << record;
    }
    // A slot without its code keeps its card.
    DSetupExpansionPorts ports;
    ports.m_card1Type.SetValue(2);
    TransferMessage reply;
    ASSERT_TRUE(reply.ParseFrame(RecordFrame("EX", "0\n")));
    EXPECT_EQ(Slots().ReadObject(reply, ports), 1);
    EXPECT_EQ(ports.m_card1Type.GetValue(), 2u);
}

TEST_F(ExpansionPortTwoSlots, ARefusedSlotRecordStopsTheSlotsAfterIt)
{
    // Each try for the first slot is refused. The write must then give up without going on to the
    // second slot.
    terminal.Script({{TerminalAnswer::Nak}, {TerminalAnswer::Nak}, {TerminalAnswer::Nak}, {TerminalAnswer::Nak}});
    DSetupExpansionPorts ports;
    EXPECT_EQ(Slots().WriteObject(message, ports), 0);
    EXPECT_EQ(message.GetState(), kStateError);
    // The repeats are equal because the sequence number stays the same; a record for slot 1 would
    // begin its data differently and fail here.
    for (const std::string& frame : FrameTexts())
        EXPECT_EQ(frame, RecordText("EX", "0\n0\n\x05\x07", 0));
}

} // namespace
