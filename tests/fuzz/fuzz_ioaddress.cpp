// Feeds arbitrary lines, as controller addresses typed into an I/O field or read from a project or
// name list, to the address syntax of each shipped controller driver under one of its protocols and
// PLC models: validation, the conventional notation both ways, splitting and building, arithmetic
// and order of each address with the next line's.
#include "drivers/DriverDll.h"
#include "tests/fuzz/FuzzProject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The drivers stay loaded as long as the process: a plug-in's own data is gone by the time the
// process's statics would close them.
std::vector<std::unique_ptr<DriverDll>>& Drivers()
{
    static auto* const drivers = new std::vector<std::unique_ptr<DriverDll>>;
    return *drivers;
}

// Chooses a protocol and a PLC model of the driver by number (each modulo the count).
void SelectModel(DriverDll& driver, unsigned choice)
{
    const std::uint16_t protocols = driver.GetNoOfProtocols();
    if (protocols == 0)
        return;
    const auto protocol = std::uint16_t(choice % protocols);
    const std::uint16_t models = driver.GetNoOfPLCModels(protocol);
    std::string display, protocolName, modelName;
    if (models == 0 || !driver.GetProtocol(protocol, display, protocolName) ||
        !driver.GetPLCModel(protocol, std::uint16_t(choice / protocols % models), display, modelName))
        return;
    driver.SelectPLCModel(protocolName, modelName);
}

void Exercise(DriverDll& driver, const std::string& address, const std::string& next)
{
    std::string text, back;
    driver.ValidateIO(address);
    if (driver.IOToConvNotation(address, text))
        driver.IOFromConvNotation(text, back);
    driver.IOFromConvNotation(address, text);
    std::string base;
    std::uint32_t dataType = 0;
    std::uint16_t number = 0;
    if (driver.SplitIO(address, base, dataType, number)) {
        driver.BuildIO(base, dataType, number, text);
        driver.IsDatatypeSupported(address, dataType);
    }
    driver.AddressBase(address);
    driver.IsDigital(address);
    driver.IsAnalog(address);
    driver.GetDefaultDatatype(address, dataType);
    driver.AddIO(address, std::int32_t(next.size()) - 8, text);
    std::uint32_t distance = 0;
    driver.SubtractIO(address, next, distance);
    std::int16_t order = 0;
    driver.CmpIO(address, next, order);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!Drivers().empty())
        return 0;
    StartFuzzProject(123);
    for (const char* name : {"ACPU32", "DEMO32", "FXCPU32", "Intern"}) {
        auto driver = std::make_unique<DriverDll>(std::string(HMI_DRIVER_DIR) + "/" + name + ".so");
        if (!driver->IsOk())
            std::abort();
        Drivers().push_back(std::move(driver));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the driver and its protocol and PLC model; the lines are the addresses.
    if (size == 0)
        return 0;
    DriverDll& driver = *Drivers()[data[0] % Drivers().size()];
    SelectModel(driver, data[0] / Drivers().size());
    std::vector<std::string> lines;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    while (!rest.empty() && lines.size() < 64) {
        const std::size_t end = rest.find('\n');
        lines.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        Exercise(driver, lines[i], lines[(i + 1) % lines.size()]);
    return 0;
}
