/*
 * Checks the network part of a project's setup: services, connections, accounts, and the port
 * roles they depend on. The fixture creates a whole project for one terminal model, and the tests
 * edit the setup objects that project holds. Results are read back through verification, text
 * form, archive, printed listing and the project test's report. Several tests switch model, either
 * by changing the project's model or by making another terminal current, because the services,
 * access rights and name lengths on offer depend on it. Verification results and codes are read
 * through global functions, so each is read right after the check it belongs to.
 */
#include "core/Archive.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TestList.h"
#include "core/TextFormFile.h"
#include "core/TextPrintDevice.h"
#include "core/Validation.h"
#include "drivers/DriverSelection.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupNetServices.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/TextConversion.h"
#include "project/CQLNPStation.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::uint32_t kTarvik30_200 = 92;  // the base family of the network setup
// The model the fixture starts with. It offers eight services where the base family offers four,
// so changing from this model to that one and back removes and recreates the difference.
constexpr std::uint32_t kTarvik30_400 = 111;

// Keeps the container's own order and does not sort, so a comparison with a literal list checks
// the sequence as well as the content.
std::vector<std::uint32_t> Types(const DContainer& container)
{
    std::vector<std::uint32_t> types;
    for (const auto& child : container.Children())
        types.push_back(child->GetType());
    return types;
}

// Prints with just the setup part switched on in the selection and returns the device's text, so
// layout can be compared as a string.
std::string Listing(Printable& item)
{
    TextPrintDevice device;
    PrintSelection selection;
    selection.setup = 1;
    PrintDocument(device, item, selection, 320, 240);
    return device.GetText();
}

// A failed write is reported without ending the test, so the caller still gets whatever text was
// written up to then.
std::string TextForm(DBase& object)
{
    TextFormFile file;
    file.OpenMemory();
    EXPECT_TRUE(object.WriteText(file));
    return file.Text();
}

// Gives each test a fresh project with the default setup of the larger model. Tests can therefore
// change ports, addresses and passwords without affecting one another.
class NetworkSetup : public testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the project is created, since the project is made with the default
        // driver the terminal names.
        UseShippedDrivers();
        DriverSelectionTexts driver = CreateTerminal(kTarvik30_400)->GetDefaultDriver();
        m_driver = DriverSelection(driver.driverId, driver.protocol, driver.model);
        // A fatal check: on failure SetUp returns before the pointers below are filled, and the
        // test body is not run.
        ASSERT_TRUE(m_main.NewProjectFor(kTarvik30_400, m_driver));
        m_project = m_main.GetCurrentProject();
        m_setup = m_project->Get<DSetup>(DProject::kSetup);
    }

    // Service may be the object's own class or a base of it: type 119 is fetched as plain
    // DSetupNetService, while 121 needs the derived class to reach its client count. The type
    // number is printed when the lookup or the cast gives null.
    template <class Service>
    Service& Find(std::uint32_t type)
    {
        auto* service = dynamic_cast<Service*>(m_setup->GetNetServices().FindService(type));
        EXPECT_NE(service, nullptr) << type;
        return *service;
    }

    RecordingUserInteraction m_user;
    DMain m_main;
    // Kept after SetUp so that model changes can pass the same driver again and differ from the
    // start in the model alone.
    DriverSelection m_driver;
    // This pointer and m_setup only refer to objects reached through m_main. They are not deleted
    // here and must not be used once m_main is gone.
    DProject* m_project = nullptr;
    DSetup* m_setup = nullptr;
};

