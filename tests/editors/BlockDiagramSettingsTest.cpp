/*
 * Drives the block diagram settings sheet through its real controls and checks what reaches the
 * record of values behind it. Settings are read from a DBlockDiagramSettings into a
 * BlockDiagramSettingsValues, the sheet is built on that record, and the record is compared again
 * after the sheet closes. DoModal blocks until the sheet is closed, so a test queues a zero timer
 * beforehand and acts from inside the modal loop. The key field options depend on the current
 * terminal, so their test searches the model table for fitting models and keeps one current while
 * the sheet exists.
 */
#include "editors/CDiaBlockDiagramSettings.h"
#include "model/DBlockDiagramSettings.h"
#include "model/DKey.h"
#include "model/DKeyField.h"
#include "model/TGrTouchKeyRules.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/DialogBuilder.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The first model that answers yes while it is the current one.
std::unique_ptr<Terminal> TerminalWhere(const std::function<bool(const Terminal&)>& wanted)
{
    // The first match in table order wins, so a predicate has to be narrow enough that whichever
    // model comes first will do. Rows for which no terminal is created are passed over.
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
        if (auto terminal = CreateTerminal(row.id)) {
            // The predicates ask static functions such as DKey::GetKeyAdapter(), which take no
            // terminal, so the candidate must be the current one while it is judged. The guard
            // ends with this scope: the caller has to make the returned terminal current again
            // before using those functions.
            ScopedCurrentTerminal current(terminal.get());
            if (wanted(*terminal))
                return terminal;
        }
    // Null means that no model fits. The caller asserts on it, so a case without a model fails
    // instead of passing unnoticed.
    return nullptr;
}

bool HasGraphicDisplay(const Terminal& terminal)
{
    // The null check comes first because a terminal may have no display; such a terminal answers
    // false.
    return terminal.GetDisplay() && terminal.GetDisplay()->GetDisplayKind() == TDisplay::kGraphicDisplay;
}

// Cancels the next modal dialog of type Dialog as soon as it shows.
template <class Dialog>
void CancelNextDialog()
{
    // Must be called before the click that opens the dialog. That click does not return until the
    // dialog closes, while the queued call runs once the dialog's own event loop turns.
    QTimer::singleShot(0, [] {
        // Looks through the top-level windows because the caller has no pointer to the dialog.
        // Windows of other types give a null cast, and hidden dialogs of the same type are left
        // alone.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<Dialog*>(window); dialog && dialog->isVisible())
                dialog->reject();
    });
}

// Changes a value on every page: a block check box, a reference check box and the style, an
// edit check box.
void ChangeEveryPage(CDiaBlockDiagramSettings& sheet)
{
    // The lookups start from a single tab page, not from the sheet, because an id can occur on
    // several pages: IDC_3D is found on page 0 as well as on page 1.
    QTabWidget& tabs = *sheet.GetTabs();
    // click() toggles a check box, so the result is the opposite of the value the sheet started
    // with. Callers compare with the earlier value, not with a fixed one.
    Control<QCheckBox>(*tabs.widget(0), CDiaBlockDiagramSettings::IDC_DRAW_IO)->click();
    Control<QCheckBox>(*tabs.widget(1), CDiaBlockDiagramSettings::IDC_3D)->click();
    // This button stands for the value 1 of refDrawStraight, which is what the record holds after
    // the sheet is accepted.
    Control<QRadioButton>(*tabs.widget(1), CDiaBlockDiagramSettings::IDC_REF_STRAIGHT + 1)->click();
    Control<QCheckBox>(*tabs.widget(2), CDiaBlockDiagramSettings::IDC_OPEN_NEW_BLOCK)->click();
}

TEST(BlockDiagramSettings, ValuesGoBothWaysBetweenTheProjectSettingsAndTheRecord)
{
    DBlockDiagramSettings settings;
    settings.m_openNewBlock.SetValue(1);
    settings.m_colorBlockPseudo.SetRgb(0x123456);
    settings.m_refDrawStraight.SetValue(1);
    BlockDiagramSettingsValues values = BlockDiagramSettingsValues::From(settings);
    EXPECT_TRUE(values.openNewBlock);
    EXPECT_EQ(values.colorBlockPseudo, 0x123456u);
    EXPECT_EQ(values.refDrawStraight, 1);
    EXPECT_EQ(values.blockNameFont, settings.m_blockNameFont.GetText());

    values.block3DLook = !values.block3DLook;
    values.colorBlockTextNo = 0xABCDEF;
    // Storing into a fresh object, not back into settings, exposes a field that StoreInto leaves
    // out: it would keep its default there and break the comparison wherever the record differs
    // from it.
    DBlockDiagramSettings stored;
    values.StoreInto(stored);
    EXPECT_EQ(BlockDiagramSettingsValues::From(stored), values);
}

