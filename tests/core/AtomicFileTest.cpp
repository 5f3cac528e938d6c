#include "core/AtomicFile.h"
#include "platform/Exceptions.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Content(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A scratch folder of its own, removed after each test.
class AtomicFile : public testing::Test
{
protected:
    void SetUp() override { fs::create_directories(m_folder); }
    void TearDown() override { fs::remove_all(m_folder); }

    // The names in a folder, to see that no temporary file was left behind.
    static std::vector<std::string> Names(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const fs::path m_folder = TestSettingsDir() / "atomic";
};

// A folder, a FIFO without writer, a device and a file beyond any project's size are refused at
// once, without reading: none of them may hang or fill the memory.
TEST_F(AtomicFile, ReadingRefusesWhatIsNotAProjectFile)
{
    const struct
    {
        const char* name;
        std::function<fs::path(const fs::path&)> make;
        FileError::Cause cause;
    } rows[] = {
        {"folder",
         [](const fs::path& folder) {
             fs::create_directory(folder / "sub");
             return folder / "sub";
         },
         FileError::Cause::BadPath},
        {"FIFO",
         [](const fs::path& folder) {
             ::mkfifo((folder / "pipe").c_str(), 0600);
             return folder / "pipe";
         },
         FileError::Cause::BadPath},
        {"endless device", [](const fs::path&) { return fs::path("/dev/zero"); }, FileError::Cause::BadPath},
        {"link to a FIFO",
         [](const fs::path& folder) {
             ::mkfifo((folder / "pipe2").c_str(), 0600);
             fs::create_symlink("pipe2", folder / "to-pipe");
             return folder / "to-pipe";
         },
         FileError::Cause::BadPath},
        {"oversized file",
         [](const fs::path& folder) {
             Put(folder / "huge", "");
             fs::resize_file(folder / "huge", kMaxReadFileSize + 1);  // sparse: takes no disk space
             return folder / "huge";
         },
         FileError::Cause::Generic},
        {"missing file", [](const fs::path& folder) { return folder / "none"; }, FileError::Cause::NotFound},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path path = row.make(m_folder);
        try {
            ReadWholeFile(path.string());
            ADD_FAILURE() << "read";
        } catch (const FileError& error) {
            EXPECT_EQ(error.GetCause(), row.cause) << error.what();
        }
        if (row.cause != FileError::Cause::NotFound) {
            EXPECT_THROW(CheckFileForReading(path.string()), FileError);
        }
    }
    Put(m_folder / "project", "[Project]\n");
    EXPECT_EQ(ReadWholeFile((m_folder / "project").string()), "[Project]\n");
    EXPECT_NO_THROW(CheckFileForReading((m_folder / "project").string()));
    EXPECT_NO_THROW(CheckFileForReading((m_folder / "none").string()));  // opening reports it
}

// Saving through a link replaces the file the link points to, beside that file, and the link stays
// a link; links in a chain, relative or absolute, and a link to a file not yet made all lead there.
TEST_F(AtomicFile, SavingThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    const fs::path projects = m_folder / "projects";
    const fs::path links = m_folder / "links";
    fs::create_directories(projects);
    fs::create_directories(links);
    Put(projects / "plant.tva", "old");
    fs::create_symlink("../projects/plant.tva", links / "relative.tva");
    fs::create_symlink(links / "relative.tva", links / "chain.tva");
    fs::create_symlink(projects / "later.tva", links / "dangling.tva");

    WriteFileAtomically((links / "chain.tva").string(), "new");
    EXPECT_EQ(Content(projects / "plant.tva"), "new");
    EXPECT_TRUE(fs::is_symlink(links / "chain.tva"));
    EXPECT_TRUE(fs::is_symlink(links / "relative.tva"));

    WriteFileAtomically((links / "dangling.tva").string(), "made");
    EXPECT_EQ(Content(projects / "later.tva"), "made");
    EXPECT_TRUE(fs::is_symlink(links / "dangling.tva"));

    EXPECT_EQ(Names(projects), (std::vector<std::string>{"later.tva", "plant.tva"}));
    EXPECT_EQ(Names(links), (std::vector<std::string>{"chain.tva", "dangling.tva", "relative.tva"}));

    fs::create_symlink("loop-b", links / "loop-a");
    fs::create_symlink("loop-a", links / "loop-b");
    EXPECT_THROW(WriteFileAtomically((links / "loop-a").string(), "x"), FileError);
}

// A read-only file is not replaced, even where the folder would allow the rename, and nothing is
// left behind; through a link it is the target's permission that counts.
TEST_F(AtomicFile, SavingOntoAReadOnlyFileIsRefused)
{
    Put(m_folder / "locked.tva", "kept");
    fs::permissions(m_folder / "locked.tva", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink("locked.tva", m_folder / "link.tva");
    for (const char* name : {"locked.tva", "link.tva"}) {
        SCOPED_TRACE(name);
        try {
            WriteFileAtomically((m_folder / name).string(), "lost");
            ADD_FAILURE() << "written";
        } catch (const FileError& error) {
            EXPECT_EQ(error.GetCause(), FileError::Cause::AccessDenied);
            EXPECT_NE(std::string(error.what()).find("read-only"), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(Content(m_folder / "locked.tva"), "kept");
    EXPECT_EQ(Names(m_folder), (std::vector<std::string>{"link.tva", "locked.tva"}));
}

// A save's temporary file names the file it is for, so that what a killed save left can be told
// from every other hidden file; any other name names none.
TEST_F(AtomicFile, ATemporaryFileNamesItsTarget)
{
    {
        AtomicFileWriter writer((m_folder / "Kesselhaus \xC4.tva").string());
        const std::vector<std::string> names = Names(m_folder);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(TargetOfTemporaryFile(names.front()), "Kesselhaus \xC4.tva");
    }
    const struct
    {
        const char* name;
        const char* target;
    } rows[] = {
        {".a.tva.Ab12Cd", "a.tva"},     {".x.Zz09aa", "x"},     {".a.b.tva.000000", "a.b.tva"},
        {"a.tva.Ab12Cd", ""},           {".a.tva.Ab12C", ""},   {".a.tva.Ab12Cde", ""},
        {".a.tva-Ab12Cd", ""},          {".a.tva.Ab-2Cd", ""},  {"..Ab12Cd", ""},
        {".a.tva.Ab12C\xC4", ""},      {"", ""},               {".", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TargetOfTemporaryFile(row.name), row.target) << row.name;
}

} // namespace
