/*
 * Drives the transfer dialog against a simulated terminal and checks its texts, button states,
 * messages and the frames that reach the far side. The fixture creates a project and points COM1
 * at a pseudo-terminal; Open then shows the dialog and waits for its link, and Click presses a
 * button while a pump hook lets the far side answer. A test has to create the dialog before it
 * uses Click, Text or Enabled, since these dereference m_dialog. A command runs to its end inside
 * the click, so its outcome can be read as soon as Click returns. The plain tests at the end need
 * no project or terminal and check the dialog's static text and rate functions.
 */
#include "dialogs/transfer/CDiaTransfer.h"

#include "app/COstWinDoc.h"
#include "core/CheckListViews.h"
#include "core/VerifyList.h"
#include "dialogs/transfer/CDiaTCPIPTransfer.h"
#include "dialogs/transfer/CDiaVerifyErrors.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "model/DOstPort.h"
#include "model/DBlockContainer.h"
#include "model/DSetup.h"
#include "model/DSetupMultiLanguage.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/NewProjectDefaults.h"
#include "terminals/AdapterKind.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAVJ700_110.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/PtyTerminal.h"
#include "tests/support/TcpTerminal.h"
#include "tests/support/ScopedPumpHook.h"
#include "tests/support/ScriptedMessage.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSettings.h"
#include "transfer/TransferCodes.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Dia = CDiaTransfer;

// Lists the verify differences in the program's dialog and keeps its rows.
class VerifyErrorsRecorder final : public CheckListViews
{
public:
    // Installing returns the views that were active before; the destructor puts them back, so
    // nested recorders have to end in reverse order of their creation.
    VerifyErrorsRecorder() : m_previous(InstallCheckListViews(this)) {}
    ~VerifyErrorsRecorder() override { InstallCheckListViews(m_previous); }

    // The test view counts as closed and whatever is added to it is dropped; only verify
    // differences are kept.
    bool IsTestViewOpen() override { return false; }
    void OpenTestView() override {}
    void ClearTestView() override {}
    void AddToTestView(const std::u16string&, const DBase*) override {}
    void CloseTestView() override {}
    // Builds the real dialog from the list without showing it and reads its two columns back, so
    // the rows are what a user would see, for example "Block list - Different number of blocks".
    // Clearing first means that rows holds the last call only.
    void ShowVerifyErrors(const CVerifyPointList& list) override
    {
        CDiaVerifyErrors dialog(list);
        rows.clear();
        for (int row = 0; row < dialog.List().GetItemCount(); ++row)
            rows.push_back(dialog.List().GetItemText(row, 0) + " - " + dialog.List().GetItemText(row, 1));
    }

    // Empty until the first ShowVerifyErrors, so an empty vector also stands for a verify that
    // reported nothing.
    std::vector<std::string> rows;

private:
    CheckListViews* m_previous;
};

