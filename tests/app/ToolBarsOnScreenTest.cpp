#include "tests/app/WindowsOnScreenSupport.h"

#include "model/ProjectTextIndex.h"
#include "project/DProject.h"
#include "uikit/COstToolBar.h"
#include "uikit/CommandIds.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

namespace {

// TARVIK 30 V4.10: a model with the multi-language setup.
constexpr std::uint32_t kModel = 117;

class ToolBarsOnScreen : public ScreenCheck
{
protected:
    // The program on a project of two languages, so that the language box has them to offer.
    void StartOnTwoLanguages()
    {
        StartApp();
        NewProjectOf(kModel);
        DProject& project = *GetProject();
        EXPECT_EQ(project.AddTextTable(nullptr, "English"), 0);
        EXPECT_EQ(project.AddTextTable(nullptr, "Deutsch"), 1);
        Frame().UpdateCommandUI();
        QCoreApplication::processEvents();
    }

    // Every top bar lies inside the window with all its buttons (none behind an extension arrow), and
    // the language box shows whole, at its width, with both languages to choose.
    void CheckBars(const std::string& when)
    {
        SCOPED_TRACE(when);
        QCoreApplication::processEvents();
        for (int id : {kBarStandard, kBarController, kBarLanguage}) {
            QToolBar& bar = *Frame().GetToolBar(id);
            const std::string name = bar.windowTitle().toStdString();
            ASSERT_TRUE(bar.isVisible()) << name;
            EXPECT_TRUE(Frame().rect().contains(bar.geometry())) << name << ": " << Described(bar.geometry());
            const auto* extension = bar.findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
            EXPECT_FALSE(extension && extension->isVisible()) << name << " hides buttons behind its arrow";
        }
        QComboBox& box = *Frame().GetLanguageBox();
        ASSERT_TRUE(box.isVisible());
        const QRect shown(box.mapTo(&Frame(), QPoint(0, 0)), box.size());
        EXPECT_TRUE(Frame().rect().contains(shown)) << Described(shown);
        EXPECT_GE(box.width(), box.minimumWidth());
        EXPECT_EQ(ClippingFrame(box, box.rect(), Frame()), nullptr);
        EXPECT_TRUE(box.isEnabled());
        EXPECT_EQ(box.count(), 2);
        Screenshot(Frame(), "tool-bars-" + when + ".png");
    }
};

} // namespace

// The maximised window shows the language box: the bars that do not fit one row wrap into a
// second. A window started where an earlier run on a wider screen kept the bars in one row lays
// them out again for its own width.
TEST_F(ToolBarsOnScreen, TheLanguageBoxIsShownWholeAndTheBarsWrapToTheWindow)
{
    StartOnTwoLanguages();
    Frame().showMaximized();
    CheckBars("maximised");

    // An earlier run on a wider screen: its window held the three bars in one row.
    Frame().showNormal();
    Frame().resize(2400, 700);
    QCoreApplication::processEvents();
    const QToolBar& language = *Frame().GetToolBar(kBarLanguage);
    ASSERT_EQ(language.y(), Frame().GetToolBar(kBarStandard)->y()) << "the bars stand in one row";
    CloseProgram();
    Profile::WriteString("General", "ScreenSize", "2560,1440");
    Profile::WriteInt("General", "Maximized", 0);
    StartOnTwoLanguages();
    ASSERT_LT(Frame().width(), 2400);
    CheckBars("after-a-wider-screen");
}

// Each list view maximised in the main window ends inside its window, its columns as wide as
// their texts.
TEST_F(ToolBarsOnScreen, EveryListViewMaximisedEndsInsideItsWindow)
{
    StartOnTwoLanguages();
    Frame().showMaximized();
    QCoreApplication::processEvents();
    // Alarms, function keys, LEDs, time channels, alarm groups, the I/O name list and the block list.
    for (int command : {30015, 30013, 30014, 30016, 30078, 30157, int(ID_VIEW_BLOCK_LIST)}) {
        SCOPED_TRACE(command);
        Run(command);
        QMdiSubWindow* child = Frame().MdiArea().activeSubWindow();
        ASSERT_NE(child, nullptr);
        child->showMaximized();
        QCoreApplication::processEvents();
        const QRect area = Frame().MdiArea().viewport()->rect();
        EXPECT_TRUE(area.contains(child->geometry())) << Described(child->geometry());
        Check(*child, child->geometry(), area, child->windowTitle().toStdString());
    }
}
