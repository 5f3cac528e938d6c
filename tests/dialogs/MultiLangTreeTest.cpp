/*
 * Tests the tree that shows a project's languages with their character sets and system languages,
 * together with its menus, keys, label editor and dialogs. The fixture opens a fresh project; a
 * test then adds languages, changes their setup, fills a tree with InitTree and drives it through
 * the current item, by RunCommand or by key presses. Results are read back twice, from the labels
 * of the tree and from the project's tables and setup. Questions and messages go through the
 * recording user interaction, so an answer has to be queued before the command that asks. Handlers
 * for modal dialogs are likewise registered before the key that opens them.
 */
#include "dialogs/setup/CMultiLangNode.h"
#include "dialogs/setup/CMultiLangSetup.h"
#include "dialogs/setup/CMultilangTreeCtrl.h"
#include "dialogs/setup/MultiLangSheet.h"

#include "core/StringTable.h"
#include "drivers/DriverSelection.h"
#include "model/CLangTool.h"
#include "model/DSetup.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/TestSettings.h"
#include "tests/support/NextModalDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// TARVIK 30 V4.10: a model with the multi-language setup and Unicode language tables.
constexpr std::uint32_t kMultiLanguageModel = 117;

class MultiLangTree : public testing::Test
{
protected:
    // The checks here are EXPECT because gtest's ASSERT macros return from the function, which a
    // constructor does not allow. A failure is therefore recorded but does not leave the
    // constructor.
    MultiLangTree()
    {
        UseShippedDrivers();
        const DriverSelectionTexts driver = CreateTerminal(kMultiLanguageModel)->GetDefaultDriver();
        EXPECT_TRUE(m_main.NewProjectFor(kMultiLanguageModel,
                                         DriverSelection(driver.driverId, driver.protocol, driver.model)));
    }
    ~MultiLangTree() override
    {
        // A destructor's body runs before the members are destroyed, so the project is taken out
        // while both m_main and m_user still exist.
        m_main.SetCurrentProject(nullptr);
        ResetTestSettings();
    }

    DProject& Project() const { return *m_main.GetCurrentProject(); }
    DSetupMultiLanguage& Languages() const { return Project().Get<DSetup>(DProject::kSetup)->GetMultiLanguage(); }
    DTextLibraryTable* AddLanguage(const std::string& name)
    {
        // The index of the new table is also its position among the user tables and the number in
        // its label: the first language added gets 0 and shows as "(0) English". The function
        // returns a value, so only a non-fatal check is possible.
        const int index = Project().AddTextTable(nullptr, name);
        EXPECT_GE(index, 0) << name;
        return Project().BuiltTextIndex().UserTables().at(index);
    }
    static std::string Name(const DTextLibraryTable* table) { return table->m_descr.GetText(); }

    // The item of the tree with that label; null when none.
    static QTreeWidgetItem* Item(CMultilangTreeCtrl& tree, const std::string& label)
    {
        // The iterator visits a parent before its children, from top to bottom, and the first
        // match wins. When two languages share a setting label, the node of the upper one is
        // returned.
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if ((*it)->text(0).toStdString() == label)
                return *it;
        return nullptr;
    }
    static std::vector<std::string> Labels(CMultilangTreeCtrl& tree)
    {
        // Labels are listed from top to bottom, indented by two spaces a level: none for the root,
        // two for a language, four for its settings. A node below the settings would also get
        // four.
        std::vector<std::string> labels;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            labels.push_back(std::string((*it)->parent() ? (*it)->parent()->parent() ? "    " : "  " : "") +
                             (*it)->text(0).toStdString());
        return labels;
    }
    // A menu's items as "text", with "*" for a check mark, "-" for a separator and ">" for a popup.
    static std::vector<std::string> Items(const QMenu& menu)
    {
        // The popup mark comes first and the check mark last, so a checked popup titled "Unicode"
        // reads ">Unicode*" and a checked plain item "8x16*".
        std::vector<std::string> items;
        for (const QAction* action : menu.actions()) {
            std::string item = action->isSeparator() ? "-" : action->menu() ? ">" : "";
            if (!action->isSeparator())
                item.append(action->text().toStdString()).append(action->isChecked() ? "*" : "");
            items.push_back(std::move(item));
        }
        return items;
    }
    static const QMenu* Popup(const QMenu& menu, const std::string& title)
    {
        // Looks only at this menu's own actions, not inside its popups, and compares the bare
        // title without the marks that Items adds. A nested popup takes two calls, as for "Font
        // size" within "System language".
        for (const QAction* action : menu.actions())
            if (action->menu() && action->text().toStdString() == title)
                return action->menu();
        return nullptr;
    }
    static std::vector<std::string> MenuOf(CMultilangTreeCtrl& tree, const std::string& label)
    {
        // The menu is made for the current item, so the item is selected first. It stays selected
        // afterwards, and callers can go on to send keys or commands to it.
        tree.setCurrentItem(Item(tree, label));
        const std::unique_ptr<QMenu> menu = tree.CreateContextMenu();
        // Only the texts leave this method; the menu itself is destroyed on return. Tests that
        // need actions or popups call CreateContextMenu themselves and hold the result.
        return menu ? Items(*menu) : std::vector<std::string>{};
    }

