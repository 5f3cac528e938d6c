/*
 * Types accented texts into a project through the program's own dialogs and editors, then looks
 * for them in the saved project, the terminal's transfer file, the reopened windows and the
 * printed listing. A table of roads pairs the typing of a field with the bytes and texts expected
 * at those ends, and the fixture supplies the steps: finding a model, drawing jumps, opening
 * sheets, saving and printing. The test makes two passes, one on a model with a key field and one
 * on a model with touch keys. A pass types all its roads into one project, saves, reopens, exports
 * and prints once, and only then checks road by road.
 */
#include "tests/app/AppTestSupport.h"
#include "tests/app/GraphicEditorMouse.h"
#include "tests/app/InstalledPrinter.h"
#include "tests/app/PdfPages.h"
#include "tests/app/LanguageRoadsTestSupport.h"
#include "tests/blockmanager/SymbolTestSupport.h"
#include "tests/support/MouseDoubleClick.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestFiles.h"

#include "app/PrintJob.h"
#include "blockmanager/BlockDiagram.h"
#include "blockmanager/CSymbolManager.h"
#include "blockmanager/CViewBlockDiagram.h"
#include "core/ObjectTypeIds.h"
#include "core/PrintSelection.h"
#include "dialogs/editor/CDiaSelectObject.h"
#include "dialogs/items/CDiaMacro.h"
#include "dialogs/items/CDiaPrint.h"
#include "dialogs/items/CDiaSelectFKey.h"
#include "dialogs/items/CPreviewFileDialog.h"
#include "dialogs/items/DiaKeyField.h"
#include "dialogs/objects/CSymbolSelect.h"
#include "dialogs/objects/SymbolGeneralPage.h"
#include "dialogs/objects/CPropPage.h"
#include "dialogs/objects/DiaDynamics.h"
#include "dialogs/setup/CDiaDocumentHeader.h"
#include "editors/CDiaBlockHeaderCreate.h"
#include "model/DGrGroup.h"
#include "model/DGrStaticText.h"
#include "model/DGrTextKinds.h"
#include "model/DKeyField.h"
#include "model/DSymbolContainer.h"
#include "platform/FilePathText.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/CAnisotropicScrollView.h"
#include "uikit/COstFileDialog.h"
#include "uikit/CQMListBox.h"
#include "uikit/CTabCtrlGeneral.h"
#include "uikit/CommandIds.h"
#include "uikit/QtText.h"
#include "views/CViewTextLibrary.h"
#include "views/CViewTextLibraryTable.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Each text of a project that the terminal shows, and the names of files a project keeps, from the
// keyboard to the project file, the windows, the terminal's records and the printed listing: one
// conversion at each crossing.
namespace {

namespace fs = std::filesystem;

// Command ids handed to Run or, for the message library, to Open. The three jump tools get there
// through the tool parameter of DrawJump.
constexpr int kAddBlock = 30108;
constexpr int kBlockJumpTool = 30114;
constexpr int kLocalKeyJumpTool = 30115;
constexpr int kTouchKeyJumpTool = 30116;
constexpr int kManagerPointer = 30113;
constexpr int kDigitalSymbolTool = 30037;
constexpr int kDocumentHeader = 30060;
constexpr int kMacros = 30172;
constexpr int kMessageLibrary = 30094;
constexpr int kExportTransferFile = 30285;
constexpr int kBlockManager = 30107;
constexpr int kKeyFields = 30163;
// The property page's signal edit and its OFF and ON values.
constexpr int kPropertySignal = 338;
// OFF has the higher id of the two, so sorting or counting up from 1401 would swap the texts.
constexpr int kOffValue = 1402;
constexpr int kOnValue = 1401;
// The text edit of a text object's sheet.
constexpr int kSheetText = 296;

// The first model with graphic jump objects, property dynamics, macros, symbols and a message
// library, and with touch keys or with a key field as asked: a model has either, not both.
std::uint32_t ModelForTheRoads(bool touchKeys)
{
    // What the roads of the key field pass need between them. Both passes ask for the whole list;
    // the key field and the touch keys are tested apart from it, because they decide which pass a
    // model can serve. A road that needs another kind of object needs its kind here.
    constexpr AdapterKind kKinds[] = {AdapterKind::GrJump,          AdapterKind::DigitalProperty,
                                      AdapterKind::MacroEventContainer, AdapterKind::MacroKey,
                                      AdapterKind::Symbol,          AdapterKind::TextLibraryTable};
    // Goes through the table in its own order and stops at the first match, so the model used
    // depends on that order. A row for which no terminal can be created is passed over. For the
    // key field pass the adapter kind alone is not enough: the terminal must also report a key
    // field key count other than zero.
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
        if (auto terminal = CreateTerminal(row.id))
            if ((touchKeys ? terminal->HasTouchKeys()
                           : terminal->HasAdapterKind(AdapterKind::KeyField) && terminal->GetKeyFieldKeys()) &&
                std::all_of(std::begin(kKinds), std::end(kKinds),
                            [&terminal](AdapterKind kind) { return terminal->HasAdapterKind(kind); }))
                return row.id;
    // Zero stands for "no such model"; Start turns it into a failure with a message.
    return 0;
}

// Fixture for both passes. Its helpers work on whichever document is active, so they need Start to
// have made a project first.
class CodePageRoads : public LanguageRoadTest
{
protected:
    // What a road's text became at the crossings.
    struct Ends
    {
        // Ends holds contents and not paths, since the second pass writes to the same file names
        // as the first.
        std::string file;                   // the saved project
        std::string terminal;               // its transfer file
        std::string listing;                // its printed listing, UTF-8
        std::vector<std::string> pictures;  // "width height" of each picture on the listing's first page
    };

