/*
 * Tests the dialog that picks a symbol by name from the project's library or the terminal's
 * built-in symbols, and the functions that render its preview. A test creates a project, adds
 * one-colour symbols to the library, then calls Open, which keeps the dialog in m_dialog. The
 * accessors for the list, preview and buttons dereference m_dialog, so they work only after Open.
 * The preview tests call the rendering functions directly and compare palette indices and pixels.
 */
#include "tests/blockmanager/SymbolTestSupport.h"
#include "tests/support/MouseDoubleClick.h"

#include "dialogs/items/SymbolDialogs.h"
#include "dialogs/objects/CSymbolSelect.h"
#include "dialogs/objects/SymbolPreview.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/DibLayout.h"
#include "platform/Profile.h"
#include "raster/bitmap/DibToolkit.h"
#include "terminals/CurrentTerminal.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Holds 1 for the built-in list and 0 for the library's. Clicking a radio button writes it;
// opening the dialog does not.
constexpr const char* kShowBuiltInKey = "Show built in symbols";

// A test bitmap's pixel: a pattern over the first colours the depth holds.
std::uint8_t Pattern(int x, int y, unsigned bitCount)
{
    // The result stays below 2 for one bit and below 16 otherwise, so it fits 4-bit pixels too.
    // Pixel (2, 1) gives 2 + 3 = 5, which is 5 at 8 bits and 5 % 2 = 1 at one bit.
    return std::uint8_t((x + 3 * y) % (bitCount == 1 ? 2 : 16));
}

class SymbolSelectTest : public SymbolProjectTest
{
protected:
    DSymbolContainer& Library() const { return *GetSymbolContainer(); }

    // A library symbol of one colour.
    void AddSymbol(const std::string& name, int width, int height, std::uint8_t colour,
                   const std::string& longName = {})
    {
        auto symbol = Library().CreateSymbol();
        symbol->m_name.SetText(name);
        if (!longName.empty())
            symbol->m_longName.SetText(longName);
        // The bitmap has to exist before pixels are set. A failed ASSERT here leaves only this
        // helper, not the calling test.
        ASSERT_EQ(symbol->CreateBlankBitmap(width, height), 1);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                symbol->SetPixel(x, y, colour);
        // The library takes over the symbol, so the local pointer must not be used afterwards.
        ASSERT_TRUE(Library().AddTail(std::move(symbol)));
    }

    std::string BuiltInName() const
    {
        // A terminal without built-in symbols yields an empty name, which callers must rule out
        // before using it as a symbol's name.
        const BuiltInSymbol* symbol = GetCurrentTerminal()->GetBuiltInSymbol(0);
        return symbol ? symbol->name : "";
    }

    CSymbolSelect& Open(const std::string& initialName)
    {
        // When a test opens a second dialog, the new one is constructed before the assignment
        // destroys the previous one. References obtained from an earlier Open, or from the
        // accessors, dangle after this.
        m_dialog = std::make_unique<CSymbolSelect>(initialName);
        m_dialog->show();
        QCoreApplication::processEvents();
        return *m_dialog;
    }

    CQMListCtrl& List() const { return *Control<CQMListCtrl>(*m_dialog, CSymbolSelect::IDC_LIST); }
    QLabel& Preview() const { return *Control<QLabel>(*m_dialog, CSymbolSelect::IDC_PREVIEW); }
    QPushButton& Button(int id) const { return *Control<QPushButton>(*m_dialog, id); }

    // Empty when no row is selected, which is also what GetSelectedName answers then, so one
    // expected text serves for both.
    std::string SelectedRowText() const
    {
        const int row = List().GetSingleSelection();
        return row < 0 ? "" : List().GetItemText(row, 0);
    }

    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < List().GetItemCount(); ++row)
            texts.push_back(List().GetItemText(row, column));
        return texts;
    }

    void TearDown() override
    {
        // The fixture's members are destroyed only after TearDown has run. Resetting here makes
        // the dialog go before the base class tears down the project it was opened on.
        m_dialog.reset();
        SymbolProjectTest::TearDown();
    }

    std::unique_ptr<CSymbolSelect> m_dialog;
};

