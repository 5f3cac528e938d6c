/*
 * Drives the peripherals tree against real project models: how ports, cards and functions are laid
 * out, and how drags, context menus and property dialogs change the project. A test usually makes
 * a project, sets ports or card types in its setup, and then calls InitTree, which builds the
 * nodes from that state; a later change from outside needs RebuildTree. User actions run the other
 * way, from the tree into the port selection, and the tests read the result back through PortOf
 * and freshly looked-up nodes. The recording host notes whether the document was marked as
 * modified.
 */
#include "dialogs/setup/CDiaSetupPeripherals.h"
#include "dialogs/setup/CDiaSelectPLC.h"
#include "dialogs/setup/CPeripheralsTreeCtrl.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "drivers/DriverDll.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "model/DJkey.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupExpansionPorts.h"
#include "model/ProjectAccessors.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "tests/dialogs/ShippedDriversTest.h"
#include "tests/support/FakeTerminal.h"
#include "tests/support/TestSettings.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/DialogBuilder.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Tree = CPeripheralsTreeCtrl;

std::string TextOf(const QTreeWidgetItem* node)
{
    return node ? node->text(0).toStdString() : std::string("<none>");
}

// A submenu is listed under its menu's title, a plain entry under its action's text, ampersands
// included, so both kinds compare with one list.
std::vector<std::string> MenuTexts(const QMenu& menu)
{
    std::vector<std::string> texts;
    for (const QAction* action : menu.actions())
        texts.push_back(action->menu() ? action->menu()->title().toStdString() : action->text().toStdString());
    return texts;
}

// The text must match exactly, with its ampersand; null means the menu has no such entry, which
// some tests expect.
QAction* MenuAction(const QMenu& menu, const char* text)
{
    for (QAction* action : menu.actions())
        if (action->text() == QLatin1String(text) || (action->menu() && action->menu()->title() == QLatin1String(text)))
            return action;
    return nullptr;
}

// The top byte of the node data holds the kind and the next byte the function number: with
// kFunctionNode on top and 0x0B below it, the result is 11. A node of another kind gives 0, which
// is no function, as numbers start at 1.
int FunctionOf(const QTreeWidgetItem* node)
{
    const std::uint32_t data = Tree::NodeData(node);
    return data >> 24 == Tree::kFunctionNode ? int((data >> 16) & 0xFF) : 0;
}

// A project of a real model with the shipped drivers, current for the tree.
class PeripheralsTreeTest : public ShippedDriversTest
{
protected:

    void NewProject(std::uint32_t model)
    {
        ASSERT_TRUE(NewProjectFor(m_main, model));
        ASSERT_NE(GetProjectSetup(), nullptr);
    }
    DSetup& ProjectSetup() { return *GetProjectSetup(); }
    std::uint32_t PortOf(int function) { return ProjectSetup().GetPortSel().GetRolePort(function); }

    // The recorders are declared ahead of m_main, so they are built before it and destroyed after
    // it.
    RecordingHost m_host;
    RecordingUserInteraction m_user;
    DMain m_main;
};

TEST_F(PeripheralsTreeTest, AModelWithoutPortsShowsOnlyUnusedFunctions)
{
    NewProject(131);
    FakeTerminal standIn;
    ScopedCurrentTerminal current(&standIn);
    Tree tree;
    tree.InitTree();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0), tree.UnusedNode());
    EXPECT_EQ(TextOf(tree.UnusedNode()), "Unused functions");
    for (int function = 1; function <= Tree::kFunctionCount; ++function)
        if (QTreeWidgetItem* node = tree.FunctionNode(function)) {
            EXPECT_EQ(node->parent(), tree.UnusedNode()) << function;
        }
}

