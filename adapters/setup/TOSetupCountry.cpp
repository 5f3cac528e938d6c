/*
 * Checks the language and character set against the variant's lists and translates both between
 * project values and record codes. The codes are positions in separate tables, so a value can be
 * accepted without having a code of its own.
 */
#include "adapters/setup/TOSetupCountry.h"

#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DSetupCountry.h"
#include "model/TTextLibraryRules.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::uint32_t kUnicode = 13;

bool Lists(std::span<const std::uint32_t> values, std::int64_t value)
{
    // The entries are widened to 64 bits for the comparison, so a negative value matches none of
    // them.
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

int TOSetupCountry::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    const std::int64_t value = FieldValue(field);
    if (key == "Language")
        return Lists(m_variant.languages, value) ? kValid : kErrNotValid;
    if (key == "CharacterSet") {
        // Character set 13 passes on either ground: the variant and terminal both allow it, or the
        // variant's list names it outright.
        const bool unicode = value == kUnicode && m_variant.unicodeWhenSupported && SupportsUnicodeTexts(GetTerminal());
        return unicode || Lists(m_variant.characterSets, value) ? kValid : kErrNotValid;
    }
    return TOSetupObject::ValidateField(field);
}

void TOSetupCountry::SetDefaults(DBase& object)
{
    auto& country = static_cast<DSetupCountry&>(object);
    country.m_language.SetValue(1);
    country.m_characterSet.SetValue(1);
}

int TOSetupCountry::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& country = static_cast<DSetupCountry&>(object);
    DDataField* const fields[] = {&country.m_characterSet, &country.m_language};
    return ValidateInOrder(fields, failing, false);
}

// With the table {1, 3, 5}, value 3 gives code 1, while 4 gives 0, the same code as value 1.
int TOSetupCountry::ToCode(std::span<const std::uint32_t> values, std::uint32_t value)
{
    const auto found = std::find(values.begin(), values.end(), value);
    return found != values.end() ? int(found - values.begin()) : 0;
}

// With the table {1, 3, 5}, code 1 gives 3, and codes 7 and -1 both give 1.
std::uint32_t TOSetupCountry::FromCode(std::span<const std::uint32_t> values, int code)
{
    // An empty table has no first entry to fall back on.
    if (values.empty())
        return 1;
    return code >= 0 && std::size_t(code) < values.size() ? values[std::size_t(code)] : values[0];
}
