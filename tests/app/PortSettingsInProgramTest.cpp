#include "tests/app/CommandDialogTestSupport.h"
#include "tests/app/ProgramRun.h"

#include "dialogs/setup/CDiaSetupPort.h"
#include "dialogs/transfer/CDiaComParam.h"
#include "dialogs/transfer/CDiaTransfer.h"
#include "model/DCommPort.h"
#include "model/DOstPort.h"
#include "model/DPortSel.h"
#include "project/DMain.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/TransferMessageFactory.h"
#include "tests/support/PtyTerminal.h"
#include "tests/support/ScopedPumpHook.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TestFiles.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

// The serial ports as a user meets them in the running program: the Port list of the transfer
// settings, the ports a new project starts on and downloads, and the project files that hold them.
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kTarvik5_100 = 87, kTarvik20_200 = 90, kTarvik70_200 = 98, kTarvik60_400 = 112,
                        kTarvik90_400 = 115;
constexpr int kCommSettings = 30054, kTransfer = 30051, kControllerPort = 30006, kPrinterPort = 30007,
              kPortSelection = 30160, kExportTransferFile = 30285,
              kCheckProject = 30064;
constexpr std::uint32_t kNone = DPortSel::kPortNone, kRS232 = DPortSel::kPortRS232, kRS422 = DPortSel::kPortRS422;

// The combo boxes of "Port selections" by role.
constexpr std::array<std::pair<int, int>, DPortSel::kRoleCount> kSelectionCombos = {{
    {DPortSel::kRoleController1, 990}, {DPortSel::kRoleController2, 1004}, {DPortSel::kRoleTranspMode, 992},
    {DPortSel::kRolePrinter, 986}, {DPortSel::kRoleNoProt, 988}, {DPortSel::kRoleHMITools, 994},
    {DPortSel::kRoleNet, 996}, {DPortSel::kRoleTcpIp1, 998}, {DPortSel::kRoleTcpIp2, 1000},
    {DPortSel::kRoleModem, 1002}, {DPortSel::kRolePadlix, 1006},
}};

std::vector<std::string> Items(const QComboBox& combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo.count(); ++i)
        items.push_back(combo.itemText(i).toStdString());
    return items;
}

// Moves the list's selection to the entry of the port with the arrow keys, as a user does.
void ChooseWithKeys(QComboBox& combo, const std::string& port)
{
    const int target = combo.findData(QString::fromStdString(port));
    ASSERT_GE(target, 0) << port;
    combo.setFocus();
    const Qt::Key key = target > combo.currentIndex() ? Qt::Key_Down : Qt::Key_Up;
    for (int i = 0; i < combo.count() && combo.currentIndex() != target; ++i)
        QTest::keyClick(&combo, key);
    EXPECT_EQ(combo.currentIndex(), target);
}

void ClickOk(QDialog& dialog)
{
    QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton);
}

// The text of a project file without the nested section of the key and what it holds.
std::string WithoutSection(const std::string& text, const std::string& key)
{
    std::string kept;
    bool skipping = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = std::string_view(text).substr(start, end + 1 - start);
        const std::size_t first = line.find_first_not_of(" \t");
        const bool section = first != std::string_view::npos && line[first] == '[';
        if (section)
            skipping = line.find("[" + key + "]") != std::string_view::npos;
        if (!skipping)
            kept.append(line);
        start = end + 1;
    }
    return kept;
}

