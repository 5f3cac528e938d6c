/*
 * Exercises the browser in which a user picks a controller address by its name, and its link back
 * to the field that called it. The fixture makes a project with a driver, puts three entries into
 * the name list of controller 1 and binds a field and two edits as the caller. A browser is then
 * built on that binder, lists the entries, and hands the picked one back on OK or restores the
 * caller on Cancel. The sort mode is static and outlives a browser, so the fixture saves and
 * restores it.
 */
#include "dialogs/items/CDiaIOBrowser.h"
#include "drivers/DriverSelection.h"
#include "model/DIONaming.h"
#include "model/DIONamingContainer.h"
#include "model/IONameServer.h"
#include "model/IONamingDrvInt.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/project/ShippedDrivers.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr std::uint32_t kModel = 111;  // TARVIK 30 V4.00

// The values in kList are chosen so that each column sorts differently: by name alpha, Pump,
// Valve_Main; by comment Valve_Main, alpha, Pump; by address the M entry comes before both D
// entries. A sort by the wrong column can't pass unseen.
struct Entry
{
    const char* address;
    const char* name;
    const char* comment;
};

// The project's list of controller 1, in this order.
constexpr Entry kList[] = {
    {"D20", "alpha", "b second"},
    {"D10", "Pump", "c third"},
    {"M100", "Valve_Main", "a first"},
};

// A name server with a name list of its own, walked in address or name order.
class ListNameServer final : public IONameServer
{
public:
    std::string GetConfig() override { return {}; }
    void SetConfig(const std::string&) override {}
    void SetProtocol(const std::string&) override {}
    // The comma expression copies the name and yields true; if the address is unknown, name is
    // left as it was.
    bool IOToName(const std::string& address, std::string& name) override
    {
        const auto found = byAddress.find(address);
        return found != byAddress.end() && (name = found->second, true);
    }
    bool NameToIO(const std::string&, std::string&) override { return false; }
    // Each "first" call sets the position back to 0 and each "next" call advances it before
    // reading. Both walks share that position, so an address walk and a name walk must not be
    // mixed.
    bool IOFindFirst(std::string& address, std::string& name) override { return Walk(byAddress, m_at = 0, address, name); }
    bool IOFindNext(std::string& address, std::string& name) override { return Walk(byAddress, ++m_at, address, name); }
    bool NameFindFirst(std::string& address, std::string& name) override
    {
        // This map is keyed by name, so the two output arguments change places.
        return Walk(byName, m_at = 0, name, address);
    }
    bool NameFindNext(std::string& address, std::string& name) override { return Walk(byName, ++m_at, name, address); }

    // The two maps hold the same pairs the other way round and have to be changed together. Being
    // sorted, they also set the order of the walks: D5, M7 by address and Alarm, Level by name.
    std::map<std::string, std::string> byAddress{{"D5", "Level"}, {"M7", "Alarm"}};
    std::map<std::string, std::string> byName{{"Alarm", "M7"}, {"Level", "D5"}};

private:
    static bool Walk(const std::map<std::string, std::string>& map, std::size_t at, std::string& key, std::string& value)
    {
        // The end of the walk: returns false and leaves key and value untouched.
        if (at >= map.size())
            return false;
        auto it = std::next(map.begin(), std::ptrdiff_t(at));
        key = it->first;
        value = it->second;
        return true;
    }
    std::size_t m_at = 0;
};

// A field that takes only D addresses, as a field of one kind of value refuses the others.
class DRegisterOnly final : public DIOValue
{
public:
    // Emptiness is asked first because front() must not be called on an empty address. The base
    // class still has to agree, so this narrows its rule and never widens it.
    bool IsAddressAccepted(const DIOValue& other) const override
    {
        return (other.IsEmpty() || other.GetAddress().front() == 'D') && DIOValue::IsAddressAccepted(other);
    }
};

// A project on the A CPU driver with a name list, and a caller's field with its controls.
class IOBrowser : public testing::Test
{
protected:
    void SetUp() override
    {
        UseShippedDrivers();
        ASSERT_TRUE(m_main.NewProjectFor(kModel, DriverSelection("ACPU32", "Orlan A CPU", "OrlanA")));
        // The tests need the naming of controller 1 to be of this class, because only through it
        // are the project list and the name server reached.
        m_naming = dynamic_cast<IONamingDrvInt*>(GetProject()->GetIONaming(1));
        ASSERT_NE(m_naming, nullptr);
        DIONamingContainer* list = m_naming->GetProjectList();
        for (const Entry& entry : kList) {
            DIONaming record;
            record.m_address.SetText(entry.address);
            record.m_name.SetText(entry.name);
            record.m_comment.SetText(entry.comment);
            ASSERT_NE(list->AddCopy(record), nullptr);
        }
        // The field gets its controller before it is bound, so a browser starts at controller 1.
        // The null arguments are controls this caller doesn't have.
        m_field.SetController(1);
        m_caller.Attach(nullptr, m_address, nullptr, nullptr, nullptr, m_name, &m_field);
    }
    // Runs before the members are destroyed, so the saved sort mode and the project can still be
    // used here.
    ~IOBrowser() override
    {
        CDiaIOBrowser::SetSortMode(m_sortMode);
        m_main.SetCurrentProject(nullptr);
        ResetTestSettings();
    }