    void Start(bool touchKeys)
    {
        // The model is looked up before the program is started, so a missing model fails here and
        // not later in some dialog.
        const std::uint32_t model = ModelForTheRoads(touchKeys);
        ASSERT_NE(model, 0u) << "a model with every kind of the roads";
        ChooseUnicodeFont();
        // Only the first pass starts the program. The second finds it running and just gets a new
        // project, the test having closed the first document.
        if (!m_app)
            StartApp();
        ASSERT_NE(NewProjectOf(model), nullptr);
    }

    CViewBlockDiagram* Manager()
    {
        // The command is given on every call, so callers can ask for the manager again after an
        // editor or another view has come to the front. The result is null when the view found is
        // not a block diagram.
        Run(kBlockManager);
        return dynamic_cast<CViewBlockDiagram*>(FindViewOfKind(kViewBlockDiagram));
    }

    // A point of the viewport within the block's box.
    static QPoint InBox(CViewBlockDiagram& view, std::uint32_t number)
    {
        // A block without a node, or a node without a rectangle, gives the null point, which
        // callers must test for.
        BlockNode* node = view.GetDiagram()->FindNode(number);
        DiagramRect box;
        if (!node || !node->GetRect(box))
            return {};
        QWidget* viewport = view.ScrollView().viewport();
        // Searches the viewport for the box instead of calculating its place: each second pixel is
        // converted to diagram coordinates until one lies in the box. Since the search starts at
        // 2, 2, a point found can't be the null point 0, 0. A box scrolled out of the viewport is
        // not found.
        for (int y = 2; y < viewport->height(); y += 2)
            for (int x = 2; x < viewport->width(); x += 2) {
                // The point must lie more than 2 diagram units inside each edge, which keeps the
                // mouse off the border. With left 10 and right 50, x from 13 to 47 is accepted.
                const QPoint at = view.ClientToDiagram({x, y});
                if (at.x() > box.left + 2 && at.x() < box.right - 2 && at.y() > box.top + 2 && at.y() < box.bottom - 2)
                    return {x, y};
            }
        return {};
    }

