#pragma once

#include "drivers/DriverDll.h"
#include "tests/core/FakeProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

// The names a driver keeps, as a slot's I/O naming.
class DriverNaming : public IONaming
{
public:
    explicit DriverNaming(DriverDll& driver) : m_driver(driver) {}
    bool IOToName(const std::string& address, std::string& name) override { return m_driver.ION_IOToName(address, name); }
    bool NameToIO(const std::string& name, std::string& address) override { return m_driver.ION_NameToIO(name, address); }

private:
    DriverDll& m_driver;
};

// A project as the field kinds see it, whose controller slots hold shipped driver plug-ins.
class DriverProject : public FakeProject
{
public:
    // Loads a shipped driver plug-in into a slot, with the driver's naming.
    DriverDll& LoadDriver(unsigned slot, const std::string& name, const std::string& protocol = {},
                          const std::string& model = {})
    {
        auto driver = std::make_unique<DriverDll>((std::filesystem::path(HMI_DRIVER_DIR) / (name + ".so")).string());
        EXPECT_TRUE(driver->IsOk()) << name;
        if (!protocol.empty()) {
            EXPECT_TRUE(driver->SelectPLCModel(protocol, model)) << name << " " << model;
        }
        m_naming[slot] = std::make_unique<DriverNaming>(*driver);
        m_drivers[slot] = std::move(driver);
        return *m_drivers[slot];
    }

    ControllerAddressing* GetControllerDriver(unsigned slot) override
    {
        auto found = m_drivers.find(slot);
        return found != m_drivers.end() ? found->second.get() : nullptr;
    }
    IONaming* GetIONaming(unsigned slot) override
    {
        auto found = m_naming.find(slot);
        return found != m_naming.end() ? found->second.get() : nullptr;
    }

private:
    std::map<unsigned, std::unique_ptr<DriverDll>> m_drivers;
    std::map<unsigned, std::unique_ptr<DriverNaming>> m_naming;
};
