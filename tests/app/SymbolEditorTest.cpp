/*
 * Drives the symbol editor inside a running application and checks pixels, zoom, undo steps,
 * dialogs and saving against positions worked out by hand. A typical test puts a white symbol into
 * the library of a fresh project, opens an editor on it, sends commands, mouse events or keys, and
 * then reads the view's image. Drawing changes that image alone; the library's symbol receives it
 * when the update control runs or the save question is answered with Yes. Pixel, rather than
 * screen, coordinates are used throughout, and the view converts them for the zoom it currently
 * has.
 */
#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinDoc.h"
#include "blockmanager/CDiaGrahpEdit.h"
#include "blockmanager/CDiaSymbEdResize.h"
#include "blockmanager/CDiaSymbEdText.h"
#include "blockmanager/CSymbolView.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "model/ProjectAccessors.h"
#include "platform/Profile.h"
#include "uikit/DialogBuilder.h"
#include "drivers/DriverSelection.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/CPaletteBar.h"
#include "uikit/CommandIds.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"

#include <QAction>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QMdiArea>
#include <QMimeData>
#include <QScrollBar>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// TARVIK 60 V4.00: a 240 x 128 display of two colours (0 white, 1 black) with a symbol library.
constexpr std::uint32_t kModel = 112;
constexpr std::uint8_t kWhite = 0;
constexpr std::uint8_t kBlack = 1;
// A palette control, so it goes to OnPaletteControl and not to OnCommand. It lays a floating
// selection down and writes the view's image into the symbol being edited.
constexpr int ID_UPDATE = 20035;

// The helpers are static because they reach the application through its global accessors: the
// active view, the main frame and the current project's symbol container. They therefore work
// after SetUp has started the application and created a project.
class SymbolEditor : public AppTest
{
protected:
    // The order matters: the project needs the started application, and the symbol container is
    // looked up in that project. The final assertion stops a test before its helpers dereference a
    // missing container.
    void SetUp() override
    {
        AppTest::SetUp();
        StartApp();
        NewProjectOf(kModel);
        ASSERT_NE(GetSymbolContainer(), nullptr);
    }

    // A white symbol of the size in the project's library.
    static DSymbol& AddSymbol(const char* name, std::uint32_t width, std::uint32_t height)
    {
        // The symbol is built on its own and then copied into the library. The reference returned
        // is to the library's copy, so it outlives the local one, and it is the object that the
        // editor saves into.
        DSymbolContainer& library = *GetSymbolContainer();
        std::unique_ptr<DSymbol> symbol = library.CreateSymbol();
        symbol->m_name.SetText(name);
        EXPECT_EQ(symbol->CreateBlankBitmap(width, height), 1);
        // Each pixel is set explicitly, so the tests do not depend on the colour a blank bitmap
        // starts with.
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                symbol->SetPixel(int(x), int(y), kWhite);
        DSymbol* added = library.AddSymbolCopy(*symbol);
        EXPECT_NE(added, nullptr);
        return *added;
    }

    // Opens an editor on the symbol, or activates the one already open, and returns the view that
    // is active afterwards. With modified set, the view starts as changed although nothing was
    // drawn.
    static CSymbolView& Open(DSymbol& symbol, bool modified = false)
    {
        // This must come before OpenSymbolEditor, which is given the symbol but not the modified
        // flag.
        CSymbolView::SetSymbolToEdit(&symbol, modified);
        EXPECT_TRUE(OpenSymbolEditor(symbol));
        // Lets the pending window events run, so that the new child window is the active one when
        // its view is looked up.
        QCoreApplication::processEvents();
        auto* view = dynamic_cast<CSymbolView*>(GetActiveView());
        EXPECT_NE(view, nullptr);
        return *view;
    }

