/*
 * Keeps two combo boxes on the same index, so that a level chosen by number or by name shows in
 * both. A change in either combo reaches Follow through its Qt signal, and Follow copies the index
 * to the other one. Load fills both lists and selects the field's level, while ApplyInputSwitch
 * enables or disables the controls and puts level and text back to "0" when input is off.
 */
#include "dialogs/objects/SecurityLevelPair.h"

#include "core/DBase.h"
#include "core/DDataField.h"
#include "model/ProjectAccessors.h"
#include "uikit/ControlBinding.h"
#include "uikit/FillHelpers.h"
#include "uikit/QtText.h"

#include <QComboBox>


// The numbers combo is the QObject parent and deletes the pair with itself. The names combo and
// the label are only referred to, so they must live as long as the pair uses them.
SecurityLevelPair::SecurityLevelPair(QComboBox& numbers, QComboBox& names, QWidget* label)
    : QObject(&numbers), m_numbers(numbers), m_names(names), m_label(label)
{
    connect(&numbers, &QComboBox::currentIndexChanged, this, [this] { Follow(m_numbers, m_names); });
    connect(&names, &QComboBox::currentIndexChanged, this, [this] { Follow(m_names, m_numbers); });
}

bool SecurityLevelPair::Load(const DDataField* level)
{
    if (!level || !level->IsAvailable())
        return false;
    m_numbers.clear();
    m_names.clear();
    if (const DPassword* passwords = GetPasswordObject())
        FillSecurityLevelCombos(*passwords, m_numbers, m_names);
    // The level text exactly; no item is chosen when none matches.
    m_numbers.setCurrentIndex(m_numbers.findText(ToQt(level->GetText()), Qt::MatchExactly));
    // setCurrentIndex emits nothing when the index stays the same, so the names are brought into
    // line here directly.
    Follow(m_numbers, m_names);
    return true;
}

void SecurityLevelPair::Enable(bool enable)
{
    m_numbers.setEnabled(enable);
    m_names.setEnabled(enable);
    if (m_label)
        m_label->setEnabled(enable);
}

void SecurityLevelPair::ResetToZero()
{
    // When the list has no "0", findText gives -1 and both combos end without a choice.
    m_numbers.setCurrentIndex(m_numbers.findText(QStringLiteral("0"), Qt::MatchExactly));
    Follow(m_numbers, m_names);
}

void SecurityLevelPair::Follow(QComboBox& from, QComboBox& to)
{
    // The combo that follows tells its own change; it must not lead back while the lists are filled.
    if (m_following)
        return;
    m_following = true;
    // Index 5 with only 3 items in the following list gives -1, no choice. Without the guard that
    // -1 would come back and clear the leading combo too.
    to.setCurrentIndex(from.currentIndex() < to.count() ? from.currentIndex() : -1);
    m_following = false;
}

void SecurityLevelPair::Bind(const SecurityLevelPair* pair, ControlBinding& binding, DDataField& level,
                             std::string& text)
{
    binding.SetField0(level);
    binding.SetVariable1(text);
    if (!pair)
        return;
    binding.SetControl(&pair->m_numbers);
    if (pair->m_label)
        binding.AddGroupControl(pair->m_label);
    binding.AddGroupControl(&pair->m_names);
}

void SecurityLevelPair::ApplyInputSwitch(bool on, const DDataField* level, std::string& text)
{
    if (!level || !level->IsAvailable())
        return;
    Enable(on);
    if (on)
        return;
    text = std::string(1, '0');  // not = "0": GCC 12 warns falsely about the inlined copy
    ResetToZero();
}
