/*
 * Exercises the main frame's commands: which view a palette control reaches, which commands are
 * enabled, and how menu languages, the Unicode font and the help file are chosen. Most tests start
 * the program with m_user recording its messages and dialog requests, while those that need a real
 * dialog create a QtUserInteraction. A modal dialog is answered by a function queued before the
 * command that opens it. Menu languages are small text files written for one test into a folder of
 * the test process. Several settings touched here are static, so they are reset at the end of a
 * test or in the fixture's tear-down.
 */
#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CChooseLanguage.h"
#include "app/CMainFrame.h"
#include "app/CNewSystemLanguage.h"
#include "app/MenuTable.h"
#include "app/QtUserInteraction.h"
#include "core/ProgramVersion.h"
#include "core/StringTable.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/ProjectAccessors.h"
#include "platform/FilePathText.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/COemCharComboBox.h"
#include "uikit/CommandIds.h"
#include "uikit/COstToolBar.h"
#include "uikit/CPaletteBar.h"
#include "uikit/DialogBuilder.h"
#include "uikit/LanguageBarImages.h"
#include "uikit/PaletteControlTarget.h"
#include "uikit/ViewHelpers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// TARVIK 30 V4.10: a model with the multi-language setup and Unicode language tables.
constexpr std::uint32_t kMultiLanguageModel = 117;

// What the palette controls handed to the views: (view kind, control id).
std::vector<std::pair<int, int>>& Received()
{
    // The program creates the views itself and the test holds no pointer to them, so they all
    // write to this one list, made at first use.
    static std::vector<std::pair<int, int>> received;
    return received;
}

// Notes its own kind beside the control's id, so that one class can stand for three kinds of view
// and the list still tells which of them was reached.
class RecordingPaletteView final : public CView, public PaletteControlTarget
{
public:
    explicit RecordingPaletteView(int kind) : CView(kind) {}
    void OnPaletteControl(int controlId) override { Received().emplace_back(GetViewKind(), controlId); }
};

// Stands in for the colour dialog and reports a changed colour, as if the user had picked one, so
// a click on a colour button does not wait for anybody.
bool PickAnyColour(DFColor& colour, bool& changed, QWidget*)
{
    colour.SetValue(2);
    changed = true;
    return true;
}

// Answers the next modal dialog of type Dialog with what answer does to it.
template <class Dialog>
void AnswerNextDialog(std::function<void(Dialog&)> answer)
{
    // The timer fires in the event loop of the dialog, so this has to be called before the dialog
    // is opened. It looks once: if no visible dialog of the type is there at that moment, nothing
    // is answered. The function is copied into the timer and so outlives this call, but whatever
    // it captures by reference has to live until the dialog is closed.
    QTimer::singleShot(0, [answer] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<Dialog*>(window); dialog && dialog->isVisible()) {
                answer(*dialog);
                return;
            }
    });
}

class FrameCommands : public AppTest
{
protected:
    // A test that chose a language table leaves the program's own texts behind.
    void TearDown() override
    {
        AppTest::TearDown();
        // Both settings are static and would otherwise carry over into the next test of the same
        // process.
        StringTable::UseDefault();
        CChooseLanguage::SetLanguageFolder({});
    }

    // Language tables of this test process only: the program's folder is shared by every test run.
    static fs::path UsePrivateLanguageFolder()
    {
        // The folder has to be set before a LanguageFile is made, since that class asks for the
        // current folder.
        const fs::path folder = TestSettingsDir() / "languages";
        fs::create_directories(folder);
        CChooseLanguage::SetLanguageFolder(folder.string());
        return folder;
    }

    CMainFrame& NewProjectOfModel(std::uint32_t model)
    {
        StartApp();
        NewProjectOf(model);
        return Frame();
    }

    // The command's state after its update, as its menu item shows it.
    QAction& Updated(int id)
    {
        // The caller gets the frame's own action, not a copy. Its state is only as fresh as the
        // last update, so the tests call this again after each change instead of relying on a
        // reference they already hold.
        QAction* action = Frame().Action(id);
        Frame().UpdateCommandUI(action);
        return *action;
    }

