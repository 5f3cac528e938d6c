/*
 * Drives the whole program through the actions of its main frame and looks at the windows, ticks,
 * titles and files that result. Settings a test depends on are mostly stored in the profile before
 * the program starts, and the commands then go through the fixture, which runs the program's idle
 * step before it reads an action's state. The printing test builds the application object itself,
 * because its command line has to reach the start-up. Two tests also leave pictures of the screen
 * in the build folder.
 */
#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstDocTemplate.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinDoc.h"
#include "app/PrintJob.h"
#include "core/DFColor.h"
#include "editors/CDiaBlockHeader.h"
#include "model/DBlockContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/Profile.h"
#include "uikit/CBubble.h"
#include "uikit/CColorField.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/COstToolBar.h"
#include "uikit/CPaletteBar.h"
#include "uikit/CommandIds.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ViewKinds.h"
#include "views/CViewBlockList.h"
#include "tests/support/ScopedTempFolder.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>

// The program as a new user meets it: the shipped drivers registered, an empty profile, and the
// commands given through the menu's actions.
namespace {

class FirstRun : public AppTest
{
protected:
    // A failed assertion leaves only this helper: a disabled action is reported and not triggered,
    // but the calling test goes on.
    void Command(int id)
    {
        // The idle step comes first so that the enabled state read below belongs to the present
        // situation, not to the one before the last command.
        m_app->OnIdle();
        QAction* action = Frame().Action(id);
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
        QCoreApplication::processEvents();  // the posted menu adaptation
    }

    bool IsTicked(int id)
    {
        m_app->OnIdle();
        return Frame().Action(id)->isChecked();
    }

    std::vector<QString> WindowTitles() const
    {
        std::vector<QString> titles;
        // Without an argument Qt lists the windows in the order of their creation, so the first
        // title is that of the oldest window.
        for (QMdiSubWindow* window : Frame().MdiArea().subWindowList())
            titles.push_back(window->windowTitle());
        return titles;
    }
};

} // namespace

TEST_F(FirstRun, FileNewOpensTheBlockListOfTheNewProject)
{
    // Without this setting a new project opens with the block diagram instead.
    Profile::WriteInt("General", "BlockListAsDefault", 1);
    StartApp();
    Command(ID_FILE_NEW);

    auto* view = dynamic_cast<CViewBlockList*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(GetBlockContainer(), nullptr);
    // The number comes from the project itself, so the check holds however many blocks a new
    // project starts with.
    EXPECT_EQ(std::size_t(view->GetListCtrl()->GetItemCount()), GetBlockContainer()->GetCount());
    ASSERT_EQ(WindowTitles().size(), 1u);
    EXPECT_EQ(WindowTitles().front(), QString::fromStdString(GetActiveDocument()->GetTitle() + ":Block List"));
    EXPECT_TRUE(IsTicked(ID_USE_BLOCK_LIST));  // the block list is the chosen first view
    EXPECT_TRUE(m_user.Messages().empty());
}

TEST_F(FirstRun, ViewBlockListActivatesOrReopensTheBlockList)
{
    Profile::WriteInt("General", "BlockListAsDefault", 1);
    StartApp();
    Command(ID_FILE_NEW);
    COstWinDoc* document = GetActiveDocument();
    COstMdiChildWnd* list = GetActiveChildFrame();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(Frame().GetToolBar(kBarStandard)->actions().contains(Frame().Action(ID_VIEW_BLOCK_LIST)));

    // Minimised, so that the command has to restore the window as well as activate it.
    list->showMinimized();
    // The second window takes the activation away from the list, and further down it keeps the
    // document open when the list is closed.
    StandInViews alarms({kViewAlarm});
    ASSERT_NE(Frame().OpenView(kViewAlarm), nullptr);
    ASSERT_EQ(GetActiveChildFrame()->GetViewKind(), kViewAlarm);
    Command(ID_VIEW_BLOCK_LIST);
    EXPECT_EQ(GetActiveChildFrame(), list);
    EXPECT_FALSE(list->isMinimized());
    // Still two views: the command found the open list and did not add a third.
    EXPECT_EQ(document->GetViews().size(), 2u);

    // Closed while the project stays open in another window, it comes back as a new window.
    ASSERT_TRUE(list->close());
    // Qt holds a deferred delete back until control returns to an event loop. Sending it by hand
    // makes sure the closed window's view is gone before the views are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(document->GetViews().size(), 1u);
    Command(ID_VIEW_BLOCK_LIST);
    EXPECT_EQ(document->GetViews().size(), 2u);
    ASSERT_NE(GetActiveChildFrame(), nullptr);
    EXPECT_EQ(GetActiveChildFrame()->GetViewKind(), kViewBlockList);
}

