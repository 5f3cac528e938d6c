/*
 * Drives the symbol manager view on its own, outside the running program, against a project made
 * for one terminal model. The fixture opens a project, hosts the view in a plain frame and offers
 * shorthands for the library, the list and the buttons; the tests then import, rename, create,
 * delete or export and compare the library with the rows shown. Dialogs are modal, so their
 * answers are queued in a ModalScript or in m_user before the call that raises them. The host
 * records hints and the modified flag, which tests reset when a later step has to set them anew.
 */
#include "tests/blockmanager/SymbolTestSupport.h"

#include "blockmanager/CSymbolManager.h"
#include "dialogs/items/SymbolDialogs.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "raster/bitmap/DibToolkit.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "uikit/DialogBuilder.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <fstream>
#include <iterator>

namespace {

class SymbolManager : public SymbolProjectTest
{
protected:
    // The project must exist before the view is built, since the view reads its library. A second
    // call within one test needs m_frame reset first, or the old view would still be alive while
    // its project is replaced.
    void Open(std::uint32_t model)
    {
        NewProject(model);
        m_frame = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_frame.get());
        m_view = new CSymbolManager(m_frame.get());
        layout->addWidget(m_view);
        m_view->OnInitialUpdate();
        m_frame->show();
    }

    // The frame takes the view with it, so the view is gone before the base fixture's own teardown
    // runs.
    void TearDown() override
    {
        m_frame.reset();
        SymbolProjectTest::TearDown();
    }

    // Asks for the container at each call instead of keeping it, so it follows the project that a
    // later Open makes.
    DSymbolContainer& Library() const { return *GetSymbolContainer(); }
    CQMListCtrl& List() const { return *m_view->GetListCtrl(); }
    QPushButton& Button(int id) const { return *Control<QPushButton>(*m_view, id); }

    // Names in the library's own order, which can differ from the order of the rows that RowNames
    // gives.
    std::vector<std::string> Names(bool longNames) const
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < Library().GetCount(); ++i)
            names.push_back(longNames ? Library().GetAt(i)->m_longName.GetString() : Library().GetAt(i)->m_name.GetString());
        return names;
    }

    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < List().GetItemCount(); ++row)
            names.push_back(List().GetItemText(row, 0));
        return names;
    }

    // Selects a row as the user would; false when the view vetoed the change.
    bool UserSelects(int row)
    {
        // The view's handler answers through the pointer while the signal is being emitted, so the
        // verdict can be read on the next line.
        bool refuse = false;
        Q_EMIT List().selectionChanging(&refuse);
        if (refuse)
            return false;
        List().SelectItem(row);
        // Emitted by hand after the row is selected, so the handler finds the new selection
        // already in place.
        Q_EMIT List().selectionChangedByUser();
        return true;
    }

    // The step keeps the bare pointer, so the text has to outlive the script; string literals do.
    // If the dialog refuses the name, the script's next step supplies another.
    static ModalScript::Step Name(const char* name)
    {
        return [name](QDialog& dialog) {
            Control<QLineEdit>(dialog, CSymbolNameDlg::IDC_NAME)->setText(QString::fromLatin1(name));
            dialog.accept();
        };
    }
    // Closing the dialog is left to the button's own handler, so the result is the one that button
    // gives.
    static ModalScript::Step Press(int id)
    {
        return [id](QDialog& dialog) { Control<QPushButton>(dialog, id)->click(); };
    }

    // Owns the view as its Qt parent; resetting it leaves m_view dangling until the next Open.
    std::unique_ptr<QWidget> m_frame;
    CSymbolManager* m_view = nullptr;
};