    // Left-button drag over the canvas from pixel to pixel.
    static void Drag(CSymbolView& view, QPoint from, QPoint to, Qt::KeyboardModifiers keys = {})
    {
        // Shape tools leave out the end pixel, so a drag from 2,2 to 6,2 inks x 2 to 5. With equal
        // ends it is a click, which the pen turns into a single pixel.
        QWidget* canvas = view.GetCanvas();
        QTest::mousePress(canvas, Qt::LeftButton, keys, view.CanvasPointOf(from));
        // The move is built by hand because QTest::mouseMove has no argument for buttons, and a
        // drag has to report the left button as held.
        QMouseEvent move(QEvent::MouseMove, view.CanvasPointOf(to), canvas->mapToGlobal(view.CanvasPointOf(to)),
                         Qt::LeftButton, Qt::LeftButton, keys);
        QApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::LeftButton, keys, view.CanvasPointOf(to));
    }

    // A command as the menus and the palette give it: enabled by its state, then triggered.
    static void Trigger(int id)
    {
        // Goes through the main frame's action, where the other tests call the view's OnCommand
        // directly. UpdateCommandUI has to run first, as it brings the enabled state up to date
        // for the check below.
        QAction* action = GetMainFrame()->Action(id);
        GetMainFrame()->UpdateCommandUI(action);
        EXPECT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }

    // Runs what opens a modal dialog; answer meets the dialog (and may close it), which is then
    // cancelled if still open. False when no dialog opened.
    template <class Dialog>
    static bool WithDialog(const std::function<void()>& open, const std::function<void(Dialog&)>& answer)
    {
        bool opened = false;
        // The timer is armed before open runs, because open does not return until the modal dialog
        // closes. The callback then fires inside the dialog's own event loop, where the dialog is
        // the active modal widget.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget())) {
                opened = true;
                answer(*dialog);
                // An answer that accepted or closed the dialog leaves it hidden. One that only
                // looked at it, or whose input was refused, leaves it visible, and without the
                // reject open would never return.
                if (dialog->isVisible())
                    dialog->reject();
            }
        });
        open();
        return opened;
    }

    // Scans row by row from the top, left to right within a row. Expected lists must follow that
    // order, since they are compared as vectors: 0,1 comes before 0,2.
    static std::vector<QPoint> PixelsOf(const SymbolImage& image, std::uint8_t colour)
    {
        std::vector<QPoint> pixels;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                if (image.Get(x, y) == colour)
                    pixels.push_back({x, y});
        return pixels;
    }
};

TEST_F(SymbolEditor, OpensAtTheLargestWholeZoomThatFitsTheDisplay)
{
    struct Case { const char* name; std::uint32_t width, height; int zoom; };
    // The zoom is the smaller of the two whole quotients of display and symbol size. WIDE gives
    // 240 / 100 = 2 and 128 / 30 = 4, so 2; SMALL gives 4 and 6, so 4; TINY gives 60 and 32, so
    // 32.
    const Case cases[] = {
        {"TINY", 4, 4, 32},       // not limited to the zoom commands' 10
        {"WIDE", 100, 30, 2},
        {"SMALL", 60, 20, 4},
        {"TALL", 20, 127, 1},
        {"FULL", 240, 128, 1},    // as large as the display
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSymbolView& view = Open(AddSymbol(c.name, c.width, c.height));
        EXPECT_EQ(view.GetZoom(), c.zoom);
    }
}

TEST_F(SymbolEditor, ZoomCommandsKeepOneToTenAndShowTheGridFromFive)
{
    CSymbolView& view = Open(AddSymbol("TINY", 4, 4));
    ASSERT_EQ(view.GetZoom(), 32);
    // One step down from 32 lands on 10 and not on 31, as the zoom commands pull the value into
    // their own range.
    view.OnCommand(30062);
    EXPECT_EQ(view.GetZoom(), 10);

    struct Step { int command; int zoom; QSize screen; bool grid; };
    // The screen size is the 4 pixels times the zoom, so 36 at zoom 9; zoom 3 is the exception
    // with 13 instead of 12. The repeated 30062 at zoom 1 checks that the lower end holds, and the
    // last row that 30061 climbs again from there.
    const Step steps[] = {
        {30062, 9, {36, 36}, true},   {30062, 8, {32, 32}, true}, {30062, 7, {28, 28}, true},
        {30062, 6, {24, 24}, true},   {30062, 5, {20, 20}, true}, {30062, 4, {16, 16}, false},
        {30062, 3, {13, 13}, false},  // one screen pixel more each way
        {30062, 2, {8, 8}, false},    {30062, 1, {4, 4}, false},  {30062, 1, {4, 4}, false},
        {30061, 2, {8, 8}, false},
    };
    for (const Step& step : steps) {
        view.OnCommand(step.command);
        SCOPED_TRACE(step.zoom);
        EXPECT_EQ(view.GetZoom(), step.zoom);
        EXPECT_EQ(view.GetImageScreenSize(), step.screen);
        EXPECT_EQ(view.IsGridShown(), step.grid);
    }
}

