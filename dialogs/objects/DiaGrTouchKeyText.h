#pragma once

#include "core/DFColor.h"
#include "dialogs/objects/GraphicObjectSheet.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CColorSelectButton;
class QLineEdit;
class QRadioButton;

// The placement radios of the touch key's pages: nine in three rows of three, top left to bottom
// right, and "Stretch" after them where the page offers it, in a framed "&Placement" group.
std::vector<QRadioButton*> BuildPlacementRadios(QWidget& page, bool stretch);
// Radio index i is placement i + 1; with no radio checked the key keeps "Stretched".
int PlacementValue(int index);

// The Text page of the touch key: five text lines, their alignment, placement and colour, all
// carried by the sheet's bindings. The lines are edited as 16-bit texts while the project's
// multi-language mode is on.
class DiaGrTouchKeyText : public GraphicSheetPage
{
    Q_OBJECT
public:
    DiaGrTouchKeyText(GraphicObjectSheet& sheet, unsigned captionId);
    ~DiaGrTouchKeyText() override;
    static GraphicSheetPage* Make(GraphicObjectSheet& sheet, unsigned captionId);

    bool GetPageBinding(int index, ControlBinding& binding) override;

protected:
    void BuildControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;

private:
    static constexpr int kLines = 5;

    bool m_wide = false;
    std::array<std::string, kLines> m_texts;
    std::array<std::u16string, kLines> m_wideTexts;
    std::int32_t m_adjust = 0;
    std::int32_t m_position = 0;
    DFColor m_color;

    std::array<QLineEdit*, kLines> m_edits{};
    std::array<QRadioButton*, 3> m_adjustRadios{};
    std::vector<QRadioButton*> m_placement;
    CColorSelectButton* m_colorButton = nullptr;
};
