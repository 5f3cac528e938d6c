// The controller drivers of a project in the terminal: which driver the terminal should get, the
// driver images sent to it, and the driver configuration read back from it.
#include "project/DProject.h"

#include "core/StringTable.h"
#include "drivers/DriverDll.h"
#include "model/DDriverConfig.h"
#include "platform/UserInteraction.h"
#include "project/TransferControl.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalCatalogue.h"
#include "transfer/BaseIO.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

enum : unsigned {
    kStringDriverCaption = 32651,       // "Driver for controller %d"
    kStringNoDriverLoaded = 32652,      // "Terminal has no driver loaded."
    kStringDownloadDriver = 32653,      // "Download driver?"
    kStringTerminalsDriver = 32654,     // "Terminal's driver"
    kStringDriverMismatch = 32655,      // "doesn't match the driver selected in project."
    kStringOldDriver = 32656,           // "Old driver"
    kStringNewDriver = 32657,           // "New driver"
    kStringNoDriver = 32658,            // "No driver"
    kStringConfirmOverwrite = 32659,    // "Confirm overwrite of driver in terminal."
    kStringConfirmErase = 32660,        // "Confirm erasing driver in terminal"
};

constexpr const char* kInvalidDriver = "INVALID DRIVER";
constexpr const char* kDriverImage1 = "DRIVER 1";
constexpr const char* kDriverImage2 = "DRIVER 2";
constexpr const char* kJSeries = "J-series";
constexpr std::uint32_t kImageAddress1 = 0x70000;
constexpr std::uint32_t kImageAddress2 = 0x78000;
constexpr std::uint32_t kImageEndAddress = 0xFFFFFF;
constexpr std::size_t kRawBlockSize = 248;

MessageResult Ask(const std::string& text, const std::string& caption, MessageIcon icon)
{
    return ShowMessage(text, caption, icon, MessageButtons::YesNoCancel, MessageResult::Yes);
}

// The image of a driver for the model: named (for a terminal or a controller slot) or the plain one.
struct ImageChoice
{
    bool plain = true;
    std::string name;

    std::uint32_t Size(DriverDll& driver) const
    {
        return plain ? driver.GetDriverBinarySize() : driver.GetDriverBinarySizeForTerminal(name);
    }
    // An empty result means that the driver refused or that the size was 0. The size has to come
    // from Size() of the same choice.
    std::vector<std::uint8_t> Read(DriverDll& driver, std::uint32_t size) const
    {
        std::vector<std::uint8_t> image(size);
        const bool ok = plain ? driver.GetDriverBinary(image.data(), 0, size)
                              : driver.GetDriverBinaryForTerminal(name, image.data(), 0, size);
        if (!ok)
            image.clear();
        return image;
    }
};

// Sends images as raw blocks of at most 248 bytes, the CRC running over all of them; the terminal
// answers the end block with the CRC, high byte first.
class RawImageSender
{
public:
    RawImageSender(TransferMessage& message, std::uint32_t total) : m_message(message), m_total(total) {}

    // Can be called once per image before Finish, because the CRC and the byte count carry on from
    // call to call. An image of 500 bytes at 0x70000 goes out as 248, 248 and 4 bytes at 0x70000,
    // 0x700F8 and 0x701F0; an empty one sends nothing and succeeds.
    bool Send(std::span<const std::uint8_t> image, std::uint32_t address)
    {
        for (std::size_t offset = 0; offset < image.size();) {
            const auto block = image.subspan(offset, std::min(kRawBlockSize, image.size() - offset));
            m_crc = TransferMessage::Crc16(m_crc, block);
            if (!Acknowledged(m_message.SendRawBlock(address, block, m_message.GetTimeout())) ||
                !m_message.KeepRunning())
                return false;
            address += std::uint32_t(block.size());
            offset += block.size();
            m_done += std::uint32_t(block.size());
            // The product is taken in 64 bits, since 32 bits would overflow from about 42.9
            // million bytes on. A total of 0 counts as finished.
            m_message.SetDriverProgress(m_total ? std::uint32_t(std::uint64_t(m_done) * 100 / m_total) : 100);
        }
        return true;
    }

