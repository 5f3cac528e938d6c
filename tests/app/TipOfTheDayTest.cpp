/*
 * Checks the tip dialog and the licence viewer against small text files written into a program
 * folder made for each test. The tip tests follow the reading position through the profile: a
 * dialog stores where it stopped together with a stamp of the file, and the next dialog goes on
 * from there. Others cover the choice of file by language, missing or tipless files, the start-up
 * setting and the menu command. The licence tests look at line ends and at the message for a
 * missing file.
 */
#include "tests/app/AppTestSupport.h"

#include "app/CLicense.h"
#include "app/CTipDlg.h"
#include "tests/support/ScopedProgramFolder.h"
#include "uikit/CommandIds.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <fstream>

namespace {

// Only the first and last lines count as tips; the empty line, those starting with a space or tab
// and the one starting with a semicolon are passed over.
const std::string kTips = "First tip\n\n   indented\n\tTabbed\n;comment\nSecond tip\n";

} // namespace

// Each test has a program folder of its own for the tips and licence files.
class TipOfTheDay : public AppTest
{
protected:
    // Binary mode keeps each "\n" a single byte, on which the stored file position and the licence
    // line ends depend. The temporary stream closes at the end of the statement, so the file is
    // complete before a dialog opens it.
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_folder.Path() / name, std::ios::binary) << text;
    }

    // The tips one dialog shows: its first and then count - 1 more with "Next Tip".
    static std::vector<std::string> Tips(int count)
    {
        // Each call builds a new dialog, so successive calls also exercise the position kept in
        // the profile. The first tip is there without a click, so even a count of 0 returns one.
        CTipDlg dialog;
        std::vector<std::string> tips{dialog.GetTip()};
        while (int(tips.size()) < count) {
            Control<QPushButton>(dialog, CTipDlg::IDC_NEXTTIP)->click();
            tips.push_back(dialog.GetTip());
        }
        return tips;
    }

    ScopedProgramFolder m_folder;
};

TEST_F(TipOfTheDay, SkipsBlankAndMarkedLinesAndStartsAgainAfterTheLast)
{
    Write("tips.txt", kTips);
    EXPECT_EQ(Tips(3), (std::vector<std::string>{"First tip\n", "Second tip\n", "First tip\n"}));
}

TEST_F(TipOfTheDay, ALongLineIsReadInPiecesOf999Characters)
{
    Write("tips.txt", std::string(1500, 'x') + "\n");
    // The 1500 characters split into 999 and 501, and the line end comes with the last piece only.
    const std::vector<std::string> tips = Tips(2);
    EXPECT_EQ(tips[0], std::string(999, 'x'));
    EXPECT_EQ(tips[1], std::string(501, 'x') + "\n");
}

// The position is kept for the next dialog of the run, until the file changes.
TEST_F(TipOfTheDay, GoesOnWhereThePreviousDialogStoppedUntilTheFileChanges)
{
    Write("tips.txt", kTips);
    EXPECT_EQ(Tips(1).front(), "First tip\n");
    // "First tip" and its line end take 10 bytes, so reading goes on right behind them.
    EXPECT_EQ(Profile::GetInt("Tip", "FilePos", -1), 10);
    const std::string stamp = Profile::GetString("Tip", "TimeStamp");
    EXPECT_FALSE(stamp.empty());
    EXPECT_EQ(stamp.find('\n'), std::string::npos);
    EXPECT_EQ(Tips(1).front(), "Second tip\n");

    const auto file = m_folder.Path() / "tips.txt";
    // Only the write time moves, two days back, and the content stays the same; an older time
    // counts as a change just as a newer one would.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - std::chrono::hours(48));
    EXPECT_EQ(Tips(1).front(), "First tip\n");
    EXPECT_NE(Profile::GetString("Tip", "TimeStamp"), stamp);
}

// A language table "lang<x>.txt" has its tips in "lang<x>.tips.txt", else the program's own.
TEST_F(TipOfTheDay, TakesTheLanguageTablesTipsAndFallsBackToTheProgramsOwn)
{
    Write("tips.txt", "English tip\n");
    Profile::WriteString("General", "Language_DLL", "langde.txt");
    // The language is already set, but its tips file is not there yet, so the program's own is
    // used.
    EXPECT_EQ(Tips(1).front(), "English tip\n");
    Write("langde.tips.txt", "Deutscher Tipp\n");
    EXPECT_EQ(Tips(1).front(), "Deutscher Tipp\n");
    // The value "EXE" stands for the program's own language, so the German tips are left aside
    // although their file still exists.
    Profile::WriteString("General", "Language_DLL", "EXE");
    EXPECT_EQ(Tips(1).front(), "English tip\n");
}

