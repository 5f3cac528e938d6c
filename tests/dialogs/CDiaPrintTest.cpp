/*
 * Exercises the print dialog's handling of what to print. Choices travel from the PrintSelection
 * of the current DMain into the controls when the dialog is built, back through StoreSelection,
 * and into the profile through SaveSettings. The tests set the selection before building a dialog
 * and read it again after storing. They also cover printing to a file and the case of no installed
 * printer.
 */
#include "dialogs/items/CDiaPrint.h"
#include "core/PrintSelection.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "tests/support/FakeTerminal.h"
#include "tests/support/TestSettings.h"
#include "uikit/DialogBuilder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A model without any adapter: no blocks, alarms, keys ... to print.
class PrintTest : public testing::Test
{
protected:
    // The profile outlives a single test, so it is reset before and after each one; otherwise a
    // saved PrintXRef could change the next dialog's starting state.
    void SetUp() override { ResetTestSettings(); }
    void TearDown() override { ResetTestSettings(); }

    // The print controls are looked up under Parts(), not under the dialog itself.
    QAbstractButton* Button(CDiaPrint& dialog, int id) { return Control<QAbstractButton>(dialog.Parts(), id); }

    RecordingUserInteraction m_user;
    DMain m_main;
    FakeTerminal m_terminal;
    // Declared after m_terminal because it takes its address; members are destroyed in reverse
    // order, so the terminal outlives its use as the current one.
    ScopedCurrentTerminal m_current{&m_terminal};
    QPrinter m_printer;
};

TEST_F(PrintTest, TheScaleIsStoredAsTypedOrZeroForFitToPage)
{
    struct Case
    {
        int radio;
        const char* text;
        int stored;
    } cases[] = {
        {CDiaPrint::IDC_SCALE, "150", 150},
        {CDiaPrint::IDC_SCALE, "no number", 100},
        {CDiaPrint::IDC_FIT_TO_PAGE, "150", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CDiaPrint dialog(&m_printer);
        Button(dialog, CDiaPrint::IDC_BLOCK_MANAGER)->setChecked(true);
        Button(dialog, c.radio)->setChecked(true);
        Control<QComboBox>(dialog.Parts(), CDiaPrint::IDC_SCALE_TEXT)->setEditText(QString::fromLatin1(c.text));
        ASSERT_TRUE(dialog.StoreSelection());
        EXPECT_EQ(m_main.GetPrintSelection().blockDiagramScale, c.stored);
    }
}

TEST_F(PrintTest, APartTheModelLacksIsUncheckedDisabledAndStoredAsZero)
{
    PrintSelection& selection = m_main.GetPrintSelection();
    // Both parts are requested, but this model has no alarms: the alarm choice must fall to 0 on
    // storing while the cross reference stays 1.
    selection.alarms = 1;
    selection.xref = 1;
    CDiaPrint dialog(&m_printer);
    QAbstractButton* alarms = Button(dialog, CDiaPrint::IDC_ALARMS);
    EXPECT_FALSE(alarms->isChecked());
    EXPECT_FALSE(alarms->isEnabled());
    EXPECT_TRUE(Button(dialog, CDiaPrint::IDC_XREF)->isEnabled());
    // "Mark all" checks what is enabled only.
    Button(dialog, CDiaPrint::IDC_MARK_ALL)->click();
    EXPECT_FALSE(alarms->isChecked());
    ASSERT_TRUE(dialog.StoreSelection());
    EXPECT_EQ(selection.alarms, 0);
    EXPECT_EQ(selection.xref, 1);

    // Locked choices leave only the compact listing and the preview.
    selection.choicesLocked = true;
    // A new dialog is built because the lock was set after the first one had been constructed.
    CDiaPrint locked(&m_printer);
    EXPECT_FALSE(Button(locked, CDiaPrint::IDC_XREF)->isEnabled());
    EXPECT_TRUE(Button(locked, CDiaPrint::IDC_COMPACT)->isEnabled());
    EXPECT_TRUE(Button(locked, CDiaPrint::IDC_PREVIEW)->isEnabled());
}

TEST_F(PrintTest, SaveSettingsWritesTheProfileAndABadBlockNumberStoresNothing)
{
    CDiaPrint dialog(&m_printer);
    Button(dialog, CDiaPrint::IDC_XREF)->setChecked(false);
    Button(dialog, CDiaPrint::IDC_SAVE_SETTINGS)->click();
    EXPECT_EQ(Profile::GetInt("Settings", "PrintXRef", -1), 0);

    // The text is set through the Qt property, so the test needs no knowledge of the control's
    // concrete class.
    Control<QWidget>(dialog.Parts(), CDiaPrint::IDC_TO)->setProperty("text", QStringLiteral("1000"));
    Button(dialog, CDiaPrint::IDC_XREF)->setChecked(true);
    EXPECT_FALSE(dialog.SaveSettings());
    // The box is checked again by now, so a value still at 0 proves that the refused save wrote
    // nothing.
    EXPECT_EQ(Profile::GetInt("Settings", "PrintXRef", -1), 0);
    EXPECT_EQ(m_user.Messages().size(), 1u);
}

// A machine without an installed printer still prints: to a PDF file chosen in the dialog.
TEST_F(PrintTest, TheDialogOffersPrintingToAFile)
{
    CDiaPrint dialog(&m_printer);
    EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintToFile));
}

TEST_F(PrintTest, WithoutAPrinterTheUserIsToldAndPrintingIsCancelled)
{
    // The query is shared by all dialogs, so the previous one is kept and put back before the
    // ASSERT below, which would leave the test early on failure.
    const CDiaPrint::PrinterQuery previous = CDiaPrint::SetPrinterQuery([] { return false; });
    CDiaPrint dialog(&m_printer);
    // exec() has to return by itself here; nobody is there to close a dialog that was really
    // shown.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    CDiaPrint::SetPrinterQuery(previous);
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages().front().text, "No printer installed, add printer.");
}

} // namespace