TEST_F(SymbolEditor, ShapeToolsDrawWhatTheyPreviewedOnRelease)
{
    CSymbolView& view = Open(AddSymbol("SHAPES", 16, 16));
    view.OnCommand(30132);  // Line
    Drag(view, {2, 2}, {6, 2});
    const std::uint8_t pen = view.GetForeground();
    ASSERT_EQ(pen, kBlack);
    EXPECT_EQ(PixelsOf(view.GetImage(), pen), (std::vector<QPoint>{{2, 2}, {3, 2}, {4, 2}, {5, 2}}));

    view.OnCommand(30133);  // Rectangle: the right column and the bottom row stay out
    // The drag ends at 12,11, so the outline covers x 8 to 11 and y 8 to 10. The checks below take
    // its top and bottom rows, then one pixel past each excluded edge and one inside, which stays
    // unfilled.
    Drag(view, {8, 8}, {12, 11});
    for (int x = 8; x < 12; ++x) {
        EXPECT_EQ(view.GetImage().Get(x, 8), pen) << x;
        EXPECT_EQ(view.GetImage().Get(x, 10), pen) << x;
    }
    EXPECT_EQ(view.GetImage().Get(12, 8), kWhite);
    EXPECT_EQ(view.GetImage().Get(8, 11), kWhite);
    EXPECT_EQ(view.GetImage().Get(9, 9), kWhite);
}

TEST_F(SymbolEditor, OnlyTheLastEightStrokesCanBeUndone)
{
    CSymbolView& view = Open(AddSymbol("STROKES", 20, 4));
    view.OnCommand(30131);  // Pen
    // Nine strokes in separate columns, x 0, 2, 4 up to 16, each two pixels tall. Because they
    // never touch, the columns still inked tell exactly which strokes remain after the undos.
    for (int stroke = 0; stroke < 9; ++stroke)
        Drag(view, {2 * stroke, 1}, {2 * stroke, 2});
    EXPECT_EQ(view.GetUndoCount(), 8u);
    // The ninth snapshot pushed out the oldest, the one of the empty image. Eight undos therefore
    // end at the state after stroke one, and the white image cannot be reached.
    for (int undo = 0; undo < 8; ++undo)
        view.OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(view.GetUndoCount(), 0u);
    // The state after the first stroke: its two pixels and nothing else.
    EXPECT_EQ(PixelsOf(view.GetImage(), view.GetForeground()), (std::vector<QPoint>{{0, 1}, {0, 2}}));
    EXPECT_EQ(view.GetTool(), kToolNone);  // no tool acts until one is chosen
    // Undo has dropped the pen, so this drag must leave the two pixels of the first stroke as the
    // whole drawing.
    Drag(view, {5, 1}, {5, 2});
    EXPECT_EQ(PixelsOf(view.GetImage(), view.GetForeground()).size(), 2u);
}

