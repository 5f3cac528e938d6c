/*
 * Translates between I/O addresses and symbolic names for one controller slot, and rewrites value
 * text to suit a driver data type. Each lookup first asks whether the driver has its own naming
 * switched on; if so the driver's answer is final, otherwise the slot's project list is searched
 * from the front. Switching the driver's naming therefore takes effect at the next lookup.
 */
#include "drivers/IONamingDrvInt.h"

#include "core/Archive.h"
#include "drivers/DriverDll.h"
#include "model/items/DIONaming.h"
#include "model/items/DIONamingContainer.h"
#include "project/DProject.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {

// Walks the project list for an entry whose one text equals the key, and gives its other text.
bool LookUp(DIONamingContainer* list, const std::string& key, bool byAddress, std::string& result)
{
    // The first match wins when texts repeat, and the comparison is exact, case included. Without
    // a match, or without a list, result keeps what the caller had in it.
    if (!list)
        return false;
    for (const auto& child : list->Children()) {
        auto* entry = dynamic_cast<DIONaming*>(child.get());
        if (!entry)
            continue;
        const DString& match = byAddress ? entry->m_address : entry->m_name;
        if (match.GetText() == key) {
            result = (byAddress ? entry->m_name : entry->m_address).GetText();
            return true;
        }
    }
    return false;
}

long long ReadInteger(const std::string& text)
{
    // Text that starts with no number gives 0, and one too large stops at the limits of long long,
    // so the clamps in FormatDatatypeValue still see a huge value as huge.
    return std::strtoll(text.c_str(), nullptr, 10);
}

double ReadDouble(const std::string& text)
{
    double value = 0;
    const char* begin = text.c_str();
    // from_chars skips no blanks itself, so " 1.5" would otherwise read as 0. It also ignores the
    // locale, and leaves the 0 in place when nothing can be read.
    while (*begin == ' ')
        ++begin;
    std::from_chars(begin, text.c_str() + text.size(), value);
    return value;
}

// "%f" and "%g" with six digits, with '.' whatever the process locale is.
std::string FormatFloating(double value, std::chars_format format)
{
    // Room for the longest fixed form: the largest double has 309 digits before the point, and a
    // sign, the point and six decimals bring it to 317 characters.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, 6);
    return std::string(buffer, result.ptr);
}

} // namespace

bool IONamingDrvInt::IsDriverNamingEnabled() const
{
    return m_driver && m_driver->ION_IsIONamingEnabled();
}

DIONamingContainer* IONamingDrvInt::GetProjectList() const
{
    switch (m_slot) {
    case 2: return m_project->Get<DIONamingContainer>(DProject::kIONames2);
    case 8: return m_project->Get<DIONamingContainer>(DProject::kIONames8);
    default: return m_project->Get<DIONamingContainer>(DProject::kIONames1);
    }
}

bool IONamingDrvInt::IOToName(const std::string& address, std::string& name)
{
    if (IsDriverNamingEnabled())
        return m_driver->ION_IOToName(address, name);
    return LookUp(GetProjectList(), address, true, name);
}

bool IONamingDrvInt::NameToIO(const std::string& name, std::string& address)
{
    if (IsDriverNamingEnabled())
        return m_driver->ION_NameToIO(name, address);
    return LookUp(GetProjectList(), name, false, address);
}

void IONamingDrvInt::Serialize(Archive& archive)
{
    if (archive.IsStoring()) {
        // Storing and loading must move the same single word, or whatever follows in the archive
        // would be read from the wrong place.
        archive.WriteWord(0);
        return;
    }
    if (archive.ReadWord() != 0)
        archive.Fail("the project was saved with a tag-server connection, which this program cannot read");
}

std::string IONamingDrvInt::FormatDatatypeValue(const std::string& text, std::uint32_t dataType)
{
    // An empty text stays empty instead of turning into "0".
    if (text.empty())
        return text;
    char buffer[64];
    switch (dataType) {
    case 2: case 4:
        return std::to_string(std::clamp<long long>(ReadInteger(text), -32768, 32767));
    case 8: case 0x400:
        return std::to_string(std::clamp<long long>(ReadInteger(text), 0, 65535));
    case 0x40: case 0x800:
        // Wraps where the 16-bit cases clamp: "-1" gives "4294967295".
        return std::to_string(std::uint32_t(ReadInteger(text)));
    case 0x80: case 0x4000:
        // Fixed form keeps six decimals, so "1.5" gives "1.500000"; the general form below gives
        // "1.5".
        return FormatFloating(ReadDouble(text), std::chars_format::fixed);
    case 0x100:
        return FormatFloating(ReadDouble(text), std::chars_format::general);
    case 0x1000: case 0x2000: {
        // These two types read the text as hexadecimal and write it in capitals: "ff" gives "FF",
        // and under 0x1000 "1FFFF" is capped to "FFFF".
        unsigned long long value = std::strtoull(text.c_str(), nullptr, 16);
        if (dataType == 0x1000)
            value = std::min<unsigned long long>(value, 0xFFFF);
        std::snprintf(buffer, sizeof buffer, "%llX", value);
        return buffer;
    }
    default:
        return std::to_string(ReadInteger(text));
    }
}
