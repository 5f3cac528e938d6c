#include "raster/fonts/UnicodeGlyphs.h"

#include "core/StringTable.h"
#include "platform/Exceptions.h"
#include "platform/PrivateProfile.h"
#include "platform/UserInteraction.h"

#include <array>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kRecordSize = 34;
constexpr std::size_t kBuckets = 44497;
// The progress window moves once per 1,000 records.
constexpr std::size_t kProgressStep = 34000;
constexpr unsigned kIdsReading = 650;
constexpr unsigned kIdsFailedToOpen = 61697;

struct GlyphTable
{
    std::unordered_map<char16_t, std::array<std::uint8_t, 32>> glyphs;
    bool read = false;         // reading was tried (also when it failed)
    std::string failure;       // why the last reading failed; empty when it did not
    bool reported = false;     // the failure has been shown (once per run)
};

GlyphTable& Table()
{
    static GlyphTable table;
    return table;
}

// Stores the whole records; answers the bytes taken. A cut last record is left out.
std::size_t Store(std::span<const std::uint8_t> records, Progress* progress)
{
    GlyphTable& table = Table();
    if (table.glyphs.empty())
        table.glyphs.reserve(kBuckets);
    std::size_t at = 0;
    for (; at + kRecordSize <= records.size(); at += kRecordSize) {
        if (progress && at % kProgressStep == 0 && at > 0) {
            progress->SetPosition(int(at));
            if (progress->IsCancelled())
                throw UserCancel();
        }
        std::array<std::uint8_t, 32> glyph;
        std::memcpy(glyph.data(), records.data() + at + 2, 32);
        table.glyphs[char16_t(records[at] | records[at + 1] << 8)] = glyph;
    }
    return at;
}

UnicodeTableReadingHook& ReadingHook()
{
    static UnicodeTableReadingHook hook;
    return hook;
}

// Tells the hook of a reading for the scope's length.
class ReadingAnnounced
{
public:
    explicit ReadingAnnounced(bool announce) : m_announce(announce && ReadingHook())
    {
        if (m_announce)
            ReadingHook()(true);
    }
    ~ReadingAnnounced()
    {
        if (m_announce)
            ReadingHook()(false);
    }
    ReadingAnnounced(const ReadingAnnounced&) = delete;
    ReadingAnnounced& operator=(const ReadingAnnounced&) = delete;

private:
    bool m_announce;
};

void ReadQuietly()
{
    if (!Table().read)
        ReadUnicodeCharacterFile(GetProgramFolder() / "unifont.dat", false);
}

} // namespace

bool ReadUnicodeCharacterFile(const std::filesystem::path& path, bool showProgress)
{
    GlyphTable& table = Table();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        table.read = true;
        table.failure = FileError(path.string(), FileError::Cause::NotFound).what();
        return false;
    }
    // Read whole: one read of the file, then the records from memory.
    in.seekg(0, std::ios::end);
    std::vector<std::uint8_t> data(std::size_t(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()));
    data.resize(std::size_t(in.gcount()));
    std::unique_ptr<Progress> progress;
    if (showProgress && (progress = User().OpenProgress(LoadResString(kIdsReading) + "...")))
        progress->SetRange(0, int(data.size()));
    // A cancelled reading leaves the flag clear, so that the next lookup reads again.
    const std::size_t taken = [&] {
        const ReadingAnnounced announced(showProgress);
        return Store(data, progress.get());
    }();
    table.read = true;
    // A single byte after the last record is no record; two or more are a cut one.
    if (data.size() - taken >= 2) {
        table.failure = FileError(path.string(), FileError::Cause::EndOfFile).what();
        return false;
    }
    return true;
}

UnicodeTableReadingHook SetUnicodeTableReadingHook(UnicodeTableReadingHook hook)
{
    return std::exchange(ReadingHook(), std::move(hook));
}

bool LoadUnicodeCharacterTable()
{
    GlyphTable& table = Table();
    if (!table.read)
        ReadUnicodeCharacterFile(GetProgramFolder() / "unifont.dat", true);
    if (!table.failure.empty() && !table.reported) {
        table.reported = true;
        ShowMessage(LoadResString(kIdsFailedToOpen) + "\n" + table.failure, {}, MessageIcon::Exclamation);
    }
    return true;
}

bool GetUnicodeGlyph(char16_t ch, std::uint8_t glyph[32])
{
    ReadQuietly();
    const auto& glyphs = Table().glyphs;
    const auto found = glyphs.find(ch);
    if (found == glyphs.end())
        std::memset(glyph, 0xFF, 32);
    else
        std::memcpy(glyph, found->second.data(), 32);
    return true;
}

bool HasUnicodeGlyph(char16_t ch)
{
    ReadQuietly();
    return Table().glyphs.contains(ch);
}

std::size_t UnicodeGlyphCount()
{
    return Table().glyphs.size();
}

void SetUnicodeGlyphRecords(std::span<const std::uint8_t> records)
{
    Table() = GlyphTable();
    Table().read = true;
    Store(records, nullptr);
}

void ResetUnicodeGlyphTable()
{
    Table() = GlyphTable();
}
