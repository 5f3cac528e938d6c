#include "tests/app/AppTestSupport.h"
#include "tests/support/NextModalDialog.h"

#include "dialogs/setup/CMultiLangNode.h"
#include "dialogs/setup/CMultiLangSetup.h"
#include "dialogs/setup/CMultilangTreeCtrl.h"
#include "drivers/DriverSelection.h"
#include "model/DTextLibraryTable.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"

#include <QApplication>
#include <QTimer>

namespace {

// TARVIK 30 V4.10: a model with the multi-language setup.
constexpr std::uint32_t kModel = 117;

class MultiLangSetupInProgram : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartApp();
        NewProjectOf(kModel);
    }
};

// On a multi-language project Setup > Multi language > Setup opens "Multi Language Setup" at once;
// a language renamed there is the project's, and the saved file keeps it.
TEST_F(MultiLangSetupInProgram, SetupOpensTheLanguageTreeOfAMultiLanguageProject)
{
    DProject& project = *GetProject();
    ASSERT_EQ(project.AddTextTable(nullptr, "English"), 0);
    ASSERT_EQ(project.AddTextTable(nullptr, "Svenska"), 1);
    ASSERT_TRUE(project.IsMultiLanguageEnabled());
    GetActiveDocument()->SetModifiedFlag(false);
    std::vector<std::string> languages;
    OnNextDialog([&](QDialog& dialog) {
        auto* setup = dynamic_cast<CMultiLangSetup*>(&dialog);
        ASSERT_NE(setup, nullptr);
        CMultilangTreeCtrl& tree = setup->Tree();
        QTreeWidgetItem* root = tree.topLevelItem(0);
        ASSERT_NE(root, nullptr);
        for (int i = 0; i < root->childCount(); ++i)
            languages.push_back(root->child(i)->text(0).toStdString());
        tree.setCurrentItem(root->child(1));
        tree.SetEditingLabel(true);
        tree.EndRename(QStringLiteral("Deutsch"));
    });
    Run(30251);
    EXPECT_EQ(languages, (std::vector<std::string>{"(0) English", "(1) Svenska"}));
    EXPECT_TRUE(GetActiveDocument()->IsModified());
    ASSERT_TRUE(SaveCloseAndReopenProject("languages.prj"));
    std::string name;
    ASSERT_NE(GetProject()->GetTextTableName(1, name), nullptr);
    EXPECT_EQ(name, "Deutsch");
}

// A language name in letters the file's 8-bit code page lacks is refused with the whole name as
// typed, the letters refused and what a language name takes; the language keeps its name.
TEST_F(MultiLangSetupInProgram, ACyrillicLanguageNameIsRefusedSayingWhatTheNameTakes)
{
    DProject& project = *GetProject();
    ASSERT_EQ(project.AddTextTable(nullptr, "Deutsch"), 0);
    ASSERT_EQ(project.AddTextTable(nullptr, "Russisch"), 1);
    const std::u16string typed = u"\u0420\u0443\u0441\u043A\u0438\u0439";  // "Руский"
    OnNextDialog([&](QDialog& dialog) {
        auto* setup = dynamic_cast<CMultiLangSetup*>(&dialog);
        ASSERT_NE(setup, nullptr);
        CMultilangTreeCtrl& tree = setup->Tree();
        tree.setCurrentItem(tree.topLevelItem(0)->child(1));
        tree.SetEditingLabel(true);
        tree.EndRename(QString::fromStdU16String(typed));
    });
    Run(30251);
    ASSERT_EQ(m_user.Messages().size(), 1u);
    const std::u16string shown = m_user.Messages().front().wideText;
    EXPECT_EQ(shown.rfind(u"\"" + typed + u"\" cannot be stored as typed", 0), 0u) << m_user.Messages().front().text;
    EXPECT_NE(shown.find(u"Its character set lacks the letters \u0420 \u0443 \u0441 \u043A \u0438 \u0439."),
              std::u16string::npos);
    EXPECT_NE(shown.find(u"The project keeps this text in 8 bits, in the terminal's code page 850: it takes the "
                         u"letters of Western European languages (A to Z, \u00C4\u00D6\u00DC\u00DF, \u00E9, \u00E7 and "
                         u"the like), digits and punctuation."),
              std::u16string::npos);
    std::string name;
    ASSERT_NE(project.GetTextTableName(1, name), nullptr);
    EXPECT_EQ(name, "Russisch");
}

} // namespace
