// Feeds arbitrary bytes to the upload of a project as a terminal (or a noisy line) could send them:
// the bytes come over the link frame by frame, each up to its ETX, whenever the program reads, and
// the program receives them into a new project of the chosen model, as the transfer dialog's
// Receive does. Time passes at every wait, so a silent line times out at once.
#include "drivers/DriverSelection.h"
#include "platform/Clock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/TransferMessageFactory.h"
#include "tests/fuzz/FuzzProject.h"
#include "transfer/BaseIO.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"
#include "transfer/TransferOptions.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>

namespace {

constexpr std::uint32_t kModels[] = {110, 111, 123};  // a character display, a J300 and a J700 model

// The terminal's side of the line: the input, handed out a frame at a time when the program reads;
// what the program writes is taken and forgotten.
class FuzzLink final : public BaseIO
{
public:
    explicit FuzzLink(std::span<const std::uint8_t> input) : m_input(input) {}

    int CheckStatus() override { return PollOwnerWhenIdle(); }
    bool SetBreak() override { return true; }
    bool ClearBreak() override { return true; }
    bool PurgeRx() override
    {
        m_rx.clear();
        return true;
    }
    bool PurgeTx() override { return true; }
    bool Write(std::span<const std::uint8_t>) override { return true; }
    int Read(std::span<std::uint8_t> buffer, std::uint32_t) override { return Take(buffer, -1); }
    int ReadWait(std::span<std::uint8_t> buffer, std::uint8_t endByte, std::uint32_t) override
    {
        return Take(buffer, endByte);
    }
    std::size_t GetTxQueueCount() override { return 0; }
    std::size_t GetRxQueueCount() override
    {
        if (m_rx.empty())
            Arrive();
        return m_rx.size();
    }

private:
    // The next frame of the input arrives.
    void Arrive()
    {
        const auto end = std::find(m_input.begin(), m_input.end(), kEtx);
        const std::size_t count = end == m_input.end() ? m_input.size() : std::size_t(end - m_input.begin()) + 1;
        m_rx.insert(m_rx.end(), m_input.begin(), m_input.begin() + std::ptrdiff_t(count));
        m_input = m_input.subspan(count);
    }
    int Take(std::span<std::uint8_t> buffer, int endByte)
    {
        std::size_t count = 0;
        while (count < buffer.size() && GetRxQueueCount() > 0) {
            buffer[count] = m_rx.front();
            m_rx.pop_front();
            if (buffer[count++] == endByte)
                break;
        }
        return int(count);
    }

    std::span<const std::uint8_t> m_input;
    std::deque<std::uint8_t> m_rx;
};

// Time stands still but for the waits, which pass at once: a time-out costs a few hundred polls.
class FastClock
{
public:
    FastClock()
    {
        Clock::SetSource([this] { return m_now; }, [this](std::uint32_t ms) { m_now += 50 * ms; });
    }
    ~FastClock() { Clock::ResetSource(); }
    FastClock(const FastClock&) = delete;
    FastClock& operator=(const FastClock&) = delete;

private:
    std::uint32_t m_now = 100000;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzProject(kModels[0]);
    KeepShippedDriversMapped();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the model and whether the message library alone is received.
    if (size == 0)
        return 0;
    const std::uint32_t modelId = kModels[data[0] % std::size(kModels)];
    const DriverSelectionTexts driver = CreateTerminal(modelId)->GetDefaultDriver();
    DProject project(modelId, DriverSelection(driver.driverId, driver.protocol, driver.model));
    if (!project.CreateSubObjects(false))
        std::abort();
    const ScopedCurrentProject current(&project);

    const FastClock clock;
    std::unique_ptr<TransferMessage> message = CreateTransferMessage(project.GetTerminal());
    DProject::InitTransfer(*message);
    message->SetProject(&project);
    message->AttachLink(std::make_unique<FuzzLink>(std::span(data + 1, size - 1)));
    TransferOptions options;
    options.TextLibraryOnly = data[0] / std::size(kModels) % 2;
    project.ReceiveFromTerminal(*message, options, false);
    return 0;
}
