/*
 * Rebuilds the combo from the setup's directory names, skipping unnamed ones, so an entry's
 * position can differ from its directory number.
 */
#include "uikit/RecipeDirectoryCombo.h"

#include "model/DSetupOnline.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "uikit/QtText.h"

#include <QComboBox>

void FillRecipeDirectoryCombo(QComboBox& combo, std::uint32_t selected, bool select)
{
    // Cleared before the null check, so without recipe signals the combo ends up empty.
    combo.clear();
    const DSetupRecipeSignals* recipes = GetSetupRecipeSignals();
    if (!recipes)
        return;
    QString selectedText;
    for (std::uint32_t number = 1; number <= DSetupRecipeSignals::kDirectoryCount; ++number) {
        const std::string name = recipes->m_directories[number - 1].GetText();
        if (name.empty())
            continue;
        const QString text = ToQt(OemToAnsi(name));
        combo.addItem(text, number);
        if (number == selected)
            selectedText = text;
    }
    // Stays empty when selected is out of range or names an unnamed directory.
    if (select && !selectedText.isEmpty())
        combo.setCurrentIndex(combo.findText(selectedText, Qt::MatchExactly));
}