    std::vector<std::string> Column(const CDiaIOBrowser& browser, int column) const
    {
        std::vector<std::string> cells;
        for (int row = 0; row < browser.List().GetItemCount(); ++row)
            cells.push_back(browser.List().GetItemText(row, column));
        return cells;
    }

    // Read while the fixture is constructed, before a test body can set another mode.
    const int m_sortMode = CDiaIOBrowser::GetSortMode();
    RecordingUserInteraction m_user;
    DMain m_main;
    IONamingDrvInt* m_naming = nullptr;
    QWidget m_window;
    // Both edits are children of the window, which deletes them; the window must stay declared
    // before them. The binder keeps pointers to them and to the field, and as the last member it
    // is destroyed first.
    CIOEdit* m_address = new CIOEdit(&m_window);
    QLineEdit* m_name = new QLineEdit(&m_window);
    DRegisterOnly m_field;
    IOFieldBinder m_caller;
};

TEST_F(IOBrowser, AHeaderClickSortsTheProjectListByThatColumn)
{
    CDiaIOBrowser::SetSortMode(CDiaIOBrowser::kByName);
    CDiaIOBrowser browser(m_caller);
    // Every entry of the project's own list is listed, whatever the field takes.
    EXPECT_EQ(Column(browser, CDiaIOBrowser::kColumnName), (std::vector<std::string>{"alpha", "Pump", "Valve_Main"}));
    struct Case
    {
        int column;
        int mode;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        // The driver's address order.
        {CDiaIOBrowser::kColumnAddress, CDiaIOBrowser::kByAddress, {"Valve_Main", "Pump", "alpha"}},
        {CDiaIOBrowser::kColumnComment, CDiaIOBrowser::kByComment, {"Valve_Main", "alpha", "Pump"}},
        {CDiaIOBrowser::kColumnName, CDiaIOBrowser::kByName, {"alpha", "Pump", "Valve_Main"}},
    };
    for (const Case& c : cases) {
        // Emitting the header's signal stands in for a mouse click. The same browser is used for
        // all cases, so each click has to fill the list anew, without adding columns to the three
        // it has.
        Q_EMIT browser.List().header()->sectionClicked(c.column);
        EXPECT_EQ(CDiaIOBrowser::GetSortMode(), c.mode);
        EXPECT_EQ(Column(browser, CDiaIOBrowser::kColumnName), c.names) << c.column;
        EXPECT_EQ(browser.List().GetColumnCount(), 3);
    }
}

TEST_F(IOBrowser, FindTakesTheExactTextThenABeginningThenAnInsideInAnyCase)
{
    CDiaIOBrowser::SetSortMode(CDiaIOBrowser::kByName);
    CDiaIOBrowser browser(m_caller);
    struct Case
    {
        int column;
        const char* text;
        const char* name;  // null: nothing found
    };
    // The steps can be told apart here: "Pump" matches exactly, "pu" and "d2" only as a beginning,
    // "lph" and "100" only inside. An empty text finds nothing, although it would be the beginning
    // of every name.
    const Case cases[] = {
        {CDiaIOBrowser::kColumnName, "Pump", "Pump"},
        {CDiaIOBrowser::kColumnName, "pu", "Pump"},
        {CDiaIOBrowser::kColumnName, "VALVE", "Valve_Main"},
        {CDiaIOBrowser::kColumnName, "Valve_Main", "Valve_Main"},
        {CDiaIOBrowser::kColumnName, "lph", "alpha"},
        {CDiaIOBrowser::kColumnAddress, "D10", "Pump"},
        {CDiaIOBrowser::kColumnAddress, "d2", "alpha"},
        {CDiaIOBrowser::kColumnAddress, "100", "Valve_Main"},
        {CDiaIOBrowser::kColumnName, "xyz", nullptr},
        {CDiaIOBrowser::kColumnName, "", nullptr},
    };
    for (const Case& c : cases) {
        const int row = browser.Find(c.column, QString::fromLatin1(c.text));
        if (!c.name) {
            EXPECT_EQ(row, -1) << c.text;
            continue;
        }
        ASSERT_GE(row, 0) << c.text;
        EXPECT_EQ(browser.List().GetItemText(row, CDiaIOBrowser::kColumnName), c.name);
        // Find not only returns the row but also selects it, which the OK and Cancel tests rely
        // on.
        EXPECT_EQ(browser.List().GetSingleSelection(), row);
    }
}

// Two rules at once: M7 is left out because the field takes only D addresses, which isn't so for
// the project's own list, and sorting by comment turns into sorting by name, as this server
// supplies no comments.
TEST_F(IOBrowser, ANameServerListsOnlyWhatTheFieldTakesInNameOrderEvenByComment)
{
    auto server = std::make_shared<ListNameServer>();
    m_naming->SetNameServer(server);
    CDiaIOBrowser::SetSortMode(CDiaIOBrowser::kByComment);
    CDiaIOBrowser browser(m_caller);
    EXPECT_EQ(Column(browser, CDiaIOBrowser::kColumnName), (std::vector<std::string>{"Level"}));
    EXPECT_EQ(browser.List().GetSortColumn(), CDiaIOBrowser::kColumnName);
    m_naming->SetNameServer(nullptr);
}

