/*
 * Exercises a link that stores transfer frames in a file instead of sending them to a terminal.
 * The fixture gives the tests a small project file in a temporary folder. Frames go in through
 * TransferMessage, or straight through CFileTransfer, and are held until the link closes, so the
 * tests compare the file's content after closing. Reads on such a link have nothing to wait for.
 */
#include "transfer/CFileTransfer.h"
#include "transfer/TransferMessage.h"

#include "platform/Exceptions.h"
#include "platform/RecordingUserInteraction.h"
#include "tests/support/ScopedPumpHook.h"
#include "tests/support/SimulatedTerminal.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <fstream>
#include <gtest/gtest.h>

namespace {

class FileLink : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("project.dat")).toStdString();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test opens it.
        std::ofstream(path, std::ios::binary) << "\x02[PROJECTDATA]\x03";
    }

    QTemporaryDir folder;
    std::string path;
};

TEST_F(FileLink, AppendsFramesWithoutWaitingAndLeavesOutTheVersionQuery)
{
    int pumps = 0;
    ScopedPumpHook hook([&] { ++pumps; });
    TransferMessage message(TransferVariant::J300);
    // With a minute's time-out, a wait for an answer would run the pump hook, so a count of zero
    // shows that nothing waited.
    message.SetTimeout(60000);
    ASSERT_EQ(message.OpenFileLink(path), 1);
    EXPECT_TRUE(message.IsFileMode());

    // The query succeeds and its own code comes back as the received one, yet no frame for it
    // appears in the expected file content below.
    message.BeginMessage(kCodeVersionQuery);
    EXPECT_EQ(message.SendAndWaitAck(), kResultOk);
    EXPECT_EQ(message.GetReceivedCode(), kCodeVersionQuery);
    message.BeginMessage(kCodeSetup);
    message.PutString("hello");
    EXPECT_TRUE(message.SendAndConfirm(5, true));
    // No second BeginMessage is needed after a send with true: this record still goes out under
    // SU, with its number raised from 0 to 1.
    message.PutString("again");
    EXPECT_TRUE(message.SendAndConfirm(5, false));
    EXPECT_EQ(message.ReceiveFrame(), kResultOk);
    EXPECT_EQ(pumps, 0);
    // Counts the 5 passed with each of the two records, not the longer frames built around them.
    EXPECT_EQ(message.GetBytesDone(), 10u);
    // Nothing reaches the disk before the link closes.
    EXPECT_EQ(ReadFile(path), std::string("\x02[PROJECTDATA]\x03"));

    EXPECT_EQ(message.CloseLink(), 1);
    EXPECT_FALSE(message.IsFileMode());
    EXPECT_EQ(message.GetLink(), nullptr);
    const Bytes first = RecordFrame("SU", "hello\n", 0, 4);
    const Bytes second = RecordFrame("SU", "again\n", 1, 4);
    std::string expected("\x02[PROJECTDATA]\x03");
    expected.append(first.begin(), first.end());
    expected.append(second.begin(), second.end());
    EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(FileLink, AMissingFileIsAFileErrorAndLeavesNoLink)
{
    TransferMessage message;
    const std::string missing = folder.filePath(QStringLiteral("missing.dat")).toStdString();
    // Caught by hand rather than with EXPECT_THROW, because the cause and the path inside the
    // error are checked as well.
    try {
        message.OpenFileLink(missing);
        FAIL() << "a missing file opened";
    } catch (const FileError& error) {
        EXPECT_EQ(error.GetCause(), FileError::Cause::NotFound);
        EXPECT_EQ(error.Path(), missing);
    }
    EXPECT_FALSE(message.IsFileMode());
    EXPECT_EQ(message.GetLink(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(FileLink, ReportsTheBytesWrittenAndStopsOnceTheProgressWindowIsCancelled)
{
    RecordingUserInteraction user;
    // Reports come after 16 and 32 bytes. 16 is below 20, so the first write passes; 32 is past
    // it, and the cancel surfaces as UserCancel on the third write, which records no position.
    user.CancelProgressAt(20);
    std::unique_ptr<Progress> progress = User().OpenProgress("Exporting Transfer File");
    SetCurrentProgress(progress.get());
    CFileTransfer link;
    ASSERT_TRUE(link.Open(path));
    const Bytes frame = ToBytes("0123456789abcdef");
    EXPECT_TRUE(link.Write(frame));
    EXPECT_TRUE(link.Write(frame));  // reaches the cancelling position
    EXPECT_THROW(link.Write(frame), UserCancel);
    // The current progress is a plain pointer, so it is cleared before the window it points to is
    // destroyed.
    SetCurrentProgress(nullptr);
    EXPECT_EQ(user.ProgressWindows().front().positions, (std::vector<int>{16, 32}));
    EXPECT_EQ(link.GetRxQueueCount(), 0u);
    std::uint8_t buffer[4];
    EXPECT_EQ(link.ReadWait(buffer, 0x03, 10), 0);
    // Every frame handed over, the one whose report found the cancel too, goes to the file at the
    // position it was opened at.
    EXPECT_TRUE(link.Close());
    // Opened directly, the link writes from the start: the 48 bytes replace the 15 that SetUp
    // wrote, where OpenFileLink appended to them.
    EXPECT_EQ(ReadFile(path), std::string("0123456789abcdef0123456789abcdef0123456789abcdef"));
}

} // namespace
