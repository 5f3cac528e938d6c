#include "adapters/core/TObject.h"
#include "core/DIOValue.h"
#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGrPrimitive.h"
#include "model/DKey.h"
#include "model/DKeyContainer.h"
#include "model/DTextLibrary.h"
#include "model/DCommPort.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupClock.h"
#include "model/DSetupModem.h"
#include "model/KeyDefaults.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/NewProjectDefaults.h"
#include "terminals/AdapterCreators.h"
#include "terminals/PortEnvironment.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/core/KernelFixtures.h"
#include "tests/project/DriverProject.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/project/ShippedDrivers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// TARVIK 30 V4.00: a clock with two dumps, two serial ports and a second controller.
constexpr std::uint32_t kModel = 111;

// The model current and the controller slots holding the shipped drivers a test loads.
// The port rules ask the fixture project's drivers, as the program's project environment does.
class DriverPorts final : public PortEnvironment, public ControllerDriverQueries
{
public:
    explicit DriverPorts(DriverProject& project) : m_project(project) {}
    ControllerDriverQueries* GetControllerDriver(int controller) override
    {
        m_asked = dynamic_cast<DriverDll*>(m_project.GetControllerDriver(unsigned(controller)));
        return m_asked ? this : nullptr;
    }
    int GetAssignedPort(int) override { return 0; }
    int GetCardPort(int, int) override { return 0; }
    int IsFunctionSupported(int function) override { return m_asked->IsFunctionSupported(std::uint16_t(function)); }
    bool IsFunctionValidOnPort(int kind, int connector) override
    {
        return m_asked->IsFunctionValidOnPort(std::uint16_t(kind), std::uint16_t(connector)) != 0;
    }

private:
    DriverProject& m_project;
    DriverDll* m_asked = nullptr;
};

class SetupWithDrivers : public KernelTest
{
protected:
    DriverProject m_project;
    ScopedProjectServices m_services{&m_project};
    DriverPorts m_ports{m_project};
    ScopedPortEnvironment m_installedPorts{&m_ports};
    std::unique_ptr<Terminal> m_terminal = CreateTerminal(kModel);
    ScopedCurrentTerminal m_current{m_terminal.get()};
};

TEST_F(SetupWithDrivers, AClockDumpRegisterIsAWordTheDriverKnows)
{
    m_project.LoadDriver(1, "FXCPU32", "Orlan FX CPU", "FX2n");
    DSetup setup;
    DSetupClock& clock = setup.GetClock();
    struct Case { DIOValue& field; const char* address; bool accepted; int code; };
    const Case cases[] = {
        {clock.m_ioDump, "", true, kValid},           {clock.m_ioDump, "D100", true, kValid},
        {clock.m_ioDump, "M100", false, kErrIONotWord}, {clock.m_ioDump, "Q7", false, kErrInvalidIO},
        {clock.m_ioDump2, "D200", true, kValid},       {clock.m_ioDump2, "M100", false, kErrIONotWord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field.GetKeyName()) + " " + c.address);
        ClearPendingMessage();
        EXPECT_EQ(c.field.IsValidText(c.address), c.accepted);
        EXPECT_EQ(GetLastValidationCode(), c.code);
    }

    // A bit address fails the clock's own check, never the project-wide address check.
    clock.m_ioDump.SetText("D100");
    clock.m_ioDump2.SetText("M100");
    DDataField* failing = nullptr;
    EXPECT_FALSE(clock.Verify(0, failing));
    EXPECT_EQ(failing, &clock.m_ioDump2);
    EXPECT_EQ(GetLastValidationCode(), kErrIONotWord);
    EXPECT_TRUE(clock.m_ioDump2.CheckIO());
    EXPECT_EQ(clock.m_ioDump2.GetText(), "M100");
    DIOValue plain;
    plain.SetText("M100");
    EXPECT_FALSE(plain.CheckIO());  // no earlier driver to re-express it from
}