    bool Finish()
    {
        if (!Acknowledged(m_message.SendRawBlock(kImageEndAddress, {}, m_message.GetTimeout())) ||
            !m_message.KeepRunning())
            return false;
        // A transfer file has no terminal to answer: the loader that plays it checks the CRC.
        if (m_message.IsFileMode())
            return true;
        BaseIO* link = m_message.GetLink();
        std::uint16_t reply = 0;
        // A reply of 0x12 and then 0x34 gives 0x1234. Each byte has its own set of attempts, the
        // first one plus GetRetries() more; without a link no attempt is made and the image counts
        // as failed.
        for (int i = 0; i < 2; ++i) {
            std::uint8_t byte = 0;
            bool got = false;
            for (std::uint32_t attempt = 0; link && attempt <= m_message.GetRetries() && !got; ++attempt)
                got = link->Read({&byte, 1}, m_message.GetTimeout()) == 1;
            if (!got)
                return false;
            reply = std::uint16_t((reply << 8) | byte);
        }
        return reply == m_crc;
    }

private:
    bool Acknowledged(int result) const { return result == kResultOk && m_message.GetReceivedCode() == kCodeAck; }

    TransferMessage& m_message;
    std::uint32_t m_total;
    std::uint32_t m_done = 0;
    std::uint16_t m_crc = 0;
};

// Sends an image of CR LF lines. A line beginning with 'B' starts a new running sum; the end line
// "Q" carries the held and the running sum, each as two letters 'A' + nibble.
bool SendTextImage(TransferMessage& message, std::span<const std::uint8_t> image)
{
    // Both sums wrap at 256. Without a 'B' line held stays 0, and an empty image, as used for
    // erasing, sends just the end line QAAAA.
    std::uint8_t held = 0, running = 0;
    auto sendLine = [&](std::span<const std::uint8_t> line) {
        return message.SendTextBlock(line, message.GetTimeout()) == kResultOk &&
               message.GetReceivedCode() == kCodeAck;
    };
    for (std::size_t offset = 0; offset < image.size();) {
        const auto rest = image.subspan(offset);
        const auto end = std::find_if(rest.begin(), rest.end(), [](std::uint8_t b) { return b == '\r' || b == '\n'; });
        const auto line = rest.first(std::size_t(end - rest.begin()));
        // The sum is moved before the bytes of this line are added, so the 'B' line itself belongs
        // to the new sum. A further 'B' line gives up the older held sum.
        if (!line.empty() && line[0] == 'B') {
            held = running;
            running = 0;
        }
        for (std::uint8_t byte : line)
            running = std::uint8_t(running + byte);
        if (!sendLine(line) || !message.KeepRunning())
            return false;
        offset += line.size();
        // An empty line means that the offset stands on a CR or LF, so at least one character is
        // skipped here and the loop moves on.
        for (int i = 0; i < 2 && offset < image.size() && (image[offset] == '\r' || image[offset] == '\n'); ++i)
            ++offset;
        message.SetDriverProgress(std::uint32_t(std::uint64_t(offset) * 100 / image.size()));
    }
    auto letter = [](unsigned nibble) { return std::uint8_t('A' + (nibble & 0x0F)); };
    // A held sum of 0x3A and a running sum of 0x05 give Q, D, K, A, F: 3 is 'D', 10 is 'K', 0 is
    // 'A' and 5 is 'F'.
    const std::uint8_t end[] = {'Q', letter(held >> 4), letter(held), letter(running >> 4), letter(running)};
    return sendLine(end);
}

} // namespace