TEST_F(PeripheralsTreeTest, BuiltInPortsCardsAndFunctionsAsTheModelHasThem)
{
    // The models differ in the port's caption and in connectionChild, which says whether the first
    // child of port 1 is its connection and not a function.
    struct Case
    {
        std::uint32_t model;
        const char* port1;
        bool connectionChild;
    } cases[] = {{92, "RS-232C  (", false}, {131, "Port1  (", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        NewProject(c.model);
        Tree tree;
        tree.InitTree();
        const std::string port1 = TextOf(tree.BuiltInPortNode(1));
        // With position 0, rfind can match at the very start and nowhere else, so this is a prefix
        // test; the text between the brackets is left open.
        EXPECT_EQ(port1.rfind(c.port1, 0), 0u) << port1;
        EXPECT_EQ(port1.back(), ')');
        QTreeWidgetItem* first = tree.BuiltInPortNode(1)->child(0);
        ASSERT_NE(first, nullptr);
        // A connection node carries the same data as its port, so equal data together with no
        // function number tells it from a function's node.
        EXPECT_EQ(Tree::NodeData(first) == Tree::NodeData(tree.BuiltInPortNode(1)) && FunctionOf(first) == 0,
                  c.connectionChild);
        if (c.connectionChild) {
            EXPECT_EQ(TextOf(first), ProjectSetup().GetRS232Config().m_connection.GetText());
        }
        // Under each parent the functions keep the tree's order.
        const std::vector<int> order{1, 2, 3, 4, 11, 5, 6, 9, 10, 7, 8};
        // Positions in the list must rise among siblings: function 11 sits at position 4 and
        // function 5 at position 5, so 11 has to come before 5. Children that are no functions are
        // passed over.
        for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
            int last = -1;
            for (int i = 0; i < (*it)->childCount(); ++i)
                if (const int function = FunctionOf((*it)->child(i))) {
                    const int at = int(std::find(order.begin(), order.end(), function) - order.begin());
                    EXPECT_GT(at, last) << TextOf(*it);
                    last = at;
                }
        }
    }
}

TEST_F(PeripheralsTreeTest, ACardOfOnePortStandsForItAndTakesItsDrops)
{
    NewProject(137);
    DSetupExpansionPorts& ports = ProjectSetup().GetExpansionPorts();
    // The parallel card's serial ports are not on this model: its parallel port is its only one.
    struct Case
    {
        std::uint32_t cardType;
        int function;
        int port;
    } cases[] = {{8, DPortSel::kRolePrinter, 9}, {10, DPortSel::kRoleTcpIp1, 13}, {10, DPortSel::kRolePrinter, 0}};
    // Port 0 stands for a refused drop: card type 8 takes the printer on port 9, while type 10
    // takes the first connection on port 13 but not the printer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cardType);
        ports.m_card2Type.SetValue(c.cardType);
        Tree tree;
        tree.InitTree();
        ASSERT_NE(tree.CardNode(2), nullptr);
        EXPECT_EQ(tree.CardNode(2)->parent(), tree.SlotNode(2));
        // With a single port the card gets no port nodes below it, so the card node itself is the
        // drop target; the slot above it refuses the same function.
        for (int index = 1; index <= 3; ++index)
            EXPECT_EQ(tree.CardPortNode(2, index), nullptr);
        EXPECT_EQ(tree.GetDropPort(tree.CardNode(2), c.function), c.port);
        EXPECT_EQ(tree.GetDropPort(tree.SlotNode(2), c.function), 0);
    }
}