    DMain m_main;
    // Never handed to the tree: the tests just queue answers in it and read back the recorded
    // messages.
    RecordingUserInteraction m_user;
};

// The root shows the language register, each language its index and name, its character set and its
// system language, with the font size for a Unicode language; every item has its picture.
TEST_F(MultiLangTree, LabelsShowEachLanguageWithItsSettings)
{
    DTextLibraryTable* english = AddLanguage("English");
    DTextLibraryTable* svenska = AddLanguage("Svenska");
    // Svenska is the second table, so its entries in the setup's arrays are those at index 1.
    // English is left as created, to show the labels of an untouched language beside it.
    svenska->SetUniCode(true);
    Languages().SetCharSetText(svenska, "Unicode");
    Languages().m_unicodeLangs[1].SetValue(0);
    Languages().m_fonts[1].SetText("8x16");
    Languages().SetSysLangValue(svenska, 2);
    // The expected names are read from the language tool, so the test does not depend on the
    // wording or order of the built-in list.
    std::vector<std::string> systemLanguages;
    for (const ChoiceList::Entry& entry : Project().GetLangTool()->FillBuiltInSystemLanguageCombo(0).entries)
        systemLanguages.push_back(entry.text);
    // Entry 2 is used below, so the list must have at least three entries; the test stops here
    // otherwise.
    ASSERT_GT(systemLanguages.size(), 2u);
    const CLangTool& tool = *Project().GetLangTool();

    CMultilangTreeCtrl tree;
    tree.InitTree();
    // The whole list is compared at once, which also fixes the order of the nodes: character set
    // before system language under each language. Only Svenska, the Unicode language, has the font
    // size appended.
    EXPECT_EQ(Labels(tree), (std::vector<std::string>{
                                "User language " + Languages().m_io.GetText(),
                                "  (0) English",
                                "    Character set :" + tool.GetCharSetName(english),
                                "    System language :" + systemLanguages[0],
                                "  (1) Svenska",
                                "    Character set :" + tool.GetCharSetName(svenska),
                                "    System language :" + systemLanguages[2] + " (Font size 8x16)",
                            }));
    // The comparison above takes the character set's name from the tool on both sides. This one
    // ties it to its parts: the word Unicode and the name of subset 0, the value set above.
    EXPECT_EQ(tool.GetCharSetName(svenska), "Unicode " + CLangTool::GetUnicodeSubsetNames(false)[0]);
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        EXPECT_FALSE((*it)->icon(0).isNull()) << (*it)->text(0).toStdString();
        // Items without children are let through, as expansion matters only where there is
        // something to show.
        EXPECT_TRUE((*it)->isExpanded() || (*it)->childCount() == 0);
    }
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));
}