class PortSettingsInProgram : public CommandDialogTest
{
protected:
    // The role ports of the setup record of a transfer file as the terminal reads them: each role
    // the record carries holds the port of its code (0 None, 1 RS-422, 2 RS-232), any other role 0.
    std::array<std::uint32_t, DPortSel::kRoleCount> DownloadedPorts(const fs::path& transferFile)
    {
        std::array<std::uint32_t, DPortSel::kRoleCount> ports{};
        const std::string text = ReadFile(transferFile);
        // A record frame: STX, "01", the sequence digits, the record's letters: "SU" for the setup,
        // "SN" for the later setup record.
        const auto isSetupRecord = [&text](std::size_t at) {
            const std::size_t letters = text.find_first_not_of("0123456789", at + 3);
            return letters != std::string::npos &&
                   (text.compare(letters, 2, "SU") == 0 || text.compare(letters, 2, "SN") == 0);
        };
        std::size_t at = text.find("\x02" "01");
        while (at != std::string::npos && !isSetupRecord(at))
            at = text.find("\x02" "01", at + 1);
        EXPECT_NE(at, std::string::npos) << "no setup record";
        if (at == std::string::npos)
            return ports;
        const std::string frame = text.substr(at, text.find('\x03', at) + 1 - at);
        DSetup read;
        for (DPortSel::PortField& role : read.GetPortSel().m_roles)
            role.SetValue(0);
        const std::unique_ptr<TransferMessage> message = CreateTransferMessage(GetCurrentTerminal());
        EXPECT_TRUE(message->ParseFrame({reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size()}));
        EXPECT_TRUE(read.ReadFromTerminal(*message));
        for (int role = 1; role <= DPortSel::kRoleCount; ++role)
            ports[std::size_t(role - 1)] = read.GetPortSel().GetRolePort(role);
        return ports;
    }

    // File/Export project transfer file into the path.
    void ExportTransferFile(const fs::path& path)
    {
        EXPECT_TRUE(Command(kExportTransferFile, [&](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(files, nullptr);
            files->selectFile(QString::fromStdString(path.string()));
            dialog.accept();
        }));
        ASSERT_TRUE(fs::exists(path)) << path;
    }

    ScopedTempFolder m_folder{"port-settings"};
};

// The Port list of the transfer settings offers COM1 to COM9 on each model, each with the device
// the settings map it to; the port chosen there is what OK keeps, the next opening shows, a transfer
// opens and the settings keep after the program ends. Without a project no model names its ports:
// the list offers none and OK keeps the stored port with the other settings.
TEST_F(PortSettingsInProgram, ThePortListOffersEveryComPortAndTheTransferUsesTheOneChosen)
{
    SteppedClock clock;
    PtyTerminal terminal;
    Profile::WriteString("Serial ports", "COM4", terminal.DevicePath());
    Profile::WriteString("Serial ports", "COM6", "/dev/../etc/passwd");  // refused: shown without a device
    StartApp();
    ASSERT_EQ(GetActiveDocument(), nullptr);
    EXPECT_TRUE(Command(kCommSettings, [&](QDialog& dialog) {
        auto* ports = Control<QComboBox>(dialog, CDiaComParam::IDC_PORT);
        EXPECT_FALSE(ports->isEnabled());
        EXPECT_EQ(ports->count(), 0);
        Control<QLineEdit>(dialog, CDiaComParam::IDC_TIMEOUT)->setText(QStringLiteral("2000"));
        ClickOk(dialog);
        EXPECT_FALSE(dialog.isVisible());
    }));
    EXPECT_EQ(GetMain()->GetTransferPort().m_port.GetText(), "COM1");
    EXPECT_EQ(GetMain()->GetTransferPort().m_timeout.GetValue(), 2000u);
    std::vector<std::string> offered;
    for (int n = 1; n <= 9; ++n)
        offered.push_back("COM" + std::to_string(n) + (n == 4 ? " (" + terminal.DevicePath() + ")" : ""));

    struct Row
    {
        std::uint32_t model;
        const char* shown;   // the port selected when the dialog opens
        const char* chosen;
    };
    const Row rows[] = {{kTarvik20_200, "COM1", "COM7"}, {kTarvik70_200, "COM7", "COM4"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model);
        ASSERT_NE(NewProjectOf(row.model), nullptr);
        EXPECT_TRUE(Command(kCommSettings, [&](QDialog& dialog) {
            auto* ports = Control<QComboBox>(dialog, CDiaComParam::IDC_PORT);
            EXPECT_TRUE(ports->isEnabled());
            EXPECT_EQ(Items(*ports), offered);
            EXPECT_EQ(ports->currentData().toString().toStdString(), row.shown);
            ChooseWithKeys(*ports, row.chosen);
            ClickOk(dialog);
            EXPECT_FALSE(dialog.isVisible());
        }));
        EXPECT_EQ(GetMain()->GetTransferPort().m_port.GetText(), row.chosen);
    }
    EXPECT_TRUE(Command(kCommSettings, [&](QDialog& dialog) {
        EXPECT_EQ(Control<QComboBox>(dialog, CDiaComParam::IDC_PORT)->currentText().toStdString(), offered[3]);
    }));

    // The transfer opens COM4: the terminal on its device gets the first frame.
    terminal.Terminal().Script(std::vector<TerminalAnswer>(100, TerminalAnswer::Silent));
    EXPECT_TRUE(Command(kTransfer, [&](QDialog& dialog) {
        auto& transfer = dynamic_cast<CDiaTransfer&>(dialog);
        ASSERT_TRUE(QTest::qWaitFor([&] { return transfer.IsLinkOpen(); }, 5000));
        ScopedPumpHook pump([&] { terminal.Service(); });
        QTest::mouseClick(Control<QPushButton>(dialog, CDiaTransfer::IDC_SEND), Qt::LeftButton);
        terminal.Service();
    }));
    EXPECT_FALSE(terminal.Terminal().Frames().empty());

    m_app->ExitInstance();
    m_app.reset();
    EXPECT_EQ(Profile::GetString("Transfer communication", "Port"), "COM4");
}

