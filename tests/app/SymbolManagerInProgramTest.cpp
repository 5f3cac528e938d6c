#include "tests/app/AppTestSupport.h"
#include "tests/app/GraphicEditorMouse.h"
#include "tests/app/ProjectTextsTestSupport.h"
#include "tests/blockmanager/SymbolTestSupport.h"
#include "tests/support/TestFiles.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "blockmanager/CSymbolManager.h"
#include "blockmanager/CSymbolView.h"
#include "dialogs/items/CPreviewFileDialog.h"
#include "dialogs/items/SymbolDialogs.h"
#include "model/DBlockContainer.h"
#include "model/DGrSymbolKinds.h"
#include "model/DGraphicBlock.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectAccessors.h"
#include "project/DProject.h"
#include "uikit/CommandIds.h"
#include "uikit/DialogBuilder.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/ViewHelpers.h"
#include "views/CViewTest.h"

#include <QAction>
#include <QLineEdit>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The editor's commands: Update, the line tool and the fill tool.
constexpr int kCommandUpdateSymbol = 20035;
constexpr int kCommandLine = 30132;
constexpr int kCommandFill = 30141;
constexpr int kCommandProjectTest = 30064;

// The symbol library tried as a new user would: from the View menu, importing a picture file,
// and the symbol kept in the saved project.
class SymbolManagerInProgram : public AppTest
{
protected:
    static void Screenshot(QWidget& widget, const char* name)
    {
        const QString path = QString::fromStdString((BuildFolder() / name).string());
        EXPECT_TRUE(widget.grab().save(path)) << name;
    }

    // Left-button drag over the editor's canvas from pixel to pixel.
    static void Drag(CSymbolView& editor, QPoint from, QPoint to)
    {
        QWidget* canvas = editor.GetCanvas();
        QTest::mousePress(canvas, Qt::LeftButton, {}, editor.CanvasPointOf(from));
        QMouseEvent move(QEvent::MouseMove, editor.CanvasPointOf(to), canvas->mapToGlobal(editor.CanvasPointOf(to)),
                         Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, editor.CanvasPointOf(to));
    }

    // View > Symbol manager, as its menu item gives it: the manager, or null.
    CSymbolManager* OpenManager()
    {
        QAction* command = Frame().Action(ID_VIEW_SYMBOL_MANAGER);
        m_app->OnIdle();
        if (!command || !command->isEnabled())
            return nullptr;
        command->trigger();
        QCoreApplication::processEvents();
        return dynamic_cast<CSymbolManager*>(FindViewOfKind(kViewSymbolManager));
    }

    // Import with the checker picture chosen in the file dialog (which look sees first) and the
    // colour question answered OK.
    static void ImportChecker(CSymbolManager& manager, const std::function<void(CPreviewFileDialog&)>& look = {})
    {
        ModalScript script;
        script
            .Then([&](QDialog& dialog) {
                CPreviewFileDialog& files =
                    SelectPicture(dialog, QStringLiteral(HMI_TEST_DATA_DIR "/symbols/checker.png"));
                if (look)
                    look(files);
                dialog.accept();
            })
            .Then([](QDialog& dialog) { dialog.accept(); });
        Control<QPushButton>(manager, CSymbolManager::IDC_IMPORT)->click();
        EXPECT_TRUE(script.AllDone());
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

    CSymbolManager* view = OpenManager();
    ASSERT_NE(view, nullptr);

    ImportChecker(*view, [](CPreviewFileDialog& files) {
        EXPECT_EQ(files.GetWidthText(), "Width: 16");
        Screenshot(files, "symbol-import-preview.png");
    });
    ASSERT_EQ(GetSymbolContainer()->GetCount(), 1u);
    const DSymbol& imported = *GetSymbolContainer()->GetAt(0);
    EXPECT_EQ(imported.m_name.GetString(), "CHECKER");
    EXPECT_EQ(imported.m_xSize.GetValue(), 16u);
    EXPECT_EQ(view->GetListCtrl()->GetItemText(0, 0), "CHECKER");
    EXPECT_TRUE(document->IsModified());
    const std::vector<std::uint8_t> importedPixels = Pixels(imported);
    EXPECT_NE(std::count(importedPixels.begin(), importedPixels.end(), importedPixels.front()),
              std::ptrdiff_t(importedPixels.size()))
        << "the picture's two colours are kept apart";
    if (QWidget* frame = view->parentWidget())
        Screenshot(*frame, "symbol-manager.png");

    // Edit opens the editor on the library symbol; a line and a fill, then Update writes them back.
    Control<QPushButton>(*view, CSymbolManager::IDC_EDIT)->click();
    QCoreApplication::processEvents();
    auto* editor = dynamic_cast<CSymbolView*>(GetActiveView());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetLibrarySymbol(), &imported);
    EXPECT_EQ(FindViewOfKind(kViewSymbolEditor), editor);
    for (const auto& [command, from, to] : {std::tuple{kCommandLine, QPoint(0, 15), QPoint(15, 15)},
                                            std::tuple{kCommandFill, QPoint(0, 0), QPoint(0, 0)}}) {
        QAction* tool = Frame().Action(command);
        Frame().UpdateCommandUI(tool);
        ASSERT_TRUE(tool->isEnabled()) << command;
        tool->trigger();
        Drag(*editor, from, to);
    }
    if (QWidget* frame = editor->parentWidget())
        Screenshot(*frame, "symbol-editor-from-manager.png");
    editor->OnPaletteControl(kCommandUpdateSymbol);
    const std::vector<std::uint8_t> pixels = Pixels(imported);
    EXPECT_NE(pixels, importedPixels) << "the strokes reach the library symbol";
    EXPECT_EQ(view->GetWorkingSymbol().GetBitmap(), imported.GetBitmap()) << "the manager shows the edited symbol";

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