// On a short-name model the file name is turned into a symbol name: valve-1 becomes VALVE_1, and
// the ten letters of compressor are cut to the eight of COMPRESS. On a long-name model the long
// name keeps case and space, while the short name is filled as well.
TEST_F(SymbolManager, ImportNamesTheSymbolAfterTheFileOnBothNameKinds)
{
    Open(kShortNameModel);
    ASSERT_FALSE(SymbolsHaveLongNames());
    ASSERT_TRUE(m_view->ImportFiles({WritePicture("valve-1.png", 6, 4)}, 0));
    EXPECT_EQ(Names(false), std::vector<std::string>{"VALVE_1"});
    EXPECT_EQ(RowNames(), std::vector<std::string>{"VALVE_1"});
    EXPECT_EQ(Library().GetAt(0)->m_xSize.GetValue(), 6u);
    EXPECT_TRUE(m_host.documentModified);
    EXPECT_EQ(m_host.hints.back().hint, 5);

    // A name longer than the model takes is cut and offered in the name dialog.
    std::string offered;
    // Has to be set up before ImportFiles, which returns only after the dialog is closed. The step
    // fills offered, so the comparison below also proves that the dialog came up.
    ModalScript script;
    script.Then([&offered](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Symbol filename too long."));
        offered = Control<QLineEdit>(dialog, CSymbolNameDlg::IDC_NAME)->text().toStdString();
        dialog.accept();
    });
    ASSERT_TRUE(m_view->ImportFiles({WritePicture("compressor.png", 6, 4)}, 0));
    EXPECT_EQ(offered, "COMPRESS");
    EXPECT_EQ(Names(false), (std::vector<std::string>{"VALVE_1", "COMPRESS"}));

    m_frame.reset();
    Open(kLongNameModel);
    ASSERT_TRUE(SymbolsHaveLongNames());
    ASSERT_TRUE(m_view->ImportFiles({WritePicture("Valve open.png", 6, 4)}, 1));
    ASSERT_EQ(Library().GetCount(), 1u);
    EXPECT_EQ(Library().GetAt(0)->m_longName.GetString(), "Valve open");
    EXPECT_EQ(Library().GetAt(0)->m_name.GetString(), "VALVE__1");
    EXPECT_EQ(RowNames(), std::vector<std::string>{"Valve open"});
}

TEST_F(SymbolManager, ATakenNameIsOverwrittenRenamedOrSkipped)
{
    struct Case
    {
        const char* name;
        std::vector<ModalScript::Step> steps;
        std::vector<std::string> names;
        int pumpWidth;  // of the symbol named PUMP afterwards
    };
    // The symbol already there is 4 pixels wide and the incoming one 8, so the width of PUMP tells
    // which picture ended up under the name: 8 after overwriting, 4 after renaming or skipping.
    const Case cases[] = {
        {"overwrite", {Press(CSymbolAlreadyExistDlg::IDC_OVERWRITE)}, {"PUMP"}, 8},
        {"rename, first to a taken name",
         {Press(CSymbolAlreadyExistDlg::IDC_RENAME), Name("PUMP"), Name("PUMP2")}, {"PUMP", "PUMP2"}, 4},
        {"skip", {Press(CSymbolAlreadyExistDlg::IDC_SKIP)}, {"PUMP"}, 4},
    };
    Open(kShortNameModel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (Library().GetCount())
            Library().RemoveAt(0);
        ASSERT_TRUE(m_view->ImportFiles({WritePicture("pump.png", 4, 4)}, 0));
        ModalScript script;
        for (const auto& step : c.steps)
            script.Then(step);
        // Drops the hints of the preparing import, so a hint 7 found below can come only from the
        // second one.
        m_host.hints.clear();
        // Another extension keeps the first file in place, yet both files lead to the symbol name
        // PUMP.
        EXPECT_TRUE(m_view->ImportFiles({WritePicture("pump.bmp", 8, 4, "BMP")}, 0));
        EXPECT_TRUE(script.AllDone());
        EXPECT_EQ(Names(false), c.names);
        EXPECT_EQ(RowNames(), c.names);
        ASSERT_NE(Library().FindByName("PUMP"), nullptr);
        EXPECT_EQ(int(Library().FindByName("PUMP")->m_xSize.GetValue()), c.pumpWidth);
        const bool removed = std::any_of(m_host.hints.begin(), m_host.hints.end(),
                                         [](const RecordingHost::Hint& hint) { return hint.hint == 7; });
        EXPECT_EQ(removed, c.pumpWidth == 8) << "an open editor of the replaced symbol hears it go";
    }
    // The rename's first name was refused by the name dialog itself.
    EXPECT_TRUE(WasShown("A symbol with that name already exists."));
}

TEST_F(SymbolManager, ABrokenOrOversizedPictureStopsTheImportWithItsNameAndReason)
{
    Open(kShortNameModel);
    const QString broken = Path("broken.png");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The PNG signature is genuine and what follows is not, so the file looks like a picture until
    // its content is decoded.
    file.write("\x89PNG\r\n\x1a\nnot really");
    file.close();
    // The second picture is valid and already written when the import starts, so its absence from
    // the library comes from the stop at the first.
    EXPECT_FALSE(m_view->ImportFiles({broken, WritePicture("later.png", 4, 4)}, 0));
    EXPECT_EQ(Library().GetCount(), 0u) << "the file after the broken one is not read";
    EXPECT_TRUE(WasShown("Failed to load symbol\n" + broken.toStdString()));
    EXPECT_TRUE(WasShown("Could not open file."));
}

