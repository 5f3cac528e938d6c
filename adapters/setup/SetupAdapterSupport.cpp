#include "adapters/setup/SetupAdapterSupport.h"

#include "adapters/core/TObject.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

int SendWholeRecord(TransferMessage& message, bool fitted, const char* recordName, bool twice)
{
    if (!fitted)
        return FailRecordTooLarge(message, recordName);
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
