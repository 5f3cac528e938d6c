/*
 * Holds one process-wide pointer to the installed environment and answers memory and port
 * questions from it. ScopedPortEnvironment swaps the pointer in and puts the previous one back,
 * without owning either. With nothing installed, WithMemoryCard returns the base size unchanged.
 */
#include "terminals/PortEnvironment.h"

#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int kCardTypeMemory = 6;  // "VRC-MEM"
constexpr int kCardUseMemExp = 1;   // 2 is "Backup"

// Bytes of the memory card by its "Size" value; other values add nothing.
constexpr std::array<std::uint32_t, 3> kCardBytes = {0, 4194304, 8388608};

constexpr std::array kFirmware400Ports = {kPortRS232, kPortRS422, kPortVrc50jRS422, kPortVrcpiParallel,
                                          kPortVrcga, kPortVrcpbdp, kPortEthernetTp};

PortEnvironment*& Current()
{
    static PortEnvironment* current = nullptr;
    return current;
}

} // namespace

PortEnvironment* GetPortEnvironment()
{
    return Current();
}

std::uint32_t WithMemoryCard(const Terminal& terminal, std::uint32_t base, int slots)
{
    PortEnvironment* project = GetPortEnvironment();
    // The card setup belongs to the current project, so another terminal object, even of the same
    // model, gets its plain base size.
    if (!project || GetCurrentTerminal() != &terminal)
        return base;
    const MemoryCardSetup card = project->GetMemoryCardSetup();
    const bool hasCard = card.card1Type == kCardTypeMemory || (slots > 1 && card.card2Type == kCardTypeMemory);
    if (!hasCard || card.use != kCardUseMemExp)
        return base;
    const bool knownSize = card.size >= 0 && static_cast<std::size_t>(card.size) < kCardBytes.size();
    // For example, size 1 adds 4194304 bytes; size 3 or -1 is outside the table and adds nothing.
    return base + (knownSize ? kCardBytes[card.size] : 0);
}

bool HasFirmware400Port(int port)
{
    // Coax Ethernet is decided here because it depends on the current terminal; with no current
    // terminal it counts as present.
    if (port == kPortEthernetCx) {
        const Terminal* current = GetCurrentTerminal();
        return !current || !current->IsBxModel();
    }
    return std::ranges::find(kFirmware400Ports, port) != kFirmware400Ports.end();
}

ScopedPortEnvironment::ScopedPortEnvironment(PortEnvironment* environment)
    : m_previous(std::exchange(Current(), environment))
{
}

ScopedPortEnvironment::~ScopedPortEnvironment()
{
    // Nested scopes must end in reverse order of creation, or an outer environment is restored too
    // early.
    Current() = m_previous;
}
