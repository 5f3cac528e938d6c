#pragma once

#include "model/DItemClass.h"
#include "model/DLED.h"
#include "model/DNumberedContainer.h"

// LED definitions in ascending LED-number order, one per number: the terminal's or an expansion
// keyboard's.
class DLEDContainer : public DItemClass<DLEDContainer, DNumberedContainer<DLED>, kTypeLEDContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    DLED* FindLED(std::uint32_t number) { return FindNumber(number); }
    DLED* AddLED(std::uint32_t number) { return AddNumber(number); }
    bool RemoveLED(std::uint32_t number) { return RemoveNumber(number); }
    void GetLED(std::uint32_t number, DLED& out) { GetNumbered(number, out); }
    bool SetLED(std::uint32_t number, const DLED& led) { return SetNumbered(number, led); }

    // The container's purge, then the LEDs whose numbers the model (or the keyboard) lacks go.
    bool PurgeUnsupported(bool apply) override;
    // The LD record: one entry for every LED number of the model, a blank one where none is defined.
    bool WriteToTerminal(TransferMessage& message) override;
    // The LEDs of the received record; state 41 when one cannot be stored.
    bool ReadFromTerminal(TransferMessage& message) override;
    // A keyboard's LEDs over the keyboard's LED count, into the current frame, which then goes out.
    virtual bool SendKeyboardLEDs(TransferMessage& message);
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext&, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext&, const PrintSelection& selection) override;

    // The LEDs of an expansion keyboard.
    bool IsKeyboardOwned() const;

private:
    bool WriteLED(std::uint32_t number, TransferMessage& message);
};
