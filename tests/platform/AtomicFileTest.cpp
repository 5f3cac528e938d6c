#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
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
// a named pipe, a device or a socket, directly or through links; nothing is left behind, the
// refused entry stays what it was, and the message names it. Through a link it is the target's
// permission and kind that count. The device is one the test makes in its own folder (where it
// may), never one of the system's.
TEST_F(AtomicFile, SavingOntoAnythingButAWritableRegularFileIsRefused)
{
    Put(m_folder / "locked.tva", "kept");
    fs::permissions(m_folder / "locked.tva", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink("locked.tva", m_folder / "link.tva");
    fs::create_directories(m_folder / "folder.tva");
    ASSERT_EQ(::mkfifo((m_folder / "pipe.pdf").c_str(), 0600), 0);
    fs::create_symlink("pipe.pdf", m_folder / "to-pipe.pdf");
    fs::create_symlink("to-pipe.pdf", m_folder / "chain-to-pipe.pdf");
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (m_folder / "socket.pdf").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const bool device = ::mknod((m_folder / "device.pdf").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    if (device)
        fs::create_symlink(m_folder / "device.pdf", m_folder / "to-device.pdf");
    struct RefusedCase
    {
        const char* name;
        FileError::Cause cause;
        const char* reason;
        bool needsDevice;
    };
    const RefusedCase cases[] = {
        {"locked.tva", FileError::Cause::AccessDenied, "read-only", false},
        {"link.tva", FileError::Cause::AccessDenied, "read-only", false},
        {"folder.tva", FileError::Cause::BadPath, "a folder", false},
        {"pipe.pdf", FileError::Cause::BadPath, "a named pipe, not a regular file", false},
        {"chain-to-pipe.pdf", FileError::Cause::BadPath, "a named pipe, not a regular file, reached through a link",
         false},
        {"socket.pdf", FileError::Cause::BadPath, "a socket, not a regular file", false},
        {"device.pdf", FileError::Cause::BadPath, "a device, not a regular file", true},
        {"to-device.pdf", FileError::Cause::BadPath, "a device, not a regular file, reached through a link", true},
    };
    const std::vector<std::string> before = Names(m_folder);
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsDevice && !device) {
            std::cout << "no device of its own can be made here: " << c.name << " passed over\n";
            continue;
        }
        try {
            WriteFileAtomically((m_folder / c.name).string(), "lost");
            ADD_FAILURE() << "written";
        } catch (const FileError& error) {
            EXPECT_EQ(error.GetCause(), c.cause);
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.name), std::string::npos) << error.what();
        }
    }
    ::close(socket);
    EXPECT_EQ(Content(m_folder / "locked.tva"), "kept");
    EXPECT_TRUE(fs::is_empty(m_folder / "folder.tva"));
    EXPECT_TRUE(fs::is_fifo(m_folder / "pipe.pdf"));
    EXPECT_TRUE(fs::is_socket(m_folder / "socket.pdf"));
    if (device)
        EXPECT_TRUE(fs::is_character_file(m_folder / "device.pdf"));
    EXPECT_EQ(Names(m_folder), before);
}

// A resave by another user (here the test, as root) leaves the file its owner's and group's, with
// its permissions; where the system does not let the writer give the file away, the test cannot run.
TEST_F(AtomicFile, AReplacedFileKeepsItsOwnerAndGroup)
{
    const fs::path file = m_folder / "plant.tva";
    Put(file, "old");
    constexpr uid_t kOwner = 4321;
    constexpr gid_t kGroup = 4322;
    if (::chown(file.c_str(), kOwner, kGroup) != 0)
        GTEST_SKIP() << "the test may not give a file to another user";
    ::chmod(file.c_str(), 0640);

    WriteFileAtomically(file.string(), "new");

    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(Content(file), "new");
    EXPECT_EQ(status.st_uid, kOwner);
    EXPECT_EQ(status.st_gid, kGroup);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// A file with more than one name is written where it is: every name sees the new content, it stays
// one file, and no temporary file is left; a shorter content leaves no tail of the longer one.
TEST_F(AtomicFile, AFileOfSeveralNamesIsWrittenInPlace)
{
    const fs::path file = m_folder / "plant.tva";
    const fs::path other = m_folder / "copy of plant.tva";
    Put(file, std::string(100000, 'o'));
    fs::create_hard_link(file, other);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    for (const std::string& content : {std::string(300000, 'n'), std::string("short")}) {
        SCOPED_TRACE(content.size());
        WriteFileAtomically(file.string(), content);
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(Content(file), content);
        EXPECT_EQ(Content(other), content);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_nlink, 2u);
        EXPECT_EQ(Names(m_folder), (std::vector<std::string>{"copy of plant.tva", "plant.tva"}));
    }
}

