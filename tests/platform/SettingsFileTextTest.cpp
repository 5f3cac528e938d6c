#include "platform/SettingsFileText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A file as the settings library of the earlier versions wrote it, with the escapes it writes for
// signs in names and values, and a person's plain "[General]" before its own "[%General]".
TEST(SettingsFileText, ReadsWhatTheSettingsLibraryWrote)
{
    const SettingsFileText file(
        "Top=before any heading\n"
        "[Alpha]\n"
        "U%2BFFFD=\xEF\xBF\xBD\n"
        "at=@@home\n"
        "empty=\n"
        "gone=@Invalid()\n"
        "pct%25=3\n"
        "sl\\ash=4\n"
        "\n"
        "[General]\n"
        "Plain=by hand ; a comment\n"
        "\n"
        "[%General]\n"
        "Terminal=J900 \xC3\x84\n"
        "\n"
        "[HMI%20Drivers]\n"
        "%U0388%U03BE=/srv/\xCE\x94\xCF\x81.so\n"
        "%C4=Latin\n"
        "\n"
        "[Position]\n"
        "A%3BB%5Bx%5D=5\n"
        "\n"
        "[Transfer%20communication]\r\n"
        "Port%20name=COM1 \\\"q\\\" back\\\\slash\\ttab\\x1\\x31\r\n"
        "Key%20With%20Space=\" lead, semi; eq= trail \"\r\n");
    const struct
    {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    } rows[] = {
        {"", "Top", "before any heading"},
        {"", "Plain", "by hand"},
        {"Alpha", "U+FFFD", "\xEF\xBF\xBD"},
        {"Alpha", "at", "@home"},
        {"Alpha", "empty", ""},
        {"Alpha", "gone", std::nullopt},
        {"Alpha", "pct%", "3"},
        {"Alpha", "sl/ash", "4"},
        {"General", "Terminal", "J900 \xC3\x84"},
        {"General", "Plain", std::nullopt},
        {"HMI Drivers", "\xCE\x88\xCE\xBE", "/srv/\xCE\x94\xCF\x81.so"},
        {"HMI Drivers", "\xC3\x84", "Latin"},
        {"Position", "A;B[x]", "5"},
        {"Transfer communication", "Port name", "COM1 \"q\" back\\slash\ttab\x01" "1"},
        {"Transfer communication", "Key With Space", " lead, semi; eq= trail "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.section) + "/" + row.key);
        EXPECT_EQ(file.Value(row.section, row.key), row.value);
    }
    EXPECT_EQ(file.Keys(""), (std::vector<std::string>{"Top", "Plain"}));
    EXPECT_EQ(file.Keys("Alpha"), (std::vector<std::string>{"U+FFFD", "at", "empty", "gone", "pct%", "sl/ash"}));
}

// Every value and name is written so that it reads back as it was, whatever bytes it holds: a file
// name in bytes that are no UTF-8 among them.
TEST(SettingsFileText, WritesEveryValueSoThatItReadsBack)
{
    const std::string values[] = {
        "",
        "plain",
        "/opt/f\xFF\xFE/drivers",
        " blanks around ",
        "\ttab first",
        "a;b,c=d",
        "\"quoted\" and \\back\\slashed\\",
        "@at first",
        "@@twice",
        "@Invalid()",
        std::string("nul\0" "1f", 5),
        "\x01" "2\x1F" "a\x7F" "F",
        "line\nbreak\r\n",
        "J900 \xC3\x84",
    };
    const std::string names[] = {"Key", "Key With Space", "sl/ash", "a=b;c[d]", "%25", "f\xFF\xFE", "\xC3\x84"};
    for (const std::string& name : names)
        for (const std::string& value : values) {
            SCOPED_TRACE(name + " = " + value);
            SettingsFileText file("[Other]\nKey=other\n");
            file.Set(name, name, value);
            const SettingsFileText read(file.Text());
            EXPECT_EQ(read.Value(name, name), value);
            EXPECT_EQ(read.Keys(name), std::vector<std::string>{name});
            EXPECT_EQ(read.Value("Other", "Key"), "other");
        }
}

// A write changes the lines of the values it changes and nothing else: comments, blank lines and
// the order a person gave stay; a new key goes to the end of its section, a new section to the end
// of the file; a later line of a key that is written or taken out goes with it.
TEST(SettingsFileText, AWriteChangesOnlyTheLinesOfItsValues)
{
    SettingsFileText file("; my settings\r\n"
                          "[Transfer%20communication]\r\n"
                          "Port=COM1 ; the first port\r\n"
                          "Baudrate=9600\r\n"
                          "\r\n"
                          "[%General]\r\n"
                          "Terminal=J900\r\n"
                          "Terminal=J700\r\n"
                          "Maximized=1");
    file.Set("Transfer communication", "Port", "COM2");
    file.Set("Transfer communication", "Parity", "None");
    file.Set("General", "Terminal", "J600");
    file.Set("Project directories", "ProjectDir", "/home/me/projects");
    file.Remove("General", "Maximized");
    EXPECT_EQ(file.Text(), "; my settings\r\n"
                           "[Transfer%20communication]\r\n"
                           "Port=COM2\n"
                           "Baudrate=9600\r\n"
                           "Parity=None\n"
                           "\r\n"
                           "[%General]\r\n"
                           "Terminal=J600\n"
                           "\n"
                           "[Project%20directories]\n"
                           "ProjectDir=/home/me/projects\n");
    EXPECT_EQ(SettingsFileText("[A]\nk=v").Text(), "[A]\nk=v");
}

} // namespace
