/*
 * Moves the settings of three expansion cards into and out of a transfer message, and checks and
 * presets them. Message fields carry no names, so each reader must take them in exactly the order
 * its writer puts them. A writer stops at the first field that does not fit and returns 0, while a
 * reader returns 1 even when fields are absent and mostly leaves the settings concerned alone.
 * Object validation runs the field checks first and, for the key card, then compares the settings
 * with each other.
 */
#include "adapters/setup/TOSetupCards.h"

#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DSetupExpansionPorts.h"
#include "model/TransferValues.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <string_view>

namespace {

constexpr std::uint32_t kMostKeys = 128;
// The memory card's codes: the one maker's, and the device code the terminal expects of every size.
constexpr std::int32_t kMakerCode = 1;
constexpr std::int32_t kDeviceCode = 15677;
// These are the values the card's fields store. The size choice differs from what the message
// carries, which is a byte count.
constexpr std::uint32_t kMemExp = 1, kBackup = 2, kAmd = 1, k4MB = 1, k8MB = 2;
constexpr std::uint32_t k8MBBytes = 8388608;

// Reads a number field; true when it was there and not empty.
bool ReadNumber(TransferMessage& message, std::uint32_t& value)
{
    // The empty test concerns the field just read, so it must follow the read. An empty field is
    // still consumed, and the next call gets the one after it.
    return message.GetUInt(value) && !message.WasFieldEmpty();
}

} // namespace

int TOSetupCardPBDP::WriteObject(TransferMessage& message, DBase& object)
{
    return WriteFields(message, static_cast<DSetupCardPBDP&>(object));
}

int TOSetupCardPBDP::ReadObject(TransferMessage& message, DBase& object)
{
    return ReadFields(message, static_cast<DSetupCardPBDP&>(object));
}

int TOSetupCardPBDP::WriteFields(TransferMessage& message, DSetupCardPBDP& card)
{
    // The reader skips the leading 0. A card with the default settings goes as 0, 32, 1.
    return message.PutUShort(0) && message.PutUShort(card.m_ioAreaSize.GetValue())
           && message.PutShort(card.m_eightBitDevsPerByte.GetValue() ? 1 : 0);
}

int TOSetupCardPBDP::ReadFields(TransferMessage& message, DSetupCardPBDP& card)
{
    std::uint32_t value = 0;
    // Takes the leading 0 out of the way; without this read it would end up as the I/O area size.
    message.GetUInt(value);
    if (ReadNumber(message, value))
        card.m_ioAreaSize.SetValue(value);
    if (ReadNumber(message, value))
        card.m_eightBitDevsPerByte.SetValue(value != 0);
    return 1;
}

int TOSetupCardPBDP::ValidateField(DDataField& field)
{
    if (field.GetKeyName() != std::string_view("IOAreaSize"))
        return TOSetupObject::ValidateField(field);
    const std::int64_t size = FieldValue(field);
    // Both ends share one error code: 0 and 201 each give kErrNotValid.
    return CheckNumberRange(size, {1, 200}, kErrNotValid);
}

void TOSetupCardPBDP::SetDefaults(DBase& object)
{
    auto& card = static_cast<DSetupCardPBDP&>(object);
    card.m_ioAreaSize.SetValue(32);
    card.m_eightBitDevsPerByte.SetValue(true);
}

int TOSetupCardPBDP::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& card = static_cast<DSetupCardPBDP&>(object);
    // Only the area size has a range to check; the other setting is a plain yes or no.
    const Step steps[] = {{&card.m_ioAreaSize}};
    return ValidateSteps(steps, failing);
}

int TOSetupCardVR128J::WriteObject(TransferMessage& message, DBase& object)
{
    auto& card = static_cast<DSetupCardVR128J&>(object);
    if (!message.PutString(IOToTransferText(GetTerminal(), card.m_startIO)) || !message.PutUShort(card.m_numberOfKeys.GetValue()))
        return 0;
    // On a model without this field the record ends after the key count, and that counts as
    // success. ReadObject makes the same IsFieldUsed test, so both sides agree on the number of
    // fields.
    return !IsFieldUsed(card.m_allKeysOnExp) || message.PutUShort(card.m_allKeysOnExp.GetValue() ? 1 : 0);
}

int TOSetupCardVR128J::ReadObject(TransferMessage& message, DBase& object)
{
    auto& card = static_cast<DSetupCardVR128J&>(object);
    std::string text;
    // With no first field, the whole card stays as it was. Unlike the numbers below, a start I/O
    // that was read is stored without an empty test.
    if (!message.GetString(text))
        return 1;
    card.m_startIO.SetTextNormalized(TransferTextToIO(text));
    std::uint32_t value = 0;
    if (ReadNumber(message, value))
        card.m_numberOfKeys.SetValue(value);
    if (IsFieldUsed(card.m_allKeysOnExp) && ReadNumber(message, value))
        card.m_allKeysOnExp.SetValue(value != 0);
    return 1;
}