TEST(BlockDiagramSettings, CancelKeepsTheDiagramOkTakesThePagesAndThereIsNoApply)
{
    const BlockDiagramSettingsValues before = BlockDiagramSettingsValues::From(DBlockDiagramSettings());
    BlockDiagramSettingsValues diagram = before;
    {
        CDiaBlockDiagramSettings sheet(diagram);
        auto* buttons = sheet.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Apply), nullptr);
        // Runs inside DoModal below. Without it the modal loop would wait for a user and the test
        // would hang.
        QTimer::singleShot(0, &sheet, [&sheet] {
            ChangeEveryPage(sheet);
            sheet.reject();
        });
        EXPECT_EQ(sheet.DoModal(), QDialog::Rejected);
    }
    // The pages were changed before the rejection, so equality here shows that the edits stay in
    // the sheet until it is accepted.
    EXPECT_EQ(diagram, before);

    // The second sheet starts from the same unchanged record, so the same clicks now differ from
    // the first run only in how the sheet is closed.
    CDiaBlockDiagramSettings sheet(diagram);
    QTimer::singleShot(0, &sheet, [&sheet] {
        ChangeEveryPage(sheet);
        sheet.accept();
    });
    EXPECT_EQ(sheet.DoModal(), QDialog::Accepted);
    EXPECT_NE(diagram.blockDrawIO, before.blockDrawIO);
    EXPECT_NE(diagram.ref3DLook, before.ref3DLook);
    EXPECT_EQ(diagram.refDrawStraight, 1);
    EXPECT_NE(diagram.openNewBlock, before.openNewBlock);
    // The one value compared here that was not clicked. Its check box on page 0 shares the id
    // IDC_3D with the one clicked on page 1, so a mix-up of the two would show.
    EXPECT_EQ(diagram.block3DLook, before.block3DLook);
}

TEST(BlockDiagramSettings, ThreeDBoxesDisableTheBlockColoursAtOnce)
{
    BlockDiagramSettingsValues diagram = BlockDiagramSettingsValues::From(DBlockDiagramSettings());
    // Set before the sheet is built, so the first loop checks the state the sheet sets up by
    // itself, before any click.
    diagram.block3DLook = true;
    CDiaBlockDiagramSettings sheet(diagram);
    QWidget& page = *sheet.GetTabs()->widget(0);
    const int colourControls[] = {
        CDiaBlockDiagramSettings::IDC_GRAPHIC_COLOR_EDIT, CDiaBlockDiagramSettings::IDC_PSEUDO_COLOR_EDIT,
        CDiaBlockDiagramSettings::IDC_GRAPHIC_COLOR, CDiaBlockDiagramSettings::IDC_PSEUDO_COLOR};
    for (int id : colourControls)
        EXPECT_FALSE(Control<QWidget>(page, id)->isEnabled()) << id;
    // Switches the 3D look off. The sheet is not shown and no modal loop runs, so the controls
    // must be enabled directly by the click.
    Control<QCheckBox>(page, CDiaBlockDiagramSettings::IDC_3D)->click();
    for (int id : colourControls)
        EXPECT_TRUE(Control<QWidget>(page, id)->isEnabled()) << id;
    auto* edit = Control<QLineEdit>(page, CDiaBlockDiagramSettings::IDC_TEXT_COLOR_EDIT);
    EXPECT_TRUE(edit->isReadOnly());
    // With the button as focus proxy, focus given to the read-only field goes on to the button
    // that changes the colour.
    EXPECT_EQ(edit->focusProxy(), Control<QWidget>(page, CDiaBlockDiagramSettings::IDC_TEXT_COLOR));
    EXPECT_EQ(Control<QLineEdit>(page, CDiaBlockDiagramSettings::IDC_NAME_SAMPLE)->text(), QStringLiteral("Font sample"));
    QWidget& references = *sheet.GetTabs()->widget(1);
    EXPECT_FALSE(Control<QLabel>(references, CDiaBlockDiagramSettings::IDC_REF_CURVED_ICON)->pixmap().isNull());
    EXPECT_FALSE(Control<QLabel>(references, CDiaBlockDiagramSettings::IDC_REF_STRAIGHT_ICON)->pixmap().isNull());
}

