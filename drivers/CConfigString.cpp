/*
 * Holds one driver setting as a pair of strings, compares and archives it, and decides by the
 * name's prefix whether it goes to the terminal.
 */
#include "drivers/CConfigString.h"

#include "core/Archive.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

constexpr std::string_view kLocalPrefix = "NoTrans_";

} // namespace

CConfigString::CConfigString(std::string name, std::string value) : m_name(std::move(name)), m_value(std::move(value))
{
}

bool CConfigString::operator==(const CConfigString& other) const
{
    return m_name == other.m_name && m_value == other.m_value;
}

bool CConfigString::IsTransferred() const
{
    // The comparison below reads eight characters of the name, so a shorter name has to leave
    // first.
    if (m_name.size() < kLocalPrefix.size())
        return true;
    return !std::equal(kLocalPrefix.begin(), kLocalPrefix.end(), m_name.begin(), [](char a, char b) {
        // tolower is undefined for negative values, which a plain char may hold, hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

void CConfigString::Serialize(Archive& archive)
{
    if (archive.IsStoring()) {
        Store(archive);
        return;
    }
    // Reads in the order in which Store writes; the two must change together.
    m_name = archive.ReadString();
    m_value = archive.ReadString();
}

void CConfigString::Store(Archive& archive) const
{
    archive.WriteString(m_name);
    archive.WriteString(m_value);
}
