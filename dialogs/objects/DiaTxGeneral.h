#pragma once

#include "dialogs/objects/GraphicObjectSheet.h"
#include "uikit/SignalControls.h"

#include <cstdint>
#include <string>
#include <vector>

class NumberNameChooser;
class QComboBox;
struct TxGeneralLayout;

// The General page of the text-block objects' sheets: one page class per kind, each a row of the
// layout table that says which controls the page shows and which of them the sheet binds to which
// field of the working copy. The signal, when the kind has one, goes through the sheet's "IO" binder.
class DiaTxGeneral : public GraphicSheetPage
{
public:
    DiaTxGeneral(GraphicObjectSheet& sheet, unsigned captionId, const TxGeneralLayout& layout);
    ~DiaTxGeneral() override;

    bool GetPageBinding(int index, ControlBinding& binding) override;

    // A control of the page by its id; null before the page was first shown.
    QWidget* ControlOf(int id) const;
    // The real variable bound to the control of that id; null when the page binds none there.
    double* RealOf(int controlId);
    // The signal's controls, for the binder.
    QComboBox* GetDataTypeCombo() const { return m_signal.dataType; }
    // The number shown as "Current block:" (the jump's holding block).
    void SetCurrentBlock(std::string number) { m_currentBlock = std::move(number); }

    // Enters the page classes into the sheets' page registry.
    static void Register();

protected:
    void BuildControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;

private:
    struct Slot;

    void BuildSignal(DialogBuilder& builder);
    void AttachSignal();
    void OnCalc();

    const TxGeneralLayout& m_layout;
    std::vector<Slot> m_slots;  // one per bound row of the layout
    bool m_wideTexts = false;   // texts exchanged as 16-bit text (multi-language projects)
    std::string m_currentBlock;
    SignalControls m_signal;
    QWidget* m_shown = nullptr;  // "Current block:"
    NumberNameChooser* m_chooser = nullptr;  // the target block or library, a child of its number combo
};
