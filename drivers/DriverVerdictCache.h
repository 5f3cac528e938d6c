#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// What the driver probe found of a plug-in file it loaded.
enum class DriverVerdict {
    Failed,    // it killed the probe, or kept it busy for longer than any plug-in takes
    NoDriver,  // it came through, but is no driver that starts (no library, exports missing, refused)
    Driver,    // it came through and started as a driver
};

// The probe's verdicts by path, each kept while the file at that path has the same size and
// modification time.
//
// File form: the first line names the form ("driver-probe-verdicts 1"); then one line a file, its
// verdict ("failed", "no-driver" or "driver"), its size in bytes, its modification time in
// nanoseconds since the epoch and its path, separated by one blank each; the path runs to the end of
// the line. Any other line is passed over, and a file without the first line holds no verdict: the
// probe then loads the plug-ins again.
class DriverVerdictCache
{
public:
    struct FileStamp
    {
        std::uint64_t size = 0;
        std::int64_t modified = 0;  // nanoseconds since the epoch
        bool operator==(const FileStamp&) const = default;
    };

    // The verdict kept for path while its file has this stamp.
    std::optional<DriverVerdict> Find(const std::string& path, const FileStamp& stamp) const;
    void Set(const std::string& path, const FileStamp& stamp, DriverVerdict verdict);
    // Takes the verdicts of older for the paths this one has none for.
    void Merge(const DriverVerdictCache& older);
    std::size_t Size() const { return m_verdicts.size(); }

    static DriverVerdictCache Parse(std::string_view text);
    // The file form; a path holding a line break is not kept (it could not be read back).
    std::string Format() const;

private:
    struct Entry
    {
        FileStamp stamp;
        DriverVerdict verdict = DriverVerdict::Failed;
    };
    std::map<std::string, Entry> m_verdicts;
};
