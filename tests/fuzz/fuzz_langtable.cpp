// Feeds arbitrary bytes, as a menu language table ("lang*.txt"), to the reading the program does at
// start-up and on a language choice: its "#version" line, the table's lines, and the table made the
// source of all texts. Whatever the table holds, a text passed on as a printf format reads the
// arguments its caller passes; the built-in texts come back after each input.
#include "app/CChooseLanguage.h"
#include "core/StringTable.h"
#include "platform/Exceptions.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    StringTable::ReadVersion(content, first, second);
    try {
        CChooseLanguage::MakeActive(StringTable::Parse(content, "lang-fuzz.txt"));
    } catch (const FileError&) {
        return 0;
    }
    // Texts whose callers format them, with the arguments the built-in texts read: "Text %d - %s", the
    // drivers' message with its "%s", "Language %d".
    char out[512];
    std::snprintf(out, sizeof out, LoadResFormat(568).c_str(), 7, "seven");
    std::snprintf(out, sizeof out, LoadResFormat(639).c_str(), "drivers.ini");
    std::snprintf(out, sizeof out, LoadResFormat(35303).c_str(), 12);
    StringTable::UseDefault();
    return 0;
}
