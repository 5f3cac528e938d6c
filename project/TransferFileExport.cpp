#include "project/TransferFileExport.h"

#include "platform/AtomicFile.h"
#include "core/BrandTexts.h"
#include "drivers/DriverDll.h"
#include "model/DOstPort.h"
#include "platform/Exceptions.h"
#include "platform/FilePathText.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TransferMessageFactory.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"
#include "transfer/TransferOptions.h"

#include <cerrno>
#include <cstdio>

namespace {

// The file being written: the atomic writer's temporary file beside the target, whose name fits
// beside any name the target may have; it takes the target's place when complete and is removed
// otherwise. Every append opens it without truncating, writes behind its end and closes it again.
class ScratchFile
{
public:
    explicit ScratchFile(const std::string& target) : m_writer(target) {}

    const std::string& Path() const { return m_writer.TemporaryPath(); }

    void Append(std::string_view bytes) const
    {
        std::FILE* file = std::fopen(Path().c_str(), "ab");
        if (!file)
            ThrowSystemFileError(m_writer.Path(), errno);
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        const int error = errno;
        if (std::fclose(file) != 0 || !written)
            ThrowSystemFileError(m_writer.Path(), written ? errno : error);
    }

    // The complete file takes the target's place.
    void Commit() { m_writer.CommitWritten(); }

private:
    AtomicFileWriter m_writer;
};

// The driver's identification number, name and version bytes (major, minor, build), one a line.
std::string Identification(DriverDll& driver)
{
    std::string name;
    std::uint32_t version = 0, code = 0;
    driver.GetDriverInfo(name, version, code);
    std::string lines;
    for (const std::string& line :
         {std::to_string(code), name, std::to_string((version >> 16) & 0xFF), std::to_string((version >> 8) & 0xFF),
          std::to_string(version & 0xFF)})
        lines += line + '\n';
    return lines;
}

// The download's options: everything of the project, nothing erased, no version check and no
// question about drivers.
TransferOptions ExportOptions()
{
    TransferOptions options;
    options.BlockRange = 1;
    for (std::uint32_t* flag :
         {&options.WithAlarms, &options.WithSymbols, &options.CompleteProject, &options.WithMessageLibrary,
          &options.WithSetup, &options.WithTimeChannels, &options.WithFunctionKeys, &options.WithLEDs,
          &options.WithPasswords, &options.SetClock, &options.WithMacros, &options.WithDataExchange,
          &options.WithDataLoggers})
        *flag = 1;
    options.AutoRunSwitch = 0;
    options.EraseTrends = options.EraseRecipes = 0;
    options.CheckTerminalVersion = 0;
    options.DriverDownload = 0;
    return options;
}

// Runs step with the message's link on the file; the frames it sends are appended to the file.
template <typename Step>
bool OnFileLink(TransferMessage& message, const ScratchFile& file, Step&& step)
{
    message.OpenFileLink(file.Path());
    const bool done = step();
    message.CloseLink();
    return done;
}

} // namespace

std::string TransferFileSection(std::string_view tag, std::string_view content)
{
    std::string section(1, char(kStx));
    section.append(tag);
    section.append(content);
    section.push_back(char(kEtx));
    return section;
}

TransferFileResult WriteTransferFile(DProject& project, const DOstPort& transferPort, const std::string& path,
                                     int* failedState)
{
    ScopedCurrentProject current(&project);
    Terminal* model = project.GetTerminal();
    ScratchFile file(path);

    DOstPort port;
    port.CopyFrom(transferPort);
    port.m_baudrate.ChooseAllowedBaudrate();
    const std::string registryKey = GetBrandText(kBrandRegistryWord) + "\\" + HMI_APP_TITLE;
    file.Append(TransferFileSection("[FILEVERSION]", "1") +
                TransferFileSection("[BREAKBAUDRATE]", std::to_string(model ? model->GetDefaultBaudrate() : 0)) +
                TransferFileSection("[HIGESTBAUDRATE]", std::to_string(port.m_baudrate.GetValue())) +
                TransferFileSection("[TERMINALVERSION]", model ? model->GetDisplayName() : std::string()) +
                TransferFileSection("[REGISTRYKEY]", registryKey));

    std::unique_ptr<TransferMessage> message = CreateTransferMessage(model);
    if (!message)
        return TransferFileResult::NoMessage;
    message->ResetCounters();
    const auto failed = [&] {
        if (failedState)
            *failedState = message->GetState();
        return TransferFileResult::TransferFailed;
    };

    DriverDll* first = project.GetSlotDriver(1);
    if (model->SupportsDriverDownload() && first) {
        DriverDll* second = project.GetSlotDriver(2);
        // The file is 8-bit text: the paths, the file system's bytes, are written in its code page.
        file.Append(TransferFileSection("[DRIVER1PATH]", FilePathToAnsi(first->GetPath())) +
                    TransferFileSection("[DRIVER1IDENTIFICATION]", Identification(*first)) +
                    TransferFileSection("[DRIVER2PATH]", second ? FilePathToAnsi(second->GetPath()) : std::string()) +
                    TransferFileSection("[DRIVER2IDENTIFICATION]", second ? Identification(*second) : std::string()));
        file.Append(TransferFileSection("[DRIVER1DATA]", {}));
        if (!OnFileLink(*message, file, [&] { return project.DownloadDrivers(*message, first, 1); }))
            return failed();
        if (second) {
            file.Append(TransferFileSection("[DRIVER2DATA]", {}));
            if (!OnFileLink(*message, file, [&] { return project.DownloadDrivers(*message, second, 2); }))
                return failed();
        }
    }

    file.Append(TransferFileSection("[PROJECTDATA]", {}));
    const TransferOptions options = ExportOptions();
    if (!OnFileLink(*message, file, [&] {
            // The send routine starts only on a message that is not busy with another transfer.
            message->SetState(kStateReady);
            return project.SendToTerminal(*message, options);
        }))
        return failed();
    file.Commit();
    return TransferFileResult::Written;
}