TEST_F(SymbolSelectTest, TheListAndSelectionItOpensWith)
{
    NewProject(kShortNameModel);
    const std::string builtIn = BuiltInName();
    ASSERT_FALSE(builtIn.empty());
    // With a name given, the list that holds it wins over the profile; without one, the profile
    // decides unless the library is empty. A name that matches nothing leaves no row selected. The
    // marker "first" stands for whatever the list's first row shows, since the built-in names
    // depend on the terminal.
    struct Case
    {
        const char* name;
        std::string initial;
        int profile;
        bool library;  // TANK and PUMP in the library, else none
        CSymbolSelect::Source source;
        std::string selected;  // also the selected row's text
    };
    const Case cases[] = {
        {"a built-in name whatever the profile says", builtIn, 0, true, CSymbolSelect::kBuiltIn, builtIn},
        {"a library name", "TANK", 1, true, CSymbolSelect::kUserCreated, "TANK"},
        {"no name: the profile's choice, the first item", "", 0, true, CSymbolSelect::kUserCreated, "PUMP"},
        {"no name, built in chosen", "", 1, true, CSymbolSelect::kBuiltIn, "first"},
        {"no name and an empty library", "", 0, false, CSymbolSelect::kBuiltIn, "first"},
        {"a name differing only in case", "tank", 0, true, CSymbolSelect::kUserCreated, ""},
        {"an unknown name", "NOPE", 0, true, CSymbolSelect::kUserCreated, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one project, so the symbols of the case before are removed first.
        // Otherwise the empty library case would find TANK and PUMP.
        while (Library().GetCount())
            Library().RemoveAt(0);
        if (c.library) {
            AddSymbol("TANK", 4, 4, 2);
            AddSymbol("PUMP", 6, 3, 4);
        }
        Profile::WriteInt("General", kShowBuiltInKey, c.profile);
        CSymbolSelect& dialog = Open(c.initial);
        EXPECT_EQ(dialog.GetSource(), c.source);
        EXPECT_EQ(Control<QRadioButton>(dialog, CSymbolSelect::IDC_BUILT_IN)->isChecked(),
                  c.source == CSymbolSelect::kBuiltIn);
        // Built-in symbols are listed by name alone; library symbols have name, width, height and
        // size.
        EXPECT_EQ(List().GetColumnCount(), c.source == CSymbolSelect::kBuiltIn ? 1 : 4);
        const std::string expected = c.selected == "first" ? List().GetItemText(0, 0) : c.selected;
        EXPECT_EQ(dialog.GetSelectedName(), expected);
        EXPECT_EQ(SelectedRowText(), expected);
        EXPECT_FALSE(dialog.windowTitle().endsWith(QStringLiteral("*")));
        // The default of -1 matches neither stored value, so a key that went missing fails here as
        // well.
        EXPECT_EQ(Profile::GetInt("General", kShowBuiltInKey, -1), c.profile) << "opening writes nothing";
    }
}

TEST_F(SymbolSelectTest, TheRadiosRefillTheListSortedAndRememberTheChoice)
{
    NewProject(kShortNameModel);
    AddSymbol("TANK", 4, 4, 2);
    AddSymbol("PUMP", 6, 3, 4);
    CSymbolSelect& dialog = Open("TANK");
    // TANK was added first, so PUMP on top shows that the rows are sorted and not in library
    // order. The other columns must move along with their names.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"PUMP", "TANK"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"6", "4"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{std::to_string(Library().FindByName("PUMP")->GetSize()),
                                                   std::to_string(Library().FindByName("TANK")->GetSize())}));

    Control<QRadioButton>(dialog, CSymbolSelect::IDC_BUILT_IN)->click();
    EXPECT_EQ(Profile::GetInt("General", kShowBuiltInKey, -1), 1);
    EXPECT_EQ(List().GetColumnCount(), 1);
    int builtIns = 0;
    // The index past the last built-in symbol gives null, so the loop ends with their count.
    while (GetCurrentTerminal()->GetBuiltInSymbol(builtIns))
        ++builtIns;
    EXPECT_EQ(List().GetItemCount(), builtIns);
    std::vector<std::string> sorted = Column(0);
    // The expected order comes from the locale's comparison, since comparing bytes can place mixed
    // case or accented names differently.
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return QString::localeAwareCompare(QString::fromStdString(a), QString::fromStdString(b)) < 0;
    });
    EXPECT_EQ(Column(0), sorted);
    EXPECT_EQ(dialog.GetSelectedName(), List().GetItemText(0, 0));

    Control<QRadioButton>(dialog, CSymbolSelect::IDC_USER_CREATED)->click();
    EXPECT_EQ(Profile::GetInt("General", kShowBuiltInKey, -1), 0);
    // Switching back selects the first row, not TANK, with which the dialog was opened.
    EXPECT_EQ(dialog.GetSelectedName(), "PUMP");
}

