/*
 * Drives the text block editor inside the running program and checks what a user would see: stored
 * rows, caret, zoom, command states, tooltips and drawn cells. The shared fixture picks a terminal
 * model through the profile, creates a project and a text block, and opens the editor on it; the
 * tests then send keys to its scroll area, trigger frame actions or call the editor engine
 * directly. Results are read back from the block, the view or the clipboard. Tests whose
 * expectations depend on the display take their model as a parameter or have a fixture of their
 * own.
 */
#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinDoc.h"
#include "core/ObjectTypeTable.h"
#include "model/CLangTool.h"
#include "model/DBlockContainer.h"
#include "model/DSetup.h"
#include "model/DSetupCountry.h"
#include "model/DTextBlock.h"
#include "model/DTxDynamicKinds.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "project/DProject.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/CIconStatusBar.h"
#include "uikit/CommandIds.h"
#include "uikit/FrameworkHost.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "views/text/CViewText.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QImage>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kZoomIn = 30061;
constexpr int kZoomOut = 30062;
// The title test spells this number out as "Text 3 - ", so both have to change together.
constexpr int kTextBlockNumber = 3;

// A text block editor opened as the program opens it, on a project of the model the profile names.
class TextEditorViewBase : public AppTest
{
protected:
    // Starts the program in a fixed order: the model goes into the profile first, because the new
    // project is made for the model found there, and the block must exist before a view can be
    // opened on it. It is separate from SetUp so that parameterized tests can pass the model of
    // their case.
    void Start(const char* model)
    {
        Profile::WriteString("General", "Terminal", model);
        StartApp();
        m_app->OnFileNew();
        ASSERT_NE(GetActiveDocument(), nullptr);
        DBlockContainer* blocks = GetBlockContainer();
        ASSERT_NE(blocks->CreateBlock(kTextBlockNumber, false), nullptr);
        ASSERT_TRUE(OpenOrActivateView(kViewTextBlock, kTextBlockNumber));
        // Lets the events queued by opening the view be handled before the view is looked up and
        // given the focus.
        QCoreApplication::processEvents();
        m_editor = dynamic_cast<CViewText*>(FindViewOfKind(kViewTextBlock, kTextBlockNumber));
        ASSERT_NE(m_editor, nullptr);
        m_editor->GetCanvas()->setFocus();
    }

    const TDisplay& Display() const { return *GetActiveDocument()->GetProject()->GetTerminal()->GetDisplay(); }
    // Refreshes the action before handing it out, so its enabled and checked states match the
    // editor at this moment. Tests therefore call this anew for each check instead of keeping the
    // reference.
    QAction& Command(int id)
    {
        QAction* action = Frame().Action(id);
        Frame().UpdateCommandUI(action);
        return *action;
    }
    // Handles the pending events after the keys, so that a check right behind it sees their
    // effects.
    void Type(const QString& text)
    {
        QTest::keyClicks(&m_editor->ScrollArea(), text);
        QCoreApplication::processEvents();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(&m_editor->ScrollArea(), key, modifiers);
        QCoreApplication::processEvents();
    }
    // Reads from column 0 with a limit of 30000, far above the longest row used here (250
    // characters), so a long row is not cut short by the helper itself.
    std::string Row(int row) const
    {
        std::string text;
        m_editor->GetTextBlock()->GetRowText(std::uint32_t(row), 0, 30000, text);
        return text;
    }
    static void SetClipboardText(const QString& text)
    {
        auto* data = new QMimeData;
        // The clipboard takes ownership of the data in setMimeData, so it is not deleted here.
        data->setText(text);
        QGuiApplication::clipboard()->setMimeData(data);
    }

    // Null until Start has found the view; Type, Key and Row need it set.
    CViewText* m_editor = nullptr;
};

class TextEditorView : public TextEditorViewBase
{
protected:
    // The base class sets up first, since Start writes to the profile and starts the program.
    void SetUp() override
    {
        AppTest::SetUp();
        Start("TARVIK70_410");
    }
};

// The zoom an editor opens with follows the display's size.
struct ZoomCase
{
    const char* model;
    // The display size in pixels and the zoom expected for it: 240 x 128 opens at 2, 320 x 240 at
    // 1.
    int width, height, zoom;
};

class TextEditorZoom : public TextEditorViewBase, public ::testing::WithParamInterface<ZoomCase>
{
};

