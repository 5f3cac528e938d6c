/*
 * Runs a small dialog built on CDiaGeneral against a Lamp and checks the way from fields to
 * controls and back. GetBinding ties each field to a member variable and a control. Showing the
 * dialog carries the fields through those variables into the controls; OK goes the other way and
 * reaches StoreData only if the exchange and the validation succeed. The recorders keep what the
 * dialog told its host and the user, and the tests read the results there.
 */
#include "core/DNumericFields.h"
#include "core/DString.h"
#include "core/Validation.h"
#include "platform/RecordingUserInteraction.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/CDiaGeneral.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ViewKinds.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

constexpr int IDC_ADDRESS = 500;
constexpr int IDC_NAME = 501;
constexpr int IDC_BLINK = 502;
constexpr int IDC_HIDDEN = 503;
constexpr int IDC_SLOW = 504;
constexpr int IDC_FAST = 505;

// Never available, so its edit comes up disabled, and its start value 3 must still be there after
// an OK.
class HiddenField final : public DUnsigned
{
public:
    HiddenField() : DUnsigned("Hidden", 0, 10, 3) {}
    bool IsAvailable() const override { return false; }
};

struct Lamp
{
    // Accepts 0 to 4095 and starts at 12; tests look for 12 to prove that nothing was stored.
    DUnsigned address{"Address", 0, 4095, 12};
    DString name{"Name", 8};
    DBoolean blink{"Blink"};
    HiddenField hidden;
};

class CDiaLamp final : public CDiaGeneral
{
public:
    explicit CDiaLamp(Lamp& lamp) : m_lamp(lamp)
    {
        setWindowTitle(QStringLiteral("Lamp"));
        DialogBuilder b(*this);
        b.Edit(IDC_ADDRESS, "&Address:");
        b.Edit(IDC_NAME, "&Name:");
        b.Check(IDC_BLINK, "&Blink");
        b.Edit(IDC_HIDDEN, "Hidden:");
        b.Group("Speed");
        b.Radio(IDC_SLOW, "Slow");
        b.Radio(IDC_FAST, "Fast");
        b.OkCancel();
    }

    int storeCalls = 0;
    int afterApplyCalls = 0;

protected:
    // The index runs from 0, and false marks the end of the list. A new field needs a case here
    // and a line in DoDataExchange. The speed choice has no case, so it stays in m_speed and never
    // reaches the Lamp.
    bool GetBinding(int index, ControlBinding& binding) override
    {
        binding.SetDialog(this);
        switch (index) {
        case 0:
            // The setters go in pairs by type: unsigned numbers use SetField3 with SetVariable4,
            // the string SetField6 with SetVariable1, and the boolean SetField4 with SetVariable3.
            binding.SetField3(m_lamp.address);
            binding.SetVariable4(m_address);
            binding.SetControl(FindControl(*this, IDC_ADDRESS));
            return true;
        case 1:
            binding.SetField6(m_lamp.name);
            binding.SetVariable1(m_name);
            binding.SetControl(FindControl(*this, IDC_NAME));
            return true;
        case 2:
            binding.SetField4(m_lamp.blink);
            binding.SetVariable3(m_blink);
            binding.SetControl(FindControl(*this, IDC_BLINK));
            return true;
        case 3:
            binding.SetField3(m_lamp.hidden);
            binding.SetVariable4(m_hidden);
            binding.SetControl(FindControl(*this, IDC_HIDDEN));
            return true;
        default:
            return false;
        }
    }

    void DoDataExchange(DataExchange& dx) override
    {
        dx.Text(FindControl(*this, IDC_ADDRESS), m_address);
        dx.Text(FindControl(*this, IDC_NAME), m_name);
        dx.Check(Control<QCheckBox>(*this, IDC_BLINK), m_blink);
        dx.Text(FindControl(*this, IDC_HIDDEN), m_hidden);
        // The order of the buttons gives their value: m_speed starts at 0, which checks Slow, the
        // first one.
        dx.Radio({Control<QRadioButton>(*this, IDC_SLOW), Control<QRadioButton>(*this, IDC_FAST)}, m_speed);
    }

