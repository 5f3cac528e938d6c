/*
 * Checks the dialogs that rewrite I/O addresses throughout a project: the I/O change, its
 * confirmation dialog and the station change. Each test builds a project whose numeric displays
 * carry given addresses, runs a dialog through its controls and compares the addresses and
 * messages afterwards. The confirmation dialog is also driven directly, with references that a
 * collector has gathered from the project beforehand. Expected addresses stand in the order in
 * which the displays were created, because the fixture reads them back through its own list of
 * objects.
 */
#include "dialogs/items/CDiaConfirmIOChange.h"
#include "dialogs/items/CDiaIOChange.h"
#include "dialogs/items/CDiaQLNPStationChange.h"
#include "drivers/CRefIOCollector.h"
#include "model/DBlockContainer.h"
#include "model/DGrValueKinds.h"
#include "model/ProjectAccessors.h"
#include "tests/project/ShippedDriverProjects.h"
#include "uikit/DialogBuilder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A monochrome model with numeric tables.
constexpr std::uint32_t kTarvik60 = 112;

// A project whose graphic block holds one numeric display per address.
class IOChangeTest : public ShippedDriverProjects
{
protected:
    // Starts a new project and appends one display per address to both the block and m_objects. It
    // does not empty m_objects, so a test that calls it again has to clear the list first. The
    // block owns the displays, and the pointers are taken before ownership moves.
    void Make(const std::vector<std::string>& addresses)
    {
        DProject& project = NewProject(kTarvik60);
        DGraphicBlock* block = NewGraphicBlock(project);
        ASSERT_NE(block, nullptr);
        for (const std::string& address : addresses) {
            auto numeric = std::make_unique<DGrAnaNumeric>();
            numeric->GetIO()->SetText(address);
            m_objects.push_back(numeric.get());
            ASSERT_TRUE(block->AddTail(std::move(numeric)));
        }
    }

    std::vector<std::string> Addresses() const
    {
        std::vector<std::string> addresses;
        for (DGrAnaNumeric* object : m_objects)
            addresses.push_back(object->GetIO()->GetText());
        return addresses;
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const MessageRequest& message : m_user.Messages())
            texts.push_back(message.text);
        return texts;
    }

    // Sets the text in one go, without key events. The return type has to be void because
    // ASSERT_NE returns without a value.
    static void Type(QWidget& dialog, int id, const char* text)
    {
        auto* edit = Control<QLineEdit>(dialog, id);
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromLatin1(text));
    }

    static void Click(QWidget& dialog, int id)
    {
        auto* button = Control<QAbstractButton>(dialog, id);
        ASSERT_NE(button, nullptr);
        button->click();
    }

    // One Start of the I/O change dialog with the entries.
    void RunChange(const char* from, const char* end, const char* to, bool range, bool selected = false)
    {
        // A new dialog for each run, so no entry or option is left over from the one before. The
        // end address is entered only for a range; otherwise the argument is ignored.
        CDiaIOChange dialog;
        dialog.show();
        if (range)
            Click(dialog, CDiaIOChange::IDC_RANGE);
        if (selected)
            Click(dialog, CDiaIOChange::IDC_SELECTED_OBJECTS);
        Type(dialog, CDiaIOChange::IDC_FROM, from);
        if (range)
            Type(dialog, CDiaIOChange::IDC_END, end);
        Type(dialog, CDiaIOChange::IDC_TO, to);
        Click(dialog, 1);
        EXPECT_TRUE(dialog.isVisible());  // Start never closes it
        dialog.reject();
    }

    std::vector<DGrAnaNumeric*> m_objects;
};

