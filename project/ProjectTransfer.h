#pragma once

class DBlock;
class TransferMessage;

// The transfer steps of a project that are functions of the message.

// The "PR" record: the project's byte count becomes the transfer's total.
bool ReadProjectInformation(TransferMessage& message);
// The terminal sends a graphic block's dynamics after its objects, each with its owner's ObjectId:
// they go back into their owners' function containers. Those that match no object are dropped.
void AttachReceivedDynamics(DBlock& graphicBlock);
