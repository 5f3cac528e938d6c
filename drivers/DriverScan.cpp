#include "drivers/DriverScan.h"

#include "core/StringTable.h"
#include "drivers/DriverDll.h"
#include "drivers/DriverModule.h"
#include "drivers/DriverProbe.h"
#include "drivers/PlugInFile.h"
#include "platform/FilePathText.h"
#include "platform/PrivateProfile.h"
#include "platform/Profile.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

constexpr const char* kDriversKey = "HMI Drivers";
constexpr const char* kDirValue = "Dir";
constexpr const char* kLibraryExtension = ".so";
constexpr const char* kInternalDriverFile = "Intern.so";

constexpr unsigned kIdsFailedToFindDriver = 3101;
constexpr unsigned kIdsFailedToLoadDriver = 3102;
constexpr unsigned kIdsCheckDriverFile = 3103;

// What the scan learnt of one library, from the probe's answers or from loading it. Every project
// open scans several times: the facts are learnt again only when the file or the application flags
// changed, or a family label is new to them.
struct LibraryFacts
{
    PlugInFileStamp stamp;  // the file as the scan learnt it: one that changed is learnt again
    std::uint32_t appFlags = 0;  // the flags the driver answered under
    bool ok = false;
    bool ofThisBrand = false;
    std::map<std::string, bool> supportsFamily;  // by family label; asked only of accepted drivers
};

struct ScanState
{
    std::vector<std::string> paths;                 // the driver path list
    std::map<std::string, LibraryFacts> libraries;  // by path; forgotten by InvalidateDriverList
    int stamp = 0;                                  // 0 until the first scan
    FamilyLabelResolver familyLabel;
};

ScanState& State()
{
    static ScanState state;
    return state;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(fs::path(path), error);
}

// The libraries of the driver folder, in name order so that every scan lists them alike.
std::vector<std::string> FolderCandidates(const std::string& folder)
{
    std::vector<std::string> paths;
    std::error_code error;
    if (folder.empty() || !fs::is_directory(fs::path(folder), error))
        return paths;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(folder), error))
        if (entry.is_regular_file(error) && IsDriverLibraryName(entry.path().filename().string()))
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

void ShowScanMessage(std::u16string_view text)
{
    ShowMessage(text, std::string(), MessageIcon::None, MessageButtons::Ok);
}

// A string-table text followed by a path, every letter of it kept.
std::u16string NamingPath(unsigned textId, const std::string& path)
{
    return AnsiToUtf16(LoadResString(textId)) + u" " + FilePathToUtf16(path);
}

// Keeps one library of each file name: a later one replaces an earlier one when either of its two
// version numbers is higher.
void RemoveDuplicates(std::vector<std::string>& paths)
{
    for (std::size_t a = 0; a < paths.size();) {
        bool droppedA = false;
        for (std::size_t b = a + 1; b < paths.size();) {
            if (!EqualNoCase(DriverIdOfPath(paths[a]), DriverIdOfPath(paths[b]))) {
                ++b;
                continue;
            }
            std::uint32_t firstA = 0, secondA = 0, firstB = 0, secondB = 0;
            ReadDriverFileVersion(paths[a], firstA, secondA);
            ReadDriverFileVersion(paths[b], firstB, secondB);
            if (firstA < firstB || secondA < secondB) {
                paths.erase(paths.begin() + std::ptrdiff_t(a));
                droppedA = true;
                break;
            }
            paths.erase(paths.begin() + std::ptrdiff_t(b));
        }
        if (!droppedA)
            ++a;
    }
}


enum class Verdict { DoesNotLoad, Rejected, Listed };

Verdict VerdictOf(const LibraryFacts& facts, const std::optional<std::string>& familyLabel)
{
    if (!facts.ok)
        return Verdict::DoesNotLoad;
    if (!facts.ofThisBrand || (familyLabel && !facts.supportsFamily.at(*familyLabel)))
        return Verdict::Rejected;
    return Verdict::Listed;
}

// What the scan makes of the library at path: from the facts known while they hold, else from the
// answers the probe kept for it under the present flags. A library without them is no driver the
// probe came through; one is loaded here only to ask it of a family its answers do not name.
Verdict Examine(const std::string& path, const std::optional<std::string>& familyLabel)
{
    std::map<std::string, LibraryFacts>& libraries = State().libraries;
    const std::optional<PlugInFileStamp> stamp = StampOfPlugIn(path);
    const std::uint32_t appFlags = DriverAppFlags();
    auto known = libraries.find(path);
    const bool fresh = known != libraries.end() && stamp && known->second.stamp == *stamp &&
                       known->second.appFlags == appFlags;
    LibraryFacts facts;
    if (fresh) {
        facts = std::move(known->second);
    } else {
        facts.stamp = stamp.value_or(PlugInFileStamp());
        facts.appFlags = appFlags;
    }
    // What the probe was told in its own process spares loading the driver here.
    if (!fresh)
        if (const std::optional<DriverAnswers> answers = DriverProbeAnswers(path)) {
            facts.ok = true;
            facts.ofThisBrand = answers->ofThisBrand;
            facts.supportsFamily = answers->supportsFamily;
        }
    if (familyLabel && facts.ofThisBrand && !facts.supportsFamily.contains(*familyLabel)) {
        DriverDll driver(path);
        facts.ok = driver.IsOk();
        facts.ofThisBrand = facts.ok && IsDriverOfThisBrand(driver);
        if (facts.ofThisBrand)
            facts.supportsFamily[*familyLabel] = DriverSupportsFamily(driver, *familyLabel);
    }
    const Verdict verdict = VerdictOf(facts, familyLabel);
    if (stamp)
        libraries.insert_or_assign(path, std::move(facts));
    else if (known != libraries.end())
        libraries.erase(known);
    return verdict;
}

