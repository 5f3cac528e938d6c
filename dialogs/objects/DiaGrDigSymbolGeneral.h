#pragma once

#include "dialogs/objects/SymbolGeneralPage.h"

#include <array>

class QLineEdit;

// The General page of the digital symbol: the digital signal and the two symbols it chooses between
// ("SymbolOff", "SymbolOn"). The edit that had the focus last is the current symbol, which Select,
// clear and the preview act on.
class DiaGrDigSymbolGeneral : public SymbolGeneralPage
{
    Q_OBJECT
public:
    static constexpr int kIdSymbolOff = 1572;
    static constexpr int kIdSymbolOn = 1573;

    using SymbolGeneralPage::SymbolGeneralPage;

    static GraphicSheetPage* Make(GraphicObjectSheet& sheet, unsigned captionId);

    // Reads the names from the copy into the edits and the preview.
    void RefreshSymbols();
    // 0: "off", 1: "on".
    int GetCurrent() const { return m_current; }
    bool OnKillActive() override;

protected:
    void BuildControls(DialogBuilder& builder) override;
    void OnPostInit() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    std::pair<std::int32_t, std::int32_t> NaturalSize() const override;
    void SelectSymbol() override;
    void ClearSymbol() override;

private:
    void OnEdited(int which, const QString& text);

    std::array<QLineEdit*, 2> m_edits{};
    int m_current = 0;
};
