// Feeds arbitrary bytes, as text another program put on the clipboard (UTF-8), to the text block
// editor's paste as the text view pastes it: bare LF line ends made CR LF, converted to the
// terminal's character set, pasted at a caret somewhere in a text block of the project. The block's
// objects stay in row and column order and never overlap.
#include "editors/text/TextBlockEngine.h"
#include "model/DBlockContainer.h"
#include "model/DTextBlock.h"
#include "model/ProjectAccessors.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/fuzz/FuzzProject.h"
#include "tests/model/TextBlockTestSupport.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::uint32_t kModel = 111;
constexpr std::uint32_t kBlockNumber = 7;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzProject(kModel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first bytes choose the block's width, whether "#" is allowed and the caret's cell.
    if (size < 3)
        return 0;
    auto* block = dynamic_cast<DTextBlock*>(GetBlockContainer()->CreateBlock(kBlockNumber, false));
    if (!block)
        std::abort();
    block->DeleteAll();
    block->SetBlockWidth(data[0] % 2 ? 0 : 40);
    TxCell label{1, 3};
    block->InsertString(label, "Level");
    TextBlockEngine engine;
    engine.Bind(block, nullptr);  // no view: the engine draws nothing
    engine.MoveCaret(data[1] % 8, data[2] % 50, false);

    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 3, qsizetype(size - 3));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(u'\n'), QStringLiteral("\r\n"));
    engine.PasteText(text.toStdU16String(), data[0] / 2 % 2);

    const std::string fault = FindLayoutFault(*block);
    engine.Bind(nullptr, nullptr);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
