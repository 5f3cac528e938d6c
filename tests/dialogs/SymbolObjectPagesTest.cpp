/*
 * Runs the property sheets of the digital, multi and static symbol and of the OBC against real
 * objects, typing and clicking as a user would. A test first opens a project for a model with the
 * abilities it needs, then fills the symbol library, adds an object and opens a sheet on it. What
 * is entered goes to the sheet's working copy; OK passes it on to the object, Cancel drops it. The
 * checks compare the fields' text in the working copy and the object, the project's modified flag
 * and the messages recorded in the fixture. There is one sheet at a time, and opening the next one
 * replaces it.
 */
#include "adapters/graphics/TOGrSymbols.h"
#include "core/DDataField.h"
#include "core/ObjectTypeIds.h"
#include "dialogs/items/SymbolDialogs.h"
#include "dialogs/objects/CSymbolSelect.h"
#include "dialogs/objects/DiaGrDigSymbolGeneral.h"
#include "dialogs/objects/DiaGrMultiSymbolDynamics.h"
#include "dialogs/objects/DiaGrMultiSymbolGeneral.h"
#include "dialogs/objects/DiaGrOBCGeneral.h"
#include "dialogs/objects/DiaGrOBCInput.h"
#include "dialogs/objects/DiaGrStaticSymbolGeneral.h"
#include "model/DGrSymbolKinds.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "tests/support/ObjectSheetFixture.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// A filter for ModelWhere: tests that type a size need such a terminal, because elsewhere the size
// group stays disabled.
bool ScalesSymbols(const Terminal& terminal)
{
    return terminal.HasScalableSymbols();
}

bool HasOBC(const Terminal& terminal)
{
    // The filters get a const terminal, while the handler is looked up on a non-const one, hence
    // the cast. A null handler means the terminal has no such object.
    return const_cast<Terminal&>(terminal).GetObjectHandler(kTypeGrOPC) != nullptr;
}

int MultiSymbolCount(Terminal& terminal)
{
    // The cast gives null both for a missing handler and for one of another class, so a model
    // without the multi symbol counts 0 and "> 0" also tests that the object exists.
    const auto* adapter = dynamic_cast<const TOGrSymbolObject*>(terminal.GetObjectHandler(kTypeGrMultiSymbol));
    return adapter ? adapter->GetSymbolCount() : 0;
}

// The sheets of the symbol objects and the OBC, driven as a user would.
class SymbolObjectPagesTest : public ObjectSheetFixture
{
protected:
    // The sheet on the object, on its first page.
    GraphicSheetPage& Open(DGrObject& object, bool isNew = false)
    {
        // The new sheet is built before the assignment destroys the old one, so control and page
        // pointers taken from an earlier sheet must not be used after this. The object's type must
        // have a sheet kind registered, as the result is dereferenced unchecked.
        sheet = std::make_unique<GraphicObjectSheet>(*FindGraphicSheetKind(object.GetType()), object);
        // Set before the sheet is shown, so that its pages come up already knowing whether the
        // object is new.
        sheet->SetNewObject(isNew);
        sheet->show();
        // The focus moves within the sheet as with a user at it.
        QApplication::setActiveWindow(sheet.get());
        // Tests cast this page on to the class they expect, which holds as long as that class is
        // the first page of the object's sheet.
        return *static_cast<GraphicSheetPage*>(sheet->GetPage(0));
    }
    using ObjectSheetFixture::Open;

    // A symbol of the project's library, 8 x 8 or of the size given.
    void AddSymbol(const char* name, const char* longName = "", std::uint32_t width = 8, std::uint32_t height = 8)
    {
        DSymbol symbol;
        symbol.m_name.SetText(name);
        symbol.m_longName.SetText(longName);
        symbol.m_xSize.SetValue(width);
        symbol.m_ySize.SetValue(height);
        symbol.SetBitmapBytes({1, 2, 3});
        // The assertion leaves just this helper when it fails; the calling test runs on with the
        // failure recorded.
        ASSERT_NE(GetSymbolContainer()->AddSymbolCopy(symbol), nullptr) << name;
    }

