// Feeds arbitrary bytes to the project file import as the program opens a project file: a fresh
// project with its sub-objects, current while it reads the file, then saved again.
#include "core/TextFormFile.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzProject.h"

#include <cstdint>
#include <exception>
#include <memory>

namespace {

constexpr std::uint32_t kModel = 123;  // a J700-family model

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzProject(kModel);
    // A file's drivers replace the project's.
    KeepShippedDriversMapped();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzFolder folder;
    const std::string path = folder.File("input.tva", data, size);
    auto project = std::make_unique<DProject>();
    const ScopedCurrentProject current(project.get());
    project->CreateSubObjects(false);
    try {
        TextFormLoadReport report;
        if (project->ImportTextForm(path, &report)) {
            report.Describe();
            // What was read can be saved.
            project->ExportTextForm((folder.Path() / "saved.tva").string());
        }
    } catch (const std::exception&) {
        // The document reports every failure of a load as the file's fault and keeps the old project.
    }
    return 0;
}
