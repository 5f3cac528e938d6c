#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The text of a settings file in the initialisation format the settings library of the earlier
// versions wrote ("[Section]" headings, "key=value" lines), read and changed line by line: a line
// no change touches stays as it was, so a person's comments, order and spelling survive a write.
//
// Names and values are bytes: the file's own where it holds them plainly (a file name in bytes that
// are no UTF-8 stays whole), and the UTF-8 of a letter the file holds escaped. Section and key names
// are read as the library wrote them ("%XX" and "%UXXXX" for a letter, "\" for "/") and compared
// exactly. A value may be quoted ("...", so that blanks at its ends and ';' ',' '=' stay in it),
// holds the library's backslash escapes ("\n", "\x1f" ...), and ends at a ';' outside quotes, where
// a comment begins; "@@" at its start stands for "@", and "@Invalid()" for no value. Each section is
// what the library made of it: the heading "[General]" and the lines before any heading hold the
// keys of no section (""), "[%General]" those of the section "General". The first line of a key in
// a section counts.
class SettingsFileText
{
public:
    SettingsFileText() = default;
    explicit SettingsFileText(std::string_view text);

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // The keys of a section, each once, in file order.
    std::vector<std::string> Keys(std::string_view section) const;
    // Puts the value in the line of the key, or in a new line at the end of its section, or in a new
    // section at the end of the text; a later line of the same key goes.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Takes every line of the key out of the section.
    void Remove(std::string_view section, std::string_view key);

    std::string Text() const;

private:
    struct Line
    {
        Line(std::string text, std::string section) : text(std::move(text)), section(std::move(section)) {}

        std::string text;     // as it stands, without its line end
        std::string section;  // of the heading above it
        bool entry = false;   // a "key=value" line
        std::string key;
        std::optional<std::string> value;  // none: "@Invalid()"
    };
    std::vector<Line> m_lines;
    bool m_endsWithLineEnd = true;
};
