#pragma once

#include "adapters/setup/TOSetupObject.h"

#include <memory>

class TOKey;
class TOLED;

// The expansion keyboard adapter: the defaults and checks of a keyboard station, the key range and
// LED count of a station, and the key and LED adapters its keys and LEDs are judged by when the
// model has none of its own.
class TOJkey : public TOSetupObject
{
public:
    static constexpr int kFirstKey = 1;
    static constexpr int kKeyCount = 16;
    static constexpr int kLEDCount = 16;
    static constexpr int GetLastKey() { return kFirstKey + kKeyCount - 1; }

    explicit TOJkey(Terminal& owner);
    ~TOJkey() override;

    // The station records belong to the family's record writer; this adapter reads none.
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 0; }

    // "IOEnable" and "IODim": a blank or bit address (1009, 1010); the counts: any value.
    int ValidateField(DDataField& field) override;
    // Station 0, no LED acknowledge, blank signals, the station's key and LED counts.
    void SetDefaults(DBase& object) override;
    // "IOEnable", "IODim", "NumFKeys", "NumLEDs" in turn.
    int ValidateObject(DBase& object, DDataField*& failing) override;

    // Made on first request for this adapter's terminal and kept.
    TOKey& GetKeyAdapter();
    TOLED& GetLEDAdapter();

private:
    std::unique_ptr<TOKey> m_keyAdapter;
    std::unique_ptr<TOLED> m_ledAdapter;
};