TEST_P(TextEditorZoom, SmallDisplaysOpenEnlarged)
{
    const ZoomCase& c = GetParam();
    Start(c.model);
    // The size is checked first, so that a changed model table shows up as such and not as a wrong
    // zoom.
    ASSERT_EQ(Display().GetPixelWidth(), c.width);
    ASSERT_EQ(Display().GetPixelHeight(), c.height);
    EXPECT_EQ(m_editor->GetZoom(), c.zoom);
    EXPECT_GT(m_editor->CellWidth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Displays, TextEditorZoom,
                         ::testing::Values(ZoomCase{"TARVIK60_200", 240, 128, 2}, ZoomCase{"TARVIK70_410", 320, 240, 1}));

// The insert commands of kinds the model has no text adapter for are off, and so are the text
// palette's colour buttons on a 2-colour display.
struct CommandsCase
{
    const char* model;
    std::vector<int> inserts;  // the insert commands that are on
    // Stands for two things at once: the display has more than two colours, and the palette's
    // colour buttons are on.
    bool colours;
};

class TextEditorCommands : public TextEditorViewBase, public ::testing::WithParamInterface<CommandsCase>
{
};

TEST_P(TextEditorCommands, FollowTheModel)
{
    const CommandsCase& c = GetParam();
    Start(c.model);
    EXPECT_EQ(Display().GetColorCount() > 2, c.colours);
    // Runs through the insert commands of both cases, so a command missing from the case's list
    // must be off. For ZAVJ50_100, 30021 is listed and has to be on, while 30022 is not and has to
    // be off.
    for (int id : {30021, 30067, 30022, 30023, 30024, 30025, 30026, 30111}) {
        const bool on = std::find(c.inserts.begin(), c.inserts.end(), id) != c.inserts.end();
        EXPECT_EQ(Command(id).isEnabled(), on) << id;
    }
    // Command refreshes one action at a time; the palette's buttons are widgets, so the whole
    // frame is updated before their state is read.
    Frame().UpdateCommandUI();
    for (int id : {20023, 20024}) {
        // The buttons are found by object name, the word "Control" followed by the id, as in
        // "Control20023".
        const auto* button = Frame().findChild<QWidget*>(QStringLiteral("Control%1").arg(id));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), c.colours) << id;
    }
    // A command that is off inserts nothing, also when it reaches the editor.
    if (std::find(c.inserts.begin(), c.inserts.end(), 30022) == c.inserts.end()) {
        // Calls the editor directly because triggering a disabled action would do nothing and
        // prove nothing. The case that lists 30022 skips this part.
        m_editor->OnCommand(30022);
        EXPECT_EQ(m_editor->GetTextBlock()->CountDynamicObjects(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, TextEditorCommands,
    ::testing::Values(CommandsCase{"ZAVJ50_100", {30021, 30067, 30023}, false},
                      CommandsCase{"TARVIK70_410", {30021, 30067, 30022, 30023, 30024, 30025, 30026, 30111}, true}));

// The status bar's OVR indicator shows while Insert has the editor overwrite.
TEST_F(TextEditorView, TheOverwriteIndicatorFollowsInsert)
{
    // Updates the frame's command states before each reading, so the pane shows the mode after the
    // latest key.
    const auto shown = [this] {
        Frame().UpdateCommandUI();
        return Frame().StatusBar().GetPaneText(ID_INDICATOR_OVR).toStdString();
    };
    EXPECT_EQ(shown(), "");
    Key(Qt::Key_Insert);
    EXPECT_EQ(shown(), "OVR");
    Key(Qt::Key_Insert);
    EXPECT_EQ(shown(), "");
}

TEST_F(TextEditorView, TitleNamesTheBlockAndAsksForRefreshOnceItIsGone)
{
    // rfind with position 0 tests only the start of the title; what follows the dash is left open.
    EXPECT_EQ(m_editor->GetTitleText().rfind("Text 3 - ", 0), 0u) << m_editor->GetTitleText();
    DBlock* block = GetBlockContainer()->FindBlock(kTextBlockNumber);
    // The views get the removal hint while the block still exists, so the pointer passed with it
    // is valid. RemoveBlock follows, and from then on the block pointer must not be used.
    Host().UpdateActiveDocumentViews(nullptr, kHintBlockRemoving, block);
    GetBlockContainer()->RemoveBlock(kTextBlockNumber);
    EXPECT_EQ(m_editor->GetTitleText(), "Refresh");
}

TEST_F(TextEditorView, TypingMovesTheCaretWhichParksOutOfSightWhenScrolledAway)
{
    Type(QStringLiteral("AB"));
    EXPECT_EQ(Row(0), "AB");
    // Two characters typed from column 0 leave the caret in front of column 2 of row 0.
    const QRect caret = m_editor->GetCaretRect();
    EXPECT_EQ(caret.left(), m_editor->ColumnToX(2));
    EXPECT_EQ(caret.top(), m_editor->RowToY(0));
    // Five rows more than fit in the window puts row 0, where the caret stands, well above the
    // visible part.
    m_editor->Engine().ScrollTo(m_editor->Engine().GetVisibleRows() + 5, 0);
    EXPECT_EQ(m_editor->GetCaretRect().topLeft(), QPoint(-1000, -1000));
}

// A character display shows no "#": it is refused when typed and pasted as "?".
class TextEditorOnCharacterDisplay : public TextEditorViewBase
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start("TARVIK10_200");
    }
};

