/*
 * Checks which editor EditProjectObject opens for an object of the project, and what it returns.
 * The function reaches the user interface through the installed ProjectObjectEditing, so a
 * recorder put in that place turns the calls into short texts that a test compares in order. The
 * fixture builds a project with text block 5 and graphic block 7, and those numbers come back in
 * the recorded steps. Rows to go to are also kept outside the recorder as pending go-tos, which is
 * why they are read separately and cleared after a test.
 */
#include "dialogs/items/EditProjectObject.h"

#include "core/DFuncContainer.h"
#include "drivers/DriverSelection.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DCommPort.h"
#include "model/DEvent.h"
#include "model/DGrRectangle.h"
#include "model/DKey.h"
#include "model/DLogger.h"
#include "model/DLoggerContainer.h"
#include "model/DSetup.h"
#include "model/DSetupUI.h"
#include "model/ProjectAccessors.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/TestSettings.h"
#include "uikit/PendingGoTo.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the object editor does, one line per step.
class RecordingEditing final : public ProjectObjectEditing
{
public:
    // Installing returns the editing that was active before, and the destructor puts it back.
    // Recorders therefore have to end in the reverse order of their creation, which block scope
    // gives.
    RecordingEditing() : m_previous(InstallProjectObjectEditing(this)) {}
    ~RecordingEditing() override { InstallProjectObjectEditing(m_previous); }

    bool OpenView(int viewKind, int number) override
    {
        // A number of 0 is left out of the text: kind 6 with number 5 gives "view 6 5", kind 1
        // with number 0 gives "view 1".
        steps.push_back("view " + std::to_string(viewKind) + (number ? " " + std::to_string(number) : ""));
        return true;
    }
    void PostCommand(int commandId) override { steps.push_back("command " + std::to_string(commandId)); }
    // The object is kept beside the steps because the text holds just the hint number. A second
    // hint would overwrite the first one's object.
    void Notify(int hint, DBase* object) override
    {
        steps.push_back("hint " + std::to_string(hint));
        notified = object;
    }
    // The test list is the one view that can be reported open; other kinds are answered with false
    // whatever testListOpen says.
    bool HasView(int viewKind) override { return viewKind == kViewProjectTest && testListOpen; }
    void EditBlockHeader(std::uint32_t number) override { steps.push_back("header " + std::to_string(number)); }
    void EditProperties(DBase&) override { steps.push_back("properties"); }
    int EditLogger(DLogger&) override
    {
        steps.push_back("logger");
        return loggerAnswer;
    }
    void EditLocalKeys(DBlock& block, int row) override
    {
        steps.push_back("keys " + std::to_string(block.GetNumber()) + " row " + std::to_string(row));
    }
    void EditKeyField(DBase&) override { steps.push_back("key field"); }

    std::vector<std::string> steps;
    DBase* notified = nullptr;
    bool testListOpen = false;
    // Returned as the logger dialog's result. A test sets 0 to tell a passed-on result from the 1
    // that the other objects give.
    int loggerAnswer = 1;

private:
    ProjectObjectEditing* m_previous;
};

using Steps = std::vector<std::string>;

class EditProjectObjectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The shipped drivers are put in place before the first terminal is created and asked for
        // its default driver.
        UseShippedDrivers();
        std::uint32_t model = 0;
        // Takes the first model that has all four adapter kinds, so that text blocks, graphic
        // blocks, keys and loggers can exist in one project. model stays 0 if the table has none,
        // and the assertion after the loop then ends the set-up.
        for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
            if (auto t = CreateTerminal(row.id); t && t->HasAdapterKind(AdapterKind::TextBlock) &&
                                                  t->HasAdapterKind(AdapterKind::GraphicBlock) &&
                                                  t->HasAdapterKind(AdapterKind::Key) &&
                                                  t->HasAdapterKind(AdapterKind::Logger)) {
                model = row.id;
                break;
            }
        ASSERT_NE(model, 0u);
        const DriverSelectionTexts driver = CreateTerminal(model)->GetDefaultDriver();
        // The empty selection is tried only when creating the project with the terminal's default
        // driver returns false.
        ASSERT_TRUE(m_main.NewProjectFor(model, DriverSelection(driver.driverId, driver.protocol, driver.model)) ||
                    m_main.NewProjectFor(model, {}));
        // The two numbers differ so that a step shows which block was meant: "keys 5 row 2"
        // belongs to the text block, "view 7 7" to the graphic one.
        m_textBlock = GetBlockContainer()->CreateBlock(5, false);
        m_graphicBlock = GetBlockContainer()->CreateBlock(7, true);
        ASSERT_TRUE(m_textBlock && m_textBlock->IsTextBlock());
        ASSERT_TRUE(m_graphicBlock && m_graphicBlock->IsGraphicBlock());
    }
    void TearDown() override
    {
        // Pending rows live outside the fixture and would otherwise be seen by the next test.
        for (GoToList list : {GoToList::LocalKeys, GoToList::GlobalKeys})
            ClearPendingGoTo(list);
        m_main.SetCurrentProject(nullptr);
        ResetTestSettings();
    }

    // A key numbered number in the container.
    static DKey& AddKey(DContainer& container, std::uint32_t number)
    {
        auto key = std::make_unique<DKey>();
        key->SetNumber(number);
        // The reference is taken before the move, since key is null afterwards while the object
        // itself lives on in the container.
        DKey& added = *key;
        EXPECT_TRUE(container.AddTail(std::move(key)));
        return added;
    }

    DProject& Project() const { return *m_main.GetCurrentProject(); }
    DSetup& Setup() const { return *Project().Get<DSetup>(DProject::kSetup); }

    DMain m_main;
    DBlock* m_textBlock = nullptr;
    DBlock* m_graphicBlock = nullptr;
};