    // Delete closes the symbol's editor without a question.
    Control<QPushButton>(*shown, CSymbolManager::IDC_EDIT)->click();
    QCoreApplication::processEvents();
    ASSERT_NE(FindViewOfKind(kViewSymbolEditor), nullptr);
    const std::size_t asked = m_user.Messages().size();
    m_user.QueueAnswer(MessageResult::Yes);
    Control<QPushButton>(*shown, CSymbolManager::IDC_DELETE)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FindViewOfKind(kViewSymbolEditor), nullptr);
    EXPECT_EQ(m_user.Messages().size(), asked + 1) << "only the delete question is asked";
    EXPECT_EQ(GetSymbolContainer()->GetCount(), 0u);
}

// A symbol deleted in the symbol manager while a block's static symbol uses it: the object keeps
// the name, and the block's editor shows it as a framed placeholder of the name's size (6 pixels a
// letter and 2 around), which a click selects; the project test lists it; the project saved and
// opened again is written the same.
TEST_F(SymbolManagerInProgram, AStaticSymbolWhoseSymbolWasDeletedShowsAPlaceholder)
{
    Profile::WriteString("General", "Terminal", "TARVIK60_400");
    StartApp();
    m_app->OnFileNew();
    CSymbolManager* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    ImportChecker(*manager);
    ASSERT_NE(GetSymbolContainer()->FindByName("CHECKER"), nullptr);

    auto* block = dynamic_cast<DGraphicBlock*>(GetBlockContainer()->CreateBlock(7, true));
    ASSERT_NE(block, nullptr);
    auto made = std::make_unique<DGrStaticSymbol>(40, 30);
    made->m_symbol.SetText("CHECKER");
    DGrStaticSymbol* symbol = made.get();
    ASSERT_TRUE(block->AddTail(std::move(made)));
    Host().UpdateActiveDocumentViews(nullptr, kHintBlockCreated, block);
    EXPECT_EQ(symbol->GetWidth(), 16);

    m_user.QueueAnswer(MessageResult::Yes);
    Control<QPushButton>(*manager, CSymbolManager::IDC_DELETE)->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(GetSymbolContainer()->FindByName("CHECKER"), nullptr);
    EXPECT_EQ(symbol->m_symbol.GetText(), "CHECKER");

    ASSERT_TRUE(OpenOrActivateView(kViewGraphicBlock, 7));
    QCoreApplication::processEvents();
    auto* editor = dynamic_cast<CViewGraph*>(GetActiveView());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(symbol->GetWidth(), 7 * 6 + 4);
    ASSERT_EQ(symbol->GetHeight(), 8 + 4);
    editor->GetCanvas()->repaint();
    const QImage picture = editor->GetCanvas()->grab().toImage();
    const DrawingSession& session = editor->Session();
    const int zoom = editor->GetZoom();
    const auto at = [&](int x, int y) {
        return QColor(picture.pixel(session.TerminalToWindowX(x) + zoom / 2, session.TerminalToWindowY(y) + zoom / 2));
    };
    // Frame and letters in the display's darkest colour on its brightest, the frame's corners dark.
    const QColor ink = at(40, 30);
    const QColor paper = at(41, 31);
    EXPECT_LT(ink.lightness(), paper.lightness());
    for (const auto& [x, y] : {std::pair{40 + 45, 30}, std::pair{40, 30 + 11}, std::pair{40 + 45, 30 + 11}})
        EXPECT_EQ(at(x, y), ink) << x << "," << y;
    int letters = 0;
    for (int y = 32; y < 40; ++y)
        for (int x = 42; x < 84; ++x)
            letters += at(x, y) == ink ? 1 : 0;
    EXPECT_GT(letters, 7 * 6) << "the name is written inside";

    // A click on it selects it.
    QTest::mouseClick(editor->GetCanvas(), Qt::LeftButton, {}, EditorWindowPoint(*editor, 60, 36));
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->Engine().GetSelection(), std::vector<DGrObject*>{symbol});

    // The project test lists it.
    Run(kCommandProjectTest);
    auto* results = dynamic_cast<CViewTest*>(FindViewOfKind(kViewProjectTest));
    ASSERT_NE(results, nullptr);
    const CQMListCtrl& list = *results->GetListCtrl();
    std::vector<std::string> findings;
    for (int row = 0; row < list.GetItemCount(); ++row)
        findings.push_back(list.GetItemText(row, 0));
    EXPECT_NE(std::find(findings.begin(), findings.end(), "Block 7: Static symbol, [40,30] - Symbol not found"),
              findings.end())
        << ::testing::PrintToString(findings);

    // Saved, opened and saved again, the file is the same; the object keeps its name.
    const std::string first = (TestSettingsDir() / "missing-symbol.tva").string();
    const std::string second = (TestSettingsDir() / "missing-symbol-again.tva").string();
    ASSERT_TRUE(GetActiveDocument()->DoSave(first, true));
    GetActiveDocument()->OnCloseDocument();
    QCoreApplication::processEvents();
    ASSERT_NE(m_app->OpenDocumentFile(first), nullptr);
    ASSERT_TRUE(GetActiveDocument()->DoSave(second, true));
    ASSERT_FALSE(ReadFile(first).empty());
    EXPECT_EQ(ReadFile(first), ReadFile(second));
    auto* reopened = dynamic_cast<DGraphicBlock*>(GetBlockContainer()->FindBlock(7));
    ASSERT_NE(reopened, nullptr);
    auto* kept = dynamic_cast<DGrStaticSymbol*>(FirstOfType(*reopened, kTypeGrStaticSymbol));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->m_symbol.GetText(), "CHECKER");
    EXPECT_EQ(kept->GetWidth(), 7 * 6 + 4);
}

