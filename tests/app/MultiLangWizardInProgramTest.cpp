#include "tests/app/AppTestSupport.h"

#include "app/CMainFrame.h"
#include "dialogs/setup/MultiLangPages.h"
#include "dialogs/setup/MultiLangSheet.h"
#include "dialogs/transfer/CDiaTransfer.h"
#include "drivers/DriverSelection.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/ProjectTextIndex.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/DialogBuilder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTimer>

namespace {

// TARVIK 30 V4.10: a model with the multi-language setup.
constexpr std::uint32_t kModel = 117;

class MultiLangWizardInProgram : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartApp();
        NewProjectOf(kModel);
        ASSERT_NE(GetProject(), nullptr);
    }

    // A user language of 16-bit texts, the kind the main window's language box lists.
    static void AddUnicodeLanguage(const char* name)
    {
        DTextLibraryTable table(true);
        table.SetNumber(DTextLibraryTable::kFirstUserLanguage);
        table.m_descr.SetText(name);
        table.m_uniCode.SetValue(true);
        GetProject()->Get<DTextLibrary>(DProject::kTextLibrary)->AddTable(table);
        GetProject()->BuiltTextIndex().Invalidate();
        GetProject()->SelectTextTable(0, false);
    }

    static void Click(MultiLangSheet& sheet, QWizard::WizardButton which) { sheet.button(which)->click(); }
};

// "&Get" runs the program's language transfer ("Project Transfer" in language mode).
TEST_F(MultiLangWizardInProgram, GetOpensTheLanguageTransfer)
{
    MultiLangSheet sheet(true, &Frame());
    sheet.show();
    Click(sheet, QWizard::NextButton);
    CNewLanguage* page = sheet.GetLanguagePage(0);
    ASSERT_NE(page, nullptr);
    Control<QRadioButton>(*page, CNewLanguage::IDC_USER_DEFINED)->click();
    auto* get = Control<QAbstractButton>(*page, CNewLanguage::IDC_GET);
    ASSERT_TRUE(get->isEnabled());
    bool transferShown = false;
    QTimer::singleShot(0, [&] {
        if (auto* transfer = dynamic_cast<CDiaTransfer*>(QApplication::activeModalWidget())) {
            transferShown = true;
            transfer->reject();
        }
    });
    get->click();
    EXPECT_TRUE(transferShown);
    // Nothing came from the terminal: still nothing to copy, so the wizard cannot go on.
    EXPECT_EQ(Control<QComboBox>(*page, CNewLanguage::IDC_SYSTEM_LANGUAGE)->count(), 0);
    EXPECT_FALSE(sheet.button(QWizard::FinishButton)->isEnabled());
}

// After the wizard the main window's language box lists the new language.
TEST_F(MultiLangWizardInProgram, TheLanguageBoxListsTheNewLanguages)
{
    AddUnicodeLanguage("Lingo");
    Frame().UpdateCommandUI();
    QComboBox& languages = *Frame().GetLanguageBox();
    ASSERT_EQ(languages.count(), 1);
    {
        MultiLangSheet sheet(true, &Frame());
        sheet.show();
        Click(sheet, QWizard::NextButton);
        Click(sheet, QWizard::FinishButton);
        EXPECT_EQ(sheet.result(), MultiLangSheet::kWizardFinish);
    }
    Frame().UpdateCommandUI();
    ASSERT_EQ(languages.count(), 2);
    EXPECT_EQ(languages.itemText(1), QStringLiteral("Language 2"));
}

} // namespace
