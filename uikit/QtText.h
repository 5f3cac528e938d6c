#pragma once

#include "platform/TextConversion.h"

#include <QString>

#include <string>
#include <string_view>

// The one crossing between the program's ANSI texts and the widgets' Unicode.
inline QString ToQt(std::string_view ansi)
{
    if (ansi.empty())
        return QString::fromUtf16(u"", 0);  // the same empty text as ever
    QString text(qsizetype(ansi.size()), Qt::Uninitialized);
    AnsiToUtf16(ansi, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

inline std::string FromQt(const QString& text)
{
    return Utf16ToAnsi(text.toStdU16String());
}
