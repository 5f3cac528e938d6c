#include "core/DString.h"

#include "core/Archive.h"
#include "core/TextConversion.h"
#include "core/Validation.h"

#include <chrono>
#include <cstdio>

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
    m_text = AnsiToOem(AnsiToUpper(OemToAnsi(m_text)));
}

void DString::MakeLowerOem()
{
    m_text = AnsiToOem(AnsiToLower(OemToAnsi(m_text)));
}

void DString::ToAnsi()
{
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

bool DString::IsValidText(std::string_view text) const
{
    const std::size_t maxLength = GetMaxLength();
    if (maxLength == 0 || text.size() <= maxLength)
        return true;
    return GetValidationText(kErrStringTooLong);
}

void DFTimeStamp::SetNow()
{
    const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", int(today.year()), unsigned(today.month()), unsigned(today.day()));
    SetText(text);
}
