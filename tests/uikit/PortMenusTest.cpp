/*
 * Checks, with one terminal model made current, that a printer port menu and a connection combo
 * box are filled with the expected entries, each carrying its number as item data and the present
 * choice preselected.
 */
#include "model/DPortSel.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/ZAV50_230.h"
#include "uikit/PortMenus.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

TEST(PortMenus, ARolesMenuOffersItsPortsWithTheirCommandsAndTheConnectionListItsPortsConnections)
{
    ZAV50_230 model;
    // Declared after the model, so it is destroyed first, while the terminal it was given still
    // exists.
    ScopedCurrentTerminal current(&model);
    DPortSel selection;
    QMenu menu;
    ASSERT_TRUE(FillPortMenu(selection, DPortSel::kRolePrinter, menu));
    const QList<QAction*> items = menu.actions();
    ASSERT_EQ(items.size(), 2);  // the printer must have a port: "None" is not offered
    EXPECT_EQ(items[0]->text().toStdString(), "RS-232C");
    EXPECT_EQ(items[0]->data().toInt(), 30199);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(items[1]->data().toInt(), 30200);
    EXPECT_FALSE(items[1]->isChecked());
    QMenu none;
    EXPECT_FALSE(FillPortMenu(selection, 12, none));

    DPortConfig config(kTypeRS232);
    config.InitializeForPort(0);
    QComboBox combo;
    EXPECT_TRUE(FillConnectionComboBox(config, combo));
    // Fatal on a wrong count, because item 1 is read below.
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1).toStdString(), "RS-485");
    EXPECT_EQ(combo.itemData(1).toInt(), 2);
    EXPECT_EQ(combo.currentText().toStdString(), "RS-232C");
}

} // namespace
