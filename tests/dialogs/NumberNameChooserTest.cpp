/*
 * Tests the link between an editable number combo and a name list that describe the same objects,
 * blocks in one test and message libraries in the other. Loading fills both lists and picks the
 * name for the number already entered; after that a change in either control moves the other. The
 * tests type real keys and raise the activated signal themselves, because the chooser reacts to
 * what a user does. Objects without a name appear only among the numbers, and equal names lead to
 * the first object that has them.
 */
#include "dialogs/objects/NumberNameChooser.h"
#include "model/DBlock.h"
#include "model/DGrObject.h"
#include "model/DTextLibrary.h"
#include "tests/support/ObjectSheetFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A number combo and a name list on one window, chosen from as a user does.
class NumberNameChooserTest : public ObjectSheetFixture
{
protected:
    // The combo has to be editable before Type is used, since it has a line edit only then.
    NumberNameChooserTest()
    {
        numbers->setEditable(true);
        chooser = new NumberNameChooser(*numbers, *names);
    }

    // Key events raise the signals of user editing, which setting the text from code would not all
    // do.
    void Type(const char* text)
    {
        // Emptied as a user does it, so that an empty number is typed too.
        numbers->lineEdit()->selectAll();
        QTest::keyClick(numbers->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(numbers->lineEdit(), QString::fromLatin1(text));
    }
    // Setting the index from code does not raise activated, so the signal is sent by hand, as a
    // click in the list would.
    void ChooseName(const char* name)
    {
        names->setCurrentIndex(names->findText(QString::fromLatin1(name)));
        Q_EMIT names->activated(names->currentIndex());
    }
    QStringList Items(const QComboBox& combo) const
    {
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << combo.itemText(i);
        return items;
    }
    void AddTable(std::uint32_t number, const char* name)
    {
        // The flag for a language table is derived from the number, so a test only chooses the
        // number: 1000 makes a language table, 5 a message library.
        DTextLibraryTable table(number >= DTextLibraryTable::kFirstUserLanguage);
        table.SetNumber(number);
        table.m_descr.SetText(name);
        ASSERT_NE(Project().Get<DTextLibrary>(DProject::kTextLibrary)->AddTable(table), nullptr);
    }

    // Declared before the combos because it is their parent and deletes them when it is destroyed.
    QWidget window;
    QComboBox* numbers = new QComboBox(&window);
    QComboBox* names = new QComboBox(&window);
    NumberNameChooser* chooser;
};

TEST_F(NumberNameChooserTest, BlocksAreChosenByNumberOrByTheFirstOfEqualNames)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    struct Named { std::uint32_t number; const char* name; };
    for (const Named& row : {Named{12, "Pumps"}, Named{20, "Valves"}, Named{30, "Pumps"}, Named{40, ""}}) {
        DBlock* made = GetBlockContainer()->CreateBlock(row.number, true);
        ASSERT_NE(made, nullptr);
        made->GetNameField().SetText(row.name);
    }
    // Entered before loading, so that LoadBlocks finds the number and preselects its name, Valves.
    numbers->setEditText(QStringLiteral("20"));
    chooser->LoadBlocks();
    // Block 0, the fixture's block 7 and the model's own blocks are there too; the unnamed ones only
    // as numbers.
    EXPECT_EQ(Items(*numbers).mid(0, 6).join(u','), QStringLiteral("0,7,12,20,30,40"));
    EXPECT_FALSE(Items(*names).contains(QString()));
    EXPECT_EQ(Items(*names).count(QStringLiteral("Pumps")), 2);
    EXPECT_EQ(names->currentText(), QStringLiteral("Valves"));

    struct Case { const char* typed; const char* name; };
    // An unknown number and an unnamed block both leave the name empty, and a leading space does
    // not hinder the lookup. The typed text must stay as it is, or the user could not go on
    // typing.
    for (const Case& row : {Case{"12", "Pumps"}, Case{"999", ""}, Case{"40", ""}, Case{" 20", "Valves"},
                            Case{"", ""}}) {
        SCOPED_TRACE(row.typed);
        Type(row.typed);
        EXPECT_EQ(names->currentText().toStdString(), row.name);
        EXPECT_EQ(numbers->currentText().toStdString(), row.typed);
    }
    // A name gives the first block of that name; choosing from the number list moves the name.
    ChooseName("Pumps");
    EXPECT_EQ(numbers->currentText(), QStringLiteral("12"));
    // Index 3 is block 20 in the list checked above, after 0, 7 and 12.
    numbers->setCurrentIndex(3);
    Q_EMIT numbers->activated(3);
    EXPECT_EQ(names->currentText(), QStringLiteral("Valves"));
}

TEST_F(NumberNameChooserTest, MessageLibrariesLeaveOutTheLanguageTables)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    // Tables 1 and 5 share a name, 2 has none and 1000 is a language table, so three numbers but
    // only two names are expected.
    AddTable(1, "Alarms");
    AddTable(2, "");
    AddTable(5, "Alarms");
    AddTable(1000, "English");
    numbers->setEditText(QStringLiteral("5"));
    chooser->LoadMessageLibraries();
    EXPECT_EQ(Items(*numbers).join(u','), QStringLiteral("1,2,5"));
    EXPECT_EQ(Items(*names).join(u','), QStringLiteral("Alarms,Alarms"));
    EXPECT_EQ(names->currentText(), QStringLiteral("Alarms"));

    // Each text clears the name for its own reason: 2 has no name, "x2" is no number, 1000 exists
    // but is left out as a language table, and 7 does not exist.
    for (const char* typed : {"2", "x2", "1000", "7"}) {
        SCOPED_TRACE(typed);
        Type(typed);
        EXPECT_EQ(names->currentIndex(), -1);
    }
    // Two tables carry this name; the lower number, 1, is the one taken.
    ChooseName("Alarms");
    EXPECT_EQ(numbers->currentText(), QStringLiteral("1"));
}

} // namespace