TEST_F(PeripheralsTreeTest, DropsGoWhereTheModelAcceptsThem)
{
    NewProject(131);
    ProjectSetup().GetPortSel().SetFunctionPort(DPortSel::kRolePrinter, DPortSel::kPortRS422);
    Tree tree;
    tree.InitTree();
    QTreeWidgetItem* printer = tree.FunctionNode(DPortSel::kRolePrinter);
    ASSERT_NE(printer, nullptr);
    ASSERT_EQ(printer->parent(), tree.BuiltInPortNode(2));
    ASSERT_TRUE(tree.BeginDrag(printer));
    EXPECT_EQ(tree.BlinkImage(), 19);
    struct Case
    {
        const char* name;
        QTreeWidgetItem* node;
        int port;
    } cases[] = {
        {"own parent", tree.BuiltInPortNode(2), 0},
        {"itself", printer, 0},
        {"the other port", tree.BuiltInPortNode(1), DPortSel::kPortRS232},
        {"unused functions", tree.UnusedNode(), DPortSel::kPortNone},
        {"a function", tree.FunctionNode(DPortSel::kRoleController1), 0},
    };
    // The port asked for and the target list must agree: a node is listed exactly when its port is
    // not 0. Dropping on the own parent or on itself would move nothing, so both give 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tree.GetDropPort(c.node, DPortSel::kRolePrinter), c.port);
        const auto& targets = tree.DropTargets();
        EXPECT_EQ(std::find(targets.begin(), targets.end(), c.node) != targets.end(), c.port != 0);
    }
    // A refused drop beeps and changes nothing.
    tree.DragOver(tree.BuiltInPortNode(2));
    // Without a highlighted node Drop returns false, yet it still ends the drag, so a new one can
    // begin.
    EXPECT_EQ(tree.DropHighlight(), nullptr);
    EXPECT_FALSE(tree.Drop());
    EXPECT_FALSE(tree.IsDragging());
    EXPECT_EQ(PortOf(DPortSel::kRolePrinter), std::uint32_t(DPortSel::kPortRS422));
    EXPECT_EQ(m_host.modifiedCalls, 0);

    ASSERT_TRUE(tree.BeginDrag(tree.FunctionNode(DPortSel::kRolePrinter)));
    tree.DragOver(tree.UnusedNode());
    EXPECT_TRUE(tree.Drop());
    EXPECT_EQ(PortOf(DPortSel::kRolePrinter), std::uint32_t(DPortSel::kPortNone));
    EXPECT_EQ(tree.FunctionNode(DPortSel::kRolePrinter)->parent(), tree.UnusedNode());
    EXPECT_TRUE(tree.FunctionNode(DPortSel::kRolePrinter)->isSelected());
    EXPECT_TRUE(m_host.documentModified);
}

TEST_F(PeripheralsTreeTest, AChildOfTheDraggedNodeIsNoTargetAndADragWithoutTargetsDoesNotStart)
{
    NewProject(131);
    ProjectSetup().GetPortSel().SetFunctionPort(DPortSel::kRoleController1, DPortSel::kPortRS232);
    Tree tree;
    tree.InitTree();
    QTreeWidgetItem* controller = tree.FunctionNode(DPortSel::kRoleController1);
    ASSERT_NE(tree.DriverNode(1), nullptr);
    ASSERT_TRUE(tree.BeginDrag(controller));
    EXPECT_EQ(tree.GetDropPort(tree.DriverNode(1), DPortSel::kRoleController1), 0);
    // CancelDrag returns true when there was a drag to end; the second call finds none.
    EXPECT_TRUE(tree.CancelDrag());
    EXPECT_FALSE(tree.CancelDrag());

    // On the stand-in model the only node is "Unused functions", the functions' own parent.
    FakeTerminal standIn;
    ScopedCurrentTerminal current(&standIn);
    tree.RebuildTree();
    for (int function = 1; function <= Tree::kFunctionCount; ++function)
        if (QTreeWidgetItem* node = tree.FunctionNode(function)) {
            EXPECT_FALSE(tree.BeginDrag(node)) << function;
        }
    EXPECT_FALSE(tree.IsDragging());
}