// Each kind of object opens its own editor, in place or in its block's editor.
TEST_F(EditProjectObjectTest, EachObjectOpensItsEditor)
{
    // Rows count from 0 and keys from 1: key 3 is expected at row 2, key 4 at row 3.
    DKey& localKey = AddKey(*m_textBlock->GetKeyContainer(), 3);
    DKey& globalKey = AddKey(*static_cast<DContainer*>(Project().GetPart(DProject::kKeys)), 4);
    auto rectangle = std::make_unique<DGrRectangle>();
    DGrRectangle& shape = *rectangle;
    ASSERT_TRUE(m_graphicBlock->AddTail(std::move(rectangle)));
    // The function container has to be set before the event is added, because the event goes in
    // through GetFuncContainer().
    shape.SetFuncContainer(std::make_unique<DFuncContainer>());
    auto made = std::make_unique<DEvent>();
    DEvent& event = *made;
    ASSERT_TRUE(shape.GetFuncContainer()->AddTail(std::move(made)));

    struct Case
    {
        const char* name;
        DBase* object;
        bool inEditor;
        Steps steps;
        // The object expected with the hint, or null for a row whose steps contain no hint.
        DBase* notified;
    };
    // The flag decides between in place and the block's editor: the local key gives "properties"
    // without it and "view 6 5" with it, both followed by its row. For the event, hint 12 carries
    // the graphic object that owns it, not the event itself.
    const Case cases[] = {
        {"local key in place", &localKey, false, {"properties", "keys 5 row 2"}, nullptr},
        {"local key in its editor", &localKey, true, {"view 6 5", "keys 5 row 2"}, nullptr},
        {"event of a graphic object", &event, true, {"view 7 7", "hint 12"}, &shape},
        {"graphic object in place", &shape, false, {"properties"}, nullptr},
        {"the block itself", m_textBlock, true, {"header 5"}, nullptr},
        {"printer setup", &Setup().GetPrinter(), false, {"command 30008"}, nullptr},
        {"printer port", &Setup().GetPTNPort(), false, {"command 30007"}, nullptr},
        {"global key", &globalKey, true, {"view 1"}, nullptr},
        {"recipe directories", Project().GetPart(DProject::kRecipeSignals), true, {"command 30173"}, nullptr},
        {"logger container", Project().GetPart(DProject::kLoggers), true, {"view 18"}, nullptr},
        {"something else", &Project(), true, {}, nullptr},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh recorder per row starts with no steps and a null notified, so nothing carries
        // over from the row before.
        RecordingEditing editing;
        // The result is 1 even for the project itself, for which no step is recorded.
        EXPECT_EQ(EditProjectObject(row.object, row.inEditor), 1);
        EXPECT_EQ(editing.steps, row.steps);
        EXPECT_EQ(editing.notified, row.notified);
    }
    // These rows outlast the recorders of the loop: 2 was left by local key 3, and 3 by global key
    // 4.
    EXPECT_EQ(GetPendingGoToRow(GoToList::LocalKeys), 2);
    EXPECT_EQ(GetPendingGoToRow(GoToList::GlobalKeys), 3);
}

// Null opens nothing; a logger answers its dialog's result, after the loggers view when asked.
TEST_F(EditProjectObjectTest, NullAndLoggersAnswerTheirResults)
{
    RecordingEditing editing;
    EXPECT_EQ(EditProjectObject(nullptr, true), 0);
    EXPECT_TRUE(editing.steps.empty());

    auto* loggers = Project().Get<DLoggerContainer>(DProject::kLoggers);
    ASSERT_NE(loggers, nullptr);
    // The logger to edit is the copy held by the project's container, so the returned pointer is
    // used and not the temporary.
    DLogger* logger = loggers->AppendCopy(DLogger());
    ASSERT_NE(logger, nullptr);
    // With 0 as the dialog's answer, a fixed result of 1 would be noticed.
    editing.loggerAnswer = 0;
    EXPECT_EQ(EditProjectObject(logger, true), 0);
    EXPECT_EQ(editing.steps, (Steps{"view 18", "logger"}));
    editing.steps.clear();
    editing.loggerAnswer = 1;
    EXPECT_EQ(EditProjectObject(logger, false), 1);
    EXPECT_EQ(editing.steps, Steps{"logger"});
}

// With the test list open, objects edited without a dialog are announced with hint 19.
TEST_F(EditProjectObjectTest, AnOpenTestListHearsOfObjectsEditedWithoutADialog)
{
    RecordingEditing editing;
    editing.testListOpen = true;
    EXPECT_EQ(EditProjectObject(&Setup().GetPrinter(), false), 1);
    // The hint follows the command, and its object is the printer setup that was passed in.
    EXPECT_EQ(editing.steps, (Steps{"command 30008", "hint 19"}));
    EXPECT_EQ(editing.notified, &Setup().GetPrinter());
    editing.steps.clear();
    DKey& localKey = AddKey(*m_textBlock->GetKeyContainer(), 1);
    EXPECT_EQ(EditProjectObject(&localKey, false), 1);
    // A local key edited in place goes through its properties, so no hint 19 is added although the
    // test list is open. Key 1 gives row 0.
    EXPECT_EQ(editing.steps, (Steps{"properties", "keys 5 row 0"}));
}

} // namespace
