/*
 * Chooses the frame layout that matches a terminal model and creates transfer messages with it.
 */
#include "terminals/TransferMessageFactory.h"

#include "terminals/Terminal.h"

TransferVariant VariantOf(const Terminal& model)
{
    switch (model.GetTransferMessageKind()) {
    case TransferMessageKind::Zav90: return TransferVariant::ZAV90;
    case TransferMessageKind::J300: return TransferVariant::J300;
    case TransferMessageKind::J50: return TransferVariant::J50;
    case TransferMessageKind::FourK: return TransferVariant::Size4k;
    // Leaves the switch for the common return, which also covers a value outside the enum.
    case TransferMessageKind::Base: break;
    }
    return TransferVariant::Base;
}

std::unique_ptr<TransferMessage> CreateTransferMessage(const Terminal* model)
{
    if (!model)
        return nullptr;
    return std::make_unique<TransferMessage>(VariantOf(*model));
}
