/*
 * Drives the symbol editor inside the running application: each test puts symbols into the library
 * of a new project, opens CSymbolView on them and works it through commands and mouse events.
 * Drawing changes the view's own image first; the symbol in the library gets the pixels only with
 * the update command, and the file gets them with a save of the document. The tests therefore look
 * at the image, the symbol and the reopened project separately. Coordinates are image pixels
 * throughout, whatever the zoom.
 */
#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinDoc.h"
#include "app/UpdateHints.h"
#include "app/ViewHelpers.h"
#include "blockmanager/CSymbolView.h"
#include "drivers/DriverSelection.h"
#include "model/items/DSymbol.h"
#include "model/items/DSymbolContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/ProjectAccessors.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/CommandIds.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMdiArea>
#include <QMimeData>
#include <QTest>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// TARVIK 60 V4.00: a 240 x 128 display of two colours (0 white, 1 black) with a symbol library.
constexpr std::uint32_t kModel = 112;
constexpr std::uint8_t kWhite = 0;
constexpr std::uint8_t kBlack = 1;
constexpr int ID_UPDATE = 20035;

class SymbolEditor : public AppTest
{
protected:
    void SetUp() override
    {
        // The order matters: the application must run before a dialog can be replaced, and the
        // replacement must be in place before OnFileNew asks for a project.
        AppTest::SetUp();
        StartApp();
        const DriverSelectionTexts driver = CreateTerminal(kModel)->GetDefaultDriver();
        // The driver is captured by value because the callback is kept by the application and may
        // run after this local is gone.
        m_app->SetNewProjectDialog([driver] {
            return GetMain()->NewProjectFor(kModel, DriverSelection(driver.driverId, driver.protocol, driver.model));
        });
        m_app->OnFileNew();
        ASSERT_NE(GetSymbolContainer(), nullptr);
    }

    // A white symbol of the size in the project's library.
    static DSymbol& AddSymbol(const char* name, std::uint32_t width, std::uint32_t height)
    {
        DSymbolContainer& library = *GetSymbolContainer();
        std::unique_ptr<DSymbol> symbol = library.CreateSymbol();
        symbol->m_name.SetText(name);
        // A result of 1 means the bitmap was created. The loop below then sets each pixel to
        // white, so the tests need not rely on the colour a blank bitmap starts with.
        EXPECT_EQ(symbol->CreateBlankBitmap(width, height), 1);
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                symbol->SetPixel(int(x), int(y), kWhite);
        // The library holds a copy, and that copy is what the tests edit; the symbol created above
        // is destroyed on return.
        DSymbol* added = library.AddSymbolCopy(*symbol);
        EXPECT_NE(added, nullptr);
        return *added;
    }

    static CSymbolView& Open(DSymbol& symbol, bool modified = false)
    {
        // The symbol and its modified flag are handed over by a static call, so this has to come
        // before OpenSymbolEditor, which brings up the view that takes them.
        CSymbolView::SetSymbolToEdit(&symbol, modified);
        EXPECT_TRUE(OpenSymbolEditor(symbol));
        // Lets pending window events run, so that the editor is the active view when it is asked
        // for below.
        QCoreApplication::processEvents();
        auto* view = dynamic_cast<CSymbolView*>(GetActiveView());
        EXPECT_NE(view, nullptr);
        return *view;
    }

    // Left-button drag over the canvas from pixel to pixel.
    static void Drag(CSymbolView& view, QPoint from, QPoint to, Qt::KeyboardModifiers keys = {})
    {
        QWidget* canvas = view.GetCanvas();
        QTest::mousePress(canvas, Qt::LeftButton, keys, view.CanvasPointOf(from));
        // QTest::mouseMove takes neither buttons nor modifiers, so the move with the left button
        // held is built by hand and sent straight to the canvas. One move is enough: it goes
        // directly to the last pixel.
        QMouseEvent move(QEvent::MouseMove, view.CanvasPointOf(to), canvas->mapToGlobal(view.CanvasPointOf(to)),
                         Qt::LeftButton, Qt::LeftButton, keys);
        QApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::LeftButton, keys, view.CanvasPointOf(to));
    }

    // A command as the menus and the palette give it: enabled by its state, then triggered.
    static void Trigger(int id)
    {
        QAction* action = GetMainFrame()->Action(id);
        // The state is refreshed first, because an action that is still disabled would ignore the
        // trigger.
        GetMainFrame()->UpdateCommandUI(action);
        EXPECT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }

    static std::vector<QPoint> PixelsOf(const SymbolImage& image, std::uint8_t colour)
    {
        std::vector<QPoint> pixels;
        // Goes row by row, so an expected list has to be ordered by y and then by x.
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                if (image.Get(x, y) == colour)
                    pixels.push_back({x, y});
        return pixels;
    }
};