TEST_F(NetworkSetup, EachFamilyHasItsServicesAndAModelChangeDeletesAndRecreatesThem)
{
    // The reference is held across both model changes, so the test also relies on the project
    // keeping the same container object and altering its children.
    DSetupNetServices& services = m_setup->GetNetServices();
    EXPECT_EQ(Types(services), (std::vector<std::uint32_t>{129, 127, 125, 124, 123, 122, 121, 119}));
    EXPECT_EQ(Find<DSetupNetServiceQLNPServer>(121).m_maxClients.GetValue(), 8u);
    EXPECT_TRUE(Find<DSetupNetService>(119).m_enabled.GetValue());
    EXPECT_EQ(Find<DSetupNetServiceFTPServer>(125).m_dataPort.GetValue(), 20u);
    // Two edited ports with different fates: type 122 exists in both models and keeps 7000, while
    // type 125 is missing from the smaller one and loses 2121.
    Find<DSetupNetServiceQLNPClient>(122).m_port.SetValue(7000);
    Find<DSetupNetServiceFTPServer>(125).m_port.SetValue(2121);
    // A server without a client count gets the model's at the next adaptation.
    Find<DSetupNetServiceQLNPServer>(121).m_maxClients.SetValue(0);
    // Purging alone leaves the zero client count as it is. The 8 seen after the model change
    // therefore comes from the change, not from this call.
    EXPECT_TRUE(services.PurgeUnsupported(false));
    EXPECT_EQ(Find<DSetupNetServiceQLNPServer>(121).m_maxClients.GetValue(), 0u);

    ASSERT_EQ(m_project->ChangeModel(kTarvik30_200, m_driver, DriverSelection()), DProject::ModelChange::Changed);
    // Types 129, 127, 125 and 124 are gone, and the remaining four keep their relative order.
    EXPECT_EQ(Types(services), (std::vector<std::uint32_t>{123, 122, 121, 119}));
    EXPECT_EQ(Find<DSetupNetServiceQLNPClient>(122).m_port.GetValue(), 7000u);
    EXPECT_EQ(Find<DSetupNetServiceQLNPServer>(121).m_maxClients.GetValue(), 8u);
    // The port roles the model lacks were set to "None" by the model change.
    for (const DPortSel::PortField& role : m_setup->GetPortSel().m_roles) {
        if (!role.IsAvailable()) {
            EXPECT_EQ(role.GetPort(), DPortSel::kPortNone) << role.GetKeyName();
        }
    }

    ASSERT_EQ(m_project->ChangeModel(kTarvik30_400, m_driver, DriverSelection()), DProject::ModelChange::Changed);
    EXPECT_EQ(services.GetCount(), 8u);
    // The port is 21 and not the 2121 set earlier, which shows that the service was created anew
    // with defaults and not restored.
    EXPECT_EQ(Find<DSetupNetServiceFTPServer>(125).m_port.GetValue(), 21u);
    EXPECT_EQ(Find<DSetupNetServiceQLNPClient>(122).m_port.GetValue(), 7000u);
}

TEST_F(NetworkSetup, ServicesCompareSortedByType)
{
    DSetupNetServices& services = m_setup->GetNetServices();
    DSetupNetServices reversed;
    // Empties the container first so that it holds nothing but the copies added below.
    reversed.DeleteAll();
    for (const auto& child : services.Children()) {
        auto copy = child->CreateNew();
        copy->CopyFrom(*child);
        // Adding at the head turns the order round: 129 is copied first and ends up last.
        reversed.AddHead(std::move(copy));
    }
    // Taken before the comparison, so that a sort done in place by IsEquivalent would show up as a
    // changed order.
    const std::vector<std::uint32_t> order = Types(services);
    EXPECT_TRUE(services.IsEquivalent(reversed));
    // A comparison changes neither container.
    EXPECT_EQ(Types(services), order);
    EXPECT_EQ(Types(reversed), std::vector<std::uint32_t>(order.rbegin(), order.rend()));
    // The project file names no type: the base-class service reads back as the application
    // transfer server, with its settings.
    Find<DSetupNetService>(119).m_port.SetValue(6100);
    Archive out;
    out.WriteObject(&services);
    Archive in(out.GetBytes());
    std::unique_ptr<DBase> read = in.ReadObject(&DSetupNetServices::kRuntimeClass);
    ASSERT_NE(read, nullptr);
    // The lookup uses the application transfer type, although the object written was the
    // base-class service found under 119.
    auto* transfer = static_cast<DSetupNetServices&>(*read).FindService(kTypeNetServiceAPLTR);
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(static_cast<DSetupNetService*>(transfer)->m_port.GetValue(), 6100u);
    EXPECT_TRUE(services.IsEquivalent(*read));

    // From here services differs from the reversed copy in two values: this user name and the port
    // set to 6100 above, both changed after the copies were made.
    Find<DSetupNetServiceWWWServer>(129).m_userName.SetText("web");
    EXPECT_FALSE(services.IsEquivalent(reversed));
    DContainer::Position last{};
    reversed.GetLast(last);
    // Removes the copy of type 129, the last child of the reversed container, so the two now
    // differ in count as well, eight against seven.
    reversed.DeleteAt(last);
    EXPECT_FALSE(services.IsEquivalent(reversed));
}

