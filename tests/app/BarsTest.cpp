/*
 * Tests the palette bar, the character box, the icon status bar and the progress text window as
 * single widgets, without starting the application. The progress functions are free functions that
 * work on one current window, so the last test also checks their answers before that window exists
 * and after it is gone.
 */
#include "uikit/CDiaProgressText.h"
#include "uikit/CIconStatusBar.h"
#include "uikit/COemCharComboBox.h"
#include "uikit/CPaletteBar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>

#include <vector>

TEST(PaletteBar, WrapsAfterEveryNthPlace)
{
    QMainWindow window;
    CPaletteBar palette(QStringLiteral("Text"), 5, &window);
    std::vector<int> commands(18, 1);
    QAction action(&window);
    palette.SetButtons(commands, [&action](int) { return &action; });

    palette.SetColumns(3);
    for (int i = 0; i < 18; ++i) {
        SCOPED_TRACE(i);
        // Places count from 0: with three columns, 2, 5, 8 and so on to 17 end a row.
        EXPECT_EQ(palette.IsWrapped(i), i % 3 == 2);
    }
}

TEST(PaletteBar, PutsControlsOnlyOnPlacesLeftForThem)
{
    QMainWindow window;
    CPaletteBar palette(QStringLiteral("Symbol"), 6, &window);
    QAction action(&window);
    // A command of 0 leaves its place without a button, so places 2 and 3 can take a control.
    // Place 0 has a button and 9 lies past the four places, so both are refused.
    const std::vector<int> commands = {1, 1, 0, 0};
    palette.SetButtons(commands, [&action](int) { return &action; });

    EXPECT_FALSE(palette.PlaceControl(0, new QWidget(&window)));
    EXPECT_FALSE(palette.PlaceControl(9, new QWidget(&window)));
    auto* control = new QWidget(&window);
    EXPECT_TRUE(palette.PlaceControl(2, control));
    EXPECT_EQ(palette.ItemWidget(2), control);
}

TEST(OemCharBox, OffersEveryPrintableCodeInOrder)
{
    COemCharComboBox box;
    // Codes 32 to 255 make 255 - 32 + 1 = 224 entries, which puts the last at index 223.
    ASSERT_EQ(box.count(), 224);
    EXPECT_EQ(box.itemData(0).toInt(), 32);
    EXPECT_EQ(box.itemData(223).toInt(), 255);
}

TEST(IconStatusBar, KeepsPaneTextsAndTheIconState)
{
    CIconStatusBar bar(nullptr);
    bar.AddTextPane(30188);
    bar.AddIconPane(30189);
    bar.SetPaneText(30188, QStringLiteral("Size: 3/128 kB "));
    EXPECT_EQ(bar.GetPaneText(30188), QStringLiteral("Size: 3/128 kB "));
    bar.SetPaneEnabled(30189, false);
    bar.SetIconState(true);
    // The icon's state and the pane's enabled flag are kept apart: switching the icon on must not
    // enable the pane again.
    EXPECT_TRUE(bar.GetIconState());
    EXPECT_FALSE(bar.IsPaneEnabled(30189));
}

TEST(ProgressTextDialog, ReportsThroughTheCurrentWindowAndFreesItsOwner)
{
    EXPECT_TRUE(IsProgressCancelled());  // no window: a waiting loop stops

    QWidget owner;
    owner.show();
    {
        // The inner block ends the dialog's life before the last two checks, which look at what
        // its destruction leaves behind.
        CDiaProgressText dialog("Downloading", &owner);
        EXPECT_FALSE(owner.isEnabled());
        EXPECT_EQ(CurrentProgressTextDialog(), &dialog);

        SetProgressStatusText("drivers.osd");
        EXPECT_TRUE(dialog.ShownText().isEmpty());  // shown at the next pump only
        PumpProgressMessages();
        EXPECT_EQ(dialog.ShownText(), QStringLiteral("drivers.osd"));

        EXPECT_FALSE(IsProgressCancelled());
        // Escape in a QDialog ends in reject() too, so this acts as the user's cancel. The check
        // before it shows that an open window alone does not count as cancelled.
        dialog.reject();
        EXPECT_TRUE(IsProgressCancelled());
    }
    EXPECT_EQ(CurrentProgressTextDialog(), nullptr);
    EXPECT_TRUE(owner.isEnabled());
}