// "New language" is offered on the root and the languages, never on their settings, and only while
// the project has fewer than 10 languages; then Insert does nothing either.
TEST_F(MultiLangTree, NewLanguageEndsAtTenLanguages)
{
    // Nine languages leave room for exactly one more, so the command must still be offered in the
    // block below.
    for (int i = 0; i < 9; ++i)
        AddLanguage("Language" + std::to_string(i));
    {
        CMultilangTreeCtrl tree;
        tree.InitTree();
        // The root's label ends in the text of the language register, which is appended to the
        // entry that starts with 'U'; the other entry is already complete.
        for (const char* label : {"User language ", "(3) Language3"})
            EXPECT_EQ(MenuOf(tree, std::string(label) + (label[0] == 'U' ? Languages().m_io.GetText() : "")).front(),
                      "New language")
                << label;
        // Languages with the same character set have the same label here, so the node found may
        // belong to another language than number 3. That does not matter, because the kind of node
        // decides the menu.
        EXPECT_NE(MenuOf(tree, "Character set :" + Project().GetLangTool()->GetCharSetName(
                                                     Project().BuiltTextIndex().UserTables().at(3))).front(),
                  "New language");
    }
    // The tenth language reaches the limit. A new tree is filled afterwards, the first one having
    // gone with its block.
    AddLanguage("Language9");
    CMultilangTreeCtrl tree;
    tree.InitTree();
    for (const std::string& label : {"User language " + Languages().m_io.GetText(), std::string("(3) Language3")}) {
        const std::vector<std::string> items = MenuOf(tree, label);
        // The whole menu is searched, not just its front, so the command cannot have moved to
        // another place unnoticed.
        EXPECT_EQ(std::count(items.begin(), items.end(), "New language"), 0) << label;
        // The key goes to the item that MenuOf left selected. The command is then also run
        // directly, which shows that the limit holds without the menu as well.
        QTest::keyClick(&tree, Qt::Key_Insert);
        EXPECT_FALSE(tree.RunCommand(CMultiLangNode::kCmdNewLanguage));
    }
    EXPECT_EQ(Project().GetTextTableCount(), 10);
    // The refusal is silent: no message was recorded for the key or the command.
    EXPECT_TRUE(m_user.Messages().empty());
}

// The menus of the four kinds of node; "&Properties" is the default item everywhere.
TEST_F(MultiLangTree, EachKindOfNodeHasItsMenu)
{
    DTextLibraryTable* english = AddLanguage("English");
    english->SetUniCode(true);
    Languages().SetCharSetText(english, "Unicode");
    Languages().m_fonts[0].SetText("8x16");
    CMultilangTreeCtrl tree;
    tree.InitTree();

    EXPECT_EQ(MenuOf(tree, "User language " + Languages().m_io.GetText()),
              (std::vector<std::string>{"New language", "&Properties"}));
    EXPECT_EQ(MenuOf(tree, "(0) English"), (std::vector<std::string>{"New language", ">Character set",
                                                                     ">System language", "&Delete Language",
                                                                     "Rename", "&Properties"}));
    // This menu is kept in a variable because the actions and popups inside it are examined, not
    // only their texts.
    tree.setCurrentItem(Item(tree, "(0) English"));
    std::unique_ptr<QMenu> menu = tree.CreateContextMenu();
    ASSERT_NE(menu->defaultAction(), nullptr);
    // The command number travels in the action's "commandId" property, which identifies the item
    // independently of its text.
    EXPECT_EQ(menu->defaultAction()->property("commandId").toInt(), CMultiLangNode::kCmdProperties);
    const QMenu* systems = Popup(*menu, "System language");
    ASSERT_NE(systems, nullptr);
    const std::vector<std::string> systemItems = Items(*systems);
    EXPECT_EQ(systemItems[0].back(), '*');  // built-in language 0
    EXPECT_NE(std::find(systemItems.begin(), systemItems.end(), "User defined"), systemItems.end());
    const QMenu* fonts = Popup(*systems, "Font size");
    ASSERT_NE(fonts, nullptr);
    const std::vector<std::string> fontItems = Items(*fonts);
    // The check mark must stand at the size stored in m_fonts[0] above, the entry of the first
    // language.
    EXPECT_NE(std::find(fontItems.begin(), fontItems.end(), "8x16*"), fontItems.end());
    const QMenu* charSets = Popup(*menu, "Character set");
    ASSERT_NE(charSets, nullptr);
    ASSERT_NE(Popup(*charSets, "Unicode"), nullptr);
    // For a popup the check mark sits on its menu action, the entry by which the parent menu shows
    // it.
    EXPECT_TRUE(Popup(*charSets, "Unicode")->menuAction()->isChecked());

    // The settings' own items stand directly in their nodes' menus.
    const std::vector<std::string> charSetMenu =
        MenuOf(tree, "Character set :" + Project().GetLangTool()->GetCharSetName(english));
    EXPECT_EQ(std::vector<std::string>(charSetMenu.end() - 2, charSetMenu.end()),
              (std::vector<std::string>{"-", "&Properties"}));
    // Without the separator and "&Properties", the node's own menu must equal the popup item for
    // item, check marks included.
    EXPECT_EQ(std::vector<std::string>(charSetMenu.begin(), charSetMenu.end() - 2), Items(*charSets));
    // Child 1 of a language is its system language and child 0 its character set. Taking the label
    // from the node avoids building it with the font size.
    const std::string systemLabel = Item(tree, "(0) English")->child(1)->text(0).toStdString();
    const std::vector<std::string> systemMenu = MenuOf(tree, systemLabel);
    EXPECT_EQ(std::vector<std::string>(systemMenu.begin(), systemMenu.end() - 2), systemItems);
    EXPECT_EQ(systemMenu.back(), "&Properties");
}

