/*
 * Runs the program's driver download dialog against a driver folder of the test's own, once from a
 * list file on disk and once over HTTP from small web servers inside the test process. The modal
 * dialogs block the call that opens them, so the tests arm their answers first and read the
 * collected results after the call returns. A list row names a cabinet; downloading it unpacks a
 * driver library into the redirected folder, and the dialog's installed column and the files on
 * disk show the outcome. One plain test checks which addresses may be fetched at all, without
 * starting the program.
 */
#include "tests/app/AppTestSupport.h"

#include "app/CDiaDriverDownloadWEB.h"
#include "app/CInternetConnect.h"
#include "dialogs/setup/CDiaSelectPLC.h"
#include "drivers/DriverSelection.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/DialogBuilder.h"
#include "drivers/DriverScan.h"
#include "tests/support/CabinetWriter.h"
#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QListWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kShippedDriver = "ACPU32.so";

// Answers the next modal dialog of type Dialog with what answer does to it, once it shows (the
// driver list is read, with its own progress window, before the dialog shows).
template <class Dialog>
void AnswerNextDialog(std::function<void(Dialog&)> answer)
{
    // The timer fires inside the event loop that the modal dialog runs, so the answer has to be
    // armed before the call that opens the dialog; afterwards the caller is blocked.
    QTimer::singleShot(0, [answer] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<Dialog*>(window); dialog && dialog->isVisible() && dialog->isModal()) {
                // Returns without arming again, so one call answers one dialog.
                answer(*dialog);
                return;
            }
        // No visible modal dialog of this type yet: look again on the next turn of the event loop.
        // Several searches for different types can wait side by side.
        AnswerNextDialog(answer);
    });
}

// A web server on the loopback interface that answers GET requests from a table of paths; every
// other path gets 404. It records the paths asked for.
class LocalWebServer
{
public:
    explicit LocalWebServer(std::map<std::string, std::string> files) : m_files(std::move(files))
    {
        // No port is given, so the system picks a free one; Base() reads it back. Two servers can
        // therefore run in one test.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, hence the loop until none is
            // left.
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(*socket); });
        });
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_server.serverPort()) + "/"; }
    const std::vector<std::string>& Asked() const { return m_asked; }

private:
    void Answer(QTcpSocket& socket)
    {
        // TCP may deliver a request in pieces, so the bytes are gathered per socket until the
        // blank line that ends the headers has arrived.
        QByteArray& request = m_requests[&socket];
        request += socket.readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // The path is the second word of the request line: "GET /drivers.osd HTTP/1.1" gives
        // "/drivers.osd".
        const std::string path = request.split(' ').value(1).toStdString();
        // Noted before the lookup, so paths answered with 404 appear in Asked() as well.
        m_asked.push_back(path);
        const auto found = m_files.find(path);
        const std::string body = found == m_files.end() ? "missing" : found->second;
        const std::string status = found == m_files.end() ? "404 Not Found" : "200 OK";
        // The length counts the body's bytes, which lets binary cabinets pass through unchanged.
        socket.write(QByteArray::fromStdString("HTTP/1.1 " + status + "\r\nContent-Length: " +
                                               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body));
        // Qt closes the connection after the written bytes have gone out, so the answer is not cut
        // short.
        socket.disconnectFromHost();
    }

    QTcpServer m_server;
    std::map<std::string, std::string> m_files;
    std::map<QTcpSocket*, QByteArray> m_requests;
    std::vector<std::string> m_asked;
};

class DriverUpdateInProgram : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Creates m_folder along with its subfolder; the cabinets and list files are written
        // straight into m_folder.
        fs::create_directories(m_folder / "drivers");
    }
    void TearDown() override
    {
        AppTest::TearDown();
        fs::remove_all(m_folder);
    }

    // After start-up the driver folder becomes an empty one of the test's, where updates go.
    void UseEmptyDriverFolder()
    {
        // The setting is written before the list is invalidated, so that the next reading of the
        // drivers goes by the new folder.
        Profile::WriteSharedString("HMI Drivers", "Dir", (m_folder / "drivers").string());
        InvalidateDriverList();
    }

    // A cabinet holding a copy of a shipped driver library.
    std::string DriverCabinetFile(const char* name) const
    {
        const std::string path = (m_folder / name).string();
        // The library inside keeps the name kShippedDriver whatever the cabinet is called, so
        // intern.cab and other.cab both unpack to the same file.
        WriteCabinet(path, {{kShippedDriver, ReadFile(fs::path(ShippedDriverFolder()) / kShippedDriver)}});
        return path;
    }

    static std::vector<std::string> Column(const CDiaDriverDownloadWEB& dialog, int column)
    {
        // Texts come in row order, so an index in the result is the row in the dialog's list.
        std::vector<std::string> texts;
        for (int row = 0; row < dialog.List().GetItemCount(); ++row)
            texts.push_back(dialog.List().GetItemText(row, column));
        return texts;
    }

    fs::path m_folder = TestSettingsDir() / "driver-update";
};

