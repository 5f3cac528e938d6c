/*
 * Gives address tests a small controller driver with predictable rules, a project that hands it
 * out, and a fixture that wires both into the project services. Addresses are judged by their
 * first letter and length, and a ".R" tail is converted to and from a data type. Code under test
 * reaches the driver through the project's controller slots, and the fixture also switches the
 * octal setting in the profile.
 */
#pragma once

#include "core/ControllerAddressing.h"
#include "core/ProjectServices.h"
#include "platform/Profile.h"
#include "tests/core/FakeProject.h"

#include <gtest/gtest.h>

#include <string>

// A controller driver from a small device table: D registers are words, M and X are bits, and X
// counts its addresses in base 16 (an octal device). Data type 0x40000 is written as a ".R" tail;
// whether the driver names that type is switchable.
class TableDriver final : public ControllerAddressing
{
public:
    // An empty address passes here although Known refuses it, so a field without a signal counts
    // as valid.
    std::uint16_t ValidateIO(const std::string& address) override { return address.empty() || Known(address); }
    std::string GetLastErrorText() override { return "Unknown device"; }
    bool IOToConvNotation(const std::string& address, std::string& result) override
    {
        result = address;
        return true;
    }
    bool IOFromConvNotation(const std::string& conventional, std::string& result) override
    {
        result = conventional;
        return true;
    }
    // "D10.R" gives the base "D10" and data type 0x40000, "D10" gives itself and 0. On a refused
    // address the outputs are left as they were.
    bool SplitIO(const std::string& address, std::string& base, std::uint32_t& dataType,
                 std::uint16_t& number) override
    {
        if (!Known(address))
            return false;
        const bool flagged = address.ends_with(".R");
        base = flagged ? address.substr(0, address.size() - 2) : address;
        dataType = flagged ? 0x40000 : 0;
        number = 0;
        return true;
    }
    // Reverses SplitIO. The result is written even when the base is unknown, so go by the return
    // value.
    bool BuildIO(const std::string& base, std::uint32_t dataType, std::uint16_t, std::string& result) override
    {
        result = base + (dataType == 0x40000 ? ".R" : "");
        return Known(base);
    }
    std::uint16_t AddressBase(const std::string& address) override
    {
        return address.starts_with('X') ? 16 : Known(address) ? 10 : 0;
    }
    bool IsDigital(const std::string& address) override { return address.starts_with('M') || address.starts_with('X'); }
    bool IsAnalog(const std::string& address) override { return address.starts_with('D'); }
    bool AddIO(const std::string&, std::int32_t, std::string&) override { return false; }
    bool SubtractIO(const std::string&, const std::string&, std::uint32_t&) override { return false; }
    bool CmpIO(const std::string&, const std::string&, std::int16_t&) override { return false; }
    std::uint16_t IsDatatypeSupported(const std::string&, std::uint32_t) override { return 1; }
    // Reports false for a type without a name, which includes 0x40000 while flaggedTypeName is
    // empty.
    bool GetDatatypeString(std::uint32_t dataType, std::string& name, std::string& display,
                           std::uint16_t& order) override
    {
        name = dataType == 0x40000 ? flaggedTypeName : std::string();
        display = name;
        order = 0;
        return !name.empty();
    }

    // Set by a test to make the driver name type 0x40000; left empty, the type stays unnamed.
    std::string flaggedTypeName;

private:
    static bool Known(const std::string& address)
    {
        return address.size() > 1 && (address[0] == 'D' || address[0] == 'M' || address[0] == 'X');
    }
};

// A project whose controllers 1 and 2 both use the table driver.
class TableDriverProject final : public FakeProject
{
public:
    // Keeps a reference, so the driver must outlive the project.
    explicit TableDriverProject(TableDriver& driver) : m_driver(driver) {}
    ControllerAddressing* GetControllerDriver(unsigned slot) override
    {
        return slot == 1 || slot == 2 ? &m_driver : nullptr;
    }

private:
    TableDriver& m_driver;
};

class TableDriverTest : public testing::Test
{
protected:
    // The setting lives in the profile, outside the fixture, and would otherwise carry over into
    // later tests.
    ~TableDriverTest() override { SetOctal(false); }
    static void SetOctal(bool on) { Profile::WriteInt("Settings", "OctalTranslation", on ? 1 : 0); }

    // Declared in order of dependence: the project refers to the driver and the services to the
    // project, and destruction runs the other way round.
    TableDriver m_driver;
    TableDriverProject m_project{m_driver};
    ScopedProjectServices m_services{&m_project};
};