TEST_F(SymbolSelectTest, OkDoubleClickAndEmptySpace)
{
    NewProject(kShortNameModel);
    AddSymbol("TANK", 4, 4, 2);
    AddSymbol("PUMP", 6, 3, 4);

    // OK with nothing selected answers an empty name and leaves the document alone.
    {
        // The name differs from TANK only in case, so no row is selected. The click on OK is
        // queued beforehand because exec returns only once the dialog is closed.
        CSymbolSelect dialog("tank");
        ModalScript script;
        script.Then([](QDialog& shown) { Control<QPushButton>(shown, IDOK)->click(); });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetSelectedName(), "");
        EXPECT_FALSE(m_host.documentModified);
    }

    CSymbolSelect& dialog = Open("");
    ASSERT_EQ(List().GetItemCount(), 2);
    QWidget* viewport = List().viewport();
    // Four pixels above the bottom edge of the list lies below its two rows, so the double click
    // hits no item.
    MouseDoubleClick(viewport, QPoint(20, viewport->height() - 4));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible()) << "a double click on empty space does not close";

    // Row 1 is TANK in the sorted list, while the dialog opened with PUMP selected. The name
    // returned at the end therefore comes from the double click.
    const QRect second = List().visualRect(List().model()->index(1, 0));
    MouseDoubleClick(viewport, second.center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSelectedName(), "TANK");
}

TEST_F(SymbolSelectTest, OnlyGrowthMovesAndStretchesTheControls)
{
    NewProject(kShortNameModel);
    CSymbolSelect& dialog = Open("");
    const QSize start = dialog.size();
    const QRect list = List().geometry();
    const QRect ok = Button(IDOK).geometry();
    const QRect preview = Preview().geometry();
    struct Case
    {
        int dx;
        int dy;
    };
    // Each size is taken from the starting size, not from the previous case. Growing by 40 and 30
    // makes the list 40 wider and 30 higher but moves OK and the preview 40 to the right only.
    // Shrinking by 30 and 20 clamps both amounts to 0, so everything is back at its starting
    // place.
    for (const Case c : {Case{40, 30}, Case{-30, -20}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        dialog.resize(start + QSize(c.dx, c.dy));
        QCoreApplication::processEvents();
        const int gx = std::max(c.dx, 0);
        const int gy = std::max(c.dy, 0);
        EXPECT_EQ(List().geometry(), list.adjusted(0, 0, gx, gy));
        EXPECT_EQ(Button(IDOK).geometry(), ok.translated(gx, 0));
        EXPECT_EQ(Preview().geometry(), preview.translated(gx, 0));
    }
}

TEST_F(SymbolSelectTest, TheReductionAndTransparencyOfThePreview)
{
    struct Case
    {
        int width;
        int height;
        unsigned bitCount;
        QSize client;
        int factor;  // 0: no picture
    };
    // The frame takes one pixel on each side, so a 20 x 20 client leaves 18 x 18 for the picture.
    // The factor is the smallest whole number that makes both sides fit: 60 / 3 = 20 is too wide,
    // 60 / 4 = 15 fits. At 19 x 1 the factor 2 would give a height of 1 / 2 = 0, so there is no
    // picture.
    const Case cases[] = {
        {10, 10, 8, {20, 20}, 1},   // smaller than the frame: its own size
        {18, 18, 8, {20, 20}, 1},   // just fits inside the frame
        {36, 10, 8, {20, 20}, 2},   // too wide
        {10, 36, 4, {20, 20}, 2},   // too high
        {60, 12, 1, {20, 20}, 4},   // the width's factor, then the height's
        {57, 19, 8, {20, 20}, 4},   // 57/3 = 19 is still too wide
        {19, 1, 8, {20, 20}, 0},    // the height would vanish
        {40, 40, 8, {2, 2}, 0},     // no room inside the frame
    };
    constexpr int kMask = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "/" + std::to_string(c.bitCount));
        PackedDib dib = CreateDib(c.width, c.height, c.bitCount);
        const auto layout = ReadDibLayout(dib);
        ASSERT_TRUE(layout);
        // The colour table follows the header with four bytes per colour, blue first, so offset 1
        // is green. The value wraps at 256: colour 37 gets 259 - 256 = 3. Colour 1 gets the 7
        // tested below.
        for (std::uint32_t i = 0; i < layout->colorCount; ++i)
            dib[layout->headerSize + i * 4 + 1] = std::uint8_t(i * 7);  // green: the colour's number
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                SetDibPixel(dib, x, y, Pattern(x, y, c.bitCount));
        // With -1 no colour is transparent, as no pixel index is negative.
        const int mask = c.bitCount == 1 ? -1 : kMask;
        const QImage image = RenderDibPreview(dib, mask, c.client);
        if (c.factor == 0) {
            EXPECT_TRUE(image.isNull());
            continue;
        }
        ASSERT_EQ(image.size(), QSize(c.width / c.factor, c.height / c.factor));
        EXPECT_EQ(image.format(), QImage::Format_Indexed8);
        EXPECT_EQ(qGreen(image.color(1)), 7) << "the bitmap's own colours";
        // Pixels are compared only where the factor divides both sides evenly. The 57 x 19 case,
        // reduced by 4 to 14 x 4, is checked by its size and colours alone.
        if (c.width % c.factor != 0 || c.height % c.factor != 0)
            continue;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Each reduced pixel is the source pixel at its coordinates times the factor, not
                // a blend of its neighbours. The transparent colour comes out as index 15: in the
                // 10 x 10 case pixel (3, 0) has pattern 3, the mask, and becomes 15, while (4, 0)
                // keeps 4.
                const int source = Pattern(x * c.factor, y * c.factor, c.bitCount);
                ASSERT_EQ(image.pixelIndex(x, y), source == mask ? 15 : source) << x << "," << y;
            }
    }
}