// A new project of a TARVIK30_400 (or the fixture's Model) made as File/New makes it, with the
// shipped drivers; the transfer port COM1 is a pseudo-terminal with a terminal of that model on its
// far side.
class TransferDialog : public testing::Test
{
protected:
    // Read in SetUp and not in a constructor, where an override of a derived fixture would not be
    // reached yet.
    virtual const char* Model() const { return "TARVIK30_400"; }
    void SetUp() override
    {
        // Settings and driver scan state are reset here as well as in TearDown, so nothing left by
        // an earlier test reaches this one. The model, driver folder and port have to be in the
        // profile before the project is created and the dialog opened.
        ResetTestSettings();
        ResetDriverScanState();
        Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DRIVER_DIR);
        Profile::WriteString("General", "Terminal", Model());
        Profile::WriteString("Serial ports", "COM1", m_pty.DevicePath());
        Profile::Flush();
        ASSERT_NE(CreateCurrentProject(), nullptr);
        InitializeNewProject(Project());
        // This message is never sent; it serves to derive the terminal's profile from the
        // project's own model, so that both sides of the line agree on the protocol variant.
        TransferMessage message(VariantOf(*Project().GetTerminal()));
        m_pty.Terminal().BehaveAsTerminal(ProfileOf(message, *Project().GetTerminal()));
    }
    void TearDown() override
    {
        // The dialog goes first, while the settings and driver state it worked with are still in
        // place.
        m_dialog.reset();
        ResetDriverScanState();
        ResetTestSettings();
    }

    // Looks the project up on each call, so it follows a test that replaces the current project.
    // Valid only once SetUp has created one.
    DProject& Project() { return *m_main.GetCurrentProject(); }

    // The dialog shown, its serial link opened by its timer.
    Dia& Open()
    {
        m_dialog = std::make_unique<Dia>(Dia::kProjectTransfer, &m_main);
        m_dialog->show();
        // Waits for either outcome: the link is open, or the dialog has closed itself because the
        // port failed. Open therefore passes in both cases, and a test that expects a failure
        // checks the visibility itself.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialog->IsLinkOpen() || !m_dialog->isVisible(); }, 3000));
        return *m_dialog;
    }
    // Clicks a button; during the command the terminal answers and, each time, during runs.
    void Click(int id, std::function<void()> during = {})
    {
        // The hook lasts until the method returns, which covers the whole command because click()
        // is synchronous. The far side is served first, so during sees the dialog after the
        // terminal has had its turn.
        ScopedPumpHook hook([&] {
            m_pty.Service();
            if (during)
                during();
        });
        Control<QPushButton>(*m_dialog, id)->click();
    }
    std::string Text(int id) const
    {
        // Some of the boxes are line edits and others labels; a control that is no line edit is
        // read as a label, so the id has to be one of the two.
        if (auto* edit = Control<QLineEdit>(*m_dialog, id))
            return edit->text().toStdString();
        return Control<QLabel>(*m_dialog, id)->text().toStdString();
    }
    bool Shown(const std::string& text) const
    {
        // Finds the text anywhere in a message. Messages add up over the test, so one that checks
        // a single command calls m_user.Clear() before it.
        for (const MessageRequest& message : m_user.Messages())
            if (message.text.find(text) != std::string::npos)
                return true;
        return false;
    }
    bool Enabled(int id) const { return FindControl(*m_dialog, id)->isEnabled(); }
    // setChecked() emits toggled but not clicked, and works on a disabled button too. Where a test
    // needs the dialog's reaction to a user's click, it calls click() instead.
    void SetCheck(int id, bool on) { Control<QAbstractButton>(*m_dialog, id)->setChecked(on); }

    RecordingUserInteraction m_user;
    DMain m_main;
    PtyTerminal m_pty;
    // Declared last and so destroyed first, before the m_main it points to and the pseudo-terminal
    // its link runs over.
    std::unique_ptr<Dia> m_dialog;
};

