#pragma once

#include "platform/TextConversion.h"

#include <QString>

#include <string>
#include <string_view>

// The one crossing between the program's ANSI texts and the widgets' Unicode.
inline QString ToQt(std::string_view ansi)
{
    return QString::fromStdU16String(AnsiToUtf16(ansi));
}

inline std::string FromQt(const QString& text)
{
    return Utf16ToAnsi(text.toStdU16String());
}