TEST_F(SetupWithDrivers, ControllersTakeTheirDriversPortsAndTransparentModeTheOther)
{
    m_project.LoadDriver(1, "ACPU32", "Orlan A CPU", "OrlanA");
    m_project.LoadDriver(2, "FXCPU32", "Orlan FX CPU", "FX2n");
    DSetup setup;
    setup.Initialize();
    DPortSel& ports = setup.GetPortSel();
    const auto port = [&ports](int role) { return ports.GetFieldByRole(role)->GetPort(); };
    EXPECT_EQ(port(DPortSel::kRoleController1), DPortSel::kPortRS422);
    // Controller 2's driver proposes the same serial port: it is left without one.
    EXPECT_EQ(port(DPortSel::kRoleController2), DPortSel::kPortNone);
    EXPECT_EQ(setup.GetModem().m_init.GetText(), "AT &f &K0 E0 Q0 V1");

    struct Case { std::uint32_t first; std::uint32_t second; std::uint32_t transparent; };
    const Case cases[] = {
        {DPortSel::kPortRS422, DPortSel::kPortNone, DPortSel::kPortRS232},
        {DPortSel::kPortRS232, DPortSel::kPortNone, DPortSel::kPortRS422},
        {DPortSel::kPortNone, DPortSel::kPortRS422, DPortSel::kPortRS232},
        {12, DPortSel::kPortRS232, DPortSel::kPortRS422},
        {DPortSel::kPortRS232, DPortSel::kPortRS422, 9},  // both serial: nothing moves
        {DPortSel::kPortNone, DPortSel::kPortNone, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "/" + std::to_string(c.second));
        ports.GetFieldByRole(DPortSel::kRoleController1)->SetPort(c.first);
        ports.GetFieldByRole(DPortSel::kRoleController2)->SetPort(c.second);
        ports.GetFieldByRole(DPortSel::kRoleTranspMode)->SetPort(9);
        ports.GetFieldByRole(DPortSel::kRoleHMITools)->SetPort(9);
        ports.CheckPortConflict();
        EXPECT_EQ(port(DPortSel::kRoleTranspMode), c.transparent);
        EXPECT_EQ(port(DPortSel::kRoleHMITools), c.transparent);
    }
}

// The serial settings follow the driver's proposal: its parity letter and data bits; a
// configuration for no controller has no parity.
TEST_F(SetupWithDrivers, TheLineSettingsAreTheDriversProposal)
{
    m_project.LoadDriver(1, "FXCPU32", "Orlan FX CPU", "FX2n");  // 9600, 7 data bits, 1 stop bit, even
    DPLCPort controller;
    EXPECT_EQ(controller.m_parity.GetValue(), 3u);
    EXPECT_EQ(controller.m_dataBits.GetValue(), 7u);
    DPortConfig config(kTypeRS422);
    config.InitializeForPort(1);
    EXPECT_EQ(config.GetSummaryText(), " (9600, Even, 7, 1)");
    config.InitializeForPort(0);
    EXPECT_EQ(config.GetSummaryText(), " (9600, None, 8, 1)");
    // The printer port takes the controller's line on the serial port the controller leaves free.
    DPTNPort printer;
    EXPECT_EQ(controller.m_port.GetValue(), DPortSel::kPortRS422);
    EXPECT_EQ(printer.m_port.GetValue(), DPortSel::kPortRS232);
    EXPECT_EQ(printer.m_dataBits.GetValue(), 7u);
}

TEST_F(SetupWithDrivers, WithoutADriverNoPortIsProposed)
{
    DSetup setup;
    setup.Initialize();
    EXPECT_FALSE(setup.GetPortSel().AssignDriverDefaultPort(1));
    // The controller keeps the model's default port.
    EXPECT_EQ(setup.GetPortSel().GetFieldByRole(DPortSel::kRoleController1)->GetPort(), DPortSel::kPortRS422);
}

// A key adapter that gives the keys of even numbers a block jump and leaves the others blank.
class EvenKeysJump : public TObject, public KeyDefaults
{
public:
    using TObject::TObject;
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
    void ApplyKeyDefaults(std::uint32_t number, DKey& key) override
    {
        key.m_type.SetValue(number % 2 == 0 ? kKeyFunctionBlockJump : kKeyFunctionIO);
        key.m_io.SetText("");
    }
};

// A key adapter that knows no default definitions.
class KeysWithoutDefaults : public TObject
{
public:
    using TObject::TObject;
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
};

