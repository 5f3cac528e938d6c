/*
 * Tests the net accounts dialog against the project's own account list. The fixture makes a
 * project for a given model, opens the dialog and then acts as a user would: it fills in the
 * edits, clicks a row and calls Append, Update or Delete. Results are checked both in the list
 * shown and in the accounts of the project setup, and refusals through the last recorded message.
 * Rows are picked by position, so the tests depend on the sorted order of the list.
 */
#include "adapters/setup/TOSetupNet.h"
#include "core/Validation.h"
#include "dialogs/setup/DIANetAccounts.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "model/DSetup.h"
#include "model/DSetupNetServices.h"
#include "model/ProjectAccessors.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "tests/dialogs/ShippedDriversTest.h"
#include "tests/support/TestSettings.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class NetAccountsDialogTest : public ShippedDriversTest
{
protected:

    // The project comes first, because the current terminal and the accounts are taken from it.
    // The dialog is shown so that its rows are laid out and can be clicked. A later call replaces
    // both, which lets one test go through several models.
    void Open(std::uint32_t model)
    {
        ASSERT_TRUE(NewProjectFor(m_main, model));
        ASSERT_TRUE(GetCurrentTerminal()->HasAdapterKind(AdapterKind::SetupNetAccount));
        m_dialog = DIANetAccounts::Create();
        ASSERT_NE(m_dialog, nullptr);
        m_dialog->show();
    }
    DSetupNetAccounts& Accounts() { return GetProjectSetup()->GetNetAccounts(); }
    // Fills both edits each time, so a call without a password also clears the one entered before.
    void Enter(const char* name, const char* password = "")
    {
        Control<QLineEdit>(*m_dialog, DIANetAccounts::IDC_NAME)->setText(QString::fromLatin1(name));
        Control<QLineEdit>(*m_dialog, DIANetAccounts::IDC_PASSWORD)->setText(QString::fromLatin1(password));
    }
    CQMListCtrl& List() { return *Control<CQMListCtrl>(*m_dialog, DIANetAccounts::IDC_ACCOUNTS); }
    // A click on a row, as the user picks an account.
    void Pick(int row)
    {
        // The row's rectangle is in viewport coordinates, so the click has to go to the viewport
        // and not to the list itself.
        const QRect rect = List().visualRect(List().model()->index(row, 0));
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, rect.center());
    }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int row = 0; row < List().GetItemCount(); ++row)
            rows.push_back(List().GetItemText(row, 0));
        return rows;
    }
    // Gives an empty text if nothing was reported, because back() must not be called on an empty
    // list.
    std::string LastMessage() { return m_user.Messages().empty() ? std::string() : m_user.Messages().back().text; }

    RecordingHost m_host;
    RecordingUserInteraction m_user;
    DMain m_main;
    // Declared last and so destroyed first, while the project and the recorders it works with
    // still exist.
    std::unique_ptr<DIANetAccounts> m_dialog;
};

TEST_F(NetAccountsDialogTest, NamesAreCheckedAndKeptUniqueWithLetterCaseCounting)
{
    // The cases build on each other: "  bob  " is stored as "bob", which is why the plain "bob"
    // after it is refused, while "Bob" counts as a different name.
    Open(131);
    struct Case
    {
        const char* name;
        bool appended;
        const char* message;
    } cases[] = {
        {"", false, "Entry is not valid"},  // replaced below by the message of code 1039
        {"  bob  ", true, ""},
        {"bob", false, "An account with that name already exists"},
        {"Bob", true, ""},
        {"alice", true, ""},
    };
    // This call leaves its text as the pending message, and TakePendingMessage fetches it, so the
    // two belong together in this order. The dialog adds the field's name after the colon.
    GetValidationText(1039);
    const std::string blank = TakePendingMessage() + ": Account name";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Remembered so that a successful append can be shown to have reported nothing new.
        const std::size_t messages = m_user.Messages().size();
        Enter(c.name);
        EXPECT_EQ(m_dialog->Append(), c.appended);
        if (c.appended)
            EXPECT_EQ(m_user.Messages().size(), messages);
        else
            EXPECT_EQ(LastMessage(), std::string(c.name).empty() ? blank : c.message);
    }
    // Sorted by character code and not by order of entry: capitals come before small letters, so
    // "Bob" stands ahead of "alice".
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Bob", "alice", "bob"}));
    EXPECT_TRUE(m_host.documentModified);

    // Renaming onto another account is refused; an update under its own name is taken.
    Pick(2);
    // Row 2 is "bob" in the sorted list, so this tries to give it the name of an existing account.
    Enter("alice", "secret");
    EXPECT_FALSE(m_dialog->Update());
    EXPECT_EQ(LastMessage(), "An account with that name already exists");
    Enter("bob", "secret");
    EXPECT_TRUE(m_dialog->Update());
    EXPECT_EQ(Accounts().FindAccount("bob")->m_password.GetText(), "secret");
    // Neither the refused nor the accepted update added an account; the accepted one changed "bob"
    // in place.
    EXPECT_EQ(Accounts().GetCount(), 3u);
}

