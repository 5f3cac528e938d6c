#pragma once

#include "model/DDriverDataExchange.h"
#include "model/DItemClass.h"
#include "model/DListContainer.h"

// The project's controller data exchanges in the user's order.
class DDDXContainer final
    : public DItemClass<DDDXContainer, DListContainer<DDriverDataExchange>, kTypeDriverDataExchangeContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    // Record DX in one frame: an ENQ, the entries numbered 1, 2 ... in list order with a group end
    // between two, then a BEL. False without a data exchange adapter; nothing goes for an empty list.
    bool WriteToTerminal(TransferMessage& message) override;
    // The entries of the received record, one per group; false without an adapter, without the
    // first frame's ENQ or when an entry cannot be read.
    bool ReadFromTerminal(TransferMessage& message) override;
    // A fixed size in terminal memory, whatever the number of entries, on a model with data exchanges.
    void RecalcSize() override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext&, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext&, const PrintSelection& selection) override;
};
