#pragma once

#include "dialogs/objects/PageRows.h"

#include <array>

// The multi symbol's "Dynamics" page on terminals without the general dynamics page: the signals
// that move the symbol ("IOMove", and "IOMoveY" where the terminal has it). OK is refused while a
// move signal is invalid, also when the page was never opened.
class DiaGrMultiSymbolDynamics : public SignalSheetPage
{
    Q_OBJECT
public:
    using SignalSheetPage::SignalSheetPage;

    static GraphicSheetPage* Make(GraphicObjectSheet& sheet, unsigned captionId);

    bool Validate(CPropertySheetGeneral& sheet, PageValidationResult& result) override;

protected:
    void BuildControls(DialogBuilder& builder) override;
    void OnPostInit() override;

private:
    std::array<SignalControls, 2> m_signals;
};