    void PreInitDialog() override { DataToControls(); }
    // Gives the edits their length limits. The address edit gets 5 characters, so 5000 still fits
    // and has to be caught by the validation.
    void OnPostInit() override { LimitTexts(); }
    bool Validate() override { return ValidateBindings(); }
    void StoreData() override
    {
        // Copies the variables into the lamp. The counter rises after that, so a count of 0 also
        // means that the lamp was not touched.
        ControlsToData();
        ++storeCalls;
    }
    void AfterApply() override { ++afterApplyCalls; }

private:
    Lamp& m_lamp;
    std::uint32_t m_address = 0;
    std::string m_name;
    std::int32_t m_blink = 0;
    std::uint32_t m_hidden = 0;
    std::int32_t m_speed = 0;
};

class BaseDialog : public testing::Test
{
protected:
    // The pending message is kept outside the fixture, so one left by an earlier test could
    // otherwise turn up in this one.
    void SetUp() override { ClearPendingMessage(); }

    QLineEdit* Edit(int id) { return Control<QLineEdit>(dialog, id); }
    void ClickOk() { QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton); }

    // Members are destroyed in reverse order: the dialog goes first, while the host, the user
    // recorder and the lamp it refers to still exist.
    RecordingHost host;
    RecordingUserInteraction user;
    Lamp lamp;
    CDiaLamp dialog{lamp};
};

TEST_F(BaseDialog, FirstShowLoadsTheFieldsAndHidesThePalettes)
{
    lamp.name.SetText("N1");
    dialog.show();
    EXPECT_EQ(Edit(IDC_ADDRESS)->text(), QStringLiteral("12"));
    EXPECT_EQ(Edit(IDC_NAME)->text(), QStringLiteral("N1"));
    EXPECT_EQ(Edit(IDC_ADDRESS)->maxLength(), 5);
    EXPECT_FALSE(Edit(IDC_HIDDEN)->isEnabled());
    // The count goes to 1 when the dialog hides the palettes and back to 0 when it restores them
    // after OK or Cancel.
    EXPECT_EQ(host.hidden, 1);
    EXPECT_FALSE(dialog.IsModified());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lamp"));
}

TEST_F(BaseDialog, FailingFieldKeepsTheDialogOpenAndStoresNothing)
{
    struct Failure
    {
        const char* name;
        int control;
        const char* text;
        const char* message;
        const char* caption;
    };
    const Failure failures[] = {
        {"number out of range", IDC_ADDRESS, "5000", "Value is too large: Address (0 to 4095)", "Entry is not valid"},
        {"text too long", IDC_NAME, "ABCDEFGHIJ", "String is too long: Name", "Entry is not valid"},
    };
    dialog.show();
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        user.Clear();
        Edit(failure.control)->setText(QString::fromLatin1(failure.text));
        // The sum of both ids less the failing one gives the other edit: 501 + 500 - 500 is the
        // name, 501 + 500 - 501 the address. The focus check below then proves that the dialog
        // moved the focus itself.
        Edit(IDC_NAME + IDC_ADDRESS - failure.control)->setFocus();  // focus elsewhere
        ClickOk();
        ASSERT_EQ(user.Messages().size(), 1u);
        EXPECT_EQ(user.Messages()[0].text, failure.message);
        EXPECT_EQ(user.Messages()[0].caption, failure.caption);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), Edit(failure.control));
        EXPECT_EQ(Edit(failure.control)->selectedText(), QString::fromLatin1(failure.text));
        EXPECT_EQ(dialog.storeCalls, 0);
        EXPECT_EQ(host.modifiedCalls, 0);
        EXPECT_EQ(host.hidden, 1);
        // "1" is valid for either edit, so the next round fails on its own control alone.
        Edit(failure.control)->setText(QStringLiteral("1"));
    }
    EXPECT_EQ(lamp.address.GetValue(), 12u);
    EXPECT_EQ(lamp.name.GetText(), "");
}

