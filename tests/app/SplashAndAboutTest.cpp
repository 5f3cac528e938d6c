/*
 * Covers the splash window at start-up, the tip that follows it, the splash picture and its
 * export, the banner of the MDI area and the About box. The Splash fixture turns the splash on and
 * leaves StartApp to each test. Time moves through m_clock and idle work runs by hand, so closing
 * the splash and raising the tip can be checked one idle pass at a time. A modal dialog blocks its
 * caller, so a timer queued beforehand reads and closes it.
 */
#include "tests/app/AppTestSupport.h"

#include "app/CAboutDlg.h"
#include "app/CSplashWnd.h"
#include "app/CTipDlg.h"
#include "app/MdiClientBanner.h"
#include "core/ProgramVersion.h"
#include "platform/DibLayout.h"
#include "tests/support/ScopedProgramFolder.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/SteppedClock.h"
#include "uikit/CommandIds.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <iterator>

namespace {

bool HasRed(const QImage& image)
{
    // The match is exact, so the blended edge pixels of smoothed red letters do not count; one
    // pure red pixel is enough.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(255, 0, 0))
                return true;
    return false;
}

// The current folder for a test's scope.
class ScopedCurrentFolder
{
public:
    explicit ScopedCurrentFolder(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path())
    {
        // The initializer list has already saved the old folder when the body changes it.
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder() { std::filesystem::current_path(m_previous); }
    // A copy would restore the old folder a second time, at the end of its own life.
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

} // namespace

// The program started with its splash window, on a clock that moves only when the test says so,
// with a tips file beside it.
class Splash : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // An empty value lets the splash come up; "Yes" suppresses it. The setting and the tips
        // file are in place before a test calls StartApp.
        Profile::WriteString("Settings", "NoSplash", "");
        std::ofstream(m_folder.Path() / "tips.txt") << "Splash tip\n";
    }

