#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class ModelQueries;

// A colour scheme: one colour index for each of 68 colour fields of blocks, alarm groups and
// graphic objects, named by object type and field key, and the number of colours of the terminal
// it was made for. Applying it gives every colour field of an object the scheme's colour of its
// type and key. Not a project data object: it has no type, no fields and no text form.
class DColorScheme
{
public:
    static constexpr std::size_t kEntryCount = 68;
    // The entry index of "no entry".
    static constexpr std::size_t kNoEntry = 68;

    struct Entry
    {
        std::uint32_t type;     // object type id
        const char* fieldKey;   // the key of the colour field in objects of that type
        const char* name;       // the key of the entry in colour-scheme files
        std::uint32_t group;    // the group bits the dialog filters by
    };

    // The default scheme: each entry takes the colour that a new object of its type has (graphic
    // objects with the current project's default object colours), and the number of colours is
    // the current terminal's.
    DColorScheme();

    static std::size_t GetEntryCount() { return kEntryCount; }
    // The entry's row of the table; null outside it.
    static const Entry* GetEntry(std::size_t index);
    // The entry name, empty outside the table.
    static std::string_view GetEntryName(std::size_t index);
    // The entry's display text from the string table; "Undefined" outside the table.
    static std::string GetEntryDisplayName(std::size_t index);
    static std::uint32_t GetEntryGroup(std::size_t index);
    // Whether the entry applies to a terminal model: the model has the entry's object kind, and
    // the trend's second plot colour needs 2 curves, the third to sixth 6.
    static bool IsEntryAvailable(ModelQueries& terminal, std::size_t index);
    static constexpr std::string_view GetNumberOfColorsKey() { return "NumberOfColors"; }
    // The first entry of that type and field key (exact comparison); kNoEntry when none.
    static std::size_t FindEntry(std::uint32_t type, std::string_view fieldKey);

    // The entry's colour; 0 for kNoEntry and beyond.
    std::uint32_t GetColor(std::size_t index) const;
    // Sets an entry's colour; 0 (nothing changed) for kNoEntry and beyond, else 1.
    int SetColor(std::size_t index, std::uint32_t colour);
    std::uint32_t GetNumberOfColors() const { return m_numberOfColors; }
    void SetNumberOfColors(std::uint32_t count) { m_numberOfColors = count; }

    // The most colours a terminal shows: the largest "NumberOfColors" a file may give.
    static constexpr std::uint32_t kMaxNumberOfColors = 256;

    // No colour-scheme file comes near this size; a larger one is not read.
    static constexpr std::uint64_t kMaxFileSize = 64 * 1024;

    // What a colour-scheme file holds that the scheme does not take: a value that is not a whole
    // number in its key's range, a line of the section that is no entry of a scheme, an entry whose
    // key an entry before it gave, or the file as a whole when it cannot be read (or is no regular
    // file), is empty or lacks the section.
    struct Problem
    {
        enum class Kind { BadValue, NotAnEntry, Unreadable, Empty, NoSection, RepeatedKey };
        Kind kind;
        std::size_t line = 0;      // counted from 1; 0 for the file as a whole
        std::string text;          // the line as it stands, or why the file cannot be read
        std::uint32_t limit = 0;   // a bad value's: the largest value the key takes
        std::uint32_t used = 0;    // a bad value's: the built-in value taken in its place
        std::uint32_t lowest = 0;  // a bad value's: the smallest value the key takes
    };

    // Reads a colour-scheme file into this scheme, past a leading UTF-8 byte-order mark: each key
    // the file lacks keeps its colour; a colour above maxColorIndex (the terminal's largest colour
    // index; below 0: the largest a colour field holds), a number of colours of 0 or above
    // kMaxNumberOfColors or a value that is no whole number gives the built-in value instead; a key
    // given again counts with its first entry; a line that is no entry is passed over; a file that
    // cannot be read, is empty, lacks the section or is larger than kMaxFileSize changes nothing.
    // Each problem is answered, in line order. The file itself is never written here.
    std::vector<Problem> LoadFile(const std::filesystem::path& file, int maxColorIndex);
    // A message line for each problem of file.
    static std::vector<std::string> DescribeProblems(const std::filesystem::path& file,
                                                     const std::vector<Problem>& problems);
    // Writes the scheme as a colour-scheme file (section "ColorScheme", one decimal number per
    // entry); throws FileError and leaves an old file as it was when the file cannot be written.
    void SaveFile(const std::filesystem::path& file) const;

private:
    std::array<std::uint32_t, kEntryCount + 1> m_colors{};
    std::uint32_t m_numberOfColors = 0;
};
