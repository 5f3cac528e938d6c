#include "terminalpicture/TextStripSheet.h"

#include "adapters/core/TOJkey.h"
#include "model/DJkey.h"
#include "terminalpicture/PainterModels.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <memory>

namespace {

// Made on first use; every model's keyboard adapter shows the same keyboard.
TerminalPainter& KeyboardPainter()
{
    static const std::unique_ptr<TerminalPainter> painter = CreateKeyboardPainter();
    return *painter;
}

} // namespace

TerminalPainter* BindKeyboardPainter(DJkey& keyboard, TerminalPainter* fallback)
{
    TerminalPainter* painter = dynamic_cast<TOJkey*>(keyboard.GetSetupAdapter()) ? &KeyboardPainter() : fallback;
    if (painter)
        painter->SetKeyboard(&keyboard);
    return painter;
}

TerminalPainter* ItemsPicture(DJkey* keyboard)
{
    if (keyboard)
        return BindKeyboardPainter(*keyboard, nullptr);
    Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetPainter() : nullptr;
}

void PrintTextStripSheet(PrintContext& context, DJkey* keyboard, bool fillPage)
{
    Terminal* terminal = GetCurrentTerminal();
    TerminalPainter* painter = terminal ? terminal->GetPainter() : nullptr;
    if (keyboard)
        painter = BindKeyboardPainter(*keyboard, painter);
    if (painter) {
        painter->PrintStripSheet(context, fillPage);
        // The terminal's own painter may have stood in for a keyboard's: it shows the project again.
        painter->SetKeyboard(nullptr);
    }
}
