/*
 * Transfers a multi-language setup in two separate runs of fields, a language part and a font
 * part, and validates it. WriteObject and ReadObject handle the language part only; the font part
 * has its own pair of methods for a caller to use. Fields carry no names, so each reader relies on
 * the order in which its writer puts them. Character sets are translated by the terminal's country
 * adapter, which each language method looks up for itself.
 */
#include "adapters/setup/TOSetupMultiLanguage.h"

#include "adapters/setup/TOSetupCountry.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "model/DSetupMultiLanguage.h"
#include "model/TransferValues.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

namespace {

constexpr unsigned kIdsUnknownLanguageFont = 62301;

} // namespace

int TOSetupMultiLanguage::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "IO")
        return ValidateIO(field);
    if (key == "SystenLangFont")
        return DSetupMultiLanguage::ValidateFontName(field.GetText());
    return TOSetupObject::ValidateField(field);
}

void TOSetupMultiLanguage::SetDefaults(DBase& object)
{
    // Resets the enable flag alone; the signal, languages and fonts keep their values.
    static_cast<DSetupMultiLanguage&>(object).m_enable.SetValue(false);
}

int TOSetupMultiLanguage::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& setup = static_cast<DSetupMultiLanguage&>(object);
    // Cleared first, so that failing is null after success and otherwise names the first field
    // that was refused.
    failing = nullptr;
    int code = TOSetupObject::ValidateField(setup.m_enable);
    if (code != kValid) {
        failing = &setup.m_enable;
        return code;
    }
    code = ValidateIO(setup.m_io);
    if (code != kValid) {
        failing = &setup.m_io;
        return code;
    }
    // The character sets, system languages and Unicode languages accept every value.
    for (int i = 0; i < GetLanguageCount() && i < DSetupMultiLanguage::kLanguageCount; ++i) {
        // Only the fonts of languages the model has are checked: with a language count of 3,
        // elements 0 to 2. A bad name in a later element does not fail the setup.
        DDataField& font = setup.m_fonts[std::size_t(i)];
        code = DSetupMultiLanguage::ValidateFontName(font.GetText());
        if (code != kValid) {
            failing = &font;
            return code;
        }
    }
    // Still kValid from the last check, since every failure has returned above.
    return code;
}

int TOSetupMultiLanguage::WriteObject(TransferMessage& message, DBase& object)
{
    return WriteLanguagePart(message, static_cast<DSetupMultiLanguage&>(object));
}

int TOSetupMultiLanguage::ReadObject(TransferMessage& message, DBase& object)
{
    return ReadLanguagePart(message, static_cast<DSetupMultiLanguage&>(object));
}

int TOSetupMultiLanguage::WriteLanguagePart(TransferMessage& message, DSetupMultiLanguage& languages)
{
    // Null when the model has no country adapter or one of another type; both language methods
    // allow for that.
    const auto* country = dynamic_cast<const TOSetupCountry*>(GetTerminal().GetAdapter(AdapterKind::SetupCountry));
    if (!message.PutShort(languages.m_enable.GetValue() ? 1 : 0)
        || !message.PutString(IOToTransferText(GetTerminal(), languages.m_io)))
        return 0;
    // Without a country adapter a 0 goes out for each character set, which keeps the number of
    // fields the same and the system languages in their place.
    for (const auto& charSet : languages.m_charSets)
        if (!message.PutShort(country ? country->CharacterSetToCode(charSet.GetValue()) : 0))
            return 0;
    for (const auto& sysLang : languages.m_sysLangs)
        if (!message.PutShort(std::int32_t(sysLang.GetValue())))
            return 0;
    return 1;
}

int TOSetupMultiLanguage::ReadLanguagePart(TransferMessage& message, DSetupMultiLanguage& languages)
{
    const auto* country = dynamic_cast<const TOSetupCountry*>(GetTerminal().GetAdapter(AdapterKind::SetupCountry));
    std::uint32_t number = 0;
    // A field is taken only when the record holds it and it is not empty.
    const auto nextNumber = [&] { return message.GetULong(number) != 0 && !message.WasFieldEmpty(); };
    nextNumber();
    languages.m_enable.SetValue(false);
    std::string text;
    if (message.GetString(text) && !message.WasFieldEmpty())
        languages.m_io.SetTextNormalized(TransferTextToIO(text));
    // The field is read before the adapter is tested. The other way round, a model without a
    // country adapter would leave the character sets unread and take them for system languages.
    for (auto& charSet : languages.m_charSets)
        if (nextNumber() && country)
            charSet.SetValue(country->CodeToCharacterSet(int(number)));
    for (auto& sysLang : languages.m_sysLangs)
        if (nextNumber())
            sysLang.SetValue(number);
    return 1;
}

int TOSetupMultiLanguage::WriteFontPart(TransferMessage& message, DSetupMultiLanguage& languages)
{
    // Stops at the first value that does not fit and returns 0; what was put before it is not
    // taken back here.
    for (const auto& unicodeLang : languages.m_unicodeLangs)
        if (!message.PutShort(std::int32_t(unicodeLang.GetValue())))
            return 0;
    for (const auto& font : languages.m_fonts)
        if (!message.PutUShort(std::uint32_t(DSetupMultiLanguage::IsFontSupported(font))))
            return 0;
    return 1;
}

int TOSetupMultiLanguage::ReadFontPart(TransferMessage& message, DSetupMultiLanguage& languages)
{
    std::uint32_t number = 0;
    // Must be true before number is used, because after a missing or empty field number may still
    // hold an earlier value.
    const auto nextNumber = [&] { return message.GetULong(number) != 0 && !message.WasFieldEmpty(); };
    for (auto& unicodeLang : languages.m_unicodeLangs)
        if (nextNumber())
            unicodeLang.SetValue(number);
    // A font number the model does not know leaves the font as it was; the upload's report names it.
    for (std::size_t i = 0; i < languages.m_fonts.size(); ++i)
        if (nextNumber() && !DSetupMultiLanguage::SetFontFromTerminal(languages.m_fonts[i], int(number)))
            message.AddUploadNote(
                FormatNumbers(LoadResFormat(kIdsUnknownLanguageFont), {static_cast<long long>(i) + 1, number}));
    // A refused font does not change the result; the upload note is its only trace. The note
    // counts from 1, so the font in element 0 is reported as 1.
    return 1;
}
