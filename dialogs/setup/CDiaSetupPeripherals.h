#pragma once

#include "uikit/CDiaGeneral.h"

class CPeripheralsTreeCtrl;

// "Peripheral configuration": the peripherals tree alone. It edits the project directly through
// the tree and the dialogs the tree opens, so it has no OK button: Enter opens the selected node's
// settings, and Escape ends a drag before it closes the dialog.
class CDiaSetupPeripherals final : public CDiaGeneral
{
    Q_OBJECT
public:
    static constexpr int IDC_TREE = 987;

    explicit CDiaSetupPeripherals(QWidget* parent = nullptr);
    ~CDiaSetupPeripherals() override;

    CPeripheralsTreeCtrl& Tree() const { return *m_tree; }

    void accept() override;
    void reject() override;

protected:
    void OnPostInit() override;

private:
    CPeripheralsTreeCtrl* m_tree;  // owned as a child
};