    // Puts a table straight into the project's text library without any dialog. The text index has
    // to be invalidated afterwards, or it would still describe the library without the new table.
    static void AddTable(std::uint32_t number, const char* name, bool unicode)
    {
        DTextLibraryTable table(true);
        table.SetNumber(number);
        table.m_descr.SetText(name);
        table.m_uniCode.SetValue(unicode);
        GetProject()->Get<DTextLibrary>(DProject::kTextLibrary)->AddTable(table);
        GetProject()->BuiltTextIndex().Invalidate();
    }
};

// A language table file beside the program, removed again at the end of the test.
class LanguageFile
{
public:
    // The whole path is fixed here, so the destructor removes the right file even if the language
    // folder is changed in the meantime.
    LanguageFile(const char* name, const std::string& content)
        : m_path(fs::path(CChooseLanguage::LanguageFolder()) / name)
    {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the program can read it. Binary mode keeps the line ends and the bytes of the
        // text as they are written.
        std::ofstream(m_path, std::ios::binary) << content;
    }
    ~LanguageFile() { fs::remove(m_path); }
    // A copy would remove the file in its destructor while the first object still needs it.
    LanguageFile(const LanguageFile&) = delete;
    LanguageFile& operator=(const LanguageFile&) = delete;

private:
    fs::path m_path;
};

// QIcon has no comparison of its own, so icons are turned into images of one size, which compare
// pixel by pixel. The pixmap is taken in the normal mode, so a greyed command gives the same
// picture as an enabled one.
QImage Picture(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

} // namespace

// Fires thirteen controls at each of four kinds of active view, 52 combinations. No control
// belongs to the block list, so with that view active nothing may be recorded at all.
TEST_F(FrameCommands, PaletteControlsReachOnlyTheActiveViewOfTheirKind)
{
    StartApp();
    m_app->OnFileNew();
    std::vector<std::pair<int, ViewCreator>> previous;
    for (int kind : {kViewTextBlock, kViewGraphicBlock, kViewSymbolEditor})
        previous.emplace_back(kind, RegisterViewClass(kind, [kind] { return new RecordingPaletteView(kind); }));
    const auto picker = CColorSelectButton::SetColorPicker(&PickAnyColour);

    const auto fire = [this](int id) {
        QWidget* control = Frame().GetControl(id);  // its palette made as the views ask for it
        ASSERT_NE(control, nullptr) << id;
        if (auto* box = qobject_cast<QComboBox*>(control)) {
            box->setCurrentIndex(1);
            // Qt sends this signal only for a choice made by the user, not for setCurrentIndex, so
            // it has to be sent by hand.
            Q_EMIT box->activated(1);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            button->click();
        }
    };
    const std::pair<int, int> controls[] = {
        {20012, kViewGraphicBlock}, {20013, kViewGraphicBlock}, {20014, kViewGraphicBlock},
        {20020, kViewGraphicBlock}, {20021, kViewGraphicBlock}, {20022, kViewGraphicBlock},
        {20018, kViewTextBlock},    {20023, kViewTextBlock},    {20024, kViewTextBlock},
        {20032, kViewSymbolEditor}, {20033, kViewSymbolEditor}, {20034, kViewSymbolEditor},
        {20035, kViewSymbolEditor},
    };
    for (int active : {kViewTextBlock, kViewGraphicBlock, kViewSymbolEditor, kViewBlockList}) {
        ASSERT_NE(Frame().OpenView(active), nullptr);
        for (auto [id, kind] : controls) {
            SCOPED_TRACE(testing::Message() << "control " << id << " with view kind " << active);
            Received().clear();
            fire(id);
            // With the graphic editor active, control 20012 gives one entry of that kind and id,
            // while control 20018, which belongs to the text editor, gives an empty list.
            const std::vector<std::pair<int, int>> expected =
                active == kind ? std::vector<std::pair<int, int>>{{kind, id}} : std::vector<std::pair<int, int>>{};
            EXPECT_EQ(Received(), expected);
        }
    }
    // The colour picker and the view creators are registered outside the fixture, so the former
    // ones are put back for the tests that follow.
    CColorSelectButton::SetColorPicker(picker);
    for (auto& [kind, creator] : previous)
        RegisterViewClass(kind, creator);
}