    // Looks on the active page alone, so a test has to turn to a page before it asks for that
    // page's controls.
    QWidget* At(int id) const { return FindControl(*sheet->GetActivePage(), id); }
    template <class Widget>
    Widget* At(int id) const
    {
        // Null if the page lacks the control or it is of another class. Most callers dereference
        // the result at once, so the id and the widget class must fit together.
        return qobject_cast<Widget*>(At(id));
    }
    // Types as the user does (the edit's change notifications run).
    void Type(int id, const char* text) const
    {
        QWidget* control = At(id);
        // An editable combo takes its text through an inner line edit, so the keys have to go
        // there.
        if (auto* combo = qobject_cast<QComboBox*>(control))
            control = combo->lineEdit();
        auto* edit = qobject_cast<QLineEdit*>(control);
        ASSERT_NE(edit, nullptr) << id;
        // With everything selected the first key replaces the old text. An empty text sends no key
        // and so leaves the old one standing; to empty an edit, call its clear().
        edit->selectAll();
        // Each character is its own change: typing "LAMP" takes the page through "L", "LA" and
        // "LAM" first, and the page must cope with these half names.
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    // A disabled button ignores click(), so a box that is closed keeps its state here.
    void Click(int id) const { At<QAbstractButton>(id)->click(); }
    static std::string Text(const DBase& object, const char* key, int entry = 0)
    {
        // The entry picks one of several fields with the same key, such as "Symbol" 0 to 15 of the
        // multi symbol.
        return FindFieldOfKey(object, key, entry)->GetText();
    }
    // A full copy lets a test compare the whole object after Cancel and so notice a change in a
    // field it did not think of.
    static std::unique_ptr<DBase> Snapshot(const DBase& object)
    {
        std::unique_ptr<DBase> copy = object.CreateNew();
        copy->CopyFrom(object);
        return copy;
    }
    // A successful OK hides the sheet and sets its result to Accepted; a refused one must do
    // neither.
    bool SheetStaysOpen() const { return sheet->isVisible() && sheet->result() != QDialog::Accepted; }

    // Collects the messages the program would show. They pile up over the rows of a test, so a
    // test that counts them clears the list first.
    RecordingUserInteraction user;
};

struct KindRow
{
    const char* name;
    std::function<DGrObject&(SymbolObjectPagesTest&)> add;
};

// Each kind's sheet on a new and an existing object: OK stores a change and marks the project
// modified, Cancel leaves object and project as they were.
TEST_F(SymbolObjectPagesTest, EachSheetStoresOnOkAndCancelLeavesObjectAndProject)
{
    ASSERT_TRUE(Open(ModelWhere(ScalesSymbols)));
    AddSymbol("LAMP");
    struct Row
    {
        const char* name;
        // Called once per row, so that no row sees what an earlier one stored.
        std::function<DGrObject&()> add;
        // Run three times per row, each time on a freshly opened sheet, so it must not depend on
        // the state a former run left behind.
        std::function<void()> change;
        const char* key;
        // The text after OK, which may differ from what was typed: the mask "ff" is stored as
        // "00FF".
        const char* stored;
    };
    // The box comes first because the size edits are disabled until it is checked. The height is
    // left as shown.
    const auto resize = [this] {
        Click(SymbolSizeGroup::kIdResizable);
        Type(SymbolSizeGroup::kIdXSize, "40");
    };
    const Row rows[] = {
        {"digital symbol", [this]() -> DGrObject& { return Add<DGrDigSymbol>(); },
         [this] { Type(DiaGrDigSymbolGeneral::kIdSymbolOn, "LAMP"); }, "SymbolOn", "LAMP"},
        {"digital symbol size", [this]() -> DGrObject& { return Add<DGrDigSymbol>(); }, resize, "xSize", "40"},
        {"multi symbol size", [this]() -> DGrObject& { return Add<DGrMultiSymbol>(); }, resize, "xSize", "40"},
        {"static symbol", [this]() -> DGrObject& { return Add<DGrStaticSymbol>(); },
         [this] { Type(DiaGrStaticSymbolGeneral::kIdSymbol, "LAMP"); }, "Symbol", "LAMP"},
        {"OBC mask", [this]() -> DGrObject& { return Add<DGrOPC>(); },
         [this] { Type(DiaGrOBCGeneral::kIdMask, "ff"); }, "Mask", "00FF"},
        {"OBC size", [this]() -> DGrObject& { return Add<DGrOPC>(); }, resize, "xSize", "40"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DGrObject& object = row.add();
        // An object shows at least one symbol.
        FindFieldOfKind(object, kKindSymbol)->SetText("LAMP");
        // Read after the symbol is set, so in the "Symbol" row it already reflects that change if
        // both name the same field.
        const std::string before = Text(object, row.key);

        std::unique_ptr<DBase> made = Snapshot(object);
        // Adding the object may have marked the project already; without this reset the checks
        // after Cancel would say nothing about the sheet.
        Project().SetModified(false);
        // First as a new object, where the whole object is compared with its snapshot, then below
        // as an existing one. Both cancels come before OK because the modified flag is reset once
        // per row.
        Open(object, true);
        row.change();
        sheet->reject();
        EXPECT_TRUE(object.IsEquivalent(*made));
        EXPECT_FALSE(Project().IsModified());

        Open(object);
        row.change();
        sheet->reject();
        EXPECT_EQ(Text(object, row.key), before);
        EXPECT_FALSE(Project().IsModified());

        Open(object);
        row.change();
        sheet->accept();
        EXPECT_EQ(sheet->result(), QDialog::Accepted);
        EXPECT_EQ(Text(object, row.key), row.stored);
        EXPECT_TRUE(Project().IsModified());
        // The streamed text is evaluated only if the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(user.Messages().empty()) << user.Messages().front().text;
    }
}

// A size outside 2 to the display's side, or a mask the object refuses, is told and keeps the
// sheet open with nothing stored.
TEST_F(SymbolObjectPagesTest, ARefusedValueIsToldAndTheSheetStaysOpen)
{
    ASSERT_TRUE(Open(ModelWhere(ScalesSymbols)));
    // The upper limits belong to the display of the model just opened, so they are read after
    // Open. Width and height have separate texts, which shows whether a side is checked against
    // the wrong limit.
    const std::string range = "Enter an integer between 2 and " + std::to_string(GetDisplayPixelWidth()) + ".";
    const std::string rangeY = "Enter an integer between 2 and " + std::to_string(GetDisplayPixelHeight()) + ".";
    struct Row
    {
        const char* name;
        std::function<DGrObject&()> add;
        // Names both the edit to type in and the one that must have the focus after the refusal.
        int control;
        const char* typed;
        const char* key;
        std::string message;
    };
    // 0 and 1 fall below the lower limit of 2, and 99999 lies beyond the display's height, so both
    // ends of the range are covered.
    const Row rows[] = {
        {"digital X 1", [this]() -> DGrObject& { return Add<DGrDigSymbol>(); }, SymbolSizeGroup::kIdXSize, "1",
         "xSize", range},
        {"multi Y beyond the display", [this]() -> DGrObject& { return Add<DGrMultiSymbol>(); },
         SymbolSizeGroup::kIdYSize, "99999", "ySize", rangeY},
        {"static X 0", [this]() -> DGrObject& { return Add<DGrStaticSymbol>(); }, SymbolSizeGroup::kIdXSize, "0",
         "xSize", range},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DGrObject& object = row.add();
        const std::string before = Text(object, row.key);
        // Messages of earlier rows would spoil the count of exactly one below.
        user.Clear();
        Open(object);
        Click(SymbolSizeGroup::kIdResizable);
        Type(row.control, row.typed);
        sheet->accept();
        // Exactly one message: the side that was not touched must not add its own. The size checks
        // come after the assertion because they read the first entry.
        ASSERT_EQ(user.Messages().size(), 1u);
        EXPECT_EQ(user.Messages().front().text, row.message);
        EXPECT_TRUE(SheetStaysOpen());
        EXPECT_EQ(sheet->focusWidget(), At(row.control));
        EXPECT_EQ(Text(object, row.key), before);
        sheet->reject();
    }

    // The OBC's mask must have its digits.
    DGrOPC& opc = Add<DGrOPC>();
    // Kept for comparison, as the object's mask must survive the refused OK.
    const std::string mask = Text(opc, "Mask");
    user.Clear();
    Open(opc);
    // Type() could not empty the edit, since an empty text sends no keys.
    At<QLineEdit>(DiaGrOBCGeneral::kIdMask)->clear();
    sheet->accept();
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages().front().caption, "Entry is not valid");
    EXPECT_TRUE(SheetStaysOpen());
    EXPECT_EQ(Text(opc, "Mask"), mask);
    sheet->reject();
}

// The size group: without scalable symbols everything stays closed and no size is stored; clearing
// "&Resizable" shows the natural size and stores 0 x 0.
TEST_F(SymbolObjectPagesTest, TheSizeGroupFollowsTheTerminalAndTheBox)
{
    for (const bool scales : {false, true}) {
        SCOPED_TRACE(scales ? "scalable" : "fixed");
        // Besides the scaling under test the model must have the OBC and a multi symbol. The loop
        // value is captured by copy, as the filter is a function object of its own.
        ASSERT_TRUE(Open(ModelWhere([scales](const Terminal& terminal) {
            return terminal.HasScalableSymbols() == scales && HasOBC(terminal) &&
                   MultiSymbolCount(const_cast<Terminal&>(terminal)) > 0;
        })));
        // Width and height differ, so a page that swapped them would show 12 and 20 and fail.
        AddSymbol("BIG", "", 20, 12);
        for (const auto& add : std::initializer_list<std::function<DGrObject&()>>{
                 [this]() -> DGrObject& { return Add<DGrDigSymbol>(); },
                 [this]() -> DGrObject& { return Add<DGrOPC>(); }}) {
            DGrObject& object = add();
            SCOPED_TRACE(object.GetRuntimeClass().name);
            // Set before the sheet opens, because the natural size shown comes from this symbol.
            FindFieldOfKey(object, "SymbolOff")->SetText("BIG");
            Open(object);
            auto* resizable = At<QCheckBox>(SymbolSizeGroup::kIdResizable);
            auto* x = At<QLineEdit>(SymbolSizeGroup::kIdXSize);
            EXPECT_FALSE(resizable->isChecked());
            // The box starts unchecked in both passes, as no size is stored; whether it can be
            // clicked depends on the terminal.
            EXPECT_EQ(resizable->isEnabled(), scales);
            EXPECT_FALSE(x->isEnabled());
            EXPECT_EQ(x->text().toStdString(), "20");
            EXPECT_EQ(At<QLineEdit>(SymbolSizeGroup::kIdYSize)->text().toStdString(), "12");
            if (scales) {
                resizable->click();
                EXPECT_TRUE(x->isEnabled());
                // The 33 is given up when the box is cleared again: the edit must return to the
                // symbol's own width of 20, not keep what was typed.
                Type(SymbolSizeGroup::kIdXSize, "33");
                resizable->click();
                EXPECT_EQ(x->text().toStdString(), "20");
            }
            sheet->accept();
            EXPECT_EQ(sheet->result(), QDialog::Accepted) << (user.Messages().empty() ? "" : user.Messages()[0].text);
            // The edits still show 20 and 12, but an unchecked box stores 0 x 0, which stands for
            // the natural size.
            EXPECT_EQ(Text(object, "xSize"), "0");
            EXPECT_EQ(Text(object, "ySize"), "0");
        }
    }
}

// Digital symbol: a typed text that names no symbol leaves an empty name (the edit shows nothing once
// left); the exact display text stores the Name; with long names the edit shows the long name.
TEST_F(SymbolObjectPagesTest, TheDigitalSymbolStoresNamesOfWhatIsTyped)
{
    ASSERT_TRUE(Open(129));  // a model with long symbol names
    // Checked as a premise: without long names "PUMP" itself would be the display text and the
    // rows below would not hold.
    ASSERT_TRUE(SymbolsHaveLongNames());
    AddSymbol("PUMP", "Pumpstation");
    struct Row
    {
        const char* typed;
        const char* stored;
        const char* shownAfter;
    };
    // Only the full long name matches. "PUMP" is the Name of an existing symbol and still stores
    // nothing, and on leaving the edit its text is wiped like that of "NOSUCH".
    const Row rows[] = {
        {"Pumpstation", "PUMP", "Pumpstation"},
        {"NOSUCH", "", ""},
        {"PUMP", "", ""},  // the Name is no display text where long names exist
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        DGrDigSymbol& symbol = Add<DGrDigSymbol>();
        auto& page = static_cast<DiaGrDigSymbolGeneral&>(Open(symbol));
        auto* on = At<QLineEdit>(DiaGrDigSymbolGeneral::kIdSymbolOn);
        // Sending keys does not move the focus, and the focus decides which of the two symbols is
        // the page's current one: 0 for SymbolOff, 1 for SymbolOn.
        on->setFocus();
        Type(DiaGrDigSymbolGeneral::kIdSymbolOn, row.typed);
        EXPECT_EQ(page.GetCurrent(), 1);
        EXPECT_EQ(Text(sheet->GetWorkingCopy(), "SymbolOn"), row.stored);
        // While the edit has the focus its text stays as typed, even if it names no symbol;
        // correcting it earlier would disturb the typing.
        EXPECT_EQ(on->text().toStdString(), row.typed);
        // Moving the focus away makes the edit show the stored symbol again, so "NOSUCH" turns
        // into an empty text and "Pumpstation" stays.
        At(DiaGrDigSymbolGeneral::kIdSymbolOff)->setFocus();
        EXPECT_EQ(on->text().toStdString(), row.shownAfter);
        EXPECT_EQ(page.GetCurrent(), 0);
        sheet->reject();
    }

    // A stored Name is shown by its long name; clearing empties the current symbol.
    DGrDigSymbol& symbol = Add<DGrDigSymbol>();
    FindFieldOfKey(symbol, "SymbolOff")->SetText("PUMP");
    auto& page = static_cast<DiaGrDigSymbolGeneral&>(Open(symbol));
    EXPECT_EQ(At<QLineEdit>(DiaGrDigSymbolGeneral::kIdSymbolOff)->text().toStdString(), "Pumpstation");
    EXPECT_EQ(page.GetPreviewName(), "PUMP");
    // Acts on the current symbol, which is SymbolOff since the sheet has just opened.
    page.OnCommand(SymbolGeneralPage::kCommandDelete);
    EXPECT_EQ(Text(sheet->GetWorkingCopy(), "SymbolOff"), "");
    EXPECT_EQ(At<QLineEdit>(DiaGrDigSymbolGeneral::kIdSymbolOff)->text().toStdString(), "");
    sheet->reject();
    // The deletion reached the working copy alone, so Cancel leaves the object its "PUMP".
    EXPECT_EQ(Text(symbol, "SymbolOff"), "PUMP");
}

// Select on each page: the chosen long name is stored as its symbol's Name and shown by its long
// name; a cancelled selection changes nothing.
TEST_F(SymbolObjectPagesTest, SelectStoresTheNameOfTheChosenSymbol)
{
    ASSERT_TRUE(Open(129));  // a model with long symbol names
    AddSymbol("PUMP", "Pumpstation");
    AddSymbol("VALVE", "Valve");
    struct Row
    {
        const char* name;
        std::function<DGrObject&()> add;
        const char* key;
        // A function, because the multi symbol shows the name in a list column and the others in
        // an edit.
        std::function<std::string()> shown;
        bool ok;
    };
    // Looks the control up at each call. The rows are built before any sheet is open, so a pointer
    // taken here could not work.
    const auto edit = [this](int id) { return [this, id] { return At<QLineEdit>(id)->text().toStdString(); }; };
    const Row rows[] = {
        {"digital", [this]() -> DGrObject& { return Add<DGrDigSymbol>(); }, "SymbolOff",
         edit(DiaGrDigSymbolGeneral::kIdSymbolOff), true},
        {"static", [this]() -> DGrObject& { return Add<DGrStaticSymbol>(); }, "Symbol",
         edit(DiaGrStaticSymbolGeneral::kIdSymbol), true},
        {"multi", [this]() -> DGrObject& { return Add<DGrMultiSymbol>(); }, "Symbol",
         [this] { return At<CQMListCtrl>(DiaGrMultiSymbolGeneral::kIdList)->GetItemText(0, 1); }, true},
        {"digital cancelled", [this]() -> DGrObject& { return Add<DGrDigSymbol>(); }, "SymbolOff",
         edit(DiaGrDigSymbolGeneral::kIdSymbolOff), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DGrObject& object = row.add();
        // Starting from another symbol tells a stored choice from a cancelled one: after Cancel it
        // must still be VALVE, not PUMP or empty.
        FindFieldOfKey(object, row.key)->SetText("VALVE");
        auto& page = static_cast<SymbolGeneralPage&>(Open(object));
        bool answered = false;
        // Queued before the click, because the click does not return until the selection dialog is
        // closed. The timer fires inside that dialog's own event loop, and the captured locals are
        // still alive then.
        QTimer::singleShot(0, [&] {
            auto* select = dynamic_cast<CSymbolSelect*>(QApplication::activeModalWidget());
            // Records that the expected dialog really came up; otherwise the cancelled row would
            // pass without any selection having run.
            answered = select != nullptr;
            if (!select)
                return;
            // The library's own symbols are listed under this choice, so it has to be made before
            // the list is searched.
            Control<QRadioButton>(*select, CSymbolSelect::IDC_USER_CREATED)->click();
            auto* list = Control<CQMListCtrl>(*select, CSymbolSelect::IDC_LIST);
            // Searches by long name, since column 0 shows "Pumpstation" and not "PUMP" on this
            // model.
            for (int i = 0; i < list->GetItemCount(); ++i)
                if (list->GetItemText(i, 0) == "Pumpstation")
                    list->SelectItem(i);
            if (row.ok)
                select->accept();
            else
                select->reject();
        });
        Click(SymbolGeneralPage::kIdSelect);
        EXPECT_TRUE(answered);
        // Both stages are checked: here the working copy right after the selection, and after OK
        // the object itself.
        EXPECT_EQ(Text(sheet->GetWorkingCopy(), row.key), row.ok ? "PUMP" : "VALVE");
        EXPECT_EQ(row.shown(), row.ok ? "Pumpstation" : "Valve");
        EXPECT_EQ(page.GetPreviewName(), row.ok ? "PUMP" : "VALVE");
        sheet->accept();
        EXPECT_EQ(sheet->result(), QDialog::Accepted);
        EXPECT_EQ(Text(object, row.key), row.ok ? "PUMP" : "VALVE");
    }
}

// The static symbol keeps "&Resizable" only with a stored size: a box checked by the user is cleared
// by the next change of the name until the page was left with it.
TEST_F(SymbolObjectPagesTest, TheStaticSymbolsResizableFollowsTheStoredSize)
{
    ASSERT_TRUE(Open(ModelWhere(ScalesSymbols)));
    AddSymbol("LOGO");
    DGrStaticSymbol& symbol = Add<DGrStaticSymbol>();
    FindFieldOfKey(symbol, "Symbol")->SetText("LOGO");
    Open(symbol);
    auto* resizable = At<QCheckBox>(SymbolSizeGroup::kIdResizable);
    // Checks the box while the working copy still has no size, so the next change of the name
    // clears it again.
    resizable->click();
    Type(DiaGrStaticSymbolGeneral::kIdSymbol, "LOG");
    EXPECT_FALSE(resizable->isChecked());
    resizable->click();
    Type(SymbolSizeGroup::kIdXSize, "30");
    Type(SymbolSizeGroup::kIdYSize, "20");
    // Does what leaving the page does and moves 30 x 20 into the working copy. From then on a
    // change of the name finds a stored size and keeps the box checked.
    ASSERT_TRUE(sheet->GetActivePage()->OnKillActive());
    Type(DiaGrStaticSymbolGeneral::kIdSymbol, "LOGO");
    EXPECT_TRUE(resizable->isChecked());
    EXPECT_EQ(Text(sheet->GetWorkingCopy(), "xSize"), "30");
    sheet->reject();
}

// The static symbol's dynamic bitmap: checking the box makes "logo" "LOGO.BMP" and forces its own
// size; clearing it cuts the extension and looks the name up again.
TEST_F(SymbolObjectPagesTest, TheStaticSymbolTogglesADynamicBitmap)
{
    // The model needs both: scaling for the size group, and IsOption237 for the dynamic bitmap.
    ASSERT_TRUE(Open(ModelWhere([](const Terminal& terminal) {
        return terminal.HasScalableSymbols() && terminal.IsOption237();
    })));
    AddSymbol("LOGO");
    struct Row
    {
        const char* typed;
        bool check;  // the box is clicked after typing
        // Shown and stored text can differ: a typed "logo.bmp" stays in the edit as it is and is
        // stored as "LOGO.BMP".
        const char* shown;
        const char* stored;
        bool dynamic;
    };
    // Checking the box replaces an extension that is already there, so "Logo.x" gives "LOGO.BMP".
    // In the last row typing ".bmp" checks the box and the click clears it; "NOTHING" remains in
    // the edit, but no symbol has that name and nothing is stored.
    const Row rows[] = {
        {"logo", true, "LOGO.BMP", "LOGO.BMP", true},
        {"logo.bmp", false, "logo.bmp", "LOGO.BMP", true},
        {"Logo.x", true, "LOGO.BMP", "LOGO.BMP", true},
        {"logo.bmp", true, "LOGO", "LOGO", false},  // typing checked it; the click clears it
        {"nothing.bmp", true, "NOTHING", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        DGrStaticSymbol& symbol = Add<DGrStaticSymbol>();
        Open(symbol);
        Type(DiaGrStaticSymbolGeneral::kIdSymbol, row.typed);
        // Has to follow the typing, since a typed ".bmp" already sets the box and the click then
        // turns it off.
        if (row.check)
            Click(DiaGrStaticSymbolGeneral::kIdDynamicBitmap);
        auto* resizable = At<QCheckBox>(SymbolSizeGroup::kIdResizable);
        EXPECT_EQ(At<QLineEdit>(DiaGrStaticSymbolGeneral::kIdSymbol)->text().toStdString(), row.shown);
        EXPECT_EQ(Text(sheet->GetWorkingCopy(), "Symbol"), row.stored);
        EXPECT_EQ(At<QCheckBox>(DiaGrStaticSymbolGeneral::kIdDynamicBitmap)->isChecked(), row.dynamic);
        // For a dynamic bitmap the box is checked and locked at the same time, so the user cannot
        // go back to a natural size that a mere file name does not give.
        EXPECT_EQ(resizable->isChecked(), row.dynamic);
        EXPECT_EQ(resizable->isEnabled(), !row.dynamic);
        sheet->reject();
    }

    // A dynamic bitmap is stored with its own size.
    DGrStaticSymbol& symbol = Add<DGrStaticSymbol>();
    Open(symbol);
    Type(DiaGrStaticSymbolGeneral::kIdSymbol, "logo");
    Click(DiaGrStaticSymbolGeneral::kIdDynamicBitmap);
    // No click on the Resizable box is needed here: the dynamic bitmap has checked it and opened
    // the edits.
    Type(SymbolSizeGroup::kIdXSize, "64");
    Type(SymbolSizeGroup::kIdYSize, "32");
    sheet->accept();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    // The library holds "LOGO" but no "LOGO.BMP", and OK still accepts the name because it is a
    // dynamic bitmap.
    EXPECT_EQ(Text(symbol, "Symbol"), "LOGO.BMP");
    EXPECT_EQ(Text(symbol, "xSize"), "64");
    EXPECT_EQ(Text(symbol, "ySize"), "32");
}

// The multi symbol list has 8 rows, 16 on the newest family; the fields beyond keep their values.
// "&Delete " is grayed on an empty row and clears a filled one.
TEST_F(SymbolObjectPagesTest, TheMultiSymbolListHasTheModelsRowsAndItsMenu)
{
    for (const int count : {8, 16}) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(Open(ModelWhere([count](const Terminal& terminal) {
            return MultiSymbolCount(const_cast<Terminal&>(terminal)) == count;
        })));
        AddSymbol("A1");
        DGrMultiSymbol& symbol = Add<DGrMultiSymbol>();
        // Entry 1 has a row in both passes. Entry 15 is the last row of 16 but has none in a list
        // of 8, which makes it the probe for fields beyond the list.
        for (int i = 0; i < DGrMultiSymbol::kSymbolCount; ++i)
            FindFieldOfKey(symbol, "Symbol", i)->SetText(i == 1 || i == 15 ? "A1" : "");
        auto& page = static_cast<DiaGrMultiSymbolGeneral&>(Open(symbol));
        CQMListCtrl& list = *page.GetList();
        ASSERT_EQ(list.GetItemCount(), count);
        // Column 0 numbers the rows from 0, so the last of 8 rows reads "7".
        EXPECT_EQ(list.GetItemText(count - 1, 0), std::to_string(count - 1));
        EXPECT_EQ(list.GetItemText(1, 1), "A1");
        EXPECT_EQ(list.GetSingleSelection(), 0);

        // Builds a new menu at each call, because the state of Delete is fixed when the menu is
        // made. Delete is expected first, and Select as the default action.
        const auto deleteEnabled = [&page] {
            const std::unique_ptr<QMenu> menu = page.MakeContextMenu();
            EXPECT_EQ(menu->defaultAction()->data().toInt(), SymbolGeneralPage::kCommandSelect);
            return menu->actions().front()->isEnabled();
        };
        // Row 0 is selected after opening and has no symbol.
        EXPECT_FALSE(deleteEnabled());
        list.SelectItem(1);
        EXPECT_TRUE(deleteEnabled());
        page.OnCommand(SymbolGeneralPage::kCommandDelete);
        EXPECT_EQ(list.GetItemText(1, 1), "");
        EXPECT_FALSE(deleteEnabled());
        list.SetItemSelected(-1, false);
        // If this opened the selection dialog the test would hang, as no timer is waiting to close
        // it.
        page.OnCommand(SymbolGeneralPage::kCommandSelect);  // nothing selected: nothing happens
        sheet->accept();
        EXPECT_EQ(sheet->result(), QDialog::Accepted);
        EXPECT_EQ(Text(symbol, "Symbol", 1), "");
        // With 8 rows this entry was not on the page at all, and OK must not have emptied it.
        EXPECT_EQ(Text(symbol, "Symbol", 15), "A1");
    }
}

// The OBC: the mask in four digits, symbols by their Names, and the preview following the focus.
TEST_F(SymbolObjectPagesTest, TheOBCStoresMaskAndSymbolNames)
{
    ASSERT_TRUE(Open(129));
    AddSymbol("PUMP", "Pumpstation");
    AddSymbol("VALVE", "Valve");
    struct Row
    {
        const char* mask;
        const char* storedMask;
        const char* symbol;
        const char* storedSymbol;
    };
    // The mask is filled up with zeros to four digits and put in upper case: "1a2" becomes "01A2".
    // Unlike the digital symbol's edit, the OBC also accepts the Name "PUMP" where long names
    // exist.
    const Row rows[] = {
        {"ff", "00FF", "Pumpstation", "PUMP"},
        {"1a2", "01A2", "PUMP", "PUMP"},
        {"FFFF", "FFFF", "Valve", "VALVE"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mask);
        DGrOPC& opc = Add<DGrOPC>();
        Open(opc);
        Type(DiaGrOBCGeneral::kIdMask, row.mask);
        // Sets the text in one go, without the key by key changes that Type() makes.
        At<QComboBox>(DiaGrOBCGeneral::kIdSymbolOff)->setEditText(QString::fromLatin1(row.symbol));
        sheet->accept();
        ASSERT_EQ(sheet->result(), QDialog::Accepted) << (user.Messages().empty() ? "" : user.Messages()[0].text);
        EXPECT_EQ(Text(opc, "Mask"), row.storedMask);
        EXPECT_EQ(Text(opc, "SymbolOff"), row.storedSymbol);
    }

    // Other text is stored as it stands, and the object's check refuses a name of no symbol.
    DGrOPC& other = Add<DGrOPC>();
    Open(other);
    At<QComboBox>(DiaGrOBCGeneral::kIdSymbolOff)->setEditText(QStringLiteral("Other"));
    user.Clear();
    sheet->accept();
    EXPECT_TRUE(SheetStaysOpen());
    // The text got as far as the working copy; the refusal comes from the check that follows, and
    // its message names the field concerned.
    EXPECT_EQ(Text(sheet->GetWorkingCopy(), "SymbolOff"), "Other");
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].text, "Symbol not found: Symbol OFF");
    sheet->reject();