TEST_F(FirstRun, UseBlockListChoosesTheFirstViewAmongTheViewsTheProgramHas)
{
    StartApp();
    COstDocTemplate& docTemplate = *m_app->GetDocTemplate();
    // The command is a switch: starting from the empty profile, the first call turns the setting
    // on and the second turns it off.
    Command(ID_USE_BLOCK_LIST);
    EXPECT_TRUE(IsTicked(ID_USE_BLOCK_LIST));
    EXPECT_EQ(docTemplate.GetViewClass(), kViewBlockList);
    Command(ID_USE_BLOCK_LIST);
    EXPECT_FALSE(IsTicked(ID_USE_BLOCK_LIST));
    EXPECT_EQ(docTemplate.GetViewClass(), kViewBlockDiagram);
    EXPECT_EQ(docTemplate.FirstViewKind(), kViewBlockDiagram);

    // The setting decides; open windows keep their views.
    Command(ID_USE_BLOCK_LIST);
    Command(ID_FILE_NEW);
    EXPECT_EQ(GetActiveChildFrame()->GetViewKind(), kViewBlockList);
    Command(ID_USE_BLOCK_LIST);
    Command(ID_FILE_NEW);
    EXPECT_EQ(GetActiveChildFrame()->GetViewKind(), kViewBlockDiagram);
    ASSERT_EQ(docTemplate.GetDocuments().size(), 2u);
    // The front document is the one made while the block list was chosen; it keeps that view
    // although the setting has changed since.
    EXPECT_EQ(docTemplate.GetDocuments().front()->GetViews().front()->GetViewKind(), kViewBlockList);
}

TEST_F(FirstRun, APrintCommandLinePrintsTheProjectAndEnds)
{
    // StartApp is not used here, so the drivers have to be registered by hand before the
    // application starts.
    RegisterShippedDrivers();
    ScopedTempFolder folder("print-command-line");
    const std::filesystem::path project = folder.Path() / "report.tva";
    // Works on a copy in a temporary folder, so the shared test data stay as they are.
    std::filesystem::copy_file(std::filesystem::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva", project);
    const std::filesystem::path pdf = folder.Path() / "report.pdf";
    // The shared printer writes a file here instead of going to a printer of the machine.
    QPrinter& printer = ApplicationPrinter();
    printer.setOutputFileName(QString::fromStdString(pdf.string()));

    m_app = std::make_unique<COstWinApp>();
    const bool goesOn =
        m_app->InitInstance({"tarvikdiva", "-p", project.string()});
    // The printer is shared by the whole process. Its file name is taken back before the first
    // assertion, so no failure can leave it set.
    printer.setOutputFileName({});

    // False tells the caller not to enter the event loop; the status below is then the result of
    // the run.
    EXPECT_FALSE(goesOn);
    EXPECT_EQ(m_app->StartStatus(), 0);
    EXPECT_TRUE(m_user.Messages().empty());
    EXPECT_FALSE(m_app->GetMainFrame()->isVisible());
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // The size only rules out an empty or cut-off file; what is on the pages is not compared.
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
}

TEST_F(FirstRun, ScreenshotOfTheMainWindowWithTheBlockListOfANewProject)
{
    Profile::WriteInt("General", "BlockListAsDefault", 1);
    StartApp();
    // A fixed size keeps the picture the same from run to run, whatever size the window starts
    // with.
    Frame().resize(1024, 700);
    Command(ID_FILE_NEW);
    ASSERT_NE(dynamic_cast<CViewBlockList*>(GetActiveView()), nullptr);
    m_app->OnIdle();
    QCoreApplication::processEvents();  // lets the status bar lay out its new pane texts
    const QString path = QString::fromStdString((BuildFolder() / "main-window.png").string());
    const QPixmap shot = Frame().grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(path));
}

