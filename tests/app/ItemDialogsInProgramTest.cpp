#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CDiaProjSet.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "core/ObjectTypeIds.h"
#include "dialogs/items/CDiaRecipe.h"
#include "dialogs/items/CDriverDataExchange.h"
#include "dialogs/items/EditProjectObject.h"
#include "dialogs/setup/CDiaColorScheme.h"
#include "dialogs/setup/ColorSchemeFiles.h"
#include "model/DColorScheme.h"
#include "model/DDDXContainer.h"
#include "model/DSetupOnline.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ScopedProgramFolder.h"
#include "tests/support/ScopedTempFolder.h"
#include "uikit/CColorFieldListBox.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

// The colour scheme, recipe and data exchange dialogs as a user reaches them in the running
// program, and what they change kept through a save and a reopen.
namespace {

namespace fs = std::filesystem;

class ItemDialogsInProgram : public AppTest
{
protected:
    // Starts the program on a new project of the first model that meets the condition.
    bool StartWithModel(const std::function<bool(Terminal&)>& wanted)
    {
        for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
            if (auto terminal = CreateTerminal(row.id); terminal && wanted(*terminal)) {
                Profile::WriteString("General", "Terminal", GetTerminalModelRegistry().GetModelName(row.id));
                StartApp();
                m_app->OnFileNew();
                return GetActiveDocument() && GetProject() &&
                       GetProject()->GetTerminal()->GetModelId() == row.id;
            }
        return false;
    }