    void TearDown() override
    {
        AppTest::TearDown();
        // Deferred deletions are delivered explicitly, because processEvents outside an event loop
        // does not carry them out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the idle work and answers the tip that came up on it, closed at once; empty for none.
    QString IdleTip()
    {
        QString shown;
        // Queued before OnIdle, since a tip dialog holds that call until it is closed and the
        // timer has to fire inside the dialog's own loop.
        QTimer::singleShot(0, [&shown] {
            if (auto* dialog = dynamic_cast<CTipDlg*>(QApplication::activeModalWidget())) {
                shown = QString::fromStdString(dialog->GetTip());
                dialog->reject();
            }
        });
        m_app->OnIdle();
        // Without a dialog the timer is still waiting. It has to fire here, while the local it
        // refers to exists.
        QCoreApplication::processEvents();
        return shown;
    }

    SteppedClock m_clock;
    ScopedProgramFolder m_folder;
};

TEST_F(Splash, AKeyPressClosesTheSplashAndTheTipComesUpAtTheNextIdleTime)
{
    StartApp();
    ASSERT_NE(m_app->GetSplash(), nullptr);
    EXPECT_TRUE(m_app->GetSplash()->isVisible());
    // With the splash still up and the clock unmoved, idle time brings no tip.
    EXPECT_EQ(IdleTip(), QString());

    // The key goes to the main frame, not to the splash, and a modifier alone is enough.
    QTest::keyClick(&Frame(), Qt::Key_Shift);
    EXPECT_EQ(m_app->GetSplash(), nullptr);
    EXPECT_TRUE(m_app->IsTipPending());
    EXPECT_EQ(IdleTip(), QStringLiteral("Splash tip\n"));
    EXPECT_FALSE(m_app->IsTipPending());
    // The tip comes once: showing it cleared the pending flag.
    EXPECT_EQ(IdleTip(), QString());
}

TEST_F(Splash, IdleTimeClosesTheSplashOnlyAfterThreeSeconds)
{
    StartApp();
    // The limit is exclusive: at 3000 ms the splash stays, at 3001 ms the next idle pass closes
    // it.
    m_clock.Advance(3000);
    EXPECT_EQ(IdleTip(), QString());
    ASSERT_NE(m_app->GetSplash(), nullptr);
    m_clock.Advance(1);
    // A plain OnIdle is enough, because the pass that closes the splash does not show the tip yet;
    // an open tip would block here with no timer to close it.
    m_app->OnIdle();
    EXPECT_EQ(m_app->GetSplash(), nullptr);
    EXPECT_EQ(IdleTip(), QStringLiteral("Splash tip\n"));
}

// Unticked "Show Tip on StartUp": the dialog is built (and reads its tip) but not shown.
TEST_F(Splash, TheTipStaysAwayWhenSwitchedOff)
{
    Profile::WriteInt("Tip", "StartUp", 1);
    StartApp();
    QTest::mouseClick(&Frame(), Qt::LeftButton);
    EXPECT_EQ(IdleTip(), QString());
    // "Splash tip" and its newline are 11 characters, so the position stands behind the first tip
    // and proves that it was read. The default of -1 would show that nothing was stored.
    EXPECT_EQ(Profile::GetInt("Tip", "FilePos", -1), 11);
}

TEST_F(Splash, NoSplashMeansNoTipAtStartUp)
{
    Profile::WriteString("Settings", "NoSplash", "Yes");
    StartApp();
    EXPECT_EQ(m_app->GetSplash(), nullptr);
    // Well past the three seconds, so the missing tip is not a matter of waiting longer.
    m_clock.Advance(5000);
    EXPECT_EQ(IdleTip(), QString());
    EXPECT_FALSE(m_app->IsTipPending());
}

TEST_F(Splash, TheCompanyNameAndVersionStandOverThePicture)
{
    CSplashWnd splash;
    const QImage picture = splash.Picture();
    ASSERT_EQ(picture.size(), QSize(420, 260));
    // White text (this brand) at the company name's place, the picture's blue around it.
    int white = 0;
    // The area is 100 x 16 = 1600 pixels. Asking for more than 20 pure white ones leaves room for
    // differences between fonts.
    for (int x = 20; x < 120; ++x)
        for (int y = 24; y < 40; ++y)
            white += picture.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
    EXPECT_GT(white, 20);
}

// "-savesplash" writes the picture into the current folder as a 4-bit bitmap.
TEST_F(AppTest, SaveSplashWritesAFourBitBitmap)
{
    const ScopedTempFolder folder("hmi-test-splash");
    {
        // The inner scope puts the old working folder back before the temporary one goes away.
        const ScopedCurrentFolder current(folder.Path());
        StartApp({"-savesplash"});
    }
    std::ifstream file(folder.Path() / "SETUP.BMP", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    // Guards the reads below: the file header takes 14 bytes and the DIB starts right behind it.
    ASSERT_GT(bytes.size(), 14u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(ReadLe32(bytes.data() + 2), bytes.size());
    const auto layout = ReadDibLayout(std::span(bytes).subspan(14));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->bitCount, 4);
    EXPECT_EQ(layout->width, 420u);
    EXPECT_EQ(layout->height, 260u);
    EXPECT_EQ(layout->colorCount, 16u);
}

TEST(MdiClientBanner, ShowsOnlyBetaAndInternalBuilds)
{
    EXPECT_EQ(MdiClientBanner::BannerText("Version 2.1 Beta 3", false), "Version 2.1 Beta 3");
    EXPECT_EQ(MdiClientBanner::BannerText("Version 2.1", false), "");
    EXPECT_EQ(MdiClientBanner::BannerText("Version 2.1 beta", false), "");
    EXPECT_EQ(MdiClientBanner::BannerText("Version 2.1", true), "For internal use only");

    // The empty text is the counter-check: the same area without a banner must show no red.
    for (const char* text : {"Version 2.1 Beta 3", ""}) {
        QMdiArea area;
        area.resize(600, 400);
        new MdiClientBanner(area, text);
        area.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(HasRed(area.grab().toImage()), *text != '\0') << text;
    }
}

// The program's own MDI area: a release version paints no banner.
TEST_F(AppTest, AReleaseVersionPaintsNoBanner)
{
    StartApp();
    // The pixel check means something only for a version text without "Beta", so that is settled
    // first.
    ASSERT_EQ(GetVersionText().find("Beta"), std::string::npos);
    EXPECT_FALSE(HasRed(Frame().MdiArea().grab().toImage()));
}

TEST_F(AppTest, AboutShowsTheVersionAndALegalNoticeWithItsAmpersand)
{
    ProgramVersion version = GetProgramVersion();
    version.legalCopyright = "Copyright (C) Tarvik & Sons";
    CAboutDlg about(version, "Version 9.9");
    EXPECT_EQ(about.windowTitle().toStdString(), "About " + version.fileDescription);
    auto* legal = Control<QLabel>(about, CAboutDlg::IDC_LEGAL);
    ASSERT_NE(legal, nullptr);
    EXPECT_EQ(legal->text(), QStringLiteral("Copyright (C) Tarvik & Sons"));
    EXPECT_EQ(legal->textFormat(), Qt::PlainText);
    EXPECT_EQ(legal->buddy(), nullptr);  // no mnemonic: the ampersand is a character
    EXPECT_EQ(Control<QLabel>(about, CAboutDlg::IDC_VERSION)->text(), QStringLiteral("Version 9.9"));
    EXPECT_FALSE(Control<QLabel>(about, CAboutDlg::IDC_ICON)->pixmap().isNull());
    // isHidden, because the dialog is never shown and isVisible would be false for every control.
    EXPECT_TRUE(Control<QPushButton>(about, CAboutDlg::IDC_LICENSE)->isHidden());
}

TEST_F(AppTest, HelpAboutOpensTheAboutBox)
{
    StartApp();
    // Stays empty if no About box comes up, and the comparison then fails.
    QString title;
    QTimer::singleShot(0, [&title] {
        if (auto* about = dynamic_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
            title = about->windowTitle();
            about->reject();
        }
    });
    Run(ID_APP_ABOUT);
    EXPECT_EQ(title.toStdString(), "About " + GetProgramVersion().fileDescription);
}
