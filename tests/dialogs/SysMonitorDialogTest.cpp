/*
 * Creates and edits a system monitor object through the graphics editor and answers the modal
 * dialog that comes up. The editor asks its host for a sheet, the host passes the request to the
 * registered launcher, and a timer queued beforehand works the dialog from inside its event loop.
 * The tests then look at the block, the colours and the modified flags.
 */
#include "core/ObjectTypeIds.h"
#include "dialogs/objects/DiaGrSysMonitor.h"
#include "dialogs/objects/ObjectDialogs.h"
#include "tests/editors/EditorTestSupport.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/PropertySheetLaunchers.h"

#include <QApplication>
#include <QTimer>

#include <functional>

namespace {

// The engine's view opens sheets through the launchers, as the program's view does.
class SysMonitorDialogTest : public EditorTest
{
protected:
    SysMonitorDialogTest()
    {
        RegisterPropertySheetLaunchers();
        RegisterObjectDialogs();
        host.sheet = [](DGrObject& object, bool newObject) { return LaunchPropertySheet(object, newObject); };
    }
    ~SysMonitorDialogTest() override
    {
        // The colour picker and the sheet factory are global and would otherwise outlive this
        // test.
        CColorSelectButton::SetColorPicker(nullptr);
        SetPropertySheetFactory(kTypeGrSysMonitor, nullptr);
    }

    GrPoint Window(std::int32_t x, std::int32_t y) const { return session.TerminalToWindowPoint(GrPoint(x, y)); }
    // What the user does in the dialog once it shows.
    void WhenShown(std::function<void(DiaGrSysMonitor&)> step)
    {
        // Must be queued before the action that opens the dialog, since that action returns only
        // once the dialog is closed. The step is moved into the timer because it runs after this
        // function has ended.
        QTimer::singleShot(0, [step = std::move(step)] {
            auto* dialog = qobject_cast<DiaGrSysMonitor*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            step(*dialog);
            // A step that leaves the dialog open would block the test, so it is cancelled here.
            if (dialog->isVisible())
                dialog->reject();
        });
    }
    static void SetButton(DiaGrSysMonitor& dialog, int id, std::uint32_t value)
    {
        // Starts from the button's present colour, so that only its value changes.
        DFColor colour = dialog.GetButton(id)->GetColor();
        colour.SetValue(value);
        dialog.GetButton(id)->SetColor(colour);
    }
    // The engine's edit of the selected object (Enter), as the view's double-click asks it.
    void Edit(DGrObject& object)
    {
        editor.ClearSelection();
        editor.Select(&object);
        editor.OnEnter();
    }
    DGrSysMonitor* Create()
    {
        editor.SetTool(GraphBlockEditor::kToolObject, kTypeGrSysMonitor);
        WhenShown([](DiaGrSysMonitor& dialog) { dialog.accept(); });
        editor.OnLButtonDown(Window(30, 20));
        editor.OnLButtonUp(Window(30, 20));
        // Null unless the new monitor is the block's one and only object, so call this on an empty
        // block.
        return block->GetCount() == 1 ? dynamic_cast<DGrSysMonitor*>(block->Children().front().get()) : nullptr;
    }
};

TEST_F(SysMonitorDialogTest, AClickCreatesTheMonitorAndCancelRemovesIt)
{
    editor.SetTool(GraphBlockEditor::kToolObject, kTypeGrSysMonitor);
    WhenShown([](DiaGrSysMonitor& dialog) { dialog.reject(); });
    editor.OnLButtonDown(Window(30, 20));
    editor.OnLButtonUp(Window(30, 20));
    ASSERT_EQ(host.sheets.size(), 1u);
    EXPECT_TRUE(host.sheets[0].newObject);
    EXPECT_EQ(block->GetCount(), 0u);
    ASSERT_NE(Create(), nullptr);
}

TEST_F(SysMonitorDialogTest, EditingItCancelKeepsItsColoursAndOkMarksItModified)
{
    DGrSysMonitor* monitor = Create();
    ASSERT_NE(monitor, nullptr);
    const double bg = monitor->GetNumber("BgColor");
    const double text = monitor->GetNumber("TextColor");
    // Picks a value that surely differs from the present one: 2 if it is 1, otherwise 1.
    const std::uint32_t newBg = bg == 1 ? 2 : 1;
    // Creating the monitor has set these flags, so they are cleared before Cancel is judged.
    project->SetModified(false);
    block->SetModified(false);
    frameworkHost.documentModified = false;

    WhenShown([&](DiaGrSysMonitor& dialog) {
        SetButton(dialog, DiaGrSysMonitor::kBgButton, newBg);
        dialog.reject();
    });
    Edit(*monitor);
    // The first sheet was the one from Create().
    ASSERT_EQ(host.sheets.size(), 2u);
    EXPECT_FALSE(host.sheets.back().newObject);
    EXPECT_EQ(monitor->GetNumber("BgColor"), bg);
    EXPECT_FALSE(block->IsModified());
    EXPECT_FALSE(frameworkHost.documentModified);

    // OK without any change keeps both colours but still counts as a modification.
    WhenShown([](DiaGrSysMonitor& dialog) { dialog.accept(); });
    Edit(*monitor);
    EXPECT_EQ(monitor->GetNumber("BgColor"), bg);
    EXPECT_EQ(monitor->GetNumber("TextColor"), text);
    EXPECT_TRUE(block->IsModified());
    EXPECT_TRUE(frameworkHost.documentModified);

    WhenShown([&](DiaGrSysMonitor& dialog) {
        SetButton(dialog, DiaGrSysMonitor::kBgButton, newBg);
        dialog.accept();
    });
    Edit(*monitor);
    EXPECT_EQ(monitor->GetNumber("BgColor"), newBg);
    EXPECT_EQ(monitor->GetParent(), block);
}

} // namespace