TEST_F(NetworkSetup, QLNPServersAreWalkedAndGiveTheStationsAbove0)
{
    auto& client = Find<DSetupNetServiceQLNPClient>(122);
    client.GetServer(2)->SetText("10.0.0.2");
    client.GetServer(5)->SetText("10.0.0.5");
    DFTCPIPAddress* entry = nullptr;
    int n = 0;
    // The walk skips empty entries and reports the entry number in n: with 2 and 5 filled it gives
    // 2, then 5, then false. GetNextServer gets the same n back, so n must not be changed between
    // calls.
    ASSERT_TRUE(client.GetFirstServer(entry, n));
    EXPECT_EQ(n, 2);
    ASSERT_TRUE(client.GetNextServer(entry, n));
    EXPECT_EQ(n, 5);
    EXPECT_EQ(entry->GetText(), "10.0.0.5");
    EXPECT_FALSE(client.GetNextServer(entry, n));
    // Server numbers start at 1, and 0 and 17 both lie outside the range and give null.
    EXPECT_EQ(client.GetServer(0), nullptr);
    EXPECT_EQ(client.GetServer(17), nullptr);

    // Stations above 0 are the server entries of the running client.
    EXPECT_FALSE(client.IsServerUsed(5));
    EXPECT_FALSE(IsValidStationText("5", 1));
    client.m_enabled.SetValue(true);
    EXPECT_TRUE(IsValidStationText("5", 1));
    // With the client running, station 3 fails because its entry is empty and 17 because there is
    // no such entry.
    EXPECT_FALSE(IsValidStationText("3", 1));
    EXPECT_FALSE(IsValidStationText("17", 1));
    std::string address;
    EXPECT_TRUE(ComposeStationAddress("2", "D100", address, 1));

    EXPECT_TRUE(client.AddServer("10.0.0.1"));
    // The new address goes into the first free entry, which is 1 because just 2 and 5 are taken.
    EXPECT_EQ(client.GetServer(1)->GetText(), "10.0.0.1");
    EXPECT_TRUE(client.Verify(0));
    // The same server twice, and the terminal's own address on a used connection, are refused.
    client.GetServer(3)->SetText("10.0.0.5");
    DDataField* failing = nullptr;
    EXPECT_FALSE(client.Verify(0, failing));
    // Entries 3 and 5 now hold the same address, and the later of the two is the one reported.
    EXPECT_EQ(failing, client.GetServer(5));
    EXPECT_EQ(GetPendingMessage(), "Duplicate QLNP server");
    // Entry 3 is emptied first so that the duplicate no longer fails the check and the next
    // failure can come from the own-address rule alone.
    client.ClearServer(3);
    // This is the default terminal address of the network connections.
    client.GetServer(3)->SetText("192.168.1.1");
    m_setup->GetPortSel().GetFieldByRole(DPortSel::kRoleTcpIp1)->SetPort(14);
    EXPECT_FALSE(client.Verify(0, failing));
    EXPECT_EQ(failing, client.GetServer(3));
    EXPECT_EQ(GetLastValidationCode(), kErrQlnpOwnAddress);
    // Entry 3 still holds the terminal's address, yet the check passes: the rule depends on the
    // port assigned to the TCP/IP role, applying with 14 and not with 1.
    m_setup->GetPortSel().GetFieldByRole(DPortSel::kRoleTcpIp1)->SetPort(1);
    EXPECT_TRUE(client.Verify(0));
}

