#pragma once

#include "core/DTextFields.h"
#include "model/DTextStrip.h"
#include "uikit/CDiaGeneral.h"

#include <QLineEdit>

#include <cstdint>

class DJkey;
class DTextStripContainer;
class QRadioButton;
class TerminalPainter;

// The text edit of a strip: it remembers its horizontal alignment (0 left, 1 centred, 2 right).
class CTextStripEdit final : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    void SetAlignment(int alignment);
    int GetAlignment() const { return m_alignment; }

private:
    int m_alignment = 0;
};

// "Text strip": the label of one strip position beside a key or an LED, with its font, colours
// and alignment, stored in the project's strips or in an expansion keyboard's. A strip with no
// text on a white background is not kept.
class CDiaTextStrip final : public CDiaGeneral
{
public:
    enum : int {
        kIdText = 296,
        kIdLeft = 702,
        kIdCentered = 703,
        kIdRight = 704,
        kIdTop = 705,
        kIdCenter = 706,
        kIdBottom = 707,
        kIdFont = 781,
        kIdBackground = 570,
    };
    // Millimetres per inch of the edit's size: the strips are measured with this factor.
    static constexpr double kMillimetresPerInch = 25.1;

    // painter: the picture whose strip item sizes the edit; null keeps the edit's own size.
    CDiaTextStrip(std::uint32_t number, DJkey* keyboard, const TerminalPainter* painter, QWidget* parent = nullptr);

    CTextStripEdit& Edit() const { return *m_edit; }
    std::uint32_t GetTextColor() const { return m_textColor; }
    std::uint32_t GetBackgroundColor() const { return m_backColor; }
    void SetBackgroundColor(std::uint32_t colour);
    // The edit's size for a strip of that size in millimetres at those pixels per inch.
    static QSize EditSize(double widthMm, double heightMm, int dpiX, int dpiY);

protected:
    void OnPostInit() override;
    void DoDataExchange(DataExchange& dx) override;
    void StoreData() override;

private:
    void BuildControls();
    void ApplyFont();
    void PaintEdit();
    void ChooseFont();
    void ChooseBackground();
    void SizeEditToStrip();

    DTextStripContainer& m_strips;
    const TerminalPainter* m_painter;
    DTextStrip m_strip;
    std::uint32_t m_number;
    LogFont m_font;
    int m_pointSize = 0;
    std::uint32_t m_textColor = 0;
    std::uint32_t m_backColor = 0;
    CTextStripEdit* m_edit = nullptr;
    QRadioButton* m_horizontal[3] = {};
    QRadioButton* m_vertical[3] = {};
};

// Runs the strip dialog of the project's terminal (keyboard null) or of a keyboard; true on OK.
bool RunTextStripDialog(std::uint32_t number, DJkey* keyboard, QWidget* parent = nullptr);