// A command of the menus changes the language through the language tool; the language's node is made
// anew in its place and shows the new setting.
TEST_F(MultiLangTree, ASettingCommandShowsTheNewSettingInPlace)
{
    AddLanguage("English");
    DTextLibraryTable* svenska = AddLanguage("Svenska");
    // A third language puts Svenska in the middle, so a node appended at the end instead of put
    // back in its place would be noticed.
    AddLanguage("Deutsch");
    CMultilangTreeCtrl tree;
    tree.InitTree();
    // Adding the languages may already have marked the project as modified. The flag is cleared so
    // that the check at the end speaks for the command alone.
    Project().SetModified(false);
    tree.setCurrentItem(Item(tree, "(1) Svenska"));
    ASSERT_NE(tree.CreateContextMenu(), nullptr);  // fills the tool's choices as a shown menu does
    // The offset from kCmdSystemLanguage is the index in the list of choices: plus 2 picks
    // entries[2], whose text is expected in the label below.
    EXPECT_TRUE(tree.RunCommand(CLangTool::kCmdSystemLanguage + 2));
    bool builtIn = false;
    EXPECT_EQ(Project().GetLangTool()->GetSystemLanguageCommand(svenska, builtIn), CLangTool::kCmdSystemLanguage + 2);
    // The nodes are fetched after the command, since a pointer to the old Svenska node would no
    // longer be valid once it has been replaced.
    QTreeWidgetItem* root = tree.topLevelItem(0);
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->child(1)->text(0), QStringLiteral("(1) Svenska"));
    // The selection and the expansion have to be carried over to the new node.
    EXPECT_EQ(tree.currentItem(), root->child(1));
    EXPECT_TRUE(root->child(1)->isExpanded());
    const std::string chosen = Project().GetLangTool()->FillBuiltInSystemLanguageCombo(0).entries[2].text;
    EXPECT_EQ(root->child(1)->child(1)->text(0).toStdString(), "System language :" + chosen);
    EXPECT_TRUE(Project().IsModified());
}