TEST_F(TransferDialog, SendShowsTheProgressRisingToReady)
{
    Dia& dialog = Open();
    std::vector<std::string> percents;
    // Both flags are and-ed on each pass of the pump, so a single wrong moment during the send
    // stays recorded. They would also stay true if the hook never ran, which the minimum number of
    // percent values below rules out.
    bool escapeIgnored = true;
    bool onlyStopEnabled = true;
    Click(Dia::IDC_SEND, [&] {
        // Repeats are dropped: passes showing 0%, 0%, 5%, 5% leave two entries. The size of
        // percents is thus the number of changes, not of passes.
        if (percents.empty() || percents.back() != Text(Dia::IDC_PERCENT))
            percents.push_back(Text(Dia::IDC_PERCENT));
        // Escape rejects a QDialog by default; during a transfer the dialog has to stay open.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        escapeIgnored = escapeIgnored && dialog.isVisible();
        for (int id : {Dia::IDC_SEND, Dia::IDC_RECEIVE, Dia::IDC_VERIFY, Dia::IDC_SETTINGS, Dia::IDC_EXIT,
                       Dia::IDC_COMPLETE_PROJECT, Dia::IDC_TEST_PROJECT})
            onlyStopEnabled = onlyStopEnabled && !Enabled(id);
        onlyStopEnabled = onlyStopEnabled && Enabled(Dia::IDC_STOP);
    });
    EXPECT_TRUE(escapeIgnored);
    EXPECT_TRUE(onlyStopEnabled);
    EXPECT_EQ(Text(Dia::IDC_STATUS), "Ready");
    EXPECT_EQ(Text(Dia::IDC_PERCENT), "100%");
    ASSERT_GE(percents.size(), 3u);
    // std::stoi stops at the percent sign, so "40%" compares as 40. Comparing the strings would
    // put "100%" before "40%".
    for (std::size_t i = 1; i < percents.size(); ++i)
        EXPECT_LE(std::stoi(percents[i - 1]), std::stoi(percents[i])) << percents[i];
    EXPECT_EQ(Text(Dia::IDC_KBYTES), Dia::KilobytesText(dialog.GetMessage()->GetBytesDone()));
    // The line above compares two results of the same formatting and would also hold if no bytes
    // had been counted; this one excludes that.
    EXPECT_NE(Text(Dia::IDC_KBYTES), "0");
    const QRegularExpression minutesAndSeconds(QStringLiteral("^\\d\\d:\\d\\d$"));
    EXPECT_TRUE(minutesAndSeconds.match(QString::fromStdString(Text(Dia::IDC_TIME))).hasMatch());
    EXPECT_FALSE(m_pty.Terminal().Project().empty());
    EXPECT_TRUE(Enabled(Dia::IDC_SEND));
    EXPECT_FALSE(Enabled(Dia::IDC_STOP));
    EXPECT_TRUE(Shown("Send project to terminal?"));

    // The picture goes into the folder above the one that holds the test program, and each run
    // overwrites it.
    const auto screenshot = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()).parent_path() /
                            "transfer-dialog.png";
    EXPECT_TRUE(dialog.grab().save(QString::fromStdString(screenshot.string())));
}

TEST_F(TransferDialog, StopEndsTheSendAborted)
{
    Open();
    // Stop is pressed from inside a wait of the send, once bytes have been counted, so the
    // transfer is really under way. The condition stays true on later passes, but click() does
    // nothing on a button that is disabled by then.
    Click(Dia::IDC_SEND, [&] {
        if (m_dialog->GetMessage()->GetBytesDone() > 0)
            Control<QPushButton>(*m_dialog, Dia::IDC_STOP)->click();
    });
    EXPECT_EQ(Text(Dia::IDC_STATUS), "Transmission aborted");
    EXPECT_FALSE(m_dialog->IsBusy());
}

TEST_F(TransferDialog, ReceiveThenVerifyWithoutAndWithADifference)
{
    VerifyErrorsRecorder verifyErrors;
    Open();
    // Without the terminal's run/transfer switching (the send test has it), each command is quick.
    SetCheck(Dia::IDC_AUTO_SWITCH, false);
    // The terminal has to hold this project first: receive reads it back, and verify then has two
    // equal sides to compare.
    Click(Dia::IDC_SEND);
    ASSERT_EQ(Text(Dia::IDC_STATUS), "Ready");
    Click(Dia::IDC_RECEIVE);
    EXPECT_EQ(Text(Dia::IDC_STATUS), "Ready");
    EXPECT_TRUE(Shown("Receive project from terminal?"));

    Click(Dia::IDC_VERIFY);
    EXPECT_TRUE(Shown("No differences found"));
    EXPECT_TRUE(verifyErrors.rows.empty());
    // A verify without differences leaves no list behind.
    EXPECT_EQ(GetVerifyList(), nullptr);

    // A block the terminal does not have.
    ASSERT_NE(Project().Get<DBlockContainer>(DProject::kBlockList)->CreateBlock(12, false), nullptr);
    // Block 12 was added to the project after the send, so only the project has it and the number
    // of blocks differs.
    Click(Dia::IDC_VERIFY);
    ASSERT_FALSE(verifyErrors.rows.empty());
    EXPECT_EQ(verifyErrors.rows.front(), "Block list - Different number of blocks");
}