TEST_F(NetworkSetup, ConnectionsAreNumbered1And2AndTheirTextFormRoundTrips)
{
    DSetupNetConnections& connections = m_setup->GetNetConnections();
    ASSERT_EQ(connections.GetCount(), 2u);
    DSetupNetConn& first = *connections.FindConnection(1);
    EXPECT_EQ(first.m_terminalAddress.GetText(), "192.168.1.1");
    EXPECT_EQ(connections.FindConnection(2)->m_terminalAddress.GetText(), "192.168.1.1");

    first.m_connectionName.SetText("Plant");
    first.m_password.SetText("secret");
    first.m_logonScript[3].SetText("ATZ");
    const std::string text = TextForm(first);
    // First and last occurrence differ, so the name must stand in the text form at least twice.
    EXPECT_NE(text.find("ConnectionName=Plant"), text.rfind("ConnectionName=Plant"));
    EXPECT_NE(text.find("LogonScript_3=ATZ"), std::string::npos);
    EXPECT_NE(text.find("ConnectSignal"), std::string::npos);  // offered on this model's family
    DSetupNetConn copy;
    TextFormFile file;
    file.OpenText(text);
    // Skips the lines ahead of the first section. ReadText is called only after entering that
    // section and moving to its first line, so these steps must stay in this order.
    while (file.NextLine() && !file.IsSection()) {
    }
    file.Enter();
    file.NextLine();
    ASSERT_TRUE(copy.ReadText(file));
    // Comparing the texts as well as the objects also catches a field that is written but that
    // IsEquivalent might ignore.
    EXPECT_EQ(TextForm(copy), text);
    EXPECT_TRUE(copy.IsEquivalent(first));

    // A deleted connection 1 comes back after connection 2.
    DContainer::Position position{};
    connections.GetFirst(position);
    connections.DeleteAt(position);
    // With false, the purge leaves the missing connection missing. With true, it also adds what
    // the model should have, at the end of the container.
    EXPECT_TRUE(connections.PurgeUnsupported(false));
    EXPECT_EQ(connections.GetCount(), 1u);
    EXPECT_TRUE(connections.PurgeUnsupported(true));
    ASSERT_EQ(connections.GetCount(), 2u);
    EXPECT_EQ(static_cast<DSetupNetConn&>(*connections.Children().back()).m_connectionNumber.GetValue(), 1u);

    // The logon script: 200 characters in all pass, one more fails.
    DSetupNetConn& second = *connections.FindConnection(2);
    for (DString& row : second.m_logonScript)
        row.SetText(std::string(20, 'x'));
    EXPECT_TRUE(second.Verify(0));
    // Ten rows of 20 characters make 200. Lengthening the last row to 21 gives 9 * 20 + 21 = 201.
    second.m_logonScript[9].SetText(std::string(21, 'x'));
    DDataField* failing = nullptr;
    EXPECT_FALSE(second.Verify(0, failing));
    // The limit applies to the sum of the rows, so the first row is reported even though the last
    // one was lengthened.
    EXPECT_EQ(failing, &second.m_logonScript[0]);
}

