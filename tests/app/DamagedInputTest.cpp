#include "tests/app/AppTestSupport.h"

#include "platform/FilePathText.h"
#include "terminals/NamedCreators.h"
#include "terminals/TARVIK70_200.h"
#include "tests/support/ScopedProgramFolder.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>

#include <elf.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

// Damaged and hostile input on the command line. The resave of a folder meets a driver plug-in cut
// short or with a damaged header, reports longer than their lists, colour schemes and language
// tables that do not read (a colour scheme that is no file, gives a key twice or no colours, or an
// editor saved with a byte-order mark), files that are no projects, a link that loops and a block
// number given twice. Each run ends with its status, tells each problem once on standard error with the file
// and why, and leaves every project file as it was: written back byte for byte, or untouched.
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kModel = 111;        // TARVIK 30 V4.00
constexpr std::uint32_t kColourModel = 98;   // TARVIK 70 V2.00, with a colour scheme here
constexpr const char* kScheme = "Harbour";

// The TARVIK 70 as a model that takes colour schemes (no model of this build does).
class ColourTarvik70 final : public TARVIK70_200
{
public:
    bool HasColors() const override { return true; }
};

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(std::size_t count)
{
    std::mt19937 random(121);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = char(random());
    return bytes;
}

// text with lines inserted after the block list's "Doc=" line.
std::string WithBlockListLines(std::string text, const std::function<std::string(int)>& line, int count)
{
    const std::size_t list = text.find("[[BlockContainer]]\n");
    const std::size_t doc = text.find("\n    Doc=", list);
    std::string lines;
    for (int i = 1; i <= count; ++i)
        lines += "    " + line(i) + "\n";
    return text.insert(text.find('\n', doc + 1) + 1, lines);
}

// text with the block list's first block, and everything nested in it, given once more after it.
std::string WithFirstBlockTwice(std::string text)
{
    const std::size_t start = text.find("\n\n        [[[", text.find("[[BlockContainer]]")) + 1;
    const std::size_t next = std::min(text.find("\n\n        [[[", start), text.find("\n\n    [[", start));
    const std::string block = text.substr(start, next - start + 1);
    return text.insert(next + 1, block);
}

// The shipped plug-in with its header changed by edit.
std::string ChangedHeader(std::string library, const std::function<void(Elf64_Ehdr&, Elf64_Phdr*)>& edit)
{
    Elf64_Ehdr header;
    std::memcpy(&header, library.data(), sizeof header);
    const std::size_t table = header.e_phoff;
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    std::memcpy(segments.data(), library.data() + table, segments.size() * sizeof(Elf64_Phdr));
    edit(header, segments.data());
    std::memcpy(library.data() + table, segments.data(), segments.size() * sizeof(Elf64_Phdr));
    std::memcpy(library.data(), &header, sizeof header);
    return library;
}

// Where the plug-in's last loadable segment ends in its file.
std::size_t EndOfSegments(const std::string& library)
{
    std::size_t end = 0;
    ChangedHeader(library, [&](Elf64_Ehdr& header, Elf64_Phdr* segments) {
        for (int i = 0; i < header.e_phnum; ++i)
            if (segments[i].p_type == PT_LOAD)
                end = std::max<std::size_t>(end, segments[i].p_offset + segments[i].p_filesz);
    });
    return end;
}

Elf64_Phdr& FirstLoad(const Elf64_Ehdr& header, Elf64_Phdr* segments)
{
    return *std::find_if(segments, segments + header.e_phnum, [](const Elf64_Phdr& s) { return s.p_type == PT_LOAD; });
}

class DamagedInput : public AppTest
{
protected:
    struct Run
    {
        int status = -1;
        std::vector<std::string> lines;  // told on standard error
    };

    fs::path Projects() const { return m_folder.Path() / "projects"; }
    fs::path ColourFile() const
    {
        return m_programFolder.Path() / "LIB" / CreateTerminal(kColourModel)->GetFamilyName() / "COLOR" /
               (std::string(kScheme) + ".clr");
    }

