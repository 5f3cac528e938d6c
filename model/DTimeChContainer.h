#pragma once

#include "model/DItemClass.h"
#include "model/DListContainer.h"
#include "model/DTimeChannel.h"

// The project's time channels in the user's order; a channel is addressed by its position.
class DTimeChContainer final : public DItemClass<DTimeChContainer, DListContainer<DTimeChannel>, kTypeTimeChContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    DTimeChannel* Append(const DTimeChannel& channel) { return AppendCopy(channel); }

    // One channel of the received record, appended; false when the read or the append fails.
    bool ReadFromTerminal(TransferMessage& message) override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext&, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext&, const PrintSelection& selection) override;
};