// The zoom is the smaller of the two whole quotients of display size by symbol size. For WIDE, 240
// / 100 gives 2 and 128 / 30 gives 4, so 2 is used; for TINY, 240 / 4 is 60 and 128 / 4 is 32, so
// 32 is used.
TEST_F(SymbolEditor, OpensAtTheLargestWholeZoomThatFitsTheDisplay)
{
    struct Case { const char* name; std::uint32_t width, height; int zoom; };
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
    // One step out from 32 lands on 10 and not on 31: the commands bring an opening zoom above
    // their range back to its upper end.
    view.OnCommand(30062);
    EXPECT_EQ(view.GetZoom(), 10);

    struct Step { int command; int zoom; QSize screen; bool grid; };
    // Command 30062 zooms out and 30061 zooms in. The steps build on each other, starting at 10;
    // the second 30062 at zoom 1 checks that the lower end holds. The screen size is 4 times the
    // zoom except at 3, where 12 becomes 13.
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
    // The drag ends at x = 6, yet the last inked pixel is 5: a line leaves out its end pixel.
    EXPECT_EQ(PixelsOf(view.GetImage(), pen), (std::vector<QPoint>{{2, 2}, {3, 2}, {4, 2}, {5, 2}}));

    view.OnCommand(30133);  // Rectangle: the right column and the bottom row stay out
    // The corners (8, 8) and (12, 11) give columns 8 to 11 and rows 8 to 10, so row 10 is the
    // lower edge and (9, 9) lies in the hollow inside.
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
    // Nine strokes, one more than can be undone, each two pixels high in columns 0, 2, 4 and so on
    // up to 16. The free columns between them keep the strokes from sharing pixels.
    for (int stroke = 0; stroke < 9; ++stroke)
        Drag(view, {2 * stroke, 1}, {2 * stroke, 2});
    EXPECT_EQ(view.GetUndoCount(), 8u);
    for (int undo = 0; undo < 8; ++undo)
        view.OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(view.GetUndoCount(), 0u);
    // The state after the first stroke: its two pixels and nothing else.
    EXPECT_EQ(PixelsOf(view.GetImage(), view.GetForeground()), (std::vector<QPoint>{{0, 1}, {0, 2}}));
    EXPECT_EQ(view.GetTool(), kToolNone);  // no tool acts until one is chosen
    // Column 5 was never drawn on, so a stroke that did take effect would raise the count of inked
    // pixels from 2 to 4.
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
        // The end pixel of the drag stays out, so dragging from 2 to 6 selects four pixels each
        // way.
        Drag(view, {2, 2}, {6, 6});
        ASSERT_TRUE(view.HasSelection());
        // The press falls inside the selection, so the drag moves it and does not start a new one.
        // From (3, 3) to (13, 13) is ten pixels each way, which takes the corner from (2, 2) to
        // (12, 12).
        Drag(view, {3, 3}, {13, 13}, c.keys);
        EXPECT_TRUE(view.IsSelectionFloating());
        EXPECT_EQ(view.GetSelectionRect(), QRect(12, 12, 4, 4));
        // The place it came from is already settled while the selection floats: white after a
        // plain move, still inked after a copy with Ctrl.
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
    // Turning swaps the sides. BAR would become 50 x 200, which is higher than the 128 rows of the
    // display, so its height is cut to 128; POST becomes 50 x 100 and fits as it is.
    const Case cases[] = {
        {"BAR", 200, 50, 50, 128},   // the height limited to the display, the image scaled
        {"POST", 100, 50, 50, 100},
        {"DOT", 10, 4, 4, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSymbolView& view = Open(AddSymbol(c.name, c.width, c.height));
        view.OnCommand(30131);
        // Press and release on the same pixel ink just that one. It marks the direction of the
        // turn: clockwise, the top-left pixel ends in the last column of row 0.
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
    // The picture is pasted at the top-left corner and covers pixels 0 and 1 each way, so after
    // the update (1, 1) is black and (2, 2) is still white.
    QApplication::clipboard()->setImage(picture);
    view.OnCommand(ID_EDIT_PASTE);
    ASSERT_TRUE(view.IsSelectionFloating());
    EXPECT_EQ(view.GetSelectionRect(), QRect(0, 0, 2, 2));

    symbol.m_name.SetText("RENAMED");  // a rename meanwhile adds no copy under the old name
    // Counted after the rename, so that a save which looked the symbol up by its old name and
    // added a new one would show as one more.
    const std::size_t count = GetSymbolContainer()->GetCount();
    view.OnCommand(ID_UPDATE);
    EXPECT_FALSE(view.IsSelectionFloating());
    EXPECT_EQ(GetSymbolContainer()->GetCount(), count);
    EXPECT_EQ(symbol.GetPixel(1, 1), kBlack);  // from the picture
    EXPECT_EQ(symbol.GetPixel(2, 2), kWhite);
    EXPECT_FALSE(view.IsViewModified());
    // The update only moves the pixels into the project, so the view is up to date while the
    // document still has to be saved.
    EXPECT_TRUE(GetActiveDocument()->IsModified());
}

TEST_F(SymbolEditor, RemovingTheSymbolClosesItsModifiedEditorWithoutAQuestion)
{
    DSymbol& symbol = AddSymbol("GONE", 8, 8);
    // Opened as modified, since an unmodified editor would have no reason to ask anything on
    // closing.
    CSymbolView& view = Open(symbol, true);
    ASSERT_TRUE(view.IsViewModified());
    // Only the views are told here; the symbol itself stays in the library, so its address remains
    // valid while they handle the message.
    UpdateActiveDocumentViews(nullptr, 7, &symbol);
    QCoreApplication::processEvents();
    // processEvents does not carry out deleteLater requests made at this level, so they are sent
    // explicitly; the closed editor is then gone before the active view is checked.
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
    // Asking for the first symbol again must give back the very same view, although the second
    // editor was the active one.
    EXPECT_EQ(&Open(first), &one);
    EXPECT_EQ(GetMainFrame()->MdiArea().subWindowList().size(), 3);  // the block manager and two editors
}

TEST_F(SymbolEditor, ALineAndAFillReachTheLibraryAndTheProjectFile)
{
    DSymbol& symbol = AddSymbol("VALVE", 24, 16);
    CSymbolView& view = Open(symbol);
    Trigger(30133);           // a closed box 2..9 x 2..7
    // The corner (10, 8) stays out, which leaves the box with columns 2 to 9 and rows 2 to 7.
    Drag(view, {2, 2}, {10, 8});
    Trigger(30132);           // a line below it
    Drag(view, {2, 12}, {20, 12});
    Trigger(30141);           // fill the inside of the box
    const std::uint8_t pen = view.GetForeground();
    // A drag without movement serves as the click that starts the fill.
    Drag(view, {5, 5}, {5, 5});
    EXPECT_EQ(view.GetImage().Get(5, 5), pen);
    EXPECT_EQ(view.GetImage().Get(12, 5), kWhite);  // the fill stays inside

    COstMdiChildWnd* frame = GetActiveChildFrame();
    ASSERT_NE(frame, nullptr);
    frame->resize(420, 260);
    // The picture is written to the build folder to be looked at; the test checks only that it
    // could be saved.
    const QImage shot = frame->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString((BuildFolder() / "symbol-editor.png").string())));

    Trigger(ID_UPDATE);
    EXPECT_EQ(symbol.GetPixel(19, 12), pen);
    EXPECT_EQ(symbol.GetPixel(20, 12), kWhite);     // the line's end pixel stays out
    EXPECT_EQ(symbol.GetPixel(5, 5), pen);
    // A copy taken before the document is closed, because the symbol belongs to that document's
    // project and must not be used afterwards.
    const std::vector<std::uint8_t> saved = symbol.GetBitmap();

    const fs::path file = TestSettingsDir() / "valve.tva";
    ASSERT_TRUE(GetActiveDocument()->DoSave(file.string(), false));
    GetActiveDocument()->OnCloseDocument();
    COstWinDoc* reopened = m_app->OpenDocumentFile(file.string());
    ASSERT_NE(reopened, nullptr);
    // Looked up by name in the reopened project, so the comparison covers the whole way through
    // the file and not the objects still in memory.
    DSymbol* back = reopened->GetProject()->Get<DSymbolContainer>(DProject::kSymbols)->FindByName("VALVE");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetBitmap(), saved);
    fs::remove(file);
}

} // namespace
