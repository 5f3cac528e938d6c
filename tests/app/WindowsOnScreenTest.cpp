#include "tests/app/WindowsOnScreenSupport.h"
#include "tests/app/GraphicEditorMouse.h"
#include "tests/app/InstalledPrinter.h"
#include "tests/support/NextModalDialog.h"

#include "app/COstMdiChildWnd.h"
#include "app/MenuTable.h"
#include "blockmanager/BlockDiagram.h"
#include "blockmanager/CSymbolManager.h"
#include "blockmanager/CSymbolView.h"
#include "blockmanager/CViewBlockDiagram.h"
#include "core/BrandTexts.h"
#include "core/ObjectTypeIds.h"
#include "core/ObjectTypeTable.h"
#include "dialogs/items/CDiaMacro.h"
#include "dialogs/items/CDiaPrint.h"
#include "dialogs/setup/CDiaSetupNetServices.h"
#include "dialogs/setup/CPeripheralsTreeCtrl.h"
#include "editors/BlockTemplates.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrObject.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupExpansionPorts.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/DTextBlock.h"
#include "model/DTxDynamicKinds.h"
#include "model/ProjectTextIndex.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/COstToolBar.h"
#include "uikit/CPaletteBar.h"
#include "uikit/CommandIds.h"
#include "views/CViewAlarm.h"
#include "views/CViewFKey.h"
#include "views/CViewLed.h"
#include "views/CViewNameList.h"
#include "views/CViewTest.h"
#include "views/CViewTimeCh.h"
#include "views/graphic/CViewGraph.h"
#include "views/text/CViewText.h"

#include <QGroupBox>
#include <QMenu>
#include <QTreeWidget>
#include <QTest>
#include <QToolBar>

#include <fstream>
#include <optional>

namespace {

// TARVIK 30 V4.10: a model with the multi-language views and dialogs.
constexpr std::uint32_t kModel = 117;

// Chooses the command from the context menu of a tree entry, as the user does.
void TriggerMenuCommand(CPeripheralsTreeCtrl& tree, QTreeWidgetItem* entry, int command)
{
    tree.setCurrentItem(entry);
    if (std::unique_ptr<QMenu> menu = tree.BuildContextMenu(entry))
        for (QAction* action : menu->actions())
            if (action->data().toInt() == command)
                return action->trigger();
    ADD_FAILURE() << "no command " << command << " in the menu of \"" << entry->text(0).toStdString() << "\"";
}

// The commands of a new project's menus that open a view or dialog, menu by menu: each menu is a
// test case of its own, so that each runs in a time a slow machine allows.
struct MenuGroup
{
    const char* name;
    std::vector<MenuCommand> commands;
};

void PrintTo(const MenuGroup& group, std::ostream* out)
{
    *out << group.name;
}

const MenuGroup kMenuGroups[] = {
    {"File",
     {{ID_FILE_NEW, "New"},
      {ID_FILE_OPEN, "Open"},
      {ID_FILE_SAVE_AS, "Save as"},
      {30058, "Project settings", "project-settings.png", CDiaProjSet::kChangeTerminal},
      {30060, "Document header"},
      {30285, "Export project transfer file"},
      {ID_FILE_PRINT, "Print", nullptr, CDiaPrint::IDC_PREVIEW},
      {ID_FILE_PRINT_PREVIEW, "Print preview"},
      {ID_FILE_PRINT_SETUP, "Print setup"},
      {30122, "I/O change"},
      {30184, "QLNP station change"}}},
    {"View",
     {{ID_VIEW_BLOCK_LIST, "Block list"},
      {30107, "Block manager"},
      {30055, "Symbol manager"},
      {30121, "I/O cross reference"},
      {30157, "Name list"},
      {30168, "Menu language"},
      {30069, "Graphic editor"},
      {30197, "Choose Unicode font"},
      {ID_WINDOW_NEW, "New window"},
      {ID_TIP_OF_THE_DAY, "Tip of the day"},
      {ID_APP_ABOUT, "About"}}},
    {"Items",
     {{30013, "Function keys"},
      {30014, "LED"},
      {30078, "Alarm groups"},
      {30015, "Alarms", "alarm-view.png"},
      {30064, "Project test", "project-test-view.png"},
      {30016, "Time channels"},
      {30079, "Passwords"},
      {30094, "Message library"},
      {30172, "Macros", nullptr, CDiaMacro::kIdAddMacro},
      {30174, "Data exchange"},
      {30300, "Driver configuration 1"},
      {30004, "System signals"},
      {30003, "Index registers"}}},
    {"Languages",
     {{30288, "New language"},
      {30211, "Languages grid", "languages-grid.png"},
      {30255, "Find"},
      {30251, "Multi language setup"},
      {30212, "Language export"},
      {30249, "Language import"},
      {30254, "Language cross reference"}}},
    {"Setup",
     {{30011, "Date/Time format"},
      {30000, "Online settings"},
      {30002, "Terminal options"},
      {30005, "Alarm settings"},
      {30161, "Peripherals"},
      {30180, "Network services", nullptr, CDiaSetupNetServices::IDC_EDIT},
      {30181, "Network accounts"},
      {30126, "Connection 1"},
      {30127, "Connection 2"},
      {30173, "Recipe settings"}}},
    {"Transfer", {{30051, "Transfer project"}, {30054, "Comm settings"}}},
};

// The check itself: a label whole in its own width but cut off by its group box, a button pushed
// out of its frame and a list column exactly as wide as its text, without the cell's margins, are
// each found; the same window laid out with room is found whole.
TEST(ScreenProblemsCheck, FindsTextsCutOffByTheirFramesAndColumnsWithoutTheirMargins)
{
    const QString label = QString::fromUtf8("Pumpe mit \xC3\x9C" "berdruckventil");
    const QString cell = QString::fromUtf8("\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F \xC3\xA9");
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut" : "whole");
        QDialog window;
        window.resize(500, 300);
        auto* group = new QGroupBox(QStringLiteral("Frame"), &window);
        group->setGeometry(10, 10, cut ? 80 : 400, 90);
        auto* text = new QLabel(label, group);
        text->setGeometry(10, 25, text->sizeHint().width() + 10, 20);
        auto* button = new QPushButton(QStringLiteral("Change..."), group);
        button->setGeometry(40, 50, button->sizeHint().width(), button->sizeHint().height());
        auto* list = new QTreeWidget(&window);
        list->setRootIsDecorated(false);
        list->setHeaderLabels({QStringLiteral("No")});
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{cell}));
        list->setGeometry(10, 110, 300, 150);
        list->header()->setStretchLastSection(false);
        const int textWidth = list->fontMetrics().horizontalAdvance(cell);
        list->header()->resizeSection(0, cut ? textWidth : textWidth + 40);
        window.show();
        QCoreApplication::processEvents();
        std::string found;
        for (const std::string& problem : ScreenProblems(window, window.frameGeometry(), window.frameGeometry()))
            found += problem + "\n";
        EXPECT_EQ(found.find("label \"Pumpe mit") != std::string::npos, cut) << found;
        EXPECT_EQ(found.find("button \"Change...\" cut off by QGroupBox") != std::string::npos, cut) << found;
        EXPECT_EQ(found.find("list column 0 (No)") != std::string::npos, cut) << found;
    }
}

