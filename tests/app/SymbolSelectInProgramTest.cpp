/*
 * Runs the program with its main frame and checks that an import which overwrites a symbol leaves
 * the old one in no view. A 4 pixel wide picture is imported through the symbol library view and
 * opened in the editor; the selection dialog then imports an 8 pixel wide one under the same
 * symbol name. The width therefore tells old from new in the library and in the dialog's list.
 */
#include "tests/app/AppTestSupport.h"
#include "tests/blockmanager/SymbolTestSupport.h"

#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "blockmanager/CSymbolManager.h"
#include "dialogs/items/SymbolDialogs.h"
#include "dialogs/objects/CSymbolSelect.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectAccessors.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/CommandIds.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ViewHelpers.h"

#include <QAction>
#include <QFileDialog>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The selection dialog opened over the main window, its import replacing a symbol that the
// symbol library view lists and the symbol editor has open.
class SymbolSelectInProgram : public AppTest
{
protected:
    QString WritePicture(const char* name, int width, const char* format)
    {
        QImage image(width, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = m_folder.filePath(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, because ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    QTemporaryDir m_folder;
};

TEST_F(SymbolSelectInProgram, AnOverwritingImportLeavesNoViewWithTheOldSymbol)
{
    Profile::WriteString("General", "Terminal", "TARVIK60_400");
    StartApp();
    m_app->OnFileNew();
    Run(ID_VIEW_SYMBOL_MANAGER);
    auto* manager = dynamic_cast<CSymbolManager*>(FindViewOfKind(kViewSymbolManager));
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->ImportFiles({WritePicture("pump.png", 4, "PNG")}, 0));
    Control<QPushButton>(*manager, CSymbolManager::IDC_EDIT)->click();
    QCoreApplication::processEvents();
    ASSERT_NE(FindViewOfKind(kViewSymbolEditor), nullptr);

    // Only the base name counts: pump.png and pump.bmp both give PUMP, so this import meets the
    // existing symbol.
    const QString replacement = WritePicture("pump.bmp", 8, "BMP");
    CSymbolSelect dialog("PUMP", &Frame());
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.GetSelectedName(), "PUMP");
    // The dialogs run inside the import click, so their answers are queued before it, in the order
    // they appear; the last one chooses to overwrite.
    ModalScript script;
    script
        .Then([&replacement](QDialog& shown) {
            static_cast<QFileDialog&>(shown).selectFile(replacement);
            shown.accept();
        })
        .Then([](QDialog& shown) { shown.accept(); })
        .Then([](QDialog& shown) { Control<QPushButton>(shown, CSymbolAlreadyExistDlg::IDC_OVERWRITE)->click(); });
    Control<QPushButton>(dialog, CSymbolSelect::IDC_IMPORT)->click();
    EXPECT_TRUE(script.AllDone());
    // An object handed to deleteLater lives until its DeferredDelete event is delivered. The null
    // receiver delivers these events for all objects, so a closed editor is really gone before the
    // views are searched.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    DSymbolContainer& library = *GetSymbolContainer();
    ASSERT_EQ(library.GetCount(), 1u);
    EXPECT_EQ(library.GetAt(0)->m_xSize.GetValue(), 8u);
    EXPECT_EQ(FindViewOfKind(kViewSymbolEditor), nullptr) << "the old symbol's editor closed";
    ASSERT_EQ(manager->GetListCtrl()->GetItemCount(), 1);
    EXPECT_EQ(manager->SymbolAt(0), library.GetAt(0)) << "the library view lists the new symbol only";
    auto* list = Control<CQMListCtrl>(dialog, CSymbolSelect::IDC_LIST);
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 1), "8");
    EXPECT_EQ(dialog.GetSelectedName(), "PUMP");
    EXPECT_TRUE(GetActiveDocument()->IsModified());
}

} // namespace
