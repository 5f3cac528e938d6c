/*
 * Sends, reads, checks and sizes one expansion keyboard station. A write runs in three steps, the
 * station's own fields, then its keys, then its LEDs, and stops at the first that fails. A read
 * takes in the station's own fields alone. The key and LED adapters are built on first use and
 * also handed out by type id.
 */
#include "adapters/core/TOJkey.h"

#include "core/FieldChecks.h"
#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "model/DJkey.h"
#include "model/DKeyContainer.h"
#include "model/DLEDContainer.h"
#include "model/ItemRecord.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <string_view>

TOJkey::TOJkey(Terminal& owner) : TOSetupObject(owner) {}

TOJkey::~TOJkey() = default;

int TOJkey::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    // The field is recognised by its key name, so a signal under another name would pass as kValid
    // without the bit check.
    return key == "IOEnable" || key == "IODim" ? CheckBitIO(field) : int(kValid);
}

void TOJkey::SetDefaults(DBase& object)
{
    auto& keyboard = static_cast<DJkey&>(object);
    keyboard.m_station.SetValue(0);
    keyboard.m_ledAck.SetValue(false);
    keyboard.m_ioEnable.SetText("");
    keyboard.m_ioDim.SetText("");
    keyboard.m_numFKeys.SetValue(DJkey::kKeyCount);
    keyboard.m_numLEDs.SetValue(DJkey::kLEDCount);
}

int TOJkey::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& keyboard = static_cast<DJkey&>(object);
    DDataField* const fields[] = {&keyboard.m_ioEnable, &keyboard.m_ioDim, &keyboard.m_numFKeys, &keyboard.m_numLEDs};
    return ValidateInOrder(fields, failing, false);
}

TOKey& TOJkey::GetKeyAdapter()
{
    if (!m_keyAdapter)
        m_keyAdapter = std::make_unique<TOKey>(GetTerminal(), KeyboardKeyVariant());
    return *m_keyAdapter;
}

TOLED& TOJkey::GetLEDAdapter()
{
    if (!m_ledAdapter)
        m_ledAdapter = std::make_unique<TOLED>(GetTerminal(), DJkey::kLEDCount);
    return *m_ledAdapter;
}

ObjectAdapter* TOJkey::GetMemberAdapter(std::uint32_t typeId)
{
    switch (typeId) {
    case kTypeKey: return &GetKeyAdapter();
    case kTypeLED: return &GetLEDAdapter();
    default: return nullptr;
    }
}

int TOJkey::WriteObject(TransferMessage& message, DBase& object)
{
    auto& keyboard = static_cast<DJkey&>(object);
    message.SetSendSequence(0);
    RecordWriter record(message, GetTerminal());
    record.Short(std::int32_t(keyboard.m_station.GetValue())).YN(keyboard.m_ledAck.GetValue());
    record.IO(keyboard.m_ioEnable).IO(keyboard.m_ioDim);
    record.UShort(keyboard.m_numFKeys.GetValue()).UShort(keyboard.m_numLEDs.GetValue());
    if (!record.Fitted())
        return FailRecordTooLarge(message, "KE");
    return message.SendAndConfirm(0, true) && keyboard.GetKeys().SendKeyboardKeys(message)
           && keyboard.GetLEDs().SendKeyboardLEDs(message);
}

int TOJkey::ReadObject(TransferMessage& message, DBase& object)
{
    auto& keyboard = static_cast<DJkey&>(object);
    std::int32_t station = 0;
    // Read before the defaults are set: a frame without a field returns 0 and leaves the station's
    // present values untouched.
    if (!message.GetLong(station))
        return 0;
    const bool stationEmpty = message.WasFieldEmpty();
    SetDefaults(keyboard);
    // An empty station field is no error; the station then keeps the 0 from SetDefaults.
    if (!stationEmpty)
        keyboard.m_station.SetValue(std::uint32_t(station));
    RecordReader record(message);
    record.YN(keyboard.m_ledAck);
    record.IO(keyboard.m_ioEnable);
    record.IO(keyboard.m_ioDim);
    record.Number(keyboard.m_numFKeys);
    record.Number(keyboard.m_numLEDs);
    return 1;
}

std::uint32_t TOJkey::GetMemorySize(const DBase& object)
{
    const auto& keyboard = static_cast<const DJkey&>(object);
    const Terminal& terminal = GetTerminal();
    const std::uint32_t reference = std::uint32_t(terminal.GetIOReferenceSize());
    const std::uint32_t keys = keyboard.m_numFKeys.GetValue();
    const std::uint32_t leds = keyboard.m_numLEDs.GetValue();
    // Two signals with 3 and 4 extra, one reference per key and per LED, and 8 more per key. With
    // a reference size of 4, 16 keys and 16 LEDs this gives 7 + 8 + 64 + 64 + 128 = 271, before
    // the terminal's two overheads.
    return (reference + 3) + (reference + 4) + reference * keys + reference * leds + 8 * keys
           + std::uint32_t(terminal.GetObjectOverhead() + terminal.GetObjectOverhead2());
}