TEST_F(SymbolEditor, MovingASelectionLeavesWhiteUnlessCtrlCopiesIt)
{
    struct Case { const char* name; Qt::KeyboardModifiers keys; bool leftInPlace; };
    const Case cases[] = {{"MOVED", Qt::NoModifier, false}, {"COPIED", Qt::ControlModifier, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSymbolView& view = Open(AddSymbol(c.name, 20, 20));
        const std::uint8_t pen = view.GetForeground();
        view.OnCommand(30131);      // one pixel inside the area selected next
        Drag(view, {3, 3}, {3, 3});
        view.OnCommand(30130);      // select 2..5 x 2..5 and drag it by ten pixels
        // The end pixel is left out here too: dragging from 2,2 to 6,6 selects the 4 x 4 area
        // whose last pixel is 5,5.
        Drag(view, {2, 2}, {6, 6});
        ASSERT_TRUE(view.HasSelection());
        // The press at 3,3 falls inside the selection, so the drag moves it instead of starting a
        // new one. Its corner goes from 2,2 to 12,12 and the inked pixel from 3,3 to 13,13.
        Drag(view, {3, 3}, {13, 13}, c.keys);
        EXPECT_TRUE(view.IsSelectionFloating());
        EXPECT_EQ(view.GetSelectionRect(), QRect(12, 12, 4, 4));
        EXPECT_EQ(view.GetImage().Get(3, 3), c.leftInPlace ? pen : kWhite);
        EXPECT_EQ(view.GetImage().Get(13, 13), kWhite);  // floating: not in the image yet
        view.OnCommand(30131);      // another tool lays the selection down
        EXPECT_FALSE(view.HasSelection());
        EXPECT_EQ(view.GetImage().Get(13, 13), pen);
    }
}

TEST_F(SymbolEditor, RotatingTurnsTheCanvasAndScalesWhatExceedsTheDisplay)
{
    struct Case { const char* name; std::uint32_t width, height; int rotatedWidth, rotatedHeight; };
    // A quarter turn swaps the sides. BAR's 200 x 50 would become 50 x 200, but the display is 128
    // high, so the result is 50 x 128; POST and DOT fit and keep their swapped sizes.
    const Case cases[] = {
        {"BAR", 200, 50, 50, 128},   // the height limited to the display, the image scaled
        {"POST", 100, 50, 50, 100},
        {"DOT", 10, 4, 4, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSymbolView& view = Open(AddSymbol(c.name, c.width, c.height));
        view.OnCommand(30131);
        // A single marked corner shows the direction: turning clockwise takes 0,0 to the last
        // column of the first row, while the other way would take it to the bottom left.
        Drag(view, {0, 0}, {0, 0});  // the top-left pixel goes to the top-right corner
        view.OnCommand(30138);
        EXPECT_EQ(view.GetImage().Width(), c.rotatedWidth);
        EXPECT_EQ(view.GetImage().Height(), c.rotatedHeight);
        EXPECT_EQ(view.GetImage().Get(c.rotatedWidth - 1, 0), view.GetForeground());
        EXPECT_TRUE(view.IsViewModified());
    }
}

TEST_F(SymbolEditor, UpdateLaysAFloatingPasteDownAndSavesIntoTheOpenedSymbol)
{
    DSymbol& symbol = AddSymbol("PASTE", 8, 8);
    CSymbolView& view = Open(symbol);
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QApplication::clipboard()->setImage(picture);
    // The paste floats at the top left as a 2 x 2 selection and is not part of the image until
    // something lays it down, which here is the update itself.
    view.OnCommand(ID_EDIT_PASTE);
    ASSERT_TRUE(view.IsSelectionFloating());
    EXPECT_EQ(view.GetSelectionRect(), QRect(0, 0, 2, 2));

    // Saving has to go to the symbol the editor was opened on, not to one looked up by the name it
    // had then. The unchanged count shows that no second symbol appeared.
    symbol.m_name.SetText("RENAMED");  // a rename meanwhile adds no copy under the old name
    const std::size_t count = GetSymbolContainer()->GetCount();
    view.OnPaletteControl(ID_UPDATE);
    EXPECT_FALSE(view.IsSelectionFloating());
    EXPECT_EQ(GetSymbolContainer()->GetCount(), count);
    EXPECT_EQ(symbol.GetPixel(1, 1), kBlack);  // from the picture
    EXPECT_EQ(symbol.GetPixel(2, 2), kWhite);
    // The change moves from the view to the document: the view has nothing left to save, but the
    // project file is now out of date.
    EXPECT_FALSE(view.IsViewModified());
    EXPECT_TRUE(GetActiveDocument()->IsModified());
}

TEST_F(SymbolEditor, APictureFromOutsideIsPastedThroughTheBoundedReader)
{
    DSymbol& symbol = AddSymbol("OUTSIDE", 8, 8);
    CSymbolView& view = Open(symbol);
    QImage black(3, 2, QImage::Format_RGB32);
    black.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(black.save(&buffer, "PNG"));
    struct Case
    {
        const char* what;
        QByteArray bytes;
        bool pasted;
    };
    // The broken case keeps 30 bytes. A PNG has an 8-byte signature and a 25-byte header chunk, so
    // the cut falls inside that chunk and there is no picture data at all.
    for (const Case& c : {Case{"a PNG", png, true}, Case{"a broken PNG", png.left(30), false}}) {
        SCOPED_TRACE(c.what);
        // Allocated without a matching delete because setMimeData hands ownership to the
        // clipboard.
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), c.bytes);
        QApplication::clipboard()->setMimeData(data);
        // Counted before the paste, so that the check below finds exactly one new message whatever
        // was recorded earlier.
        const std::size_t messages = m_user.Messages().size();
        view.OnCommand(ID_EDIT_PASTE);
        EXPECT_EQ(view.IsSelectionFloating(), c.pasted);
        if (c.pasted) {
            EXPECT_EQ(view.GetSelectionRect(), QRect(0, 0, 3, 2));
            // Takes the floating paste away again. Otherwise the broken case, which uses the same
            // view, would still find a floating selection.
            view.OnCommand(ID_EDIT_UNDO);
        } else {
            ASSERT_EQ(m_user.Messages().size(), messages + 1);
            EXPECT_NE(m_user.Messages().back().text.find("Clipboard"), std::string::npos) << "names the source";
        }
    }
}

