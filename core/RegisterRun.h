#pragma once

#include <cstdint>

class DBase;
class DIOValue;
class IOReferenceCollector;

// Records the count - 1 registers after the address of field, each one register after the one
// before by its controller driver's address arithmetic, as references of object through field.
// The first register that cannot be reached (the driver cannot step, the address is invalid) or
// recorded ends the run with false; an empty field or a count below 2 records nothing.
bool AddRegisterRun(IOReferenceCollector& collector, DBase& object, DIOValue& field, std::uint32_t count);