TEST_F(NetworkSetup, AccountsCheckTheirNamesAndFindByExactName)
{
    DSetupNetAccounts& accounts = m_setup->GetNetAccounts();
    auto account = std::make_unique<DSetupNetAccount>();
    bool value = false;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(account->GetAccessRight(i, &value)) << i;
        // A new account starts with rights 0 and 1 granted and rights 2 and 3 refused.
        EXPECT_EQ(value, i < 2) << i;
    }
    struct Case
    {
        std::string name;
        bool passes;
        int code;
    };
    // The order matters: "Operator" comes last, so it is the name left in the account when it is
    // stored and looked up below. The name of 21 characters passes here and fails later under the
    // smaller model.
    const Case cases[] = {
        {"", false, kErrMustNotBeBlank},
        {std::string(21, 'a'), true, kValid},
        {std::string(51, 'a'), false, kErrStringTooLong},
        {"B\xC3\xA4r", false, kErrInvalidCharacter},
        {"Operator", true, kValid},
    };
    for (const Case& c : cases) {
        account->m_username.SetText(c.name);
        EXPECT_EQ(account->Verify(0), c.passes) << c.name;
        if (!c.passes) {
            EXPECT_EQ(GetLastValidationCode(), c.code) << c.name;
        }
    }
    // The container takes over the account, so from here on it is reached through FindAccount.
    accounts.AddTail(std::move(account));
    EXPECT_NE(accounts.FindAccount("Operator"), nullptr);
    EXPECT_EQ(accounts.FindAccount("operator"), nullptr);

    // Without a multi-language setup names are at most 20 characters, and only two rights exist.
    std::unique_ptr<Terminal> base = CreateTerminal(kTarvik30_200);
    // Switches the current terminal for the rest of the test without touching the project. The
    // terminal is declared before this guard and so outlives it.
    ScopedCurrentTerminal current(base.get());
    DSetupNetAccount& stored = *accounts.FindAccount("Operator");
    stored.m_username.SetText(std::string(21, 'a'));
    EXPECT_FALSE(stored.Verify(0));
    EXPECT_EQ(GetLastValidationCode(), kErrStringTooLong);
    // Right 2 could be read under the project's model but is refused here, and the text form
    // leaves out its FTPWrite entry as well.
    EXPECT_FALSE(stored.GetAccessRight(2, nullptr));
    EXPECT_EQ(TextForm(stored).find("FTPWrite"), std::string::npos);
}

TEST_F(NetworkSetup, AProjectTestWarnsOfAnOpenTerminalControllerAndAnAccountWithoutPassword)
{
    auto account = std::make_unique<DSetupNetAccount>();
    account->m_username.SetText("Operator");
    m_setup->GetNetAccounts().AddTail(std::move(account));
    SetProjectTestActive(true, false);
    // Counted after the project test is switched on, so the later comparison shows that the two
    // findings are warnings and add no errors.
    const int errors = GetTestErrorCount();
    m_setup->GetNetServices().Verify(0);
    m_setup->GetNetAccounts().Verify(0);
    std::vector<std::string> lines;
    // The loop ends at the first null point, and a null report ends it at once, leaving the list
    // empty.
    for (std::size_t i = 0; const CTestPoint* point = GetCheckReport() ? GetCheckReport()->GetAt(i) : nullptr; ++i)
        lines.push_back(Utf16ToAnsi(point->text));
    EXPECT_EQ(GetTestErrorCount(), errors);
    // The lines were copied into strings beforehand, so the comparison below does not depend on
    // the report still existing.
    SetProjectTestActive(false, true);
    EXPECT_EQ(lines, (std::vector<std::string>{"Terminal Controller - The terminal controller runs without authentication",
                                               "Net account - The account has access rights but no password"}));
}