TEST_F(TextEditorOnCharacterDisplay, HashIsRefusedWhenTypedAndPastedAsQuestionMark)
{
    // The test rests on the display kind, so it stops here if the model no longer has a character
    // display.
    ASSERT_EQ(Display().GetDisplayKind(), TDisplay::kCharacterDisplay);
    Type(QStringLiteral("A#B"));
    // The refused character leaves no gap: "A#B" gives "AB".
    EXPECT_EQ(Row(0), "AB");
    // Moves the caret to the start of the row, so the pasted character lands before "AB" and gives
    // "?AB".
    Key(Qt::Key_Home);
    SetClipboardText(QStringLiteral("#"));
    ASSERT_TRUE(Command(ID_EDIT_PASTE).isEnabled());
    Command(ID_EDIT_PASTE).trigger();
    EXPECT_EQ(Row(0), "?AB");
}

TEST_F(TextEditorView, PastedTextKeepsTheCaretAndTakesLongTextInOnePiece)
{
    SetClipboardText(QStringLiteral("AB\r\nC"));
    Command(ID_EDIT_PASTE).trigger();
    EXPECT_EQ(Row(0), "AB");
    EXPECT_EQ(Row(1), "C");
    // Pasting filled two rows, but the caret stays where the paste began and does not move behind
    // the text.
    EXPECT_EQ(m_editor->Engine().GetCaretRow(), 0);
    EXPECT_EQ(m_editor->Engine().GetCaretCol(), 0);

    Key(Qt::Key_Down);
    // Two steps down from row 0 reach row 2, the first one below the pasted rows, so the long text
    // gets a row to itself.
    Key(Qt::Key_Down);
    const QString longText(250, QChar(u'x'));
    SetClipboardText(longText);
    Command(ID_EDIT_PASTE).trigger();
    EXPECT_EQ(Row(2), std::string(250, 'x'));
}

TEST_F(TextEditorView, CopyGivesCrLfRowsWithoutTrailingBlanksAndCutDeletes)
{
    Type(QStringLiteral("AB  "));
    Key(Qt::Key_Return);
    Type(QStringLiteral("C"));
    // Goes back to row 0, column 0 without selecting. Copy has to be off there, and the selection
    // made next starts from this place.
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_FALSE(Command(ID_EDIT_COPY).isEnabled());
    // The last argument extends the selection: from the start of row 0 to behind the "C" in row 1.
    m_editor->Engine().MoveCaret(1, 1, true);
    ASSERT_TRUE(Command(ID_EDIT_COPY).isEnabled());
    Command(ID_EDIT_COPY).trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The two blanks typed after "AB" are gone, and the last row ends with CR LF as well.
    EXPECT_EQ(data->text(), QStringLiteral("AB\r\nC\r\n"));
    // The project's own format lies on the clipboard beside the plain text.
    EXPECT_TRUE(data->hasFormat(ProjectClipboardMimeType()));

    // Copy left the selection standing, so Cut works on the same two rows; the paste that follows
    // has to bring both back.
    Command(ID_EDIT_CUT).trigger();
    EXPECT_EQ(Row(0), "");
    Command(ID_EDIT_PASTE).trigger();
    EXPECT_EQ(Row(0), "AB");
    EXPECT_EQ(Row(1), "C");
}

