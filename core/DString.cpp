/*
 * Stores a text as plain bytes, converts it between the ANSI and OEM code pages, and moves it to
 * and from the archive and the text form. The field does not record which code page it holds, so
 * its owner must call the conversion that fits. A date stamp builds on it and shares one formatted
 * date among all stamps.
 */
#include "core/DString.h"

#include "core/Archive.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

std::string DString::GetTextOem() const
{
    return AnsiToOem(m_text);
}

std::string DString::GetTextAnsi() const
{
    return OemToAnsi(m_text);
}

void DString::MakeUpperOem()
{
    m_text = OemToUpper(m_text);
}

void DString::MakeLowerOem()
{
    m_text = OemToLower(m_text);
}

void DString::ToAnsi()
{
    // Converting twice would treat bytes that are already ANSI as OEM and garble characters
    // outside ASCII.
    m_text = OemToAnsi(m_text);
}

void DString::ToOem()
{
    m_text = AnsiToOem(m_text);
}

bool DString::IsEqual(const DDataField& other) const
{
    return m_text == static_cast<const DString&>(other).m_text;
}

void DString::CopyFrom(const DDataField& other)
{
    m_text = static_cast<const DString&>(other).m_text;
}

void DString::Serialize(Archive& archive)
{
    if (archive.IsStoring())
        archive.WriteString(m_text);
    else
        m_text = archive.ReadString();
}

bool DString::WriteText(TextFormFile& file, int repeatIndex) const
{
    return file.WriteEntry(GetKeyView(), m_text, repeatIndex);
}

bool DString::IsValidText(std::string_view text) const
{
    const std::size_t maxLength = GetMaxLength();
    // The limit itself is still valid: with a limit of 10, 10 bytes pass and 11 are refused.
    if (maxLength == 0 || text.size() <= maxLength)
        return true;
    return GetValidationText(kErrStringTooLong);
}

void DFTimeStamp::SetNow()
{
    // Every new object stamps itself, thousands on each read: the day's text is made once a day.
    static std::chrono::sys_days textDay{};
    static char text[16] = {};
    static std::size_t length = 0;
    // The coarse clock is plenty for a date and much cheaper to read.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(now.tv_sec)));
    // textDay starts as 1970-01-01, so a clock showing that day would match before any text was
    // made; the empty-text test covers this.
    if (today != textDay || text[0] == '\0') {
        const std::chrono::year_month_day date{today};
        const int written = std::snprintf(text, sizeof text, "%04d%02u%02u", int(date.year()), unsigned(date.month()),
                                          unsigned(date.day()));
        // snprintf may return a negative number or more than the buffer holds, so the length is
        // clamped to 0 through 15.
        length = std::min(std::size_t(std::max(written, 0)), sizeof text - 1);
        textDay = today;
    }
    SetText(std::string_view(text, length));
}