// A new name is trimmed; another language's name, an over-long name, the same name and an empty
// one are refused, the first two with their messages; a change of letter case is a new name. The
// language's own user-defined system language takes the new name too.
TEST_F(MultiLangTree, RenamingRefusesNamesInUseAndTooLong)
{
    DTextLibraryTable* english = AddLanguage("English");
    AddLanguage("Svenska");
    // The expected 0 is the index of the new system table, which is fetched by that index below.
    ASSERT_EQ(Project().AddLanguage(english, "English"), 0);
    ASSERT_TRUE(Languages().SetSysLangValue(english, 10));
    DTextLibraryTable* system = Project().BuiltTextIndex().SystemTables().at(0);
    // The limit is asked of the text field itself, so that limit + 1 is the shortest name that
    // must be refused.
    const std::size_t limit = DTextLibraryText().m_text.GetMaxLength();
    ASSERT_GT(limit, 0u);

    struct Case
    {
        std::string text;
        std::string message;  // empty: none
        std::string name;     // the name afterwards
    };
    // The rows build on each other, as they rename the same language: the first four leave
    // "English", the fifth makes it "english", and the last starts from there.
    const Case cases[] = {
        {" Svenska ", "Name already used", "English"},
        {std::string(limit + 1, 'x'), "Name too long", "English"},
        {"English", "", "English"},
        {"   ", "", "English"},
        {"english", "", "english"},
        {"  Engelska ", "", "Engelska"},
    };
    CMultilangTreeCtrl tree;
    tree.InitTree();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        // Messages of earlier rows are dropped, so a row that expects none fails if one appears.
        m_user.Clear();
        // The language is found by position, because its label changes with the name.
        tree.setCurrentItem(tree.topLevelItem(0)->child(0));
        // EndRename is given the text directly, after the tree has been put in its editing state;
        // no key or editor widget is involved.
        tree.SetEditingLabel(true);
        tree.EndRename(QString::fromStdString(row.text));
        EXPECT_EQ(m_user.Messages().empty() ? std::string() : m_user.Messages().back().text, row.message);
        EXPECT_EQ(Name(english), row.name);
        // The system table must follow in both directions: it takes an accepted name and keeps the
        // old one after a refusal.
        EXPECT_EQ(Name(system), row.name);
        EXPECT_EQ(tree.topLevelItem(0)->child(0)->text(0).toStdString(), "(0) " + row.name);
    }
    // Neither the root nor a setting can be renamed.
    for (QTreeWidgetItem* item : {tree.topLevelItem(0), tree.topLevelItem(0)->child(0)->child(0)}) {
        tree.setCurrentItem(item);
        EXPECT_FALSE(tree.RunCommand(CMultiLangNode::kCmdRename));
        EXPECT_FALSE(tree.IsEditingLabel());
    }
}

// F2 opens the label editor on the language's name; Enter keeps the typed name, Escape drops it.
TEST_F(MultiLangTree, TheLabelEditorEditsTheName)
{
    DTextLibraryTable* english = AddLanguage("English");
    CMultilangTreeCtrl tree;
    tree.InitTree();
    tree.show();
    // The same item is used in both passes, so the test also relies on a rename changing the
    // item's text without replacing the item.
    QTreeWidgetItem* item = Item(tree, "(0) English");
    // Escape comes first because it leaves the name alone. Both passes can then expect the editor
    // to open with "English"; in the reverse order the second would open with "Anglais".
    for (const auto& [key, name] : {std::pair{Qt::Key_Escape, "English"}, std::pair{Qt::Key_Return, "Anglais"}}) {
        tree.setCurrentItem(item);
        QTest::keyClick(&tree, Qt::Key_F2);
        ASSERT_TRUE(tree.IsEditingLabel());
        auto* editor = tree.findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("English"));
        // The editor holds just the name, without the "(0) " of the label, and has it fully
        // selected so that typing replaces it.
        EXPECT_EQ(editor->selectedText(), QStringLiteral("English"));
        editor->setText(QStringLiteral("Anglais"));
        QTest::keyClick(editor, key);
        QCoreApplication::processEvents();
        // Processing events does not deliver deferred deletions posted at this level, so they are
        // sent explicitly. Otherwise findChild could return the previous pass's editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(tree.IsEditingLabel());
        EXPECT_EQ(Name(english), name);
        EXPECT_EQ(item->text(0).toStdString(), std::string("(0) ") + name);
    }
}

