/*
 * Exercises the dialog that edits one macro step, which is either an I/O event or a jump to a
 * block. A step goes in through SetMacroKey before the dialog is shown, the controls are changed
 * as a user would, and ApplyChanges must succeed before GetMacroKey hands back the edited step.
 * The fixture names a block of the project, so the tests can see a block number resolved to its
 * name or reported as missing.
 */
#include "dialogs/items/CDiaMacroEvent.h"
#include "core/ObjectTypeIds.h"
#include "model/DBlock.h"
#include "model/DGrObject.h"
#include "tests/support/ObjectSheetFixture.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class MacroEventDialog : public ObjectSheetFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
        ASSERT_NE(DMacroKey::GetMacroKeyAdapter(), nullptr);
        // The block is named before the dialog is created, so the dialog can pick up "Start"
        // whenever it reads the block names.
        block->GetNameField().SetText("Start");
        made = std::make_unique<CDiaMacroEvent>();
    }

    // The dialog on a step, shown as the macro dialogs show it.
    void ShowOn(const DMacroKey& step)
    {
        made->SetMacroKey(step);
        made->show();
    }

    template <class Widget>
    Widget* Get(int id)
    {
        return Control<Widget>(*made, id);
    }

    // Selects an event by its label. findText gives -1 for a label that is not in the list, which
    // would clear the selection, so the text must match exactly.
    void ChooseEvent(const char* text)
    {
        QComboBox* events = Get<QComboBox>(CDiaMacroEvent::kIdEvent);
        events->setCurrentIndex(events->findText(QString::fromLatin1(text)));
    }

    // Held by pointer so that it is created in SetUp, after the project is open, and not together
    // with the fixture.
    std::unique_ptr<CDiaMacroEvent> made;
    CDiaMacroEvent& dialog() { return *made; }
};

TEST_F(MacroEventDialog, JumpsAreOfferedOnlyWhereTheyAreAllowed)
{
    CDiaMacroEvent refusing;
    refusing.DisallowJump();
    refusing.show();
    EXPECT_FALSE(Control<QRadioButton>(refusing, CDiaMacroEvent::kIdJumpOption)->isEnabled());

    ShowOn(DMacroKey());
    QRadioButton* jump = Get<QRadioButton>(CDiaMacroEvent::kIdJumpOption);
    EXPECT_TRUE(jump->isEnabled());
    EXPECT_FALSE(Get<QComboBox>(CDiaMacroEvent::kIdBlockNumber)->isEnabled());
    // click() sends the signals of a real click, so the switch from address to block number runs
    // as it would for a user.
    jump->click();
    EXPECT_TRUE(Get<QComboBox>(CDiaMacroEvent::kIdBlockNumber)->isEnabled());
    EXPECT_FALSE(Get<CIOEdit>(CDiaMacroEvent::kIdAddress)->isEnabled());
}

TEST_F(MacroEventDialog, TheEventDecidesWhatTheValueMeans)
{
    ShowOn(DMacroKey());
    QLabel* label = Get<QLabel>(CDiaMacroEvent::kIdValueLabel);
    QLineEdit* value = Get<QLineEdit>(CDiaMacroEvent::kIdValue);
    ChooseEvent("Toggle");
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_FALSE(value->isEnabled());
    ChooseEvent("Set Analog");
    EXPECT_EQ(label->text(), QStringLiteral("Value"));
    EXPECT_TRUE(value->isEnabled());
}

TEST_F(MacroEventDialog, AJumpIsShownAndStoredWithItsBlock)
{
    DMacroKey step;
    step.m_type.SetValue(kKeyFunctionBlockJump);
    step.m_blockNo.SetValue(7);
    ShowOn(step);
    EXPECT_TRUE(Get<QRadioButton>(CDiaMacroEvent::kIdJumpOption)->isChecked());
    EXPECT_EQ(Get<QComboBox>(CDiaMacroEvent::kIdBlockNumber)->currentText(), QStringLiteral("7"));
    EXPECT_EQ(Get<QComboBox>(CDiaMacroEvent::kIdBlockName)->currentText(), QStringLiteral("Start"));
    EXPECT_NE(CDiaMacroEvent::DescribeEvent(step).find("7 Start"), std::string::npos);

    // No block has number 999: the name selection is cleared, yet the number is kept and stored.
    // The missing block shows up in the step's description and does not make ApplyChanges fail.
    Get<QComboBox>(CDiaMacroEvent::kIdBlockNumber)->setEditText(QStringLiteral("999"));
    EXPECT_EQ(Get<QComboBox>(CDiaMacroEvent::kIdBlockName)->currentIndex(), -1);
    ASSERT_TRUE(dialog().ApplyChanges());
    DMacroKey edited;
    dialog().GetMacroKey(edited);
    EXPECT_EQ(edited.m_type.GetValue(), std::uint32_t(kKeyFunctionBlockJump));
    EXPECT_EQ(edited.m_blockNo.GetValue(), 999u);
    EXPECT_NE(CDiaMacroEvent::DescribeEvent(edited).find("*** MISSING BLOCK ***"), std::string::npos);
}

TEST_F(MacroEventDialog, ARefusedStepKeepsTheDialogWithTheFocusOnItsControl)
{
    ShowOn(DMacroKey());
    ChooseEvent("Set Analog");
    // An analog event needs an analog address: the empty one is refused.
    Get<QLineEdit>(CDiaMacroEvent::kIdValue)->setText(QStringLiteral("5"));
    EXPECT_FALSE(dialog().ApplyChanges());
    // focusWidget() names the child that last received the focus within the dialog, so the check
    // does not need the window to be active.
    EXPECT_EQ(dialog().focusWidget(), Get<CIOEdit>(CDiaMacroEvent::kIdAddress));
}

} // namespace
