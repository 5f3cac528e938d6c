#pragma once

#include "dialogs/objects/GraphicObjectSheet.h"

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The Symbol page of the touch key: the symbol drawn on the key, typed by its display name or
// chosen with "Sele&ct", its preview, and its placement. A text that names no symbol stores none.
class DiaGrTouchKeySymbol : public GraphicSheetPage
{
    Q_OBJECT
public:
    DiaGrTouchKeySymbol(GraphicObjectSheet& sheet, unsigned captionId);
    ~DiaGrTouchKeySymbol() override;
    static GraphicSheetPage* Make(GraphicObjectSheet& sheet, unsigned captionId);

    bool GetPageBinding(int index, ControlBinding& binding) override;
    // Leaving stores the symbol first.
    bool OnKillActive() override;

    void RefreshSymbol();
    void StoreSymbol();
    void OnSelect();
    // The symbol name the page holds, as the project stores it (OEM).
    const std::string& GetSymbolName() const { return m_name; }

protected:
    void BuildControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;

private:
    void DrawPreview();

    std::string m_shown;  // the text of the symbol edit
    std::string m_name;
    std::int32_t m_position = 0;

    QLineEdit* m_symbol = nullptr;
    QPushButton* m_select = nullptr;
    std::vector<QRadioButton*> m_placement;
    QLabel* m_preview = nullptr;
};
