/*
 * Shows the signal rows that move a multi symbol and ties them to the sheet's binders.
 * BuildControls makes one set of controls for each entry of kMoveSignals, and OnPostInit later
 * hands each set to the binder and field of the same key. Validate asks the binders and not the
 * controls, so it does not need the page to have been built.
 */
#include "dialogs/objects/DiaGrMultiSymbolDynamics.h"

#include "core/DDataField.h"
#include "core/DIOValue.h"
#include "core/StringTable.h"
#include "model/DGrObject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

struct MoveSignal
{
    const char* key;
    const char* caption;
    std::array<int, 6> ids;  // label, address, browse, index combo, data type combo, name
};

// An entry's index is also its index in m_signals, so the two arrays need the same length. The
// first caption is empty because OnPostInit sets it, depending on whether "IOMoveY" is available.
constexpr MoveSignal kMoveSignals[] = {
    {"IOMove", "", {341, 342, 343, 0, 1059, 345}},
    {"IOMoveY", "Move &Y signal:", {344, 346, 347, 0, 1351, 349}},
};
constexpr unsigned kStringMoveX = 10213;  // "Move &X signal:"
constexpr unsigned kStringMove = 10212;   // "Mo&ve signal:"

} // namespace

GraphicSheetPage* DiaGrMultiSymbolDynamics::Make(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaGrMultiSymbolDynamics(sheet, captionId);
}

void DiaGrMultiSymbolDynamics::BuildControls(DialogBuilder&)
{
    QGridLayout& grid = PageGrid(*this);
    for (std::size_t i = 0; i < m_signals.size(); ++i) {
        m_signals[i] = SignalControls::Make(*this, grid, kMoveSignals[i].caption, kMoveSignals[i].ids);
        m_signals[i].dataType->setVisible(false);
    }
}

void DiaGrMultiSymbolDynamics::OnPostInit()
{
    SignalSheetPage::OnPostInit();
    const DGrObject& copy = Sheet().GetWorkingCopy();
    const DDataField* moveY = FindFieldOfKey(copy, "IOMoveY");
    m_signals[0].label->setText(ToQt(LoadResString(moveY && moveY->IsAvailable() ? kStringMoveX : kStringMove)));
    const Terminal* terminal = GetCurrentTerminal();
    const bool dataTypes = terminal && terminal->SupportsIODataTypes();
    for (std::size_t i = 0; i < m_signals.size(); ++i) {
        IOFieldBinder* binder = Sheet().GetBinder(kMoveSignals[i].key);
        auto* field = dynamic_cast<DIOValue*>(FindFieldOfKey(copy, kMoveSignals[i].key));
        // A copy is changed here, so m_signals keeps its data type combo even when the binder is
        // given none.
        SignalControls controls = m_signals[i];
        if (!dataTypes)
            controls.dataType = nullptr;
        controls.Init(binder, field);
    }
}

bool DiaGrMultiSymbolDynamics::Validate(CPropertySheetGeneral&, PageValidationResult& result)
{
    return ValidateBinders({Sheet().GetBinder("IOMove"), Sheet().GetBinder("IOMoveY")}, result);
}