// The program maximised on a new project with two languages, an alarm on a signal no controller
// has, and the data logger offered.
class WindowsOnScreen : public ScreenCheck
{
protected:
    void SetUp() override
    {
        ScreenCheck::SetUp();
        // The transfer finds no port it could open: it says so and sends nothing.
        Profile::WriteString("Serial ports", "COM1", "/nonexistent/tty");
        Profile::WriteInt("General", "BlockListAsDefault", 1);
        Profile::WriteString("General", "U30HistoricalLogger", "Yes");
        StartApp();
        Frame().showMaximized();
        QCoreApplication::processEvents();
        NewProjectOf(kModel);
        // From here on File/New asks for the new project's settings as it does for a user.
        m_app->SetNewProjectDialog(&RunNewProjectSettings);
        m_projectSettings.emplace();
        DProject& project = *GetProject();
        EXPECT_EQ(project.AddTextTable(nullptr, "English"), 0);
        EXPECT_EQ(project.AddTextTable(nullptr, "Deutsch"), 1);
        const std::uint32_t pump = project.AddTextToAllTables("Pump", false);
        ProjectTextIndex::StoreText(*project.FindTextTable(1), pump, "Pumpe mit \xDC" "berdruckventil");
        // An alarm on a signal no controller has, for the project test to find.
        DAlarm alarm;
        alarm.m_ioActive.SetText("ZZ99");
        GetAlarmContainer()->InsertCopyAt(0, alarm);
    }
    void TearDown() override
    {
        ScreenCheck::TearDown();
        m_projectSettings.reset();
    }

    InstalledPrinter m_printer;
    std::optional<ShownProjectSettings> m_projectSettings;
};

class MenuWindowsOnScreen : public WindowsOnScreen, public testing::WithParamInterface<MenuGroup>
{
};

TEST_P(MenuWindowsOnScreen, EveryWindowOfTheMenuFitsTheScreenAndShowsItsTextsWhole)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    ASSERT_TRUE(screen == QSize(1600, 1000) || screen == QSize(1280, 800)) << ScreenSizeName();
    for (const MenuCommand& command : GetParam().commands) {
        SCOPED_TRACE(command.name);
        EXPECT_GT(OpenAndCheck(command), 0) << command.name << " opened no window";
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuWindowsOnScreen, testing::ValuesIn(kMenuGroups),
                         [](const auto& info) { return std::string(info.param.name); });