    // A line drawn with the tool from one block's box to another's, in the block manager.
    void DrawJump(int tool, std::uint32_t from, std::uint32_t to)
    {
        // The manager must be in front before the tool is chosen, and both points are measured in
        // its viewport just before the drag, after the new block has been added.
        CViewBlockDiagram* view = Manager();
        ASSERT_NE(view, nullptr);
        Run(tool);
        const QPoint start = InBox(*view, from);
        const QPoint end = InBox(*view, to);
        // A null point means a box was not found; dragging from or to the corner of the viewport
        // would say nothing about the jump.
        ASSERT_FALSE(start.isNull() || end.isNull());
        DragWithMoves(*view->ScrollView().viewport(), start, end);
        // Puts the pointer back, so that a later click on a box, such as the one that selects
        // block 0 for its key fields, does not draw.
        Run(kManagerPointer);
    }

    // The graphic block's editor, opened from the block manager's box.
    CViewGraph* OpenBlock(std::uint32_t number)
    {
        if (!OpenOrActivateView(kViewGraphicBlock, int(number)))
            return nullptr;
        // Lets pending events of the newly opened view run before a caller measures or clicks in
        // it.
        QCoreApplication::processEvents();
        return dynamic_cast<CViewGraph*>(GetActiveView());
    }

    // The sheet of block 0's object of the type, opened by a double click on it (where objects
    // overlap, chosen from the list the editor offers); the script sees it.
    void EditObject(std::uint32_t type, const std::function<void(GraphicObjectSheet&)>& script)
    {
        // The script runs inside the double click, while the sheet is open, so it may write to its
        // caller's locals by reference. It has to accept the sheet itself if its changes are to be
        // kept.
        CViewGraph* editor = OpenBlock(0);
        ASSERT_NE(editor, nullptr);
        bool opened = false;
        const auto edit = [&](QDialog& dialog) {
            auto* sheet = dynamic_cast<GraphicObjectSheet*>(&dialog);
            ASSERT_NE(sheet, nullptr) << dialog.windowTitle().toStdString();
            opened = true;
            script(*sheet);
        };
        // One answer covers both outcomes of the double click. A dialog without the object list is
        // taken to be the sheet and goes straight to edit.
        OnNextDialog([&](QDialog& dialog) {
            auto* list = Control<QListWidget>(dialog, CDiaSelectObject::IDC_OBJECT_LIST);
            if (!list)
                return edit(dialog);
            // Rows carry their object as a pointer, so the choice goes by type and not by the text
            // displayed. The loop does not stop at a match: with several objects of the type, the
            // last row is chosen.
            for (int row = 0; row < list->count(); ++row)
                if (static_cast<DGrObject*>(list->item(row)->data(Qt::UserRole).value<void*>())->GetType() == type)
                    list->setCurrentRow(row);
            // Must be registered before the list is accepted, because the sheet is the next dialog
            // after it.
            OnNextDialog(edit);
            dialog.accept();
        });
        const QPoint at = Middle(type);
        MouseDoubleClick(editor->GetCanvas(), EditorWindowPoint(*editor, at.x(), at.y()));
        QCoreApplication::processEvents();
        // Catches a double click that brought up no sheet at all; the script would then never have
        // run and its checks would be skipped silently.
        EXPECT_TRUE(opened);
    }

    // Entry 1 of the message library's view, its number and its text typed, then Add.
    static void AddEntry(CTextLibraryListView& view, const std::u16string& text)
    {
        // Both libraries are filled through this one method, and both start empty in a new
        // project, so the entry is read back later from row 0, column 1.
        Retype(*view.NumberEdit(), u"1");
        Retype(*view.TextEdit(), text);
        Control<QPushButton>(view, CTextLibraryListView::IDC_ADD)->click();
    }

    // Where an object of the type stands in block 0: its middle, inside any group.
    static QPoint Middle(std::uint32_t type)
    {
        // The objects are gathered through the block's children, so a text that belongs to a
        // jump's group can be found like a free one. If block 0 is missing or not graphic, the
        // list stays empty and the null point is returned.
        std::vector<DGrObject*> objects;
        if (auto* block = dynamic_cast<DGraphicBlock*>(GetBlockContainer()->FindBlock(0)))
            block->AppendChildrenTo(objects);
        for (DGrObject* object : objects)
            if (object->GetType() == type) {
                const GrRect r = object->GetBoundingRect();
                // Object coordinates, not window ones; EditObject converts them with
                // EditorWindowPoint. Edges at 10 and 50 give 30.
                return {(r.Left() + r.Right()) / 2, (r.Top() + r.Bottom()) / 2};
            }
        return {};
    }

