/*
 * Writes, reads and checks the password object of a project, steered by one constant row of data
 * per terminal model. A download opens the password message, lets WriteFields fill it in the order
 * of the row's layout and hands the result to SendWholeRecord; an upload goes through ReadFields
 * and then counts the bytes. WriteFields and ReadFields switch over the same layouts and must be
 * changed together, since fields are told apart by position alone. The checks follow the same row,
 * so a field that a model lacks does not make its password object fail.
 */
#include "adapters/core/TOPassword.h"

#include "adapters/core/ItemAdapters.h"
#include "core/FieldChecks.h"
#include "core/NumberFormat.h"
#include "core/Validation.h"
#include "model/DPassword.h"
#include "model/ItemRecord.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace {

using V = TOPassword::Variant;
using L = TOPassword::Layout;

// Models that share a layout differ in the flags: the _600 rows add the login level to the layout
// of the row before them, and TOPassword_J100 is TOPassword_J200 with digits only. A row added
// here is registered without further code, because AddRows runs over the whole table.
constexpr auto kVariants = std::to_array<V>({
    // name, layout, confirm text, current level, login level, digits only, memory
    {"TOPassword", L::Base, false, false, false, false, 72},
    {"TOPassword_J300", L::J300, true, false, false, false, 320},
    {"TOPassword_J300_110", L::J300_110, true, true, false, false, 320},
    {"TOPassword_J300_600", L::J300_110, true, true, true, false, 320},
    {"TOPassword_J700_200", L::J700_200, true, true, false, false, 320},
    {"TOPassword_J700_600", L::J700_200, true, true, true, false, 320},
    {"TOPassword_J200", L::J200, true, true, false, false, 320},
    {"TOPassword_J200_600", L::J200, true, true, true, false, 320},
    {"TOPassword_J100", L::J200, true, true, false, true, 320},
    {"TOPassword_J100_600", L::J200, true, true, true, true, 320},
});

// Expands to one creator per table row. The row's index is a template argument, so each creator is
// a plain function that knows its variant without being passed one.
template <std::size_t... I>
void AddRows(NamedCreators<AdapterCreator>& creators, std::index_sequence<I...>)
{
    const AdapterCreatorRow rows[] = {{kVariants[I].name, &CreateVariantAdapterAt<TOPassword, kVariants, I>}...};
    AddAdapterCreators(creators, rows);
}

} // namespace

// Compares the whole name, case included. The pointer leads into the constant table, so it stays
// valid for the life of the program and is not the caller's to delete.
const TOPassword::Variant* TOPassword::FindVariant(std::string_view name)
{
    for (const Variant& variant : kVariants)
        if (variant.name == name)
            return &variant;
    return nullptr;
}

// Keys that are not named here count as used, which covers the signals, the time-out and the level
// passwords of each variant.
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

// The length is judged before the characters. In a digits-only variant "12 34" passes, "12a" gives
// kErrInvalidCharacter and the nine characters "12345678a" give kErrStringTooLong. An empty
// password passes both tests.
int TOPassword::ValidatePassword(std::string_view text) const
{
    if (text.size() > GetMaxPasswordLength())
        return kErrStringTooLong;
    // std::isdigit is undefined for negative values, which a plain char above 127 can have; the
    // cast keeps the argument in range.
    const bool digitsAndBlanks = std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == ' ';
    });
    return m_variant.digitsOnly && !digitsAndBlanks ? kErrInvalidCharacter : kValid;
}

// A text of 20 characters passes and one of 21 fails. Without confirmation texts the answer is
// kValidNoMessage, which callers must tell apart from kValid.
int TOPassword::ValidateConfirmText(std::string_view text) const
{
    if (!m_variant.confirmText)
        return kValidNoMessage;
    return text.size() > GetMaxConfirmTextLength() ? kErrStringTooLong : kValid;
}

// Picks the check by the field's key, so one function serves all eight passwords and all eight
// confirmation texts. A time-out of 0 is accepted, and a key without a check of its own passes.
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

