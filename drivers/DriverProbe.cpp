#include "drivers/DriverProbe.h"

#include "platform/AtomicFile.h"
#include "drivers/DriverAppFlags.h"
#include "drivers/DriverProbeProcesses.h"
#include "drivers/DriverVerdictCache.h"
#include "drivers/PlugInFile.h"
#include "platform/Exceptions.h"
#include "platform/FilePathText.h"
#include "platform/Profile.h"
#include "platform/ProgramFiles.h"
#include "platform/TextConversion.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr const char* kCacheFileName = "driver-probe-verdicts.txt";

constexpr const char* kKeyFileName = "driver-probe-key";
constexpr std::size_t kKeyBytes = 32;

struct ProbeState
{
    DriverVerdictCache verdicts;
    std::string cacheFile;  // the cache file the verdicts were last read from
    std::string key;        // seals the cache file's lines
    std::map<std::string, PlugInFileContent> contents;  // by path, as last read
    std::optional<std::u16string> trouble;               // why the probe program could not be run
    bool troubleTold = false;
    std::optional<std::u16string> cacheTrouble;  // why the cache file could not be written, the first time
    bool cacheTroubleTold = false;
    bool insideProbe = false;
};

ProbeState& State()
{
    static ProbeState state;
    return state;
}

// The plug-in file at path as it is now: read again only when its stamp changed since, so that
// every scan and load of a process reads each file once.
std::optional<PlugInFileContent> ContentOf(const std::string& path)
{
    std::map<std::string, PlugInFileContent>& contents = State().contents;
    const std::optional<PlugInFileStamp> stamp = StampOfPlugIn(path);
    const auto known = contents.find(path);
    if (stamp && known != contents.end() && known->second.stamp == *stamp)
        return known->second;
    std::optional<PlugInFileContent> content = stamp ? ReadPlugInFile(path) : std::nullopt;
    if (content)
        contents.insert_or_assign(path, *content);
    else if (known != contents.end())
        contents.erase(known);
    return content;
}

fs::path SettingsFolder()
{
    return fs::path(Profile::UserFilePath()).parent_path();
}

bool IsKey(std::string_view text)
{
    return text.size() == 2 * kKeyBytes && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The key of the settings folder, made the first time it is wanted there; one that cannot be kept
// still seals this process's own verdicts.
std::string KeyOfSettingsFolder()
{
    const std::string path = (SettingsFolder() / kKeyFileName).string();
    try {
        if (std::string kept = ReadFileHead(path, 2 * kKeyBytes); IsKey(kept))
            return kept;
    } catch (const FileError&) {
    }
    QByteArray random(qsizetype(kKeyBytes), Qt::Uninitialized);
    QRandomGenerator::system()->generate(random.begin(), random.end());
    const std::string key = random.toHex().toStdString();
    std::error_code error;
    fs::create_directories(SettingsFolder(), error);
    try {
        WriteFileAtomically(path, key);
    } catch (const FileError&) {
    }
    return key;
}

// The verdicts of the cache file, once for each settings folder.
void ReadCacheFile()
{
    const std::string path = (SettingsFolder() / kCacheFileName).string();
    if (State().cacheFile == path)
        return;
    State().cacheFile = path;
    State().key = KeyOfSettingsFolder();
    try {
        State().verdicts.Merge(DriverVerdictCache::Parse(ReadWholeFile(path), State().key));
    } catch (const FileError&) {
        // No cache yet, or one that cannot be read: the plug-ins are probed again.
    }
}

// A cache that cannot be written costs only a probe at the next start; the user hears why, once.
void WriteCacheFile()
{
    ProbeState& state = State();
    try {
        WriteFileAtomically(state.cacheFile, state.verdicts.Format(state.key));
    } catch (const FileError& failure) {
        if (!state.cacheTrouble)
            state.cacheTrouble = u"The driver probe's verdicts cannot be kept in " + FilePathToUtf16(state.cacheFile) +
                                 u": " + FilePathToUtf16(failure.Reason()) +
                                 u". The driver plug-ins are probed again at the next start.";
    }
}

// The probe beside the program, or the one the build made for the build's other programs.
std::string ProbeProgram()
{
    return FileBesideProgram(HMI_BUILT_DRIVER_PROBE);
}

// What to tell of a probe program that could not be run.
std::u16string ProbeTrouble(const std::string& program, const std::string& cause)
{
    return u"The driver probe " + FilePathToUtf16(program) + u" cannot be run (" + AnsiToUtf16(cause) +
           u"): driver plug-ins it has not judged before are not loaded.";
}

} // namespace

