// Replays every fuzz target's seed inputs and the inputs that once made a target fail, through the
// target's own code: a fault found by fuzzing stays found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The targets' entry points, renamed for this program; a target without set-up leaves its null.
#define HMI_FUZZ_ENTRY_POINTS(name)                                                  \
    extern "C" int name##_TestOneInput(const std::uint8_t* data, std::size_t size); \
    extern "C" __attribute__((weak)) int name##_Initialize(int* argc, char*** argv);
// Each use declares a pair such as fuzz_archive_TestOneInput and fuzz_archive_Initialize. A
// declaration alone replays nothing: the target also needs its entry in kTargets.
HMI_FUZZ_ENTRY_POINTS(fuzz_archive)
HMI_FUZZ_ENTRY_POINTS(fuzz_cabinet)
HMI_FUZZ_ENTRY_POINTS(fuzz_cliptext)
HMI_FUZZ_ENTRY_POINTS(fuzz_colorscheme)
HMI_FUZZ_ENTRY_POINTS(fuzz_description)
HMI_FUZZ_ENTRY_POINTS(fuzz_driverlist)
HMI_FUZZ_ENTRY_POINTS(fuzz_driververdicts)
HMI_FUZZ_ENTRY_POINTS(fuzz_frame)
HMI_FUZZ_ENTRY_POINTS(fuzz_grapheditor)
HMI_FUZZ_ENTRY_POINTS(fuzz_ioaddress)
HMI_FUZZ_ENTRY_POINTS(fuzz_langimport)
HMI_FUZZ_ENTRY_POINTS(fuzz_langtable)
HMI_FUZZ_ENTRY_POINTS(fuzz_lzo)
HMI_FUZZ_ENTRY_POINTS(fuzz_picture)
HMI_FUZZ_ENTRY_POINTS(fuzz_projectfile)
HMI_FUZZ_ENTRY_POINTS(fuzz_settingsfile)
HMI_FUZZ_ENTRY_POINTS(fuzz_symbol)
HMI_FUZZ_ENTRY_POINTS(fuzz_symbolframe)
HMI_FUZZ_ENTRY_POINTS(fuzz_tcpframe)
HMI_FUZZ_ENTRY_POINTS(fuzz_textblock)
HMI_FUZZ_ENTRY_POINTS(fuzz_textlanguages)
HMI_FUZZ_ENTRY_POINTS(fuzz_textform)
HMI_FUZZ_ENTRY_POINTS(fuzz_texttable)
HMI_FUZZ_ENTRY_POINTS(fuzz_upload)
HMI_FUZZ_ENTRY_POINTS(fuzz_dib)

namespace {

struct FuzzTarget
{
    // Serves as the input folder's name and as the test's name, so it must keep to letters, digits
    // and underscores, which GoogleTest requires of parameter names.
    const char* name;
    int (*run)(const std::uint8_t*, std::size_t);
    // Null when the target defines no set-up, since an undefined weak function has a null address.
    int (*initialize)(int*, char***);
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in FuzzTarget's
// namespace; without it a parameter is printed as raw bytes.
void PrintTo(const FuzzTarget& target, std::ostream* out)
{
    *out << target.name;
}

// Builds the name and both addresses from one token, so they cannot drift apart: fuzz_lzo gives
// "fuzz_lzo", &fuzz_lzo_TestOneInput and &fuzz_lzo_Initialize.
#define HMI_FUZZ_TARGET(name) FuzzTarget{#name, &name##_TestOneInput, &name##_Initialize}
const FuzzTarget kTargets[] = {HMI_FUZZ_TARGET(fuzz_archive),   HMI_FUZZ_TARGET(fuzz_frame),
                               HMI_FUZZ_TARGET(fuzz_dib),       HMI_FUZZ_TARGET(fuzz_lzo),
                               HMI_FUZZ_TARGET(fuzz_symbol),   HMI_FUZZ_TARGET(fuzz_picture),
                               HMI_FUZZ_TARGET(fuzz_textblock), HMI_FUZZ_TARGET(fuzz_textform),
                               HMI_FUZZ_TARGET(fuzz_description), HMI_FUZZ_TARGET(fuzz_symbolframe),
                               HMI_FUZZ_TARGET(fuzz_grapheditor), HMI_FUZZ_TARGET(fuzz_cabinet),
                               HMI_FUZZ_TARGET(fuzz_cliptext),    HMI_FUZZ_TARGET(fuzz_driverlist),
                               HMI_FUZZ_TARGET(fuzz_ioaddress),   HMI_FUZZ_TARGET(fuzz_projectfile),
                               HMI_FUZZ_TARGET(fuzz_tcpframe),    HMI_FUZZ_TARGET(fuzz_texttable),
                               HMI_FUZZ_TARGET(fuzz_upload),      HMI_FUZZ_TARGET(fuzz_langimport),
                               HMI_FUZZ_TARGET(fuzz_colorscheme), HMI_FUZZ_TARGET(fuzz_langtable),
                               HMI_FUZZ_TARGET(fuzz_driververdicts), HMI_FUZZ_TARGET(fuzz_textlanguages),
                               HMI_FUZZ_TARGET(fuzz_settingsfile)};

// Gathers the target's files from both folders. A folder that does not exist adds nothing, so a
// target needs no regressions folder until it has one.
std::vector<fs::path> InputsOf(const std::string& target)
{
    std::vector<fs::path> inputs;
    for (const char* folder : {"corpus", "regressions"}) {
        const fs::path path = fs::path(HMI_FUZZ_INPUT_DIR) / folder / target;
        if (fs::is_directory(path))
            for (const auto& entry : fs::directory_iterator(path))
                inputs.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting replays the inputs in the same order on
    // each run.
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

class FuzzReplay : public testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzReplay, SeedsAndFoundInputsRunClean)
{
    const FuzzTarget& target = GetParam();
    // Set-up comes before the first input and gets an empty command line, so an initializer must
    // cope with argc 0 and a null argv.
    if (target.initialize) {
        int argc = 0;
        char** argv = nullptr;
        target.initialize(&argc, &argv);
    }
    const std::vector<fs::path> inputs = InputsOf(target.name);
    // Without this stop, a misspelt or missing folder would leave the loop empty and the test
    // would pass having run nothing.
    ASSERT_FALSE(inputs.empty()) << "no seed inputs for " << target.name;
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        std::ifstream file(input, std::ios::binary);
        // Binary mode and the stream buffer iterator keep each byte as stored, white space
        // included. An empty file becomes an input of size 0.
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        // EXPECT rather than ASSERT lets the remaining inputs run after one returns a non-zero
        // value.
        EXPECT_EQ(target.run(bytes.data(), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

} // namespace