TEST_F(SymbolEditor, RemovingTheSymbolClosesItsModifiedEditorWithoutAQuestion)
{
    DSymbol& symbol = AddSymbol("GONE", 8, 8);
    CSymbolView& view = Open(symbol, true);
    ASSERT_TRUE(view.IsViewModified());
    // Hint 7 with the symbol as its object announces that this symbol is going away. Its editor
    // then has nothing to save into, so it closes without a question even though it was opened as
    // modified.
    UpdateActiveDocumentViews(nullptr, 7, &symbol);
    QCoreApplication::processEvents();
    // processEvents does not carry out deleteLater requests, so deferred deletions are delivered
    // explicitly before the active view is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_user.Messages().empty());
    EXPECT_EQ(dynamic_cast<CSymbolView*>(GetActiveView()), nullptr);
}

TEST_F(SymbolEditor, ASecondRequestActivatesTheOpenEditor)
{
    DSymbol& first = AddSymbol("FIRST", 8, 8);
    DSymbol& second = AddSymbol("SECOND", 8, 8);
    CSymbolView& one = Open(first);
    CSymbolView& two = Open(second);
    EXPECT_NE(&one, &two);
    // Open returns whichever view is active afterwards, so equal addresses prove both that no
    // second editor was made and that the first came to the front.
    EXPECT_EQ(&Open(first), &one);
    EXPECT_EQ(GetMainFrame()->MdiArea().subWindowList().size(), 3);  // the block manager and two editors
}

TEST_F(SymbolEditor, ALineAndAFillReachTheLibraryAndTheProjectFile)
{
    DSymbol& symbol = AddSymbol("VALVE", 24, 16);
    CSymbolView& view = Open(symbol);
    EXPECT_TRUE(GetMainFrame()->GetPalette(kBarSymbol)->isVisible());  // the editor's tool palette
    EXPECT_EQ(GetActiveChildFrame()->windowTitle(), QStringLiteral("Project1:Symbol Editor: VALVE"));
    // The box has to be closed before the fill runs, as the fill spreads from 5,5 until it meets
    // the outline. The check at 12,5 would find ink if it leaked out to the right.
    Trigger(30133);           // a closed box 2..9 x 2..7
    Drag(view, {2, 2}, {10, 8});
    Trigger(30132);           // a line below it
    Drag(view, {2, 12}, {20, 12});
    Trigger(30141);           // fill the inside of the box
    const std::uint8_t pen = view.GetForeground();
    Drag(view, {5, 5}, {5, 5});
    EXPECT_EQ(view.GetImage().Get(5, 5), pen);
    EXPECT_EQ(view.GetImage().Get(12, 5), kWhite);  // the fill stays inside

    COstMdiChildWnd* frame = GetActiveChildFrame();
    ASSERT_NE(frame, nullptr);
    frame->resize(420, 260);
    const QImage shot = frame->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString((BuildFolder() / "symbol-editor.png").string())));

    GetMainFrame()->OnPaletteControl(ID_UPDATE);
    EXPECT_EQ(symbol.GetPixel(19, 12), pen);
    EXPECT_EQ(symbol.GetPixel(20, 12), kWhite);     // the line's end pixel stays out
    EXPECT_EQ(symbol.GetPixel(5, 5), pen);
    // A copy of the bytes, so the later comparison does not need the symbol, whose document is
    // closed before the file is opened again.
    const std::vector<std::uint8_t> saved = symbol.GetBitmap();

    const fs::path file = TestSettingsDir() / "valve.tva";
    ASSERT_TRUE(GetActiveDocument()->DoSave(file.string(), false));
    GetActiveDocument()->OnCloseDocument();
    COstWinDoc* reopened = m_app->OpenDocumentFile(file.string());
    ASSERT_NE(reopened, nullptr);
    DSymbol* back = reopened->GetProject()->Get<DSymbolContainer>(DProject::kSymbols)->FindByName("VALVE");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetBitmap(), saved);
    fs::remove(file);
}

TEST_F(SymbolEditor, ResizeCorrectsSizesOutsideTheDisplayAndStaysOpen)
{
    struct Case { const char* width; const char* height; bool accepted; const char* shownWidth; const char* shownHeight; };
    // A size outside 1 to 240 by 1 to 128 is not accepted as typed: the dialog reports it, puts
    // the nearest limit into the field and stays open. The other field keeps its value, so 20 x
    // 200 becomes 20 x 128.
    const Case cases[] = {
        {"20", "10", true, "20", "10"},
        {"0", "10", false, "1", "10"},
        {"500", "10", false, "240", "10"},   // the display's width
        {"20", "0", false, "20", "1"},
        {"20", "200", false, "20", "128"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        m_user.Clear();
        CDiaSymbEdResize dialog;
        dialog.m_newWidth = 8;
        dialog.m_newHeight = 8;
        dialog.show();
        auto* width = Control<QLineEdit>(dialog, 528);
        auto* height = Control<QLineEdit>(dialog, 529);
        EXPECT_EQ(width->text(), QStringLiteral("8"));
        width->setText(QString::fromLatin1(c.width));
        height->setText(QString::fromLatin1(c.height));
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted && !dialog.isVisible(), c.accepted);
        EXPECT_EQ(WasShown("Invalid size."), !c.accepted);
        EXPECT_EQ(width->text(), QString::fromLatin1(c.shownWidth));
        EXPECT_EQ(height->text(), QString::fromLatin1(c.shownHeight));
    }
}