class NewProjectOfModel : public KernelTest
{
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        UseShippedDrivers();
    }
    void TearDown() override
    {
        m_main.reset();
        ResetDriverScanState();
        KernelTest::TearDown();
    }

    DProject& NewProject(std::uint32_t model = kModel)
    {
        const DriverSelectionTexts driver = CreateTerminal(model)->GetDefaultDriver();
        m_main = std::make_unique<DMain>();
        EXPECT_TRUE(m_main->NewProjectFor(model, DriverSelection(driver.driverId, driver.protocol, driver.model)));
        return *m_main->GetCurrentProject();
    }

    // The keys the project ends with after the defaults, given the keys it starts with (each number
    // with its function).
    std::vector<std::uint32_t> KeysAfterDefaults(DProject& project,
                                                 std::vector<std::pair<std::uint32_t, std::uint32_t>> start)
    {
        auto* keys = project.Get<DKeyContainer>(DProject::kKeys);
        for (const auto& [number, function] : start)
            keys->AddKey(number)->m_type.SetValue(function);
        ApplyFunctionKeyDefaults(project);
        std::vector<std::uint32_t> numbers;
        for (const auto& child : keys->Children())
            numbers.push_back(static_cast<DKey&>(*child).GetNumber());
        return numbers;
    }

    std::unique_ptr<DMain> m_main;
    RecordingUserInteraction m_user;
};

TEST_F(NewProjectOfModel, FunctionKeyDefaultsGiveTheRangeTheModelsKeysAndDropItsBlankOnes)
{
    const std::unique_ptr<Terminal> model = CreateTerminal(kModel);
    const TFKey* range = model->GetFunctionKeys();
    ASSERT_NE(range, nullptr);
    const auto first = std::uint32_t(range->GetFirst());
    const auto count = std::uint32_t(range->GetCount());
    ASSERT_GE(count, 3u);
    const char* variant = model->GetAdapterVariantName(AdapterKind::Key);
    ASSERT_NE(variant, nullptr);

    const std::uint32_t beyond = first + count + 10;
    std::vector<std::uint32_t> expected;
    for (std::uint32_t n = first; n < first + count; ++n)
        if (n % 2 == 0)
            expected.push_back(n);
    expected.push_back(beyond);  // a key outside the range stays, with its default
    {
        ScopedCreator<AdapterCreator> keys(AdapterCreators(), variant, &CreateAdapter<EvenKeysJump>);
        DProject& project = NewProject();
        const std::vector<std::pair<std::uint32_t, std::uint32_t>> start = {
            {first, kKeyFunctionSet}, {first + 1, kKeyFunctionSet}, {beyond, kKeyFunctionSet}};
        EXPECT_EQ(KeysAfterDefaults(project, start), expected);
        EXPECT_EQ(project.Get<DKeyContainer>(DProject::kKeys)->FindKey(beyond)->m_type.GetValue(),
                  std::uint32_t(beyond % 2 == 0 ? kKeyFunctionBlockJump : kKeyFunctionIO));
    }

    // Without key defaults of the model's key adapter keys keep their definitions and blank ones of
    // the range go.
    ScopedCreator<AdapterCreator> keys(AdapterCreators(), variant, &CreateAdapter<KeysWithoutDefaults>);
    DProject& project = NewProject();
    EXPECT_EQ(KeysAfterDefaults(project, {{first, kKeyFunctionIO}, {first + 1, kKeyFunctionSet}}),
              std::vector<std::uint32_t>{first + 1});
}

// A new project's setup objects pass their own checks on every model: the defaults each takes from
// the model's adapter are values the same adapter accepts.
TEST_F(NewProjectOfModel, EveryModelsNewSetupPassesItsOwnCheck)
{
    int models = 0;
    for (std::uint32_t id = 87; id <= 140; ++id) {
        // The fixture's fake model stands in front of the project's: the same model class answers.
        const std::unique_ptr<Terminal> model = CreateTerminal(id);
        if (!model)
            continue;
        ++models;
        SCOPED_TRACE(GetTerminalClassName(id));
        const ScopedCurrentTerminal current(model.get());
        DProject& project = NewProject(id);
        DSetup& setup = *project.Get<DSetup>(DProject::kSetup);
        for (int ordinal = 1; ordinal <= int(DSetup::kSubObjectCount); ++ordinal) {
            auto* object = dynamic_cast<DSetupObject*>(&setup.GetSubObject(DSetup::Ordinal(ordinal)));
            // The port selection answers by the controller driver's ports: the stand-in drivers here
            // offer none, so it is checked with the shipped drivers below.
            if (!object || !object->IsSupportedByTerminal() || ordinal == DSetup::kPortSel)
                continue;
            ClearPendingMessage();
            DDataField* failing = nullptr;
            EXPECT_TRUE(object->Verify(0, failing))
                << object->GetRuntimeClass().name << " " << (failing ? failing->GetKeyName() : "")
                << " code " << GetLastValidationCode();
        }
    }
    EXPECT_GT(models, 50);
}