// The data logger of a model that has one (the firmware 4.20 of the graphic panels).
TEST_F(WindowsOnScreen, TheDataLoggerFitsTheScreenAndShowsItsTextsWhole)
{
    std::uint32_t model = 0;
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
        if (std::string_view(row.name) == "TARVIK70_420")
            model = row.id;
    ASSERT_NE(model, 0u);
    ASSERT_NE(NewProjectOf(model), nullptr);
    EXPECT_GT(OpenAndCheck({30289, "Data logger"}), 0) << "Data logger opened no window";
}

// The peripherals' tree opens the settings of each of its entries as the user does (Enter on the
// entry): among them the expansion slots, whose Settings open the card's; a keyboard added from the
// tree's menu opens its picture from the same menu.
TEST_F(WindowsOnScreen, ThePeripheralsOpenTheSettingsOfEachEntryAndTheKeyboardPicture)
{
    // A card with settings of its own in the first slot.
    GetProjectSetup()->GetExpansionPorts().m_card1Type.SetValue(2);
    bool slotSettings = false;
    bool keyboardPicture = false;
    OnNextDialog([&](QDialog& dialog) {
        auto* tree = dialog.findChild<CPeripheralsTreeCtrl*>();
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(tree->SlotNode(1), nullptr);
        // A keyboard, added from the menu of the keyboard function's entry.
        ASSERT_NE(tree->FunctionNode(DPortSel::kRolePadlix), nullptr);
        TriggerMenuCommand(*tree, tree->FunctionNode(DPortSel::kRolePadlix), CPeripheralsTreeCtrl::kCmdAddKeyboard);
        ASSERT_NE(tree->KeyboardNode(1), nullptr);
        // The tree is built anew after a change: its entries are taken by their place each time.
        for (int place = 0;; ++place) {
            QTreeWidgetItemIterator entry(tree);
            for (int at = 0; *entry && at < place; ++at)
                ++entry;
            if (!*entry)
                break;
            const bool slot = *entry == tree->SlotNode(1);
            tree->setCurrentItem(*entry);
            const int seen = CheckWindowsOpenedBy("Peripherals > Enter on \"" + (*entry)->text(0).toStdString() + "\"",
                                                  [tree] { QTest::keyClick(tree, Qt::Key_Return); }, 1);
            slotSettings = slotSettings || (slot && seen >= 2);
        }
        keyboardPicture = CheckWindowsOpenedBy("Peripherals > Keyboard 1 > Open", [tree] {
            TriggerMenuCommand(*tree, tree->KeyboardNode(1), CPeripheralsTreeCtrl::kCmdOpenKeyboard);
        }, 1) > 0;
    });
    Run(30161);
    EXPECT_TRUE(slotSettings) << "the expansion slots' Settings opened no card settings";
    EXPECT_TRUE(keyboardPicture) << "the keyboard's picture did not open";
}

// What the views' own buttons and commands open, one level deeper than the menus.
struct ViewAction
{
    int viewCommand;  // the menu command that opens the view
    MenuCommand action;  // a command given to the active view, or a button of the view (by its id)
    bool isButton;
};

constexpr ViewAction kViewActions[] = {
    {30015, {CViewAlarm::IDC_IMPORT, "Alarms: Import", nullptr}, true},
    {30015, {CViewAlarm::IDC_SIGNAL_BROWSE, "Alarms: Signal browse", nullptr}, true},
    {30013, {CViewFKey::IDC_TEXT_STRIP, "Function keys: Text strip", nullptr}, true},
    {30013, {CViewFKey::IDC_BROWSE, "Function keys: Browse", nullptr}, true},
    {30014, {CViewLed::IDC_TEXT_STRIP, "LED: Text strip", nullptr}, true},
    {30014, {CViewLed::IDC_BROWSE, "LED: Browse", nullptr}, true},
    {30016, {CViewTimeCh::IDC_BROWSE, "Time channels: Browse", nullptr}, true},
    {30157, {CViewNameList::IDC_EXPORT, "Name list: Export", nullptr}, true},
    {30157, {CViewNameList::IDC_PROPERTIES, "Name list: Properties", nullptr}, true},
    {30107, {30108, "Block manager: Add block", nullptr}, false},
    {30107, {30112, "Block manager: Header", nullptr}, false},
    {30107, {30162, "Block manager: Function keys", nullptr}, false},
    {30107, {30163, "Block manager: Key fields", nullptr}, false},
    {30107, {30153, "Block manager: Settings", nullptr}, false},
    {30064, {CViewTest::IDC_EDIT, "Project test: Edit", nullptr}, true},
    {30055, {CSymbolManager::IDC_CREATE, "Symbol manager: Create", nullptr}, true},
    {30055, {CSymbolManager::IDC_IMPORT, "Symbol manager: Import", nullptr}, true},
};

