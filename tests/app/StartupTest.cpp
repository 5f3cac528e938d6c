/*
 * Takes COstWinApp through start and exit: without drivers, with them, and with files or switches
 * on the command line. What the user would see is read from m_user, and the settings through
 * Profile. Tests whose file cannot be opened replace the clock source, so that the pauses between
 * attempts take no real time.
 */
#include "tests/app/AppTestSupport.h"

#include "app/CMainFrame.h"
#include "app/COstDocTemplate.h"
#include "app/MenuTable.h"
#include "platform/Clock.h"
#include "terminals/TerminalDrawing.h"

#include <QMenu>

TEST_F(AppTest, WithoutDriversStartupShowsTheDriverMessageAndStillWritesTheTransferSettings)
{
    Profile::WriteString("Transfer communication", "Baudrate", "19200");
    // Of the two values written, the baud rate survives the run and this protocol is replaced by
    // Protocol_Serial. Port and Timeout are not set here and appear with COM1 and 10000.
    Profile::WriteString("Transfer communication", "TransferProtocol", "Protocol_Telepathy");
    // Built and driven by hand, as InitInstance is expected to return false.
    m_app = std::make_unique<COstWinApp>();

    EXPECT_FALSE(m_app->InitInstance({"tarvikdiva"}));
    // The message names the settings file where the drivers are registered.
    ASSERT_EQ(m_user.Messages().size(), 1u);
    const std::string& text = m_user.Messages().front().text;
    // rfind with position 0 tests the beginning of the text only.
    EXPECT_EQ(text.rfind("Cannot find any HMI drivers.", 0), 0u) << text;
    EXPECT_NE(text.find(Profile::SharedFilePath() + ", section [HMI Drivers]"), std::string::npos) << text;
    EXPECT_EQ(text.find("HKEY"), std::string::npos) << text;

    // The settings are compared after the exit and the destruction, so they are what a run leaves
    // behind.
    m_app->ExitInstance();
    m_app.reset();
    EXPECT_EQ(Profile::GetString("Transfer communication", "Baudrate"), "19200");
    EXPECT_EQ(Profile::GetString("Transfer communication", "Port"), "COM1");
    EXPECT_EQ(Profile::GetString("Transfer communication", "Timeout"), "10000");
    EXPECT_EQ(Profile::GetString("Transfer communication", "TransferProtocol"), "Protocol_Serial");
}

TEST_F(AppTest, WithTheShippedDriversStartupOpensTheMainWindowWithTheFrameMenu)
{
    // The address is kept to show that the application installs its own drawing object and that
    // the earlier one is back once it is gone.
    const TerminalDrawing* before = &GetTerminalDrawing();
    COstWinApp& app = StartApp();
    // The application answers the terminal models' drawing questions for its life.
    EXPECT_NE(&GetTerminalDrawing(), before);
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(m_user.Messages().empty());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral(HMI_APP_TITLE));

    frame->AdaptMenu();
    const std::vector<QMenu*> popups = frame->MenuBarPopups();
    ASSERT_EQ(popups.size(), MenuPopups(MenuKind::Frame).size());
    EXPECT_EQ(popups.front()->title(), QStringLiteral("&File"));

    m_app->ExitInstance();
    m_app.reset();
    EXPECT_EQ(&GetTerminalDrawing(), before);
}

TEST_F(AppTest, AFileThatCannotBeOpenedOnTheCommandLineLeavesNoDocument)
{
    int sleeps = 0;
    // Time stands at 0 and a sleep is merely counted. Three attempts have two pauses between them,
    // with none after the last, hence 2.
    Clock::SetSource([] { return 0u; }, [&sleeps](std::uint32_t) { ++sleeps; });
    COstWinApp& app = StartApp({"/nonexistent/folder/project.tva"});
    // The source refers to the local counter, so it must be gone before the function returns.
    Clock::ResetSource();

    EXPECT_TRUE(app.GetDocTemplate()->GetDocuments().empty());
    EXPECT_EQ(sleeps, 2);  // three attempts, one second apart
    EXPECT_TRUE(m_user.Messages().empty());
}

// The alarm synchronisation's switches are whole arguments: "-syncalarmsman" makes it manual only
// beside "-syncalarms", in either order, and alone does nothing; a file whose name holds a switch's
// text sets none.
TEST_F(AppTest, TheAlarmSynchronisationSwitchesAreTakenWhole)
{
    // The last row names a file that cannot be opened; its retries would otherwise really wait.
    Clock::SetSource([] { return 0u; }, [](std::uint32_t) {});
    const struct
    {
        std::vector<std::string> arguments;
        bool sync;
        bool manual;
    } rows[] = {
        {{"-syncalarms"}, true, false},
        {{"-syncalarms", "-syncalarmsman"}, true, true},
        {{"-syncalarmsman", "-syncalarms"}, true, true},
        {{"-syncalarmsman"}, false, false},
        {{"/nowhere/plant-syncalarms.tva"}, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments.empty() ? std::string() : row.arguments.front());
        COstWinApp& app = StartApp(row.arguments);
        EXPECT_EQ(app.IsSyncAlarms(), row.sync);
        EXPECT_EQ(app.IsSyncAlarmsManual(), row.manual);
        // Each row needs a fresh application, so the old one is ended and destroyed, and its
        // posted events delivered, before the next start.
        m_app->ExitInstance();
        m_app.reset();
        QCoreApplication::processEvents();
    }
    Clock::ResetSource();
}
