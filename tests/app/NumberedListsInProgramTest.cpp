#include "app/AppGlobals.h"
#include "dialogs/transfer/CDiaTransfer.h"
#include "project/DProject.h"
#include "tests/app/AppTestSupport.h"
#include "tests/project/NumberedListsFiles.h"
#include "tests/support/NextModalDialog.h"
#include "tests/support/PtyTerminal.h"
#include "tests/support/ScopedPumpHook.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScriptedMessage.h"

#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// A project file whose numbered lists a hand edit put out of order, opened in the running program
// and sent to the terminal on the transfer port.
namespace {

namespace fs = std::filesystem;

constexpr int kTransferProject = 30051;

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

    // The LED and message library records that Transfer > Project sends of the project file text,
    // opened from the command line, as the terminal received them.
    std::vector<std::string> SentLists(const std::string& text)
    {
        const fs::path path = m_folder.Path() / "lists.tva";
        WriteFile(path, text);
        Profile::WriteString("Serial ports", "COM1", m_terminal.DevicePath());
        StartApp({QString::fromStdString(path.string())});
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
        m_user.Clear();
        return records;
    }

    ScopedTempFolder m_folder{"numbered-lists"};
    NumberedListsFiles m_files;
    PtyTerminal m_terminal;
};

// LEDs 5, 2 and 5 again, strips 7 then 2 and message library tables 5 then 3 go to the terminal as
// the same lists in order do: LED 2 with D60 and LED 5 with D62 (not the second LED 5's D64), both
// tables, table 3 first.
TEST_F(NumberedListsInProgram, ListsOutOfOrderAreSentAsTheSameListsInOrder)
{
    const std::vector<std::string> inOrder = SentLists(m_files.inOrder);
    const std::vector<std::string> outOfOrder = SentLists(m_files.outOfOrder);
    EXPECT_EQ(outOfOrder, inOrder);
    std::string sent;
    for (const std::string& record : outOfOrder)
        sent += record + "\n";
    EXPECT_NE(sent.find("D60"), std::string::npos) << sent;
    EXPECT_NE(sent.find("D62"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("D64"), std::string::npos) << sent;
    EXPECT_NE(sent.find("Message of table Three"), std::string::npos) << sent;
    EXPECT_LT(sent.find("Message of table Three"), sent.find("Message of table Five")) << sent;
}

} // namespace