TEST_F(FirstRun, TheGraphicPaletteShowsItsColoursAndNamesThemInATip)
{
    StandInViews graphicEditor({kViewGraphicBlock});
    // The graphic model the user chose (the new-project settings remember it in the profile).
    Profile::WriteString("General", "Terminal", "TARVIK60_400");
    Profile::WriteInt("General", "BlockListAsDefault", 1);
    StartApp();
    Command(ID_FILE_NEW);
    // A new graphic block, made with the block list's New button: its editor opens.
    auto* list = dynamic_cast<CViewBlockList*>(GetActiveView());
    ASSERT_NE(list, nullptr);
    // Queued before the click, because the New button runs the dialog modally and the click
    // returns only after the dialog is closed.
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* header = dynamic_cast<CDiaBlockHeader*>(window); header && header->isVisible()) {
                auto* graphic = Control<QRadioButton>(*header, CDiaBlockHeader::IDC_GRAPHIC);
                // Only an expectation, with a null check after it: an assertion would leave the
                // function before accept, and the open dialog would hold the test up.
                EXPECT_TRUE(graphic && graphic->isEnabled());
                if (graphic)
                    graphic->click();
                header->accept();
            }
    });
    Control<QPushButton>(*list, CViewBlockList::IDC_NEW)->click();
    ASSERT_NE(GetActiveChildFrame(), nullptr);
    ASSERT_EQ(GetActiveChildFrame()->GetViewKind(), kViewGraphicBlock);
    m_app->OnIdle();

    CPaletteBar& palette = *Frame().GetPalette(kBarGraphic);
    ASSERT_TRUE(palette.isVisible());
    palette.grab();  // the first paint places the swatches
    for (int id : {20020, 20021, 20022}) {
        SCOPED_TRACE(id);
        // The palette's controls carry object names made of "Control" and their id, so 20021 is
        // found as Control20021.
        auto* button = palette.findChild<CColorSelectButtonModeLess*>(QStringLiteral("Control%1").arg(id));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->GetSwatch(), nullptr);
        EXPECT_TRUE(button->GetSwatch()->isVisible());
    }

    auto* foreground = palette.findChild<CColorSelectButtonModeLess*>(QStringLiteral("Control20021"));
    // The pointer is moved for code that asks where it is, and the event is sent as well for code
    // that waits for a move.
    QCursor::setPos(foreground->mapToGlobal(QPoint(5, 5)));
    QTest::mouseMove(foreground, QPoint(5, 5));
    EXPECT_EQ(foreground->GetTipText(), QStringLiteral("Palette index: ") + QString::number(foreground->GetColor().GetValue()));
    CBubble& tip = foreground->Balloon();
    // The tip comes after a delay. The wait ends as soon as it is visible and fails after three
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip.isVisible(); }, 3000));
    // The palette with the tip over it, as the user sees them.
    const QRect area = palette.frameGeometry().united(tip.frameGeometry());
    QImage shot(area.size(), QImage::Format_RGB32);
    shot.fill(Qt::darkGray);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&shot);
        painter.drawPixmap(palette.pos() - area.topLeft(), palette.grab());
        painter.drawPixmap(tip.pos() - area.topLeft(), tip.grab());
    }
    const QString path = QString::fromStdString((BuildFolder() / "palette-colour-tip.png").string());
    EXPECT_TRUE(shot.save(path));

    // Left of and above the palette, so off the button, which has to make the tip go away.
    QCursor::setPos(palette.mapToGlobal(QPoint(-200, -200)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tip.isVisible(); }, 3000));
}
