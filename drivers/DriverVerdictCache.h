#pragma once

#include "drivers/DriverAnswers.h"
#include "drivers/PlugInFile.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// What the driver probe found of a plug-in file it loaded.
enum class DriverVerdict {
    Failed,    // it killed the probe, or kept it busy for longer than any plug-in takes
    NoDriver,  // it came through, but is no driver that starts (no library, exports missing, refused)
    Driver,    // it came through and started as a driver
    Unjudged,  // no probe could be run to judge it; never kept
};

// The probe's verdicts by path and by the application flags the plug-in was started with (a driver
// may start, answer or fault differently under other flags), each holding for the content the file
// had when it was probed: its stamp must be the same (a first filter that needs no reading) and so
// must the hash of its bytes. A verdict for a file's new content replaces those for its old one.
//
// With a driver's verdict the probe keeps its answers to a scan's questions (DriverAnswers.h).
//
// File form: the first line names the form ("driver-probe-verdicts 4"); then one line a verdict: the
// verdict ("failed", "no-driver" or "driver"), the application flags (decimal), device, inode, size
// in bytes, modification and change time in nanoseconds since the epoch, the SHA-256 of its bytes,
// the driver's answers ("-" for none), the line's seal and its path, separated by one blank each;
// the path runs to the end of the line. A driver's line holds its answers. The seal is an
// HMAC-SHA256 of the line's other fields under a key of the program's own: the file is data the
// program wrote for itself, and a line edited by hand, or sealed under another key, is passed over
// like any other line that does not read as a verdict. A file without the first line holds no
// verdict: the probe then loads the plug-ins again.
class DriverVerdictCache
{
public:
    // The verdict kept for path under these flags while its file has this content.
    std::optional<DriverVerdict> Find(const std::string& path, const PlugInFileContent& content,
                                      std::uint32_t appFlags) const;
    // The answers kept with it; none for a file that is no driver.
    std::optional<DriverAnswers> FindAnswers(const std::string& path, const PlugInFileContent& content,
                                             std::uint32_t appFlags) const;
    // A driver's verdict comes with its answers; no other keeps any.
    void Set(const std::string& path, const PlugInFileContent& content, std::uint32_t appFlags, DriverVerdict verdict,
             std::optional<DriverAnswers> answers = std::nullopt);
    // Takes the verdicts of older for the paths and flags this one has none for.
    void Merge(const DriverVerdictCache& older);
    std::size_t Size() const { return m_verdicts.size(); }

    static DriverVerdictCache Parse(std::string_view text, std::string_view key);
    // The file form; a path holding a line break is not kept (it could not be read back), nor is an
    // unjudged file.
    std::string Format(std::string_view key) const;

private:
    using Key = std::pair<std::string, std::uint32_t>;  // path, application flags
    struct Entry
    {
        PlugInFileStamp stamp;
        std::string hash;
        DriverVerdict verdict = DriverVerdict::Failed;
        std::optional<DriverAnswers> answers;
    };
    const Entry* FindEntry(const std::string& path, const PlugInFileContent& content, std::uint32_t appFlags) const;
    std::map<Key, Entry> m_verdicts;
};
