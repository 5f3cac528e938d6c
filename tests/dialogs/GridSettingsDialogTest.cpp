/*
 * Checks the dialog for the editing grid: what it shows, what OK accepts and what ends up in the
 * profile. Spacing and divisions are two views of one value, linked by the pixel size of the
 * current terminal's display, so each test first opens a project on a model with a fitting display
 * and skips if there is none. The grid itself is global and is read from the "GridSettings"
 * profile section, so profile values have to be written before the dialog is opened.
 */
#include "dialogs/objects/DiaGridSettings.h"
#include "editors/graphic/GridSettings.h"
#include "platform/Profile.h"
#include "model/DGrObject.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "tests/support/ObjectSheetFixture.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/DialogBuilder.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>

namespace {

using D = DiaGridSettings;

// Finds a terminal model by the size of its display. A height of 0 matches any height; models
// without a display are passed over.
std::uint32_t DisplayModel(int width, int height)
{
    return ModelWhere([width, height](const Terminal& t) {
        const TDisplay* display = t.GetDisplay();
        return display && display->GetPixelWidth() == width && (!height || display->GetPixelHeight() == height);
    });
}

class GridSettingsDialogTest : public ObjectSheetFixture
{
protected:
    // The grid outlives a single test, so it is reset on both sides: this test does not inherit an
    // old one, and the next does not get this one.
    GridSettingsDialogTest() { ResetGridSettings(); }
    ~GridSettingsDialogTest() override { ResetGridSettings(); }

    // A dialog shown on the grid as it stands.
    void OpenDialog()
    {
        dialog = std::make_unique<DiaGridSettings>();
        dialog->show();
    }
    std::string Shown(int id) const { return Control<QLineEdit>(*dialog, id)->text().toStdString(); }
    void Type(int id, const char* text) const { Control<QLineEdit>(*dialog, id)->setText(QString::fromLatin1(text)); }
    QAbstractButton* Button(int id) const { return Control<QAbstractButton>(*dialog, id); }
    bool Enabled(int id) const { return FindControl(*dialog, id)->isEnabled(); }

