/*
 * Drives the LED list view through its own controls and compares its rows with the project's LED
 * container. Each test opens a project of one terminal model, then mostly selects rows, fills the
 * address edit and clicks a button. Rows count from 0 and LED numbers from 1, so row 19 stands for
 * LED 20.
 */
#include "tests/app/ItemListTestSupport.h"

#include "model/DLEDContainer.h"
#include "model/ProjectAccessors.h"
#include "terminalpicture/PictureItemEditors.h"
#include "uikit/PendingGoTo.h"
#include "uikit/UpdateHints.h"
#include "views/CViewLed.h"

#include <QLabel>

#include <string>

namespace {

class LedList : public ItemListTest<CViewLed>
{
public:
    std::string Address(int row) const { return List().GetItemText(row, 1); }
};

TEST_F(LedList, ANewProjectListsEveryLedOfTheModelEmpty)
{
    Open(kModelTarvik90);
    EXPECT_EQ(m_view->GetTitleText(), "LEDS");
    ASSERT_EQ(List().GetItemCount(), 20);
    for (int row = 0; row < 20; ++row) {
        EXPECT_EQ(List().GetItemText(row, 0), "L" + std::to_string(row + 1));
        EXPECT_EQ(List().GetItemData(row), std::uint32_t(row + 1));
        EXPECT_EQ(Address(row), "");
    }
    EXPECT_EQ(List().GetSingleSelection(), 0);
    EXPECT_TRUE(Button(CViewLed::IDC_UPDATE).isDefault());
    EXPECT_EQ(Control<QLabel>(*m_view, CViewLed::IDC_LABEL)->text().toStdString(), "&L1\t");
}

TEST_F(LedList, UpdateStoresTheSignalAndWrapsToTheFirstRow)
{
    Open(kModelTarvik90);
    // Row 19 is the last of the 20, so the step to the next row after Update has to wrap to row 0.
    Select({19});
    SetText(CViewLed::IDC_ADDRESS, "D1");
    Click(CViewLed::IDC_UPDATE);
    DLED* led = GetLEDContainer()->FindLED(20);
    ASSERT_NE(led, nullptr);
    EXPECT_EQ(led->m_io.GetText(), "D1");
    EXPECT_EQ(Address(19), "D1");
    EXPECT_EQ(List().GetItemText(19, 2), "Temperature");
    EXPECT_EQ(List().GetSingleSelection(), 0);
    EXPECT_TRUE(m_host.documentModified);

    // An empty address removes the definition again.
    Select({19});
    SetText(CViewLed::IDC_ADDRESS, "");
    Click(CViewLed::IDC_UPDATE);
    EXPECT_EQ(GetLEDContainer()->FindLED(20), nullptr);
    EXPECT_EQ(Address(19), "");
}

TEST_F(LedList, ClearAsksAlsoForAnUndefinedLed)
{
    Open(kModelTarvik90);
    Select({3});
    User().QueueAnswer(MessageResult::Yes);
    Click(CViewLed::IDC_CLEAR);
    ASSERT_EQ(User().Messages().size(), 1u);
    EXPECT_EQ(User().Messages()[0].text, "Selected LED will be deleted. Proceed?");
    EXPECT_EQ(User().Messages()[0].caption, "Delete");
    EXPECT_EQ(Address(3), "");
    // The selection moves on from row 3 to row 4, although there was no definition to delete.
    EXPECT_EQ(List().GetSingleSelection(), 4);

    // A defined LED goes on Yes only.
    DLED defined(5);
    defined.m_io.SetText("D3");
    GetLEDContainer()->SetLED(5, defined);
    // The LED went straight into the container, past the view, so the view has to be told before
    // its row can show it.
    m_view->OnUpdate(nullptr, kHintProjectChanged, nullptr);
    Select({4});
    User().QueueAnswer(MessageResult::No);
    Click(CViewLed::IDC_CLEAR);
    EXPECT_NE(GetLEDContainer()->FindLED(5), nullptr);
    User().QueueAnswer(MessageResult::Yes);
    Click(CViewLed::IDC_CLEAR);
    EXPECT_EQ(GetLEDContainer()->FindLED(5), nullptr);
    EXPECT_EQ(Address(4), "");
}

TEST_F(LedList, TextStripNeedsAStripAndTheStripDialog)
{
    Open(kModelTarvik90);
    // The program has no text strip dialog in this test: the button stays disabled for every LED.
    const auto previous = std::exchange(GetPictureItemEditors().runTextStripDialog, {});
    for (int row = 0; row < List().GetItemCount(); ++row) {
        Select({row});
        EXPECT_FALSE(Button(CViewLed::IDC_TEXT_STRIP).isEnabled()) << row;
    }
    // Put back for the tests that follow in the same process; the loop above uses EXPECT, which
    // does not leave early.
    GetPictureItemEditors().runTextStripDialog = previous;
}

TEST_F(LedList, AModelWithoutLedsShowsAnEmptyList)
{
    Open(kModelTarvik67);
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_FALSE(Button(CViewLed::IDC_TEXT_STRIP).isEnabled());
}

TEST_F(LedList, GoesToThePendingRowAtItsFirstFill)
{
    Open(kModelTarvik90);
    // Open has already shown a view. The frame is dropped so that the pending row is set before a
    // new view fills its list for the first time.
    m_frame.reset();
    SetPendingGoToRow(GoToList::Leds, 6);
    ShowView();
    EXPECT_EQ(List().GetSingleSelection(), 6);
    // The fill uses the request up: -1 means that no row is pending.
    EXPECT_EQ(GetPendingGoToRow(GoToList::Leds), -1);
    EXPECT_EQ(Control<QLabel>(*m_view, CViewLed::IDC_LABEL)->text().toStdString(), "&L7\t");
}

} // namespace
