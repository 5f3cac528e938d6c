/*
 * Drives the function key list view through its real controls and checks the rows, the stored keys
 * and the update hints that come out. Each test opens a project for a terminal model, and where it
 * changes the containers or the terminal directly, it destroys the frame with m_frame.reset() and
 * calls ShowView(), so that the new view is built from the changed data. Rows count from zero and
 * keys from one: row 0 is F1 and row 21 is F22, so a test that selects row 2 looks for key 3.
 */
#include "tests/app/ItemListTestSupport.h"

#include "model/DKeyContainer.h"
#include "model/DMacroEventContainer.h"
#include "model/DMacrosContainer.h"
#include "model/ProjectAccessors.h"
#include "project/DProject.h"
#include "terminals/TARVIK90_420.h"
#include "uikit/UpdateHints.h"
#include "views/CViewFKey.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include <string>

namespace {

// A TARVIK 90 with extended keys F100 to F103 after its function keys.
class ModelWithExtendedKeys final : public TARVIK90_420
{
public:
    // Copies the base specification and replaces only the extended range, so the ordinary keys
    // stay as they are. The range holds a first number and a count: {100, 4} gives the numbers
    // 100, 101, 102 and 103.
    HardwareSpec GetHardwareSpec() const override
    {
        HardwareSpec spec = TARVIK90_420::GetHardwareSpec();
        spec.extendedKeys = KeyRange{100, 4};
        return spec;
    }
};

class FunctionKeyList : public ItemListTest<CViewFKey>
{
public:
    // Writes to the container and sends no hint itself, so callers rebuild the view before they
    // read the list. The key keeps the type it was constructed with, for which the view checks the
    // I/O radio button.
    void DefineIOKey(std::uint32_t number, const char* address)
    {
        DKey key(number);
        key.m_io.SetText(address);
        GetKeyContainer()->SetKey(number, key);
    }
    QRadioButton& Radio(CViewFKey::Radio radio) const { return *Control<QRadioButton>(*m_view, CViewFKey::kRadioIds[radio]); }
    void ChooseEvent(const char* text)
    {
        auto* events = Control<QComboBox>(*m_view, CViewFKey::IDC_EVENT);
        const int index = events->findText(QString::fromLatin1(text));
        // A failed ASSERT leaves only this helper, so the calling test records the failure and
        // carries on.
        ASSERT_GE(index, 0) << text;
        events->setCurrentIndex(index);
        // Qt emits activated() for a user's choice and not for setCurrentIndex(), so it is emitted
        // by hand to reach the handlers connected to it.
        Q_EMIT events->activated(index);
    }
    std::string EventValueCaption() const
    {
        return Control<QLabel>(*m_view, CViewFKey::IDC_EVENT_VALUE_LABEL)->text().toStdString();
    }
};

TEST_F(FunctionKeyList, ListsOneRowPerKeyOfTheModel)
{
    Open(kModelTarvik90);
    EXPECT_EQ(m_view->GetTitleText(), "Function keys");
    ASSERT_EQ(List().GetItemCount(), 22);
    EXPECT_EQ(List().GetItemText(0, 0), "F1");
    EXPECT_EQ(List().GetItemText(21, 0), "F22");
    EXPECT_EQ(List().GetItemText(0, 1), "");
    EXPECT_EQ(List().GetSingleSelection(), 0);
    EXPECT_TRUE(Button(CViewFKey::IDC_UPDATE).isEnabled());
    EXPECT_FALSE(Control<QPushButton>(*m_view, CViewFKey::IDC_KEY_FIELD)->isVisibleTo(m_view));
    for (int id : {CViewFKey::IDC_INCREMENT_VALUE, CViewFKey::IDC_DECREMENT_VALUE, CViewFKey::IDC_SET_VALUE}) {
        EXPECT_EQ(Control<QSpinBox>(*m_view, id)->minimum(), 0) << id;
        EXPECT_EQ(Control<QSpinBox>(*m_view, id)->maximum(), 32767) << id;
    }
}

TEST_F(FunctionKeyList, OffersTheMacrosByNameAndLeavesTheirOrder)
{
    Open(kModelTarvik90);
    for (const char* name : {"ZETA", "ALPHA", "MID"}) {
        DMacroEventContainer macro;
        macro.m_name.SetText(name);
        // The count is read before the append, so ZETA, ALPHA and MID get the numbers 1, 2 and 3.
        macro.m_no.SetValue(GetMacrosContainer()->GetCount() + 1);
        GetMacrosContainer()->AppendMacroCopy(macro);
    }
    m_frame.reset();
    ShowView();
    auto* macros = Control<QComboBox>(*m_view, CViewFKey::IDC_MACRO);
    ASSERT_EQ(macros->count(), 3);
    EXPECT_EQ(macros->itemText(0).toStdString(), "ALPHA");
    EXPECT_EQ(macros->itemText(2).toStdString(), "ZETA");
    // The container still begins with ZETA, so the sorting takes place in the combo box alone.
    EXPECT_EQ(GetMacrosContainer()->GetMacroAt(0)->m_name.GetText(), "ZETA");

    // A macro key stores the number of the chosen macro.
    Select({0});
    Radio(CViewFKey::kRadioMacro).click();
    // Index 1 of the sorted box is MID, which was appended third. The key must therefore hold 3,
    // which neither the index 1 nor the position 2 would give.
    macros->setCurrentIndex(1);
    Click(CViewFKey::IDC_UPDATE);
    ASSERT_NE(GetKeyContainer()->FindKey(1), nullptr);
    EXPECT_EQ(GetKeyContainer()->FindKey(1)->m_value.GetValue(), 3u);
    EXPECT_EQ(List().GetItemText(0, 3), "MID");
}

TEST_F(FunctionKeyList, TheSecondRangeFollowsTheFirst)
{
    Open(kModelTarvik90);
    m_frame.reset();
    // SetTerminal() hands back the terminal it replaces, which is kept so that the end of the test
    // can restore it.
    std::unique_ptr<Terminal> shipped = GetProject()->SetTerminal(std::make_unique<ModelWithExtendedKeys>(), false);
    ShowView();
    ASSERT_EQ(List().GetItemCount(), 26);
    EXPECT_EQ(List().GetItemText(21, 0), "F22");
    // 22 ordinary keys fill rows 0 to 21, so the extended ones begin at row 22. The item data is
    // the key number itself, not the row.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(List().GetItemData(22 + i), std::uint32_t(100 + i));
    // The view goes first, so it does not outlive the terminal it was built for.
    m_frame.reset();
    GetProject()->SetTerminal(std::move(shipped), true);
}

TEST_F(FunctionKeyList, AnIOKeyWithoutAddressLosesItsDefinition)
{
    Open(kModelTarvik90);
    DefineIOKey(3, "M1");
    m_frame.reset();
    ShowView();
    EXPECT_EQ(List().GetItemText(2, 2), "M1");
    EXPECT_EQ(List().GetItemText(2, 3), "Stop");
    Select({2});
    ASSERT_TRUE(Radio(CViewFKey::kRadioIO).isChecked());
    SetText(CViewFKey::IDC_ADDRESS, "");
    // Drops the hints collected so far, so that the last one checked below can only come from this
    // update.
    m_host.hints.clear();
    Click(CViewFKey::IDC_UPDATE);
    EXPECT_EQ(GetKeyContainer()->FindKey(3), nullptr);
    ASSERT_FALSE(m_host.hints.empty());
    EXPECT_EQ(m_host.hints.back().hint, kHintFunctionKeyRemoved);
    EXPECT_EQ(List().GetItemText(2, 1), "");
    EXPECT_EQ(List().GetItemText(2, 2), "");
}

TEST_F(FunctionKeyList, AJumpIsAddedThenChangedAndUpdateWrapsToTheFirstRow)
{
    Open(kModelTarvik90);
    // Row 21 is the last of 22, so stepping on after the update has to wrap to row 0.
    Select({21});
    Radio(CViewFKey::kRadioJump).click();
    Control<QComboBox>(*m_view, CViewFKey::IDC_BLOCK_NUMBER)->setEditText(QStringLiteral("0"));
    Click(CViewFKey::IDC_UPDATE);
    const DKey* key = GetKeyContainer()->FindKey(22);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->m_type.GetValue(), std::uint32_t(kKeyFunctionBlockJump));
    EXPECT_EQ(key->m_blockNo.GetText(), "0");
    EXPECT_EQ(List().GetItemText(21, 2), "0");
    EXPECT_EQ(List().GetItemText(21, 3), "Main");
    EXPECT_EQ(List().GetSingleSelection(), 0);
    EXPECT_EQ(m_host.hints.back().hint, kHintFunctionKeyAdded);

