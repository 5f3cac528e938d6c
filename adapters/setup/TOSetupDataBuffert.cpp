/*
 * Sends, receives and checks the data buffer's control register and size. Writing and reading must
 * keep the same field order, register first and then size, because the fields are taken by
 * position. The size limit comes from the terminal's project memory, and the stored size in turn
 * gives the byte count that an upload reports as progress.
 */
#include "adapters/setup/TOSetupDataBuffert.h"

#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DSetupOnline.h"
#include "model/ItemRecord.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <string_view>

int TOSetupDataBuffert::WriteObject(TransferMessage& message, DBase& object)
{
    auto& buffer = static_cast<DSetupDataBuffert&>(object);
    message.SetState(kStateDataBuffer);
    message.BeginMessage(kCodeDataBuffer);
    // A field that does not fit ends the direct path: SendWholeRecord gets the record with false
    // for "fitted" and supplies the result.
    if (!message.PutString(buffer.m_ioControl.GetText()) || !message.PutUShort(buffer.m_size.GetValue()))
        return SendWholeRecord(message, false, "DL", false);
    // A refused frame is only answered with 0: the download decides what follows.
    message.BuildFrame();
    // Both tests are needed for a 1: the exchange itself must succeed and the code received must
    // be the acknowledgement.
    return message.SendAndWaitAck() == 0 && message.GetReceivedCode() == kCodeAck ? 1 : 0;
}

int TOSetupDataBuffert::ReadObject(TransferMessage& message, DBase& object)
{
    auto& buffer = static_cast<DSetupDataBuffert&>(object);
    message.SetState(kStateDataBuffer);
    std::string address;
    // Unlike the size, the address has no test for an empty field: whatever GetString yields
    // replaces the register.
    if (message.GetString(address))
        buffer.m_ioControl.SetTextNormalized(address);
    std::uint32_t size = 0;
    if (message.GetULong(size) && !message.WasFieldEmpty())
        buffer.m_size.SetValue(size);
    // Counted after the size is stored, so the progress reflects the received buffer and not the
    // previous one.
    message.AddBytesDone(GetMemorySize(buffer));
    return 1;
}

bool TOSetupDataBuffert::IsFieldUsed(const DDataField& field)
{
    return field.GetKeyName() != std::string_view("IORead");
}

int TOSetupDataBuffert::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "IOControl")
        return CheckWordIO(field);
    // This field is not offered, so it is accepted without looking at its text.
    if (key == "IORead")
        return kValidNoMessage;
    // The limit counts values of two bytes each: 40000 bytes of project memory allow 20000 values,
    // and the cap of 65535 bytes allows 32767.
    if (key == "Size")
        return CheckNumberRange(FieldValue(field), {0, std::int64_t(GetMaxSize() / 2)}, kErrTooLarge);
    return TOSetupObject::ValidateField(field);
}

void TOSetupDataBuffert::SetDefaults(DBase& object)
{
    auto& buffer = static_cast<DSetupDataBuffert&>(object);
    buffer.m_ioControl.SetText("");
    buffer.m_ioRead.SetText("");
    buffer.m_size.SetValue(0);
}

int TOSetupDataBuffert::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& buffer = static_cast<DSetupDataBuffert&>(object);
    const Step steps[] = {{&buffer.m_ioControl}, {&buffer.m_ioRead}, {&buffer.m_size}};
    return ValidateSteps(steps, failing);
}

std::uint32_t TOSetupDataBuffert::GetMaxSize() const
{
    return std::min<std::uint32_t>(GetTerminal().GetProjectMemorySize(), 65535);
}

std::uint32_t TOSetupDataBuffert::GetMemorySize(const DBase& object)
{
    const std::uint32_t size = static_cast<const DSetupDataBuffert&>(object).m_size.GetValue();
    // A size of 100 takes 205 bytes.
    return size > 0 ? 2 * size + 5 : 0;
}