    // The next modal dialog to open meets answer; it is closed afterwards if answer left it open.
    static void OnNextDialog(std::function<void(QDialog&)> answer, bool* met = nullptr)
    {
        QTimer::singleShot(0, [answer = std::move(answer), met] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (met)
                *met = dialog != nullptr;
            if (!dialog)
                return;
            answer(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    static void Screenshot(QWidget& widget, const char* name)
    {
        EXPECT_TRUE(widget.grab().save(QString::fromStdString((BuildFolder() / name).string()))) << name;
    }

    static void Click(QWidget& dialog, int id)
    {
        auto* button = Control<QPushButton>(dialog, id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->isEnabled()) << id;
        button->click();
    }

    // In the colour scheme dialog, as the user does: the first field gets another colour and the
    // scheme is saved under the name; the field's entry and its new colour.
    static void ChangeAndSaveScheme(QDialog& dialog, const char* name, std::size_t& entry, std::uint32_t& colour)
    {
        auto* scheme = dynamic_cast<CDiaColorScheme*>(&dialog);
        ASSERT_NE(scheme, nullptr);
        auto* list = Control<CColorFieldListBox>(dialog, CDiaColorScheme::IDC_FIELDS);
        ASSERT_GT(list->count(), 0);
        list->clearSelection();
        list->item(0)->setSelected(true);
        entry = std::size_t(list->item(0)->data(Qt::UserRole).toInt());
        colour = (scheme->GetWorkingScheme().GetColor(entry) + 1) % 2 + 1;
        Control<CColorSchemeSelectButton>(dialog, CDiaColorScheme::IDC_EDIT_COLOR)->SetColor(DFColor("Color", colour));
        scheme->ApplyColorToSelection();
        OnNextDialog([name](QDialog& prompt) {
            Control<QLineEdit>(prompt, 528)->setText(QString::fromLatin1(name));
            prompt.accept();
        });
        Click(dialog, CDiaColorScheme::IDC_SAVE_AS);
    }

    const ScopedProgramFolder m_programFolder;
};

// Project settings > Change...: a colour changed, the scheme saved as "Night" and chosen with OK;
// the project keeps it through a save and a reopen, with its colours.
TEST_F(ItemDialogsInProgram, AColourSchemeMadeInTheSchemeDialogIsKept)
{
    ASSERT_TRUE(StartWithModel([](Terminal& t) { return t.HasColors(); }));
    CDiaProjSet settings;
    settings.show();
    bool schemeDialogMet = false;
    std::uint32_t chosenColour = 0;
    OnNextDialog(
        [&](QDialog& dialog) {
            std::size_t entry = 0;
            ChangeAndSaveScheme(dialog, "Night", entry, chosenColour);
            EXPECT_EQ(static_cast<CDiaColorScheme&>(dialog).GetSchemeName(), "Night");
            Screenshot(dialog, "colour-scheme-dialog.png");
            dialog.accept();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        },
        &schemeDialogMet);
    Click(settings, CDiaProjSet::kChangeScheme);
    ASSERT_TRUE(schemeDialogMet);
    EXPECT_EQ(settings.GetSchemeName(), "Night");
    settings.accept();
    ASSERT_EQ(settings.result(), QDialog::Accepted);
    EXPECT_TRUE(fs::exists(ColorSchemeFolder(*GetProject()->GetTerminal()) / "Night.clr"));
    EXPECT_EQ(GetProject()->m_colorScheme.GetText(), "Night");

    ASSERT_TRUE(SaveCloseAndReopenProject("scheme.tva"));
    EXPECT_EQ(GetProject()->m_colorScheme.GetText(), "Night");
    ASSERT_NE(GetProject()->GetColorScheme(), nullptr);
    EXPECT_TRUE(m_user.Messages().empty()) << m_user.Messages()[0].text;
}

// Project settings > Change... with the program's folder read-only: the scheme saved as "Night"
// goes to the user's data folder, is listed beside the scheme shipped in the program's folder and
// loads; the program's folder is left as it was.
TEST_F(ItemDialogsInProgram, AColourSchemeIsSavedInTheUsersDataFolderBesideTheShippedOnes)
{
    const ScopedTempFolder data("user-data");
    const ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", data.Path().string());
    ASSERT_TRUE(StartWithModel([](Terminal& t) { return t.HasColors(); }));
    const std::string family = GetProject()->GetTerminal()->GetFamilyName();
    const fs::path shipped = m_programFolder.Path() / "LIB" / family / "COLOR";
    ASSERT_TRUE(fs::create_directories(shipped));
    fs::copy_file(fs::path(HMI_TEST_DATA_DIR) / "Harbour.clr", shipped / "Harbour.clr");
    // Read-only as an installed program's folder is; made writable again for its removal.
    std::vector<fs::path> folders{m_programFolder.Path()};
    for (const auto& entry : fs::recursive_directory_iterator(m_programFolder.Path()))
        if (entry.is_directory())
            folders.push_back(entry.path());
    const auto writable = [&](bool on) {
        for (const fs::path& folder : folders)
            fs::permissions(folder, fs::perms::owner_write, on ? fs::perm_options::add : fs::perm_options::remove);
    };
    writable(false);
    const std::shared_ptr<void> restore(nullptr, [&](void*) { writable(true); });
    const auto programFiles = [&] {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_programFolder.Path()))
            files.push_back(entry.path());
        return files;
    };
    const std::vector<fs::path> before = programFiles();

    CDiaProjSet settings;
    settings.show();
    bool schemeDialogMet = false;
    std::uint32_t chosenColour = 0;
    std::size_t entry = 0;
    QStringList listed;
    OnNextDialog(
        [&](QDialog& dialog) {
            ChangeAndSaveScheme(dialog, "Night", entry, chosenColour);
            auto* schemes = Control<QComboBox>(dialog, CDiaColorScheme::IDC_SCHEME);
            for (int index = 0; index < schemes->count(); ++index)
                listed.append(schemes->itemText(index));
            EXPECT_EQ(schemes->currentText(), QStringLiteral("Night"));
            dialog.accept();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        },
        &schemeDialogMet);
    Click(settings, CDiaProjSet::kChangeScheme);
    ASSERT_TRUE(schemeDialogMet);
    EXPECT_EQ(listed, QStringList({QString::fromStdString(CurrentDefaultSchemeName()), QStringLiteral("Harbour"),
                                   QStringLiteral("Night")}));
    EXPECT_TRUE(fs::is_regular_file(data.Path() / "TARVIK" / "LIB" / family / "COLOR" / "Night.clr"));
    EXPECT_EQ(programFiles(), before);
    settings.accept();
    ASSERT_EQ(settings.result(), QDialog::Accepted);
    EXPECT_EQ(GetProject()->m_colorScheme.GetText(), "Night");
    ASSERT_NE(GetProject()->GetColorScheme(), nullptr);
    EXPECT_EQ(GetProject()->GetColorScheme()->GetColor(entry), chosenColour);

    // The shipped scheme loads from the program's folder.
    ASSERT_TRUE(GetProject()->LoadColorScheme("Harbour"));
    EXPECT_EQ(GetProject()->GetColorScheme()->GetColor(DColorScheme::FindEntry(kTypeGraphicBlock, "BgColor")), 4u);
    EXPECT_TRUE(m_user.Messages().empty()) << m_user.Messages()[0].text;
}

// A project whose scheme file is missing opens with one message and keeps the scheme's name
// through a save and a reopen.
TEST_F(ItemDialogsInProgram, AMissingSchemeFileIsToldOnceAndTheNameKept)
{
    ASSERT_TRUE(StartWithModel([](Terminal& t) { return t.HasColors(); }));
    GetProject()->m_colorScheme.SetText("Gone");
    ASSERT_TRUE(SaveCloseAndReopenProject("missing.tva"));
    EXPECT_EQ(GetProject()->m_colorScheme.GetText(), "Gone");
    int told = 0;
    for (const MessageRequest& message : m_user.Messages())
        told += message.text.find("Gone") != std::string::npos;
    EXPECT_EQ(told, 1);
    ASSERT_TRUE(SaveCloseAndReopenProject("missing.tva"));
    EXPECT_EQ(GetProject()->m_colorScheme.GetText(), "Gone");
}

// Setup > Recipe settings... adds a directory and Functions > Data exchange... adds an exchange;
// both come back after a save and a reopen.
TEST_F(ItemDialogsInProgram, RecipeDirectoriesAndDataExchangesAreKept)
{
    ASSERT_TRUE(StartWithModel([](Terminal& t) {
        return t.HasAdapterKind(AdapterKind::SetupRecipeSignals) && t.HasAdapterKind(AdapterKind::DDX);
    }));
    GetProject()->Get<DSetupRecipeSignals>(DProject::kRecipeSignals)->m_enableDirectories.SetValue(true);
    bool met = false;
    OnNextDialog(
        [](QDialog& dialog) {
            ASSERT_NE(dynamic_cast<CDiaRecipe*>(&dialog), nullptr);
            OnNextDialog([](QDialog& prompt) {
                QTest::keyClicks(Control<QLineEdit>(prompt, CDiaRecipeDirectory::IDC_NAME), QStringLiteral("Summer"));
                prompt.accept();
            });
            Click(dialog, CDiaRecipe::IDC_ADD);
            Screenshot(dialog, "recipe-settings.png");
            dialog.accept();
        },
        &met);
    Run(30173);
    ASSERT_TRUE(met);

    met = false;
    OnNextDialog(
        [](QDialog& dialog) {
            ASSERT_NE(dynamic_cast<CDriverDataExchange*>(&dialog), nullptr);
            const std::pair<int, const char*> entries[] = {{CDriverDataExchange::IDC_AREA1, "D1"},
                                                           {CDriverDataExchange::IDC_AREA2, "D2"},
                                                           {CDriverDataExchange::IDC_TRIGG12, "M9"},
                                                           {CDriverDataExchange::IDC_SIZE, "12"}};
            for (const auto& [id, text] : entries)
                Control<QLineEdit>(dialog, id)->setText(QString::fromLatin1(text));
            Click(dialog, CDriverDataExchange::IDC_ADD);
            Screenshot(dialog, "data-exchange.png");
            Click(dialog, IDCANCEL);
        },
        &met);
    Run(30174);
    ASSERT_TRUE(met);
    EXPECT_TRUE(m_user.Messages().empty()) << m_user.Messages()[0].text;

    ASSERT_TRUE(SaveCloseAndReopenProject("items.tva"));
    DProject& project = *GetProject();
    auto* recipes = project.Get<DSetupRecipeSignals>(DProject::kRecipeSignals);
    EXPECT_EQ(recipes->m_directories[1].GetText(), "Summer");
    auto* exchanges = project.Get<DDDXContainer>(DProject::kDataExchange);
    ASSERT_EQ(exchanges->Children().size(), 1u);
    EXPECT_EQ(exchanges->GetAt(0)->m_size.GetValue(), 12u);
}

// The object editor posts the command of a setup object to the main frame: the recipe dialog opens
// after the call.
TEST_F(ItemDialogsInProgram, TheObjectEditorPostsTheCommandOfASetupObject)
{
    ASSERT_TRUE(StartWithModel([](Terminal& t) { return t.HasAdapterKind(AdapterKind::SetupRecipeSignals); }));
    EXPECT_EQ(EditProjectObject(GetProject()->GetPart(DProject::kRecipeSignals), true), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Queued after the posted command: it meets the dialog the command opens.
    bool met = false;
    OnNextDialog([](QDialog& dialog) { EXPECT_NE(dynamic_cast<CDiaRecipe*>(&dialog), nullptr); }, &met);
    QCoreApplication::processEvents();
    EXPECT_TRUE(met);
}

// A posted command that the model disables does nothing: a data exchange on a model without them.
TEST_F(ItemDialogsInProgram, APostedCommandTheModelDisablesDoesNothing)
{
    ASSERT_TRUE(StartWithModel([](Terminal& t) { return !t.HasAdapterKind(AdapterKind::DDX); }));
    auto* exchanges = GetProject()->Get<DDDXContainer>(DProject::kDataExchange);
    DDriverDataExchange* exchange = exchanges->AppendCopy(DDriverDataExchange());
    ASSERT_NE(exchange, nullptr);
    EXPECT_EQ(EditProjectObject(exchange, true), 1);
    bool met = false;
    OnNextDialog([](QDialog&) {}, &met);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(met);
}

} // namespace
