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

} // namespace
