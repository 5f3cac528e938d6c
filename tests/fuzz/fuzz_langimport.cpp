// Feeds arbitrary bytes, as a translation file, to the language tool's import into a project with an
// 8-bit and a 16-bit user language and their user-defined system languages: headings that name,
// miss or create languages, rows of any count, quotes and line breaks anywhere. The languages it
// made go again after each input.
#include "model/CLangTool.h"
#include "model/DTextLibraryTable.h"
#include "model/ProjectTextIndex.h"
#include "project/DProject.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzProject.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kModel = 111;  // a model with a multi-language setup
constexpr int kOwnLanguages = 2;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzProject(kModel);
    DProject& project = *GetProject();
    if (project.AddTextTable(nullptr, "English") != 0 || project.AddTextTable(nullptr, "Svenska") != 1)
        std::abort();
    for (std::uint32_t number = 1; number <= 3; ++number)
        ProjectTextIndex::StoreText(*project.FindTextTable(0), number, "text");
    project.FindTextTable(1)->SetUniCode(true);
    if (project.AddLanguage(project.FindTextTable(0), "English") != 0 ||
        project.AddLanguage(project.FindTextTable(1), "Svenska") != 1)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the texts (bit 0), the encoding (bits 1-2) and the separator (bits 3-4).
    if (size == 0)
        return 0;
    const unsigned choice = data[0];
    DProject& project = *GetProject();
    const FuzzFolder folder;
    TextTransferChoices choices;
    choices.userTexts = (choice & 1) == 0;
    choices.path = folder.File("texts.txt", data + 1, size - 1);
    choices.encoding = TextTransferChoices::Encoding((choice >> 1 & 3) % 3);
    choices.separator = "\t;, "[choice >> 3 & 3];
    project.GetLangTool()->ImportTexts(choices);
    // What it read is written again.
    choices.path = (folder.Path() / "out.txt").string();
    project.GetLangTool()->ExportTexts(choices);
    for (int index = ProjectTextIndex::kMaxLanguages - 1; index >= kOwnLanguages; --index) {
        project.RemoveLanguage(index);
        project.RemoveTextTable(index);
    }
    project.SelectTextTable(0, false);
    return 0;
}