    // A project of the model as File/New makes it, naming scheme as its colour scheme.
    std::string NewProjectText(std::uint32_t model, const std::string& scheme = {})
    {
        RegisterShippedDrivers();
        DMain main;
        EXPECT_TRUE(main.NewProjectFor(model, DefaultDriverOf(model)));
        DProject& project = *main.GetCurrentProject();
        project.m_colorScheme.SetText(scheme);
        const fs::path path = m_folder.Path() / "new.tva";
        project.ExportTextForm(path.string());
        return ReadFile(path);
    }

    // The program resaving the projects' folder from the command line, with the drivers as the row
    // registered them.
    Run Resave()
    {
        testing::internal::CaptureStderr();
        m_app = std::make_unique<COstWinApp>();
        m_app->InitInstance({"tarvikdiva", "-savedemodir",
                             Projects().string()});
        QCoreApplication::processEvents();
        std::istringstream printed(testing::internal::GetCapturedStderr());
        Run run{m_app->ResaveStatus(), {}};
        for (std::string line; std::getline(printed, line);)
            run.lines.push_back(line);
        m_app->ExitInstance();
        m_app.reset();
        QCoreApplication::processEvents();
        return run;
    }

    // Back to a fresh start: an empty profile with the shipped drivers, no first scan yet, an empty
    // projects folder.
    void Fresh()
    {
        StartAfresh();
        RegisterShippedDrivers();
        fs::remove_all(Projects());
        fs::create_directories(Projects());
        fs::create_directories(ColourFile().parent_path());
        fs::remove_all(ColourFile());
    }

    ScopedTempFolder m_folder{"damaged-input"};
    ScopedProgramFolder m_programFolder;  // the colour schemes' folder
    ScopedCreator<TerminalCreator> m_colourModel{TerminalModelClasses(), GetTerminalClassName(kColourModel),
                                                 &CreateModel<ColourTarvik70>};
};