TEST_F(TextEditorView, ACutTheClipboardRefusesDeletesNothing)
{
    Type(QStringLiteral("AB"));
    // The caret stands at column 2 after typing; moving it to column 0 while extending selects
    // "AB", which turns Cut on.
    m_editor->Engine().MoveCaret(0, 0, true);
    ASSERT_TRUE(Command(ID_EDIT_CUT).isEnabled());
    // Makes every attempt to place data on the clipboard report failure. The text must survive,
    // since a cut that deleted it now would lose it for good.
    SetClipboardPlacement([](std::unique_ptr<QMimeData>) { return false; });
    Command(ID_EDIT_CUT).trigger();
    // The empty function takes the refusal out again before the check, so it does not outlast this
    // test.
    SetClipboardPlacement({});
    EXPECT_EQ(Row(0), "AB");
}

TEST_F(TextEditorView, ZoomStopsAtItsEnds)
{
    // The loop ends only because the command goes off at the largest zoom; asking Command anew
    // each time around picks that up.
    while (Command(kZoomIn).isEnabled())
        Command(kZoomIn).trigger();
    EXPECT_EQ(m_editor->GetZoom(), CViewText::kMaxZoom);
    while (Command(kZoomOut).isEnabled())
        Command(kZoomOut).trigger();
    EXPECT_EQ(m_editor->GetZoom(), CViewText::kMinZoom);
}

TEST_F(TextEditorView, ToolboxSwitchesTheTextPalette)
{
    constexpr int kToolbox = 30068;
    // Compares with the state found at the start instead of assuming one; the second trigger
    // brings that state back.
    const bool shown = Command(kToolbox).isChecked();
    Command(kToolbox).trigger();
    EXPECT_NE(Command(kToolbox).isChecked(), shown);
    Command(kToolbox).trigger();
    EXPECT_EQ(Command(kToolbox).isChecked(), shown);
}

// Around a block for a screen of the terminal the view shows the terminal's front; a report block
// keeps the plain margins.
TEST_F(TextEditorView, TheTerminalFrontFramesTheGridUnlessTheBlockIsAReport)
{
    DProject& project = *GetActiveDocument()->GetProject();
    project.m_showTerminalAround.SetValue(1);
    DTextBlock& block = *m_editor->GetTextBlock();
    constexpr std::uint32_t kReport = 1, kScreen8x40 = 2;
    // The screen size with a front comes first and the report second, on the same open editor, so
    // the second round also shows that the front is dropped again.
    for (const std::uint32_t screenSize : {kScreen8x40, kReport}) {
        SCOPED_TRACE(screenSize);
        block.GetScreenSizeField().SetValue(screenSize);
        // Sends the view the hint for a changed front, so that it works out its margins and
        // painter for the new values before they are read.
        m_editor->OnUpdate(nullptr, kHintShowTerminalChanged, nullptr);
        const TerminalPainter* front = m_editor->GetTerminalPainter();
        ASSERT_EQ(front != nullptr, screenSize != kReport);
        const int zoom = m_editor->GetZoom();
        const QRect grid = m_editor->GetGridRect();
        if (!front) {
            EXPECT_EQ(m_editor->GetLeftMargin(), CViewText::kLeftMargin);
            EXPECT_EQ(m_editor->GetTopMargin(), 0);
            EXPECT_EQ(grid.left(), CViewText::kLeftMargin);
            EXPECT_EQ(m_editor->RowToY(0), 0);
            continue;
        }
        // The front's margins are in terminal pixels; multiplied by the zoom they give the window
        // position of the grid's first cell.
        const QPoint origin(int(front->GetLeftMargin()) * zoom, int(front->GetTopMargin()) * zoom);
        EXPECT_EQ(grid, QRect(origin, QSize(Display().GetPixelWidth(), Display().GetPixelHeight()) * zoom));
        EXPECT_EQ(QPoint(m_editor->ColumnToX(0), m_editor->RowToY(0)), origin);
        // One cell width to the right of the origin is the first pixel of column 1, so this
        // catches a conversion that is off by one or forgets the margin.
        EXPECT_EQ(m_editor->XToColumn(origin.x() + m_editor->CellWidth()), 1);
        EXPECT_EQ(m_editor->YToRow(origin.y() + m_editor->CellHeight()), 1);
        // The grid is one terminal screen, whatever the window's size.
        const int screenColumns = Display().HasLargeText() ? 40 : Display().GetTextCols();
        // At most, not equal: a small window may show fewer columns than the screen has.
        EXPECT_LE(m_editor->Engine().GetVisibleCols(), screenColumns);

        // A key of the front tells what it does.
        ASSERT_FALSE(front->GetKeys().empty());
        const TermRect& key = front->GetKeys().front()->rect;
        // The key's rectangle counts from the display's corner, so the margin is added before
        // scaling. A key from 10 to 30 with a margin of 8 at zoom 2 has its centre at (20 + 8) * 2
        // = 56.
        const QPoint centre((int(key.left + key.right) / 2 + int(front->GetLeftMargin())) * zoom,
                            (int(key.top + key.bottom) / 2 + int(front->GetTopMargin())) * zoom);
        QRect item;
        std::string tip;
        std::uintptr_t tipKey = 0;
        EXPECT_TRUE(m_editor->GetToolTipText(centre, item, tip, tipKey));
        EXPECT_FALSE(tip.empty());
    }
}

