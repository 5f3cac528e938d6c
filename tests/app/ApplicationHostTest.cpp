#include "tests/app/AppTestSupport.h"

#include "app/CMainFrame.h"
#include "app/PaletteVisibility.h"
#include "app/ViewHelpers.h"
#include "uikit/FrameworkHost.h"
#include "uikit/ViewKinds.h"

namespace {

// Whether a palette request through the framework reaches the shell's palette handling.
bool PaletteRequestReachesShell()
{
    Host().HideFloatingPalettes();
    const bool hidden = ArePalettesHidden();
    Host().RestoreFloatingPalettes();
    return hidden;
}

void ExpectNeutralHost()
{
    EXPECT_FALSE(PaletteRequestReachesShell());
    EXPECT_FALSE(Host().UsesOemFont());
    EXPECT_FALSE(Host().IsPrintPreviewShown());
    for (int kind : {kViewBlockDiagram, kViewIOXReference, kViewProjectTest})
        EXPECT_FALSE(Host().HasViewOfKind(kind)) << kind;
    EXPECT_FALSE(IsReferenceViewOpen());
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
    app.GetMainFrame()->m_useOemFont = 1;
    EXPECT_TRUE(Host().UsesOemFont());
    app.GetMainFrame()->m_useOemFont = 0;
    EXPECT_FALSE(Host().UsesOemFont());

    app.OnFileNew();
    EXPECT_TRUE(Host().HasViewOfKind(kViewBlockList));  // the first view of a new project
    EXPECT_FALSE(IsReferenceViewOpen());
    StandInViews crossReference({kViewIOXReference});
    ASSERT_TRUE(OpenOrActivateView(kViewIOXReference));
    EXPECT_TRUE(IsReferenceViewOpen());

    m_app->ExitInstance();
    m_app.reset();
    {
        SCOPED_TRACE("after exit");
        ExpectNeutralHost();
    }
}