TEST_F(FrameCommands, WithoutAProjectControllersAndLanguageCommandsAreOff)
{
    StartApp();
    // Checked before a project exists; the same command 30175 is enabled and ticked further down,
    // once there is one.
    for (int id : {30175, 30176, 30290, 30196, 30284}) {
        SCOPED_TRACE(id);
        QAction& action = Updated(id);
        EXPECT_FALSE(action.isEnabled());
        EXPECT_FALSE(action.isChecked());
    }
    EXPECT_FALSE(Frame().GetLanguageBox()->isEnabled());
    EXPECT_TRUE(Updated(30165).isEnabled());
    EXPECT_FALSE(Updated(30255).isEnabled()) << "nothing to search";

    m_app->OnFileNew();
    QAction& first = Updated(30175);
    EXPECT_TRUE(first.isEnabled());
    EXPECT_TRUE(first.isChecked());
    EXPECT_FALSE(Updated(30176).isChecked());
    // With a project open these two commands answer with a message. Clearing the recorder in each
    // round keeps the second command from passing on the message of the first.
    for (int id : {30165, 30166}) {
        m_user.Clear();
        Updated(id).trigger();
        EXPECT_TRUE(WasShown("Please close all open projects before downloading drivers")) << id;
    }
}

TEST_F(FrameCommands, ShowingTheIndexGreysReuseIndexOnly)
{
    CMainFrame& frame = NewProjectOfModel(kMultiLanguageModel);
    // A Unicode table of the user's, selected in the next line, gives the project the Unicode
    // character set asserted below.
    AddTable(DTextLibraryTable::kFirstUserLanguage, "Lingo", true);
    GetProject()->SelectTextTable(0, false);
    ASSERT_TRUE(GetProject()->IsUnicodeCharacterSet());
    // The starting value is read and not presumed; the expected pictures and tick follow from it.
    // If reuse is on, picture 2 is expected now and 8 after the last trigger; if it is off, 8 now
    // and 2 then.
    const bool reuse = GetProject()->IsReUseIndexOn();
    EXPECT_TRUE(Updated(30284).isEnabled());
    QAction& showIndex = Updated(30196);
    ASSERT_TRUE(showIndex.isEnabled());

    // The two buttons' pictures follow their states: index 7 on, 1 off; reuse 2 on, 8 off.
    EXPECT_EQ(Picture(showIndex.icon()), Picture(LanguageBarImage(1)));
    EXPECT_EQ(Picture(Updated(30284).icon()), Picture(LanguageBarImage(reuse ? 2 : 8)));
    showIndex.trigger();
    EXPECT_TRUE(frame.IsShowIndex());
    // The command is only greyed: its tick and the project's setting have to stay, so that the
    // choice is in force again when the index is hidden.
    EXPECT_FALSE(Updated(30284).isEnabled());
    EXPECT_EQ(Updated(30284).isChecked(), reuse);
    EXPECT_EQ(GetProject()->IsReUseIndexOn(), reuse);
    EXPECT_EQ(Picture(Updated(30196).icon()), Picture(LanguageBarImage(7)));
    Updated(30196).trigger();
    EXPECT_TRUE(Updated(30284).isEnabled());
    EXPECT_EQ(Picture(Updated(30196).icon()), Picture(LanguageBarImage(1)));
    Updated(30284).trigger();
    EXPECT_EQ(Picture(Updated(30284).icon()), Picture(LanguageBarImage(reuse ? 8 : 2)));

    frame.UpdateCommandUI();
    QComboBox& languages = *frame.GetLanguageBox();
    EXPECT_TRUE(languages.isEnabled());
    ASSERT_EQ(languages.count(), 1);
    EXPECT_EQ(languages.currentText(), QStringLiteral("Lingo"));
}

