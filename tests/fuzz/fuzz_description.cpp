// Feeds arbitrary text to the text-block description import, as an older block description of any
// quality could arrive, in a project of a text model with the shipped drivers. The block it makes
// must keep its layout and write again.
#include "core/Archive.h"
#include "core/TextFormFile.h"
#include "model/DTextBlock.h"
#include "tests/fuzz/FuzzProject.h"
#include "tests/model/TextBlockTestSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::uint32_t kTextModel = 111;  // text dynamics, function keys and multi-language texts

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzProject(kTextModel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TextFormFile file;
    file.OpenText(std::string(reinterpret_cast<const char*>(data), size));
    while (file.NextLine() && !file.IsSection()) {
    }
    DTextBlock block;
    block.ImportDescription(file);
    if (const std::string fault = FindLayoutFault(block); !fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    TextFormFile out;
    out.OpenMemory();
    block.WriteText(out);
    Archive archive;
    archive.WriteObject(&block);
    return 0;
}