TEST_F(WindowsOnScreen, TheWindowsTheViewsOpenFitTheScreenAndShowTheirTextsWhole)
{
    for (const ViewAction& row : kViewActions) {
        SCOPED_TRACE(row.action.name);
        Run(row.viewCommand);
        auto* child = dynamic_cast<COstMdiChildWnd*>(Frame().MdiArea().activeSubWindow());
        ASSERT_NE(child, nullptr);
        QWidget& view = *child->GetView();
        // The view's first entry selected, as a user does before asking about it.
        if (auto* list = view.findChild<CQMListCtrl*>(); list && list->GetItemCount() > 0) {
            list->SelectItem(0);
            Q_EMIT list->selectionChangedByUser();
        }
        if (auto* diagram = dynamic_cast<CViewBlockDiagram*>(&view)) {
            diagram->DeselectAll();
            for (const auto& node : diagram->GetDiagram()->Nodes())
                if (node->block && node.get() != diagram->GetDiagram()->Global()) {
                    node->selected = true;
                    break;
                }
        }
        int seen = 0;
        if (row.isButton) {
            auto* button = Control<QAbstractButton>(view, row.action.id);
            if (!button || !button->isEnabled()) {
                ADD_FAILURE() << row.action.name << " is not offered";
                continue;
            }
            seen = CheckWindowsOpenedBy(row.action.name, [button] { button->click(); }, 0, &row.action);
        } else {
            seen = OpenAndCheck(row.action);
        }
        EXPECT_GT(seen, 0) << row.action.name << " opened no window";
    }
}

// Four views opened from the menus: the Window menu lists every window, the active one checked;
// Cascade keeps them usable; closing the active one activates the one used before it and takes
// its palette away.
TEST_F(WindowsOnScreen, TheWindowMenuListsTheWindowsAndCascadeKeepsThemUsable)
{
    for (int id : {30015, 30013, 30016, 30014}) {
        Frame().UpdateCommandUI(Frame().Action(id));
        Frame().Action(id)->trigger();
        QCoreApplication::processEvents();
    }
    QMdiArea& area = Frame().MdiArea();
    const QList<QMdiSubWindow*> windows = area.subWindowList();
    ASSERT_EQ(windows.size(), 5);  // the block list and the four
    QMdiSubWindow* active = area.activeSubWindow();
    ASSERT_NE(active, nullptr);

    QMenu* menu = Frame().GetPopup(MenuKind::Document, kPopupWindow);
    ASSERT_NE(menu, nullptr);
    menu->popup(Frame().mapToGlobal(QPoint(200, 30)));
    QCoreApplication::processEvents();
    std::vector<QAction*> entries;
    for (QAction* action : menu->actions())
        if (action->property("windowListEntry").toBool() && !action->isSeparator())
            entries.push_back(action);
    ASSERT_EQ(entries.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(entries[std::size_t(i)]->text().startsWith(QStringLiteral("&%1 ").arg(i + 1)));
        EXPECT_TRUE(entries[std::size_t(i)]->text().endsWith(windows[i]->windowTitle()));
        EXPECT_EQ(entries[std::size_t(i)]->isChecked(), windows[i] == active);
        EXPECT_EQ(entries[std::size_t(i)]->isCheckable(), windows[i] == active);
    }
    Screenshot(*menu, "window-menu.png");
    menu->hide();

    // A window chosen from the list becomes the active one.
    entries.front()->trigger();
    EXPECT_EQ(area.activeSubWindow(), windows.front());

    Frame().Action(ID_WINDOW_CASCADE)->trigger();
    const QRect work = area.viewport()->rect();
    for (QMdiSubWindow* window : windows) {
        EXPECT_TRUE(work.contains(window->geometry()));
        EXPECT_GE(window->width(), work.width() * 2 / 3 - 1);
        EXPECT_GE(window->height(), work.height() * 2 / 3 - 1);
    }

    // The alarm view shows the Text palette; closed, the window used before it comes back and
    // the palette goes.
    auto* alarms = dynamic_cast<COstMdiChildWnd*>(windows[1]);
    ASSERT_NE(alarms, nullptr);
    ASSERT_EQ(alarms->GetViewKind(), kViewAlarm);
    area.setActiveSubWindow(windows[3]);
    area.setActiveSubWindow(alarms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Frame().GetPalette(kBarText)->isVisible());
    alarms->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(area.activeSubWindow(), windows[3]);
    EXPECT_FALSE(Frame().GetPalette(kBarText)->isVisible());
}

