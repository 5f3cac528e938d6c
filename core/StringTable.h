#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The user-interface texts by number. The default English table is built into the program; a
// language table file of the same form can replace it as the source of all texts.
//
// Table form: one entry a line, "<id><TAB><text>", UTF-8 (a leading byte-order mark is read past),
// with \n, \t and \\ as escapes;
// blank lines and lines starting with '#' are ignored. A language table names the program version
// it was made for on a line "#version <major>.<minor>.<patch>"; the program takes only tables of
// its own version.
class StringTable
{
public:
    // Parses a table; throws FileError (for path) naming the first bad line.
    static StringTable Parse(std::string_view content, const std::string& path);
    // A language table file's text; throws FileError for a path that is no regular file, a file
    // larger than any table, or one that holds binary data in its first bytes (refused before it is
    // read whole).
    static std::string ReadFile(const std::string& path);
    static StringTable LoadFile(const std::string& path);
    static const StringTable& Default();
    // The program version numbers (as ProgramVersion counts them) of a table's "#version" line;
    // false when the table has none or it does not read.
    static bool ReadVersion(std::string_view content, std::uint32_t& first, std::uint32_t& second);

    // The text of id, or the empty text when the table has none.
    const std::string& Text(unsigned id) const;
    std::size_t Size() const { return m_texts.size(); }

    // The table all texts currently come from (the default until another one is made active).
    static const StringTable& Active();
    // Makes the table the source of all texts: a text it lacks comes from the built-in table, and so
    // does a text whose conversions ("%d", "%s" ... in order; "%%" is none) differ from the built-in
    // text's. Answers the ids of the texts so replaced.
    static std::vector<unsigned> SetActive(StringTable table);
    static void UseDefault();

private:
    std::map<unsigned, std::string> m_texts;  // ANSI texts
};

// The text of a string-table entry in the current user-interface language; empty when absent.
std::string LoadResString(unsigned id);
// Copies the text into buffer, cut to its size less the terminator; returns the characters copied.
std::size_t LoadResStringToBuffer(std::span<char> buffer, unsigned id);
// A string-table text that is passed on as a printf format. The current language's text is used
// only when its conversions read the same arguments, in the same order, as the built-in text's;
// otherwise the built-in text is, so a language table can never make the formatting read
// arguments of another kind, or more of them, than the caller passes.
std::string LoadResFormat(unsigned id);
