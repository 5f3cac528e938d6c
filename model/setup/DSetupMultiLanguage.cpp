/*
 * Builds the per-language field arrays of the setup object and maps one flat field index onto
 * them. The Make functions run from the member initialisers and go through Repeat, so the ten
 * fields of an array share one key. EnumFields tells those ten apart by the repeat index it sets.
 */
#include "model/setup/DSetupMultiLanguage.h"

#include <utility>

namespace {

template <class Field, std::size_t N>
std::array<Field, N> Repeat(const char* key)
{
    return [&]<std::size_t... i>(std::index_sequence<i...>) {
        // The comma drops i, which only sets the count; each element is built in place, so Field
        // needs no default constructor.
        return std::array<Field, N>{((void)i, Field(key))...};
    }(std::make_index_sequence<N>());
}

} // namespace

const RuntimeClass DSetupMultiLanguage::kRuntimeClass = {"DSetupMultiLanguage", 0, &DSetupObject::kRuntimeClass,
                                                         &DSetupMultiLanguage::Create};

std::array<DUnsigned, DSetupMultiLanguage::kLanguageCount> DSetupMultiLanguage::MakeNumbers(const char* key)
{
    return Repeat<DUnsigned, kLanguageCount>(key);
}

std::array<SetupUsedField<DUnsigned, kTypeSetupMultiLanguage>, DSetupMultiLanguage::kLanguageCount>
DSetupMultiLanguage::MakeSysLangs()
{
    return Repeat<SetupUsedField<DUnsigned, kType>, kLanguageCount>("SysLang");
}

std::array<DString, DSetupMultiLanguage::kLanguageCount> DSetupMultiLanguage::MakeFonts()
{
    return Repeat<DString, kLanguageCount>("SystenLangFont");
}

bool DSetupMultiLanguage::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupMultiLanguage&>(object);
    if (index == 0 || index == 1) {
        ref.field = index == 0 ? static_cast<DDataField*>(&o.m_enable) : &o.m_io;
        return true;
    }
    // Indices 2 to 41 form four groups of ten: 25 gives group 2, entry 3, so m_sysLangs[3].
    // Division truncates toward zero, so -1 also lands in group 0, with entry -3; the index < 2
    // test is what refuses it.
    const int group = (index - 2) / kLanguageCount;
    const int entry = (index - 2) % kLanguageCount;
    if (index < 2 || group > 3)
        return false;
    const auto i = std::size_t(entry);
    DDataField* const fields[] = {&o.m_charSets[i], &o.m_unicodeLangs[i], &o.m_sysLangs[i], &o.m_fonts[i]};
    ref.field = fields[group];
    ref.repeatIndex = entry;
    return true;
}