TEST_F(SymbolSelectTest, APreviewByNameShowsTheLibrarySymbolBeforeABuiltInOne)
{
    NewProject(kShortNameModel);
    const std::string builtIn = BuiltInName();
    const QSize client(60, 60);
    const QImage ownPicture = RenderSymbolPreview(builtIn, client);
    ASSERT_FALSE(ownPicture.isNull());
    EXPECT_TRUE(RenderSymbolPreview("NOPE", client).isNull());
    EXPECT_TRUE(RenderSymbolPreview("", client).isNull());

    // The library symbol takes the built-in one's name, so its 5 x 3 size shows which of the two
    // was rendered. Before this, the same name had given the built-in picture.
    AddSymbol(builtIn, 5, 3, 4);
    const QImage library = RenderSymbolPreview(builtIn, client);
    ASSERT_EQ(library.size(), QSize(5, 3));
    EXPECT_EQ(library.pixelIndex(2, 1), 4);

    // The frame: black edge, white inside, the picture in the top-left corner inside the edge.
    QLabel frame;
    frame.resize(client);
    DrawSymbolPreview(builtIn, &frame);
    const QImage shown = frame.pixmap().toImage();
    ASSERT_EQ(shown.size(), client);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
    // The picture starts one pixel in from the edge and covers x 1 to 5 and y 1 to 3, so (1, 1) is
    // its first pixel and (30, 30) is plain background.
    EXPECT_EQ(shown.pixel(1, 1), library.color(4));
    EXPECT_EQ(shown.pixel(30, 30), qRgb(255, 255, 255));
}

