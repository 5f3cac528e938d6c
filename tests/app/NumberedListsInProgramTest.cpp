#include "app/AppGlobals.h"
#include "dialogs/transfer/CDiaTransfer.h"
#include "platform/FilePathText.h"
#include "platform/TextConversion.h"
#include "project/DProject.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/HostileFileStates.h"
#include "tests/app/ProgramRun.h"
#include "tests/project/NumberedListsFiles.h"
#include "tests/support/NextModalDialog.h"
#include "tests/support/PtyTerminal.h"
#include "tests/support/ScopedPumpHook.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScriptedMessage.h"

#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A project file whose numbered lists a hand edit put out of order, opened in the running program
// and sent to the terminal on the transfer port, in a process of its own: this test program runs
// the program offscreen with a fresh settings folder and tells on standard error every message the
// program showed and every list record the terminal received, a line each (its bytes outside printable ASCII as \xNN).
namespace {

namespace fs = std::filesystem;

constexpr int kTransferProject = 30051;
constexpr std::string_view kFileArgument = "--numbered-lists-file=";
constexpr std::string_view kSent = "sent: ";

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class NumberedListsInProgram : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        RegisterShippedDrivers();
        m_files = MakeNumberedListsFiles(m_folder.Path());
    }

    // The LED and message library records that Transfer > Project sends of the project file at path,
    // opened from the command line, as the terminal received them.
    std::vector<std::string> SentLists(const std::string& path)
    {
        Profile::WriteString("Serial ports", "COM1", m_terminal.DevicePath());
        StartApp({path});
        const Terminal& model = *GetProject()->GetTerminal();
        const TerminalProfile profile = ProfileOf(TransferMessage(VariantOf(model)), model);
        m_terminal.Terminal().BehaveAsTerminal(profile);
        // Send, though the project test before the send finds faults (what the file gave out of order).
        m_user.QueueAnswer(MessageResult::Yes);
        m_user.QueueAnswer(MessageResult::Yes);
        OnNextDialog([this](QDialog& dialog) {
            auto& transfer = dynamic_cast<CDiaTransfer&>(dialog);
            ASSERT_TRUE(QTest::qWaitFor([&] { return transfer.IsLinkOpen(); }, 5000));
            ScopedPumpHook pump([this] { m_terminal.Service(); });
            QTest::mouseClick(Control<QPushButton>(transfer, CDiaTransfer::IDC_SEND), Qt::LeftButton);
            m_terminal.Service();
        });
        Run(kTransferProject);
        std::vector<std::string> records;
        // A record frame: STX, "01", the sequence number, the letters.
        const std::size_t letters = 3 + std::size_t(profile.sequenceDigits);
        for (const Bytes& frame : m_terminal.Terminal().Project()) {
            const std::string record(frame.begin(), frame.end());
            if (record.size() > letters + 2 && (record.compare(letters, 2, "LD") == 0 || record.compare(letters, 2, "TL") == 0))
                records.push_back(record);
        }
        m_app->ExitInstance();
        m_app.reset();
        QCoreApplication::processEvents();
        return records;
    }

    ScopedTempFolder m_folder{"numbered-lists"};
    NumberedListsFiles m_files;
    PtyTerminal m_terminal;
};

// The send for a parent test; passed over in a run of the suite.
TEST_F(NumberedListsInProgram, SendsTheFileItsParentNames)
{
    std::string path;
    for (const QString& argument : QCoreApplication::arguments())
        if (const std::string text = FilePathFromQt(argument); text.starts_with(kFileArgument))
            path = text.substr(kFileArgument.size());
    if (path.empty())
        GTEST_SKIP() << "run by the numbered lists' runs, each in a process of its own";
    // Standard error tells what the program showed and sent, nothing else.
    const QtMessageHandler qtNotes = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const std::vector<std::string> records = SentLists(path);
    qInstallMessageHandler(qtNotes);
    for (const MessageRequest& message : m_user.Messages()) {
        std::string text = message.wideText.empty() ? AnsiToUtf8(message.text) : Utf16ToUtf8(message.wideText);
        std::replace(text.begin(), text.end(), '\n', ' ');
        std::cerr << text << '\n';
    }
    // A record's bytes outside printable ASCII as \xNN, so that each record stays one line.
    for (const std::string& record : records) {
        std::cerr << kSent;
        for (const char c : record) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte < 0x7F && byte != '\\')
                std::cerr << c;
            else
                std::cerr << "\\x" << "0123456789ABCDEF"[byte >> 4] << "0123456789ABCDEF"[byte & 0xF];
        }
        std::cerr << '\n';
    }
}

// What a send in a process of its own told: the messages the program showed and the records sent.
struct SendRun
{
    std::vector<std::string> told;
    std::vector<std::string> records;
};

// LEDs 5, 2 and 5 again, strips 7 then 2 and message library tables 5 then 3 go to the terminal as
// the same lists in order do: LED 2 with D60 and LED 5 with D62 (not the second LED 5's D64), both
// tables, table 3 first. The project test before the send tells each entry out of order and the
// number given twice; the send ends well and leaves the project file as it was.
TEST_F(NumberedListsInProgram, ListsOutOfOrderAreSentAsTheSameListsInOrder)
{
    const auto send = [&](const std::string& text) {
        const fs::path path = m_folder.Path() / "lists.tva";
        WriteFile(path, text);
        const EntryStates before = StatesOf({m_folder.Path()});
        ProgramInvocation invocation;
        invocation.program = fs::read_symlink("/proc/self/exe");
        invocation.arguments = {"--gtest_filter=NumberedListsInProgram.SendsTheFileItsParentNames",
                                std::string(kFileArgument) + path.string()};

        const ProgramRun run = RunProgramsAtOnce({invocation}).front();

        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_TRUE(StatesOf({m_folder.Path()}) == before) << "the send changed a file";
        SendRun sent;
        for (const std::string& line : Lines(run.errors))
            (line.starts_with(kSent) ? sent.records : sent.told).push_back(line);
        return sent;
    };
    const SendRun inOrder = send(m_files.inOrder);
    const SendRun outOfOrder = send(m_files.outOfOrder);
    EXPECT_EQ(outOfOrder.records, inOrder.records);
    std::string sent;
    for (const std::string& record : outOfOrder.records)
        sent += record + "\n";
    EXPECT_NE(sent.find("D60"), std::string::npos) << sent;
    EXPECT_NE(sent.find("D62"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("D64"), std::string::npos) << sent;
    EXPECT_NE(sent.find("Message of table Three"), std::string::npos) << sent;
    EXPECT_LT(sent.find("Message of table Three"), sent.find("Message of table Five")) << sent;

    const auto toldOf = [](const SendRun& run, std::string_view piece) {
        return std::count_if(run.told.begin(), run.told.end(),
                             [&](const std::string& line) { return line.find(piece) != std::string::npos; });
    };
    for (const std::string_view piece : {"\"No=3\" comes after a higher number in its list",
                                         "\"No=2\" comes after a higher number in its list",
                                         "\"No=5\" is the number of an entry before it in its list"}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(toldOf(inOrder, piece), 0) << ::testing::PrintToString(inOrder.told);
        EXPECT_GE(toldOf(outOfOrder, piece), 1) << ::testing::PrintToString(outOfOrder.told);
    }
}

} // namespace