// A TARVIK 41 of the generation whose language tables may hold 16-bit texts: its setup record holds
// the multi-language fonts, ten Unicode languages, then the font numbers of the ten languages (3:
// "8x16").
class TransferDialogOfUnicodeModel : public TransferDialog
{
protected:
    const char* Model() const override { return "TARVIK41_420"; }
    void SetUp() override
    {
        // Has to come first: it creates the project whose driver is read here and the terminal
        // profile that is changed.
        TransferDialog::SetUp();
        // The terminal has the project's controller driver already: no driver goes with a download.
        std::string name;
        std::uint32_t version = 0, code = 0;
        ASSERT_TRUE(Project().GetSlotDriver(1)->GetDriverInfo(name, version, code));
        // The version number is split into its three lower bytes, the highest of them first:
        // 0x00010203 becomes 1, 2, 3. All parts come from the project's own driver, so the
        // terminal's entry matches it.
        m_pty.Terminal().Profile().drivers = {
            {code, name, (version >> 16) & 0xFF, (version >> 8) & 0xFF, version & 0xFF}};
    }
};

// A font number the model does not know, sent back by the terminal, leaves the project's font as it
// was; the end of the upload names it; the next download sends the font the project kept.
TEST_F(TransferDialogOfUnicodeModel, AnUnknownFontNumberOfTheLanguageSetupIsLeftAsItWasAndReported)
{
    // Ten zeros for the languages' Unicode settings, then ten font numbers. The second string
    // differs only in the second font number, 9 instead of 3, which is language 2 in the message
    // and m_fonts[1] in the setup.
    const std::string fonts = "\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n3\n3\n3\n3\n3\n3\n3\n3\n3\n3\n";
    const std::string unknown = "\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n3\n9\n3\n3\n3\n3\n3\n3\n3\n3\n";
    // Looks for the whole run of numbers within one frame. Starting at from leaves out the frames
    // of earlier commands, so the second download cannot pass on what the first one sent.
    const auto sentFonts = [&](std::size_t from) {
        for (std::size_t i = from; i < m_pty.Terminal().Frames().size(); ++i) {
            const Bytes& frame = m_pty.Terminal().Frames()[i];
            if (std::string(frame.begin(), frame.end()).find(fonts) != std::string::npos)
                return true;
        }
        return false;
    };
    Open();
    SetCheck(Dia::IDC_AUTO_SWITCH, false);
    Click(Dia::IDC_SEND);
    ASSERT_EQ(Text(Dia::IDC_STATUS), "Ready");
    ASSERT_TRUE(sentFonts(0));
    int changed = 0;
    // Rewrites the record the terminal stored, so the next receive brings the unknown number.
    // Records without the run go back unchanged, and changed has to be exactly 1, or the test
    // would check an upload with nothing unknown in it.
    m_pty.Terminal().EditProjectRecords("SN", [&](const std::string& data) {
        const std::size_t at = data.find(fonts);
        if (at == std::string::npos)
            return data;
        ++changed;
        return data.substr(0, at) + unknown + data.substr(at + fonts.size());
    });
    ASSERT_EQ(changed, 1);

    m_user.Clear();
    Click(Dia::IDC_RECEIVE);
    EXPECT_EQ(Text(Dia::IDC_STATUS), "Ready");
    EXPECT_TRUE(Shown("The project was received. These values from the terminal are unknown here and were left as "
                      "they were:\nMulti-language setup, language 2: font number 9 is not a font of this model."));
    auto* setup = Project().Get<DSetup>(DProject::kSetup);
    ASSERT_NE(setup, nullptr);
    // The receive ran to "Ready", yet this font still has the text that number 3 stands for.
    EXPECT_EQ(setup->GetMultiLanguage().m_fonts[1].GetText(), "8x16");

    // Marks where the second download begins among the frames recorded so far.
    const std::size_t before = m_pty.Terminal().Frames().size();
    Click(Dia::IDC_SEND);
    ASSERT_EQ(Text(Dia::IDC_STATUS), "Ready");
    EXPECT_TRUE(sentFonts(before));
}

