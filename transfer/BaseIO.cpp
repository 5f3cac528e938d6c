/*
 * Gives links a shared idle step that returns at once when input is queued.
 */
#include "transfer/BaseIO.h"

#include "platform/Clock.h"
#include "transfer/TransferMessage.h"

BaseIO::~BaseIO() = default;

int BaseIO::PollOwnerWhenIdle()
{
    if (GetRxQueueCount() != 0)
        return 0;
    if (m_owner)
        return m_owner->Poll();
    Clock::SleepMs(1);
    return 0;
}
