/*
 * Copies the choices a DDataField accepts into vectors or combo boxes. One private loop,
 * ForEachValidChoice, decides which choices count, so the collected texts and the combo items
 * follow the same rule. The fill functions append and do not clear first, so a second call on the
 * same combo adds the items again.
 */
#include "uikit/FillHelpers.h"

#include "core/DDataField.h"
#include "model/DPassword.h"
#include "platform/TextConversion.h"
#include "uikit/ControlBinding.h"
#include "uikit/QtText.h"

#include <QComboBox>
#include <QFont>
#include <QWidget>

namespace {

constexpr int kSecurityLevels = 8;

// Calls use(index, text) for every choice the field accepts, in choice order.
template <class Use>
void ForEachValidChoice(const DDataField& field, Use use)
{
    // The index counts refused choices too: with choices 0, 1 and 2 and choice 1 refused, the
    // calls carry 0 and 2.
    for (int i = 0; i < field.GetChoiceCount(); ++i)
        if (std::optional<std::string> text = field.GetChoiceText(i); text && field.IsValidText(*text))
            use(i, *text);
}

} // namespace

void CollectValidChoices(const DDataField& field, std::vector<std::string>& texts)
{
    ForEachValidChoice(field, [&](int, const std::string& text) { texts.push_back(text); });
}

void FillChoiceList(const DDataField& field, QComboBox& combo)
{
    ForEachValidChoice(field, [&](int index, const std::string& text) { combo.addItem(ToQt(text), index); });
}

bool SelectFieldTextInCombo(const DDataField& field, QComboBox& combo)
{
    // findText gives -1 when nothing matches, and setting index -1 clears the selection.
    const int found = combo.findText(ToQt(field.GetText()), Qt::MatchFixedString);
    combo.setCurrentIndex(found);
    return found >= 0;
}

void FillChoiceListAndSelect(const DDataField& field, QComboBox& combo)
{
    FillChoiceList(field, combo);
    SelectFieldTextInCombo(field, combo);
}

bool FillSecurityLevelCombos(const DPassword& passwords, QComboBox& levels, QComboBox& names)
{
    // The bound is inclusive, so level 0 adds a ninth item.
    for (int level = 0; level <= kSecurityLevels; ++level)
        levels.addItem(QString::number(level));
    names.addItem(QString());
    const bool ansi = IsAnsiTextControl(&names);
    for (const auto& name : passwords.m_names)
        names.addItem(ToQt(ansi ? OemToAnsi(name.GetText()) : name.GetText()));
    return true;
}

QFont GetControlFont(const QWidget& control)
{
    return control.font();
}