// Deleting the system-language node of a user-defined system language removes that table, after a
// Yes; every language that used it shows the built-in system language 0. No changes nothing.
TEST_F(MultiLangTree, DeletingAUserDefinedSystemLanguageFallsBackToTheFirstBuiltIn)
{
    DTextLibraryTable* english = AddLanguage("English");
    DTextLibraryTable* svenska = AddLanguage("Svenska");
    ASSERT_EQ(Project().AddLanguage(english, "English"), 0);
    // With this value the language uses the user-defined table, as the label "System language
    // :User defined" confirms below. Svenska is given the same value so that two languages depend
    // on one table.
    ASSERT_TRUE(Languages().SetSysLangValue(english, 10));
    ASSERT_TRUE(Languages().SetSysLangValue(svenska, 10));
    const std::string firstBuiltIn = Project().GetLangTool()->FillBuiltInSystemLanguageCombo(0).entries[0].text;
    CMultilangTreeCtrl tree;
    tree.InitTree();
    ASSERT_NE(Item(tree, "System language :User defined"), nullptr);

    m_user.QueueAnswer(MessageResult::No);
    // The same command deletes a language or its system language, depending on the selected node;
    // child 1 selects the latter.
    tree.setCurrentItem(Item(tree, "(0) English")->child(1));
    EXPECT_FALSE(tree.RunCommand(CMultiLangNode::kCmdDeleteLanguage));
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages()[0].text, "Selected language will be deleted. Proceed?");
    // No is the default button, so a hasty Enter does not delete anything.
    EXPECT_EQ(m_user.Messages()[0].defaultButton, MessageResult::No);
    EXPECT_EQ(Project().BuiltTextIndex().SystemTables().size(), 1u);

    Project().SetModified(false);
    m_user.QueueAnswer(MessageResult::Yes);
    tree.setCurrentItem(Item(tree, "(0) English")->child(1));
    EXPECT_TRUE(tree.RunCommand(CMultiLangNode::kCmdDeleteLanguage));
    EXPECT_TRUE(Project().BuiltTextIndex().SystemTables().empty());
    EXPECT_EQ(Languages().m_sysLangs[0].GetValue(), 0u);
    // Svenska falls back to 0 as well, although the command was run on the node of English; a
    // value left at 10 would refer to the removed table.
    EXPECT_EQ(Languages().m_sysLangs[1].GetValue(), 0u);
    EXPECT_EQ(Project().GetTextTableCount(), 2);
    for (const char* language : {"(0) English", "(1) Svenska"})
        EXPECT_EQ(Item(tree, language)->child(1)->text(0).toStdString(), "System language :" + firstBuiltIn);
    // After the deletion the language itself is selected, not its system-language node.
    EXPECT_EQ(tree.currentItem(), Item(tree, "(0) English"));
    EXPECT_TRUE(Project().IsModified());
}

// A language on a built-in system language may still own a user-defined one: its System language
// popup offers deleting that table, and the language keeps its built-in choice.
TEST_F(MultiLangTree, AnUnusedOwnSystemLanguageIsDeletedFromThePopup)
{
    DTextLibraryTable* english = AddLanguage("English");
    ASSERT_EQ(Project().AddLanguage(english, "English"), 0);
    // The table added above still exists but is not in use, as the language now points to built-in
    // entry 2.
    ASSERT_TRUE(Languages().SetSysLangValue(english, 2));
    CMultilangTreeCtrl tree;
    tree.InitTree();
    tree.setCurrentItem(Item(tree, "(0) English"));
    std::unique_ptr<QMenu> menu = tree.CreateContextMenu();
    const QMenu* systems = Popup(*menu, "System language");
    ASSERT_NE(systems, nullptr);
    EXPECT_EQ(Items(*systems).back(), "&Delete Language");
    // The text is the same as that of the item deleting the whole language, so the command number
    // is what tells them apart.
    EXPECT_EQ(systems->actions().back()->property("commandId").toInt(), CMultiLangNode::kCmdDeleteSystemLanguage);
    m_user.QueueAnswer(MessageResult::Yes);
    EXPECT_TRUE(tree.RunCommand(CMultiLangNode::kCmdDeleteSystemLanguage));
    EXPECT_TRUE(Project().BuiltTextIndex().SystemTables().empty());
    // The choice stays at 2. The fallback to 0 applies to languages that used the deleted table,
    // and this one did not.
    EXPECT_EQ(Languages().m_sysLangs[0].GetValue(), 2u);
    tree.setCurrentItem(Item(tree, "(0) English"));
    // Assigning the new menu destroys the old one, so the popup is looked up again instead of
    // using the earlier pointer.
    menu = tree.CreateContextMenu();
    EXPECT_NE(Items(*Popup(*menu, "System language")).back(), "&Delete Language");
}

