#include "uikit/LanguageMenus.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

LanguageMenu SampleMenu()
{
    LanguageMenu menu;
    menu.push_back({30213, "Latin 1", true, false, {}});
    menu.push_back({});
    menu.push_back({30238, "Deutsch", false, true, {}});
    LanguageMenuItem unicode{0, "Unicode", true, false, {}};
    unicode.popup.push_back({30256, "Unicode Chinese", false, false, {}});
    unicode.popup.push_back({30257, "Unicode Japanese", true, false, {}});
    menu.push_back(std::move(unicode));
    return menu;
}

// Commands carry their ids and check marks (only the chosen ones show a mark), a grayed item only
// informs, a popup is checked like its item and holds its own items.
TEST(LanguageMenus, ItemsBecomeActionsWithTheirIdsAndMarks)
{
    QMenu menu;
    AppendLanguageMenu(menu, SampleMenu());
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Latin 1"));
    EXPECT_EQ(actions[0]->property("commandId").toInt(), 30213);
    EXPECT_TRUE(actions[0]->isCheckable() && actions[0]->isChecked() && actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_FALSE(actions[2]->isEnabled());
    EXPECT_FALSE(actions[2]->property("commandId").isValid());
    ASSERT_NE(actions[3]->menu(), nullptr);
    EXPECT_EQ(actions[3]->text(), QStringLiteral("Unicode"));
    EXPECT_TRUE(actions[3]->isChecked());
    const QList<QAction*> subsets = actions[3]->menu()->actions();
    ASSERT_EQ(subsets.size(), 2);
    EXPECT_EQ(subsets[1]->property("commandId").toInt(), 30257);
    EXPECT_FALSE(subsets[0]->isChecked());
    EXPECT_FALSE(subsets[0]->isCheckable());  // no empty box beside a plain command
    EXPECT_TRUE(subsets[1]->isChecked());
}

// A caller's own actions stand for the commands, down into the popups; grayed items never ask.
TEST(LanguageMenus, TheCallersActionsStandForTheCommands)
{
    QMenu menu;
    std::map<int, QAction*> owned;
    std::vector<int> asked;
    AppendLanguageMenu(menu, SampleMenu(), [&](int id) {
        asked.push_back(id);
        auto* action = new QAction(&menu);
        owned[id] = action;
        return action;
    });
    EXPECT_EQ(asked, (std::vector<int>{30213, 30256, 30257}));
    EXPECT_EQ(menu.actions()[0], owned[30213]);
    EXPECT_EQ(owned[30213]->text(), QStringLiteral("Latin 1"));
    EXPECT_TRUE(owned[30257]->isChecked());
    EXPECT_EQ(menu.actions()[3]->menu()->actions()[0], owned[30256]);
}

} // namespace