// Without confirmation Start changes every reference and says only "Done."; a single change moves
// one address, a range moves each address by its distance and keeps data types and index
// registers; addresses outside the range stay.
TEST_F(IOChangeTest, StartMovesTheAddressesAndKeepsTypesAndIndexRegisters)
{
    struct Case
    {
        const char* from;
        const char* end;
        const char* to;
        bool range;
        std::vector<std::string> expected;
    };
    // A range moves by the distance between From and To. D10 to D100 is 90, so D12:FLOAT becomes
    // D102:FLOAT and D13I1 becomes D103I1, while D9 and D20 lie outside D10..D14 and stay. A range
    // of one address, D11..D11, moves only D11, just as the single change moves only D10.
    const Case cases[] = {
        {"D10", "", "D100", false, {"D100", "D11", "D12:FLOAT", "D13I1", "D20", "D9"}},
        {"D10", "D14", "D100", true, {"D100", "D101", "D102:FLOAT", "D103I1", "D20", "D9"}},
        {"D11", "D11", "D50", true, {"D10", "D50", "D12:FLOAT", "D13I1", "D20", "D9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.end + " -> " + c.to);
        // Make appends, so without this Addresses would also go through the displays of the
        // previous case.
        m_objects.clear();
        m_user.Clear();
        Make({"D10", "D11", "D12:FLOAT", "D13I1", "D20", "D9"});
        RunChange(c.from, c.end, c.to, c.range);
        EXPECT_EQ(Addresses(), c.expected);
        EXPECT_EQ(Messages(), std::vector<std::string>{"Done."});
    }
}

// Refused entries keep the project as it was and name the fault.
TEST_F(IOChangeTest, RefusedEntriesChangeNothing)
{
    struct Case
    {
        const char* from;
        const char* end;
        const char* to;
        const char* message;
    };
    // One row for each refusal: end before start, different types of From and End, different sizes
    // of From and To, and a missing From or To.
    const Case cases[] = {
        {"D20", "D10", "D100", "Undefined validation error."},
        {"D10", "M13", "D100", "The From and the End I/O have different types: Start I/O"},
        {"D10", "D13", "M100", "The From and the To I/O have different size: Start I/O"},
        {"", "D13", "D100", "From I/O not valid: Start I/O"},
        {"D10", "D13", "", "To I/O not valid: Move to I/O"},
    };
    // Built once for all rows, since a refused change must leave the addresses as they are for the
    // next one.
    Make({"D10", "D11", "D12:FLOAT", "D13I1", "D20", "D9"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.end + " -> " + c.to);
        m_user.Clear();
        RunChange(c.from, c.end, c.to, true);
        EXPECT_EQ(Addresses(), (std::vector<std::string>{"D10", "D11", "D12:FLOAT", "D13I1", "D20", "D9"}));
        ASSERT_EQ(m_user.Messages().size(), 1u);
        EXPECT_EQ(m_user.Messages()[0].text, c.message);
    }
}

// A numeric table whose own I/O lies before the range keeps it, though its later registers fall
// inside the range.
TEST_F(IOChangeTest, ATableStartingBeforeTheRangeIsNotMoved)
{
    Make({"D10"});
    auto table = std::make_unique<DGrNumericTable>();
    table->GetIO()->SetText("D8");
    DGrNumericTable& kept = *table;
    ASSERT_TRUE(GetBlockContainer()->FindBlock(12)->AddTail(std::move(table)));
    // The distance is 100 - 9 = 91, so D10 becomes D101. It shows that the change did run and that
    // D8 was left out by the range, not by a refusal.
    RunChange("D9", "D14", "D100", true);
    EXPECT_EQ(Addresses(), std::vector<std::string>{"D101"});
    EXPECT_EQ(kept.GetIO()->GetText(), "D8");
}

// "Selected objects" while no view with a selection is active finds nothing.
TEST_F(IOChangeTest, SelectedObjectsWithoutASelectingViewFindNothing)
{
    Make({"D10"});
    RunChange("D10", "", "D100", false, true);
    EXPECT_EQ(Addresses(), std::vector<std::string>{"D10"});
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages()[0].text, "No references found.");
    EXPECT_EQ(m_user.Messages()[0].caption, "I/O change");
}

// The confirmation shows each reference with its proposal; Cancel after two Yes keeps both, and
// Yes to all changes the rest.
TEST_F(IOChangeTest, ConfirmationAppliesWhatWasAnswered)
{
    Make({"D10", "D11", "D12", "D13I1"});
    // Collects the references in D10..D14 and opens the confirmation on the first one, then hands
    // over to answer. The ASSERTs leave only this lambda, not the test.
    const auto run = [&](auto&& answer) {
        CRefIOCollector collector;
        DIOValue from, end, to;
        from.SetText("D10");
        end.SetText("D14");
        to.SetText("D100");
        collector.SetExpandRegisterRuns(false);
        // The range is set before the project is asked for its references, so the collector
        // already knows which ones to take.
        ASSERT_TRUE(collector.SetRange(from, end));
        m_main.GetCurrentProject()->CollectIOReferences(collector);
        CDiaConfirmIOChange dialog(collector, from, end, to, true);
        ASSERT_TRUE(dialog.Begin());
        EXPECT_EQ(Control<QLineEdit>(dialog, CDiaConfirmIOChange::IDC_FROM_ADDRESS)->text().toStdString(), "D10@1");
        EXPECT_EQ(Control<QLineEdit>(dialog, CDiaConfirmIOChange::IDC_TO_ADDRESS)->text().toStdString(), "D100@1");
        answer(dialog);
    };
    // Each answer moves on to the next reference: D10 is changed, D11 skipped, D12 changed. The
    // dialog then stands on D13I1, whose index register is shown on its own and is the same on
    // both sides. Cancelling there keeps D100 and D102 and gives no closing message.
    run([&](CDiaConfirmIOChange& dialog) {
        Click(dialog, CDiaConfirmIOChange::IDC_YES);
        Click(dialog, CDiaConfirmIOChange::IDC_NO);
        Click(dialog, CDiaConfirmIOChange::IDC_YES);
        EXPECT_EQ(Control<QLineEdit>(dialog, CDiaConfirmIOChange::IDC_FROM_INDEX)->text().toStdString(), "I1");
        EXPECT_EQ(Control<QLineEdit>(dialog, CDiaConfirmIOChange::IDC_TO_INDEX)->text().toStdString(), "I1");
        Click(dialog, 2);
        EXPECT_EQ(dialog.result(), CDiaConfirmIOChange::kCancelled);
    });
    EXPECT_EQ(Addresses(), (std::vector<std::string>{"D100", "D11", "D102", "D13I1"}));
    EXPECT_TRUE(m_user.Messages().empty());
}

// Station change: no station to 3, 3 to none, 3 to 5 passes over other stations; a station that is
// no number is refused before anything changes.
TEST_F(IOChangeTest, StationChangeRewritesThePrefixOfTheFromStation)
{
    struct Case
    {
        const char* from;
        const char* to;
        std::vector<std::string> before;
        std::vector<std::string> after;
        const char* message;
    };
    // "None" and "none" both mean an address without a prefix, so going to station 3 adds "3>" and
    // going back removes it. In the third row only 3>D101 is rewritten, although 4>D100 comes
    // first. The last row has to leave the address alone and report the entry.
    const Case cases[] = {
        {"None", "3", {"D100"}, {"3>D100"}, "Done."},
        {"3", "none", {"3>D100"}, {"D100"}, "Done."},
        {"3", "5", {"4>D100", "3>D101"}, {"4>D100", "5>D101"}, "Done."},
        {"3", "abc", {"3>D100"}, {"3>D100"}, "Invalid station"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        m_objects.clear();
        m_user.Clear();
        Make(c.before);
        // Confirms that the prefixed addresses were taken over as written; otherwise the
        // comparison after the change would prove nothing.
        ASSERT_EQ(Addresses(), c.before);
        CDiaQLNPStationChange dialog;
        // The stations are entered as free text, so a value that is in neither list, such as
        // "abc", can be tried as well.
        Control<QComboBox>(dialog, CDiaQLNPStationChange::IDC_FROM_STATION)->setEditText(QString::fromLatin1(c.from));
        Control<QComboBox>(dialog, CDiaQLNPStationChange::IDC_TO_STATION)->setEditText(QString::fromLatin1(c.to));
        Click(dialog, 1);
        EXPECT_EQ(Addresses(), c.after);
        ASSERT_EQ(m_user.Messages().size(), 1u);
        EXPECT_EQ(m_user.Messages()[0].text, c.message);
    }
}

// With confirmation a station change shows the reference and its new prefix.
TEST_F(IOChangeTest, StationChangeConfirmationShowsTheNewStation)
{
    Make({"3>D100", "4>D100"});
    CRefIOCollector collector;
    // No range is set here, so picking out station 3 is left to the dialog, which gets the old and
    // the new station as numbers.
    m_main.GetCurrentProject()->CollectIOReferences(collector);
    CDiaConfirmIOChange dialog(collector, 3, 5, true);
    ASSERT_TRUE(dialog.Begin());
    EXPECT_EQ(Control<QLineEdit>(dialog, CDiaConfirmIOChange::IDC_FROM_ADDRESS)->text().toStdString(), "3>D100@1");
    EXPECT_EQ(Control<QLineEdit>(dialog, CDiaConfirmIOChange::IDC_TO_ADDRESS)->text().toStdString(), "5>D100@1");
    // Only 3>D100 belongs to station 3, so one Yes answers everything and the run ends with
    // "Done.". The reference on station 4 is never offered and keeps its prefix.
    Click(dialog, CDiaConfirmIOChange::IDC_YES);
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(Addresses(), (std::vector<std::string>{"5>D100", "4>D100"}));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Done."});
}

}  // namespace