// A new project made as File/New makes it, with the model's own default driver, passes its port
// selection's check on every model, also where the model lacks a role its default port would take.
TEST_F(ShippedDriverProjects, EveryModelsNewPortSelectionPassesItsOwnCheck)
{
    int models = 0;
    for (std::uint32_t id = 87; id <= 140; ++id) {
        if (!CreateTerminal(id))
            continue;
        ++models;
        SCOPED_TRACE(GetTerminalClassName(id));
        DProject& project = NewProject(id, DefaultDriverOf(id));
        InitializeNewProject(project);
        auto& selection = project.Get<DSetup>(DProject::kSetup)->GetSubObject(DSetup::kPortSel);
        DDataField* failing = nullptr;
        EXPECT_TRUE(dynamic_cast<DSetupObject&>(selection).Verify(0, failing))
            << (failing ? failing->GetKeyName() : "") << " code " << GetLastValidationCode();
    }
    EXPECT_GT(models, 50);
}

// In a project whose languages hold 16-bit texts a new text block is made only when the user
// agrees; graphic blocks are made without asking.
TEST_F(NewProjectOfModel, ATextBlockInAProjectWithUnicodeTextsIsMadeOnlyWhenTheUserAgrees)
{
    DProject& project = NewProject();
    auto* blocks = project.Get<DBlockContainer>(DProject::kBlockList);
    ASSERT_NE(blocks->CreateBlock(5, false), nullptr);  // no 16-bit texts: no question
    EXPECT_TRUE(m_user.Messages().empty());

    DTextLibraryTable language(true);
    language.SetNumber(DTextLibraryTable::kFirstUserLanguage);
    language.m_uniCode.SetValue(true);
    ASSERT_NE(project.Get<DTextLibrary>(DProject::kTextLibrary)->AddTable(language), nullptr);
    const std::size_t count = blocks->GetCount();

    m_user.QueueAnswer(MessageResult::Cancel);
    EXPECT_EQ(blocks->CreateBlock(6, false), nullptr);
    EXPECT_EQ(blocks->GetCount(), count);
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages().front().text.rfind("Text blocks are not supported when using Unicode.", 0), 0u);
    EXPECT_EQ(m_user.Messages().front().buttons, MessageButtons::OkCancel);

    m_user.QueueAnswer(MessageResult::Ok);
    DBlock* block = blocks->CreateBlock(6, false);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->IsTextBlock());
    ASSERT_NE(blocks->CreateBlock(7, true), nullptr);
    EXPECT_EQ(blocks->CreateBlock(5, false), blocks->FindBlock(5));  // an existing block: no question
    EXPECT_EQ(m_user.Messages().size(), 2u);
}

// A rectangle as the graphic editor makes it.
class NewRectangle final : public DGrShape
{
public:
    std::uint32_t GetType() const override { return kTypeGrRectangle; }
};

TEST_F(NewProjectOfModel, NewPrimitivesTakeTheProjectsLineWidthAndPattern)
{
    const auto style = [](const DGrPrimitive& primitive) {
        DFLineWidth width;
        DFPattern pattern;
        primitive.GetLineWidth(width);
        primitive.GetPattern(pattern);
        return std::pair(width.GetValue(), pattern.GetValue());
    };
    DProject& project = NewProject();
    project.m_lineWidth.SetValue(3);
    project.m_pattern.SetValue(2);
    NewRectangle rectangle;
    EXPECT_EQ(style(rectangle), std::pair(3u, 2u));
    EXPECT_FALSE(rectangle.IsFilled());

    project.m_lineWidth.SetValue(1);
    rectangle.SetWidth(40);
    rectangle.SetDefaults();
    EXPECT_EQ(style(rectangle), std::pair(1u, 2u));
    EXPECT_EQ(rectangle.GetWidth(), 0);

    ScopedCurrentProject none(nullptr);
    const DFLineWidth unset;
    const DFPattern unsetPattern;
    EXPECT_EQ(style(NewRectangle()), std::pair(unset.GetValue(), unsetPattern.GetValue()));
}

} // namespace