// Deleting a language takes its own user-defined system language along; the other languages stay.
TEST_F(MultiLangTree, DeletingALanguageTakesItsSystemLanguageAlong)
{
    DTextLibraryTable* english = AddLanguage("English");
    AddLanguage("Svenska");
    ASSERT_EQ(Project().AddLanguage(english, "English"), 0);
    ASSERT_TRUE(Languages().SetSysLangValue(english, 10));
    CMultilangTreeCtrl tree;
    tree.InitTree();
    tree.setCurrentItem(Item(tree, "(0) English"));
    m_user.QueueAnswer(MessageResult::Yes);
    QTest::keyClick(&tree, Qt::Key_Delete);
    EXPECT_EQ(Project().GetTextTableCount(), 1);
    EXPECT_TRUE(Project().BuiltTextIndex().SystemTables().empty());
    // The remaining language is not renumbered: Svenska keeps index 1 and its label "(1) Svenska",
    // although it is now the only one.
    EXPECT_EQ(Item(tree, "(0) English"), nullptr);
    ASSERT_NE(Item(tree, "(1) Svenska"), nullptr);
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 1);
    // The root has nothing to delete.
    tree.setCurrentItem(tree.topLevelItem(0));
    EXPECT_FALSE(tree.RunCommand(CMultiLangNode::kCmdDeleteLanguage));
}

// Insert runs the wizard; after its Finish the tree shows the new language. Cancel changes nothing.
TEST_F(MultiLangTree, InsertRunsTheWizardAndFinishRefillsTheTree)
{
    AddLanguage("English");
    CMultilangTreeCtrl tree;
    tree.InitTree();
    tree.show();
    // The pass without Finish runs first and must leave one language; the second then brings the
    // count to two.
    for (const bool finish : {false, true}) {
        bool wizard = false;
        // The dialog is modal, so the key press below does not return until it has closed. The
        // handler has to be in place before that.
        OnNextDialog([&](QDialog& dialog) {
            auto* sheet = dynamic_cast<MultiLangSheet*>(&dialog);
            // A failed ASSERT leaves only this handler, not the test. The flag then stays false
            // and is checked again after the key press, which also covers the case that no dialog
            // opened.
            ASSERT_NE(sheet, nullptr);
            wizard = sheet->IsWizard();
            if (finish)
                sheet->button(QWizard::FinishButton)->click();
        });
        tree.setCurrentItem(tree.topLevelItem(0)->child(0));
        QTest::keyClick(&tree, Qt::Key_Insert);
        EXPECT_TRUE(wizard);
        EXPECT_EQ(Project().GetTextTableCount(), finish ? 2 : 1);
        EXPECT_EQ(tree.topLevelItem(0)->childCount(), finish ? 2 : 1);
    }
}

// Enter in the dialog does not close it but opens the properties sheet; Escape closes it.
TEST_F(MultiLangTree, EnterOpensThePropertiesInsteadOfClosing)
{
    AddLanguage("English");
    CMultiLangSetup dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Multi Language Setup"));
    // The key is sent once to the tree and once to the dialog itself, since Enter must open the
    // sheet wherever the focus is.
    for (QWidget* target : {static_cast<QWidget*>(&dialog.Tree()), static_cast<QWidget*>(&dialog)}) {
        bool properties = false;
        OnNextDialog([&](QDialog& sheet) {
            auto* multiLanguage = dynamic_cast<MultiLangSheet*>(&sheet);
            // The same class serves as wizard and as properties sheet, so the type alone is not
            // enough; IsWizard tells them apart.
            properties = multiLanguage && !multiLanguage->IsWizard();
        });
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_TRUE(properties);
        EXPECT_TRUE(dialog.isVisible());
    }
    // Escape is sent to the tree, yet it has to reach the dialog and close it with the result of a
    // cancel.
    QTest::keyClick(&dialog.Tree(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace
