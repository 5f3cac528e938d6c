/*
 * Drives the dialogs that choose where names for controller addresses come from, with fakes
 * standing in for the external name server and tag server. The fixture opens a project, takes the
 * naming object of controller 1 and lets each test click controls and call accept on a dialog
 * built over it. The fakes reach the dialogs through installed factories, which tests fill or
 * leave empty to make a source available or not. Tag server fakes are short-lived, so they write
 * to one log in the fixture, where the order of calls can be checked across objects. Factories and
 * the current-terminal override outlast a single dialog and have to be undone after each test.
 */
#include "dialogs/setup/CDiaOrlanIONaming.h"
#include "dialogs/setup/CDiaTagBridgeErrors.h"
#include "dialogs/setup/CDiaTewIONaming.h"
#include "dialogs/setup/TagServer.h"
#include "drivers/DriverDll.h"
#include "drivers/DriverSelection.h"
#include "model/IONameServer.h"
#include "model/IONamingDrvInt.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "tests/support/FakeTerminal.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"
#include "uikit/UpdateHints.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

constexpr std::uint32_t kModel = 111;  // TARVIK 30 V4.00

// Holds its configuration and protocol as plain text and knows one name, FromServer for D10, so a
// test can tell a server's answer from one out of the project.
class FakeNameServer final : public IONameServer
{
public:
    std::string GetConfig() override { return config; }
    void SetConfig(const std::string& text) override { config = text; }
    void SetProtocol(const std::string& text) override { protocol = text; }
    // On a miss it returns false and leaves name as the caller passed it, which signals that this
    // source has no answer for the address.
    bool IOToName(const std::string& address, std::string& name) override
    {
        const auto found = names.find(address);
        if (found == names.end())
            return false;
        name = found->second;
        return true;
    }
    bool NameToIO(const std::string&, std::string&) override { return false; }

    std::string config;
    std::string protocol;
    std::map<std::string, std::string> names{{"D10", "FromServer"}};
};

// Every tag server object the factory makes writes into the one log.
struct TagLog
{
    // Counts the servers the factory has handed out. The dialog may make some before the step
    // under test, so compare differences and not the total.
    int made = 0;
    std::vector<std::string> calls;
    // What every fake serves as its list, whichever list number is asked for.
    std::vector<std::string> listAfterConfigure{"Entry A", "Entry B"};
    // The flags each fake reports; 0 means no error flag is set. It is read on every call, so a
    // change also reaches servers that exist already.
    std::uint32_t state = 0;
    // Copied by a fake when it is made, so fill it before the dialog makes its server.
    std::vector<std::string> errors;
};

class FakeTagServer final : public TagServer
{
public:
    // The errors are copied and the log is referenced: reading out one server's errors leaves the
    // full list for the next server, while calls from all servers end up in one sequence.
    explicit FakeTagServer(TagLog& log) : m_log(log), m_errors(log.errors) {}
    std::uint32_t GetState() override { return m_log.state; }
    bool Configure() override
    {
        m_log.calls.push_back("configure");
        return true;
    }
    // Gives the oldest text first and removes it. A loop that reads until false therefore ends:
    // two errors give true, true, false.
    bool NextErrorText(std::string& text) override
    {
        if (m_errors.empty())
            return false;
        text = m_errors.front();
        m_errors.erase(m_errors.begin());
        return true;
    }
    // The end of the list is reported by false: with the two default entries, index 0 and 1
    // succeed and 2 stops the reader.
    bool GetListEntry(int, int index, std::string& text) override
    {
        if (index >= int(m_log.listAfterConfigure.size()))
            return false;
        text = m_log.listAfterConfigure[std::size_t(index)];
        return true;
    }
    void AddListEntry(int list, const std::string& text) override
    {
        m_log.calls.push_back("add " + std::to_string(list) + " " + text);
    }
    // The four parts are joined into one entry, so a single string comparison checks both their
    // values and that none of them were swapped.
    void SetTarget(const std::string& driver, const std::string& protocol, const std::string& model,
                   const std::string& terminal) override
    {
        m_log.calls.push_back("target " + driver + "/" + protocol + "/" + model + "/" + terminal);
    }

private:
    // A reference, so the fixture's log has to outlive every server made from it.
    TagLog& m_log;
    std::vector<std::string> m_errors;
};

// A project whose controller 1 has the A CPU driver, with factories for name servers and tag servers
// as a test asks.
class NameSourceDialogs : public testing::Test
{
protected:
    // The drivers have to be in place before the project is made, because the project is created
    // with a driver selection. The cast gives null if the controller's naming object is of another
    // type, and the assertion then stops the test before a body uses m_naming.
    void SetUp() override
    {
        UseShippedDrivers();
        ASSERT_TRUE(m_main.NewProjectFor(kModel, DriverSelection("ACPU32", "Orlan A CPU", "OrlanA")));
        m_naming = dynamic_cast<IONamingDrvInt*>(GetProject()->GetIONaming(1));
        ASSERT_NE(m_naming, nullptr);
    }
    // The tag server serves the models outside the TARVIK family; the shipped models are all
    // TARVIK models, so such a model stands in as the current one.
    void OutsideTarvik() { m_outside.emplace(&m_outsideModel); }
    // The order matters. The terminal override goes first, while the fake model it points to still
    // exists. The factories are then emptied, because their lambdas capture this fixture and would
    // point to a destroyed object in the next test. The project is closed last, before the
    // settings are reset.
    ~NameSourceDialogs() override
    {
        m_outside.reset();
        InstallIONameServerFactory({});
        InstallTagServerFactory({});
        m_main.SetCurrentProject(nullptr);
        ResetTestSettings();
    }
    // Makes the name server source available. Each server made is also kept in m_servers, so it
    // stays alive after the dialog or the naming object lets go of it.
    void WithNameServers()
    {
        InstallIONameServerFactory([this] {
            auto server = std::make_shared<FakeNameServer>();
            m_servers.push_back(server);
            return server;
        });
    }
    // Makes the tag server source available. Every request gets a new object, and all of them
    // share m_tags.
    void WithTagServers()
    {
        InstallTagServerFactory([this] {
            ++m_tags.made;
            return std::make_shared<FakeTagServer>(m_tags);
        });
    }
    // Attaches a server without going through a dialog, to give a test its starting state. The
    // configuration is set before the server is handed over, so the naming object never sees it
    // empty.
    std::shared_ptr<FakeNameServer> AttachedServer(const std::string& config)
    {
        auto server = std::make_shared<FakeNameServer>();
        server->config = config;
        m_naming->SetNameServer(server);
        return server;
    }

    RecordingUserInteraction m_user;
    RecordingHost m_host;
    DMain m_main;
    IONamingDrvInt* m_naming = nullptr;
    FakeTerminal m_outsideModel;
    // Optional, so that the override can start in the middle of a test and end with reset. It is
    // declared after m_outsideModel and is therefore destroyed before the terminal it refers to.
    std::optional<ScopedCurrentTerminal> m_outside;
    std::vector<std::shared_ptr<FakeNameServer>> m_servers;
    TagLog m_tags;
};

TEST_F(NameSourceDialogs, TheNameFileDialogAttachesReleasesOrDoesNotOpen)
{
    {
        // No factory is installed yet, so DoModal returns at once with a message instead of
        // waiting for the user, and the document stays unmodified.
        CDiaTewIONaming dialog(*m_naming);
        EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
        ASSERT_EQ(m_user.Messages().size(), 1u);
        EXPECT_EQ(m_user.Messages().front().text, "OstION.dll not registred");
        EXPECT_FALSE(m_host.documentModified);
    }
    WithNameServers();
    // The first case starts from this server. The second starts from what the first one left,
    // which is why the path shown on opening is compared with the naming object and not with a
    // fixed text.
    AttachedServer("old.asc");
    struct Case
    {
        const char* typed;
        bool attached;
        const char* config;
    };
    // Spaces around the path are dropped. "  plant.asc" attaches a server for "plant.asc", while "
    // " becomes empty, which releases the server and leaves an empty configuration.
    const Case cases[] = {{"  plant.asc", true, "plant.asc"}, {"   ", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared for each case, so the size check below means exactly one hint per OK.
        m_host.hints.clear();
        CDiaTewIONaming dialog(*m_naming);
        auto* path = Control<QLineEdit>(dialog, CDiaTewIONaming::IDC_PATH);
        EXPECT_EQ(path->text().toStdString(), m_naming->GetNameServerConfig());
        path->setText(QString::fromLatin1(c.typed));
        dialog.accept();
        EXPECT_EQ(m_naming->HasNameServer(), c.attached);
        EXPECT_EQ(m_naming->GetNameServerConfig(), c.config);
        EXPECT_TRUE(m_host.documentModified);
        ASSERT_EQ(m_host.hints.size(), 1u);
        EXPECT_EQ(m_host.hints.front().hint, kHintIONamesChanged);
    }
}

TEST_F(NameSourceDialogs, AnAttachedNameServerAnswersFirstAndTheDialogShowsItsFile)
{
    WithNameServers();
    std::string name;
    // With no server attached the address has no name, so the name found below can only come from
    // the server.
    EXPECT_FALSE(m_naming->IOToName("D10", name));
    AttachedServer("names.asc");
    ASSERT_TRUE(m_naming->IOToName("D10", name));
    EXPECT_EQ(name, "FromServer");
    CDiaOrlanIONaming dialog(*m_naming);
    EXPECT_EQ(dialog.GetChoice(), CDiaOrlanIONaming::kOrlanFile);
    EXPECT_EQ(Control<QLineEdit>(dialog, CDiaOrlanIONaming::IDC_PATH)->text(), QStringLiteral("names.asc"));
    // Choosing the internal source does not touch the server by itself in this test; the release
    // is checked after OK.
    Control<QRadioButton>(dialog, CDiaOrlanIONaming::IDC_INTERNAL)->click();
    dialog.accept();
    EXPECT_FALSE(m_naming->HasNameServer());
}

// One row of the availability table: the first three flags set up what exists, the last two say
// which radio buttons must be enabled.
struct OrlanCase
{
    const char* name;
    bool nameServers;
    bool tagServers;
    bool outsideTarvik;
    bool orlanEnabled;
    bool tagEnabled;
};

TEST_F(NameSourceDialogs, TheChoicesFollowWhatCanBeMade)
{
    // The name server choice needs only its factory. The tag server choice needs its factory and a
    // model outside the family: the last two rows differ in the model alone, and that turns the
    // button off.
    const OrlanCase cases[] = {
        {"nothing registered", false, false, true, false, false},
        {"name server only", true, false, true, true, false},
        {"both", true, true, true, true, true},
        {"TARVIK model", true, true, false, true, false},
    };
    for (const OrlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Factories and the terminal override survive from one row to the next, so each row first
        // takes them all away and then adds what it needs.
        InstallIONameServerFactory({});
        InstallTagServerFactory({});
        m_outside.reset();
        if (c.outsideTarvik)
            OutsideTarvik();
        if (c.nameServers)
            WithNameServers();
        if (c.tagServers)
            WithTagServers();
        CDiaOrlanIONaming dialog(*m_naming);
        EXPECT_EQ(Control<QRadioButton>(dialog, CDiaOrlanIONaming::IDC_ORLAN)->isEnabled(), c.orlanEnabled);
        EXPECT_EQ(Control<QRadioButton>(dialog, CDiaOrlanIONaming::IDC_TAGBRIDGE)->isEnabled(), c.tagEnabled);
        // No server is attached in any row, so the internal source is preselected even where
        // others could be chosen, and the path and Configure controls stay disabled.
        EXPECT_EQ(dialog.GetChoice(), CDiaOrlanIONaming::kInternal);
        EXPECT_FALSE(FindControl(dialog, CDiaOrlanIONaming::IDC_PATH)->isEnabled());
        EXPECT_FALSE(FindControl(dialog, CDiaOrlanIONaming::IDC_CONFIGURE)->isEnabled());
    }
}

TEST_F(NameSourceDialogs, TagBridgeAtOkConfiguresFirstThenHandsTheListOnAndReleasesTheNameServer)
{
    WithNameServers();
    WithTagServers();
    OutsideTarvik();
    // Starts with a name server attached, so that its release at OK can be seen at the end.
    AttachedServer("names.asc");
    CDiaOrlanIONaming dialog(*m_naming);
    Control<QRadioButton>(dialog, CDiaOrlanIONaming::IDC_TAGBRIDGE)->click();
    EXPECT_TRUE(FindControl(dialog, CDiaOrlanIONaming::IDC_CONFIGURE)->isEnabled());
    // Taken after the dialog was built and the button clicked, so servers made up to here do not
    // count towards the two that OK makes.
    const int madeBefore = m_tags.made;
    dialog.accept();
    EXPECT_EQ(m_tags.made - madeBefore, 2);
    const std::string target = "target ACPU32/Orlan A CPU/OrlanA/" + m_outsideModel.GetModelName();
    // The target is logged twice, before configuring and again before the entries are handed on.
    // The entries added are those read from the fake's list, in their order, into list 3.
    EXPECT_EQ(m_tags.calls, (std::vector<std::string>{target, "configure", target, "add 3 Entry A", "add 3 Entry B"}));
    EXPECT_FALSE(m_naming->HasNameServer());

    // A second Configure hands each text behind the not-connected property.
    m_tags.calls.clear();
    CDiaOrlanIONaming again(*m_naming);
    Control<QRadioButton>(again, CDiaOrlanIONaming::IDC_TAGBRIDGE)->click();
    // The log was emptied above, so positions count from the first of these two calls. The second
    // one has to follow on the same dialog, since it hands on what the first one read.
    again.ConfigureTagServer();
    again.ConfigureTagServer();
    ASSERT_GE(m_tags.calls.size(), 4u);
    // Three calls come before the first entry, hence index 3. The text is joined from two strings
    // because E is a hexadecimal digit: written as one literal, the escape would run on into
    // "Entry" and give a different character.
    EXPECT_EQ(m_tags.calls[3], std::string("add 3 SHOULDBECONNECTED=0\x05") + "Entry A");
}

TEST_F(NameSourceDialogs, TheErrorListShowsOnlyWhenTheServerHasErrors)
{
    WithTagServers();
    OutsideTarvik();
    // Set before any server exists, since each fake copies the list when it is made.
    m_tags.errors = {"No connection", "Bad model"};
    {
        CDiaOrlanIONaming dialog(*m_naming);
        Control<QRadioButton>(dialog, CDiaOrlanIONaming::IDC_TAGBRIDGE)->click();
        dialog.ConfigureTagServer();  // state without the error flag: nothing opens
    }
    // From here on servers report the error flag, which together with the texts above makes the
    // error dialog open.
    m_tags.state = TagServer::kHasErrors;
    std::vector<std::string> shown;
    // The error dialog holds up ConfigureTagServer until it is closed, so the code that reads it
    // has to be queued beforehand. The timer fires once the dialog's event loop runs, copies the
    // rows and rejects the dialog; without that the test would wait forever.
    QTimer::singleShot(0, [&shown] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* errors = dynamic_cast<CDiaTagBridgeErrors*>(window); errors && errors->isVisible()) {
                for (int row = 0; row < errors->List().GetItemCount(); ++row)
                    shown.push_back(errors->List().GetItemText(row, 0));
                errors->reject();
            }
    });
    CDiaOrlanIONaming dialog(*m_naming);
    Control<QRadioButton>(dialog, CDiaOrlanIONaming::IDC_TAGBRIDGE)->click();
    dialog.ConfigureTagServer();
    EXPECT_EQ(shown, (std::vector<std::string>{"No connection", "Bad model"}));
}