    DGrOPC& opc = Add<DGrOPC>();
    FindFieldOfKey(opc, "SymbolOff")->SetText("PUMP");
    FindFieldOfKey(opc, "SymbolOn")->SetText("VALVE");
    auto& page = static_cast<DiaGrOBCGeneral&>(Open(opc));
    auto* on = At<QComboBox>(DiaGrOBCGeneral::kIdSymbolOn);
    // The list offers the long names, while the preview below works with the Names.
    EXPECT_GE(on->findText(QStringLiteral("Pumpstation")), 0);
    EXPECT_EQ(page.GetPreviewName(), "PUMP");
    // The preview shows SymbolOn only while its combo has the focus; the mask belongs to neither
    // symbol, so moving there brings SymbolOff back.
    on->setFocus();
    EXPECT_EQ(page.GetPreviewName(), "VALVE");
    At(DiaGrOBCGeneral::kIdMask)->setFocus();
    EXPECT_EQ(page.GetPreviewName(), "PUMP");
    sheet->reject();
}

// A letter the terminal's upper-case symbol names lack is refused in the OBC's symbol combos; a blank
// or a hyphen always is.
TEST_F(SymbolObjectPagesTest, TheOBCSymbolCombosFilterTheNamesCharacters)
{
    for (const bool upper : {true, false}) {
        SCOPED_TRACE(upper ? "upper-case names" : "names of either case");
        ASSERT_TRUE(Open(ModelWhere([upper](const Terminal& terminal) {
            // SymbolNamesIgnoreCase() takes no terminal and asks the current one, so each
            // candidate has to be current while it is examined.
            ScopedCurrentTerminal current(const_cast<Terminal*>(&terminal));
            return SymbolNamesIgnoreCase() == upper;
        })));
        DGrOPC& opc = Add<DGrOPC>();
        Open(opc);
        auto* combo = At<QComboBox>(DiaGrOBCGeneral::kIdSymbolOff);
        combo->lineEdit()->clear();
        // The characters go one by one as key events with their text and no key code, which also
        // works for letters such as "ä".
        for (const QChar typed : QString::fromUtf8("A-b äÖ_1"))
            QTest::sendKeyEvent(QTest::Click, combo->lineEdit(), Qt::Key_unknown, QString(typed), {});
        // The blank and the hyphen are gone in both cases. With upper-case names "ä" is dropped as
        // well, while "b" and "Ö" pass.
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(upper ? "AbÖ_1" : "AbäÖ_1"));
        sheet->reject();
    }
}