TEST_F(SymbolEditor, ResizeScalesTheImageAndACancelStillLeavesAnUndoStep)
{
    CSymbolView& view = Open(AddSymbol("SIZE", 20, 10));
    // Only the width is typed. The height stays at the 10 the dialog was filled with, so the image
    // becomes 40 x 10.
    EXPECT_TRUE(WithDialog<CDiaSymbEdResize>([&] { view.OnCommand(30140); }, [](CDiaSymbEdResize& dialog) {
        Control<QLineEdit>(dialog, 528)->setText(QStringLiteral("40"));
        dialog.accept();
    }));
    EXPECT_EQ(view.GetImage().Width(), 40);
    EXPECT_EQ(view.GetImage().Height(), 10);
    // The answer does nothing, so WithDialog cancels the dialog. The snapshot is taken all the
    // same, which makes two undo steps. The first undo returns to the equal 40-wide image; a
    // second would be needed to get back to 20.
    EXPECT_TRUE(WithDialog<CDiaSymbEdResize>([&] { view.OnCommand(30140); }, [](CDiaSymbEdResize&) {}));
    EXPECT_EQ(view.GetUndoCount(), 2u);
    view.OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(view.GetImage().Width(), 40);  // the cancelled resize's snapshot
    EXPECT_TRUE(view.IsViewModified());
}

TEST_F(SymbolEditor, TheTextToolDrawsInThePenAndKeepsItsFont)
{
    CSymbolView& view = Open(AddSymbol("LABEL", 60, 30));
    view.OnCommand(30146);
    const auto click = [&] { Drag(view, {2, 2}, {2, 2}); };
    EXPECT_TRUE(WithDialog<CDiaSymbEdText>(click, [](CDiaSymbEdText& dialog) {
        EXPECT_EQ(dialog.GetFontFamily(), "Arial");
        EXPECT_EQ(dialog.GetFontHeight(), 12);
        dialog.SetFont("DejaVu Sans", 20);
        Control<QLineEdit>(dialog, 296)->setText(QStringLiteral("HI"));
        dialog.accept();
    }));
    const std::vector<QPoint> inked = PixelsOf(view.GetImage(), view.GetForeground());
    ASSERT_FALSE(inked.empty());
    // The click at 2,2 is the top-left limit of the text, so no ink may lie above or to the left
    // of it.
    for (const QPoint& pixel : inked) {
        EXPECT_GE(pixel.x(), 2);
        EXPECT_GE(pixel.y(), 2);
    }
    EXPECT_TRUE(WithDialog<CDiaSymbEdText>(click, [](CDiaSymbEdText& dialog) {
        EXPECT_EQ(dialog.GetFontFamily(), "DejaVu Sans");
        EXPECT_EQ(dialog.GetFontHeight(), 20);
        EXPECT_TRUE(Control<QLineEdit>(dialog, 296)->text().isEmpty());  // the text starts empty each time
    }));
}

TEST_F(SymbolEditor, TheGraphEditorSettingIsStoredWithoutModifyingTheDocument)
{
    EXPECT_TRUE(HasSetupDialog(SetupDialog::GraphEditor));
    // Clears the flag first, so that a modified document at the end can only come from the dialog.
    GetActiveDocument()->SetModifiedFlag(false);
    const auto run = [] { RunSetupDialog(SetupDialog::GraphEditor); };
    EXPECT_TRUE(WithDialog<CDiaGrahpEdit>(run, [](CDiaGrahpEdit& dialog) {
        auto* file = Control<QLineEdit>(dialog, 532);
        EXPECT_EQ(file->text(), QStringLiteral("MSPaint"));
        file->setText(QStringLiteral("/usr/bin/gimp"));
        dialog.accept();
    }));
    EXPECT_EQ(Profile::GetString("Settings", "GraphEditorFile"), "/usr/bin/gimp");
    EXPECT_FALSE(GetActiveDocument()->IsModified());
    // The second run reads the stored path back into the field and is then cancelled by
    // WithDialog, as its answer leaves the dialog open.
    EXPECT_TRUE(WithDialog<CDiaGrahpEdit>(run, [](CDiaGrahpEdit& dialog) {
        EXPECT_EQ(Control<QLineEdit>(dialog, 532)->text(), QStringLiteral("/usr/bin/gimp"));
    }));
}