// The tip over a dynamic object gives its kind and its I/O address.
TEST_F(TextEditorView, TheTipOfADynamicObjectGivesItsIOAddress)
{
    auto numeric = std::make_unique<DTxAnaNumeric>(1, 2);
    DDataField* io = numeric->FindField("IO");
    ASSERT_NE(io, nullptr);
    io->SetText("D5");
    // The expected name comes from the type table and is converted like the tip's text, so the
    // test does not depend on its wording. It is read before the object is handed over.
    std::string kind;
    TypeDisplayName(numeric->GetType(), kind);
    kind = OemToAnsi(kind);
    TxCell cell{1, 2};
    // The block owns the object from here on; numeric is empty afterwards.
    ASSERT_TRUE(m_editor->GetTextBlock()->InsertObjectAt(cell, std::move(numeric)));
    QRect item;
    std::string tip;
    std::uintptr_t key = 0;
    // Column 2 and row 1 are the object's cell; one pixel more in each direction is safely inside
    // it.
    ASSERT_TRUE(m_editor->GetToolTipText(QPoint(m_editor->ColumnToX(2) + 1, m_editor->RowToY(1) + 1), item, tip, key));
    EXPECT_EQ(tip, kind + " IO: D5");
}

TEST_F(TextEditorView, ThePointerIsAnIBeamOverTheGridOnly)
{
    // Two pixels from the left edge is still in the margin beside the grid.
    m_editor->OnMouseMove(QPoint(2, 5));
    EXPECT_EQ(m_editor->GetCanvas()->cursor().shape(), Qt::ArrowCursor);
    m_editor->OnMouseMove(QPoint(m_editor->ColumnToX(1), m_editor->RowToY(1)));
    EXPECT_EQ(m_editor->GetCanvas()->cursor().shape(), Qt::IBeamCursor);
}

// A line end closing a free-length row shows as a blank where the model offers no block width.
TEST_F(TextEditorView, ALineEndIsDrawnBlankOnlyWithoutTheBlockWidthSetting)
{
    // A width of 0 means a row of free length, the case this test is about.
    ASSERT_EQ(m_editor->GetTextBlock()->GetBlockWidth(), 0u);
    Type(QStringLiteral("A"));
    Key(Qt::Key_Return, Qt::ControlModifier);
    m_editor->Engine().MoveCaret(5, 0, false);  // the caret away from the cells compared
    const QImage shown = m_editor->GetCanvas()->grab().toImage();
    // Cuts one cell of row 0 out of the grabbed picture, so that cells can be compared pixel by
    // pixel.
    const auto cell = [&](int column) {
        return shown.copy(m_editor->ColumnToX(column), m_editor->RowToY(0), m_editor->CellWidth(),
                          m_editor->CellHeight());
    };
    const bool blank = !m_editor->GetTextBlock()->GetBlockWidthField().IsAvailable();
    // Column 1 holds the line end behind the "A", and column 3 was never written, so it serves as
    // the sample of a blank. Equal pictures mean the line end is drawn as one.
    EXPECT_EQ(cell(1) == cell(3), blank);
}

TEST_F(TextEditorView, TheFontsCharacterSetIsTheCountrySetupsWithoutAUserLanguage)
{
    DProject& project = *GetActiveDocument()->GetProject();
    DSetupCountry& country = project.Get<DSetup>(DProject::kSetup)->GetCountry();
    // Compares with the value in the project's own country setup, not with a fixed number, so the
    // test holds whatever default a new project gets.
    EXPECT_EQ(project.GetLangTool()->GetCurrentCharSet(), int(country.m_characterSet.GetValue()));
}

} // namespace