    // The wrap moved the selection away, so the row is selected again. Key 22 now exists, and the
    // same click reports a change instead of an addition.
    Select({21});
    Click(CViewFKey::IDC_UPDATE);
    EXPECT_EQ(m_host.hints.back().hint, kHintFunctionKeyChanged);
}

TEST_F(FunctionKeyList, TheEventChoosesTheValueCaption)
{
    Open(kModelTarvik90);
    Select({0});
    Radio(CViewFKey::kRadioIO).click();
    SetText(CViewFKey::IDC_ADDRESS, "D1");
    ChooseEvent("Grouped");
    EXPECT_EQ(EventValueCaption(), "Group No.");
    EXPECT_TRUE(Control<QLineEdit>(*m_view, CViewFKey::IDC_EVENT_VALUE)->isEnabled());
    // Toggle takes no value, so the caption must be emptied and the field disabled again after
    // Grouped had filled and enabled them.
    ChooseEvent("Toggle");
    EXPECT_EQ(EventValueCaption(), "");
    EXPECT_FALSE(Control<QLineEdit>(*m_view, CViewFKey::IDC_EVENT_VALUE)->isEnabled());
}

TEST_F(FunctionKeyList, SeveralRowsDisableTheDetailsAndClearNeedsYes)
{
    Open(kModelTarvik90);
    DefineIOKey(1, "M1");
    m_frame.reset();
    ShowView();
    Select({0, 1});
    EXPECT_FALSE(Radio(CViewFKey::kRadioIO).isEnabled());
    EXPECT_FALSE(Button(CViewFKey::IDC_UPDATE).isEnabled());
    EXPECT_FALSE(Button(CViewFKey::IDC_CLEAR).isEnabled());

    Select({0});
    // The question comes up while the click is handled, so its answer has to be queued beforehand.
    User().QueueAnswer(MessageResult::No);
    Click(CViewFKey::IDC_CLEAR);
    EXPECT_NE(GetKeyContainer()->FindKey(1), nullptr);
    EXPECT_EQ(User().Messages().back().text, "Selected function key will be deleted. Proceed?");
    Select({0});
    User().QueueAnswer(MessageResult::Yes);
    Click(CViewFKey::IDC_CLEAR);
    EXPECT_EQ(GetKeyContainer()->FindKey(1), nullptr);
    EXPECT_EQ(m_host.hints.back().hint, kHintFunctionKeyRemoved);
    // Clearing steps on to the next row, as an update does: from row 0 to row 1.
    EXPECT_EQ(List().GetSingleSelection(), 1);
}

} // namespace
