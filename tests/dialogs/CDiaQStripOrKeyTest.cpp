/*
 * Exercises the small question dialog that asks whether a text strip, a local key or a global key
 * is to be edited. Three flags given at construction decide the caption, which buttons are enabled
 * and which one is the default. Clicking a button records the choice and accepts the dialog.
 */
#include "dialogs/items/CDiaQStripOrKey.h"

#include "uikit/DialogBuilder.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct QuestionCase
{
    bool global, local, strip;
    const char* caption;
    // In these cases the default is the local key if offered, otherwise the global key, and the
    // text strip when it stands alone.
    int defaultButton;
};

TEST(CDiaQStripOrKey, CaptionEnablingAndDefaultFollowTheChoicesOffered)
{
    const QuestionCase cases[] = {
        {true, true, false, "Edit global or local function key?", CDiaQStripOrKey::IDC_LOCAL_KEY},
        {true, false, true, "Edit textstrip or function key?", CDiaQStripOrKey::IDC_GLOBAL_KEY},
        {false, false, true, "Edit textstrip or function key?", CDiaQStripOrKey::IDC_TEXT_STRIP},
    };
    for (const QuestionCase& c : cases) {
        CDiaQStripOrKey dialog(c.global, c.local, c.strip);
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.caption);
        EXPECT_EQ(Control<QPushButton>(dialog, CDiaQStripOrKey::IDC_GLOBAL_KEY)->isEnabled(), c.global);
        EXPECT_EQ(Control<QPushButton>(dialog, CDiaQStripOrKey::IDC_LOCAL_KEY)->isEnabled(), c.local);
        EXPECT_EQ(Control<QPushButton>(dialog, CDiaQStripOrKey::IDC_TEXT_STRIP)->isEnabled(), c.strip);
        EXPECT_TRUE(Control<QPushButton>(dialog, c.defaultButton)->isDefault());
    }
}

TEST(CDiaQStripOrKey, EachChoiceClosesWithOk)
{
    using Choice = CDiaQStripOrKey::Choice;
    const std::pair<int, Choice> choices[] = {{CDiaQStripOrKey::IDC_TEXT_STRIP, Choice::TextStrip},
                                              {CDiaQStripOrKey::IDC_LOCAL_KEY, Choice::LocalKey},
                                              {CDiaQStripOrKey::IDC_GLOBAL_KEY, Choice::GlobalKey}};
    for (const auto& [id, choice] : choices) {
        // Each button gets a new dialog, so the Cancel seen before the click cannot be left over
        // from an earlier choice.
        CDiaQStripOrKey dialog(true, true, true);
        EXPECT_EQ(dialog.GetChoice(), Choice::Cancel);
        Control<QPushButton>(dialog, id)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetChoice(), choice);
    }
}

} // namespace
