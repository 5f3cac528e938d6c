#include "tests/app/AppTestSupport.h"
#include "tests/blockmanager/SymbolTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "app/ViewHelpers.h"
#include "blockmanager/CSymbolManager.h"
#include "dialogs/items/CPreviewFileDialog.h"
#include "dialogs/items/SymbolDialogs.h"
#include "model/items/DSymbol.h"
#include "model/items/DSymbolContainer.h"
#include "project/DProject.h"
#include "project/ProjectAccessors.h"
#include "uikit/CommandIds.h"
#include "uikit/DialogBuilder.h"

#include <QAction>
#include <QPushButton>

namespace {

// The symbol library tried as a new user would: from the View menu, importing a picture file,
// and the symbol kept in the saved project.
class SymbolManagerInProgram : public AppTest
{
protected:
    CMainFrame& Frame() const { return *m_app->GetMainFrame(); }

    static void Screenshot(QWidget& widget, const char* name)
    {
        const QString path = QString::fromStdString((BuildFolder() / name).string());
        EXPECT_TRUE(widget.grab().save(path)) << name;
    }

    static std::vector<std::uint8_t> Pixels(const DSymbol& symbol)
    {
        std::vector<std::uint8_t> pixels;
        for (std::uint32_t y = 0; y < symbol.m_ySize.GetValue(); ++y)
            for (std::uint32_t x = 0; x < symbol.m_xSize.GetValue(); ++x)
                pixels.push_back(symbol.GetPixel(int(x), int(y)));
        return pixels;
    }
};

TEST_F(SymbolManagerInProgram, ImportedPictureIsKeptInTheSavedProject)
{
    Profile::WriteString("General", "Terminal", "TARVIK60_400");
    StartApp();
    m_app->OnFileNew();
    COstWinDoc* document = GetActiveDocument();
    ASSERT_NE(document, nullptr);

    QAction* command = Frame().Action(ID_VIEW_SYMBOL_MANAGER);
    ASSERT_NE(command, nullptr);
    m_app->OnIdle();
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    QCoreApplication::processEvents();
    auto* view = dynamic_cast<CSymbolManager*>(FindViewOfKind(kViewSymbolManager));
    ASSERT_NE(view, nullptr);

    const QString fixture = QStringLiteral(HMI_TEST_DATA_DIR "/symbols/checker.png");
    ModalScript script;
    script
        .Then([&](QDialog& dialog) {
            auto& files = dynamic_cast<CPreviewFileDialog&>(dialog);
            files.selectFile(fixture);
            files.OnSelectionChanged(fixture);
            EXPECT_EQ(files.GetWidthText(), "Width: 16");
            Screenshot(files, "symbol-import-preview.png");
            dialog.accept();
        })
        .Then([](QDialog& dialog) { dialog.accept(); });
    Control<QPushButton>(*view, CSymbolManager::IDC_IMPORT)->click();
    EXPECT_TRUE(script.AllDone());
    ASSERT_EQ(GetSymbolContainer()->GetCount(), 1u);
    const DSymbol& imported = *GetSymbolContainer()->GetAt(0);
    EXPECT_EQ(imported.m_name.GetString(), "CHECKER");
    EXPECT_EQ(imported.m_xSize.GetValue(), 16u);
    EXPECT_EQ(view->GetListCtrl()->GetItemText(0, 0), "CHECKER");
    EXPECT_TRUE(document->IsModified());
    const std::vector<std::uint8_t> pixels = Pixels(imported);
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), pixels.front()), std::ptrdiff_t(pixels.size()))
        << "the picture's two colours are kept apart";
    if (QWidget* frame = view->parentWidget())
        Screenshot(*frame, "symbol-manager.png");

    const std::string path = (TestSettingsDir() / "symbols.tva").string();
    ASSERT_TRUE(document->DoSave(path, true));
    document->OnCloseDocument();
    COstWinDoc* reopened = m_app->OpenDocumentFile(path);
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(GetSymbolContainer()->GetCount(), 1u);
    EXPECT_EQ(Pixels(*GetSymbolContainer()->GetAt(0)), pixels);

    // A request from elsewhere opens the manager on the symbol.
    ShowSymbolInManager(*GetSymbolContainer()->GetAt(0));
    QCoreApplication::processEvents();
    auto* shown = dynamic_cast<CSymbolManager*>(FindViewOfKind(kViewSymbolManager));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetSelectedSymbol(), GetSymbolContainer()->GetAt(0));
    EXPECT_EQ(shown->GetWorkingSymbol().m_name.GetString(), "CHECKER");
}

} // namespace