void ProbeDriverFiles(const std::vector<std::string>& paths)
{
    ProbeState& state = State();
    if (state.insideProbe || state.trouble)
        return;
    ReadCacheFile();
    const std::uint32_t flags = DriverAppFlags();
    std::vector<std::string> unknown;
    std::vector<PlugInFileContent> contents;
    for (const std::string& path : paths)
        if (const std::optional<PlugInFileContent> content = ContentOf(path);
            content && content->whole && !state.verdicts.Find(path, *content, flags) &&
            std::find(unknown.begin(), unknown.end(), path) == unknown.end()) {
            unknown.push_back(path);
            contents.push_back(*content);
        }
    if (unknown.empty())
        return;
    const std::string program = ProbeProgram();
    const DriverProbeRuns runs = RunDriverProbes(program, flags, unknown);
    // Tried once a process: it would fail the same way for every plug-in.
    if (!runs.cannotRun.empty())
        state.trouble = ProbeTrouble(program, runs.cannotRun);
    bool kept = false;
    for (std::size_t i = 0; i < unknown.size(); ++i)
        if (const ProbeJudgement& judged = runs.judgements[i]; judged.verdict != DriverVerdict::Unjudged) {
            state.verdicts.Set(unknown[i], contents[i], flags, judged.verdict, judged.answers);
            kept = true;
        }
    if (kept)
        WriteCacheFile();
}

DriverVerdict DriverProbeVerdict(const std::string& path)
{
    // Not kept: the loader may find another file under that name next time.
    if (path.find('/') == std::string::npos)
        return ProbeWithoutKeeping(path);
    const std::optional<PlugInFileContent> content = ContentOf(path);
    if (!content || !content->whole)
        return DriverVerdict::Failed;
    ProbeDriverFiles({path});
    if (const std::optional<DriverVerdict> verdict = State().verdicts.Find(path, *content, DriverAppFlags()))
        return *verdict;
    return State().trouble ? DriverVerdict::Unjudged : DriverVerdict::Failed;
}

std::optional<DriverAnswers> DriverProbeAnswers(const std::string& path)
{
    if (State().insideProbe)
        return std::nullopt;
    ReadCacheFile();
    const std::optional<PlugInFileContent> content = ContentOf(path);
    return content ? State().verdicts.FindAnswers(path, *content, DriverAppFlags()) : std::nullopt;
}

DriverVerdict ProbeWithoutKeeping(const std::string& path)
{
    return RunDriverProbes(ProbeProgram(), DriverAppFlags(), {path}).judgements.front().verdict;
}

std::optional<std::u16string> DriverProbeTroubleToTell()
{
    ProbeState& state = State();
    for (auto [trouble, told] : {std::pair{&state.trouble, &state.troubleTold},
                                 std::pair{&state.cacheTrouble, &state.cacheTroubleTold}})
        if (*trouble && !*told) {
            *told = true;
            return *trouble;
        }
    return std::nullopt;
}

void ForgetDriverProbeVerdicts()
{
    ProbeState& state = State();
    const bool insideProbe = state.insideProbe;
    state = ProbeState();
    state.insideProbe = insideProbe;
}

bool PassedDriverProbe(const std::string& path)
{
    if (State().insideProbe) {
        if (path.find('/') == std::string::npos)
            return true;
        const std::optional<PlugInFileContent> content = ContentOf(path);
        return content && content->whole;
    }
    const DriverVerdict verdict = DriverProbeVerdict(path);
    return verdict == DriverVerdict::Driver || verdict == DriverVerdict::NoDriver;
}

void MarkProcessAsDriverProbe()
{
    State().insideProbe = true;
}