// The project has a driver for the first controller only. The field asks for controller 2, so the
// browser must switch to 1 and disable the button of the other.
TEST_F(IOBrowser, AControllerWithoutDriverFallsBackToTheFirst)
{
    m_field.SetController(2);
    CDiaIOBrowser browser(m_caller);
    EXPECT_EQ(browser.GetChosenController(), 1u);
    EXPECT_FALSE(Control<QRadioButton>(browser, CDiaIOBrowser::IDC_CONTROLLER2)->isEnabled());
    EXPECT_TRUE(Control<QRadioButton>(browser, CDiaIOBrowser::IDC_CONTROLLER1)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(browser, CDiaIOBrowser::IDC_CONTROLLER1)->text().startsWith(QStringLiteral("1: ")));
}

TEST_F(IOBrowser, TheStoredPlacementIsTopLeftBottomRight)
{
    struct Case
    {
        const char* stored;
        bool moved;
    };
    // The numbers are top, left, bottom, right: "100,50,700,650" puts the corner at x 50, y 100
    // and gives a width of 650 - 50 = 600 and a height of 700 - 100 = 600. Empty, unreadable or
    // incomplete texts are ignored.
    for (const Case c : {Case{"100,50,700,650", true}, Case{"", false}, Case{"abc", false}, Case{"1,2,3", false}}) {
        Profile::WriteString("Position", "IOBrowser", c.stored);
        CDiaIOBrowser browser(m_caller);
        browser.show();
        if (c.moved) {
            EXPECT_EQ(browser.frameGeometry().topLeft(), QPoint(50, 100)) << c.stored;
            EXPECT_EQ(browser.frameGeometry().width(), 600) << c.stored;
            EXPECT_EQ(browser.frameGeometry().height(), 600) << c.stored;
        } else {
            EXPECT_NE(browser.frameGeometry().topLeft(), QPoint(50, 100)) << c.stored;
        }
        browser.reject();
        // Cancel saves the placement too. Bottom and right are computed from the size, because
        // QRect's own bottom() and right() are one less.
        const QRect frame = browser.frameGeometry();
        EXPECT_EQ(Profile::GetString("Position", "IOBrowser"),
                  QStringLiteral("%1,%2,%3,%4")
                      .arg(frame.top())
                      .arg(frame.left())
                      .arg(frame.top() + frame.height())
                      .arg(frame.left() + frame.width())
                      .toStdString());
    }
}

TEST_F(IOBrowser, OkWritesAChosenRowIntoTheCallersControls)
{
    CDiaIOBrowser browser(m_caller);
    browser.show();
    const int row = browser.Find(CDiaIOBrowser::kColumnName, QStringLiteral("Pump"));
    ASSERT_GE(row, 0);
    // Find selects the row from code; the signal reports it as the user's choice, upon which the
    // browser copies the entry into its own edits.
    Q_EMIT browser.List().selectionChangedByUser();
    EXPECT_EQ(Control<QLineEdit>(browser, CDiaIOBrowser::IDC_NAME)->text(), QStringLiteral("Pump"));
    browser.accept();
    EXPECT_EQ(browser.result(), QDialog::Accepted);
    EXPECT_EQ(m_address->text(), QStringLiteral("D10"));
    EXPECT_EQ(m_name->text(), QStringLiteral("Pump"));
}

TEST_F(IOBrowser, CancelAndAnInvalidOkLeaveTheCallerAsItWas)
{
    m_field.SetText("D20");
    // Brings the field's D20 into the caller's edit, so that there is something to restore.
    m_caller.UpdateData(false);
    {
        CDiaIOBrowser browser(m_caller);
        browser.show();
        ASSERT_GE(browser.Find(CDiaIOBrowser::kColumnName, QStringLiteral("Pump")), 0);
        Q_EMIT browser.List().selectionChangedByUser();
        // Picking a row already changes the caller's field while the browser is open. Cancel
        // therefore has to put the old address back; simply closing wouldn't be enough.
        EXPECT_EQ(m_field.GetText(), "D10");
        browser.reject();
    }
    EXPECT_EQ(m_field.GetText(), "D20");
    EXPECT_EQ(m_address->text(), QStringLiteral("D20"));

    CDiaIOBrowser browser(m_caller);
    browser.show();
    auto* address = Control<CIOEdit>(browser, CDiaIOBrowser::IDC_ADDRESS);
    address->setText(QStringLiteral("M100"));  // an address the field refuses
    // The field takes no M address, so OK must report it and keep the browser open. The Cancel
    // after it shows that the failed attempt left nothing behind in the field or the edit.
    browser.accept();
    EXPECT_TRUE(browser.isVisible());
    EXPECT_FALSE(m_user.Messages().empty());
    browser.reject();
    EXPECT_EQ(m_field.GetText(), "D20");
    EXPECT_EQ(m_address->text(), QStringLiteral("D20"));
}

} // namespace