// The order of the list decides which error is reported when several fields are wrong, because the
// walk ends at the first code.
int TOPassword::ValidatePasswords(DPassword& password, DDataField*& failing) const
{
    std::vector<DDataField*> order{&password.m_ioLogin, &password.m_ioLogout, &password.m_timeoutLimit};
    for (auto& entry : password.m_passwords)
        order.push_back(&entry);
    // Fields of a feature the variant lacks must stay out of the list: ValidateField answers
    // kValidNoMessage for them, and the loop below treats anything other than kValid as a failure.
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

// Single puts are not tested; Fitted is asked once at the end and answers for the whole record.
int TOPassword::WriteFields(TransferMessage& message, const DPassword& password) const
{
    RecordWriter record(message, GetTerminal());
    const auto levels = [&](bool passwords, bool confirmTexts) {
        for (std::size_t i = 0; i < std::size_t(DPassword::kLevelCount); ++i) {
            // Levels are numbered from 1 in the record while the arrays start at 0, so entry 0
            // travels as level 1 and entry 7 as level 8.
            record.UShort(std::uint32_t(i + 1));
            if (passwords)
                record.Text(password.m_passwords[i].GetString());
            if (confirmTexts)
                record.Text(password.m_confirmTexts[i].GetString());
        }
    };
    const auto currentLevel = [&] { record.IO(password.m_ioCurrentLevel).Text(password.m_passwordRunProg.GetString()); };
    record.IO(password.m_ioLogin).IO(password.m_ioLogout).UShort(password.m_timeoutLimit.GetValue());
    switch (m_variant.layout) {
    case Layout::Base: levels(true, false); break;
    case Layout::J300: levels(true, true); break;
    case Layout::J300_110:
        levels(true, true);
        record.GroupEnd();
        currentLevel();
        break;
    case Layout::J700_200:
        levels(true, false);
        record.GroupEnd();
        levels(false, true);
        record.GroupEnd();
        currentLevel();
        break;
    case Layout::J200:
        currentLevel();
        levels(true, true);
        break;
    }
    // The login level is a group of its own behind whatever the layout wrote, which is why it
    // needs no layout value.
    if (m_variant.loginLevel) {
        record.GroupEnd();
        record.IO(password.m_ioLoginLevel).Short(password.m_autoLogin.GetValue() ? 1 : 0);
    }
    return record.Fitted() ? 1 : 0;
}

int TOPassword::ReadFields(TransferMessage& message, DPassword& password) const
{
    RecordReader record(message);
    // With these two layouts, values left from an earlier use of the object are replaced before
    // anything is read. The other layouts read into the object as it stands.
    if (m_variant.layout == Layout::Base || m_variant.layout == Layout::J700_200)
        password.SetDefaults();
    // The number names the entry of the texts behind it; a number outside the levels stores nothing.
    const auto levels = [&](bool passwords, bool confirmTexts) {
        for (int i = 0; i < DPassword::kLevelCount; ++i) {
            std::string number;
            bool empty = true;
            if (!record.Raw(number, empty))
                return;
            // A number "3" stores into entry 2. An empty number becomes 0 and, like "9", lies
            // outside the levels.
            const long level = empty ? 0 : ToLong(number);
            const bool stored = level >= 1 && level <= DPassword::kLevelCount;
            const std::size_t entry = stored ? std::size_t(level - 1) : 0;
            std::string skipped;
            // The text behind an unusable number still has to be read, into a throwaway string, or
            // it would be taken for the next level's number. A failed read ends this run of
            // levels, not the whole of ReadFields.
            if (passwords && !(stored ? record.Text(password.m_passwords[entry]) : record.Raw(skipped, empty)))
                return;
            if (confirmTexts && !(stored ? record.Text(password.m_confirmTexts[entry]) : record.Raw(skipped, empty)))
                return;
        }
    };
    const auto currentLevel = [&] {
        record.IO(password.m_ioCurrentLevel);
        record.Text(password.m_passwordRunProg);
    };
    record.IO(password.m_ioLogin);
    record.IO(password.m_ioLogout);
    record.Number(password.m_timeoutLimit);
    switch (m_variant.layout) {
    case Layout::Base: levels(true, false); break;
    case Layout::J300: levels(true, true); break;
    case Layout::J300_110:
        levels(true, true);
        // Stands where WriteFields puts a group end; without it the fields behind would be read
        // one position off.
        record.SkipGroupEnd();
        currentLevel();
        break;
    case Layout::J700_200:
        levels(true, false);
        record.SkipGroupEnd();
        levels(false, true);
        record.SkipGroupEnd();
        currentLevel();
        break;
    case Layout::J200:
        currentLevel();
        levels(true, true);
        break;
    }
    if (m_variant.loginLevel) {
        record.SkipGroupEnd();
        record.IO(password.m_ioLoginLevel);
        record.Number(password.m_autoLogin);
    }
    return 1;
}

// The state and the message head must be set before the fields go in. The object is cast
// unchecked, so callers may pass nothing but a DPassword.
int TOPassword::WriteObject(TransferMessage& message, DBase& object)
{
    message.SetState(kStatePasswords);
    message.BeginMessage(kCodePassword);
    const bool fitted = WriteFields(message, static_cast<const DPassword&>(object)) != 0;
    return SendWholeRecord(message, fitted, "PW", false);
}

int TOPassword::ReadObject(TransferMessage& message, DBase& object)
{
    message.SetState(kStatePasswords);
    if (!ReadFields(message, static_cast<DPassword&>(object)))
        return 0;
    // The amount is the variant's fixed size, for instance 72 for the base row, however many
    // fields arrived.
    message.AddBytesDone(GetMemorySize(object));
    return 1;
}

void AddPasswordAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    AddRows(creators, std::make_index_sequence<kVariants.size()>{});
}
