#include "adapters/setup/SetupAdapterSupport.h"

#include "adapters/core/TObject.h"
#include "core/StringTable.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

namespace {

constexpr unsigned kStringRecordTooLarge = 28700;

} // namespace

int SendWholeRecord(TransferMessage& message, bool fitted, const char* recordName, bool twice)
{
    if (!fitted) {
        // The name goes in by replacement, so a translated text cannot bring format codes.
        std::string text = LoadResString(kStringRecordTooLarge);
        if (const std::size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, recordName);
        message.SetState(kStateError);
        message.SetInfoText(std::move(text));
        return 0;
    }
    message.BuildFrame();
    if (message.SendAndWaitAck() == 0 && message.GetReceivedCode() == kCodeAck) {
        if (twice)
            message.SendAndWaitAck();
        return 1;
    }
    message.SetState(kStateError);
    return 0;
}

bool HasFirmware4Features(const Terminal& terminal)
{
    return terminal.HasAdapterKind(AdapterKind::SetupTranspCfg);
}

bool SupportsUnicodeTexts(const Terminal& terminal)
{
    const auto* tables = dynamic_cast<const TUnicodeTextTables*>(terminal.GetAdapter(AdapterKind::TextLibraryTable));
    return tables && tables->SupportsUnicode();
}

bool HasColorDisplay(const Terminal& terminal)
{
    const TDisplay* display = terminal.GetDisplay();
    return display && display->GetColorCount() > 2;
}

int DisplayTextColumns(const Terminal& terminal)
{
    const TDisplay* display = terminal.GetDisplay();
    return display ? display->GetTextCols() : 0;
}
