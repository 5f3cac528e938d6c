/*
 * Checks how e-mail recipients are shown and chosen, where the recipients are one text of entry
 * numbers separated by commas, such as "2,5". The numbers refer to the address entries of the
 * project's SMTP client, which the fixture fills before each test. The chooser splits them into a
 * chosen and a predefined list, moves rows between the two by Add and Remove, and writes the
 * caller's text only on OK.
 */
#include "dialogs/items/CChooseEmail.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "model/DSetupNetServices.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "tests/support/TestSettings.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A project whose SMTP client has the address entries 1, 2 and 3.
class EmailRecipientsTest : public testing::Test
{
protected:
    // The saved settings and the driver scan state are reset before the driver directory is
    // written, and the directory is written before the project is created. If no project can be
    // made with the demo driver, one without a driver selection will do, as the tests need only
    // its SMTP client.
    void SetUp() override
    {
        ResetTestSettings();
        ResetDriverScanState();
        Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DRIVER_DIR);
        ASSERT_TRUE(m_main.NewProjectFor(131, DriverSelection("DEMO32", "", "")) || m_main.NewProjectFor(131, {}));
        m_smtp = FindSmtpClient();
        ASSERT_NE(m_smtp, nullptr);
        for (const char* address : {"one@plant", "two@plant", "three@plant"})
            ASSERT_TRUE(m_smtp->AddAddress(address));
    }
    void TearDown() override
    {
        // Takes the project away first, so that it no longer is the current one when the driver
        // state and the settings are reset.
        m_main.SetCurrentProject(nullptr);
        ResetDriverScanState();
        ResetTestSettings();
    }

    static std::vector<std::string> Column(const CQMListCtrl& list, int column)
    {
        std::vector<std::string> cells;
        for (int row = 0; row < list.GetItemCount(); ++row)
            cells.push_back(list.GetItemText(row, column));
        return cells;
    }
    static CQMListCtrl& Chosen(const CChooseEmail& dialog) { return *Control<CQMListCtrl>(dialog, CChooseEmail::IDC_CHOSEN); }
    static CQMListCtrl& Predefined(const CChooseEmail& dialog)
    {
        return *Control<CQMListCtrl>(dialog, CChooseEmail::IDC_PREDEFINED);
    }

    RecordingUserInteraction m_user;
    DMain m_main;
    // Not owned by the fixture; set in SetUp from the current project.
    DSetupNetServiceSMTPClient* m_smtp = nullptr;
};

TEST_F(EmailRecipientsTest, TheListBoxShowsAddressesUnusedNumbersAndOneIllegalLine)
{
    struct Case
    {
        const char* recipients;
        std::vector<std::string> lines;
    };
    // Number 5 has no address and shows as "<empty>", but 17 counts as illegal, like a letter.
    // Valid numbers come in ascending order, and however many illegal parts there are, they share
    // one line at the end: "3,1,17,y" gives entries 1 and 3 and a single "<illegal>".
    const Case cases[] = {
        {"2,5", {"two@plant", "<empty>"}},
        {"2,x", {"two@plant", "<illegal>"}},
        {"3,1,17,y", {"one@plant", "three@plant", "<illegal>"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        CEmailListBox box;
        box.SetRecipients(c.recipients);
        std::vector<std::string> lines;
        for (int row = 0; row < box.count(); ++row)
            lines.push_back(box.item(row)->text().toStdString());
        EXPECT_EQ(lines, c.lines) << c.recipients;
    }
}

TEST_F(EmailRecipientsTest, TheChooserOffersTheFreeEntriesAndListsTheChosenOnes)
{
    std::string recipients = "2,5";
    CChooseEmail dialog(recipients);
    EXPECT_EQ(Column(Chosen(dialog), 1), (std::vector<std::string>{"two@plant", "<empty>"}));
    EXPECT_EQ(Column(Chosen(dialog), 0), (std::vector<std::string>{"2", "5"}));
    EXPECT_EQ(Column(Predefined(dialog), 1), (std::vector<std::string>{"one@plant", "three@plant"}));

    // Add moves the selected entries to the top of the chosen list; OK writes the numbers back.
    Predefined(dialog).SelectItem(1);
    Control<QPushButton>(dialog, CChooseEmail::IDC_ADD)->click();
    EXPECT_EQ(Column(Chosen(dialog), 0), (std::vector<std::string>{"3", "2", "5"}));
    // Row 2 is number 5, because the added 3 went on top and pushed the others down.
    Chosen(dialog).SelectItem(2);
    Control<QPushButton>(dialog, CChooseEmail::IDC_REMOVE)->click();
    EXPECT_EQ(Column(Chosen(dialog), 0), (std::vector<std::string>{"3", "2"}));
    EXPECT_EQ(recipients, "2,5");
    dialog.accept();
    // The text is written in ascending order, although the list shows 3 above 2.
    EXPECT_EQ(recipients, "2,3");
}

// The illegal row can't be taken out alone: removing it also sends the valid entry 1 back, so the
// chosen list is empty and all three addresses are free again. The first dialog cancels this, the
// second confirms it.
TEST_F(EmailRecipientsTest, CancelLeavesTheTextAndRemovingTheIllegalRowClearsAll)
{
    std::string recipients = "1,x";
    {
        CChooseEmail dialog(recipients);
        ASSERT_EQ(Column(Chosen(dialog), 1), (std::vector<std::string>{"one@plant", "<illegal>"}));
        Chosen(dialog).SelectItem(1);
        Control<QPushButton>(dialog, CChooseEmail::IDC_REMOVE)->click();
        EXPECT_EQ(Chosen(dialog).GetItemCount(), 0);
        EXPECT_EQ(Predefined(dialog).GetItemCount(), 3);
        dialog.reject();
    }
    EXPECT_EQ(recipients, "1,x");
    CChooseEmail dialog(recipients);
    Chosen(dialog).SelectItem(1);
    Control<QPushButton>(dialog, CChooseEmail::IDC_REMOVE)->click();
    dialog.accept();
    EXPECT_EQ(recipients, "");
}

TEST_F(EmailRecipientsTest, AtMostEightRecipientsAreChosen)
{
    for (const char* address : {"d@p", "e@p", "f@p", "g@p", "h@p"})
        ASSERT_TRUE(m_smtp->AddAddress(address));
    std::string recipients = "4,5,6,7,8,9";  // six chosen, two free (1 and 2), one more (3)
    CChooseEmail dialog(recipients);
    ASSERT_EQ(Predefined(dialog).GetItemCount(), 3);
    // Six chosen and three more would make nine, so Add must refuse them together and not fill up
    // to eight.
    const int all[] = {0, 1, 2};
    Predefined(dialog).SelectItems(all);
    const std::size_t before = m_user.Messages().size();
    Control<QPushButton>(dialog, CChooseEmail::IDC_ADD)->click();
    ASSERT_EQ(m_user.Messages().size(), before + 1);
    EXPECT_EQ(m_user.Messages().back().text, "Max 8 addresses");
    EXPECT_EQ(Chosen(dialog).GetItemCount(), 6);
    // Selects just two rows this time. Six and two make exactly eight, which is allowed, so no
    // further message may appear.
    Predefined(dialog).SelectItem(0);
    Predefined(dialog).SetItemSelected(1, true);
    Control<QPushButton>(dialog, CChooseEmail::IDC_ADD)->click();
    EXPECT_EQ(Chosen(dialog).GetItemCount(), 8);
    EXPECT_EQ(m_user.Messages().size(), before + 1);
}

} // namespace
