#pragma once

#include "adapters/core/TOKey.h"
#include "adapters/core/TOLED.h"
#include "adapters/core/TOSetupObject.h"
#include "model/TKeyRules.h"

#include <memory>


// The expansion keyboard adapter: the defaults and checks of a keyboard station, and the key and LED
// adapters its keys and LEDs are judged by when the model has none of its own.
class TOJkey : public TOSetupObject, public TKeyboardRules
{
public:
    explicit TOJkey(Terminal& owner);
    ~TOJkey() override;

    // A station in three frames of the keyboard record the container began: its fields (sequence
    // 0), its 16 keys (1) and its 16 LEDs (2), each sent with a follow-on frame. 1 when all fitted
    // and went; fields that do not fit are not sent (state 38 and a message naming the record).
    int WriteObject(TransferMessage& message, DBase& object) override;
    // The station's own fields (its keys and LEDs come in the frames after it); 0 when the frame
    // holds no field.
    int ReadObject(TransferMessage& message, DBase& object) override;
    // The station's fields, keys and LEDs, and the object overheads.
    std::uint32_t GetMemorySize(const DBase& object) override;

    // "IOEnable" and "IODim": a blank or bit address (1009, 1010); the counts: any value.
    int ValidateField(DDataField& field) override;
    // Station 0, no LED acknowledge, blank signals, the station's key and LED counts.
    void SetDefaults(DBase& object) override;
    // "IOEnable", "IODim", "NumFKeys", "NumLEDs" in turn.
    int ValidateObject(DBase& object, DDataField*& failing) override;

    // Made on first request for this adapter's terminal and kept.
    TOKey& GetKeyAdapter() override;
    TOLED& GetLEDAdapter() override;
    // The key and LED adapters for the keys' and LEDs' type ids.
    ObjectAdapter* GetMemberAdapter(std::uint32_t typeId) override;

private:
    std::unique_ptr<TOKey> m_keyAdapter;
    std::unique_ptr<TOLED> m_ledAdapter;
};
