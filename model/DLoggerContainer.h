#pragma once

#include "model/DItemClass.h"
#include "model/DListContainer.h"
#include "model/DLogger.h"

// The project's data loggers in the user's order.
class DLoggerContainer final : public DItemClass<DLoggerContainer, DListContainer<DLogger>, kTypeLoggerContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    // Record LG: an ENQ, then every logger in a frame of its own, the last closed by a BEL; false
    // without a logger adapter or when a frame is refused. Nothing goes for an empty list.
    bool WriteToTerminal(TransferMessage& message) override;
    // One logger of the received record (the first frame past its ENQ); false at a BEL, at the end,
    // without a logger adapter or when the logger cannot be read or kept.
    bool ReadFromTerminal(TransferMessage& message) override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext&, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext&, const PrintSelection& selection) override;
};