// The OBC's Access page: the command signal is checked on OK also when the page was never shown;
// the operator switch changes only "Man".
TEST_F(SymbolObjectPagesTest, TheOBCAccessPageChecksTheCommandSignal)
{
    ASSERT_TRUE(Open(ModelWhere(ScalesSymbols)));
    DGrOPC& opc = Add<DGrOPC>();
    // Written straight into the object, so the bad address is there although no page was ever used
    // to enter it.
    FindFieldOfKey(opc, "CommandIO")->SetText("not an address");
    user.Clear();
    Open(opc);
    sheet->accept();
    EXPECT_TRUE(SheetStaysOpen());
    ASSERT_FALSE(user.Messages().empty());
    // The sheet opened on its first page; that this page is active now shows that the refused OK
    // turned to it.
    auto* access = dynamic_cast<DiaGrOBCInput*>(sheet->GetActivePage());
    ASSERT_NE(access, nullptr);
    // At() searches the active page, so this also relies on the sheet having changed pages.
    EXPECT_EQ(sheet->focusWidget(), At(DiaGrOBCInput::kIdCommandAddress));
    sheet->reject();

    AddSymbol("LAMP");
    DGrOPC& fine = Add<DGrOPC>();
    // Without a symbol OK would be refused for that reason and the level could not be checked.
    FindFieldOfKey(fine, "SymbolOff")->SetText("LAMP");
    Open(fine);
    sheet->SetActivePage(sheet->GetPage(1));
    auto* numbers = At<QComboBox>(DiaGrOBCInput::kIdLevelNumbers);
    if (numbers->count() == 0)
        GTEST_SKIP() << "the model offers no security level";
    // The two combos show the same level by number and by name and must move together. Index 3 is
    // stored as "3" at the end.
    numbers->setCurrentIndex(3);
    EXPECT_EQ(At<QComboBox>(DiaGrOBCInput::kIdLevelNames)->currentIndex(), 3);
    // The switch must leave the level alone: the combo stays enabled and keeps its index.
    Click(DiaGrOBCInput::kIdInput);
    EXPECT_TRUE(numbers->isEnabled());
    EXPECT_EQ(numbers->currentIndex(), 3);
    Type(DiaGrOBCInput::kIdCodeOn, "12");
    sheet->accept();
    EXPECT_EQ(sheet->result(), QDialog::Accepted) << (user.Messages().empty() ? "" : user.Messages()[0].text);
    EXPECT_EQ(Text(fine, "SecurityLevel"), "3");
    EXPECT_EQ(Text(fine, "CodeOn"), "12");
}

