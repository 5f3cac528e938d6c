#pragma once

#include "model/DItemClass.h"
#include "model/DKey.h"
#include "model/DNumberedContainer.h"

// Key definitions in ascending key-number order, one per number: the project's global keys, a
// block's local keys or an expansion keyboard's keys.
class DKeyContainer : public DItemClass<DKeyContainer, DNumberedContainer<DKey>, kTypeKeyContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    DKey* FindKey(std::uint32_t number) { return FindNumber(number); }
    DKey* AddKey(std::uint32_t number) { return AddNumber(number); }
    bool RemoveByNumber(std::uint32_t number) { return RemoveNumber(number); }
    void GetKey(std::uint32_t number, DKey& out) { GetNumbered(number, out); }
    bool SetKey(std::uint32_t number, const DKey& key) { return SetNumbered(number, key); }

    // Every key's check, then the jumps to blocks the project lacks (994 and 995 are always there)
    // and the groups of more than 8 grouped keys.
    bool Verify(std::uint32_t context) override;
    // Keys the model cannot hold, and blank keys, are removed; the kept keys lose the fields the
    // model does not offer. True when anything changes.
    bool PurgeUnsupported(bool apply) override;
    // The FK record over the model's function key group, then the EK records of the extended keys in
    // frames of 16 keys; a number without definition goes as a blank key.
    bool WriteToTerminal(TransferMessage& message) override;
    // The keys of an FK, EK or (for a keyboard's keys) keyboard record; state 41 when a key read
    // cannot be stored.
    bool ReadFromTerminal(TransferMessage& message) override;
    // A keyboard's keys over the keyboard's key range, into the current frame, which then goes out.
    virtual bool SendKeyboardKeys(TransferMessage& message);
    // "Function keys", or "Local Function keys, <owner>" for a block's or a keyboard's keys.
    std::string GetTypeDisplayName() const override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext&, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext&, const PrintSelection& selection) override;

    // The keys of a text, graphic or system block.
    bool IsBlockOwned() const;
    // The keys of an expansion keyboard.
    bool IsKeyboardOwned() const;
};