TEST_F(PeripheralsTreeTest, AConnectionDroppedOnABuiltInPortGetsItsDefaults)
{
    NewProject(131);
    DPortSel& selection = ProjectSetup().GetPortSel();
    selection.SetFunctionPort(DPortSel::kRoleTcpIp1, DPortSel::kPortNone);
    // A rate other than the expected 57600 shows that the drop itself wrote the default.
    ProjectSetup().GetRS232Config().m_baudrate.SetValue(9600);
    Tree tree;
    tree.InitTree();
    ASSERT_NE(tree.FunctionNode(DPortSel::kRoleTcpIp1), nullptr);
    ASSERT_TRUE(tree.BeginDrag(tree.FunctionNode(DPortSel::kRoleTcpIp1)));
    tree.DragOver(tree.BuiltInPortNode(1));
    ASSERT_EQ(tree.DropHighlight(), tree.BuiltInPortNode(1));
    ASSERT_TRUE(tree.Drop());
    EXPECT_EQ(PortOf(DPortSel::kRoleTcpIp1), std::uint32_t(DPortSel::kPortRS232));
    EXPECT_EQ(ProjectSetup().GetRS232Config().m_baudrate.GetValue(), 57600u);
    EXPECT_EQ(tree.FunctionNode(DPortSel::kRoleTcpIp1)->parent(), tree.BuiltInPortNode(1));
}

TEST_F(PeripheralsTreeTest, TheConnectionMenuMovesTheFunctionAndPropertiesFollowTheLaunchers)
{
    NewProject(131);
    ProjectSetup().GetPortSel().SetFunctionPort(DPortSel::kRolePrinter, DPortSel::kPortRS422);
    Tree tree;
    tree.InitTree();
    // Registering an empty factory takes the printer's dialog away, so the menu offers no
    // properties; the former factory is kept to be put back at the end.
    SetupDialogFactory previous = RegisterSetupDialog(SetupDialog::Printer, {});
    auto menu = tree.BuildContextMenu(tree.FunctionNode(DPortSel::kRolePrinter));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuTexts(*menu), std::vector<std::string>{"&Connection"});
    QMenu* connection = MenuAction(*menu, "&Connection")->menu();
    QAction* port1 = nullptr;
    for (QAction* action : connection->actions())
        if (action->text() == QLatin1String("Port1"))
            port1 = action;
    ASSERT_NE(port1, nullptr);
    port1->trigger();
    EXPECT_EQ(PortOf(DPortSel::kRolePrinter), std::uint32_t(DPortSel::kPortRS232));
    EXPECT_EQ(tree.FunctionNode(DPortSel::kRolePrinter)->parent(), tree.BuiltInPortNode(1));
    EXPECT_TRUE(m_host.documentModified);

    // With its launcher's dialog the printer offers "&Properties", and opens it.
    int opened = 0;
    // Counts the call and returns no dialog, so nothing modal runs and the test needs no one to
    // close it.
    RegisterSetupDialog(SetupDialog::Printer, [&opened](const SetupDialogArguments&) {
        ++opened;
        return std::unique_ptr<QDialog>();
    });
    // The menu's entries are settled when it is built, so the new factory shows up in a fresh
    // menu.
    menu = tree.BuildContextMenu(tree.FunctionNode(DPortSel::kRolePrinter));
    ASSERT_NE(MenuAction(*menu, "&Properties"), nullptr);
    EXPECT_EQ(menu->defaultAction(), MenuAction(*menu, "&Properties"));
    MenuAction(*menu, "&Properties")->trigger();
    EXPECT_EQ(opened, 1);
    // The registered lambda holds a reference to the local opened, so it must be replaced before
    // the test returns.
    RegisterSetupDialog(SetupDialog::Printer, std::move(previous));
}

