/*
 * Collects a download's frames in memory and writes them to an existing file in one go. The order
 * of calls is Open, SeekToEnd to append, any number of Write calls, then Close, which alone puts
 * the bytes on disk.
 */
#include "transfer/CFileTransfer.h"

#include "platform/Exceptions.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The collected bytes grow in large steps: a download writes many small frames.
constexpr std::size_t kMemoryStep = 409600;

} // namespace

CFileTransfer::CFileTransfer() = default;

CFileTransfer::~CFileTransfer()
{
    // Only releases the descriptor; bytes still collected are not written here.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CFileTransfer::Open(const std::string& path)
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Without O_APPEND the position starts at 0, so appending depends on SeekToEnd.
    m_fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (m_fd < 0)
        ThrowSystemFileError(path, errno);
    m_path = path;
    m_memory.clear();
    m_memory.reserve(kMemoryStep);
    m_bytesWritten = 0;
    return true;
}

void CFileTransfer::SeekToEnd()
{
    if (m_fd >= 0)
        ::lseek(m_fd, 0, SEEK_END);
}

bool CFileTransfer::Close()
{
    if (m_fd < 0)
        return true;
    // Moving the bytes out first leaves the member empty even when an error is thrown below.
    std::vector<std::uint8_t> memory = std::move(m_memory);
    m_memory = {};
    std::span<const std::uint8_t> rest(memory);
    int error = 0;
    // write may take only part of the bytes, so the loop goes on with the rest. An interrupted
    // call is repeated, and a result of 0 counts as a full disk.
    while (!rest.empty()) {
        const ssize_t written = ::write(m_fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            error = written < 0 ? errno : ENOSPC;
            break;
        }
        rest = rest.subspan(std::size_t(written));
    }
    if (::close(m_fd) != 0 && error == 0)
        error = errno;
    // Reset before the throw, so the destructor does not close the descriptor a second time.
    m_fd = -1;
    // A transfer file that silently misses its frames would load a broken project into a terminal.
    if (error != 0)
        ThrowSystemFileError(m_path, error);
    return true;
}

int CFileTransfer::CheckStatus()
{
    return PollOwnerWhenIdle();
}

bool CFileTransfer::Write(std::span<const std::uint8_t> bytes)
{
    if (m_memory.capacity() - m_memory.size() < bytes.size())
        m_memory.reserve(m_memory.size() + std::max(bytes.size(), kMemoryStep));
    m_memory.insert(m_memory.end(), bytes.begin(), bytes.end());
    m_bytesWritten += bytes.size();
    // The total is 64 bits wide and is capped at INT_MAX for the int parameter.
    ReportProgress(int(std::min<std::uint64_t>(m_bytesWritten, INT_MAX)));
    return true;
}