TEST_F(TransferDialog, TcpIpWithAWrongPasswordSendsNothing)
{
    TcpTerminal terminal;
    // Set before Open, so the dialog finds TCP/IP and the ports of this terminal when it opens its
    // link.
    m_main.GetTransferPort().SetProtocol(DOstPort::kProtocolTcpIp);
    Project().m_tcpipAddress.SetText("127.0.0.1");
    Project().m_tcpipTransferPort.SetValue(terminal.TransferPort());
    Project().m_tcpipZavCtrlPort.SetValue(terminal.ControlPort());
    Project().m_uid.SetText(terminal.Control().user);
    Dia& dialog = Open();
    // The login runs with the automatic run/transfer switching.
    ASSERT_TRUE(Enabled(Dia::IDC_AUTO_SWITCH));
    SetCheck(Dia::IDC_AUTO_SWITCH, true);
    bool asked = false;
    // Queued before the click because the login dialog blocks inside it; the dialog's own event
    // loop runs this timer. A failed assertion leaves only the lambda, and asked then stays false.
    QTimer::singleShot(0, [&] {
        auto* login = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(login, nullptr);
        asked = true;
        Control<QLineEdit>(*login, CDiaTCPIPTransfer::IDC_PASSWORD)->setText(QStringLiteral("wrong"));
        login->accept();
    });
    {
        // Click() would serve the pseudo-terminal; here the TCP terminal is the far side, so the
        // hook is set up by hand.
        ScopedPumpHook hook([&] { terminal.Service(); });
        Control<QPushButton>(dialog, Dia::IDC_SEND)->click();
    }
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Shown("Wrong password"));
    EXPECT_TRUE(terminal.Terminal().Frames().empty());
    EXPECT_FALSE(dialog.IsBusy());
    // The typed password was for this transfer only.
    EXPECT_EQ(Project().m_pwd.GetText(), "");
}

TEST_F(TransferDialog, LanguageTransferReceivesWithoutAQuestion)
{
    Open();
    SetCheck(Dia::IDC_AUTO_SWITCH, false);
    // Fills the terminal with the project, so that the language dialog has something to receive.
    Click(Dia::IDC_SEND);
    ASSERT_EQ(Text(Dia::IDC_STATUS), "Ready");
    m_user.Clear();
    // The assignment destroys the project dialog before show() is called, so the old one is gone
    // when the timer of the new one opens the same port. Open() cannot be used, since it makes a
    // project transfer dialog.
    m_dialog = std::make_unique<Dia>(Dia::kLanguageTransfer, &m_main);
    m_dialog->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog->IsLinkOpen(); }, 3000));
    EXPECT_EQ(m_dialog->windowTitle().toStdString(), "Language Transfer");
    for (int id : {Dia::IDC_SEND, Dia::IDC_VERIFY, Dia::IDC_SET_CLOCK, Dia::IDC_TEST_PROJECT})
        EXPECT_FALSE(Enabled(id)) << id;
    SetCheck(Dia::IDC_AUTO_SWITCH, false);
    const std::size_t sent = m_pty.Terminal().Frames().size();
    Click(Dia::IDC_RECEIVE);
    // Neither a question before nor a notice after the receive.
    EXPECT_TRUE(m_user.Messages().empty());
    EXPECT_EQ(Text(Dia::IDC_STATUS), "Ready");
    // The terminal is asked for its message library only.
    const std::size_t at = 3 + m_dialog->GetMessage()->GetSequenceDigits();
    // Collects the two-letter codes of the frames sent since the click that start with the byte
    // 0x02. The letters follow three bytes and the sequence number: with two sequence digits, at
    // is 5 and they are bytes 5 and 6. The size test keeps the reads within the frame.
    std::vector<std::string> asked;
    for (std::size_t i = sent; i < m_pty.Terminal().Frames().size(); ++i)
        if (const Bytes& frame = m_pty.Terminal().Frames()[i]; frame.size() > at + 2 && frame[0] == 0x02)
            asked.emplace_back(frame.begin() + long(at), frame.begin() + long(at) + 2);
    // Compares the order as well as the set: one request too many, or two swapped, fails.
    EXPECT_EQ(asked, (std::vector<std::string>{"VQ", "VS", "ML"}));
}