// A name typed while no symbol is selected names the next new symbol: an import of one picture
// takes it in place of the file's name, and Create offers it in its name question.
TEST_F(SymbolManagerInProgram, ANameTypedWithoutSelectionNamesTheNextNewSymbol)
{
    // TARVIK 60 V4.20: its symbols have long names, which keep what is typed.
    StartApp();
    ASSERT_NE(NewProjectOf(130), nullptr);
    CSymbolManager* view = OpenManager();
    ASSERT_NE(view, nullptr);
    auto* name = Control<QLineEdit>(*view, CSymbolManager::IDC_NAME);
    CQMListCtrl& list = *view->GetListCtrl();

    // Import, into the empty library.
    TypeKeys(*name, u"Kälte");
    ModalScript script;
    script
        .Then([](QDialog& dialog) {
            auto& files = dynamic_cast<CPreviewFileDialog&>(dialog);
            files.selectFile(QStringLiteral(HMI_TEST_DATA_DIR "/symbols/checker.png"));
            dialog.accept();
        })
        .Then([](QDialog& dialog) { dialog.accept(); });
    Control<QPushButton>(*view, CSymbolManager::IDC_IMPORT)->click();
    EXPECT_TRUE(script.AllDone());
    ASSERT_EQ(GetSymbolContainer()->GetCount(), 1u);
    ASSERT_TRUE(GetSymbolContainer()->GetAt(0)->m_longName.IsAvailable());
    EXPECT_EQ(GetSymbolContainer()->GetAt(0)->m_longName.GetString(), "K\x84lte");

    // Create, with the imported symbol's row unselected.
    ASSERT_EQ(list.GetSingleSelection(), 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list.visualRect(list.model()->index(0, 0)).center());
    ASSERT_LT(list.GetSingleSelection(), 0);
    QTest::keyClicks(name, QStringLiteral("Ventil"));
    std::string offered;
    ModalScript create;
    create.Then([&offered](QDialog& dialog) {
        offered = Control<QLineEdit>(dialog, CSymbolNameDlg::IDC_NAME)->text().toStdString();
        dialog.accept();
        // A name the dialog refuses leaves it open.
        if (dialog.isVisible())
            dialog.reject();
    });
    Control<QPushButton>(*view, CSymbolManager::IDC_CREATE)->click();
    EXPECT_TRUE(create.AllDone());
    EXPECT_EQ(offered, "Ventil");
    ASSERT_EQ(GetSymbolContainer()->GetCount(), 2u);
    EXPECT_EQ(GetSymbolContainer()->GetAt(1)->m_longName.GetString(), "Ventil");
}

} // namespace