    // The jump's "Text" property, its OFF and ON texts on the Dynamics page.
    static CPropPage& TextProperty(GraphicObjectSheet& sheet)
    {
        // The order matters: the sheet's page first, then the property tab on it, then the row in
        // the property list. The edits on the returned page belong to the selected row.
        auto* page = dynamic_cast<DiaDynamics*>(sheet.FindPage("DiaDynamics"));
        sheet.SetActivePage(page);
        page->GetTabs()->SelectPage(page->GetTabIndex(DiaDynamics::kProperty));
        CPropPage& properties = *page->GetPropertyTab();
        // Takes the first row that begins with "Text", ignoring case. With no such row the current
        // selection is left alone.
        const auto texts = properties.GetList()->findItems(QStringLiteral("Text"), Qt::MatchStartsWith);
        if (!texts.isEmpty())
            properties.GetList()->setCurrentItem(texts.front());
        return properties;
    }

    // Saves the project, opens it again, and collects the project file, the transfer file and the
    // printed listing.
    Ends SaveExportAndPrint()
    {
        // The project file is read right after saving. The transfer file and the listing come from
        // the reopened project, so a text also has to survive loading to reach them.
        Ends ends;
        const fs::path project = m_folder.Path() / "Anlage.tva";
        EXPECT_TRUE(GetActiveDocument()->DoSave(project.string(), true));
        ends.file = ReadFile(project);
        GetActiveDocument()->OnCloseDocument();
        QCoreApplication::processEvents();
        EXPECT_NE(m_app->OpenDocumentFile(project.string()), nullptr);
        QCoreApplication::processEvents();

        const fs::path transfer = m_folder.Path() / "Anlage.dat";
        // The answer is registered before the command is given, because the command does not
        // return until its dialog is closed. The file name is set on the dialog directly and not
        // typed.
        OnNextDialog([&](QDialog& dialog) {
            static_cast<COstFileDialog&>(dialog).SetFileName(QString::fromStdString(transfer.string()));
            dialog.done(QDialog::Accepted);
        });
        Run(kExportTransferFile);
        ends.terminal = ReadFile(transfer);

        // The roads expect texts of blocks, libraries and macros on paper, so printing everything
        // and printing macros are both switched on before the print dialog is accepted unchanged.
        PrintSelection& selection = GetMain()->GetPrintSelection();
        selection.printAll = 1;
        selection.macros = 1;
        const fs::path pdf = m_folder.Path() / "Anlage.pdf";
        // An output file makes the printer write a PDF, which the two tools below can take apart.
        ApplicationPrinter().setOutputFileName(QString::fromStdString(pdf.string()));
        OnNextDialog([](QDialog& dialog) { dialog.accept(); });
        Run(ID_FILE_PRINT);
        // Lines of all pages are joined with line breaks, so an expected text is found only if it
        // stands on one line of the listing.
        for (const auto& page : LayoutPages(pdf))
            for (const std::string& line : page)
                ends.listing += line + '\n';
        // Pictures can't be found by searching text, so pdfimages lists those of page 1 with their
        // pixel sizes.
        const std::string images = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QStringLiteral("-f"),
                                                                        QStringLiteral("1"), QStringLiteral("-l"),
                                                                        QStringLiteral("1"),
                                                                        QString::fromStdString(pdf.string())});
        std::istringstream lines(images);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string page, number, type, width, height;
            // A line such as "1 0 image 37 23 ..." gives "37 23". The heading is dropped because
            // its first field is "page", and the dashed line because it does not have five fields.
            if (fields >> page >> number >> type >> width >> height && page == "1")
                ends.pictures.push_back(width + " " + height);
        }
        return ends;
    }

    // Keeps the pictures, the project, the transfer file and the PDF for the whole test. The
    // pictures are made once and used after the save and the reopening.
    ScopedTempFolder m_folder{"code-pages"};
    InstalledPrinter m_printer;
};