TEST_F(TransferDialog, AnUnopenablePortEndsTheDialog)
{
    // Replaces the pseudo-terminal's path from SetUp and has to come before Open, since the dialog
    // opens its port shortly after it is shown.
    Profile::WriteString("Serial ports", "COM1", "/nonexistent/tty");
    Dia& dialog = Open();
    // The dialog has only closed; m_dialog still owns it, so its result can be read.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(Shown("Failed to open port"));
}

TEST_F(TransferDialog, FromWithAnEmptyBlockEditDoesNothing)
{
    Open();
    SetCheck(Dia::IDC_BLOCKS_FROM, true);
    Control<QLineEdit>(*m_dialog, Dia::IDC_FROM_BLOCK)->clear();
    Click(Dia::IDC_SEND);
    // The command ends before the transfer begins: nothing reaches the terminal and the message
    // never leaves its idle state.
    EXPECT_TRUE(m_pty.Terminal().Frames().empty());
    EXPECT_EQ(m_dialog->GetMessage()->GetState(), kStateIdle);
}

TEST_F(TransferDialog, TypingTheFirstBlockCopiesItIntoTheLast)
{
    // A model that sends parts of a project: the factory makes none, so a ZAVJ700_110 stands in.
    constexpr std::uint32_t kJ700 = 100;
    ScopedCreator<TerminalCreator> j700{TerminalModelClasses(), GetTerminalClassName(kJ700),
                                        &CreateModel<ZAVJ700_110>};
    // Replaces the project from SetUp, so Project() means the new one from here on. The far side
    // still acts as the first model, which does not matter because nothing is sent.
    ASSERT_TRUE(m_main.NewProjectFor(kJ700, DefaultDriverOf(kJ700)));
    ASSERT_TRUE(Project().GetTerminal()->SupportsPartialSend());
    Open();
    Control<QAbstractButton>(*m_dialog, Dia::IDC_COMPLETE_PROJECT)->click();
    auto* from = Control<QLineEdit>(*m_dialog, Dia::IDC_FROM_BLOCK);
    EXPECT_FALSE(from->isEnabled());
    Control<QAbstractButton>(*m_dialog, Dia::IDC_BLOCKS_FROM)->click();
    ASSERT_TRUE(from->isEnabled());
    // The keys arrive one by one, so the last block has to follow each change: first "1", then
    // "12". A copy made only on the first key would leave "1".
    QTest::keyClicks(from, QStringLiteral("12"));
    EXPECT_EQ(Text(Dia::IDC_TO_BLOCK), "12");
    Control<QAbstractButton>(*m_dialog, Dia::IDC_BLOCKS_ALL)->click();
    EXPECT_FALSE(from->isEnabled());
}

TEST_F(TransferDialog, PartialOptionsFollowCompleteProjectAndTheModel)
{
    Dia& dialog = Open();
    // The expectations are taken from the model itself, so the test holds whether or not the model
    // can send parts of a project.
    const Terminal& model = *Project().GetTerminal();
    const bool partial = model.SupportsPartialSend();
    EXPECT_EQ(Enabled(Dia::IDC_COMPLETE_PROJECT), partial);
    // Gives the box a known state, so that the click after it clears it. Where the model sends no
    // parts the box is disabled, click() has no effect and it stays ticked; the expectations below
    // allow for that through partial.
    SetCheck(Dia::IDC_COMPLETE_PROJECT, true);
    Control<QAbstractButton>(dialog, Dia::IDC_COMPLETE_PROJECT)->click();  // cleared
    // Each part of a project can be chosen only if the model has the adapter kind paired with it
    // here.
    const struct
    {
        int id;
        AdapterKind kind;
    } boxes[] = {{Dia::IDC_ALARMS, AdapterKind::Alarm},   {Dia::IDC_SYMBOLS, AdapterKind::Symbol},
                 {Dia::IDC_SETUP, AdapterKind::Setup},    {Dia::IDC_DATA_LOGGERS, AdapterKind::Logger},
                 {Dia::IDC_MACROS, AdapterKind::MacroEventContainer}};
    for (const auto& box : boxes) {
        EXPECT_EQ(Enabled(box.id), partial && model.HasAdapterKind(box.kind)) << box.id;
        EXPECT_FALSE(Control<QCheckBox>(dialog, box.id)->isChecked()) << box.id;
    }
    EXPECT_TRUE(Control<QRadioButton>(dialog, Dia::IDC_BLOCKS_NONE)->isChecked());
    Control<QAbstractButton>(dialog, Dia::IDC_COMPLETE_PROJECT)->click();  // ticked again
    for (const auto& box : boxes)
        EXPECT_FALSE(Enabled(box.id)) << box.id;
    EXPECT_EQ(Enabled(Dia::IDC_DRIVER_AUTO), model.SupportsDriverDownload());
    EXPECT_EQ(Enabled(Dia::IDC_SET_CLOCK), model.CanSetTerminalClock());
    EXPECT_EQ(Enabled(Dia::IDC_AUTO_SWITCH), model.SupportsAutoSwitch());
}