// A menu language whose text reads other arguments than the built-in one ("%s" for "%d") shows the
// built-in text; the user is told once, with the ids, when the table is made active at start-up. A
// text with other widths ("%5d") is taken.
TEST_F(FrameCommands, AMenuLanguageKeepsTheBuiltInTextsItsFormatsWouldMisread)
{
    UsePrivateLanguageFolder();
    // Against the built-in "Text %d - %s", the table's text 568 would read the block's number as a
    // pointer to a string. Text 35303 only gives a width and still reads one integer.
    LanguageFile german("lang-de.txt", VersionLine(0) + "523\tDeutsch\n568\tText %s - %d\n35303\tSprache %5d\n");
    Profile::WriteString("General", "Language_DLL", "lang-de.txt");
    StartApp();
    EXPECT_EQ(LoadResString(568), "Text %d - %s");
    EXPECT_EQ(LoadResString(35303), "Sprache %5d");
    int told = 0;
    // Each message that names the id adds one to the count, so both silence and a repeated warning
    // fail the check below.
    for (const MessageRequest& message : m_user.Messages())
        told += message.text.find(": 568") != std::string::npos;
    EXPECT_EQ(told, 1);
    StringTable::UseDefault();
}

TEST_F(FrameCommands, AMenuLanguageRetitlesMenusAndBarsAtOnce)
{
    UsePrivateLanguageFolder();
    LanguageFile german("lang-de.txt", VersionLine(0) +
                                           "523\tDeutsch\n34950\t&Datei\n34952\t&Ansicht\n21328\tStandard-DE\n"
                                           "898\tGrafik\n634\tVG\n130168\t&Men\xc3\xbcsprache\n");
    // None of these three tables may be offered: this one is of another version, the next has a
    // line without a number, and the last lacks text 523, from which the list takes the language's
    // name.
    LanguageFile older("lang-old.txt", VersionLine(1) + "523\tAlt\n");
    LanguageFile broken("lang-bad.txt", VersionLine(0) + "523\tKaputt\nno number here\n");
    LanguageFile nameless("lang-nn.txt", VersionLine(0) + "34950\t&Fil\n");
    StartApp();
    CMainFrame& frame = Frame();
    QAction& choose = Updated(30168);
    ASSERT_TRUE(choose.isEnabled());

    std::vector<std::string> offered;
    AnswerNextDialog<CChooseLanguage>([&offered](CChooseLanguage& dialog) {
        for (int row = 0; row < dialog.List().count(); ++row)
            offered.push_back(dialog.List().item(row)->text().toStdString());
        // Nothing has been stored in the profile yet, so the dialog starts on the built-in
        // language. Row 1 is then Deutsch, as the comparison after the dialog confirms.
        EXPECT_EQ(dialog.List().currentItem()->text(), QStringLiteral("English"));
        dialog.List().setCurrentRow(1);
        dialog.accept();
    });
    choose.trigger();
    QCoreApplication::processEvents();  // what the choice posted runs before the window is looked at
    EXPECT_EQ(offered, (std::vector<std::string>{"English", "Deutsch"}));
    EXPECT_EQ(Profile::GetString("General", "Language_DLL"), "lang-de.txt");

    const std::vector<QMenu*> popups = frame.MenuBarPopups();
    ASSERT_GE(popups.size(), 2u);
    EXPECT_EQ(popups[0]->title(), QStringLiteral("&Datei"));
    EXPECT_EQ(popups[1]->title(), QStringLiteral("&Ansicht"));
    // The action's text comes from entry 130168, which is 100000 above its command id. The file
    // holds the umlaut as the two UTF-8 bytes C3 BC, and they have to arrive as the single
    // character U+00FC.
    EXPECT_EQ(frame.Action(30168)->text(), QStringLiteral("&Men\u00fcsprache"));
    EXPECT_EQ(frame.GetToolBar(kBarStandard)->windowTitle(), QStringLiteral("Standard-DE"));
    EXPECT_EQ(frame.GetPalette(kBarGraphic)->windowTitle(), QStringLiteral("Grafik"));
    EXPECT_EQ(frame.findChild<QPushButton*>(QStringLiteral("Control20021"))->text().trimmed(), QStringLiteral("VG"));

    // A profile value whose table is no longer offered selects nothing; English brings the menus back.
    Profile::WriteString("General", "Language_DLL", "lang-gone.txt");
    AnswerNextDialog<CChooseLanguage>([](CChooseLanguage& dialog) {
        EXPECT_EQ(dialog.List().currentItem(), nullptr);
        dialog.List().setCurrentRow(0);
        dialog.accept();
    });
    frame.Action(30168)->trigger();
    // No restart is needed for the way back either: the menus have their built-in titles as soon
    // as the dialog is closed.
    EXPECT_EQ(frame.MenuBarPopups()[0]->title(), QStringLiteral("&File"));
    // The built-in language is stored as this word, not as an empty value or a file name.
    EXPECT_EQ(Profile::GetString("General", "Language_DLL"), "EXE");
}

