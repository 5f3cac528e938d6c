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
        const char* reason;  // what the reason says the path is
    } rows[] = {
        {"folder",
         [](const fs::path& folder) {
             fs::create_directory(folder / "sub");
             return folder / "sub";
         },
         FileError::Cause::BadPath, "a folder, not a file"},
        {"FIFO",
         [](const fs::path& folder) {
             ::mkfifo((folder / "pipe").c_str(), 0600);
             return folder / "pipe";
         },
         FileError::Cause::BadPath, "a named pipe, not a regular file"},
        {"endless device", [](const fs::path&) { return fs::path("/dev/zero"); }, FileError::Cause::BadPath,
         "a device, not a regular file"},
        {"link to a FIFO",
         [](const fs::path& folder) {
             ::mkfifo((folder / "pipe2").c_str(), 0600);
             fs::create_symlink("pipe2", folder / "to-pipe");
             return folder / "to-pipe";
         },
         FileError::Cause::BadPath, "a named pipe, not a regular file"},
        {"oversized file",
         [](const fs::path& folder) {
             Put(folder / "huge", "");
             fs::resize_file(folder / "huge", kMaxReadFileSize + 1);  // sparse: takes no disk space
             return folder / "huge";
         },
         FileError::Cause::Generic, "larger than any project can be"},
        {"missing file", [](const fs::path& folder) { return folder / "none"; }, FileError::Cause::NotFound,
         "file not found"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path path = row.make(m_folder);
        for (const auto& read : {std::function<void()>([&] { ReadWholeFile(path.string()); }),
                                 std::function<void()>([&] { ReadFileHead(path.string(), 16); })})
            try {
                read();
                ADD_FAILURE() << "read";
            } catch (const FileError& error) {
                EXPECT_EQ(error.GetCause(), row.cause) << error.what();
                EXPECT_NE(error.Reason().find(row.reason), std::string::npos) << error.Reason();
            }
        if (row.cause != FileError::Cause::NotFound) {
            EXPECT_THROW(CheckFileForReading(path.string()), FileError);
        }
    }
    Put(m_folder / "project", "[Project]\n");
    EXPECT_EQ(ReadWholeFile((m_folder / "project").string()), "[Project]\n");
    EXPECT_EQ(ReadFileHead((m_folder / "project").string(), 4), "[Pro");
    EXPECT_EQ(ReadFileHead((m_folder / "project").string(), 64), "[Project]\n");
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

// A read-only file is not replaced, even where the folder would allow the rename, nor is a folder,
// and nothing is left behind; through a link it is the target's permission that counts.
TEST_F(AtomicFile, SavingOntoAReadOnlyFileOrAFolderIsRefused)
{
    Put(m_folder / "locked.tva", "kept");
    fs::permissions(m_folder / "locked.tva", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink("locked.tva", m_folder / "link.tva");
    fs::create_directories(m_folder / "folder.tva");
    struct RefusedCase
    {
        const char* name;
        FileError::Cause cause;
        const char* reason;
    };
    const RefusedCase cases[] = {
        {"locked.tva", FileError::Cause::AccessDenied, "read-only"},
        {"link.tva", FileError::Cause::AccessDenied, "read-only"},
        {"folder.tva", FileError::Cause::BadPath, "a folder"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            WriteFileAtomically((m_folder / c.name).string(), "lost");
            ADD_FAILURE() << "written";
        } catch (const FileError& error) {
            EXPECT_EQ(error.GetCause(), c.cause);
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.name), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(Content(m_folder / "locked.tva"), "kept");
    EXPECT_TRUE(fs::is_empty(m_folder / "folder.tva"));
    EXPECT_EQ(Names(m_folder), (std::vector<std::string>{"folder.tva", "link.tva", "locked.tva"}));
}

// What another writer put into the temporary file takes the target's place, hidden and named after
// the target or as the writer asked while it is written; a new file gets the permissions the user's
// umask leaves.
TEST_F(AtomicFile, AFileWrittenByAnotherWriterTakesTheTargetsPlaceWithTheUmasksPermissions)
{
    struct WriterCase
    {
        mode_t mask;
        AtomicFileWriter::TemporaryName name;
        const char* prefix;
        const char* suffix;
    };
    const WriterCase cases[] = {
        {022, {}, ".listing.pdf.~", "~"},
        {077, {}, ".listing.pdf.~", "~"},
        {027, {".print-", ".part"}, ".print-~", "~.part"},
    };
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.prefix + std::to_string(c.mask));
        const mode_t previous = ::umask(c.mask);
        const fs::path target = m_folder / "listing.pdf";
        {
            AtomicFileWriter writer(target.string(), c.name);
            const fs::path temporary = writer.TemporaryPath();
            const std::string name = temporary.filename().string();
            EXPECT_EQ(temporary.parent_path(), m_folder);
            EXPECT_EQ(name.size(), std::string(c.prefix).size() + 6 + std::string(c.suffix).size()) << name;
            EXPECT_TRUE(name.starts_with(c.prefix) && name.ends_with(c.suffix)) << name;
            Put(temporary, "%PDF");
            writer.CommitWritten();
        }
        ::umask(previous);
        EXPECT_EQ(Content(target), "%PDF");
        struct stat status {};
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0666 & ~c.mask);
        EXPECT_EQ(Names(m_folder), std::vector<std::string>{"listing.pdf"});
        fs::remove(target);
    }
}

