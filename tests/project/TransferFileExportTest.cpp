#include "project/TransferFileExport.h"

#include "platform/AtomicFile.h"
#include "model/DOstPort.h"
#include "platform/Exceptions.h"
#include "platform/UserInteraction.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/TransferMessageFactory.h"
#include "terminals/ZAVJ700_110.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kTarvik30_400 = 111;  // loads controller drivers
// The factory makes no model without driver loading: a ZAVJ700_110 stands in for this id.
constexpr std::uint32_t kJ700 = 100;

// The file as lines: each header section with its content (line ends shown as '|', the drivers'
// folder as "<drivers>"), and behind a data section the frames that follow it: record letters,
// "*" for a driver image block, "EOT", repeats folded; "?" for bytes that are no frame.
std::string Layout(const std::string& file, int sequenceDigits)
{
    std::string text;
    std::string last;
    const auto step = [&](const std::string& name) {
        if (name != last)
            text += " " + name;
        last = name;
    };
    std::size_t p = 0;
    while (p < file.size()) {
        const auto byte = std::uint8_t(file[p]);
        if (byte == 0x02 && p + 1 < file.size() && file[p + 1] == '[') {
            const std::size_t close = file.find(']', p);
            const std::size_t etx = file.find('\x03', close);
            std::string content = file.substr(close + 1, etx - close - 1);
            for (char& c : content)
                c = c == '\n' ? '|' : c;
            const std::size_t folder = content.find(HMI_DRIVER_DIR);
            if (folder != std::string::npos)
                content.replace(folder, std::string(HMI_DRIVER_DIR).size(), "<drivers>");
            text += (text.empty() ? "" : "\n") + file.substr(p + 1, close - p) + (content.empty() ? "" : " ") + content;
            last.clear();
            p = etx + 1;
        } else if (byte == 0x02 && p + 1 < file.size() && file[p + 1] == '0') {
            const std::size_t header = 1 + 2 + std::size_t(sequenceDigits);
            const std::size_t length = std::stoul(file.substr(p + header + 2, 3));
            step(file.substr(p + header, 2));
            p += header + 2 + 3 + length + 2 + 1;
        } else if (byte == 0x02 && p + 4 < file.size()) {
            step("*");
            p += 5 + std::uint8_t(file[p + 4]) + 3;
        } else if ((byte == 0x04 || byte == 0x06) && p + 5 < file.size() && file[p + 5] == '\x03') {
            step(byte == 0x04 ? "EOT" : "ACK");  // a reply frame: the control byte, "01", checksum, ETX
            p += 6;
        } else {
            step("?");
            ++p;
        }
    }
    return text + "\n";
}

class TransferFileExport : public ShippedDriverProjects
{
protected:
    std::string PathOf(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)).toStdString(); }
    // What the folder holds besides the given file.
    std::vector<std::string> OtherFiles(const std::string& file) const
    {
        std::vector<std::string> others;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path().toStdString()))
            if (entry.path().string() != file)
                others.push_back(entry.path().filename().string());
        return others;
    }

    QTemporaryDir m_folder;
    DOstPort m_port;
    ScopedCreator<TerminalCreator> m_j700{TerminalModelClasses(), GetTerminalClassName(kJ700),
                                          &CreateModel<ZAVJ700_110>};
};

// The sections of a model that loads drivers and of one that does not, with the frames behind
// them: a download without the terminal's version query.
TEST_F(TransferFileExport, SectionLayoutOfModelsWithAndWithoutDriverLoading)
{
    const struct
    {
        std::uint32_t model;
        const char* golden;
    } cases[] = {{kTarvik30_400, "transfer-file-drivers.txt"}, {kJ700, "transfer-file-plain.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        DProject& project = NewProject(c.model);
        const std::string path = PathOf(c.golden);
        ASSERT_EQ(WriteTransferFile(project, m_port, path), TransferFileResult::Written);
        const std::string layout = Layout(ReadFile(path), int(TransferMessage(VariantOf(*project.GetTerminal()))
                                                                  .GetSequenceDigits()));
        EXPECT_EQ(layout, ReadData(c.golden)) << layout;
        EXPECT_EQ(layout.find(" VQ"), std::string::npos);
        EXPECT_TRUE(OtherFiles(path).empty());
        std::filesystem::remove(path);
    }
}

TEST_F(TransferFileExport, CancelLeavesNoFileAndAnOlderOneUntouched)
{
    DProject& project = NewProject(kTarvik30_400);
    const std::string path = PathOf("project.dat");
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "over an older file" : "new file");
        if (older)
            WriteFileAtomically(path, "older");
        m_user.CancelProgressAt(1);
        std::unique_ptr<Progress> progress = m_user.OpenProgress("Exporting");
        SetCurrentProgress(progress.get());
        EXPECT_THROW(WriteTransferFile(project, m_port, path), UserCancel);
        SetCurrentProgress(nullptr);
        EXPECT_EQ(std::filesystem::exists(path), older);
        EXPECT_EQ(ReadFile(path), older ? "older" : "");
        EXPECT_TRUE(OtherFiles(path).empty());
    }
}

TEST_F(TransferFileExport, AnUncreatableFileFailsWithFileError)
{
    DProject& project = NewProject(kJ700);
    EXPECT_THROW(WriteTransferFile(project, m_port, PathOf("missing/folder/project.dat")), FileError);
}

} // namespace