// The Text palette comes up clear of the alarm view's buttons, whether the view fills the work
// area or stands at its right edge, where the palettes float, high or low.
TEST_F(WindowsOnScreen, TheTextPaletteComesUpClearOfTheAlarmViewsButtons)
{
    Run(30015);
    QMdiSubWindow* alarms = Frame().MdiArea().activeSubWindow();
    ASSERT_NE(alarms, nullptr);
    Run(30014);  // the LED view, which has no palette
    QMdiSubWindow* leds = Frame().MdiArea().activeSubWindow();
    ASSERT_NE(leds, alarms);
    enum class Place { Maximised, TopRight, BottomRight };
    for (const Place where : {Place::Maximised, Place::TopRight, Place::BottomRight}) {
        SCOPED_TRACE(int(where));
        if (where == Place::Maximised) {
            alarms->showMaximized();
        } else {
            alarms->showNormal();
            // Low at the right edge the view's buttons stand where the palettes float.
            const QRect area = MdiWorkArea();
            alarms->move(area.right() + 1 - alarms->width(),
                         where == Place::TopRight ? 0 : area.bottom() + 1 - alarms->height());
        }
        // The palette comes up as the view is made active again after the LED view.
        Frame().MdiArea().setActiveSubWindow(leds);
        QCoreApplication::processEvents();
        CPaletteBar* palette = Frame().GetPalette(kBarText);
        ASSERT_FALSE(palette->isVisible());
        Frame().MdiArea().setActiveSubWindow(alarms);
        QCoreApplication::processEvents();
        ASSERT_TRUE(palette->isVisible());
        const QRect place = palette->frameGeometry();
        EXPECT_TRUE(ScreenArea().contains(place)) << Described(place);
        int buttons = 0;
        for (QPushButton* button : alarms->findChildren<QPushButton*>())
            if (button->isVisible()) {
                ++buttons;
                const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
                EXPECT_FALSE(place.intersects(shown))
                    << ShownButtonText(*button).toStdString() << " at " << Described(shown) << " under the palette at "
                    << Described(place);
            }
        EXPECT_GE(buttons, 5);  // Update, Add, Delete, Import, Exit
    }
}

// A view kept where a larger screen had room comes back inside the work area, at its kept size
// where that fits.
TEST_F(WindowsOnScreen, AViewKeptOutsideTheScreenComesBackInsideIt)
{
    Profile::WriteString("Position", "Alarm messages", "1,-1,-1,-1,-1,2400,1300,2900,1700");
    Frame().UpdateCommandUI(Frame().Action(30015));
    Frame().Action(30015)->trigger();
    QCoreApplication::processEvents();
    QMdiSubWindow* alarms = Frame().MdiArea().activeSubWindow();
    ASSERT_NE(alarms, nullptr);
    EXPECT_TRUE(MdiWorkArea().contains(alarms->geometry()));
    EXPECT_EQ(alarms->size(), QSize(500, 400));
}

// The tool bars lie inside the window with every button shown (none squeezed behind an extension
// arrow), in the maximized window and in one too narrow for the bars in one row, also after the
// bars were switched off and on again.
TEST_F(WindowsOnScreen, EveryToolBarLiesInsideTheWindowWithAllItsButtons)
{
    const auto checkBars = [this](const std::string& when) {
        QCoreApplication::processEvents();
        int shown = 0;
        for (QToolBar* bar : Frame().findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
            if (!bar->isVisible() || bar->isFloating())
                continue;
            ++shown;
            const std::string name = bar->windowTitle().toStdString() + " " + when;
            EXPECT_TRUE(Frame().rect().contains(bar->geometry())) << name << ": " << Described(bar->geometry());
            const auto* extension = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
            EXPECT_FALSE(extension && extension->isVisible()) << name << " hides buttons behind its arrow";
        }
        EXPECT_EQ(shown, 3) << when;
    };
    checkBars("at start");
    for (int toggle : {30177, 30177, 30179, 30179})
        Run(toggle);
    checkBars("after the bars were switched off and on");
    Screenshot(Frame(), "tool-bars.png");
    Frame().showNormal();
    Frame().resize(800, 600);
    checkBars("in a window 800 wide");
    Screenshot(Frame(), "tool-bars-narrow.png");
}

// A palette keeps its place from one run to the next; a place the screen no longer has (another
// monitor gone, a smaller screen) comes back inside the work area, whole.
class PalettesBetweenRuns : public ScreenCheck
{
protected:
    // The program on a new project, the view of the command open (none: the first view, the block
    // manager); the palette of the bar as that view shows it.
    CPaletteBar& StartWithPalette(int bar, int viewCommand)
    {
        StartApp();
        NewProjectOf(kModel);
        if (viewCommand)
            Run(viewCommand);
        QCoreApplication::processEvents();
        CPaletteBar* palette = Frame().GetPalette(bar);
        EXPECT_TRUE(palette && palette->isVisible());
        return *palette;
    }
    // Closes the main window as the user does and starts the program again on the same settings.
    CPaletteBar& Restart(int bar, int viewCommand)
    {
        CloseProgram();
        return StartWithPalette(bar, viewCommand);
    }
};

// A palette is made only when first shown: a run that never shows it keeps its place for the next.
TEST_F(PalettesBetweenRuns, ARunThatNeverShowsAPaletteKeepsItsPlace)
{
    const QPoint kept(700, 400);
    StartWithPalette(kBarText, 30015).move(kept);
    CloseProgram();
    StartApp();
    NewProjectOf(kModel);
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame().ExistingPalette(kBarText), nullptr) << "no view showed it";
    EXPECT_EQ(Restart(kBarText, 30015).frameGeometry().topLeft(), kept);
}