// Returns false if the terminal did not answer with a driver reply; true with a count of 0 means a
// terminal without a driver. The count is the terminal's own figure and can exceed the entries in
// drivers, so a caller must check the size before indexing.
bool QueryTerminalDrivers(TransferMessage& message, std::uint32_t& count, std::vector<TerminalDriver>& drivers)
{
    count = 0;
    drivers.clear();
    message.SetState(kStateCheckingDriverVersion);
    message.BeginMessage(kCodeDriverQuery);
    message.PutShort(-1);
    message.BuildFrame();
    if (message.SendAndWaitAck() != kResultOk || message.GetReceivedCode() != kCodeDriverReply)
        return false;
    message.GetULong(count);
    if (count == 0 || !message.SkipPastEnq())
        return true;
    for (std::uint32_t i = 0; i < std::min(count, 2u); ++i) {
        // The first group follows the ENQ directly; a later one has to be reached past the end of
        // the group before it. If that fails, the drivers read so far are kept.
        if (i > 0 && !message.SkipPastGroupEnd())
            break;
        TerminalDriver driver;
        std::uint32_t major = 0, minor = 0, build = 0;
        message.GetULong(driver.code);
        message.GetString(driver.name);
        message.GetULong(major);
        message.GetULong(minor);
        message.GetULong(build);
        // Major, minor and build become one number with the major highest, so versions compare as
        // plain integers: 1.2.5 is 0x010205 and is less than 1.3.0, 0x010300. Each part is cut to
        // its low byte.
        driver.version = ((major & 0xFF) << 16) | ((minor & 0xFF) << 8) | (build & 0xFF);
        drivers.push_back(std::move(driver));
    }
    return true;
}

bool DProject::GetDriverVersionText(std::string& modelText, std::string& driverText, int slot) const
{
    modelText.clear();
    driverText.clear();
    if (m_terminal)
        if (auto entry = FindCatalogueEntry(m_terminal->GetModelId()))
            modelText = entry->text;
    DriverDll* driver = GetSlotDriver(slot);
    if (!driver)
        return false;
    std::string protocol, model;
    std::uint16_t protocolIndex = 0, modelIndex = 0;
    // Composes protocol, slash, model, space and version. A model or version that cannot be found
    // is left out, while the slash and the space stay.
    if (driver->GetSelectedPLCModel(protocol, model) && driver->FindProtocol(protocol, protocolIndex)) {
        std::string display, name;
        driver->GetProtocol(protocolIndex, display, name);
        driverText = display + "/";
        // GetPLCModel overwrites display, so the protocol's name must already be in driverText.
        if (driver->FindPLCModel(protocolIndex, model, modelIndex) &&
            driver->GetPLCModel(protocolIndex, modelIndex, display, name))
            driverText += display;
        std::string info;
        std::uint32_t version = 0, code = 0;
        driverText += " ";
        if (driver->GetDriverInfo(info, version, code))
            driverText += FormatDriverVersion(version);
    }
    return m_terminal != nullptr;
}