// The export command's road: a progress window, the file written, or nothing left after Cancel;
// under a plain name and under the longest one a folder takes (255 bytes).
TEST_F(TransferDialog, ExportWritesTheFileOrNothingWhenCancelled)
{
    // 251 letters and ".dat" make 255 bytes, so any helper file named by adding to this name would
    // be too long to create.
    for (const std::string& name : {std::string("project.dat"), std::string(251, 'p') + ".dat"}) {
        SCOPED_TRACE(name.size());
        QTemporaryDir folder;
        const std::string path = (std::filesystem::path(folder.path().toStdString()) / name).string();
        Dia dialog(Dia::kProjectTransfer, &m_main);
        // The cancelled run comes first, so that the missing file is not confused with one written
        // by the complete run; -1 then switches the cancelling off.
        m_user.CancelProgressAt(1);
        EXPECT_FALSE(dialog.ExportTransferFile(path));
        EXPECT_FALSE(std::filesystem::exists(path));
        m_user.CancelProgressAt(-1);
        EXPECT_TRUE(dialog.ExportTransferFile(path));
        // rfind with position 0 tries only the start of the content, so this tests what the file
        // begins with.
        EXPECT_EQ(ReadFile(path).rfind("\x02[FILEVERSION]1\x03", 0), 0u);
        // Exactly one entry, the exported file itself: neither the cancelled run nor the complete
        // one left anything else in the folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path().toStdString()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST(VerifyErrorsDialog, ListsTheDifferencesAndCopiesTheSelectedRows)
{
    CVerifyPointList list;
    list.Add("Block 1", "Different title", nullptr);
    list.Add("Block 2", "Different size", nullptr);
    list.Add("Alarm 3", "Missing", nullptr);
    CDiaVerifyErrors dialog(list);
    ASSERT_EQ(dialog.List().GetItemCount(), 3);
    EXPECT_EQ(dialog.List().GetItemText(2, 0), "Alarm 3");
    EXPECT_EQ(dialog.List().GetItemText(2, 1), "Missing");
    // Selected in reverse on purpose: the copy comes out in list order, with a tab between the
    // columns and a line break after each row, the last one included.
    const int rows[] = {2, 0};
    dialog.List().SelectItems(rows);
    Control<QPushButton>(dialog, CDiaVerifyErrors::IDC_COPY)->click();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "Block 1\tDifferent title\r\nAlarm 3\tMissing\r\n");
}

// What the status boxes show of the message.
TEST(TransferDialogTexts, StatusKilobytesVersionAndTime)
{
    // Fields that a state does not use must not show up: the ready row sets a block, a detail and
    // a name and still gives plain "Ready".
    const struct
    {
        std::int32_t state;
        std::uint32_t block, detail;
        const char* name;
        const char* expected;
    } states[] = {
        {kStateBlock, 12, 0, "", "Block 12"},          {kStateSortingBlock, 3, 0, "", "Sorting block 3"},
        {kStateSymbols, 0, 0, "Pump", "Symbols Pump"}, {kStateDriverLoad, 0, 40, "", "Driver load 40 %"},
        {kStateReady, 5, 5, "x", "Ready"},             {kStateAborted, 0, 0, "", "Transmission aborted"},
    };
    for (const auto& c : states) {
        TransferMessage message;
        message.SetState(c.state);
        message.SetBlockNumber(c.block);
        message.SetDetailCount(c.detail);
        message.SetCurrentName(c.name);
        EXPECT_EQ(Dia::StatusText(message), c.expected);
    }
    // Counts in units of 1024 bytes and rounds up: 3000 and 3072 both give 3, and one byte more
    // gives 4.
    const std::pair<std::uint32_t, const char*> kilobytes[] = {{0, "0"}, {3000, "3"}, {3072, "3"}, {3073, "4"}};
    for (const auto& [bytes, text] : kilobytes)
        EXPECT_EQ(Dia::KilobytesText(bytes), text) << bytes;
    // J50 is dropped as a separate word, before or after the name, along with one space; joined to
    // the name it stays.
    const std::pair<const char*, const char*> versions[] = {
        {"J50 TARVIK 1.2", "TARVIK 1.2"}, {"TARVIK J50 1.2", "TARVIK 1.2"}, {"J50TARVIK", "J50TARVIK"}, {"", ""}};
    for (const auto& [text, shown] : versions)
        EXPECT_EQ(Dia::VersionText(text), shown) << text;
    // 61500 milliseconds are one minute and 1.5 seconds; the half second is cut off, not rounded
    // up to 01:02.
    EXPECT_EQ(Dia::ElapsedText(61500), "01:01");
    EXPECT_EQ(Dia::ElapsedText(0), "00:00");
}

TEST(TransferDialogTexts, ProposedTransferFileName)
{
    // The extension .tva is replaced and the folder kept; a name without an extension, or with
    // .ab, comes back unchanged.
    EXPECT_EQ(Dia::ProposedTransferFileName("/p/Plant.tva"), "/p/Plant.dat");
    EXPECT_EQ(Dia::ProposedTransferFileName("Plant"), "Plant");
    EXPECT_EQ(Dia::ProposedTransferFileName("/p/Plant.ab"), "/p/Plant.ab");
}

// Through a modem the terminal is woken by more line breaks the faster the line runs, two fewer
// when it listens at 9600, never fewer than one; a serial line has one.
TEST(TransferSwitching, ModemLineBreaksFollowThePortsRate)
{
    struct Case
    {
        int protocol;
        std::uint32_t rate;
        int terminalRate;
        int breaks;
    };
    constexpr int kModem = DOstPort::kProtocolModem;
    // From 2400 to 57600 each listed rate adds one break, 1 to 6. A terminal rate of 9600 takes
    // two off: 57600 gives 6 - 2 = 4 and 9600 gives 3 - 2 = 1, while 2400 would give -1 and is
    // held at 1. The serial row uses the fastest rate to show that the rate does not count there.
    const Case cases[] = {
        {DOstPort::kProtocolSerial, 57600, 19200, 1}, {kModem, 2400, 19200, 1}, {kModem, 4800, 19200, 2},
        {kModem, 9600, 19200, 3},  {kModem, 19200, 19200, 4}, {kModem, 38400, 19200, 5},
        {kModem, 57600, 19200, 6}, {kModem, 1200, 19200, 1},  {kModem, 57600, 9600, 4},
        {kModem, 9600, 9600, 1},   {kModem, 2400, 9600, 1},
    };
    for (const Case& c : cases) {
        // Names the failing row by its protocol and two rates, since the expectation alone would
        // show only the break counts.
        SCOPED_TRACE(std::to_string(c.protocol) + " " + std::to_string(c.rate) + " " + std::to_string(c.terminalRate));
        DOstPort port;
        port.SetProtocol(c.protocol);
        port.m_baudrate.SetValue(c.rate);
        EXPECT_EQ(Dia::SwitchBreakCount(port, c.terminalRate), c.breaks);
    }
}

} // namespace