bool TOSetupCardVR128J::IsFieldUsed(const DDataField& field)
{
    return field.GetKeyName() != std::string_view("AllKeysOnExp") || m_variant.allKeysOnExp;
}

int TOSetupCardVR128J::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "StartIO")
        return CheckBitIO(field);
    // 0 is allowed here because a card without keys is legitimate; ValidateObject decides whether
    // it fits the start I/O.
    if (key == "NumberOfKeys")
        return CheckNumberRange(FieldValue(field), {0, kMostKeys}, kErrTooLarge);
    return TOSetupObject::ValidateField(field);
}

void TOSetupCardVR128J::SetDefaults(DBase& object)
{
    auto& card = static_cast<DSetupCardVR128J&>(object);
    card.m_startIO.SetText("");
    card.m_numberOfKeys.SetValue(0);
    card.m_allKeysOnExp.SetValue(false);
}

int TOSetupCardVR128J::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& card = static_cast<DSetupCardVR128J&>(object);
    const Step steps[] = {{&card.m_startIO}, {&card.m_numberOfKeys}};
    // The comparisons below run only once both fields have passed on their own, so the key count
    // is at most 128 there.
    if (const int code = ValidateSteps(steps, failing); code != kValid)
        return code;
    const std::uint32_t keys = card.m_numberOfKeys.GetValue();
    // Start I/O and key count must be given together or both left out. A blank start with 16 keys
    // fails on the start I/O, a start with 0 keys fails on the count, and blank with 0 passes both
    // tests.
    const bool blank = card.m_startIO.IsEmpty();
    if (blank && keys > 0) {
        failing = &card.m_startIO;
        return kErrObjectWithoutIO;
    }
    if (!blank && keys == 0) {
        failing = &card.m_numberOfKeys;
        return kErrNotPositive;
    }
    // With every key of the terminal on the card, the card has at least the terminal's own keys.
    if (card.m_allKeysOnExp.GetValue() && keys < std::uint32_t(GetTerminal().GetCount228())) {
        // This is reached for a blank start with 0 keys as well: 0 is below any positive count, so
        // such a card passes only with the all-keys setting off.
        failing = &card.m_numberOfKeys;
        return kErrTooSmall;
    }
    return kValid;
}

int TOSetupCardMemory::WriteObject(TransferMessage& message, DBase& object)
{
    return WriteFields(message, static_cast<DSetupCardMemory&>(object));
}

int TOSetupCardMemory::ReadObject(TransferMessage& message, DBase& object)
{
    return ReadFields(message, static_cast<DSetupCardMemory&>(object));
}

int TOSetupCardMemory::WriteFields(TransferMessage& message, DSetupCardMemory& card)
{
    // Maker and device code are fixed whatever the card's fields hold, so the size travels only in
    // the last field. That one goes as an unsigned long because a count such as 8388608 does not
    // fit 16 bits.
    return message.PutShort(card.m_use.GetValue() == kMemExp ? 1 : 2) && message.PutShort(kMakerCode)
           && message.PutShort(kDeviceCode) && message.PutULong(card.m_size.GetBytes());
}

int TOSetupCardMemory::ReadFields(TransferMessage& message, DSetupCardMemory& card)
{
    std::uint32_t value = 0;
    // Code 1 selects kMemExp and any other number kBackup, mirroring the writer.
    if (ReadNumber(message, value))
        card.m_use.SetValue(value == 1 ? kMemExp : kBackup);
    // The number itself is ignored: kAmd is the one manufacturer ValidateField accepts.
    if (ReadNumber(message, value))
        card.m_manufacturer.SetValue(kAmd);
    // Both fields are read before either result is tested. Calling the reads inside the condition
    // would skip the size whenever the device code was there.
    const bool device = ReadNumber(message, value);
    std::uint32_t bytes = 0;
    const bool size = ReadNumber(message, bytes);
    if (device || size) {
        card.m_manufacturer.SetValue(kAmd);
        // Only a count of exactly 8388608 selects k8MB; every other count becomes k4MB.
        card.m_size.SetValue(bytes == k8MBBytes ? k8MB : k4MB);
    }
    return 1;
}

int TOSetupCardMemory::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    const std::int64_t value = FieldValue(field);
    if (key == "Use" || key == "Size")
        return value == 1 || value == 2 ? kValid : kErrNotValid;
    if (key == "Manufacturer")
        return value == 1 ? kValid : kErrNotValid;
    return TOSetupObject::ValidateField(field);
}

void TOSetupCardMemory::SetDefaults(DBase& object)
{
    auto& card = static_cast<DSetupCardMemory&>(object);
    // The presets are kBackup, kAmd and k4MB, each of which ValidateField accepts.
    card.m_use.SetValue(2);
    card.m_manufacturer.SetValue(1);
    card.m_size.SetValue(1);
}

int TOSetupCardMemory::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& card = static_cast<DSetupCardMemory&>(object);
    const Step steps[] = {{&card.m_use}, {&card.m_manufacturer}, {&card.m_size}};
    return ValidateSteps(steps, failing);
}