TEST_F(BaseDialog, ValidInputIsStoredAndTheDocumentMarkedModified)
{
    host.openViewKinds = {kViewIOXReference};
    dialog.show();
    Edit(IDC_ADDRESS)->setText(QStringLiteral("4095"));
    auto* blink = Control<QCheckBox>(dialog, IDC_BLINK);
    // A check box takes clicks on its mark and caption only, and the layout may stretch it; 4
    // pixels from the left edge hits the mark.
    QTest::mouseClick(blink, Qt::LeftButton, {}, QPoint(4, blink->height() / 2));
    ClickOk();
    EXPECT_TRUE(user.Messages().empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(lamp.address.GetValue(), 4095u);
    EXPECT_TRUE(lamp.blink.GetValue());
    EXPECT_TRUE(host.documentModified);
    EXPECT_EQ(host.hidden, 0);
    // AfterApply depends on the open views: with the kind set above it runs once, while the test
    // without open views counts 0.
    EXPECT_EQ(dialog.afterApplyCalls, 1);
}

TEST_F(BaseDialog, DisabledAndUntouchedFieldsAreLeftAlone)
{
    const std::string oemOnly = "\xB0";  // no ANSI twin: a round trip through the control would lose it
    lamp.name.SetText(oemOnly);
    dialog.show();
    Edit(IDC_ADDRESS)->setEnabled(false);
    Edit(IDC_ADDRESS)->setText(QStringLiteral("5000"));  // invalid, but its control is disabled
    ClickOk();
    EXPECT_TRUE(user.Messages().empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The name edit was never changed, so the field must keep its exact byte although OK stores
    // the other data.
    EXPECT_EQ(lamp.name.GetText(), oemOnly);
    EXPECT_EQ(lamp.hidden.GetValue(), 3u);
}

TEST_F(BaseDialog, OkWithoutChangesStillStoresAndMarksModified)
{
    dialog.show();
    ClickOk();
    EXPECT_EQ(dialog.storeCalls, 1);
    EXPECT_TRUE(host.documentModified);
    EXPECT_EQ(dialog.afterApplyCalls, 0);  // no view of kind 14 or 8 open
    EXPECT_EQ(lamp.address.GetValue(), 12u);
}

TEST_F(BaseDialog, CancelRestoresThePalettesOnceAfterAnApply)
{
    dialog.show();
    ASSERT_TRUE(dialog.ApplyChanges());
    dialog.reject();
    // ApplyChanges and reject both end in a restored state; restoring once in each would not leave
    // the count at 0.
    EXPECT_EQ(host.hidden, 0);
}

TEST_F(BaseDialog, EditsMarkTheCaption)
{
    dialog.show();
    QTest::keyClicks(Edit(IDC_NAME), QStringLiteral("X"));
    EXPECT_TRUE(dialog.IsModified());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lamp *"));
    dialog.SetModified(false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lamp"));

    dialog.SetModified(true);
    // The title is replaced while the mark is set. A lone asterisk lacks the space that belongs to
    // the mark, so clearing the mark must leave this title whole.
    dialog.setWindowTitle(QStringLiteral("*"));
    dialog.SetModified(false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("*"));
}

TEST_F(BaseDialog, RadioMarksModifiedOnlyWhenItsStateChanges)
{
    dialog.show();
    auto* slow = Control<QRadioButton>(dialog, IDC_SLOW);
    auto* fast = Control<QRadioButton>(dialog, IDC_FAST);
    ASSERT_TRUE(slow->isChecked());
    // A radio button takes clicks on its mark and caption, not on the rest of its row.
    const auto onCaption = [](QRadioButton* radio) { return QPoint(radio->sizeHint().width() / 2, radio->height() / 2); };
    QTest::mouseClick(slow, Qt::LeftButton, Qt::NoModifier, onCaption(slow));
    EXPECT_FALSE(dialog.IsModified());
    QTest::mouseClick(fast, Qt::LeftButton, Qt::NoModifier, onCaption(fast));
    EXPECT_TRUE(fast->isChecked());
    EXPECT_TRUE(dialog.IsModified());
}

TEST_F(BaseDialog, UnparsableNumberFailsTheExchange)
{
    dialog.show();
    Edit(IDC_ADDRESS)->setValidator(nullptr);
    // Holds only characters that occur in integers but is no integer, so the exchange itself
    // fails: the message names the field without a range, and nothing is stored.
    Edit(IDC_ADDRESS)->setText(QStringLiteral("1-2"));
    ClickOk();
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].text, "Please enter an integer: Address");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.storeCalls, 0);
}

} // namespace