// Empties the driver path list and marks the process as scanned before.
void ClearPathList()
{
    State().paths.clear();
    State().stamp = 1;
}

std::unique_ptr<DriverDll> OkOrNull(std::unique_ptr<DriverDll> driver)
{
    return driver->IsOk() ? std::move(driver) : nullptr;
}

} // namespace

bool IsDriverLibraryName(std::string_view fileName)
{
    const std::string_view extension = kLibraryExtension;
    return fileName.size() > extension.size() && EqualNoCase(fileName.substr(fileName.size() - extension.size()), extension);
}

void SetFamilyLabelResolver(FamilyLabelResolver resolver)
{
    State().familyLabel = std::move(resolver);
}

void InvalidateDriverList()
{
    ClearPathList();
    State().libraries.clear();
}

void ResetDriverScanState()
{
    FamilyLabelResolver familyLabel = std::move(State().familyLabel);
    State() = ScanState();
    State().familyLabel = std::move(familyLabel);
    SetDriverAppFlags(kEveryDriverAppFlag);
    ForgetDriverProbeVerdicts();
}

std::string GetDriverFolder()
{
    return Profile::GetSharedString(kDriversKey, kDirValue);
}

int ScanDriverDlls(std::vector<std::string>& list, int terminalModelId)
{
    ScanState& state = State();
    const bool first = state.stamp == 0;
    const std::optional<std::string> familyLabel =
        state.familyLabel ? state.familyLabel(terminalModelId) : std::nullopt;
    list.clear();
    ClearPathList();

    std::vector<std::string> candidates = FolderCandidates(GetDriverFolder());
    for (const std::string& name : Profile::GetSharedValueNames(kDriversKey)) {
        if (EqualNoCase(name, kDirValue))
            continue;
        const std::string path = Profile::GetSharedString(kDriversKey, name);
        if (IsFile(path))
            candidates.push_back(path);
        else if (first)
            ShowScanMessage(NamingPath(kIdsFailedToFindDriver, path));
    }

    // Every library not loaded before is loaded once in one probe process first.
    ProbeDriverFiles(candidates);
    while (const std::optional<std::u16string> trouble = DriverProbeTroubleToTell())
        ShowScanMessage(*trouble);
    for (const std::string& path : candidates) {
        const Verdict verdict = Examine(path, familyLabel);
        // A library no probe could judge is not to blame for it.
        if (verdict == Verdict::DoesNotLoad && first && DriverProbeVerdict(path) != DriverVerdict::Unjudged)
            ShowScanMessage(NamingPath(kIdsFailedToLoadDriver, path) + u". " +
                            AnsiToUtf16(LoadResString(kIdsCheckDriverFile)));
        if (verdict == Verdict::Listed)
            state.paths.push_back(path);
    }
    RemoveDuplicates(state.paths);
    list = state.paths;
    return int(list.size());
}

std::unique_ptr<DriverDll> OpenInternalDriver()
{
    std::string path = kInternalDriverFile;  // the system's library search when no file is found
    for (const fs::path& folder : {GetProgramFolder(), fs::path(GetDriverFolder())}) {
        const std::string candidate = (folder / kInternalDriverFile).string();
        if (!folder.empty() && IsFile(candidate)) {
            path = candidate;
            break;
        }
    }
    return OkOrNull(std::make_unique<DriverDll>(path));
}

std::unique_ptr<DriverDll> OpenFirstDriver(int terminalModelId)
{
    std::vector<std::string> list;
    if (ScanDriverDlls(list, terminalModelId) == 0)
        return nullptr;
    return OkOrNull(std::make_unique<DriverDll>(list.front()));
}

std::unique_ptr<DriverDll> FindDriverByCode(std::uint32_t code)
{
    std::vector<std::string> list;
    ScanDriverDlls(list, 0);
    for (const std::string& path : list) {
        auto driver = std::make_unique<DriverDll>(path);
        if (!driver->IsOk())
            continue;
        for (std::uint16_t protocol = 0, count = driver->GetNoOfProtocols(); protocol < count; ++protocol) {
            std::string protocolDisplay, protocolName, modelDisplay, modelName, info;
            std::uint32_t version = 0;
            std::uint32_t driverCode = 0;
            if (driver->GetProtocol(protocol, protocolDisplay, protocolName) &&
                driver->GetPLCModel(protocol, 0, modelDisplay, modelName) &&
                driver->SelectPLCModel(protocolName, modelName) && driver->GetDriverInfo(info, version, driverCode) &&
                driverCode == code)
                return driver;
        }
    }
    return nullptr;
}