TEST_F(SymbolEditor, ClosingAModifiedEditorAsksToSaveIntoTheLibrary)
{
    struct Case { const char* name; MessageResult answer; bool closed; bool saved; };
    // Yes closes the window and writes the pixel into the symbol, No closes it and drops the
    // pixel, and Cancel keeps the window with the symbol still unchanged.
    const Case cases[] = {
        {"YES", MessageResult::Yes, true, true},
        {"NO", MessageResult::No, true, false},
        {"CANCEL", MessageResult::Cancel, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DSymbol& symbol = AddSymbol(c.name, 8, 8);
        CSymbolView& view = Open(symbol);
        view.OnCommand(30131);
        Drag(view, {3, 3}, {3, 3});
        m_user.Clear();
        // The answer must be queued before the close, because the question is asked and answered
        // while close runs.
        m_user.QueueAnswer(c.answer);
        // A QPointer turns null when its window is destroyed, which makes it possible to ask
        // afterwards whether the frame is gone.
        QPointer<COstMdiChildWnd> frame = GetActiveChildFrame();
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(WasShown(std::string("Save changes in symbol ") + c.name + "?"));
        EXPECT_EQ(frame.isNull(), c.closed);
        EXPECT_EQ(symbol.GetPixel(3, 3), c.saved ? kBlack : kWhite);
        // After Cancel the editor is still open and modified, so it is closed here without a
        // further question.
        if (frame)
            frame->CloseWithoutAsking();
    }
}

TEST_F(SymbolEditor, KeysMoveALogicalPointerAndPressWithSpace)
{
    CSymbolView& view = Open(AddSymbol("KEYS", 40, 20));
    QWidget* canvas = view.GetCanvas();
    view.OnCommand(30131);
    QTest::mouseMove(canvas, view.CanvasPointOf({1, 1}));
    // Places the pointer at 1,1 with no button held, which is the position the key steps below
    // count from.
    QMouseEvent hover(QEvent::MouseMove, view.CanvasPointOf({1, 1}), canvas->mapToGlobal(view.CanvasPointOf({1, 1})),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &hover);
    // Holding Space acts as a held mouse button. The pointer then goes from 1,1 to 2,1 and on to
    // 2,11, drawing as it moves, and releasing Space ends the stroke. Since it is one stroke, a
    // single Backspace removes all of it.
    QTest::keyPress(canvas, Qt::Key_Space);
    QTest::keyClick(canvas, Qt::Key_Right, Qt::ControlModifier);  // one image pixel
    QTest::keyClick(canvas, Qt::Key_Down);                         // ten image pixels
    QTest::keyRelease(canvas, Qt::Key_Space);
    const SymbolImage& image = view.GetImage();
    EXPECT_EQ(image.Get(1, 1), kBlack);
    EXPECT_EQ(image.Get(2, 1), kBlack);
    EXPECT_EQ(image.Get(2, 11), kBlack);
    EXPECT_EQ(image.Get(3, 11), kWhite);
    QTest::keyClick(canvas, Qt::Key_Backspace);  // Undo
    EXPECT_TRUE(PixelsOf(view.GetImage(), kBlack).empty());
}

TEST_F(SymbolEditor, CopyPutsTheSelectionOnTheClipboardAsAPicture)
{
    CSymbolView& view = Open(AddSymbol("COPY", 20, 20));
    view.OnCommand(30131);
    Drag(view, {4, 4}, {4, 4});
    view.OnCommand(30130);
    // Selects x 3 to 7 and y 3 to 5, hence a copy of 5 x 3. The inked pixel 4,4 lies one in from
    // the selection's corner and so appears at 1,1 of the copy.
    Drag(view, {3, 3}, {8, 6});
    view.OnCommand(ID_EDIT_COPY);
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(5, 3));
    EXPECT_EQ(QColor(copied.pixel(1, 1)), QColor(Qt::black));
    EXPECT_EQ(QColor(copied.pixel(0, 0)), QColor(Qt::white));
}