TEST_F(PalettesBetweenRuns, APaletteComesBackWhereItWasInsideTheWorkArea)
{
    struct Palette
    {
        const char* name;
        int bar;
        int viewCommand;
    };
    struct Place
    {
        const char* name;
        QPoint at;
        bool kept;  // comes back exactly there; else only inside the work area
    };
    const Palette palettes[] = {{"Block, with the block manager", kBarBlock, 0},
                                {"Text, with the alarm view", kBarText, 30015}};
    const Place places[] = {
        // Below the alarm view's buttons at the right of its window: a place clear of them.
        {"inside", {700, 400}, true},
        {"on a monitor right of the screen", {2400, 300}, false},
        {"above and left of the screen", {-900, -700}, false},
        {"below the screen", {500, 1500}, false},
    };
    for (const Palette& which : palettes) {
        SCOPED_TRACE(which.name);
        CPaletteBar* palette = &StartWithPalette(which.bar, which.viewCommand);
        for (const Place& place : places) {
            SCOPED_TRACE(place.name);
            palette->move(place.at);
            const QSize size = palette->frameGeometry().size();
            palette = &Restart(which.bar, which.viewCommand);
            const QRect shown = palette->frameGeometry();
            EXPECT_TRUE(ScreenArea().contains(shown)) << shown.x() << "," << shown.y();
            EXPECT_EQ(shown.size(), size);
            if (place.kept) {
                EXPECT_EQ(shown.topLeft(), place.at);
            }
        }
        if (COstWinDoc* document = GetActiveDocument())
            document->SetModifiedFlag(false);
        m_app->ExitInstance();
        m_app.reset();
    }
}

// The graphic block editor of a block opened from the block list, its palettes and the dialogs of
// its menus and bars.
TEST_F(ScreenCheck, TheGraphicEditorItsPalettesAndItsDialogsFitTheScreen)
{
    ASSERT_NE(OpenBlockFromList("TARVIK70_410", 0), nullptr);
    Frame().showMaximized();
    QCoreApplication::processEvents();
    QMdiSubWindow* editor = Frame().MdiArea().activeSubWindow();
    ASSERT_NE(editor, nullptr);
    Check(*editor, editor->geometry(), MdiWorkArea(), "Graphic editor");
    int palettes = 0;
    for (int bar : {kBarGraphic, kBarAlign, kBarRectWizard, kBarBlock, kBarText, kBarSymbol})
        if (CPaletteBar* palette = Frame().GetPalette(bar); palette && palette->isVisible()) {
            ++palettes;
            Check(*palette, palette->frameGeometry(), ScreenArea(), palette->windowTitle().toStdString());
        }
    EXPECT_GT(palettes, 0);
    // The library's folder holds a template under a long name.
    const std::filesystem::path library = TestSettingsDir() / "Bibliothek";
    std::filesystem::create_directories(library);
    std::ofstream(library / ("Pumpenstation mit \xC3\x9C" "berdruckventil und R\xC3\xBC" "cksp\xC3\xBClung" +
                             GetProductText(TerminalBrand::Tarvik, kProductLibraryExtension)))
        << "\n";
    struct KeptTemplateFolder
    {
        QString before = CDlgGrGroupTemplates::GetGroupTemplateFolder();
        ~KeptTemplateFolder() { CDlgGrGroupTemplates::SetGroupTemplateFolder(before); }
    } keptFolder;
    CDlgGrGroupTemplates::SetGroupTemplateFolder(QString::fromStdString(library.string()));
    for (const MenuCommand& command : {MenuCommand{30072, "Grid settings", nullptr},
                                       MenuCommand{30019, "Block header", nullptr},
                                       MenuCommand{30069, "Graphic editor settings", nullptr},
                                       MenuCommand{30150, "Library", nullptr}}) {
        SCOPED_TRACE(command.name);
        EXPECT_GT(OpenAndCheck(command), 0) << command.name << " opened no window";
    }

    // "Message..." places a message object, whose sheet opens.
    auto& view = dynamic_cast<CViewGraph&>(*GetActiveView());
    EXPECT_GT(CheckWindowsOpenedBy("Message", [&] {
        Run(30109);
        QTest::mouseClick(view.GetCanvas(), Qt::LeftButton, {}, EditorWindowPoint(view, 20, 20));
    }, 0), 0);
    // "Create series..." of two objects drawn and selected.
    for (const QPoint at : {QPoint(20, 60), QPoint(80, 60)}) {
        Run(30032);
        DragOnEditor(view, at, at + QPoint(40, 30));
    }
    Run(30151);
    EXPECT_GT(OpenAndCheck({30123, "Create series", nullptr}), 0);
}

