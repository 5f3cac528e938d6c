/*
 * Converts between standard strings, ANSI or UTF-16, and QString; each result is a copy owning its
 * characters.
 */
#include "uikit/QtText.h"

#include "core/TextConversion.h"

QString ToQString(std::string_view ansi)
{
    return QString::fromStdU16String(AnsiToUtf16(ansi));
}

std::string ToAnsi(const QString& text)
{
    return Utf16ToAnsi(text.toStdU16String());
}

QString ToQString(std::u16string_view wide)
{
    return QString(reinterpret_cast<const QChar*>(wide.data()), qsizetype(wide.size()));
}

std::u16string ToWide(const QString& text)
{
    return text.toStdU16String();
}