    RecordingUserInteraction m_user;
    RecordingHost m_host;
    std::unique_ptr<DiaGridSettings> dialog;
};

TEST_F(GridSettingsDialogTest, FirstUseShowsTheDefaultsOfA320By240Display)
{
    if (!Open(DisplayModel(320, 240)))
        GTEST_SKIP() << "no 320 x 240 model";
    OpenDialog();
    EXPECT_FALSE(Button(D::kIdSnap)->isChecked());
    // Divisions follow from the spacing: 320 / 8 = 40 across and 240 / 8 = 30 down.
    EXPECT_EQ(Shown(D::kIdSpacingX), "8");
    EXPECT_EQ(Shown(D::kIdSpacingY), "8");
    EXPECT_EQ(Shown(D::kIdDivisionsX), "40");
    EXPECT_EQ(Shown(D::kIdDivisionsY), "30");
    EXPECT_TRUE(Button(D::kIdSpacingMode)->isChecked());
    // Snap off: only "&Grid" and the captions can be used.
    for (int id : {D::kIdSpacingX, D::kIdSpacingY, D::kIdDivisionsX, D::kIdDivisionsY, D::kIdInvisible,
                   D::kIdSpacingMode, D::kIdDivisionsMode})
        EXPECT_FALSE(Enabled(id)) << id;
    for (int id : {D::kIdSnap, 557, 561, 571, 573})
        EXPECT_TRUE(Enabled(id)) << id;
    // With snap on, only the edits of the chosen mode open up, so the two pairs are never usable
    // together in the states checked here.
    Button(D::kIdSnap)->click();
    EXPECT_TRUE(Enabled(D::kIdSpacingX));
    EXPECT_FALSE(Enabled(D::kIdDivisionsX));
    Button(D::kIdDivisionsMode)->click();
    EXPECT_FALSE(Enabled(D::kIdSpacingX));
    EXPECT_TRUE(Enabled(D::kIdDivisionsX));
}

TEST_F(GridSettingsDialogTest, OkTakesOnlyWhatTheGridAccepts)
{
    if (!Open(DisplayModel(320, 240)))
        GTEST_SKIP() << "no 320 x 240 model";
    // An edit in one pair recalculates the other, and shownId names the field where that result is
    // read. Three divisions give 320 / 3 = 106 in whole pixels. One division gives 320, more than
    // half the width, and is refused. A spacing of 10 down gives 240 / 10 = 24 divisions. With
    // snap off, 500 is accepted by OK but not stored, so the grid keeps 8.
    struct Case
    {
        const char* name;
        bool snap;
        int mode;  // the radio clicked; 0: none
        int edit;
        const char* text;
        bool accepted;
        std::uint32_t spacingX, spacingY;
        int shownId;
        const char* shown;
    } const cases[] = {
        {"three divisions", true, D::kIdDivisionsMode, D::kIdDivisionsX, "3", true, 106, 8, D::kIdSpacingX, "106"},
        {"one division is wider than half", true, D::kIdDivisionsMode, D::kIdDivisionsX, "1", false, 8, 8,
         D::kIdSpacingX, "320"},
        {"no spacing", true, D::kIdSpacingMode, D::kIdSpacingX, "0", false, 8, 8, D::kIdDivisionsX, "0"},
        {"snap off ignores a wide spacing", false, 0, D::kIdSpacingX, "500", true, 8, 8, D::kIdSpacingX, "500"},
        {"snap off takes a spacing in range", false, 0, D::kIdSpacingY, "10", true, 8, 10, D::kIdDivisionsY, "24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the grid of a first run.
        for (const auto& [key, value] : {std::pair{"SnapToGrid", 0}, {"GridSpacingX", 8}, {"GridSpacingY", 8},
                                         {"GridDivisionsX", 4}, {"GridDivisionsY", 4}, {"InvisibleGrid", 0},
                                         {"Radio", 0}})
            Profile::WriteInt("GridSettings", key, value);
        // The reset has to follow the profile writes, so that the grid is read anew from them and
        // not kept from the previous case.
        ResetGridSettings();
        m_user.Clear();
        OpenDialog();
        if (c.snap)
            Button(D::kIdSnap)->click();
        if (c.mode)
            Button(c.mode)->click();
        Type(c.edit, c.text);
        dialog->accept();
        EXPECT_EQ(Shown(c.shownId), c.shown);
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(m_user.Messages().empty());
        } else {
            // Exactly one message is required before the first one is read; indexing an empty list
            // would be undefined.
            ASSERT_EQ(m_user.Messages().size(), 1u);
            EXPECT_EQ(m_user.Messages()[0].text, "Value is too small or too large: Vertical");
            EXPECT_TRUE(dialog->isVisible());
            // A refused OK changed nothing; Cancel keeps it so.
            EXPECT_FALSE(GetGridSettings().IsActive());
            dialog->reject();
        }
        const GridSettings& grid = GetGridSettings();
        // An accepted OK with snap off still leaves the grid inactive, even where it took over a
        // new spacing.
        EXPECT_EQ(grid.IsActive(), c.snap && c.accepted);
        EXPECT_EQ(grid.GetSpacingX(), c.spacingX);
        EXPECT_EQ(grid.GetSpacingY(), c.spacingY);
    }
    // The grid is no project data: views redraw, nothing is marked modified.
    EXPECT_EQ(m_host.modifiedCalls, 0);
    EXPECT_FALSE(Project().IsModified());
    ASSERT_FALSE(m_host.hints.empty());
    EXPECT_EQ(m_host.hints.back().hint, 4);
}

TEST_F(GridSettingsDialogTest, OkWritesTheSevenKeysAndTheProfileComesBack)
{
    if (!Open(DisplayModel(640, 0)))
        GTEST_SKIP() << "no model 640 pixels wide";
    const int height = GetCurrentTerminal()->GetDisplay()->GetPixelHeight();
    // Written before the dialog opens, which then starts in divisions mode with 4 across: 640 / 4
    // = 160 pixels.
    Profile::WriteInt("GridSettings", "Radio", 1);
    Profile::WriteInt("GridSettings", "GridDivisionsX", 4);
    Profile::WriteInt("GridSettings", "SnapToGrid", 1);
    OpenDialog();
    EXPECT_EQ(Shown(D::kIdSpacingX), "160");
    EXPECT_TRUE(Button(D::kIdDivisionsMode)->isChecked());
    Button(D::kIdInvisible)->click();
    Type(D::kIdDivisionsX, "8");
    dialog->accept();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    // Eight divisions across give 640 / 8 = 80. The vertical pair was not edited and keeps 4
    // divisions, so its spacing depends on the model: a height of 480 would give 120.
    const struct
    {
        const char* key;
        int value;
    } keys[] = {{"SnapToGrid", 1},    {"GridSpacingX", 80},        {"GridSpacingY", height / 4},
                {"GridDivisionsX", 8}, {"GridDivisionsY", 4},       {"InvisibleGrid", 1},
                {"Radio", 1}};
    // The default of -1 is none of the expected values, so a key that was never written fails the
    // comparison.
    for (const auto& key : keys)
        EXPECT_EQ(Profile::GetInt("GridSettings", key.key, -1), key.value) << key.key;
    // The next run reads what this one wrote.
    ResetGridSettings();
    EXPECT_EQ(GetGridSettings().GetSpacingX(), 80u);
    EXPECT_TRUE(GetGridSettings().IsInvisible());
}

} // namespace