TEST_F(NameSourceDialogs, ConfigureOpensTheDialogTheDriverAsksFor)
{
    std::vector<IONamingDrvInt::NameSource> opened;
    // Replaces the opening of real dialogs by a recorder that reports success, and keeps the
    // previous handler for the end of the test.
    auto previous = IONamingDrvInt::InstallNameSourceDialogs([&](IONamingDrvInt&, IONamingDrvInt::NameSource source) {
        opened.push_back(source);
        return true;
    });
    DriverDll* driver = GetProject()->GetControllerDriver(1);
    // The expectation below picks one of two sources, which only makes sense if the driver
    // supports at least one.
    ASSERT_TRUE(driver->SupportsOrlanIONaming() || driver->SupportsTewIONaming());
    EXPECT_TRUE(m_naming->Configure());
    ASSERT_EQ(opened.size(), 1u);
    // Orlan takes precedence when a driver supports both sources.
    EXPECT_EQ(opened.front(), driver->SupportsOrlanIONaming() ? IONamingDrvInt::NameSource::Orlan
                                                              : IONamingDrvInt::NameSource::NameFile);
    // Controller 2 has no driver: nothing opens.
    EXPECT_FALSE(dynamic_cast<IONamingDrvInt*>(GetProject()->GetIONaming(2))->Configure());
    EXPECT_EQ(opened.size(), 1u);
    // The recorder refers to the local vector, so it must not stay installed after this test
    // returns.
    IONamingDrvInt::InstallNameSourceDialogs(previous);
}

} // namespace
