#include "adapters/core/TOPassword.h"

#include "adapters/core/ItemAdapters.h"
#include "core/Validation.h"
#include "model/items/DPassword.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace {

using V = TOPassword::Variant;

constexpr auto kVariants = std::to_array<V>({
    // name, confirm text, current level, login level, digits only, memory
    {"TOPassword", false, false, false, false, 72},
    {"TOPassword_J300", true, false, false, false, 320},
    {"TOPassword_J300_110", true, true, false, false, 320},
    {"TOPassword_J300_600", true, true, true, false, 320},
    {"TOPassword_J700_200", true, true, false, false, 320},
    {"TOPassword_J700_600", true, true, true, false, 320},
    {"TOPassword_J200", true, true, false, false, 320},
    {"TOPassword_J200_600", true, true, true, false, 320},
    {"TOPassword_J100", true, true, false, true, 320},
    {"TOPassword_J100_600", true, true, true, true, 320},
});

template <std::size_t... I>
void AddRows(NamedCreators<AdapterCreator>& creators, std::index_sequence<I...>)
{
    const AdapterCreatorRow rows[] = {{kVariants[I].name, &CreateVariantAdapterAt<TOPassword, kVariants, I>}...};
    AddAdapterCreators(creators, rows);
}

} // namespace

const TOPassword::Variant* TOPassword::FindVariant(std::string_view name)
{
    for (const Variant& variant : kVariants)
        if (variant.name == name)
            return &variant;
    return nullptr;
}

bool TOPassword::IsFieldUsed(const DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "ConfirmText")
        return m_variant.confirmText;
    if (key == "IOCurrentLevel" || key == "PasswordRunProg")
        return m_variant.currentLevel;
    if (key == "IOLoginLevel" || key == "AutoLogin")
        return m_variant.loginLevel;
    return true;
}

int TOPassword::ValidatePassword(std::string_view text) const
{
    if (text.size() > GetMaxPasswordLength())
        return kErrStringTooLong;
    const bool digitsAndBlanks = std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == ' ';
    });
    return m_variant.digitsOnly && !digitsAndBlanks ? kErrInvalidCharacter : kValid;
}

int TOPassword::ValidateConfirmText(std::string_view text) const
{
    if (!m_variant.confirmText)
        return kValidNoMessage;
    return text.size() > GetMaxConfirmTextLength() ? kErrStringTooLong : kValid;
}

int TOPassword::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "IOLogin" || key == "IOLogout")
        return CheckBitIO(field);
    if (key == "TimeoutLimit")
        return FieldValue(field) < 0 ? kErrNotPositive : kValid;
    if (key == "Password")
        return ValidatePassword(field.GetText());
    if (key == "ConfirmText")
        return ValidateConfirmText(field.GetText());
    if (key == "IOCurrentLevel")
        return m_variant.currentLevel ? CheckWordIO(field) : kValidNoMessage;
    if (key == "PasswordRunProg")
        return m_variant.currentLevel ? ValidatePassword(field.GetText()) : kValidNoMessage;
    if (key == "IOLoginLevel")
        return CheckIO(field);
    return kValid;
}

int TOPassword::ValidatePasswords(DPassword& password, DDataField*& failing) const
{
    std::vector<DDataField*> order{&password.m_ioLogin, &password.m_ioLogout, &password.m_timeoutLimit};
    for (auto& entry : password.m_passwords)
        order.push_back(&entry);
    if (m_variant.confirmText)
        for (auto& entry : password.m_confirmTexts)
            order.push_back(&entry);
    if (m_variant.currentLevel) {
        order.push_back(&password.m_ioCurrentLevel);
        order.push_back(&password.m_passwordRunProg);
    }
    failing = nullptr;
    for (DDataField* field : order)
        if (const int code = const_cast<TOPassword*>(this)->ValidateField(*field); code != kValid) {
            failing = field;
            return code;
        }
    return kValid;
}

void TOPassword::SetDefaults(DPassword& password)
{
    DDataField* const cleared[] = {&password.m_ioLogin, &password.m_ioLogout, &password.m_ioCurrentLevel,
                                   &password.m_passwordRunProg};
    for (DDataField* field : cleared)
        field->SetText("");
    password.m_timeoutLimit.SetValue(0);
    for (int i = 0; i < DPassword::kLevelCount; ++i) {
        password.m_passwords[std::size_t(i)].SetText("");
        password.m_names[std::size_t(i)].SetText("");
        password.m_confirmTexts[std::size_t(i)].SetText("");
    }
}

void AddPasswordAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    AddRows(creators, std::make_index_sequence<kVariants.size()>{});
}