TEST_F(DamagedInput, EachRunTellsEachProblemOnceWithItsFileAndWhyAndLeavesTheProjectsAsTheyWere)
{
    const std::string good = NewProjectText(kModel);
    const std::string coloured = NewProjectText(kColourModel, kScheme);
    const std::string library = ReadFile(fs::path(ShippedDriverFolder()) / "DEMO32.so");
    const fs::path damaged = m_folder.Path() / "DAMAGED.so";
    const fs::path table = m_folder.Path() / "lang-xx.txt";
    // The setting names the table beside the program, as the program's folder leads to it.
    const std::string tableSetting =
        fs::relative(table, FilePathFromQt(QCoreApplication::applicationDirPath())).string();
    const std::string goodPath = (Projects() / "good.tva").string();

    // A plug-in registered beside the shipped ones.
    const auto plugIn = [&](const std::string& bytes) {
        return [&, bytes] {
            WriteFile(Projects() / "good.tva", good);
            WriteFile(damaged, bytes);
            Profile::WriteSharedString("HMI Drivers", "Damaged", damaged.string());
        };
    };
    // The driver folder as an interrupted copy leaves it: the project's driver cut short.
    const fs::path drivers = m_folder.Path() / "drivers";
    fs::create_directories(drivers);
    for (const fs::directory_entry& entry : fs::directory_iterator(ShippedDriverFolder()))
        fs::copy_file(entry.path(), drivers / entry.path().filename());
    WriteFile(drivers / "DEMO32.so", library.substr(0, 120000));
    const auto cutCopy = [&] {
        WriteFile(Projects() / "good.tva", good);
        Profile::WriteSharedString("HMI Drivers", "Dir", drivers.string());
    };
    const auto colourScheme = [&](const std::string& bytes) {
        return [&, bytes] {
            WriteFile(Projects() / "good.tva", coloured);
            WriteFile(ColourFile(), bytes);
        };
    };
    // What stands at the colour scheme's place is made by make.
    const auto colourSchemeMade = [&](const std::function<void()>& make) {
        return [&, make] {
            WriteFile(Projects() / "good.tva", coloured);
            make();
        };
    };
    const auto languageTable = [&](const std::optional<std::string>& text) {
        return [&, text] {
            WriteFile(Projects() / "good.tva", good);
            fs::remove(table);
            if (text)
                WriteFile(table, *text);
            Profile::WriteString("General", "Language_DLL", tableSetting);
        };
    };
    const auto project = [&](const char* name, const std::string& bytes) {
        return [&, name, bytes] { WriteFile(Projects() / name, bytes); };
    };

    const std::string notLoaded = "Failed to load driver " + damaged.string() + ". ";
    const std::string colours = "Color scheme " + ColourFile().string();
    const std::string notUsed =
        "Couldn't use the language file: " + FilePathFromQt(QCoreApplication::applicationDirPath()) + "/" + tableSetting;
    const std::string failed = ": Failed to open document. ";
    struct Told
    {
        std::string text;   // what a line holds
        std::size_t lines;  // how many lines hold it
    };
    struct Row
    {
        const char* name;
        std::function<void()> prepare;
        int status;
        std::vector<Told> told;
        std::vector<std::string> rewritten;  // the files written back; the others are not touched
    };
    const Row rows[] = {
        // The project's driver is replaced by another: the file is not saved over.
        {"the project's driver cut at 120,000 bytes", cutCopy, 1,
         {{"Failed to load driver " + (drivers / "DEMO32.so").string() + ". ", 1},
          {"The driver DEMO32 -DEMO -DEMO could not be instansiated. Selecting another one.", 1}},
         {}},
        {"a plug-in cut at 4,096 bytes", plugIn(library.substr(0, 4096)), 0, {{notLoaded, 1}}, {"good.tva"}},
        {"a plug-in cut at 60,000 bytes", plugIn(library.substr(0, 60000)), 0, {{notLoaded, 1}}, {"good.tva"}},
        {"a plug-in cut at 120,000 bytes", plugIn(library.substr(0, 120000)), 0, {{notLoaded, 1}}, {"good.tva"}},
        {"a plug-in cut a byte into its last segment", plugIn(library.substr(0, EndOfSegments(library) - 1)), 0,
         {{notLoaded, 1}}, {"good.tva"}},
        {"a segment longer than the plug-in",
         plugIn(ChangedHeader(library, [&](Elf64_Ehdr& h, Elf64_Phdr* s) { FirstLoad(h, s).p_filesz = library.size(); })),
         0, {{notLoaded, 1}}, {"good.tva"}},
        {"program headers past the end",
         plugIn(ChangedHeader(library, [&](Elf64_Ehdr& h, Elf64_Phdr*) { h.e_phoff = library.size(); })), 0,
         {{notLoaded, 1}}, {"good.tva"}},
        {"no segments", plugIn(ChangedHeader(library, [](Elf64_Ehdr& h, Elf64_Phdr*) { h.e_phnum = 0; })), 0,
         {{notLoaded, 1}}, {"good.tva"}},
        {"another byte order",
         plugIn(ChangedHeader(library, [](Elf64_Ehdr& h, Elf64_Phdr*) { h.e_ident[EI_DATA] = ELFDATA2MSB; })), 0,
         {{notLoaded, 1}}, {"good.tva"}},
        // The key read last counts: the 102 lines after the first and the first, which is not saved.
        {"a key given 103 times",
         project("good.tva", WithBlockListLines(good, [](int i) { return "Doc=Line " + std::to_string(i); }, 102)), 1,
         {{goodPath + ": ", 101}, {"Values of this project file were read otherwise than the file has them (line: what): and 3 more", 1}},
         {}},
        {"102 unknown keys",
         project("good.tva", WithBlockListLines(good, [](int i) { return "Unknown" + std::to_string(1000 + i) + "=1"; }, 102)),
         0, {{goodPath + ": Entries that this version does not know are kept and saved unchanged: ", 101}, {"and 2 more", 1}},
         {"good.tva"}},
        {"a block number given twice", project("good.tva", WithFirstBlockTwice(good)), 1,
         {{"\"No=0\" is the number of a block before it: that block counts, this one is kept as it stands", 1}},
         {}},
        {"a colour scheme of random bytes", colourScheme(RandomBytes(2048)), 1,
         {{colours + " cannot be read: not a colour scheme (binary data at byte ", 1},
          {"has no [ColorScheme] section.", 0}},
         {"good.tva"}},
        {"an empty colour scheme", colourScheme(""), 1, {{colours + " is empty.", 1}}, {"good.tva"}},
        {"a colour scheme line that is no entry", colourScheme("[ColorScheme]\r\nNumberOfColors=16\r\nGreen\r\n"), 1,
         {{colours + ", line 3: \"Green\" is no entry of a color scheme and is passed over.", 1}}, {"good.tva"}},
        {"a colour scheme giving a key twice",
         colourScheme("[ColorScheme]\r\nNumberOfColors=16\r\nGraphicBlockBgColor=2\r\nNumberOfColors=8\r\n"), 1,
         {{colours + ", line 4: \"NumberOfColors=8\" gives a key that a line before it gave and is passed over.", 1}},
         {"good.tva"}},
        {"a colour scheme of no colours", colourScheme("[ColorScheme]\r\nNumberOfColors=0\r\n"), 1,
         {{colours + ", line 2: \"NumberOfColors=0\" is not a whole number from 1 to 256; the built-in value", 1}},
         {"good.tva"}},
        {"a colour scheme saved with a byte-order mark",
         colourScheme("\xEF\xBB\xBF[ColorScheme]\r\nNumberOfColors=16\r\n"), 0, {{colours, 0}}, {"good.tva"}},
        {"a colour scheme that is a folder", colourSchemeMade([&] { fs::create_directory(ColourFile()); }), 1,
         {{colours + " cannot be read: bad path (a folder, not a file).", 1}}, {"good.tva"}},
        {"a colour scheme that is a FIFO",
         colourSchemeMade([&] { ASSERT_EQ(::mkfifo(ColourFile().c_str(), 0600), 0); }), 1,
         {{colours + " cannot be read: bad path (a named pipe, not a regular file).", 1}}, {"good.tva"}},
        {"a colour scheme that is a link to an endless device",
         colourSchemeMade([&] { fs::create_symlink("/dev/zero", ColourFile()); }), 1,
         {{colours + " cannot be read: bad path (a device, not a regular file).", 1}}, {"good.tva"}},
        {"a missing language table", languageTable(std::nullopt), 1,
         {{notUsed + " file not found (No such file or directory)", 1}}, {"good.tva"}},
        {"a language table line without a tab", languageTable(VersionLine(0) + "523\tDeutsch\n523 Deutsch\n"), 1,
         {{notUsed + " bad string table line 3", 1}}, {"good.tva"}},
        {"an empty project", project("empty.tva", ""), 1,
         {{Projects().string() + "/empty.tva" + failed + "the file is empty", 1}}, {}},
        {"a project of random bytes", project("random.tva", RandomBytes(4096)), 1,
         {{Projects().string() + "/random.tva" + failed + "not a project file (binary data at byte ", 1}}, {}},
        {"a link in a loop", [&] { fs::create_symlink("loop.tva", Projects() / "loop.tva"); }, 1,
         {{Projects().string() + "/loop.tva" + failed + "bad path (Too many levels of symbolic links)", 1}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        row.prepare();
        std::map<std::string, std::pair<std::string, ino_t>> before;
        for (const fs::directory_entry& entry : fs::directory_iterator(Projects()))
            before[entry.path().filename().string()] = {ReadFile(entry.path()), FileIdentity(entry.path())};

        const Run run = Resave();

        EXPECT_EQ(run.status, row.status);
        std::string printed;
        for (const std::string& line : run.lines)
            printed += line + "\n";
        for (const Told& told : row.told)
            EXPECT_EQ(std::count_if(run.lines.begin(), run.lines.end(),
                                    [&](const std::string& line) { return line.find(told.text) != std::string::npos; }),
                      std::ptrdiff_t(told.lines))
                << told.text << "\n" << printed;
        std::map<std::string, std::pair<std::string, ino_t>> after;
        for (const fs::directory_entry& entry : fs::directory_iterator(Projects()))
            after[entry.path().filename().string()] = {ReadFile(entry.path()), FileIdentity(entry.path())};
        ASSERT_EQ(after.size(), before.size()) << printed;
        for (const auto& [name, file] : before) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(after[name].first == file.first) << FirstDifference(file.first, after[name].first);
            const bool rewritten = std::find(row.rewritten.begin(), row.rewritten.end(), name) != row.rewritten.end();
            EXPECT_EQ(after[name].second != file.second, rewritten) << printed;
        }
    }
}

} // namespace