// Every kind of object a block holds, each opened in its property sheet by a double click on it in
// its editor: the graphic objects in the graphic block editor, the text-block objects in the text
// block editor. Each group of kinds is a test case of its own.
struct SheetKinds
{
    const char* name;
    bool graphic;
    std::vector<std::uint32_t> types;
};

void PrintTo(const SheetKinds& kinds, std::ostream* out)
{
    *out << kinds.name;
}

const SheetKinds kSheetKinds[] = {
    {"Shapes", true,
     {kTypeGrLine, kTypeGrEllipse, kTypeGrRectangle, kTypeGrArc, kTypeGrStaticSymbol, kTypeGrStaticText}},
    {"Keys", true, {kTypeGrJump, kTypeGrKeyBox, kTypeGrTouchKey, kTypeGrLibText, kTypeGrTCPIPCmdPrompt}},
    {"Digital", true, {kTypeGrDigText, kTypeGrDigSymbol, kTypeGrDigFill, kTypeGrOPC, kTypeGrMultiSymbol}},
    {"Analog", true, {kTypeGrAnaNumeric, kTypeGrAnaBar, kTypeGrAnaVU, kTypeGrAnaSlide, kTypeGrAnaSMeter}},
    {"Values", true, {kTypeGrAscii, kTypeGrAnaFill, kTypeGrMultipleChoice, kTypeGrNumericTable}},
    {"Charts", true, {kTypeGrTrend, kTypeGrDiagram, kTypeGrClockAnalog, kTypeGrClockDigital}},
    {"Alarms", true, {kTypeGrAlarmBanner, kTypeGrSysMonitor}},
    {"TextBlock", false,
     {kTypeTxAnaNumeric, kTypeTxAnaBar, kTypeTxDigText, kTypeTxDateTime, kTypeTxText, kTypeTxLibText}},
};

// The offered model that has the most of the kinds; they are taken out of kinds. Empty when no
// offered model has any of them.
std::string ModelWithMostOf(std::vector<std::uint32_t>& kinds)
{
    std::string best;
    std::vector<std::uint32_t> bestHas;
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable()) {
        if (GetTerminalModelRegistry().IsHidden(row.id))
            continue;
        const std::unique_ptr<Terminal> terminal = CreateTerminal(row.id);
        std::vector<std::uint32_t> has;
        for (std::uint32_t kind : kinds)
            if (terminal && terminal->HasObjectKind(kind))
                has.push_back(kind);
        if (has.size() > bestHas.size()) {
            best = row.name;
            bestHas = has;
        }
    }
    std::erase_if(kinds, [&](std::uint32_t kind) { return std::ranges::count(bestHas, kind) > 0; });
    return best;
}

class ObjectSheetsOnScreen : public ScreenCheck, public testing::WithParamInterface<SheetKinds>
{
protected:
    // The program on a new project of the model, its block (graphic 0 or text 1) open in its editor.
    CView* OpenEditor(const std::string& model, bool graphic)
    {
        if (m_app) {
            if (COstWinDoc* document = GetActiveDocument())
                document->SetModifiedFlag(false);
            m_app->ExitInstance();
            m_app.reset();
            QCoreApplication::processEvents();
        }
        CView* editor = OpenBlockFromList(model.c_str(), graphic ? 0 : 1);
        Frame().showMaximized();
        QCoreApplication::processEvents();
        return editor;
    }

    // Puts an object of the kind into the graphic editor's block at the place; a double click on it
    // opens its sheet. The number of windows checked.
    int OpenGraphicSheet(CViewGraph& editor, std::uint32_t kind, QPoint at)
    {
        std::unique_ptr<DBase> made = CreateObjectOfType(kind);
        if (!made) {
            ADD_FAILURE() << "no object of kind " << kind;
            return 0;
        }
        auto* shape = static_cast<DGrObject*>(made.get());
        shape->SetX(at.x());
        shape->SetY(at.y());
        shape->SetWidth(40);  // objects of a free size are made empty here
        shape->SetHeight(30);
        const GrRect rect = shape->GetRect();
        editor.GetGraphicBlock()->AddTail(std::move(made));
        editor.GetCanvas()->update();
        QCoreApplication::processEvents();
        const QPoint on = EditorWindowPoint(editor, (rect.Left() + rect.Right()) / 2, (rect.Top() + rect.Bottom()) / 2);
        return CheckWindowsOpenedBy(KindName(kind), [&editor, on] { MouseDoubleClick(editor.GetCanvas(), on); }, 0);
    }