TEST_F(FrameCommands, AUserDefinedSystemLanguageNeedsALanguageToCopyFrom)
{
    NewProjectOfModel(kMultiLanguageModel);
    AddTable(DTextLibraryTable::kFirstUserLanguage, "Lingo", false);
    // Used instead of the recorder so that RunDialog opens the real dialog, on which the queued
    // answers then work.
    QtUserInteraction user;
    const DialogRequest request{DialogKind::UserDefinedSystemLanguage, 0, 0};

    AnswerNextDialog<CNewSystemLanguage>([](CNewSystemLanguage& dialog) {
        // The only table so far is the user's language itself, which does not count as a source,
        // so OK is greyed and the dialog can only be cancelled.
        EXPECT_FALSE(FindControl(dialog, IDOK)->isEnabled());
        dialog.reject();
    });
    EXPECT_EQ(user.RunDialog(request), MessageResult::Cancel);

    AddTable(DTextLibraryTable::kFirstBuiltInLanguage + 3, "Svenska", false);
    AnswerNextDialog<CNewSystemLanguage>([](CNewSystemLanguage& dialog) {
        auto* source = Control<QComboBox>(dialog, CNewSystemLanguage::IDC_COPY_FROM);
        EXPECT_EQ(source->currentText(), QStringLiteral("Svenska"));
        // The entry carries the distance from the first built-in language and not the table's
        // number: the table added at first plus 3 comes back as 3.
        EXPECT_EQ(source->currentData().toInt(), 3);
        ASSERT_TRUE(FindControl(dialog, IDOK)->isEnabled());
        dialog.accept();
    });
    EXPECT_EQ(user.RunDialog(request), MessageResult::Ok);
    std::string name;
    EXPECT_NE(GetProject()->GetLanguageTableName(0, name), nullptr);
    // Copying from Svenska must not take over its name: the user's language keeps its own.
    EXPECT_EQ(name, "Lingo");
}

TEST_F(FrameCommands, AtStartATableOfAnotherVersionIsRefused)
{
    UsePrivateLanguageFolder();
    // Text 34950 would title the first menu "Alt". Finding "File" there shows that nothing of the
    // refused table was used, though the profile names it.
    LanguageFile older("lang-old.txt", VersionLine(1) + "523\tAlt\n34950\t&Alt\n");
    Profile::WriteString("General", "Language_DLL", "lang-old.txt");
    StartApp();
    EXPECT_TRUE(WasShown("has wrong file version!"));
    EXPECT_EQ(Frame().MenuBarPopups()[0]->title(), QStringLiteral("&File"));
}