// A write that passes the file-size limit fails with the system's word for it, the old file stays
// as it was, and no temporary file is left; so does a print's temporary file that its writer left
// short. The limit and its signal are the process's own: both come back after the test.
TEST_F(AtomicFile, AWriteBeyondTheFileSizeLimitFailsAndKeepsTheOldFile)
{
    const fs::path file = m_folder / "plant.tva";
    Put(file, "old");
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = 16384;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::string committed;
    std::string shortReason;
    try {
        WriteFileAtomically(file.string(), std::string(65536, 'n'));
    } catch (const FileError& error) {
        committed = error.what();
    }
    {
        AtomicFileWriter writer(file.string(), {".print-", ".part"});
        Put(writer.TemporaryPath(), "%PDF cut");
        shortReason = writer.WhyWritesFellShort().what();
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, handler);
    for (const std::string& message : {committed, shortReason}) {
        EXPECT_TRUE(message.starts_with(file.string() + ": ")) << message;
        EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
    }
    EXPECT_EQ(Content(file), "old");
    EXPECT_EQ(Names(m_folder), std::vector<std::string>{"plant.tva"});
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
            EXPECT_EQ(name.size(), std::string(c.prefix).size() + 10 + std::string(c.suffix).size()) << name;
            EXPECT_TRUE(name.starts_with(c.prefix) && name.ends_with(c.suffix)) << name;
            EXPECT_TRUE(IsWriterTemporaryName(name)) << name;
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

// A writer's temporary file is told by the signature in its name, which a user's hidden copy that
// merely looks alike lacks; a target of the longest name a folder takes still gets a temporary file
// of a name the folder takes, and is saved.
TEST_F(AtomicFile, ATemporaryFileIsToldByTheWritersSignature)
{
    for (const std::size_t length : {std::size_t(1), std::size_t(200), std::size_t(246), std::size_t(255)}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 1, '\xC4') + "t";
        const fs::path target = m_folder / name;
        {
            AtomicFileWriter writer(target.string());
            const std::string temporary = fs::path(writer.TemporaryPath()).filename().string();
            EXPECT_LE(temporary.size(), 255u);
            EXPECT_TRUE(temporary.starts_with("." + name.substr(0, std::min<std::size_t>(length, 200))));
            EXPECT_TRUE(IsWriterTemporaryName(temporary)) << temporary;
            writer.Commit("saved");
        }
        EXPECT_EQ(Content(target), "saved");
        fs::remove(target);
    }
    const char* const notTemporary[] = {
        ".plant.tva.~backup~", "..tva.~abc123~", ".plant.TVA.~zz9zz9~", ".a.tva.~Ab12Cd~", ".a.tva.~Ab12CdEf12~x",
        ".plant.tva.backup",   ".print-~Xy12Z9~.part", "", ".", "~~~~~~~~~~~~",
    };
    for (const char* name : notTemporary)
        EXPECT_FALSE(IsWriterTemporaryName(name)) << name;
    const std::string made = WriterTemporaryName(".plant.tva.", "Ab12Cd", "");
    EXPECT_TRUE(IsWriterTemporaryName(made)) << made;
    std::string altered = made;
    altered[made.size() - 2] = altered[made.size() - 2] == 'a' ? 'b' : 'a';
    EXPECT_FALSE(IsWriterTemporaryName(altered)) << altered;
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
