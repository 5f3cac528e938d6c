#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QFontDialog;
class QPushButton;

// The font chooser with its text colour: the font dialog's choices and, beside them, the colour
// the text is drawn in, as one answer.
class CFontColorDialog final : public QDialog
{
    Q_OBJECT
public:
    CFontColorDialog(const QFont& font, const QColor& colour, QWidget* parent = nullptr);

    QFont GetFont() const;
    QColor GetColor() const { return m_colour; }
    void SetFont(const QFont& font);
    void SetColor(const QColor& colour);

private:
    void ChooseColor();

    QFontDialog* m_fonts;
    QPushButton* m_colourButton;
    QColor m_colour;
};
