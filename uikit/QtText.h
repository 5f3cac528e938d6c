#pragma once

#include <QString>

#include <string>
#include <string_view>

// Text crosses between the program's ANSI strings and Qt only at the widget boundary, here.
QString ToQString(std::string_view ansi);
std::string ToAnsi(const QString& text);
QString ToQString(std::u16string_view wide);
std::u16string ToWide(const QString& text);