// Mode 0 asks the user, mode 1 starts from yes, and mode 2 downloads when the driver codes differ
// or the project's version is higher. Whatever the mode, replacing a driver read from the reply
// and not marked invalid takes one Yes. A null driver stands for erasing the one in the terminal.
bool DProject::DecideDriverDownload(TransferMessage& message, DriverDll* driver, int mode, int slot)
{
    char caption[128];
    std::snprintf(caption, sizeof caption, LoadResFormat(kStringDriverCaption).c_str(), slot);
    const std::string noDriverQuestion =
        LoadResString(kStringNoDriverLoaded) + "\n" + LoadResString(kStringDownloadDriver);
    bool download = mode == 1;
    bool proceed = true;
    bool confirmed = false;
    bool groupRead = false;
    MessageResult finalAnswer = MessageResult::Yes;
    TerminalDriver own, terminal;
    if (driver)
        driver->GetDriverInfo(own.name, own.version, own.code);

    std::uint32_t count = 0;
    std::vector<TerminalDriver> reported;
    if (QueryTerminalDrivers(message, count, reported)) {
        if (count == 0) {
            if (mode == 0)
                download = Ask(noDriverQuestion, caption, MessageIcon::Question) == MessageResult::Yes;
            else
                download = true;
        } else {
            groupRead = true;
            // Slot 2 is the second group of the reply, any other slot the first. If that group was
            // not read, terminal keeps its blank name and is shown as having no driver.
            const std::size_t index = slot == 2 ? 1 : 0;
            if (index < reported.size())
                terminal = reported[index];
            // Has to be set before the question below, which reads the terminal's driver back
            // through GetInfoText. It is cleared again before the method returns.
            message.SetInfoText(terminal.name + " " + FormatDriverVersion(terminal.version));
            if (TransferStatusView* dialog = message.GetDialog())
                dialog->RefreshStatus();
            if (!download && mode == 2) {
                // With equal codes just a higher version counts: 1.3.0 in the project replaces
                // 1.2.5, while an equal or older one does not.
                download = own.code != terminal.code || own.version > terminal.version;
            } else if (!download && mode == 0 && own.code != terminal.code) {
                const std::string question =
                    terminal.name == kInvalidDriver
                        ? noDriverQuestion
                        : LoadResString(kStringTerminalsDriver) + " " + message.GetInfoText() + " " +
                              LoadResString(kStringDriverMismatch) + "\n" + LoadResString(kStringDownloadDriver);
                switch (Ask(question, caption, MessageIcon::Question)) {
                case MessageResult::Yes: download = confirmed = true; break;
                case MessageResult::No: download = false; break;
                default: proceed = false; break;
                }
            }
        }
    }
    // Skipped after a Yes to the mismatch question, so that the user is not asked twice, and for
    // an invalid driver. Without a project driver's name the text speaks of erasing.
    if (proceed && download && !confirmed && groupRead && terminal.name != kInvalidDriver) {
        std::string text = LoadResString(own.name.empty() ? kStringConfirmErase : kStringConfirmOverwrite);
        text.append("\n").append(LoadResString(kStringOldDriver)).append(": ");
        text.append(terminal.name.empty() ? LoadResString(kStringNoDriver)
                                          : terminal.name + " " + FormatDriverVersion(terminal.version));
        if (!own.name.empty())
            text.append("\n").append(LoadResString(kStringNewDriver)).append(": ").append(own.name).append(" ").append(
                FormatDriverVersion(own.version));
        finalAnswer = Ask(text, caption, MessageIcon::Exclamation);
        if (finalAnswer != MessageResult::Yes)
            download = proceed = false;
    }
    if (!proceed && finalAnswer == MessageResult::Cancel)
        message.SetAbortFlag(true);
    message.SetInfoText({});
    return download;
}