    // The same for a text-block object at the start of a row of the text editor.
    int OpenTextSheet(CViewText& editor, std::uint32_t kind, int row)
    {
        std::unique_ptr<DBase> made = CreateObjectOfType(kind);
        if (!made) {
            ADD_FAILURE() << "no object of kind " << kind;
            return 0;
        }
        TxCell cell{std::uint32_t(row), 0};
        auto object = std::unique_ptr<DTxObject>(static_cast<DTxObject*>(made.release()));
        if (!editor.GetTextBlock()->InsertObjectAt(cell, std::move(object))) {
            ADD_FAILURE() << KindName(kind) << " has no place in row " << row;
            return 0;
        }
        editor.GetCanvas()->update();
        QCoreApplication::processEvents();
        const QPoint on = editor.GetGridRect().topLeft() +
                          QPoint(editor.CellWidth() / 2, editor.CellHeight() * row + editor.CellHeight() / 2);
        return CheckWindowsOpenedBy(KindName(kind), [&editor, on] { MouseDoubleClick(editor.GetCanvas(), on); }, 0);
    }

    static std::string KindName(std::uint32_t kind)
    {
        const char* key = KeyNameOfType(kind);
        return key ? key : "kind " + std::to_string(kind);
    }
};

TEST_P(ObjectSheetsOnScreen, EveryKindsSheetFitsTheScreenAndShowsItsTextsWhole)
{
    const SheetKinds& kinds = GetParam();
    std::vector<std::uint32_t> left = kinds.types;
    while (!left.empty()) {
        std::vector<std::uint32_t> these = left;
        const std::string model = ModelWithMostOf(left);
        ASSERT_FALSE(model.empty()) << "no model offers kind " << left.front();
        SCOPED_TRACE(model);
        std::erase_if(these, [&](std::uint32_t kind) { return std::ranges::count(left, kind) > 0; });
        CView* view = OpenEditor(model, kinds.graphic);
        ASSERT_NE(view, nullptr);
        int place = 0;
        for (std::uint32_t kind : these) {
            SCOPED_TRACE(KindName(kind));
            int seen = 0;
            if (kinds.graphic) {
                auto* editor = dynamic_cast<CViewGraph*>(view);
                ASSERT_NE(editor, nullptr);
                seen = OpenGraphicSheet(*editor, kind, QPoint(10 + (place % 4) * 55, 10 + (place / 4) * 45));
            } else {
                auto* editor = dynamic_cast<CViewText*>(view);
                ASSERT_NE(editor, nullptr);
                seen = OpenTextSheet(*editor, kind, place);
            }
            ++place;
            EXPECT_GT(seen, 0) << KindName(kind) << ": a double click opened no sheet";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ObjectSheetsOnScreen, testing::ValuesIn(kSheetKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// The symbol editor of a symbol of the library, opened from the symbol manager, and its dialogs.
TEST_F(ScreenCheck, TheSymbolEditorAndItsDialogsFitTheScreen)
{
    StartApp();
    Frame().showMaximized();
    NewProjectOf(kModel);
    DSymbolContainer& library = *GetSymbolContainer();
    std::unique_ptr<DSymbol> symbol = library.CreateSymbol();
    symbol->m_name.SetText("PUMPE");
    ASSERT_EQ(symbol->CreateBlankBitmap(32, 24), 1);
    ASSERT_NE(library.AddSymbolCopy(*symbol), nullptr);
    Run(30055);
    auto& manager = dynamic_cast<CSymbolManager&>(*GetActiveView());
    manager.GetListCtrl()->SelectItem(0);
    Q_EMIT manager.GetListCtrl()->selectionChangedByUser();
    Control<QAbstractButton>(manager, CSymbolManager::IDC_EDIT)->click();
    QCoreApplication::processEvents();
    ASSERT_NE(dynamic_cast<CSymbolView*>(GetActiveView()), nullptr);
    QMdiSubWindow* editor = Frame().MdiArea().activeSubWindow();
    Check(*editor, editor->geometry(), MdiWorkArea(), "Symbol editor");
    EXPECT_GT(OpenAndCheck({30140, "Resize", nullptr}), 0);
}

// The main window without a project: the windows of its own menus.
TEST_F(ScreenCheck, TheWindowsOfTheMenusWithoutAProjectFitTheScreen)
{
    const ShownProjectSettings shown;
    StartApp();
    Frame().showMaximized();
    QCoreApplication::processEvents();
    // A driver list on disk, for the list of drivers from disk to show.
    const std::string list = (TestSettingsDir() / "drivers.osd").string();
    std::ofstream(list, std::ios::binary) << "ACPU32\tA controllers\t9.9.9\tintern.cab\r\n";
    const MenuCommand commands[] = {
        {ID_FILE_NEW, "New", nullptr, CDiaProjSet::kChangeTerminal},
        {ID_FILE_PRINT_SETUP, "Print setup", nullptr},
        {30165, "Update drivers from the Internet", nullptr},
        {30166, "Update drivers from disk", nullptr, 0, list.c_str()},
    };
    for (const MenuCommand& command : commands) {
        SCOPED_TRACE(command.name);
        EXPECT_GT(OpenAndCheck(command), 0) << command.name << " opened no window";
    }
    EXPECT_EQ(GetActiveDocument(), nullptr);
}

} // namespace
