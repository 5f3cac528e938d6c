#pragma once

#include <string>

class DMultiLangString;
class MultiLangText;

// A multi-language text as the user reads it in the current language: its own letters, 8-bit or
// 16-bit, whatever the index display, never a library reference such as "@12". For printouts and
// for comparing texts by what they say.
std::u16string LanguageText(const MultiLangText& text);
std::u16string LanguageText(const DMultiLangString& field);
