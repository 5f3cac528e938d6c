#include "core/TestList.h"
#include "core/Validation.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrTextKinds.h"
#include "model/DKey.h"
#include "model/DKeyContainer.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/NewProjectDefaults.h"
#include "terminals/THardware.h"
#include "tests/project/ShippedDriverProjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kTarvik30_400 = 111;

class ProjectVerify : public ShippedDriverProjects
{
protected:
    // A project whose own checks pass, with a graphic block 12 holding one jump.
    DProject& ProjectWithJump(std::uint32_t target)
    {
        DProject& project = NewProject(kTarvik30_400);
        DPortSel& ports = project.Get<DSetup>(DProject::kSetup)->GetPortSel();
        EXPECT_TRUE(ports.AssignPort(ports.GetFieldByRole(DPortSel::kRoleController1), DPortSel::kPortRS232));
        DGraphicBlock* block = NewGraphicBlock(project);
        EXPECT_NE(block, nullptr);
        auto jump = std::make_unique<DGrJump>(10, 10);
        jump->m_blockNo.SetValue(target);
        m_jump = jump.get();
        EXPECT_TRUE(block->AddTail(std::move(jump)));
        return project;
    }

    // The entries of the test list whose text holds message.
    static std::vector<const CTestPoint*> Entries(const std::string& message)
    {
        std::vector<const CTestPoint*> found;
        const CTestPointList* list = GetCheckReport();
        for (std::size_t i = 0; list && i < list->GetCount(); ++i)
            if (Utf16ToAnsi(list->GetAt(i)->text).find(message) != std::string::npos)
                found.push_back(list->GetAt(i));
        return found;
    }

    DGrJump* m_jump = nullptr;
};

struct JumpCase
{
    std::uint32_t target;
    bool valid;
};

// Jumps to the special numbers 994 and 995 and to negative numbers need no block; any other
// target must exist. The failure leaves its message pending without a test run, and a test run
// lists it under the block with the jump as its object.
TEST_F(ProjectVerify, JumpTargetsMustBeBlocksOfTheProjectInBothModes)
{
    const JumpCase cases[] = {{0, true}, {12, true}, {994, true}, {995, true}, {65535, true}, {32768, true},
                              {13, false}, {500, false}, {996, false}, {32767, false}};
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.target);
        DProject& project = ProjectWithJump(c.target);
        ClearPendingMessage();
        EXPECT_EQ(project.Verify(0), c.valid) << GetPendingMessage();
        EXPECT_EQ(GetPendingMessage(), c.valid ? "" : "Reference to undefined block");

        EXPECT_EQ(TestProject(project, false), c.valid);
        SetProjectTestActive(true, false);
        EXPECT_EQ(project.Verify(0), c.valid);
        const std::vector<const CTestPoint*> found = Entries("Reference to undefined block");
        ASSERT_EQ(found.size(), c.valid ? 0u : 1u);
        if (!c.valid) {
            EXPECT_EQ(Utf16ToAnsi(found[0]->text), "Graphic block 12 - Reference to undefined block");
            EXPECT_EQ(found[0]->object, m_jump);
        }
        SetProjectTestActive(false, true);
    }
}

// A test run lists an object by its name in the letters it was typed in: the project holds the name
// in the OEM set, the list shows ANSI.
TEST_F(ProjectVerify, TheTestListNamesAnObjectInItsOwnLetters)
{
    DProject& project = NewProject(kTarvik30_400);
    DSymbol symbol;
    symbol.m_name.SetText("PUMP\x8E");  // a symbol without a picture: its size is refused
    ASSERT_NE(project.Get<DSymbolContainer>(DProject::kSymbols)->AddSymbolCopy(symbol), nullptr);
    SetProjectTestActive(true, false);
    project.Verify(0);
    const std::vector<const CTestPoint*> found = Entries("Illegal symbol size");
    SetProjectTestActive(false, true);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(Utf16ToAnsi(found[0]->text), "Symbol PUMP\xC4 - Illegal symbol size");
}

// Without a test run the checks stop at the first failure; a test run lists every failure.
TEST_F(ProjectVerify, ATestRunCollectsEveryFailureWhereAPlainCheckStopsAtTheFirst)
{
    DProject& project = ProjectWithJump(13);
    project.Get<DSetup>(DProject::kSetup)->GetPortSel().GetFieldByRole(DPortSel::kRoleController1)->SetPort(DPortSel::kPortNone);
    EXPECT_FALSE(project.Verify(0));
    EXPECT_EQ(GetPendingMessage(), "Reference to undefined block");

    SetProjectTestActive(true, false);
    EXPECT_FALSE(project.Verify(0));
    ASSERT_EQ(Entries("Reference to undefined block").size(), 1u);
    const std::vector<const CTestPoint*> ports = Entries("Controller Port must be connected");
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0]->object, &project.Get<DSetup>(DProject::kSetup)->GetPortSel());
}

// The driver's check of all addresses together refuses a value that overlaps another and names
// the object that uses it; the simulation driver needs no controller port.
TEST_F(ProjectVerify, TheDriverChecksEveryAddressOfItsControllerTogether)
{
    DProject& project = NewProject(kTarvik30_400, DriverSelection("DEMO32", "DEMO", "DEMO"));
    auto& keys = *project.Get<DKeyContainer>(DProject::kKeys);
    const auto first = std::uint32_t(project.GetTerminal()->GetFunctionKeys()->GetFirst());
    // Keys that set a register to a value.
    const auto key = [&](std::uint32_t number, const char* address) {
        DKey* made = keys.AddKey(number);
        made->m_io.SetText(address);
        made->m_ioEventType.SetValue(6);
        made->m_eventValue.SetText("150");
        return made;
    };
    key(first, "D100:INT32");
    DKey* second = key(first + 1, "D101");
    EXPECT_FALSE(project.Verify(0));
    EXPECT_EQ(GetPendingMessage(), "D101 overlaps D100:INT32");

    SetProjectTestActive(true, false);
    EXPECT_FALSE(project.Verify(0));
    const std::vector<const CTestPoint*> found = Entries("overlaps");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->object, second);

    second->m_io.SetText("D102");
    SetProjectTestActive(true, false);
    project.Verify(0);
    EXPECT_TRUE(Entries("overlaps").empty());

    // The simulation driver needs no controller port.
    SetProjectTestActive(false, true);
    DPortSel& ports = project.Get<DSetup>(DProject::kSetup)->GetPortSel();
    ports.GetFieldByRole(DPortSel::kRoleController1)->SetPort(DPortSel::kPortNone);
    ports.GetFieldByRole(DPortSel::kRoleController2)->SetPort(DPortSel::kPortNone);
    EXPECT_TRUE(project.Verify(0)) << GetPendingMessage();
}

} // namespace

namespace {

// A project as File/New makes it, with the model's own default driver, is ready for a download.
TEST_F(ProjectVerify, NewProjectsPassOnTheJSeries)
{
    constexpr std::uint32_t kTarvik70_400 = 113;  // J700 family
    for (const std::uint32_t model : {kTarvik70_400, kTarvik30_400}) {
        SCOPED_TRACE(model);
        DProject& project = NewProject(model, DefaultDriverOf(model));
        ScopedCurrentProject current(&project);
        InitializeNewProject(project);
        ClearPendingMessage();
        EXPECT_TRUE(project.Verify(0)) << GetPendingMessage();
    }
}

} // namespace