TEST_F(SymbolEditor, ADragOutOfTheWindowScrollsOneImagePixelPerMove)
{
    CSymbolView& view = Open(AddSymbol("ROLL", 240, 128));
    // A symbol as large as the display opens at zoom 1, so three steps give 4. The canvas is then
    // wider than its viewport, without which there would be nothing to scroll.
    for (int step = 0; step < 3; ++step)
        view.OnCommand(30061);
    ASSERT_EQ(view.GetZoom(), 4);
    QWidget* canvas = view.GetCanvas();
    QWidget* viewport = canvas->parentWidget();
    const auto* area = qobject_cast<QAbstractScrollArea*>(viewport->parentWidget());
    ASSERT_NE(area, nullptr);
    ASSERT_LT(viewport->width(), canvas->width());
    const int before = area->horizontalScrollBar()->value();

    view.OnCommand(30131);
    QTest::mousePress(canvas, Qt::LeftButton, {}, view.CanvasPointOf({2, 2}));
    // Mapped once, before any scrolling. Each move shifts the canvas by 4 screen pixels, so this
    // fixed canvas point goes from 30 beyond the edge to 26 and 22, still outside for all three
    // moves.
    const QPoint outside = canvas->mapFrom(viewport, QPoint(viewport->width() + 30, 20));
    for (int move = 1; move <= 3; ++move) {
        QMouseEvent event(QEvent::MouseMove, outside, canvas->mapToGlobal(outside), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
        EXPECT_EQ(area->horizontalScrollBar()->value(), before + move * 4);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, outside);
    // The stroke reached the window's edge, not the point beyond it.
    const int edgePixel = (canvas->mapFrom(viewport, QPoint(viewport->width() - 1, 0)).x() - 10) / 4;
    EXPECT_EQ(view.GetImage().Get(edgePixel + 20, 2), kWhite);
}

TEST_F(SymbolEditor, ANewModelClosesTheEditorAfterAskingToSave)
{
    DSymbol& symbol = AddSymbol("MODEL", 8, 8);
    CSymbolView& view = Open(symbol, true);
    ASSERT_TRUE(view.IsViewModified());
    m_user.QueueAnswer(MessageResult::Yes);
    // Unlike a removed symbol, a changed model leaves the symbol in place to be saved into, so the
    // modified editor asks first. The queued Yes lets it close.
    UpdateActiveDocumentViews(nullptr, kHintModelChanged, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(WasShown("Save changes in symbol MODEL?"));
    EXPECT_EQ(dynamic_cast<CSymbolView*>(GetActiveView()), nullptr);
}

TEST_F(SymbolEditor, ImageCommandsTurnAndInvertThePixels)
{
    struct Case { const char* name; int command; QPoint inked; std::size_t inkedCount; };
    // The pixel drawn is 0,1 in a 10 x 6 image. Mirroring takes x to 10 - 1 - 0 = 9, flipping
    // takes y to 6 - 1 - 1 = 4, and inverting inks all 60 pixels but that one, which leaves 59.
    const Case cases[] = {
        {"MIRROR", 30136, {9, 1}, 1},
        {"FLIP", 30137, {0, 4}, 1},
        {"INVERT", 30139, {0, 0}, 10 * 6 - 1},  // the two colours swap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSymbolView& view = Open(AddSymbol(c.name, 10, 6));
        view.OnCommand(30131);
        Drag(view, {0, 1}, {0, 1});
        view.OnCommand(c.command);
        EXPECT_EQ(view.GetImage().Get(c.inked.x(), c.inked.y()), kBlack);
        EXPECT_EQ(PixelsOf(view.GetImage(), kBlack).size(), c.inkedCount);
        view.OnCommand(ID_EDIT_UNDO);
        EXPECT_EQ(PixelsOf(view.GetImage(), kBlack), (std::vector<QPoint>{{0, 1}}));
    }
}

TEST_F(SymbolEditor, ThePalettesWidthBoxSetsTheBrushWidth)
{
    CSymbolView& view = Open(AddSymbol("BRUSH", 20, 20));
    auto* widths = GetMainFrame()->findChild<QComboBox*>(QStringLiteral("Control20032"));
    ASSERT_NE(widths, nullptr);
    EXPECT_EQ(widths->currentText(), QStringLiteral("1"));
    widths->setCurrentIndex(4);
    // Setting the index from code does not emit activated, the signal a user's choice sends, so it
    // is emitted by hand. Entry 4 counts from zero and stands for width 5.
    Q_EMIT widths->activated(4);
    EXPECT_EQ(view.GetLineWidth(), 5);
    view.OnCommand(30144);
    Drag(view, {10, 10}, {10, 10});
    // The 5 x 5 square without its four corners: rows of 3, 5, 5, 5 and 3 pixels make 21.
    EXPECT_EQ(PixelsOf(view.GetImage(), kBlack).size(), 21u);  // a round dot five pixels across
}

} // namespace