// "from Disk...": the chosen list's drivers beside their installed versions; "Mark newer" picks
// the ones not installed, "Install" unpacks them into the driver folder.
TEST_F(DriverUpdateInProgram, FromDiskInstallsTheMarkedDriversOfTheChosenList)
{
    StartApp();
    UseEmptyDriverFolder();
    DriverCabinetFile("intern.cab");
    const std::string list = (m_folder / "drivers.osd").string();
    // Fields are separated by tabs: name, description, version, cabinet. The second row names a
    // cabinet that is not on disk.
    std::ofstream(list, std::ios::binary) << "ACPU32\tA controllers\t9.9.9\tintern.cab\r\n"
                                             "Ghost\tNot on disk\t1.0.0\tghost.cab\r\n";

    std::vector<std::string> installedBefore;
    std::vector<std::string> installedAfter;
    std::vector<std::string> locations;
    // Starts as true so that the expectation of false below fails if the dialog's answer did not
    // run.
    bool downloadEnabledAtFirst = true;
    AnswerNextDialog<QFileDialog>([&](QFileDialog& files) {
        // Armed from within the file dialog's answer, before that dialog is accepted, because the
        // download dialog comes up after the accept.
        AnswerNextDialog<CDiaDriverDownloadWEB>([&](CDiaDriverDownloadWEB& dialog) {
            installedBefore = Column(dialog, CDiaDriverDownloadWEB::kInstalled);
            locations = Column(dialog, CDiaDriverDownloadWEB::kLocation);
            downloadEnabledAtFirst = FindControl(dialog, CDiaDriverDownloadWEB::IDC_DOWNLOAD)->isEnabled();
            dialog.OnMarkNewer();
            // Neither driver is installed, so marking picks both rows; row 1 is taken out again
            // because ghost.cab does not exist and installing it could not succeed.
            dialog.List().SetItemSelected(1, false);
            dialog.OnDownload();
            installedAfter = Column(dialog, CDiaDriverDownloadWEB::kInstalled);
            dialog.reject();
        });
        files.selectFile(QString::fromStdString(list));
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own accept still runs.
        static_cast<QDialog&>(files).accept();
    });
    // Returns once both dialogs are closed; the variables captured by reference are filled by
    // then.
    Run(30166);

    EXPECT_EQ(installedBefore, (std::vector<std::string>{"Not installed", "Not installed"}));
    EXPECT_FALSE(downloadEnabledAtFirst);
    // A bare cabinet name is resolved against the folder of the list file.
    EXPECT_EQ(locations,
              (std::vector<std::string>{(m_folder / "intern.cab").string(), (m_folder / "ghost.cab").string()}));
    // Compared inside EXPECT_TRUE, so a mismatch does not print two whole libraries.
    EXPECT_TRUE(ReadFile(m_folder / "drivers" / kShippedDriver) ==
                ReadFile(fs::path(ShippedDriverFolder()) / kShippedDriver));
    ASSERT_EQ(installedAfter.size(), 2u);
    // The version shown must be the installed library's, not the list's: "9.9.9" fails this
    // pattern, which wants two digits in the second and third parts. The space before the optional
    // "Beta" is part of the text.
    EXPECT_THAT(installedAfter[0], testing::MatchesRegex("[0-9]+\\.[0-9][0-9]\\.[0-9][0-9] (Beta)?"));
    EXPECT_EQ(installedAfter[1], "Not installed");
    EXPECT_TRUE(m_user.Messages().empty());
}

// File/New's driver choice scans the driver folder when it opens: a driver installed from disk is
// offered at once, without a restart.
TEST_F(DriverUpdateInProgram, ADriverInstalledFromDiskIsOfferedAtOnceByFileNew)
{
    StartApp();
    UseEmptyDriverFolder();
    DriverCabinetFile("intern.cab");
    const std::string list = (m_folder / "drivers.osd").string();
    std::ofstream(list, std::ios::binary) << "ACPU32\tA controllers\t9.9.9\tintern.cab\r\n";
    // Builds a fresh terminal and dialog on each call, as File/New would, so the two calls below
    // compare what is offered before and after the installation.
    const auto offeredBrands = [] {
        std::unique_ptr<Terminal> terminal = CreateTerminal(111);
        CDiaSelectPLC choice(*terminal, DriverSelection(), DriverSelection(), 1);
        QStringList brands;
        auto* box = Control<QListWidget>(choice, CDiaSelectPLC::kBrandList);
        for (int row = 0; row < box->count(); ++row)
            brands.append(box->item(row)->text());
        return brands;
    };
    // Also makes the program look at the empty folder once; a result kept from this look would
    // make the last check fail.
    EXPECT_TRUE(offeredBrands().isEmpty());

    AnswerNextDialog<QFileDialog>([&](QFileDialog& files) {
        AnswerNextDialog<CDiaDriverDownloadWEB>([](CDiaDriverDownloadWEB& dialog) {
            dialog.OnMarkNewer();
            dialog.OnDownload();
            dialog.reject();
        });
        files.selectFile(QString::fromStdString(list));
        static_cast<QDialog&>(files).accept();
    });
    Run(30166);
    EXPECT_TRUE(offeredBrands().contains(QStringLiteral("Orlan"))) << offeredBrands().join(u',').toStdString();
}