// A new project starts on its model's ports: the controller on RS-422 and the printer, transparent
// and no-protocol port on RS-232, the roles of the port selection on the model's defaults, and the
// download carries those; OK without an edit in the port dialogs changes nothing the file holds.
TEST_F(PortSettingsInProgram, ANewProjectStartsOnItsModelsPortsAndOkWithoutAnEditKeepsThem)
{
    StartApp();
    // The model's defaults by role (1 printer ... 11 controller 2).
    constexpr std::array<std::uint32_t, DPortSel::kRoleCount> kDefaults = {
        kNone, kNone, kRS232, kRS422, kRS232, kNone, kNone, kNone, kNone, kNone, kNone};
    for (std::uint32_t model : {kTarvik60_400, kTarvik90_400, kTarvik5_100}) {
        SCOPED_TRACE(model);
        COstWinDoc* document = NewProjectOf(model);
        ASSERT_NE(document, nullptr);
        const fs::path before = m_folder.Path() / (std::to_string(model) + "-new.tva");
        ASSERT_TRUE(document->DoSave(before.string(), true));

        EXPECT_TRUE(Command(kControllerPort, [&](QDialog& dialog) {
            EXPECT_EQ(Control<QComboBox>(dialog, CDiaSetupPort::IDC_PORT)->currentText().toStdString(), "RS-422");
            ClickOk(dialog);
            EXPECT_FALSE(dialog.isVisible());
        }));
        if (IsEnabled(kPrinterPort))
            EXPECT_TRUE(Command(kPrinterPort, [&](QDialog& dialog) {
                EXPECT_EQ(Control<QComboBox>(dialog, CDiaSetupPort::IDC_PORT)->currentText().toStdString(),
                          "RS-232C");
                ClickOk(dialog);
                EXPECT_FALSE(dialog.isVisible());
            }));
        EXPECT_EQ(ProjectSetup().GetPTNPort().m_port.GetValue(), kRS232);
        const DPortSel& selection = ProjectSetup().GetPortSel();
        EXPECT_TRUE(Command(kPortSelection, [&](QDialog& dialog) {
            for (const auto& [role, id] : kSelectionCombos) {
                SCOPED_TRACE(role);
                auto* combo = Control<QComboBox>(dialog, id);
                DPortSel::PortField port(*selection.GetFieldByRole(role));
                port.SetValue(kDefaults[std::size_t(role - 1)]);
                EXPECT_EQ(combo->isEnabled(), port.IsAvailable());
                if (combo->isEnabled())
                    EXPECT_EQ(combo->currentText().toStdString(), port.GetText());
            }
            ClickOk(dialog);
            EXPECT_FALSE(dialog.isVisible());
        }));
        const fs::path after = m_folder.Path() / (std::to_string(model) + "-after-ok.tva");
        ASSERT_TRUE(document->DoSave(after.string(), true));
        EXPECT_TRUE(ReadFile(after) == ReadFile(before));

        const fs::path transferFile = m_folder.Path() / (std::to_string(model) + ".dat");
        ExportTransferFile(transferFile);
        const auto downloaded = DownloadedPorts(transferFile);
        // Printer, no-protocol mode, tools program, controller 1 and transparent mode always go.
        for (int role : {1, 2, 3, 4, 5})
            EXPECT_EQ(downloaded[std::size_t(role - 1)], kDefaults[std::size_t(role - 1)]) << role;
        document->OnCloseDocument();
    }
}