TEST_F(FrameCommands, AtStartTheChosenTableTitlesTheMenus)
{
    UsePrivateLanguageFolder();
    // Headed by VersionLine(0), where the refused table of the test before has VersionLine(1); the
    // version line decides whether a stored choice is taken.
    LanguageFile german("lang-de.txt", VersionLine(0) + "523\tDeutsch\n34950\t&Datei\n");
    Profile::WriteString("General", "Language_DLL", "lang-de.txt");
    StartApp();
    EXPECT_FALSE(WasShown("has wrong file version!"));
    EXPECT_EQ(Frame().MenuBarPopups()[0]->title(), QStringLiteral("&Datei"));
}

// The editors' window titles are formats filled with the block's number and name: a language
// table's title whose conversions differ from the built-in one is refused, one that matches is used.
TEST_F(FrameCommands, ATitleFormatOfOtherConversionsShowsTheBuiltInTitle)
{
    UsePrivateLanguageFolder();
    LanguageFile german("lang-de.txt", VersionLine(0) + "523\tDeutsch\n568\tText %s - %d\n33700\tGrafik %d - %s\n");
    Profile::WriteString("General", "Language_DLL", "lang-de.txt");
    // New projects take their terminal model from this value, so it is stored before the program
    // starts.
    Profile::WriteString("General", "Terminal", "TARVIK70_410");
    StartApp();
    m_app->OnFileNew();
    DBlockContainer* blocks = GetBlockContainer();
    // The second argument tells a graphic block from a text block: 3 is opened in the text editor
    // below and 4 in the graphic one.
    ASSERT_NE(blocks->CreateBlock(3, false), nullptr);
    ASSERT_NE(blocks->CreateBlock(4, true), nullptr);
    ASSERT_TRUE(OpenOrActivateView(kViewTextBlock, 3));
    ASSERT_TRUE(OpenOrActivateView(kViewGraphicBlock, 4));
    const CView* text = FindViewOfKind(kViewTextBlock, 3);
    const CView* graphic = FindViewOfKind(kViewGraphicBlock, 4);
    ASSERT_TRUE(text && graphic);
    // A search backwards from position 0 can only match at the start, so this compares the
    // beginning and leaves the block's name open. Text 568 has its conversions swapped and gives
    // way to the built-in "Text 3 - ", while 33700 keeps its order and gives "Grafik 4 - ".
    EXPECT_EQ(text->GetTitleText().rfind("Text 3 - ", 0), 0u) << text->GetTitleText();
    EXPECT_EQ(graphic->GetTitleText().rfind("Grafik 4 - ", 0), 0u) << graphic->GetTitleText();
}

// Every picture of the Language bar is drawn and differs from the others.
TEST(LanguageBarImages, AreNineDifferentPictures)
{
    std::vector<QImage> pictures;
    for (int image = 0; image < kLanguageBarImageCount; ++image) {
        const QImage picture = Picture(LanguageBarImage(image));
        // The number -1 names no picture and gives the blank one to compare with.
        EXPECT_NE(picture, Picture(LanguageBarImage(-1))) << image;  // not blank
        // Comparing with the earlier pictures is enough to meet each pair once: picture 3 is held
        // against 0, 1 and 2.
        for (const QImage& earlier : pictures)
            EXPECT_NE(picture, earlier) << image;
        pictures.push_back(picture);
    }
}

