/*
 * Fills combo boxes from model fields and checks which rows appear, what each row carries and
 * which one is selected. Choices the field refuses are left out, so a row's position and its
 * choice number differ, and the item data holds the latter.
 */
#include "core/DEnumerated.h"
#include "model/DPassword.h"
#include "platform/TextConversion.h"
#include "uikit/FillHelpers.h"
#include "uikit/QtText.h"

#include <gtest/gtest.h>

#include <QComboBox>

namespace {

// Shown as "Setup", "Block", "Alarms" and "Leds".
const EnumEntry kSpeeds[] = {{0, "SLOW", 13003}, {1, "MEDIUM", 13004}, {2, "FAST", 13005}, {3, "TURBO", 13009}};

// A choice field whose first and last values this model does not offer.
class SpeedField final : public DEnumerated
{
public:
    SpeedField() : DEnumerated("Speed", kSpeeds, 1) {}
    // Refusing both ends shifts the rows: choice 1 lands in row 0 and choice 2 in row 1.
    bool IsChoiceAvailable(std::uint32_t value) const override { return value == 1 || value == 2; }
};

TEST(FillHelpers, ChoiceListsSkipRefusedChoicesAndKeepTheirIndexes)
{
    SpeedField field;
    std::vector<std::string> texts;
    CollectValidChoices(field, texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"Block", "Alarms"}));

    QComboBox combo;
    FillChoiceListAndSelect(field, combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemData(0).toInt(), 1);
    EXPECT_EQ(combo.itemData(1).toInt(), 2);
    EXPECT_EQ(combo.currentIndex(), 0);

    field.SetValue(2);
    combo.setItemText(1, QStringLiteral("ALARMS"));  // the search ignores letter case
    EXPECT_TRUE(SelectFieldTextInCombo(field, combo));
    EXPECT_EQ(combo.currentIndex(), 1);
    // Choice 3 is refused and so has no row. The failed search must clear the selection, or the
    // combo would go on showing the former choice.
    field.SetValue(3);
    EXPECT_FALSE(SelectFieldTextInCombo(field, combo));
    EXPECT_EQ(combo.currentIndex(), -1);
}

// There are nine levels, 0 to 8, but the names belong to levels 1 to 8. Row 0 therefore stays
// blank and m_names[7] appears in row 8, converted from OEM for display.
TEST(FillHelpers, SecurityCombosListTheLevelsAndThePasswordNames)
{
    DPassword passwords;
    passwords.m_names[0].SetText("Operator");
    passwords.m_names[7].SetText(AnsiToOem("Gr\xFCn"));
    QComboBox levels;
    QComboBox names;
    EXPECT_TRUE(FillSecurityLevelCombos(passwords, levels, names));
    ASSERT_EQ(levels.count(), 9);
    EXPECT_EQ(levels.itemText(0), QStringLiteral("0"));
    EXPECT_EQ(levels.itemText(8), QStringLiteral("8"));
    ASSERT_EQ(names.count(), 9);
    EXPECT_TRUE(names.itemText(0).isEmpty());
    EXPECT_EQ(names.itemText(1), QStringLiteral("Operator"));
    EXPECT_EQ(names.itemText(8), ToQt("Gr\xFCn"));
}

} // namespace