TEST_F(TipOfTheDay, WithoutATipsFileSaysSoAndStoresNoPosition)
{
    {
        // The inner block destroys the dialog before the profile is read, so a position stored on
        // closing would show up too.
        CTipDlg dialog;
        EXPECT_EQ(dialog.GetTip(), "Tips file does not exist in the prescribed directory");
        EXPECT_FALSE(Control<QPushButton>(dialog, CTipDlg::IDC_NEXTTIP)->isEnabled());
    }
    // The -1 is the default handed to GetInt and comes back only if no position was stored.
    EXPECT_EQ(Profile::GetInt("Tip", "FilePos", -1), -1);
}

// One pass over a file without a tip line ends the reading.
TEST_F(TipOfTheDay, AFileWithoutTipsEndsAfterOnePass)
{
    Write("tips.txt", "\n;only comments\n  and indented\n");
    CTipDlg dialog;
    EXPECT_EQ(dialog.GetTip(), "Trouble reading the tips file");
    EXPECT_EQ(Control<QLabel>(dialog, CTipDlg::IDC_TIPSTRING)->text(), QStringLiteral("Trouble reading the tips file"));
    EXPECT_FALSE(Control<QPushButton>(dialog, CTipDlg::IDC_NEXTTIP)->isEnabled());
}

// "Close" stores the check box; Esc leaves the setting as it was.
TEST_F(TipOfTheDay, CloseStoresShowAtStartUpAndEscapeKeepsIt)
{
    Write("tips.txt", kTips);
    {
        CTipDlg dialog;
        // With nothing stored yet, the tip is shown at start-up.
        EXPECT_TRUE(dialog.ShowsAtStartup());
        Control<QCheckBox>(dialog, CTipDlg::IDC_STARTUP)->setChecked(false);
        dialog.reject();
    }
    EXPECT_EQ(Profile::GetInt("Tip", "StartUp", -1), -1);
    {
        CTipDlg dialog;
        Control<QCheckBox>(dialog, CTipDlg::IDC_STARTUP)->setChecked(false);
        Control<QPushButton>(dialog, IDOK)->click();
    }
    // The stored value is the reverse of the check box: unchecked is kept as 1.
    EXPECT_EQ(Profile::GetInt("Tip", "StartUp", -1), 1);
    EXPECT_FALSE(CTipDlg().ShowsAtStartup());
}

// Help > Tip of the Day runs the dialog from the program's own menu.
TEST_F(TipOfTheDay, TheHelpMenuShowsTheTip)
{
    Write("tips.txt", kTips);
    StartApp();
    QString shown;
    // Armed before the command, because Run does not return while the modal dialog is open; the
    // timer fires inside the dialog's own event loop and closes it.
    QTimer::singleShot(0, [&shown] {
        if (auto* dialog = dynamic_cast<CTipDlg*>(QApplication::activeModalWidget())) {
            shown = Control<QLabel>(*dialog, CTipDlg::IDC_TIPSTRING)->text();
            dialog->reject();
        }
    });
    Run(ID_TIP_OF_THE_DAY);
    EXPECT_EQ(shown, QStringLiteral("First tip\n"));
}

TEST_F(TipOfTheDay, TheLicenceEndsEachLineWithCarriageReturnTwiceAndLineFeed)
{
    // One line ends in LF and the other in CR LF, and both must come out the same.
    Write("license.txt", "First line\nSecond line\r\n");
    CLicense license;
    EXPECT_EQ(license.GetText(), "First line\r\r\nSecond line\r\r\n");
    auto* text = Control<QPlainTextEdit>(license, CLicense::IDC_LICENSE_TEXT);
    // The edit control shows plain line breaks, without the doubled carriage returns of GetText.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("First line\nSecond line\n"));
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(m_user.Messages().empty());
}

TEST_F(TipOfTheDay, AMissingLicenceIsReportedAndTheViewerStaysEmpty)
{
    CLicense license;
    EXPECT_TRUE(license.GetText().empty());
    // Exactly one message is required before front() is read.
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_NE(m_user.Messages().front().text.find("license.txt"), std::string::npos);
}
