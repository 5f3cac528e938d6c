#include "core/ControllerAddressing.h"
#include "core/DIOValue.h"
#include "tests/core/FakeProject.h"
#include "tests/core/KernelFixtures.h"

#include <gtest/gtest.h>

namespace {

// A driver that answers data-type questions with a given word and refuses everything else.
class DataTypeDriver final : public ControllerAddressing
{
public:
    std::uint16_t IsDatatypeSupported(const std::string&, std::uint32_t) override { return answer; }

    std::uint16_t ValidateIO(const std::string&) override { return 0; }
    bool IOToConvNotation(const std::string&, std::string&) override { return false; }
    bool IOFromConvNotation(const std::string&, std::string&) override { return false; }
    bool SplitIO(const std::string&, std::string&, std::uint32_t&, std::uint16_t&) override { return false; }
    bool BuildIO(const std::string&, std::uint32_t, std::uint16_t, std::string&) override { return false; }
    std::uint16_t AddressBase(const std::string&) override { return 0; }
    bool IsDigital(const std::string&) override { return false; }
    bool IsAnalog(const std::string&) override { return false; }
    bool AddIO(const std::string&, std::int32_t, std::string&) override { return false; }
    bool SubtractIO(const std::string&, const std::string&, std::uint32_t&) override { return false; }
    bool CmpIO(const std::string&, const std::string&, std::int16_t&) override { return false; }
    bool GetDatatypeString(std::uint32_t, std::string&, std::string&, std::uint16_t&) override { return false; }

    std::uint16_t answer = 0;
};

class ProjectWithDriver final : public FakeProject
{
public:
    ControllerAddressing* GetControllerDriver(unsigned) override { return &driver; }
    DataTypeDriver driver;
};

class DIOValueDataType : public KernelTest
{
protected:
    ProjectWithDriver m_project;
    ScopedProjectServices m_services{&m_project};
};

TEST_F(DIOValueDataType, DriverAndModelAnswersCombineBitByBit)
{
    // The model allows the type (1): the driver's answer counts only through its lowest bit.
    struct Case
    {
        std::uint16_t driverAnswer;
        bool allowed;
    };
    for (const Case c : {Case{1, true}, Case{3, true}, Case{2, false}, Case{0x100, false}, Case{0, false}}) {
        SCOPED_TRACE(c.driverAnswer);
        m_project.driver.answer = c.driverAnswer;
        EXPECT_EQ(DIOValue().IsDataTypeAllowed(16), c.allowed);
    }
}

} // namespace