// One field's road: typed as the user types it; the bytes the project file and the terminal's
// records hold; what a window shows of it once the project is opened again; how the listing
// prints it.
struct Road
{
    // Names the road in the trace of a failure; nothing is looked up by it.
    const char* name;
    std::function<void()> type;
    std::string stored;
    // Checked both ways: false demands that the bytes are absent from the transfer file.
    bool toTerminal;
    // Called after the project was reopened, so it shows what was loaded and not what was typed.
    std::function<std::u16string()> shown;
    std::u16string shownText;
    std::string listed;  // UTF-8; a picture: "width height"; empty: not printed
    bool onTouchPanel = false;  // on a model with touch keys, which has no key field
};

// A picture file for the logo and for a symbol, in a folder named with an accent.
fs::path MakePicture(const fs::path& folder, const std::u16string& name, int width, int height)
{
    // The name goes in as UTF-8 and may contain a folder, which is created if needed; the second
    // picture finds it already there.
    const fs::path path = folder / fs::path(QString::fromStdU16String(name).toStdString());
    fs::create_directories(path.parent_path());
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::black);
    EXPECT_TRUE(picture.save(QString::fromStdString(path.string()), "BMP"));
    return path;
}

TEST_F(CodePageRoads, EachTextCrossesFromTheKeyboardToTheFileTheScreenTheTerminalAndThePaper)
{
    // The two pictures differ in size because size is what identifies them later: 37 by 23 in the
    // listing's picture table, and the width 16 in the import preview.
    const fs::path logo = MakePicture(m_folder.Path(), u"\u00dcberlauf/PUMP\u00c4.bmp", 37, 23);
    const fs::path picture = MakePicture(m_folder.Path(), u"\u00dcberlauf/Pr\u00fcfstand.bmp", 16, 12);
    // Filled while the symbol is imported and read by the road after it, since the preview exists
    // only during the import.
    std::u16string previewWidth;

    // The targets of the block manager's jumps: graphic blocks named by the user; answer meets the
    // key dialog of a key jump.
    const auto jumpTo = [this](int tool, const std::u16string& name,
                               const std::function<void(QDialog&)>& answer = {}) {
        // Makes the target first and then draws from block 0 to it. The program proposes the new
        // block's number, which is read from the dialog, so the code does not depend on how many
        // blocks exist.
        ASSERT_NE(Manager(), nullptr);
        std::uint32_t target = 0;
        OnNextDialog([&](QDialog& dialog) {
            target = Control<QLineEdit>(dialog, CDiaBlockHeaderCreate::IDC_NUMBER)->text().toUInt();
            TypeKeys(*Control<QLineEdit>(dialog, CDiaBlockHeaderCreate::IDC_NAME), name);
            Control<QRadioButton>(dialog, CDiaBlockHeaderCreate::IDC_GRAPHIC)->click();
            dialog.accept();
        });
        Run(kAddBlock);
        ASSERT_NE(GetBlockContainer()->FindBlock(target), nullptr);
        // Registered only now, after the block dialog has had its answer, and before the drag that
        // brings up the key dialog.
        if (answer)
            OnNextDialog(answer);
        DrawJump(tool, 0, target);
    };
    // What the text edit of the sheet of the object of the type in block 0 shows.
    const auto sheetText = [this](std::uint32_t type) {
        // Reads from the page the sheet opens with and accepts nothing, so the project is left as
        // it was.
        std::u16string shown;
        EditObject(type, [&shown](GraphicObjectSheet& sheet) {
            shown = Control<QLineEdit>(*sheet.GetActivePage(), kSheetText)->text().toStdU16String();
        });
        return shown;
    };
    const auto dialogText = [this](int command, int edit) {
        std::u16string shown;
        OnNextDialog([&](QDialog& dialog) { shown = Control<QLineEdit>(dialog, edit)->text().toStdU16String(); });
        Run(command);
        return shown;
    };

    // Order counts. The picture file road types nothing and relies on the symbol road before it,
    // and the road for the OFF and ON texts edits the jump drawn by the jump text road. The
    // lambdas hold references to the locals above, which live as long as the table.
    const Road roads[] = {
        {"document header cell",
         [this] {
             OnNextDialog([](QDialog& dialog) {
                 TypeKeys(*Control<QLineEdit>(dialog, CDiaDocumentHeader::kTextEdits[0]), u"M\u00fcller Kessel");
                 dialog.accept();
             });
             Run(kDocumentHeader);
         },
         "M\x81ller Kessel", false,
         [&] { return dialogText(kDocumentHeader, CDiaDocumentHeader::kTextEdits[0]); },
         u"M\u00fcller Kessel", "M\xC3\xBCller Kessel"},
        {"document header logo",
         [this, &logo] {
             OnNextDialog([&logo](QDialog& dialog) {
                 // The path is typed like any other text, accents in folder and file name
                 // included, and the listing must then show the picture itself.
                 TypeKeys(*Control<QLineEdit>(dialog, CDiaDocumentHeader::IDC_LOGO), FilePathToUtf16(logo.string()));
                 dialog.accept();
             });
             Run(kDocumentHeader);
         },
         logo.string(), false,
         [&] { return dialogText(kDocumentHeader, CDiaDocumentHeader::IDC_LOGO); },
         FilePathToUtf16(logo.string()), "37 23"},
        {"macro name",
         [this] {
             OnNextDialog([](QDialog& macros) {
                 // The name dialog opens from within the macro dialog, so its answer is registered
                 // while the outer one is running and before the button is clicked. The outer
                 // dialog is accepted after the inner one has closed.
                 OnNextDialog([](QDialog& name) {
                     TypeKeys(*Control<QLineEdit>(name, CDiaNewMacro::kIdName), u"\u00dcberlauf");
                     name.accept();
                 });
                 Control<QPushButton>(macros, CDiaMacro::kIdAddMacro)->click();
                 macros.accept();
             });
             Run(kMacros);
         },
         "\x9A" "berlauf", true,
         [this] {
             std::u16string shown;
             OnNextDialog([&shown](QDialog& dialog) {
                 auto* tree = Control<QTreeWidget>(dialog, CDiaMacro::kIdTree);
                 if (tree && tree->topLevelItemCount() > 0)
                     shown = tree->topLevelItem(0)->text(0).toStdU16String();
             });
             Run(kMacros);
             return shown;
         },
         u"\u00dcberlauf", "\xC3\x9C" "berlauf"},
        {"symbol name",
         [this, &picture, &previewWidth] {
             Run(ID_VIEW_SYMBOL_MANAGER);
             auto* manager = dynamic_cast<CSymbolManager*>(FindViewOfKind(kViewSymbolManager));
             ASSERT_NE(manager, nullptr);
             // The name is typed before the import, because Import takes the picture for the
             // symbol named there.
             TypeKeys(*Control<QLineEdit>(*manager, CSymbolManager::IDC_NAME), u"PUMP\u00c4");
             const QString file = FilePathToQt(picture.string());
             ModalScript script;
             script
                 .Then([&](QDialog& dialog) {
                     // The first of the import's two dialogs shows the preview; its text is read
                     // before accepting, and the second dialog is simply accepted.
                     previewWidth = AnsiToUtf16(SelectPicture(dialog, file).GetWidthText());
                     dialog.accept();
                 })
                 .Then([](QDialog& dialog) { dialog.accept(); });
             Control<QPushButton>(*manager, CSymbolManager::IDC_IMPORT)->click();
             EXPECT_TRUE(script.AllDone());
             // A digital symbol of block 0 shows it, chosen from the project's symbols: the terminal
             // gets the symbols that objects use.
             CViewGraph* editor = OpenBlock(0);
             ASSERT_NE(editor, nullptr);
             Run(kDigitalSymbolTool);
             ClickWithSheet(*editor, 100, 60, [](GraphicObjectSheet& sheet) {
                 // The click on the select button below does not return while its dialog is open.
                 // The timer is therefore set first and fires inside that dialog's event loop,
                 // where the dialog is the active modal widget.
                 QTimer::singleShot(0, [] {
                     auto* select = dynamic_cast<CSymbolSelect*>(QApplication::activeModalWidget());
                     ASSERT_NE(select, nullptr);
                     Control<QRadioButton>(*select, CSymbolSelect::IDC_USER_CREATED)->click();
                     auto* list = Control<CQMListCtrl>(*select, CSymbolSelect::IDC_LIST);
                     list->SelectItem(0);
                     // Selecting a row from code is followed by the signal a user's choice would
                     // send, which the dialog needs to take over the name.
                     Q_EMIT list->selectionChangedByUser();
                     EXPECT_EQ(select->GetSelectedName(), "PUMP\xC4");
                     select->accept();
                 });
                 Control<QPushButton>(*sheet.GetActivePage(), SymbolGeneralPage::kIdSelect)->click();
                 sheet.accept();
             });
             Run(kPointerTool);
         },
         "PUMP\x8E", true,
         [this] {
             Run(ID_VIEW_SYMBOL_MANAGER);
             auto* manager = dynamic_cast<CSymbolManager*>(FindViewOfKind(kViewSymbolManager));
             return manager ? AnsiToUtf16(manager->GetListCtrl()->GetItemText(0, 0)) : std::u16string();
         },
         u"PUMP\u00c4", "PUMP\xC3\x84"},
        {"symbol picture file, shown by the import's preview", [] {}, picture.string(), false,
         [&previewWidth] { return previewWidth; }, u"Width: 16", "Pr\xC3\xBC" "fstand"},
        {"message library description",
         [this] {
             auto* library = Open<CViewTextLibrary>(kMessageLibrary);
             ASSERT_NE(library, nullptr);
             AddEntry(*library, u"K\u00fchlung");
         },
         "K\x81hlung", true,
         [this] {
             auto* library = Open<CViewTextLibrary>(kMessageLibrary);
             return library ? AnsiToUtf16(library->GetListCtrl()->GetItemText(0, 1)) : std::u16string();
         },
         u"K\u00fchlung", "K\xC3\xBChlung"},
        {"message library text",
         [this] {
             CViewTextLibraryTable* table = OpenMessageTable();
             ASSERT_NE(table, nullptr);
             AddEntry(*table, u"F\u00fcllstand");
         },
         "F\x81llstand", true,
         [this] {
             CViewTextLibraryTable* table = OpenMessageTable();
             return table ? AnsiToUtf16(table->GetListCtrl()->GetItemText(0, 1)) : std::u16string();
         },
         u"F\u00fcllstand", "F\xC3\xBCllstand"},
        {"jump text", [&] { jumpTo(kBlockJumpTool, u"M\u00fcllerhalle"); },
         "M\x81llerhalle", true, [&] { return sheetText(kTypeGrJump); },
         u"M\u00fcllerhalle", "M\xC3\xBCllerhalle"},
        {"jump's OFF and ON texts",
         [this] {
             EditObject(kTypeGrJump, [](GraphicObjectSheet& sheet) {
                 CPropPage& text = TextProperty(sheet);
                 // The property gets a signal along with its two texts, and all three are entered
                 // before the sheet is accepted.
                 Retype(*Control<QLineEdit>(text, kPropertySignal), u"M0");
                 Retype(*Control<QLineEdit>(text, kOffValue), u"\u00dcberdruck");
                 Retype(*Control<QLineEdit>(text, kOnValue), u"St\u00f6rung");
                 sheet.accept();
             });
         },
         "\x9A" "berdruck", true,
         [this] {
             std::u16string shown;
             EditObject(kTypeGrJump, [&shown](GraphicObjectSheet& sheet) {
                 CPropPage& text = TextProperty(sheet);
                 // The two texts are joined with a space so that one comparison covers both; the
                 // bytes searched for in the files are those of the OFF text alone.
                 shown = Control<QLineEdit>(text, kOffValue)->text().toStdU16String() + u" " +
                         Control<QLineEdit>(text, kOnValue)->text().toStdU16String();
             });
             return shown;
         },
         u"\u00dcberdruck St\u00f6rung", {}},  // the listing shows no object's dynamics
        {"touch key text", [&] { jumpTo(kTouchKeyJumpTool, u"\u00d6lpumpe"); },
         "\x99lpumpe", true, [&] { return sheetText(kTypeGrStaticText); }, u"\u00d6lpumpe",
         "\xC3\x96lpumpe", true},
        {"key field label",
         [&] {
             jumpTo(kLocalKeyJumpTool, u"S\u00fcdtor", [](QDialog& dialog) {
                 auto* text = Control<QLineEdit>(dialog, CDiaSelectFKeyLocal::IDC_KEY_FIELD_TEXT);
                 // The dialog must offer the target block's name as the label. It is left
                 // unchanged, so the stored label is the offered one.
                 EXPECT_EQ(text->text().toStdU16String(), u"S\u00fcdtor") << "the label offered";
                 Control<QCheckBox>(dialog, CDiaSelectFKeyLocal::IDC_INSERT_KEY_FIELD)->setChecked(true);
                 dialog.accept();
             });
         },
         "S\x81" "dtor", true,
         [&] {
             // Key fields... of block 0, selected in the block manager.
             CViewBlockDiagram* manager = Manager();
             if (!manager)
                 return std::u16string();
             // The key fields command works on the selected block, hence the click on block 0
             // first.
             QTest::mouseClick(manager->ScrollView().viewport(), Qt::LeftButton, {}, InBox(*manager, 0));
             return dialogText(kKeyFields, DiaKeyField::kLowerEditIds[0]);
         },
         u"S\u00fc" "dtor", "S\xC3\xBC" "dtor"},
    };

    // The key field model comes first and takes ten of the eleven roads; the touch key model takes
    // only the touch key text.
    for (const bool touchPanel : {false, true}) {
        SCOPED_TRACE(touchPanel ? "a model with touch keys" : "a model with a key field");
        Start(touchPanel);
        std::vector<const Road*> taken;
        for (const Road& road : roads)
            if (road.onTouchPanel == touchPanel) {
                SCOPED_TRACE(road.name);
                road.type();
                taken.push_back(&road);
            }
        const Ends ends = SaveExportAndPrint();
        // Without a listing each check on paper would fail for the same reason, so the test stops
        // here and names the tool.
        ASSERT_FALSE(ends.listing.empty()) << "pdftotext (poppler-utils) is needed";
        // Leaves the listing in the build folder, where it can be read after the temporary folder
        // is gone.
        std::ofstream(BuildFolder() / (touchPanel ? "code-page-roads-touch.txt" : "code-page-roads.txt")) << ends.listing;
        for (const Road* road : taken) {
            SCOPED_TRACE(road->name);
            EXPECT_NE(ends.file.find(road->stored), std::string::npos) << "in the project file";
            EXPECT_EQ(ends.terminal.find(road->stored) != std::string::npos, road->toTerminal)
                << "in the terminal's records";
            EXPECT_EQ(road->shown(), road->shownText) << "on the screen";
            // A road passes with its text anywhere in the listing or with a picture of exactly
            // that size on the first page. For the logo that is "37 23".
            const bool listed = ends.listing.find(road->listed) != std::string::npos ||
                                std::find(ends.pictures.begin(), ends.pictures.end(), road->listed) != ends.pictures.end();
            EXPECT_TRUE(road->listed.empty() || listed) << road->listed << " on paper";
            // Nor do the stored bytes print as if they were ANSI.
            EXPECT_EQ(ends.listing.find(ToQt(road->stored).toStdString()), std::string::npos) << "misread on paper";
        }
        // Closes the project before the next pass makes its own, so the helpers, which use the
        // active document, can't meet the old one.
        GetActiveDocument()->OnCloseDocument();
        QCoreApplication::processEvents();
    }
}

} // namespace
