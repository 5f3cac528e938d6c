#pragma once

#include <cstdint>

// What the port rules of the terminal models ask of the current project: its controller drivers,
// its port selection and the cards in its expansion slots. The project installs its answers with
// ScopedPortEnvironment; without one there are no drivers, no assignments and no cards.

class Terminal;

// The memory card as the project's expansion-port setup holds it: the card types of the two
// slots and the memory-card setup's "Use" and "Size" values.
struct MemoryCardSetup
{
    int card1Type = 0;
    int use = 0;
    int size = 0;
    int card2Type = 0;
};

// A controller driver as the port rules see it.
class ControllerDriverQueries
{
public:
    virtual ~ControllerDriverQueries() = default;
    // The driver's answer for a driver function id (0 = not supported).
    virtual int IsFunctionSupported(int driverFunction) = 0;
    // Whether the driver accepts a connector for a function kind; drivers without the query accept.
    virtual bool IsFunctionValidOnPort(int kind, int connector) = 0;
};

class PortEnvironment
{
public:
    virtual ~PortEnvironment() = default;
    // The driver of controller 1 or 2; null when the slot has none.
    virtual ControllerDriverQueries* GetControllerDriver(int controller) = 0;
    // The port that the project's port selection gives a port function; 0 when unset.
    virtual int GetAssignedPort(int portFunction) = 0;
    // The port the card in an expansion slot (1..) offers on a connector (1..3); 0 when none.
    virtual int GetCardPort(int slot, int connector) = 0;
    // Read by the memory sizes of the models that take a memory card; no card by default.
    virtual MemoryCardSetup GetMemoryCardSetup() { return {}; }
    // The legacy model code of the controller model that controller 1 or 2 drives (the port card
    // refuses some controllers); 0 when there is none or the model has no legacy code.
    virtual std::uint32_t GetControllerLegacyModelCode(int) { return 0; }
};

// The environment of the current project; null when none is installed.
PortEnvironment* GetPortEnvironment();

// The base size plus the memory card that the current project, made for this terminal, uses as
// memory expansion. slots: the expansion slots the model takes the card in (1 or 2).
std::uint32_t WithMemoryCard(const Terminal& terminal, std::uint32_t base, int slots);

// The ports of the J-series from firmware 4 on: the built-in ones, the expansion cards' serial,
// parallel, VGA, fieldbus and twisted-pair Ethernet ports, and coax Ethernet unless the current
// project's terminal is a BX model.
bool HasFirmware400Port(int port);

class ScopedPortEnvironment
{
public:
    explicit ScopedPortEnvironment(PortEnvironment* environment);
    ~ScopedPortEnvironment();
    ScopedPortEnvironment(const ScopedPortEnvironment&) = delete;
    ScopedPortEnvironment& operator=(const ScopedPortEnvironment&) = delete;

private:
    PortEnvironment* m_previous;
};