TEST_F(PeripheralsTreeTest, KeyboardsAreAddedUpToFourAndDeleted)
{
    NewProject(131);
    Tree tree;
    tree.InitTree();
    QTreeWidgetItem* network = tree.FunctionNode(DPortSel::kRolePadlix);
    ASSERT_NE(network, nullptr);
    // The menu and the nodes are fetched anew in each round, since adding a keyboard changes the
    // tree; the keyboards get the numbers 1 to 4 in turn.
    for (int added = 1; added <= Tree::kMaxKeyboards; ++added) {
        auto menu = tree.BuildContextMenu(tree.FunctionNode(DPortSel::kRolePadlix));
        ASSERT_NE(MenuAction(*menu, "&Add Keyboard"), nullptr) << added;
        MenuAction(*menu, "&Add Keyboard")->trigger();
        ASSERT_NE(tree.KeyboardNode(added), nullptr);
        EXPECT_EQ(tree.KeyboardNode(added)->parent(), tree.FunctionNode(DPortSel::kRolePadlix));
    }
    EXPECT_EQ(ProjectSetup().GetJkeys().GetCount(), 4u);
    auto full = tree.BuildContextMenu(tree.KeyboardNode(2));
    EXPECT_EQ(MenuAction(*full, "&Add Keyboard"), nullptr);
    MenuAction(*full, "&Delete Keyboard")->trigger();
    EXPECT_EQ(ProjectSetup().GetJkeys().FindByStation(2), nullptr);
    EXPECT_EQ(tree.KeyboardNode(2), nullptr);
    // The lowest free number comes back first.
    auto again = tree.BuildContextMenu(tree.KeyboardNode(4));
    // Stations 1, 3 and 4 are taken at this point, so the new keyboard gets 2 and not 5.
    MenuAction(*again, "&Add Keyboard")->trigger();
    EXPECT_NE(ProjectSetup().GetJkeys().FindByStation(2), nullptr);
    EXPECT_TRUE(m_host.documentModified);
}

TEST_F(PeripheralsTreeTest, ConnectionOneOpensTheSerialDialogUnderPortOneAndNothingUnderACardOfType7)
{
    NewProject(131);
    DPortSel& selection = ProjectSetup().GetPortSel();
    selection.GetFieldByRole(DPortSel::kRoleTcpIp1)->SetPort(DPortSel::kPortRS232);
    Tree tree;
    tree.InitTree();
    ASSERT_EQ(tree.FunctionNode(DPortSel::kRoleTcpIp1)->parent(), tree.BuiltInPortNode(1));
    QString opened;
    // OpenProperties blocks while its modal dialog is up, so the closing step is queued first and
    // runs in the dialog's own event loop.
    QTimer::singleShot(0, [&opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = dialog->windowTitle();
            dialog->reject();
        }
    });
    EXPECT_TRUE(tree.OpenProperties(tree.FunctionNode(DPortSel::kRoleTcpIp1), true));
    EXPECT_EQ(opened, QStringLiteral("Serial TCP/IP Connection"));

    // The same connection on the port of a card of type 7.
    ProjectSetup().GetExpansionPorts().m_card1Type.SetValue(7);
    const int cardPort = ProjectSetup().GetExpansionPorts().GetCardPort(1, 1);
    ASSERT_GT(cardPort, 1);
    selection.GetFieldByRole(DPortSel::kRoleTcpIp1)->SetPort(std::uint32_t(cardPort));
    tree.RebuildTree();
    QTreeWidgetItem* node = tree.FunctionNode(DPortSel::kRoleTcpIp1);
    ASSERT_EQ(node->parent(), tree.CardNode(1));
    opened.clear();
    QTimer::singleShot(0, [&opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = dialog->windowTitle();
            dialog->reject();
        }
    });
    // With false the call answers whether properties are offered and opens nothing. Here it still
    // says true, although opening them shows no dialog.
    EXPECT_TRUE(tree.OpenProperties(node, false));
    tree.OpenProperties(node, true);
    // No modal loop ran the queued timer, so it is run here, while opened, which it holds by
    // reference, still exists.
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty());
}