TEST_F(SymbolSelectTest, TheEditAndComboEntryPointsDrawTheNameTheyShow)
{
    NewProject(kShortNameModel);
    AddSymbol("TANK", 4, 4, 4);
    const QRgb tank = RenderSymbolPreview("TANK", {20, 20}).color(4);
    QLineEdit edit(QStringLiteral("TANK"));
    QComboBox combo;
    combo.addItems({QStringLiteral("PUMP"), QStringLiteral("TANK")});
    enum class Entry { Edit, ComboSelection, ComboText };
    struct Case
    {
        const char* name;
        Entry entry;
        int comboIndex;
        bool drawn;
        QRgb corner;  // at (1, 1)
    };
    // PUMP is in the combo box but not in the library: its frame is still drawn, white where a
    // picture would start. Without a selection nothing is drawn and the label keeps no pixmap, so
    // the corner value of that case is not read.
    const Case cases[] = {
        {"edit", Entry::Edit, 0, true, tank},
        {"combo selection", Entry::ComboSelection, 1, true, tank},
        {"combo without selection", Entry::ComboSelection, -1, false, 0},
        {"combo text", Entry::ComboText, 0, true, qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new label for each case, so a pixmap from an earlier case cannot pass for a drawn one.
        QLabel frame;
        frame.resize(20, 20);
        combo.setCurrentIndex(c.comboIndex);
        if (c.entry == Entry::Edit)
            DrawSymbolPreviewFromEdit(&edit, &frame);
        else if (c.entry == Entry::ComboSelection)
            DrawSymbolPreviewFromComboSel(&combo, &frame);
        else
            DrawSymbolPreviewFromCombo(&combo, &frame);
        EXPECT_EQ(!frame.pixmap().isNull(), c.drawn);
        if (c.drawn) {
            EXPECT_EQ(frame.pixmap().toImage().pixel(1, 1), c.corner);
        }
    }
}

TEST_F(SymbolSelectTest, ALongNameIsListedAndPreviewedByItsSymbol)
{
    NewProject(kLongNameModel);
    ASSERT_TRUE(SymbolsHaveLongNames());
    AddSymbol("PUMP1", 4, 4, 4, "Big pump");
    AddSymbol("TANK", 4, 4, 2);  // no long name: listed by its name
    for (const char* name : {"Big pump", "TANK"}) {
        SCOPED_TRACE(name);
        CSymbolSelect& dialog = Open(name);
        EXPECT_EQ(dialog.GetSource(), CSymbolSelect::kUserCreated);
        EXPECT_EQ(dialog.GetSelectedName(), name);
        // The dialog lists and returns the long name, while the expected picture is looked up by
        // the symbol's own name. The symbols are filled with colours 4 and 2, so a preview of the
        // wrong one would read another palette entry.
        const std::string shortName = std::string(name) == "TANK" ? "TANK" : "PUMP1";
        const QImage picture = RenderSymbolPreview(shortName, {20, 20});
        EXPECT_EQ(Preview().pixmap().toImage().pixel(1, 1), picture.color(picture.pixelIndex(0, 0)));
    }
}

TEST_F(SymbolSelectTest, ImportShowsTheLibraryWithTheNewSymbolAndRemembersTheFolder)
{
    NewProject(kShortNameModel);
    const QString file = WritePicture("my pic.png", 6, 4);
    CSymbolSelect& dialog = Open("");
    ASSERT_EQ(dialog.GetSource(), CSymbolSelect::kBuiltIn);
    ModalScript script;
    // Both answers are queued before the click, which returns only after the import's dialogs have
    // closed. The cast relies on the file dialog being the first to appear.
    script.Then([&file](QDialog& shown) {
        static_cast<QFileDialog&>(shown).selectFile(file);
        shown.accept();
    });
    script.Then([](QDialog& shown) { shown.accept(); });  // the colour conversion
    Button(CSymbolSelect::IDC_IMPORT).click();
    EXPECT_TRUE(script.AllDone());
    EXPECT_EQ(dialog.GetSource(), CSymbolSelect::kUserCreated);
    // The symbol's name comes from the file name: the extension is dropped, the letters are made
    // capitals and the blank becomes an underscore, so "my pic.png" gives MY_PIC.
    EXPECT_EQ(Column(0), std::vector<std::string>{"MY_PIC"});
    EXPECT_EQ(dialog.GetSelectedName(), "MY_PIC");
    // The folder is stored with a trailing slash, which QTemporaryDir's path does not have.
    EXPECT_EQ(Profile::GetString("General", "Symbols import path"), m_folder.path().toStdString() + "/");
    EXPECT_TRUE(m_host.documentModified);
}

} // namespace
