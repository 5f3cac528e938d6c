#pragma once

#include "uikit/CDiaGeneral.h"

#include <memory>
#include <string>

class DSetupCountry;
class QComboBox;

// "Country Settings": the language of the terminal's own texts and its character set, edited on
// the project's object. A new character set changes the display font: the views are told.
class CDiaSetupCountry final : public CDiaGeneral
{
public:
    enum : int { IDC_LANGUAGE = 106, IDC_CHARACTER_SET = 107 };

    static std::unique_ptr<CDiaSetupCountry> Create();
    explicit CDiaSetupCountry(DSetupCountry& country);

protected:
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;

private:
    void OnCharacterSetChosen();

    DSetupCountry& m_country;
    QComboBox* m_language;
    QComboBox* m_characterSet;
    std::string m_languageText;
    std::string m_characterSetText;
};
