/*
 * Lets the user pick the language and character set of the country setup. There is no working
 * copy: the fields are read when the dialog opens, the choices are held in two text members, and
 * StoreData writes those to the live object. DoDataExchange moves the texts between the combos and
 * the members, which Validate and StoreData then use.
 */
#include "dialogs/setup/CDiaSetupCountry.h"

#include "core/StringTable.h"
#include "dialogs/setup/PortLineControls.h"
#include "model/DSetupCountry.h"
#include "model/ProjectAccessors.h"
#include "platform/UserInteraction.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FillHelpers.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"

#include <QComboBox>
#include <QLabel>

namespace {

constexpr unsigned kStringHebrew = 11564;
constexpr unsigned kStringSpecialHardware = 21028;

} // namespace

std::unique_ptr<CDiaSetupCountry> CDiaSetupCountry::Create()
{
    DSetupCountry* country = GetSetupCountry();
    return country ? std::make_unique<CDiaSetupCountry>(*country) : nullptr;
}

CDiaSetupCountry::CDiaSetupCountry(DSetupCountry& country) : m_country(country)
{
    setWindowTitle(QStringLiteral("Country Settings"));
    DialogBuilder builder(*this);
    m_language = builder.Combo(IDC_LANGUAGE, "&Language:");
    TagLabelOf(*this, m_language, 102);
    m_characterSet = builder.Combo(IDC_CHARACTER_SET, "&Character set:");
    TagLabelOf(*this, m_characterSet, 103);
    builder.OkCancel();
    // activated reports only choices made by the user, so filling the combo in OnPostInit cannot
    // bring up the message.
    connect(m_characterSet, &QComboBox::activated, this, [this] { OnCharacterSetChosen(); });
}

void CDiaSetupCountry::DoDataExchange(DataExchange& dx)
{
    dx.Text(m_language, m_languageText);
    dx.Text(m_characterSet, m_characterSetText);
}

void CDiaSetupCountry::OnPostInit()
{
    const std::pair<DDataField*, QComboBox*> rows[] = {{&m_country.m_language, m_language},
                                                       {&m_country.m_characterSet, m_characterSet}};
    // A field that is not available leaves its combo unfilled and disabled; Validate and StoreData
    // skip it by the same test.
    for (const auto& [field, combo] : rows) {
        if (field->IsAvailable())
            FillChoiceListAndSelect(*field, *combo);
        else
            EnableWithLabel(*combo, false);
    }
}

void CDiaSetupCountry::OnCharacterSetChosen()
{
    // Fetches the new choice into m_characterSetText first; the comparison below would otherwise
    // see the previous text.
    UpdateData(true);
    // The message only informs: the chosen character set stays selected.
    if (m_characterSetText == LoadResString(kStringHebrew))
        ShowMessage(LoadResString(kStringSpecialHardware), HMI_APP_TITLE, MessageIcon::Exclamation);
}

bool CDiaSetupCountry::Validate()
{
    const std::pair<DDataField*, QComboBox*> rows[] = {{&m_country.m_language, m_language},
                                                       {&m_country.m_characterSet, m_characterSet}};
    const std::string* texts[] = {&m_languageText, &m_characterSetText};
    // texts runs parallel to rows. The first refused text gets the focus and ends the check, so
    // language comes before character set.
    for (std::size_t i = 0; i < std::size(rows); ++i)
        if (rows[i].first->IsAvailable() && !rows[i].first->IsValidText(*texts[i])) {
            rows[i].second->setFocus();
            return false;
        }
    return true;
}

void CDiaSetupCountry::StoreData()
{
    if (m_country.m_language.IsAvailable())
        m_country.m_language.SetText(m_languageText);
    if (m_country.m_characterSet.IsAvailable())
        m_country.m_characterSet.SetText(m_characterSetText);
    // Sent on each store, even if both texts are the same as before.
    UpdateActiveDocumentViews(nullptr, kHintUnicodeFontChanged);
}
