// Feeds arbitrary bytes, as a colour-scheme file, to the scheme's reader for terminals of 2, 16 and
// 256 colours and for one without a palette, and to the project's loading of the scheme it names:
// every value taken lies in its range or is the built-in one, each line refused is told with its
// text, a file without the section is told as a whole, the file is never written, and the scheme
// saved and read again comes back the same.
#include "core/BinaryData.h"
#include "model/DColorScheme.h"
#include "platform/TextConversion.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzProject.h"
#include "tests/support/ScopedProgramFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr std::uint32_t kModel = 96;  // a model of 256 colours
constexpr std::uint32_t kColourFieldLimit = 65535;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzProject(kModel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the terminal's largest colour index.
    if (size == 0)
        return 0;
    static constexpr int kMaxColorIndexes[] = {-1, 1, 15, 255};
    const int maxColorIndex = kMaxColorIndexes[data[0] & 3];
    const std::uint32_t limit = maxColorIndex < 0 ? kColourFieldLimit : std::uint32_t(maxColorIndex);
    const FuzzFolder folder;
    const std::string path = folder.File("scheme.clr", data + 1, size - 1);
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    static const DColorScheme builtIn;  // the same project for every input
    DColorScheme scheme;
    const std::vector<DColorScheme::Problem> problems = scheme.LoadFile(path, maxColorIndex);
    Check(DColorScheme::DescribeProblems(path, problems).size() == problems.size());
    Check(scheme.GetNumberOfColors() <= DColorScheme::kMaxNumberOfColors ||
          scheme.GetNumberOfColors() == builtIn.GetNumberOfColors());
    for (std::size_t i = 0; i < DColorScheme::kEntryCount; ++i)
        Check(scheme.GetColor(i) <= limit || scheme.GetColor(i) == builtIn.GetColor(i));
    // A line is told with its text; the file as a whole alone: empty (a byte-order mark holds
    // nothing), too large, binary from its first bytes or without the section.
    using Kind = DColorScheme::Problem::Kind;
    const bool empty = WithoutUtf8ByteOrderMark(bytes).empty();
    const bool tooLarge = bytes.size() > DColorScheme::kMaxFileSize;
    const bool unreadable = tooLarge || FindBinaryByte(bytes) != std::string::npos;
    for (const DColorScheme::Problem& problem : problems)
        Check(problem.line >= 1 ? bytes.find(problem.text) != std::string::npos
                                : problems.size() == 1 && (problem.kind == Kind::Empty) == empty &&
                                      (problem.kind == Kind::Unreadable ? unreadable : !tooLarge));

    // Saved and read again: the same values.
    const std::filesystem::path again = folder.Path() / "again.clr";
    scheme.SaveFile(again);
    DColorScheme reread;
    reread.LoadFile(again, maxColorIndex);
    Check(reread.GetNumberOfColors() == scheme.GetNumberOfColors());
    for (std::size_t i = 0; i <= DColorScheme::kNoEntry; ++i)
        Check(reread.GetColor(i) == scheme.GetColor(i));

    // The project's scheme of that name, read from the model's colour folder, tells the same.
    DProject& project = *GetProject();
    const ScopedProgramFolder programFolder;
    const std::filesystem::path colours = programFolder.Path() / "LIB" / project.GetTerminal()->GetFamilyName() / "COLOR";
    std::filesystem::create_directories(colours);
    std::filesystem::copy_file(path, colours / "Fuzz.clr");
    Check(project.LoadColorScheme("Fuzz"));
    DColorScheme forModel;
    Check(project.GetColorSchemeProblems().size() ==
          forModel.LoadFile(path, project.GetTerminal()->GetMaxColorIndex()).size());
    Check(ReadAll(colours / "Fuzz.clr") == bytes);
    project.LoadColorScheme("[Current default]");
    return 0;
}