// Controller 1's node runs the driver choice (the test drivers); a driver that shares the terminal
// brings controller 2's choice, and the tree shows the new driver.
TEST_F(PeripheralsTreeTest, TheControllerNodeChoosesTheDriverAndTheTreeFollows)
{
    SetDriverAppFlags(0x02);
    // The directory and the one driver given by its full path must be in the flushed profile
    // before the driver choice looks for brands.
    Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DIALOG_PLUGIN_DIR);
    Profile::WriteSharedString("HMI Drivers", "Demo", (std::filesystem::path(HMI_DRIVER_DIR) / "DEMO32.so").string());
    Profile::Flush();
    NewProject(131);
    Tree tree;
    tree.InitTree();
    ASSERT_NE(tree.FunctionNode(DPortSel::kRoleController1), nullptr);
    EXPECT_TRUE(tree.OpenProperties(tree.FunctionNode(DPortSel::kRoleController1), false));
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (const auto& [id, text] : {std::pair{CDiaSelectPLC::kBrandList, "Acme"}, {CDiaSelectPLC::kProtocolList, "Acme one"}}) {
            auto* list = Control<QListWidget>(*dialog, id);
            const auto items = list->findItems(QString::fromLatin1(text), Qt::MatchContains);
            ASSERT_FALSE(items.isEmpty()) << text;
            list->setCurrentItem(items.front());
        }
        dialog->accept();
    });
    EXPECT_TRUE(tree.OpenProperties(tree.FunctionNode(DPortSel::kRoleController1), true));
    ASSERT_NE(tree.DriverNode(1), nullptr);
    EXPECT_NE(TextOf(tree.DriverNode(1)).find("Acme one"), std::string::npos) << TextOf(tree.DriverNode(1));
    ASSERT_NE(tree.FunctionNode(DPortSel::kRoleController2), nullptr);
    EXPECT_TRUE(tree.OpenProperties(tree.FunctionNode(DPortSel::kRoleController2), false));
}

// The dialog through the mouse: the printer dragged from port 2 to port 1; Escape during a drag
// ends only the drag.
TEST_F(PeripheralsTreeTest, TheDialogDragsWithTheMouseAndEscapeEndsOnlyTheDrag)
{
    NewProject(131);
    ProjectSetup().GetPortSel().SetFunctionPort(DPortSel::kRolePrinter, DPortSel::kPortRS422);
    CDiaSetupPeripherals dialog;
    dialog.show();
    Tree& tree = dialog.Tree();
    QWidget* viewport = tree.viewport();
    // Computed at the moment of use, because rows shift when the tree changes.
    const auto centre = [&tree](QTreeWidgetItem* node) { return tree.visualItemRect(node).center(); };

    QTest::mousePress(viewport, Qt::LeftButton, {}, centre(tree.FunctionNode(DPortSel::kRolePrinter)));
    // The drag is checked after the first move, which may well lead onto the printer's own port,
    // although that is no drop target.
    QTest::mouseMove(viewport, centre(tree.BuiltInPortNode(2)));
    ASSERT_TRUE(tree.IsDragging());
    // The key goes to the dialog, which would close on it; while a drag is on, the drag takes it
    // instead.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(tree.IsDragging());
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(tree.BuiltInPortNode(2)));

    QTest::mousePress(viewport, Qt::LeftButton, {}, centre(tree.FunctionNode(DPortSel::kRolePrinter)));
    QTest::mouseMove(viewport, centre(tree.UnusedNode()));
    // Passing over the unused functions first shows that the highlight follows the pointer and
    // ends on the last node.
    QTest::mouseMove(viewport, centre(tree.BuiltInPortNode(1)));
    ASSERT_TRUE(tree.IsDragging());
    EXPECT_EQ(tree.DropHighlight(), tree.BuiltInPortNode(1));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(tree.BuiltInPortNode(1)));
    EXPECT_FALSE(tree.IsDragging());
    EXPECT_EQ(PortOf(DPortSel::kRolePrinter), std::uint32_t(DPortSel::kPortRS232));

    // With no drag left, the same key now closes the dialog.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
