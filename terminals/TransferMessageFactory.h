#pragma once

#include "transfer/TransferMessage.h"

#include <memory>

class Terminal;

// The frame layout of a model's transfers.
TransferVariant VariantOf(const Terminal& model);
// A new message of the model's frame layout; null without a model.
std::unique_ptr<TransferMessage> CreateTransferMessage(const Terminal* model);
