#pragma once

#include "transfer/BaseIO.h"

#include <cstdint>
#include <string>
#include <vector>

// The link of a transfer file: what a download would send is collected in memory and written
// behind the file's existing contents when the link closes. Nothing is ever read back; the message
// runs in file mode, where every frame counts as acknowledged.
class CFileTransfer final : public BaseIO
{
public:
    CFileTransfer();
    ~CFileTransfer() override;
    CFileTransfer(const CFileTransfer&) = delete;
    CFileTransfer& operator=(const CFileTransfer&) = delete;

    // Opens an existing file for writing, neither creating nor truncating it; throws FileError
    // with the system's cause when it cannot be opened.
    bool Open(const std::string& path);
    // Writes what was collected at the file's position and closes it; throws FileError when the
    // bytes cannot be written (the collected bytes are dropped either way).
    bool Close();
    // Moves the file's position to its end, so frames are appended.
    void SeekToEnd();

    std::uint64_t GetBytesWritten() const { return m_bytesWritten; }

    int CheckStatus() override;
    bool SetBreak() override { return true; }
    bool ClearBreak() override { return true; }
    bool PurgeRx() override { return true; }
    bool PurgeTx() override { return true; }
    // Collects the bytes and reports the total to the progress window; throws UserCancel once the
    // user cancelled it.
    bool Write(std::span<const std::uint8_t> bytes) override;
    int Read(std::span<std::uint8_t>, std::uint32_t) override { return 0; }
    int ReadWait(std::span<std::uint8_t>, std::uint8_t, std::uint32_t) override { return 0; }
    std::size_t GetTxQueueCount() override { return 0; }
    std::size_t GetRxQueueCount() override { return 0; }

private:
    int m_fd = -1;
    std::string m_path;
    std::vector<std::uint8_t> m_memory;
    std::uint64_t m_bytesWritten = 0;
};