TEST_F(SymbolManager, ChangesAreKeptUntilUpdateAndASelectionChangeAsksFirst)
{
    Open(kShortNameModel);
    ASSERT_TRUE(m_view->ImportFiles({WritePicture("a.png", 4, 4), WritePicture("b.png", 4, 4)}, 0));
    ASSERT_EQ(List().GetSingleSelection(), 0);
    auto* name = Control<QLineEdit>(*m_view, CSymbolManager::IDC_NAME);
    name->setFocus();
    name->selectAll();
    // Real key events replace the selected text, passing through the name filter and reporting an
    // edit, which setText would not do.
    QTest::keyClicks(name, QStringLiteral("c"));
    EXPECT_EQ(name->text(), QStringLiteral("C")) << "the upper-case name filter";
    EXPECT_TRUE(m_view->IsModified());
    EXPECT_TRUE(Button(CSymbolManager::IDC_UPDATE).isEnabled());
    EXPECT_FALSE(Button(CSymbolManager::IDC_EDIT).isEnabled());

    m_user.QueueAnswer(MessageResult::No);
    EXPECT_FALSE(UserSelects(1));
    EXPECT_EQ(List().GetSingleSelection(), 0);
    EXPECT_TRUE(WasShown("Changes have been made. These will be discarded. Proceed?"));
    EXPECT_EQ(Names(false), (std::vector<std::string>{"A", "B"}));

    m_host.documentModified = false;
    Button(CSymbolManager::IDC_UPDATE).click();
    EXPECT_EQ(Names(false), (std::vector<std::string>{"C", "B"}));
    // The renamed symbol keeps its place in the library, index 0, but the rows are sorted by name,
    // so C moves to row 1 and the selection has to follow it.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(List().GetItemText(List().GetSingleSelection(), 0), "C");
    EXPECT_TRUE(m_host.documentModified);

    // A name another symbol has is refused and the old one comes back.
    name->setText(QStringLiteral("B"));
    // QLineEdit does not emit textEdited for setText, so the signal is sent by hand to let the
    // view notice the change.
    Q_EMIT name->textEdited(name->text());
    Button(CSymbolManager::IDC_UPDATE).click();
    EXPECT_TRUE(WasShown("Overwrite existing symbol?"));
    EXPECT_EQ(Names(false), (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(name->text(), QStringLiteral("C"));
}

TEST_F(SymbolManager, SixteenColoursDropATransparentColourAboveSixteen)
{
    Open(kShortNameModel);
    DSymbol& working = m_view->GetWorkingSymbol();
    working.m_nbrOfColors.SetValue(3);
    working.m_maskColor.SetValue(200);
    // Sixteen colours leave the indexes 0 to 15, so 200 can't stay as the transparent colour and
    // becomes kNoMaskColor, which also unchecks the box.
    m_view->OnColorDepth(2);
    EXPECT_EQ(working.m_nbrOfColors.GetValue(), 2u);
    EXPECT_EQ(working.m_maskColor.GetValue(), DSymbol::kNoMaskColor);
    EXPECT_FALSE(Control<QCheckBox>(*m_view, CSymbolManager::IDC_ENABLE)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(*m_view, CSymbolManager::IDC_COLORS_16)->isChecked());

    // Puts the depth back to 3 so that the second call is again a real reduction, this time with
    // 12, which fits.
    working.m_nbrOfColors.SetValue(3);
    working.m_maskColor.SetValue(12);
    m_view->OnColorDepth(2);
    EXPECT_EQ(working.m_maskColor.GetValue(), 12u) << "a colour within sixteen stays";
}

TEST_F(SymbolManager, CreateAndDuplicateListTheNewSymbolAtOnce)
{
    Open(kShortNameModel);
    {
        // The inner scope ends this script before the one for Duplicate is made.
        ModalScript script;
        script.Then(Name("tank"));
        Button(CSymbolManager::IDC_CREATE).click();
        EXPECT_TRUE(script.AllDone());
    }
    ASSERT_EQ(Names(false), std::vector<std::string>{"TANK"});
    EXPECT_EQ(Library().GetAt(0)->m_xSize.GetValue(), 100u);
    EXPECT_EQ(RowNames(), std::vector<std::string>{"TANK"});
    EXPECT_TRUE(m_host.documentModified);

    m_host.documentModified = false;
    {
        ModalScript script;
        script.Then(Name("tank2"));
        Button(CSymbolManager::IDC_DUPLICATE).click();
        EXPECT_TRUE(script.AllDone());
    }
    EXPECT_EQ(Names(false), (std::vector<std::string>{"TANK", "TANK2"}));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"TANK", "TANK2"}));
    EXPECT_EQ(List().GetItemText(List().GetSingleSelection(), 0), "TANK2");
    EXPECT_TRUE(m_host.documentModified);

    // Delete asks; the row before takes the selection.
    m_user.QueueAnswer(MessageResult::Yes);
    Button(CSymbolManager::IDC_DELETE).click();
    EXPECT_EQ(Names(false), std::vector<std::string>{"TANK"});
    EXPECT_EQ(List().GetSingleSelection(), 0);
}