TEST_F(NetworkSetup, ListingsMaskPasswords)
{
    auto account = std::make_unique<DSetupNetAccount>();
    account->m_username.SetText("Operator");
    account->m_password.SetText("secret");
    m_setup->GetNetAccounts().AddTail(std::move(account));
    // Connection 1 alone gets a password. The second one has none, and its listing has no password
    // line at all instead of an empty or masked one.
    m_setup->GetNetConnections().FindConnection(1)->m_password.SetText("secret");
    auto& client = Find<DSetupNetServiceQLNPClient>(122);
    client.GetServer(4)->SetText("10.0.0.4");
    auto& smtp = Find<DSetupNetServiceSMTPClient>(127);
    // The first address added is listed as Address_1.
    smtp.AddAddress("ops@plant");
    const std::string text =
        Listing(m_setup->GetNetServices()) + Listing(m_setup->GetNetConnections()) + Listing(m_setup->GetNetAccounts());
    EXPECT_EQ(text.find("secret"), std::string::npos);
    // The full listing, with services in container order from type 129 down to 119. Empty QLNP
    // entries are left out, so Server 4 stands alone under its own number. Because the comparison
    // is exact, a changed default, caption or column width in one of these objects means updating
    // this text.
    const char* const expected =
        "                                                      Network services\n"
        "\n"
        "    WWW Server\n"
        "             Service port                            : 80\n"
        "             Service enabled                         : NO\n"
        "\n"
        "    SMTP Client\n"
        "             Service port                            : 25\n"
        "             Service enabled                         : NO\n"
        "             Connection                              : TCP/IP Connection 1\n"
        "    Email Addresses\n"
        "             Address_1                               : ops@plant\n"
        "\n"
        "    FTP Server\n"
        "             Service port                            : 21\n"
        "             Service enabled                         : NO\n"
        "             Data Port number                        : 20\n"
        "             Request Login:                          : NO\n"
        "             Connection Timeout (min)                : 10\n"
        "\n"
        "    Transparent Mode\n"
        "             Service port                            : 6004\n"
        "             Service enabled                         : NO\n"
        "             Protocol:                               : TCP\n"
        "\n"
        "    Terminal Controller\n"
        "             Service port                            : 6001\n"
        "             Service enabled                         : YES\n"
        "             Request authentication:                 : NO\n"
        "\n"
        "    QLNP Client\n"
        "             Service port                            : 6002\n"
        "             Service enabled                         : NO\n"
        "        QLNP Servers\n"
        "             Server 4                                : 10.0.0.4\n"
        "\n"
        "    QLNP Server\n"
        "             Service port                            : 6002\n"
        "             Service enabled                         : NO\n"
        "\n"
        "    Application transfer server\n"
        "             Service port                            : 6000\n"
        "             Service enabled                         : YES\n"
        "                                                    Network connections\n"
        "\n"
        "    Network connection\n"
        "             Host configuration                      : Manual\n"
        "             Terminal address                        : 192.168.1.1\n"
        "             Primary DNS                             : 0.0.0.0\n"
        "             Secondary DNS                           : 0.0.0.0\n"
        "             Gateway                                 : 0.0.0.0\n"
        "             Subnet mask                             : 255.255.255.0\n"
        "             Serial protocol                         : PPP\n"
        "             Password                                : ****\n"
        "             Connect at boot                         : YES\n"
        "             Use logon script                        : NO\n"
        "             Use remote address as gateway           : NO\n"
        "             PPP - Login verification method         : PAP\n"
        "             PPP - Use VJ compression                : YES\n"
        "             Enable modem                            : NO\n"
        "             Disconnect modem if idle (min)          : 0\n"
        "             Act as                                  : Client\n"
        "             PPP - Request/provide remote address    : YES\n"
        "             Remote address                          : 0.0.0.0\n"
        "             PPP - Request/provide local address     : YES\n"
        "             Local address                           : 0.0.0.0\n"
        "\n"
        "    Network connection\n"
        "             Host configuration                      : Manual\n"
        "             Terminal address                        : 192.168.1.1\n"
        "             Primary DNS                             : 0.0.0.0\n"
        "             Secondary DNS                           : 0.0.0.0\n"
        "             Gateway                                 : 0.0.0.0\n"
        "             Subnet mask                             : 255.255.255.0\n"
        "             Serial protocol                         : PPP\n"
        "             Connect at boot                         : YES\n"
        "             Use logon script                        : NO\n"
        "             Use remote address as gateway           : NO\n"
        "             PPP - Login verification method         : PAP\n"
        "             PPP - Use VJ compression                : YES\n"
        "             Enable modem                            : NO\n"
        "             Disconnect modem if idle (min)          : 0\n"
        "             Act as                                  : Client\n"
        "             PPP - Request/provide remote address    : YES\n"
        "             Remote address                          : 0.0.0.0\n"
        "             PPP - Request/provide local address     : YES\n"
        "             Local address                           : 0.0.0.0\n"
        "                                                      Network accounts\n"
        "\n"
        "    Net account\n"
        "             User name                               : Operator\n"
        "             Password                                : ****\n"
        "             Serial connect                          : Enabled\n"
        "             Terminal controller                     : Enabled\n"
        "             FTP Write                               : Disabled\n"
        "             FTP Access                              : Disabled\n";
    EXPECT_EQ(text, expected);
}

} // namespace
