#pragma once

#include "dialogs/objects/GraphicObjectSheet.h"

#include <string>

class DFFixedFont;
class DFFont;
class QCheckBox;
class QComboBox;
class QRadioButton;

// The Font page: the cell size or a resizable font, its style, 3D effect and shadow. The page has
// no bindings; it reads the working copy's font field when it is built and writes it each time it is
// left, so Cancel drops its changes with the copy.
class DiaFont : public GraphicSheetPage
{
public:
    DiaFont(GraphicObjectSheet& sheet, unsigned captionId);

    static GraphicSheetPage* Make(GraphicObjectSheet& sheet, unsigned captionId);

    QComboBox* GetSizeCombo() const { return m_size; }
    QRadioButton* GetFixed() const { return m_fixed; }
    QRadioButton* GetResizable() const { return m_resizable; }
    QCheckBox* GetItalic() const { return m_italic; }
    QCheckBox* GetUnderline() const { return m_underline; }
    // None, raised, sunken; then shadow none, up, down.
    QRadioButton* GetEffect(int index) const { return m_effects[index]; }

    // Leaving the page (another page, OK, Apply) stores the font.
    bool OnKillActive() override;

protected:
    void BuildControls(DialogBuilder& builder) override;
    void OnPostInit() override;

private:
    bool HasProportional() const;
    bool HasFixed() const;
    void FillSizes(const DFFixedFont& field);
    void OnFontKind();
    void ApplyEnabling();
    void Store();

    DFFont* m_font = nullptr;
    DFFixedFont* m_fixedFont = nullptr;
    QRadioButton* m_fixed = nullptr;
    QRadioButton* m_resizable = nullptr;
    QComboBox* m_size = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_underline = nullptr;
    QRadioButton* m_effects[6] = {};
};