// A save's temporary file names the file it is for, in a form no user gives a file, so that what a
// killed save left can be told from every other hidden file; any other name names none.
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
        {".a.tva.~Ab12Cd~", "a.tva"},   {".x.~Zz09aa~", "x"},   {".a.b.tva.~000000~", "a.b.tva"},
        {"a.tva.~Ab12Cd~", ""},         {".a.tva.~Ab12C~", ""}, {".a.tva.~Ab12Cde~", ""},
        {".a.tva-~Ab12Cd~", ""},        {".a.tva.~Ab-2Cd~", ""}, {"..~Ab12Cd~", ""},
        {".a.tva.~Ab12C\xC4~", ""},    {"", ""},               {".", ""},
        // Names a user gives hidden copies, which a writer never gives its temporary files.
        {".a.tva.Ab12Cd", ""},          {".plant.tva.backup", ""}, {".plant.tva.BACKUP", ""},
        {".good-a.tva.before", ""},     {".a.tva.~Ab12Cd", ""},  {".a.tva.Ab12Cd~", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TargetOfTemporaryFile(row.name), row.target) << row.name;
}

// A temporary file is removed only when no writer holds it: while its writer fills it the file
// stays, once the writer has gone without finishing (a killed save) it goes; a link, a FIFO or a
// folder of such a name is never removed, and one already gone is told so.
TEST_F(AtomicFile, OnlyATemporaryFileThatNoWriterHoldsIsRemoved)
{
    const std::string target = (m_folder / "Kesselhaus \xC4.tva").string();
    AtomicFileWriter running(target);
    const std::string held = running.TemporaryPath();
    // What a killed save leaves: its temporary file, which nothing holds any more.
    const std::string left = (m_folder / ".Kesselhaus \xC4.tva.~Zz99Yy~").string();
    Put(left, "[Project]\n");
    ::mkfifo((m_folder / ".pipe.tva.~Ab12Cd~").c_str(), 0600);
    fs::create_symlink(left, m_folder / ".link.tva.~Ab12Cd~");
    fs::create_directory(m_folder / ".folder.tva.~Ab12Cd~");

    const struct
    {
        std::string path;
        TemporaryRemoval removal;
        bool present;  // afterwards
    } rows[] = {
        {held, TemporaryRemoval::InUse, true},
        {(m_folder / ".pipe.tva.~Ab12Cd~").string(), TemporaryRemoval::InUse, true},
        {(m_folder / ".link.tva.~Ab12Cd~").string(), TemporaryRemoval::InUse, true},
        {(m_folder / ".folder.tva.~Ab12Cd~").string(), TemporaryRemoval::InUse, true},
        {left, TemporaryRemoval::Removed, false},
        {(m_folder / ".gone.tva.~Ab12Cd~").string(), TemporaryRemoval::Gone, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(RemoveAbandonedTemporary(row.path), row.removal);
        EXPECT_EQ(fs::exists(fs::symlink_status(row.path)), row.present);
    }
    running.Commit("Kesselhaus \xC4");
    EXPECT_EQ(Content(target), "Kesselhaus \xC4");
}

} // namespace