// Over HTTP: the list from the download address, a cabinet by a relative location, one by an
// absolute address; a missing cabinet is reported, an address of another kind too without a fetch.
TEST_F(DriverUpdateInProgram, FromInternetFetchesTheListAndTheChosenCabinets)
{
    StartApp();
    UseEmptyDriverFolder();
    using Files = std::map<std::string, std::string>;
    // Has to be listening before the list text is put together, since the text contains its port.
    LocalWebServer elsewhere(Files{{"/other/intern.cab", ReadFile(DriverCabinetFile("other.cab"))}});
    // One row per kind of location: relative to the list's address, absolute on another server,
    // relative but absent, and an address of a kind that is not fetched.
    const std::string listText = "ACPU32\tA controllers\t9.9.9\tcabs/intern.cab\n"
                                 "Elsewhere\tAbsolute\t1.0.0\t" + elsewhere.Base() + "other/intern.cab\n"
                                 "Missing\tNo cabinet\t1.0.0\tcabs/missing.cab\n"
                                 "Odd\tOther kind\t1.0.0\thttpfile:///etc/hosts\n";
    LocalWebServer listServer(
        Files{{"/drivers.osd", listText}, {"/cabs/intern.cab", ReadFile(DriverCabinetFile("intern.cab"))}});

    CDiaDriverDownloadWEB dialog;
    dialog.SetDownloadBase(listServer.Base());
    // LoadList asks the connection question before it fetches, so the answer is armed first.
    AnswerNextDialog<CInternetConnect>([](CInternetConnect& connect) {
        Control<QCheckBox>(connect, CInternetConnect::IDC_DIRECT)->setChecked(true);
        connect.accept();
    });
    dialog.LoadList();
    EXPECT_EQ(Profile::GetString("Settings", "UseDirectInternetConnection"), "Yes");
    ASSERT_EQ(dialog.List().GetItemCount(), 4);
    // Row -1 stands for all rows, so the four are downloaded in one go.
    dialog.List().SetItemSelected(-1, true);
    dialog.OnDownload();

    // The cabinets are asked for in list order. The absent one was requested and got 404; the last
    // row's address left no request on either server.
    EXPECT_EQ(listServer.Asked(), (std::vector<std::string>{"/drivers.osd", "/cabs/intern.cab", "/cabs/missing.cab"}));
    EXPECT_EQ(elsewhere.Asked(), (std::vector<std::string>{"/other/intern.cab"}));
    EXPECT_TRUE(fs::exists(m_folder / "drivers" / kShippedDriver));
    std::vector<std::string> captions;
    for (const MessageRequest& message : m_user.Messages())
        captions.push_back(message.caption);
    // One message for the absent cabinet and one for the unfetchable address; the two good
    // cabinets add none, and a failure does not stop the other rows.
    EXPECT_EQ(captions, (std::vector<std::string>{"Failed to download driver", "Failed to download driver"}));
    EXPECT_NE(dialog.List().GetItemText(0, CDiaDriverDownloadWEB::kInstalled), "Not installed");
}

// Driver libraries are fetched only over https, or over plain http from this machine itself.
TEST(DriverUpdateAddresses, OnlyEncryptedOrLocalAddressesAreFetched)
{
    // Plain http passes for the loopback address in IPv4 or IPv6 form, with or without a port.
    // https needs a host, so the address with an empty one is refused.
    const struct
    {
        const char* address;
        bool fetched;
    } cases[] = {
        {"https://download.example/drivers/a.cab", true},
        {"http://download.example/drivers/a.cab", false},
        {"http://192.0.2.1/a.cab", false},
        {"http://127.0.0.1:8080/a.cab", true},
        {"http://[::1]/a.cab", true},
        {"ftp://download.example/a.cab", false},
        {"file:///etc/hosts", false},
        {"https:///no-host", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDiaDriverDownloadWEB::IsFetchableAddress(QUrl(QString::fromLatin1(c.address))), c.fetched)
            << c.address;
}

// "from Internet..." without a project: the connection question first; cancelled, the dialog
// shows an empty list and the choice is not stored.
TEST_F(DriverUpdateInProgram, FromInternetStartsWithTheConnectionQuestion)
{
    StartApp();
    // A value no list can have, so the 0 expected below proves that the dialog was reached.
    int rows = -1;
    QString title;
    // Both answers are armed before the command. Each waits for its own dialog type, so the
    // question can be cancelled first and the download dialog read afterwards.
    AnswerNextDialog<CInternetConnect>([](CInternetConnect& connect) { connect.reject(); });
    AnswerNextDialog<CDiaDriverDownloadWEB>([&](CDiaDriverDownloadWEB& dialog) {
        rows = dialog.List().GetItemCount();
        title = dialog.windowTitle();
        dialog.reject();
    });
    Run(30165);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(title, QStringLiteral("Download drivers from Internet"));
    EXPECT_TRUE(m_user.Messages().empty());
    // The default comes back when no value is stored, which tells "not stored" from a stored "No".
    EXPECT_EQ(Profile::GetString("Settings", "UseDirectInternetConnection", "unset"), "unset");
}

} // namespace