// The Unicode font asked for when a Unicode language is made current: it says what the font is
// for, has the user interaction run the font choice and answers the chosen face, "Times New Roman"
// when none is set; a cancelled choice leaves the profile alone. Nothing waits for a person: the
// recorder answers the choice.
TEST_F(FrameCommands, AskingForTheUnicodeFontAnswersTheFaceNameInUse)
{
    struct Case { const char* before; bool choose; };
    // The three cases are a cancelled choice without a stored face, a cancelled choice with one,
    // and a confirmed choice.
    const Case cases[] = {{"", false}, {"Courier", false}, {"", true}};
    StartApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        m_user.Clear();
        Profile::WriteString("General", "UnicodeFontFaceName", c.before);
        const std::size_t dialogsBefore = m_user.Dialogs().size();
        // Only the confirmed case queues an answer, whose function makes the choice as the dialog
        // would. The other two get the recorder's own answer, which has to leave the profile
        // alone.
        if (c.choose)
            m_user.QueueDialogAnswer(MessageResult::Ok, [](const DialogRequest&) {
                ChooseUnicodeFont();
            });
        const std::string face = Frame().AskUnicodeFontFaceName();
        ASSERT_EQ(m_user.Messages().size(), 1u);
        EXPECT_EQ(m_user.Messages()[0].caption, "Choose Unicode font");
        EXPECT_EQ(m_user.Messages()[0].text,
                  "This language is written in Unicode. Please choose the font in which the program's lists, edits "
                  "and tables show its texts on this computer (the terminal shows them in its own font).");
        EXPECT_EQ(m_user.Messages()[0].icon, MessageIcon::Information);
        ASSERT_EQ(m_user.Dialogs().size(), dialogsBefore + 1);
        EXPECT_EQ(m_user.Dialogs().back().kind, DialogKind::UnicodeFont);
        const std::string stored = Profile::GetString("General", "UnicodeFontFaceName");
        if (c.choose) {
            EXPECT_EQ(stored, "DejaVu Sans");
            EXPECT_EQ(face, stored);
        } else {
            EXPECT_EQ(stored, c.before);
            // The first character tells whether a face was stored: "Courier" is answered as it
            // stands, while an empty value gives the fallback. The fallback is only answered and
            // not written, as the line before shows.
            EXPECT_EQ(face, *c.before ? c.before : "Times New Roman");
        }
    }
}

// The program's own interaction runs the font choice of the main frame: OK stores the face chosen,
// Cancel leaves the profile as it was.
TEST_F(FrameCommands, TheProgramsInteractionChoosesTheUnicodeFontInTheFontDialog)
{
    StartApp();
    QtUserInteraction user;
    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose);
        // Emptied in each round, so that a face found afterwards can only come from this round's
        // dialog.
        Profile::WriteString("General", "UnicodeFontFaceName", "");
        AnswerNextDialog<QFontDialog>([choose](QFontDialog& dialog) {
            // Nothing is picked in the dialog, so OK takes the font it starts with. The test
            // therefore asks only whether some face was stored and not which one.
            if (choose)
                dialog.accept();
            else
                dialog.reject();
        });
        EXPECT_EQ(user.RunDialog(DialogRequest{DialogKind::UnicodeFont}),
                  choose ? MessageResult::Ok : MessageResult::Cancel);
        EXPECT_EQ(Profile::GetString("General", "UnicodeFontFaceName").empty(), !choose);
    }
}