TEST_F(SymbolManager, ExportWritesTheGoldenBitmapThatImportsPixelEqual)
{
    Open(kLongNameModel);
    // A pattern of the display's colours (at most sixteen): what the terminal can show survives.
    const int colours = std::min(16, GetCurrentTerminal()->GetDisplay()->GetColorCount());
    auto symbol = Library().CreateSymbol();
    symbol->m_name.SetText("PATTERN");
    symbol->m_longName.SetText("Pattern");
    ASSERT_EQ(symbol->CreateBlankBitmap(7, 5), 1);
    // The x / 3 term makes the colours jump at every third column: with sixteen colours row 0
    // reads 0, 1, 2, 4, 5, 6, 8. Each row starts one colour later, so swapped or shifted rows show
    // up. Seven pixels also leave a BMP row in need of padding.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            symbol->SetPixel(x, y, std::uint8_t((x + y + x / 3) % colours));
    ASSERT_TRUE(Library().AddTail(std::move(symbol)));
    // The symbol went straight into the library, so the view is told by hand before its row can be
    // selected for the export.
    m_view->OnUpdate(nullptr, 8, nullptr);
    m_view->GetListCtrl()->SelectItem(0);

    const std::string path = Path("pattern.bmp").toStdString();
    ASSERT_TRUE(m_view->ExportSelected(path));
    std::ifstream written(path, std::ios::binary), golden(HMI_TEST_DATA_DIR "/symbols/pattern.bmp", std::ios::binary);
    // Tells a missing reference file apart from a difference in the bytes.
    ASSERT_TRUE(golden.good());
    EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(written), {}),
              std::vector<char>(std::istreambuf_iterator<char>(golden), {}));

    // With the original gone the name is free again, and index 0 can only be the symbol read back
    // from the file.
    Library().RemoveAt(0);
    ASSERT_TRUE(m_view->ImportFiles({QString::fromStdString(path)}, 1));
    ASSERT_EQ(Library().GetCount(), 1u);
    const DSymbol& imported = *Library().GetAt(0);
    ASSERT_EQ(imported.m_xSize.GetValue(), 7u);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(imported.GetPixel(x, y), (x + y + x / 3) % colours) << x << "," << y;
}

// The failure names the file in the letters of its name, a Cyrillic one too.
TEST_F(SymbolManager, AFailedExportIsReported)
{
    Open(kShortNameModel);
    ASSERT_TRUE(m_view->ImportFiles({WritePicture("a.png", 4, 4)}, 0));
    // The folder missing is not created, so the file can't be opened for writing. The second name
    // mixes Cyrillic with German letters, which no single-byte Windows code page holds together.
    const QString names[] = {QStringLiteral("missing/a.bmp"),
                             QStringLiteral("missing/\u041D\u0430\u0441\u043E\u0441 \u00C4\u00DF.bmp")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        m_user.Clear();
        const QString path = m_folder.filePath(name);
        EXPECT_FALSE(m_view->ExportSelected(path.toStdString()));
        ASSERT_EQ(m_user.Messages().size(), 1u);
        const MessageRequest& told = m_user.Messages().front();
        // The message may arrive as wide or as ANSI text; both are brought to UTF-16 for one
        // comparison.
        EXPECT_EQ(told.wideText.empty() ? AnsiToUtf16(told.text) : told.wideText,
                  u"Could not write the file " + path.toStdU16String() + u".");
    }
}

} // namespace