// Every model's new project passes the project check, and saved by the program it resaves from the
// command line as it stands, and so, once resaved, do the files of older forms: without a port
// selection, from a version that named its ports only by the controller's and the printer's port
// (the two on their own ports, or on one). Neither run reports anything: the port selection a file
// gets is one its model takes as it stands.
TEST_F(PortSettingsInProgram, EveryModelsOwnFileResavesWithoutAReport)
{
    for (int s = 0; s < TerminalModelRegistry::kSwitchCount; ++s)
        Profile::WriteString("General", TerminalModelRegistry::GetSwitchName(TerminalModelRegistry::Switch(s)),
                             "Yes");
    StartApp();
    const fs::path& folder = m_folder.Path();
    std::map<std::string, std::string> saved;
    std::size_t files = 0;
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        ++files;
    };
    std::set<std::uint32_t> models;
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable()) {
        const std::uint32_t id = row.id;
        if (!CreateTerminal(id) || !models.insert(id).second)
            continue;
        SCOPED_TRACE(id);
        COstWinDoc* document = NewProjectOf(id);
        ASSERT_NE(document, nullptr);
        // Its ports pass the model's own check as the project starts.
        Run(kCheckProject);
        ASSERT_FALSE(m_user.Messages().empty());
        EXPECT_EQ(m_user.Messages().back().text, "Project is valid");
        const std::string name = GetTerminalClassName(id);
        ASSERT_TRUE(document->DoSave((folder / (name + ".tva")).string(), true));
        document->OnCloseDocument();
        QCoreApplication::processEvents();
        const std::string own = ReadFile(folder / (name + ".tva"));
        saved[name + ".tva"] = own;
        ++files;
        const std::string without = WithoutSection(own, "PortSel");
        ASSERT_NE(without, own);
        write(name + "-without-port-selection.tva", without);
        std::string older = without;
        const std::string loadable = "SupportsLoadable=TRUE\n";
        ASSERT_NE(older.find(loadable), std::string::npos);
        older.erase(older.find(loadable), loadable.size());
        write(name + "-older.tva", older);
        if (const std::size_t printer = older.find("[PTNPort]"); printer != std::string::npos) {
            const std::size_t port = older.find(" Port=RS232\n", printer);
            ASSERT_NE(port, std::string::npos);
            write(name + "-older-one-port.tva", older.replace(port + 1, 10, "Port=RS422"));
        }
    }
    ASSERT_GT(saved.size(), 40u);

    std::map<std::string, FolderFile> previous;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const ProgramRun resave = RunProgram({"-savedemodir", folder.string()});
        EXPECT_TRUE(resave.ended);
        EXPECT_EQ(resave.status, 0);
        EXPECT_EQ(resave.errors, "");
        const std::map<std::string, FolderFile> resaved = FolderFiles(folder);
        EXPECT_EQ(resaved.size(), files);
        for (const auto& [name, file] : resaved) {
            SCOPED_TRACE(name);
            if (saved.contains(name))
                EXPECT_TRUE(file.content == saved.at(name));
            else if (run == 2)
                EXPECT_TRUE(file.content == previous.at(name).content);
        }
        previous = resaved;
    }
}

} // namespace