// The messages about a menu language's table and its help file name them in the letters of their
// names: a folder named in Cyrillic is not shown as question marks.
TEST_F(FrameCommands, TheLanguageAndHelpFilesAreNamedInTheLettersOfTheirNames)
{
    // Cyrillic and German letters stand together in this name, a mixture that the common 8-bit
    // code pages cannot hold, so it survives only if it is carried as Unicode all the way.
    const fs::path folder = TestSettingsDir() / "\xD0\xAF\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB8 \xC3\x84\xC3\x9F";  // "Языки Äß"
    fs::create_directories(folder);
    CChooseLanguage::SetLanguageFolder(folder.string());
    LanguageFile older("lang-old.txt", VersionLine(1) + "523\tAlt\n");
    LanguageFile german("lang-de.txt", VersionLine(0) + "523\tDeutsch\n");
    LanguageFile germanHelp("lang-de.hlp", "help");
    // A viewer that answers false stands for one that could not show the file, which brings up the
    // message looked for at the end.
    COstWinApp::SetHelpViewer([](const std::string&) { return false; });
    Profile::WriteString("General", "Language_DLL", "lang-old.txt");
    StartApp();
    const auto said = [this](const std::u16string& text) {
        // Compares the whole UTF-16 text, so a single letter replaced on the way makes the check
        // fail.
        for (const MessageRequest& message : m_user.Messages())
            if (message.wideText == text)
                return true;
        return false;
    };
    EXPECT_TRUE(said(u"Language file: " + FilePathToUtf16((folder / "lang-old.txt").string()) +
                     u" has wrong file version!"));

    AnswerNextDialog<CChooseLanguage>([](CChooseLanguage& dialog) {
        // Looks the language up by its name and not by its row. If it were missing, value(0) would
        // give a null item instead of reading past the end of the list.
        dialog.List().setCurrentItem(dialog.List().findItems(QStringLiteral("Deutsch"), Qt::MatchExactly).value(0));
        dialog.accept();
    });
    Run(30168);
    // Drops the messages of the start and of the language choice, so that the one found below
    // comes from the help command.
    m_user.Clear();
    Run(ID_HELP_INDEX);
    EXPECT_TRUE(said(u"The help file " + FilePathToUtf16((folder / "lang-de.hlp").string()) + u" could not be shown."));
    COstWinApp::SetHelpViewer({});
}

// The help file lies beside the chosen language table when it has one, else beside the program;
// a help command without the file says so instead of doing nothing.
TEST_F(FrameCommands, TheHelpFileFollowsTheMenuLanguage)
{
    const fs::path folder = UsePrivateLanguageFolder();
    LanguageFile german("lang-de.txt", VersionLine(0) + "523\tDeutsch\n");
    LanguageFile germanHelp("lang-de.hlp", "help");
    LanguageFile french("lang-fr.txt", VersionLine(0) + "523\tFrancais\n35304\tPas d'aide : %s\n");
    std::vector<std::string> shown;
    // Notes each path instead of starting a viewer, and answers true so that the program takes the
    // file as shown.
    COstWinApp::SetHelpViewer([&shown](const std::string& path) {
        shown.push_back(path);
        return true;
    });
    StartApp();
    const auto choose = [this](const char* language) {
        AnswerNextDialog<CChooseLanguage>([language](CChooseLanguage& dialog) {
            const auto items = dialog.List().findItems(QString::fromUtf8(language), Qt::MatchExactly);
            dialog.List().setCurrentItem(items.value(0));
            dialog.accept();
        });
        Run(30168);
    };
    struct Case { const char* language; std::string help; bool shown; };
    // The help path is asked for here, before a language is chosen, so the last two rows hold the
    // program's own path. Only the folder with the German table also has a help file of the same
    // name.
    const Case cases[] = {
        {"Deutsch", (folder / "lang-de.hlp").string(), true},
        {"Francais", m_app->GetHelpFile(), false},  // no help of its own: the program's
        {"English", m_app->GetHelpFile(), false},
    };
    // The test needs this: if a help file lay beside the program, the French and English cases
    // would show it instead of giving the message.
    ASSERT_FALSE(fs::exists(m_app->GetHelpFile()));
    Run(ID_HELP_INDEX);
    EXPECT_TRUE(WasShown("There is no help file: " + m_app->GetHelpFile()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        shown.clear();
        m_user.Clear();
        choose(c.language);
        EXPECT_EQ(m_app->GetHelpFile(), c.help);
        for (int id : {ID_HELP_INDEX, ID_HELP}) {
            Run(id);
            // Only the path is looked for, so the check holds for the French wording from the
            // table as well as for the English one, and it fails if a message appears although the
            // file was shown.
            EXPECT_EQ(WasShown(c.help), !c.shown);
        }
        // Two commands are run, so the German case expects its path twice and the others an empty
        // list.
        const std::vector<std::string> expected(c.shown ? 2 : 0, c.help);
        EXPECT_EQ(shown, expected);
    }
    // The viewer refers to the local list of paths, so it has to be taken out before the test
    // ends.
    COstWinApp::SetHelpViewer({});
}