TEST(BlockDiagramSettings, KeyFieldOptionsNeedKeysThatCanCarryLabels)
{
    struct Case
    {
        const char* name;
        std::function<bool(const Terminal&)> model;
        bool offered;
    };
    // The last two models differ only in whether touch key rules exist: without key fields, a
    // graphic display still gets the options, unless it has touch keys. The predicates must be
    // asked while their terminal is current, as TerminalWhere does.
    const Case cases[] = {
        {"no function keys", [](const Terminal&) { return !DKey::GetKeyAdapter(); }, false},
        {"key fields", [](const Terminal&) { return DKey::GetKeyAdapter() && DKeyField::GetKeyFieldAdapter(); }, true},
        {"graphic display without touch keys",
         [](const Terminal& t) {
             return DKey::GetKeyAdapter() && HasGraphicDisplay(t) && !TGrTouchKeyRules::Current() &&
                    !DKeyField::GetKeyFieldAdapter();
         },
         true},
        {"graphic display with touch keys",
         [](const Terminal& t) {
             return DKey::GetKeyAdapter() && HasGraphicDisplay(t) && TGrTouchKeyRules::Current() &&
                    !DKeyField::GetKeyFieldAdapter();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Terminal> terminal = TerminalWhere(c.model);
        // A fatal failure leaves the whole test, so the cases after this one are not run.
        ASSERT_NE(terminal, nullptr);
        ScopedCurrentTerminal current(terminal.get());
        BlockDiagramSettingsValues diagram = BlockDiagramSettingsValues::From(DBlockDiagramSettings());
        // Both values start as true, so an unchecked box can only be the sheet's doing.
        diagram.editInsertKeyField = diagram.editDelKeyField = true;
        CDiaBlockDiagramSettings sheet(diagram);
        QWidget& page = *sheet.GetTabs()->widget(2);
        for (int id : {CDiaBlockDiagramSettings::IDC_INSERT_KEY_FIELD, CDiaBlockDiagramSettings::IDC_DELETE_KEY_FIELD}) {
            EXPECT_EQ(Control<QCheckBox>(page, id)->isEnabled(), c.offered) << id;
            EXPECT_EQ(Control<QCheckBox>(page, id)->isChecked(), c.offered) << id;
        }
        // Accepting writes the pages back. Where the options are not offered the boxes are
        // unchecked, so the true values set above come back as false.
        QTimer::singleShot(0, &sheet, [&sheet] { sheet.accept(); });
        sheet.DoModal();
        EXPECT_EQ(diagram.editInsertKeyField, c.offered);
        EXPECT_EQ(diagram.editDelKeyField, c.offered);
    }
}

TEST(BlockDiagramSettings, CancellingAColourOrFontDialogChangesNothing)
{
    BlockDiagramSettingsValues diagram = BlockDiagramSettingsValues::From(DBlockDiagramSettings());
    diagram.block3DLook = false;
    CDiaBlockDiagramSettings sheet(diagram);
    // Taken from the sheet and not from diagram, because diagram keeps its old values until the
    // sheet is accepted and would match whatever the dialogs did.
    const BlockDiagramSettingsValues before = sheet.Values();
    QWidget& page = *sheet.GetTabs()->widget(0);
    auto* sample = Control<QLineEdit>(page, CDiaBlockDiagramSettings::IDC_NAME_SAMPLE);
    const QFont sampleFont = sample->font();
    // The style sheet and the sample's font are compared as well as the values, so a cancelled
    // dialog that altered just the display would also be caught.
    const QString editStyle = Control<QLineEdit>(page, CDiaBlockDiagramSettings::IDC_SYSTEM_COLOR_EDIT)->styleSheet();

    CancelNextDialog<QColorDialog>();
    Control<QPushButton>(page, CDiaBlockDiagramSettings::IDC_SYSTEM_COLOR)->click();
    CancelNextDialog<QFontDialog>();
    Control<QPushButton>(page, CDiaBlockDiagramSettings::IDC_NAME_FONT)->click();
    EXPECT_EQ(sheet.Values(), before);
    EXPECT_EQ(sample->font(), sampleFont);
    EXPECT_EQ(Control<QLineEdit>(page, CDiaBlockDiagramSettings::IDC_SYSTEM_COLOR_EDIT)->styleSheet(), editStyle);
}

} // namespace