// The value of which is 0 for the first controller together with the second's driver, if there is
// one, 1 for the first alone and 2 for the second; another value fails. The order is fixed: load
// message with the size, its acknowledgement, image data, end block.
bool DProject::DownloadDrivers(TransferMessage& message, DriverDll* driver, int which)
{
    const bool two = m_terminal && m_terminal->SupportsSecondController();
    bool named = driver && driver->GetDriverSupportsTerminal(kDriverImage1) == 1;
    bool ok = true;
    bool eraseOnly = false;
    DriverDll* second = nullptr;
    std::uint32_t address = kImageAddress1;
    if (two)
        SendDriverSlot(message, which);
    switch (which) {
    case 0:
        second = GetSlotDriver(2);
        if (second)
            ok = named && second->GetDriverSupportsTerminal(kDriverImage2) == 1;
        break;
    case 1: break;
    case 2:
        // A null driver means erasing, and just for the second controller; with which at 0 or 1 it
        // fails at the check below.
        eraseOnly = driver == nullptr;
        if (driver && driver->GetDriverSupportsTerminal(kDriverImage2) != 1)
            ok = false;
        if (eraseOnly)
            named = true;
        address = kImageAddress2;
        break;
    default: ok = false; break;
    }
    TerminalDriver own;
    // The tests run from left to right: driver is not touched when it is null, and GetDriverInfo
    // fills own as a side effect. When erasing, own is not filled in and the load message goes out
    // with a size of 0.
    if (!ok || (!eraseOnly && !driver) || (!eraseOnly && !driver->GetDriverInfo(own.name, own.version, own.code))) {
        message.SetState(kStateError);
        return false;
    }

    message.SetState(kStateDriverLoad);
    const std::string series = m_terminal ? m_terminal->GetSeriesName() : std::string();
    ImageChoice image;
    ImageChoice secondImage{false, kDriverImage2};
    // A terminal of another series gets the image named after its series. A J-series terminal with
    // two controllers gets the one named for the controller, if the driver has it; otherwise the
    // plain image is taken.
    if (series != kJSeries)
        image = {false, series};
    else if (two && named)
        image = {false, which == 2 ? kDriverImage2 : kDriverImage1};
    std::uint32_t size = eraseOnly ? 0 : image.Size(*driver);
    const std::uint32_t secondSize = second ? secondImage.Size(*second) : 0;
    if (series == kJSeries && second)
        size += secondSize;
    if (size == 0 && !eraseOnly)
        return false;

    char hexAddress[16];
    std::snprintf(hexAddress, sizeof hexAddress, "%x", unsigned(address));
    message.BeginMessage(kCodeDriverLoad);
    message.PutULong(own.code);
    message.PutString(own.name);
    message.PutString(FormatDriverVersion(own.version));
    message.PutULong(size);
    message.PutShort(0);
    message.PutString(hexAddress);
    message.BuildFrame();
    if (message.SendAndWaitAck() != kResultOk || message.GetReceivedCode() != kCodeAck) {
        message.SetState(kStateError);
        return false;
    }

    // For the J-series size holds both images, so the second's share comes off again: 20000 and
    // 12000 bytes are announced as 32000, and 20000 are read here.
    const std::vector<std::uint8_t> first =
        eraseOnly ? std::vector<std::uint8_t>() : image.Read(*driver, size - (series == kJSeries ? secondSize : 0));
    message.SetInfoText(own.name + " " + FormatDriverVersion(own.version));
    if (!eraseOnly && first.empty())
        ok = false;
    else if (m_terminal && m_terminal->IsOption5()) {
        ok = SendTextImage(message, first);
    } else {
        // One sender serves both images, because the closing CRC covers them together. When
        // erasing, Send gets no data and the end block alone follows.
        RawImageSender sender(message, size);
        ok = sender.Send(first, address);
        if (ok && second) {
            std::string name;
            std::uint32_t version = 0, code = 0;
            second->GetDriverInfo(name, version, code);
            char text[32];
            // Version 0x010205 shows as 1.02; the build is left out.
            std::snprintf(text, sizeof text, "%u.%02u", unsigned((version >> 16) & 0xFF),
                          unsigned((version >> 8) & 0xFF));
            message.SetInfoText(name + " " + text);
            const std::vector<std::uint8_t> image2 = secondImage.Read(*second, secondSize);
            ok = !image2.empty() && sender.Send(image2, kImageAddress2);
        }
        ok = ok && sender.Finish();
    }
    if (!ok)
        message.SetState(kStateError);
    message.SetInfoText({});
    return ok;
}

// Handles one received frame and keeps its state in members between calls. Frame 0 clears the text
// and names the controller; later frames go on where the last one stopped, so a text may span
// several of them.
bool DProject::ReceiveDriverConfiguration(TransferMessage& message)
{
    message.SetState(kStateDriverConfiguration);
    if (message.GetReceivedFrame().sequenceNumber == 0) {
        m_receivedConfiguration.clear();
        std::int32_t index = 0;
        std::uint32_t code = 0;
        message.GetLong(index);
        message.GetULong(code);
        message.SkipPastEnq();
        // The record carries the controller's index (controller - 1), as the download writes it.
        m_receivedConfigController = index >= 1 ? 2 : 1;
    }
    // Byte 0x07 closes a configuration text. What follows the last one stays in
    // m_receivedConfiguration for the next frame.
    for (std::uint8_t byte = 0; message.GetByte(byte);) {
        if (byte != 0x07) {
            m_receivedConfiguration.push_back(char(byte));
            if (m_receivedConfiguration.size() > kMaxReceivedConfiguration) {
                m_receivedConfiguration.clear();
                message.SetState(kStateError);
                return false;
            }
            continue;
        }
        const int controller = m_receivedConfigController;
        if (DriverDll* driver = GetSlotDriver(controller)) {
            // The driver must take the text first, as the project's configuration object is then
            // read from the driver. With no driver in the slot the text is dropped.
            driver->SetConfigurationTransactionString(m_receivedConfiguration);
            if (auto* config = Get<DDriverConfig>(controller == 1 ? kDriverConfig1 : kDriverConfig2))
                config->ReadFromDriver(driver);
        }
        m_receivedConfiguration.clear();
    }
    return true;
}
