#pragma once

#include "dialogs/objects/SymbolGeneralPage.h"

#include <string>

class CZAVEditOem;
class QCheckBox;

// The General page of the static symbol: one symbol, or where the terminal scales symbols a dynamic
// bitmap, a bitmap file the terminal loads by its name ("<NAME>.BMP"), which always has a size of
// its own.
class DiaGrStaticSymbolGeneral : public SymbolGeneralPage
{
    Q_OBJECT
public:
    static constexpr int kIdSymbol = 423;
    static constexpr int kIdDynamicBitmap = 1450;

    using SymbolGeneralPage::SymbolGeneralPage;

    static GraphicSheetPage* Make(GraphicObjectSheet& sheet, unsigned captionId);
    // Whether a name names a dynamic bitmap on the current terminal.
    static bool IsDynamicBitmap(const std::string& name);

    // Reads the name from the copy into the edit, the boxes and the preview.
    void RefreshSymbol();
    bool OnKillActive() override;

protected:
    void BuildControls(DialogBuilder& builder) override;
    void OnPostInit() override;
    std::pair<std::int32_t, std::int32_t> NaturalSize() const override;
    void SelectSymbol() override;
    void ClearSymbol() override;

private:
    void OnEdited();
    void OnDynamicClicked(bool checked);
    void ApplyDynamic(bool dynamic);

    CZAVEditOem* m_edit = nullptr;
    QCheckBox* m_dynamic = nullptr;
};