// The multi symbol's own Dynamics page refuses OK while a move signal is invalid, also unopened.
TEST_F(SymbolObjectPagesTest, TheMultiSymbolDynamicsPageChecksTheMoveSignals)
{
    // A model whose multi symbol has move signals but no general dynamics.
    const std::uint32_t model = ModelWhere([](const Terminal& terminal) {
        // Made current before the symbol is built, so that the symbol's fields and abilities are
        // judged for the candidate and not for the terminal in use.
        ScopedCurrentTerminal current(const_cast<Terminal*>(&terminal));
        DGrMultiSymbol symbol;
        const DDataField* move = FindFieldOfKey(symbol, "IOMove");
        // The field may be missing altogether, hence the null test before IsAvailable(). Any
        // general dynamics would rule the model out, as the test needs the multi symbol's own
        // page.
        return MultiSymbolCount(const_cast<Terminal&>(terminal)) > 0 && move && move->IsAvailable() &&
               !symbol.SupportsAnalogDynamics() && !symbol.SupportsDigitalDynamics() && !symbol.SupportsEvents();
    });
    // No fitting model gives 0, and the test is then skipped instead of failing.
    if (!model)
        GTEST_SKIP() << "no model shows the multi symbol's own dynamics page";
    ASSERT_TRUE(Open(model));
    AddSymbol("A1");
    DGrMultiSymbol& symbol = Add<DGrMultiSymbol>();
    // With a valid symbol in place the move signal is what is left to refuse.
    FindFieldOfKey(symbol, "Symbol")->SetText("A1");
    FindFieldOfKey(symbol, "IOMove")->SetText("not an address");
    user.Clear();
    Open(symbol);
    // Confirms that the model chosen above really has this page in the sheet before the refusal is
    // tested on it.
    ASSERT_NE(sheet->FindPage("DiaGrMultiSymbolDynamics"), nullptr);
    sheet->accept();
    EXPECT_TRUE(SheetStaysOpen());
    // The page was not opened by the test, so the refused OK itself must have brought it to the
    // front.
    EXPECT_EQ(sheet->GetActivePage(), sheet->FindPage("DiaGrMultiSymbolDynamics"));
    EXPECT_FALSE(user.Messages().empty());
    EXPECT_EQ(sheet->focusWidget(), At(342));
    sheet->reject();
}

} // namespace