TEST_F(NetAccountsDialogTest, TheLongestNameFollowsTheMultiLanguageSetup)
{
    for (const std::uint32_t model : {119u, 131u}) {
        SCOPED_TRACE(model);
        Open(model);
        const bool multiLanguage = GetCurrentTerminal()->HasAdapterKind(AdapterKind::SetupMultiLanguage);
        // A model with multi-language setup takes 50 characters, other models 20. The test asks
        // the terminal, so it does not fix which of the two models has which limit.
        const std::size_t longest = multiLanguage ? 50 : 20;
        // Compared as a difference, so the check holds whatever number of accounts a new project
        // starts with.
        const std::size_t before = Accounts().GetCount();
        Enter(std::string(longest, 'a').c_str());
        EXPECT_TRUE(m_dialog->Append());
        // One character too long, and made of another letter, so it can be refused only for its
        // length and not as a duplicate.
        Enter(std::string(longest + 1, 'b').c_str());
        EXPECT_FALSE(m_dialog->Append());
        GetValidationText(1015);
        EXPECT_EQ(LastMessage(), TakePendingMessage() + ": Account name");
        EXPECT_EQ(Accounts().GetCount(), before + 1);
    }
}

TEST_F(NetAccountsDialogTest, DeleteAsksAndSelectsTheRowThatTakesTheDeletedOnesPlace)
{
    Open(131);
    for (const char* name : {"a", "b", "c"}) {
        Enter(name);
        ASSERT_TRUE(m_dialog->Append());
    }
    Pick(2);
    // The answer has to be waiting before Delete is called, because Delete asks and goes on within
    // the same call. With No, nothing is removed.
    m_user.QueueAnswer(MessageResult::No);
    EXPECT_FALSE(m_dialog->Delete());
    EXPECT_EQ(Accounts().GetCount(), 3u);
    m_user.QueueAnswer(MessageResult::Yes);
    EXPECT_TRUE(m_dialog->Delete());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "b"}));
    // The deleted row 2 was the last, so no row moves into its place and the selection goes to the
    // new last row, 1. The edits follow the selection.
    EXPECT_EQ(List().GetSingleSelection(), 1);
    EXPECT_EQ(Control<QLineEdit>(*m_dialog, DIANetAccounts::IDC_NAME)->text(), QStringLiteral("b"));
    // The password is masked until "Show" is ticked.
    auto* password = Control<QLineEdit>(*m_dialog, DIANetAccounts::IDC_PASSWORD);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    Control<QCheckBox>(*m_dialog, DIANetAccounts::IDC_SHOW_PASSWORD)->setChecked(true);
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
}

TEST_F(NetAccountsDialogTest, ARightTheModelDoesNotOfferIsNotListedAndKeepsItsValue)
{
    Open(131);
    auto* rights = Control<QListWidget>(*m_dialog, DIANetAccounts::IDC_RIGHTS);
    // An account outside the project, used only to ask which rights the current model offers.
    DSetupNetAccount probe;
    int offered = 0;
    // Each answer counts as 0 or 1, so the sum is the number of rights offered and must equal the
    // rows in the list.
    for (int i = 0; i < DSetupNetAccount::kRightCount; ++i)
        offered += probe.GetAccessRight(i, nullptr);
    EXPECT_EQ(rights->count(), offered);
    Enter("op");
    ASSERT_TRUE(m_dialog->Append());
    DSetupNetAccount& account = *Accounts().FindAccount("op");
    // Relies on the offered rights coming first: indexes from offered upwards are those the list
    // does not show. They are set directly in the account, since the dialog has no row for them.
    for (int i = offered; i < DSetupNetAccount::kRightCount; ++i)
        account.m_rights[std::size_t(i)].SetValue(true);
    Pick(0);
    Enter("op", "pw");
    // The update writes back what the dialog shows. Rights without a row must not be taken as
    // unticked, or the values set above would be lost.
    ASSERT_TRUE(m_dialog->Update());
    for (int i = offered; i < DSetupNetAccount::kRightCount; ++i)
        EXPECT_TRUE(account.m_rights[std::size_t(i)].GetValue()) << i;
}

} // namespace
