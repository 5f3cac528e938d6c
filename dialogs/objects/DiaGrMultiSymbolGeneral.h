#pragma once

#include "dialogs/objects/SymbolGeneralPage.h"

#include <memory>

class CQMListCtrl;
class QMenu;

// The General page of the multi symbol: the analog signal and the list of the symbols its values
// 0 to n-1 show (n = 8, or 16 on the newest family; the fields beyond keep their values). Select
// and "&Delete " act on the selected row; the list's context menu offers both.
class DiaGrMultiSymbolGeneral : public SymbolGeneralPage
{
    Q_OBJECT
public:
    static constexpr int kIdList = 712;

    using SymbolGeneralPage::SymbolGeneralPage;

    static GraphicSheetPage* Make(GraphicObjectSheet& sheet, unsigned captionId);
    // How many symbol values the multi symbol has on the current terminal.
    static int GetSymbolCount();

    CQMListCtrl* GetList() const { return m_list; }
    // The list's context menu: "&Delete " (grayed without a symbol in the selected row) and the
    // default "Select"; each action carries its command id as data.
    std::unique_ptr<QMenu> MakeContextMenu();

protected:
    void BuildControls(DialogBuilder& builder) override;
    void OnPostInit() override;
    void keyPressEvent(QKeyEvent* event) override;
    std::pair<std::int32_t, std::int32_t> NaturalSize() const override;
    void SelectSymbol() override;
    void ClearSymbol() override;

private:
    // The selected row below n; -1 for none.
    int SelectedRow() const;
    void RefreshRows();
    void PreviewSelected();

    CQMListCtrl* m_list = nullptr;
    int m_count = 0;
};
