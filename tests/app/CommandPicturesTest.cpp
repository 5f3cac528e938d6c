#include "tests/app/AppTestSupport.h"

#include "app/COstMdiChildWnd.h"
#include "uikit/CPaletteBar.h"
#include "uikit/COstToolBar.h"
#include "uikit/CommandIcon.h"
#include "uikit/CommandIds.h"
#include "uikit/ViewKinds.h"

#include <QMenu>
#include <QProxyStyle>
#include <QToolButton>

#include <map>

namespace {

// The picture of an icon at a size; a fully transparent picture counts as none.
QImage Picture(const QIcon& icon, int size)
{
    QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return image;
    return {};
}

// The command buttons of a bar or palette: every tool button showing a command's picture (the
// fillers of places without a command left out).
std::vector<QAction*> CommandButtons(QWidget& bar)
{
    std::vector<QAction*> actions;
    for (QToolButton* button : bar.findChildren<QToolButton*>())
        if (QAction* action = button->defaultAction(); action && action->property("commandId").toInt() > 0 &&
                                                      action->property("commandId").toInt() != ID_NOT_USED &&
                                                      button->toolButtonStyle() != Qt::ToolButtonTextOnly)
            actions.push_back(action);
    return actions;
}

void ExpectNoMenuPicture(QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        if (action->menu())
            ExpectNoMenuPicture(*action->menu());
        else
            EXPECT_TRUE(action->icon().isNull() || !action->isIconVisibleInMenu())
                << action->text().toStdString();
    }
}

} // namespace

using CommandPictures = AppTest;

// Every command of the bars and palettes shows a picture of its own at both button sizes.
TEST_F(CommandPictures, EveryButtonOfEveryBarHasItsOwnPicture)
{
    StartApp();
    std::vector<QWidget*> bars;
    for (int bar : {kBarStandard, kBarController, kBarLanguage})
        bars.push_back(Frame().GetToolBar(bar));
    for (int bar : {kBarGraphic, kBarRectWizard, kBarAlign, kBarBlock, kBarText, kBarSymbol})
        bars.push_back(Frame().GetPalette(bar));

    std::map<int, QImage> pictures;
    for (QWidget* bar : bars) {
        ASSERT_NE(bar, nullptr);
        for (QAction* action : CommandButtons(*bar)) {
            const int id = action->property("commandId").toInt();
            SCOPED_TRACE(id);
            const QImage small = Picture(action->icon(), 16);
            EXPECT_FALSE(small.isNull());
            EXPECT_FALSE(Picture(action->icon(), 32).isNull());
            if (pictures.contains(id))
                continue;  // zoom sits on several palettes
            for (const auto& [other, picture] : pictures)
                EXPECT_NE(small, picture) << "same as " << other;
            pictures.emplace(id, small);
        }
    }
    // The standard bar, the language bar and the five button palettes.
    EXPECT_GE(pictures.size(), 100u);
}

// The arrow of a bar whose buttons do not all fit is the platform style's arrow, though it is drawn
// only when it shows.
TEST_F(CommandPictures, AnOverflowingBarShowsThePlatformsArrow)
{
    StartApp();
    const auto* arrow = Frame().GetToolBar(kBarStandard)->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(arrow, nullptr);
    const auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    const QImage platforms = style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16).toImage();
    ASSERT_FALSE(platforms.isNull());
    EXPECT_EQ(arrow->icon().pixmap(16).toImage(), platforms);
}

// The frame's menu and the document's menu.
TEST_F(CommandPictures, MenusShowNoPictures)
{
    StartApp();
    Frame().UpdateCommandUI();
    for (QMenu* menu : Frame().MenuBarPopups())
        ExpectNoMenuPicture(*menu);
    m_app->OnFileNew();
    Frame().UpdateCommandUI();
    ASSERT_FALSE(Frame().MenuBarPopups().empty());
    for (QMenu* menu : Frame().MenuBarPopups())
        ExpectNoMenuPicture(*menu);
}

TEST_F(CommandPictures, ProgramAndChildFramesHavePictures)
{
    StartApp();
    EXPECT_FALSE(Picture(Frame().windowIcon(), 32).isNull());
    for (int kind = 0; kind < kViewKindCount; ++kind) {
        SCOPED_TRACE(kind);
        const ViewKindInfo* info = GetViewKindInfo(kind);
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(Picture(FrameIcon(info->iconId), 16).isNull());
    }
    m_app->OnFileNew();
    ASSERT_NE(Frame().GetActiveChildFrame(), nullptr);
    EXPECT_FALSE(Picture(Frame().GetActiveChildFrame()->windowIcon(), 16).isNull());
}

TEST(CommandIcon, UnknownCommandsAndNamesHaveNone)
{
    EXPECT_TRUE(CommandIcon(12345).isNull());
    EXPECT_TRUE(NamedIcon("no-such-picture").isNull());
    EXPECT_TRUE(RenderPicture("no-such-picture", QSize(16, 16)).isNull());
}
