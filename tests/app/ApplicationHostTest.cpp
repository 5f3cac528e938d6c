/*
 * Checks that the framework's access points (Host, Workspace and Bars) answer from the application
 * only while it runs. The one test asks the same neutral questions before start-up and after exit,
 * and in between compares the answers with the main frame's own state.
 */
#include "tests/app/AppTestSupport.h"

#include "app/CMainFrame.h"
#include "app/COstMdiChildWnd.h"
#include "uikit/CommandIds.h"
#include "uikit/FrameBars.h"
#include "uikit/FrameworkHost.h"
#include "uikit/MdiWorkspace.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>

namespace {

// Whether a palette request through the framework reaches the shell's palette handling.
bool PaletteRequestReachesShell()
{
    // The palettes are hidden only long enough to read the state, then restored, so the probe can
    // run on a live application without changing what later checks see.
    Host().HideFloatingPalettes();
    const bool hidden = ArePalettesHidden();
    Host().RestoreFloatingPalettes();
    return hidden;
}

// With no application running, each question must get false or null. An answer still coming from
// an ended application fails here.
void ExpectNeutralHost()
{
    EXPECT_FALSE(PaletteRequestReachesShell());
    EXPECT_FALSE(Host().UsesOemFont());
    EXPECT_FALSE(Host().IsPrintPreviewShown());
    for (int kind : {kViewBlockDiagram, kViewIOXReference, kViewProjectTest})
        EXPECT_FALSE(Host().HasViewOfKind(kind)) << kind;
    EXPECT_FALSE(IsReferenceViewOpen());
    EXPECT_EQ(Workspace().ActiveChildFrame(), nullptr);
    EXPECT_EQ(Workspace().OpenView(kViewBlockList), nullptr);
    EXPECT_EQ(Bars().Settings(), nullptr);
    EXPECT_EQ(Bars().GetPalette(kBarGraphic), nullptr);
}

} // namespace

TEST_F(AppTest, TheFrameworkAsksTheApplicationFromStartupToExitAndNothingOutsideThatTime)
{
    {
        SCOPED_TRACE("before start-up");
        ExpectNeutralHost();
    }

    COstWinApp& app = StartApp();
    EXPECT_TRUE(PaletteRequestReachesShell());
    EXPECT_FALSE(ArePalettesHidden());
    // Set and then cleared on the frame itself, so the host has to follow the field's present
    // value and not one read at start-up.
    app.GetMainFrame()->m_useOemFont = 1;
    EXPECT_TRUE(Host().UsesOemFont());
    app.GetMainFrame()->m_useOemFont = 0;
    EXPECT_FALSE(Host().UsesOemFont());
    EXPECT_EQ(Bars().Settings(), app.GetMainFrame());
    EXPECT_EQ(Bars().GetPalette(kBarGraphic), app.GetMainFrame()->GetPalette(kBarGraphic));
    EXPECT_NE(FrameControl<QComboBox>(20012), nullptr);  // the Graphic palette's pattern box

    app.OnFileNew();
    EXPECT_TRUE(Host().HasViewOfKind(kViewBlockDiagram));  // the first view of a new project
    ASSERT_NE(Workspace().ActiveChildFrame(), nullptr);
    EXPECT_EQ(Workspace().ActiveChildFrame(), GetActiveChildFrame());
    EXPECT_FALSE(IsReferenceViewOpen());
    StandInViews crossReference({kViewIOXReference});
    // The cross-reference asks for its address range first; OK lists every address.
    QTimer::singleShot(0, [] {
        // This runs inside the dialog's own event loop, so it is queued before the call that opens
        // the dialog. Without a modal dialog the cast gives null and nothing is accepted.
        if (auto* range = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            range->accept();
    });
    ASSERT_TRUE(OpenOrActivateView(kViewIOXReference));
    EXPECT_TRUE(IsReferenceViewOpen());

    // Done here because the checks below need the application gone. The reset leaves m_app null,
    // so TearDown skips its own ExitInstance.
    m_app->ExitInstance();
    m_app.reset();
    {
        SCOPED_TRACE("after exit");
        ExpectNeutralHost();
    }
}
